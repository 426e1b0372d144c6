/*
 * Sends match, invitation and ranking requests to the game server and turns the answers into
 * cached state and module events. Both announcements of matched players, from matching and from an
 * accepted invitation, go through TakePlayers, which finds the own slot and tells Module_Battle
 * the room's size; a found match then goes on to Module_PVP, which connects. Invitations run as a
 * batch: FriendFree sets a counter, refusals lower it, and zero ends the batch. The ranking
 * handlers share m_rankInfo and m_detailRanking, and the small dan and score updates change a
 * standing only once the full answer has filled it.
 */
#include "level/battle/Module_Match.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/RoomSession.h"
#include "net/Session.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group13_World.h"
#include "util/TimeDate.h"

namespace level::battle {

namespace {

// M must be named at the call: _Packet is overloaded, and the explicit message type picks the one
// overload to register.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Match::*method)(M&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// The invitation time as text that reads back to the second, independent of any culture.
std::string TimeText(const util::DateTime& t) {
    // A date with a four-digit year takes 19 characters and the terminator, so 32 bytes suffice;
    // snprintf would cut a longer text rather than overrun.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// The reverse of TimeText. The final %c catches anything after the seconds: "2024-01-05 03:04:05"
// converts six fields and passes, the same text with an "x" behind it converts seven and is
// refused, and a text cut short converts fewer than six.
std::optional<util::DateTime> ParseTime(const std::string& text) {
    util::DateTime t;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    // sscanf takes any integer, so stored text with a month of 13 or an hour of -1 is stopped
    // here, before CanInvation computes with it.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    return t;
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Match::PacketHandlers() {
    using M = Module_Match;
    return {HandlerOf<net::ScMatchSingle>(&M::_Packet),        HandlerOf<net::ScMatchPvprank>(&M::_Packet),
            HandlerOf<net::ScMatchInfo>(&M::_Packet),          HandlerOf<net::ScMatchCancel>(&M::_Packet),
            HandlerOf<net::ScMatchInvite>(&M::_Packet),        HandlerOf<net::ScRefuseInvite>(&M::_Packet),
            HandlerOf<net::ScMatchInviteSuccess>(&M::_Packet), HandlerOf<net::ScInviteCancel>(&M::_Packet),
            HandlerOf<net::ScWorldRankInfo>(&M::_Packet),      HandlerOf<net::ScWorldRankUpdate>(&M::_Packet),
            HandlerOf<net::ScRoleRankDan>(&M::_Packet),        HandlerOf<net::ScRoleRankScore>(&M::_Packet)};
}

void Module_Match::OnModuleCreated() {
    timeLimit = RoomServices::defaultTimeLimit();
    m_playerIndex = -1;
    isbaning = true;
}

// m_playerIndex keeps its old value here; GetPlayer still returns null because m_hasPlayers is
// false.
void Module_Match::PoolReset() {
    m_rankInfo.reset();
    m_detailRanking.clear();
    m_players.clear();
    m_hasPlayers = false;
    m_invateCheck.clear();
    m_friendOnline.clear();
    m_remainTime.clear();
    Info_sss.reset();
    isUpDanlv = isMatchRobot = beiInvated = false;
    playerfriend = 0;
    ModuleOf::PoolReset();
}

// Takes over the message: the session gets it, or it is destroyed at once when there is no
// session. The caller is not told which, so a request without a session simply gets no answer.
void Module_Match::SendToGame(std::shared_ptr<net::PacketObject> message) {
    if (auto game = net::Session::instance()) game->Send(std::move(message));
    else message->Destroy();
}

// The check takes no message: it asks RoomSession about the current delivery, so call this only
// from inside a handler. The argument merely names the message in the warning.
bool Module_Match::FromGame(const net::PacketObject& message) {
    if (RoomSession::FromGameSession()) return true;
    core::Logger::LogWarning("Module_Match: message [{0}] did not come from the game server; refused.",
                             message.packetName());
    return false;
}

// ---- matching --------------------------------------------------------------------------

void Module_Match::Match() { SendToGame(net::PacketObject::Create<net::CsMatchSingle>()); }
void Module_Match::SendPvPRankMatch() { SendToGame(net::PacketObject::Create<net::CsMatchPvprank>()); }
void Module_Match::CancleMatch() { SendToGame(net::PacketObject::Create<net::CsMatchCancel>()); }

void Module_Match::_Packet(net::ScMatchSingle& p) {
    core::Logger::LogInfo("Match result: {0}, {1}", p.result, p.estimated);
    // The event's parameter changes meaning with the outcome: the error code on failure, the
    // estimate on success.
    if (p.result != 0) DispatchModuleEvent(EventMatchFailed, p.result);
    else DispatchModuleEvent(EventMatchSuccessed, p.estimated);
}

void Module_Match::_Packet(net::ScMatchPvprank& p) {
    if (p.result != 0) DispatchModuleEvent(EventMatchFailed, p.result);
    else DispatchModuleEvent(EventMatchSuccessed, p.estimated);
    // Results 1 to 4 also show a text, entries 33 to 36: result 3 gives 32 + 3 = 35. Other
    // failures raise only the event above.
    if (p.result >= 1 && p.result <= 4) RoomServices::showText(219, 32 + p.result);
}

// Slots keep the server's order, because the position in the list is the player's room index. A
// null entry therefore stays as a null slot instead of being dropped, which would shift everyone
// behind it. With the own role second of two, m_playerIndex becomes 1 and the battle's room size
// 2; without the own role the index stays -1. The list must not be m_players itself, which is
// cleared first.
void Module_Match::TakePlayers(const std::vector<std::shared_ptr<net::PMatchInfo>>& list) {
    m_players.clear();
    for (const auto& info : list) m_players.push_back(info ? info->Clone() : nullptr);
    m_hasPlayers = true;
    m_playerIndex = -1;
    const uint64_t self = RoomServices::roleId();
    for (std::size_t i = 0; i < m_players.size(); ++i)
        if (m_players[i] && m_players[i]->roleId == self) {
            m_playerIndex = static_cast<int32_t>(i);
            break;
        }
    if (auto battle = Module_Battle::instance()) battle->roomSize(static_cast<int32_t>(m_players.size()));
}

void Module_Match::_Packet(net::ScMatchInfo& p) {
    // It names the host the client connects to: only the game server may send it.
    if (!FromGame(p)) return;
    // The room may be missing from the message; the log then shows an empty host and port 0.
    const std::string host = p.room ? p.room->host : std::string();
    const int32_t port = p.room ? p.room->port : 0;
    // The room key is the room's credential: it stays out of the log.
    core::Logger::LogInfo("Match info: isRobot: {5}, timeLimit: {4}, players: {0}, room: [{1}:{2}, {3}]",
                          p.infoList.size(), host, port, "***", p.timeLimit, p.isRobot);
    isMatchRobot = p.isRobot;
    timeLimit = p.timeLimit;
    // Runs before Connect, so the own index and the battle's room size are set before the new room
    // can send anything.
    TakePlayers(p.infoList);
    core::Logger::LogDetail("Player roomIndex: {0}", m_playerIndex);
    // Passes a null pointer when the message has no room; rejecting that is left to Connect.
    if (auto pvp = Module_PVP::instance()) pvp->Connect(p.room.get());
    DispatchModuleEvent(EventMathchInfo, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_Match::_Packet(net::ScMatchCancel& p) {
    core::Logger::LogInfo("Cancle match: {0}", p.result);
    // A refused cancel changes nothing: the match and its players stay.
    if (p.result != 0) return;
    m_players.clear();
    m_hasPlayers = false;
    isMatchRobot = false;
    DispatchModuleEvent(EventMatchCancle);
}

// ---- invitations -----------------------------------------------------------------------

void Module_Match::FriendFree(const std::vector<uint64_t>& friendcheck) {
    // One answer is awaited per ID, so an ID listed twice counts twice. This overwrites the count
    // of a batch still running.
    playerfriend = static_cast<int32_t>(friendcheck.size());
    for (uint64_t id : friendcheck) {
        auto msg = net::PacketObject::Create<net::CsMatchInvite>();
        msg->targetId = id;
        msg->pvpType = 1;
        SendToGame(msg);
        // The cool-down starts with the sending, whatever the friend answers. The time is written
        // in the form ParseTime reads, under the key CanInvation looks up.
        engine::KeyValueStore::Shared().SetString(InvationKey + std::to_string(id),
                                                  TimeText(util::TimeFunctions::GetServerLocalTime()));
    }
    DispatchModuleEvent(EventInvationSend);
    isbaning = false;
    m_invateCheck.clear();
    // With nobody invited no refusal could ever bring the counter to zero, so the batch ends here.
    // It must come after isbaning is cleared, since Friedreplay sets it again.
    if (friendcheck.empty()) Friedreplay();
}

void Module_Match::Friedreplay() {
    isbaning = true;
    DispatchModuleEvent(EventInvationFailed);
}

void Module_Match::_Packet(net::ScRefuseInvite&) {
    // A refusal outside a batch has nothing to count down.
    if (playerfriend <= 0) return;
    // Only the last refusal ends the batch: with three friends invited the counter goes 3, 2, 1, 0
    // and the failure event is raised once.
    if (--playerfriend == 0) Friedreplay();
}

void Module_Match::_Packet(net::ScMatchInvite& p) {
    // Result 2 counts like a refusal; any other result leaves the counter as it is.
    if (p.result != 2) return;
    if (playerfriend <= 0) return;
    if (--playerfriend == 0) Friedreplay();
}

void Module_Match::_Packet(net::ScMatchInviteSuccess& p) {
    if (!FromGame(p)) return;
    // Kept as a copy so that it outlasts the handler; readers find it in Info_sss until a reset.
    Info_sss = p.Clone();
    RoomServices::addFriendPvpTimes();
    core::Logger::LogInfo("Match info: players: {0}, room: [{1}:{2}, {3}]", p.infoList.size(),
                          p.room ? p.room->host : std::string(), p.room ? static_cast<int32_t>(p.room->port) : 0,
                          "***");
    TakePlayers(p.infoList);
    for (std::size_t i = 0; i < m_players.size(); ++i) {
        const auto& m = m_players[i];
        if (!m) continue;
        core::Logger::LogInfo("index: {2}, role: {1}[{0}],weapon: {3} gun: {4}", m->roleId, m->roleName, i,
                              m->fashion ? m->fashion->weapon : 0, m->fashion ? m->fashion->gun : 0);
    }
    core::Logger::LogDetail("Player roomIndex: {0}", m_playerIndex);
    DispatchModuleEvent(EventInvationsucced, std::static_pointer_cast<net::PacketObject>(p.Clone()));
    isbaning = false;
    isMatchRobot = false;
}

void Module_Match::CancleFriendInvate() { SendToGame(net::PacketObject::Create<net::CsInviteCancel>()); }

void Module_Match::_Packet(net::ScInviteCancel& p) {
    if (p.result != 0) return;
    isbaning = true;
    // With the counter at 0, refusals still arriving for the cancelled batch are ignored and raise
    // no failure event.
    playerfriend = 0;
    DispatchModuleEvent(EventFriendnMatchCancle);
}

// Interval minus the time since the last invitation. With an interval of 60, an invitation 20
// seconds old gives 40 and one 90 seconds old gives -30, which also means free. A friend never
// invited has no stored text and gives 0.
int32_t Module_Match::CanInvation(uint64_t playerId) const {
    const std::string text = engine::KeyValueStore::Shared().GetString(InvationKey + std::to_string(playerId));
    if (text.empty()) return 0;
    const auto then = ParseTime(text);
    if (!then) return 0;  // unreadable: no cool-down
    // Both times come from the server's local clock, so changing the device's time zone does not
    // by itself alter the cool-down.
    const int64_t elapsed = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime()) -
                            util::TimeFunctions::ToEpochSeconds(*then);
    const int64_t left = static_cast<int64_t>(boot::GeneralConfigInfo::defaultConfig()->invateInterval) - elapsed;
    // A stored time far in the past or future could exceed 32 bits; clamping keeps the sign, which
    // is what decides.
    return static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

// Rebuilds the list from copies of the friends whose state is not 0. AllRemainTime works on this
// list, so call this one first.
void Module_Match::OnlineFriend() {
    m_friendOnline.clear();
    for (const auto& f : RoomServices::friendList()) {
        if (!f || f->state == 0) continue;
        auto copy = f->Clone();
        if (!copy) {
            core::Logger::LogError(" error");
            continue;
        }
        m_friendOnline.push_back(copy);
    }
}

// The seconds are a snapshot and do not count down; call again to refresh them.
void Module_Match::AllRemainTime() {
    m_remainTime.clear();
    for (const auto& f : m_friendOnline)
        if (f) m_remainTime[f->roleId] = CanInvation(f->roleId);
}

// Any negative index means the own player. The result is null without players, when the own role
// was not in the list, past the end, or for an empty slot.
std::shared_ptr<net::PMatchInfo> Module_Match::GetPlayer(int32_t index) const {
    if (index < 0) index = m_playerIndex;
    if (index < 0 || !m_hasPlayers || static_cast<std::size_t>(index) >= m_players.size()) return nullptr;
    return m_players[static_cast<std::size_t>(index)];
}

// 255 means not found. The search stops before slot 255, so a real index can never be mistaken for
// it.
uint8_t Module_Match::GetPlayerIndex(uint64_t roleID) const {
    for (std::size_t i = 0; i < m_players.size() && i < 255; ++i)
        if (m_players[i] && m_players[i]->roleId == roleID) return static_cast<uint8_t>(i);
    return 255;
}

// ---- standing and ranking --------------------------------------------------------------

void Module_Match::SendDetailRanking() { SendToGame(net::PacketObject::Create<net::CsWorldRankInfo>()); }

// Listeners get the same event either way: at once from the cached standing, or when the server's
// answer arrives.
void Module_Match::RepareRankData() {
    if (!m_rankInfo) SendDetailRanking();
    else DispatchModuleEvent(EventDetailRankingForRequest);
}

void Module_Match::OnEnterGame() { SendDetailRanking(); }

// Null entries must go before the sort, whose comparison dereferences both sides. Equal ranks keep
// the order the server sent.
void Module_Match::SetRanking(const std::vector<std::shared_ptr<net::PRank>>& ranks) {
    m_detailRanking.clear();
    for (const auto& r : ranks)
        if (r) m_detailRanking.push_back(r->Clone());
    std::stable_sort(m_detailRanking.begin(), m_detailRanking.end(),
                     [](const auto& a, const auto& b) { return a->rank < b->rank; });
}

void Module_Match::_Packet(net::ScWorldRankInfo& p) {
    m_rankInfo = p.Clone();
    SetRanking(p.ranks);
    DispatchModuleEvent(EventDetailRankingForRequest);
}

void Module_Match::_Packet(net::ScWorldRankUpdate& p) {
    // An empty update keeps the ranking already shown instead of wiping it.
    if (p.ranks.empty()) return;
    SetRanking(p.ranks);
    const uint64_t self = RoomServices::roleId();
    const auto it =
        std::find_if(m_detailRanking.begin(), m_detailRanking.end(), [&](const auto& r) { return r->roleId == self; });
    // The own rank changes only if the own role is among the entries sent; otherwise the standing
    // keeps its earlier rank.
    if (it != m_detailRanking.end() && m_rankInfo) m_rankInfo->rank = (*it)->rank;
}

void Module_Match::_Packet(net::ScRoleRankDan& p) {
    if (!m_rankInfo) return;
    // Compare before overwriting: going from 4 to 5 sets the flag, and a second message with 5
    // clears it again.
    isUpDanlv = m_rankInfo->danLv < p.danLv;
    m_rankInfo->danLv = p.danLv;
}

void Module_Match::_Packet(net::ScRoleRankScore& p) {
    if (!m_rankInfo) return;
    m_rankInfo->score = static_cast<uint32_t>(p.score);
}

std::shared_ptr<net::ScWorldRankInfo> Module_Match::RankingTest() {
    auto info = net::PacketObject::Create<net::ScWorldRankInfo>();
    info->rank = 3;
    info->danLv = 5;
    info->score = 1600;
    // Entries run from rank 1 with score 1500 down to rank 100 with score 1401.
    for (int i = 0; i < 100; ++i) {
        auto r = net::PacketObject::Create<net::PRank>();
        r->rank = static_cast<uint16_t>(i + 1);
        r->danLv =
            static_cast<uint8_t>(core::Platform::randomRange.Or(1, 1, 9));  // presentation data: the engine's draw
        r->name = "TestPlayer " + std::to_string(i);
        r->guild = "TestGuild " + std::to_string(i);
        r->score = static_cast<uint32_t>(1500 - i);
        info->ranks.push_back(r);
    }
    return info;
}

void Module_Match::CreatTestForRanking() {
    auto info = RankingTest();
    _Packet(*info);
    // Can be destroyed at once, because the handler keeps only clones of the message and its
    // entries.
    info->Destroy();
}

void Module_Match::OnGameDataReset() {
    m_rankInfo.reset();
    m_detailRanking.clear();
    isUpDanlv = false;
    m_players.clear();
    m_hasPlayers = false;
    Info_sss.reset();
    isbaning = true;
    beiInvated = false;
}

}  // namespace level::battle
