/*
 * Keeps the player's sign-in calendar, welfare entries and drop-rate events in step with server
 * messages, and turns them into events for the windows and a red mark on the home button. The Send
 * methods only ask; state changes when the matching _Packet overload runs, which updates the
 * lists, then calls ShowHint and, in many cases, dispatches an event. Three pieces of shared state
 * decide the mark: m_notClick, m_canGet and isget, so code that changes one of them has to refresh
 * the button afterwards. OnRootUpdate counts online-time rows down locally between messages. The
 * daily first open and the looked-at marks rest on time stamps in the key-value store.
 */
#include "features/welfare/Module_Welfare.h"

#include <algorithm>
#include <charconv>

#include "core/Logger.h"
#include "engine/storage/KeyValueStore.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/TaskInfo.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Group21_Guide.h"
#include "net/messages/Group26_Welfare.h"
#include "ui/window/Window.h"
#include "util/TimeDate.h"

namespace welfare {

namespace {

using M = Module_Welfare;

// All handlers share the name _Packet, so the message type has to be spelled out as the template
// argument; it selects the one overload whose address is taken.
template <class Msg>
core::PacketHandlerInfo HandlerOf(void (M::*method)(Msg)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Without a session the message is dropped silently; nothing is queued for later.
void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto s = net::Session::instance()) s->Send(std::move(message));
}

// Gives 0 while there is no player module, so keys built at that moment belong to role 0.
uint64_t RoleId() {
    const auto p = player::Module_Player::instance();
    return p ? p->id_() : 0;
}

// Erases the first match only, and does nothing when the id is absent.
void RemoveOne(std::vector<int32_t>& ids, int32_t id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

// Accepts a text only when the whole of it is one number: "1200" gives 1200, while "", "12a" and a
// value too large for 64 bits give nullopt. Callers can thus tell a damaged stamp from a real one.
std::optional<int64_t> ReadStamp(const std::string& text) {
    int64_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Brings a server stamp onto the same server-local scale as NowStamp, so that it can be compared
// with the stored looked-at moments.
int64_t LocalStampOf(int32_t serverStamp) {
    return util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetDateTime(serverStamp, true));
}

}  // namespace

// A new _Packet overload has to be listed here as well; declaring it does not put it in the table.
// The reference or shared_ptr in each argument must match the overload's parameter exactly.
std::vector<core::PacketHandlerInfo> Module_Welfare::PacketHandlers() {
    return {HandlerOf<net::ScRoleSignInfo&>(&M::_Packet),
            HandlerOf<net::ScRoleSign&>(&M::_Packet),
            HandlerOf<std::shared_ptr<net::ScEquipWeaponDecompose>>(&M::_Packet),
            HandlerOf<net::ScWeflareInfo&>(&M::_Packet),
            HandlerOf<net::ScWeflareOpen&>(&M::_Packet),
            HandlerOf<net::ScWeflareClose&>(&M::_Packet),
            HandlerOf<net::ScWeflareSpecificInfo&>(&M::_Packet),
            HandlerOf<net::ScWeflareRewardCanget&>(&M::_Packet),
            HandlerOf<net::ScWeflareGet&>(&M::_Packet),
            HandlerOf<net::ScWeflareMoney&>(&M::_Packet),
            HandlerOf<net::ScWeflareDroprateupInfo&>(&M::_Packet),
            HandlerOf<net::ScGuideInfo&>(&M::_Packet)};
}

// Entry 7, row 3 gives "7:3". The index is the row's own index field, not its position in
// rewardid.
std::string Module_Welfare::ClaimKey(int32_t id, int32_t index) {
    return std::to_string(id) + ":" + std::to_string(index);
}

// Entry 7 of role 42 gives "welf7_42", so roles on one device keep separate looked-at moments.
std::string Module_Welfare::LookedKey(int32_t id) {
    return "welf" + std::to_string(id) + "_" + std::to_string(RoleId());
}

int64_t Module_Welfare::NowStamp() {
    return util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime());
}

// Returns the first WaitTime entry, or null. The pointer shares the record in the list, so
// OnRootUpdate's countdown changes the list itself.
Module_Welfare::Entry Module_Welfare::m_onlineInfo() const {
    for (const auto& e : *m_allWeflarInfo)
        if (e && e->type == static_cast<int8_t>(WelfareType::WaitTime)) return e;
    return nullptr;
}

