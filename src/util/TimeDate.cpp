/*
 * Converts between epoch seconds and calendar dates, picks the current time from the server or the
 * device, and builds clock, duration and date texts. GetTimeStamp supplies "now", GetDateTime
 * applies the server's zone where needed, and FromEpochSeconds does the calendar arithmetic. The
 * text functions split the seconds into units and fill the unit formats of tables 50 and 51. A
 * universal stamp must be passed on as universal, and a local one as local, or the zone is added
 * twice or not at all.
 */
#include "util/TimeDate.h"

#include <cmath>
#include <vector>

#include "core/Mathd.h"
#include "core/text/Format.h"
#include "engine/time/WallClock.h"
#include "util/TextLookup.h"

namespace util {

core::Hook<ServerClockSource::State()> ServerClockSource::state{"ServerClockSource::state"};

namespace {

// Rounds down where C++ division rounds towards zero: FloorDiv(-1, 86400) is -1, so times before
// 1970 fall in the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to y-m-d (civil calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so that a leap day comes last; January and February belong
    // to the year before.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01 era is 4, yoe 369, doy 306 and doe
    // 135080, which add up to 719468 and give day 0.
    return era * 146097 + doe - 719468;
}

// Unit texts: table 50 (durations) with built-in defaults, table 51 (dates) through the safe indexer.
std::string Unit50(int index) {
    static const std::vector<std::string> defaults = {"{0}天", "{0}小时", "{0}分", "{0}秒"};
    const auto* table = TextSource::Find(50);
    // The index is used unchecked below, so a table with fewer than four entries is passed over
    // for the defaults.
    const auto& texts = table && table->size() >= 4 ? *table : defaults;
    return texts[static_cast<std::size_t>(index)];
}

std::string Unit51(int index) {
    static const std::vector<std::string> defaults = {"{0}年", "{0}月", "{0}日", "{0}", "{0}", "{0}"};
    const auto* table = TextSource::Find(51);
    // Unlike Unit50, a table that is too short is still used, and its lacking entries give an
    // empty unit.
    return table ? TextSource::Entry(*table, index) : defaults[static_cast<std::size_t>(index)];
}

std::string Fill(const std::string& unit, int64_t value) { return FormatFunctions::Format(unit, value); }

}  // namespace

// The inverse of ToEpochSeconds: -1 gives day -1 with 86399 seconds left, which is 1969-12-31
// 23:59:59.
DateTime TimeFunctions::FromEpochSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t rest = seconds - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Taking out the leap days first makes the division by 365 exact. The last term keeps the
    // era's final day, 146096, in year 399 instead of 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    DateTime out;
    out.year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
    out.month = static_cast<int32_t>(m);
    out.day = static_cast<int32_t>(d);
    out.hour = static_cast<int32_t>(rest / 3600);
    out.minute = static_cast<int32_t>(rest % 3600 / 60);
    out.second = static_cast<int32_t>(rest % 60);
    return out;
}

