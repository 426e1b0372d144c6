/*
 * Finds and replaces listed words in a text, abbreviates large counts, changes leading letters'
 * case and adds padding. Both word functions turn the UTF-8 input into UTF-16, try the start
 * positions in turn and leave the comparison to ApproximatelyEquals; ValidateSensitiveWords then
 * converts its result back. The words and the fallback replacement come from the
 * SensitiveWordSource hooks, the count formats from text table 52.
 */
#include "util/TextChecks.h"

#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "util/TextLookup.h"

namespace util {

core::Hook<const std::vector<std::string>*()> SensitiveWordSource::words{"SensitiveWordSource::words"};
core::Hook<std::string()> SensitiveWordSource::replacement{"SensitiveWordSource::replacement"};

namespace {

const std::vector<std::string>* Words() { return SensitiveWordSource::words(); }

// Case is ignored for ASCII letters only, which lie 32 apart: 'A' (65) matches 'a' (97). Other
// units must be equal.
bool SameLetter(char16_t k, char16_t c) {
    if (k == c) return true;
    if (k >= 'A' && k <= 'Z') return c == k + 32;
    if (k >= 'a' && k <= 'z') return c == k - 32;
    return false;
}

}  // namespace

// Symbols in the input before and between the letters are skipped: "bad" matches "b.a-d" from 0
// with left 0 and right 4. left is written once the first letter fits, so use both values only
// after a true result.
bool TextCheckFunctions::ApproximatelyEquals(std::u16string_view key, std::u16string_view input, int start, int keyLen,
                                             int inputLen, int& left, int& right) {
    int p = start;
    for (int k = 0; k < keyLen; ++k) {
        while (p < inputLen && IsSymbol(input[static_cast<std::size_t>(p)])) ++p;
        if (p >= inputLen) return false;
        if (!SameLetter(key[static_cast<std::size_t>(k)], input[static_cast<std::size_t>(p)])) return false;
        if (k == 0) left = p;
        if (k == keyLen - 1) right = p;
        ++p;
    }
    // An empty key passes through the loop without setting left or right, so it must not count as
    // a match.
    return keyLen > 0;
}

bool TextCheckFunctions::ContainsSensitiveWord(std::string_view input) {
    if (IsWhiteSpace(input)) return false;
    const auto* words = Words();
    if (!words) return false;
    const std::u16string text = ToUtf16(input);
    const int len = static_cast<int>(text.size());
    for (const auto& w : *words) {
        if (w.empty()) continue;  // an empty word would match at every letter
        const std::u16string word = ToUtf16(w);
        const int wl = static_cast<int>(word.size());
        if (wl > len) continue;
        // A match takes at least wl units, so no start beyond len - wl can succeed.
        for (int i = 0; i <= len - wl; ++i) {
            if (IsSymbol(text[static_cast<std::size_t>(i)])) continue;
            int left = 0, right = 0;
            if (ApproximatelyEquals(word, text, i, wl, len, left, right)) return true;
        }
    }
    return false;
}

std::string TextCheckFunctions::ValidateSensitiveWords(std::string_view input, std::string_view replace) {
    if (IsWhiteSpace(input)) return std::string(input);
    const auto* words = Words();
    if (!words || words->empty()) return std::string(input);
    std::string replacement(replace);
    if (replacement.empty()) replacement = SensitiveWordSource::replacement();
    const std::u16string rep = ToUtf16(replacement);
    std::u16string text = ToUtf16(input);
    for (const auto& w : *words) {
        if (w.empty()) continue;
        const std::u16string word = ToUtf16(w);
        const int wl = static_cast<int>(word.size());
        int i = 0;
        // The size is read again on each turn because a replacement can change the text's length.
        while (wl <= static_cast<int>(text.size()) && i <= static_cast<int>(text.size()) - wl) {
            if (IsSymbol(text[static_cast<std::size_t>(i)])) {
                ++i;
                continue;
            }
            int left = 0, right = 0;
            if (ApproximatelyEquals(word, text, i, wl, static_cast<int>(text.size()), left, right)) {
                // The symbols caught between the letters go too: "bad" in "xb.a-dy" has left 1 and
                // right 5, so "***" gives "x***y".
                text = text.substr(0, static_cast<std::size_t>(left)) + rep +
                       text.substr(static_cast<std::size_t>(right) + 1);
                // Going on behind the inserted text keeps a replacement that contains the word
                // from being matched again without end. Words later in the list do search the
                // inserted text.
                i = left + static_cast<int>(rep.size());
            } else {
                ++i;
            }
        }
    }
    return ToUtf8(text);
}

// Numbers below the limit keep all their digits. With the defaults 12345 becomes "1.2万", and 20000
// becomes "2万" because an exact multiple drops its decimals.
std::string TextCheckFunctions::GetNumberTaged(int64_t num, int32_t limit, int32_t pr) {
    static const std::vector<std::string> defaults = {"{0}", "{0}万", "{0}亿"};
    const auto* table = TextSource::Find(52);
    const auto& texts = table ? *table : defaults;
    if (num < limit) return FormatFunctions::Format(TextSource::Entry(texts, 0), num);
    const bool hundredMillion = num > 100000000;
    const int64_t divisor = hundredMillion ? 100000000 : 10000;
    const int decimals = num % divisor == 0 ? 0 : pr;
    std::string fixed;
    std::string fmt(1, 'F');
    fmt += std::to_string(decimals < 0 ? 0 : decimals);
    FormatFunctions::TryFormatValue(static_cast<double>(num) / static_cast<double>(divisor), fmt, fixed);
    return FormatFunctions::Format(TextSource::Entry(texts, hundredMillion ? 2 : 1), fixed);
}

namespace {

std::string ReCaseFirst(std::string_view w, bool upper) {
    const std::u16string u = ToUtf16(w);
    auto map = [upper](char16_t c) { return upper ? UpperInvariant(c) : LowerInvariant(c); };
    std::u16string out = u;
    // An empty text must not reach out[0]; here the loop simply has nothing to map.
    if (u.size() < 2) {
        for (auto& c : out) c = map(c);
    } else {
        out[0] = map(out[0]);
    }
    return ToUtf8(out);
}

}  // namespace

std::string TextCheckFunctions::FirstUpper(std::string_view w) { return ReCaseFirst(w, true); }
std::string TextCheckFunctions::FirstLower(std::string_view w) { return ReCaseFirst(w, false); }

// Lowers everything before the second word, which starts at a capital followed by a non-capital:
// "HTMLParser" is cut at 4 and gives "htmlParser". Without such a place the whole text is lowered,
// so "ID" gives "id".
std::string TextCheckFunctions::FirstWordLower(std::string_view w) {
    std::u16string u = ToUtf16(w);
    auto capital = [](char16_t c) { return c >= 'A' && c <= 'Z'; };
    std::size_t cut = u.size();
    if (u.size() >= 2) {
        for (std::size_t i = 1; i + 1 < u.size(); ++i) {
            if (capital(u[i]) && !capital(u[i + 1])) {
                cut = i;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < cut; ++i) u[i] = LowerInvariant(u[i]);
    return ToUtf8(u);
}

// count is the number of pad characters to add, not a target width; zero or less adds none.
std::string TextCheckFunctions::PadStringLeft(std::string_view str, int count, char32_t pad) {
    std::string out;
    for (int i = 0; i < count; ++i) AppendUtf8(out, pad);
    out.append(str);
    return out;
}

std::string TextCheckFunctions::PadStringRight(std::string_view str, int count, char32_t pad) {
    std::string out(str);
    for (int i = 0; i < count; ++i) AppendUtf8(out, pad);
    return out;
}

}  // namespace util
