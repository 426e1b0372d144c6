/*
 * Computes MD5 digests, signed angle differences, plane projections and conversions between scene
 * coordinates and integer hundredths. The GetMD5 overloads differ only in how they gather bytes;
 * each feeds a local hasher and returns its hex text. ToPosition sends each axis through
 * ToHundredths, which does the rounding and clamping, and FromPosition divides back. Nothing is
 * shared between calls.
 */
#include "util/Maths.h"

#include <openssl/evp.h>

#include <cmath>
#include <memory>

#include <limits>
#include <string>

#include "core/Mathd.h"
#include "util/UtilLog.h"

namespace util {

namespace {

// Owns one digest context for one computation: construction starts it, Update may run repeatedly,
// and Hex finishes it. Call Hex once and last, because finalising ends the context's use until it
// is initialised again.
struct Md5 {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    Md5() { EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr); }
    void Update(const void* p, std::size_t n) { EVP_DigestUpdate(ctx.get(), p, n); }
    std::string Hex(bool upper) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx.get(), digest, &len);
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string out;
        out.reserve(2 * len);
        for (unsigned int i = 0; i < len; ++i) {
            // The high half of the byte comes first, so 0x3f becomes "3f" and the 16 bytes give 32
            // characters.
            out.push_back(digits[digest[i] >> 4]);
            out.push_back(digits[digest[i] & 15]);
        }
        return out;
    }
};

// Signed shorter turn in degrees, from -180 (exclusive) to 180. From 350 to 10 the difference is
// -340, floor gives -1, and the result is 20; from 10 to 350 it is 340, then -20. Exactly half a
// turn stays 180.
float DeltaAngle(float from, float to) {
    float d = to - from;
    d = d - 360.0f * std::floor(d / 360.0f);
    // Float rounding in the wrap can land slightly outside 0..360, so both ends are pinned before
    // folding.
    if (d < 0.0f) d = 0.0f;
    if (d > 360.0f) d = 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

int32_t ToHundredths(float coordinate) {
    const float scaled = coordinate * 100.0f;  // single precision, as the peers compute it
    // NaN must be caught here: it fails both range comparisons below and would reach the integer
    // cast.
    if (std::isnan(scaled)) {
        log::Warning("ToPPostion: a coordinate is not a number, sent as 0");
        return 0;
    }
    // Halves to even, independent of the floating-point environment's rounding mode.
    const double d = static_cast<double>(scaled);
    // floor plus a fraction test gives 2.5 -> 2, 3.5 -> 4 and -2.5 -> -2: in the last, r is -3,
    // which is odd, so it moves up.
    double r = std::floor(d);
    const double frac = d - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Checked before the cast, since converting an out-of-range double to int32 is undefined. Both
    // limits are exact in double, and infinities end up here too.
    if (r < kMin || r > kMax) {
        log::Warning("ToPPostion: coordinate " + std::to_string(coordinate) + " is out of range, clamped");
        return r < kMin ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(r);
}

std::string MathMethods::GetMD5(std::string_view str, bool upper) {
    Md5 md5;
    md5.Update(str.data(), str.size());
    return md5.Hex(upper);
}

std::string MathMethods::GetMD5(std::istream& file, bool upper) {
    Md5 md5;
    // The last read usually comes up short and sets the fail state; testing gcount keeps that
    // partial block in the digest.
    char buf[8192];
    while (file.read(buf, sizeof buf) || file.gcount() > 0) md5.Update(buf, static_cast<std::size_t>(file.gcount()));
    return md5.Hex(upper);
}

std::string MathMethods::GetMD5(std::span<const uint8_t> data, bool upper, int64_t offset, int64_t count) {
    const auto size = static_cast<int64_t>(data.size());
    // The offset is settled first because the bytes available depend on it: with 10 bytes, offset
    // 12 becomes 10 and leaves nothing to hash.
    if (offset < 0) offset = 0;
    if (offset > size) offset = size;
    if (count < 0 || offset + count > size) count = size - offset;
    Md5 md5;
    md5.Update(data.data() + offset, static_cast<std::size_t>(count));
    return md5.Hex(upper);
}

engine::Vector3 MathMethods::ClampAngle(const engine::Vector3& v) {
    return {static_cast<float>(core::Mathd::ClampAngle(v.x)), static_cast<float>(core::Mathd::ClampAngle(v.y)),
            static_cast<float>(core::Mathd::ClampAngle(v.z))};
}

engine::Vector3 MathMethods::DeltaAnglesTo(const engine::Vector3& v, const engine::Vector3& to) {
    return {DeltaAngle(v.x, to.x), DeltaAngle(v.y, to.y), DeltaAngle(v.z, to.z)};
}

// Removes the part of the vector along the normal. The normal must have unit length, as it is not
// normalised here: (3,4,0) with (0,1,0) gives (3,0,0), but with (0,2,0) it gives (3,-12,0).
engine::Vector3 MathMethods::Project(const engine::Vector3& vector, const engine::Vector3& planeNormal) {
    const float dot = engine::Vector3::Dot(vector, planeNormal);
    return {vector.x - planeNormal.x * dot, vector.y - planeNormal.y * dot, vector.z - planeNormal.z * dot};
}

// Compares squared length with squared Epsilon, which needs no square root; a length of exactly
// Epsilon is not meant to count as zero.
bool MathMethods::IsZero(const engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < Epsilon * Epsilon; }
bool MathMethods::IsZero(const engine::Vector2& v) { return v.x * v.x + v.y * v.y < Epsilon * Epsilon; }

// Copies the components unchanged; the result is a unit quaternion only if the input has unit
// length.
engine::Quaternion MathMethods::ToQuaternion(const engine::Vector4& v) {
    engine::Quaternion q;
    q.x = v.x;
    q.y = v.y;
    q.z = v.z;
    q.w = v.w;
    return q;
}

engine::Vector4 MathMethods::ToVector4(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

bool MathMethods::IsVailidCurve(const engine::AnimationCurve* curve) { return curve && curve->length() > 0; }

void MathMethods::ToPosition(const engine::Vector3& v, int32_t& x, int32_t& y, int32_t& z) {
    x = ToHundredths(v.x);
    y = ToHundredths(v.y);
    z = ToHundredths(v.z);
}

// The int32 becomes a float before dividing, so values beyond 2^24 can lose their last hundredths.
engine::Vector3 MathMethods::FromPosition(int32_t x, int32_t y, int32_t z) {
    return {static_cast<float>(x) / 100.0f, static_cast<float>(y) / 100.0f, static_cast<float>(z) / 100.0f};
}

}  // namespace util
