#pragma once
// The tutorial guide. Features report facts as guide conditions into a cache; after each report the first guide
// (lowest id) whose every trigger condition is cached starts and runs its steps through the guide panels, dialog
// stories and interludes. The server tells the finished guides at game entry and hears each newly finished one.
// The module also answers every feature whether a function is unlocked, and binds the windows' unlock buttons.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/GuideInfo.h"
#include "settings/InputManager.h"

namespace core {
class Event_;
}
namespace engine {
class Canvas;
class GameObject;
}  // namespace engine
namespace stage {
class Module_PVE;
}
namespace net {
struct ScGuideInfo;
struct ScRoleInfo;
struct ScRoleLevelUp;
struct ScMazeOpenTime;
struct ScNmlOpenTime;
struct ScChaseInfo;
struct ScChaseTaskUnlock;
struct ScChaseStateChange;
struct ScDailyTaskInfo;
struct ScDailyStateChange;
struct ScDailyTaskOpen;
struct PChaseTask;
struct PItem2;
struct PDailyInfo;
}  // namespace net
namespace ui {
class Window;
}

namespace guide {

class GuideBase;
class UnlockFunctionBtn;
class UnlockFunctionInfo;
class BaseRestrain;

class Module_Guide : public core::ModuleOf<Module_Guide> {
public:
    // --- events ---
    static constexpr const char* EventWillTriggerGuideStory = "EventWillTriggerGuideStory";
    static constexpr const char* EventTriggerDifferentGuideStory = "EventTriggerDifferentGuideStory";
    static constexpr const char* EventUpdateGuideStep = "EventUpdateGuideStep";
    static constexpr const char* EventGuideOver = "EventGuideOver";
    static constexpr const char* EventGuidePositionSuccess = "EventGuidePositionSuccess";
    static constexpr const char* EventGuideInputLock = "EventGuideInputLock";
    static constexpr const char* EventInitUnlockFunction = "EventInitUnlockFunction";
    static constexpr const char* EventUnlockFunctionStart = "EventUnlockFunctionStart";
    static constexpr const char* EventCheckGuideEnable = "EventCheckGuideEnable";              // named, on the module
    static constexpr const char* EventUnlockFunctionComplete = "EventUnlockFunctionComplete";  // named, on the module

    static constexpr const char* GUIDE_PANEL_ASSET = "guidepanel";
    static constexpr int32_t DEFAULT_WEAPON_ID_IN_FORGING = 1101;
    static constexpr int32_t FORGING_GUIDE_ID = 300;
    static constexpr const char* WindowHomeMain = "home_main";
    static constexpr const char* WindowHomeFight = "home_fight";
    static constexpr const char* WindowHomeDungeon = "home_dungeon";
    static constexpr const char* WindowHomeShop = "home_shop";
    // The chase task types (-1 main, 0 emergency ... 5 nightmare) and 6, no type.
    static constexpr int32_t ChaseTypeCount = 6;

    enum EnumServerGuideCondition : int32_t {
        None = 0,
        PlayerCondition = 1,
        GuideCondition = 2,
        OpenBorderLandCondition = 4,
        OpenLabyrinthCondition = 8,
        TaskCondition = 16,
        DailyFinishCondition = 32,
        AllServerConditions = 63,
    };

    // What the guide asks of modules built beside it; unbound, each does nothing (or answers the default).
    struct Services {
        // The story module: plays a story as a theatre story (unlocked), lists its assets, and asks for the
        // items that the given story's steps hand out for this guide.
        static core::Hook<void(int32_t storyId)> showStory;
        static core::Hook<std::vector<std::string>(int32_t storyId)> storyPreAssets;
        static core::Hook<void(int32_t storyId, int32_t guideId)> requestStoryProps;
        // The interlude window: shows the step's chapter card and calls onClose when it closes.
        static core::Hook<void(const std::shared_ptr<GuideInfo::GuideItem>& item, std::function<void()> onClose)>
            openInterlude;
        static core::Hook<bool()> interludeActive;
        // The labyrinth module: its unlock request (sent at most once), its open-time request and entering.
        static core::Hook<void()> sendUnlockLabyrinth;
        static core::Hook<void()> sendLabyrinthOpenTime;
        static core::Hook<void()> sendLabyrinthEnter;
        // The bordlands module: whether its open time is valid now, and entering.
        static core::Hook<bool()> isValidBordlandTime;
        static core::Hook<void()> enterBordlands;
        // The chase module: its task list (none before it arrived), the page another window opens it on, and the
        // id of its last started task (0 without one).
        static core::Hook<std::optional<std::vector<std::shared_ptr<net::PChaseTask>>>()> chaseTasks;
        static core::Hook<void(int32_t taskType)> setChaseSkipType;
        static core::Hook<int32_t()> lastChaseTaskId;
        // The NPC gift window's canvas (its giftCavas), which the good-feeling tutorial lifts.
        static core::Hook<std::shared_ptr<engine::Canvas>(const std::shared_ptr<ui::Window>& window)> giftCanvas;
        // The forging module's preselected weapon.
        static core::Hook<void(int32_t itemTypeId)> setForgingEnhanceId;
        // The rune module (its tutorials): a rune kept out of the rune list's sorting, and the rune the forced
        // rune-equip tutorial offers. Unbound: the tutorials run without them.
        static core::Hook<void(uint16_t itemTypeId)> excludeRuneSort;
        static core::Hook<void(const std::shared_ptr<net::PItem2>& rune)> forceRune;
    };

