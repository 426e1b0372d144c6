#pragma once
// MD5 digests as hex text, small single-precision vector helpers, engine <-> protocol
// positions and the two-valued facing.
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CreatureDirection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace util {

// A scene coordinate in hundredths of a scene unit: the coordinate times 100 in single
// precision, rounded to the nearest integer with halves going to the even neighbour.
// A coordinate that does not fit (infinite, NaN, or beyond the int32 range) is logged and
// clamped: NaN gives 0, the others the nearest int32.
int32_t ToHundredths(float coordinate);

struct MathMethods {
    static constexpr float Epsilon = 0.001f;

    // 32 hex digits of the MD5 of the text's UTF-8 bytes.
    static std::string GetMD5(std::string_view str, bool upper = false);
    // The bytes of the stream from its position to its end; the stream is left at its end.
    static std::string GetMD5(std::istream& file, bool upper = false);
    // `count` bytes from `offset`; a negative count means to the end. Out-of-range requests
    // are cut to the data.
    static std::string GetMD5(std::span<const uint8_t> data, bool upper, int64_t offset, int64_t count);

    static engine::Vector3 ClampAngle(const engine::Vector3& v);
    static engine::Vector3 DeltaAnglesTo(const engine::Vector3& v, const engine::Vector3& to);
    static engine::Vector3 Project(const engine::Vector3& vector, const engine::Vector3& planeNormal);
    static bool IsZero(const engine::Vector3& v);
    static bool IsZero(const engine::Vector2& v);
    static engine::Quaternion ToQuaternion(const engine::Vector4& v);
    static engine::Vector4 ToVector4(const engine::Quaternion& q);
    static bool IsVailidCurve(const engine::AnimationCurve* curve);

    // Hundredths of a unit, rounded half to even in single precision.
    static void ToPosition(const engine::Vector3& v, int32_t& x, int32_t& y, int32_t& z);
    static engine::Vector3 FromPosition(int32_t x, int32_t y, int32_t z);

    // FORWARD for BACK; BACK for any other value.
    static core::CreatureDirection Inverse(core::CreatureDirection dir) {
        return dir == core::CreatureDirection::BACK ? core::CreatureDirection::FORWARD : core::CreatureDirection::BACK;
    }
    // Any facing for 0; BACK for a negative check, FORWARD for a positive one.
    static bool SameAs(core::CreatureDirection dir, int32_t check) {
        if (check == 0) return true;
        return check < 0 ? dir == core::CreatureDirection::BACK : dir == core::CreatureDirection::FORWARD;
    }

    static bool isUpperCase(char16_t c) { return c >= u'A' && c <= u'Z'; }
};

}  // namespace util
