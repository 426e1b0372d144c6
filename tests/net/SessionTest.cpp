// The game-server session over loopback against a scripted server: connecting, the first
// ping and the server clock, dispatch by priority, connection filters and loss events, and
// servers taken from the server list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "features/login/Module_Login.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "boot/launch/ServerConfigInfo.h"
#include "core/CoreFixture.h"
#include "features/FeatureRegistration.h"
#include "features/global/Module_Global.h"
#include "net/LogCapture.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/TestMessages.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group05_System.h"
#include "util/TextTables.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"

namespace {

// The probe's handlers of a message: the composed client's own modules (the login module handles ScLogin) aside.
std::vector<std::string> ProbeHandlers(const net::Session& session, uint16_t id) {
    std::vector<std::string> names = session.HandlerNames(id);
    std::erase_if(names, [](const std::string& n) { return !n.starts_with("Module_NetProbe::"); });
    return names;
}

using namespace net;
using namespace nettest;

std::vector<std::string> g_trace;

class Module_NetProbe : public core::ModuleOf<Module_NetProbe> {
public:
    static std::vector<core::PacketHandlerInfo> PacketHandlers() {
        return {CORE_PACKET_HANDLER(Module_NetProbe, _Packet_50), CORE_PACKET_HANDLER(Module_NetProbe, _Packet),
                CORE_PACKET_HANDLER(Module_NetProbe, _Packet_999), CORE_PACKET_HANDLER(Module_NetProbe, _PacketBad)};
    }
    void _Packet_999(ScLogin& m) {
        g_trace.push_back("899:" + std::to_string(m.result));
        if (m.result == 7) throw std::runtime_error("broken handler");
        if (m.result == 5)
            Session::instance()->RemovePacketCallBack(*this, CORE_PACKET_HANDLER(Module_NetProbe, _Packet_999));
        if (m.result == 11) {  // the module goes away and the pool gives it out again at once
            Destroy();
            core::Module::Create<Module_NetProbe>("module_gm")->Initialize();
        }
    }
    void _Packet(ScLogin& m) {
        g_trace.push_back("0");
        if (onLogin) onLogin(m.result);
        if (m.result == 9) {
            m.dontDestroyOnRecv = true;
            kept = std::static_pointer_cast<ScLogin>(m.shared_from_this());
        }
    }
    void _Packet_50(ScLogin&) { g_trace.push_back("-50"); }
    void _PacketBad(int&, int&) {}

    std::shared_ptr<ScLogin> kept;
    static inline std::function<void(int8_t)> onLogin;
};

// A chat session with a connection of its own, taking world messages (group 13) only.
class TestChatSession : public Session {
public:
    TestChatSession() : Session(true) { AcceptMessageGroups({13}); }
    static std::vector<core::PacketHandlerInfo> PacketHandlers() {
        return {core::PacketHandlerTable::Handle("_Packet", &TestChatSession::_PacketPing)};
    }
    void _PacketPing(ScPing& p) { chatPings.push_back(p.type); }
    std::vector<int> chatPings;
};

class SessionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_trace.clear();
        game::RegisterAll();
        core::Game::RegisterModule<Module_NetProbe>("module_gm");
        LoadTextTables({{1, {"T1:0", "T1:1"}}});
        core::Game::Initialize();
        core::Game::Start();
        session = Session::instance();
        ASSERT_TRUE(session);
        probe = core::ModuleOf<Module_NetProbe>::instance();
        ASSERT_TRUE(probe);
    }
    void TearDown() override {
        Module_NetProbe::onLogin = nullptr;
        util::TextSource::find.Reset();
        probe.reset();
        session.reset();
        CoreTest::TearDown();
    }

    void Frame(float seconds = 0.02f) {
        engine::Clock::Current().Advance(seconds);
        core::ObjectManager::RootUpdate(seconds);
    }

    // Drives frames until pred holds (the socket threads deliver on their own).
    bool FramesUntil(const std::function<bool()>& pred) {
        return WaitUntil([&] {
            Frame();
            return pred();
        });
    }

    // Connects to the scripted server and reads the first ping.
    void ConnectToServer() {
        int calls = 0;
        session->Connect(server.host(), server.port(), [&](Session& s) {
            ++calls;
            EXPECT_TRUE(s.connected());
        });
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(FramesUntil([&] { return calls == 1; }));
        uint16_t id = 0;
        Bytes payload;
        ASSERT_TRUE(server.ReadFrame(id, payload));
        EXPECT_EQ(id, CsPing::kID);
        EXPECT_TRUE(payload.empty());
    }

    template <class T>
    std::shared_ptr<T> Make() {
        return PacketObject::Create<T>();
    }
    // One login reply per result, in order.
    void SendLogins(std::initializer_list<int8_t> results) {
        for (int8_t result : results) {
            auto m = Make<ScLogin>();
            m->result = result;
            server.SendMessage(*m);
        }
    }

    LogCapture netLog;
    ScriptedServer server;
    std::shared_ptr<Session> session;
    std::shared_ptr<Module_NetProbe> probe;
};

