#include "net/messages/RecordHelpers.h"

#include <cmath>
#include <limits>

#include <string>

#include "net/NetLog.h"

namespace net {

int32_t ToHundredths(float coordinate) {
    const float scaled = coordinate * 100.0f;  // single precision, as the peers compute it
    if (std::isnan(scaled)) {
        LogWarning("ToPPostion: a coordinate is not a number, sent as 0");
        return 0;
    }
    // Halves to even, independent of the floating-point environment's rounding mode.
    const double d = static_cast<double>(scaled);
    double r = std::floor(d);
    const double frac = d - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (r < kMin || r > kMax) {
        LogWarning("ToPPostion: coordinate " + std::to_string(coordinate) + " is out of range, clamped");
        return r < kMin ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(r);
}

Ref<Position> ToPPostion(float x, float y, float z) {
    auto pos = PacketObject::Create<Position>();
    pos->x = ToHundredths(x);
    pos->y = ToHundredths(y);
    pos->z = ToHundredths(z);
    return pos;
}

Ref<Position> ToPPostion(const engine::Vector3& point) { return ToPPostion(point.x, point.y, point.z); }

engine::Vector3 ToVector3(const Position& pos) {
    return {static_cast<float>(pos.x) / 100.0f, static_cast<float>(pos.y) / 100.0f, static_cast<float>(pos.z) / 100.0f};
}

}  // namespace net