    static constexpr const char* kForgingWindow = "window_forging";
    static constexpr const char* kChaseWindow = "window_chase";
    static constexpr const char* kGmWindow = "window_gm";
    static constexpr const char* kNpcGiftWindow = "window_gift";
    static constexpr const char* kBordlandsWindow = "window_bordlands";
    static constexpr const char* kLabyrinthWindow = "window_labyrinth";
    static constexpr const char* kInterludeWindow = "window_interlude";
    static const std::vector<std::string>& InvalidTriggerStoryWindows();
    static const std::vector<std::pair<int32_t, std::string>>& CHASE_SUBWINDOW_DIC();
    static const std::vector<int32_t>& CHECK_KEYS();

    Module_Guide();
    ~Module_Guide() override;
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- lifecycle ---
    void OnUpdate(int32_t diff) override;
    void OnGameDataReset() override;
    void OnWillEnterGame() override;
    void OnEnterGame() override;

    // --- state and triggering ---
    static void LoadGuide(const std::vector<int32_t>& finishGuides);
    // The tutorial stage (stage 1, nothing to reopen, alone) is loading or playing.
    static bool TutorialStageUnderway(const stage::Module_PVE& pve);
    static void AddCondition(const GuideConditionPtr& condition, bool checkTrigger);
    static void AddSpecialTweenEndCondition();
    static void CheckTriggerGuide();
    static void ShowGuide(const std::shared_ptr<GuideInfo>& info);
    // The rune tutorials' set-up of the rune list: the evolve tutorial's runes kept out of the sorting, the forced
    // equip tutorial's rune offered.
    static void PrepareRuneTutorial(const GuideInfo& guide);
    static bool HasFinishDefaultOperateGuides(const std::vector<int32_t>& overGuides);
    static void InitDefaultOperateGuides();
    static const std::vector<int32_t>& DEFALUT_OPERATE_GUIDES() { return s_defaultOperateGuides; }
    static bool skipGuide() { return false; }
    static bool skipStory() { return false; }
    static void ResetStatics();

    void _AddContidion(const GuideConditionPtr& condition, bool checkTrigger);
    void RemoveTargetTypeConditon(EnumGuideContitionType type);
    bool HasSameConditionInCache(const BaseGuideCondition& condition) const;
    void RemoveConditions(const std::vector<GuideConditionPtr>& conditions);
    void _CheckTriggerGuide();
    bool SkipGuide() const;
    bool IsValidGuide(const GuideInfo* info) const;
    bool CheckMutexGuideLevel(const GuideInfo& guide) const;
    void RemoveMutexGuide(int32_t id);
    void AddFinishGuide(int32_t guideId);
    void SendFinishGuide(int32_t finishGuide);
    bool HasFinishGuide(int32_t guideId) const;
    void RequestGuideInfo();
    void CheckReconnection();
    std::vector<std::shared_ptr<GuideInfo>> GetAllValidGuide() const;
    void UnlockLabyrinth();
    bool IsGuideTask() const;
    // Developer command: reports every configured guide as finished; only in development builds.
    void GMFinishAllGuide();