TEST_F(SessionTest, ConnectFirstPingAndServerClock) {
    std::vector<std::string> order;
    session->AddEventListener("OnSessionConnected",
                              core::Handler::Bind(this, &order, [&] { order.push_back("event"); }));
    session->Connect(server.host(), server.port(),
                     [&](Session& s) { order.push_back(s.connected() ? "callback connected" : "callback failed"); });
    EXPECT_TRUE(session->connecting());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(FramesUntil([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"event", "callback connected"}));
    EXPECT_TRUE(session->connected());
    EXPECT_TRUE(session->socket()->noDelay());
    EXPECT_TRUE(netLog.Contains("Connected to server [127.0.0.1:" + std::to_string(server.port()) + "]!"));
    uint16_t id = 0;
    Bytes payload;
    ASSERT_TRUE(server.ReadFrame(id, payload));
    EXPECT_EQ(id, CsPing::kID);

    auto ping = Make<ScPing>();
    ping->type = 1;
    ping->timestamp = 1700000000u;
    server.SendMessage(*ping);
    ASSERT_TRUE(FramesUntil([&] { return session->serverTimeStamp() != 0; }));
    EXPECT_EQ(session->serverTimeStamp(), 1700000000);
    EXPECT_GE(session->ping(), 0);
    EXPECT_NEAR(session->waitPing(), 5.0f, 0.05f);  // re-armed; this frame's time already taken off

    auto setting = Make<ScSystemSetting>();
    setting->serverTimeDiff = static_cast<uint32_t>(-3600);
    server.SendMessage(*setting);
    ASSERT_TRUE(FramesUntil([&] { return session->serverTimeZoneDiff() != 0; }));
    EXPECT_EQ(session->serverTimeZoneDiff(), -3600);
    EXPECT_EQ(session->serverLocalTimeStamp(), 1700000000 - 3600);

    // Pings of other connections' kinds (2, 4) change nothing.
    const int64_t before = session->receiver()->receivedBytes();
    for (int8_t type : {2, 4}) {
        ping = Make<ScPing>();
        ping->type = type;
        ping->timestamp = 5;
        server.SendMessage(*ping);
    }
    ASSERT_TRUE(WaitUntil([&] { return session->receiver()->receivedBytes() == before + 22; }));
    Frame();
    EXPECT_EQ(session->serverTimeStamp(), 1700000000);

    // The ping timer runs on the frame clock: when the wait runs out the next ping goes out.
    const float wait = session->waitPing();
    Frame(wait - 0.5f);
    EXPECT_FALSE(server.ReadFrame(id, payload, 50ms));
    Frame(0.5f);
    ASSERT_TRUE(server.ReadFrame(id, payload));
    EXPECT_EQ(id, CsPing::kID);
    EXPECT_LE(session->waitPing(), 0.0f);
    // Unanswered: no further ping and no disconnect.
    for (int i = 0; i < 10; ++i) Frame(1.0f);
    EXPECT_FALSE(server.ReadFrame(id, payload, 50ms));
    EXPECT_TRUE(session->connected());
}

