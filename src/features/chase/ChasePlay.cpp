// The campaign module's navigation and unlock hints, a stage's start and finish, fatigue purchases, try resets and
// sweeps.
#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "core/Mathd.h"
#include "engine/time/Clock.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "util/TextLookup.h"
#include "features/global/ServerNumbers.h"
#include "features/chase/ChaseParts.h"

namespace chase {

namespace {

// Gives 0 while the player module or its role data is absent, so stages that cost fatigue are
// refused by the checks below, while a stage costing 0 still passes them.
int32_t PlayerFatigue() {
    auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->fatigue : 0;
}

void Toast(int32_t table, int32_t row) { global::Module_Global::ShowMessage(table, row); }

}  // namespace

// ---- navigation ----

void Module_Chase::GetTargetChaseList(TaskType kind, int32_t level) {
    // The selection and firstMoreMax are stored before the event goes out, so a listener that
    // reads them back, or calls the star counts that depend on them, sees the new page and not the
    // previous one.
    currentSelectType = kind;
    currentClickLevel = level;
    core::Logger::LogDetail("type={0},level={1}", core::EnumToString(kind), level);
    firstMoreMax = GetFirstMoreMax(kind);
    if (kind == TaskType::Emergency) {
        // Emergency tasks have no pages: the level argument is matched against the row's
        // difficulty, and the event carries that single task, or null when none of that difficulty
        // is held.
        ChaseTaskPtr found;
        for (const auto& t : m_emergencyList)
            if (t->taskConfigInfo->difficult == level) {
                found = t;
                break;
            }
        DispatchModuleEvent(EventRefreshChaseTask, kind, level, found);
        return;
    }
    const std::map<int32_t, PageList>* map = kind == TaskType::Easy        ? &m_easyTasksToMaxDic
                                             : kind == TaskType::Difficult ? &m_diffTasksToMaxDic
                                             : kind == TaskType::Active    ? &m_activeToMaxDic
                                             : kind == TaskType::Nightmare ? &m_nightmareTasksToMax
                                                                           : nullptr;
    // Stays empty when the kind has no page map or the level has no entry; the event is still
    // sent, so listeners must cope with an empty list.
    PageList pages;
    if (map)
        if (const auto it = map->find(level); it != map->end()) pages = it->second;
    DispatchModuleEvent(EventRefreshChaseTask, kind, level, pages);
    if (kind != TaskType::Easy) return;
    const auto it = m_easyTasksToMaxDic.find(level);
    if (it == m_easyTasksToMaxDic.end()) return;
    // After an Easy page is shown, looks for a special task that is held and still open. Each page
    // contributes its first special row at most, and the search ends at the first match.
    for (const auto& page : it->second) {
        const auto special = std::find_if(page->current_Tasks.begin(), page->current_Tasks.end(),
                                          [](const auto& r) { return r->isSpecialTask(); });
        if (special == page->current_Tasks.end()) continue;
        const auto task = GetTargetTask((*special)->ID);
        if (task && isFirstSpecailTask && task->taskData->state == kTaskOpen) {
            DispatchModuleEvent(EventIsSpecial, task);
            // Lowered once the announcement is made, so reopening the page does not repeat it. It
            // stays raised while no special task qualifies, which leaves the announcement for a
            // later visit.
            isFirstSpecailTask = false;
            return;
        }
    }
}

// Jumps to a kind's page without a given task. Emergency, Easy, Difficult and Nightmare go to the
// highest level recorded for them, and without such a record nothing happens, not even the guide
// event. Active uses activeLevel; a remaining kind goes out with level 0.
void Module_Chase::SkipTargetTypeTasks(TaskType kind, int32_t activeLevel, bool addGuideEvent) {
    if (kind == TaskType::Count || !chaseInfo) return;
    int32_t level = 0;
    if (kind == TaskType::Emergency || kind == TaskType::Easy || kind == TaskType::Difficult ||
        kind == TaskType::Nightmare) {
        const auto it = m_typeMaxLv.find(kind);
        if (it == m_typeMaxLv.end()) return;
        level = it->second;
    } else if (kind == TaskType::Active) {
        level = activeLevel;
    }
    GetTargetChaseList(kind, level);
    if (addGuideEvent) Services::addWindowChaseEvent(kind);
}

void Module_Chase::SkipTargetTask(const ChaseTaskPtr& task) {
    if (!task || !task->taskConfigInfo) return;
    const TaskType kind = task->taskType();
    GetTargetChaseList(kind,
                       kind == TaskType::Emergency ? task->taskConfigInfo->difficult : task->taskConfigInfo->level);
}

// Returns to the page of the last started stage. For the three levelled kinds a first run goes to
// the highest reached level, since clearing it may have opened a new one: with a level 3 stage and
// a recorded maximum of 4, a first run shows 4 and a repeat shows 3.
void Module_Chase::SkipLastTypeAndLevel() {
    if (!lastStartChase || !lastStartChase->taskConfigInfo) return;
    const auto& row = *lastStartChase->taskConfigInfo;
    const TaskType kind = lastStartChase->taskType();
    int32_t level = row.level;
    if (kind == TaskType::Easy || kind == TaskType::Difficult || kind == TaskType::Nightmare) {
        if (lastStartChase->isFirst) {
            const auto it = m_typeMaxLv.find(kind);
            level = it == m_typeMaxLv.end() ? 0 : it->second;
        }
    } else if (kind == TaskType::Emergency) {
        level = row.difficult;
    }
    GetTargetChaseList(kind, level);
    // Used up here, so a second call returns at the top and does not jump again. m_runningTask is
    // left alone because the finish handling works from the run's own task.
    lastStartChase = nullptr;
}

void Module_Chase::SetTargetTask(const ChaseTaskPtr& task) {
    // Must be set before the dispatch: the event carries no task, so a listener has to read it
    // from this field.
    targetTaskFromForge = task;
    DispatchModuleEvent(EventSkiptargetChaseTask);
}

// Puts the navigation state back to "nothing chosen", which is -1 for the level and Count for the
// kinds. m_runningTask is deliberately not among the fields, as the run may still be waiting for
// its end.
void Module_Chase::ClearDataOnReturn() {
    currentClickLevel = -1;
    currentSelectType = TaskType::Count;
    currentResetDiffTaskId = 0;
    skipTypeFormOtherWindow = TaskType::Count;
    lastStartChase = nullptr;
    targetTaskFromForge = nullptr;
}

// Finds the first level beyond what the player can open, which the page list can show as the next
// locked one; 0 means there is none to show.
int32_t Module_Chase::GetFirstMoreMax(TaskType kind) const {
    if (kind == TaskType::Active || kind == TaskType::Awake) return 0;
    const auto levels = m_haveLVDic.find(kind);
    if (levels == m_haveLVDic.end()) return 0;
    const auto reachedIt = m_typeMaxLv.find(kind);
    if (kind == TaskType::Emergency) {
        // For emergencies the difficulties are tried in their listed order, and the first one
        // without a held task, or with an unlock level above the player's, is the answer. With 1
        // and 2 held and unlocked and 3 not held, the result is 3.
        for (int32_t d : levels->second) {
            const auto lock = m_emerLockLv.find(d);
            const int32_t unlock = lock == m_emerLockLv.end() ? 0 : lock->second;
            const bool held = std::any_of(m_emergencyList.begin(), m_emergencyList.end(),
                                          [d](const auto& t) { return t->taskConfigInfo->difficult == d; });
            if (!held || PlayerLevel() < unlock) return d;
        }
        return reachedIt == m_typeMaxLv.end() ? 0 : reachedIt->second + 1;
    }
    const int32_t reached = reachedIt == m_typeMaxLv.end() ? 0 : reachedIt->second;
    const auto& list = levels->second;
    // The next level is offered only if the reached one is itself in the list: with levels 1 to 6,
    // reaching 4 gives 5. The reached level is what is looked up, so reaching 6 gives 7, and
    // callers should not assume the result has a page.
    return std::find(list.begin(), list.end(), reached) != list.end() ? reached + 1 : 0;
}

// Picks the page to open on: the first with a stage that is not held yet or is still open. When
// all stages are held and past the open state, it falls back to index 0.
int32_t Module_Chase::FindFirstAcceptIndex(const PageList& pages) const {
    for (const auto& page : pages)
        for (const auto& row : page->current_Tasks) {
            const auto task = GetTargetTask(row->ID);
            if (!task || task->taskData->state == kTaskOpen) return page->current_Index;
        }
    return 0;
}

// A null task is searched as ID 0. A miss is logged and answered with 0, so the caller cannot tell
// it from a real index 0.
int32_t Module_Chase::FindTargetTaskIndex(const PageList& pages, const ChaseTaskPtr& task) const {
    const int32_t id = task && task->taskConfigInfo ? task->taskConfigInfo->ID : 0;
    for (const auto& page : pages)
        for (const auto& row : page->current_Tasks)
            if (row->ID == id) return page->current_Index;
    core::Logger::LogError("can not find tartget task in allTasks !!! task id == {0}", id);
    return 0;
}

// Counts configured stages, held or not, at 3 stars each: 8 stages of the selected level and kind
// give 24. GetCurrentLevelGetStar sums held tasks only, so stages not yet held lower the share
// earned.
int32_t Module_Chase::GetCurrentLevelTotalStar() const {
    const TaskType k = currentSelectType;
    if (k != TaskType::Easy && k != TaskType::Difficult && k != TaskType::Nightmare) return 0;
    const auto n = std::count_if(m_allTasks.begin(), m_allTasks.end(), [&](const auto& r) {
        return r->level == currentClickLevel && GetCurrentTaskType(r.get()) == k;
    });
    return 3 * static_cast<int32_t>(n);
}

int32_t Module_Chase::GetCurrentLevelGetStar() const {
    const TaskType k = currentSelectType;
    if (k != TaskType::Easy && k != TaskType::Difficult && k != TaskType::Nightmare) return 0;
    int32_t stars = 0;
    for (const auto& t : m_allChaseTasks)
        if (t->taskConfigInfo->level == currentClickLevel && t->taskType() == k) stars += t->star();
    return stars;
}

std::string Module_Chase::GetCurrentLevelString(int32_t level) {
    // Levels 0 to 6 map to text rows 5 to 11; outside that range the text is empty, which keeps
    // the lookup from reading unrelated rows.
    if (level < 0 || level > 6) return {};
    return util::TextLookupFunctions::GetString(kChaseUIText, 5 + level);
}

// Tells the player why a stage is locked. Unpassed dependencies come first, joined by semicolons;
// if none is left, the message depends on whether the player has reached the unlock level.
void Module_Chase::ClickUnlock(const TaskInfo* row) {
    if (!row) return;
    m_tip.clear();
    int32_t written = 0;
    for (int32_t id : row->dependId.value_or(std::vector<int32_t>{})) {
        if (id == 0) continue;
        const auto dep = boot::ConfigManager::Get<TaskInfo>(id);
        if (!dep) continue;
        const TaskType kind = GetCurrentTaskType(dep.get());
        if (kind != TaskType::Count) {
            // Awake tasks are looked up through the team service and the other kinds among the
            // campaign's held tasks. A dependency that is not held counts as unpassed and is
            // listed.
            const auto task = kind == TaskType::Awake ? Services::enterableTeamTask(id) : GetTargetTask(id);
            if (task && task->taskData && task->taskData->state == kTaskPassed) continue;
        }
        // The separator depends on names already written, not on the position in the list: for
        // dependencies 101, 0 and 102 with 101 passed, the text holds 102 alone and has no leading
        // semicolon.
        if (written > 0) m_tip += ";";
        m_tip += util::TextLookupFunctions::GetString(kTaskKindNames, static_cast<int32_t>(kind));
        if (kind == TaskType::Emergency || kind == TaskType::Awake) {
            // These kinds have no level names: the dependency is named by its own task name.
            m_tip += dep->name();
        } else if (kind != TaskType::Count) {
            if (const auto name = m_allTasks_Name.find(id); name != m_allTasks_Name.end()) m_tip += name->second;
        }
        ++written;
    }
    if (written > 0) global::Module_Global::ShowMessageFormat(kChaseUIText, 35, m_tip);
    else if (PlayerLevel() >= row->unlockLv) Toast(kChaseUIText, 36);
    else global::Module_Global::ShowMessageFormat(kChaseUIText, 38, row->unlockLv);
}

// ---- a stage's start and finish ----

void Module_Chase::SendStartChase(const ChaseTaskPtr& task, const std::shared_ptr<net::PAssistInfo>& partner) {
    // Both references are set before sending because the start reply is handled through them. They
    // are separate since navigation clears lastStartChase while the run still needs m_runningTask.
    lastStartChase = task;
    m_runningTask = task;
    // An ordinary start must lower this flag, otherwise the start reply would be left to the pet
    // copy and this handler would stop before entering the stage.
    isPetLevelTask = false;
    Services::clearUnionBossTask();
    auto msg = net::PacketObject::Create<net::CsChaseTaskStart>();
    msg->taskId = task ? static_cast<uint16_t>(task->taskId()) : 0;
    msg->assistInfo = partner ? partner->Clone() : nullptr;
    // A second clone, so the remembered partner and the one in the message do not share an object.
    // Starting without a partner keeps the earlier LastComrade.
    if (partner) LastComrade = partner->Clone();
    Send(msg);
}

void Module_Chase::_Packet(net::ScChaseTaskStart& p) {
    global::CheckServerNumbers("Module_Chase", p);
    // A refused start shows the error row numbered by the result and forgets both tasks, so a
    // later finish or jump back finds no run to act on.
    if (p.result != 0) {
        Toast(kStartErrors, p.result);
        lastStartChase = nullptr;
        m_runningTask = nullptr;
        return;
    }
    if (isPetLevelTask) return;
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->enterStageSucc);
    if (auto pve = stage::Module_PVE::instance()) pve->OnScRoleStartChase(p, true);
    // The stage module has already been told of the start at this point. If navigation cleared the
    // task while the reply was under way, just the first-run mark and the campaign's own event are
    // skipped.
    if (!lastStartChase) return;
    lastStartChase->isFirst = p.isFirst == 1;
    const auto stage = lastStartChase->stageInfo();
    DispatchModuleEvent(EventSuccessToPVE, stage ? stage->levelInfoId : 0);
}

