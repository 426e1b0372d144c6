// scripts/run.sh, the client and the development server as a person starts them from the README: the options it
// lists, the bad inputs each refuses at once with why and a non-zero exit, and a play file run for a named account.
// run.sh runs with SKIP_BUILD=1 on a build folder of the test that holds the built programs: nothing is built.
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientDevice.h"
#include "Processes.h"
#include "features/FeatureRegistration.h"

namespace {

namespace fs = std::filesystem;
using clienttest::Read;

const fs::path kSource = GAME_SOURCE_DIR;

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "scripts-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        // run.sh's build folder: the programs it would have built.
        fs::create_directories(dir / "build");
        fs::create_symlink(GAME_CLIENT_BIN, dir / "build" / "client");
        fs::create_symlink(GAME_DEVSERVER_BIN, dir / "build" / "devserver");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A program run to its end (a minute at most), its output and errors in `out`; its exit status.
    int Run(const std::vector<std::string>& args, std::string& out, const std::string& name, int seconds = 60) {
        const pid_t pid = clienttest::Spawn(args, dir / (name + ".out"));
        const int status =
            pid <= 0 ? -2 : clienttest::Wait(pid, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
        out = Read(dir / (name + ".out"));
        return status;
    }
    int RunSh(const std::vector<std::string>& args, std::string& out, const std::string& name, int seconds = 60) {
        std::vector<std::string> all = {"/usr/bin/env", "SKIP_BUILD=1", "BUILD_DIR=" + (dir / "build").string(), "bash",
                                        (kSource / "scripts" / "run.sh").string()};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, out, name, seconds);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    fs::path dir;
};

// The options a text names: each `--word`.
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> found;
    const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST_F(Scripts, RunShHelpListsEveryOptionOfTheReadmeTableAndTheClientKnowsThoseItPassesOn) {
    const std::string readme = Read(kSource / "README.md");
    const size_t from = readme.find("## Main options");
    ASSERT_NE(from, std::string::npos);
    const size_t to = readme.find("\n## ", from + 1);
    std::string table;
    std::istringstream lines(readme.substr(from, to - from));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("| `", 0) == 0) table += line.substr(0, line.find(" | ", 2)) + "\n";  // the option column
    const std::set<std::string> listed = OptionsIn(table);
    ASSERT_TRUE(listed.count("--no-road")) << table;

    std::string help, clientHelp;
    ASSERT_EQ(RunSh({"--help"}, help, "help"), 0) << help;
    const std::set<std::string> helped = OptionsIn(help);
    for (const auto& option : listed)
        EXPECT_TRUE(helped.count(option)) << option << " is not in run.sh --help\n" << help;

