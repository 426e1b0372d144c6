#include <map>
#include <memory>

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
    // The world ranking: the asking role alone, unranked.
    server.On<net::CsWorldRankInfo>([&server](Client& c, net::CsWorldRankInfo&) {
        auto r = Make<net::ScWorldRankInfo>();
        r->rank = 0;
        r->danLv = kFirstDan;
        r->score = 0;
        if (c.role) {
            auto own = Make<net::PRank>();
            own->roleId = c.role->roleId;
            own->name = c.role->name;
            own->danLv = kFirstDan;
            r->ranks.push_back(own);
        }
        c.Send(*r);
        server.Note("world ranking");
    });
}

}  // namespace devserver