// Books the ended run into the held task's record, for a loss as well as a win. The earned stars
// are joined as bits: a stored 3 with a new mask of 4 becomes 7, where a maximum would give 4.
void Module_Chase::OnChaseTaskFinish(uint8_t mask) {
    // The task of the run that ends: the campaign window may have forgotten its last task (reopening its page)
    // before the server's end reply came.
    const ChaseTaskPtr task = runningTask();
    if (!task || !task->taskData) {
        m_runningTask = nullptr;
        return;
    }
    auto& record = *task->taskData;
    auto pve = stage::Module_PVE::instance();
    const bool won = pve && pve->isSendWin;
    const TaskType kind = task->taskType();
    ++record.times;
    // Comes before the event count below, which requires the passed state; in the other order a
    // stage's first win would not be counted.
    if (record.state == kTaskOpen && won) record.state = kTaskPassed;
    if (kind == TaskType::Active && record.state == kTaskPassed && won && task->taskConfigInfo)
        if (auto it = m_activeChallengeCount.find(task->taskConfigInfo->level); it != m_activeChallengeCount.end())
            ++it->second;
    // A star once earned stays: the run's stars join the stored ones (a numeric maximum would lose them).
    record.curStar = static_cast<uint8_t>(record.curStar | mask);
    // A Difficult run uses up a daily try only when won. This is the counter that
    // CheckChaseCondition compares with the row's challengeCount.
    if (kind == TaskType::Difficult && won) ++record.dailyOverTimes;
    targetTaskFromForge = nullptr;
    Services::taskChallengeChanged();  // reads the run's task
    m_runningTask = nullptr;
}

