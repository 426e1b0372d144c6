// The development server killed under a running client, as a crash or kill -9 ends it: the client, a process of its
// own as `scripts/run.sh` starts it, ends within seconds with the game's own box ("The connection to the server was
// lost.") and a line that says the server is gone, and exits 1, whatever drives it (the road, a play file, the team
// stage); it never waits out its run's time limit, which here is a quarter of an hour. In the composed client, the
// watcher tells that loss from a logout the game asked for, and a server's own end of the login from both.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientDevice.h"
#include "DevServerClient.h"
#include "Processes.h"
#include "StepUntil.h"
#include "features/login/Module_Login.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "tools/client/SessionLoss.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using clienttest::kData;
using clienttest::Read;

struct LostServerCase {
    const char* name;
    std::vector<std::string> args;  // the client's run
    const char* play;               // the play file's text, or null
    const char* killAfter;          // the client's line after which the server is killed
    const char* during;             // what the client was doing, as its last line names it
};

void PrintTo(const LostServerCase& c, std::ostream* os) { *os << c.name; }

class LostServer : public ::testing::TestWithParam<LostServerCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lost-server-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        ASSERT_TRUE(server.Start(dir));
    }
    void TearDown() override {
        server.Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    clienttest::DevServerProcess server;
};

TEST_P(LostServer, TheClientEndsAtOnceWithTheGamesBoxAndSaysTheServerIsGone) {
    const LostServerCase& c = GetParam();
    std::vector<std::string> args = {
        GAME_CLIENT_BIN,         "--server", server.url(), "--data", kData.string(), "--home",
        (dir / "home").string(), "--fast",   "--timeout",  "900"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.play) {
        std::ofstream(dir / "run.play") << c.play;
        args.insert(args.end(), {"--play", (dir / "run.play").string()});
    }
    const fs::path log = dir / "client.log";
    const pid_t pid = clienttest::Spawn(args, log);
    ASSERT_GT(pid, 0);
    std::string out;
    const bool reached = StepUntil([&] { return (out = Read(log)).find(c.killAfter) != std::string::npos; },
                                   [] { std::this_thread::yield(); }, std::chrono::seconds(600));
    if (!reached) clienttest::Wait(pid, Clock::now());
    ASSERT_TRUE(reached) << out;
    server.Kill();
    const int status = clienttest::Wait(pid, Clock::now() + std::chrono::seconds(30));
    out = Read(log);
    ASSERT_EQ(status, 1) << "the client did not end within 30 s of the server's end:\n" << out;
    const std::string box = "the game shows \"Notice | The connection to the server was lost. | [OK]\"";
    EXPECT_NE(out.find("[session] the connection to the game server at "), std::string::npos) << out;
    const std::string last = "client: the connection to the game server at ";
    const size_t at = out.rfind(last);
    ASSERT_NE(at, std::string::npos) << out;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_NE(line.find(std::string(" was lost during ") + c.during + ": the server is gone or the network dropped; " +
                        box),
              std::string::npos)
        << line;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LostServer,
    ::testing::Values(LostServerCase{"Road", {}, nullptr, "[road] the combat window is up", "the road"},
                      // A fresh account's road makes its role and plays the tutorial stage before the road starts.
                      LostServerCase{"TutorialStage",
                                     {},
                                     nullptr,
                                     "[screen] level 10 level_pve_tutorial",
                                     "the new role's tutorial stage"},
                      LostServerCase{"PlayFile",
                                     {"--guest"},
                                     "wait window window_home 120\nexpect \"never shown\" 600\n",
                                     "[play] line 1: wait window window_home",
                                     "the play file's line 2 ('expect \"never shown\" 600')"},
                      LostServerCase{"TeamStage", {"--team"}, nullptr, "[team] the room is entered", "the team stage"}),
    [](const ::testing::TestParamInfo<LostServerCase>& info) { return std::string(info.param.name); });

// The loss as the client tells it, in the composed client: a logout the game asked for goes back to the login and
// is no loss; the server gone leaves the game's box, whose words the run ends with; a server that ended the login
// first is told apart by its reason in the box.
class SessionLossInTheClient : public clienttest::DevServerClient {
protected:
    bool Home() {
        return RunUntil([&] {
            loss.Step();
            return Menu() != nullptr;
        });
    }
    void LoseTheServer(int32_t logout);
    tools::SessionLoss loss;
};

TEST_F(SessionLossInTheClient, ALogoutTheGameAskedForIsNoLoss) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(Home());
    login::Module_Login::instance()->LogOut(true);
    ASSERT_TRUE(RunUntil([&] {
        loss.Step();
        return level::Level::currentLevel() == 0 && !level::Level::loading;
    }));
    EXPECT_FALSE(loss.lost());
}

// The server's end of the login (its reason, 0: none), then the server gone: the loss the watcher judges.
void SessionLossInTheClient::LoseTheServer(int32_t logout) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(Home());
    EXPECT_FALSE(loss.lost());
    if (logout != 0) {
        // The development server never ends a login with a reason: its message stands in.
        auto message = net::PacketObject::Create<net::ScLogout>();
        message->result = logout;
        net::Session::instance()->handlePacket(message);
    }
    game->Stop();
    ASSERT_TRUE(RunUntil([&] { return loss.Step(); })) << "the connection goes";
    EXPECT_EQ(loss.endedByServer(), logout != 0);
}

TEST_F(SessionLossInTheClient, TheServerGoneLeavesTheGamesBoxWhoseWordsTheRunEndsWith) {
    LoseTheServer(0);
    EXPECT_EQ(loss.shown(), "Notice | The connection to the server was lost. | [OK]");
    const std::string said = loss.Failure("the road");
    EXPECT_NE(said.find(" was lost during the road: the server is gone or the network dropped; the game shows"),
              std::string::npos)
        << said;
}

TEST_F(SessionLossInTheClient, AServerThatEndedTheLoginFirstIsSaidWithItsReason) {
    LoseTheServer(3);
    EXPECT_EQ(loss.shown(), "Notice | Your account logged in elsewhere. | [OK]");
    const std::string said = loss.Failure("the road");
    EXPECT_NE(said.find(" ended the login during the road; the game shows"), std::string::npos) << said;
}

}  // namespace
