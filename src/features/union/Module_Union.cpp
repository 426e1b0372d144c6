/*
 * Keeps the client's copy of the player's guild: the member list, applications, notices, weekday
 * boss settings, damage ranking and reward boxes. Request methods build a Cs message and pass it
 * to Send. The answers arrive as Sc messages in the _Packet overloads, which store clones of the
 * packet data and then raise module events for listeners. Boss values are also copied into the
 * shared UnionBossGuild object by SyncStage, so a change to the boss data has to be followed by
 * that call or by BossEvent. The player's own title, m_inUnion, decides whether applications are
 * handled, and -1 there means no guild.
 */
#include "features/union/Module_Union.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "engine/time/Clock.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/Session.h"
#include "settings/UISoundEffect.h"
#include "settings/AudioManager.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PveUnionBoss.h"
#include "stage/levels/UnionBossFight.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"
#include "util/Util.h"

namespace guild {

namespace {

using boot::ConfigText;
using global::Module_Global;

// The explicit message type is what selects one overload. The address of _Packet alone names the
// whole overload set, and M could not be deduced from it.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Union::*method)(M&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Without a session the message is dropped and the caller is not told, so a request gives no sign
// that it was never sent.
void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto s = net::Session::instance()) s->Send(std::move(message));
}

template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

// The index picks a line within text group 242. Handlers often compute it from a result code, so
// the order of lines in that group matters.
void Toast(int32_t index) { Module_Global::ShowMessage(242, index); }
constexpr int32_t kApplicantNotTaken = 211;
constexpr int32_t kApplicationsNotAnswered = 213;  // any other refusal of an answer to the applications

stage::UnionBossGuild& Fight() { return stage::UnionBossGuild::Get(); }

// The exchange procedure: for each i, each later j, swap when `before(list[j], list[i])`.
template <class T, class F>
void ExchangeSort(std::vector<T>& list, F before) {
    // After round i, position i holds the element that goes before all later ones. With a
    // descending rule, 1, 3, 2 becomes 3, 1, 2 and then 3, 2, 1. Equal elements can change their
    // order: in 1a, 1b, 2 the first round swaps 1a with 2 and gives 2, 1b, 1a.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (before(list[j], list[i])) std::swap(list[i], list[j]);
}

// A null member or one without info counts as level 0, so the sort rules below can compare entries
// without checking them first.
int8_t LevelOf(const std::shared_ptr<net::PUnionPlayer>& p) { return p && p->info ? p->info->level : 0; }
int64_t SentimentOf(const std::shared_ptr<net::PUnionPlayer>& p) { return p ? p->sentiment : 0; }

}  // namespace

// Each entry binds one message type to one overload, so a new _Packet overload needs a line of its
// own here.
std::vector<core::PacketHandlerInfo> Module_Union::PacketHandlers() {
    using U = Module_Union;
    return {HandlerOf<net::ScUnionRefresh>(&U::_Packet),
            HandlerOf<net::ScUnionCreate>(&U::_Packet),
            HandlerOf<net::ScUnionAdd>(&U::_Packet),
            HandlerOf<net::ScUnionSelect>(&U::_Packet),
            HandlerOf<net::ScUnionInfo>(&U::_Packet),
            HandlerOf<net::ScUnionApplyTimes>(&U::_Packet),
            HandlerOf<net::ScUnionApplyNotice>(&U::_Packet),
            HandlerOf<net::ScUnionApplySolve>(&U::_Packet),
            HandlerOf<net::ScUnionApplyOverdue>(&U::_Packet),
            HandlerOf<net::ScUnionTitleChange>(&U::_Packet),
            HandlerOf<net::ScPlayerTitleChange>(&U::_Packet),
            HandlerOf<net::ScPlayerSentimentChange>(&U::_Packet),
            HandlerOf<net::ScUnionKicked>(&U::_Packet),
            HandlerOf<net::ScUnionBeExit>(&U::_Packet),
            HandlerOf<net::ScUnionExit>(&U::_Packet),
            HandlerOf<net::ScUnionLevelSet>(&U::_Packet),
            HandlerOf<net::ScUnionNoticeChange>(&U::_Packet),
            HandlerOf<net::ScUnionNoticeBechange>(&U::_Packet),
            HandlerOf<net::ScPlayerAutomaticAdd>(&U::_Packet),
            HandlerOf<net::ScUnionPlayerExit>(&U::_Packet),
            HandlerOf<net::ScUnionPlayerLine>(&U::_Packet),
            HandlerOf<net::ScUnionLevelChange>(&U::_Packet),
            HandlerOf<net::ScUnionSentimentExpend>(&U::_Packet),
            HandlerOf<net::ScUnionSentimentChange>(&U::_Packet),
            HandlerOf<net::ScUnionDissolution>(&U::_Packet),
            HandlerOf<net::ScUnionSelfIntergral>(&U::_Packet),
            HandlerOf<net::ScUnionIntergral>(&U::_Packet),
            HandlerOf<net::ScUnionBossOpen>(&U::_Packet),
            HandlerOf<net::ScUnionBossSet>(&U::_Packet),
            HandlerOf<net::ScUnionBossClose>(&U::_Packet),
            HandlerOf<net::ScUnionBossHurt>(&U::_Packet),
            HandlerOf<net::ScBossRewardOpen>(&U::_Packet),
            HandlerOf<net::ScBossHurtSort>(&U::_Packet),
            HandlerOf<net::ScUnionBossKill>(&U::_Packet),
            HandlerOf<net::ScBossKillCool>(&U::_Packet),
            HandlerOf<net::ScBossBoxGet>(&U::_Packet),
            HandlerOf<net::ScUnionBossOver>(&U::_Packet)};
}

// ---- helpers ----

uint64_t Module_Union::OwnRoleId() const {
    // The result is 0 when there is no player module. ScUnionBeExit turns away role id 0 before
    // comparing, so a missing player is not mistaken there for the one who left.
    const auto player = player::Module_Player::instance();
    return player ? player->id_() : 0;
}

// Writes the guild id into the player's role info, where 0 stands for no guild, as LeaveUnion sets
// it. Nothing is written while the role info is absent.
void Module_Union::SetLeague(uint64_t id) {
    const auto player = player::Module_Player::instance();
    if (player && player->roleInfo()) player->roleInfo()->leagueID = id;
}

void Module_Union::SetGuildMark(bool mark) {
    if (auto home = home::Module_Home::instance()) home->UpdateIconState(home::HomeIcons::Guild, mark, 0);
}

// Sorts the stored list in place on each call, highest score first. Nulls go first because the
// comparison reads both entries directly. The caller gets a reference to the member itself, which
// the next ScUnionIntergral empties and refills.
const std::vector<std::shared_ptr<net::PUnionIntegralInfo>>& Module_Union::UnionInterList() {
    std::erase(m_interList, nullptr);
    ExchangeSort(m_interList, [](const auto& j, const auto& i) { return i->intergl < j->intergl; });
    return m_interList;
}