TEST_F(SessionTest, HandlersRunByPriorityAndFailuresStayPerHandler) {
    EXPECT_TRUE(
        netLog.Contains("Session::RegisterPacketCallBack: PacketCallBack method has invalid parameters: "
                        "[module: Module_NetProbe, method: _PacketBad, paramCount: 2, paramType: int]"));
    EXPECT_EQ(ProbeHandlers(*session, ScLogin::kID),
              (std::vector<std::string>{"Module_NetProbe::_Packet_999", "Module_NetProbe::_Packet",
                                        "Module_NetProbe::_Packet_50"}));
    // Registering the same receiver and method again leaves one entry.
    session->RegisterPacketCallBack(*probe, CORE_PACKET_HANDLER(Module_NetProbe, _Packet), 0);
    EXPECT_EQ(ProbeHandlers(*session, ScLogin::kID).size(), 3u);

    ConnectToServer();
    auto& pool = PacketObjectOf<ScLogin>::pool();
    pool.Clear();
    SendLogins({1, 7, 9});
    ASSERT_TRUE(FramesUntil([&] { return g_trace.size() >= 9; }));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"899:1", "0", "-50", "899:7", "0", "-50", "899:9", "0", "-50"}));
    EXPECT_EQ(netLog.Count(LogLevel::Exception,
                           "Session: handler Module_NetProbe::_Packet_999 of [ScLogin] failed: broken handler"),
              1);
    // The kept one stays out of the pool. How many idle copies there are depends on whether the reader
    // thread decoded a login after the handlers had given the previous one back.
    ASSERT_TRUE(probe->kept);
    std::vector<std::shared_ptr<PacketObject>> idle;
    for (int32_t n = pool.size(); n > 0; --n) idle.push_back(pool.Pop());
    EXPECT_FALSE(idle.empty());
    for (const auto& copy : idle) EXPECT_NE(copy.get(), probe->kept.get());
    EXPECT_FALSE(probe->kept->destroyed);
    EXPECT_EQ(probe->kept->result, 9);

    // A message without handlers goes back to its pool at once.
    PacketObjectOf<ScLogout>::pool().Clear();
    server.SendMessage(*Make<ScLogout>());
    ASSERT_TRUE(FramesUntil([&] { return PacketObjectOf<ScLogout>::pool().size() == 1; }));
}

// The rest of a message's handlers belong to the module's old life: its new one, created by
// the first handler, hears only the next message.
TEST_F(SessionTest, AModuleCreatedAgainInsideADispatchMissesTheRestOfIt) {
    ConnectToServer();
    SendLogins({11, 1});
    ASSERT_TRUE(FramesUntil([&] { return g_trace.size() >= 4; }));
    EXPECT_EQ(g_trace.front(), "899:11");
    EXPECT_THAT(std::vector<std::string>(g_trace.begin() + 1, g_trace.end()),
                ::testing::UnorderedElementsAre("899:1", "0", "-50"));
    EXPECT_EQ(core::ModuleOf<Module_NetProbe>::instance(), probe);
}

TEST_F(SessionTest, DisconnectIsReportedAsALossAtTheNextRootUpdate) {
    int lost = 0, moduleEvents = 0;
    session->AddEventListener("OnSessionLostConnection", core::Handler::Bind(this, &lost, [&] { ++lost; }));
    core::EventManager::AddModuleListener(
        Session::EventLostConnection,
        core::Handler::BindEvent<core::ModuleEventOf<Session>>(this, &moduleEvents,
                                                               [&](core::ModuleEventOf<Session>&) { ++moduleEvents; }));

    // Never connected: nothing is raised.
    session->Disconnect();
    Frame();
    EXPECT_EQ(lost, 0);

    ConnectToServer();
    Frame();
    session->Disconnect();
    EXPECT_TRUE(netLog.Contains("Disconnect from server!"));
    EXPECT_EQ(lost, 0);
    Frame();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(moduleEvents, 1);
    Frame();
    EXPECT_EQ(lost, 1);

    // The server closing the connection is a loss too.
    ConnectToServer();
    Frame();
    server.CloseClient();
    ASSERT_TRUE(FramesUntil([&] { return lost == 2; }));
    EXPECT_EQ(session->state(), Session::SessionState::CLOSED);
    core::EventManager::RemoveEventListener(this);
}

