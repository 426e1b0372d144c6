// The chat's connection: sharing the game session or a connection of its own, the handshake with its retry
// schedule, the chat's own ping and the loss of either connection.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "StepUntil.h"
#include "core/Game.h"
#include "net/messages/Group01_Login.h"

namespace chattest {
namespace {

class ChatConnectionTest : public ChatTest {
protected:
    // The ids of the frames the client sends on `to` within a short while, pings included.
    // What the chat sent: its handshakes and pings (other modules' requests on a data reset are left out).
    static std::vector<uint16_t> Sent(nettest::ScriptedServer& to, std::chrono::milliseconds wait = 300ms) {
        std::vector<uint16_t> ids;
        uint16_t id = 0;
        nettest::Bytes bytes;
        while (to.ReadFrame(id, bytes, wait))
            if (id == kSession || id == kPing) ids.push_back(id);
        return ids;
    }
    static constexpr uint16_t kSession = net::CsWorldSession::kID;
    static constexpr uint16_t kPing = net::CsPing::kID;
};

TEST_F(ChatConnectionTest, AChatServerAtTheGameServersAddressRidesOnTheGameSessionWithoutPings) {
    ShareGameSession(42);
    EXPECT_TRUE(chat->useGameSession());
    EXPECT_FALSE(chat->connected());
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), kSession);
    EXPECT_EQ(payload, Request<net::CsWorldSession>([](net::CsWorldSession& m) { m.roleId = 42; }));
    Frames(3);
    EXPECT_EQ(Sent(server), std::vector<uint16_t>{});
    EXPECT_TRUE(Logged("use game session: True"));

    // Accepted: the private history and the recent contacts are asked for, in that order.
    Handshake(0);
    EXPECT_EQ(NextRequest(), net::CsChatAllMessage::kID);
    EXPECT_EQ(NextRequest(), net::CsChatRecent::kID);
}

TEST_F(ChatConnectionTest, NoHandshakeIsSentForRoleZero) {
    ShareGameSession(0);
    EXPECT_TRUE(Logged("roleid is 0"));
    EXPECT_EQ(Sent(server), std::vector<uint16_t>{});
    chat->WorldSession();  // as the chat window does when it finds the chat not connected
    EXPECT_EQ(Sent(server), std::vector<uint16_t>{});
}

TEST_F(ChatConnectionTest, AConnectionOfItsOwnOpensWithPingHandshakePingAndPingsOnType3Only) {
    nettest::ScriptedServer chatServer;
    Deliver<net::ScWorldServerInfo>([&](net::ScWorldServerInfo& m) {
        m.roleId = 42;
        m.host = chatServer.host();
        m.port = static_cast<uint16_t>(chatServer.port());
    });
    EXPECT_FALSE(chat->useGameSession());
    ASSERT_TRUE(chatServer.Accept(kBackgroundWorkLimit));
    ASSERT_TRUE(StepUntil([&] { return chat->connected(); }, [this] { Frames(1); }));
    EXPECT_EQ(Sent(chatServer), (std::vector<uint16_t>{kPing, kSession, kPing}));
    EXPECT_FLOAT_EQ(chat->pingInterval(), 20.0f);

    // Answers of the other sessions' types leave the chat's ping alone; type 3 is the chat server's.
    const auto ping = [&](int8_t type) {
        auto p = net::PacketObject::Create<net::ScPing>();
        p->type = type;
        chatServer.SendMessage(*p);
        p->Destroy();
    };
    ping(1);
    ping(4);
    Frames(3);
    EXPECT_FLOAT_EQ(chat->waitPing(), 0.0f);
    ping(3);
    ASSERT_TRUE(StepUntil([&] { return chat->waitPing() > 0.0f; }, [this] { Frames(1, 0.0f); }));
    Frames(1, 19.0f);
    EXPECT_EQ(Sent(chatServer), std::vector<uint16_t>{});
    Frames(1, 1.5f);
    EXPECT_EQ(Sent(chatServer), std::vector<uint16_t>{kPing});

    // A game-data reset closes the own connection: the loss is reported on the next frame, once.
    core::Game::ResetGameData();
    EXPECT_TRUE(chatServer.WaitPeerClosed());
    ASSERT_TRUE(
        StepUntil([&] { return Count(chatEvents, Module_Chat::EventChatLostConnection) > 0; }, [this] { Frames(1); }));
    Frames(3);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventChatLostConnection), 1);
    EXPECT_FALSE(chat->connected());
}

