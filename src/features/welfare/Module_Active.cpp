/*
 * Keeps the player's activity state in step with the server and raises module events for the
 * windows that show it. OnEnterGame empties the state and sends the first requests; replies arrive
 * in the _Packet overload for their message type, which edits the lists, rebuilds what is derived
 * from them and dispatches an event. DailyOpenList, coopTaskState and collTask are such derived
 * data, so a change to their source needs OpenTask, GetCoopState or GetAllcollStage before anyone
 * reads them. Claim requests leave the local state alone until the reply comes. The marks on the
 * home Quest icon are computed from the same lists by ShowHomestate.
 */
#include "features/welfare/Module_Active.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/time/Clock.h"
#include "features/chase/ChaseDropSources.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/TaskInfo.h"
#include "features/chat/Module_Chat.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/player/Module_Player.h"
#include "features/welfare/CooperationTask.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group17_Daily.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"

namespace welfare {

namespace {

using M = Module_Active;

// Naming Msg explicitly fixes the parameter type, and that is what lets the compiler pick one
// function out of the overloaded _Packet set when its address is taken.
template <class Msg>
core::PacketHandlerInfo HandlerOf(void (M::*method)(Msg&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Without a session the message is dropped silently, so callers get no sign that nothing was sent.
void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto s = net::Session::instance()) s->Send(std::move(message));
}

template <class T>
void SendEmpty() {
    Send(net::PacketObject::Create<T>());
}

float Now() { return engine::Time::realtimeSinceStartup(); }

// A missing guide module counts as closed, so features behind this check stay off until the module
// exists.
bool FunctionOpen(int32_t id) {
    auto g = guide::Module_Guide::instance();
    return g && g->IsActiveFunction(id);
}

void Toast(int32_t index) { global::Module_Global::ShowMessage(Module_Active::kActiveText, index, -1.0f); }

// Used for records that are kept after a packet is handled: the lists hold the clone, and later
// edits in place, such as a new state, are made on it. A null record gives null.
template <class T>
std::shared_ptr<T> Copy(const std::shared_ptr<T>& r) {
    return r ? r->Clone() : nullptr;
}

}  // namespace

// A new message needs both a _Packet overload and a row here, since this table is what ties a
// message type to its handler.
std::vector<core::PacketHandlerInfo> Module_Active::PacketHandlers() {
    return {HandlerOf<net::ScDailyTasks>(&M::_Packet),
            HandlerOf<net::ScDailyTaskInfo>(&M::_Packet),
            HandlerOf<net::ScDailyStateChange>(&M::_Packet),
            HandlerOf<net::ScDailyValChange>(&M::_Packet),
            HandlerOf<net::ScDailyTaskOpen>(&M::_Packet),
            HandlerOf<net::ScDailyTaskClosed>(&M::_Packet),
            HandlerOf<net::ScDailyTaskReward>(&M::_Packet),
            HandlerOf<net::ScActiveBoxInfo>(&M::_Packet),
            HandlerOf<net::ScRoleActivePoint>(&M::_Packet),
            HandlerOf<net::ScDrawActiveReward>(&M::_Packet),
            HandlerOf<net::ScHistoryAchieves>(&M::_Packet),
            HandlerOf<net::ScHistoryNewAchieves>(&M::_Packet),
            HandlerOf<net::ScHistoryAchieveProgress>(&M::_Packet),
            HandlerOf<net::ScHistoryAchieveFinish>(&M::_Packet),
            HandlerOf<net::ScHistoryAchieveReward>(&M::_Packet),
            HandlerOf<net::ScCooperateTask>(&M::_Packet),
            HandlerOf<net::ScCooperateFriendList>(&M::_Packet),
            HandlerOf<net::ScCooperateInviteSucced>(&M::_Packet),
            HandlerOf<net::ScCooperateAgree>(&M::_Packet),
            HandlerOf<net::ScCooperateKickedOut>(&M::_Packet),
            HandlerOf<net::ScCooperateBeKicked>(&M::_Packet),
            HandlerOf<net::ScCooperateValue>(&M::_Packet),
            HandlerOf<net::ScCooperateFinish>(&M::_Packet),
            HandlerOf<net::ScCooperateRewardGet>(&M::_Packet)};
}

// ---- life cycle ----

void Module_Active::ClearAll() {
    // The shared lists are emptied through their pointers rather than replaced, so a window that
    // already holds one goes on seeing the live list. The remaining co-operation fields are reset
    // by InitCoop at the end.
    DailyList->clear();
    DailyOpenList->clear();
    DailyListTask.clear();
    ActiveValue.clear();
    Activestae.clear();
    WeekActiveValue.clear();
    LossTIme.clear();
    Achieveinfo->clear();
    CanGetList.clear();
    coopTaskBase.clear();
    collTask.clear();
    CoopShowList->clear();
    InitCoop();
}

// ClearAll has to run before GetAllCooperation, because it empties coopTaskBase, which
// GetAllCooperation loads again. The requests go out last, so their replies fill lists that are
// already clean.
void Module_Active::OnEnterGame() {
    core::ModuleOf<Module_Active>::OnEnterGame();
    ClearAll();
    SendEmpty<net::CsDailyTasks>();
    SendEmpty<net::CsActiveBoxInfo>();
    SendEmpty<net::CsHistoryAchieves>();
    GetAllCooperation();
}

void Module_Active::OnGameDataReset() {
    core::ModuleOf<Module_Active>::OnGameDataReset();
    // Another role may enter next: nothing of this one's tasks may show for it.
    ClearAll();
}

void Module_Active::Dispatch(std::string_view e, std::shared_ptr<net::PacketObject> msg) {
    DispatchModuleEvent(e, std::move(msg));
}

// Used by co-operation events: the first argument is the task's row in CoopTaskList, the second an
// optional payload. A row number goes stale once SortCoopList runs, so listeners should use it at
// once.
void Module_Active::DispatchIndex(std::string_view e, int32_t index, std::any second) {
    DispatchModuleEvent(e, std::any(index), std::move(second));
}

// Slot 0 of the icon stands for something to claim. Call it after the lists and coopTaskState are
// up to date, since the answer is computed from them on the spot.
void Module_Active::Mark0() {
    if (auto h = home::Module_Home::instance()) h->UpdateIconState(home::HomeIcons::Quest, ShowHomestate(0), 0);
}

// Slot 1 depends on DailyList alone, which is why the daily task handlers refresh both slots while
// box, achievement and co-operation handlers make do with Mark0.
void Module_Active::BothMarks() {
    Mark0();
    if (auto h = home::Module_Home::instance()) h->UpdateIconState(home::HomeIcons::Quest, ShowHomestate(1), 1);
}

// ---- requests ----

void Module_Active::GetAllDailyTask() { SendEmpty<net::CsDailyTasks>(); }
// Asks for states without the task list. ScDailyTaskInfo updates rows that already exist and adds
// none, so this is of use once ScDailyTasks has built them.
void Module_Active::GetAllDailyTaskSate() { SendEmpty<net::CsDailyTaskInfo>(); }
void Module_Active::GetallActiveValue() { SendEmpty<net::CsActiveBoxInfo>(); }
void Module_Active::GetallAchieveTask() { SendEmpty<net::CsHistoryAchieves>(); }

// The id is narrowed to 16 bits for the message. Nothing changes locally here; the row is closed
// when ScDailyTaskReward reports result 0.
void Module_Active::SendGetDaward(int32_t DawardID) {
    auto m = net::PacketObject::Create<net::CsDailyTaskReward>();
    m->taskId = static_cast<uint16_t>(DawardID);
    Send(m);
}

// The box id travels as 8 bits, so it has to lie within 0 to 255. The box turns to AlreadPick when
// ScDrawActiveReward confirms it.
void Module_Active::SendGetActiveaward(int32_t DawardID) {
    auto m = net::PacketObject::Create<net::CsDrawActiveReward>();
    m->boxId = static_cast<uint8_t>(DawardID);
    Send(m);
}

void Module_Active::GetAchevereward(uint16_t ID) {
    auto m = net::PacketObject::Create<net::CsHistoryAchieveReward>();
    m->id = ID;
    Send(m);
}

// Combos below 1 and those made in a test level are not reported. The value is sent as 16 bits.
void Module_Active::SendMaxCombo(int32_t maxCombo, bool testLevel) {
    if (maxCombo < 1 || testLevel) return;
    auto m = net::PacketObject::Create<net::CsHistoryMaxCombo>();
    m->combo = static_cast<uint16_t>(maxCombo);
    Send(m);
}

// ---- daily tasks ----

std::shared_ptr<net::PDailyTask> Module_Active::FindTask(uint16_t id) const {
    for (const auto& t : DailyListTask)
        if (t && t->id == id) return t;
    return nullptr;
}

// Rotating the range that ends just after the entry puts it first and shifts those before it by
// one, keeping their order: moving C in A B C D gives C A B D. An entry that is not in the list
// changes nothing.
void Module_Active::MoveToFront(const std::shared_ptr<net::PDailyInfo>& entry) {
    auto& list = *DailyList;
    const auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) return;
    std::rotate(list.begin(), it, it + 1);
}

