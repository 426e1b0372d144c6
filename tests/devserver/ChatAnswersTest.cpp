// The development server's chat and friends between two players: the world-session handshake, lines relayed with
// the identity the server stamps, lines left for a role offline, the chat served apart on a listener of its own,
// and a friendship from application to removal with its points.
#include <gtest/gtest.h>

#include "ServedGame.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"

namespace devservertest {
namespace {

class ChatAnswersTest : public ServedGame {
protected:
    static int8_t Handshake(Player& p, uint64_t roleId) {
        p.Send<net::CsWorldSession>([&](net::CsWorldSession& m) { m.roleId = roleId; });
        const auto r = p.Next<net::ScWorldSession>();
        return r ? r->code : -1;
    }
    static void World(Player& p, const std::string& content, const std::string& tag) {
        p.Send<net::CsChatRoomMessage>([&](net::CsChatRoomMessage& m) {
            m.tag = tag;
            m.content = content;
        });
    }
};

TEST_F(ChatAnswersTest, APlayersDetailsComeFromTheStoredRoleAndAnUnknownRoleGetsNoAnswer) {
    uint64_t rb = 0;
    {
        Player b(server->port());
        rb = b.Enter(store, "bob");
        ASSERT_TRUE(rb);
        b.Send<net::CsRoleIntroUpdate>([](net::CsRoleIntroUpdate& m) { m.newIntro = "gone fishing"; });
        ASSERT_TRUE(b.Next<net::ScRoleIntroUpdate>());
    }
    Player a(server->port());
    ASSERT_TRUE(a.Enter(store, "alice"));
    for (const uint64_t unknown : {uint64_t{0}, rb + 1000}) {
        a.Send<net::CsRoleDetailView>([&](net::CsRoleDetailView& m) { m.roleId = unknown; });
        EXPECT_FALSE(a.Next<net::ScRoleDetailView>(300ms)) << unknown;
    }
    a.Send<net::CsRoleDetailView>([&](net::CsRoleDetailView& m) { m.roleId = rb; });
    const auto r = a.Next<net::ScRoleDetailView>();
    ASSERT_TRUE(r && r->info);
    EXPECT_EQ(r->info->roleId, rb);
    EXPECT_EQ(r->info->name, "bob");
    EXPECT_EQ(r->info->intro, "gone fishing");
    EXPECT_EQ(r->info->state, 0) << "offline";
}

TEST_F(ChatAnswersTest, TheHandshakeProvesTheConnectionsOwnRoleAndLinesCarryTheServersStamp) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);

    // Not yet accepted: a world line goes nowhere.
    World(a, "early", "alice/0//0/1");
    EXPECT_EQ(Handshake(a, 0), 2);
    EXPECT_EQ(Handshake(a, rb), 2);  // another player's role
    EXPECT_EQ(Handshake(a, ra), 0);
    EXPECT_EQ(Handshake(b, rb), 0);

    // A tag written to pass for someone else is replaced by the sender's own.
    World(a, "hello", "GM/1/staff/99/3");
    const auto line = b.Next<net::ScChatRoomMessage>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->content, "hello");
    EXPECT_EQ(line->sendId, ra);
    EXPECT_EQ(line->tag, "alice/0//0/1");
    EXPECT_FALSE(a.Next<net::ScChatRoomMessage>(300ms));  // not back to the sender

    // Another room does not hear it.
    b.Send<net::CsChatRoomChange>([](net::CsChatRoomChange& m) { m.roomId = 2; });
    const auto moved = b.Next<net::ScChatRoomChange>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->result, 0);
    World(a, "room 1 only", "x/0//0/1");
    EXPECT_FALSE(b.Next<net::ScChatRoomMessage>(300ms));
    b.Send<net::CsChatRoomChange>([](net::CsChatRoomChange& m) { m.roomId = 77; });
    const auto refused = b.Next<net::ScChatRoomChange>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, 1);
}

TEST_F(ChatAnswersTest, AVoiceLineIsEmptyAndOtherLinesAreNot) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);
    ASSERT_EQ(Handshake(a, ra), 0);
    ASSERT_EQ(Handshake(b, rb), 0);
    const struct {
        int8_t type;
        const char* content;
        bool relayed;
    } cases[] = {{2, "", true},  {2, "smuggled text", false}, {1, "face_smile", true}, {1, "", false}, {0, "", false},
                 {3, "x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " '" + c.content + "'");
        a.Send<net::CsChatRoomMessage>([&](net::CsChatRoomMessage& m) {
            m.type = c.type;
            m.tag = "alice/0//0/1";
            m.content = c.content;
        });
        const auto line = b.Next<net::ScChatRoomMessage>(c.relayed ? 2000ms : 300ms);
        ASSERT_EQ(line != nullptr, c.relayed);
        if (line) {
            EXPECT_EQ(line->type, c.type);
        }
    }
}