std::vector<std::shared_ptr<Sentiment>> Module_Union::m_UnionSentiment() {
    return boot::ConfigManager::GetAll<Sentiment>();
}

// A non-null result has a non-null info, and callers rely on this when they read
// member->info->name without a check. The pointer is shared with m_players, so a write through it
// changes the list entry.
std::shared_ptr<net::PUnionPlayer> Module_Union::GetUnionPlayer(uint64_t roleId) const {
    for (const auto& p : m_players)
        if (p && p->info && p->info->roleId == roleId) return p;
    return nullptr;
}

// Only looks up an index and changes nothing. The result is -1 when no entry carries the id, and
// the last match when several do. An index of 0 or more points at a non-null entry, so the caller
// may use it directly.
int32_t Module_Union::UpdateInfo(int64_t id, const std::vector<std::shared_ptr<net::PRefreshInfo>>& list) {
    int32_t found = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->refreshinfo && list[i]->refreshinfo->id == id) found = static_cast<int32_t>(i);
    return found;
}

std::vector<int64_t> Module_Union::ChangeApplyList() const {
    std::vector<int64_t> ids;
    for (const auto& a : m_apply)
        if (a) ids.push_back(static_cast<int64_t>(a->roleId));
    return ids;
}

// Levels 1 to 5 map to text keys 90001 to 90005, so level 3 reads 90003. Other levels give an
// empty string.
std::string Module_Union::SetUnionLevelTxt(int32_t level) {
    if (level < 1 || level > 5) return {};
    return ConfigText::GetDefalutString(90000 + level, 0);
}

// Puts online members before offline ones, whatever their sentiment, and sorts each part by
// itself. Online 10, offline 500 and online 40 come out as 40, 10, 500. Null entries are dropped,
// and a member without info counts as offline. The new list shares its member objects with the old
// one.
Module_Union::PlayerList Module_Union::ListSort(const PlayerList& list) {
    PlayerList online, offline;
    for (const auto& p : list) {
        if (!p) continue;
        (p->info && p->info->state != 0 ? online : offline).push_back(p);
    }
    SentimentSort(online);
    SentimentSort(offline);
    online.insert(online.end(), offline.begin(), offline.end());
    return online;
}

// Higher sentiment goes first, and a tie is settled by the higher level: (50, level 3), (50, level
// 8), (70, level 1) becomes 70, then level 8, then level 3. The rule receives the later element as
// its first argument.
void Module_Union::SentimentSort(PlayerList& list) {
    ExchangeSort(list, [](const auto& j, const auto& i) {
        return SentimentOf(i) < SentimentOf(j) || (SentimentOf(i) == SentimentOf(j) && LevelOf(i) < LevelOf(j));
    });
}

void Module_Union::LevelSort(PlayerList& list) {
    ExchangeSort(list, [](const auto& j, const auto& i) { return LevelOf(i) < LevelOf(j); });
}

// ---- requests ----

void Module_Union::RequestUnionInfo() { Send(Make<net::CsUnionInfo>()); }

// Clears the guild icon's mark as well as asking for the number of tries. LeaveUnion counts on
// both effects.
void Module_Union::GetApplyTimes() {
    SetGuildMark(false);
    Send(Make<net::CsUnionApplyTimes>());
}

void Module_Union::RefreshUnionList() { Send(Make<net::CsUnionRefresh>()); }

void Module_Union::CreateUnion(const std::string& name) {
    auto m = Make<net::CsUnionCreate>();
    m->name = name;
    Send(m);
}

void Module_Union::AddUnion(int8_t type, int64_t unionid) {
    auto m = Make<net::CsUnionAdd>();
    m->unionid = unionid;
    m->type = type;
    Send(m);
    // The application is recorded before the server answers. An id of 0 names no single guild and
    // is not recorded, and an id already listed is not added twice. A refusal in ScUnionAdd takes
    // the id out again.
    if (unionid != 0 && std::find(ApplyUnionList.begin(), ApplyUnionList.end(), unionid) == ApplyUnionList.end())
        ApplyUnionList.push_back(unionid);
    // The try is used up at once and the count stops at 0. A refusal gives one back.
    if (m_lossTimes > 0) --m_lossTimes;
}

void Module_Union::SelectUnion(const std::string& name, int8_t type) {
    auto m = Make<net::CsUnionSelect>();
    m->name = name;
    m->type = type;
    Send(m);
    ApplyUnionList.clear();
}

void Module_Union::GetAllUnionApply() {
    // Emptied before asking, because ScUnionApplyNotice only adds applicants it does not know yet.
    // Without this, applications already settled elsewhere would stay in the list.
    m_apply.clear();
    Send(Make<net::CsUnionApplyNotice>());
}

void Module_Union::SloveApply(int8_t type, const std::vector<int64_t>& ids) {
    auto m = Make<net::CsUnionApplySolve>();
    m->type = type;
    m->playerid = ids;
    Send(m);
    // Type 2 is settled locally without waiting: the first id leaves the list and the result event
    // goes out now. For the other types the list changes when ScUnionApplySolve arrives.
    if (type != 2) return;
    if (!ids.empty())
        std::erase_if(m_apply, [&](const auto& a) { return a && static_cast<int64_t>(a->roleId) == ids.front(); });
    DispatchModuleEvent(EventUnionApplySolveResult);
}

void Module_Union::ChangeTitle(int64_t playerid, int8_t title) {
    auto m = Make<net::CsUnionTitleChange>();
    m->title = title;
    m->playerid = playerid;
    Send(m);
}

void Module_Union::KickedPlayer(int64_t id) {
    auto m = Make<net::CsUnionKicked>();
    m->playerid = id;
    Send(m);
}

void Module_Union::ExitUnion() { Send(Make<net::CsUnionExit>()); }

// The stored limits stay as they are here. ScUnionLevelSet writes them once the server has
// accepted the values.
void Module_Union::SetUnionLevel(int32_t minLevel, int8_t open, int32_t automaticLevel) {
    auto m = Make<net::CsUnionLevelSet>();
    m->minlevel = minLevel;
    m->automaticlevel = automaticLevel;
    m->isopen = open;
    Send(m);
}

// The stored text is not touched here, nor by the direct answer ScUnionNoticeChange, which only
// shows a message. ScUnionNoticeBechange brings the new text.
void Module_Union::ChangeUnionNotice(const std::string& notice) {
    auto m = Make<net::CsUnionNoticeChange>();
    m->notice = notice;
    Send(m);
}