// Rebuilds the open list from scratch in the order of DailyList, so entries moved to the front
// lead here too. Both lists point to the same entries: a new value shows in both at once, but a
// change of isOpen or state needs another call to add or drop a row.
void Module_Active::OpenTask() {
    DailyOpenList->clear();
    for (const auto& d : *DailyList)
        if (d && d->isOpen && d->state < 2) DailyOpenList->push_back(d);
}

void Module_Active::_Packet(net::ScDailyTasks& p) {
    DailyListTask.clear();
    DailyList->clear();
    // The rows built below carry just the task id, so the states are requested as well;
    // ScDailyTaskInfo fills them in by that id.
    SendEmpty<net::CsDailyTaskInfo>();
    for (const auto& t : p.tasks) {
        // FindTask looks through what this loop has stored so far, so when an id comes twice the
        // first record wins.
        if (!t || FindTask(t->id)) continue;
        DailyListTask.push_back(Copy(t));
        const bool held =
            std::any_of(DailyList->begin(), DailyList->end(), [&](const auto& d) { return d && d->taskId == t->id; });
        if (held) continue;
        auto d = net::PacketObject::Create<net::PDailyInfo>();
        d->taskId = t->id;
        DailyList->push_back(d);
    }
}

// Merges the server's states into the rows made by ScDailyTasks; a record whose id has no row is
// ignored. One clock reading is shared by the whole packet, so the stamps in LossTIme agree with
// each other.
void Module_Active::_Packet(net::ScDailyTaskInfo& p) {
    LossTIme.clear();
    const auto now = Now();
    for (const auto& r : p.infoList) {
        if (!r) continue;
        // Copied first: moving an entry to the front reorders the list being walked.
        const auto entries = *DailyList;
        for (const auto& d : entries) {
            if (!d || d->taskId != r->taskId) continue;
            LossTIme.try_emplace(r->taskId, now);
            d->state = r->state;
            d->finishVal = r->finishVal;
            // A state above 1 overrides the server's open flag, which keeps such a task out of the
            // open list and away from both marks.
            d->isOpen = r->state > 1 ? false : r->isOpen;
            d->restTime = r->restTime;
            // Each claimable task goes to the very front, so they end in reverse order of arrival:
            // if A and then B are claimable, the list starts with B, A.
            if (d->state == 1 && d->isOpen) MoveToFront(d);
        }
    }
    // The marks read DailyList and not DailyOpenList, so they may be refreshed before OpenTask.
    BothMarks();
    OpenTask();
    Dispatch(EventDailyrefresh);
}

