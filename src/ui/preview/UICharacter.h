/*
 * Declares a window component that shows a camera's picture and turns a model when dragged. The
 * camera and the drag target are each kept both as a name, which is what configuration sets, and
 * as a pointer to the scene object. Textures and the record of bound previews are reached through
 * static functions keyed by camera, so they are common to all previews, while image, material and
 * snapshot are members of one component. Binding, camera and snapshot steps are private, so
 * outside code steers the component through its property setters.
 */
#pragma once
// A window's view of what a scene camera sees: the camera draws into a render texture shared by every preview bound
// to it, shown in the object's raw image, cropped to the image's aspect. Dragging turns a model under the level's
// start position; hiding the window freezes the last frame in a snapshot.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Material.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "ui/window/LinkedWindowBehaviour.h"
#include "ui/window/Window.h"

namespace ui {

// LinkedWindowBehaviour brings the window and component callbacks overridden in the protected
// section; IDragHandler brings OnDrag, which is public because the event system calls it from
// outside.
class UICharacter : public LinkedWindowBehaviour, public engine::IDragHandler {
    ENGINE_COMPONENT(UICharacter)
public:
    // Has to be spelled out, because declaring the copy constructor below suppresses the implicit
    // default one.
    UICharacter() = default;
    UICharacter(const UICharacter& o);
    template <class V>
    static void Fields(V& v) {
        // The first three entries name plain public fields, so a new value is simply stored and is
        // seen the next time the field is read.
        v("dragSpeed", &UICharacter::dragSpeed);
        v("tweenAnimation", &UICharacter::tweenAnimation);
        v("tweenDuration", &UICharacter::tweenDuration);
        // Entries with a lambda hand the value to the public setter instead of naming the field
        // alone. A new property whose setter does more than store the value needs the same form,
        // or that extra work is skipped on load.
        v("cameraName", &UICharacter::m_cameraName, [](UICharacter& c, std::string s) { c.cameraName(s); });
        v("dragTargetName", &UICharacter::m_dragTargetName, [](UICharacter& c, std::string s) { c.dragTargetName(s); });
        v("excludeLayers", &UICharacter::m_excludeLayers, [](UICharacter& c, std::string s) { c.excludeLayers(s); });
        v("enableDrag", &UICharacter::m_enableDrag, [](UICharacter& c, bool on) { c.enableDrag(on); });
        // These entries carry kNotInTemplate and no setter lambda, so the work of the matching
        // public setters is not part of this path.
        v("offset", &UICharacter::m_offset, engine::kNotInTemplate);
        v("setCamera", &UICharacter::m_setCamera, engine::kNotInTemplate);
        v("cameraPosition", &UICharacter::m_cameraPosition, engine::kNotInTemplate);
        v("cameraRotation", &UICharacter::m_cameraRotation, engine::kNotInTemplate);
        v("fov", &UICharacter::m_fov, engine::kNotInTemplate);
    }

    static constexpr const char* kShader = "ZUMK/UI/RenderTexture";

    float dragSpeed = 1.0f;
    bool tweenAnimation = true;
    float tweenDuration = 0.5f;

    // Shared textures by camera identifier, and the previews bound to each camera in binding order.
    static std::shared_ptr<engine::RenderTexture> GetCachedTexture(const std::shared_ptr<engine::Camera>& camera,
                                                                   bool create = true);
    // The number alone is enough here, so an entry can still be looked up or removed when the
    // caller no longer has the camera object.
    static std::shared_ptr<engine::RenderTexture> GetCachedTexture(int32_t id, bool create = true);
    static void RemoveCachedTexture(const std::shared_ptr<engine::Camera>& camera);
    static void RemoveCachedTexture(int32_t id);
    static void ClearCache();
    static int GetInstanceCount(const std::shared_ptr<engine::Camera>& camera);
    // The preview is given as a number, not a pointer, so being recorded here does not keep it
    // alive. Each addition therefore needs its matching RemoveInstance with the same camera and
    // number.
    static void AddInstance(const std::shared_ptr<engine::Camera>& camera, int32_t instance);
    static void RemoveInstance(const std::shared_ptr<engine::Camera>& camera, int32_t instance);
    // msaa below 0 takes the video settings' level; otherwise rounded down to 1, 2, 4 or 8.
    static std::shared_ptr<engine::RenderTexture> GetTempRenderTexture(int width, int height, int msaa, int depthBuffer,
                                                                       int readWrite, int filterMode, int wrapMode,
                                                                       const std::string& name);
    // Static state outlives each single component, so destroying previews is no substitute for
    // this reset.
    static void ResetStatics();

