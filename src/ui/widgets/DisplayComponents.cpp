/*
 * Four independent components. The random event goes from Execute, through an optional delay, to
 * one draw shared by three events. The container reapplies its children's visibility whenever its
 * path changes. The plane override records its original placement in Start and derives every later
 * move from that, so repeated changes don't add up. The board turns to its camera on each update.
 */
#include "ui/widgets/DisplayComponents.h"

#include <algorithm>
#include <cmath>

#include "core/text/Format.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "ui/UIManager.h"

namespace ui {

void UIRandomEvent::OnEnable() {
    if (autoStart && (m_firstEnable || !oneShot)) Execute();
    // Cleared even when autoStart is off, so a one-shot enabled once that way won't draw on a
    // later enable.
    m_firstEnable = false;
}

void UIRandomEvent::Cancel() {
    if (m_execute.running()) m_execute.Stop();
    m_execute = {};
}

void UIRandomEvent::Execute() {
    Cancel();
    if (delay <= 0.0f) {
        ExecuteImmediately();
        return;
    }
    m_execute = StartRoutine(DelayedDraw(delay), "UIRandomEvent");
}

engine::Routine UIRandomEvent::DelayedDraw(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The handle is dropped first because ExecuteImmediately calls Cancel, which would otherwise
    // stop the routine that is running it.
    m_execute = {};
    ExecuteImmediately();
}

void UIRandomEvent::ExecuteImmediately() {
    Cancel();
    const float r = GenerateRandom();
    // Truncation is towards zero: 2.9 is raised as 2 and -2.9 as -2, while the other two events
    // carry the full value.
    m_onEventInt.Invoke(static_cast<int32_t>(std::trunc(r)));
    m_onEventFloat.Invoke(r);
    m_onEventString.Invoke(util::FormatFunctions::ToText(util::FormatArg(r)));
}

float UIRandomEvent::GenerateRandom() const {
    if (isInteger) {
        // The bounds may be given in either order. A min of 5.8 and a max of 1.2 become 1 and 5,
        // and the draw is 1 to 4 because the upper bound is excluded.
        const auto lo = static_cast<int32_t>(std::trunc(std::min(min, max)));
        const auto hi = static_cast<int32_t>(std::trunc(std::max(min, max)));
        return static_cast<float>(engine::Random::Range(lo, hi));
    }
    return engine::Random::Range(min, max);
}

void UISingleContainer::ReadAlwaysVisible(UISingleContainer& c, engine::TemplateFields& fields,
                                          const std::string& name) {
    c.alwaysVisible = fields.List(name);
}

void UISingleContainer::currentVisible(const std::string& path) {
    if (path == m_currentVisible) return;
    m_currentVisible = path;
    UpdateVisible();
}

void UISingleContainer::SetCurrentFromNodeName(const std::shared_ptr<engine::GameObject>& node) {
    if (node) currentVisible(node->name());
}

void UISingleContainer::UpdateVisible() {
    auto go = gameObject();
    if (!go) return;
    const auto children = go->children();  // activation may run code that changes the tree
    for (const auto& child : children) {
        const bool keep = std::find(alwaysVisible.begin(), alwaysVisible.end(), child->name()) != alwaysVisible.end();
        // A target that is already showing is switched off here too, unless it is listed, and on
        // again after the loop.
        child->SetActive(keep);
    }
    // Only the named node itself; the nodes between it and the container keep their state.
    if (auto target = go->Find(m_currentVisible); target && target != go) target->SetActive(true);
}

void UIOverridePlaneDistance::Start() {
    auto go = gameObject();
    auto rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    rectTransform = rt;
    m_canvas = UIManager::canvas();
    if (rt) {
        m_oap = rt->anchoredPosition3D();
        m_olp = rt->localPosition();
        m_ols = rt->localScale();
    }
    if (auto camera = UIManager::worldCamera()) m_ofv = camera->fieldOfView;
}

void UIOverridePlaneDistance::Update() {
    auto camera = UIManager::worldCamera();
    auto rt = rectTransform.lock();
    auto canvas = m_canvas.lock();
    if (!camera || !rt || camera->orthographic) return;
    // Work is done only when the field of view or the wanted distance has changed since the last
    // pass.
    if (camera->fieldOfView == m_ofv && m_npd == m_opd) return;
    m_npd = m_opd;
    m_ofv = camera->fieldOfView;

    const auto cameraTransform = camera->transform();
    if (!cameraTransform) return;
    const auto parent = rt->parent();
    const engine::Vector3 p0 = parent ? parent->TransformPoint(m_olp) : m_olp;
    const engine::Vector3 origin = cameraTransform->position();
    const engine::Vector3 d = (p0 - origin).normalized();
    // This is the cosine between the view direction and the ray to the element. Dividing the depth
    // by it gives the length along the ray: at 60 degrees it is 0.5, so a depth of 5 needs 10
    // units. At zero the ray never reaches the plane.
    const float along = engine::Vector3::Dot(cameraTransform->forward(), d);
    if (along == 0.0f) return;
    const engine::Vector3 p = origin + d * (m_npd / along);
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(p) : p;
    // The shift is measured in local space and added to the original anchored position, as the two
    // differ by the anchor offset.
    rt->SetAnchoredPosition3D(local - m_olp + m_oap);
    const float planeDistance = canvas ? canvas->planeDistance : 0.0f;
    // Scaling with distance keeps the apparent size: moving from a plane at 10 to 5 halves the
    // scale.
    if (planeDistance != 0.0f) rt->SetLocalScale(m_ols * m_npd / planeDistance);
}

void Board::Update() {
    auto cam = camera.lock();
    auto self = transform();
    if (!cam || !self) return;
    auto camTransform = cam->transform();
    if (!camTransform) return;
    // LookAt replaces the whole rotation, so the half turn below doesn't build up over frames.
    self->LookAt(camTransform->position(), engine::Vector3::up());
    self->Rotate(engine::Vector3{0.0f, 180.0f, 0.0f}, engine::Space::Self);
}

}  // namespace ui