void Module_Active::_Packet(net::ScDailyStateChange& p) {
    // The walk uses a copy because MoveToFront reorders the real list. The copy also keeps d
    // pointing to the same entry after the move, when it is handed to the event.
    const auto entries = *DailyList;
    for (const auto& d : entries) {
        if (!d || d->taskId != p.taskId) continue;
        d->state = p.newState;
        if (p.newState == 1) {
            MoveToFront(d);
            OpenTask();
            Dispatch(EventDailySuccess, d);
        }
    }
    BothMarks();
}

void Module_Active::_Packet(net::ScDailyValChange& p) {
    // Walks a temporary copy, so a listener that alters DailyList in answer to the event cannot
    // invalidate the loop.
    for (const auto& d : std::vector(*DailyList)) {
        if (!d || d->taskId != p.taskId) continue;
        d->finishVal = p.newVal;
        OpenTask();
        Dispatch(EventDailyTaskVal, d);
    }
}

// Refreshes rows that reopen. The stamp is assigned, not just added, because restTime is new and
// the elapsed time must be counted from now. The live list can be walked directly: nothing is
// reordered, and the event waits until both loops are done.
void Module_Active::_Packet(net::ScDailyTaskOpen& p) {
    const auto now = Now();
    for (const auto& r : p.tasks) {
        if (!r) continue;
        for (const auto& d : *DailyList) {
            if (!d || d->taskId != r->taskId) continue;
            LossTIme[r->taskId] = now;
            d->state = r->state;
            d->finishVal = r->finishVal;
            d->restTime = r->restTime;
            d->isOpen = r->isOpen;
        }
    }
    OpenTask();
    Dispatch(EventDailyOpen);
    BothMarks();
}

void Module_Active::_Packet(net::ScDailyTaskClosed& p) {
    for (const auto& r : p.tasks) {
        if (!r) continue;
        for (const auto& d : std::vector(*DailyList)) {
            if (!d || d->taskId != r->taskId) continue;
            d->state = r->state;
            d->finishVal = r->finishVal;
            d->restTime = r->restTime;
            d->isOpen = r->isOpen;
            // The open list is rebuilt before the event, so listeners already find the task gone
            // if the server closed it. They receive a clone of the server's record, not the row in
            // DailyList.
            OpenTask();
            Dispatch(EventDailyOverdur, Copy(r));
        }
    }
    BothMarks();
}

// A refused claim leaves the lists untouched. On success the task is closed first, and the event
// then carries the row that was shown together with its task record.
void Module_Active::_Packet(net::ScDailyTaskReward& p) {
    if (p.result != 0) {
        // Results 1 to 4 map to texts 21 to 24, so result 2 shows text 22. Other failures are just
        // logged.
        if (p.result >= 1 && p.result <= 4) return Toast(20 + p.result);
        core::Logger::LogError("reward get error" + std::to_string(p.result));
        return;
    }
    for (const auto& d : *DailyList)
        if (d && d->taskId == p.taskId) d->isOpen = false;
    BothMarks();
    // The row has to be looked up before OpenTask runs: it was closed a few lines above, so the
    // rebuild drops it from DailyOpenList. Listeners may get null for either argument when the id
    // is not known.
    std::shared_ptr<net::PDailyInfo> shown;
    for (const auto& d : *DailyOpenList)
        if (d && d->taskId == p.taskId) {
            shown = d;
            break;
        }
    const auto task = FindTask(p.taskId);
    OpenTask();
    DispatchModuleEvent(EventDailyGet, std::any(shown), std::any(task));
}

// ---- activeness boxes ----

