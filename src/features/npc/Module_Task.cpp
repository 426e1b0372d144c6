/*
 * Keeps the missions the server reports as Task objects and drives each through a small state
 * machine. A packet builds a task, which starts in its constructor and is then put in m_taskList;
 * progress packets only store counts, and OnUpdate judges them on its next pass. Once the
 * conditions hold, the task moves to kFinish and asks the server for the completion, whose answer
 * stops it. Conditions are matched to the server's by index, so their order and places must stay
 * as sent.
 */
#include "features/npc/Module_Task.h"

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"
#include "features/npc/NpcParts.h"

namespace npc {

namespace {

template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Task::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

void Announce(const char* event, uint8_t id) {
    if (auto m = Module_Task::instance()) m->Announce(event, id);
}

class BeginTaskState : public TaskState {
public:
    BeginTaskState(TaskStateManger& sm, Task& t) : TaskState(sm, t, EnumTaskState::Begin) {}
    void EnterState() override {
        // Runs inside Task's constructor, before NewTask fills the fields and Hold stores the
        // task, so the event can carry the ID alone.
        npc::Announce(Module_Task::TaskBeginMessgage, m_task.taskID());
        m_taskSM.ChangeState(Task::kRun);
    }
};

class RunningTaskState : public TaskState {
public:
    RunningTaskState(TaskStateManger& sm, Task& t) : TaskState(sm, t, EnumTaskState::Runing) {}
    void UpdateState() override {
        // The machine owns its states, so this object outlives the change and the last progress is
        // still announced below.
        if (m_task.Execute()) m_taskSM.ChangeState(Task::kFinish);
        if (m_task.taskNotificationUI) {
            npc::Announce(Module_Task::TaskNotificationProgess, m_task.taskID());
            // One flag serves all conditions: several changes between two updates make one event.
            m_task.taskNotificationUI = false;
        }
    }
};

// Asks for the completion on entering and again after kResendUpdates updates, kMaxCompleteSends times in all:
// an answer that never comes does not keep the request going for ever.
class FinishTaskState : public TaskState {
public:
    FinishTaskState(TaskStateManger& sm, Task& t) : TaskState(sm, t, EnumTaskState::Finish) {}
    void EnterState() override {
        // m_sends is not reset on leaving, so the limit covers all entries together.
        if (m_sends >= Module_Task::kMaxCompleteSends) return;
        ++m_sends;
        if (auto m = Module_Task::instance()) m->SendTaskFinish(m_task.taskID());
    }
    void ExitState() override { count = 0; }
    void UpdateState() override {
        if (m_sends >= Module_Task::kMaxCompleteSends) return;
        // Re-entering its own state does the resend: ExitState clears count, EnterState sends. The
        // update after kResendUpdates quiet ones triggers it; with a limit of 3 that would be the
        // fourth.
        if (++count > Module_Task::kResendUpdates) m_taskSM.ChangeState(Task::kFinish);
    }
    int32_t count = 0;

private:
    int32_t m_sends = 0;
};

class StopTaskState : public TaskState {
public:
    StopTaskState(TaskStateManger& sm, Task& t) : TaskState(sm, t, EnumTaskState::Stop) {}
};

}  // namespace

// ---- the state machine ----

void TaskStateManger::Region(const std::string& statename, std::unique_ptr<TaskState> state) {
    // The first state under a name stays; a repeated name is ignored.
    taskStateList.try_emplace(statename, std::move(state));
}

void TaskStateManger::SetDefault(const std::string& statename) {
    const auto it = taskStateList.find(statename);
    if (it == taskStateList.end()) return;
    m_curState = it->second.get();
    m_curState->EnterState();
}

void TaskStateManger::ChangeState(const std::string& statename) {
    const auto it = taskStateList.find(statename);
    if (it == taskStateList.end() || !m_curState) return;
    m_curState->ExitState();
    // m_curState must be switched before EnterState, which may change state itself, as kBegin
    // does; set afterwards, it would undo that nested change.
    m_curState = it->second.get();
    m_curState->EnterState();
}

void TaskStateManger::UpdateState() {
    if (m_curState) m_curState->UpdateState();
}

// ---- the task ----

Task::Task(uint8_t id) : m_taskID(id) {
    m_taskSM.Region(kBegin, std::make_unique<BeginTaskState>(m_taskSM, *this));
    m_taskSM.Region(kRun, std::make_unique<RunningTaskState>(m_taskSM, *this));
    m_taskSM.Region(kFinish, std::make_unique<FinishTaskState>(m_taskSM, *this));
    m_taskSM.Region(kStop, std::make_unique<StopTaskState>(m_taskSM, *this));
    // Comes last: kBegin moves on to kRun at once, so the states must be registered by now. A new
    // task is therefore already running.
    m_taskSM.SetDefault(kBegin);
}

EnumTaskState Task::taskState() const {
    const auto* s = m_taskSM.curTaskState();
    return s ? s->kind() : EnumTaskState::None;
}

int32_t Task::taskCurProgess() const {
    int32_t n = 0;
    for (const auto& c : m_taskCondition)
        if (c && c->FinishedCondition) ++n;
    return n;
}

// Copies taskTargetID into the condition, so the target must be set before conditions are added.
void Task::AddCondition(const TaskConfig::TaskFinishCondition& condition) {
    const auto factory = IFactroyCondition::For(condition.condition);
    if (!factory) {
        core::Logger::LogWarning("Task {0}: condition kind {1} is unknown; its place stays empty", m_taskID,
                                 static_cast<int32_t>(condition.condition));
        // The null keeps the index: if condition 0 were left out, the server's count for condition
        // 1 would miss its place.
        m_taskCondition.push_back(nullptr);
        return;
    }
    auto c = factory->CreateCondition(condition.value);
    c->m_targetID = taskTargetID;
    c->m_taskCondition = condition.condition;
    m_taskCondition.push_back(std::move(c));
}

// Stores the count only if index and kind both match; whether the condition is met is left to the
// next Execute.
void Task::UpdateCondition(uint8_t index, EnumTaskCondition condition, uint32_t value) {
    if (index >= m_taskCondition.size()) return;
    const auto& c = m_taskCondition[index];
    if (!c || c->m_taskCondition != condition) return;
    c->m_curValue = value;
    taskNotificationUI = true;
}

// With one condition done and one open, FinishAll gives false and the other mode true. Without
// conditions FinishAll gives true at once, the other mode false.
bool Task::Execute() {
    const bool all = taskConditionType == EnumTaskConditionType::FinishAll;
    bool result = all;
    for (const auto& c : m_taskCondition) {
        // Each condition present is run on each pass, even when the result is settled. An empty
        // place counts as not done, so it keeps a FinishAll task open.
        const bool done = c && c->Execute();
        result = all ? (result && done) : (result || done);
    }
    taskFinished = result;
    return result;
}

// ---- the module ----

std::vector<core::PacketHandlerInfo> Module_Task::PacketHandlers() {
    using T = Module_Task;
    return {HandlerOf<net::ScNpcAcceptMission&>(&T::_Packet), HandlerOf<net::ScNpcMission&>(&T::_Packet),
            HandlerOf<net::ScNpcMissionChange&>(&T::_Packet), HandlerOf<net::ScNpcCompleteMission&>(&T::_Packet)};
}

void Module_Task::Announce(const char* event, uint8_t taskId) { DispatchParams(event, taskId); }

std::shared_ptr<Task> Module_Task::GetTask(uint8_t id) const {
    for (const auto& t : m_taskList)
        if (t && t->taskID() == id) return t;
    return nullptr;
}

std::vector<std::shared_ptr<Task>> Module_Task::GetTasks(EnumTaskType tasktype) const {
    std::vector<std::shared_ptr<Task>> out;
    for (const auto& t : m_taskList)
        if (t && t->taskType == tasktype) out.push_back(t);
    return out;
}

void Module_Task::SendTaskInfo() { Send(net::PacketObject::Create<net::CsNpcMission>()); }

// The task itself is made when ScNpcAcceptMission arrives.
void Module_Task::SendAccputTask(uint8_t id, uint32_t) {
    auto m = net::PacketObject::Create<net::CsNpcAcceptMission>();
    m->missionId = id;
    Send(m);
}

void Module_Task::SendTaskFinish(uint8_t id) {
    const auto task = GetTask(id);
    if (!task || task->taskState() == EnumTaskState::Stop) {
        core::Logger::LogWarning("Module_Task: no running mission {0}; its completion is not sent", id);
        return;
    }
    auto m = net::PacketObject::Create<net::CsNpcCompleteMission>();
    m->missionId = id;
    Send(m);
}

// A mission without a record still gets a running task, with its fields at their defaults.
std::shared_ptr<Task> Module_Task::NewTask(uint8_t id, const std::shared_ptr<TaskConfig>& config) {
    auto task = std::make_shared<Task>(id);
    if (!config) {
        core::Logger::LogWarning("Module_Task: mission {0} has no TaskConfig record", id);
        return task;
    }
    task->taskConditionType = config->taskFinishType;
    task->taskFinished = config->taskFinishType == EnumTaskConditionType::FinishAll;
    task->taskTargetID = static_cast<NpcTypeID>(config->targetID);
    task->taskType = config->tasktype;
    task->taskNameID = config->taskNameID;
    task->taskIconID = config->taskIconID;
    task->taskDescID = config->descID;
    return task;
}

// Keeps one task per ID. A replaced task loses its state and send count, so a mission listed again
// starts anew from kRun.
void Module_Task::Hold(std::shared_ptr<Task> task) {
    for (auto& held : m_taskList)
        if (held && held->taskID() == task->taskID()) {
            held = std::move(task);  // the server's newer view of the mission
            return;
        }
    m_taskList.push_back(std::move(task));
}

std::shared_ptr<Task> Module_Task::CreateTask(const net::PMission& info) {
    const auto config = boot::ConfigManager::Get<TaskConfig>(info.missionId);
    auto task = NewTask(info.missionId, config);
    task->taskBelongScene = info.scenesID;
    // Null if the record or its conditions are missing; the kinds then come from the server alone.
    const auto* records = config && config->taskFinishConditions ? &*config->taskFinishConditions : nullptr;
    for (std::size_t i = 0; i < info.conditions.size(); ++i) {
        const auto& server = info.conditions[i];
        // A copy of the record's condition with the server's kind; the record itself stays as loaded.
        TaskConfig::TaskFinishCondition c;
        // The record supplies value, the server the kind and count: with value 5 and progress 3,
        // the condition is made from 5 and then set to 3.
        if (records && i < records->size() && (*records)[i]) c = *(*records)[i];
        else if (records)
            core::Logger::LogWarning("Module_Task: mission {0} lists more conditions than its record", info.missionId);
        if (server) {
            c.condition = static_cast<EnumTaskCondition>(server->conditionId);
            c.progress = server->progress;
        }
        task->AddCondition(c);
        // The server's count is the truth: a mission listed at its target after a reconnection completes, since
        // the server tells no further change once its count stops there.
        if (server && task->conditions().back()) task->conditions().back()->m_curValue = server->progress;
    }
    Hold(task);
    return task;
}

std::shared_ptr<Task> Module_Task::CreateTask(int32_t id, int32_t npcid, uint32_t scenesid) {
    const auto config = boot::ConfigManager::Get<TaskConfig>(id);
    auto task = NewTask(static_cast<uint8_t>(id & 0xFF), config);
    // The caller's NPC replaces the record's targetID, and does so before AddCondition copies it.
    task->taskTargetID = static_cast<NpcTypeID>(npcid);
    task->taskBelongScene = scenesid;
    if (config && config->taskFinishConditions)
        for (const auto& c : *config->taskFinishConditions)
            if (c) task->AddCondition(*c);
    Hold(task);
    return task;
}

void Module_Task::UpdateTaskConditionState(const net::PMission& info) {
    const auto task = GetTask(info.missionId);
    if (!task) {
        core::Logger::LogWarning("Module_Task: progress for mission {0}, which is not held", info.missionId);
        return;
    }
    // The index is one byte; 256 would wrap to 0 and reach the first condition.
    for (std::size_t i = 0; i < info.conditions.size() && i < 256; ++i)
        if (const auto& c = info.conditions[i])
            task->UpdateCondition(static_cast<uint8_t>(i), static_cast<EnumTaskCondition>(c->conditionId), c->progress);
}

void Module_Task::_Packet(net::ScNpcAcceptMission& p) {
    if (p.missionId != 0) CreateTask(p.missionId, p.npcId, 0);
}

void Module_Task::_Packet(net::ScNpcMission& p) {
    // Adds or replaces; a held mission absent from the list stays.
    for (const auto& m : p.missions)
        if (m) CreateTask(*m);
}

void Module_Task::_Packet(net::ScNpcMissionChange& p) {
    if (p.missions) UpdateTaskConditionState(*p.missions);
}

void Module_Task::_Packet(net::ScNpcCompleteMission& p) {
    if (p.missionId == 0) return;
    const auto task = GetTask(p.missionId);
    if (!task) {
        core::Logger::LogWarning("Module_Task: completion of mission {0}, which is not held", p.missionId);
        return;
    }
    // A refusal leaves the task as it is, so one waiting in kFinish goes on resending up to its
    // limit.
    if (p.result != 0) return;
    task->UpdateState(Task::kStop);
    // The one sign of a completed mission, for what shows or follows missions.
    DispatchParams(TaskFinishMessage, p.missionId);
}

void Module_Task::OnUpdate(int32_t) {
    // A copy: a task's step may reach the module.
    const auto tasks = m_taskList;
    // The copied pointers keep a task alive through its own step, even if m_taskList drops it
    // meanwhile.
    for (const auto& t : tasks)
        if (t) t->UpdateState();
}

void Module_Task::OnEnterGame() {
    ModuleOf::OnEnterGame();
    enableUpdate = true;
}

void Module_Task::OnGameDataReset() {
    ModuleOf::OnGameDataReset();
    // Dropping the tasks ends their pending completion requests as well.
    m_taskList.clear();
}

void Module_Task::PoolReset() {
    m_taskList.clear();
    ModuleOf::PoolReset();
}

}  // namespace npc