// Fatigue is checked for all kinds; try limits apply to Difficult per task and to Active per
// level. With a challengeCount of 3, a Difficult task starts at 2 daily wins and is refused at 3.
bool Module_Chase::CheckChaseCondition(const ChaseTaskPtr& task) const {
    if (!task || !task->taskConfigInfo || !task->taskData) return false;
    const auto& row = *task->taskConfigInfo;
    if (PlayerFatigue() < row.fatigueCount) return false;
    switch (task->taskType()) {
        case TaskType::Difficult: return task->taskData->dailyOverTimes < row.challengeCount;
        case TaskType::Active: {
            const auto a = std::find_if(m_allActiveItems.begin(), m_allActiveItems.end(),
                                        [&](const auto& r) { return r->taskLv == row.level; });
            if (a == m_allActiveItems.end()) return false;
            const auto used = m_activeChallengeCount.find((*a)->taskLv);
            // Without a try count the event level is not open: no start.
            return used != m_activeChallengeCount.end() && used->second < (*a)->crossLimit;
        }
        default: return true;
    }
}

void Module_Chase::_Packet(net::ScChaseStateChange& p) {
    const auto task = GetTargetTask(p.taskId);
    // The server's state is applied to Awake tasks alone; a change for another kind or for a task
    // not held is ignored.
    if (task && task->taskType() == TaskType::Awake) task->taskData->state = p.state;
}

