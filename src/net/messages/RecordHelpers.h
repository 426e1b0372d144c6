#pragma once
// Conversions the protocol records carry with them.
#include <cstdint>

#include "engine/math/Vector.h"
#include "net/messages/Catalogue.h"

namespace net {

// A scene coordinate in hundredths of a scene unit: the coordinate times 100 in single
// precision, rounded to the nearest integer with halves going to the even neighbour.
// A coordinate that does not fit (infinite, NaN, or beyond the int32 range) is logged and
// clamped: NaN gives 0, the others the nearest int32.
int32_t ToHundredths(float coordinate);

// A Position from the pool with each coordinate in hundredths; the caller owns it.
Ref<Position> ToPPostion(float x, float y, float z);
Ref<Position> ToPPostion(const engine::Vector3& point);

// The scene point of a Position: each field divided by 100 in single precision.
engine::Vector3 ToVector3(const Position& pos);

}  // namespace net