TEST_F(ChatAnswersTest, LinesLeftForARoleOfflineComeOnceAfterItsHistoryTheLatestHundredKept) {
    uint64_t rb = 0;
    {
        Player b(server->port());
        rb = b.Enter(store, "bob");
        ASSERT_TRUE(rb);
        b.Send<net::CsLogout>([](net::CsLogout&) {});
        ASSERT_TRUE(b.Next<net::ScLogout>());
    }
    Player a(server->port());
    const uint64_t ra = a.Enter(store, "alice");
    ASSERT_TRUE(ra);
    ASSERT_EQ(Handshake(a, ra), 0);
    constexpr int kLeft = 100;  // the server keeps this many left lines per role
    for (int n = 0; n <= kLeft; ++n)
        a.Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
            m.recvId = rb;
            m.tag = "0";
            m.content = "line " + std::to_string(n);
        });
    // The sender's own history has every line, as read.
    a.Send<net::CsChatAllMessage>([](net::CsChatAllMessage&) {});
    const auto own = a.Next<net::ScChatAllMessage>();
    ASSERT_TRUE(own);
    ASSERT_EQ(own->messages.size(), std::size_t{kLeft + 1});
    EXPECT_FALSE(own->messages.back()->leave);

    Player b(server->port());
    ASSERT_TRUE(b.EnterAgain(store, "bob"));
    ASSERT_EQ(Handshake(b, rb), 0);
    const auto history = [&] {
        b.Send<net::CsChatAllMessage>([](net::CsChatAllMessage&) {});
        return b.Next<net::ScChatAllMessage>();
    };
    // The history first, without them: the client rebuilds its private lines from it.
    const auto first = history();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->messages.empty());
    const auto left = b.Next<net::ScChatLeaveMessage>();
    ASSERT_TRUE(left);
    ASSERT_EQ(left->messages.size(), std::size_t{kLeft}) << "the oldest line went";
    EXPECT_EQ(left->messages.front()->content, "line 1");
    EXPECT_EQ(left->messages.back()->content, "line 100");
    EXPECT_EQ(left->messages.front()->from, ra);
    EXPECT_EQ(left->messages.front()->to, rb);
    EXPECT_TRUE(left->messages.front()->leave);
    // Handed over once: the next history has them as lines read, and no left lines follow.
    const auto second = history();
    ASSERT_TRUE(second && second->messages.size() == std::size_t{kLeft});
    EXPECT_FALSE(second->messages.front()->leave);
    EXPECT_FALSE(b.Next<net::ScChatLeaveMessage>(300ms));
    // The sender is the recent contact.
    b.Send<net::CsChatRecent>([](net::CsChatRecent&) {});
    const auto recent = b.Next<net::ScChatRecent>();
    ASSERT_TRUE(recent && recent->recentList.size() == 1u);
    EXPECT_EQ(recent->recentList[0]->name, "alice");
}

