#pragma once
// UTF-8 text measured and indexed in UTF-16 code units, as the original runtime counted
// characters. Invalid UTF-8 bytes count as one unit each (U+FFFD on conversion).
#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// Number of UTF-16 code units of a UTF-8 text.
std::size_t Utf16Length(std::string_view s);
std::u16string ToUtf16(std::string_view s);
std::string ToUtf8(std::u16string_view s);
// Appends the UTF-8 form of one code point (a lone surrogate becomes U+FFFD).
void AppendUtf8(std::string& out, char32_t c);
// The part of s from UTF-16 index start, at most count units (count < 0: to the end).
std::string Utf16Substr(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count = -1);

// ASCII-only case mapping and ordinal comparisons.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiToLower(std::string_view s);
std::string AsciiToUpper(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Culture-invariant case mapping of one UTF-16 unit (Unicode simple case mapping, the
// runtime's per-character ToUpper/ToLower); surrogates and unmapped units stay as they are.
char16_t UpperInvariant(char16_t c);
char16_t LowerInvariant(char16_t c);
bool IsWhiteSpace(std::string_view s);  // empty or only white space

}  // namespace util
