#pragma once
// Reading values out of config, server and command texts, in the invariant culture.
// A text that does not read gives the type's zero value, silently. "#" and "0x" mark
// hexadecimal integers (bit patterns: "#FFFFFFFF" reads as -1 for a 32-bit int).
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "core/EnumNames.h"
#include "core/text/Utf16.h"

namespace util {

namespace detail {

// Number readers; false when the text does not read as the type.
bool ReadSigned(std::string_view text, bool hex, int bits, int64_t& out);
bool ReadUnsigned(std::string_view text, bool hex, int bits, uint64_t& out);
bool ReadDouble(std::string_view text, double& out);
bool ReadFloat(std::string_view text, float& out);
bool ReadBool(std::string_view text, bool& out);
// Drops "#" and then "0x"/"0X"; tells whether either marked the text hexadecimal.
std::string_view StripHexPrefixes(std::string_view text, bool& hex);
// The type's short name for the log ("Foo" for "ns::Foo").
std::string ShortTypeName(const char* mangled);
void WarnUnsupported(const std::string& typeName);
void WarnHexFloat(std::string_view text);
void ErrorNotEnum(std::string_view typeName, std::string_view text);
void ErrorNotMember(std::string_view text, std::string_view typeName);
// Enum text by the runtime's rules: names (joined by ","), or a decimal number with sign.
// The number is checked against [minValue, maxValue].
bool ReadEnumText(std::string_view text, bool ignoreCase, int64_t minValue, uint64_t maxValue,
                  bool (*lookup)(std::string_view, bool, uint64_t&), uint64_t& out);

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class E>
bool LookupEnumName(std::string_view name, bool ignoreCase, uint64_t& out) {
    for (const auto& entry : core::EnumTableOf<E>().entries) {
        bool same = entry.name.size() == name.size();
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            char a = entry.name[i], b = name[i];
            if (ignoreCase) {
                if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
                if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
            }
            same = a == b;
        }
        if (same) {
            out = static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(entry.value));
            return true;
        }
    }
    return false;
}

}  // namespace detail

// A value read by a kind chosen at run time.
enum class ParseKind : uint8_t {
    Bool,
    Char,
    UInt8,
    Int8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    Text
};
using ParsedValue = std::variant<std::monostate, bool, char16_t, uint8_t, int8_t, int16_t, uint16_t, int32_t, uint32_t,
                                 int64_t, uint64_t, float, double, std::string>;

struct ParseFunctions {
    // The default list separators: space and ';'.
    static constexpr std::string_view defaultSeparator = " ;";

    template <class T>
    static T Parse(std::string_view str);
    static ParsedValue Parse(ParseKind kind, std::string_view str);

    // Enum by member name in any letter case, several names joined by ",", or by number.
    // Failure: an error line and 0.
    template <class T>
    static T ParseEnum(std::string_view str) {
        return ParseEnumImpl<T>(str, true);
    }
    // The same with the letter case of names significant.
    template <class T>
    static T ParseEnumExact(std::string_view str) {
        return ParseEnumImpl<T>(str, false);
    }

    // Splits at any of the separator characters (default: space and ';') and reads each piece.
    template <class T>
    static std::vector<T> ParseString(std::string_view str, bool hasEmpty = false, std::string_view separators = {});

private:
    template <class T>
    static T ParseEnumImpl(std::string_view str, bool ignoreCase);
};

template <class T>
T ParseFunctions::Parse(std::string_view str) {
    if constexpr (std::is_same_v<T, std::string>) {
        bool hex = false;
        return std::string(detail::StripHexPrefixes(str, hex));
    } else if constexpr (std::is_same_v<T, bool>) {
        bool hex = false;
        bool v = false;
        if (str.empty()) return false;
        return detail::ReadBool(detail::StripHexPrefixes(str, hex), v) && v;
    } else if constexpr (std::is_same_v<T, char16_t>) {
        bool hex = false;
        const std::u16string units = ToUtf16(detail::StripHexPrefixes(str, hex));
        return units.size() == 1 ? units[0] : u'\0';
    } else if constexpr (std::is_same_v<T, char>) {
        bool hex = false;
        auto text = detail::StripHexPrefixes(str, hex);
        return text.size() == 1 ? text[0] : '\0';
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(Parse<std::underlying_type_t<T>>(str));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        if (str.empty()) return 0;
        bool hex = false;
        auto text = detail::StripHexPrefixes(str, hex);
        int64_t v = 0;
        return detail::ReadSigned(text, hex, sizeof(T) * 8, v) ? static_cast<T>(v) : T{};
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        if (str.empty()) return 0;
        bool hex = false;
        auto text = detail::StripHexPrefixes(str, hex);
        uint64_t v = 0;
        return detail::ReadUnsigned(text, hex, sizeof(T) * 8, v) ? static_cast<T>(v) : T{};
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (str.empty()) return 0;
        bool hex = false;
        auto text = detail::StripHexPrefixes(str, hex);
        if (hex) {
            detail::WarnHexFloat(str);
            return 0;
        }
        if constexpr (std::is_same_v<T, float>) {
            float v = 0;
            return detail::ReadFloat(text, v) ? v : 0.0f;
        } else {
            double v = 0;
            return detail::ReadDouble(text, v) ? v : 0.0;
        }
    } else {
        if (str.empty()) return T{};
        detail::WarnUnsupported(detail::ShortTypeName(typeid(T).name()));
        return T{};
    }
}

template <class T>
T ParseFunctions::ParseEnumImpl(std::string_view str, bool ignoreCase) {
    if constexpr (!core::NamedEnum<T>) {
        if (!str.empty()) detail::ErrorNotEnum(detail::ShortTypeName(typeid(T).name()), str);
        return T{};
    } else {
        if (str.empty()) return T{};
        using U = std::underlying_type_t<T>;
        uint64_t bits = 0;
        const int64_t minValue = static_cast<int64_t>(std::numeric_limits<U>::min());
        const uint64_t maxValue = static_cast<uint64_t>(std::numeric_limits<U>::max());
        if (!detail::ReadEnumText(str, ignoreCase, minValue, maxValue, &detail::LookupEnumName<T>, bits)) {
            detail::ErrorNotMember(str, core::EnumTypeName<T>());
            return T{};
        }
        return static_cast<T>(static_cast<U>(bits));
    }
}

template <class T>
std::vector<T> ParseFunctions::ParseString(std::string_view str, bool hasEmpty, std::string_view separators) {
    std::vector<T> out;
    if (str.empty()) return out;
    if (separators.empty()) separators = defaultSeparator;
    std::size_t start = 0;
    while (true) {
        const auto cut = str.find_first_of(separators, start);
        const auto piece = str.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        if (hasEmpty || !piece.empty()) {
            if constexpr (std::is_same_v<T, std::string>) out.emplace_back(piece);
            else out.push_back(Parse<T>(piece));
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return out;
}

}  // namespace util