void Module_Active::_Packet(net::ScActiveBoxInfo& p) {
    // Type 1 boxes are daily and any other type is put with the weekly ones. The server's order is
    // kept on purpose, since ActiveState uses a box's position as its bit number in the reward
    // mask.
    Activestae.clear();
    ActiveValue.clear();
    WeekActiveValue.clear();
    for (const auto& b : p.boxes) {
        if (!b) continue;
        (b->type == 1 ? ActiveValue : WeekActiveValue).push_back(Copy(b));
    }
    ActiveState();
}

// Works out every box state afresh from the role's points and reward masks. Without a player or
// role the points and masks count as 0, so boxes that need points show as NotPick.
void Module_Active::ActiveState() {
    const auto player = player::Module_Player::instance();
    const auto role = player ? player->roleInfo() : nullptr;
    const int32_t day = role ? role->dayActivePoint : 0, week = role ? role->weekActivePoint : 0;
    const uint8_t dayMask = role ? role->dapRewardState : 0, weekMask = role ? role->wapRewardState : 0;
    for (std::size_t i = 0; i < ActiveValue.size(); ++i)
        if (ActiveValue[i]) Jisuan(day, *ActiveValue[i], dayMask, static_cast<int32_t>(i));
    for (std::size_t i = 0; i < WeekActiveValue.size(); ++i)
        if (WeekActiveValue[i]) Jisuan(week, *WeekActiveValue[i], weekMask, static_cast<int32_t>(i));
}

// Points are compared first, then the drawn bit at the box's position. With 60 points, a box that
// needs 50 at position 2 and mask 4 (binary 100), bit 2 is set and the state is AlreadPick; with
// mask 3 it is CanPick; with 40 points it is NotPick whatever the mask. Positions from 8 up have
// no bit in the mask and count as not drawn.
void Module_Active::Jisuan(int32_t point, const net::PActiveBox& boxinfo, uint8_t State, int32_t i) {
    EnumActiveState s = EnumActiveState::CanPick;
    if (point < boxinfo.activePoint) s = EnumActiveState::NotPick;
    else if (i >= 0 && i < 8 && (State & (1u << i)) != 0) s = EnumActiveState::AlreadPick;
    Activestae[boxinfo.id] = s;
}

// Uses find because operator[] would insert CanPick, the enum's zero value, for an unknown box,
// and DailyHint would then report something to claim.
EnumActiveState Module_Active::StateOf(int32_t boxId) const {
    const auto it = Activestae.find(boxId);
    return it == Activestae.end() ? EnumActiveState::Null : it->second;
}

// Stores the new points on the role, then promotes the boxes they have reached. Promotion works
// from the known box states and goes on even when there is no role to write to.
void Module_Active::_Packet(net::ScRoleActivePoint& p) {
    if (auto player = player::Module_Player::instance(); player && player->roleInfo()) {
        player->roleInfo()->dayActivePoint = p.dailyPoint;
        player->roleInfo()->weekActivePoint = p.weekPoint;
    }
    const auto raise = [&](const std::vector<std::shared_ptr<net::PActiveBox>>& boxes, uint16_t points,
                           const char* event) {
        for (const auto& b : boxes) {
            if (!b || b->activePoint > points) continue;
            const auto it = Activestae.find(b->id);
            // Just NotPick boxes are promoted, so a drawn box stays drawn and a box already
            // claimable raises no second event. With 60 points, boxes needing 50 and 80, both
            // NotPick, give one event, for the first.
            if (it == Activestae.end() || it->second != EnumActiveState::NotPick) continue;
            it->second = EnumActiveState::CanPick;
            Dispatch(event, b);
        }
    };
    raise(ActiveValue, p.dailyPoint, EventDactiveSuccess);
    raise(WeekActiveValue, p.weekPoint, EventWactiveSuccess);
    Mark0();
}

void Module_Active::_Packet(net::ScDrawActiveReward& p) {
    if (p.result != 0) {
        // Results 1 to 3 map to texts 25 to 27.
        if (p.result >= 1 && p.result <= 3) return Toast(24 + p.result);
        core::Logger::LogError("fail, is id or other");
        return;
    }
    // One map holds the states of daily and weekly boxes alike. The two searches below find out
    // which list the box is in, because each list has its own event.
    Activestae[p.boxId] = EnumActiveState::AlreadPick;
    for (const auto& b : ActiveValue)
        if (b && b->id == p.boxId) {
            Dispatch(EventActiveAlGet, b);
            break;
        }
    for (const auto& b : WeekActiveValue)
        if (b && b->id == p.boxId) {
            Dispatch(EventWactiveGet, b);
            break;
        }
    Mark0();
}

// ---- achievements ----

void Module_Active::PCanget(int32_t a, int32_t b, int32_t ididi) { CanGetList[ididi] = a >= b; }

// Orders the list as claimable, running, drawn, keeping the order within each group and dropping
// null entries. Drawn is tested first, as a drawn achievement usually meets its condition too. For
// example, drawn A, running B and claimable C become C, B, A.
void Module_Active::SortAchieve() {
    std::vector<std::shared_ptr<net::PAchieve>> can, running, drawn;
    for (const auto& a : *Achieveinfo) {
        if (!a) continue;
        if (a->isDraw) drawn.push_back(a);
        else if (a->finishVal >= a->condition) can.push_back(a);
        else running.push_back(a);
    }
    Achieveinfo->clear();
    for (auto* g : {&can, &running, &drawn}) Achieveinfo->insert(Achieveinfo->end(), g->begin(), g->end());
    Mark0();
}

