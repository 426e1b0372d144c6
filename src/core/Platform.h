#pragma once
// The few engine services the runtime core reads directly (time, time scale, random source,
// log console). They point at the engine layer (its current clock and log console) and stay
// replaceable, so that a test can watch or stand in for one of them.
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

    // Points every hook at the engine layer again.
    static void ResetDefaults();
};

}  // namespace core
