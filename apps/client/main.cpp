// The headless client: boots the engine layer and runs its frame loop.
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "engine/log/Console.h"
#include "engine/platform/EngineHooks.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/assets/EngineComponents.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

struct Options {
    long long frames = -1;  // -1: until stopped
    int fps = 30;
    bool paced = true;
};

void PrintHelp() {
    std::puts(
        "usage: client [--frames N] [--fps F] [--fast] [--help]\n"
        "\n"
        "Runs the headless client's frame loop: the engine layer (scene, clock, routines)\n"
        "is booted and stepped once a frame. Nothing is rendered. The game's launch\n"
        "sequence is not wired in yet, so the loop runs an empty scene.\n"
        "\n"
        "  --frames N  stop after N frames (default: run until SIGINT or SIGTERM)\n"
        "  --fps F     frames per second, 1..1000 (default 30)\n"
        "  --fast      do not wait for real time between frames; each frame still\n"
        "              advances the clock by 1/F seconds\n"
        "  --help      show this text");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// 0 = run, 1 = exit ok (help), 2 = bad arguments.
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
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return 2;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                std::fprintf(stderr, "client: --frames wants a whole number >= 0\n");
                return 2;
            }
        } else if (a == "--fps") {
            const char* v = value("--fps");
            if (!v) return 2;
            if (!ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000) {
                std::fprintf(stderr, "client: --fps wants a whole number 1..1000\n");
                return 2;
            }
        } else if (a == "--fast") {
            o.paced = false;
        } else {
            std::fprintf(stderr, "client: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int r = Parse(argc, argv, options); r != 0) return r == 1 ? 0 : 2;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine engine;
    engine::RegisterEngineComponents();
    engine::InstallPlatformHooks(engine);
    engine.clock().SetTargetFrameRate(options.fps);
    auto root = engine::GameObject::Create("Root");
    engine::DontDestroyOnLoad(root);

    const float step = 1.0f / static_cast<float>(options.fps);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options.fps));
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    long long frame = 0;
    while (!g_stop && !engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
        float dt = step;
        if (options.paced) {
            next += period;
            std::this_thread::sleep_until(next);
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.Tick(dt);
        ++frame;
    }
    engine.SendApplicationQuit();
    engine::Console::Log("client: stopped after " + std::to_string(frame) + " frames, " +
                         std::to_string(engine.clock().realtimeSinceStartup()) + " s");
    return 0;
}