// Replaces the whole list, whereas ScHistoryNewAchieves adds to it. Both sort before the event, so
// listeners read the final order, and the sort refreshes the mark.
void Module_Active::_Packet(net::ScHistoryAchieves& p) {
    Achieveinfo->clear();
    CanGetList.clear();
    for (const auto& a : p.achieves) {
        if (!a) continue;
        Achieveinfo->push_back(Copy(a));
        PCanget(a->finishVal, a->condition, a->id);
    }
    SortAchieve();
    Dispatch(EventAchieveInfo);
}

void Module_Active::_Packet(net::ScHistoryNewAchieves& p) {
    for (const auto& a : p.achieves) {
        if (!a) continue;
        PCanget(a->finishVal, a->condition, a->id);
        Achieveinfo->push_back(Copy(a));
    }
    SortAchieve();
    Dispatch(EventAchieveOpen);
}

// Affects just achievements with a progress bar. It returns right after the event, so the loop
// does not go on over a list that a listener may have changed.
void Module_Active::_Packet(net::ScHistoryAchieveProgress& p) {
    for (const auto& a : *Achieveinfo)
        if (a && a->id == p.id && a->hasBar) {
            a->finishVal = p.finishVal;
            Dispatch(EventAchieveValue, a);
            return;
        }
}

// Puts the finished achievement first without a full sort, by the same rotation as MoveToFront.
// The loop runs over a copy since the real list is reordered inside it.
void Module_Active::_Packet(net::ScHistoryAchieveFinish& p) {
    for (const auto& a : std::vector(*Achieveinfo)) {
        if (!a || a->id != p.id) continue;
        CanGetList[a->id] = true;
        a->finishVal = p.finishVal;
        auto& list = *Achieveinfo;
        const auto it = std::find(list.begin(), list.end(), a);
        if (it != list.end()) std::rotate(list.begin(), it, it + 1);
        Dispatch(EventAchieveSuccess, a);
        Mark0();
    }
}

void Module_Active::_Packet(net::ScHistoryAchieveReward& p) {
    if (p.result != 0) {
        // Results 1 to 3 map to texts 28 to 30.
        if (p.result >= 1 && p.result <= 3) return Toast(27 + p.result);
        core::Logger::LogError("Get Achieve Award Error");
        return;
    }
    // The entry is remembered for the event before SortAchieve rebuilds the list. isDraw must be
    // set before the sort, which uses it to place the entry in the last group.
    std::shared_ptr<net::PAchieve> first;
    for (const auto& a : *Achieveinfo)
        if (a && a->id == p.id) {
            a->isDraw = true;
            if (!first) first = a;
        }
    SortAchieve();
    Dispatch(EventAchieveAlGet, first);
}

// ---- red dots ----

bool Module_Active::DailyHint() const {
    for (const auto& d : *DailyList)
        if (d && d->isOpen && d->state == 1) return true;
    // Daily and weekly boxes share this map, so a claimable weekly box lights the hint as well.
    for (const auto& [id, s] : Activestae)
        if (s == EnumActiveState::CanPick) return true;
    return false;
}

bool Module_Active::AchieveHint() const {
    for (const auto& a : *Achieveinfo)
        if (a && !a->isDraw && a->finishVal >= a->condition) return true;
    return false;
}

// Type 0 asks whether there is something to claim; a co-operation reward counts only while that
// function is open to the player. Type 1 asks whether an open daily task is still in state 0.
// Other types give false.
bool Module_Active::ShowHomestate(int32_t type) const {
    if (type == 0) return DailyHint() || AchieveHint() || (CoopHint() && FunctionOpen(kCoopFunction));
    if (type == 1) {
        for (const auto& d : *DailyList)
            if (d && d->isOpen && d->state == 0) return true;
    }
    return false;
}

// ---- services ----

std::string Module_Active::CutString(const std::string& str, int32_t len) {
    // A length of -1 means no limit. Otherwise characters are copied until their width reaches
    // len, while the whole string is still measured to decide on the ellipsis: "abcdef" with len 4
    // gives "abcd" and the ellipsis, as 6 exceeds 4. The character that reaches the limit is kept
    // whole, so a wide one may pass it by 1.
    if (len == -1) return str;
    // Widths by UTF-8 sequences: an ASCII character counts 1 (the question mark 2), any other 2.
    std::string out;
    int32_t sum = 0, total = 0;
    bool stopped = false;
    for (std::size_t i = 0; i < str.size();) {
        const auto c = static_cast<unsigned char>(str[i]);
        // The high bits of the first byte give the length of the sequence: 110 means 2 bytes, 1110
        // means 3 and 11110 means 4. A byte that cannot start a sequence is taken alone, so the
        // loop still moves on, and the next line keeps a cut-off last sequence within the string.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n = std::min(n, str.size() - i);
        const int32_t w = (c < 0x80 && c != '?') ? 1 : 2;
        total += w;
        if (!stopped) {
            sum += w;
            out.append(str, i, n);
            if (sum >= len) stopped = true;
        }
        i += n;
    }
    if (total > len) out += "\xE2\x80\xA6";
    return out;
}