void Module_Union::GetNewSentiment() { Send(Make<net::CsUnionSentimentChange>()); }
void Module_Union::DissolutionUnion() { Send(Make<net::CsUnionDissolution>()); }
void Module_Union::GetSelfIntergel() { Send(Make<net::CsUnionSelfIntergral>()); }
void Module_Union::GetAllIntergel() { Send(Make<net::CsUnionIntergral>()); }

// ---- notices ----

void Module_Union::SetUnionNotice(UnionNoticeType type, const std::string& str) {
    // Stores the type and the raw argument rather than the finished sentence, so that SetAllNotice
    // can build the sentence again later.
    auto n = Make<net::PUnionNotice>();
    n->type = static_cast<int32_t>(type);
    n->str = str;
    m_notices.push_back(n);
}

// The type's numeric value is the line index in text group 160, so the order of UnionNoticeType
// and the lines of that group have to agree. The argument fills the placeholder in that line.
void Module_Union::SetNoticeType(UnionNoticeType type, const std::string& str) {
    SetNotice(util::Util::Format(ConfigText::GetDefalutString(160, static_cast<int32_t>(type)), str));
}

// An empty text, such as one from a missing line, reaches neither the chat nor the listeners.
void Module_Union::SetNotice(const std::string& txt) {
    if (txt.empty()) return;
    if (auto chat = chat::Module_Chat::instance()) chat->AddChatList(txt, m_addChat);
    DispatchModuleEvent(EventUnionSysUpdate, txt);
}

void Module_Union::SetAllNotice() {
    // Lowered for the replay only, so the chat can tell stored notices from fresh ones. It has to
    // be raised again at the end, or later notices would be passed on as replayed ones.
    m_addChat = false;
    const auto stored = m_notices;  // a listener may add notices
    for (const auto& n : stored)
        if (n) SetNoticeType(static_cast<UnionNoticeType>(n->type), n->str);
    m_addChat = true;
}

void Module_Union::Notice(UnionNoticeType type, const std::string& str) {
    // Stored before it is shown, so a listener to the update event already finds the notice in
    // m_notices.
    SetUnionNotice(type, str);
    SetNoticeType(type, str);
}

void Module_Union::EnqueueNotices(const std::vector<std::shared_ptr<net::PUnionNotice>>& notices) {
    // Walks the packet backwards: a list n3, n2, n1 is stored as n1, n2, n3. Notice appends new
    // entries at the back, so both kinds end up in one running order.
    for (auto it = notices.rbegin(); it != notices.rend(); ++it)
        if (*it) m_notices.push_back((*it)->Clone());
}

// ---- entering and leaving ----

void Module_Union::LoadUnion(const std::shared_ptr<net::PUnionInfo>& base,
                             const std::shared_ptr<net::PUnionDetailInfo>& detail,
                             const std::shared_ptr<net::PPlayerOnlyInfo>& only,
                             const std::vector<std::shared_ptr<net::PPlayerHurt>>& hurts, bool sort) {
    // Replaces members, ranking, base info and boss data in one go. The base info must not be
    // null, which the callers check first, while the detail and personal info may be null and then
    // leave their fields empty or 0. Everything is cloned, so later edits here do not reach into
    // the packet.
    m_players.clear();
    m_hurts.clear();
    m_unionBaseInfo = base->Clone();
    m_expend = detail ? detail->expendsentiment : 0;
    m_bossInfo = detail && detail->bossinfo ? detail->bossinfo->Clone() : nullptr;
    m_bossSet = detail && detail->bossset ? detail->bossset->Clone() : nullptr;
    m_only = only ? only->Clone() : nullptr;
    for (const auto& h : hurts)
        if (h) m_hurts.push_back(h->Clone());
    if (sort) SortHurt();
    if (detail)
        for (const auto& p : detail->player)
            if (p) m_players.push_back(p->Clone());
    // ListSort also orders the clones just made, so this has to come after the loop above has
    // filled the list.
    if (sort) m_players = ListSort(m_players);
}

void Module_Union::_Packet(net::ScUnionInfo& p) {
    if (!p.baseinfo || !p.detailinfo) {
        core::Logger::LogError("no union but want get");
        return;
    }
    m_notices.clear();
    LoadUnion(p.baseinfo, p.detailinfo, p.onlyinfo, p.allhurt, true);
    // The player's own title is not sent separately, so it is read from the member entry with the
    // own role id. If no entry matches, m_inUnion keeps its former value.
    const uint64_t own = OwnRoleId();
    for (const auto& member : p.detailinfo->player) {
        if (!member || !member->info || member->info->roleId != own) continue;
        m_inUnion = member->title;
        // Titles 0 and 1 are the ones that handle applications, and ScUnionApplyNotice ignores the
        // list for others. The title is therefore set before the request goes out.
        if (m_inUnion == 0 || m_inUnion == 1) GetAllUnionApply();
        break;
    }
    EnqueueNotices(p.notice);
    // Needs the m_only and m_bossInfo that LoadUnion has just stored. It also looks up m_stage,
    // whose health SyncStage copies below, so these three steps keep this order.
    BossConfigInfo();
    SetUnionHint();
    // All three stamps use the clock that BossLossTime reads, so seconds passed can be worked out
    // from them later.
    m_bossCloseTime = m_killTime = m_openScenceTime = engine::Time::realtimeSinceStartup();
    SyncStage();
}

void Module_Union::_Packet(net::ScUnionCreate& p) {
    if (p.result != 0) {
        if (p.result >= 1 && p.result <= 6) Toast(129 + p.result);
        return;
    }
    ApplyUnionList.clear();
    if (!p.baseinfo) {
        core::Logger::LogError(" create union but no info");
        return;
    }
    SetLeague(static_cast<uint64_t>(p.baseinfo->id));
    // The founder starts with title 0, the president's title, and does not need to be looked up in
    // the member list.
    m_inUnion = 0;
    LoadUnion(p.baseinfo, p.detailinfo, p.onlyinfo, p.allhurt, false);
    BossConfigInfo();
    m_openScenceTime = m_bossCloseTime = engine::Time::realtimeSinceStartup();
    SyncStage();
    DispatchModuleEvent(EventCreateUnionSucced);
}

