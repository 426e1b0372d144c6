#include "engine/time/WallClock.h"

#include <chrono>

namespace engine {

namespace {
std::function<int64_t()>& Source() {
    static std::function<int64_t()> source;
    return source;
}
int32_t g_offsetMinutes = 0;

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int64_t WallClock::UtcNowMs() {
    if (Source()) return Source()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int32_t WallClock::LocalOffsetMinutes() { return g_offsetMinutes; }

void WallClock::SetSource(std::function<int64_t()> source) { Source() = std::move(source); }

void WallClock::SetLocalOffsetMinutes(int32_t minutes) { g_offsetMinutes = minutes; }

void Stopwatch::Restart() { startNs_ = MonotonicNs(); }

int64_t Stopwatch::ElapsedMs() const { return (MonotonicNs() - startNs_) / 1000000; }

}  // namespace engine
