/*
 * Reads text into booleans, integers, floating-point numbers and enum bits, with the readers
 * returning false for text they refuse. StripHexPrefixes reports whether a hex prefix was present,
 * and the integer readers take such a flag to choose between ReadHex and decimal reading. Decimal
 * text outside the quick paths goes through ReadDecimal, which splits it into digits and a power
 * of ten; WholeMagnitude then makes an integer of it, or ReadDouble hands it to from_chars in a
 * normal form. The readers do not log; separate helpers do that.
 */
#include "util/Parse.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/text/Format.h"
#include "util/UtilLog.h"

namespace util {

namespace detail {

namespace {

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// The decimal number style: white space around, a sign before or after, "," between whole
// digits, "." and an exponent. value = (negative ? -1 : 1) * mantissa * 10^exponent.
struct Decimal {
    std::string mantissa;  // significant digits, no leading zeros
    int64_t exponent = 0;
    bool negative = false;
};

// Expects a freshly constructed Decimal, since digits and exponent are added to what it holds. The
// whole text must be consumed. "1,234.50" first gives mantissa 123450 and exponent -2, then 12345
// and -1 once the trailing zero is dropped.
bool ReadDecimal(std::string_view s, Decimal& d) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && IsWhite(s[i])) ++i;
    bool sawSign = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        d.negative = s[i] == '-';
        sawSign = true;
        ++i;
    }
    bool digits = false, point = false;
    while (i < n) {
        const char c = s[i];
        if (IsDigit(c)) {
            digits = true;
            if (!d.mantissa.empty() || c != '0') d.mantissa.push_back(c);
            // Zeros after the point count too, even when they are not stored: "0.05" gives
            // mantissa 5 and exponent -2.
            if (point) --d.exponent;
        } else if (c == ',' && digits && !point) {
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negExp = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) negExp = s[j++] == '-';
        // An "e" with no digits after it is left unconsumed, so the final end-of-text check
        // refuses the text.
        if (j < n && IsDigit(s[j])) {
            int64_t e = 0;
            while (j < n && IsDigit(s[j])) {
                // Further exponent digits are consumed but ignored once e reaches 1000000000,
                // which keeps e well within 64 bits.
                if (e < 1000000000) e = e * 10 + (s[j] - '0');
                ++j;
            }
            d.exponent += negExp ? -e : e;
            i = j;
        }
    }
    while (i < n && IsWhite(s[i])) ++i;
    // A trailing sign counts only when there was no leading one: "5-" reads as -5, while "-5-" is
    // refused.
    if (i < n && !sawSign && (s[i] == '+' || s[i] == '-')) {
        d.negative = s[i] == '-';
        ++i;
        while (i < n && IsWhite(s[i])) ++i;
    }
    if (i != n) return false;
    // Drop trailing zeros of the mantissa into the exponent.
    while (!d.mantissa.empty() && d.mantissa.back() == '0') {
        d.mantissa.pop_back();
        ++d.exponent;
    }
    return true;
}

// The whole value's magnitude, when it is whole and fits 64 bits.
bool WholeMagnitude(const Decimal& d, uint64_t& mag) {
    mag = 0;
    // An empty mantissa means zero, whatever the exponent.
    if (d.mantissa.empty()) return true;
    // ReadDecimal has moved trailing zeros into the exponent, so a negative exponent here means a
    // real fraction: "1.0" arrives as 1 with exponent 0 and passes, "1.5" as 15 with -1 and fails.
    if (d.exponent < 0) return false;
    // The largest uint64 has 20 digits. This early exit also keeps a huge exponent from driving
    // the loop below.
    if (static_cast<int64_t>(d.mantissa.size()) + d.exponent > 20) return false;
    for (char c : d.mantissa) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so mag never wraps around.
        if (mag > (UINT64_MAX - digit) / 10) return false;
        mag = mag * 10 + digit;
    }
    for (int64_t k = 0; k < d.exponent; ++k) {
        if (mag > UINT64_MAX / 10) return false;
        mag *= 10;
    }
    return true;
}

bool ReadHex(std::string_view s, int bits, uint64_t& out) {
    s = TrimWhite(s);
    if (s.empty()) return false;
    out = 0;
    int significant = 0;
    for (char c : s) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        // Leading zeros do not use up the width: for 8 bits "00FF" is accepted, while "1FF" has
        // three significant digits and is refused.
        if (significant == 0 && v == 0) continue;
        if (++significant > bits / 4) return false;
        out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
}

}  // namespace

// Removes "#", then "0x" or "0X"; both may be present, so "#0x1F" becomes "1F". White space is not
// trimmed first, so a prefix must stand at the very start.
std::string_view StripHexPrefixes(std::string_view text, bool& hex) {
    hex = false;
    if (!text.empty() && text[0] == '#') {
        text.remove_prefix(1);
        hex = true;
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        hex = true;
    }
    return text;
}

