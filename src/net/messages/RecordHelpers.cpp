/*
 * Converts scene points to pooled Position records in hundredths and back: a field of 150 becomes
 * 1.5 in the scene, and the vector overload forwards to the three-float one.
 */
#include "net/messages/RecordHelpers.h"

#include "util/Maths.h"

namespace net {

Ref<Position> ToPPostion(float x, float y, float z) {
    auto pos = PacketObject::Create<Position>();
    pos->x = util::ToHundredths(x);
    pos->y = util::ToHundredths(y);
    pos->z = util::ToHundredths(z);
    return pos;
}

Ref<Position> ToPPostion(const engine::Vector3& point) { return ToPPostion(point.x, point.y, point.z); }

engine::Vector3 ToVector3(const Position& pos) {
    return {static_cast<float>(pos.x) / 100.0f, static_cast<float>(pos.y) / 100.0f, static_cast<float>(pos.z) / 100.0f};
}

}  // namespace net
