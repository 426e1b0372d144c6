/*
 * Defines Platform's hooks with their built-in providers: time, time scale and log forward to the
 * engine layer, while randomRange draws from a generator kept here. The hooks are allocated once
 * and never deleted, so they still exist while static destructors run.
 */
#include "core/Platform.h"

#include <random>

#include "engine/log/Console.h"
#include "engine/time/Clock.h"

namespace core {

namespace {

// Created and seeded on the first draw. Draws are not locked, so callers must not make them
// concurrently.
std::mt19937& Random() {
    static auto* engine = new std::mt19937(std::random_device{}());
    return *engine;
}

}  // namespace

Hook<float()>& Platform::time = *new Hook<float()>{"Platform::time", [] { return engine::Time::time(); }};
Hook<void(float)>& Platform::setTimeScale =
    *new Hook<void(float)>{"Platform::setTimeScale", [](float s) { engine::Time::SetTimeScale(s); }};
Hook<float()>& Platform::timeScale =
    *new Hook<float()>{"Platform::timeScale", [] { return engine::Time::timeScale(); }};
Hook<int(int, int)>& Platform::randomRange =
    *new Hook<int(int, int)>{"Platform::randomRange", [](int min, int max) {
                                 // An empty or reversed range yields min, as the distribution
                                 // requires its lower bound not to exceed its upper.
                                 if (max <= min) return min;
                                 // The distribution includes both ends, hence max - 1: (0, 3)
                                 // gives 0, 1 or 2.
                                 std::uniform_int_distribution<int> d(min, max - 1);
                                 return d(Random());
                             }};
Hook<void(LogSeverity, const std::string&)>& Platform::log =
    *new Hook<void(LogSeverity, const std::string&)>{"Platform::log",
                                                     [](LogSeverity severity, const std::string& line) {
                                                         const auto type =
                                                             severity == LogSeverity::Warning ? engine::LogType::Warning
                                                             : severity == LogSeverity::Error ? engine::LogType::Error
                                                                                              : engine::LogType::Log;
                                                         engine::Console::Write(type, line);
                                                     }};

}  // namespace core