// Whole seconds since a stamp taken with Now, rounded down: 12.9 gives 12. A stamp in the future
// gives 0, because converting a negative value to unsigned would not yield a usable number.
uint32_t Module_Active::AlreadyLossTime(float thistime) {
    const double d = static_cast<double>(Now()) - static_cast<double>(thistime);
    return d <= 0 ? 0u : static_cast<uint32_t>(d);
}

// ---- co-operation ----

void Module_Active::InitCoop() {
    // Resets what a fresh task list replaces. coopTaskBase is left alone because ScCooperateTask
    // calls this and then needs the configuration for sorting and for the stage search.
    CoopTaskList->clear();
    CoopInvateList->clear();
    m_coopCheckList.clear();
    coopTaskState.clear();
    CoopTaskTime = 0;
    checkTaskID = 0;
}

// The configuration is loaded before the request, as the reply handler looks up each task's type
// and conditions in it.
void Module_Active::GetAllCooperation() {
    coopTaskBase = boot::ConfigManager::GetAll<CooperationTask>();
    SendEmpty<net::CsCooperateTask>();
}

std::shared_ptr<CooperationTask> Module_Active::CoopConfig(int32_t taskId) const {
    for (const auto& c : coopTaskBase)
        if (c && c->ID == taskId) return c;
    return nullptr;
}

bool Module_Active::OwnsTask(const net::PCooperateInfo& task) const {
    const auto player = player::Module_Player::instance();
    return player && task.ownerId == player->id_();
}

// The index is written in both outcomes, with -1 for a task that is not found, so callers can pass
// it on or erase by it after checking the result.
std::shared_ptr<net::PCooperateInfo> Module_Active::FindCoop(uint64_t uid, int32_t* index) const {
    for (std::size_t i = 0; i < CoopTaskList->size(); ++i) {
        const auto& t = (*CoopTaskList)[i];
        if (t && t->uid == uid) {
            if (index) *index = static_cast<int32_t>(i);
            return t;
        }
    }
    if (index) *index = -1;
    return nullptr;
}

void Module_Active::_Packet(net::ScCooperateTask& p) {
    GetCoopTaskTime = Now();
    if (p.cooList.empty()) {
        core::Logger::LogError("no coop task list");
        return;
    }
    InitCoop();
    for (const auto& t : p.cooList)
        if (t) CoopTaskList->push_back(Copy(t));
    // The first record's remaining time serves for the whole list. It is read from the packet
    // because sorting may put another task first.
    if (p.cooList.front()) CoopTaskTime = static_cast<int32_t>(p.cooList.front()->remainTime);
    SortCoopList();
    GetAllcollStage();
    // CoopHint reads coopTaskState, so this must come before Mark0 or the mark would show the
    // previous tasks.
    GetCoopState();
    Mark0();
    Dispatch(EventCoopAllTask);
}

// Puts tasks of configured type 1 first, then the rest, both by ascending task id. Tasks 7 and 5
// of type 1 and task 3 of type 2 become 5, 7, 3. A task without configuration goes with the rest.
// Row numbers taken earlier from FindCoop no longer hold afterwards.
void Module_Active::SortCoopList() {
    std::vector<std::shared_ptr<net::PCooperateInfo>> friendTasks, others;
    for (const auto& t : *CoopTaskList) {
        const auto cfg = t ? CoopConfig(t->taskId) : nullptr;
        (cfg && cfg->type == 1 ? friendTasks : others).push_back(t);
    }
    const auto byId = [](const auto& a, const auto& b) { return a && b && a->taskId < b->taskId; };
    std::sort(friendTasks.begin(), friendTasks.end(), byId);
    std::sort(others.begin(), others.end(), byId);
    CoopTaskList->clear();
    CoopTaskList->insert(CoopTaskList->end(), friendTasks.begin(), friendTasks.end());
    CoopTaskList->insert(CoopTaskList->end(), others.begin(), others.end());
}

// Takes a snapshot of the states by uid for CoopHint. It does not follow later edits, so handlers
// that change a task's state call it again.
void Module_Active::GetCoopState() {
    coopTaskState.clear();
    for (const auto& t : *CoopTaskList)
        if (t) coopTaskState.try_emplace(t->uid, t->state);
}

bool Module_Active::CoopHint() const {
    return std::any_of(coopTaskState.begin(), coopTaskState.end(), [](const auto& e) { return e.second == 1; });
}

// Finds the stages where each task's monsters appear. Condition 0 belongs to the task's owner and
// condition 1 to the partner, so the same task can lead the two players to different stages.
void Module_Active::GetAllcollStage() {
    collTask.clear();
    for (const auto& t : *CoopTaskList) {
        const auto cfg = t ? CoopConfig(t->taskId) : nullptr;
        if (!cfg || cfg->conditions.empty()) continue;
        const std::size_t at = OwnsTask(*t) ? 0 : 1;
        if (at >= cfg->conditions.size() || !cfg->conditions[at]) {
            core::Logger::LogError("no condiions info");
            continue;
        }
        GetMonsterShow(t->taskId, cfg->conditions[at]->monsterId.value_or(std::vector<int32_t>{}));
    }
}