    const std::shared_ptr<GuideInfo>& currentGuide() const { return m_currentGuide; }
    const std::shared_ptr<GuideInfo::GuideItem>& currentGuideItem() const { return m_currentGuideItem; }
    bool inGuideProcess() const { return m_currentGuide != nullptr || m_loadingGuide; }
    bool loadingGuide() const { return m_loadingGuide; }
    // From the guide's request for its data on entering the game until its resume check has run: that check may
    // open another window or switch the home's view, whatever the player did meanwhile.
    bool resumePending() const { return m_askedGuideInfo && !m_checkReconnetction; }
    int32_t guideIndex() const { return m_guideIndex; }
    const std::vector<GuideConditionPtr>& cacheConditions() const { return m_cacheConditions; }
    const std::vector<int32_t>& overGuideIds() const { return m_overGuideIds; }
    // The guide table's guides in their order.
    std::vector<std::shared_ptr<GuideInfo>> tableGuides() const;
    int32_t recvServerCondition() const { return m_recvServerCondition; }
    int32_t willLoadGuideID() const { return m_willLoadGuideID; }

    bool needEnterBordland = false;
    bool needEnterLabyrinth = false;

    // --- steps ---
    void _ShowGuide(const std::shared_ptr<GuideInfo>& info);
    std::vector<std::string> GetPreLoadAssets(const GuideInfo& info) const;
    void UpdateStep();
    void OnGuideDialogEnd();
    void HandleGuideInfoEnd();
    void HandleGuideStoryGiveData();
    void OnWindowDisplay(core::Event_& e);
    static bool inCheckConditionTime();
    bool afterPause() const;
    void DispatchCheckGuideEnable(BaseRestrain* c);
    // The panel that shows the steps of that type (the forced guide's: NormalGuide); null before one is made.
    std::shared_ptr<GuideBase> guidePanel(EnumGuideType type) const {
        const auto it = m_guideComponentDic.find(type);
        return it == m_guideComponentDic.end() ? nullptr : it->second;
    }
    const std::pair<float, float>& targetPos() const { return m_targetPos; }
    // The armed range of a position step holds x, both ends included.
    bool PositionReached(double x) const;

    // --- function unlocking ---
    bool IsActiveFunction(int32_t funcId);
    void InitHomeFunctions();
    void InitUnlockFunctions(const std::vector<int32_t>& list);
    void ActiveFunction(int32_t function);
    void ActiveFunctions(const std::vector<int32_t>& functions);
    int32_t GetCombineFunctionIndex(int32_t function) const;
    void RefreshUnlockBtns(const std::shared_ptr<ui::Window>& openWindow);
    void RefreshBtnUnlockState();
    bool ValidUnlockBtn(int32_t btnId) const;
    void ResetAllUnlockBtn();
    void PlayUnlockNewFuncAnimation(const std::vector<int32_t>& unlockFuncs);
    void UnlockFunctionComplete();
    const std::vector<int32_t>& hasUnlockFuncs() const { return m_hasUnlockFuncs; }
    const std::map<int32_t, std::shared_ptr<UnlockFunctionBtn>>& unlockBtns() const { return m_unlockBtns; }

    // --- condition sources ---
    void _Packet_999(net::ScGuideInfo& p);
    void _Packet(net::ScRoleInfo& p);
    void _Packet(net::ScRoleLevelUp& p);
    void _Packet(net::ScMazeOpenTime& p);
    void _Packet(net::ScNmlOpenTime& p);
    void _Packet(net::ScChaseInfo& p);
    void _Packet(net::ScChaseTaskUnlock& p);
    void _Packet(net::ScChaseStateChange& p);
    void _Packet(net::ScDailyTaskInfo& p);
    void _Packet(net::ScDailyStateChange& p);
    void _Packet(net::ScDailyTaskOpen& p);
    void AddRecvServerGuideState(EnumServerGuideCondition condition);
    bool CheckAllGuideConditionFromServer() const { return m_recvServerCondition == AllServerConditions; }
    void CreatePlayerLevelCondition();
    static void CreatePVPChanllengeCondition(bool chanllenge);
    void CreateGuideEndCondition();
    void CreateTempCondition();
    void AddTaskCondition(const std::vector<std::shared_ptr<net::PChaseTask>>& tasks);
    void UpdateTaskChanllengeCondition(int32_t taskId, uint32_t times);
    void RecreateAllTaskCondition();
    void CheckDailyTasks(const std::vector<std::shared_ptr<net::PDailyInfo>>& dailys);
    void AddDailyFinishCondition();
    void OnWindowWillOpen(core::Event_& e);
    bool CheckWillTriggerStory(const std::string& windowName);
    bool CheckValidTriggerStoryWindow(const std::string& windowName) const;
    std::shared_ptr<GuideInfo> GetWillTriggerGuideInfo(const std::string& windowName, int32_t willEndGuide) const;
    static bool CanWeStartStory(const GuideInfo* info, int32_t beginIndex);
    bool JudgeWindowHomeCondition(const std::string& subWindow) const;
    void OnSceneLoadComlete(core::Event_& e);
    void AddWindowHomeEvent(int32_t subWindowType);
    void AddWindowHomeAction(int32_t nextAction);
    static int32_t GetNextActionSubWindow(int32_t action);
    static std::string GetNextActionSubWindowName(int32_t action);
    static int32_t GetSubwindowTypeForWindowHome(const std::string& name);
    static bool IsOpenWindowHome(const std::string& name);
    void AddWindowChaseEvent(int32_t taskType);
    static std::string GetChaseSubwindowName(int32_t taskType);
    static int32_t GetSubwindowTypeForWindowChase(const std::string& name);
    static bool IsOpenWindowChase(const std::string& name);

private:
    using Key = std::shared_ptr<std::vector<GuideConditionPtr>>;

