// The built client as a person plays it at a terminal: a pseudo-terminal in front of the client against the
// development server, keys typed into it and the screen read back. The interactive run logs in (a new role, its
// tutorial), then the keys alone walk the home's menu to campaign stage 1, fight it to its settlement and come home;
// Ctrl-D leaves with 0. Escape closes windows and never quits; Backspace is the phone's back key. Errors end a run at once with their cause; Ctrl-C during the road ends it with 130; a play
// file given with a login option starts from the home.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ClientDevice.h"
#include "Processes.h"
#include "StepUntil.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using clienttest::kData;
using clienttest::Read;

// The client on a pseudo-terminal of 160 x 50: what it wrote, and keys typed into it.
class Terminal {
public:
    explicit Terminal(const std::vector<std::string>& args) {
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 160;
        m_pid = ::forkpty(&m_fd, nullptr, nullptr, &size);
        if (m_pid == 0) {
            std::vector<std::string> copy = args;
            std::vector<char*> argv;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0) ::close(m_fd);
    }
    bool started() const { return m_pid > 0; }

    // Reads what comes for a moment (at most `ms` of waiting for it).
    void Pump(int ms) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return;
        char buffer[65536];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) m_out.append(buffer, static_cast<size_t>(n));
    }
    void Type(const std::string& keys) { ASSERT_EQ(::write(m_fd, keys.data(), keys.size()), (ssize_t)keys.size()); }
    // A key tapped as a hand does, apart from the last tap (closer taps are one held key to a terminal).
    void Tap(const std::string& key) {
        StepUntil([&] { return Clock::now() - m_lastTap > std::chrono::milliseconds(150); }, [&] { Pump(20); });
        Type(key);
        m_lastTap = Clock::now();
    }
    // The screen as last drawn: what follows the last erase.
    std::string Screen() const {
        const size_t at = m_out.rfind("\x1b[J");
        return at == std::string::npos ? m_out : m_out.substr(at);
    }
    // The label of the selected widget on the last drawn screen.
    std::string Selected() const {
        static const std::regex marked(R"(\[>(.*?)<\])");
        const std::string line = SelectLine();
        std::smatch m;
        return std::regex_search(line, m, marked) ? m.str(1) : std::string();
    }
    // Until the screen as drawn now, or the output since now, matches, within the deadline.
    bool WaitFor(const std::string& pattern, std::chrono::seconds within) {
        const std::regex wanted(pattern);
        const size_t from = m_out.size();
        return StepUntil(
            [&] { return std::regex_search(Screen(), wanted) || std::regex_search(m_out.substr(from), wanted); },
            [&] { Pump(50); }, within);
    }
    // The selection line of the last drawn screen.
    // The window on top of the last drawn screen: the first one listed.
    std::string TopWindow() const {
        static const std::regex first(R"(\n  (window_\w+))");
        const std::string screen = Screen();
        std::smatch m;
        return std::regex_search(screen, m, first) ? m.str(1) : std::string();
    }
    // (Empty while the line is still coming: a read may end anywhere in a drawing.)
    std::string SelectLine() const {
        const std::string screen = Screen();
        const size_t at = screen.find("select (");
        const size_t end = at == std::string::npos ? at : screen.find('\n', at);
        return end == std::string::npos ? std::string() : screen.substr(at, end - at);
    }
    // One Tab, and the screen drawn with the selection moved.
    bool Tab() {
        std::string before;
        StepUntil([&] { return !(before = SelectLine()).empty(); }, [&] { Pump(50); }, std::chrono::seconds(5));
        Tap("\t");
        return StepUntil(
            [&] {
                const std::string now = SelectLine();
                return !now.empty() && now != before;
            },
            [&] { Pump(50); }, std::chrono::seconds(5));
    }
    // Tab until the selected widget's label matches.
    bool TabTo(const std::string& pattern) {
        const std::regex wanted(pattern);
        StepUntil([&] { return !SelectLine().empty(); }, [&] { Pump(50); }, std::chrono::seconds(10));
        for (int i = 0; i < 80; ++i) {
            StepUntil([&] { return !SelectLine().empty(); }, [&] { Pump(50); }, std::chrono::seconds(5));
            // A redraw for another cause (a widget coming or going) can show before a Tab is taken: the match
            // counts once the screen is still, with no Tab left on its way.
            if (std::regex_search(Selected(), wanted) && (Settle(), std::regex_search(Selected(), wanted))) return true;
            if (!Tab()) return false;
        }
        return false;
    }
    // Until nothing new is drawn for a moment (within a few seconds).
    void Settle() {
        size_t seen = m_out.size();
        Clock::time_point still = Clock::now();
        StepUntil(
            [&] {
                if (m_out.size() != seen) seen = m_out.size(), still = Clock::now();
                return Clock::now() - still > std::chrono::milliseconds(400);
            },
            [&] { Pump(50); }, std::chrono::seconds(3));
    }
    // The exit status once it ends within the deadline; -1 otherwise.
    int Exit(std::chrono::seconds within) {
        int status = 0;
        const bool ended =
            StepUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, [&] { Pump(50); }, within);
        m_ended = ended;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return m_out; }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_ended = false;
    std::string m_out;
    Clock::time_point m_lastTap{};
};

