#pragma once
// One argument of a log line's composite format: numbers, texts, booleans, enums and
// anything with a ToString(). The logger formats through Util::Format, which takes these.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/EnumNames.h"

namespace core {

class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string_view, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : m_value(v) {}
    FormatArg(char v) : m_value(std::string(1, v)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) : m_bits(sizeof(T) * 8) {
        if constexpr (std::is_signed_v<T>) m_value = static_cast<int64_t>(v);
        else m_value = static_cast<uint64_t>(v);
    }
    FormatArg(float v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const char* v) {
        if (v) m_value = std::string_view(v);
    }
    FormatArg(std::string_view v) : m_value(v) {}
    FormatArg(const std::string& v) : m_value(std::string_view(v)) {}
    FormatArg(std::string&& v) : m_value(std::move(v)) {}
    template <class E>
        requires std::is_enum_v<E> FormatArg(E v) {
            if constexpr (NamedEnum<E>) m_value = EnumToString(v);
            else {
                m_value = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v));
                m_bits = sizeof(E) * 8;
            }
        }
    template <class T>
        requires requires(const T& t) {
            { t.ToString() } -> std::convertible_to<std::string>;
        }
    FormatArg(const T& v) : m_value(std::string(v.ToString())) {}
    template <class T>
    FormatArg(const std::shared_ptr<T>& p) {
        if constexpr (requires(const T& t) { t.ToString(); }) {
            if (p) m_value = std::string(p->ToString());
        } else if (p) {
            m_value = std::string("<object>");
        }
    }

    const Value& value() const { return m_value; }
    // The width in bits of an integer argument (hex and other bit-pattern formats use it);
    // 0 for the other kinds.
    int bits() const { return m_bits; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    // The default text of the value: invariant culture, "True"/"False", shortest exact
    // form for doubles, seven significant digits for floats; null gives "".
    std::string ToString() const;

private:
    Value m_value;
    uint8_t m_bits = 0;
};

// Text of a float in the general format with up to seven significant digits.
std::string FloatToString(float v);
// Text of a double in the general format with up to fifteen significant digits.
std::string DoubleToString(double v);

}  // namespace core
