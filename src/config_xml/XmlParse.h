#pragma once
// Conversions of attribute and list texts: the shared text parse (an empty text gives zero;
// a leading "#" and then "0x" make an integer hexadecimal; invariant culture; 0 on failure).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/Parse.h"

namespace configxml::parse {

// The shared text parse (util::ParseFunctions), under the names the record forms use.
inline double ParseDouble(std::string_view text) { return util::ParseFunctions::Parse<double>(text); }
inline float ParseFloat(std::string_view text) { return util::ParseFunctions::Parse<float>(text); }
inline bool ParseBool(std::string_view text) { return util::ParseFunctions::Parse<bool>(text); }
// The string rule: "#" and then "0x"/"0X" removed from the front.
inline std::string ParseStringValue(std::string_view text) { return util::ParseFunctions::Parse<std::string>(text); }

template <class T>
T Parse(std::string_view text) {
    return util::ParseFunctions::Parse<T>(text);
}

// Log sink for parse errors (unlisted enum names); replaceable by tests.
void LogError(const std::string& line);
void SetLogSink(std::function<void(const std::string&)> sink);

}  // namespace configxml::parse