TEST_F(ChatAnswersTest, AChatConnectionApartSpeaksOnlyForARoleInTheGameAndOnlyChat) {
    ASSERT_TRUE(server->ServeChatApart());
    ASSERT_NE(server->chatPort(), 0);
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(Handshake(a, ra), 2) << "the game connection does not serve the chat apart";

    Player la(server->chatPort()), lb(server->chatPort()), stranger(server->chatPort());
    // Nothing of the game is taken on a chat connection.
    la.Send<net::CsLogin>([&](net::CsLogin& m) {
        m.accId = a.accountId;
        m.tick = store.IssueTicket(a.accountId);
    });
    EXPECT_FALSE(la.Next<net::ScLogin>(300ms));
    EXPECT_EQ(Handshake(la, 0), 2);
    EXPECT_EQ(Handshake(la, ra + 1000), 2) << "no such role";
    EXPECT_EQ(Handshake(la, ra), 0);
    EXPECT_EQ(Handshake(la, ra), 0) << "again for its own role";
    EXPECT_EQ(Handshake(la, rb), 2) << "it speaks for one role";
    EXPECT_EQ(Handshake(stranger, ra), 2) << "the role has its chat connection";
    EXPECT_EQ(Handshake(lb, rb), 0);

    la.Send<net::CsPing>([](net::CsPing&) {});
    const auto ping = la.Next<net::ScPing>();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->type, 3) << "the chat server's ping";

    // Lines go between the chat connections, stamped with the role each speaks for.
    World(la, "hello", "GM/1/staff/99/3");
    const auto line = lb.Next<net::ScChatRoomMessage>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->sendId, ra);
    EXPECT_EQ(line->tag, "alice/0//0/1");
    la.Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
        m.recvId = rb;
        m.tag = "0";
        m.content = "psst";
    });
    const auto whisper = lb.Next<net::ScChatPrivate>();
    ASSERT_TRUE(whisper);
    EXPECT_EQ(whisper->sendId, ra);
    EXPECT_EQ(whisper->content, "psst");

    // Dropped by the server: the role still in the game is told the chat's place again.
    server->DropChatConnections();
    EXPECT_TRUE(lb.ClosedWithin(5000ms));
    const auto again = b.Next<net::ScWorldServerInfo>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->roleId, rb);
    EXPECT_EQ(again->port, server->chatPort());
    Player lb2(server->chatPort());
    EXPECT_EQ(Handshake(lb2, rb), 0);
    // A role that leaves the game takes its chat connection with it.
    b.Send<net::CsLogout>([](net::CsLogout&) {});
    ASSERT_TRUE(b.Next<net::ScLogout>());
    EXPECT_TRUE(lb2.ClosedWithin(5000ms));
}

TEST_F(ChatAnswersTest, AFriendshipFromApplicationToRemoval) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);

    a.Send<net::CsFriendAddApply>([&](net::CsFriendAddApply& m) { m.roleId = ra; });
    auto self = a.Next<net::ScFriendAddApply>();
    ASSERT_TRUE(self);
    EXPECT_NE(self->result, 0);
    a.Send<net::CsFriendAddApply>([&](net::CsFriendAddApply& m) { m.roleId = rb; });
    auto applied = a.Next<net::ScFriendAddApply>();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->result, 0);
    const auto detail = b.Next<net::ScFriendApplyDetail>();
    ASSERT_TRUE(detail && detail->applyInfo && detail->applyInfo->playerInfo);
    EXPECT_EQ(detail->applyInfo->playerInfo->roleId, ra);
    EXPECT_EQ(detail->applyInfo->playerInfo->state, 1);

    // An application id that was never made is refused; the real one makes both friends.
    b.Send<net::CsFriendAgree>([](net::CsFriendAgree& m) { m.applyId = 12345; });
    auto wrong = b.Next<net::ScFriendAgree>();
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->result, 0);
    b.Send<net::CsFriendAgree>([&](net::CsFriendAgree& m) { m.applyId = detail->applyInfo->applyId; });
    auto agreed = b.Next<net::ScFriendAgree>();
    ASSERT_TRUE(agreed && agreed->friend_);
    EXPECT_EQ(agreed->result, 0);
    EXPECT_EQ(agreed->friend_->name, "alice");
    const auto added = a.Next<net::ScFriendAdd>();
    ASSERT_TRUE(added && added->friend_);
    EXPECT_EQ(added->friend_->roleId, rb);

    // Points: once a day to each friend, collected once.
    const auto give = [&] {
        a.Send<net::CsFriendPoint>([&](net::CsFriendPoint& m) { m.friendId = rb; });
        const auto r = a.Next<net::ScFriendPoint>();
        return r ? r->result : -1;
    };
    EXPECT_EQ(give(), 0);
    EXPECT_EQ(give(), 1);
    const auto received = b.Next<net::ScFriendPointReceived>();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->friendId, ra);
    const auto collect = [&] {
        b.Send<net::CsFriendPointGet>([&](net::CsFriendPointGet& m) { m.friendId = ra; });
        const auto r = b.Next<net::ScFriendPointGet>();
        return r ? r->result : -1;
    };
    EXPECT_EQ(collect(), 0);
    EXPECT_EQ(collect(), 1);

    // Removed by one side: gone from both lists, and the other side hears it.
    b.Send<net::CsFriendDelete>([&](net::CsFriendDelete& m) { m.roleId = ra; });
    const auto deleted = b.Next<net::ScFriendDelete>();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->result, 0);
    const auto removed = a.Next<net::ScFriendRemove>();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->roleId, rb);
    a.Send<net::CsFriendList>([](net::CsFriendList&) {});
    const auto list = a.Next<net::ScFriendList>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->friends.empty());
}

}  // namespace
}  // namespace devservertest