// ---- fatigue, resets and sweeps ----

int32_t Module_Chase::restBuyFatigueCount() const {
    if (!chaseInfo) return 0;
    // Clamped because the bought number can pass the limit: a limit of 5 with 6 bought gives 0,
    // not -1.
    return std::max(0, static_cast<int32_t>(chaseInfo->fatigueBuyLimit) - chaseInfo->fatigueBuyNum);
}

std::optional<int32_t> Module_Chase::GetCurrentDiamondCost() const {
    if (!chaseInfo || chaseInfo->fatigueBuyCost.empty()) return std::nullopt;
    const auto& prices = chaseInfo->fatigueBuyCost;
    // The price follows the number already bought and stays at the last entry after that: with
    // prices 50, 100 and 200, the first purchase costs 50 and the sixth costs 200. The empty list
    // is ruled out above, since size() - 1 would wrap around.
    return prices[std::min<std::size_t>(chaseInfo->fatigueBuyNum, prices.size() - 1)];
}

// Counts down from the moment the campaign data arrived: a restTime of 100 after 30.4 seconds
// gives 70. The subtraction runs in 64 bits and the result is held between 0 and INT32_MAX, so an
// expired timer reads as 0.
int32_t Module_Chase::restTimeSpan() const {
    if (!chaseInfo) return 0;
    const double passed = static_cast<double>(engine::Time::realtimeSinceStartup()) - m_recvChaseInfoTime;
    const int64_t left = static_cast<int64_t>(chaseInfo->restTime) - core::Mathd::RoundToInt(passed);
    return left < 1 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
}

