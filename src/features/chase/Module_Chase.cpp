/*
 * Turns the server's stage records into the lists, names, levels and pages of the chase stages.
 * OnEnterGame first builds an index from the config tables through InitLevelForType, then asks for
 * the player's data. Replies that carry stage records go through HandleTasks, which creates or
 * updates the held tasks, tracks the highest level reached and rebuilds the pages of the kinds
 * touched. GetCurrentTaskType sorts rows into kinds for all these steps. SendChaseInfo,
 * SendStarPanelState and SendActiveState ask the server only while no answer is held, and
 * otherwise raise their event at once.
 */
#include "features/chase/Module_Chase.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/time/Clock.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "features/global/Module_Global.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/Module_PVE.h"
#include "util/Parse.h"
#include "util/TextLookup.h"
#include "net/Session.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"

namespace chase {

core::Hook<std::vector<int32_t>()> Module_Chase::Services::teamTaskLevels{"Module_Chase::Services::teamTaskLevels"};
core::Hook<void(uint8_t type)> Module_Chase::Services::requestTeamTasks{"Module_Chase::Services::requestTeamTasks"};
core::Hook<ChaseTaskPtr()> Module_Chase::Services::currentTeamTask{"Module_Chase::Services::currentTeamTask"};
core::Hook<ChaseTaskPtr(int32_t taskId)> Module_Chase::Services::enterableTeamTask{
    "Module_Chase::Services::enterableTeamTask"};
core::Hook<void(TaskType type)> Module_Chase::Services::addWindowChaseEvent{
    "Module_Chase::Services::addWindowChaseEvent"};
core::Hook<void()> Module_Chase::Services::taskChallengeChanged{"Module_Chase::Services::taskChallengeChanged"};
core::Hook<bool()> Module_Chase::Services::guideSkipped{"Module_Chase::Services::guideSkipped"};
core::Hook<void()> Module_Chase::Services::clearUnionBossTask{"Module_Chase::Services::clearUnionBossTask"};
core::Hook<void(const std::string& title, const std::vector<std::shared_ptr<net::PItem2>>& items)>
    Module_Chase::Services::showItemTip{"Module_Chase::Services::showItemTip"};

namespace {

// Kinds whose highest level HandleTasks tracks, starting from 1. Active is absent because event
// stages record no such maximum.
constexpr TaskType kLevelKinds[] = {TaskType::Easy, TaskType::Difficult, TaskType::Nightmare, TaskType::Emergency};
constexpr uint8_t kEmergencyTasks = 1;  // the team-stage task list of the emergency tasks

template <class T, class K>
void SortBy(std::vector<std::shared_ptr<T>>& rows, K key) {
    // Stable, so rows with equal keys keep their order. The key gets a dereferenced row, so null
    // entries have to be erased before the call.
    std::stable_sort(rows.begin(), rows.end(), [key](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Chase::*method)(M&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

}  // namespace

Module_Chase::Module_Chase() = default;

std::vector<core::PacketHandlerInfo> Module_Chase::PacketHandlers() {
    using T = Module_Chase;
    return {HandlerOf<net::ScChaseInfo>(&T::_Packet),           HandlerOf<net::ScChaseTaskUnlock>(&T::_Packet),
            HandlerOf<net::ScTeamPveTaskInfo>(&T::_Packet),     HandlerOf<net::ScChaseTaskStart>(&T::_Packet),
            HandlerOf<net::ScChaseStateChange>(&T::_Packet),    HandlerOf<net::ScChaseResetOverTimes>(&T::_Packet),
            HandlerOf<net::ScChaseMoppingUp>(&T::_Packet),      HandlerOf<net::ScChaseStarRewards>(&T::_Packet),
            HandlerOf<net::ScChaseStarRewardDraw>(&T::_Packet), HandlerOf<net::ScChaseActiveState>(&T::_Packet),
            HandlerOf<net::ScChaseActiveOpen>(&T::_Packet),     HandlerOf<net::ScChaseActiveClose>(&T::_Packet)};
}

void Module_Chase::Send(const std::shared_ptr<net::PacketObject>& msg) {
    // Without a session the message is dropped silently, so a caller cannot take the return as
    // proof that the request went out.
    if (auto s = net::Session::instance()) s->Send(msg);
}

// ---- classification and lookups ----

TaskType Module_Chase::GetCurrentTaskType(const TaskInfo* row) const {
    if (!row) return TaskType::Count;
    // The order of the checks decides. Level 0 is an emergency stage whatever else matches, and
    // event and team levels are tried before the range 1 to 6, so a row of level 3 with isRare 1
    // is Difficult only when neither of those lists holds 3. A level left over, such as 12 with no
    // match, gives Count. The event test needs m_allActiveItems to be loaded already.
    if (row->level == 0) return TaskType::Emergency;
    for (const auto& a : m_allActiveItems)
        if (a && a->taskLv == row->level) return TaskType::Active;
    for (int32_t team : Services::teamTaskLevels())
        if (team == row->level) return TaskType::Awake;
    if (row->level < 1 || row->level > 6) return TaskType::Count;
    if (row->isRare == 1) return TaskType::Difficult;
    if (row->isRare == 2) return TaskType::Nightmare;
    return TaskType::Easy;
}

ChaseTaskPtr Module_Chase::GetTargetTask(int32_t taskId) const {
    for (const auto& t : m_allChaseTasks)
        if (t && t->taskConfigInfo && t->taskConfigInfo->ID == taskId) return t;
    return nullptr;
}

// ---- the config index ----

void Module_Chase::InitLevelForType() {
    m_allTasks = boot::ConfigManager::GetAll<TaskInfo>();
    m_allActiveItems = boot::ConfigManager::GetAll<ActiveTaskInfo>();
    m_allStarRewardInfo = boot::ConfigManager::GetAll<ChaseLevelStarInfo>();
    std::erase(m_allTasks, nullptr);
    std::erase(m_allActiveItems, nullptr);
    std::erase(m_allStarRewardInfo, nullptr);
    SortBy(m_allActiveItems, [](const ActiveTaskInfo& a) { return a.taskLv; });
    // OnAddName sorts m_allTasks by kind, level and ID, so the lists filled below come out in
    // level and ID order. It classifies rows as it sorts, which is why the event table is loaded
    // above it.
    OnAddName();
    allNormalTasks.clear();
    m_allDiffTasks.clear();
    allActiveTasks.clear();
    m_allNightmareTasks.clear();
    m_allEmerTasks.clear();
    for (const auto& row : m_allTasks) switch (GetCurrentTaskType(row.get())) {
            case TaskType::Easy: allNormalTasks.push_back(row); break;
            case TaskType::Difficult: m_allDiffTasks.push_back(row); break;
            case TaskType::Active: allActiveTasks.push_back(row); break;
            case TaskType::Nightmare: m_allNightmareTasks.push_back(row); break;
            case TaskType::Emergency: m_allEmerTasks.push_back(row); break;
            default: break;
        }
    GetLevelForType();
}

void Module_Chase::SortAllTasks() {
    // OnAddName numbers runs of equal kind and level, so the rows of one group must stand next to
    // each other. The ID as last key fixes their order within it.
    std::stable_sort(m_allTasks.begin(), m_allTasks.end(), [this](const auto& a, const auto& b) {
        const auto ka = static_cast<int32_t>(GetCurrentTaskType(a.get()));
        const auto kb = static_cast<int32_t>(GetCurrentTaskType(b.get()));
        if (ka != kb) return ka < kb;
        if (a->level != b->level) return a->level < b->level;
        return a->ID < b->ID;
    });
}

void Module_Chase::OnAddName() {
    SortAllTasks();
    m_allTasks_Name.clear();
    TaskType kind = TaskType::Count;
    int32_t level = 0, counter = 0;
    // The counter restarts when the kind or the level changes. Easy rows of levels 1, 1 and 2 are
    // named 1-1, 1-2 and 2-1, and Difficult rows of level 1 begin again at 1-1. Names can
    // therefore repeat across kinds; the row ID is the key.
    for (const auto& row : m_allTasks) {
        const TaskType k = GetCurrentTaskType(row.get());
        if (k == kind) {
            if (row->level != level) counter = 0;
        } else {
            kind = k;
            counter = 0;
        }
        level = row->level;
        ++counter;
        m_allTasks_Name[row->ID] = std::to_string(row->level) + "-" + std::to_string(counter);
    }
}

void Module_Chase::GetLevelForType() {
    m_haveLVDic.clear();
    // Collects the distinct levels of one kind in ascending order. A kind without rows gets no
    // entry, which RefreshPages takes as having no pages.
    const auto levels = [this](TaskType kind, const std::vector<std::shared_ptr<TaskInfo>>& rows) {
        if (rows.empty()) return;
        auto& list = m_haveLVDic[kind];
        for (const auto& r : rows)
            if (std::find(list.begin(), list.end(), r->level) == list.end()) list.push_back(r->level);
        std::sort(list.begin(), list.end());
    };
    levels(TaskType::Easy, allNormalTasks);
    levels(TaskType::Difficult, m_allDiffTasks);
    levels(TaskType::Nightmare, m_allNightmareTasks);
    if (m_allEmerTasks.empty()) return;
    auto& list = m_haveLVDic[TaskType::Emergency];
    m_emerLockLv.clear();
    int32_t last = -1;
    // Emergency rows all have level 0, so their steps come from difficult instead. Rows with
    // difficult 1, 1, 2 and unlockLv 20, 25, 30 give the list 1, 2 and the lock levels 20 and 30:
    // a repeat inside a run is skipped, so the run's first row sets the lock.
    for (const auto& r : m_allEmerTasks) {
        if (r->difficult == last) continue;
        last = r->difficult;
        if (std::find(list.begin(), list.end(), last) == list.end()) list.push_back(last);
        m_emerLockLv[last] = r->unlockLv;
    }
    std::sort(list.begin(), list.end());
}

// ---- task intake ----

void Module_Chase::Refresh(net::PChaseTask& held, const net::PChaseTask& fresh) {
    // The server's counts stand (a new day gives its tries back); stars and a pass are never taken back.
    held.taskLv = fresh.taskLv;
    held.times = fresh.times;
    held.dailyOverTimes = fresh.dailyOverTimes;
    held.resetTimes = fresh.resetTimes;
    // Only the step from passed back to open is refused; another state from the server replaces
    // the held one.
    if (!(held.state == kTaskPassed && fresh.state == kTaskOpen)) held.state = fresh.state;
    // Stars are joined bit by bit: held 1 and fresh 4 give 5. The cast brings the operator's int
    // result back to one byte.
    held.curStar = static_cast<uint8_t>(held.curStar | fresh.curStar);
}

// Tasks already held are updated in place, so other holders of the pointer, such as
// m_emergencyList, see the new counts. The config index must be built first, because kinds and
// page levels come from it. Null records and records without a config row are passed over and the
// rest still count.
void Module_Chase::HandleTasks(const std::vector<std::shared_ptr<net::PChaseTask>>& records) {
    if (records.empty()) return;
    // Seeds 1 only where a kind has no maximum yet, so levels already reached stay.
    for (TaskType k : kLevelKinds) m_typeMaxLv.try_emplace(k, 1);
    // Marks the kinds met in this batch, so that each is paged once at the end instead of once for
    // every record.
    bool touched[static_cast<int32_t>(TaskType::Count)] = {};
    for (const auto& record : records) {
        if (!record) continue;
        auto row = boot::ConfigManager::Get<TaskInfo>(record->taskId);
        if (!row) {
            core::Logger::LogError("server task_id = {0} connot be finded,please check out", record->taskId);
            continue;
        }
        ChaseTaskPtr task = GetTargetTask(row->ID);
        if (task) {
            Refresh(*task->taskData, *record);
        } else {
            task = std::make_shared<ChaseTask>(*record, row);
            m_allChaseTasks.push_back(task);
        }
        const TaskType kind = GetCurrentTaskType(row.get());
        switch (kind) {
            case TaskType::Emergency: {
                const bool listed = std::any_of(m_emergencyList.begin(), m_emergencyList.end(),
                                                [&](const auto& t) { return t->taskConfigInfo->ID == row->ID; });
                if (!listed) m_emergencyList.push_back(task);
                // The maximum comes from the config's difficult here, while the level kinds below
                // use taskLv of the record. A lower value arriving later does not bring it down.
                auto& reached = m_typeMaxLv[TaskType::Emergency];
                reached = std::max(reached, row->difficult);
                break;
            }
            case TaskType::Easy:
            case TaskType::Difficult:
            case TaskType::Nightmare: {
                touched[static_cast<int32_t>(kind)] = true;
                auto& reached = m_typeMaxLv[kind];
                reached = std::max(reached, static_cast<int32_t>(record->taskLv));
                break;
            }
            case TaskType::Active: touched[static_cast<int32_t>(kind)] = true; break;
            default: break;
        }
    }
    std::stable_sort(m_emergencyList.begin(), m_emergencyList.end(), [](const auto& a, const auto& b) {
        return a->taskConfigInfo->unlockLv < b->taskConfigInfo->unlockLv;
    });
    for (TaskType k : {TaskType::Easy, TaskType::Difficult, TaskType::Active, TaskType::Nightmare})
        if (touched[static_cast<int32_t>(k)]) RefreshPages(k);
}

void Module_Chase::RefreshPages(TaskType kind) {
    // Rebuilds one kind's map from nothing, level by level. The clear comes before the lookup, so
    // a kind without levels ends up empty rather than stale.
    const auto byLevel = [this](TaskType k, const std::vector<std::shared_ptr<TaskInfo>>& rows,
                                std::map<int32_t, PageList>& map) {
        map.clear();
        const auto levels = m_haveLVDic.find(k);
        if (levels == m_haveLVDic.end()) return;
        for (int32_t level : levels->second) {
            std::vector<std::shared_ptr<TaskInfo>> of;
            for (const auto& r : rows)
                if (r->level == level) of.push_back(r);
            OnAddData(std::move(of), level, map);
        }
    };
    switch (kind) {
        case TaskType::Easy: byLevel(kind, allNormalTasks, m_easyTasksToMaxDic); break;
        case TaskType::Difficult: byLevel(kind, m_allDiffTasks, m_diffTasksToMaxDic); break;
        case TaskType::Nightmare:
            CanEnterNightmareList.clear();
            for (const auto& t : m_allChaseTasks)
                if (t->taskType() == TaskType::Nightmare) CanEnterNightmareList.push_back(t);
            byLevel(kind, m_allNightmareTasks, m_nightmareTasksToMax);
            break;
        case TaskType::Active:
            m_activeToMaxDic.clear();
            // Event levels come from the events open now, not from m_haveLVDic, so
            // m_openActiveItems must be current before this runs.
            for (const auto& open : m_openActiveItems) {
                std::vector<std::shared_ptr<TaskInfo>> of;
                for (const auto& r : allActiveTasks)
                    if (r->level == open->taskLv) of.push_back(r);
                OnAddData(std::move(of), open->taskLv, m_activeToMaxDic);
            }
            break;
        default: break;
    }
}

void Module_Chase::OnAddData(std::vector<std::shared_ptr<TaskInfo>> rows, int32_t level,
                             std::map<int32_t, PageList>& map) {
    if (rows.empty()) return;
    SortBy(rows, [](const TaskInfo& r) { return r.ID; });
    const std::size_t count = rows.size();
    // Cuts the sorted rows into pages of PAGENUMBER. If that were 4, 10 rows would give the ranges
    // 0 to 4, 4 to 8 and 8 to 10, the min holding the last end at the row count.
    for (std::size_t p = 0; p * PAGENUMBER < count; ++p) {
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(p * PAGENUMBER);
        const auto to = rows.begin() + static_cast<std::ptrdiff_t>(std::min(p * PAGENUMBER + PAGENUMBER, count));
        std::vector<std::shared_ptr<TaskInfo>> page(from, to);
        // Pages stop at the first one that holds no task of the player's.
        if (std::none_of(page.begin(), page.end(), [this](const auto& r) { return HoldsTask(r->ID); })) return;
        // The map entry is made only once a page passes the check, so a level whose first page
        // holds no task of the player's is absent. Page numbers start at 0.
        map[level].push_back(std::make_shared<Chase_PageItem>(std::move(page), static_cast<int32_t>(p), level));
    }
}

// ---- chase info, unlocks and team tasks ----

void Module_Chase::SendChaseInfo() {
    if (!chaseInfo) Send(net::PacketObject::Create<net::CsChaseInfo>());
    else DispatchModuleEvent(EventGetChaseInfo);
}

void Module_Chase::_Packet(net::ScChaseInfo& p) {
    // Cloned because chaseInfo is kept beyond this handler. The tasks are taken in before the
    // event, so that listeners find them ready.
    chaseInfo = p.Clone();
    m_recvChaseInfoTime = engine::Time::realtimeSinceStartup();
    HandleTasks(p.chaseList);
    DispatchModuleEvent(EventGetChaseInfo);
}

void Module_Chase::_Packet(net::ScChaseTaskUnlock& p) {
    core::Logger::LogDetail("recv ScChaseTaskUnlock msg..new task count is {0}", p.chaseList.size());
    std::vector<std::shared_ptr<net::PChaseTask>> copy;
    for (const auto& r : p.chaseList) copy.push_back(r ? r->Clone() : nullptr);
    HandleTasks(copy);
    // One open special stage of kind Easy is enough to raise the flag, so the loop stops there.
    // Null entries were kept in copy and are skipped both here and in HandleTasks.
    for (const auto& r : copy) {
        if (!r) continue;
        auto row = boot::ConfigManager::Get<TaskInfo>(r->taskId);
        if (row && GetCurrentTaskType(row.get()) == TaskType::Easy && row->isSpecialTask() && r->state == kTaskOpen) {
            isFirstSpecailTask = true;
            break;
        }
    }
}

void Module_Chase::_Packet(net::ScTeamPveTaskInfo& p) {
    if (p.type != kEmergencyTasks) return;
    // Has to come first, since it raises the emergency maximum compared below. A current team task
    // of difficult 2 with 3 now reached sets the flag; with 2 reached the flag stays as it was.
    HandleTasks(p.stageInfo);
    const auto current = Services::currentTeamTask();
    const auto reached = m_typeMaxLv.find(TaskType::Emergency);
    if (current && current->taskConfigInfo && current->taskType() == TaskType::Emergency &&
        reached != m_typeMaxLv.end() && current->taskConfigInfo->difficult < reached->second)
        isAddNewEmer = true;
}

// ---- star rewards ----

void Module_Chase::GetLevelStarInfo() {
    // Maps the selected kind to the table's isRare: Easy 0, Difficult 1 and any other kind 2. The
    // filter also uses currentClickLevel, so both selections must be set before the call.
    const int32_t rare = currentSelectType == TaskType::Easy ? 0 : currentSelectType == TaskType::Difficult ? 1 : 2;
    currentStarRewardInfo.clear();
    for (const auto& r : m_allStarRewardInfo)
        if (r->level == currentClickLevel && r->isRare == rare) currentStarRewardInfo.push_back(r);
}

void Module_Chase::SendStarPanelState() {
    // An empty map stands for not yet received, so a reply without rewards leads to another
    // request on the next call.
    if (m_getRewardState.empty()) Send(net::PacketObject::Create<net::CsChaseStarRewards>());
    else DispatchModuleEvent(EventOpenStarRewardPanel);
}

void Module_Chase::_Packet(net::ScChaseStarRewards& p) {
    if (!p.rewards.empty()) {
        m_getRewardState.clear();
        // A repeated chest id: the first report of it stands.
        for (const auto& r : p.rewards)
            if (r) m_getRewardState.try_emplace(r->id, r->isDraw);
    }
    DispatchModuleEvent(EventOpenStarRewardPanel);
}

void Module_Chase::SendGetReward(uint8_t id) {
    // The reply handler finds the chest by currentGetRewardID, not by an id in the reply, so that
    // field must name the chest asked for here when the reply comes.
    auto msg = net::PacketObject::Create<net::CsChaseStarRewardDraw>();
    msg->id = id;
    Send(msg);
}

namespace {

// "a-b-c-d" in exactly four parts; none otherwise.
std::optional<std::vector<std::string>> FourParts(const std::string& entry) {
    // "1001-5-3-20" gives four parts, while "1001-20" gives two and is refused. Empty parts count
    // too, so "1001--3-20" passes with an empty second part.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto dash = entry.find('-', from);
        parts.push_back(entry.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
        if (dash == std::string::npos) break;
        from = dash + 1;
    }
    if (parts.size() != 4) return std::nullopt;
    return parts;
}

}  // namespace

void Module_Chase::_Packet(net::ScChaseStarRewardDraw& p) {
    const auto result = static_cast<uint8_t>(p.result);
    if (result >= 1 && result <= 3) {
        // Results 1, 2 and 3 show text rows 23, 24 and 25.
        global::Module_Global::ShowMessage(kChaseUIText, 22 + result);
        return;
    }
    if (result != 0) return;
    const auto state = m_getRewardState.find(currentGetRewardID);
    // A chest that is unknown or already drawn ends here, so a repeated reply brings no second
    // item tip.
    if (state == m_getRewardState.end() || state->second) return;
    state->second = true;
    DispatchModuleEvent(EventRefreshRewardPanel);
    if (currentStarRewardInfo.empty()) return;
    auto player = player::Module_Player::instance();
    const int32_t proto = player ? player->proto() : 0;
    std::vector<std::shared_ptr<net::PItem2>> shown;
    for (const auto& chest : currentStarRewardInfo) {
        if (!chest || chest->ID != currentGetRewardID || !chest->rewards) continue;
        for (const auto& entry : *chest->rewards) {
            const auto parts = FourParts(entry);
            if (!parts) continue;
            const int32_t typeId = util::ParseFunctions::Parse<int32_t>((*parts)[0]);
            const auto item = boot::ConfigManager::Get<items::PropItemInfo>(typeId);
            if (!item || !item->IsValidVocation(proto)) continue;
            auto p2 = net::PacketObject::Create<net::PItem2>();
            p2->itemTypeId = static_cast<uint16_t>(typeId);
            // The parts are item type, level, star and count. From "1001-5-3-20" a rune gets level
            // 5, star 3 and count 20; an item of another type gets level 0 with the same star and
            // count.
            p2->level = item->itemType == items::PropType::Rune
                            ? static_cast<uint8_t>(util::ParseFunctions::Parse<int32_t>((*parts)[1]))
                            : 0;
            p2->star = static_cast<uint8_t>(util::ParseFunctions::Parse<int32_t>((*parts)[2]));
            p2->num = util::ParseFunctions::Parse<uint32_t>((*parts)[3]);
            shown.push_back(p2);
        }
    }
    Services::showItemTip(util::TextLookupFunctions::GetString(kSettlementUIText, 1), shown);
}

// ---- event and emergency stages ----

void Module_Chase::SendActiveState() {
    if (!isReceiveActive) Send(net::PacketObject::Create<net::CsChaseActiveState>());
    else DispatchModuleEvent(EventRefreshMainActivepanel);
}

void Module_Chase::_Packet(net::ScChaseActiveState& p) {
    isReceiveActive = true;
    core::Logger::LogDetail("ScChaseActiveState:isReceiveActive={0}", isReceiveActive);
    if (!p.states.empty()) {
        m_activeChallengeCount.clear();
        m_openActiveItems.clear();
        std::vector<std::shared_ptr<net::PChaseTask>> records;
        for (const auto& s : p.states) {
            if (!s) continue;
            auto row = boot::ConfigManager::Get<ActiveTaskInfo>(s->activeId);
            // m_activeChallengeCount also serves as the set of levels already met: a second state
            // for the same taskLv is passed over together with its records.
            if (!row || m_activeChallengeCount.count(row->taskLv)) continue;
            m_activeChallengeCount[row->taskLv] = s->crossCount;
            m_openActiveItems.push_back(row);
            records.insert(records.end(), s->chaseInfo.begin(), s->chaseInfo.end());
        }
        // Comes after the loop because it rebuilds the event pages from m_openActiveItems, which
        // has to be complete by then.
        HandleTasks(records);
    }
    DispatchModuleEvent(EventRefreshMainActivepanel);
}

void Module_Chase::_Packet(net::ScChaseActiveOpen& p) {
    for (uint16_t id : p.activeIds) {
        auto row = boot::ConfigManager::Get<ActiveTaskInfo>(id);
        if (!row) return;
        const bool open = std::any_of(m_openActiveItems.begin(), m_openActiveItems.end(),
                                      [&](const auto& a) { return a->ID == row->ID; });
        if (!open) m_openActiveItems.push_back(row);
    }
    DispatchModuleEvent(EventRefreshActiveAddAndRemove);
}

void Module_Chase::_Packet(net::ScChaseActiveClose& p) {
    for (uint16_t id : p.activeIds) {
        auto row = boot::ConfigManager::Get<ActiveTaskInfo>(id);
        if (!row) return;
        // The entry is matched by level, not by ID, and closing an event that is not in the list
        // removes nothing.
        const auto it = std::find_if(m_openActiveItems.begin(), m_openActiveItems.end(),
                                     [&](const auto& a) { return a->taskLv == row->taskLv; });
        if (it != m_openActiveItems.end()) m_openActiveItems.erase(it);
    }
    DispatchModuleEvent(EventRefreshActiveAddAndRemove);
}

void Module_Chase::AddNewEmergencyTask(uint16_t taskId, uint8_t stars) {
    auto record = net::PacketObject::Create<net::PChaseTask>();
    record->taskId = taskId;
    record->taskLv = 0;
    record->state = kTaskOpen;
    record->curStar = stars;
    // An accepted task already held changes nothing.
    if (HoldsTask(taskId)) return;
    HandleTasks({record});
}

// ---- lifecycle ----

void Module_Chase::InitChaseData() {
    // Config index and player data are emptied together, so InitLevelForType must run again before
    // more records are handled.
    m_allTasks.clear();
    m_allChaseTasks.clear();
    m_allTasks_Name.clear();
    m_haveLVDic.clear();
    m_typeMaxLv.clear();
    allNormalTasks.clear();
    m_easyTasksToMaxDic.clear();
    m_allDiffTasks.clear();
    m_diffTasksToMaxDic.clear();
    m_allNightmareTasks.clear();
    CanEnterNightmareList.clear();
    m_nightmareTasksToMax.clear();
    m_emergencyList.clear();
    m_emerLockLv.clear();
    m_allEmerTasks.clear();
    allActiveTasks.clear();
    m_allActiveItems.clear();
    m_openActiveItems.clear();
    m_activeToMaxDic.clear();
    m_activeChallengeCount.clear();
    m_allStarRewardInfo.clear();
    m_getRewardState.clear();
    isFirstSpecailTask = isReceiveActive = isPetLevelTask = isShowDetailPanel = isAddNewEmer = false;
    // With chaseInfo null, isReceiveActive false and m_getRewardState empty, the next requests go
    // to the server instead of being answered from memory.
    chaseInfo = nullptr;
    targetTaskFromForge = nullptr;
    lastStartChase = nullptr;
    m_recvChaseInfoTime = 0;
    currentSelectType = skipTypeFormOtherWindow = TaskType::Count;
    currentClickLevel = -1;
    currentResetDiffTaskId = 0;
    currentGetRewardID = 0;
    lastSelectIndex = 0;
}

void Module_Chase::OnGameDataReset() {
    core::Module::OnGameDataReset();
    InitChaseData();
    // InitChaseData leaves the running task and the last comrade alone, so both of its callers
    // clear them themselves.
    m_runningTask = nullptr;
    LastComrade = nullptr;
}

void Module_Chase::OnEnterGame() {
    core::Module::OnEnterGame();
    // The index must exist before a reply arrives, since HandleTasks classifies and pages by it.
    InitLevelForType();
    SendChaseInfo();
    if (m_emergencyList.empty()) Services::requestTeamTasks(kEmergencyTasks);
    SendStarPanelState();
    SendActiveState();
}

void Module_Chase::PoolReset() {
    InitChaseData();
    m_runningTask = nullptr;
    LastComrade = nullptr;
    // The chest selection and firstMoreMax are cleared here on top of what OnGameDataReset clears.
    currentStarRewardInfo.clear();
    firstMoreMax = 0;
    core::Module::PoolReset();
}

}  // namespace chase
