/*
 * Declares the module that holds daily, achievement and co-operation state and through which
 * windows read it, send requests and listen for changes. Its data is public, so a window can read
 * a list directly and redraw when the matching event arrives. Several fields are computed from
 * others and are current only after their rebuild method has run, which the packet handlers see
 * to. Times are kept as a value from the server plus the local moment it arrived, and
 * AlreadyLossTime gives the seconds passed since.
 */
#pragma once
// The player's activity state as the server reports it: daily tasks with their open list, the daily and weekly
// activeness boxes with their states, achievements, and the co-operation tasks done with a friend. The module
// stores, orders and shows; the server computes every progress and decides every claim. The activity window's
// lists are the module's own lists (shared, cleared and refilled in place).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/global/DropSources.h"
#include "net/messages/Records.h"

namespace net {
// Forward declarations are enough because the handlers take the messages by reference; the full
// definitions are needed only where the handlers are implemented.
struct ScDailyTasks;
struct ScDailyTaskInfo;
struct ScDailyStateChange;
struct ScDailyValChange;
struct ScDailyTaskOpen;
struct ScDailyTaskClosed;
struct ScDailyTaskReward;
struct ScActiveBoxInfo;
struct ScRoleActivePoint;
struct ScDrawActiveReward;
struct ScHistoryAchieves;
struct ScHistoryNewAchieves;
struct ScHistoryAchieveProgress;
struct ScHistoryAchieveFinish;
struct ScHistoryAchieveReward;
struct ScCooperateTask;
struct ScCooperateFriendList;
struct ScCooperateInviteSucced;
struct ScCooperateAgree;
struct ScCooperateKickedOut;
struct ScCooperateBeKicked;
struct ScCooperateValue;
struct ScCooperateFinish;
struct ScCooperateRewardGet;
}  // namespace net

namespace chase {
class TaskInfo;
}

namespace welfare {

class CooperationTask;

// CanPick is the zero value, so a default-made entry would look claimable. Null is what StateOf
// returns for a box id that is not known.
enum class EnumActiveState { CanPick = 0, AlreadPick = 1, NotPick = 2, Null = 3 };

// The vector sits behind a shared pointer so that a holder sees later changes. Refill it in place;
// assigning a new vector pointer would leave holders with the old one.
template <class T>
using SharedList = std::shared_ptr<std::vector<T>>;

class Module_Active : public core::ModuleOf<Module_Active> {
public:
    // Daily events about a single task carry its entry, except EventDailyOverdur, which carries a
    // clone of the server's record, and EventDailyGet, which carries the entry shown and the task
    // record. EventDailyrefresh and EventDailyOpen carry nothing, so listeners read the lists
    // again.
    static constexpr const char* EventDailyrefresh = "EventDailyrefresh";
    static constexpr const char* EventDailySuccess = "EventDailySuccess";
    static constexpr const char* EventDailyGet = "EventDailyGet";
    static constexpr const char* EventDailyTaskVal = "EventDailyTaskVal";
    static constexpr const char* EventDailyOpen = "EventDailyOpen";
    static constexpr const char* EventDailyOverdur = "EventDailyOverdur";
    static constexpr const char* EventDactiveSuccess = "EventDactiveSuccess";
    static constexpr const char* EventActiveAlGet = "EventActiveAlGet";
    static constexpr const char* EventWactiveSuccess = "EventWactiveSuccess";
    static constexpr const char* EventWactiveGet = "EventWactiveGet";
    static constexpr const char* EventAchieveInfo = "EventAchieveInfo";
    static constexpr const char* EventAchieveSuccess = "EventAchieveSuccess";
    static constexpr const char* EventAchieveAlGet = "EventAchieveAlGet";
    static constexpr const char* EventAchieveOpen = "EventAchieveOpen";
    static constexpr const char* EventAchieveValue = "EventAchieveValue";
    // Co-operation events about one task carry its row in CoopTaskList, and EventCoopRewardSucced
    // adds the items received. The others mean that a whole list has changed.
    static constexpr const char* EventCoopAllTask = "EventCoopAllTask";
    static constexpr const char* EventCoopInvate = "EventCoopInvate";
    static constexpr const char* EventCoopInvateSucced = "EventCoopInvateSucced";
    static constexpr const char* EventCoopInvateApply = "EventCoopInvateApply";
    static constexpr const char* EventCoopKicedSucced = "EventCoopKicedSucced";
    static constexpr const char* EventCoopBeKicedOut = "EventCoopBeKicedOut";
    static constexpr const char* EventCoopValueChange = "EventCoopValueChange";
    static constexpr const char* EventCoopRewardCanGet = "EventCoopRewardCanGet";
    static constexpr const char* EventCoopRewardSucced = "EventCoopRewardSucced";

