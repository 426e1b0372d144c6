#pragma once
// Conversions the protocol records carry with them.
#include <cstdint>

#include "engine/math/Vector.h"
#include "net/messages/Records.h"

namespace net {

// A Position from the pool with each coordinate in hundredths (util::ToHundredths); the caller owns it.
Ref<Position> ToPPostion(float x, float y, float z);
Ref<Position> ToPPostion(const engine::Vector3& point);

// The scene point of a Position: each field divided by 100 in single precision.
engine::Vector3 ToVector3(const Position& pos);

}  // namespace net
