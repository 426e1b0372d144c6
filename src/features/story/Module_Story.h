#pragma once
// Starts and ends stories: lists a story's assets, has the level preload them, takes a story player object of the
// kind (reused or made from the kind's template under the UI root) and hands it the story. Holds the current story
// state that the players advance, turns their calls into "EventStoryStart", "EventStoryMaskEnd" and
// "EventStoryEnd", and reports the end to the guide and to the stage script. Also the text placeholders, the
// dialogue review lines and the speech bubbles of battle stories.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "core/PoolObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentType.h"
#include "features/story/StoryInfo.h"
#include "stage/levels/Level_PVE.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine
namespace combat {
class MonsterCreature;
}
namespace net {
struct ScGuideItem;
struct PDatingSceneRestOrder;
struct PDatingS_divinationResultData;
}  // namespace net
namespace stage {
class SceneEventInfo;
}

namespace story {

using stage::EnumStoryType;
class BaseStory;
class BaseBattleItem;

enum class EnumDivinationType : int32_t { CrystalDevine = 0, LotDevine = 1 };

// What a story shows of an NPC's config record: its id, its model and the text of its name.
struct StoryNpc {
    int32_t ID = 0;
    std::string mode;
    int32_t name = 0;
    // The NPC module's record of that id; none when its table has none. Unbound: none.
    static core::Hook<std::shared_ptr<const StoryNpc>(int32_t npcId)> find;
};

// One line of a dialogue review: who spoke and what, with the placeholders replaced.
class DialogReviewData : public core::PoolObject<DialogReviewData> {
public:
    std::string m_format;
    std::shared_ptr<StoryInfo::StoryItem> storyItem;
    std::shared_ptr<net::PDatingSceneRestOrder> orderData;
    std::shared_ptr<net::PDatingS_divinationResultData> divinationData;
    std::shared_ptr<const StoryNpc> npcData;
    std::string nickName, mainBody;

    bool IsSelf() const { return !npcData; }
    std::string content() const;
    void RefreshDialogReviewData(const std::shared_ptr<StoryInfo::StoryItem>& item,
                                 const std::shared_ptr<net::PDatingSceneRestOrder>& order,
                                 const std::shared_ptr<net::PDatingS_divinationResultData>& divination);
    void RefreshDialogReviewData();
    void ResetAllData();

protected:
    void OnInitialize() override { ResetAllData(); }
};

// One story to review with the dating data its placeholders need.
class ReviewSourceData : public core::PoolObject<ReviewSourceData> {
public:
    int32_t storyId = 0;
    std::shared_ptr<net::PDatingSceneRestOrder> orderData;
    std::shared_ptr<net::PDatingS_divinationResultData> diviData;

    static std::shared_ptr<ReviewSourceData> Create(int32_t storyId,
                                                    std::shared_ptr<net::PDatingSceneRestOrder> order = nullptr,
                                                    std::shared_ptr<net::PDatingS_divinationResultData> div = nullptr);

protected:
    void OnInitialize() override {
        storyId = 0;
        orderData.reset();
        diviData.reset();
    }
};

class Module_Story : public core::ModuleOf<Module_Story> {
public:
    static constexpr int32_t DEFAULT_STORY_ID = 1001;
    static constexpr int32_t DEFAULT_STAGE_ID = 1;
    static constexpr const char* EventStoryStart = "EventStoryStart";
    static constexpr const char* EventStoryEnd = "EventStoryEnd";
    static constexpr const char* EventStoryMaskEnd = "EventStoryMaskEnd";
    // The bubble's offset from its health bar, in canvas units.
    static constexpr engine::Vector2 m_padding{10.0f, 40.0f};
    // The item request's UI lock is released after this many seconds when no answer comes.
    static constexpr float kPropLockTimeout = 10.0f;

    // The tutorial guide: a story-end condition reported with the trigger check on; whether guides are skipped
    // (the guide never skips; unbound, as in a client without the guide, they are); the id of the guide running
    // (0 none).
    static core::Hook<void(int32_t storyId)> guideStoryEnd;
    static core::Hook<bool()> skipGuide;
    static core::Hook<int32_t()> currentGuideId;
    // The NPC answer options: opens the dialogue answer of that id at the end of a cut-scene.
    static core::Hook<void(int32_t answerId)> openAnswer;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- entry points ---
    static void ShowStory(int32_t plotID, EnumStoryType type, bool unlock = true);
    static void ShowStory(int32_t plotID, int32_t type, bool unlock = true) {
        ShowStory(plotID, static_cast<EnumStoryType>(type), unlock);
    }
    static std::vector<std::string> GetPerStoryPreAssets(int32_t plotId, EnumStoryType type);
    static std::vector<std::string> GetPreLoadAsset(const stage::SceneEventInfo& info);
    std::vector<std::string> GetPreLoadAsset(int32_t stageEventId) const;
    static void DestoryStory();

    // False when the story could not be shown (no record, no player object).
    bool ShowStoryOnLoadOver(int32_t plotID, EnumStoryType type);
    std::shared_ptr<BaseStory> LoadStoryItem(EnumStoryType type);
    void SetCameraTransToGlobal();
    std::shared_ptr<BaseStory> GetCurrentValidStory() const;
    void ClearLoadedStory();

