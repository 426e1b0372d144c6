#pragma once
// A transform's placement worked out from its parent's, for a walk down the tree that knows the parent's already
// (the UI ray caster's): RectTransform::rect() and localPosition(), and the step from the parent's space into the
// node's that InverseTransformPoint takes at each level, each ask the parents again up to the root. These are the
// same arithmetic, which those use too, so a walk's result is the same bit for bit.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform;
class Transform;

// The rectangle (relative to the pivot) within the parent's rectangle; null: no rectangle parent (a root canvas on
// the object then sizes it to the screen).
Rect RectWithin(const RectTransform& rect, const Rect* parentRect);
// The local position within the parent's rectangle (the empty rectangle without a rectangle parent).
Vector3 LocalPositionWithin(const RectTransform& rect, const Rect& parentRect);
// A point of the parent's space in the transform's own, its local position given.
Vector3 ParentToLocalAt(const Transform& transform, const Vector3& parentPoint, const Vector3& localPosition);

}  // namespace engine
