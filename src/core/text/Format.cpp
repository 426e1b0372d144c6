/*
 * Turns typed arguments into text, either one value at a time or through a composite string with
 * items such as "{0,-8:F2}". FormatArray copies the literal text, parses each item and hands its
 * argument to AppendValue, which picks a path by the argument's kind. Numbers with a format become
 * a decimal digit buffer, are rounded there, and are written by the standard one-letter formats or
 * by a custom pattern. Helpers append to the caller's string and return false for a format they do
 * not accept; FormatArray answers such a failure by returning its input string unformatted.
 */
#include "core/text/Format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/text/Utf16.h"

namespace util {

namespace {

// A decimal number as the original runtime's formatter holds it: value = 0.DIGITS x 10^scale,
// no leading zeros, trailing zeros trimmed. Doubles carry 15 significant digits, floats 7.
struct Number {
    // Holds characters, not numeric values, without a terminator. The longest content is the 20
    // digits of the largest uint64_t; doubles bring at most 17.
    char digits[24] = {};
    int count = 0;
    // Position of the decimal point relative to the first digit: 12.5 is "125" with scale 2, and
    // 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;
};

// Brings a number to its one normal form. Zero is count 0, scale 0 and no sign, which is why a
// negative value that rounds away prints without a minus: -0.001 as F2 gives "0.00".
void Trim(Number& n) {
    while (n.count > 0 && n.digits[n.count - 1] == '0') --n.count;
    if (n.count == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

Number FromUnsigned(uint64_t v, bool negative) {
    Number n;
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    n.count = static_cast<int>(end - buf);
    std::memcpy(n.digits, buf, static_cast<std::size_t>(n.count));
    // An integer has its point after the last digit. This is set before trimming, so 1200 ends as
    // "12" with scale 4.
    n.scale = n.count;
    n.negative = negative;
    if (v == 0) n.count = 0;
    Trim(n);
    return n;
}

Number FromSigned(int64_t v) {
    const bool neg = v < 0;
    // The magnitude is taken in unsigned arithmetic because negating the lowest int64_t as a
    // signed value would overflow; here it gives 2^63 correctly.
    const uint64_t mag = neg ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, neg);
}

// Lets to_chars round to the wanted number of significant digits, then takes its text apart. The
// value must be finite and precision at least 1; AppendFloating filters out NaN and infinity
// first.
Number FromDouble(double v, int precision) {
    Number n;
    // Catches -0.0 as well, which therefore carries no sign.
    if (v == 0) return n;
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision - 1);
    (void)ec;
    // d.ddddde[+-]XX
    const char* p = buf;
    n.digits[n.count++] = *p++;
    if (*p == '.') ++p;
    while (p < end && *p != 'e') n.digits[n.count++] = *p++;
    int exp = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), end, exp);
    // The text has one digit before its point while a Number has none, hence the added 1: 12.5
    // reads as 1.25e+01 and gets scale 2.
    n.scale = exp + 1;
    n.negative = v < 0;
    Trim(n);
    return n;
}

// Rounds half away from zero so that `pos` digits remain left of the cut (pos counted from the
// first digit), as the original runtime rounds its digit buffer.
void Round(Number& n, int pos) {
    // The first digit lies more than one place to the right of the cut, so the value cannot round
    // up. 0.004 at one decimal has scale -2 and pos -1, and becomes zero.
    if (pos < 0) {
        n.count = 0;
        Trim(n);
        return;
    }
    if (pos >= n.count) return;
    // Only the first dropped digit decides. With pos 0 nothing is kept, yet a carry can still come
    // out: 0.06 at one decimal becomes 0.1.
    const bool up = n.digits[pos] >= '5';
    n.count = pos;
    if (up) {
        int i = pos - 1;
        while (i >= 0 && n.digits[i] == '9') --i;
        // All kept digits were nines, so the carry makes a new leading digit: 9.99 cut at pos 2
        // turns from "999", scale 1, into "1", scale 2, which is 10.
        if (i < 0) {
            n.digits[0] = '1';
            n.count = 1;
            n.scale += 1;
        } else {
            // The nines behind this digit became zeros and are dropped by shortening the count:
            // 1.299 at pos 3 turns into "13", still scale 1.
            n.digits[i] += 1;
            n.count = i + 1;
        }
    }
    Trim(n);
}

