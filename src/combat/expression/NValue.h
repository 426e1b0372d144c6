#pragma once
// One value of the formula language: a double or a text, never anything else. Values are
// reference objects (a variable is the same object on every read, so an assignment through
// it is seen by later reads); the four constants are distinct objects that refuse assignment.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace expression {

// Every failure of the formula language: parsing, evaluation and conversion. Callers that
// run formulas from config rows catch it.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NValue;
using NValuePtr = std::shared_ptr<NValue>;

// Host types a value converts from: numbers (not characters), bool and texts.
template <class T>
concept NValueHostType = (std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
                          !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                          !std::is_same_v<T, char32_t>) ||
                         std::is_convertible_v<const T&, std::string_view>;

class NValue {
public:
    enum class Kind : uint8_t { Number, Text };
    using Object = std::variant<double, std::string>;

    NValue() = default;  // the number 0
    template <NValueHostType T>
    NValue(const T& value) : m_object(Convert(value)) {}  // NOLINT: implicit by design
    explicit NValue(Object object) : m_object(std::move(object)) {}
    virtual ~NValue() = default;
    NValue(const NValue&) = delete;
    NValue& operator=(const NValue&) = delete;

    Kind Type() const { return m_object.index() == 0 ? Kind::Number : Kind::Text; }
    bool IsNumber() const { return m_object.index() == 0; }
    bool IsText() const { return m_object.index() == 1; }
    double Number() const { return IsNumber() ? std::get<double>(m_object) : 0.0; }
    const std::string& Text() const;

    const Object& Value() const { return m_object; }
    // Replaces the held value; a constant refuses.
    virtual void SetValue(Object object);
    template <NValueHostType T>
    void Set(const T& value) {
        SetValue(Convert(value));
    }

    // A new, assignable value with the same contents.
    NValuePtr Clone() const;
    // A text as it is, a number in the default text form ("5", "0.25", "NaN").
    std::string ToString() const;

    // The value as a host type: int32_t (nearest, halves to even; out of range fails), double
    // or std::string. A text converts to a number only when it reads as one.
    template <class T>
    T To() const;

    // True for a number other than 0 (NaN included); a text is never true.
    static bool IsTrue(const NValue& value) { return value.IsNumber() && std::get<double>(value.m_object) != 0.0; }

    static const NValuePtr& False();
    static const NValuePtr& True();
    static const NValuePtr& Zero();
    static const NValuePtr& One();

    template <NValueHostType T>
    static Object Convert(const T& value);

private:
    static Object FromFloat(float value);

    Object m_object{0.0};
};

// A value that cannot be assigned: the four constants and the literals of parsed formulas.
class NValueConst final : public NValue {
public:
    using NValue::NValue;
    void SetValue(Object object) override;
};

template <NValueHostType T>
NValue::Object NValue::Convert(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1.0 : 0.0;
    } else if constexpr (std::is_same_v<T, float>) {
        // Through its seven-digit text, as other host values go through theirs.
        return FromFloat(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Integers of any width: the nearest double, which is what parsing their text gives.
        return static_cast<double>(value);
    } else {
        return std::string(std::string_view(value));
    }
}

template <>
int32_t NValue::To<int32_t>() const;
template <>
double NValue::To<double>() const;
template <>
std::string NValue::To<std::string>() const;

}  // namespace expression
