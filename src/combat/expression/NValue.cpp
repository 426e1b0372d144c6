/*
 * Turns formula values into host types and back, and holds the shared constants. A number converts
 * to int32 by rounding, while a text is parsed and must be a whole number, so the number 7.5 gives
 * 8 but the text "7.5" raises the format failure. The helpers report failure through return
 * values, and the To specialisations turn that into ExpressionError.
 */
#include "combat/expression/NValue.h"

#include "core/FormatArg.h"
#include "util/Parse.h"

namespace expression {

namespace {

constexpr const char* kFormatFailure = "Input string was not in a correct format.";
constexpr const char* kInt32Overflow = "Value was either too large or too small for an Int32.";

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Nearest integer, halves to the even neighbour; false outside the int32 range and for NaN.
bool RoundToInt32(double v, int32_t& out) {
    // 2.5 truncates to 2, which is even, so the tie stays at 2; 3.5 truncates to 3, which is odd,
    // and becomes 4. The upper bound is exclusive because 2147483647.5 would tie upwards, out of
    // range.
    if (v >= 0) {
        if (!(v < 2147483647.5)) return false;
        int64_t r = static_cast<int64_t>(v);
        const double frac = v - static_cast<double>(r);
        if (frac > 0.5 || (frac == 0.5 && (r & 1) != 0)) ++r;
        out = static_cast<int32_t>(r);
        return true;
    }
    // NaN fails the test above and lands here, where the negated comparison rejects it before the
    // cast, which would be undefined for it. The bound is inclusive because -2147483648.5 ties to
    // the even -2147483648.
    if (!(v >= -2147483648.5)) return false;
    int64_t r = static_cast<int64_t>(v);
    const double frac = v - static_cast<double>(r);
    if (frac < -0.5 || (frac == -0.5 && (r & 1) != 0)) --r;
    out = static_cast<int32_t>(r);
    return true;
}

// "[blanks][+|-]digits[blanks]" in the int32 range.
bool ReadInt32(std::string_view text, int32_t& out, bool& overflow) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    // Blank text or a lone sign is a format failure, so overflow stays false.
    if (b == e) return false;
    int64_t magnitude = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Growth stops once the limit is passed, at 21474836489 at most, so int64 cannot overflow.
        // The loop still checks the remaining characters, so a long digit run ending in a letter
        // counts as bad format, not as overflow.
        if (magnitude <= INT64_C(2147483648)) magnitude = magnitude * 10 + (text[i] - '0');
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v < INT32_MIN || v > INT32_MAX) {
        overflow = true;
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

const std::string& NValue::Text() const {
    static const std::string empty;
    return IsText() ? std::get<std::string>(m_object) : empty;
}

void NValue::SetValue(Object object) { m_object = std::move(object); }

NValuePtr NValue::Clone() const { return std::make_shared<NValue>(m_object); }

std::string NValue::ToString() const {
    return IsText() ? std::get<std::string>(m_object) : core::DoubleToString(std::get<double>(m_object));
}

NValue::Object NValue::FromFloat(float value) {
    double v = 0;
    // Casting 0.1f directly gives 0.10000000149011612, while reading its short text gives the
    // double 0.1, the same as a 0.1 parsed from text. The cast is only the fallback for text that
    // does not read back.
    const std::string text = core::FloatToString(value);
    if (util::detail::ReadDouble(text, v)) return v;
    return static_cast<double>(value);
}

template <>
int32_t NValue::To<int32_t>() const {
    int32_t out = 0;
    if (IsNumber()) {
        if (!RoundToInt32(std::get<double>(m_object), out)) throw ExpressionError(kInt32Overflow);
        return out;
    }
    bool overflow = false;
    if (!ReadInt32(std::get<std::string>(m_object), out, overflow))
        throw ExpressionError(overflow ? kInt32Overflow : kFormatFailure);
    return out;
}

template <>
double NValue::To<double>() const {
    if (IsNumber()) return std::get<double>(m_object);
    double out = 0;
    if (!util::detail::ReadDouble(std::get<std::string>(m_object), out)) throw ExpressionError(kFormatFailure);
    return out;
}

template <>
std::string NValue::To<std::string>() const {
    return ToString();
}

// False and Zero both hold 0.0 but are separate objects, so their pointers differ. Each constant
// is created on its first call.
const NValuePtr& NValue::False() {
    static const NValuePtr value = std::make_shared<NValueConst>(0.0);
    return value;
}

const NValuePtr& NValue::True() {
    static const NValuePtr value = std::make_shared<NValueConst>(1.0);
    return value;
}

const NValuePtr& NValue::Zero() {
    static const NValuePtr value = std::make_shared<NValueConst>(0.0);
    return value;
}

const NValuePtr& NValue::One() {
    static const NValuePtr value = std::make_shared<NValueConst>(1.0);
    return value;
}

// Set goes through this virtual call too, so neither way of assigning can change a constant.
void NValueConst::SetValue(Object) { throw ExpressionError("不能对const的值进行赋值：" + ToString()); }

}  // namespace expression
