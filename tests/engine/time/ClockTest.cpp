/*
 * Feeds hand-picked frame lengths to a clock and fixed instants to the wall clock, so each
 * expected time can be worked out on paper. Each frame clock test owns its Clock, while the wall
 * clock's source and offset are static and outlast a test. The wall clock tests therefore put both
 * back before they end.
 */
#include <gtest/gtest.h>

#include "DeviceZone.h"
#include "engine/time/Clock.h"
#include "engine/time/WallClock.h"

using namespace engine;

TEST(Clock, ScaledAndUnscaledTimeWithScaleZeroFreezing) {
    Clock c;
    c.Advance(0.5f);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.5f);
    c.SetTimeScale(2.0f);
    c.Advance(0.25f);
    // 0.25 s at scale 2 gives 0.5 s of scaled time.
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 0.25f);
    c.SetTimeScale(0.0f);
    c.Advance(1.0f);
    EXPECT_EQ(c.deltaTime(), 0.0f);
    // Scaled time is 0.5 + 0.5 + 0 = 1.0, unscaled time 0.5 + 0.25 + 1.0 = 1.75.
    EXPECT_FLOAT_EQ(c.time(), 1.0f);
    EXPECT_FLOAT_EQ(c.unscaledTime(), 1.75f);
    EXPECT_FLOAT_EQ(c.realtimeSinceStartup(), 1.75f);
    EXPECT_EQ(c.frameCount(), 3);
    c.SetTimeScale(-3.0f);  // a negative scale would run time backwards
    EXPECT_EQ(c.timeScale(), 0.0f);
    c.Advance(-1.0f);  // as would a negative frame
    EXPECT_FLOAT_EQ(c.unscaledTime(), 1.75f);
}

TEST(Clock, SmoothedDeltaIsMeanOfRecentScaledFrames) {
    Clock c;
    c.Advance(0.1f);
    EXPECT_FLOAT_EQ(c.smoothDeltaTime(), 0.1f);  // one-frame window: equals deltaTime
    c.SetSmoothingFrames(3);
    c.Advance(0.2f);
    c.Advance(0.3f);
    // The window holds 0.1, 0.2 and 0.3, whose mean is 0.2, so the frame from before the window
    // grew still counts.
    EXPECT_FLOAT_EQ(c.smoothDeltaTime(), 0.2f);
    c.SetTimeScale(0.0f);
    c.Advance(0.3f);  // window now 0.2, 0.3, 0
    EXPECT_NEAR(c.smoothDeltaTime(), 0.5f / 3.0f, 1e-6f);
    c.SetSmoothDeltaOverride(0.033f);
    EXPECT_FLOAT_EQ(c.smoothDeltaTime(), 0.033f);
}

TEST(Clock, MaximumDeltaCutsOnlyScaledTime) {
    Clock c;
    c.SetMaximumDeltaTime(0.1f);
    c.Advance(2.0f);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 2.0f);
    EXPECT_FLOAT_EQ(c.realtimeSinceStartup(), 2.0f);
}

// The local time follows the system's zone at each instant: its offset, its daylight saving and a change of zone
// while running; a fixed offset stands in for the device until it is cleared.
TEST(WallClock, LocalTimeFollowsTheSystemZone) {
    constexpr int64_t kHourMs = 3600000, kDayMs = 24 * kHourMs;
    const int64_t tenUtc = int64_t{1767261600000};  // 2026-01-01 10:00 UTC
    // POSIX zone strings count hours west of UTC as positive, so the 12 here means twelve hours
    // behind.
    testzone::DeviceZone zone("<-12>12");           // Etc/GMT+12
    WallClock::SetSource([&] { return tenUtc; });
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), -12 * 60);
    EXPECT_EQ(WallClock::LocalNowMs(), tenUtc - 12 * kHourMs);
    // 10:00 UTC less twelve hours is 22:00 on the previous day.
    EXPECT_EQ(WallClock::LocalNowMs() / kDayMs, tenUtc / kDayMs - 1) << "the device's day is the one before UTC's";

    testzone::DeviceZone::Set("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), 60) << "a zone changed while running";
    // January to June of a common year have 181 days, so this is the first of July.
    const int64_t july = tenUtc + 181 * kDayMs;
    EXPECT_EQ(WallClock::LocalOffsetMinutesAt(july), 120) << "summer time";
    // Clocks go forward at 01:00 UTC on 2026-03-29.
    const int64_t springForward = int64_t{1774746000000};
    EXPECT_EQ(WallClock::LocalOffsetMinutesAt(springForward - 1), 60);
    EXPECT_EQ(WallClock::LocalOffsetMinutesAt(springForward), 120);

    WallClock::SetLocalOffsetMinutes(330);
    EXPECT_EQ(WallClock::LocalNowMs(), tenUtc + 330 * 60000);
    WallClock::SetLocalOffsetMinutes(std::nullopt);
    // The zone set above applies again, with its winter offset.
    EXPECT_EQ(WallClock::LocalOffsetMinutes(), 60);
    WallClock::SetSource(nullptr);
}

TEST(WallClock, SourceCanBeFixed) {
    WallClock::SetSource([] { return int64_t{1700000000000}; });
    WallClock::SetLocalOffsetMinutes(480);
    EXPECT_EQ(WallClock::UtcNowMs(), 1700000000000);
    EXPECT_EQ(WallClock::LocalNowMs(), 1700000000000 + 480 * 60000);
    WallClock::SetSource(nullptr);
    WallClock::SetLocalOffsetMinutes(std::nullopt);
    // With the source cleared, time no longer stands at the fixed value; the bound only asks for a
    // plausible present.
    EXPECT_GT(WallClock::UtcNowMs(), 1600000000000);
}
