// scripts/run.sh, the client and the development server as a person starts them from the README: the options it
// lists, the bad inputs each refuses at once with why and a non-zero exit, and a play file run for a named account.
// run.sh runs with SKIP_BUILD=1 on a build folder of the test that holds the built programs: nothing is built.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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
#include "StepUntil.h"
#include "features/FeatureRegistration.h"
#include "tools/client/PlayFile.h"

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

// What run.sh and the client refuse alike, by the rules both read (the client's options and the play file's steps).
struct Refusal {
    const char* name;
    std::vector<std::string> args;  // "DIR" stands for the test's folder
    const char* says;
    bool client;  // the client's own parser refuses it with the same words
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class Refused : public Scripts, public ::testing::WithParamInterface<Refusal> {};

// As on a fresh clone, where nothing is built: a refusal comes at once, builds nothing, and removes no state (with
// --fresh given); exit 2 and why, the range or the list among it. The client refuses the same arguments alike.
TEST_P(Refused, BeforeAnyBuildWithWhyAndTheStateKept) {
    const Refusal& c = GetParam();
    Write("unknown.play", "deadline 5\ntapp window_home/x\n");
    Write("zero.play", "wait level 0\ndeadline 0\n");
    Write("nested.play", "repeat 3 until \"a\"\nrepeat 3 until \"b\"\nend\nend\n");
    static const char binary[] =
        "wait level 0\n\x7f"
        "ELF\x02\x01\x01\x00\x00\x1b[2J\n";
    Write("binary.play", std::string(binary, sizeof binary - 1));
    fs::create_directories(dir / "state");
    Write("state/keep", "the server's state");
    fs::create_directories(dir / "fresh-clone");
    std::vector<std::string> args;
    for (auto a : c.args) {
        if (const size_t at = a.find("DIR"); at != std::string::npos) a.replace(at, 3, dir.string());
        args.push_back(a);
    }
    std::vector<std::string> runSh = {"/usr/bin/env",
                                      "BUILD_DIR=" + (dir / "fresh-clone").string(),
                                      "bash",
                                      (kSource / "scripts" / "run.sh").string(),
                                      "--fresh",
                                      "--state",
                                      (dir / "state").string()};
    runSh.insert(runSh.end(), args.begin(), args.end());
    std::string out;
    EXPECT_EQ(Run(runSh, out, "run", 120), 2) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << "expected: " << c.says << "\n" << out;
    EXPECT_NE(out.find("run.sh: "), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "fresh-clone" / "build.ninja")) << "it began a build";
    EXPECT_TRUE(fs::exists(dir / "state" / "keep")) << "it removed the state";
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "it echoed the file's bytes";
    if (!c.client) return;
    std::vector<std::string> client = {GAME_CLIENT_BIN, "--home", (dir / "home").string(), "--server",
                                       "http://127.0.0.1:9/"};
    client.insert(client.end(), args.begin(), args.end());
    EXPECT_EQ(Run(client, out, "client"), 2) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << "expected: " << c.says << "\n" << out;
    EXPECT_EQ(out.find("[launch]"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "it echoed the file's bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(
        Refusal{"UnknownOption", {"--stgae", "2"}, "unknown option '--stgae' (see --help)", true},
        Refusal{
            "StageZero", {"--stage", "0"}, "--stage wants the number of a campaign stage: 1 to 9999 (not '0')", true},
        Refusal{"StageNotInTheContent",
                {"--stage", "4"},
                "there is no campaign stage 4 in this content; its stages: 1, 2, 3, ",
                false},
        Refusal{"AttemptsZero", {"--attempts", "0"}, "--attempts wants the road's tries of a lost stage: 1 to 8", true},
        Refusal{"FpsZero", {"--fps", "0"}, "--fps wants frames per second: 1 to 1000 (not '0')", true},
        Refusal{"PlayUnknownStep",
                {"--play", "DIR/unknown.play"},
                "line 2: unknown step 'tapp' (the steps: deadline, wait, tap, ",
                true},
        Refusal{"PlayBadArgument",
                {"--play", "DIR/zero.play"},
                "line 2: deadline wants seconds (a number above 0 and below 100000) ('deadline 0')",
                true},
        Refusal{"PlayNestedRepeat", {"--play", "DIR/nested.play"}, "line 2: a repeat cannot hold another repeat", true},
        Refusal{"PlayBinary",
                {"--play", "DIR/binary.play"},
                "line 2 holds a control byte, which no text holds: a play file is text",
                true},
        // A folder of the kernel's that no one can write, though root passes its permission bits.
        Refusal{"OutputInAKernelFolder",
                {"--summary-json", "/proc/sys/s.json"},
                "/proc/sys/s.json cannot be written",
                false},
        Refusal{
            "FightWithAStage", {"--fight", "--stage", "2"}, "--stage goes with the road, which --fight replaces", true},
        Refusal{"PvpWithTeam", {"--pvp", "--team"}, "--pvp and --team are two different runs", true},
        Refusal{"PasswordWithoutAccount",
                {"--password", "secret12"},
                "--password goes with --account NAME (a guest has no password)",
                true},
        Refusal{"TourWithABadOption", {"--tour", "--bogus"}, "unknown option '--bogus' (see --help)", false},
        Refusal{"InteractiveWithoutATerminal",
                {"--interactive"},
                "--interactive wants a terminal on its input, where the keys are read; this input is not one",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// run.sh's check of a play file (before any build) and the client's parser read the same rules with two regular
// expression engines and two readers of lines: over lines that fit and lines that do not, and every play file of
// data/play/, they pass the same files and refuse the others with the same words.
TEST_F(Scripts, RunShAndTheClientJudgePlayFilesAlike) {
    const char* lines[] = {
        "deadline 30",
        "deadline 0",
        "deadline .5",
        "deadline 100000",
        "deadline 1e3",
        "wait level 1 5",
        "wait level -1",
        "wait window a b",
        "tap window_friend/back (1)/add 60",
        "tap a b",
        "tap \"\"",
        "tap \"Stage 1\" 3",
        "tap? x",
        "tap \"a\"5",
        "type window_x/name Wolves 2",
        "type t \"x\"",
        "type f \"ab",
        "press Space",
        "press q",
        "press Hyper",
        "hold Left 0",
        "drag pad 1 0 2",
        "drag pad 0 0 1",
        "drag pad 4.5 0 1",
        "drag pad -.5 0 1",
        "expect Chapter 1",
        "expect \"a\" or \"b\" 4",
        "expect \"a\" or b",
        "expect  \"open",
        "repeat 3 until \"a\"\nend",
        "repeat 3 until a/b c 9\nend",
        "end",
        "repeat 3 until \"a\"",
        "fight by ai",
        "fight by me",
        "guide 30",
        "guide me",
        "widgets",
        "tapp x",
        "\tpress\tEscape\r",
    };
    std::vector<fs::path> files;
    for (size_t i = 0; i < std::size(lines); ++i)
        files.push_back(Write("line-" + std::to_string(i) + ".play", std::string("# a play\n") + lines[i] + "\n"));
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "data" / "play"))
        if (entry.path().extension() == ".play") files.push_back(entry.path());
    std::string script = "source scripts/client-args.sh && load_play_steps\n";
    for (const auto& f : files) script += "play_file_check '" + f.string() + "' || true\necho '--'\n";
    const fs::path checks = Write("checks.sh", script);
    std::string out;
    ASSERT_EQ(Run({"/bin/bash", "-c", "cd '" + kSource.string() + "' && bash '" + checks.string() + "'"}, out,
                  "checks"),
              0)
        << out;
    std::istringstream said(out);
    for (const auto& f : files) {
        std::string runSh, line;
        while (std::getline(said, line) && line != "--") runSh += line;
        std::string error;
        const bool passes = tools::PlayFile::Load(f, error).has_value();
        const std::string client = passes ? "" : error.substr(error.find(": line ") + 2);
        EXPECT_EQ(runSh, client) << f.filename() << ": " << Read(f);
    }
}

// The processes whose parent is `parent`, by their program's name.
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
    std::vector<std::pair<pid_t, std::string>> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // self, net, ...
        const std::string stat = Read(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != 'Z')
            children.emplace_back(std::stoi(name), stat.substr(stat.find('(') + 1, close - stat.find('(') - 1));
    }
    return children;
}

