#pragma once
// The few engine services the runtime core reads directly (time, time scale, random source,
// log console). Their built-in providers are the engine layer (its current clock and log
// console); a test may stand in for one of them, and the core's reset brings them back.
#include <string>

#include "core/Hook.h"

namespace core {

enum class LogSeverity { Info, Warning, Error };

struct Platform {
    // Engine time in seconds since start (scaled game time).
    static Hook<float()>& time;
    // The engine's time scale (0 freezes scaled time).
    static Hook<void(float)>& setTimeScale;
    static Hook<float()>& timeScale;
    // Uniform integer in [min, max) from the engine's random source.
    static Hook<int(int, int)>& randomRange;
    // The engine's log console; called from any thread.
    static Hook<void(LogSeverity, const std::string&)>& log;
};

}  // namespace core