// The position holds only until the list is next sorted, erased from or refilled; -1 means the id
// is not there.
int32_t Module_Welfare::IndexOf(int32_t id) const {
    for (std::size_t i = 0; i < m_allWeflarInfo->size(); ++i)
        if ((*m_allWeflarInfo)[i] && (*m_allWeflarInfo)[i]->id == id) return static_cast<int32_t>(i);
    return -1;
}

Module_Welfare::Entry Module_Welfare::Find(int32_t id) const {
    const auto i = IndexOf(id);
    return i < 0 ? nullptr : (*m_allWeflarInfo)[static_cast<std::size_t>(i)];
}

// Picks by id and type only: Sign entries are passed over, and row states are not looked at, so
// callers must check the rows themselves.
Module_Welfare::Entry Module_Welfare::FirstClaimable(int32_t id) const {
    for (const auto& e : *m_allWeflarInfo)
        if (e && e->id == id && e->type != static_cast<int8_t>(WelfareType::Sign)) return e;
    return nullptr;
}

// Keeps m_canGet free of duplicates, which is why RemoveKey may stop after erasing one match.
void Module_Welfare::AddKey(const std::string& key) {
    if (std::find(m_canGet.begin(), m_canGet.end(), key) == m_canGet.end()) m_canGet.push_back(key);
}

void Module_Welfare::RemoveKey(const std::string& key) {
    const auto it = std::find(m_canGet.begin(), m_canGet.end(), key);
    if (it != m_canGet.end()) m_canGet.erase(it);
}

// ---- life cycle ----

void Module_Welfare::OnEnterGame() {
    core::ModuleOf<Module_Welfare>::OnEnterGame();
    OpenInfoIndex = 0;
    GetAllSign();
    SendGetAllInfo();
}

void Module_Welfare::OnGameDataReset() {
    core::ModuleOf<Module_Welfare>::OnGameDataReset();
    // A drop-rate message without events leaves this list untouched, so without the clear old
    // events could outlast the reset.
    m_dropUps.clear();
}

// ---- requests ----

void Module_Welfare::GetAllSign() { Send(net::PacketObject::Create<net::CsRoleSignInfo>()); }
void Module_Welfare::SendSign() { Send(net::PacketObject::Create<net::CsRoleSign>()); }
void Module_Welfare::SendGetAllInfo() { Send(net::PacketObject::Create<net::CsWeflareInfo>()); }

// The entry id comes from m_chooseInfo, so an entry must be chosen first; otherwise nothing is
// sent. Row states stay as they are until ScWeflareGet answers.
void Module_Welfare::SendGetReward(int32_t index) {
    if (!m_chooseInfo) return;
    auto m = net::PacketObject::Create<net::CsWeflareGet>();
    m->id = m_chooseInfo->id;
    m->index = index;
    Send(m);
}

void Module_Welfare::SendFushMomey([[maybe_unused]] int32_t type, [[maybe_unused]] int32_t money) {
#if GAME_DEV_TOOLS
    auto m = net::PacketObject::Create<net::CsWeflareRechargeMoney>();
    m->type = static_cast<int8_t>(type);
    m->money = money;
    Send(m);
#endif
}

// ---- order, marks, keys ----

void Module_Welfare::SortPriority() {
    auto& l = *m_allWeflarInfo;
    for (std::size_t i = 0; i < l.size(); ++i)
        for (std::size_t j = 0; j < l.size(); ++j)
            if (l[i] && l[j] && l[i]->priority < l[j]->priority) std::swap(l[i], l[j]);
}

