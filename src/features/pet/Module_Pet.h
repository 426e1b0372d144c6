#pragma once
// The owned pets: the full pet list from the server, one record per pet ID in arrival order, the one marked as
// fighting with the player, the pets gained since login, the training tasks with the offered ones, the pet
// catalogue and the red dots. The server's pet replies become module events for the pet windows.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/pet/PetInfo.h"
#include "features/pet/SealPetTaskInfo.h"

namespace combat {
struct PetSpec;
}
namespace player {
class AttributeForShow;
}
namespace net {
struct ScPetInfos;
struct ScPetItemDropInfo;
struct ScSystemSetting;
struct ScPetFeed;
struct ScPetTease;
struct ScPetStatus;
struct ScPetUpgrade;
struct ScPetTaskInfos;
struct ScPetTaskInfoChange;
struct ScPetSummon;
struct ScBuySummon;
struct ScPetTaskOperator;
struct ScTrainAward;
struct PWishItemDropInfo;
}  // namespace net

namespace pet {

class Module_Pet : public core::ModuleOf<Module_Pet> {
public:
    static constexpr const char* PetGradeChange = "PetGradeChange";
    static constexpr const char* LevelChange = "LevelChange";
    static constexpr const char* ExpChange = "ExpChange";
    static constexpr const char* MoodChange = "MoodChange";
    static constexpr const char* PetStatusChange = "PetStatusChange";
    static constexpr const char* PetListChange = "PetListChange";
    static constexpr const char* EventPetListChange = PetListChange;
    static constexpr const char* EventGetNewPet = "EventGetNewPet";
    static constexpr const char* TaskInfoChange = "TaskInfoChange";
    static constexpr const char* SummonSuccess = "SummonSuccess";
    static constexpr const char* ResponseBuySummonStone = "ResponseBuySummonStone";
    static constexpr const char* ResponseFeed = "ResponseFeed";
    static constexpr const char* ResponseStatus = "ResponseStatus";
    static constexpr const char* ResponseEvolve = "ResponseEvolve";
    static constexpr const char* ResponseTease = "ResponseTease";
    static constexpr const char* ResponseTaskOprator = "ResponseTaskOprator";
    static constexpr const char* ResponseTrainGotAward = "TrainGotAward";
    static constexpr const char* EventDropInfoUpdate = "OnDropInfoUpdate";
    static constexpr const char* FarAwayNpc = "OnFarAwayNpc";
    static constexpr const char* EventEggAnimEnd = "EventEggAnimEnd";
    static constexpr const char* EventEggClick = "EggClick";

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    int32_t buyStoneCostDiamond = 100;  // gems for one summon stone, until the system settings say
    int32_t costStone = 1;              // stones for one summon

    const std::vector<std::shared_ptr<PetInfo>>& PetList() const { return m_petList; }
    std::vector<std::shared_ptr<PetInfo>>& PetList() { return m_petList; }
    const std::vector<int32_t>& NewPetList() const { return m_newPetList; }
    std::vector<int32_t>& NewPetList() { return m_newPetList; }
    const std::vector<std::shared_ptr<SealPetTaskInfo>>& TaskList() const { return m_taskList; }

    // The first owned pet whose status is fighting, or none; its ID, 0 without one.
    std::shared_ptr<PetInfo> FightingPet() const;
    int32_t FightingPetID() const;
    std::vector<std::shared_ptr<PetInfo>> PetsExcludeFightingPet() const;
    std::shared_ptr<PetInfo> GetPet(int32_t id) const;
    bool Contains(int32_t id) const { return GetPet(id) != nullptr; }
    // A known pet is refreshed (false); a new one is added when its item record exists (true), marked new when
    // asked.
    bool AddPet(const net::PItem& item, bool isNew);
    // The overlay's tip of a pet skill at a level (Module_Global::EventSkillTip); a null skill shows the plain tip
    // empty.
    static void UpdateSkillTip(std::shared_ptr<const PetSkill::Skill> skill, int32_t level);

    // The offered tasks, built on first use.
    const std::vector<std::shared_ptr<SealPetTaskInfo>>& PetTasks();
    bool AnyTaskFinish();
    bool AnyPetCanFeed() const;
    bool AnyPetCanEvolve() const;
    bool AnyPetCanCompond() const;
    // The pet red dot of the home menu.
    bool NeedNotice() const;
    std::vector<std::shared_ptr<net::PWishItemDropInfo>> dropInfo() const;

    std::shared_ptr<SealPetTaskInfo> GetTask(int32_t taskId) const;
    std::shared_ptr<SealPetTaskInfo> AssertTask(int32_t taskId);
    void UpdatePetTaskList();
    void RequestPetTask();
    void Summon(uint8_t rTimes);
    void BuySummonStone(bool lockUI, int32_t rTimes);

    // Every pet of the item table: the owned record or a fresh one, fighting first, owned before unowned, higher
    // quality first.
    static std::vector<std::shared_ptr<PetInfo>> GetAllPet();
    static int CompareHandle(const std::shared_ptr<PetInfo>& a, const std::shared_ptr<PetInfo>& b);
    static int TaskCompare(const std::shared_ptr<SealPetTaskInfo>& a, const std::shared_ptr<SealPetTaskInfo>& b);
    // One display value per attribute, in order, for the pet panels.
    static std::vector<std::shared_ptr<player::AttributeForShow>> TransAttributeShow(
        const std::vector<items::ItemAttachAttr>& rAttribute);

    // Developer aids of the GM panel, in a developer build only (gm/PetGm.cpp): every item that evolving the pet
    // through all its grades costs, in grade order; 999 of every first-kind pet food. Each goes to the server as a
    // GM item command, which the server checks.
    void GMAddPetMatrials(const PetInfo& petInfo);
    void GMAddPetLevelMatrials(const PetInfo& petInfo);

    void _Packet(std::shared_ptr<net::ScPetItemDropInfo> p);
    void _Packet(std::shared_ptr<net::ScSystemSetting> p);
    void _Packet(net::ScPetInfos& p);
    void _Packet(std::shared_ptr<net::ScPetFeed> p);
    void _Packet(std::shared_ptr<net::ScPetTease> p);
    void _Packet(std::shared_ptr<net::ScPetStatus> p);
    void _Packet(std::shared_ptr<net::ScPetUpgrade> p);
    void _Packet(std::shared_ptr<net::ScPetTaskInfos> p);
    void _Packet(std::shared_ptr<net::ScPetTaskInfoChange> p);
    void _Packet(std::shared_ptr<net::ScPetSummon> p);
    void _Packet(std::shared_ptr<net::ScBuySummon> p);
    void _Packet(std::shared_ptr<net::ScPetTaskOperator> p);
    void _Packet(std::shared_ptr<net::ScTrainAward> p);

    void OnModuleCreated() override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void OnDestroy() override;
    void PoolReset() override;

private:
    void OnConnect();
    void OnDisconnect();
    void ListenSession(bool on);

    std::vector<int32_t> m_newPetList;
    std::vector<std::shared_ptr<PetInfo>> m_petList;
    std::vector<std::shared_ptr<SealPetTaskInfo>> m_taskList;
    std::optional<std::vector<std::shared_ptr<SealPetTaskInfo>>> m_petTasks;
    std::shared_ptr<net::ScPetItemDropInfo> m_dropInfo;
    bool m_followLevel = false;  // between a connect and a lost connection the offered tasks follow the level
};

// What a battle creates of a pet record: its battle creature, the grade's skill with its buffs, the icon and the
// buff level. None without a battle creature.
std::optional<combat::PetSpec> BattleSpec(const PetInfo& pet);

}  // namespace pet
