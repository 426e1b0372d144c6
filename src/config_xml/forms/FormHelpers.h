#pragma once
// Small helpers the record forms share.
#include <optional>
#include <string>
#include <string_view>

#include "config_xml/ConfigExtendedMethods.h"

namespace configxml::forms {

using CEM = ConfigExtendedMethods;
using text::Indent;

inline std::string Q(std::string_view s) { return std::string(s); }

// ` name="value"`
inline std::string A(std::string_view name, const std::string& value) {
    return " " + std::string(name) + "=\"" + value + "\"";
}

// The escaped text of a possibly absent string.
inline std::string S(const std::string& s) { return text::Escape(s); }
inline std::string S(const std::optional<std::string>& s) { return s ? text::Escape(*s) : std::string(); }

inline bool HasLt(std::string_view s) { return s.find('<') != std::string_view::npos; }

}  // namespace configxml::forms
