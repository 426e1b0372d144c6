#pragma once
// One argument of a composite format: any value with a text form. Built implicitly from the
// caller's values, so call sites read Util::Format("{0} of {1}", a, b). Text arguments are
// held as views; they must outlive the call (they always do for a temporary argument list).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/EnumNames.h"
#include "core/FormatArg.h"

namespace util {

template <class T>
concept HasMemberToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

class FormatArg;

template <class T>
concept FormatArgSource = std::is_constructible_v<FormatArg, const T&>;

class FormatArg {
public:
    enum class Kind : uint8_t { Null, Bool, Char, Signed, Unsigned, Float, Double, Text, Enum };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : kind_(Kind::Bool) { u_ = v ? 1 : 0; }
    FormatArg(char v) : kind_(Kind::Char) { u_ = static_cast<unsigned char>(v); }
    FormatArg(char16_t v) : kind_(Kind::Char) { u_ = v; }
    FormatArg(char32_t v) : kind_(Kind::Char) { u_ = v; }
    template <class T>
        requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char>)
    FormatArg(T v) : kind_(Kind::Signed), bits_(sizeof(T) * 8) { i_ = v; }
    template <class T>
        requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                 !std::is_same_v<T, char> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>)
    FormatArg(T v) : kind_(Kind::Unsigned), bits_(sizeof(T) * 8) { u_ = v; }
    FormatArg(float v) : kind_(Kind::Float) { d_ = v; }
    FormatArg(double v) : kind_(Kind::Double) { d_ = v; }
    FormatArg(const char* v)
        : kind_(v ? Kind::Text : Kind::Null), text_(v ? std::string_view(v) : std::string_view()) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    // A temporary text is kept, so argument arrays built from temporaries stay valid.
    FormatArg(std::string&& v) : kind_(Kind::Text), owns_(true), owned_(std::move(v)) {}
    FormatArg(const std::optional<std::string>& v) : kind_(v ? Kind::Text : Kind::Null) {
        if (v) text_ = *v;
    }
    // Enums with a name table print their name (or the number when no member has it).
    template <core::NamedEnum E>
    FormatArg(E v) : kind_(Kind::Enum), bits_(sizeof(E) * 8), text_(core::EnumName(v)) {
        i_ = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v));
        unsignedEnum_ = std::is_unsigned_v<std::underlying_type_t<E>>;
    }
    template <class E>
        requires(std::is_enum_v<E> && !core::NamedEnum<E>)
    FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {}
    // Records that render themselves.
    template <HasMemberToString T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    FormatArg(const T& v) : kind_(Kind::Text), owns_(true), owned_(v.ToString()) {}
    template <class T>
        requires(HasMemberToString<T>)
    FormatArg(const std::shared_ptr<T>& v) {
        if (v) {
            kind_ = Kind::Text;
            owned_ = v->ToString();
            owns_ = true;
        }
    }

    // The logger's argument form, so its lines can be formatted here too.
    explicit FormatArg(const core::FormatArg& v) {
        std::visit(
            [this](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::string>) {
                    *this = FormatArg(std::string(x));
                } else if constexpr (!std::is_same_v<X, std::monostate>) {
                    *this = FormatArg(x);
                }
            },
            v.value());
        if (v.bits() != 0 && (kind_ == Kind::Signed || kind_ == Kind::Unsigned)) bits_ = static_cast<uint8_t>(v.bits());
    }

    Kind kind() const { return kind_; }
    int bits() const { return bits_; }
    int64_t asSigned() const { return i_; }
    uint64_t asUnsigned() const { return u_; }
    double asDouble() const { return d_; }
    bool unsignedEnum() const { return unsignedEnum_; }
    std::string_view text() const { return owns_ ? std::string_view(owned_) : text_; }

private:
    Kind kind_ = Kind::Null;
    uint8_t bits_ = 0;
    bool owns_ = false;
    bool unsignedEnum_ = false;
    union {
        int64_t i_;
        uint64_t u_ = 0;
        double d_;
    };
    std::string_view text_;
    std::string owned_;
};

}  // namespace util
