#include "core/Hook.h"
#pragma once
// Looking inside texts: the sensitive-word check and filter, count abbreviation with the
// ten-thousand and hundred-million units, first-letter case, padding and shared empty lists.
// Positions and lengths are UTF-16 code units.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// The word list is the sensitive-word record in force, which the login records bind
// (login::SensitiveKeywordInfo::defaultConfig); it is asked on every call, so a table loaded
// after the first check is used from then on. No list: no word is sensitive. The global
// replacement text belongs to the global constants, which bind it.
struct SensitiveWordSource {
    static core::Hook<const std::vector<std::string>*()> words;
    static core::Hook<std::string()> replacement;
};

struct TextCheckFunctions {
    static bool ContainsSensitiveWord(std::string_view input);
    // Every match of every word replaced; an empty `replace` takes the global replacement.
    static std::string ValidateSensitiveWords(std::string_view input, std::string_view replace = {});
    // One word at one position of `input` (UTF-16); on a match `left`/`right` are the first and
    // last matched positions.
    static bool ApproximatelyEquals(std::u16string_view key, std::u16string_view input, int start, int keyLen,
                                    int inputLen, int& left, int& right);
    static bool IsSymbol(char16_t c) { return (c >= 32 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126); }
    static int IsChar(char16_t c) { return c >= 'A' && c <= 'Z' ? 1 : c >= 'a' && c <= 'z' ? -1 : 0; }

    static std::string GetNumberTaged(int64_t num, int32_t limit = 10000, int32_t pr = 1);

    static std::string FirstUpper(std::string_view w);
    static std::string FirstLower(std::string_view w);
    static std::string FirstWordLower(std::string_view w);
    static std::string PadStringLeft(std::string_view str, int count, char32_t pad = U' ');
    static std::string PadStringRight(std::string_view str, int count, char32_t pad = U' ');

    // One shared, read-only empty list per element type.
    template <class T>
    static const std::vector<T>& EmptyList() {
        static const std::vector<T> empty;
        return empty;
    }

    // Text markup of the text tables turned into rich text: [ff0000]..[-], [s24]..[s],
    // "\0x41" character codes and "\n" line breaks.
    static std::string ParseStringTags(std::string_view input);
};

}  // namespace util