// The server's last messages and its close can land after the frame's batch was taken: they are still
// delivered, before the loss.
TEST_F(SessionTest, MessagesQueuedBehindTheBatchOfAClosingSocketAreDeliveredBeforeTheLoss) {
    session->AddEventListener("OnSessionLostConnection",
                              core::Handler::Bind(this, &g_trace, [] { g_trace.push_back("lost"); }));
    ConnectToServer();
    Module_NetProbe::onLogin = [&](int8_t result) {
        if (result != 1) return;
        // While the batch holding this message is dispatched, the next one arrives and the server closes.
        SendLogins({2});
        server.CloseClient();
        EXPECT_TRUE(WaitUntil([&] { return !session->socket()->connected(); }));
    };
    SendLogins({1});
    ASSERT_TRUE(FramesUntil([&] { return !g_trace.empty() && g_trace.back() == "lost"; }));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"899:1", "0", "-50", "899:2", "0", "-50", "lost"}));
    core::EventManager::RemoveEventListener(this);
}

// A reconnect that completes before the next root update: the old connection is reported lost
// first, then the new one is up, and no loss follows while it stays up.
TEST_F(SessionTest, AReconnectWithinOneFrameReportsTheOldLossBeforeTheNewConnection) {
    // The order of the session's own reports is under test: the login module's answer to a loss (its message box
    // outside the login level) stays out of it.
    if (auto m = login::Module_Login::instance()) m->Destroy();
    std::vector<std::string> order;
    session->AddEventListener("OnSessionConnected",
                              core::Handler::Bind(this, &order, [&] { order.push_back("connected"); }));
    session->AddEventListener("OnSessionLostConnection",
                              core::Handler::Bind(this, &session, [&] { order.push_back("lost"); }));
    core::EventManager::AddModuleListener(
        Session::EventLostConnection,
        core::Handler::BindEvent<core::ModuleEventOf<Session>>(this, &order, [&](core::ModuleEventOf<Session>&) {
            order.push_back("module lost");
        }));
    ConnectToServer();
    Frame();
    order.clear();

    session->Connect(server.host(), server.port(),
                     [&](Session& s) { order.push_back(s.connected() ? "callback up" : "callback down"); });
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitUntil([&] { return session->attemptEnded(); }));
    Frame();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"lost", "module lost", "connected", "callback up"}));
    EXPECT_TRUE(session->connected());

    // A reconnect whose attempt may or may not have ended by the next root update (a loopback connect often
    // completes at once): the loss comes at that update, before any news of the new connection.
    order.clear();
    session->Connect(server.host(), server.port(),
                     [&](Session& s) { order.push_back(s.connected() ? "callback up" : "callback down"); });
    Frame();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 2),
              (std::vector<std::string>{"lost", "module lost"}));
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(FramesUntil([&] { return order.size() == 4; }));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"lost", "module lost", "connected", "callback up"}));
    core::EventManager::RemoveEventListener(this);
}

