/*
 * Bounds-checked access to the polyline's points, where a bad index reads as a default vector.
 */
#include "engine/scene/LineRenderer.h"

namespace engine {

// Negatives become 0 before the cast, which would turn -1 into a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3();
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

}  // namespace engine