// A new role's first home guide holds every other button under its mask, as it holds a finger: the keys follow it
// as a player does. Its quests first (their window closed by Escape), then a press on the mask, which ends it.
void FollowTheFirstGuide(Terminal& t) {
    using std::chrono::seconds;
    const auto on = [&](const std::string& window) {
        return StepUntil([&] { return t.TopWindow() == window; }, [&] { t.Pump(50); }, seconds(30));
    };
    ASSERT_TRUE(t.WaitFor(R"(force_guide_panel: Your quests wait here)", seconds(60))) << t.Screen();
    ASSERT_TRUE(t.TabTo("^Quests$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(on("window_active")) << t.Screen();
    t.Tap("\x1b");
    ASSERT_TRUE(on("window_home")) << t.Screen();
    ASSERT_TRUE(t.TabTo("^The guide's mask$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(t.WaitFor(R"(pressed The guide's mask)", seconds(30))) << t.Screen();
    // The panel fades out before the buttons under it take a finger again.
    ASSERT_TRUE(StepUntil([&] { return t.Screen().find("force_guide_panel") == std::string::npos; },
                          [&] { t.Pump(50); }, seconds(30)))
        << t.Screen();
}

class TerminalPlay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "terminal-play-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        ASSERT_TRUE(server.Start(dir));
    }
    void TearDown() override {
        server.Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The server again, with its own options (a newer client offered, a status), on the same state.
    ::testing::AssertionResult Restart(const std::vector<std::string>& extra) {
        server.Stop();
        std::error_code ec;
        fs::remove(dir / "url", ec);  // the new one's address, not the last one's
        return server.Start(dir, extra);
    }
    std::vector<std::string> Args(std::vector<std::string> extra, const std::string& home = "home") const {
        std::vector<std::string> all = {GAME_CLIENT_BIN, "--server", server.url(),         "--data",
                                        kData.string(),  "--home",   (dir / home).string()};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    // A run without a terminal; its output in `out`.
    int Piped(const std::vector<std::string>& extra, std::string& out, const std::string& name,
              const std::string& home = "home") {
        const fs::path log = dir / (name + ".log");
        const pid_t pid = clienttest::Spawn(Args(extra, home), log);
        if (pid <= 0) return -2;
        const int status = clienttest::Wait(pid, Clock::now() + std::chrono::seconds(300));
        out = Read(log);
        return status;
    }

    fs::path dir;
    clienttest::DevServerProcess server;
};

TEST_F(TerminalPlay, TheKeysAloneTakeANewRoleThroughStageOneAndHome) {
    using std::chrono::seconds;
    // Paced as a person plays: the fight runs in real time, as fast as the keys come.
    Terminal t(Args({"--interactive"}));
    ASSERT_TRUE(t.started());
    // The login and the new role's tutorial go by themselves; then the game is the person's, the keys shown.
    ASSERT_TRUE(t.WaitFor(R"(the game is yours: Tab)", seconds(240))) << t.output();
    ASSERT_TRUE(t.WaitFor(R"(\n  window_home:[^\n]*\n(?:  [^\n]*\n)*? *select \(Tab, Enter\):)", seconds(60)))
        << t.Screen();
    // The top bar's gold before the stage.
    ASSERT_TRUE(t.WaitFor(R"(Gold \d+)", seconds(30))) << t.Screen();
    const std::regex gold(R"(Gold (\d+))");
    std::smatch m;
    const std::string home = t.Screen();
    ASSERT_TRUE(std::regex_search(home, m, gold)) << home;
    const std::string goldBefore = m[1];
    FollowTheFirstGuide(t);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.TabTo("^Campaign$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(t.WaitFor(R"(window_chase)", seconds(30))) << t.output().substr(t.output().size() - 6000);
    ASSERT_TRUE(t.TabTo("^Story campaign$")) << t.Screen();
    t.Tap("\r");
    // The chapter's stage cells: the chosen level's box read once, then stage 1's cell (its page no button).
    ASSERT_TRUE(t.WaitFor(R"(\n  window_chase:[^\n]* \| Chapter 1 +\| (Locked \| )?Stage 1-1 \|)", seconds(30)))
        << t.Screen();
    ASSERT_TRUE(t.WaitFor(R"(select[^\n]* Chapter 1 (Locked )?Stage 1-1 )", seconds(30))) << t.Screen();
    ASSERT_TRUE(t.TabTo("^Stage 1-1$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(t.WaitFor(R"(window_assist)", seconds(30))) << t.Screen();
    ASSERT_TRUE(t.TabTo("^Start for vitality \\(×6\\)$"))
        << t.Screen();  // the start button, with the vitality it costs
    t.Tap("\r");
    ASSERT_TRUE(t.WaitFor(R"(window_combat)", seconds(60))) << t.Screen();
    const size_t fightFrom = t.output().size();

    // The fight: walk to the nearest standing enemy the screen shows (its key held: repeated as a terminal repeats
    // it), tap the attack key once in reach.
    const std::regex enemy(R"(\n  \S[^\n]*?health +(\d+)/\d+[^\n]*?([0-9.]+) m to the (left|right))");
    const auto fight = [&] {
        t.Pump(35);
        const std::string screen = t.Screen();
        double nearest = 1e9;
        std::string side;
        for (auto it = std::sregex_iterator(screen.begin(), screen.end(), enemy); it != std::sregex_iterator(); ++it)
            if (std::stoi((*it)[1]) > 0 && std::stod((*it)[2]) < nearest)
                nearest = std::stod((*it)[2]), side = (*it)[3];
        if (nearest > 1.5 && nearest < 1e9) t.Type(side == "right" ? "d" : "a");
        else t.Tap("j");
    };
    const bool fought = StepUntil([&] { return t.TopWindow() == "window_settlement"; }, fight, seconds(240));
    ASSERT_TRUE(fought) << t.Screen();
    // The player is marked, enemies are named (no bare monster ids) and the fight's lines are labelled.
    const std::string out = t.output();
    EXPECT_NE(out.find("* "), std::string::npos);
    EXPECT_EQ(out.find("monster 1"), std::string::npos);
    EXPECT_NE(out.find("m to the right"), std::string::npos);
    // The settlement's "Tap to continue" goes on, past the stars, then home; a player reads each page (and its
    // reward, which the server's answer brings) for a moment first. Once pressed, the selection stays on it for
    // the next page, never on "Tap to play again".
    Clock::time_point shownSince{};
    bool pressed = false;
    std::string movedOff;
    const auto settle = [&] {
        t.Pump(300);
        if (t.TopWindow() != "window_settlement") {
            shownSince = {};
            return;
        }
        if (shownSince == Clock::time_point{}) shownSince = Clock::now();
        if (Clock::now() - shownSince < std::chrono::seconds(3)) return;
        const std::string screen = t.Screen();
        const auto line = screen.rfind("select (Tab, Enter):");
        const std::string selection =
            line == std::string::npos ? "" : screen.substr(line, screen.find('\n', line) - line);
        if (pressed && movedOff.empty() && selection.find("Tap to continue") != std::string::npos &&
            selection.find("[>Tap to continue<]") == std::string::npos)
            movedOff = selection;
        if (!t.TabTo("^Tap to continue$")) return;
        t.Tap("\r");
        pressed = true;
        shownSince = {};
    };
    ASSERT_TRUE(StepUntil([&] { return t.Screen().find("level_home") != std::string::npos; }, settle, seconds(90)))
        << t.Screen();
    EXPECT_EQ(movedOff, "") << "the selection left the pressed Continue";
    EXPECT_NE(out.find("pressed Campaign"), std::string::npos);
    // The stage's gold reaches the top bar without a new login.
    const auto goldChanged = [&] {
        const std::string since = t.output().substr(fightFrom);
        for (auto it = std::sregex_iterator(since.begin(), since.end(), gold); it != std::sregex_iterator(); ++it)
            if ((*it)[1] != goldBefore) return true;
        return false;
    };
    EXPECT_TRUE(StepUntil(
        goldChanged, [&] { t.Pump(50); }, seconds(90)))
        << "gold " << goldBefore << " before the stage, and after it:\n"
        << t.Screen();
    t.Type("\x04");  // Ctrl-D
    EXPECT_EQ(t.Exit(seconds(30)), 0) << t.Screen();
    EXPECT_NE(t.output().find("client: left the game"), std::string::npos) << t.Screen();
}

// Escape at the terminal closes the top window as the overlay's return button does, however often it is pressed,
// and never reaches the game as the phone's back key; Backspace is that key, which warns and then quits.
TEST_F(TerminalPlay, EscapeClosesTheTopWindowAndBackspaceIsThePhonesBackKey) {
    using std::chrono::seconds;
    std::string out;
    ASSERT_EQ(Piped({"--fast", "--no-road", "--timeout", "600"}, out, "role"), 0) << "the role is made\n" << out;
    // Paced: the second press of the back key must come within the game's time for it.
    Terminal t(Args({"--interactive"}));
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor(R"(the game is yours: Tab)", seconds(240))) << t.output();
    ASSERT_TRUE(t.WaitFor(R"(\n  window_home:[^\n]*\n(?:  [^\n]*\n)*? *select \(Tab, Enter\):)", seconds(60)))
        << t.Screen();
    const auto on = [&](const std::string& window) {
        return StepUntil([&] { return t.TopWindow() == window; }, [&] { t.Pump(50); }, seconds(30));
    };
    FollowTheFirstGuide(t);
    if (HasFatalFailure()) return;
    // Into the bag, then Escape twice: the bag closes, the second one finds nothing to close, and the game goes on.
    ASSERT_TRUE(t.TabTo("^Bag$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(StepUntil([&] { return !t.TopWindow().empty() && t.TopWindow() != "window_home"; }, [&] { t.Pump(50); },
                          seconds(30)))
        << t.Screen();
    const std::string bag = t.TopWindow();
    t.Tap("\x1b");
    ASSERT_TRUE(t.WaitFor(R"(pressed the return button)", seconds(30))) << t.Screen();
    EXPECT_TRUE(on("window_home")) << bag << " is still on top:\n" << t.Screen();
    t.Tap("\x1b");
    ASSERT_TRUE(t.WaitFor(R"(no window to close here; Backspace is the phone's back key)", seconds(30))) << t.Screen();
    // The runes too, left the same way.
    ASSERT_TRUE(t.TabTo("^Runes$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(StepUntil([&] { return !t.TopWindow().empty() && t.TopWindow() != "window_home"; }, [&] { t.Pump(50); },
                          seconds(30)))
        << t.Screen();
    t.Tap("\x1b");
    EXPECT_TRUE(on("window_home")) << t.Screen();
    EXPECT_EQ(t.output().find("Press back again"), std::string::npos) << t.Screen();
    EXPECT_EQ(t.Exit(seconds(2)), -1) << "the client quit on Escape:\n" << t.Screen();
    // Backspace is the phone's back key: the game's warning, then its quit.
    t.Tap("\x7f");
    ASSERT_TRUE(t.WaitFor(R"(the game's notice: Press back again to quit the game\.)", seconds(30))) << t.Screen();
    t.Tap("\x7f");
    EXPECT_EQ(t.Exit(seconds(30)), 0) << t.Screen();
    EXPECT_NE(t.output().find("client: left the game by the phone's back key"), std::string::npos) << t.Screen();
}

// The server gone under a person at the keys: the game's box says so, and its OK takes the player back to the login,
// as on the phone; the run goes on there.
TEST_F(TerminalPlay, ALostServerShowsTheGamesBoxWhoseOkGoesBackToTheLogin) {
    using std::chrono::seconds;
    std::string out;
    ASSERT_EQ(Piped({"--fast", "--no-road", "--timeout", "600"}, out, "role"), 0) << "the role is made\n" << out;
    Terminal t(Args({"--interactive"}));
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor(R"(the game is yours: Tab)", seconds(240))) << t.output();
    ASSERT_TRUE(t.WaitFor(R"(\n  window_home:[^\n]*\n(?:  [^\n]*\n)*? *select \(Tab, Enter\):)", seconds(60)))
        << t.Screen();
    // The new role's first guide is up, its mask over the home: the box the loss raises is answered all the same.
    ASSERT_TRUE(t.WaitFor(R"(force_guide_panel: Your quests wait here)", seconds(60))) << t.Screen();
    server.Kill();
    ASSERT_TRUE(t.WaitFor(R"(\[session\] the connection to the game server at \S+ was lost: the server is gone or the )"
                          R"(network dropped; the game shows "Notice \| The connection to the server was lost\. \| )"
                          R"(\[OK\]"; its button goes back to the login)",
                          seconds(30)))
        << t.output();
    ASSERT_TRUE(t.WaitFor(R"(The connection to the server was lost\.)", seconds(10))) << t.Screen();
    ASSERT_TRUE(t.TabTo("^OK$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(StepUntil([&] { return t.TopWindow() == "window_login"; }, [&] { t.Pump(50); }, seconds(60)))
        << t.Screen();
    EXPECT_EQ(t.Exit(seconds(2)), -1) << "the run ended at the box:\n" << t.Screen();
    t.Type("\x04");  // Ctrl-D
    EXPECT_EQ(t.Exit(seconds(30)), 0) << t.Screen();
}

TEST_F(TerminalPlay, ErrorsEndTheRunAtOnceCtrlCSaysItStoppedAndAPlayFileGoesOnFromTheLogin) {
    std::string out;
    // The login form's own check: said at once, not after the launch's timeout.
    EXPECT_EQ(Piped({"--fast", "--account", "alice", "--password", "secret1", "--timeout", "600"}, out, "short"), 1);
    EXPECT_NE(out.find("client: the login window refused: The account name is too short."), std::string::npos) << out;
    // Ctrl-C in the middle of the road.
    Terminal t(Args({"--fast"}));
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.WaitFor(R"(\[road\])", std::chrono::seconds(240))) << t.output();
    t.Type("\x03");
    EXPECT_EQ(t.Exit(std::chrono::seconds(60)), 130) << t.Screen();
    EXPECT_NE(t.output().find("client: stopped by Ctrl-C during the road"), std::string::npos) << t.Screen();

    // The role is made by now: this run goes home without the tutorial.
    const fs::path summary = dir / "summary.json";
    const fs::path png = dir / "home.png";
    EXPECT_EQ(Piped({"--fast", "--stage", "99", "--summary-json", summary.string(), "--snapshot", png.string()}, out,
                    "stage"),
              1);
    EXPECT_NE(out.find("client: there is no campaign stage 99"), std::string::npos) << out;
    EXPECT_NE(Read(summary).find("\"no such stage\""), std::string::npos) << Read(summary);
    // At the home there is no fight to draw: said, and no blank image left behind.
    EXPECT_NE(out.find("[snapshot] nothing to draw here"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(png));

    // A play file after the automatic login: the home's button by the text it shows, an optional tap that does not
    // come, the widgets listed.
    const fs::path play = dir / "home.play";
    std::ofstream(play) << "wait window window_home 60\n"
                           "guide\n"
                           "tap? window_global/global_layer/return 1\n"
                           "wait window window_home\n"
                           "guide\n"
                           "tap? window_home/no/such/button 1\n"
                           "tap \"Campaign\" 30\n"
                           "wait window window_chase 30\n"
                           "widgets\n";
    EXPECT_EQ(Piped({"--fast", "--guest", "--play", play.string()}, out, "play"), 0) << out;
    EXPECT_NE(out.find("[play] in the game"), std::string::npos) << out;
    EXPECT_NE(out.find("line 6: passed over"), std::string::npos) << out;
    EXPECT_NE(out.find("[play] widget window_chase/"), std::string::npos) << out;
}

TEST_F(TerminalPlay, TheLaunchsUpdateDialogIsDrawnAndTheKeysAnswerIt) {
    using std::chrono::seconds;
    ASSERT_TRUE(Restart({"--version", "1.2.13.0-1.2.14.600"}));
    Terminal t(Args({"--no-login"}));
    ASSERT_TRUE(t.started());
    // A newer client is offered: the update panel's texts and buttons, the selection on its first button.
    ASSERT_TRUE(t.WaitFor(R"(updater: A new version is out\r?\n +This is version 1\.2\.13\.514, the newest is )"
                          R"(1\.2\.14\.600\. Update\?\r?\n +\[Update now\] \[Later\]\r?\n +select \(Tab, Enter\):)",
                          seconds(120)))
        << t.output();
    ASSERT_EQ(t.Selected(), "Update now") << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(t.WaitFor(R"(\[browser\] the game opens \S*/qorb_1\.2\.14\.600_dev\.apk)", seconds(10))) << t.Screen();
    // Later: the message panel, whose button enters the game.
    ASSERT_TRUE(t.TabTo("^Later$")) << t.Screen();
    t.Tap("\r");
    ASSERT_TRUE(
        t.WaitFor(R"(updater: Notice\r?\n +\[Enter the game\]\r?\n +select[^\n]*\[>Enter the game<\])", seconds(10)))
        << t.Screen();
    t.Tap("\r");
    EXPECT_EQ(t.Exit(seconds(120)), 0) << t.Screen();
    EXPECT_NE(t.output().find("client: loaded the login level"), std::string::npos) << t.Screen();
    EXPECT_NE(t.output().find("pressed Later (updater/panel/update/inner/quit)"), std::string::npos) << t.output();
}

TEST_F(TerminalPlay, ARunNoOneAnswersEndsAtTheUpdateDialogWithItsMessageAndAFreshInstallOnStatusTwoShowsIt) {
    std::string out;
    // No one answers a fast run: the dialog is written into the log with its widgets, and the run ends at once with
    // what the dialog says, long before its time limit.
    ASSERT_TRUE(Restart({"--version", "1.2.13.0-1.2.14.600"}));
    EXPECT_EQ(Piped({"--fast", "--no-login", "--widgets", "--timeout", "3600"}, out, "unanswered"), 1) << out;
    EXPECT_NE(out.find("[screen] level -1, updater: A new version is out | This is version 1.2.13.514, the newest is "
                       "1.2.14.600. Update? | [Update now] [Later]"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[widgets]   updater/panel/update/inner/quit  \"Later\""), std::string::npos) << out;
    EXPECT_NE(out.find("client: the launch stops at the update dialog, which no one here answers: A new version is "
                       "out | This is version 1.2.13.514, the newest is 1.2.14.600. Update? (Update now, Later;"),
              std::string::npos)
        << out;

    // Status 2 lets every client in but updates only white-listed devices. A fresh install ships no bundles: it
    // still fetches the ones it loads, shows the server's message and enters on its button.
    ASSERT_TRUE(Restart({"--status", "2", "--message", "Server maintenance until noon"}));
    // Through a pipe, paced, no one answers either: the run ends at once with the server's message.
    EXPECT_EQ(Piped({"--no-login", "--timeout", "3600"}, out, "status2-alone", "fresh-alone"), 1) << out;
    EXPECT_NE(out.find("client: the launch stops at the update dialog, which no one here answers: Notice | Server "
                       "maintenance until noon (Enter the game;"),
              std::string::npos)
        << out;
    const fs::path play = dir / "notice.play";
    std::ofstream(play) << "expect \"Server maintenance until noon\" 60\n"
                           "widgets\n"
                           "tap \"Enter the game\" 10\n"
                           "wait level 0 60\n";
    EXPECT_EQ(Piped({"--fast", "--play", play.string()}, out, "status2", "fresh"), 0) << out;
    EXPECT_NE(out.find("[play] widget updater/panel/message/inner/ok \"Enter the game\""), std::string::npos) << out;
    EXPECT_TRUE(fs::is_directory(dir / "fresh" / "persistent" / "DownloadAssets")) << out;
}

}  // namespace