TEST_F(SessionTest, ConnectWhileConnectingJoinsTheAttempt) {
    int first = 0, second = 0;
    session->Connect(server.host(), server.port(), [&](Session&) { ++first; });
    session->Connect([&](Session&) { ++second; });
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(FramesUntil([&] { return first == 1 && second == 1; }));
    EXPECT_FALSE(server.Accept(50ms));  // one socket only
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(SessionTest, FailedAttemptsEndClosedWithTheirCallback) {
    // Nothing listens on a port that was just bound and closed.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    const int port = ntohs(addr.sin_port);

    int calls = 0;
    bool wasConnected = true;
    session->Connect("127.0.0.1", port, [&](Session& s) {
        ++calls;
        wasConnected = s.connected();
    });
    ASSERT_TRUE(FramesUntil([&] { return calls == 1; }));
    EXPECT_FALSE(wasConnected);
    EXPECT_EQ(session->state(), Session::SessionState::CLOSED);
    EXPECT_TRUE(netLog.Contains("Connect to server [127.0.0.1:" + std::to_string(port) + "] failed!"));
    EXPECT_TRUE(netLog.Contains("Socket closed."));

    // An address the host check cannot resolve: closed, the overlay's message (text 1, entry 0)
    // on the next frame, callback at the next root update.
    std::vector<std::pair<std::string, float>> shown;
    core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              this, &shown, [&](core::ModuleEventOf<global::Module_Global>& e) {
                                                  shown.emplace_back(std::any_cast<std::string>(e.param1),
                                                                     std::any_cast<float>(e.param2));
                                              }));
    calls = 0;
    session->Connect("", 1, [&](Session& s) {
        ++calls;
        wasConnected = s.connected();
    });
    EXPECT_EQ(session->state(), Session::SessionState::CLOSED);
    EXPECT_EQ(calls, 0);
    // The toast is raised at once with its next-frame flag: the overlay holds it until its next frame.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, float>>{{"T1:0", -1.0f}}));
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(wasConnected);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, float>>{{"T1:0", -1.0f}}));
    EXPECT_TRUE(netLog.Contains("Connect to server [:1] failed! Resolve address failed."));
    Frame();
    EXPECT_EQ(shown.size(), 1u);

    // Without the text table nothing is shown; the attempt still ends the same way.
    util::TextSource::find.Reset();
    session->Connect("", 1, [&](Session&) { ++calls; });
    Frame();
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shown.size(), 1u);
    core::EventManager::RemoveEventListener(this);
}

TEST_F(SessionTest, AHangingNameLookupDoesNotHoldDisconnect) {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, released = false, returned = false;
    // The name lookup stands in for a resolver that never answers.
    Socket::lookup.Set([&](const char*, const char*, const addrinfo*, addrinfo**) {
        std::unique_lock lock(m);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return released; });
        returned = true;
        cv.notify_all();
        return EAI_AGAIN;
    });
    int calls = 0;
    session->Connect("127.0.0.1", server.port(), [&](Session&) { ++calls; });
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return entered; }));
    }
    // Should the stop wait for the lookup, it would return only once this releases it.
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        cv.wait_for(lock, 3s, [&] { return released; });
        released = true;
        cv.notify_all();
    });
    session->Disconnect();
    bool heldUp = false;
    {
        std::lock_guard lock(m);
        heldUp = released;
        released = true;
        cv.notify_all();
    }
    watchdog.join();
    EXPECT_FALSE(heldUp);
    EXPECT_EQ(session->state(), Session::SessionState::CLOSED);
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return returned; }));
    }
    Socket::lookup.Reset();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(calls, 0);  // the attempt was cut short: its callback is dropped
    ConnectToServer();    // the next attempt runs as usual
    EXPECT_TRUE(session->connected());
}