    static constexpr int32_t kActiveText = 223;  // ActiveUIText
    static constexpr int32_t kCoopFunction = 125;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // ---- daily tasks, boxes, achievements ----
    SharedList<std::shared_ptr<net::PDailyInfo>> DailyList =
        std::make_shared<std::vector<std::shared_ptr<net::PDailyInfo>>>();
    // The entries of DailyList that are open and in a state below 2, sharing the same objects.
    // Rebuilt by OpenTask.
    SharedList<std::shared_ptr<net::PDailyInfo>> DailyOpenList =
        std::make_shared<std::vector<std::shared_ptr<net::PDailyInfo>>>();
    // The task records as listed by the server, unique by id; progress and state are kept in
    // DailyList.
    std::vector<std::shared_ptr<net::PDailyTask>> DailyListTask;
    // The position in this list, as in WeekActiveValue, is the box's bit in the role's reward
    // mask, so neither may be sorted or filtered.
    std::vector<std::shared_ptr<net::PActiveBox>> ActiveValue;
    std::vector<std::shared_ptr<net::PActiveBox>> WeekActiveValue;
    // State by box id, for daily and weekly boxes together. Ids must differ between the two kinds,
    // or one state would overwrite the other.
    std::map<int32_t, EnumActiveState> Activestae;
    // By task id, the local time at which the task's restTime arrived; pass it to AlreadyLossTime
    // to learn how much of that time has gone.
    std::map<int32_t, float> LossTIme;
    SharedList<std::shared_ptr<net::PAchieve>> Achieveinfo =
        std::make_shared<std::vector<std::shared_ptr<net::PAchieve>>>();
    // By achievement id, whether the target has been reached. It says nothing about whether the
    // reward was drawn; isDraw on the entry does.
    std::map<int32_t, bool> CanGetList;

    // ---- co-operation ----
    float GetCoopTaskTime = 0;
    // Seconds left as of GetCoopTaskTime, not as of now; CoopRemaining does the subtraction.
    int32_t CoopTaskTime = 0;
    // Written into the invitation text, so it must be set before SendInvatePlayer is called.
    // InitCoop puts it back to 0.
    uint64_t checkTaskID = 0;
    SharedList<std::shared_ptr<net::PCooperateInfo>> CoopTaskList =
        std::make_shared<std::vector<std::shared_ptr<net::PCooperateInfo>>>();
    SharedList<uint64_t> CoopInvateList = std::make_shared<std::vector<uint64_t>>();
    // Friends ticked for the next invitations. Add through TickFriend, which keeps out duplicates
    // and holds to the limit.
    std::vector<uint64_t> m_coopCheckList;
    // Snapshot of task states by uid, where 1 means a reward can be claimed and 2 that it was
    // taken.
    std::map<uint64_t, int32_t> coopTaskState;
    std::vector<std::shared_ptr<CooperationTask>> coopTaskBase;
    // By task id and not uid, the chase tasks whose stages contain the monsters wanted. An empty
    // list means the search found none.
    std::map<int32_t, std::vector<std::shared_ptr<chase::TaskInfo>>> collTask;
    // The rows of the task last passed to GetAllMonsterStage, limited to stages that were open at
    // that moment.
    SharedList<global::DropInfo> CoopShowList = std::make_shared<std::vector<global::DropInfo>>();

    void GetAllDailyTask();
    void GetAllDailyTaskSate();
    void GetallActiveValue();
    void GetallAchieveTask();
    void SendGetDaward(int32_t DawardID);
    void SendGetActiveaward(int32_t DawardID);
    void GetAchevereward(uint16_t ID);
    void OpenTask();
    void ActiveState();
    // Sets the state of one box; i is its position in its own list and State the reward mask of
    // that same list, daily or weekly.
    void Jisuan(int32_t point, const net::PActiveBox& boxinfo, uint8_t State, int32_t i);
    void PCanget(int32_t a, int32_t b, int32_t ididi);
    void SortAchieve();
    bool DailyHint() const;
    bool AchieveHint() const;
    bool ShowHomestate(int32_t type) const;
    EnumActiveState StateOf(int32_t boxId) const;
    // Shortens a text to a display width, not to a number of bytes or characters.
    static std::string CutString(const std::string& str, int32_t len);
    static uint32_t AlreadyLossTime(float thistime);
    // The highest combo of the battle; the combat display keeps it and the hook binding clears it once sent.
    void SendMaxCombo(int32_t maxCombo, bool testLevel);

