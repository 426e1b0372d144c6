#pragma once
// The device's calendar clock: UTC now, and the device's local time from the system's zone.
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class WallClock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t UtcNowMs();
    // The device's offset from UTC in minutes at that instant: the system's zone (TZ, else the system's zone file),
    // read again at every call, so a zone changed while running and daylight saving are followed.
    static int32_t LocalOffsetMinutesAt(int64_t utcMs);
    static int32_t LocalOffsetMinutes() { return LocalOffsetMinutesAt(UtcNowMs()); }
    // Local now = UTC now + the offset at that instant.
    static int64_t LocalNowMs();

    // Test hooks, standing in for the device: a fixed source of "now" (empty: the system clock again), and a fixed
    // offset (none: the system's zone again).
    static void SetSource(std::function<int64_t()> source);
    static void SetLocalOffsetMinutes(std::optional<int32_t> minutes);
};

// Measures real elapsed milliseconds (monotonic), for timings that are only logged.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart();
    int64_t ElapsedMs() const;

private:
    int64_t startNs_ = 0;
};

}  // namespace engine
