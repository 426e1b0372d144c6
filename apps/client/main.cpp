// The headless client: boots the engine layer and runs the launch sequence against the update server, showing the
// status line and the progress bar on the terminal, then logs in through the login window's own buttons (a guest,
// or a named account), plays a new role's tutorial stage, and walks the player's road: the home, campaign stage 1
// played by the game's own auto battle to its settlement, and back home. With --fight it plays the stage through
// the combat window's pads instead; with --play a play file drives it; with --pvp it fights a free PVP duel against
// another client instead, and with --team it plays a two-player team stage with another client or a stand-in. The
// screen is drawn on the terminal and the terminal's keys reach the game.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/launch/ServerStatus.h"
#include "boot/launch/Updater.h"
#include "combat/levels/Level_Battle.h"
#include "engine/assets/Resources.h"
#include "engine/http/HttpRequest.h"
#include "engine/input/TerminalKeyboard.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/BackgroundWork.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/chase/TaskInfo.h"
#include "features/login/AutoLogin.h"
#include "features/login/CredentialStore.h"
#include "features/login/Module_Login.h"
#include "features/login/Window_Login.h"
#include "features/login/SdkManager.h"
#include "game/Composition.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "net/Session.h"
#include "stage/levels/Level_PVE.h"
#include "tools/client/Duel.h"
#include "tools/client/Navigation.h"
#include "tools/client/PlayFile.h"
#include "tools/client/Road.h"
#include "tools/client/SessionLoss.h"
#include "tools/client/TeamStage.h"
#include "tools/client/TerminalKeys.h"
#include "tools/client/Tutorial.h"
#include "tools/client/Snapshot.h"
#include "tools/client/TerminalScreen.h"
#include "ui/window/Window.h"
#include "util/Maths.h"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t g_stop = 0;  // the signal that asked to stop
void OnSignal(int signal) { g_stop = signal; }
// A file the run was asked to write (the summary, the snapshot) could not be written: the run has not done its job.
bool g_unwritten = false;

// The frames a run waits after entering for the entered level's first window.
constexpr int kWindowFrames = 90;
// A fast play file with nothing new on top for this long (wall seconds) waits: each frame then pauses a little.
constexpr double kQuietSeconds = 0.5;
constexpr auto kQuietPause = std::chrono::milliseconds(4);

struct Options {
    long long frames = -1;  // -1: until the launch ends
    int fps = 30;
    bool paced = true;
    bool log = false;    // the game's own log lines, which the root switches off at start
    std::string server;  // the update/status server's address; empty: the built-in server list
    fs::path data = "data";
    fs::path home;
    double timeout = 120;  // seconds of frame time for the launch and login; the road adds its tries' time
    bool login = true;     // log in and enter the game; false: stop at the login level
    bool fight = false;    // after entering, play a campaign stage through the combat window
    bool road = true;      // after entering, the road: stage 1 by the game's auto battle, settlement, home
    uint16_t stage = 1;    // the road's campaign task
    int32_t attempts = tools::Road::Options{}.attempts;  // the road's tries of a lost stage
    fs::path play;                                       // a play file that drives the client instead
    bool pvp = false;                                    // after entering, a free PVP duel instead of the road
    bool team = false;                                   // after entering, a two-player team stage instead of the road
    std::string digest;                                  // the duel's or the team stage's per-frame digest file
    fs::path snapshot;                                   // a PNG of one frame of the debug drawing
    std::string account;                                 // empty: a guest
    std::string password;
    bool interactive = false;     // log in, then leave the game to the keyboard until the person quits
    bool playAfterLogin = false;  // a play file starts once the automatic login entered the game
    bool widgets = false;         // list the pressable widgets of the shown windows as they change
    bool texts = false;           // print the shown windows' texts as they change
    fs::path summaryJson;         // the road's result as JSON
};