void Module_Union::_Packet(net::ScUnionAdd& p) {
    if (p.result != 0) {
        switch (p.result) {
            case 1: Toast(130); break;
            case 2: Toast(60); break;
            case 3: Toast(186); break;
            case 5: Toast(195); break;
            default: Toast(136); break;
        }
        // Undoes what AddUnion did in advance: the try comes back and the guild leaves the list of
        // pending applications.
        ++m_lossTimes;
        std::erase(ApplyUnionList, p.unionid);
        const int32_t inRefresh = UpdateInfo(p.unionid, m_refrshList);
        const int32_t inSelect = UpdateInfo(p.unionid, selectUnionList);
        // The same guild can stand in both the offered list and the search result, so its state is
        // reset in each. The event passes both indexes on, with -1 for a list that does not hold
        // the guild.
        if (inRefresh >= 0) m_refrshList[static_cast<std::size_t>(inRefresh)]->state = 0;
        if (inSelect >= 0) selectUnionList[static_cast<std::size_t>(inSelect)]->state = 0;
        DispatchModuleEvent(EventAddUnionFailed, p.unionid, inRefresh, inSelect);
        return;
    }
    ApplyUnionList.clear();
    if (!p.baseinfo) {
        core::Logger::LogError(" add union but no info");
        return;
    }
    SetLeague(static_cast<uint64_t>(p.baseinfo->id));
    // Someone who joins gets title 2, the one that does not handle applications.
    m_inUnion = 2;
    LoadUnion(p.baseinfo, p.detailinfo, p.onlyinfo, p.allhurt, true);
    // The old notices go first, then the packet's are stored, and only then does SetAllNotice
    // replay them, since it shows just what m_notices holds.
    m_notices.clear();
    EnqueueNotices(p.notice);
    SetAllNotice();
    BossConfigInfo();
    m_bossCloseTime = m_openScenceTime = engine::Time::realtimeSinceStartup();
    SyncStage();
    DispatchModuleEvent(EventAddUnionSucced);
}

void Module_Union::_Packet(net::ScUnionRefresh& p) {
    ApplyUnionList.clear();
    m_refrshList.clear();
    for (const auto& r : p.refreshinfo)
        if (r) m_refrshList.push_back(r->Clone());
    DispatchModuleEvent(EventRefreshUnionList);
}

void Module_Union::_Packet(net::ScUnionSelect& p) {
    selectUnionList.clear();
    for (const auto& r : p.baseinfo)
        if (r) selectUnionList.push_back(r->Clone());
    // Raised before the friend window is considered, so other listeners get the result whether or
    // not that window is open.
    DispatchModuleEvent(EventSelectUnionResult, p.result);
    // The friend window offers to join the union found.
    const auto friends = ui::Window::GetOpenedWindow("window_friend");
    if (!friends || !friends->actived()) return;
    if (p.result != 0) return Toast(196);
    if (selectUnionList.empty() || !selectUnionList.front()->refreshinfo) return;
    const auto found = selectUnionList.front()->refreshinfo;
    const int64_t id = found->id;
    // The callback keeps only the id, not the list entry, because a later search may replace
    // selectUnionList before the player confirms.
    ui::Window_Alert::ShowAlertDefalut(util::Util::Format(ConfigText::GetDefalutString(248, 3), found->unionname),
                                       [this, id] { AddUnion(0, id); });
}

void Module_Union::_Packet(net::ScUnionApplyTimes& p) { m_lossTimes = p.times; }

void Module_Union::_Packet(net::ScUnionApplyNotice& p) {
    // A list that arrives after the player has lost title 0 or 1 is ignored, so m_apply is not
    // filled for someone who can't answer it.
    if (m_inUnion != 0 && m_inUnion != 1) return;
    for (const auto& a : p.playerinfo) {
        if (!a) continue;
        // Matches by role id, so an applicant who is sent twice appears only once. Existing
        // entries are neither updated nor removed here.
        const bool known =
            std::any_of(m_apply.begin(), m_apply.end(), [&](const auto& x) { return x && x->roleId == a->roleId; });
        if (!known) m_apply.push_back(a->Clone());
    }
    DispatchModuleEvent(EventUnionApplyNotice);
}

void Module_Union::_Packet(net::ScUnionApplySolve& p) {
    // As an unsigned byte, a negative code becomes large: -1 turns into 255 and takes the refusal
    // branch below instead of passing as less than 1.
    const auto result = static_cast<uint8_t>(p.result);
    if (result > 1) return Toast(kApplicationsNotAnswered);
    // An applicant not taken (the union full) has a sentence of its own: 130 tells a founder of its own union.
    if (result == 1 && p.type >= 0 && p.type <= 3) Toast(p.type == 0 || p.type == 2 ? kApplicantNotTaken : 209);
    if (p.playerid.empty()) {
        core::Logger::LogError("agree id is null ");
        return;
    }
    const int64_t first = p.playerid.front();
    // Type 0 settles one applicant, while 1 and 3 empty the whole list. This happens for result 1
    // as well as 0; only the success message depends on the result. Type 2 was already taken out
    // by SloveApply, so just the event follows.
    switch (p.type) {
        case 0:
            if (result == 0) Toast(137);
            std::erase_if(m_apply, [&](const auto& a) { return a && static_cast<int64_t>(a->roleId) == first; });
            break;
        case 1:
            if (result == 0) Module_Global::ShowMessage(std::to_string(p.num) + ConfigText::GetDefalutString(242, 138));
            m_apply.clear();
            break;
        case 3: m_apply.clear(); break;
        default: break;
    }
    DispatchModuleEvent(EventUnionApplySolveResult);
}

void Module_Union::_Packet(net::ScUnionApplyOverdue& p) {
    // The server names the applicant by its role id, as every other application message does.
    const auto it = std::find_if(m_apply.begin(), m_apply.end(),
                                 [&](const auto& a) { return a && static_cast<int64_t>(a->roleId) == p.playerid; });
    if (it == m_apply.end()) return;
    // Copied before the erase, which invalidates the iterator and could release the entry. The
    // listeners still need the object.
    const auto removed = *it;
    m_apply.erase(it);
    DispatchModuleEvent(EventUnionApplyOverdue, std::static_pointer_cast<net::PacketObject>(removed));
}

void Module_Union::_Packet(net::ScUnionTitleChange& p) {
    if (p.result != 0) {
        if (p.result >= 1 && p.result <= 4) Toast(204 + p.result);
        return;
    }
    Toast(139);
    const auto member = GetUnionPlayer(static_cast<uint64_t>(p.playerid));
    if (!member) return;
    member->title = p.title;
    // Title 0 makes this member the president, so the name in the base info has to follow, or it
    // would still show the predecessor.
    if (p.title == 0) {
        if (!m_unionBaseInfo) return;
        m_unionBaseInfo->presidentname = member->info->name;
    }
    DispatchModuleEvent(EventUnionChangeTitle, p.playerid, p.title);
}

