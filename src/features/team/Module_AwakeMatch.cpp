/*
 * Keeps the client's side of a team-stage room: requests go out with the room and stage ids held
 * here, and state mostly changes when the matching reply arrives. A request that locks the UI is
 * paired with a reply handler that unlocks it, updates the members, and then raises a module event
 * so that listeners read the new values. m_stageId ties the parts together: it selects
 * m_currentTask from the task lists and the member record that GetTaskData returns. The row tables
 * have to be filled by InitTaskData before HandleTasks sorts reported tasks into normal and event
 * stages. Invitations travel as chat links, which AcceptInviteLink turns back into an agree
 * request.
 */
#include "features/team/Module_AwakeMatch.h"

#include <algorithm>
#include <charconv>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"
#include "util/Maths.h"
#include "util/TextLookup.h"
#include "features/global/ServerNumbers.h"

namespace team {

core::Hook<void(const std::string& content, int32_t type, uint64_t roleId, int32_t tag)>
    Module_AwakeMatch::Services::sendFriendMessage{"Module_AwakeMatch::Services::sendFriendMessage"};
core::Hook<void()> Module_AwakeMatch::Services::clearTeamChat{"Module_AwakeMatch::Services::clearTeamChat"};
core::Hook<void()> Module_AwakeMatch::Services::openTeamChat{"Module_AwakeMatch::Services::openTeamChat"};
core::Hook<std::vector<std::shared_ptr<net::PPlayerInfo>>()> Module_AwakeMatch::Services::unionMembers{
    "Module_AwakeMatch::Services::unionMembers"};

namespace {

using chase::ChaseTaskPtr;
using chase::TaskInfo;
using chase::TaskType;
using util::TextLookupFunctions;

// The explicit message type selects one overload of _Packet; the bare name would be ambiguous,
// because the overloads differ only in their parameter.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_AwakeMatch::*method)(M&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

std::shared_ptr<chase::Module_Chase> Chase() { return chase::Module_Chase::instance(); }

// Count serves as "no kind" when the row or the chase module is absent, so the comparisons with
// real kinds in the callers simply fail.
TaskType KindOf(const TaskInfo* row) {
    const auto c = Chase();
    return c && row ? c->GetCurrentTaskType(row) : TaskType::Count;
}

// Entries without a config row are skipped, so such a task cannot be found by id here even if its
// record carries that id.
ChaseTaskPtr FirstWithId(const std::vector<ChaseTaskPtr>& list, int32_t id) {
    for (const auto& t : list)
        if (t && t->taskConfigInfo && t->taskConfigInfo->ID == id) return t;
    return nullptr;
}

std::shared_ptr<net::PChaseTask> RecordOf(const std::vector<std::shared_ptr<net::PChaseTask>>& list, int32_t id) {
    for (const auto& r : list)
        if (r && r->taskId == id) return r;
    return nullptr;
}

// A whole decimal field of a link, nothing else; none for anything malformed.
template <class T>
std::optional<T> ParseField(std::string_view s) {
    T value{};
    if (s.empty()) return std::nullopt;
    // from_chars takes no leading blank or plus sign and stops at the first character it cannot
    // use. The end check therefore rejects "12x", and the error code covers text without digits
    // and values too large for T.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The pieces are views into s and must not outlive it. Empty fields are kept, so "a::b" gives
// three pieces and an empty string gives one empty piece.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // The index runs one past the last character, so the end of the text closes the final field
    // just as a separator would.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

}  // namespace

Module_AwakeMatch::Module_AwakeMatch() = default;

std::vector<core::PacketHandlerInfo> Module_AwakeMatch::PacketHandlers() {
    using T = Module_AwakeMatch;
    // A reply needs both an overload of _Packet and an entry in this table to be handled.
    return {HandlerOf<net::ScTeamPveTaskInfo>(&T::_Packet),     HandlerOf<net::ScAwakeProcessChange>(&T::_Packet),
            HandlerOf<net::ScTeamPveBuyEnterTime>(&T::_Packet), HandlerOf<net::ScTeamPveStartMatch>(&T::_Packet),
            HandlerOf<net::ScTeamPveMatchSuccess>(&T::_Packet), HandlerOf<net::ScTeamPveSwitchStage>(&T::_Packet),
            HandlerOf<net::ScTeamPveOpenRoom>(&T::_Packet),     HandlerOf<net::ScTeamPveReady>(&T::_Packet),
            HandlerOf<net::ScTeamPveAgree>(&T::_Packet),        HandlerOf<net::ScTeamPveExitRoom>(&T::_Packet),
            HandlerOf<net::ScTeamPveCancelMatch>(&T::_Packet)};
}

// Without a session nobody takes the message over, so it is destroyed here instead of being sent.
void Module_AwakeMatch::Send(const std::shared_ptr<net::PacketObject>& msg) {
    if (auto s = net::Session::instance()) s->Send(msg);
    else msg->Destroy();
}

// The mask shows only when no reply came within half a second; a reply that never comes releases it in the end.
void Module_AwakeMatch::Lock() { global::Module_Global::LockUI(std::string{}, 0.5f, kReplyTimeout, 0, 7); }
// Handlers of replies to locking requests call this before looking at the result, so that a
// refusal also frees the UI.
void Module_AwakeMatch::Unlock() { global::Module_Global::UnLockUI(); }

// Zero means that there is no player module, and callers compare it with role ids like any other
// value.
uint64_t Module_AwakeMatch::PlayerId() {
    const auto p = player::Module_Player::instance();
    return p ? p->id_() : 0;
}

// ---- queries ----

bool Module_AwakeMatch::MasterIsCaptain() const {
    return matchInfos && !matchInfos->empty() && matchInfos->front() && matchInfos->front()->roleId == PlayerId();
}

// Reads the state stored in the player's own member entry, which a successful ready reply updates;
// outside a room there is no entry and the answer is false.
bool Module_AwakeMatch::MasterIsReady() const {
    const auto own = GetMatchInfo(PlayerId());
    return own && own->state;
}

// Returns the first member who is not the player, and 0 when there is no room or the player is
// alone in it.
uint64_t Module_AwakeMatch::TeamFriend() const {
    if (!matchInfos || matchInfos->size() < 2) return 0;
    const uint64_t me = PlayerId();
    for (const auto& m : *matchInfos)
        if (m && m->roleId != me) return m->roleId;
    return 0;
}

MemberPtr Module_AwakeMatch::GetMatchInfo(uint64_t roleId) const {
    if (!matchInfos) return nullptr;
    for (const auto& m : *matchInfos)
        if (m && m->roleId == roleId) return m;
    return nullptr;
}

// The lookup goes through m_stageId, so a stage change alters the answer for all members at once.
// Null means that the member is not in the room or has no record of that stage.
std::shared_ptr<net::PChaseTask> Module_AwakeMatch::GetTaskData(uint64_t roleId, int32_t) const {
    const auto member = GetMatchInfo(roleId);
    return member ? RecordOf(member->stageInfo, m_stageId) : nullptr;
}

bool Module_AwakeMatch::CurrentTaskIsActive() const {
    return m_currentTaskInfo && m_currentTaskInfo->second && m_currentTaskInfo->second->type == eAwakeTaskType::Active;
}

// The share of normal stages the player can enter: 3 enterable stages out of 4 rows give 0.75. The
// empty test avoids a division by zero before the rows are loaded.
float Module_AwakeMatch::Process() const {
    if (m_dependTaskInfoList.empty()) return 0.0f;
    return static_cast<float>(m_canEnterDependList.size()) / static_cast<float>(m_dependTaskInfoList.size());
}

// Zero means that the task passes. Without a room the member count is 0, so a Double task gives 4
// both alone and outside a room, while a Single task gives 8 with two members.
int32_t Module_AwakeMatch::CheckTask(const ChaseTaskPtr& task) const {
    if (!task || !task->taskConfigInfo) return 0;
    const std::size_t members = matchInfos ? matchInfos->size() : 0;
    const auto type = task->taskConfigInfo->teamType;
    if (type == chase::TeamType::Double && members < 2) return kNeedsMate;
    if (type == chase::TeamType::Single && members > 1) return kSingleOnly;
    return 0;
}

bool Module_AwakeMatch::IsMaterialEnough(const items::ItemPair& pair) {
    const auto row = boot::ConfigManager::Get<items::PropItemInfo>(pair.itemId);
    if (!row) return true;
    if (pair.count < 0) return true;
    // The sum is kept in 64 bits, so adding up many stacks does not overflow a 32-bit count.
    int64_t amount = 0;
    // Currency is read as a balance from the player module, while other items are added up over
    // the bag stacks of the same type and subtype. If the module in question is absent the amount
    // stays 0, and only a required count of 0 passes.
    if (row->itemType == items::PropType::Currency) {
        if (const auto p = player::Module_Player::instance())
            amount = p->GetMoneyCount(static_cast<items::CurrencySubType>(row->subType));
    } else if (const auto bag = items::Module_Equip::instance()) {
        for (const auto& item : bag->GetBagProps(row->itemType, row->subType))
            if (item) amount += item->num;
    }
    return amount >= pair.count;
}

// Nightmare and emergency tasks live in the chase module's lists. The returned pointer shares the
// object with that list, so writing to its taskData is seen there as well.
ChaseTaskPtr Module_AwakeMatch::FindTask(TaskType kind, int32_t id) const {
    const auto c = Chase();
    switch (kind) {
        case TaskType::Awake: return FirstWithId(m_canEnterList, id);
        case TaskType::Nightmare: return c ? FirstWithId(c->CanEnterNightmareList, id) : nullptr;
        case TaskType::Emergency: return c ? FirstWithId(c->emergencyList(), id) : nullptr;
        default: return nullptr;
    }
}

void Module_AwakeMatch::StageId(int32_t id) {
    // Setting the same id again does not look the task up a second time; HandleTasks does that
    // itself after it has rebuilt the lists.
    if (id == m_stageId) return;
    m_stageId = id;
    // Zero stands for "no stage" and needs no row lookup, so it does not reach the error log
    // below.
    if (id == 0) {
        m_currentTask = nullptr;
        return;
    }
    const auto row = boot::ConfigManager::Get<TaskInfo>(id);
    if (!row) {
        core::Logger::LogError("don't find task in taskinfo, taskid={0}", id);
        return;
    }
    const TaskType kind = KindOf(row.get());
    if (kind != TaskType::Awake && kind != TaskType::Nightmare && kind != TaskType::Emergency) return;
    // The result is null when the player's lists do not hold the stage, so users of m_currentTask
    // have to test it.
    m_currentTask = FindTask(kind, id);
    if (kind == TaskType::Awake)
        if (const auto pair = m_taskInfoDict.find(id); pair != m_taskInfoDict.end()) m_currentTaskInfo = pair->second;
}

// ---- row tables and reported tasks ----

void Module_AwakeMatch::InitTaskData() {
    // Has to run before HandleTasks, which recognises normal stages by this list; with an empty
    // list all reported team stages would be sorted as event stages.
    m_dependTaskInfoList.clear();
    m_taskInfoDict.clear();
    // The two family records are static and created once, so module instances share them, and
    // their taskLv decides which rows are collected.
    if (!dependTask) dependTask = std::make_shared<AwakeTaskInfo>(AwakeTaskInfo{eAwakeTaskType::Normal, kNormalLevel});
    const auto rows = boot::ConfigManager::GetAll<TaskInfo>();
    for (const auto& row : rows)
        if (row && row->level == dependTask->taskLv) {
            m_dependTaskInfoList.emplace_back(row, dependTask);
            m_taskInfoDict[row->ID] = {row, dependTask};
        }
    // Event rows go into the dictionary only. Keeping them out of m_dependTaskInfoList leaves them
    // out of the total in Process and makes the sorting in HandleTasks work.
    if (!activeTask) activeTask = std::make_shared<AwakeTaskInfo>(AwakeTaskInfo{eAwakeTaskType::Active, kActiveLevel});
    for (const auto& row : rows)
        if (row && row->level == activeTask->taskLv) m_taskInfoDict[row->ID] = {row, activeTask};
}

void Module_AwakeMatch::HandleTasks(const std::vector<std::shared_ptr<net::PChaseTask>>* tasks) {
    // A null list leaves the current tasks as they are, whereas an empty one clears them.
    if (!tasks) return;
    m_canEnterActiveList.clear();
    m_canEnterList.clear();
    m_canEnterDependList.clear();
    for (const auto& record : *tasks) {
        if (!record) continue;
        // Records whose row is unknown or belongs to another kind are dropped, so the three lists
        // hold team stages only.
        const auto row = boot::ConfigManager::Get<TaskInfo>(record->taskId);
        if (!row || KindOf(row.get()) != TaskType::Awake) continue;
        m_canEnterList.push_back(std::make_shared<chase::ChaseTask>(*record, row));
    }
    for (const auto& task : m_canEnterList) {
        if (!task->taskConfigInfo) continue;
        const int32_t id = task->taskConfigInfo->ID;
        // A task is normal when its id is among the rows collected by InitTaskData; the rest are
        // event stages. Each goes into exactly one of the two sublists, while m_canEnterList holds
        // both.
        const bool normal = std::any_of(m_dependTaskInfoList.begin(), m_dependTaskInfoList.end(),
                                        [id](const TaskPair& p) { return p.first && p.first->ID == id; });
        if (normal) {
            // Keeps the highest normal stage id seen so far: ids 5, 9 and 7 leave 9. A later,
            // shorter list does not lower it; only a reset does.
            m_lastStageId = std::max(m_lastStageId, id);
            m_canEnterDependList.push_back(task);
        } else {
            m_canEnterActiveList.push_back(task);
        }
    }
    // The rebuild created new task objects, so the current task is looked up again. Otherwise
    // m_currentTask would still point at an object that is no longer in the list and would miss
    // later changes.
    const auto row = m_stageId ? boot::ConfigManager::Get<TaskInfo>(m_stageId) : nullptr;
    if (!row) return;
    const TaskType kind = KindOf(row.get());
    if (kind == TaskType::Awake || kind == TaskType::Nightmare || kind == TaskType::Emergency)
        m_currentTask = FindTask(kind, m_stageId);
}

// Drops m_currentTask through StageId(0), so a caller that still needs the task has to use it
// first. The room id and the entry counters stay.
void Module_AwakeMatch::ClearMatchInfo() {
    StageId(0);
    IsOpen = false;
    matchInfos.reset();
    Services::clearTeamChat();
}

// ---- requests ----

void Module_AwakeMatch::Request_TeamTaskInfo(uint8_t type) {
    const auto c = Chase();
    // The type names the list wanted: 1 emergency, 2 team stages, 3 nightmare. A list that already
    // has entries is not asked for again, so a refresh needs it cleared first. No lock is taken
    // here, and the reply handler does not unlock.
    if (type == 1 && c && !c->emergencyList().empty()) return;
    if (type == 2 && !m_canEnterList.empty()) return;
    if (type == 3 && c && !c->CanEnterNightmareList.empty()) return;
    auto msg = net::PacketObject::Create<net::CsTeamPveTaskInfo>();
    msg->type = type;
    Send(msg);
}

void Module_AwakeMatch::RequestBuyEnterTime() {
    // No purchase is left once the count reached the limit.
    if (!m_currentTask || buyTimes >= maxbuyTimes) return;
    auto msg = net::PacketObject::Create<net::CsTeamPveBuyEnterTime>();
    msg->stageId = m_stageId;
    msg->roomId = roomId;
    Send(msg);
    Lock();
}

void Module_AwakeMatch::Request_EnterRoom(bool enter, const ChaseTaskPtr& task) {
    if (!task) return;
    // The stage becomes current before the reply, because the message below takes its id from
    // m_stageId. A task without a config row falls back to the id in its record.
    StageId(task->taskConfigInfo ? task->taskConfigInfo->ID : task->taskId());
    DispatchModuleEvent(Notice_CurrentTaskChange);
    auto msg = net::PacketObject::Create<net::CsTeamPveEnterRoom>();
    msg->enterRoom = enter;
    msg->stageId = m_stageId;
    Send(msg);
    IsNeedBroad = !enter;
    Lock();
}

void Module_AwakeMatch::Request_Agree(int32_t stageId, uint64_t roleId, uint64_t room, bool invited) {
    // The player cannot agree to an invitation of their own. The current stage is left alone here
    // and changes when the agree reply succeeds.
    if (roleId == PlayerId()) return;
    auto msg = net::PacketObject::Create<net::CsTeamPveAgree>();
    msg->roomId = room;
    msg->roleId = roleId;
    msg->stageId = stageId;
    msg->invited = invited;
    Send(msg);
    Lock();
}

void Module_AwakeMatch::Request_ExitRoom(uint64_t roleId) {
    if (!m_currentTask) return;
    auto msg = net::PacketObject::Create<net::CsTeamPveExitRoom>();
    msg->roleId = roleId;
    msg->roomId = roomId;
    msg->stageId = m_stageId;
    Send(msg);
    // Tells the reply handler that the player chose to leave; without it the handler shows the
    // notice for a room that was left in some other way.
    isActiveExit = true;
    Lock();
}

void Module_AwakeMatch::Request_OpenRoom(bool open, bool boardcast) {
    if (!m_currentTask || !m_currentTask->taskConfigInfo) {
        core::Logger::LogWarning("Module_AwakeMatch: no room task to open");
        return;
    }
    auto msg = net::PacketObject::Create<net::CsTeamPveOpenRoom>();
    msg->roomId = roomId;
    msg->open = open;
    msg->stageId = m_currentTask->taskConfigInfo->ID;
    msg->broadcast = boardcast;
    msg->stageName = m_currentTask->taskConfigInfo->name();
    Send(msg);
    Lock();
}

// Only asks for the change; the member's ready state is written when the reply comes.
void Module_AwakeMatch::Request_Readly(bool readly) {
    auto msg = net::PacketObject::Create<net::CsTeamPveReady>();
    msg->roleId = PlayerId();
    msg->roomId = roomId;
    msg->stageId = m_stageId;
    msg->isReady = readly;
    Send(msg);
    Lock();
}

// True means that a request went out, not that the stage changed: m_stageId moves only on a
// successful reply.
bool Module_AwakeMatch::Request_SwitchStage(int32_t stageId) {
    if (stageId == m_stageId) return false;
    auto msg = net::PacketObject::Create<net::CsTeamPveSwitchStage>();
    msg->roomId = roomId;
    msg->nowStageId = m_stageId;
    msg->stageId = stageId;
    Send(msg);
    Lock();
    return true;
}

void Module_AwakeMatch::Request_CancelMatch() {
    if (!m_currentTask) return;
    auto msg = net::PacketObject::Create<net::CsTeamPveCancelMatch>();
    msg->stageId = m_stageId;
    Send(msg);
    Lock();
}

// ---- invitations ----

std::string Module_AwakeMatch::InviteText() const {
    if (!m_currentTask || !m_currentTask->taskConfigInfo) return {};
    // The template writes the link's braces as square brackets; they become literal braces before formatting, so
    // a stage name with brackets cannot change the link.
    std::string pattern;
    // Doubling the brace is the formatter's escape, so a "[" in the template ends up as one "{" in
    // the text, while real placeholders such as {0} pass through untouched.
    for (char ch : TextLookupFunctions::GetEntry(kInviteText, 0)) {
        if (ch == '[') pattern += "{{";
        else if (ch == ']') pattern += "}}";
        else pattern += ch;
    }
    const auto& row = *m_currentTask->taskConfigInfo;
    // After the stage name come stage id, inviter, room and invited flag, the order in which
    // AcceptInviteLink reads them back; change both together.
    return util::FormatFunctions::Format(pattern, row.name(), row.ID, PlayerId(), roomId, 1);
}

int32_t Module_AwakeMatch::SendInvitations(const std::vector<std::shared_ptr<net::PPlayerInfo>>& players) {
    const std::string text = InviteText();
    int32_t sent = 0;
    for (const auto& p : players) {
        if (!p) continue;
        if (p->state == 0) {
            global::Module_Global::ShowMessage(TextLookupFunctions::GetString(kInviteOffline, p->name));
            continue;
        }
        // Hashed anew for each player because the string is moved into that player's record. The
        // text contains stage and room, so an invitation to another room or stage has a different
        // hash and is not held back as a repeat.
        std::string md5 = util::MathMethods::GetMD5(text);
        if (auto record = InviteRecordDict.find(p->roleId); record != InviteRecordDict.end()) {
            if (record->second.MD5() == md5) {
                global::Module_Global::ShowMessage(kInviteRepeated, 0);
                continue;
            }
            // Storing the new hash also restarts the record's 60 seconds.
            record->second.MD5(std::move(md5));
        } else {
            InviteRecordDict.emplace(p->roleId, InviteRecord(std::move(md5)));
        }
        Services::sendFriendMessage(text, 0, p->roleId, 1);
        ++sent;
    }
    // Repeated and offline players are not counted, so three chosen players with one offline
    // report 2.
    if (sent > 0) global::Module_Global::ShowMessage(TextLookupFunctions::GetString(kInviteSent, 0, sent));
    return sent;
}

bool Module_AwakeMatch::AcceptInviteLink(const std::string& target, uint64_t senderId) {
    // The pieces point into target, which outlives them here. As an example, "ac:5:7:9:1" sent by
    // player 7 asks to join room 9 of inviter 7 at stage 5 with the invited flag set.
    const auto parts = Split(target, ':');
    if (parts.empty() || parts[0] != "ac" || (parts.size() != 4 && parts.size() != 5)) return false;
    const auto stage = ParseField<int32_t>(parts[1]);
    const auto inviter = ParseField<uint64_t>(parts[2]);
    const auto room = ParseField<uint64_t>(parts[3]);
    // A link with four parts has no flag and counts as not invited; a fifth part that is present
    // still has to be a valid number.
    const auto invited = parts.size() == 5 ? ParseField<int32_t>(parts[4]) : std::optional<int32_t>(0);
    if (!stage || !inviter || !room || !invited) {
        core::Logger::LogWarning("Module_AwakeMatch: malformed invitation link [{0}] ignored", target);
        return false;
    }
    // Only the player who sent the message can invite to its own room.
    if (*inviter != senderId) {
        core::Logger::LogWarning("Module_AwakeMatch: invitation link names {0}, sent by {1}; ignored", *inviter,
                                 senderId);
        return false;
    }
    // Request_Agree would ignore the player's own link without a word; testing it here lets the
    // caller see false instead of a request that was never sent.
    if (*inviter == PlayerId()) return false;
    Request_Agree(*stage, *inviter, *room, *invited > 0);
    return true;
}

// ---- replies ----

void Module_AwakeMatch::_Packet(net::ScTeamPveTaskInfo& p) {
    // Only the team-stage list is handled here; replies for the other types leave this module's
    // state unchanged.
    if (p.type != 2) return;
    process = p.nowProcess;
    maxProcess = p.maxProcess;
    buyTimes = p.buyTimes;
    maxbuyTimes = p.maxbuyTimes;
    maxEnterTimes = p.maxenterTimes;
    enterTimes = p.enterTimes;
    // The costs are replaced as a whole, so prices from an earlier reply do not pile up.
    costItem.clear();
    for (const auto& c : p.cost)
        if (c) costItem.push_back({static_cast<int32_t>(c->itemTypeId), static_cast<int32_t>(c->price)});
    HandleTasks(&p.stageInfo);
    DispatchModuleEvent(Response_MatchInfo);
}

void Module_AwakeMatch::_Packet(net::ScAwakeProcessChange& p) {
    process = p.nowProcess;
    maxProcess = p.maxProcess;
    DispatchEvent(Notice_AwakeProcessChange);
}

void Module_AwakeMatch::_Packet(net::ScTeamPveBuyEnterTime& p) {
    Unlock();
    // One clone serves both the refusal and the success path, so listeners learn of a refusal too,
    // with no counters changed.
    const auto msg = std::static_pointer_cast<net::PacketObject>(p.Clone());
    if (p.result != 0) return DispatchModuleEvent(Response_BuyEnterTime, msg);
    const auto row = boot::ConfigManager::Get<TaskInfo>(p.stageId);
    if (p.roleId == PlayerId()) {
        if (!row) {
            core::Logger::LogError("there is no id={0} in taskinfo!", p.stageId);
            return;
        }
        const TaskType kind = KindOf(row.get());
        ChaseTaskPtr bought;
        // Nightmare and event stages carry their purchase count in their own task record. A normal
        // stage finds nothing here, because only the event list is searched, and so updates the
        // counters shared by the normal stages below.
        if (kind == TaskType::Nightmare) bought = FindTask(kind, row->ID);
        else if (kind == TaskType::Awake) bought = FirstWithId(m_canEnterActiveList, row->ID);
        if (bought && bought->taskData) {
            bought->taskData->resetTimes = p.times;
        } else {
            buyTimes = p.times;
            enterTimes = p.enterTimes;
        }
    }
    // The room's member records are separate copies from the task lists, so the purchase has to be
    // entered here too, whether the buyer is the player or the team-mate.
    if (matchInfos)
        for (const auto& m : *matchInfos) {
            if (!m || m->roleId != p.roleId) continue;
            const auto entry = GetTaskData(m->roleId, m_stageId);
            // A member without a record of the room's stage has no place for a purchase count, so
            // only the entry count is stored.
            if (!entry) {
                m->enterTimes = p.enterTimes;
                continue;
            }
            if (!row) continue;
            const TaskType kind = KindOf(row.get());
            if (kind == TaskType::Nightmare) {
                entry->resetTimes = p.times;
            } else if (kind == TaskType::Awake) {
                entry->resetTimes = p.times;
                if (!CurrentTaskIsActive()) enterTimes = p.enterTimes;
            }
        }
    DispatchModuleEvent(Response_BuyEnterTime, msg);
}

void Module_AwakeMatch::_Packet(net::ScTeamPveStartMatch& p) {
    Unlock();
    DispatchModuleEvent(Response_StartMatch, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_AwakeMatch::_Packet(net::ScTeamPveMatchSuccess& p) {
    global::CheckServerNumbers("Module_AwakeMatch", p);
    Unlock();
    if (p.result != 0) {
        // A failed match leaves no room behind, but the event below is still raised so that
        // listeners can react to the result.
        ClearMatchInfo();
    } else {
        roomId = p.roomId;
        // The stage is set before the lists are rebuilt, because HandleTasks looks the current
        // task up by m_stageId.
        StageId(p.stageId);
        std::vector<MemberPtr> members;
        // Null entries are kept so that positions match the message: the captain is recognised by
        // being first. This is why loops over the members test for null.
        for (const auto& m : p.teamFriend) members.push_back(m ? m->Clone() : nullptr);
        matchInfos = std::move(members);
        const auto own = GetMatchInfo(PlayerId());
        if (own && m_currentTask && m_currentTask->taskConfigInfo) {
            const TaskType kind = m_currentTask->taskType();
            if (kind == TaskType::Awake) {
                HandleTasks(&own->stageInfo);
            } else if (kind == TaskType::Nightmare) {
                const int32_t id = m_currentTask->taskConfigInfo->ID;
                if (const auto entry = RecordOf(own->stageInfo, id); entry)
                    if (const auto c = Chase())
                        if (const auto task = FirstWithId(c->CanEnterNightmareList, id))
                            task->taskData = entry->Clone();
            }
            // HandleTasks may have replaced the current task or found none, so it is tested again.
            // The cloned record keeps the task's counters independent of the member entry.
            if (m_currentTask)
                if (const auto entry = RecordOf(own->stageInfo, m_currentTask->taskId()))
                    m_currentTask->taskData = entry->Clone();
            enterTimes = own->enterTimes;
        }
    }
    DispatchModuleEvent(Notice_MatchSuccess, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_AwakeMatch::_Packet(net::ScTeamPveSwitchStage& p) {
    Unlock();
    // A refused switch keeps the old stage and task; the event goes out either way.
    if (p.result == 0) StageId(p.stageId);
    DispatchModuleEvent(Response_SwitchStage, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_AwakeMatch::_Packet(net::ScTeamPveOpenRoom& p) {
    Unlock();
    if (p.result == 0) IsOpen = p.open;
    DispatchModuleEvent(Response_OpenRoom, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_AwakeMatch::_Packet(net::ScTeamPveReady& p) {
    Unlock();
    // This result opens the exchange tip in place of an error text, and like the other refusals it
    // ends without a ready event.
    if (p.result == 8) {
        if (auto g = global::Module_Global::instance()) g->OpenExchangeTip(global::TipType::BuyEnergencyTip, true);
        return;
    }
    if (p.result != 0) {
        global::Module_Global::ShowMessage(kReadyErrors, p.result);
        return;
    }
    if (matchInfos)
        for (const auto& m : *matchInfos)
            if (m && m->roleId == p.roleId) m->state = p.isReady;
    DispatchModuleEvent(Notice_ReadlyStateChange, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_AwakeMatch::_Packet(net::ScTeamPveAgree& p) {
    Unlock();
    if (p.result != 0) {
        global::Module_Global::ShowMessage(kAgreeErrors, p.result);
        return;
    }
    // Has to come before the window is chosen, since the window depends on the kind of the new
    // current task. The members are not known yet; they arrive with the match success message.
    StageId(p.stageId);
    // Without a task of the player's for the stage there is no room window to show.
    if (m_currentTask)
        ui::Window::ShowAsync(m_currentTask->taskType() == TaskType::Awake ? "window_awaketeam" : "window_chase");
    global::Module_Announcement::Services::hideChatWindow();
}

void Module_AwakeMatch::_Packet(net::ScTeamPveExitRoom& p) {
    Unlock();
    if (p.result == 0) {
        // For a campaign task the chase module is told which task to target next. This must happen
        // before ClearMatchInfo, which drops m_currentTask.
        if (m_currentTask && m_currentTask->taskType() != TaskType::Awake)
            if (const auto c = Chase()) {
                ChaseTaskPtr target = m_currentTask;
                if (m_currentTask->taskType() == TaskType::Emergency && c->isAddNewEmer &&
                    m_currentTask->taskConfigInfo) {
                    // When a new emergency task was added, the target moves one difficulty up:
                    // leaving a task of difficulty 2 selects the first one of difficulty 3. If
                    // there is none, the task just left stays the target.
                    const int32_t next = m_currentTask->taskConfigInfo->difficult + 1;
                    for (const auto& t : c->emergencyList())
                        if (t && t->taskConfigInfo && t->taskConfigInfo->difficult == next) {
                            target = t;
                            break;
                        }
                    // The flag is used up here, so the next exit does not move the target up
                    // again.
                    c->isAddNewEmer = false;
                }
                c->SetTargetTask(target);
            }
        ClearMatchInfo();
        IsOpen = false;
        if (!isActiveExit) global::Module_Global::ShowMessage(kAwakeText, 8);
        // Cleared after use, so that a later exit the player did not ask for shows its notice.
        isActiveExit = false;
    }
    DispatchModuleEvent(Response_ExitRoom, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_AwakeMatch::_Packet(net::ScTeamPveCancelMatch& p) {
    Unlock();
    if (p.result == 0) ClearMatchInfo();
    DispatchModuleEvent(Response_CancelMatch, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

// ---- lifecycle ----

void Module_AwakeMatch::OnModuleCreated() {
    core::Module::OnModuleCreated();
    // The row tables are ready before OnEnterGame asks for the task list, so the reply can be
    // sorted.
    InitTaskData();
}

void Module_AwakeMatch::OnEnterGame() {
    core::Module::OnEnterGame();
    Request_TeamTaskInfo(2);
}

// Clears what belongs to the player but keeps the row tables, which come from the configuration
// and need no reload.
void Module_AwakeMatch::OnGameDataReset() {
    core::Module::OnGameDataReset();
    IsOpen = false;
    matchInfos.reset();
    StageId(0);
    m_lastStageId = 0;
    enterTimes = maxEnterTimes = buyTimes = maxbuyTimes = 0;
    // An emptied list also matters for the next login: Request_TeamTaskInfo(2) sends nothing while
    // it still has entries.
    m_canEnterList.clear();
    m_canEnterDependList.clear();
    m_canEnterActiveList.clear();
}

void Module_AwakeMatch::OnRootUpdate(float diff) {
    core::Module::OnRootUpdate(diff);
    // Counts the repeat lock down by the elapsed time; with steps of 0.5 a fresh record lasts 120
    // updates. Expired records are removed in a second pass, as erasing inside the loop would
    // invalidate its iterator.
    for (auto& [id, record] : InviteRecordDict) record.Time -= diff;
    std::erase_if(InviteRecordDict, [](const auto& e) { return e.second.Time <= 0.0f; });
}

// Returns the instance to its initial values, row tables included, so InitTaskData has to run
// again before reuse. The static family records are shared and stay.
void Module_AwakeMatch::Reset() {
    roomId = 0;
    enterTimes = maxEnterTimes = buyTimes = maxbuyTimes = 0;
    process = maxProcess = 0;
    IsOpen = isActiveExit = IsNeedBroad = false;
    costItem.clear();
    InviteRecordDict.clear();
    matchInfos.reset();
    m_canEnterList.clear();
    m_canEnterDependList.clear();
    m_canEnterActiveList.clear();
    m_dependTaskInfoList.clear();
    m_taskInfoDict.clear();
    // The fields are set directly, as there is no task to look up and nobody to notify.
    m_stageId = m_lastStageId = 0;
    m_currentTask = nullptr;
    m_currentTaskInfo.reset();
}

void Module_AwakeMatch::PoolReset() {
    Reset();
    core::ModuleOf<Module_AwakeMatch>::PoolReset();
}

}  // namespace team