void PrintHelp() {
    std::puts(
        "usage: client [--server URL] [--data DIR] [--home DIR] [--timeout S] [--frames N] [--fps F] [--fast] [--log]\n"
        "              [--guest | --account NAME [--password TEXT] | --no-login] [--no-road | --fight]\n"
        "              [--stage N] [--attempts N] [--play FILE] [--snapshot FILE.png] [--pvp | --team [--digest FILE]]\n"
        "              [--interactive] [--widgets] [--texts] [--summary-json FILE] [--version]\n"
        "\n"
        "Runs the launch sequence of the headless client: server status, version check, bundle\n"
        "update (progress on the terminal), base bundles and config tables, the login level; then\n"
        "logs in by pressing the login window's own buttons, creates a role on the account's first\n"
        "login (the first profession and a dice name) and enters the game; a new role first plays\n"
        "the tutorial stage, which the game's own auto battle ends, and comes home. From the home it\n"
        "starts campaign stage 1, which the game's own auto battle plays through the combat window to its\n"
        "result; it leaves the settlement for home and prints a summary (role, stage, result, time,\n"
        "rewards, the role's gold and experience). Exits 0 once back home (with --no-road: once the\n"
        "game is entered; with --no-login: once the login level is in force); 1 when the server\n"
        "cannot be reached, the client may not enter, the login is refused or the road fails; 2 on\n"
        "bad arguments; 130 when stopped by Ctrl-C. On a terminal the screen (level, the window on top\n"
        "with all its texts, the others a line each, fighters) is drawn in place and the keys reach the\n"
        "game: Tab (or the arrows outside a fight) selects a button, toggle or text field of the shown\n"
        "windows, Enter or Space presses it; a selected text field takes the typed text and Enter ends\n"
        "it as a phone's Done; Escape closes what is on top, as its close button, the return or a tap\n"
        "outside does (it never quits); Backspace is the phone's back key, which warns and quits the game\n"
        "when pressed again; in a fight arrows (or a, d) move, j attacks, k dashes, o, q and e are the\n"
        "shot, burst and awakening.\n"
        "\n"
        "  --server URL  the development server (see apps/devserver), e.g. http://127.0.0.1:40123/\n"
        "                (default: the built-in server list, data/resources/internal_servers.txt)\n"
        "  --data DIR    the client's content folder with resources/ (default: data)\n"
        "  --home DIR    the folder for downloads and saved state, one run at a time (default: a folder\n"
        "                under /tmp for each --data folder)\n"
        "  --timeout S   give up after S seconds of frame time (default 120), and the road's tries each a\n"
        "                further 150 s\n"
        "  --frames N    stop after N frames\n"
        "  --fps F       frames per second, 1..1000 (default 30)\n"
        "  --fast        do not wait for real time between frames, except while a network answer, a file\n"
        "                save or a played file's PVP match is awaited\n"
        "  --log         show the game's log lines (off in a running client)\n"
        "  --guest       log in as this device's guest account (the default)\n"
        "  --account N   log in with the named account N, registered first when the platform does not\n"
        "                know it; the password comes from --password or the variable QORB_PASSWORD\n"
        "  --password P  the named account's password (6 to 18 letters or digits)\n"
        "  --no-login    stop at the login level, as a launch check\n"
        "  --no-road     stop once the game is entered and the home shows its first window\n"
        "  --fight       once in the game, play the sample campaign stage through the combat window's pads\n"
        "                and leave its settlement for home\n"
        "  --stage N     the campaign stage the road plays (default 1)\n"
        "  --attempts N  the road's tries of a lost stage, 1 to 8 (default 8)\n"
        "  --play FILE   let the play file drive (see src/tools/client/PlayFile.h); exits 0 once every step\n"
        "                passed, 1 at the first step that fails, 2 when the file has no step; a file that\n"
        "                logs in itself (waits for level 0 or taps the login window) starts after the launch,\n"
        "                one without a login starts once the automatic login entered the game; a file that\n"
        "                goes into the game on a device with no guest account yet gets its role first, made\n"
        "                by a run as with --no-road; with --account that run logs the account in first (unless\n"
        "                the device remembers it) and the file's tap on the guest login logs in the account\n"
        "  --interactive log in, then leave the game to the keyboard until Ctrl-C, Ctrl-D or the phone's\n"
        "                back key (Backspace) pressed twice (exits 0)\n"
        "  --widgets     list the pressable widgets (their play-file paths) of the shown windows as they change\n"
        "  --texts       print each shown window's texts (and each toast or box of the overlay) on a line when it\n"
        "                shows and again whenever they change, as [texts] lines\n"
        "  --summary-json F  write the road's or the fight's result to F as JSON (a path it cannot write is\n"
        "                refused before the launch, and a failed write fails the run)\n"
        "  --version     show the client's version\n"
        "  --pvp         once in the game, open the PVP lobby, ask for a free match and fight the duel against the\n"
        "                other client the server pairs this one with, both fighters played by the game's AI in the\n"
        "                room's lock-step frames; leave the settlement for home and print the result\n"
        "  --team        once in the game, open the team stages, ask to join a room for the newest normal team\n"
        "                stage, and play it with the other client the server pairs this one with (or with the\n"
        "                server's stand-in partner after a few seconds), every member played by the game's AI in\n"
        "                the room's lock-step frames; tap on a dialogue that stops the fight (only the\n"
        "                leader's taps step it); leave the settlement for home and print the result\n"
        "  --digest F    with --pvp or --team, write one line per room frame (index and the fight state's hash) to F\n"
        "  --snapshot F  switch the colliders' outlines on and write one frame of the debug drawing with the\n"
        "                battle camera's view as a PNG (3 s into the fight, or at the end without one)\n"
        "  --help        show this text");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The options and their rules as ClientOptions.def writes them; scripts/run.sh reads the same file.
struct OptionRule {
    std::string_view name, kind, shape, wants;
};
constexpr OptionRule kOptionRules[] = {
#define CLIENT_FLAG(name) {name, "", "", ""},
#define CLIENT_VALUE(name, kind, shape, wants) {name, kind, shape, wants},
#include "ClientOptions.def"
};
struct OptionPair {
    std::string_view a, b, why;
};
constexpr OptionPair kRuns[] = {
#define CLIENT_RUN(name, what) {name, "", what},
#define CLIENT_ROAD(name) {"", name, ""},
#include "ClientOptions.def"
};
constexpr OptionPair kClashes[] = {
#define CLIENT_CLASH(a, b, why) {a, b, why},
#include "ClientOptions.def"
};
constexpr OptionPair kNeeds[] = {
#define CLIENT_NEEDS(a, b, why) {a, b, why},
#include "ClientOptions.def"
};

// Whether a value fits its option's rule; a number's shape is short, and so is any value that fits one.
bool Fits(const OptionRule& rule, std::string_view value) {
    if (rule.kind == "text") return true;
    if (rule.shape.empty()) return !value.empty();
    return value.size() <= 32 &&
           std::regex_match(value.begin(), value.end(), std::regex(std::string(rule.shape), std::regex::extended));
}

// The options given and the rules between them: a refusal's reason, or empty.
std::string Clash(const std::vector<std::string_view>& given) {
    const auto has = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    std::string_view run, what;
    for (const auto& r : kRuns)
        if (!r.a.empty() && has(r.a)) {
            if (!run.empty())
                return std::string(run) + " and " + std::string(r.a) + " are two different runs: " + std::string(run) +
                       " " + std::string(what) + ", " + std::string(r.a) + " " + std::string(r.why);
            run = r.a, what = r.why;
        }
    for (const auto& r : kRuns)
        if (!run.empty() && !r.b.empty() && has(r.b))
            return std::string(r.b) + " goes with the road, which " + std::string(run) +
                   " replaces: " + std::string(run) + " " + std::string(what);
    for (const auto& c : kClashes)
        if (has(c.a) && has(c.b)) return std::string(c.why);
    for (const auto& n : kNeeds) {
        bool any = false;
        for (std::string_view rest = n.b; !rest.empty();) {
            const size_t bar = rest.find('|');
            any = any || has(rest.substr(0, bar));
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
        if (has(n.a) && !any) return std::string(n.why);
    }
    return {};
}

int Parse(int argc, char** argv, Options& o) {
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto rule = std::find_if(std::begin(kOptionRules), std::end(kOptionRules),
                                       [&](const OptionRule& r) { return r.name == a; });
        if (rule == std::end(kOptionRules)) {
            std::fprintf(stderr, "client: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
        given.push_back(rule->name);
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 1;
        } else if (a == "--version") {
            std::printf("client %s\n", boot::Updater::currentVersion.c_str());
            return 1;
        }
        if (rule->kind.empty()) {
            if (a == "--interactive") o.interactive = true;
            else if (a == "--widgets") o.widgets = true;
            else if (a == "--texts") o.texts = true;
            else if (a == "--fast") o.paced = false;
            else if (a == "--log") o.log = true;
            else if (a == "--guest") o.playAfterLogin = true;
            else if (a == "--no-login") o.login = false;
            else if (a == "--fight") o.fight = true;
            else if (a == "--pvp") o.pvp = true;
            else if (a == "--team") o.team = true;
            else if (a == "--no-road") o.road = false;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "client: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* v = argv[++i];
        bool ok = Fits(*rule, v);
        if (!ok) {
        } else if (a == "--frames") ok = ParseNumber(v, o.frames);
        else if (a == "--fps") ok = ParseNumber(v, o.fps);
        else if (a == "--timeout") ok = ParseNumber(v, o.timeout);
        else if (a == "--stage") ok = ParseNumber(v, o.stage);
        else if (a == "--attempts") ok = ParseNumber(v, o.attempts);
        else if (a == "--play") o.play = v;
        else if (a == "--snapshot") o.snapshot = v;
        else if (a == "--digest") o.digest = v;
        else if (a == "--summary-json") o.summaryJson = v;
        else if (a == "--server") o.server = v;
        else if (a == "--data") o.data = v;
        else if (a == "--home") o.home = v;
        else if (a == "--account") o.account = v, o.playAfterLogin = true;
        else if (a == "--password") o.password = v;
        if (!ok) {
            std::fprintf(stderr, "client: %.*s (not '%s')\n", static_cast<int>(rule->wants.size()), rule->wants.data(),
                         v);
            return 2;
        }
    }
    if (const std::string why = Clash(given); !why.empty()) {
        std::fprintf(stderr, "client: %s\n", why.c_str());
        return 2;
    }
    if (o.pvp || o.team) o.road = o.fight = false;
    if (o.fight) o.road = false;
    if (o.interactive) o.road = o.fight = false;
    if (!o.play.empty()) o.road = o.fight = o.pvp = o.team = false;
    if (o.play.empty()) o.playAfterLogin = false;
    if (!o.account.empty() && o.password.empty()) {
        if (const char* env = std::getenv("QORB_PASSWORD")) o.password = env;
        if (o.password.empty()) {
            std::fprintf(stderr, "client: --account needs a password (--password or QORB_PASSWORD)\n");
            return 2;
        }
    }
    return 0;
}

// The status line and the bar of the start scene, as lines above the screen.
struct LaunchLines {
    std::shared_ptr<engine::Text> info;
    std::shared_ptr<engine::Slider> bar;
    std::string line;
    int shown = -1;

    void Poll(tools::TerminalScreen& screen) {
        if (info && info->text() != line) {
            line = info->text();
            if (!line.empty()) screen.Print("[launch] " + line);
        }
        if (bar && bar->gameObject()->activeInHierarchy()) {
            const int percent = static_cast<int>(std::lround(std::clamp(bar->value(), 0.0f, 1.0f) * 100));
            if (shown < 0 || percent / 5 != shown / 5) Bar(screen, percent);
        }
    }
    // The launch is over once the login level is in force: the bar's last part is that level's load.
    void Done(tools::TerminalScreen& screen) {
        if (shown >= 0 && shown < 100) Bar(screen, 100);
        bar = nullptr;
    }
    void Bar(tools::TerminalScreen& screen, int percent) {
        shown = percent;
        std::string cells(static_cast<size_t>(percent / 5), '#');
        cells.resize(20, '.');
        char text[64];
        std::snprintf(text, sizeof text, "[launch] [%s] %3d%%", cells.c_str(), percent);
        screen.Print(text);
    }
};

// The keyboard keys of the game's virtual buttons (the input key table's names).
void ConfigureKeys(engine::InputState& input) {
    using K = engine::KeyCode;
    input.SetButton("Left", K::LeftArrow);
    input.SetButton("Right", K::RightArrow);
    input.SetButton("Fire1", K::J);
    input.SetButton("Fire2", K::K);
    input.SetButton("O", K::O);
    input.SetButton("Q", K::Q);
    input.SetButton("E", K::E);
}

// Each time another window comes on top, the pressable widgets of the shown windows with their play-file paths.
void ListWidgets(tools::TerminalScreen& screen, std::string& listed) {
    // A dialog above the windows (the launch's update dialog) is on top while it is up.
    const auto dialogs = tools::ShownDialogs();
    const auto top = ui::Window::current();
    if (dialogs.empty() && (!top || !top->actived() || top->animating())) return;
    const std::string name = dialogs.empty() ? top->name : dialogs.front()->name();
    const auto widgets = tools::PressableWidgets();
    // Listed again when the top window or its own widgets change.
    std::string key = name;
    for (const auto& w : widgets)
        if (w.window == name) key += "\n" + w.path;
    if (key == listed) return;
    listed = key;
    screen.Print("[widgets] " + name + " is on top; the widgets a play file can tap:");
    for (const auto& w : widgets) screen.Print("[widgets]   " + w.path + "  \"" + w.label + "\"");
}

// The run's result for scripts, when --summary-json asks for it.
void WriteSummary(const fs::path& file, const nlohmann::json& summary) {
    if (file.empty()) return;
    std::ofstream out(file, std::ios::trunc);
    out << summary.dump(2) << "\n";
    if (!out) {
        std::fprintf(stderr, "client: cannot write the summary to %s\n", file.c_str());
        g_unwritten = true;
    }
}

// Whether the run can write `file` (a summary, a snapshot): its folder is there and takes it, and it is no folder.
// Checked before the launch, so a run of minutes does not end in a file it cannot write. A probe file the check
// made goes again.
bool CanWrite(const fs::path& file, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        why = "it is a folder";
        return false;
    }
    const bool existed = fs::exists(file, ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) fs::remove(file, ec);
    return true;
}

// The file goes into the game: it waits for a level past the login's. A file that stays at the launch or the login
// needs no role.
bool EntersTheGame(const tools::PlayFile& file) {
    return std::any_of(file.steps.begin(), file.steps.end(), [](const tools::PlayStep& step) {
        return step.kind == tools::PlayStep::Kind::WaitLevel && step.level > 0;
    });
}

// The file logs in through the login window itself: it waits for the login level or taps the login window.
bool LogsInItself(const tools::PlayFile& file) {
    return std::any_of(file.steps.begin(), file.steps.end(), [](const tools::PlayStep& step) {
        return (step.kind == tools::PlayStep::Kind::WaitLevel && step.level == 0) ||
               (step.kind == tools::PlayStep::Kind::Tap && step.text.rfind("window_login/", 0) == 0);
    });
}

// The login window's guest button, which a play file taps to log in, and its button that logs in the remembered
// account.
constexpr std::string_view kGuestLoginTap = "window_login/loginPanel/center/visitorBtn";
constexpr std::string_view kAccountLoginTap = "window_login/loginPanel/center/loginBtn";

// With a named account, the file's login is that account's, as its player logs in: the login button of the
// account the device remembers, in place of the guest's. The lines of the file it changed.
std::vector<int> LogInAsTheAccount(tools::PlayFile& file) {
    std::vector<int> lines;
    for (auto& step : file.steps)
        if (step.kind == tools::PlayStep::Kind::Tap && !step.byText && step.text == kGuestLoginTap) {
            step.text = kAccountLoginTap;
            lines.push_back(step.line);
        }
    return lines;
}

// The device remembers the named account with this password: its login window logs it in from its start panel, and
// its first login here, which made its role, is behind it.
bool DeviceRemembers(const fs::path& home, const std::string& account, const std::string& password) {
    std::string name;
    {
        engine::KeyValueStore prefs((home / "prefs.db").string());
        name = prefs.GetString(login::Window_Login::kLoginNameKey);
    }
    const bool same = name == account && login::CredentialStore::Get(login::CredentialStore::kPassword) == password;
    login::CredentialStore::Reset();  // the role's run writes the store: read again when the game asks
    return same;
}

// A guest login from a device that keeps no guest account makes a new account, which has no role yet.
bool DeviceKeepsNoGuest() {
    const bool none = login::CredentialStore::Get(login::CredentialStore::kGuestName).empty();
    login::CredentialStore::Reset();  // the role's run writes the store: read again when the game asks
    return none;
}

// The role a play file's steps in the game need, made as --no-road makes it: a run of this client on the same
// server and home logs in, creates the role, plays the tutorial and stops at the home. The home's lock is that
// run's while it runs. Its exit status; -1 when it could not start or the home was taken meanwhile.
int MakeRoleFirst(const Options& o, int homeLock) {
    std::vector<std::string> args = {"client",
                                     "--data",
                                     o.data.string(),
                                     "--home",
                                     o.home.string(),
                                     "--fps",
                                     std::to_string(o.fps),
                                     "--timeout",
                                     std::to_string(o.timeout),
                                     "--no-road"};
    if (!o.server.empty()) args.insert(args.end(), {"--server", o.server});
    if (!o.paced) args.emplace_back("--fast");
    if (o.log) args.emplace_back("--log");
    // A named account's password goes by the environment, out of the process list.
    if (!o.account.empty()) {
        args.insert(args.end(), {"--account", o.account});
        ::setenv("QORB_PASSWORD", o.password.c_str(), 1);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::flock(homeLock, LOCK_UN);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = -1;
    int status = -1;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    if (::flock(homeLock, LOCK_EX | LOCK_NB) != 0) return -1;
    return status;
}

double WallSeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How long the run took: the clock's seconds, then the game's, which a fast run's frames do not keep to.
std::string Took(double gameSeconds, long long frames) {
    char text[128];
    std::snprintf(text, sizeof text, "%.1f s, %.1f s of game time (%lld frames)", WallSeconds(), gameSeconds, frames);
    return text;
}

}  // namespace

static int RunClient(int argc, char** argv) {
    WallSeconds();  // the run's clock starts here
    Options options;
    if (const int r = Parse(argc, argv, options); r != 0) return r == 1 ? 0 : 2;
    if (options.interactive && ::isatty(STDIN_FILENO) == 0) {
        std::fprintf(stderr,
                     "client: --interactive wants a terminal on its input, where the keys are read; this input is not "
                     "one\n");
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const std::pair<const fs::path*, const char*> outputs[] = {{&options.summaryJson, "--summary-json"},
                                                               {&options.snapshot, "--snapshot"}};
    for (const auto& output : outputs) {
        std::string why;
        if (!output.first->empty() && !CanWrite(*output.first, why)) {
            std::fprintf(stderr, "client: cannot write %s (%s): %s\n", output.first->c_str(), output.second,
                         why.c_str());
            return 2;
        }
    }
    std::optional<tools::PlayFile> playFile;
    if (!options.play.empty()) {
        std::string error;
        playFile = tools::PlayFile::Load(options.play, error);
        if (!playFile) {
            std::fprintf(stderr, "client: %s\n", error.c_str());
            return 2;
        }
        // A file that logs in itself plays from the launch whatever the login option: after the automatic login
        // its wait for the login level would never end. A named account's file logs in that account.
        if (LogsInItself(*playFile)) {
            options.playAfterLogin = false;
            if (!options.account.empty())
                for (const int line : LogInAsTheAccount(*playFile))
                    std::printf(
                        "client: the play file's line %d logs in as %s (the login button of the account "
                        "this device remembers), not as the guest\n",
                        line, options.account.c_str());
        }
    }

    std::error_code ec;
    // The content first: a wrong --data makes no home. Each refusal names its one cause.
    if (!fs::is_directory(options.data, ec)) {
        std::fprintf(stderr, "client: the content folder %s does not exist (see --data)\n", options.data.c_str());
        return 2;
    }
    if (!fs::is_directory(options.data / "resources", ec)) {
        std::fprintf(stderr, "client: %s holds no resources/ folder: it is no content folder (see --data)\n",
                     options.data.c_str());
        return 2;
    }
    if (options.home.empty()) {
        // One home for each content folder: runs over different data/ folders never take each other's downloads.
        const fs::path content = fs::weakly_canonical(fs::absolute(options.data, ec), ec);
        const std::string tag = util::MathMethods::GetMD5(content.string()).substr(0, 8);
        options.home = fs::temp_directory_path() / ("qorb-client-" + tag);
    }
    if (fs::exists(options.home, ec) && !fs::is_directory(options.home, ec)) {
        std::fprintf(stderr, "client: the home %s is a file, not a folder (see --home)\n", options.home.c_str());
        return 2;
    }
    fs::create_directories(options.home, ec);
    if (ec) {
        std::fprintf(stderr, "client: the home %s cannot be made: %s (see --home)\n", options.home.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // Two runs on one home rewrite its hash list over each other: a lost line leaves a downloaded bundle that no
    // later launch checks against the server. The lock goes with the process.
    const int homeLock = ::open((options.home / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (homeLock < 0 || ::flock(homeLock, LOCK_EX | LOCK_NB) != 0) {
        std::fprintf(stderr, "client: the home %s is in use by another client run (see --home)\n",
                     options.home.c_str());
        return 2;
    }

    // The headless client stands in for the Android build: the device's storage and content.
    engine::Platform::app().platform = engine::RuntimePlatform::Android;
    engine::Folders::SetBase(options.home);
    engine::Folders::RemoveStaleTemporaries();  // a kill mid-write leaves its temporary behind
    // A play file that starts at the launch logs in through the login window itself; on an account without a role
    // the login ends at the role's creation, where the file's steps in the game never come. The role of a file that
    // goes into the game is made first, so that the file plays from its first step on an account with its role, as
    // after a --no-road run.
    // A named account is logged in first unless the device remembers it: that login registers it when the platform
    // does not know it, makes its role, and leaves it remembered for the login window's start panel.
    const bool named = !options.account.empty();
    if (playFile && !options.playAfterLogin && options.login && (named || EntersTheGame(*playFile)) &&
        (named ? !DeviceRemembers(options.home, options.account, options.password) : DeviceKeepsNoGuest())) {
        if (named)
            std::printf(
                "client: this device does not remember the account %s with this password; logging it in before the "
                "play file (its registration when new, the role's creation and the tutorial, as --no-road does)\n",
                options.account.c_str());
        else
            std::printf(
                "client: this account has no role yet; making one before the play file (the login, the role's "
                "creation and the tutorial, as --no-road does)\n");
        const int made = MakeRoleFirst(options, homeLock);
        if (g_stop) return 128 + g_stop;
        if (made != 0) {
            std::fprintf(stderr, "client: the role could not be made before the play file %s (%s)\n",
                         options.play.c_str(),
                         made < 0 ? "its run did not start, or another run took the home"
                                  : ("its run exited " + std::to_string(made)).c_str());
            return 1;
        }
        std::printf("client: the role is made; the play file %s starts at the launch\n", options.play.c_str());
    }
    engine::Resources::SetRoot(options.data / "resources");
    engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>((options.home / "prefs.db").string()));

    // The screen takes the log lines from the start: the launch logs before the game's root switches them off.
    tools::TerminalScreen screen(::isatty(STDOUT_FILENO) != 0, options.texts);
    engine::Engine engine;
    engine.clock().SetTargetFrameRate(options.fps);
    game::RegisterAll();
    // No Android side here: the build's channel SDK is not on this device, so the game's own account login runs.
    login::SdkManager::buildChannel = login::SdkTypeEnum::NoSDK;
    // Its payments go to the development account platform, which takes them in the channel's place.
    login::SdkManager::platformPayments = true;
    game::Install(engine);
    // The game's root switches the log off once it wakes; what the launch logs before it is off too, unless --log.
    engine::Console::SetEnabled(options.log);
    game::UseServer(options.server);
    const std::string statusUrl = boot::ServerStatusRequest::PlatformApiUrl(boot::ServerStatusRequest::kApi);

    const game::StartScene scene = game::BuildStartScene();
    if (options.log) engine::Console::SetEnabled(true);
    LaunchLines launch;
    launch.info = scene.info;
    launch.bar = scene.progress;
    engine::TerminalKeyboard keyboard(STDIN_FILENO);
    ConfigureKeys(engine.input());
    // A person at the terminal moves through the shown windows' buttons with the keys.
    tools::TerminalKeys keys(keyboard);
    if (keyboard.active()) tools::KeyboardNavigation::shown = &keys.navigation();
    std::string widgetsOf;  // the window whose widgets --widgets listed last
    size_t urlsSaid = 0;    // the browser pages already said

    std::optional<tools::PlayRunner> play;
    if (playFile && !options.playAfterLogin) {
        play.emplace(std::move(*playFile), engine.input());
        playFile.reset();
    }
    // Without login the run ends once level 0, the login level, has loaded and is in force; with it, once the
    // game is entered and no level is loading.
    auto reachedLogin = [] { return !level::Level::loading && level::Level::currentLevel() == 0; };
    std::unique_ptr<login::AutoLogin> autoLogin;
    // A new role's opening story goes home before the guide starts the tutorial stage there: the home is not the
    // road's until the tutorial is behind the role.
    auto entered = [&] {
        return autoLogin && autoLogin->entered() && !level::Level::loading && level::Level::currentLevel() != 0 &&
               !tools::InTutorialStage() && !tools::TutorialAhead();
    };
    std::unique_ptr<battleui::AutoFight> autoFight;
    std::unique_ptr<tools::Road> road;
    std::unique_ptr<tools::Duel> duel;
    std::unique_ptr<tools::TeamStage> teamStage;
    auto failed = [&] {
        return (autoLogin && !autoLogin->failure().empty()) || (road && !road->failure().empty()) ||
               (duel && !duel->failure().empty()) || (autoFight && !autoFight->failure().empty()) ||
               (teamStage && !teamStage->failure().empty());
    };
    // The game session lost under the run ends it at once, with what the game shows; a person at the keys answers
    // the game's box instead.
    tools::SessionLoss loss;
    auto done = [&] {
        if (loss.lost() && !options.interactive) return true;
        if (play) return play->done();
        if (playFile) return failed();  // the play file waits for the login
        if (!options.login) return reachedLogin();
        if (failed()) return true;
        if (options.interactive) return keyboard.quitAsked();
        if (options.fight) return autoFight && autoFight->done();
        if (options.pvp) return duel && duel->done();
        if (options.team) return teamStage && teamStage->done();
        if (options.road) return road && road->done();
        return entered();
    };
    bool snapped = false;
    auto snapshot = [&](const char* when) {
        if (snapped || options.snapshot.empty()) return;
        snapped = true;
        std::string error;
        if (tools::WriteSnapshot(options.snapshot, error))
            screen.Print("[snapshot] " + std::string(when) + ": wrote " + options.snapshot.string());
        else {
            screen.Print("[snapshot] " + error);
            // A scene with nothing to draw is said, not failed; a frame that could not be written fails the run.
            if (error.rfind("nothing to draw", 0) != 0) g_unwritten = true;
        }
    };
    double fightSince = -1;         // the game's time at the fight's first frame
    bool handedOver = false;        // the interactive run told the person the game is theirs
    bool noStage = false;           // the road's stage is not in the campaign
    bool dialogUnanswered = false;  // the run ended at the update dialog, which no one here answers

    // The road tries a lost stage again: the limit covers every try.
    const double limit = options.timeout + (options.road ? options.attempts * tools::Road::kAttemptSeconds : 0.0);
    const float step = 1.0f / static_cast<float>(options.fps);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options.fps));
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    long long frame = 0;
    double playSaid = 0;     // the wall time of the play file's or the keys' last line, or of the last change on top
    std::string quietShown;  // the level and window on top at that time
    while (!g_stop && !done() && !engine.quitRequested() && !engine::Platform::quitRequested() &&
           (options.frames < 0 || frame < options.frames) &&
           // A play file ends by its own wall-clock deadlines, which a fast loop's frame time can outrun.
           (play || options.interactive || engine.clock().realtimeSinceStartup() < limit)) {
        float dt = step;
        if (options.paced || (duel && duel->paced()) || (teamStage && teamStage->paced()) || (play && play->paced())) {
            next += period;
            std::this_thread::sleep_until(next);
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        } else {
            const bool awaited = engine::AwaitBackgroundWork(period);
            // A play file that waits (for a window, a text, the other client), or a person at the keys, while no
            // fight runs, no answer is on its way and neither its lines nor the level and window on top have changed
            // for a moment does not spin a core: its frames go slower in wall time, the game's time per frame is the
            // same. A fight (its combat window on top) keeps its pace; the settlement after it waits like any window.
            const auto top = ui::Window::current();
            const std::string shown =
                std::to_string(level::Level::currentLevel()) + (top ? " " + top->name : std::string());
            if (shown != quietShown) {
                quietShown = shown;
                playSaid = WallSeconds();
            }
            const bool fighting = std::dynamic_pointer_cast<combat::Level_Battle>(level::Level::current) &&
                                  (!top || top->name == battleui::Window_Combat::kName);
            if ((play || options.interactive) && !awaited && !fighting && WallSeconds() - playSaid > kQuietSeconds)
                std::this_thread::sleep_for(kQuietPause);
            next = last = std::chrono::steady_clock::now();
        }
        keys.Read(engine.input(), WallSeconds());
        engine.Tick(dt);
        const double gameTime = engine.clock().realtimeSinceStartup();
        if (loss.Step()) {
            screen.Print("[session] " + loss.Said() +
                         (options.interactive ? "; its button goes back to the login" : std::string()));
            // Nothing more is pressed: the run ends on what the game shows.
            if (!options.interactive) {
                screen.Frame(WallSeconds());
                break;
            }
        }
        launch.Poll(screen);
        if (launch.bar && reachedLogin()) launch.Done(screen);
        // A page the game opens in the browser (the update dialog's download page): this device has none.
        for (const auto& urls = engine::Platform::openedUrls(); urlsSaid < urls.size(); ++urlsSaid)
            screen.Print("[browser] the game opens " + urls[urlsSaid]);
        if (keyboard.active()) {
            keys.Step(engine.input());
            for (const auto& line : keys.TakeLines()) {
                screen.Print("[keys] " + line);
                playSaid = WallSeconds();
            }
        }
        if (options.widgets) ListWidgets(screen, widgetsOf);
        if (playFile && entered()) {
            play.emplace(std::move(*playFile), engine.input());
            playFile.reset();
            screen.Print("[play] in the game; the play file " + options.play.string() + " drives from here");
        }
        if (play) {
            play->Step(WallSeconds(), gameTime);
            for (const auto& line : play->TakeLines()) {
                screen.Print("[play] " + line);
                playSaid = WallSeconds();
            }
        }
        if (!play && options.login && reachedLogin() && !autoLogin) {
            login::AutoLogin::Options o;
            o.guest = options.account.empty();
            o.account = options.account;
            o.password = options.password;
            autoLogin = std::make_unique<login::AutoLogin>(o);
            screen.Print(std::string("[login] the login level is up; logging in as ") +
                         (o.guest ? "a guest" : o.account.c_str()));
        }
        if (autoLogin) autoLogin->Step();
        // A role created in this run plays the tutorial stage before it comes home.
        if (autoLogin && autoLogin->entered()) tools::StepTutorialStage();
        if (options.interactive && !handedOver && entered()) {
            handedOver = true;
            screen.Print(
                "[keys] the game is yours: Tab (or the arrows outside a fight) selects, Enter or Space presses, a "
                "selected text field takes what you type (Enter is its Done), Escape closes what is on top; Backspace "
                "is the phone's back key (pressed twice, it quits); in a fight arrows or a, d move, j attacks, k "
                "dashes, o, q, e are the shot, burst and awakening; Ctrl-C or Ctrl-D quits");
        }
        if (options.road && !road && entered() && !noStage) {
            // A stage the campaign's table does not have is never reached: said at once.
            if (!boot::ConfigManager::Get<chase::TaskInfo>(options.stage)) {
                noStage = true;
                break;
            }
        }
        if (options.fight && !autoFight && entered()) {
            autoFight = std::make_unique<battleui::AutoFight>(battleui::AutoFight::Options{});
            screen.Print("[fight] in the game; asking for the sample stage");
        }
        if (autoFight) {
            autoFight->Step();
            for (const auto& line : autoFight->TakeLines()) screen.Print("[fight] " + line);
        }
        if (options.road && !road && entered())
            road = std::make_unique<tools::Road>(tools::Road::Options{options.stage, options.attempts});
        if (road) {
            road->Step(gameTime);
            for (const auto& line : road->TakeLines()) screen.Print("[road] " + line);
        }
        if (options.pvp && !duel && entered())
            duel = std::make_unique<tools::Duel>(tools::Duel::Options{options.digest});
        if (duel) {
            duel->Step();
            for (const auto& line : duel->TakeLines()) screen.Print("[pvp] " + line);
        }
        if (options.team && !teamStage && entered())
            teamStage = std::make_unique<tools::TeamStage>(tools::TeamStage::Options{options.digest});
        if (teamStage) {
            teamStage->Step();
            for (const auto& line : teamStage->TakeLines()) screen.Print("[team] " + line);
        }
        if (!options.snapshot.empty()) {
            tools::ShowColliderOutlines();
            const bool fighting =
                std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current) && !level::Level::loading;
            if (fighting && fightSince < 0) fightSince = gameTime;
            if (fighting && gameTime - fightSince >= 3.0) snapshot("3 s into the fight");
        }
        screen.Frame(WallSeconds());
        ++frame;
        // The launch's update dialog, when no one here can answer it (no play file drives the launch, no person
        // keys a paced run): the run ends at once with what it says.
        if (!play && (!keyboard.active() || !options.paced) && !tools::ShownDialogs().empty()) {
            dialogUnanswered = true;
            break;
        }
    }
    keyboard.ReleaseAll(engine.input());
    // The entered level shows its first window (the home its main menu) within a few frames of its load.
    for (int extra = 0; !play && options.login && entered() && !ui::Window::current() && extra < kWindowFrames;
         ++extra, ++frame) {
        engine::AwaitBackgroundWork(period);
        engine.Tick(step);
    }
    if (options.widgets) ListWidgets(screen, widgetsOf);
    // A launch left at the update dialog waits for the player's answer: what it says, and its buttons.
    std::string unanswered, dialogSays;
    if (const auto dialogs = tools::ShownDialogs(); !dialogs.empty()) {
        for (const auto& w : tools::PressableWidgets())
            if (w.window == dialogs.front()->name()) unanswered += (unanswered.empty() ? "" : ", ") + w.label;
        for (const auto& text : tools::ReadDialog(*dialogs.front()).texts)
            dialogSays += (dialogSays.empty() ? "" : " | ") + text;
    }
    snapshot("the last frame");
    screen.Finish();
    const auto shown = ui::Window::current();
    const std::string window = shown ? shown->name : std::string("no window");
    const double seconds = engine.clock().realtimeSinceStartup();  // the game's, as the summary files keep it
    const std::string took = Took(seconds, frame);
    engine.SendApplicationQuit();
    // No receive thread may log while the game's state goes.
    net::Session::StopAll();
    // Bundles go before the engine's registries do.
    engine::HttpClient::Main().AbortAll();
    boot::AssetManager::Reset();
    if (noStage) {
        std::string stages;
        for (const auto& row : boot::ConfigManager::GetAll<chase::TaskInfo>())
            if (row) stages += (stages.empty() ? "" : ", ") + std::to_string(row->ID);
        std::fprintf(stderr, "client: there is no campaign stage %u in this content; its stages: %s (see --stage)\n",
                     static_cast<unsigned>(options.stage), stages.c_str());
        WriteSummary(options.summaryJson, {{"result", "failed"}, {"error", "no such stage"}, {"stage", options.stage}});
        return 1;
    }
    // The person at the keys leaves by Ctrl-C, Ctrl-D or the phone's back key pressed twice (the game's own quit).
    const bool backKeyQuit = engine::Platform::quitRequested();
    if (options.interactive && (g_stop || keyboard.quitAsked() || backKeyQuit) && !failed()) {
        std::printf("client: left the game%s after %s\n",
                    backKeyQuit && !g_stop && !keyboard.quitAsked() ? " by the phone's back key" : "", took.c_str());
        autoLogin.reset();
        return 0;
    }
    const auto during = [&]() -> std::string {
        if (play) {
            const auto* step = play->current();
            return step ? "the play file's line " + std::to_string(step->line) + " ('" + step->source + "')"
                        : std::string("the play file");
        }
        if (road) return "the road";
        if (autoFight) return "the fight";
        if (duel) return "the duel";
        if (teamStage) return "the team stage";
        if (entered()) return "the game";
        if (!autoLogin) return "the launch";
        // In the game but not yet home: a role made in this run plays its opening story and tutorial stage first.
        const bool made = autoLogin->createdRole();
        if (autoLogin->entered() && tools::InTutorialStage())
            return made ? "the new role's tutorial stage" : "the tutorial stage";
        if (autoLogin->entered() && tools::TutorialAhead())
            return made ? "the new role's way to its tutorial stage" : "the login";
        return made ? "the new role's making" : "the login";
    };
    if (g_stop) {
        std::fprintf(stderr, "client: stopped by %s during %s, after %s\n", g_stop == SIGINT ? "Ctrl-C" : "a signal",
                     during().c_str(), took.c_str());
        WriteSummary(options.summaryJson, {{"result", "stopped"}});
        return 128 + g_stop;
    }
    if (loss.lost()) {
        const std::string failure = loss.Failure(during());
        std::fprintf(stderr, "client: %s (after %s)\n", failure.c_str(), took.c_str());
        WriteSummary(options.summaryJson, {{"result", "failed"}, {"error", failure}});
        return 1;
    }
    if (play) {
        const bool passed = play->passed();
        if (passed) std::printf("client: the play file %s passed in %s\n", options.play.c_str(), took.c_str());
        else if (!play->failure().empty())
            std::fprintf(stderr, "client: the play file %s failed: %s\n", options.play.c_str(),
                         play->failure().c_str());
        else
            std::fprintf(stderr, "client: the play file %s did not finish (stopped after %lld frames)\n",
                         options.play.c_str(), frame);
        play.reset();
        return passed ? 0 : 1;
    }
    if (options.fight && autoFight && autoFight->done()) {
        const bool won = autoFight->won();
        std::printf(
            "client: played the sample stage through the combat window, %s it, and came home; the run took %s\n",
            won ? "won" : "lost", took.c_str());
        WriteSummary(options.summaryJson, {{"result", won ? "won" : "lost"}, {"seconds", seconds}});
        autoLogin.reset();
        autoFight.reset();
        return won ? 0 : 1;
    }
    if (road && road->done()) {
        std::printf("client: %s; the run took %s%s\n", road->Summary().c_str(), took.c_str(),
                    autoLogin && autoLogin->createdRole() ? "; a new role was created" : "");
        const auto& r = road->report();
        WriteSummary(options.summaryJson, {{"result", r.won ? "won" : "lost"},
                                           {"role", r.role},
                                           {"roleLevel", r.roleLevel},
                                           {"stage", r.stage},
                                           {"attempt", r.attempt},
                                           {"fightSeconds", r.fightSeconds},
                                           {"health", r.health},
                                           {"maxHealth", r.maxHealth},
                                           {"damageDealt", r.dealt},
                                           {"kills", r.kills},
                                           {"rewardGold", r.rewardCoin},
                                           {"rewardExp", r.rewardExp},
                                           {"newStars", r.newStars},
                                           {"rewardStarGold", r.starCoin},
                                           {"rewardStarExp", r.starExp},
                                           {"gold", r.coinAfter},
                                           {"goldBefore", r.coinBefore},
                                           {"exp", r.expAfter},
                                           {"expBefore", r.expBefore},
                                           {"newRole", autoLogin && autoLogin->createdRole()},
                                           {"seconds", seconds}});
        const bool won = road->report().won;
        if (!won) std::fprintf(stderr, "client: %s\n", road->Unfinished().c_str());
        road.reset();
        autoLogin.reset();
        return won ? 0 : 1;
    }
    // The duel and the team stage end alike: their summary on a finish, their failure otherwise. A duel has a loser;
    // a team stage lost fails the run.
    const auto ended = [&](auto& run, bool mustWin) -> std::optional<int> {
        if (run && run->done()) {
            std::printf("client: %s; the run took %s\n", run->Summary().c_str(), took.c_str());
            const bool won = run->report().won;
            if (mustWin && !won) std::fprintf(stderr, "client: the team stage was lost\n");
            run.reset();
            autoLogin.reset();
            return mustWin && !won ? 1 : 0;
        }
        if (run && !run->failure().empty()) {
            std::fprintf(stderr, "client: %s\n", run->failure().c_str());
            return 1;
        }
        return std::nullopt;
    };
    if (const auto code = ended(duel, false)) return *code;
    if (const auto code = ended(teamStage, true)) return *code;
    if (road && !road->failure().empty()) {
        std::fprintf(stderr, "client: %s\n", road->failure().c_str());
        WriteSummary(options.summaryJson, {{"result", "failed"}, {"error", road->failure()}});
        return 1;
    }
    if (road && road->report().attempt > 0) {
        std::fprintf(stderr, "client: the road did not end: %s (stopped after %lld frames)\n",
                     road->Unfinished().c_str(), frame);
        return 1;
    }
    if ((options.fight || options.road || options.pvp || options.team) && entered()) {
        std::fprintf(stderr, "client: entered the game but the %s did not end (stopped after %lld frames)\n",
                     options.fight  ? "fight"
                     : options.pvp  ? "duel"
                     : options.team ? "team stage"
                                    : "road",
                     frame);
        return 1;
    }
    if (options.login && entered()) {
        auto m = login::Module_Login::instance();
        // A guest's account name is its only credential: it is not printed.
        const std::string name = options.account.empty() ? std::string("guest")
                                 : m                     ? m->account.acc_name
                                                         : std::string();
        std::printf("client: entered the game as account %u (%s)%s; level %d in force with %s open after %s\n",
                    m ? m->account.acc_id : 0u, name.c_str(), autoLogin->createdRole() ? ", new role created" : "",
                    level::Level::currentLevel(), window.c_str(), took.c_str());
        autoLogin.reset();
        return 0;
    }
    if (options.login && autoLogin && !autoLogin->failure().empty()) {
        std::fprintf(stderr, "client: %s\n", autoLogin->failure().c_str());
        WriteSummary(options.summaryJson, {{"result", "failed"}, {"error", autoLogin->failure()}});
        return 1;
    }
    autoLogin.reset();
    if (!options.login && reachedLogin()) {
        std::printf("client: loaded the login level (scene %s) after %s\n", level::Level::current->map.c_str(),
                    took.c_str());
        return 0;
    }
    if (boot::Updater::serverStatus.status < 0)
        std::fprintf(stderr,
                     "client: the server at %s cannot be reached (server status request failed); cannot enter\n",
                     statusUrl.c_str());
    else if (!boot::Updater::passed)
        std::fprintf(stderr, "client: the server does not let this client in: %s\n",
                     boot::Updater::serverStatus.message.c_str());
    else if (dialogUnanswered)
        std::fprintf(stderr,
                     "client: the launch stops at the update dialog, which no one here answers: %s (%s; a play file "
                     "that starts at the launch, without a login option, or the keys of a paced run at a terminal "
                     "answer it)\n",
                     dialogSays.c_str(), unanswered.c_str());
    else if (!unanswered.empty())
        std::fprintf(stderr,
                     "client: the launch waits for an answer to the update dialog (%s; a play file or the keys "
                     "answer it) (stopped after %lld frames)\n",
                     unanswered.c_str(), frame);
    else std::fprintf(stderr, "client: the launch did not finish (stopped after %lld frames)\n", frame);
    return 1;
}

int main(int argc, char** argv) {
    // A script that runs the client for its own run (scripts/run.sh) asks that it end with the script, however the
    // script ends (kill -9 too); the role's run this client starts inherits the ask and ends with this one.
    if (const char* with = std::getenv("QORB_END_WITH_PARENT"); with && std::string_view(with) == "1")
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int status = RunClient(argc, argv);
    return status == 0 && g_unwritten ? 1 : status;
}
