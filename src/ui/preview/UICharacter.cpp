/*
 * Shows what a scene camera sees inside a raw image of a window. Binding finds the camera by name,
 * points it at a texture cached under the camera's identifier and puts that texture on the image.
 * Previews of one camera share the texture, and two static maps track the textures and their
 * users. The camera's layer mask and depth of field are changed while bound and put back on
 * unbinding. Hiding the window swaps the live picture for a snapshot, which the next show
 * releases. LateUpdate retries a camera or drag target not found earlier.
 */
#include "ui/preview/UICharacter.h"

#include <algorithm>
#include <string_view>

#include "core/EventManager.h"
#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Tween.h"
#include "ui/UIManager.h"
#include "ui/preview/PreviewServices.h"

namespace ui {

using core::Logger;
namespace {

using CachedRTs = std::map<int32_t, std::shared_ptr<engine::RenderTexture>>;
using InstanceCount = std::map<int32_t, std::vector<int32_t>>;

CachedRTs& m_cachedRTs() {
    static CachedRTs map;
    return map;
}
// Holds, for each camera identifier, the previews bound to it. An emptied list stays in the map,
// so a missing entry and an empty list both mean no users.
InstanceCount& m_instanceCount() {
    static InstanceCount map;
    return map;
}

// True for an empty string too, since all_of holds on an empty range. The unsigned char parameter
// keeps bytes above 127 within what isspace accepts.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::shared_ptr<engine::RenderTexture> NewSharedTexture(const std::string& name) {
    const auto res = UIManager::maxResolution();
    return UICharacter::GetTempRenderTexture(static_cast<int>(res.x), static_cast<int>(res.y), -1, 24, 0, 1, 1, name);
}

}  // namespace

UICharacter::UICharacter(const UICharacter& o) : LinkedWindowBehaviour(o), engine::IDragHandler(o) {
    engine::CopyOwnFields(*this, o);
}

// ---- shared textures and bindings ----

std::shared_ptr<engine::RenderTexture> UICharacter::GetCachedTexture(const std::shared_ptr<engine::Camera>& camera,
                                                                     bool create) {
    if (!camera) return nullptr;
    return GetCachedTexture(camera->GetInstanceID(), create);
}

std::shared_ptr<engine::RenderTexture> UICharacter::GetCachedTexture(int32_t id, bool) {
    // The reference points into the map, so the assignment below also caches the new texture, and
    // later calls with this identifier return the same object.
    auto& rt = m_cachedRTs()[id];
    if (!rt) rt = NewSharedTexture("TempUIRT_" + std::to_string(id));
    return rt;
}

void UICharacter::RemoveCachedTexture(const std::shared_ptr<engine::Camera>& camera) {
    if (camera) RemoveCachedTexture(camera->GetInstanceID());
}

void UICharacter::RemoveCachedTexture(int32_t id) {
    auto it = m_cachedRTs().find(id);
    if (it == m_cachedRTs().end()) return;
    // Taken out of the map before release, so the map does not hold a texture that is already back
    // in the pool.
    auto rt = std::move(it->second);
    m_cachedRTs().erase(it);
    engine::RenderTexture::ReleaseTemporary(rt);
}

void UICharacter::ClearCache() {
    for (auto& [id, rt] : m_cachedRTs()) engine::RenderTexture::ReleaseTemporary(rt);
    m_cachedRTs().clear();
}

int UICharacter::GetInstanceCount(const std::shared_ptr<engine::Camera>& camera) {
    if (!camera) return 0;
    auto it = m_instanceCount().find(camera->GetInstanceID());
    return it == m_instanceCount().end() ? 0 : static_cast<int>(it->second.size());
}

void UICharacter::AddInstance(const std::shared_ptr<engine::Camera>& camera, int32_t instance) {
    if (!camera) return;
    auto& list = m_instanceCount()[camera->GetInstanceID()];
    // Removing first keeps the list free of duplicates: adding 7 to {7, 9} gives {9, 7}, still two
    // users.
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
    list.push_back(instance);
}