void Module_Active::GetMonsterShow(int32_t coopId, const std::vector<int32_t>& monsterId) {
    // The first result for a task id is kept. A condition without monsters stores no entry, which
    // GetAllMonsterStage treats as nothing to show.
    if (collTask.count(coopId) || monsterId.empty()) return;
    std::vector<std::shared_ptr<chase::TaskInfo>> list;
    if (auto chase = chase::Module_Chase::instance())
        for (const auto& task : chase->allTasks()) {
            if (!task) continue;
            // A chase task leads to its stage, the stage to its scene event, and the scene event
            // to its monsters; one monster in common is enough to list the task.
            const auto stageInfo = boot::ConfigManager::Get<stage::StageInfo>(task->stageId);
            if (stageInfo && GetHaveMonster(stageInfo->sceneEventId, monsterId)) list.push_back(task);
        }
    collTask[coopId] = std::move(list);
}

bool Module_Active::GetHaveMonster(int32_t scenId, const std::vector<int32_t>& monsterId) {
    const auto info = boot::ConfigManager::Get<stage::SceneEventInfo>(scenId);
    if (!info) return false;
    for (const auto m : info->GetAllMonsters())
        if (std::find(monsterId.begin(), monsterId.end(), m) != monsterId.end()) return true;
    return false;
}

// Turns the cached stages into rows for display. Whether a stage is open is checked at each call
// and not cached, so call this again after progress. For a task without an entry the previous rows
// are left as they are.
void Module_Active::GetAllMonsterStage(int32_t coopId) {
    const auto it = collTask.find(coopId);
    if (it == collTask.end()) return;
    CoopShowList->clear();
    for (const auto& task : it->second) {
        if (!task) continue;
        const auto entry = chase::ChaseDropSources::StageSource(*task);
        if (entry && entry->open) CoopShowList->push_back(*entry);
    }
}

// Ticks belong to one round of invitations, so they are dropped before a new friend list is
// requested.
void Module_Active::GetCanInvate(int32_t taskId) {
    m_coopCheckList.clear();
    auto m = net::PacketObject::Create<net::CsCooperateFriendList>();
    m->taskId = taskId;
    Send(m);
}

// A friend who is already ticked gives true and is not added twice, even at the limit. With limit
// 2 and two friends ticked, a third gives false.
bool Module_Active::TickFriend(uint64_t friendId, int32_t limit) {
    if (std::find(m_coopCheckList.begin(), m_coopCheckList.end(), friendId) != m_coopCheckList.end()) return true;
    if (static_cast<int32_t>(m_coopCheckList.size()) >= limit) return false;
    m_coopCheckList.push_back(friendId);
    return true;
}

// Sends one chat message for each ticked friend. The ticks stay afterwards; GetCanInvate or
// InitCoop clears them.
void Module_Active::SendInvatePlayer(int32_t name, int32_t num) {
    const auto monName = boot::ConfigText::GetDefalutString(name, 0);
    for (const auto f : std::vector(m_coopCheckList)) SetInvateMes(num, monName, f);
}

void Module_Active::SetInvateMes(int32_t num, const std::string& monName, uint64_t friendId) {
    const auto player = player::Module_Player::instance();
    const uint64_t self = player ? player->id_() : 0;
    auto text = util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(kActiveText, 44), num, monName,
                                              checkTaskID, self);
    for (auto [from, to] : {std::pair{'[', '{'}, {']', '}'}, {'(', '<'}, {')', '>'}})
        std::replace(text.begin(), text.end(), from, to);
    std::string out;
    for (const char c : text) {
        if (c == '%') out += "</color>";
        else out += c;
    }
    if (auto chat = chat::Module_Chat::instance()) chat->SendFriendMessage(out, 0, friendId, 3);
}

// The window is opened straight after sending, without waiting for the answer; the joined task is
// added later by ScCooperateAgree.
void Module_Active::SendCoopInvateApply(uint64_t uid) {
    if (!FunctionOpen(kCoopFunction)) return Toast(12);
    auto m = net::PacketObject::Create<net::CsCooperateAgree>();
    m->uid = uid;
    Send(m);
    if (auto a = global::Module_Announcement::instance())
        a->OpenWindow(static_cast<int32_t>(home::HomeIcons::Quest), 2);
}

void Module_Active::KickedOutFriend(uint64_t uid, uint64_t friendId) {
    auto m = net::PacketObject::Create<net::CsCooperateKickedOut>();
    m->uid = uid;
    m->playerId = friendId;
    Send(m);
}

void Module_Active::GetCoopReward(uint64_t uId) {
    auto m = net::PacketObject::Create<net::CsCooperateRewardGet>();
    m->uid = uId;
    Send(m);
}

// Tells whether the player shares a task with this one, taking the other side of each task as
// partner. The test for 0 keeps a task without a friend from matching a player id of 0.
bool Module_Active::CheckCoop(uint64_t playerId) const {
    for (const auto& t : *CoopTaskList) {
        if (!t) continue;
        const uint64_t partner = OwnsTask(*t) ? t->friendId : t->ownerId;
        if (partner != 0 && partner == playerId) return true;
    }
    return false;
}

