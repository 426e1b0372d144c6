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
    // The same in two halves, for a walk down the tree that carries the ray from parent to child: the view ray
    // through the screen point in world space (false when the camera shows no pixels), and where the ray, given
    // by its origin and its origin plus direction in the rectangle's local space, meets the rectangle's plane.
    struct ScreenRay {
        Vector3 origin;
        Vector3 direction{0.0f, 0.0f, 1.0f};
        bool line = true;  // an overlay canvas meets the point on either side; a camera only ahead of it
    };
    static bool RayThrough(Vector2 screenPoint, const Camera* camera, ScreenRay& ray);
    static bool MeetPlane(const Vector3& localOrigin, const Vector3& localEnd, bool line, Vector2& local);
    // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    static void GetWorldCorners(const RectTransform& rect, Vector3 (&corners)[4]);
    // The box around the rectangle's corners expressed in `space`'s local coordinates.
    static Bounds CalculateRelativeBounds(const Transform& space, const RectTransform& rect);
};

}  // namespace engine
