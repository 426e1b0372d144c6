/*
 * Two float shapes that store a position and a size and work out their edges on request, so
 * changing a field moves the edges with it. Rect is anchored at its minimum corner and Bounds at
 * its centre. They treat borders differently: Rect leaves out its maximum edges, while Bounds
 * takes in all its faces.
 */
#pragma once
// Axis-aligned rectangles (x, y = the minimum corner) and boxes (centre, size).
#include "engine/math/Vector.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // In the UI's y-up space the left edge is xMin and the top edge yMax.
    float left() const { return x; }
    float top() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // Half-open on both axes, so a point on the border shared by two adjoining rectangles belongs
    // to one of them: (0, 0, 10, 10) holds (0, 5) but not (10, 5).
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons: rectangles that merely touch, such as x 0..10 beside x 10..20, do not
    // overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Expects ordered corners; with xmax below xmin the width is negative and Contains rejects
    // every point.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

struct Bounds {
    Vector3 center;
    Vector3 size;

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& s) : center(c), size(s) {}

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    // Inclusive on both sides, so a box of zero size still contains its own centre.
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the box to take in `p`.
    void Encapsulate(const Vector3& p) {
        // Both corners are taken before center changes, because min() and max() derive from center
        // and size. On x, centre 0 and size 2 with p at 3 gives corners -1 and 3, so centre 1 and
        // size 4.
        const Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.size == b.size; }

}  // namespace engine