TEST_F(ChatConnectionTest, ASecondAnnouncementElsewhereLeavesTheGameSession) {
    ShareGameSession(42);
    ASSERT_TRUE(chat->useGameSession());
    Drain();
    nettest::ScriptedServer chatServer;
    Deliver<net::ScWorldServerInfo>([&](net::ScWorldServerInfo& m) {
        m.roleId = 42;
        m.host = chatServer.host();
        m.port = static_cast<uint16_t>(chatServer.port());
    });
    EXPECT_FALSE(chat->useGameSession());
    ASSERT_TRUE(chatServer.Accept(kBackgroundWorkLimit));
    ASSERT_TRUE(StepUntil([&] { return chat->connected(); }, [this] { Frames(1); }));
    EXPECT_EQ(Sent(chatServer), (std::vector<uint16_t>{kPing, kSession, kPing}));
    // The game session's loss is no longer the chat's.
    session->Disconnect();
    Frames(2);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventChatLostConnection), 0);
}

TEST_F(ChatConnectionTest, TheGameSessionsLossIsTheSharedChatsLoss) {
    ShareGameSession(42);
    session->Disconnect();
    Frames(2);
    EXPECT_EQ(Count(chatEvents, Module_Chat::EventChatLostConnection), 1);
    EXPECT_FALSE(chat->useGameSession());
    session.reset();  // disconnected already
}

TEST_F(ChatConnectionTest, RefusedHandshakesRetrySixTimesAfterASecondNineTimesAfterAMinuteThenGiveUp) {
    ShareGameSession(42);
    ASSERT_EQ(NextRequest(), kSession);
    for (int failure = 1; failure <= 17; ++failure) {
        SCOPED_TRACE("failure " + std::to_string(failure));
        Handshake(1);
        EXPECT_EQ(chat->chatContentTimes(), failure);
        const float wait = failure <= 6 ? 1.0f : 60.0f;
        Frames(1, wait - 0.2f);
        EXPECT_EQ(Sent(server, 100ms), std::vector<uint16_t>{});
        Frames(1, 0.4f);
        if (failure < 16) {
            EXPECT_EQ(Sent(server, 300ms), std::vector<uint16_t>{kSession});
        } else {
            EXPECT_EQ(Sent(server, 100ms), std::vector<uint16_t>{});
        }
    }
    EXPECT_EQ(CountLoggedIn(log, "chat packet can not content !!"), 2);

    // A success clears the count: the next refusal retries after a second again.
    Handshake(0);
    Drain();
    Handshake(1);
    Frames(1, 1.2f);
    EXPECT_EQ(Sent(server), std::vector<uint16_t>{kSession});
    // Another code is only logged.
    Handshake(5);
    EXPECT_TRUE(Logged("link info is error"));
    EXPECT_EQ(chat->chatContentTimes(), 1);
}

TEST_F(ChatConnectionTest, AGameDataResetCancelsThePendingRetry) {
    ShareGameSession(42);
    Drain();
    for (int i = 0; i < 7; ++i) Handshake(1);
    core::Game::ResetGameData();
    EXPECT_EQ(chat->chatContentTimes(), 0);
    Frames(1, 61.0f);
    EXPECT_EQ(Sent(server), std::vector<uint16_t>{});
}

}  // namespace
}  // namespace chattest