// Positions outside the buffer read as '0' on both sides. This restores trimmed zeros (1200 stored
// as "12") and supplies the zeros after the point in 0.05, where the first index asked for is -1.
char DigitAt(const Number& n, int i) { return i >= 0 && i < n.count ? n.digits[i] : '0'; }

// Neither rounds nor writes a sign. Callers run Round first where decimals are to be cut, since
// further digits are simply not shown.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) {
            // A comma goes in front of a digit when the whole digits still to come, this one
            // included, are a multiple of three: 1234567 gets them at i = 1 and i = 4.
            if (group && i > 0 && (n.scale - i) % 3 == 0) out.push_back(',');
            out.push_back(DigitAt(n, i));
        }
    } else {
        out.push_back('0');
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(n, n.scale + i));
    }
}

void AppendExponent(std::string& out, int exp, char e, int minDigits, bool plus) {
    out.push_back(e);
    if (exp < 0) {
        out.push_back('-');
        exp = -exp;
    } else if (plus) {
        out.push_back('+');
    }
    char buf[12];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, exp);
    (void)ec;
    // minDigits only pads: with 3, an exponent of 5 is written 005, and a longer one is never cut.
    for (int k = static_cast<int>(end - buf); k < minDigits; ++k) out.push_back('0');
    out.append(buf, end);
}

void AppendScientific(std::string& out, const Number& n, int decimals, char e, int expDigits, bool trimZeros) {
    out.push_back(n.count > 0 ? n.digits[0] : '0');
    // With trimZeros the decimals stop at the last stored digit; the inner max covers zero, whose
    // count is 0.
    int shown = trimZeros ? std::min(decimals, std::max(0, n.count - 1)) : decimals;
    if (shown > 0) {
        out.push_back('.');
        for (int i = 1; i <= shown; ++i) out.push_back(DigitAt(n, i));
    }
    // One digit stands before the point, so the exponent is one less than the scale: 1500 is "15",
    // scale 4, exponent 3.
    AppendExponent(out, n.count > 0 ? n.scale - 1 : 0, e, expDigits, true);
}