    void InitCoop();
    void GetAllCooperation();
    void SortCoopList();
    void GetCoopState();
    void GetAllcollStage();
    bool CoopHint() const;
    void GetCanInvate(int32_t taskId);
    void SendInvatePlayer(int32_t name, int32_t num);
    void SetInvateMes(int32_t num, const std::string& monName, uint64_t friendId);
    void SendCoopInvateApply(uint64_t uid);
    void KickedOutFriend(uint64_t uid, uint64_t friendId);
    void GetCoopReward(uint64_t uId);
    bool CheckCoop(uint64_t playerId) const;
    void GetMonsterShow(int32_t coopId, const std::vector<int32_t>& monsterId);
    // True when the scene event has at least one of the given monsters; an unknown scene event
    // gives false.
    static bool GetHaveMonster(int32_t scenId, const std::vector<int32_t>& monsterId);
    void GetAllMonsterStage(int32_t coopId);
    std::vector<std::shared_ptr<net::PMonsterData>> GetMonsterData(const std::map<int32_t, int32_t>& deaths) const;
    // Ticks a friend for the invitation: false when the panel's limit is reached (the limit is strict).
    bool TickFriend(uint64_t friendId, int32_t limit);
    std::shared_ptr<net::PCooperateInfo> FindCoop(uint64_t uid, int32_t* index = nullptr) const;
    bool OwnsTask(const net::PCooperateInfo& task) const;
    std::shared_ptr<CooperationTask> CoopConfig(int32_t taskId) const;
    // Seconds until the co-operation tasks refresh, never below 0.
    int32_t CoopRemaining() const;

    // One overload for each message, registered by PacketHandlers. A handler finishes its changes
    // to the lists before it dispatches, so listeners can read the module at once.
    void _Packet(net::ScDailyTasks& p);
    void _Packet(net::ScDailyTaskInfo& p);
    void _Packet(net::ScDailyStateChange& p);
    void _Packet(net::ScDailyValChange& p);
    void _Packet(net::ScDailyTaskOpen& p);
    void _Packet(net::ScDailyTaskClosed& p);
    void _Packet(net::ScDailyTaskReward& p);
    void _Packet(net::ScActiveBoxInfo& p);
    void _Packet(net::ScRoleActivePoint& p);
    void _Packet(net::ScDrawActiveReward& p);
    void _Packet(net::ScHistoryAchieves& p);
    void _Packet(net::ScHistoryNewAchieves& p);
    void _Packet(net::ScHistoryAchieveProgress& p);
    void _Packet(net::ScHistoryAchieveFinish& p);
    void _Packet(net::ScHistoryAchieveReward& p);
    void _Packet(net::ScCooperateTask& p);
    void _Packet(net::ScCooperateFriendList& p);
    void _Packet(net::ScCooperateInviteSucced& p);
    void _Packet(net::ScCooperateAgree& p);
    void _Packet(net::ScCooperateKickedOut& p);
    void _Packet(net::ScCooperateBeKicked& p);
    void _Packet(net::ScCooperateValue& p);
    void _Packet(net::ScCooperateFinish& p);
    void _Packet(net::ScCooperateRewardGet& p);

    // Entering clears the state before asking for the new role's data, so a reset that was missed
    // does no harm.
    void OnEnterGame() override;
    void OnGameDataReset() override;

private:
    void BothMarks();
    void Mark0();
    void ClearAll();
    std::shared_ptr<net::PDailyTask> FindTask(uint16_t id) const;
    // Callers that are looping over DailyList must loop over a copy, as this changes its order.
    void MoveToFront(const std::shared_ptr<net::PDailyInfo>& entry);
    void Dispatch(std::string_view e, std::shared_ptr<net::PacketObject> msg = nullptr);
    void DispatchIndex(std::string_view e, int32_t index, std::any second = {});
};

}  // namespace welfare