// Whether a process that is not this one's child ends before the deadline (a zombie has ended).
bool EndsBefore(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    const auto ended = [pid] {
        const std::string stat = Read("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
    };
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return ended();
    pollfd p{fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
    ::close(fd);
    return ready == 1 || ended();
}

// A kill -9 of run.sh: its server and its client end with it (the client's home is its build folder's), and the build
// folder's lock is free at once, for the next run.
TEST_F(Scripts, AKillOfRunShEndsItsServerAndClientAndFreesTheBuildFolder) {
    const fs::path play = Write("wait.play", "deadline 600\nwait level 0\nwait window window_that_never_opens\n");
    const pid_t runSh =
        clienttest::Spawn({"/usr/bin/env", "SKIP_BUILD=1", "BUILD_DIR=" + (dir / "build").string(), "bash",
                           (kSource / "scripts" / "run.sh").string(), "--fast", "--play", play.string()},
                          dir / "run.out");
    ASSERT_GT(runSh, 0);
    std::vector<std::pair<pid_t, std::string>> children;
    const auto started = [&] {
        children = ChildrenOf(runSh);
        bool server = false, client = false;
        for (const auto& [pid, name] : children) server |= name == "devserver", client |= name == "client";
        return server && client && fs::exists(dir / "build" / "client-home" / ".lock");
    };
    ASSERT_TRUE(StepUntil(
        started, [] { std::this_thread::yield(); }, std::chrono::seconds(60)))
        << Read(dir / "run.out");
    ::kill(runSh, SIGKILL);
    clienttest::Wait(runSh, std::chrono::steady_clock::now() + std::chrono::seconds(10));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (const auto& [pid, name] : children) EXPECT_TRUE(EndsBefore(pid, deadline)) << name << " runs on";
    const int lock = ::open((dir / "build" / "run.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the build folder is still held";
    ::close(lock);
}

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
    // Once it has ended, a run goes ahead; it leaves the folder free behind it. Without --log no game log line shows.
    EXPECT_EQ(RunSh({"--no-login", "--fast", "--home", (dir / "home").string()}, out, "after"), 0) << out;
    EXPECT_EQ(out.find("GAME::"), std::string::npos) << out;
    EXPECT_EQ(RunSh({"--no-login", "--fast", "--home", (dir / "home").string()}, out, "again"), 0) << out;
}

TEST_F(Scripts, TheClientRefusesAPlayFileWithNoStepAndAPathItCannotWriteBeforeTheLaunch) {
    const std::string empty = Write("empty.play", "").string();
    const std::string comments = Write("comments.play", "# a comment\n\n").string();
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--play", dir.string()}, "is a folder, not a play file"},
        {{"--play", empty}, "is empty"},
        {{"--play", comments}, "has no step, only comments and blank lines"},
        {{"--summary-json", dir.string()}, "(--summary-json): it is a folder"},
        {{"--summary-json", (dir / "none" / "s.json").string()}, "(--summary-json): No such file or directory"},
        {{"--snapshot", (dir / "none" / "shot.png").string()}, "(--snapshot): No such file or directory"},
        // Each with its one cause: a home that is a file, a content folder that is not there.
        {{"--data", clienttest::kData.string(), "--home", empty},
         "the home " + empty + " is a file, not a folder (see --home)"},
        {{"--data", (dir / "none").string()},
         "client: the content folder " + (dir / "none").string() + " does not exist (see --data)\n"},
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
    EXPECT_NE(out.find("passed in"), std::string::npos) << out;
    // One account on the server: the file's login was the named account's, not a new guest's.
    const std::string served = Read(dir / "build" / "devserver.log");
    std::set<std::string> accounts;
    const std::regex login("account ([0-9]+) logged in");
    for (auto it = std::sregex_iterator(served.begin(), served.end(), login); it != std::sregex_iterator(); ++it)
        accounts.insert((*it)[1].str());
    EXPECT_EQ(accounts.size(), 1u) << served;
}

}  // namespace