    // Returns a reference to the member itself, which changes when the camera is bound anew. Copy
    // the pointer to keep the same camera over such a change.
    const std::shared_ptr<engine::Camera>& camera() const { return m_camera; }
    const std::shared_ptr<engine::Transform>& dragTarget() const { return m_dragTarget; }
    engine::Vector2 offset() const { return m_offset; }
    // Getter and setter share one name and differ only by the parameter: offset() reads and
    // offset(v) writes. The other properties follow the same pattern.
    void offset(engine::Vector2 v);
    const std::string& cameraName() const { return m_cameraName; }
    void cameraName(const std::string& v);
    const std::string& dragTargetName() const { return m_dragTargetName; }
    void dragTargetName(const std::string& v);
    bool enableDrag() const { return m_enableDrag; }
    void enableDrag(bool v);
    bool setCamera() const { return m_setCamera; }
    void setCamera(bool v);
    engine::Vector3 cameraPosition() const { return m_cameraPosition; }
    void cameraPosition(engine::Vector3 v);
    engine::Vector3 cameraRotation() const { return m_cameraRotation; }
    void cameraRotation(engine::Vector3 v);
    float fov() const { return m_fov; }
    void fov(float v);
    const std::string& excludeLayers() const { return m_excludeLayers; }
    void excludeLayers(const std::string& v);

    const std::shared_ptr<engine::RawImage>& image() const { return m_image; }
    // Like the other pointer getters this can be null, since the member starts out empty.
    const std::shared_ptr<engine::RenderTexture>& snapshot() const { return m_snapshot; }
    int32_t excludeMask() const { return m_excludeMask; }

    void OnDrag(engine::PointerEventData& eventData) override;
    void ListReferences() const;

protected:
    void OnInitialize() override;
    void OnWindowShow() override;
    void OnWindowHide() override;
    void OnVedioSettingsChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void UpdateExclusion();
    void RebindCamera();
    void BindCamera();
    void UnbindCamera();
    void ShowTexture();
    void UpdateUVRect();
    void ApplyCamera();
    void ReloadDragTarget();
    void ResolveDragTarget();
    void CreateSnapshot();
    void ReleaseSnapshot();

    engine::Vector2 m_offset{0, 0};
    // A component that gets no names from its configuration starts with these two.
    std::string m_cameraName = "main";
    std::string m_dragTargetName = "player";
    bool m_enableDrag = true;
    bool m_setCamera = false;
    engine::Vector3 m_cameraPosition;
    engine::Vector3 m_cameraRotation;
    float m_fov = 0.0f;
    std::string m_excludeLayers = "mainNode";
    bool m_isMainCamera = false;
    bool m_valid = false;
    bool m_dragValid = false;
    // Shared ownership keeps the memory of these objects valid, but does not stop the scene from
    // destroying the object behind the pointer.
    std::shared_ptr<engine::Camera> m_camera;
    std::shared_ptr<engine::Transform> m_dragTarget;
    std::shared_ptr<engine::RawImage> m_image;
    std::shared_ptr<engine::Material> m_mat;
    std::shared_ptr<engine::RenderTexture> m_snapshot;
    int32_t m_excludeMask = 0;
    int32_t m_cameraMask = 0;
    int32_t m_dof = -1;
};

}  // namespace ui
