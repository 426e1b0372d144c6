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

void Defaults() {
    Platform::time = [] { return engine::Time::time(); };
    Platform::setTimeScale = [](float s) { engine::Time::SetTimeScale(s); };
    Platform::timeScale = [] { return engine::Time::timeScale(); };
    Platform::randomRange = [](int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> d(min, max - 1);
        return d(Random());
    };
    Platform::log = [](LogSeverity severity, const std::string& line) {
        const auto type = severity == LogSeverity::Warning ? engine::LogType::Warning
                          : severity == LogSeverity::Error ? engine::LogType::Error
                                                           : engine::LogType::Log;
        engine::Console::Write(type, line);
    };
}

}  // namespace

std::function<float()> Platform::time;
std::function<void(float)> Platform::setTimeScale;
std::function<float()> Platform::timeScale;
std::function<int(int, int)> Platform::randomRange;
std::function<void(LogSeverity, const std::string&)> Platform::log;

namespace {
const bool kBound = [] {
    Defaults();
    return true;
}();
}  // namespace

void Platform::ResetDefaults() { Defaults(); }

}  // namespace core
