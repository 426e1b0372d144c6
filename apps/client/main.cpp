// The headless client: boots the engine layer and runs the launch sequence against the update server, showing the
// status line and the progress bar on the terminal, then logs in through the login window's own buttons (a guest,
// or a named account) and runs until the game is entered; with --fight it then plays the sample campaign stage
// through the combat window's pads and leaves its settlement for home.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "boot/assets/AssetManager.h"
#include "boot/launch/ServerStatus.h"
#include "boot/launch/Updater.h"
#include "engine/assets/Resources.h"
#include "engine/http/HttpRequest.h"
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
#include "features/login/AutoLogin.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "game/Composition.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "ui/window/Window.h"
#include "util/Maths.h"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// The frames a run waits after entering for the entered level's first window.
constexpr int kWindowFrames = 90;

struct Options {
    long long frames = -1;  // -1: until the launch ends
    int fps = 30;
    bool paced = true;
    bool log = false;    // the game's own log lines, which the root switches off at start
    std::string server;  // the update/status server's address; empty: the built-in server list
    fs::path data = "data";
    fs::path home;
    double timeout = 120;  // seconds of frame time for the whole launch
    bool login = true;     // log in and enter the game; false: stop at the login level
    bool fight = false;    // after entering, play a campaign stage through the combat window
    std::string account;   // empty: a guest
    std::string password;
};

