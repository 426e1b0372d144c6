#include "core/Platform.h"

#include <random>

#include "engine/log/Console.h"
#include "engine/time/Clock.h"

namespace core {

namespace {

std::mt19937& Random() {
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

}  // namespace

Hook<float()> Platform::time{"Platform::time", [] { return engine::Time::time(); }};
Hook<void(float)> Platform::setTimeScale{"Platform::setTimeScale", [](float s) { engine::Time::SetTimeScale(s); }};
Hook<float()> Platform::timeScale{"Platform::timeScale", [] { return engine::Time::timeScale(); }};
Hook<int(int, int)> Platform::randomRange{"Platform::randomRange", [](int min, int max) {
                                              if (max <= min) return min;
                                              std::uniform_int_distribution<int> d(min, max - 1);
                                              return d(Random());
                                          }};
Hook<void(LogSeverity, const std::string&)> Platform::log{"Platform::log",
                                                          [](LogSeverity severity, const std::string& line) {
                                                              const auto type = severity == LogSeverity::Warning
                                                                                    ? engine::LogType::Warning
                                                                                : severity == LogSeverity::Error
                                                                                    ? engine::LogType::Error
                                                                                    : engine::LogType::Log;
                                                              engine::Console::Write(type, line);
                                                          }};

}  // namespace core
