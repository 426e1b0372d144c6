#pragma once
// Conversions of attribute and list texts, with the rules of the shared text parse: an
// empty text gives zero; a leading "#" and then "0x" are removed and make an integer
// hexadecimal; numbers use the invariant culture; a text that does not parse gives 0.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace configxml::parse {

int64_t ParseSigned(std::string_view text, int bits);
uint64_t ParseUnsigned(std::string_view text, int bits);
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);
// The string rule: "#" and then "0x"/"0X" removed from the front.
std::string ParseStringValue(std::string_view text);

template <class T>
T Parse(std::string_view text) {
    if constexpr (std::is_same_v<T, bool>) return ParseBool(text);
    else if constexpr (std::is_same_v<T, float>) return ParseFloat(text);
    else if constexpr (std::is_same_v<T, double>) return ParseDouble(text);
    else if constexpr (std::is_same_v<T, std::string>) return ParseStringValue(text);
    else if constexpr (std::is_enum_v<T>) return static_cast<T>(Parse<std::underlying_type_t<T>>(text));
    else if constexpr (std::is_signed_v<T>) return static_cast<T>(ParseSigned(text, sizeof(T) * 8));
    else return static_cast<T>(ParseUnsigned(text, sizeof(T) * 8));
}

// Log sink for parse errors (unlisted enum names); replaceable by tests.
void LogError(const std::string& line);
void SetLogSink(std::function<void(const std::string&)> sink);

}  // namespace configxml::parse
