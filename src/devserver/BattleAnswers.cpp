#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/Answers.h"
#include "devserver/DuelRooms.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The matchmaker's estimated wait in seconds; nobody is paired in ranked matching, so the lobby's matching runs out
// and cancels.
constexpr uint16_t kMatchEstimate = 10;
// A role with no ranked match yet: unranked, in the first dan, no score.
constexpr uint8_t kFirstDan = 1;

// The duel rooms of each running server, for the friend duels accepted.
std::map<const GameServer*, std::weak_ptr<DuelRooms>>& Rooms() {
    static std::map<const GameServer*, std::weak_ptr<DuelRooms>> rooms;
    return rooms;
}

constexpr const char* kScoreKey = "rank.score";
constexpr int64_t kMaxScore = 1'000'000;

uint32_t RankScore(GameServer& server, const Client& c) {
    const auto text = server.store().LoadState(c.role->roleId, kScoreKey);
    const auto score = text ? GmNumber(*text, 0, kMaxScore) : std::nullopt;
    if (text && !score) server.Note("stored ranking score '" + *text + "' does not read: none");
    return static_cast<uint32_t>(score.value_or(0));
}

void SendWorldRank(GameServer& server, Client& c) {
    auto r = Make<net::ScWorldRankInfo>();
    r->rank = 0;
    r->danLv = kFirstDan;
    r->score = c.role ? RankScore(server, c) : 0;
    if (c.role) {
        auto own = Make<net::PRank>();
        own->roleId = c.role->roleId;
        own->name = c.role->name;
        own->danLv = kFirstDan;
        own->score = r->score;
        r->ranks.push_back(own);
    }
    c.Send(*r);
}

}  // namespace

std::shared_ptr<net::ScMatchInviteSuccess> FriendDuelRoom(GameServer& server, uint64_t inviter, uint64_t invitee) {
    const auto it = Rooms().find(&server);
    const auto rooms = it == Rooms().end() ? nullptr : it->second.lock();
    return rooms ? rooms->PairFriends(inviter, invitee) : nullptr;
}

void RegisterBattleAnswers(GameServer& server) {
    // Free matching pairs two roles into a live duel room; the rooms live as long as the server's handlers.
    const auto rooms = std::make_shared<DuelRooms>(server);
    rooms->Register();
    Rooms()[&server] = rooms;
    server.On<net::CsMatchPvprank>([&server](Client& c, net::CsMatchPvprank&) {
        auto r = Make<net::ScMatchPvprank>();
        r->result = 0;
        r->estimated = kMatchEstimate;
        c.Send(*r);
        server.Note("ranked matching");
    });
    // The world ranking: the asking role alone, unranked, with the score a GM gave it.
    server.On<net::CsWorldRankInfo>([&server](Client& c, net::CsWorldRankInfo&) {
        SendWorldRank(server, c);
        server.Note("world ranking");
    });
    // "rank_score N": ranking score added, told by the world ranking.
    ServeGmCommand(server, "rank_score", [&server](Client& c, const std::vector<std::string>& words) {
        const auto add = words.size() == 2 ? GmNumber(words[1], 1, kMaxScore) : std::nullopt;
        if (!c.role || !add) return false;
        const int64_t score = std::min<int64_t>(RankScore(server, c) + *add, kMaxScore);
        server.store().SaveState(c.role->roleId, kScoreKey, std::to_string(score));
        SendWorldRank(server, c);
        return true;
    });
    // "rank_settlement": nobody is paired in ranked matching, so there is no season whose results could be mailed.
    ServeGmCommand(server, "rank_settlement", [&server](Client& c, const std::vector<std::string>& words) {
        if (!c.role || words.size() != 1) return false;
        server.Note("gm: rank_settlement changes nothing: ranked matching pairs nobody, so no season has results");
        return true;
    });
}

}  // namespace devserver