void Module_Welfare::CheckLocalClick() {
    m_notClick.clear();
    for (const auto& e : *m_allWeflarInfo) {
        if (!e) continue;
        if (e->hinttype == 0) return;
        const auto stored = engine::KeyValueStore::Shared().GetString(LookedKey(e->id));
        // No stored moment means this role has not looked at the entry on this device.
        if (stored.empty()) {
            m_notClick.push_back(e->id);
            continue;
        }
        if (e->hinttype == 2 && e->closetime == 0 && e->opentime == 0) return;
        const auto t = ReadStamp(stored);
        // A damaged stamp counts as not looked at; the next LookedAt overwrites it with a good
        // one.
        if (!t) {
            core::Logger::LogWarning("unreadable {0}: {1}", LookedKey(e->id), stored);
            m_notClick.push_back(e->id);
            continue;
        }
        // The hint period normally comes from openhint and closehint; for hinttype 2 with both at
        // 0, the entry's own opening and closing times stand in.
        int32_t open = e->openhint, close = e->closehint;
        if (e->hinttype == 2 && open == 0 && close == 0) {
            open = e->opentime;
            close = e->closetime;
        }
        // A look counts only if it fell inside the period, both ends included. With a period of
        // 1200 to 2000, a look at 1500 clears the mark, while one at 1000 belongs to an earlier
        // period and the entry is marked again.
        if (*t < LocalStampOf(open) || *t > LocalStampOf(close)) m_notClick.push_back(e->id);
    }
}

// Rebuilds the claim keys from the row states, so keys of entries that have left the list vanish
// too. The Sign entry is set aside in m_signWefare and adds no keys, because isget covers sign-in.
void Module_Welfare::SetRewardSate() {
    m_canGet.clear();
    for (const auto& e : *m_allWeflarInfo) {
        if (!e) continue;
        if (e->type == static_cast<int8_t>(WelfareType::Sign)) {
            m_signWefare = e;
            continue;
        }
        for (const auto& r : e->rewardid)
            if (r && r->state == 1) AddKey(ClaimKey(e->id, r->index));
    }
}

// The mark shows while an entry is not looked at, today's sign-in is open or a row can be claimed.
// It reads the current lists, so call it after changing them.
void Module_Welfare::ShowHint() {
    const bool mark = !m_notClick.empty() || !isget || !m_canGet.empty();
    if (auto h = home::Module_Home::instance()) h->UpdateIconState(home::HomeIcons::Welfare, mark, 0);
}

// Clears what a departed entry would leave behind; a leftover id or key would keep the red mark
// lit with nothing to show for it. It reads the rows from info, so it works after the entry has
// been erased.
void Module_Welfare::RemoveState(int32_t closeId, const net::PWeflareInfo& info) {
    RemoveOne(m_notClick, closeId);
    if (info.type == static_cast<int8_t>(WelfareType::Sign)) return;
    for (const auto& r : info.rewardid)
        if (r) RemoveKey(ClaimKey(closeId, r->index));
}

void Module_Welfare::LookedAt(const Entry& entry) {
    if (!entry) return;
    engine::KeyValueStore::Shared().SetString(LookedKey(entry->id), std::to_string(NowStamp()));
    RemoveOne(m_notClick, entry->id);
    ShowHint();
}

// ---- sign-in ----

void Module_Welfare::GetList() {
    setInfo->clear();
    if (!sign_info) return;
    for (std::size_t i = 0; i < sign_info->signReward.size(); ++i) {
        auto day = std::make_shared<SignStateInfo>();
        const auto& r = sign_info->signReward[i];
        day->wupin = r && r->reward ? r->reward->Clone() : nullptr;
        const auto at = static_cast<int32_t>(i);
        day->state = at < sign_info->signed_ ? 1 : (at == sign_info->signed_ && sign_info->state == 0) ? 2 : 0;
        setInfo->push_back(day);
    }
}

// signed_ is a count and so also the zero-based index of the next day to sign; already keeps it
// for the ScRoleSign answer. A state other than 0 or 1 leaves isget and the button unchanged, but
// the calendar is still rebuilt and the event sent.
void Module_Welfare::_Packet(net::ScRoleSignInfo& p) {
    sign_info = p.Clone();
    already = p.signed_;
    GetList();
    if (p.state == 1) {
        isget = true;
        ShowHint();
    } else if (p.state == 0) {
        isget = false;
        if (auto h = home::Module_Home::instance()) h->UpdateIconState(home::HomeIcons::Welfare, true, 0);
    }
    DispatchModuleEvent(EventSignData);
}

void Module_Welfare::_Packet(net::ScRoleSign& p) {
    if (p.result == 1) {
        core::Logger::LogError(" sign is error");
        return;
    }
    if (p.result != 0) return;
    isget = true;
    // Keeps the stored calendar message in line with isget until the server sends a new one.
    if (sign_info) sign_info->state = 1;
    // The server confirms only a day the calendar offered; another index changes no day.
    if (already < 0 || already >= static_cast<int32_t>(setInfo->size())) {
        core::Logger::LogWarning("sign-in confirmed for day {0} of {1}", already, setInfo->size());
        ShowHint();
        return;
    }
    (*setInfo)[static_cast<std::size_t>(already)]->state = 1;
    ShowHint();
    DispatchModuleEvent(EventSignResult);
}