// "G": fixed notation while the exponent lies in (-5, precision), else scientific.
void AppendGeneral(std::string& out, Number n, int precision, char e) {
    // Rounding has to come before the exponent is read because a carry can raise it: 999999.9 at
    // precision 6 becomes 1000000, whose exponent 6 now calls for scientific notation.
    Round(n, precision);
    if (n.negative) out.push_back('-');
    const int exp = n.scale - 1;
    // The lower limit keeps 0.0001 in fixed notation and turns 0.00001 into 1E-05.
    if (n.count > 0 && (exp >= precision || exp < -4)) {
        AppendScientific(out, n, precision - 1, e, 2, true);
        return;
    }
    // Just enough decimals to show the stored digits: 12.5 has count 3 and scale 2, so one; 0.05
    // has count 1 and scale -1, so two.
    const int decimals = std::max(0, n.count - n.scale);
    AppendFixed(out, n, decimals, false);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A standard format: one letter and an optional run of digits (the precision). A precision above
// kMaxPrecision is a format error, as in the original runtime: it would otherwise make any number of digits.
constexpr int kMaxPrecision = 99;
// A standard format: one letter and an optional run of digits (the precision).
bool ParseStandard(std::string_view fmt, char& letter, int& precision) {
    // False means "not a standard format", not an error as such: the number paths then read the
    // text as a custom pattern, while enums reject it.
    if (fmt.empty()) return false;
    const char c = fmt[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // Leaves at most nine digits of precision, so p below cannot overflow an int.
    if (fmt.size() > 10) return false;
    // -1 records that no precision was given, which differs from 0: "F" shows two decimals, "F0"
    // none.
    precision = -1;
    if (fmt.size() > 1) {
        int p = 0;
        for (std::size_t i = 1; i < fmt.size(); ++i) {
            if (!IsDigit(fmt[i])) return false;
            p = p * 10 + (fmt[i] - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

// Precision is a minimum width: 255 with 4 gives 00FF, and -1 adds nothing.
void AppendHex(std::string& out, uint64_t bitsValue, int precision, bool upper) {
    char buf[20];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, bitsValue, 16);
    (void)ec;
    for (int k = static_cast<int>(end - buf); k < precision; ++k) out.push_back('0');
    for (char* p = buf; p < end; ++p) out.push_back(upper ? AsciiUpper(*p) : *p);
}

// Standard numeric formats on a number. `integral` numbers accept D and X; bitsValue is their
// two's-complement pattern at their own width.
bool AppendStandard(std::string& out, Number n, char letter, int precision, bool integral, uint64_t bitsValue,
                    int defaultPrecision) {
    // Sits before the switch so that nothing has been appended when the format is refused.
    if (precision > kMaxPrecision) return false;
    switch (letter) {
        case 'D':
        case 'd': {
            if (!integral) return false;
            if (n.negative) out.push_back('-');
            // Zero has scale 0 but AppendFixed still writes one '0' for it, so it counts as one
            // digit. D5 turns -42 into -00042, the sign not counted.
            const int digits = std::max(n.scale, 1);
            for (int k = digits; k < precision; ++k) out.push_back('0');
            AppendFixed(out, n, 0, false);
            return true;
        }
        case 'X':
        case 'x':
            if (!integral) return false;
            AppendHex(out, bitsValue, precision, letter == 'X');
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int dec = precision < 0 ? 2 : precision;
            // Scale plus decimals is the number of digits to keep: 3.14159 as F2 keeps 1 + 2 = 3.
            // The sign is looked at only afterwards, since Round clears it when nothing is left.
            Round(n, n.scale + dec);
            if (n.negative) out.push_back('-');
            AppendFixed(out, n, dec, letter == 'N' || letter == 'n');
            return true;
        }
        case 'P':
        case 'p': {
            const int dec = precision < 0 ? 2 : precision;
            // Multiplies by 100 by moving the point: 0.1234 goes from scale 0 to 2 and prints as
            // 12.34. Zero is skipped so that it keeps scale 0.
            if (n.count > 0) n.scale += 2;
            Round(n, n.scale + dec);
            if (n.negative) out.push_back('-');
            AppendFixed(out, n, dec, true);
            out.append(" %");
            return true;
        }
        case 'C':
        case 'c': {
            const int dec = precision < 0 ? 2 : precision;
            Round(n, n.scale + dec);
            // Negative amounts are wrapped in parentheses instead of getting a minus. Both checks
            // come after Round, so the pair always matches.
            if (n.negative) out.push_back('(');
            out.append("\xC2\xA4");
            AppendFixed(out, n, dec, true);
            if (n.negative) out.push_back(')');
            return true;
        }
        case 'E':
        case 'e': {
            const int dec = precision < 0 ? 6 : precision;
            // One digit before the point plus the decimals.
            Round(n, dec + 1);
            if (n.negative) out.push_back('-');
            AppendScientific(out, n, dec, letter, 3, false);
            return true;
        }
        case 'G':
        case 'g': {
            int p = precision <= 0 ? defaultPrecision : precision;
            // An integer without a precision gets as many digits as it has, so it is neither
            // rounded nor turned into scientific notation. "G0" counts as no precision.
            if (integral && precision <= 0) p = std::max(n.scale, 1);
            AppendGeneral(out, n, p, letter == 'G' ? 'E' : 'e');
            return true;
        }
        case 'R':
        case 'r': return !integral;  // handled by the caller for floating point
        default: return false;
    }
}

// Custom numeric formats ("00", "0.##", "#,##0.00", "0%", "pos;neg;zero").
struct Section {
    std::string_view text;
};

// Returns the section with the given zero-based index; a missing section and an empty one both
// come back empty. Semicolons inside quotes or after a backslash do not separate. CountSections
// follows the same rules, and the two must change together.
std::string_view PickSection(std::string_view fmt, int index) {
    int current = 0;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            if (current == index) return fmt.substr(start, i - start);
            ++current;
            start = i + 1;
        }
    }
    if (current == index) return fmt.substr(start);
    return {};
}

int CountSections(std::string_view fmt) {
    int count = 1;
    char quote = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            ++count;
        }
    }
    return count;
}

