// The login answer's hold and its cancel mark, on the composed client against a scripted game server on
// 127.0.0.1: a successful answer waits out the rest of the configured wait, a refusal does not, and a reset while
// the answer is held cancels it until the next connect step.
#include <chrono>
#include <thread>

#include "core/EventManager.h"
#include "core/Game.h"
#include "features/login/Module_Login.h"
#include "level/Level.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "ui/window/WindowFixture.h"

namespace featuretest {
namespace {

using login::Module_Login;

class LoginHoldTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        login = Module_Login::instance();
        ASSERT_TRUE(login && net::Session::instance());
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Login>>(
                                                  this, &failures, [this](core::ModuleEventOf<Module_Login>& e) {
                                                      if (e.moduleEvent != Module_Login::EventFailed) return;
                                                      const auto* code = std::any_cast<int32_t>(&e.param1);
                                                      failures.push_back({code ? *code : 0, level::Level::realTime});
                                                  }));
    }
    void TearDown() override {
        if (auto s = net::Session::instance()) s->Disconnect();
        login.reset();
        WindowTest::TearDown();
    }

    // The connect step to the scripted server; true once its login request has arrived.
    bool Connect(int32_t wait) {
        login->account.server.host = server.host();
        login->account.server.port = server.port();
        login->account.acc_id = 7;
        login->hasAccount = true;
        login->waitLoginTimer = wait;
        login->Login();
        if (!server.Accept() || !Until([] { return net::Session::instance()->connected(); })) return false;
        Frames(1);  // the connect callback sends the request
        uint16_t id = 0;
        nettest::Bytes payload;
        while (server.ReadFrame(id, payload))
            if (id == net::CsLogin::kID) return true;
        return false;
    }
    void Answer(int8_t result) {
        auto m = net::PacketObject::Create<net::ScLogin>();
        m->result = result;
        server.SendMessage(*m);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.05f + 0.5f)); }
    // Steps until the server's answer is handled, a frame at a time with the loopback given a moment between frames:
    // stepped flat out, an optimised build runs seconds of game time before the answer arrives, and the hold under
    // test would be over before it began.
    template <class Done>
    bool Answered(Done&& done) {
        return StepUntil(
            done,
            [this] {
                Frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            std::chrono::seconds(10));
    }

    struct Failure {
        int32_t code;
        int32_t at;
    };
    nettest::ScriptedServer server;
    std::shared_ptr<Module_Login> login;
    std::vector<Failure> failures;
};

TEST_F(LoginHoldTest, AnAnswerIsHeldForTheRestOfTheWaitAndARefusalIsNot) {
    ASSERT_TRUE(Connect(3000));
    const int32_t sent = level::Level::realTime;  // one frame (50 ms) after the request went out
    Seconds(1.0f);
    Answer(1);  // a login without a role: held like a success
    ASSERT_TRUE(Answered([&] { return login->waitLoginTimer == 0; }));
    EXPECT_TRUE(login->loggedIn);
    EXPECT_TRUE(failures.empty()) << "held";
    ASSERT_TRUE(Until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].code, 1);
    EXPECT_GE(failures[0].at - sent, 2950);
    EXPECT_LT(failures[0].at - sent, 3100);

    // A refusal completes at once, whatever wait is set.
    failures.clear();
    ASSERT_TRUE(Connect(3000));
    Answer(5);
    ASSERT_TRUE(Until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].code, 5);
    EXPECT_FALSE(login->loggedIn);
    EXPECT_EQ(login->waitLoginTimer, 0);

    // Negative codes are failures: never logged in, held like any answer below 2.
    failures.clear();
    ASSERT_TRUE(Connect(500));
    Answer(-1);
    ASSERT_TRUE(Until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].code, -1);
    EXPECT_FALSE(login->loggedIn);
}

TEST_F(LoginHoldTest, AResetWhileTheAnswerIsHeldCancelsItUntilTheNextConnect) {
    ASSERT_TRUE(Connect(2000));
    Answer(1);
    ASSERT_TRUE(Answered([&] { return login->waitEventHandler() > 0; }));
    core::Game::ResetGameData();
    EXPECT_EQ(login->waitEventHandler(), -1) << "the cancel mark";
    Seconds(3.0f);
    EXPECT_TRUE(failures.empty()) << "the held completion never ran";

    // The next connect step clears the mark: its answer completes as usual.
    ASSERT_TRUE(Connect(0));
    EXPECT_EQ(login->waitEventHandler(), 0);
    Answer(1);
    ASSERT_TRUE(Until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].code, 1);
}

}  // namespace
}  // namespace featuretest