// Takes the packet as a shared pointer because the event passes on the message itself, not a copy.
void Module_Welfare::_Packet(std::shared_ptr<net::ScEquipWeaponDecompose> p) {
    DispatchModuleEvent(EventSignItemDecompose, std::static_pointer_cast<net::PacketObject>(p));
}

// ---- entries ----

void Module_Welfare::_Packet(net::ScWeflareInfo& p) {
    m_allWeflarInfo->clear();
    for (const auto& e : p.info)
        if (e) m_allWeflarInfo->push_back(e->Clone());
    // Both following steps read the refilled list. ShowHint comes last because it needs m_notClick
    // and m_canGet already rebuilt.
    SortPriority();
    CheckLocalClick();
    SetRewardSate();
    m_check = true;  // a new list may bring online rows to count
    ShowHint();
}

void Module_Welfare::_Packet(net::ScWeflareOpen& p) {
    for (const auto& r : p.openinfo) {
        if (!r) continue;
        // An id that is already present is replaced: the old record is erased and the new one
        // appended, and the sort after the loop puts it in its place.
        const auto at = IndexOf(r->id);
        if (at >= 0) {
            m_allWeflarInfo->erase(m_allWeflarInfo->begin() + at);
            core::Logger::LogError("this id alrealy have");
        }
        // A newly opened entry with a hint counts as not looked at, without asking the store.
        if (r->hinttype != 0) m_notClick.push_back(r->id);
        m_allWeflarInfo->push_back(r->Clone());
    }
    m_check = true;
    SortPriority();
    // Rebuilding all keys also drops those of a replaced record whose rows are no longer
    // claimable.
    SetRewardSate();
    ShowHint();
    DispatchModuleEvent(EventWelfareOpen);
}

void Module_Welfare::_Packet(net::ScWeflareClose& p) {
    for (const auto id : p.closeid) {
        const auto at = IndexOf(id);
        if (at >= 0) {
            // This copy of the shared pointer keeps the record alive past the erase, since
            // RemoveState still needs its rows.
            const auto entry = (*m_allWeflarInfo)[static_cast<std::size_t>(at)];
            m_allWeflarInfo->erase(m_allWeflarInfo->begin() + at);
            RemoveState(id, *entry);
        }
        // Drop-rate events go with their welfare entry, even when the entry itself was not in the
        // list.
        std::erase_if(m_dropUps, [&](const auto& e) { return e.first == id; });
    }
    ShowHint();
    DispatchModuleEvent(EventWelfareClose);
}

// Swaps in the new record for a known id and sets or removes each row's key by its state. Unknown
// ids are ignored: this message refreshes entries but does not add them.
void Module_Welfare::_Packet(net::ScWeflareSpecificInfo& p) {
    if (!p.thisinfo) return;
    const auto copy = p.thisinfo->Clone();
    bool found = false;
    for (auto& e : *m_allWeflarInfo) {
        if (!e || e->id != copy->id) continue;
        found = true;
        e = copy;
        for (const auto& r : copy->rewardid) {
            if (!r) continue;
            const auto key = ClaimKey(copy->id, r->index);
            if (r->state == 1) AddKey(key);
            else RemoveKey(key);
        }
    }
    if (!found) return;
    // The new rows may include waiting online rows, so the countdown is allowed to run again.
    m_check = true;
    ShowHint();
    DispatchModuleEvent(EventWelfareAllInfo, std::static_pointer_cast<net::PacketObject>(copy));
}

// Sets the row's state and its key together, so the list and the red mark agree. The event goes
// out even if no row has that index.
void Module_Welfare::_Packet(net::ScWeflareRewardCanget& p) {
    const auto e = FirstClaimable(p.id);
    if (!e) return;
    for (const auto& r : e->rewardid)
        if (r && r->index == p.index) {
            r->state = 1;
            AddKey(ClaimKey(e->id, r->index));
        }
    if (e->type == static_cast<int8_t>(WelfareType::Continuous)) ++e->achievemax;
    ShowHint();
    DispatchModuleEvent(EventWelfareConclude, std::static_pointer_cast<net::PacketObject>(e));
}

