#include "config_xml/XmlParse.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/Logger.h"

namespace configxml::parse {

namespace {

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Removes "#" and then "0x"/"0X"; true when either was there.
bool StripHexPrefix(std::string_view& s) {
    bool hex = false;
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
        hex = true;
    }
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        hex = true;
    }
    return hex;
}

std::mutex g_sinkMutex;
std::function<void(const std::string&)> g_sink;

}  // namespace

int64_t ParseSigned(std::string_view text, int bits) {
    std::string_view s = text;
    if (StripHexPrefix(s)) {
        // Hexadecimal texts give the two's complement pattern of the width ("#FFFFFFFF" is -1).
        uint64_t u = ParseUnsigned(text, bits);
        if (bits >= 64) return static_cast<int64_t>(u);
        uint64_t sign = uint64_t{1} << (bits - 1);
        return (u & sign) ? static_cast<int64_t>(u) - static_cast<int64_t>(sign << 1) : static_cast<int64_t>(u);
    }
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return 0;
    if (bits < 64) {
        int64_t lo = -(int64_t{1} << (bits - 1)), hi = (int64_t{1} << (bits - 1)) - 1;
        if (v < lo || v > hi) return 0;
    }
    return v;
}

uint64_t ParseUnsigned(std::string_view text, int bits) {
    std::string_view s = text;
    const bool hex = StripHexPrefix(s);
    s = Trim(s);
    if (!hex && !s.empty() && s.front() == '+') s.remove_prefix(1);
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, hex ? 16 : 10);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return 0;
    if (bits < 64 && v > ((uint64_t{1} << bits) - 1)) return 0;
    return v;
}

double ParseDouble(std::string_view text) {
    std::string_view s = text;
    StripHexPrefix(s);
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 0;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return 0;
    if (ec != std::errc{} || end != s.data() + s.size()) {
        if (s == "Infinity") return HUGE_VAL;
        if (s == "-Infinity") return -HUGE_VAL;
        if (s == "NaN") return std::nan("");
        return 0;
    }
    return v;
}

float ParseFloat(std::string_view text) {
    double d = ParseDouble(text);
    if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return 0;
    return static_cast<float>(d);
}

bool ParseBool(std::string_view text) {
    std::string_view s = Trim(text);
    auto lowerEq = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (lowerEq(s, "true")) return true;
    if (lowerEq(s, "false")) return false;
    return ParseSigned(text, 64) != 0;
}

std::string ParseStringValue(std::string_view text) {
    std::string_view s = text;
    StripHexPrefix(s);
    return std::string(s);
}

void LogError(const std::string& line) {
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) g_sink(line);
    else core::Logger::LogError("{0}", line);
}

void SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

}  // namespace configxml::parse