bool ReadSigned(std::string_view text, bool hex, int bits, int64_t& out) {
    // At most 18 characters, which cannot overflow int64; that is why the from_chars result needs
    // no check.
    if (!hex && !text.empty() && text.size() < 19) {
        // Plain "[-]digits": the common case of config texts.
        const char* first = text.data() + (text[0] == '-' ? 1 : 0);
        const char* last = text.data() + text.size();
        if (first < last && std::all_of(first, last, IsDigit)) {
            int64_t v = 0;
            std::from_chars(text.data(), last, v);
            const int64_t lo = bits >= 64 ? INT64_MIN : -(int64_t(1) << (bits - 1));
            const int64_t hi = bits >= 64 ? INT64_MAX : (int64_t(1) << (bits - 1)) - 1;
            if (v < lo || v > hi) return false;
            out = v;
            return true;
        }
    }
    if (hex) {
        uint64_t pattern = 0;
        if (!ReadHex(text, bits, pattern)) return false;
        // Hex text is a bit pattern, not a magnitude: for 8 bits "FF" has bit 7 set and becomes
        // -1. The width test comes first because shifting by 64 is undefined.
        if (bits < 64 && (pattern >> (bits - 1)) & 1) pattern |= ~uint64_t(0) << bits;  // sign-extend
        out = static_cast<int64_t>(pattern);
        return true;
    }
    Decimal d;
    uint64_t mag = 0;
    if (!ReadDecimal(text, d) || !WholeMagnitude(d, mag)) return false;
    const uint64_t limit = uint64_t(1) << (bits - 1);  // |min|
    // The negative side reaches one further: for 8 bits the limit is 128, so -128 is accepted and
    // 128 refused.
    if (d.negative ? mag > limit : mag >= limit) return false;
    // Negating as unsigned lets the most negative int64 through without signed overflow.
    out = d.negative ? static_cast<int64_t>(uint64_t(0) - mag) : static_cast<int64_t>(mag);
    return true;
}

bool ReadUnsigned(std::string_view text, bool hex, int bits, uint64_t& out) {
    if (hex) return ReadHex(text, bits, out);
    Decimal d;
    uint64_t mag = 0;
    if (!ReadDecimal(text, d) || !WholeMagnitude(d, mag)) return false;
    // "-0" is accepted as zero; other negative numbers are refused.
    if (d.negative && mag != 0) return false;
    // The width test guards the shift, and WholeMagnitude has already bounded 64-bit values.
    if (bits < 64 && mag >= (uint64_t(1) << bits)) return false;
    out = mag;
    return true;
}

bool ReadDouble(std::string_view text, double& out) {
    // The plain form "[-]digits[.digits][e[+-]digits]" (most config texts) means the same to
    // from_chars; anything else, or a value out of range, takes the full rules below.
    if (!text.empty()) {
        const char* first = text.data();
        const char* last = first + text.size();
        const char* lead = first + (*first == '-' ? 1 : 0);
        // Requiring a digit or point keeps from_chars from accepting its own words such as "inf"
        // or "nan"; only the exact spellings below are read.
        if (lead < last && (IsDigit(*lead) || *lead == '.')) {
            double v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            if (ec == std::errc{} && end == last) {
                out = v;
                return true;
            }
        }
    }
    const auto t = TrimWhite(text);
    if (t == "NaN") {
        out = std::nan("");
        return true;
    }
    if (t == "Infinity" || t == "-Infinity") {
        out = t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    Decimal d;
    if (!ReadDecimal(text, d)) return false;
    // Zero has no digits left to pass to from_chars, so it is returned here with its sign kept.
    if (d.mantissa.empty()) {
        out = d.negative ? -0.0 : 0.0;
        return true;
    }
    // The digits and exponent are rejoined without point or commas, for example "12345e-1" for
    // 1,234.50.
    std::string normal = d.mantissa;
    normal += 'e';
    normal += std::to_string(d.exponent);
    double v = 0;
    auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    // from_chars reports the same error for both directions. Exponent plus digit count tells them
    // apart: 1e400 gives 401 and is refused, 1e-400 gives -399 and reads as zero.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is beyond the type and does not read.
        if (d.exponent + static_cast<int64_t>(d.mantissa.size()) > 0) return false;
        v = 0;
    } else if (ec != std::errc{} || end != normal.data() + normal.size()) {
        return false;
    }
    out = d.negative ? -v : v;
    return true;
}

bool ReadFloat(std::string_view text, float& out) {
    double v = 0;
    if (!ReadDouble(text, v)) return false;
    // The bound is the largest finite float. NaN and infinities skip it and convert as they are.
    if (std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) return false;
    out = static_cast<float>(v);
    return true;
}