// Books a claim the server has confirmed; a refusal only shows a text and changes nothing here.
void Module_Welfare::_Packet(net::ScWeflareGet& p) {
    if (p.result != 0) return global::Module_Global::ShowMessage(kSignText, 17);
    const auto e = FirstClaimable(p.id);
    if (!e) return;
    // For this type the first row returns to 0 instead of 2, so it can become claimable again, and
    // p.index plays no part in choosing the row.
    if (e->type == static_cast<int8_t>(WelfareType::SpecifiedStreng)) {
        if (!e->rewardid.empty() && e->rewardid.front()) {
            e->rewardid.front()->state = 0;
            RemoveKey(ClaimKey(e->id, e->rewardid.front()->index));
        }
    } else {
        for (const auto& r : e->rewardid)
            if (r && r->index == p.index) r->state = 2;
        RemoveKey(ClaimKey(e->id, p.index));
    }
    // Null rows count as taken, and an entry without rows counts as fully taken.
    const bool allTaken =
        std::all_of(e->rewardid.begin(), e->rewardid.end(), [](const auto& r) { return !r || r->state == 2; });
    // An entry lacking an opening or a closing time leaves the list once its rows are taken:
    // states 2, 2 remove it, 2, 1 keep it. With both times set it stays until the server closes
    // it.
    if ((e->closetime == 0 || e->opentime == 0) && allTaken) {
        const auto at = IndexOf(e->id);
        if (at >= 0) m_allWeflarInfo->erase(m_allWeflarInfo->begin() + at);
        RemoveState(e->id, *e);
    }
    ShowHint();
    // Sent even after the entry has been removed; e still holds the record, and receivers get
    // their own copy.
    DispatchModuleEvent(EventWelfareGetSucced, std::any(e->Clone()), std::any(p.index));
}

// p.money is an amount to add, not a new total. Task 0 adds it to the entry's money, any other
// task to the count of the row with that index.
void Module_Welfare::_Packet(net::ScWeflareMoney& p) {
    for (const auto& e : *m_allWeflarInfo) {
        if (!e || e->id != static_cast<int32_t>(p.id)) continue;
        if (p.taskID == 0) e->money += p.money;
        else
            for (const auto& r : e->rewardid)
                if (r && r->index == p.taskID) r->count = static_cast<uint16_t>(r->count + p.money);
    }
    // The chosen record may have been replaced in the list by a newer copy, so it is looked up
    // again by id; receivers then get the current figures.
    if (m_chooseInfo)
        if (const auto e = Find(m_chooseInfo->id))
            DispatchModuleEvent(EventWelfareMoneyChange, std::static_pointer_cast<net::PacketObject>(e));
}

// A message with events replaces the whole set, grouped by welfare id in order of first
// appearance. That order matters, because GetCurDropUp reads the first group only.
void Module_Welfare::_Packet(net::ScWeflareDroprateupInfo& p) {
    if (p.dropups.empty()) return;
    m_dropUps.clear();
    for (const auto& d : p.dropups) {
        if (!d) continue;
        auto it =
            std::find_if(m_dropUps.begin(), m_dropUps.end(), [&](const auto& e) { return e.first == d->weflareId; });
        // insert may move the vector's storage, so the iterator has to be taken from its result
        // before the drops are added.
        if (it == m_dropUps.end()) it = m_dropUps.insert(m_dropUps.end(), {d->weflareId, {}});
        for (const auto& u : d->drops)
            if (u) it->second.push_back(u->Clone());
    }
}

void Module_Welfare::_Packet(net::ScGuideInfo&) { IsFristEnter(); }

// ---- the frame ----