// A program that ends with the session connected and messages arriving: its receive thread is stopped and joined
// during the exit, before the statics it reads go, and the exit is clean.
TEST_F(SessionTest, AProgramEndingWithTheSessionOpenStopsItsReceiveThreadFirst) {
    EXPECT_EXIT(
        {
            // The lines go to stderr, where the exit's can be read; the label keeps the sink's state on the heap.
            net::SetLogSink([label = std::string("net line at the program's exit: ")](LogLevel, std::string_view t) {
                std::fprintf(stderr, "%s%.*s\n", label.c_str(), static_cast<int>(t.size()), t.data());
            });
            ConnectToServer();
            auto ping = Make<ScPing>();
            ping->type = 1;
            Bytes burst;
            const Bytes one = FrameOf(*ping);
            for (int i = 0; i < 2000; ++i) burst.insert(burst.end(), one.begin(), one.end());
            server.SendRaw(burst);
            const int64_t expected = static_cast<int64_t>(burst.size());
            WaitUntil([&] { return session->receiver()->receivedBytes() >= expected / 2; });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "StartReceive: Thread aborted");
}

TEST_F(SessionTest, SendDropsSilentlyWhenNotConnectedAndMasksSecretsWhenSending) {
    auto idle = Make<CsLogin>();
    session->Send(idle);
    EXPECT_TRUE(idle->destroyed);
    auto kept = Make<CsLogin>();
    kept->dontDestroyOnSend = true;
    session->Send(kept);
    EXPECT_FALSE(kept->destroyed);
    session->Send(nullptr);
    EXPECT_EQ(netLog.Count(LogLevel::Send, ""), 0);

    ConnectToServer();
    auto login = Make<CsLogin>();
    login->accId = 42;
    login->accName = "0123456789abcdef0123456789abcdef";  // a guest's name: its credential
    login->tick = "TICKET-SECRET";
    login->machineNumber = "DEVICE-4242";
    session->Send(login);
    uint16_t id = 0;
    Bytes payload;
    ASSERT_TRUE(server.ReadFrame(id, payload));
    EXPECT_EQ(id, CsLogin::kID);
    EXPECT_EQ(netLog.Count(LogLevel::Send, "CsLogin{accId: 42, accName: ***, tick: ***"), 1);
    for (const auto& line : netLog.lines()) {
        EXPECT_EQ(line.text.find("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(line.text.find("TICKET-SECRET"), std::string::npos);
        EXPECT_EQ(line.text.find("DEVICE-4242"), std::string::npos);
    }
}

// A room key lets anyone into the room: neither the announcement received nor the room entry sent shows it.
TEST_F(SessionTest, RoomKeysStayOutOfTheSendAndReceiveLines) {
    ConnectToServer();
    ScriptedServer room;
    auto info = Make<ScMatchInfo>();
    info->room = PacketObject::Create<PRoomInfo>();
    info->room->room_key = 987654321;
    info->room->host = room.host();
    info->room->port = static_cast<uint16_t>(room.port());
    server.SendMessage(*info);
    ASSERT_TRUE(FramesUntil([&] { return netLog.Count(LogLevel::Recv, "ScMatchInfo{") == 1; }));
    ASSERT_TRUE(room.Accept());  // the PVP room connects and enters with the key
    uint16_t id = 0;
    Bytes payload;
    ASSERT_TRUE(WaitUntil([&] {
        Frame();
        return room.ReadFrame(id, payload, 10ms) && id == CsRoomEnter::kID;
    }));
    EXPECT_EQ(netLog.Count(LogLevel::Recv, "room_key: ***"), 1);
    EXPECT_EQ(netLog.Count(LogLevel::Send, "CsRoomEnter{roleId: 0, roomKey: ***}"), 1);
    for (const auto& line : netLog.lines()) EXPECT_EQ(line.text.find("987654321"), std::string::npos) << line.text;
}

TEST_F(SessionTest, ARoomOrChatConnectionDeliversOnlyItsOwnMessages) {
    ConnectToServer();
    auto chat = core::Module::Create<TestChatSession>("module_chat");
    chat->Initialize();
    ScriptedServer chatServer;
    bool up = false;
    chat->Connect(chatServer.host(), chatServer.port(), [&](Session& s) { up = s.connected(); });
    ASSERT_TRUE(chatServer.Accept());
    ASSERT_TRUE(FramesUntil([&] { return up; }));

    // The chat server tries to act as the game server: its settings are refused, its ping
    // answers the chat session only.
    auto setting = Make<ScSystemSetting>();
    setting->serverTimeDiff = 999;
    chatServer.SendMessage(*setting);
    auto ping = Make<ScPing>();
    ping->type = 3;
    ping->timestamp = 123456;
    chatServer.SendMessage(*ping);
    ASSERT_TRUE(FramesUntil([&] { return !chat->chatPings.empty(); }));
    EXPECT_EQ(chat->chatPings, std::vector<int>{3});
    EXPECT_EQ(session->serverTimeZoneDiff(), 0);
    EXPECT_EQ(session->serverTimeStamp(), 0);
    EXPECT_EQ(netLog.Count(LogLevel::Warning, "message [ScSystemSetting] from [127.0.0.1:"), 1);

    // The game server's own messages still reach the game session.
    ping = Make<ScPing>();
    ping->type = 1;
    ping->timestamp = 77;
    server.SendMessage(*ping);
    ASSERT_TRUE(FramesUntil([&] { return session->serverTimeStamp() == 77; }));
    EXPECT_EQ(chat->chatPings, std::vector<int>{3});
    chat->Destroy();
}

TEST_F(SessionTest, OneHandlerIsRemovedByReceiverAndMethod) {
    const auto plain = CORE_PACKET_HANDLER(Module_NetProbe, _Packet);
    const int warnings = netLog.Count(LogLevel::Warning, "");

    session->RemovePacketCallBack(*probe, plain);
    EXPECT_EQ(ProbeHandlers(*session, ScLogin::kID),
              (std::vector<std::string>{"Module_NetProbe::_Packet_999", "Module_NetProbe::_Packet_50"}));
    // Gone already, another receiver, or no single-message method: nothing changes, nothing is logged.
    session->RemovePacketCallBack(*probe, plain);
    session->RemovePacketCallBack(*session, CORE_PACKET_HANDLER(Module_NetProbe, _Packet_50));
    session->RemovePacketCallBack(*probe, CORE_PACKET_HANDLER(Module_NetProbe, _PacketBad));
    EXPECT_EQ(ProbeHandlers(*session, ScLogin::kID).size(), 2u);
    EXPECT_EQ(netLog.Count(LogLevel::Warning, ""), warnings);

    // Registered again after the game start it runs behind the sorted ones.
    session->RegisterPacketCallBack(*probe, plain, 0);
    EXPECT_EQ(ProbeHandlers(*session, ScLogin::kID),
              (std::vector<std::string>{"Module_NetProbe::_Packet_999", "Module_NetProbe::_Packet_50",
                                        "Module_NetProbe::_Packet"}));

    // A handler that removes itself during a dispatch: the others of that message still run.
    ConnectToServer();
    SendLogins({5, 1});
    ASSERT_TRUE(FramesUntil([&] { return g_trace.size() >= 5; }));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"899:5", "-50", "0", "-50", "0"}));
    EXPECT_EQ(ProbeHandlers(*session, ScLogin::kID),
              (std::vector<std::string>{"Module_NetProbe::_Packet_50", "Module_NetProbe::_Packet"}));
}