int64_t TimeFunctions::ToEpochSeconds(const DateTime& d) {
    return DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

float TimeFunctions::GetMillisecondsTime(float time, bool round) {
    return static_cast<float>(GetMillisecondsTimeMS(time, round) * 0.001);
}

int32_t TimeFunctions::GetMillisecondsTimeMS(float time, bool round) {
    const double ms = static_cast<double>(time) * 1000.0;
    // `round` means upwards, not to the nearest: 1.2 ms becomes 2.
    return round ? core::Mathd::CeilToInt(ms) : core::Mathd::ToInt32(ms);
}

int64_t TimeFunctions::GetTimeStamp(bool local, bool universal) {
    if (!local) {
        const auto clock = ServerClockSource::Get();
        // The server's time counts only while connected; otherwise the device's clock below
        // answers in the same form, universal or local.
        if (clock.exists && clock.connected) return universal ? clock.serverTimeStamp : clock.serverLocalTimeStamp;
    }
    const int64_t ms = universal ? engine::WallClock::UtcNowMs() : engine::WallClock::LocalNowMs();
    return FloorDiv(ms, 1000);
}

int64_t TimeFunctions::GetTimeStamp(const DateTime& dateTime) { return ToEpochSeconds(dateTime); }

DateTime TimeFunctions::GetDateTime(int64_t timeStamp, bool universal) {
    // Only a universal stamp needs the zone: with a difference of 28800, stamp 0 reads as 08:00. A
    // local stamp already holds it.
    if (universal) {
        const auto clock = ServerClockSource::Get();
        if (clock.exists) timeStamp += clock.serverTimeZoneDiff;
    }
    return FromEpochSeconds(timeStamp);
}

DateTime TimeFunctions::GetServerLocalTime() { return GetDateTime(GetTimeStamp(false, false), false); }

int32_t TimeFunctions::GetTimeOfDay() { return GetTimeOfDay(GetTimeStamp(false, false)); }

int32_t TimeFunctions::GetTimeOfDay(int64_t timeStamp) { return static_cast<int32_t>(timeStamp % 86400); }

std::string TimeFunctions::GetTimeFromSec(int32_t s, const std::string& split) {
    if (s < 1) return "00:00";
    // Value 0 is the split, so the numbers start at 1: 75 gives "01:15" and 3661 gives "01:01:01".
    if (s < 3600) return FormatFunctions::Format("{1:00}{0}{2:00}", split, s / 60, s % 60);
    return FormatFunctions::Format("{1:00}{0}{2:00}{0}{3:00}", split, s / 3600, s % 3600 / 60, s % 60);
}

// Without seconds this shows hours and minutes, so 3700 gives "01:01". Hours do not wrap at a day:
// 90000 starts with "25".
std::string TimeFunctions::GetTimeFromSec(int32_t s, bool second, const std::string& split) {
    if (s < 1) return "00:00";
    if (second) return FormatFunctions::Format("{1:00}{0}{2:00}{0}{3:00}", split, s / 3600, s % 3600 / 60, s % 60);
    return FormatFunctions::Format("{1:00}{0}{2:00}", split, s / 3600, s % 3600 / 60);
}

std::string TimeFunctions::GetTimeFromSecDuration(int32_t timeFrom, int32_t timeTo, bool second) {
    // The text starts with a space: 3600 to 7200 without seconds gives " 01:00-02:00".
    std::string out(1, ' ');
    out += GetTimeFromSec(timeFrom, second, ":");
    out += '-';
    out += GetTimeFromSec(timeTo, second, ":");
    return out;
}

std::string TimeFunctions::GetTimeMarkedFromSec(int32_t s, bool second) {
    if (s < 1) return Fill(Unit50(3), 0);
    const int32_t days = s / 86400, r = s % 86400, hours = r / 3600, minutes = r % 3600 / 60, seconds = r % 60;
    std::string out;
    if (second) {
        // The tests look at the whole span, not at the unit's own value, so zeros inside are kept:
        // 86400 gives 1 day, 0 hours, 0 minutes and 0 seconds.
        if (s >= 86400) out += Fill(Unit50(0), days);
        if (s >= 3600) out += Fill(Unit50(1), hours);
        if (s >= 60) out += Fill(Unit50(2), minutes);
        out += Fill(Unit50(3), seconds);
    } else {
        if (s >= 86400) out += Fill(Unit50(0), days);
        if (s >= 3600) out += Fill(Unit50(1), hours);
        out += Fill(Unit50(2), minutes);
    }
    return out;
}

// Shows only the largest unit, rounded down: 7199 gives 1 hour. Without seconds, less than a
// minute gives 0 minutes.
std::string TimeFunctions::GetTimeDuration(int32_t s, bool second) {
    if (s >= 86400) return Fill(Unit50(0), s / 86400);
    if (s >= 3600) return Fill(Unit50(1), s / 3600);
    if (s >= 60 || !second) return Fill(Unit50(2), s < 0 ? 0 : s / 60);
    return Fill(Unit50(3), s < 0 ? 0 : s);
}

std::string TimeFunctions::GetTimeStampDiff(int64_t timeStamp, bool second) {
    const int64_t left = timeStamp - GetTimeStamp(false, true);
    // GetTimeDuration takes 32 bits, so a far stamp is held at the limit instead of wrapping. A
    // past stamp stays negative and shows as zero.
    const int32_t clamped = left > INT32_MAX ? INT32_MAX : left < INT32_MIN ? INT32_MIN : static_cast<int32_t>(left);
    return GetTimeDuration(clamped, second);
}

std::string TimeFunctions::GetTimeDate(bool detail, bool second, bool year) {
    return GetTimeDate(GetTimeStamp(false, true), detail, second, year);
}

std::string TimeFunctions::GetTimeDate(int64_t timeStamp, bool detail, bool second, bool year) {
    // The stamp is taken as universal, which is why the overload for "now" asks for a universal
    // one.
    const DateTime d = GetDateTime(timeStamp, true);
    std::string out;
    if (year) out += Fill(Unit51(0), d.year);
    out += Fill(Unit51(1), d.month);
    out += Fill(Unit51(2), d.day);
    if (!detail) return out;
    out += ' ';
    out += Fill(Unit51(3), d.hour);
    out += ':';
    out += Fill(Unit51(4), d.minute);
    if (second) {
        out += ':';
        out += Fill(Unit51(5), d.second);
    }
    return out;
}

std::string TimeFunctions::GetTimeDateDuration(int64_t timeFrom, int64_t timeTo, bool detail, bool second, bool year) {
    return GetTimeDate(timeFrom, detail, second, year) + " - " + GetTimeDate(timeTo, detail, second, year);
}

}  // namespace util