// Every camera here is made at run time (negative identifier), so none is skipped: a skipped camera would keep
// drawing into a texture nobody shows.
void UICharacter::RemoveInstance(const std::shared_ptr<engine::Camera>& camera, int32_t instance) {
    if (!camera) return;
    auto it = m_instanceCount().find(camera->GetInstanceID());
    if (it == m_instanceCount().end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
    // Other previews still show this camera, so its texture must stay.
    if (!list.empty()) return;
    // The camera lets go of the texture before it returns to the pool, where another owner may
    // receive it.
    camera->targetTexture.reset();
    RemoveCachedTexture(camera);
    UIManager::FixCameraRect(camera);
}

std::shared_ptr<engine::RenderTexture> UICharacter::GetTempRenderTexture(int width, int height, int msaa,
                                                                         int depthBuffer, int readWrite, int filterMode,
                                                                         int wrapMode, const std::string& name) {
    // A negative value asks for the level from the video settings; an unbound hook means one
    // sample.
    if (msaa < 0) msaa = PreviewServices::msaaLevel ? PreviewServices::msaaLevel() : 1;
    // Rounds down to 1, 2, 4 or 8 samples: 3 gives 2, 6 gives 4 and 16 gives 8.
    const int samples = msaa < 2 ? 1 : msaa < 4 ? 2 : msaa < 8 ? 4 : 8;
    const int format = engine::Platform::app().isMobilePlatform() ? 9 /* DefaultHDR */ : 7 /* Default */;
    auto rt = engine::RenderTexture::GetTemporary(width, height, depthBuffer, format, readWrite, samples);
    rt->filterMode = filterMode;
    rt->wrapMode = wrapMode;
    rt->name = name;
    return rt;
}

// Drops the entries without calling ReleaseTemporary; ClearCache is the call that hands the
// textures back.
void UICharacter::ResetStatics() {
    m_cachedRTs().clear();
    m_instanceCount().clear();
}

// ---- properties ----

void UICharacter::offset(engine::Vector2 v) {
    if (v.x == m_offset.x && v.y == m_offset.y) return;
    m_offset = v;
    // An unbound preview just stores the offset, as binding works out the crop through
    // ShowTexture.
    if (m_camera && m_camera->targetTexture) UpdateUVRect();
}

void UICharacter::cameraName(const std::string& v) {
    if (v == m_cameraName) return;
    m_cameraName = v;
    // With a blank name the rebind below goes no further than unbinding and hiding the image.
    m_valid = !Blank(m_cameraName);
    RebindCamera();
}

void UICharacter::dragTargetName(const std::string& v) {
    if (v == m_dragTargetName) return;
    m_dragTargetName = v;
    m_dragValid = !Blank(m_dragTargetName);
    ReloadDragTarget();
}

void UICharacter::enableDrag(bool v) {
    if (v == m_enableDrag) return;
    m_enableDrag = v;
    if (m_image) m_image->raycastTarget = v;
}

// Switching this off leaves the camera where it was last placed, because ApplyCamera then returns
// at once.
void UICharacter::setCamera(bool v) {
    if (v == m_setCamera) return;
    m_setCamera = v;
    ApplyCamera();
}

void UICharacter::cameraPosition(engine::Vector3 v) {
    if (v.x == m_cameraPosition.x && v.y == m_cameraPosition.y && v.z == m_cameraPosition.z) return;
    m_cameraPosition = v;
    ApplyCamera();
}

void UICharacter::cameraRotation(engine::Vector3 v) {
    if (v.x == m_cameraRotation.x && v.y == m_cameraRotation.y && v.z == m_cameraRotation.z) return;
    m_cameraRotation = v;
    ApplyCamera();
}

void UICharacter::fov(float v) {
    if (v == m_fov) return;
    m_fov = v;
    ApplyCamera();
}

void UICharacter::excludeLayers(const std::string& v) {
    if (v == m_excludeLayers) return;
    m_excludeLayers = v;
    UpdateExclusion();
}

// ---- steps ----

void UICharacter::OnInitialize() {
    auto go = gameObject();
    m_image = go->GetOrAddComponent<engine::RawImage>();
    m_image->raycastTarget = m_enableDrag;
    // The setters refresh these flags only on a change, so names that arrived another way are
    // checked here.
    m_valid = !Blank(m_cameraName);
    m_dragValid = !Blank(m_dragTargetName);
    if (!m_mat) m_mat = std::make_shared<engine::Material>(kShader);
    m_image->material = m_mat;
    UpdateExclusion();
    // OnEnable returns while the object is not initialized, so an enabled object gets its first
    // bind here.
    if (enabled()) {
        ReleaseSnapshot();
        RebindCamera();
        ReloadDragTarget();
    }
}

// Splits the list at spaces and semicolons, skipping empty pieces and names that have no layer. If
// "UI" is layer 5 and "Water" layer 4, "UI; Water" gives 32 + 16 = 48. After the last piece start
// becomes size + 1, which ends the loop.
void UICharacter::UpdateExclusion() {
    int32_t mask = 0;
    size_t start = 0;
    const std::string& s = m_excludeLayers;
    while (start <= s.size()) {
        size_t end = s.find_first_of(" ;", start);
        if (end == std::string::npos) end = s.size();
        if (end > start) {
            const int layer = engine::LayerNames::NameToLayer(std::string_view(s).substr(start, end - start));
            // The unsigned 1 keeps the shift well defined for layer 31.
            if (layer >= 0) mask |= static_cast<int32_t>(1u << layer);
        }
        start = end + 1;
    }
    m_excludeMask = mask;
    // This only takes layers away. A layer dropped from the list shows again after the next
    // unbind, which restores the saved mask.
    if (m_camera) m_camera->cullingMask &= ~m_excludeMask;
    auto go = gameObject();
    Logger::LogDetail("UICharacter {0} exclude layer mask set to {1}, layers: {2}", go ? go->name() : std::string(),
                      m_excludeMask, m_excludeLayers);
}

void UICharacter::RebindCamera() {
    UnbindCamera();
    m_isMainCamera = m_cameraName == "main" || m_cameraName == "MainCamera";
    if (m_image) {
        m_image->texture.reset();
        m_image->renderTexture.reset();
        // The disabled image is also the sign by which LateUpdate knows to try the bind again.
        m_image->SetEnabled(false);
    }
    BindCamera();
}

// Returns quietly when the camera does not exist yet. When one is already bound, only the display
// is refreshed, so the saved mask is not overwritten by the reduced one.
void UICharacter::BindCamera() {
    if (!m_valid || !m_image) return;
    if (!m_camera) {
        auto cam = m_isMainCamera ? engine::Camera::main() : engine::Camera::FindByName(m_cameraName);
        if (!cam) return;
        if (!cam->enabled()) cam->SetEnabled(true);
        m_camera = cam;
        m_cameraMask = cam->cullingMask;
        cam->cullingMask &= ~m_excludeMask;
        // -1 means the camera has no profile; 0 and 1 record whether depth of field was off or on
        // before binding.
        m_dof = -1;
        if (cam->postProcessProfile) {
            m_dof = cam->postProcessProfile->depthOfField ? 1 : 0;
            cam->postProcessProfile->depthOfField = false;
        }
        AddInstance(cam, GetInstanceID());
        cam->rect = engine::Rect{0, 0, 1, 1};
        cam->targetTexture = GetCachedTexture(cam);
    }
    ShowTexture();
}

void UICharacter::ShowTexture() {
    // Read before the image is enabled, so the fade runs when the picture appears and not on a
    // mere refresh.
    const bool wasEnabled = m_image->enabled();
    m_image->texture.reset();
    m_image->renderTexture = m_camera->targetTexture;
    // Must come before ApplyCamera, which does nothing while the image is disabled.
    m_image->SetEnabled(true);
    UpdateUVRect();
    ApplyCamera();
    if (!wasEnabled && tweenAnimation) {
        auto c = m_image->color();
        c.a = 0.0f;
        m_image->SetColor(c);
        // The callback holds the image weakly and does nothing if it is destroyed in mid-fade.
        std::weak_ptr<engine::RawImage> image = m_image;
        engine::Tween::To(
            tweenDuration,
            [image](float t) {
                if (auto img = image.lock()) {
                    auto col = img->color();
                    col.a = t;
                    img->SetColor(col);
                }
            },
            m_image);
    }
}

void UICharacter::UpdateUVRect() {
    if (!m_camera || !m_camera->targetTexture || !m_image) return;
    const auto& tex = m_camera->targetTexture;
    float rw = static_cast<float>(tex->width()), rh = static_cast<float>(tex->height());
    float sw = rw, sh = rh;
    auto rect = std::dynamic_pointer_cast<engine::RectTransform>(transform());
    if (rect) {
        const auto bounds = engine::RectTransformUtility::CalculateRelativeBounds(*rect, *rect);
        sw = bounds.size.x;
        sh = bounds.size.y;
        if (sh <= 0.0f) return;  // nothing to crop to yet
        // Scales the texture to the image's height and crops the width, which avoids stretching. A
        // 1920 by 1080 texture on a 300 by 540 image becomes 960 by 540, so the crop is 300 / 960
        // = 0.3125 wide and 1 high. The width must be scaled before rh is overwritten.
        rw *= sh / rh;
        rh = sh;
    }
    m_image->uvRect = engine::Rect{m_offset.x / rw, m_offset.y / rh, sw / rw, sh / rh};
}

void UICharacter::ApplyCamera() {
    // Previews sharing a camera write to the same transform, so the last one to apply decides the
    // view.
    if (!m_setCamera || !m_camera || !m_image || !m_image->enabled()) return;
    auto t = m_camera->transform();
    t->SetLocalPosition(m_cameraPosition);
    t->SetLocalEulerAngles(m_cameraRotation);
    m_camera->fieldOfView = m_fov;
}

void UICharacter::UnbindCamera() {
    if (!m_camera) return;
    // The local pointer keeps the camera alive while its settings are restored.
    auto cam = std::move(m_camera);
    m_camera.reset();
    RemoveInstance(cam, GetInstanceID());
    // A saved mask of 0 counts as nothing saved, and the camera then keeps its present mask.
    if (m_cameraMask != 0) cam->cullingMask = m_cameraMask;
    m_cameraMask = 0;
    if (m_dof != -1 && cam->postProcessProfile) cam->postProcessProfile->depthOfField = m_dof == 1;
    m_dof = -1;
    if (m_image) {
        m_image->texture.reset();
        m_image->renderTexture.reset();
        m_image->SetEnabled(false);
    }
}

void UICharacter::ReloadDragTarget() {
    m_dragTarget.reset();
    ResolveDragTarget();
}

void UICharacter::ResolveDragTarget() {
    if (!m_dragValid || m_dragTarget || !PreviewServices::startPos) return;
    auto start = PreviewServices::startPos();
    if (!start) return;
    // The name may be that of the start object itself; otherwise it is searched for beneath it.
    // While the result is null, LateUpdate keeps asking.
    m_dragTarget = m_dragTargetName == start->name() ? start->transform() : start->transform()->Find(m_dragTargetName);
}

void UICharacter::OnDrag(engine::PointerEventData& eventData) {
    if (!m_dragTarget || !m_enableDrag) return;
    auto e = m_dragTarget->localEulerAngles();
    // Dragging 10 units to the right at a dragSpeed of 0.5 lowers the yaw by 5 degrees.
    e.y -= eventData.delta.x * dragSpeed;
    m_dragTarget->SetLocalEulerAngles(e);
}

void UICharacter::LateUpdate() {
    if (!initialized()) return;
    // A hidden window's image stays enabled on its snapshot, so it is not bound again here.
    if (m_valid && m_image && !m_image->enabled()) BindCamera();
    if (m_dragValid && !m_dragTarget) ResolveDragTarget();
}

void UICharacter::OnWindowShow() {
    // The live view replaces the frozen frame; keeping it would show a stale frame at the next hide.
    ReleaseSnapshot();
    RebindCamera();
    ReloadDragTarget();
}

void UICharacter::OnWindowHide() {
    if (!m_camera) return;
    // The copy needs the camera's texture, which unbinding may release. Unbinding also blanks the
    // image, so the snapshot is put on it last.
    CreateSnapshot();
    UnbindCamera();
    if (m_image) {
        m_image->renderTexture = m_snapshot;
        m_image->SetEnabled(true);
    }
}

void UICharacter::CreateSnapshot() {
    if (!m_camera || m_snapshot || !m_camera->targetTexture) return;
    const auto res = UIManager::maxResolution();
    // Same size and format arguments as NewSharedTexture, so the copy below is between textures
    // made alike.
    m_snapshot = GetTempRenderTexture(static_cast<int>(res.x), static_cast<int>(res.y), -1, 24, 0, 1, 1,
                                      "TempUIRT_" + std::to_string(GetInstanceID()) + "_Snapshot");
    engine::CopyTexture(m_camera->targetTexture, m_snapshot);
}

void UICharacter::ReleaseSnapshot() {
    if (!m_snapshot) return;
    // A released texture may be handed to someone else: stop showing it.
    if (m_image && m_image->renderTexture == m_snapshot) m_image->renderTexture.reset();
    engine::RenderTexture::ReleaseTemporary(m_snapshot);
    m_snapshot.reset();
}

void UICharacter::OnVedioSettingsChanged() {
    if (!m_camera || !m_image) return;
    auto rt = GetCachedTexture(m_camera);
    // The first preview to get here still shows the cached texture and replaces it. Others on the
    // same camera then find a newer texture in the cache and take it over, so one change does not
    // rebuild it for each preview.
    if (m_image->renderTexture == rt) {
        RemoveCachedTexture(m_camera);
        rt = GetCachedTexture(m_camera);
        m_camera->targetTexture = rt;
    }
    m_image->renderTexture = rt;
    UpdateUVRect();
}

void UICharacter::OnEnable() {
    if (!initialized()) return;
    ReleaseSnapshot();
    RebindCamera();
    ReloadDragTarget();
}

void UICharacter::OnDisable() {
    if (!initialized()) return;
    ReleaseSnapshot();
    UnbindCamera();
}

void UICharacter::OnDestroy() {
    // Goes first because it still needs the image and the saved camera settings.
    UnbindCamera();
    ReleaseSnapshot();
    m_mat.reset();
    m_dragTarget.reset();
    m_image.reset();
    LinkedWindowBehaviour::OnDestroy();
}

void UICharacter::ListReferences() const {
    for (const auto& [id, rt] : m_cachedRTs()) {
        // The count is left blank for a texture that was fetched without any preview having been
        // bound to its camera.
        auto it = m_instanceCount().find(id);
        Logger::LogDetail("RT:{0} Ref Count: {1}", rt->name,
                          it == m_instanceCount().end() ? std::string() : std::to_string(it->second.size()));
    }
    if (m_snapshot) Logger::LogDetail("RT:{0} Ref Count: {1}", m_snapshot->name, 1);
}

}  // namespace ui
