/*
 * Finds where a screen point falls on a rectangle by casting a view ray through it, carrying the
 * ray into the rectangle's local space and crossing it with the plane z = 0. The corner functions
 * go the other way, from the rectangle out to world space and then into another transform's space.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace engine {

bool RectTransformUtility::RayThrough(Vector2 screenPoint, const Camera* camera, ScreenRay& ray) {
    ray = ScreenRay{{screenPoint.x, screenPoint.y, 0.0f}, {0.0f, 0.0f, 1.0f}, true};
    if (!camera) return true;
    const Rect px = camera->pixelRect();
    if (px.width <= 0.0f || px.height <= 0.0f) return false;
    // Maps pixels to -1..1 across the viewport: with px.x 0 and width 200, x = 150 gives 0.5.
    const float vx = (screenPoint.x - px.x) / px.width * 2.0f - 1.0f;
    const float vy = (screenPoint.y - px.y) / px.height * 2.0f - 1.0f;
    const float aspect = px.width / px.height;
    Vector3 from, dir;
    if (camera->orthographic) {
        // The ray starts on the near plane, so a rectangle before that plane is behind the origin
        // and not met.
        from = {vx * camera->orthographicSize * aspect, vy * camera->orthographicSize, camera->nearClipPlane};
        dir = {0.0f, 0.0f, 1.0f};
    } else {
        const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
        from = {0.0f, 0.0f, 0.0f};
        // Left unnormalized with z = 1, since MeetPlane needs only two points on the ray.
        dir = {vx * tanHalf * aspect, vy * tanHalf, 1.0f};
    }
    const auto& t = *camera->gameObject()->transform();
    ray = ScreenRay{t.TransformPoint(from), t.TransformDirection(dir), false};
    return true;
}

bool RectTransformUtility::MeetPlane(const Vector3& o, const Vector3& end, bool line, Vector2& local) {
    const Vector3 d = end - o;
    if (std::fabs(d.z) < 1e-8f) return false;
    // With o.z = -10 and d.z = 1, t is 10: ten steps of d reach the plane.
    const float t = -o.z / d.z;
    if (!line && t < 0.0f) return false;
    local = {o.x + d.x * t, o.y + d.y * t};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& local) {
    ScreenRay ray;
    if (!RayThrough(screenPoint, camera, ray)) return false;
    // Both ends go through the full inverse transform, so the rectangle's position, rotation and
    // scale are all accounted for.
    return MeetPlane(rect.InverseTransformPoint(ray.origin), rect.InverseTransformPoint(ray.origin + ray.direction),
                     ray.line, local);
}

void RectTransformUtility::GetWorldCorners(const RectTransform& rect, Vector3 (&corners)[4]) {
    const Rect r = rect.rect();
    corners[0] = rect.TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = rect.TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = rect.TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = rect.TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

Bounds RectTransformUtility::CalculateRelativeBounds(const Transform& space, const RectTransform& rect) {
    Vector3 corners[4];
    GetWorldCorners(rect, corners);
    // Both bounds start at a real corner; starting at zero would pull the space's origin into the
    // box.
    Vector3 lo = space.InverseTransformPoint(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vector3 p = space.InverseTransformPoint(corners[i]);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace engine