void Module_Union::_Packet(net::ScPlayerTitleChange& p) {
    const auto roleId = static_cast<uint64_t>(p.roleid);
    const auto member = GetUnionPlayer(roleId);
    if (!member) return;
    for (const auto& m : m_players)
        if (m && m->info && m->info->roleId == roleId) m->title = p.title;
    if (p.title == 0) {
        if (!m_unionBaseInfo) return;
        m_unionBaseInfo->presidentname = member->info->name;
    }
    // Only a change of the own role changes the own title.
    if (roleId == OwnRoleId()) {
        // With title 0 or 1 the applications are fetched anew. Dropping to title 2 empties them,
        // since the player no longer handles them.
        if (p.title == 0 || p.title == 1) {
            GetAllUnionApply();
            m_inUnion = p.title;
        } else if (p.title == 2) {
            m_apply.clear();
            m_inUnion = 2;
        }
    }
    DispatchModuleEvent(EventPlayerTitleBeChange, p.title, p.roleid);
    // Adds the title to the first enumerator: 0 gives TitlePresident, 1 the next and 2 the one
    // after. These three enumerators must stay consecutive and in title order.
    if (p.title >= 0 && p.title <= 2)
        Notice(static_cast<UnionNoticeType>(static_cast<int32_t>(UnionNoticeType::TitlePresident) + p.title),
               member->info->name);
}

void Module_Union::_Packet(net::ScPlayerSentimentChange& p) {
    const auto member = GetUnionPlayer(static_cast<uint64_t>(p.playerid));
    if (!member) return;
    member->sentiment = p.sentiment;  // popularity is kept in full
    // Sentiment is a sort key, so the list is ordered again after the change.
    m_players = ListSort(m_players);
}

// Only reports the outcome to the one who asked. The member list is changed by ScUnionBeExit.
void Module_Union::_Packet(net::ScUnionKicked& p) {
    if (p.result != 0) return Toast(144);
    Toast(143);
    DispatchModuleEvent(EventUnionRemoveSucced);
}

void Module_Union::RemoveLateInfo(uint64_t roleId) {
    const auto chat = chat::Module_Chat::instance();
    const auto friends = chat::Module_Friend::instance();
    // Friends keep their chat history even when they are no longer guild mates. Without a friend
    // module nobody counts as a friend.
    const auto isFriend = [&](uint64_t id) {
        if (!friends) return false;
        const auto& list = friends->FriendList();
        return std::any_of(list.begin(), list.end(), [id](const auto& f) { return f && f->roleId == id; });
    };
    const auto forget = [&](uint64_t id) {
        if (!chat || isFriend(id)) return;
        std::erase(chat->past_mes, id);
        std::erase_if(chat->late_ListAllInfo, [id](const auto& p) { return p && p->roleId == id; });
    };
    const uint64_t own = OwnRoleId();
    // For another role only that person's private chat is forgotten. For the own role it is that
    // of each fellow member, which is read from m_players, so the call has to come before
    // LeaveUnion empties that list.
    if (roleId != own) {
        forget(roleId);
    } else {
        for (const auto& m : m_players)
            if (m && m->info && m->info->roleId != own) forget(m->info->roleId);
    }
    // Worked out again from what is left: the mark stays while there are unread chats, friend
    // requests or friend points, and goes out when the removal above took the last reason.
    const bool mark = (chat && !chat->past_mes.empty()) ||
                      (friends && (!friends->apply_playerList.empty() || !friends->AllFriendPoint.empty()));
    if (auto home = home::Module_Home::instance()) home->UpdateIconState(home::HomeIcons::Friend, mark, 0);
}

void Module_Union::LeaveUnion(bool clearHurts) {
    // Overwrites the title, so a caller that reports the former one in its event has to read it
    // beforehand.
    m_inUnion = -1;
    m_unionBaseInfo.reset();
    m_expend = 0;
    m_players.clear();
    m_apply.clear();
    m_notices.clear();
    if (auto chat = chat::Module_Chat::instance()) chat->m_unionChat.clear();
    SetLeague(0);
    // Also clears the mark on the guild icon, then asks for the tries left, which matter again now
    // that the player may apply.
    GetApplyTimes();
    if (clearHurts) m_hurts.clear();
}

void Module_Union::_Packet(net::ScUnionBeExit& p) {
    // Zero is also what OwnRoleId returns without a player, so this check keeps such a packet from
    // being taken for the player's own removal.
    if (p.roleid == 0) {
        core::Logger::LogError("id is 0");
        return;
    }
    const auto roleId = static_cast<uint64_t>(p.roleid);
    if (roleId == OwnRoleId()) {
        RemoveLateInfo(roleId);
        const int32_t before = m_inUnion;
        LeaveUnion(false);
        m_inOtherPalne = false;
        // The first value tells the listener how the player left: 0 when put out, as here, and 1
        // after an own request in ScUnionExit. The second is the title held before.
        DispatchModuleEvent(EventUnionExit, int32_t{0}, before);
        return;
    }
    RemoveLateInfo(roleId);
    const auto member = GetUnionPlayer(roleId);
    if (!member) return;
    const std::string name = member->info->name;
    std::erase(m_players, member);
    // The head count is kept by hand beside the list, so each removal has to lower it too.
    if (m_unionBaseInfo) --m_unionBaseInfo->playernum;
    Notice(UnionNoticeType::Remove, name);
    DispatchModuleEvent(EventPlayerExit, roleId);  // the member who left
}

void Module_Union::_Packet(net::ScUnionExit& p) {
    if (p.result != 0) return Toast(142);
    Toast(141);
    const int32_t before = m_inUnion;
    LeaveUnion(true);
    m_inOtherPalne = false;
    DispatchModuleEvent(EventUnionExit, int32_t{1}, before);
}

void Module_Union::_Packet(net::ScUnionDissolution& p) {
    if (p.result != 0) return Toast(149);
    LeaveUnion(false);
    DispatchModuleEvent(EventUnionDissolution);
}

void Module_Union::_Packet(net::ScUnionLevelSet& p) {
    if (p.result == 0) {
        // The limits are taken from the answer, not from what was sent, and only if the guild is
        // still loaded.
        if (m_unionBaseInfo) {
            m_unionBaseInfo->minlevel = p.minlevel;
            m_unionBaseInfo->automaticlevel = p.automaticlevel;
            m_unionBaseInfo->automatic = p.isopen;
        }
        Toast(145);
        DispatchModuleEvent(EventUnionMinLevel);
    } else if (p.result == 1) {
        Module_Global::ShowMessage(util::Util::Format(ConfigText::GetDefalutString(242, 191), p.minlevel));
    } else {
        Toast(146);
    }
}

void Module_Union::_Packet(net::ScUnionNoticeChange& p) { Toast(p.result == 0 ? 147 : 148); }

void Module_Union::_Packet(net::ScUnionNoticeBechange& p) {
    Notice(UnionNoticeType::NoticeChange, "");
    if (m_unionBaseInfo) m_unionBaseInfo->announcentment = p.notice;
    DispatchModuleEvent(EventUnionNoticeChange);
}

