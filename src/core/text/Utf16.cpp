/*
 * Converts text between UTF-8 and UTF-16 and maps letter case, keeping nothing between calls but
 * one locale handle. Counting units and converting to UTF-16 share one decoder, so a counted
 * length equals the size of the converted string. Conversion back joins surrogate pairs and hands
 * each code point to one encoder, and taking a substring runs through both directions. The byte
 * helpers change ASCII letters only, while the unit mappers ask the C library for everything above
 * ASCII.
 */
#include "core/text/Utf16.h"

#include <clocale>
#include <cwctype>

namespace util {

namespace {

// Decodes one code point at s[i]; advances i. Malformed input gives U+FFFD, one byte long.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = b0 >= 0xF0 && b0 < 0xF8 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (len == 0 || i + len > s.size() || (len == 4 && b0 > 0xF4)) {
        ++i;
        return 0xFFFD;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t c = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // A broken sequence gives up its lead byte alone, so the next call looks at the following
        // byte afresh: E2 41 42 reads as U+FFFD, 'A', 'B'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses values written longer than needed: E0 80 80 would decode to 0, which belongs in one
    // byte.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return c;
}

}  // namespace

std::size_t Utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            ++n;
            continue;
        }
        n += DecodeOne(s, i) >= 0x10000 ? 2 : 1;
    }
    return n;
}

std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    // Enough for any input: a byte yields at most one unit, and the two units of a pair come from
    // four bytes.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = DecodeOne(s, i);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only a high unit directly followed by a low one is joined; a lone half goes on to
        // AppendUtf8 and comes out as U+FFFD. So a substring that cuts through a pair ends or
        // starts with that character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf16Substr(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count) {
    const std::u16string u = ToUtf16(s);
    const auto size = static_cast<std::ptrdiff_t>(u.size());
    if (start < 0) start = 0;
    if (start >= size) return {};
    // For "hello" from 3 with count 10, 13 exceeds 5, so count becomes 2 and the result is "lo".
    if (count < 0 || start + count > size) count = size - start;
    return ToUtf8(std::u16string_view(u).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string AsciiToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

namespace {

// The C library's Unicode tables; without a UTF-8 locale only ASCII letters change.
locale_t UnicodeLocale() {
    // Created once, at the first non-ASCII mapping, and kept for the life of the process; the
    // global locale is not touched.
    static const locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

char16_t MapUnit(char16_t c, bool upper) {
    if (c < 0x80)
        return static_cast<char16_t>(upper ? AsciiUpper(static_cast<char>(c)) : AsciiLower(static_cast<char>(c)));
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const locale_t loc = UnicodeLocale();
    if (loc == static_cast<locale_t>(0)) return c;
    const wint_t m = upper ? ::towupper_l(static_cast<wint_t>(c), loc) : ::towlower_l(static_cast<wint_t>(c), loc);
    // The result must fit one unit, so a mapping that leaves that range keeps the character as it
    // was.
    return m <= 0xFFFF && (m < 0xD800 || m > 0xDFFF) ? static_cast<char16_t>(m) : c;
}

}  // namespace

char16_t UpperInvariant(char16_t c) { return MapUnit(c, true); }
char16_t LowerInvariant(char16_t c) { return MapUnit(c, false); }

bool IsWhiteSpace(std::string_view s) {
    for (char c : s)
        if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
    return true;
}

}  // namespace util
