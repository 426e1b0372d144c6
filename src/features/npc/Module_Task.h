#pragma once
// The player's NPC missions as the game server reports them. Each mission is a Task with a four-state machine
// ("begin", "run", "finish", "stop") and its finish conditions, evaluated once per logic update while it runs; a
// finished task asks the server to complete it, and the server's confirmation stops it.
//
// Each task holds its own copy of its conditions (the config record is never written), a mission the server lists
// again replaces the held task of that ID, the list empties on a game-data reset, a completion is asked for at most
// kMaxCompleteSends times, and a completion is sent only for a held task that is not stopped.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/npc/NpcTypeID.h"
#include "features/npc/TaskCondition.h"
#include "features/npc/TaskConfig.h"

namespace net {
struct PMission;
struct ScNpcMission;
struct ScNpcAcceptMission;
struct ScNpcMissionChange;
struct ScNpcCompleteMission;
}  // namespace net

namespace npc {

#define EnumTaskState_LIST(X) X(Begin, 0) X(Runing, 1) X(Finish, 2) X(Stop, 3) X(None, 4)
CORE_ENUM(EnumTaskState, int32_t, EnumTaskState_LIST)

class Task;
class TaskStateManger;

class TaskState {
public:
    TaskState(TaskStateManger& sm, Task& task, EnumTaskState kind) : m_taskSM(sm), m_task(task), m_kind(kind) {}
    virtual ~TaskState() = default;
    virtual void EnterState() {}
    virtual void ExitState() {}
    virtual void UpdateState() {}
    EnumTaskState kind() const { return m_kind; }

protected:
    TaskStateManger& m_taskSM;
    Task& m_task;
    EnumTaskState m_kind;
};

class TaskStateManger {
public:
    void Region(const std::string& statename, std::unique_ptr<TaskState> state);
    void SetDefault(const std::string& statename);
    void ChangeState(const std::string& statename);
    void UpdateState();
    TaskState* curTaskState() const { return m_curState; }

private:
    std::map<std::string, std::unique_ptr<TaskState>> taskStateList;
    TaskState* m_curState = nullptr;
};

class Task {
public:
    static constexpr const char* kBegin = "begin";
    static constexpr const char* kRun = "run";
    static constexpr const char* kFinish = "finish";
    static constexpr const char* kStop = "stop";

    explicit Task(uint8_t id);
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    uint8_t taskID() const { return m_taskID; }
    EnumTaskConditionType taskConditionType = EnumTaskConditionType::FinishAll;
    NpcTypeID taskTargetID = NpcTypeID::None;
    bool taskFinished = false;
    EnumTaskType taskType{};
    int32_t taskNameID = 0, taskIconID = 0, taskDescID = 0;
    uint32_t taskBelongScene = 0;
    bool taskNotificationUI = false;

    EnumTaskState taskState() const;
    int32_t taskCurProgess() const;
    int32_t taskMaxProgess() const { return static_cast<int32_t>(m_taskCondition.size()); }
    // A kind outside the nine keeps an empty place, so later indexes still match the server's.
    const std::vector<std::shared_ptr<TaskCondition>>& conditions() const { return m_taskCondition; }

    void UpdateState() { m_taskSM.UpdateState(); }
    void UpdateState(const std::string& state) { m_taskSM.ChangeState(state); }
    void AddCondition(const TaskConfig::TaskFinishCondition& condition);
    void UpdateCondition(uint8_t index, EnumTaskCondition condition, uint32_t value);
    // Every condition is evaluated (no short cut); empty places count as not finished.
    bool Execute();

private:
    uint8_t m_taskID = 0;
    TaskStateManger m_taskSM;
    std::vector<std::shared_ptr<TaskCondition>> m_taskCondition;
};

class Module_Task : public core::ModuleOf<Module_Task> {
public:
    static constexpr const char* TaskBeginMessgage = "TaskBeginMessgage";
    static constexpr const char* TaskFinishMessage = "TaskFinishMessage";
    static constexpr const char* TaskNotificationProgess = "TaskNotificationProgess";
    static constexpr const char* TaskGiftMessage = "TaskGiftMessage";
    static constexpr const char* TaskChooseAnswerMessage = "TaskChooseAnswerMessage";
    // Updates in "finish" before the completion is asked for again, and how many times it is asked in all.
    static constexpr int32_t kResendUpdates = 1000;
    static constexpr int32_t kMaxCompleteSends = 3;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::vector<std::shared_ptr<Task>>& tasks() const { return m_taskList; }
    std::shared_ptr<Task> GetTask(uint8_t id) const;
    std::vector<std::shared_ptr<Task>> GetTasks(EnumTaskType tasktype) const;

    void SendTaskInfo();
    void SendAccputTask(uint8_t id, uint32_t scenesid);
    // Sent only for a held task that is not stopped.
    void SendTaskFinish(uint8_t id);

    std::shared_ptr<Task> CreateTask(const net::PMission& info);
    std::shared_ptr<Task> CreateTask(int32_t id, int32_t npcid, uint32_t scenesid);
    void UpdateTaskConditionState(const net::PMission& info);

    void _Packet(net::ScNpcAcceptMission& p);
    void _Packet(net::ScNpcMission& p);
    void _Packet(net::ScNpcMissionChange& p);
    void _Packet(net::ScNpcCompleteMission& p);

    void OnUpdate(int32_t frame) override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void PoolReset() override;

    // Used by the task states.
    void Announce(const char* event, uint8_t taskId);

private:
    std::shared_ptr<Task> NewTask(uint8_t id, const std::shared_ptr<TaskConfig>& config);
    void Hold(std::shared_ptr<Task> task);

    std::vector<std::shared_ptr<Task>> m_taskList;
};

}  // namespace npc