// Works in two passes over the chosen section: the first counts placeholders and finds grouping
// and scaling, the second writes. The split is needed because the number must be scaled and
// rounded before its first digit can be written.
void AppendCustom(std::string& out, Number n, std::string_view fmt) {
    const int sections = CountSections(fmt);
    std::string_view section = fmt;
    bool explicitSign = false;
    if (sections > 1) {
        // An empty negative section falls through to the first one, with an automatic minus. A
        // section of its own brings its own marking: -5 with "0;(0)" gives (5).
        if (n.negative && !PickSection(fmt, 1).empty()) {
            section = PickSection(fmt, 1);
            explicitSign = true;
        } else if (n.count == 0 && sections > 2 && !PickSection(fmt, 2).empty()) {
            section = PickSection(fmt, 2);
        } else {
            section = PickSection(fmt, 0);
        }
    }
    // Scan the placeholders.
    int intPlaceholders = 0, fracPlaceholders = 0, firstZero = -1, lastFracZero = 0, scaleAdjust = 0;
    bool seenPoint = false, grouping = false;
    int commaRun = 0;  // commas right before the point (or the end) scale by 1000 each
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\'' || c == '"') {
            // Quoted text is skipped so that a '0' or '#' in it is not counted; an unclosed quote
            // runs to the end. The writing pass has to skip the same text, or its placeholder
            // positions no longer fit.
            const auto close = section.find(c, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '0' || c == '#') {
            // A comma between two whole-part placeholders asks for thousands separators. Clearing
            // the run afterwards keeps that comma from also scaling the number.
            if (commaRun > 0 && !seenPoint && intPlaceholders > 0) grouping = true;
            commaRun = 0;
            if (seenPoint) {
                ++fracPlaceholders;
                if (c == '0') lastFracZero = fracPlaceholders;
            } else {
                if (c == '0' && firstZero < 0) firstZero = intPlaceholders;
                ++intPlaceholders;
            }
        } else if (c == '.') {
            if (!seenPoint) {
                scaleAdjust -= 3 * commaRun;
                commaRun = 0;
            }
            seenPoint = true;
        } else if (c == ',') {
            if (!seenPoint && intPlaceholders > 0) ++commaRun;
        } else if (c == '%') {
            // Only the scaling happens here; the sign itself is written by the second pass as
            // ordinary text. 0.25 with "0%" gives 25%.
            scaleAdjust += 2;
        }
    }
    // Commas at the end of a pattern without a point divide too: 12000000 with "0,," loses six
    // places and gives 12.
    if (!seenPoint) scaleAdjust -= 3 * commaRun;
    if (n.count > 0) n.scale += scaleAdjust;
    Round(n, n.scale + fracPlaceholders);
    if (n.count == 0) n.negative = false;
    // The automatic minus goes ahead of the whole section, including literal text before the first
    // digit.
    if (n.negative && !explicitSign) out.push_back('-');

    const int intDigits = std::max(n.scale, 0);
    // Zero padding starts at the first '0' of the whole part.
    const int zeroFrom = firstZero < 0 ? intPlaceholders : firstZero;
    // The larger of the digits present and the digits forced by zeros: 5 with "#00" has one digit
    // but shows two, 05. Zero with "#" alone shows none.
    const int shownInt = std::max(intDigits, intPlaceholders - zeroFrom);
    int placeholder = 0;  // index among the whole-part placeholders
    int fracIndex = 0;
    bool inFrac = false;
    bool pointPending = false;
    auto emitIntDigit = [&](int pos) {  // pos counted from the left of the shown digits
        const int fromRight = shownInt - 1 - pos;
        // Negative for padding positions left of the number's own digits, which print as '0'.
        const int digitIndex = intDigits - 1 - fromRight;  // index into the number's digits
        out.push_back(digitIndex >= 0 ? DigitAt(n, digitIndex) : '0');
        // Counts padding zeros as digits, so 5 with "0,000" gives 0,005.
        if (grouping && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            if (!inFrac) {
                const int fromRight = intPlaceholders - 1 - placeholder;
                // Digits beyond the number of placeholders all go out at the first one: 1234 with
                // "00" writes 1 and 2 here, then 3 and 4 at their own placeholders.
                if (placeholder == 0)
                    for (int pos = 0; pos < shownInt - intPlaceholders; ++pos) emitIntDigit(pos);
                const int pos = shownInt - 1 - fromRight;
                // A '#' with no digit to show has a negative position and prints nothing: 5 with
                // "##" skips the first.
                if (pos >= 0) emitIntDigit(pos);
                ++placeholder;
            } else {
                ++fracIndex;
                const bool have = n.scale + fracIndex - 1 < n.count;
                // Decimals go on while digits are stored, or up to the last '0' of the pattern:
                // 2.5 with "0.0#" stops after the 5.
                if (have || fracIndex <= lastFracZero) {
                    // The point waits for the first decimal that is really shown, so 3 with "0.##"
                    // prints as 3 without a trailing point.
                    if (pointPending) {
                        out.push_back('.');
                        pointPending = false;
                    }
                    out.push_back(DigitAt(n, n.scale + fracIndex - 1));
                }
            }
            continue;
        }
        if (c == '.') {
            if (!inFrac) {
                // A pattern starting at the point has no placeholder to carry the whole digits, so
                // they are written here: 12.5 with ".00" gives 12.50.
                if (intPlaceholders == 0)
                    for (int pos = 0; pos < shownInt; ++pos) emitIntDigit(pos);
                inFrac = true;
                pointPending = true;
            }
            continue;
        }
        if (c == ',') continue;
        if (c == '\'' || c == '"') {
            const auto close = section.find(c, i + 1);
            const auto stop = close == std::string_view::npos ? section.size() : close;
            out.append(section.substr(i + 1, stop - i - 1));
            i = stop;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < section.size()) out.push_back(section[++i]);
            continue;
        }
        out.push_back(c);
    }
    if (intPlaceholders == 0 && !inFrac)
        for (int pos = 0; pos < shownInt; ++pos) emitIntDigit(pos);
}

