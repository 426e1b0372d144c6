#pragma once
// Camera records and the list of enabled cameras.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/RenderTexture.h"

namespace engine {

// The post-processing profile of a camera, as far as the interface switches it: depth of field.
struct PostProcessProfile {
    bool depthOfField = false;
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    Camera() = default;
    Camera(const Camera&) = default;
    template <class V>
    static void Fields(V& v) {
        v("depth", &Camera::depth);
        v("cullingMask", &Camera::cullingMask);
        v("orthographic", &Camera::orthographic);
        v("orthographicSize", &Camera::orthographicSize);
        v("fieldOfView", &Camera::fieldOfView);
        v("nearClipPlane", &Camera::nearClipPlane);
        v("farClipPlane", &Camera::farClipPlane);
        v("backgroundColor", &Camera::backgroundColor);
        v("clearFlags", &Camera::clearFlags, FieldRange{0, 3});
    }

    float depth = 0.0f;
    int32_t cullingMask = -1;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};  // viewport, normalised
    bool allowHDR = true;
    bool allowMSAA = true;
    std::shared_ptr<RenderTexture> targetTexture;  // none: the screen
    int renderCount = 0;
    std::shared_ptr<PostProcessProfile> postProcessProfile;  // none: no post-processing

    // Renders one frame on request: a target is filled with the clear colour (solid-colour clear), or
    // black where the device cannot render into the target's format (floating-point formats need
    // the device's working HDR rendering).
    void Render();

    // The viewport in pixels of the target (the texture, else the screen of Platform::screen()), the normalised
    // rectangle clipped to 0..1.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The ray from the near plane through a screen point in pixels (z is ignored), along the view.
    Ray ScreenPointToRay(const Vector3& screen) const;
    // A world point in screen pixels (x, y) and its distance in front of the camera along the view (z). A point
    // behind the camera projects mirrored, with a negative z; one on the camera's plane is taken as just in front.
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The first enabled camera, in enabling order, whose object is tagged "MainCamera".
    static std::shared_ptr<Camera> main();
    // The cameras enabled now, in enabling order.
    static std::vector<std::shared_ptr<Camera>> allCameras();
    static int allCamerasCount();
    // Fills `out` (up to its size) and returns how many it holds.
    static int GetAllCameras(std::vector<std::shared_ptr<Camera>>& out);
    // The first enabled camera whose object has this name.
    static std::shared_ptr<Camera> FindByName(std::string_view name);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
