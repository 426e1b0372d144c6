#pragma once
// Composite formatting as the original runtime did it ("{0}", "{1,-6}", "{0:F2}", "{0:00}",
// "{{"), in the invariant culture. A format error never reaches the caller: the format
// string comes back unchanged.
//
// This is Util::Format (namespace util). It lives with the runtime core because the core's
// logger formats every line with it and the core sits below the utilities.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "core/text/FormatArg.h"

namespace util {

struct FormatFunctions {
    // Told of a format that names a value beyond those given (bound by the text lookups, which name the text).
    static core::Hook<void(std::string_view format)> missingValue;

    // s filled from args; s itself when formatting fails for any reason. `reportMissing` false keeps a
    // missing value from `missingValue` (the logger's own lines).
    static std::string FormatArray(std::string_view s, std::span<const FormatArg> args, bool reportMissing = true);
    static std::string Format(std::string_view s, std::span<const FormatArg> args) { return FormatArray(s, args); }
    static std::string Format(std::string_view s, const std::vector<FormatArg>* args) {
        return args ? FormatArray(s, *args) : std::string(s);
    }
    template <class... Args>
        requires(sizeof...(Args) > 0 && (FormatArgSource<Args> && ...))
    static std::string Format(std::string_view s, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArray(s, std::span<const FormatArg>(list, sizeof...(Args)));
    }
    static std::string Format(std::string_view s) { return FormatArray(s, {}); }

    // The text of one value with an optional format ("F2", "00", "X"), as "{0:fmt}" gives it;
    // false when the format does not apply to the value.
    static bool TryFormatValue(const FormatArg& arg, std::string_view fmt, std::string& out);
    // The invariant text of a value without format.
    static std::string ToText(const FormatArg& arg);
};

}  // namespace util
