#pragma once
// The stage campaign: every stage task the server reported for the player, joined with its row and classified by
// kind, the levels of each kind with their pages of six, the tasks' display names ("1-2"), and what the campaign
// window and the other features ask of it: the selection of a kind and level, unlock hints, a stage's start and
// the update of its tries, state and stars after the run, fatigue prices, try resets and sweeps, the star reward
// chests and the event and emergency stages.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/TaskInfo.h"

namespace net {
struct PAssistInfo;
struct PChaseTask;
struct PItem2;
struct ScChaseInfo;
struct ScChaseTaskUnlock;
struct ScTeamPveTaskInfo;
struct ScChaseTaskStart;
struct ScChaseStateChange;
struct ScChaseResetOverTimes;
struct ScChaseMoppingUp;
struct ScChaseStarRewards;
struct ScChaseStarRewardDraw;
struct ScChaseActiveState;
struct ScChaseActiveOpen;
struct ScChaseActiveClose;
}  // namespace net

namespace chase {

class Module_Chase : public core::ModuleOf<Module_Chase> {
public:
    static constexpr int32_t PAGENUMBER = 6;
    static constexpr int32_t kSweepItem = 602;  // one a swept run
    // Text tables.
    static constexpr int32_t kChaseUIText = 214, kSettlementUIText = 220, kTaskKindNames = 295, kStartErrors = 401;

    static constexpr const char* EventGetChaseInfo = "EventGetChaseInfo";
    static constexpr const char* EventRefreshChaseTask = "EventRefreshChaseTask";
    static constexpr const char* EventIsSpecial = "EventIsSpecial";
    static constexpr const char* EventSkiptargetChaseTask = "EventSkiptargetChaseTask";
    static constexpr const char* EventSuccessToPVE = "EventSuccessToPVE";
    static constexpr const char* EventOpenStarRewardPanel = "EventOpenStarRewardPanel";
    static constexpr const char* EventRefreshRewardPanel = "EventRefreshRewardPanel";
    static constexpr const char* EventRefreshMainActivepanel = "EventRefreshMainActivepanel";
    static constexpr const char* EventRefreshActiveAddAndRemove = "EventRefreshActiveAddAndRemove";
    static constexpr const char* ResponseMoppingUp = "ResponseMoppingUp";

    // What the campaign uses of modules not built yet; unbound: no team stages, no guide, no union boss, no tip.
    struct Services {
        // Module_AwakeMatch: the task levels of the team-stage kinds it has made (120 awakening, 121 event).
        static core::Hook<std::vector<int32_t>()> teamTaskLevels;
        // Module_AwakeMatch: asks for its task list of a type (1: the emergency tasks).
        static core::Hook<void(uint8_t type)> requestTeamTasks;
        // Module_AwakeMatch: the team task it has current, and a task of its enterable list by row id; none.
        static core::Hook<ChaseTaskPtr()> currentTeamTask;
        static core::Hook<ChaseTaskPtr(int32_t taskId)> enterableTeamTask;
        // Module_Guide: the campaign's sub-window of a kind was opened; a task's challenge state changed; the
        // tutorial was skipped.
        static core::Hook<void(TaskType type)> addWindowChaseEvent;
        static core::Hook<void()> taskChallengeChanged;
        static core::Hook<bool()> guideSkipped;
        // Module_Union: the next stage is no union boss stage.
        static core::Hook<void()> clearUnionBossTask;
        // Window_ItemTip: the common reward list popup with its title.
        static core::Hook<void(const std::string& title, const std::vector<std::shared_ptr<net::PItem2>>& items)>
            showItemTip;
    };