void Module_Welfare::OnRootUpdate(float diff) {
    core::ModuleOf<Module_Welfare>::OnRootUpdate(diff);
    if (!m_allWeflarInfo->empty()) {
        m_rTime += diff;
        // While there are entries, windows are told to refresh their remaining times each time the
        // summed frame time passes 60.
        if (m_rTime > 60) {
            m_rTime = 0;
            DispatchModuleEvent(EventRemainTimeRresh);
        }
    }
    const auto online = m_onlineInfo();
    // m_check is false when no row is waiting, which ends the work here until a handler sets it
    // again.
    if (!online || !m_check) return;
    m_waiteTime += diff;
    if (m_waiteTime <= 1) return;
    m_waiteTime = 0;
    // Assume nothing is left to count; the loop sets the flag again for every row still waiting.
    m_check = false;
    bool turned = false;
    for (const auto& r : online->rewardid) {
        // A row with time 2 goes to 1 on the first tick and keeps waiting; on the second it
        // reaches 0, turns claimable and gets its key, with no message from the server needed.
        if (!r) continue;
        // A claimed or claimable row stops counting; only waiting rows go on.
        if (r->state == 0) --r->time;
        if (r->time > 0 && r->state == 0) {
            m_check = true;
            continue;
        }
        if (r->state != 0) continue;
        r->state = 1;
        AddKey(ClaimKey(online->id, r->index));
        ShowHint();
        turned = true;
    }
    // Sent on each tick while an online-time entry is chosen, so its countdown can be redrawn;
    // turned tells whether a row became claimable in this tick.
    if (m_chooseInfo && m_chooseInfo->type == static_cast<int8_t>(WelfareType::WaitTime))
        DispatchModuleEvent(EventWaiteTimeRresh, std::any(turned));
}

// ---- game day ----

bool Module_Welfare::FrirstOpen(const std::string& key, bool set) {
    auto& store = engine::KeyValueStore::Shared();
    const auto stored = store.GetString(key);
    const int64_t now = NowStamp();
    bool answer = true;
    if (!stored.empty()) {
        if (const auto t = ReadStamp(stored)) {
            // The first 05:00 after the stored moment turns the day; a moment ahead of now is no new day.
            auto day = util::TimeFunctions::FromEpochSeconds(*t);
            // Has to be read before the hour is overwritten; it decides whether the turn falls on
            // the stored day or the one after.
            const bool late = day.hour >= kDayTurnHour;
            day.hour = kDayTurnHour;
            day.minute = day.second = 0;
            int64_t turn = util::TimeFunctions::ToEpochSeconds(day);
            if (late) turn += 86400;
            // True once now has reached the turn. Stored at 04:30, the turn is 05:00 the same day;
            // stored at 05:00 or 23:00, it is 05:00 the next day.
            answer = turn - now < 1;
        } else {
            core::Logger::LogWarning("unreadable {0}: {1}; a new day begins", key, stored);
        }
    }
    if (answer && set) store.SetString(key, std::to_string(now));
    return answer;
}

void Module_Welfare::IsFristEnter() {
    // The day is stored before the conditions below are checked, so a first call that stops at one
    // of them still uses up the day's automatic opening.
    isfirst = FrirstOpen("sign" + std::to_string(RoleId()), true);
    if (!isfirst) return;
    const auto g = guide::Module_Guide::instance();
    if (!g || g->inGuideProcess() || !g->IsActiveFunction(static_cast<int32_t>(home::HomeIcons::Welfare))) return;
    // A welfare window already on screen needs no second opening; otherwise the wish is left in
    // Module_Home's nextAction.
    const auto w = ui::Window::GetOpenedWindow("window_welfare");
    if (w && w->actived()) return;
    if (auto h = home::Module_Home::instance()) h->nextAction = home::HomeIcons::Welfare;
}

// ---- drop-rate-up ----

std::shared_ptr<net::PDroprateup> Module_Welfare::GetCurDropUp(uint16_t taskId) const {
    const auto chase = chase::Module_Chase::instance();
    if (!chase || m_dropUps.empty()) return nullptr;
    std::shared_ptr<chase::TaskInfo> task;
    for (const auto& t : chase->allTasks())
        if (t && t->ID == taskId) {
            task = t;
            break;
        }
    if (!task) return nullptr;
    for (const auto& d : m_dropUps.front().second) {
        if (!d || d->type == 0) continue;
        // Subtype 1 lists stage levels, the others stage ids. For stage 305 at level 4, a subtype
        // 1 event needs 4 in its ids, and another subtype needs 305.
        const auto want = static_cast<uint16_t>(d->subType == 1 ? task->level : task->ID);
        if (std::find(d->ids.begin(), d->ids.end(), want) != d->ids.end()) return d;
    }
    return nullptr;
}

}  // namespace welfare
