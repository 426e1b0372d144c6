/*
 * Rasterises line renderers and an optional camera rectangle into a pixel buffer on the CPU.
 * DrawLineSnapshot gathers the lines, then settles which part of the plane to show, from
 * CameraViewOnPlane or else from the lines' own points. A Frame built from that region turns world
 * coordinates into pixels for Line, which writes straight into the buffer. The buffer has its top
 * row first until the last step, which reverses the rows for the texture.
 */
#include "engine/image/LineSnapshot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr int kMaxSide = 4096;
constexpr float kMargin = 0.1f;  // of the view's size, on every side

struct Frame {
    ViewRect rect;
    int width = 0, height = 0;
    // World to pixel, rows from the top.
    float X(float x) const { return (x - rect.left) / (rect.right - rect.left) * static_cast<float>(width - 1); }
    // Y is turned over: the region's top gives row 0 and its bottom gives height - 1, so with a
    // height of 101 and a region from -1 to 1, y = 0 lands on row 50. The region must have a
    // nonzero extent, as both methods divide by it.
    float Y(float y) const { return (rect.top - y) / (rect.top - rect.bottom) * static_cast<float>(height - 1); }
};

void Line(std::vector<Color32>& px, const Frame& f, Vector3 a, Vector3 b, Color32 c) {
    const float x0 = f.X(a.x), y0 = f.Y(a.y), x1 = f.X(b.x), y1 = f.Y(b.y);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // One step per pixel along the longer axis leaves no gaps: (0, 0) to (4, 2) takes 4 steps and
    // 5 samples, at rows 0, 1, 1, 2, 2.
    const float steps = std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
    // Far outside the frame a line is passed over rather than walked pixel by pixel.
    if (steps > 4.0f * kMaxSide) return;
    const int n = static_cast<int>(steps);
    for (int i = 0; i <= n; ++i) {
        // Both ends on the same spot give n = 0; the fixed t then avoids 0 / 0 and still plots one
        // dot.
        const float t = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
        px[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)] = c;
    }
}

std::vector<std::shared_ptr<LineRenderer>> ShownLines() {
    std::vector<std::shared_ptr<LineRenderer>> out;
    auto& scenes = Engine::Current().scenes();
    std::vector<Scene*> all;
    for (int i = 0; i < scenes.sceneCount(); ++i) all.push_back(scenes.GetSceneAt(i));
    // Added last, so where lines cross, this scene's paint over the others.
    all.push_back(&scenes.keptScene());
    for (auto* scene : all) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) {
            if (!root) continue;
            for (auto& line : root->GetComponentsInChildren<LineRenderer>())
                if (line->isActiveAndEnabled() && line->positionCount() > 1) out.push_back(line);
        }
    }
    return out;
}

Vector3 WorldPoint(const LineRenderer& line, int i) {
    const Vector3 p = line.GetPosition(i);
    if (line.useWorldSpace) return p;
    const auto t = line.transform();
    return t ? t->TransformPoint(p) : p;
}

}  // namespace

ViewRect CameraViewOnPlane(const Camera& camera, float aspect) {
    const auto t = camera.transform();
    if (!t || !(aspect > 0)) return {};
    const Vector3 p = t->position();
    float half = 0;
    if (camera.orthographic) half = camera.orthographicSize;
    else {
        const float distance = std::abs(p.z);
        if (!(distance > 0) || !(camera.fieldOfView > 0) || !(camera.fieldOfView < 180)) return {};
        // Half the visible height at that distance: 10 units away, a 60 degree field of view gives
        // 10 * tan(30 degrees), about 5.77.
        half = distance * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    }
    if (!(half > 0) || !std::isfinite(half)) return {};
    return {p.x - half * aspect, p.x + half * aspect, p.y - half, p.y + half};
}

std::shared_ptr<Texture2D> DrawLineSnapshot(const Camera* view, int width, int height, Color32 background,
                                            Color32 viewColour, ViewRect* framed) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const auto lines = ShownLines();
    const ViewRect seen = view ? CameraViewOnPlane(*view, aspect) : ViewRect{};
    ViewRect rect = seen;
    if (rect.empty()) {
        // No camera view: the lines' bounds, at the image's aspect.
        bool any = false;
        for (const auto& line : lines)
            for (int i = 0; i < line->positionCount(); ++i) {
                const Vector3 p = WorldPoint(*line, i);
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                // The first finite point seeds the box; starting from the zero rectangle would
                // pull the origin into it.
                if (!any) rect = {p.x, p.x, p.y, p.y};
                rect = {std::min(rect.left, p.x), std::max(rect.right, p.x), std::min(rect.bottom, p.y),
                        std::max(rect.top, p.y)};
                any = true;
            }
        const float cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
        // Half the width is divided by the aspect to get the half height it needs. The floor of 1
        // keeps the region from collapsing for a level line or no lines at all: at aspect 2 an
        // empty scene shows -2..2 by -1..1 before the margin.
        float halfH = std::max({(rect.top - rect.bottom) / 2, (rect.right - rect.left) / 2 / aspect, 1.0f});
        rect = {cx - halfH * aspect, cx + halfH * aspect, cy - halfH, cy + halfH};
    }
    Frame f;
    const float mx = (rect.right - rect.left) * kMargin, my = (rect.top - rect.bottom) * kMargin;
    f.rect = {rect.left - mx, rect.right + mx, rect.bottom - my, rect.top + my};
    if (framed) *framed = f.rect;
    f.width = width;
    f.height = height;
    std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height), background);
    for (const auto& line : lines) {
        const Color32 c = Color32::From(line->startColor);
        for (int i = 1; i < line->positionCount(); ++i) Line(px, f, WorldPoint(*line, i - 1), WorldPoint(*line, i), c);
    }
    // Tests the camera's own view, not the framing, so the fallback gets no outline. Drawn after
    // the lines, it covers them where they meet.
    if (!seen.empty()) {
        const Vector3 bl(seen.left, seen.bottom, 0), tl(seen.left, seen.top, 0), tr(seen.right, seen.top, 0),
            br(seen.right, seen.bottom, 0);
        Line(px, f, bl, tl, viewColour), Line(px, f, tl, tr, viewColour), Line(px, f, tr, br, viewColour),
            Line(px, f, br, bl, viewColour);
    }
    // The texture's rows run from the bottom.
    std::vector<Color32> rows(px.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    rows.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetPixels32(std::move(rows));
    return texture;
}

}  // namespace engine
