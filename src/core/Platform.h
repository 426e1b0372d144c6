#pragma once
// The few engine services the runtime core reads directly (time, time scale, random source,
// log console). They are plain replaceable hooks so that the core builds and tests without a
// running engine; the engine binding points them at the engine layer once at start-up.
#include <functional>
#include <string>

namespace core {

enum class LogSeverity { Info, Warning, Error };

struct Platform {
    // Engine time in seconds since start (scaled game time).
    static std::function<float()> time;
    // The engine's time scale (0 freezes scaled time).
    static std::function<void(float)> setTimeScale;
    static std::function<float()> timeScale;
    // Uniform integer in [min, max) from the engine's random source.
    static std::function<int(int, int)> randomRange;
    // The engine's log console; called from any thread.
    static std::function<void(LogSeverity, const std::string&)> log;

    // Restores the stand-ins used when no engine is bound: time and scale kept in this
    // struct (advanced by tests or the frame step), a fixed-seed random source, stderr.
    static void ResetDefaults();
    // The stand-in clock's state, for the default hooks.
    static float standInTime;
    static float standInTimeScale;
};

}  // namespace core