// Floating-point "R": the shortest text that reads back, written the runtime's way.
void AppendRoundTrip(std::string& out, double v, bool isFloat) {
    char buf[64];
    auto res =
        isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = text.find('e');
    if (e == std::string_view::npos) {
        out.append(text == "-0" ? "0" : text);
        return;
    }
    out.append(text.substr(0, e));
    int exp = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exp);
    // Rewrites the exponent with a capital E, an explicit sign and at least two digits.
    AppendExponent(out, exp, 'E', 2, true);
}

bool AppendFloating(std::string& out, double v, bool isFloat, std::string_view fmt) {
    // NaN and infinities are written before the format is looked at, because they have no digits
    // for FromDouble to split.
    if (std::isnan(v)) {
        out.append("NaN");
        return true;
    }
    if (std::isinf(v)) {
        out.append(v < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    const int precision = isFloat ? 7 : 15;
    char letter = 'G';
    int p = -1;
    if (fmt.empty() || ParseStandard(fmt, letter, p)) {
        if (p > kMaxPrecision) return false;
        if (letter == 'R' || letter == 'r') {
            AppendRoundTrip(out, v, isFloat);
            return true;
        }
        // A requested precision beyond the type's digits still reads only its own digits.
        const bool general = letter == 'G' || letter == 'g';
        // Only G can ask for more digits, capped at 17: 0.1 with G17 shows 0.10000000000000001.
        // F20 still starts from 15 digits for a double, and the rest print as zeros.
        const int digits = general && p > precision ? std::min(p, 17) : precision;
        return AppendStandard(out, FromDouble(v, digits), letter, p, false, 0, precision);
    }
    AppendCustom(out, FromDouble(v, precision), fmt);
    return true;
}

bool AppendInteger(std::string& out, const FormatArg& arg, bool isSigned, std::string_view fmt) {
    const int bits = arg.bits() == 0 ? 32 : arg.bits();
    uint64_t pattern = arg.asUnsigned();
    // Cuts the sign extension so that hex shows the argument's own width: -1 in 8 bits gives FF. A
    // width of 64 is left out because shifting by the full width is undefined.
    if (bits < 64) pattern &= (uint64_t(1) << bits) - 1;
    if (fmt.empty()) {
        char buf[24];
        auto res = isSigned ? std::to_chars(buf, buf + sizeof buf, arg.asSigned())
                            : std::to_chars(buf, buf + sizeof buf, arg.asUnsigned());
        out.append(buf, res.ptr);
        return true;
    }
    const Number n = isSigned ? FromSigned(arg.asSigned()) : FromUnsigned(arg.asUnsigned(), false);
    char letter = 0;
    int p = -1;
    // The default precision of 0 is never used for integers, as AppendStandard replaces it by the
    // digit count.
    if (ParseStandard(fmt, letter, p)) return AppendStandard(out, n, letter, p, true, pattern, 0);
    AppendCustom(out, n, fmt);
    return true;
}

bool AppendValue(std::string& out, const FormatArg& arg, std::string_view fmt) {
    using K = FormatArg::Kind;
    switch (arg.kind()) {
        // Null is a success with no text, so an item with a width still gets its padding.
        case K::Null: return true;
        // Booleans, characters and text ignore the format, so no format can make them fail.
        case K::Bool: out.append(arg.asUnsigned() ? "True" : "False"); return true;
        case K::Char: AppendUtf8(out, static_cast<char32_t>(arg.asUnsigned())); return true;
        case K::Text: out.append(arg.text()); return true;
        case K::Signed: return AppendInteger(out, arg, true, fmt);
        case K::Unsigned: return AppendInteger(out, arg, false, fmt);
        case K::Float: return AppendFloating(out, arg.asDouble(), true, fmt);
        case K::Double: return AppendFloating(out, arg.asDouble(), false, fmt);
        case K::Enum: {
            char letter = 'G';
            int p = -1;
            // Enums take exactly one letter, so "D4" is refused here although it is a valid
            // integer format.
            if (!fmt.empty() && (!ParseStandard(fmt, letter, p) || fmt.size() != 1)) return false;
            switch (letter) {
                case 'G':
                case 'g':
                case 'F':
                case 'f':
                    // A value without a name falls through and is written as its number.
                    if (!arg.text().empty()) {
                        out.append(arg.text());
                        return true;
                    }
                    [[fallthrough]];
                case 'D':
                case 'd': {
                    char buf[24];
                    auto res = arg.unsignedEnum() ? std::to_chars(buf, buf + sizeof buf, arg.asUnsigned())
                                                  : std::to_chars(buf, buf + sizeof buf, arg.asSigned());
                    out.append(buf, res.ptr);
                    return true;
                }
                case 'X':
                case 'x': {
                    uint64_t pattern = arg.asUnsigned();
                    if (arg.bits() < 64) pattern &= (uint64_t(1) << arg.bits()) - 1;
                    // Pads to the full width of the type at four bits a digit, so a 32-bit enum
                    // always shows eight.
                    AppendHex(out, pattern, arg.bits() / 4, true);
                    return true;
                }
                default: return false;
            }
        }
    }
    return false;
}

// Stops the parsing of index and width once a value reaches it. The last digit can be added to at
// most 999999, giving 9999999, so neither int overflows.
constexpr int kMaxIndex = 1000000;

}  // namespace

bool FormatFunctions::TryFormatValue(const FormatArg& arg, std::string_view fmt, std::string& out) {
    return AppendValue(out, arg, fmt);
}

// The result needs no check, since none of the kinds handled in AppendValue refuses an empty
// format.
std::string FormatFunctions::ToText(const FormatArg& arg) {
    std::string out;
    AppendValue(out, arg, {});
    return out;
}

// Invoked by FormatArray with the whole format string when an item's index has no argument and the
// caller asked for reports.
core::Hook<void(std::string_view format)> FormatFunctions::missingValue{"FormatFunctions::missingValue"};

std::string FormatFunctions::FormatArray(std::string_view s, std::span<const FormatArg> args, bool reportMissing) {
    std::string out;
    out.reserve(s.size() + 16 * args.size());
    const std::size_t len = s.size();
    std::size_t pos = 0;
    std::string fmt;
    std::string value;
    // Any error drops the partial output and returns a copy of the input, so callers see either
    // complete text or the raw format string.
    auto fail = [&] { return std::string(s); };
    while (true) {
        while (pos < len) {
            const char ch = s[pos++];
            // A closing brace in literal text must be doubled; the pair is written as one, and a
            // single one fails.
            if (ch == '}') {
                if (pos < len && s[pos] == '}') {
                    ++pos;
                } else {
                    return fail();
                }
            } else if (ch == '{') {
                if (pos < len && s[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the brace so that pos == len below can only mean the text is
                    // finished. Otherwise a lone '{' at the very end would pass as a normal end
                    // instead of failing.
                    --pos;
                    break;
                }
            }
            out.push_back(ch);
        }
        if (pos == len) break;
        ++pos;  // the '{'
        if (pos == len || !IsDigit(s[pos])) return fail();
        int index = 0;
        do {
            index = index * 10 + (s[pos] - '0');
            if (++pos == len) return fail();
        } while (IsDigit(s[pos]) && index < kMaxIndex);
        // Also catches an index whose digits were cut short at kMaxIndex, unless there are that
        // many arguments.
        if (static_cast<std::size_t>(index) >= args.size()) {
            if (reportMissing) missingValue(s);
            return fail();
        }
        while (pos < len && s[pos] == ' ') ++pos;
        bool left = false;
        int width = 0;
        if (pos < len && s[pos] == ',') {
            ++pos;
            while (pos < len && s[pos] == ' ') ++pos;
            if (pos == len) return fail();
            if (s[pos] == '-') {
                // A minus puts the value on the left and the padding after it.
                left = true;
                if (++pos == len) return fail();
            }
            if (!IsDigit(s[pos])) return fail();
            do {
                width = width * 10 + (s[pos] - '0');
                if (++pos == len) return fail();
            } while (IsDigit(s[pos]) && width < kMaxIndex);
        }
        while (pos < len && s[pos] == ' ') ++pos;
        if (pos == len) return fail();
        std::string_view spec;
        if (s[pos] == ':') {
            ++pos;
            const std::size_t specStart = pos;
            bool escaped = false;
            while (true) {
                if (pos == len) return fail();
                const char ch = s[pos++];
                if (ch == '{') {
                    if (pos < len && s[pos] == '{') {
                        ++pos;
                        escaped = true;
                    } else {
                        return fail();
                    }
                } else if (ch == '}') {
                    if (pos < len && s[pos] == '}') {
                        ++pos;
                        escaped = true;
                    } else {
                        // Leaves pos on the closing brace, so items with and without a format meet
                        // the same check after this block.
                        --pos;
                        break;
                    }
                }
            }
            // A view into the input; the copy below is made only if a doubled brace has to be
            // reduced.
            spec = s.substr(specStart, pos - specStart);
            if (escaped) {  // doubled braces inside a format stand for one
                fmt.clear();
                for (std::size_t k = 0; k < spec.size(); ++k) {
                    fmt.push_back(spec[k]);
                    if ((spec[k] == '{' || spec[k] == '}') && k + 1 < spec.size() && spec[k + 1] == spec[k]) ++k;
                }
                // From here spec points into fmt, which must stay untouched until AppendValue has
                // run. That is why fmt is declared outside the loop, where its buffer is also
                // reused.
                spec = fmt;
            }
        }
        if (pos == len || s[pos] != '}') return fail();
        ++pos;
        // Without a width the value goes straight to the output and needs no temporary.
        if (width == 0) {
            if (!AppendValue(out, args[static_cast<std::size_t>(index)], spec)) return fail();
            continue;
        }
        value.clear();
        if (!AppendValue(value, args[static_cast<std::size_t>(index)], spec)) return fail();
        const std::size_t units = Utf16Length(value);
        // Width is a minimum: a longer value is kept whole. The length comes from Utf16Length and
        // not from the byte count, so text outside ASCII still lines up by the same measure.
        const std::size_t pad = units < static_cast<std::size_t>(width) ? width - units : 0;
        if (!left) out.append(pad, ' ');
        out.append(value);
        if (left) out.append(pad, ' ');
    }
    return out;
}

}  // namespace util