void Module_Union::_Packet(net::ScPlayerAutomaticAdd& p) {
    if (!m_unionBaseInfo) {
        core::Logger::LogError(" no guild");
        return;
    }
    std::vector<std::shared_ptr<net::PPlayerHurt>> added;
    std::vector<std::string> names;
    for (const auto& m : p.player) {
        if (!m || !m->info) continue;
        auto h = Make<net::PPlayerHurt>();
        h->roleid = m->info->roleId;
        h->name = m->info->name;
        // A newcomer enters the ranking with 0 damage, so the ranking has a row for them at once.
        // The same row object goes into the event's list and into m_hurts.
        h->hurt = 0;
        added.push_back(h);
        m_hurts.push_back(h);
        m_players.push_back(m->Clone());
        names.push_back(m->info->name);
    }
    SortHurt();
    m_players = ListSort(m_players);
    // Taken from the list itself after ListSort has dropped null entries, so the count matches the
    // members actually held.
    m_unionBaseInfo->playernum = static_cast<int32_t>(m_players.size());
    DispatchModuleEvent(EventPlayerAdd, added);
    for (const auto& name : names) Notice(UnionNoticeType::Add, name);
}

void Module_Union::_Packet(net::ScUnionPlayerExit& p) {
    const auto roleId = static_cast<uint64_t>(p.playerid);
    const auto member = GetUnionPlayer(roleId);
    if (!member) return;
    Notice(UnionNoticeType::Exit, member->info->name);
    std::erase(m_players, member);
    if (m_unionBaseInfo) --m_unionBaseInfo->playernum;
    // The ranking is a separate list keyed by role id, so the member's damage row has to be
    // removed as well.
    const auto hurt =
        std::find_if(m_hurts.begin(), m_hurts.end(), [&](const auto& h) { return h && h->roleid == roleId; });
    if (hurt == m_hurts.end()) return;
    m_hurts.erase(hurt);
    DispatchModuleEvent(EventPlayerExit, roleId);  // the member who left
}

void Module_Union::_Packet(net::ScUnionPlayerLine& p) {
    for (const auto& m : m_players)
        if (m && m->info && static_cast<int64_t>(m->info->roleId) == p.id) m->info->state = p.state;
    // The state decides between the online and the offline part, so a member who logs in or out
    // has to move.
    m_players = ListSort(m_players);
    DispatchModuleEvent(EventUnionPlayerState);
}

void Module_Union::_Packet(net::ScUnionLevelChange& p) {
    if (!m_unionBaseInfo) return;
    // Read before it is overwritten, since the choice of notice needs both levels: 3 to 2 gives
    // LevelDown, 3 to 4 gives LevelUp.
    const int8_t before = m_unionBaseInfo->level;
    m_unionBaseInfo->level = p.level;
    m_unionBaseInfo->sentimentnow = p.sentimentnow;
    DispatchModuleEvent(EventUnionLevelChange);
    Notice(p.level < before ? UnionNoticeType::LevelDown : UnionNoticeType::LevelUp, std::to_string(p.level));
}

void Module_Union::_Packet(net::ScUnionSentimentExpend& p) {
    if (!m_unionBaseInfo) return;
    m_unionBaseInfo->level = p.level;
    m_expend = p.expendsentiment;
    m_unionBaseInfo->sentimentnow = p.sentimentnow;
    DispatchModuleEvent(EventUnionSentimntExpend);
    Notice(UnionNoticeType::PopulaChange, std::to_string(p.expendsentiment));
}

void Module_Union::_Packet(net::ScUnionSentimentChange& p) {
    if (!m_unionBaseInfo) return;
    m_unionBaseInfo->sentimentnow = p.sentimentnow;
    DispatchModuleEvent(EventUnionSentimentUpdate);
}

void Module_Union::SelfInterPlaceholder() {
    // Fills in only when the server sent no own entry and a guild is loaded; a real entry is left
    // alone. The own row then shows the guild with a score of 0.
    if (m_self || !m_unionBaseInfo) return;
    m_self = Make<net::PUnionIntegralInfo>();
    const auto player = player::Module_Player::instance();
    const uint64_t league = player && player->roleInfo() ? player->roleInfo()->leagueID : 0;
    // The league id is 64 bits wide and this field 32, so the low half is kept.
    m_self->unionId = static_cast<int32_t>(static_cast<uint32_t>(league));
    m_self->unionname = m_unionBaseInfo->unionname;
    m_self->intergl = 0;
    m_self->bounty = 0;
}

void Module_Union::_Packet(net::ScUnionSelfIntergral& p) {
    m_self = p.myinteral ? p.myinteral->Clone() : nullptr;
    SelfInterPlaceholder();
    DispatchModuleEvent(EventUnionInterglSelf);
}

void Module_Union::_Packet(net::ScUnionIntergral& p) {
    m_interList.clear();
    for (const auto& i : p.allinteral)
        if (i) m_interList.push_back(i->Clone());
    // The old entry is replaced even when the packet has none, so that the placeholder is built
    // afresh from the current guild rather than a stale score staying on.
    m_self = p.myinteral ? p.myinteral->Clone() : nullptr;
    SelfInterPlaceholder();
    DispatchModuleEvent(EventUnionInterglSelf);
    DispatchModuleEvent(EventUnionInterglAll);
}

// ---- the boss ----

bool Module_Union::m_isUnionBossTask() const { return Fight().m_isUnionBossTask; }
void Module_Union::m_isUnionBossTask(bool on) { Fight().m_isUnionBossTask = on; }
int32_t Module_Union::lastTime() const { return Fight().lastTime; }
bool Module_Union::m_bossOpen() const { return Fight().m_bossOpen; }
bool Module_Union::m_inUnionPve() const { return Fight().m_inUnionPve; }

// The fight object holds plain copies, so it goes stale whenever m_bossInfo or m_stage changes
// until this runs. Missing data is written as 0.
void Module_Union::SyncStage() {
    auto& f = Fight();
    f.bossstate = m_bossInfo ? m_bossInfo->bossstate : 0;
    f.remianblood = m_bossInfo ? m_bossInfo->remianblood : 0;
    f.bossHP = m_stage ? m_stage->bossHP : 0;
}

// Syncs first, so that listeners and the level read the new values. The level is then called
// directly, but only if the current one is a guild boss level.
void Module_Union::BossEvent(const char* name) {
    SyncStage();
    DispatchModuleEvent(name);
    if (auto level = std::dynamic_pointer_cast<stage::Level_PveUnionBoss>(level::Level::current)) level->_ME(name);
}

uint32_t Module_Union::BossLossTime(float stamp) {
    const float passed = engine::Time::realtimeSinceStartup() - stamp;
    // Whole seconds, rounded down: a stamp of 10.0 read at 12.9 gives 2. A stamp ahead of the
    // clock gives 0, since converting a negative float to an unsigned type is undefined.
    return passed > 0 ? static_cast<uint32_t>(passed) : 0u;
}

void Module_Union::OpenBoss() { Send(Make<net::CsUnionBossOpen>()); }