void Module_Chase::SendRestChallenge(uint16_t taskId) {
    auto msg = net::PacketObject::Create<net::CsChaseResetOverTimes>();
    msg->taskId = taskId;
    Send(msg);
    // The reply handler finds the task to update through this id, so it has to survive until the
    // answer; ClearDataOnReturn sets it to 0.
    currentResetDiffTaskId = taskId;
}

void Module_Chase::_Packet(net::ScChaseResetOverTimes& p) {
    const auto result = static_cast<uint8_t>(p.result);
    // Results 1 to 3 are refusals, shown with rows 27 to 29; 0 is success with row 26. Other
    // values are dropped without a message.
    if (result >= 1 && result <= 3) {
        Toast(kChaseUIText, 26 + result);
        return;
    }
    if (result != 0) return;
    Toast(kChaseUIText, 26);
    const auto task = GetTargetTask(currentResetDiffTaskId);
    if (!task) return;
    // The reset is counted locally before the page is sent out again, so listeners redraw the
    // stage with its new count.
    ++task->taskData->resetTimes;
    GetTargetChaseList(task->taskType(), task->taskConfigInfo->level);
}

// The order of the checks decides which reason the player sees: try limits first (Difficult only),
// then sweep items, then fatigue. A null task is reported as NoChallengeTimes.
MoppingUpException Module_Chase::CheckMoppingUp(const ChaseTaskPtr& task, int32_t n) const {
    if (!task || !task->taskConfigInfo) return MoppingUpException::NoChallengeTimes;
    if (task->taskType() == TaskType::Difficult) {
        // Asking for more than the row's full allowance differs from having too few tries left:
        // with a challengeCount of 3, 5 sweeps give MaxNotEnough, while 3 sweeps with 1 try left
        // give NoChallengeTimes.
        if (task->taskConfigInfo->challengeCount < n) return MoppingUpException::MaxNotEnough;
        if (task->canEnterTimes() < n) return MoppingUpException::NoChallengeTimes;
    }
    auto player = player::Module_Player::instance();
    const int64_t items = player ? player->GetCount(kSweepItem) : 0;
    if (items < n) return MoppingUpException::NoMatrial;
    // One item is needed per sweep, and fatigue is multiplied by the count: 5 sweeps of a stage
    // costing 6 need 30. The product is taken in 64 bits so that a large n cannot overflow.
    if (PlayerFatigue() < static_cast<int64_t>(n) * task->taskConfigInfo->fatigueCount)
        return MoppingUpException::NoFatigue;
    return MoppingUpException::None;
}

