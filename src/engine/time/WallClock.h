#pragma once
// The device's calendar clock (UTC), replaceable so tests can fix "now".
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t UtcNowMs();
    // The device's offset from UTC in minutes (0 unless set: the headless client runs in UTC).
    static int32_t LocalOffsetMinutes();
    // Local now = UTC now + offset.
    static int64_t LocalNowMs() { return UtcNowMs() + static_cast<int64_t>(LocalOffsetMinutes()) * 60000; }

    // Test hooks: a fixed source of "now", and the local offset. An empty source restores
    // the system clock.
    static void SetSource(std::function<int64_t()> source);
    static void SetLocalOffsetMinutes(int32_t minutes);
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
