/*
 * Gives calendar time in milliseconds and, separately, elapsed time from a steady clock. An
 * injected source or offset, held in file-level state shared by all callers, takes precedence over
 * the system's. Stopwatch ignores both, so a faked "now" does not change its readings.
 */
#include "engine/time/WallClock.h"

#include <time.h>

#include <chrono>

namespace engine {

namespace {
std::function<int64_t()>& Source() {
    static std::function<int64_t()> source;
    return source;
}
std::optional<int32_t> g_offsetMinutes;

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

int32_t WallClock::LocalOffsetMinutesAt(int64_t utcMs) {
    if (g_offsetMinutes) return *g_offsetMinutes;
    // localtime_r alone need not look at TZ again; tzset does, and is cheap when nothing changed.
    tzset();
    // Rounds down to whole seconds before 1970 as well: -1 ms gives -1000 / 1000 = -1, where plain
    // division would give 0, a second too late.
    const auto seconds = static_cast<time_t>(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
    tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

int64_t WallClock::LocalNowMs() {
    // Read once, so the offset belongs to the same instant it is added to.
    const int64_t utc = UtcNowMs();
    return utc + static_cast<int64_t>(LocalOffsetMinutesAt(utc)) * 60000;
}

void WallClock::SetSource(std::function<int64_t()> source) { Source() = std::move(source); }

void WallClock::SetLocalOffsetMinutes(std::optional<int32_t> minutes) { g_offsetMinutes = minutes; }

void Stopwatch::Restart() { startNs_ = MonotonicNs(); }

int64_t Stopwatch::ElapsedMs() const { return (MonotonicNs() - startNs_) / 1000000; }

}  // namespace engine