void PrintHelp() {
    std::puts(
        "usage: client [--server URL] [--data DIR] [--home DIR] [--timeout S] [--frames N] [--fps F] [--fast] [--log]\n"
        "              [--guest | --account NAME [--password TEXT] | --no-login] [--fight]\n"
        "\n"
        "Runs the launch sequence of the headless client: server status, version check, bundle\n"
        "update (progress on the terminal), base bundles and config tables, the login level; then\n"
        "logs in by pressing the login window's own buttons, creates a role on the account's first\n"
        "login (the first profession and a dice name) and enters the game. Exits 0 once the game is\n"
        "entered (with --no-login: once the login level is in force); 1 when the server cannot be\n"
        "reached, the client may not enter or the login is refused; 2 on bad arguments.\n"
        "\n"
        "  --server URL  the development server (see apps/devserver), e.g. http://127.0.0.1:40123/\n"
        "                (default: the built-in server list, data/resources/internal_servers.txt)\n"
        "  --data DIR    the client's content folder with resources/ (default: data)\n"
        "  --home DIR    the folder for downloads and saved state, one run at a time (default: a folder\n"
        "                under /tmp for each --data folder)\n"
        "  --timeout S   give up after S seconds of frame time (default 120)\n"
        "  --frames N    stop after N frames\n"
        "  --fps F       frames per second, 1..1000 (default 30)\n"
        "  --fast        do not wait for real time between frames, except while a network answer or a file\n"
        "                save is awaited\n"
        "  --log         show the game's log lines (off in a running client)\n"
        "  --guest       log in as this device's guest account (the default)\n"
        "  --account N   log in with the named account N, registered first when the platform does not\n"
        "                know it; the password comes from --password or the variable QORB_PASSWORD\n"
        "  --password P  the named account's password (6 to 18 letters or digits)\n"
        "  --no-login    stop at the login level, as a launch check\n"
        "  --fight       once in the game, play the sample campaign stage through the combat window's pads\n"
        "                and leave its settlement for home\n"
        "  --help        show this text");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "client: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 1;
        } else if (a == "--fast") {
            o.paced = false;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--guest") {
            o.account.clear();
        } else if (a == "--no-login") {
            o.login = false;
        } else if (a == "--fight") {
            o.fight = true;
        } else if (a == "--account" || a == "--password") {
            const char* v = value(argv[i]);
            if (!v || !*v) {
                if (v) std::fprintf(stderr, "client: %s needs a value\n", std::string(a).c_str());
                return 2;
            }
            (a == "--account" ? o.account : o.password) = v;
        } else if (a == "--frames" || a == "--fps" || a == "--server" || a == "--data" || a == "--home" ||
                   a == "--timeout") {
            const char* v = value(argv[i]);
            if (!v) return 2;
            bool ok = true;
            if (a == "--frames") ok = ParseNumber(v, o.frames) && o.frames >= 0;
            else if (a == "--fps") ok = ParseNumber(v, o.fps) && o.fps >= 1 && o.fps <= 1000;
            else if (a == "--timeout") ok = ParseNumber(v, o.timeout) && o.timeout > 0;
            else if (a == "--server") o.server = v;
            else if (a == "--data") o.data = v;
            else o.home = v;
            if (!ok) {
                std::fprintf(stderr, "client: bad value for %s\n", std::string(a).c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "client: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    if (!o.account.empty() && o.password.empty()) {
        if (const char* env = std::getenv("QORB_PASSWORD")) o.password = env;
        if (o.password.empty()) {
            std::fprintf(stderr, "client: --account needs a password (--password or QORB_PASSWORD)\n");
            return 2;
        }
    }
    return 0;
}

// The status line and the bar of the start scene, as a terminal shows them.
struct Screen {
    std::shared_ptr<engine::Text> info;
    std::shared_ptr<engine::Slider> bar;
    std::string line;
    int shown = -1;

    void Poll() {
        if (info && info->text() != line) {
            line = info->text();
            if (!line.empty()) std::printf("[launch] %s\n", line.c_str());
        }
        if (bar && bar->gameObject()->activeInHierarchy()) {
            const int percent = static_cast<int>(std::lround(std::clamp(bar->value(), 0.0f, 1.0f) * 100));
            if (shown < 0 || percent / 5 != shown / 5) {
                shown = percent;
                std::string cells(static_cast<size_t>(percent / 5), '#');
                cells.resize(20, '.');
                std::printf("[launch] [%s] %3d%%\n", cells.c_str(), percent);
            }
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int r = Parse(argc, argv, options); r != 0) return r == 1 ? 0 : 2;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::error_code ec;
    if (options.home.empty()) {
        // One home for each content folder: runs over different data/ folders never take each other's downloads.
        const fs::path content = fs::weakly_canonical(fs::absolute(options.data, ec), ec);
        const std::string tag = util::MathMethods::GetMD5(content.string()).substr(0, 8);
        options.home = fs::temp_directory_path() / ("qorb-client-" + tag);
    }
    fs::create_directories(options.home, ec);
    if (ec || !fs::is_directory(options.data / "resources")) {
        std::fprintf(stderr, "client: no content at %s (see --data) or home %s not writable\n",
                     (options.data / "resources").c_str(), options.home.c_str());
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
    engine::Resources::SetRoot(options.data / "resources");
    engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>((options.home / "prefs.db").string()));

    engine::Engine engine;
    engine.clock().SetTargetFrameRate(options.fps);
    game::RegisterAll();
    // No Android side here: the build's channel SDK is not on this device, so the game's own account login runs.
    login::SdkManager::buildChannel = login::SdkTypeEnum::NoSDK;
    game::Install(engine);
    game::UseServer(options.server);
    const std::string statusUrl = boot::ServerStatusRequest::PlatformApiUrl(boot::ServerStatusRequest::kApi);

    const game::StartScene scene = game::BuildStartScene();
    Screen screen;
    screen.info = scene.info;
    screen.bar = scene.progress;
    if (options.log) engine::Console::SetEnabled(true);
    // Without login the run ends once level 0, the login level, has loaded and is in force; with it, once the
    // game is entered and no level is loading.
    auto reachedLogin = [] { return !level::Level::loading && level::Level::currentLevel() == 0; };
    std::unique_ptr<login::AutoLogin> autoLogin;
    auto entered = [&] {
        return autoLogin && autoLogin->entered() && !level::Level::loading && level::Level::currentLevel() != 0;
    };
    std::unique_ptr<battleui::AutoFight> autoFight;
    auto done = [&] {
        if (!options.login) return reachedLogin();
        if (autoLogin && !autoLogin->failure().empty()) return true;
        if (options.fight) return autoFight && autoFight->done();
        return entered();
    };

    const float step = 1.0f / static_cast<float>(options.fps);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options.fps));
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    long long frame = 0;
    while (!g_stop && !done() && !engine.quitRequested() && !engine::Platform::quitRequested() &&
           (options.frames < 0 || frame < options.frames) && engine.clock().realtimeSinceStartup() < options.timeout) {
        float dt = step;
        if (options.paced) {
            next += period;
            std::this_thread::sleep_until(next);
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        } else {
            engine::AwaitBackgroundWork(period);
        }
        engine.Tick(dt);
        screen.Poll();
        if (options.login && reachedLogin() && !autoLogin) {
            login::AutoLogin::Options o;
            o.guest = options.account.empty();
            o.account = options.account;
            o.password = options.password;
            autoLogin = std::make_unique<login::AutoLogin>(o);
            std::printf("[login] the login level is up; logging in as %s\n", o.guest ? "a guest" : o.account.c_str());
        }
        if (autoLogin) autoLogin->Step();
        if (options.fight && !autoFight && entered()) {
            autoFight = std::make_unique<battleui::AutoFight>(battleui::AutoFight::Options{});
            std::printf("[fight] in the game; asking for the sample stage\n");
        }
        if (autoFight) {
            autoFight->Step();
            for (const auto& line : autoFight->TakeLines()) std::printf("[fight] %s\n", line.c_str());
            std::fflush(stdout);
        }
        ++frame;
    }
    // The entered level shows its first window (the home its main menu) within a few frames of its load.
    for (int extra = 0; options.login && entered() && !ui::Window::current() && extra < kWindowFrames;
         ++extra, ++frame) {
        engine::AwaitBackgroundWork(period);
        engine.Tick(step);
    }
    const auto shown = ui::Window::current();
    const std::string window = shown ? shown->name : std::string("no window");
    engine.SendApplicationQuit();
    // Bundles go before the engine's registries do.
    engine::HttpClient::Main().AbortAll();
    boot::AssetManager::Reset();
    if (options.fight && autoFight && autoFight->done()) {
        std::printf(
            "client: played the sample stage through the combat window and came home after %.1f s (%lld frames)\n",
            engine.clock().realtimeSinceStartup(), frame);
        autoLogin.reset();
        autoFight.reset();
        return 0;
    }
    if (options.fight && entered()) {
        std::fprintf(stderr, "client: entered the game but the fight did not end (stopped after %lld frames)\n", frame);
        return 1;
    }
    if (options.login && entered()) {
        auto m = login::Module_Login::instance();
        // A guest's account name is its only credential: it is not printed.
        const std::string name = options.account.empty() ? std::string("guest")
                                 : m                     ? m->account.acc_name
                                                         : std::string();
        std::printf(
            "client: entered the game as account %u (%s)%s; level %d in force with %s open after %.1f s (%lld frames)\n",
            m ? m->account.acc_id : 0u, name.c_str(), autoLogin->createdRole() ? ", new role created" : "",
            level::Level::currentLevel(), window.c_str(), engine.clock().realtimeSinceStartup(), frame);
        autoLogin.reset();
        return 0;
    }
    if (options.login && autoLogin && !autoLogin->failure().empty()) {
        std::fprintf(stderr, "client: %s\n", autoLogin->failure().c_str());
        return 1;
    }
    autoLogin.reset();
    if (!options.login && reachedLogin()) {
        std::printf("client: loaded the login level (scene %s) after %.1f s (%lld frames)\n",
                    level::Level::current->map.c_str(), engine.clock().realtimeSinceStartup(), frame);
        return 0;
    }
    if (boot::Updater::serverStatus.status < 0)
        std::fprintf(stderr,
                     "client: the server at %s cannot be reached (server status request failed); cannot enter\n",
                     statusUrl.c_str());
    else if (!boot::Updater::passed)
        std::fprintf(stderr, "client: the server does not let this client in: %s\n",
                     boot::Updater::serverStatus.message.c_str());
    else std::fprintf(stderr, "client: the launch did not finish (stopped after %lld frames)\n", frame);
    return 1;
}