void Module_Union::ChangeBossSet(int8_t type, int8_t matic, const std::vector<int8_t>& openDay, int32_t openTime) {
    auto m = Make<net::CsUnionBossSet>();
    m->type = type;
    m->bossautomatic = matic;
    m->openday = openDay;
    m->opentime = openTime;
    Send(m);
}

void Module_Union::SendMyAttack(int32_t attack) {
    auto m = Make<net::CsUnionBossHurt>();
    m->myhurt = attack;
    Send(m);
}

void Module_Union::SendGetHurtSort() { Send(Make<net::CsBossHurtSort>()); }

void Module_Union::EnterBoss() {
    // Has to be set before the request, because ScUnionBossKill starts the stage only while this
    // flag is on.
    m_isUnionBossTask(true);
    Fight().lastTime = 0;
    auto m = Make<net::CsUnionBossKill>();
    m->bossid = m_bossInfo ? m_bossInfo->bossid : 0;
    Send(m);
}

void Module_Union::GetBoxReward(int32_t boxId) {
    auto m = Make<net::CsBossBoxGet>();
    m->id = boxId;
    Send(m);
}

void Module_Union::SendGetEnd(int32_t overState) {
    using State = level::battle::PVEOverState;
    // A death of the role sends no result and leaves m_thisHurt alone.
    if (overState == static_cast<int32_t>(State::RoleDead)) return;
    const auto pve = stage::Module_PVE::instance();
    if (!pve) return;
    // Kept until the answer, because ScUnionBossOver adds this damage to the player's total and
    // reads it from here.
    m_thisHurt = static_cast<int32_t>(pve->GetPveGameData(stage::EnumPVEDataType::Attack));
    auto m = Make<net::CsUnionBossOver>();
    m->overdata = pve->GetPveDatas();
    m->overState = static_cast<int8_t>(overState);
    // Set before sending, so the wait is on record by the time an answer can come. ScUnionBossOver
    // and ResetState end it.
    m_awaitedEnd.emplace();
    Send(m);
}

// Rebuilds the boxes in layers, each overriding the one before: first by the boss's blood, then
// boxes already claimed, and last a closed boss, which locks them. It must run again whenever the
// boss, its blood or the claimed ids are replaced. Without personal or boss info the previous
// boxes stay; without a stage row they end up empty.
void Module_Union::BossConfigInfo() {
    if (!m_only || !m_bossInfo) {
        core::Logger::LogError("info is null");
        return;
    }
    m_boxes.clear();
    m_boxState.clear();
    m_stage = boot::ConfigManager::Get<stage::BossStageInfo>(m_bossInfo->bossid);
    if (!m_stage || !m_stage->reward) {
        core::Logger::LogError(" config no this id");
        return;
    }
    for (const int32_t id : *m_stage->reward) {
        const auto box = boot::ConfigManager::Get<BossBoxReward>(id);
        if (!box) {
            core::Logger::LogError(" config no this id");
            continue;
        }
        m_boxes.push_back(box);
        const bool open = BoxReached(m_bossInfo->remianblood, box->condition, m_stage->bossHP);
        m_boxState[id] = open ? EnumActiveState::CanPick : EnumActiveState::NotPick;
    }
    // A claimed box would otherwise show as pickable again, as its blood condition is still met.
    // Ids that match no box of this stage are skipped.
    for (const int32_t id : m_only->rewardid)
        if (const auto it = m_boxState.find(id); it != m_boxState.end()) it->second = EnumActiveState::AlreadPick;
    if (m_bossInfo->bossstate == 0)
        for (const int32_t id : *m_stage->reward) m_boxState[id] = EnumActiveState::NotPick;
}

void Module_Union::SetNewBoss() {
    // Acts only between fights. While the boss is open its id and blood belong to the running
    // fight.
    if (!m_bossInfo || m_bossInfo->bossstate != 0) return;
    // The difficulty chosen in the settings serves directly as the id of the next boss, and
    // thereby as the key of its stage row below.
    if (m_bossSet) m_bossInfo->bossid = m_bossSet->diffculttype;
    if (m_only) std::fill(m_only->rewardid.begin(), m_only->rewardid.end(), 0);
    const auto next = boot::ConfigManager::Get<stage::BossStageInfo>(m_bossInfo->bossid);
    // The new boss starts with the full health of its stage row, or 0 if there is no such row.
    m_bossInfo->remianblood = next ? next->bossHP : 0;
    BossConfigInfo();
    SyncStage();
}

const std::vector<std::shared_ptr<net::PPlayerHurt>>& Module_Union::SortHurt() {
    // The comparison reads both entries directly, so nulls have to go before sorting. The most
    // damage ends up in front.
    std::erase(m_hurts, nullptr);
    ExchangeSort(m_hurts, [](const auto& j, const auto& i) { return i->hurt < j->hurt; });
    return m_hurts;
}

void Module_Union::SetUnionHint() {
    if (!m_bossInfo) return;
    // State 1 lights the mark and 0 clears it; in other states the icon stays as it was.
    if (m_bossInfo->bossstate == 1) SetGuildMark(true);
    else if (m_bossInfo->bossstate == 0) SetGuildMark(false);
}

void Module_Union::_Packet(net::ScUnionBossOpen& p) {
    if (!m_only || !m_bossInfo) {
        core::Logger::LogError("no boss info  but boss open");
        return;
    }
    if (p.result != 0) {
        if (p.result == 1) Toast(176);
        else if (p.result == 2 || p.result == 3) Toast(178);
        else if (p.result == 4) Toast(179);
        return;
    }
    SetGuildMark(true);
    m_bossCloseTime = engine::Time::realtimeSinceStartup();
    // A new fight starts with no damage, no wait and no claimed boxes. This has to precede
    // BossConfigInfo, which reads the claimed ids and would otherwise mark old boxes as picked.
    m_only->hurt = 0;
    m_only->cooltime = 0;
    m_only->rewardid.clear();
    if (p.bossinfo) m_bossInfo = p.bossinfo->Clone();
    BossConfigInfo();
    Notice(UnionNoticeType::BossOpen, "");
    BossEvent(EventUnionBossOpen);
}

void Module_Union::_Packet(net::ScUnionBossSet& p) {
    if (p.result != 0) {
        if (p.result == 1) Toast(176);
        else if (p.result == 2) Toast(175);
        else if (p.result == 3) Toast(202);
        else if (p.result == 4) Toast(203);
        return;
    }
    // The settings may be absent until someone first makes them, so an object is created to
    // receive the values.
    if (!m_bossSet) m_bossSet = Make<net::PBossSet>();
    m_bossSet->diffculttype = p.type;
    m_bossSet->bossautomatic = p.bossautomatic;
    m_bossSet->openday = p.openday;
    m_bossSet->opentime = p.opentime;
    if (p.bossinfo) m_bossInfo = p.bossinfo->Clone();
    BossConfigInfo();
    m_openScenceTime = engine::Time::realtimeSinceStartup();
    SyncStage();
    DispatchModuleEvent(EventBossSetInfoChange);
    // The settings are updated for whoever receives the packet, but only the one who changed them
    // sees the confirmation.
    if (p.roleid == OwnRoleId()) Toast(145);
}

