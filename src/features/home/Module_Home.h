#pragma once
// The home hub: it makes the characters the home scene shows (the own player, other players, NPC and pet models)
// under the current level's start node and hides and shows them per screen; it keeps the home buttons' red dots
// (two masks, icon i in bit i), the button the main menu presses by itself on the next return home, and the state
// of the daily pet copy task.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CreatureDirection.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "engine/math/Vector.h"
#include "features/home/HomeIcons.h"
#include "features/records/PetUpGradeInfo.h"

namespace combat {
class Creature;
}
namespace engine {
class GameObject;
}
namespace net {
struct PMatchInfo;
struct PMatchProcessInfo;
struct ScPetCopyinfo;
struct ScPetProgessValue;
struct ScPetCopyopen;
struct ScChaseTaskStart;
}  // namespace net

namespace home {

class Module_Home : public core::ModuleOf<Module_Home> {
public:
    static constexpr const char* PLAYER_OBJECT_NAME = "player";
    static constexpr const char* TEAM_OBJECT_NAME = "teamplayer";
    static constexpr const char* PET_OBJECT_NAME = "pet";
    static constexpr const char* FIGHTING_PET_OBJECT_NAME = "FightingPet";
    static constexpr const char* TEAM_PET_OBJECT_NAME = "teamFightingPet";
    static constexpr int32_t CREATURE_TEMPLATE = 999;
    static constexpr int32_t kPetTaskText = 239;

    // Module events.
    static constexpr const char* EventHomeIconState = "EventHomeIconState";
    static constexpr const char* EventAllPetTaskInfo = "EventAllPetTaskInfo";
    static constexpr const char* EventPetProgressNewValue = "EventPetProgressNewValue";
    static constexpr const char* EventPetOpenSucced = "EventPetOpenSucced";
    // Named events on the module.
    static constexpr const char* EventLoadNpc = "EventLoadNpc";
    static constexpr const char* EventRevertMasterPosition = "EventRevertMasterPosition";
    static constexpr const char* EventSwitchCameraMode = "SwitchCameraMode";
    static constexpr const char* EventSetMasterPosition = "EventSetMasterPosition";
    static constexpr const char* EventSummonSuccess = "EventSummonSuccess";
    static constexpr const char* EventCloseSubWindow = "EventCloseSubWindow";
    static constexpr const char* EventSummon = "EventSummon";

    // The face-expression images to preload (the story module's face table); unbound: none.
    static core::Hook<std::vector<std::string>()> expressionIcons;
    // Module_Chase::isPetLevelTask: set when the hub starts a pet copy task, read when the start is answered.
    // Module_Npc: the model of an NPC's config record (an outfit NPC's from its bond record, the default model when
    // none is named) and its state machine; none without the record. Unbound: none.
    static core::Hook<std::optional<std::pair<std::string, int32_t>>(int32_t npcInfoId)> npcModel;
    static core::Hook<void()> startPetLevelTask;
    static core::Hook<bool()> isPetLevelTask;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- characters ----
    std::shared_ptr<combat::Creature> CreatePlayer(bool buff, bool skill);
    std::shared_ptr<combat::Creature> CreatePlayer(const engine::Vector3& pos, core::CreatureDirection direction,
                                                   bool buff, bool skill);
    std::shared_ptr<combat::Creature> CreatePlayer(const net::PMatchInfo& pi, const engine::Vector3& pos,
                                                   core::CreatureDirection direction, bool buff, bool skill);
    std::shared_ptr<combat::Creature> CreatePlayer(const net::PMatchProcessInfo& pi, const engine::Vector3& pos,
                                                   core::CreatureDirection direction, bool buff, bool skill);
    // `model`, when given, dresses the NPC in that model instead of the one it wears (an outfit's preview).
    std::shared_ptr<combat::Creature> CreatNpc(int32_t npcInfoId, const engine::Vector3& pos,
                                               const engine::Vector3& rot, const std::string& name,
                                               const std::string& model = {});
    std::shared_ptr<combat::Creature> CreateNpc(int32_t npcInfoId, const engine::Vector3& pos,
                                                const engine::Vector3& rot,
                                                const std::shared_ptr<engine::GameObject>& node,
                                                const std::string& name, const std::string& model = {});
    std::shared_ptr<combat::Creature> CreatePet(const std::shared_ptr<pet::PetUpGradeInfo::UpGradeInfo>& rGradeInfo,
                                                const std::string& name, bool fighting);
    std::shared_ptr<combat::Creature> CreatePet(const std::shared_ptr<pet::PetUpGradeInfo::UpGradeInfo>& rGradeInfo,
                                                const engine::Vector3& pos, const engine::Vector3& rot,
                                                const std::shared_ptr<engine::GameObject>& node, bool fighting,
                                                const std::string& name);

    // ---- the start node's children ----
    bool HasChild(const std::string& childName) const { return FindChild(childName) != nullptr; }
    std::shared_ptr<engine::GameObject> FindChild(const std::string& childName) const;
    void HideOthers(const std::vector<std::string>* excludes);
    void HideOthersBut(const std::vector<std::string>& excludes) { HideOthers(&excludes); }
    void HideOthers(const std::string& exclude);
    void ResetCamera();
    void ResetPlayer();
    void ResetPlayer(combat::Creature& player) const;
    static bool playerVisible() { return m_playerVisible; }

    // ---- red dots ----
    void UpdateIconState(HomeIcons icon, bool mark, int32_t index);
    bool GetIconState(HomeIcons icon, int32_t index) const { return GetIconState(static_cast<int32_t>(icon), index); }
    bool GetIconState(int32_t icon, int32_t index) const;
    int32_t iconMask0() const { return m_iconMask0; }
    int32_t iconMask1() const { return m_iconMask1; }

    HomeIcons nextAction = HomeIcons::Unused;

    // ---- the pet copy task ----
    void GetAllPettaskInfo();
    void Opentask();
    void Entermodule(int16_t taskid);
    // 0 closed for today, 1 can be opened or entered, 2 open with progress; 1 without a state.
    int32_t SetState() const;
    // The persisted key of the day's close time: "TipCloseTime" and the own role.
    static std::string CloseKey();
    std::shared_ptr<net::ScPetCopyinfo> LocalPetInfo;
    bool PetTaskopen = false;
    bool m_showBossTip = false;

    // Preloads the face-expression images (once more when the first load fails).
    void LoadExpression();

    void _Packet(net::ScPetCopyinfo& p);
    void _Packet(net::ScPetProgessValue& p);
    void _Packet(net::ScPetCopyopen& p);
    void _Packet(net::ScChaseTaskStart& p);

    void OnEnterGame() override;
    void OnGameDataReset() override;
    void PoolReset() override;

    // The static visibility of the next own player back to its start (the process reset).
    static void ResetStatics() { m_playerVisible = true; }

private:
    void LoadExpression(int32_t attemptsLeft);

    static inline bool m_playerVisible = true;
    engine::Vector3 m_playerPosition, m_playerRotation, m_playerScale{1, 1, 1};
    int32_t m_iconMask0 = 0, m_iconMask1 = 0;
};

}  // namespace home
