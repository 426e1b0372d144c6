/*
 * Checks the time helpers of Util: rounding to milliseconds, stamps and dates, and their texts.
 * FixedClocks replaces the device clock and the server's state, so results that depend on the
 * current time can be compared with constants. A test changes the server field between calls to
 * switch source.
 */
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "TextTables.h"
#include "engine/time/WallClock.h"
#include "game/Composition.h"
#include "util/Util.h"

using util::DateTime;
using util::Util;

namespace {

// The composed client with the device's wall clock and the game server's clock fixed: the server's time
// stands in for what its login answer and heartbeats would tell the session.
struct FixedClocks {
    util::ServerClockSource::State server;
    FixedClocks() {
        game::RegisterAll();
        // Milliseconds, cast to 64 bits before multiplying because the product does not fit 32.
        // The extra 250 ms must vanish from stamps in whole seconds.
        engine::WallClock::SetSource([] { return int64_t(1700000000) * 1000 + 250; });
        engine::WallClock::SetLocalOffsetMinutes(60);
        // The state is read at each call, so a change to server takes effect at once.
        util::ServerClockSource::state.Set([this] { return server; });
    }
    ~FixedClocks() {
        // Undoes the fixed clock and offset, which are static and would outlive the test.
        engine::WallClock::SetSource(nullptr);
        engine::WallClock::SetLocalOffsetMinutes(std::nullopt);
    }
};

TEST(Time, Milliseconds) {
    // 16.6 ms is cut to 16 with false and becomes 17 with true.
    EXPECT_EQ(Util::GetMillisecondsTimeMS(0.0166f, false), 16);
    EXPECT_EQ(Util::GetMillisecondsTimeMS(0.0166f, true), 17);
    EXPECT_FLOAT_EQ(Util::GetMillisecondsTime(0.0166f, false), 0.016f);
    EXPECT_EQ(Util::GetMillisecondsTimeMS(1e30f, false), INT32_MAX);  // saturates instead of overflowing
    EXPECT_EQ(Util::GetMillisecondsTimeMS(std::numeric_limits<float>::quiet_NaN(), true), 0);
}

TEST(Time, StampsFromServerOrDevice) {
    FixedClocks c;
    EXPECT_EQ(Util::GetTimeStamp(false, true), 1700000000);
    // The device's 60-minute offset adds 3600 seconds.
    EXPECT_EQ(Util::GetTimeStamp(false, false), 1700003600);
    c.server = {true, true, 2000000000, 2000028800, 28800};
    EXPECT_EQ(Util::GetTimeStamp(false, true), 2000000000);
    EXPECT_EQ(Util::GetTimeStamp(false, false), 2000028800);
    EXPECT_EQ(Util::GetTimeStamp(true, false), 1700003600);  // local ignores the session
    c.server.connected = false;
    // A session that is not connected no longer supplies the current time, but its 28800-second
    // offset still applies below.
    EXPECT_EQ(Util::GetTimeStamp(false, true), 1700000000);
    // A session, connected or not, shifts universal stamps into the server's wall time.
    EXPECT_EQ(Util::GetDateTime(0, true), (DateTime{1970, 1, 1, 8, 0, 0}));
    c.server.exists = false;
    EXPECT_EQ(Util::GetDateTime(0, true), (DateTime{1970, 1, 1, 0, 0, 0}));
    // Past 2038 in 64 bits.
    EXPECT_EQ(Util::GetDateTime(int64_t(4102444800), false), (DateTime{2100, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Util::GetTimeStamp(DateTime{2000, 2, 29, 12, 30, 15}), 951827415);
    EXPECT_EQ(Util::GetDateTime(-1, false), (DateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(Util::GetTimeOfDay(86400 + 75), 75);
    // The remainder keeps the sign of the input.
    EXPECT_EQ(Util::GetTimeOfDay(-75), -75);
}

TEST(Time, ClockTexts) {
    EXPECT_EQ(Util::GetTimeFromSec(3599, ":"), "59:59");
    EXPECT_EQ(Util::GetTimeFromSec(3600, ":"), "01:00:00");
    EXPECT_EQ(Util::GetTimeFromSec(0, ":"), "00:00");
    EXPECT_EQ(Util::GetTimeFromSec(360000, ":"), "100:00:00");
    // 3725 seconds is 1:02:05; false leaves the seconds out, while the shorter form above shows
    // hours only from 3600 on.
    EXPECT_EQ(Util::GetTimeFromSec(3725, false, ":"), "01:02");
    EXPECT_EQ(Util::GetTimeFromSec(3725, true, "."), "01.02.05");
    EXPECT_EQ(Util::GetTimeFromSecDuration(3600, 7200, false), " 01:00-02:00");
}

TEST(Time, DurationTexts) {
    FixedClocks c;
    EXPECT_EQ(Util::GetTimeMarkedFromSec(0, false), "0秒");
    EXPECT_EQ(Util::GetTimeMarkedFromSec(-5, true), "0秒");
    // 86700 is one day plus 300 seconds; the zero hours between larger and smaller units are kept.
    EXPECT_EQ(Util::GetTimeMarkedFromSec(86700, false), "1天0小时5分");
    EXPECT_EQ(Util::GetTimeMarkedFromSec(30, false), "0分");
    EXPECT_EQ(Util::GetTimeMarkedFromSec(65, true), "1分5秒");
    EXPECT_EQ(Util::GetTimeMarkedFromSec(90061, true), "1天1小时1分1秒");
    EXPECT_EQ(Util::GetTimeDuration(59, true), "59秒");
    EXPECT_EQ(Util::GetTimeDuration(59, false), "0分");
    EXPECT_EQ(Util::GetTimeDuration(-3, false), "0分");
    // Only the largest unit is shown: 7300 seconds is two hours, and the other 100 are dropped.
    EXPECT_EQ(Util::GetTimeDuration(7300, true), "2小时");
    EXPECT_EQ(Util::GetTimeStampDiff(1700000000 + 2 * 86400, true), "2天");
    LoadTextTables({{50, {"{0}d", "{0}h", "{0}m", "{0}s"}}});
    // Loaded entries of table 50 replace the built-in units.
    EXPECT_EQ(Util::GetTimeMarkedFromSec(65, true), "1m5s");
}

TEST(Time, DateTexts) {
    FixedClocks c;
    // A session that exists but is not connected, one hour ahead of universal time.
    c.server = {true, false, 0, 0, 3600};
    const int64_t stamp = Util::GetTimeStamp(DateTime{2024, 3, 9, 8, 5, 7});  // 09:05:07 server wall time
    EXPECT_EQ(Util::GetTimeDate(stamp, false, false, true), "2024年3月9日");
    EXPECT_EQ(Util::GetTimeDate(stamp, true, false, false), "3月9日 9:5");
    EXPECT_EQ(Util::GetTimeDate(stamp, true, true, true), "2024年3月9日 9:5:7");
    EXPECT_EQ(Util::GetTimeDateDuration(stamp, stamp + 86400, false, false, false), "3月9日 - 3月10日");
    // Only the year and month have entries, so the rest leaves just the fixed space and colon.
    LoadTextTables({{51, {"{0}-", "{0:00}-"}}});
    EXPECT_EQ(Util::GetTimeDate(stamp, true, false, true), "2024-03- :");  // missing entries read as empty
}

}  // namespace
