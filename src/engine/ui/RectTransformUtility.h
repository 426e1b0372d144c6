#pragma once
// Screen points on UI rectangles. A canvas without a camera (overlay) has its world units in screen pixels
// (z toward the screen); a canvas with a camera sees the rectangle through that camera's projection.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

struct RectTransformUtility {
    // The screen point in the rectangle's local coordinates (origin at its pivot), on the rectangle's plane.
    // False, with `local` untouched, when the view ray runs along the plane or meets it behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& local);
    // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    static void GetWorldCorners(const RectTransform& rect, Vector3 (&corners)[4]);
    // The box around the rectangle's corners expressed in `space`'s local coordinates.
    static Bounds CalculateRelativeBounds(const Transform& space, const RectTransform& rect);
};

}  // namespace engine
