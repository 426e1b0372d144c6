#include "core/Hook.h"
#pragma once
// Time stamps (seconds since 1970-01-01, 64-bit here; the wire stays 32-bit), the server's
// clock while connected and the device's otherwise, calendar dates and duration texts.
#include <cstdint>
#include <functional>
#include <string>

namespace util {

// A calendar date and clock time without a time zone.
struct DateTime {
    int32_t year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// What the session offers of the server's clock. Until the session binds it, there is no
// session and every "now" is the device's.
struct ServerClockSource {
    struct State {
        bool exists = false;
        bool connected = false;
        int64_t serverTimeStamp = 0;       // universal
        int64_t serverLocalTimeStamp = 0;  // universal + zone difference
        int64_t serverTimeZoneDiff = 0;    // seconds
    };
    static core::Hook<State()> state;
    static State Get() { return state(); }
};

struct TimeFunctions {
    static float GetMillisecondsTime(float time, bool round = false);
    static int32_t GetMillisecondsTimeMS(float time, bool round = false);

    static int64_t GetTimeStamp(bool local = false, bool universal = false);
    static int64_t GetTimeStamp(const DateTime& dateTime);
    static DateTime GetServerLocalTime();
    static DateTime GetDateTime(int64_t timeStamp, bool universal = false);
    static int32_t GetTimeOfDay();
    static int32_t GetTimeOfDay(int64_t timeStamp);

    static std::string GetTimeFromSec(int32_t s, const std::string& split = ":");
    // A literal split must not read as the bool of the next form.
    static std::string GetTimeFromSec(int32_t s, const char* split) { return GetTimeFromSec(s, std::string(split)); }
    static std::string GetTimeFromSec(int32_t s, bool second, const std::string& split = ":");
    static std::string GetTimeFromSecDuration(int32_t timeFrom, int32_t timeTo, bool second = false);
    static std::string GetTimeMarkedFromSec(int32_t s, bool second = true);
    static std::string GetTimeDuration(int32_t s, bool second = true);
    static std::string GetTimeStampDiff(int64_t timeStamp, bool second = true);
    static std::string GetTimeDate(bool detail = false, bool second = false, bool year = true);
    static std::string GetTimeDate(int64_t timeStamp, bool detail = false, bool second = false, bool year = true);
    static std::string GetTimeDateDuration(int64_t timeFrom, int64_t timeTo, bool detail = false, bool second = false,
                                           bool year = true);

    // Calendar conversion (proleptic Gregorian, no zone).
    static DateTime FromEpochSeconds(int64_t seconds);
    static int64_t ToEpochSeconds(const DateTime& d);
};

}  // namespace util
