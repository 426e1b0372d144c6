/*
 * Two plain value types hold a colour as floats or as bytes, with conversions both ways. Float
 * arithmetic works channel by channel and does not clamp, so results may leave 0..1 until they are
 * converted to bytes.
 */
#pragma once
// Float RGBA colours (0..1 per channel) and 8-bit RGBA colours.
#include <cstdint>
#include <string>

namespace engine {

struct Color32;

struct Color {
    // A default colour is transparent black, whereas the constructor with three channels makes an
    // opaque one.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(const Color& a, const Color& b, float t);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // sRGB (gamma) to linear, per colour channel; alpha unchanged.
    Color linear() const;
    // "RGBA(r, g, b, a)" with three decimals.
    std::string ToString() const;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Channels rounded from 0..1 (clamped).
    static Color32 From(const Color& c);
    // Dividing by 255 maps 0 to 0 and 255 to exactly 1.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Exact comparison without tolerance: computed colours may differ in the last bit, and a NaN
// channel makes a colour unequal to itself.
inline bool operator==(const Color& x, const Color& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }
inline Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Alpha is scaled too; to dim a colour and keep its opacity, follow with WithAlpha.
inline Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
// Alphas add up as well: two opaque colours give an alpha of 2.
inline Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

}  // namespace engine