    // --- the players' calls ---
    void DispatchStoryStart(int32_t storyId, EnumStoryType type);
    void DispatchStoryMaskEnd(int32_t storyId, EnumStoryType type);
    void DispatchStoryEnd(int32_t storyId, EnumStoryType type);
    void RequestProp(int32_t storyId,
                     const std::optional<std::vector<std::shared_ptr<StoryInfo::GivePropData>>>& props);
    void OnRecvRoleInfo();
    void ResetStoryData();

    bool inStoryMode() const { return m_inStoryMode; }
    bool loading() const { return m_loading; }
    std::shared_ptr<StoryInfo> currentStory;
    int32_t currentStoryIndex = 0;
    EnumStoryType currentStoryType = EnumStoryType::None;
    std::shared_ptr<StoryInfo::StoryItem> currentStoryItem() const;
    std::shared_ptr<engine::GameObject> npcCameraTrans;
    bool combatCameraMoving = false;
    // A developer build's switch (GAME_STORY_DEBUG at build time, never set at run time): the story shows without a
    // login, grants nothing, skips the end route, and the role-name window creates no role.
    bool debugStory() const;
    std::shared_ptr<net::PDatingSceneRestOrder> foodOrder;
    std::shared_ptr<net::PDatingS_divinationResultData> divinationData;
    const std::map<EnumStoryType, std::vector<std::shared_ptr<BaseStory>>>& loadedStory() const {
        return m_loadedStory;
    }

    // --- placeholders and review ---
    std::string GetReplaceName() const { return GetReplaceName(currentStoryItem().get()); }
    static std::string GetReplaceName(const StoryInfo::StoryItem* item);
    std::string GetReplaceContent() const {
        return GetReplaceContent(currentStoryItem().get(), foodOrder.get(), divinationData.get());
    }
    static std::string GetReplaceContent(const StoryInfo::StoryItem* item, const net::PDatingSceneRestOrder* order,
                                         const net::PDatingS_divinationResultData* divination);
    static std::string genderDialogContent();
    static std::string GetDivinationName(int32_t type);
    std::optional<std::vector<std::shared_ptr<DialogReviewData>>> GetDialogReviewDatas(
        int32_t storyId, const std::shared_ptr<net::PDatingSceneRestOrder>& order,
        const std::shared_ptr<net::PDatingS_divinationResultData>& divination) const;
    std::vector<std::shared_ptr<DialogReviewData>> GetDialogReviewDatas(
        const std::vector<std::shared_ptr<ReviewSourceData>>& reviews) const;

    // --- battle bubbles ---
    void SetSwitchPointCamera(const std::shared_ptr<engine::Camera>& main, const std::shared_ptr<engine::Camera>& ui);
    void UpdateBattleCache(const std::shared_ptr<combat::MonsterCreature>& monster,
                           const std::shared_ptr<BaseBattleItem>& item);
    void RemoveBattleCache(const std::shared_ptr<combat::MonsterCreature>& creature);
    void ClearBattleCache();
    void UpdateBattleItemPos();
    // Moves `target` by the padding, then back inside `area`, measured in the space of `canvas`.
    void SetUIArea(engine::RectTransform& target, const engine::Rect& area, engine::RectTransform& canvas) const;
    const std::vector<std::pair<std::shared_ptr<combat::MonsterCreature>, std::shared_ptr<BaseBattleItem>>>&
    battleStoryDic() const {
        return m_battleStoryDic;
    }
    bool battleUpdateOn() const { return m_battleUpdate; }
    const engine::Rect& screenRect() const { return m_screenRect; }
    float scalerFactor() const { return m_scalerFactor; }

    void _Packet(net::ScGuideItem& p);

    void OnModuleCreated() override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void OnUpdate(int32_t diff) override;
    void OnDestroy() override;

    // The registered player class and template asset of a kind; none for an unregistered kind.
    static const engine::ComponentType* PlayerClassOf(EnumStoryType type);
    static const char* TemplateOf(EnumStoryType type);

private:
    void _ShowStory(int32_t plotID, EnumStoryType type);
    void OnSceneLoadStart(core::Event_& e);
    void OnSceneLoadComplete(core::Event_& e);
    void OnCombatCameraMoveChange(core::Event_& e);

    std::vector<std::pair<std::shared_ptr<combat::MonsterCreature>, std::shared_ptr<BaseBattleItem>>> m_battleStoryDic;
    std::weak_ptr<engine::Camera> m_monsterCamera, m_uiCamera;
    engine::Rect m_screenRect;
    float m_scalerFactor = 0;
    bool m_battleUpdate = false;
    std::map<EnumStoryType, std::vector<std::shared_ptr<BaseStory>>> m_loadedStory;
    int32_t m_globalBarState = -1;
    bool m_lastCameraCombatShotState = true;
    bool m_inStoryMode = false;
    bool m_loading = false;
    bool m_listeningCamera = false;
};

}  // namespace story