void Module_Union::_Packet(net::ScUnionBossClose& p) {
    if (!m_bossInfo) {
        core::Logger::LogError("no boss info  but boss close");
        return;
    }
    SetGuildMark(false);
    m_hurts.clear();
    for (const auto& h : p.player)
        if (h) m_hurts.push_back(h->Clone());
    SortHurt();
    m_bossInfo->remianblood = p.remiablood;
    m_bossInfo->bossstate = 0;
    m_bossInfo->remaintimes = 1;
    Fight().m_bossOpen = false;
    // A kill at or above the highest difficulty opens the next one. With a top of 3, killing boss
    // 3 raises it to 4, while killing boss 2, or closing boss 3 with blood left, keeps 3.
    if (m_bossSet && m_bossInfo->bossid >= m_bossSet->diffcuttop && p.remiablood <= 0) ++m_bossSet->diffcuttop;
    Notice(UnionNoticeType::BossClose, "");
    BossEvent(EventUnionBossClose);
}

void Module_Union::_Packet(net::ScUnionBossHurt& p) {
    if (!m_bossInfo) return;
    m_bossInfo->remianblood = p.remiablood;
    BossEvent(EventBossHurtChange);
}

void Module_Union::_Packet(net::ScBossRewardOpen& p) {
    for (const int16_t id : p.boxid)
        if (const auto it = m_boxState.find(id); it != m_boxState.end()) it->second = EnumActiveState::CanPick;
    DispatchModuleEvent(EventBossBoxCanGet, p.boxid);
}

void Module_Union::_Packet(net::ScBossHurtSort& p) {
    m_hurts.clear();
    for (const auto& h : p.player)
        if (h) m_hurts.push_back(h->Clone());
    SortHurt();
    DispatchModuleEvent(EventBossSortHurt);
}

void Module_Union::_Packet(net::ScUnionBossKill& p) {
    if (p.result == 0 && m_isUnionBossTask()) {
        EnterBossTask = true;
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->enterStageSucc);
        if (auto pve = stage::Module_PVE::instance())
            pve->OnPVEStart(p.stageid, stage::PVEReOpenPanel::UnionBoss, false);
        return;
    }
    if (p.result >= 1 && p.result <= 4) Toast(197 + p.result);
    else Toast(128);
}

void Module_Union::_Packet(net::ScBossKillCool&) { DispatchModuleEvent(EventBossKillCool); }

void Module_Union::_Packet(net::ScBossBoxGet& p) {
    if (p.result != 0) return Toast(129);
    const bool listed = std::any_of(m_boxes.begin(), m_boxes.end(), [&](const auto& b) { return b && b->ID == p.id; });
    // An unlisted box is only logged. What decides whether the reward goes on is the state entry
    // looked up next.
    if (!listed) core::Logger::LogError("this id info is null");
    const auto it = m_boxState.find(p.id);
    if (it == m_boxState.end()) return;
    it->second = EnumActiveState::AlreadPick;
    // Recorded here too, so that the next BossConfigInfo still finds the box claimed. The search
    // keeps the id from being listed twice.
    if (m_only && std::find(m_only->rewardid.begin(), m_only->rewardid.end(), p.id) == m_only->rewardid.end())
        m_only->rewardid.push_back(p.id);
    std::vector<std::shared_ptr<net::PItem2>> reward;
    for (const auto& r : p.reward)
        if (r) reward.push_back(r->Clone());
    DispatchModuleEvent(EventRewardGetSucced, reward, p.id);
}

void Module_Union::_Packet(net::ScUnionBossOver& p) {
    // The wait ends with any answer, refusals included, so this comes before the result is
    // checked.
    m_awaitedEnd.reset();
    if (p.result != 0) {
        if (p.result >= 1 && p.result <= 3) Toast(124 + p.result);
        return;
    }
    Fight().m_inUnionPve = false;
    Fight().m_bossOpen = false;
    m_killTime = engine::Time::realtimeSinceStartup();
    // With the boss dead there is nothing to wait for, so the wait is 0 whatever the packet says.
    if (m_only) m_only->cooltime = p.remiablood < 1 ? 0 : p.cooltime;
    // If the boss has closed in the meantime, the blood stored by ScUnionBossClose stands and this
    // later answer does not replace it.
    if (m_bossInfo && m_bossInfo->bossstate == 1) m_bossInfo->remianblood = p.remiablood;
    if (m_only) {
        // Added in 64 bits so the sum can't overflow, then capped at the boss's full health: 900
        // plus 300 against a health of 1000 gives 1000. Without a stage row the total is its own
        // cap.
        const int64_t total = static_cast<int64_t>(m_only->hurt) + m_thisHurt;
        const int64_t cap = m_stage ? m_stage->bossHP : total;
        m_only->hurt = static_cast<int32_t>(std::min(total, cap));
    }
    BossEvent(EventUnionBossOver);
}

// ---- life cycle ----

void Module_Union::ResetState() {
    // Shared by both kinds of reset, so state that must not outlive a session belongs here.
    m_awaitedEnd.reset();
    m_self.reset();
    m_unionBaseInfo.reset();
    createUnionInfo.clear();
    m_bossInfo.reset();
    m_bossSet.reset();
    m_stage.reset();
    m_only.reset();
    m_expend = 0;
    selectUnionList.clear();
    m_refrshList.clear();
    m_players.clear();
    m_apply.clear();
    m_notices.clear();
    ApplyUnionList.clear();
    m_hurts.clear();
    m_boxes.clear();
    m_boxState.clear();
    m_addChat = true;
    OpenBossWindow = false;
    EnterBossTask = false;
    // This flag and lastTime live in the shared fight object, not in the module, so clearing the
    // module's own fields would not reach them.
    m_isUnionBossTask(false);
    Fight().lastTime = 0;
    m_inUnion = -1;
}

void Module_Union::OnGameDataReset() {
    core::ModuleOf<Module_Union>::OnGameDataReset();
    ResetState();
}

void Module_Union::PoolReset() {
    core::ModuleOf<Module_Union>::PoolReset();
    ResetState();
    // The values from here on are cleared only by this fuller reset and survive OnGameDataReset.
    m_lossTimes = 0;
    m_inOtherPalne = false;
    m_unionChatID = 0;
    m_interList.clear();
    m_thisHurt = 0;
    m_openScenceTime = m_killTime = m_bossCloseTime = 0;
}

}  // namespace guild
