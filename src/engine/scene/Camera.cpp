/*
 * Keeps one shared list of enabled cameras and converts between world positions and pixels of a
 * camera's viewport. OnEnable appends to the list and OnDisable removes from it, while the lookups
 * read it through allCameras, which hands out owning pointers. Both projections start from
 * pixelRect, so they follow the target texture's size or, without one, the screen's.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Weak pointers, so being listed doesn't keep a camera alive; entries can expire and must be
// locked before use.
std::vector<std::weak_ptr<Camera>>& Enabled() {
    static std::vector<std::weak_ptr<Camera>> list;
    return list;
}

void Prune() {
    auto& l = Enabled();
    l.erase(std::remove_if(l.begin(), l.end(), [](const std::weak_ptr<Camera>& w) { return !Live(w); }), l.end());
}
}  // namespace

// Appending keeps the list in enabling order, so a camera that is disabled and enabled again moves
// to the end, which can change what main() returns.
void Camera::OnEnable() {
    Prune();
    Enabled().push_back(std::static_pointer_cast<Camera>(shared_from_this()));
}

void Camera::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove_if(l.begin(), l.end(),
                           [this](const std::weak_ptr<Camera>& w) {
                               auto p = w.lock();
                               return !p || p.get() == this;
                           }),
            l.end());
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Platform::screen().width);
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Platform::screen().height);
    // The edges are clamped, not the width: x = -0.25 with width 1 gives edges 0 and 0.75, so the
    // viewport shrinks instead of sliding inward.
    const float x0 = Mathf::Clamp01(rect.x), x1 = Mathf::Clamp01(rect.x + rect.width);
    const float y0 = Mathf::Clamp01(rect.y), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect{x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Rect r = pixelRect();
    // Maps pixels to -1..1 across the viewport: with r.x = 0 and width 800, x = 600 gives 0.5. An
    // empty viewport yields 0, the centre, instead of dividing by zero.
    const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const float aspect = r.height > 0 ? r.width / r.height : 1.0f;
    auto t = transform();
    const Vector3 position = t ? t->position() : Vector3{};
    const Quaternion rotation = t ? t->rotation() : Quaternion{};
    if (orthographic) {
        // orthographicSize is half the view height: size 5, aspect 2 and nx 0.5 put the origin 5
        // units to the side. The direction is the same for every pixel.
        const Vector3 local{nx * orthographicSize * aspect, ny * orthographicSize, nearClipPlane};
        return Ray(position + rotation * local, rotation * Vector3::forward());
    }
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // With z = 1, scaling by nearClipPlane puts the origin exactly on the near plane.
    const Vector3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    return Ray(position + rotation * (local * nearClipPlane), rotation * local);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Rect r = pixelRect();
    const float aspect = r.height > 0 ? r.width / r.height : 1.0f;
    auto t = transform();
    const Vector3 position = t ? t->position() : Vector3{};
    const Quaternion rotation = t ? t->rotation() : Quaternion{};
    const Vector3 local = Quaternion::Inverse(rotation) * (world - position);
    float nx = 0.0f, ny = 0.0f;
    if (orthographic) {
        if (orthographicSize != 0.0f) {
            nx = local.x / (orthographicSize * aspect);
            ny = local.y / orthographicSize;
        }
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        constexpr float kNearest = 1e-6f;
        // Keeps the division finite near the camera's plane; tiny negative depths turn positive
        // too. The returned z is still the unmodified local.z.
        const float z = std::fabs(local.z) < kNearest ? kNearest : local.z;
        if (tanHalf != 0.0f) {
            nx = local.x / (z * tanHalf * aspect);
            ny = local.y / (z * tanHalf);
        }
    }
    return Vector3{r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height, local.z};
}

int Camera::pixelWidth() const { return Mathf::Max(0, Mathf::RoundToInt(pixelRect().width)); }
int Camera::pixelHeight() const { return Mathf::Max(0, Mathf::RoundToInt(pixelRect().height)); }

std::vector<std::shared_ptr<Camera>> Camera::allCameras() {
    Prune();
    std::vector<std::shared_ptr<Camera>> out;
    for (auto& w : Enabled()) {
        if (auto c = w.lock()) out.push_back(std::move(c));
    }
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

// The caller sizes `out` beforehand, since it is never grown; slots past the returned count keep
// their old contents.
int Camera::GetAllCameras(std::vector<std::shared_ptr<Camera>>& out) {
    const auto all = allCameras();
    const size_t n = std::min(out.size(), all.size());
    for (size_t i = 0; i < n; ++i) out[i] = all[i];
    return static_cast<int>(n);
}

std::shared_ptr<Camera> Camera::main() {
    for (auto& c : allCameras()) {
        auto go = c->gameObject();
        if (go && go->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::shared_ptr<Camera> Camera::FindByName(std::string_view name) {
    for (auto& c : allCameras()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

void Camera::Render() {
    // Counts requests, so it rises even when there is no target and nothing is filled.
    ++renderCount;
    if (!targetTexture) return;
    const auto& device = Platform::device();
    const int format = targetTexture->format();
    const bool renders =
        device.SupportsRenderTextureFormat(format) && (!IsFloatRenderTextureFormat(format) || device.hdrRenderWorks);
    if (!renders) {
        targetTexture->Fill(Color32{0, 0, 0, 255});
        return;
    }
    // With other clear flags the texture keeps its previous contents.
    if (clearFlags == ClearFlags::SolidColor) targetTexture->Fill(Color32::From(backgroundColor));
}

}  // namespace engine