    void InitGuideCollection();
    void _LoadGuide(const std::vector<int32_t>& overGuides);
    void TriggerGuide(const Key& key);
    bool WillSuccessTriggerGuide(const Key& key) const;
    void ReleaseLoadLock();

    void InitGuideData();
    void ResetCondition();
    bool IsNeedCreate(EnumGuideType type, int32_t mask) const;
    void CreateGuide(EnumGuideType type);
    std::shared_ptr<GuideBase> GetNewGuidePanel(EnumGuideType type);
    void OnAssetsReady(const std::shared_ptr<GuideInfo>& info, bool ok);
    void PrepareGuideAssets(const std::shared_ptr<GuideInfo>& info);
    void RefreshGuideItem(const std::shared_ptr<GuideInfo::GuideItem>& item);
    void RefreshGuideWindow();
    void HandleGuideInfoSuceess(const GuideInfo::GuideItem& item);
    void UpdateCondition(const GuideInfo::GuideItem& item);
    void UpdatePositionCondition(const GuideInfo::GuideItem& item);
    void UpdateInputCondition(const GuideInfo::GuideItem& item);
    void UpdatePauseCountDown(const GuideInfo::GuideItem& item);
    void ResetTimeScale(const GuideInfo::GuideItem& item);
    void OnInputChanged(const settings::InputManager::KeyArray& changedKeys, int32_t count);
    void CheckInputKey();
    void CheckPostion();
    void CheckPauseCountDown();
    void AddPveCondition(int32_t id);
    void ListenWindowEvents(bool on);
    const std::vector<std::shared_ptr<UnlockFunctionInfo>>& infos();

    // state and triggering
    std::vector<std::pair<Key, std::shared_ptr<GuideInfo>>> m_allGuideDic;
    std::vector<GuideConditionPtr> m_cacheConditions;
    std::vector<int32_t> m_overGuideIds;
    int32_t m_willLoadGuideID = -1;
    bool m_checkReconnetction = false;
    bool m_askedGuideInfo = false;
    int32_t m_recvServerCondition = None;
    int32_t delayUnlockEventId = 0;
    std::shared_ptr<GuideInfo> m_currentGuide;
    std::shared_ptr<GuideInfo::GuideItem> m_currentGuideItem;
    bool m_loadingGuide = false;
    // A guide shown while a level loads: its assets are prepared by the level that comes, not the one that goes.
    std::shared_ptr<GuideInfo> m_showAfterLoad;
    int32_t m_loadSerial = 0;  // tells a late asset answer of a replaced guide apart

    // steps
    std::weak_ptr<ui::Window> m_lastHideWindow;
    int32_t m_guideIndex = 0;
    float m_scaleTime = 0.0f;
    float m_keyDuraction = 0.0f;
    std::pair<float, float> m_targetPos{0.0f, 0.0f};
    float m_pauseStartTime = 0.0f;
    float m_pauseCountDown = 0.0f;
    std::map<EnumGuideType, std::shared_ptr<GuideBase>> m_guideComponentDic;
    bool m_inputSubscribed = false;
    bool m_listening = false;

    // function unlocking
    std::vector<int32_t> m_hasUnlockFuncs;
    std::map<int32_t, std::shared_ptr<UnlockFunctionBtn>> m_unlockBtns;
    std::vector<std::shared_ptr<UnlockFunctionInfo>> m_infos;
    bool m_infosLoaded = false;

    static inline std::vector<int32_t> s_defaultOperateGuides;
    static inline float s_scaleTime = 0.0f, s_pauseStart = 0.0f, s_pauseCountDown = 0.0f;
};

}  // namespace guide
