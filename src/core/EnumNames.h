#pragma once
// Enum name tables, declared once with the enum itself (an X-macro list of name, value),
// found by argument-dependent lookup of EnumNamesOf(E{}). They drive writing enum values
// as names (and flag sets as "A, B"), and parsing names, comma lists and numbers back.
//
//   #define EnumGuideType_LIST(X) X(NormalGuide, 0) X(TipGuide, 1) X(Dialog, 2) X(Interlude, 3)
//   CORE_ENUM(EnumGuideType, int32_t, EnumGuideType_LIST)          // at namespace scope
//   CORE_ENUM_IN_CLASS(Mode, int32_t, Mode_LIST)                   // nested in a class
//   CORE_FLAGS(...) / CORE_FLAGS_IN_CLASS(...)                     // flag sets, with | & ^ ~
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E, std::size_t N>
struct EnumTable {
    std::string_view typeName;
    bool isFlags;
    std::array<EnumEntry<E>, N> entries;
};

template <class E, std::size_t N>
constexpr EnumTable<E, N> MakeEnumTable(std::string_view typeName, bool isFlags, const EnumEntry<E> (&entries)[N]) {
    EnumTable<E, N> table{typeName, isFlags, {}};
    for (std::size_t i = 0; i < N; ++i) table.entries[i] = entries[i];
    return table;
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNamesOf(e);
};

template <NamedEnum E>
inline constexpr auto kEnumTable = EnumNamesOf(E{});

template <NamedEnum E>
constexpr const auto& EnumTableOf() {
    return kEnumTable<E>;
}

template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    return EnumTableOf<E>().typeName;
}

// The name of a value, or empty when no enumerator has it.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& entry : EnumTableOf<E>().entries)
        if (entry.value == value) return entry.name;
    return {};
}

// Exact, case-sensitive lookup of one enumerator name.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumTableOf<E>().entries)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The text of a value: its name; for a flag set the names of its set flags joined by ", "
// (the zero-valued name alone for 0); the number when nothing names it.
template <NamedEnum E>
std::string EnumToString(E value) {
    using U = std::underlying_type_t<E>;
    if (auto name = EnumName(value); !name.empty()) return std::string(name);
    const auto& table = EnumTableOf<E>();
    if (table.isFlags) {
        auto bits = static_cast<std::make_unsigned_t<U>>(value);
        std::string text;
        std::make_unsigned_t<U> covered = 0;
        for (const auto& entry : table.entries) {
            auto flag = static_cast<std::make_unsigned_t<U>>(entry.value);
            if (flag != 0 && (bits & flag) == flag && (covered & flag) != flag) {
                if (!text.empty()) text += ", ";
                text += entry.name;
                covered |= flag;
            }
        }
        if (covered == bits && !text.empty()) return text;
    }
    return std::to_string(static_cast<std::conditional_t<sizeof(U) == 1, int, U>>(value));
}

// Parses a name, a comma-separated list of names (their values or-ed, as flag texts are
// written) or a number. Names match exactly. Blanks around names are ignored.
template <NamedEnum E>
std::optional<E> EnumTryParse(std::string_view text) {
    using U = std::underlying_type_t<E>;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    if (text.empty()) return std::nullopt;
    const bool numeric = (text.front() >= '0' && text.front() <= '9') || text.front() == '-' || text.front() == '+';
    if (numeric) {
        long long number = 0;
        std::string_view digits = text.front() == '+' ? text.substr(1) : text;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        return static_cast<E>(static_cast<U>(number));
    }
    std::make_unsigned_t<U> bits = 0;
    while (!text.empty()) {
        auto comma = text.find(',');
        auto piece = trim(text.substr(0, comma));
        auto value = EnumFromName<E>(piece);
        if (!value) return std::nullopt;
        bits |= static_cast<std::make_unsigned_t<U>>(*value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return static_cast<E>(static_cast<U>(bits));
}

}  // namespace core

#define CORE_ENUM_VALUE_(name, value) name = value,
#define CORE_ENUM_ENTRY_(name, value) ::core::EnumEntry<Enum_>{Enum_::name, #name},

#define CORE_ENUM_TABLE_(Name, Flags, LIST)                                      \
    constexpr auto EnumNamesOf(Name) {                                           \
        using Enum_ = Name;                                                      \
        constexpr ::core::EnumEntry<Name> entries_[] = {LIST(CORE_ENUM_ENTRY_)}; \
        return ::core::MakeEnumTable<Name>(#Name, Flags, entries_);              \
    }

#define CORE_FLAG_OPERATORS_(Name, Friend)                                       \
    Friend constexpr Name operator|(Name a, Name b) {                            \
        return static_cast<Name>(static_cast<std::underlying_type_t<Name>>(a) |  \
                                 static_cast<std::underlying_type_t<Name>>(b));  \
    }                                                                            \
    Friend constexpr Name operator&(Name a, Name b) {                            \
        return static_cast<Name>(static_cast<std::underlying_type_t<Name>>(a) &  \
                                 static_cast<std::underlying_type_t<Name>>(b));  \
    }                                                                            \
    Friend constexpr Name operator^(Name a, Name b) {                            \
        return static_cast<Name>(static_cast<std::underlying_type_t<Name>>(a) ^  \
                                 static_cast<std::underlying_type_t<Name>>(b));  \
    }                                                                            \
    Friend constexpr Name operator~(Name a) {                                    \
        return static_cast<Name>(~static_cast<std::underlying_type_t<Name>>(a)); \
    }                                                                            \
    Friend constexpr Name& operator|=(Name& a, Name b) { return a = a | b; }     \
    Friend constexpr Name& operator&=(Name& a, Name b) { return a = a & b; }     \
    Friend constexpr bool HasFlag(Name set, Name flag) { return (set & flag) == flag; }

#define CORE_ENUM(Name, Underlying, LIST)                    \
    enum class Name : Underlying { LIST(CORE_ENUM_VALUE_) }; \
    CORE_ENUM_TABLE_(Name, false, LIST)

#define CORE_ENUM_IN_CLASS(Name, Underlying, LIST)           \
    enum class Name : Underlying { LIST(CORE_ENUM_VALUE_) }; \
    friend CORE_ENUM_TABLE_(Name, false, LIST)

#define CORE_FLAGS(Name, Underlying, LIST)                   \
    enum class Name : Underlying { LIST(CORE_ENUM_VALUE_) }; \
    CORE_ENUM_TABLE_(Name, true, LIST)                       \
    CORE_FLAG_OPERATORS_(Name, [[maybe_unused]] inline)

#define CORE_FLAGS_IN_CLASS(Name, Underlying, LIST)          \
    enum class Name : Underlying { LIST(CORE_ENUM_VALUE_) }; \
    friend CORE_ENUM_TABLE_(Name, true, LIST) CORE_FLAG_OPERATORS_(Name, friend)