// Makes one record for each monster, in ascending id order as the map supplies them. Counts are
// narrowed to 16 bits, so they have to stay below 65536.
std::vector<std::shared_ptr<net::PMonsterData>> Module_Active::GetMonsterData(
    const std::map<int32_t, int32_t>& deaths) const {
    std::vector<std::shared_ptr<net::PMonsterData>> out;
    for (const auto& [id, count] : deaths) {
        auto d = net::PacketObject::Create<net::PMonsterData>();
        d->monsterId = static_cast<uint32_t>(id);
        d->num = static_cast<uint16_t>(count);
        out.push_back(d);
    }
    return out;
}

int32_t Module_Active::CoopRemaining() const {
    // The 64-bit type keeps the subtraction signed: 100 seconds left with 130 gone gives -30,
    // which becomes 0, where unsigned arithmetic would wrap to a huge number.
    const int64_t r = static_cast<int64_t>(CoopTaskTime) - AlreadyLossTime(GetCoopTaskTime);
    return r < 0 ? 0 : static_cast<int32_t>(r);
}

void Module_Active::_Packet(net::ScCooperateFriendList& p) {
    *CoopInvateList = p.friendList;
    Dispatch(EventCoopInvate);
}

void Module_Active::_Packet(net::ScCooperateInviteSucced& p) {
    int32_t index = -1;
    const auto t = FindCoop(p.uid, &index);
    if (!t) {
        core::Logger::LogError("do not have this task ");
        return;
    }
    t->friendId = p.friendId;
    DispatchIndex(EventCoopInvateSucced, index);
}

// A refusal is ignored without a message. On success the new task is sorted in and its stages are
// looked up before the window is told.
void Module_Active::_Packet(net::ScCooperateAgree& p) {
    if (p.result != 0) return;
    if (p.cooperate) CoopTaskList->push_back(Copy(p.cooperate));
    SortCoopList();
    GetAllcollStage();
    Dispatch(EventCoopInvateApply);
}

void Module_Active::_Packet(net::ScCooperateKickedOut& p) {
    if (p.result == 1) return Toast(53);
    if (p.result != 0) return;
    int32_t index = -1;
    const auto t = FindCoop(p.uid, &index);
    if (!t) {
        core::Logger::LogError("not have this id task");
        return;
    }
    // A friend id of 0 marks the place as free again. Both progress values restart along with it.
    t->friendId = 0;
    t->selfFinishVal = t->assistFinishVal = 0;
    DispatchIndex(EventCoopKicedSucced, index);
}

void Module_Active::_Packet(net::ScCooperateBeKicked& p) {
    int32_t index = -1;
    if (!FindCoop(p.uid, &index)) {
        core::Logger::LogError("not have this id task");
        return;
    }
    // The index is still valid here because nothing has reordered the list since FindCoop. The
    // sort, the stages and the states are then redone for the shorter list, before the mark reads
    // them.
    CoopTaskList->erase(CoopTaskList->begin() + index);
    SortCoopList();
    GetAllcollStage();
    GetCoopState();
    Mark0();
    Dispatch(EventCoopBeKicedOut);
}

void Module_Active::_Packet(net::ScCooperateValue& p) {
    int32_t index = -1;
    const auto t = FindCoop(p.uid, &index);
    if (!t) {
        core::Logger::LogError("not have this id task");
        return;
    }
    const bool owner = OwnsTask(*t);
    // selfFinishVal is the owner's progress and assistFinishVal the partner's, whoever is looking.
    // For the owner a value marked isSelf goes to selfFinishVal; for the partner it goes to
    // assistFinishVal, and the owner's value arrives with isSelf false.
    if ((p.isSelf && owner) || (!p.isSelf && !owner)) t->selfFinishVal = p.value;
    else t->assistFinishVal = p.value;
    DispatchIndex(EventCoopValueChange, index);
}

void Module_Active::_Packet(net::ScCooperateFinish& p) {
    int32_t index = -1;
    const auto t = FindCoop(p.uid, &index);
    if (!t) {
        core::Logger::LogError("not have this id task");
        return;
    }
    t->state = 1;
    // State 1 is the one CoopHint looks for, so the snapshot is renewed before the mark is
    // refreshed.
    GetCoopState();
    Mark0();
    DispatchIndex(EventCoopRewardCanGet, index);
}

void Module_Active::_Packet(net::ScCooperateRewardGet& p) {
    if (p.result != 0) {
        // Results 1 to 5 map to texts 54 to 58; other failures pass without a message.
        if (p.result >= 1 && p.result <= 5) Toast(53 + p.result);
        return;
    }
    int32_t index = -1;
    const auto t = FindCoop(p.uid, &index);
    if (!t) {
        core::Logger::LogError("not have this id task");
        return;
    }
    // State 2 no longer counts for CoopHint, so the mark goes out unless something else can be
    // claimed. The items received travel as the event's second argument.
    t->state = 2;
    GetCoopState();
    Mark0();
    std::vector<std::shared_ptr<net::PItem2>> items;
    for (const auto& i : p.reward)
        if (i) items.push_back(Copy(i));
    DispatchIndex(EventCoopRewardSucced, index, std::any(items));
}

}  // namespace welfare
