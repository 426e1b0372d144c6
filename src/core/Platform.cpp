#include "core/Platform.h"

#include <cstdio>
#include <random>

namespace core {

float Platform::standInTime = 0.0f;
float Platform::standInTimeScale = 1.0f;

namespace {
std::mt19937& StandInRandom() {
    static std::mt19937 engine(12345u);
    return engine;
}
}  // namespace

std::function<float()> Platform::time = [] { return Platform::standInTime; };
std::function<void(float)> Platform::setTimeScale = [](float s) { Platform::standInTimeScale = s; };
std::function<float()> Platform::timeScale = [] { return Platform::standInTimeScale; };
std::function<int(int, int)> Platform::randomRange = [](int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(StandInRandom());
};
std::function<void(LogSeverity, const std::string&)> Platform::log = [](LogSeverity, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
};

void Platform::ResetDefaults() {
    standInTime = 0.0f;
    standInTimeScale = 1.0f;
    time = [] { return Platform::standInTime; };
    setTimeScale = [](float s) { Platform::standInTimeScale = s; };
    timeScale = [] { return Platform::standInTimeScale; };
    randomRange = [](int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> d(min, max - 1);
        return d(StandInRandom());
    };
    log = [](LogSeverity, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

}  // namespace core