void Module_Chase::RequestMoppingUp(uint16_t taskId, int32_t n) {
    auto msg = net::PacketObject::Create<net::CsChaseMoppingUp>();
    msg->taskId = taskId;
    // The count travels as one byte, so n has to lie within 0 to 255. Nothing is checked or booked
    // here; CheckMoppingUp tests the conditions and ProcessTimes updates the counters.
    msg->times = static_cast<uint8_t>(n);
    Send(msg);
}

void Module_Chase::_Packet(net::ScChaseMoppingUp& p) {
    // Hands listeners shared ownership of the reply, so they can keep it after this handler
    // returns. The packet must therefore already be owned by a shared_ptr.
    DispatchModuleEvent(ResponseMoppingUp, std::static_pointer_cast<net::PacketObject>(p.shared_from_this()));
}

// Books n sweeps on the local record without touching its state or stars.
void Module_Chase::ProcessTimes(const ChaseTaskPtr& task, int32_t n) {
    if (!task || !task->taskData || !task->taskConfigInfo) return;
    auto& record = *task->taskData;
    const auto& row = *task->taskConfigInfo;
    record.times += static_cast<uint32_t>(n);
    const TaskType kind = task->taskType();
    if (kind == TaskType::Active)
        if (auto it = m_activeChallengeCount.find(row.level); it != m_activeChallengeCount.end()) {
            // Event stages share their tries per level, so the sweeps go to the level's count and
            // not to the task's daily one. This path returns without sending the page out again; a
            // level with no count falls through to the general path.
            it->second += n;
            return;
        }
    record.dailyOverTimes += n;
    // An emergency task's list is keyed by its difficulty, not by its level (0).
    GetTargetChaseList(kind, kind == TaskType::Emergency ? row.difficult : row.level);
}

}  // namespace chase