// Accepts true or false in any case, or an optionally signed run of digits that is true when some
// digit is not 0. The digits are never combined into a number, so their length cannot overflow:
// "+2" is true and "-0" false.
bool ReadBool(std::string_view text, bool& out) {
    const auto t = TrimWhite(text);
    if (EqualsIgnoreCase(t, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(t, "false")) {
        out = false;
        return true;
    }
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Covers both empty text and a lone sign.
    if (i == t.size()) return false;
    bool nonZero = false;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) return false;
        nonZero |= t[i] != '0';
    }
    out = nonZero;
    return true;
}

// Reads either one whole number within minValue..maxValue or a comma-separated list of names whose
// values are OR-ed together. A number need not match a named member, as lookup is called only for
// names. Negative results are stored in out as 64-bit two's complement, and out is written only on
// success.
bool ReadEnumText(std::string_view text, bool ignoreCase, int64_t minValue, uint64_t maxValue,
                  bool (*lookup)(std::string_view, bool, uint64_t&), uint64_t& out) {
    const auto t = TrimWhite(text);
    if (t.empty()) return false;
    if (IsDigit(t[0]) || t[0] == '+' || t[0] == '-') {
        std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
        const bool negative = t[0] == '-';
        if (i == t.size()) return false;
        uint64_t mag = 0;
        for (; i < t.size(); ++i) {
            if (!IsDigit(t[i])) return false;
            const uint64_t digit = static_cast<uint64_t>(t[i] - '0');
            if (mag > (UINT64_MAX - digit) / 10) return false;
            mag = mag * 10 + digit;
        }
        if (negative) {
            if (mag == 0) {
                out = 0;
                return true;
            }
            // Comparing mag - 1 with -(minValue + 1) avoids negating the smallest int64. With
            // minValue -128 the right side is 127, so 128 passes and 129 does not.
            if (minValue >= 0 || mag - 1 > static_cast<uint64_t>(-(minValue + 1))) return false;
            out = uint64_t(0) - mag;
        } else {
            if (mag > maxValue) return false;
            out = mag;
        }
        return true;
    }
    uint64_t bits = 0;
    std::string_view rest = t;
    while (true) {
        const auto comma = rest.find(',');
        const auto piece = TrimWhite(rest.substr(0, comma));
        uint64_t value = 0;
        // One unknown or empty piece refuses the whole list, so "A," fails.
        if (piece.empty() || !lookup(piece, ignoreCase, value)) return false;
        bits |= value;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    out = bits;
    return true;
}

// Demangles the name, falling back to the mangled text on failure, and drops the qualifiers. The
// demangled buffer comes from malloc, hence std::free as the deleter.
std::string ShortTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto angle = name.find('<');
    // Searching backwards from the first "<" leaves template arguments alone: "a::B<c::D>" becomes
    // "B<c::D>". Without a "<" the search starts at the end.
    const auto cut = name.rfind("::", angle);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

void WarnUnsupported(const std::string& typeName) {
    log::Warning("Util::Parse: Try to convert unsupported type[" + typeName + "].");
}

void WarnHexFloat(std::string_view text) {
    log::Warning(FormatFunctions::Format("Util::Parse: [{0}] is not a floating-point number.", text));
}

void ErrorNotEnum(std::string_view typeName, std::string_view text) {
    log::Error(FormatFunctions::Format("Util::ParseEnum: Type {0} is not an Enum type. str: {1}", typeName, text));
}

void ErrorNotMember(std::string_view text, std::string_view typeName) {
    log::Error(FormatFunctions::Format("Util::ParseEnum: {0} is not a member of enum type {1}", text, typeName));
}

}  // namespace detail

// Maps a kind known only at run time to the matching typed Parse and wraps its result in the
// variant.
ParsedValue ParseFunctions::Parse(ParseKind kind, std::string_view str) {
    switch (kind) {
        case ParseKind::Bool: return Parse<bool>(str);
        case ParseKind::Char: return Parse<char16_t>(str);
        case ParseKind::UInt8: return Parse<uint8_t>(str);
        case ParseKind::Int8: return Parse<int8_t>(str);
        case ParseKind::Int16: return Parse<int16_t>(str);
        case ParseKind::UInt16: return Parse<uint16_t>(str);
        case ParseKind::Int32: return Parse<int32_t>(str);
        case ParseKind::UInt32: return Parse<uint32_t>(str);
        case ParseKind::Int64: return Parse<int64_t>(str);
        case ParseKind::UInt64: return Parse<uint64_t>(str);
        case ParseKind::Float: return Parse<float>(str);
        case ParseKind::Double: return Parse<double>(str);
        case ParseKind::Text: return Parse<std::string>(str);
    }
    // Reached only for a kind that has no case above; the caller then gets the empty alternative.
    return std::monostate{};
}

}  // namespace util