    Module_Chase();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- the task index ----
    const std::vector<std::shared_ptr<TaskInfo>>& allTasks() const { return m_allTasks; }
    const std::vector<ChaseTaskPtr>& allChaseTasks() const { return m_allChaseTasks; }
    const std::map<int32_t, std::string>& allTasks_Name() const { return m_allTasks_Name; }
    const std::map<TaskType, std::vector<int32_t>>& haveLvDic() const { return m_haveLVDic; }
    const std::map<TaskType, int32_t>& typeMaxLv() const { return m_typeMaxLv; }
    const std::vector<std::shared_ptr<TaskInfo>>& allDiffTasks() const { return m_allDiffTasks; }
    const std::vector<std::shared_ptr<TaskInfo>>& allNightmareTasks() const { return m_allNightmareTasks; }
    const std::map<int32_t, PageList>& easyTasksToMaxDic() const { return m_easyTasksToMaxDic; }
    const std::map<int32_t, PageList>& diffTasksToMaxDic() const { return m_diffTasksToMaxDic; }
    const std::map<int32_t, PageList>& nightmareTasksToMax() const { return m_nightmareTasksToMax; }
    const std::map<int32_t, PageList>& activeToMaxDic() const { return m_activeToMaxDic; }
    std::vector<ChaseTaskPtr> CanEnterNightmareList;
    const std::vector<ChaseTaskPtr>& emergencyList() const { return m_emergencyList; }
    const std::map<int32_t, int32_t>& emerLockLv() const { return m_emerLockLv; }
    const std::vector<std::shared_ptr<ActiveTaskInfo>>& allActiveItems() const { return m_allActiveItems; }
    const std::vector<std::shared_ptr<ActiveTaskInfo>>& openActiveItems() const { return m_openActiveItems; }
    const std::map<int32_t, int32_t>& activeChallengeCount() const { return m_activeChallengeCount; }
    const std::vector<std::shared_ptr<ChaseLevelStarInfo>>& allStarRewardInfo() const { return m_allStarRewardInfo; }
    std::vector<std::shared_ptr<ChaseLevelStarInfo>> currentStarRewardInfo;
    const std::map<uint8_t, bool>& getRewardState() const { return m_getRewardState; }

    // The kind of a row (none: Count).
    TaskType GetCurrentTaskType(const TaskInfo* row) const;
    ChaseTaskPtr GetTargetTask(int32_t taskId) const;

    void InitChaseData();
    void InitLevelForType();
    void SendChaseInfo();
    void HandleTasks(const std::vector<std::shared_ptr<net::PChaseTask>>& records);

    // ---- selection and hand-over state ----
    std::shared_ptr<net::ScChaseInfo> chaseInfo;
    TaskType currentSelectType = TaskType::Count;
    int32_t currentClickLevel = -1;
    int32_t firstMoreMax = 0;
    ChaseTaskPtr lastStartChase;
    // The task of the run under way: kept from its start to its finish, whatever the window forgot meanwhile.
    ChaseTaskPtr runningTask() const { return m_runningTask ? m_runningTask : lastStartChase; }
    ChaseTaskPtr targetTaskFromForge;
    std::shared_ptr<net::PAssistInfo> LastComrade;
    TaskType skipTypeFormOtherWindow = TaskType::Count;
    int32_t lastSelectIndex = 0;
    bool isShowDetailPanel = false;
    bool isAddNewEmer = false;
    uint8_t currentGetRewardID = 0;
    bool isPetLevelTask = false;
    uint16_t currentResetDiffTaskId = 0;
    bool isFirstSpecailTask = false;
    bool isReceiveActive = false;

    // ---- navigation ----
    void GetTargetChaseList(TaskType kind, int32_t level);
    void RequestChaseList(int32_t level) { GetTargetChaseList(currentSelectType, level); }
    void SkipTargetTypeTasks(TaskType kind, int32_t activeLevel, bool addGuideEvent);
    void SkipTargetTask(const ChaseTaskPtr& task);
    void SkipLastTypeAndLevel();
    void SetTargetTask(const ChaseTaskPtr& task);
    void ClearDataOnReturn();
    int32_t GetFirstMoreMax(TaskType kind) const;
    int32_t FindFirstAcceptIndex(const PageList& pages) const;
    int32_t FindTargetTaskIndex(const PageList& pages, const ChaseTaskPtr& task) const;
    int32_t GetCurrentLevelTotalStar() const;
    int32_t GetCurrentLevelGetStar() const;
    static std::string GetCurrentLevelString(int32_t level);
    void ClickUnlock(const TaskInfo* row);
    // The last hint's text (the toast's argument).
    const std::string& tip() const { return m_tip; }

    // ---- a stage's start and finish ----
    void SendStartChase(const ChaseTaskPtr& task, const std::shared_ptr<net::PAssistInfo>& partner);
    void OnChaseTaskFinish(uint8_t mask);
    bool CheckChaseCondition(const ChaseTaskPtr& task) const;