    ASSERT_EQ(Run({GAME_CLIENT_BIN, "--help"}, clientHelp, "client-help"), 0) << clientHelp;
    const size_t passed = help.find("The client's options");
    ASSERT_NE(passed, std::string::npos) << help;
    const std::set<std::string> clientKnows = OptionsIn(clientHelp);
    for (const auto& option : OptionsIn(help.substr(passed, help.find("Environment:") - passed)))
        EXPECT_TRUE(clientKnows.count(option)) << "run.sh --help passes on " << option << ", which the client lacks";
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;  // "DIR" stands for the test's folder
    int exit;
    const char* says;
    bool atOnce;  // refused before the development server starts
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class RunShRefuses : public Scripts, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RunShRefuses, ABadInputWithWhyAndANonZeroExit) {
    const BadInput& c = GetParam();
    Write("empty.play", "");
    Write("comments.play", "# only a comment\n\n   # and another\n");
    Write("state-file", "not a folder");
    fs::create_directories(dir / "bad-db");
    Write("bad-db/devserver.db", "this is no database, only a text of some length to read as one");
    std::vector<std::string> args;
    for (auto a : c.args) {
        if (const size_t at = a.find("DIR"); at != std::string::npos) a.replace(at, 3, dir.string());
        args.push_back(a);
    }
    // --no-login: a run that got past its check ends at the login level, a few seconds on.
    args.insert(args.end(), {"--no-login", "--fast", "--home", (dir / "home").string()});
    std::string out;
    EXPECT_EQ(RunSh(args, out, "run"), c.exit) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << "expected: " << c.says << "\n" << out;
    if (c.atOnce) {
        EXPECT_EQ(out.find("starting the development server"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunShRefuses,
    ::testing::Values(
        BadInput{"GmWithoutAccount", {"--gm"}, 2, "run.sh: --gm needs --account NAME", true},
        BadInput{"PlayAFolder", {"--play", "DIR"}, 2, "is a folder, not a play file", true},
        BadInput{"PlayNoFile", {"--play", "DIR/none.play"}, 2, "there is no such file", true},
        BadInput{"PlayEmpty", {"--play", "DIR/empty.play"}, 2, "empty.play is empty", true},
        BadInput{"PlayOnlyComments", {"--play", "DIR/comments.play"}, 2, "has no step, only comments", true},
        BadInput{"SummaryAFolder", {"--summary-json", "DIR"}, 2, "is a folder; it wants a file", true},
        BadInput{"SnapshotNoFolder", {"--snapshot", "DIR/none/shot.png"}, 2, "none does not exist", true},
        BadInput{"AccountNoName",
                 {"--account", "--fast"},
                 2,
                 "run.sh: --account needs a value, not the option --fast",
                 true},
        BadInput{"AccountNoPassword", {"--account", "keeper7"}, 2, "--account keeper7 needs a password", true},
        BadInput{"StateAFile",
                 {"--state", "DIR/state-file"},
                 1,
                 "did not start; it said:\n  devserver: cannot make the state folder",
                 false},
        BadInput{"StateNoDatabase", {"--state", "DIR/bad-db"}, 1, "devserver.db: file is not a database", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scripts, ASecondRunShInTheSameBuildFolderIsRefusedWhileTheFirstRuns) {
    // The first run's hold on the folder, as run.sh takes it.
    const int lock = ::open((dir / "build" / "run.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    std::string out;
    EXPECT_EQ(RunSh({"--no-login"}, out, "second"), 2) << out;
    EXPECT_NE(out.find("another run.sh"), std::string::npos) << out;
    EXPECT_EQ(out.find("starting the development server"), std::string::npos) << out;
    ::close(lock);
    // Once it has ended, a run goes ahead; it leaves the folder free behind it.
    EXPECT_EQ(RunSh({"--no-login", "--fast", "--home", (dir / "home").string()}, out, "after"), 0) << out;
    EXPECT_EQ(RunSh({"--no-login", "--fast", "--home", (dir / "home").string()}, out, "again"), 0) << out;
}

TEST_F(Scripts, TheClientRefusesAPlayFileWithNoStepAndAPathItCannotWriteBeforeTheLaunch) {
    const std::string empty = Write("empty.play", "").string();
    const std::string comments = Write("comments.play", "# a comment\n\n").string();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--play", dir.string()}, "is a folder, not a play file"},
        {{"--play", empty}, "is empty"},
        {{"--play", comments}, "has no step, only comments and blank lines"},
        {{"--summary-json", dir.string()}, "(--summary-json): it is a folder"},
        {{"--summary-json", (dir / "none" / "s.json").string()}, "(--summary-json): No such file or directory"},
        {{"--snapshot", (dir / "none" / "shot.png").string()}, "(--snapshot): No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {GAME_CLIENT_BIN, "--home", (dir / "home").string(), "--server",
                                         "http://127.0.0.1:9/"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out;
        EXPECT_EQ(Run(args, out, "client"), 2) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // Refused before the launch asks the server anything.
        EXPECT_EQ(out.find("[launch]"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST_F(Scripts, TheDevelopmentServerNamesTheGamePortInUse) {
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(held, 1), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const std::string port = std::to_string(ntohs(a.sin_port));
    std::string out;
    EXPECT_EQ(Run({GAME_DEVSERVER_BIN, "--data", clienttest::kData.string(), "--state", (dir / "state").string(),
                   "--game-port", port},
                  out, "devserver"),
              1)
        << out;
    EXPECT_NE(out.find("cannot listen for the game server: port " + port + " of 127.0.0.1 is in use"),
              std::string::npos)
        << out;
    ::close(held);
}

// A play file that logs in through the login window (as every file of data/play/ does) run for a named account: the
// account is logged in first on the new device (registered, its role made), and the file logs it in from the login
// window's start panel, where the guest's button would have made a new guest without a role. In a developer build,
// the GM panel's file, run as run.sh --gm runs it, for the GM's account.
TEST_F(Scripts, APlayFileThatLogsInItselfPlaysForANamedAccountFromTheLogin) {
    const fs::path file = features::HasDeveloperTools() ? clienttest::kData / "play" / "gm.play"
                                                        : Write("home.play",
                                                                "deadline 120\n"
                                                                "wait level 0\n"
                                                                "tap window_login/loginPanel/center/visitorBtn\n"
                                                                "wait level 1\n"
                                                                "wait window window_home\n");
    std::vector<std::string> args = {
        "--account", "keeper7",    "--password", "keeper12345", "--fast", "--home", (dir / "home").string(),
        "--play",    file.string()};
    if (features::HasDeveloperTools()) args.insert(args.begin(), "--gm");
    std::string out;
    ASSERT_EQ(RunSh(args, out, "named", 300), 0) << out;
    EXPECT_NE(out.find("logs in as keeper7"), std::string::npos) << out;
    EXPECT_NE(out.find("passed after"), std::string::npos) << out;
    // One account on the server: the file's login was the named account's, not a new guest's.
    const std::string served = Read(dir / "build" / "devserver.log");
    std::set<std::string> accounts;
    const std::regex login("account ([0-9]+) logged in");
    for (auto it = std::sregex_iterator(served.begin(), served.end(), login); it != std::sregex_iterator(); ++it)
        accounts.insert((*it)[1].str());
    EXPECT_EQ(accounts.size(), 1u) << served;
}

}  // namespace