TEST_F(SessionTest, ServersComeFromTheServerList) {
    boot::ServerConfigInfo::LoadServerInfos("3 127.0.0.1:" + std::to_string(server.port()) +
                                            " local\n4 http://web.invalid:8080/ web\n");
    session->UpdateServer(std::nullopt);
    EXPECT_EQ(session->host(), "");
    EXPECT_FALSE(netLog.Contains("Server info update"));

    session->UpdateServer(4);
    EXPECT_EQ(session->host(), "web.invalid");
    EXPECT_EQ(session->port(), 8080);
    EXPECT_TRUE(netLog.Contains("Server info update: [id: 4, host: web.invalid, port: 8080, isHttp: True]"));
    session->UpdateServer(99);  // no such entry: the address stays
    EXPECT_EQ(session->host(), "web.invalid");

    // Unknown ID: a warning, no attempt, and the callback never runs.
    int calls = 0;
    session->Connect(99, [&](Session&) { ++calls; });
    EXPECT_TRUE(netLog.Contains("Could not find server [99] from config."));
    EXPECT_EQ(session->state(), Session::SessionState::INITIALIZED);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(calls, 0);

    bool up = false;
    session->Connect(3, [&](Session& s) {
        ++calls;
        up = s.connected();
    });
    EXPECT_TRUE(netLog.Contains("Server info update: [id: 3, host: 127.0.0.1, port: " + std::to_string(server.port()) +
                                ", isHttp: False]"));
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(FramesUntil([&] { return calls == 1; }));
    EXPECT_TRUE(up);
}

}  // namespace