    // ---- fatigue, resets and sweeps ----
    int32_t restBuyFatigueCount() const;
    // The price of the next purchase; none without chase info or without prices (no purchase is offered).
    std::optional<int32_t> GetCurrentDiamondCost() const;
    int32_t restTimeSpan() const;
    void SendRestChallenge(uint16_t taskId);
    MoppingUpException CheckMoppingUp(const ChaseTaskPtr& task, int32_t n) const;
    void RequestMoppingUp(uint16_t taskId, int32_t n);
    void ProcessTimes(const ChaseTaskPtr& task, int32_t n);

    // ---- star rewards ----
    void GetLevelStarInfo();
    void SendStarPanelState();
    void SendGetReward(uint8_t id);

    // ---- event and emergency stages ----
    void SendActiveState();
    void AddNewEmergencyTask(uint16_t taskId, uint8_t stars);

    void _Packet(net::ScChaseInfo& p);
    void _Packet(net::ScChaseTaskUnlock& p);
    void _Packet(net::ScTeamPveTaskInfo& p);
    void _Packet(net::ScChaseTaskStart& p);
    void _Packet(net::ScChaseStateChange& p);
    void _Packet(net::ScChaseResetOverTimes& p);
    void _Packet(net::ScChaseMoppingUp& p);
    void _Packet(net::ScChaseStarRewards& p);
    void _Packet(net::ScChaseStarRewardDraw& p);
    void _Packet(net::ScChaseActiveState& p);
    void _Packet(net::ScChaseActiveOpen& p);
    void _Packet(net::ScChaseActiveClose& p);

    void OnGameDataReset() override;
    void OnEnterGame() override;
    void PoolReset() override;

private:
    void SortAllTasks();
    void OnAddName();
    void GetLevelForType();
    void RefreshPages(TaskType kind);
    void OnAddData(std::vector<std::shared_ptr<TaskInfo>> rows, int32_t level, std::map<int32_t, PageList>& map);
    // Takes a later server record for a held task: the server's counts and state, the stars of both kept.
    static void Refresh(net::PChaseTask& held, const net::PChaseTask& fresh);
    bool HoldsTask(int32_t taskId) const { return GetTargetTask(taskId) != nullptr; }
    static void Send(const std::shared_ptr<net::PacketObject>& msg);

    float m_recvChaseInfoTime = 0;
    ChaseTaskPtr m_runningTask;  // the started task whose end is still to come
    std::string m_tip;
    std::vector<std::shared_ptr<TaskInfo>> m_allTasks;
    std::vector<ChaseTaskPtr> m_allChaseTasks;
    std::map<int32_t, std::string> m_allTasks_Name;
    std::map<TaskType, std::vector<int32_t>> m_haveLVDic;
    std::map<TaskType, int32_t> m_typeMaxLv;
    std::vector<std::shared_ptr<TaskInfo>> allNormalTasks;
    std::map<int32_t, PageList> m_easyTasksToMaxDic;
    std::vector<std::shared_ptr<TaskInfo>> m_allDiffTasks;
    std::map<int32_t, PageList> m_diffTasksToMaxDic;
    std::vector<std::shared_ptr<TaskInfo>> m_allNightmareTasks;
    std::map<int32_t, PageList> m_nightmareTasksToMax;
    std::vector<ChaseTaskPtr> m_emergencyList;
    std::map<int32_t, int32_t> m_emerLockLv;
    std::vector<std::shared_ptr<TaskInfo>> m_allEmerTasks;
    std::vector<std::shared_ptr<TaskInfo>> allActiveTasks;
    std::vector<std::shared_ptr<ActiveTaskInfo>> m_allActiveItems;
    std::vector<std::shared_ptr<ActiveTaskInfo>> m_openActiveItems;
    std::map<int32_t, PageList> m_activeToMaxDic;
    std::map<int32_t, int32_t> m_activeChallengeCount;
    std::vector<std::shared_ptr<ChaseLevelStarInfo>> m_allStarRewardInfo;
    std::map<uint8_t, bool> m_getRewardState;
};

}  // namespace chase
