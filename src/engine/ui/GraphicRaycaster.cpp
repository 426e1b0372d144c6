#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ICanvasRaycastFilter::~ICanvasRaycastFilter() = default;

namespace {

std::vector<std::weak_ptr<GraphicRaycaster>>& Registered() {
    static std::vector<std::weak_ptr<GraphicRaycaster>> list;
    return list;
}

// Canvas groups from the object up: the first that blocks decides, until one ignores its parents.
bool GroupsLetThrough(const GameObject& object) {
    for (auto node = std::const_pointer_cast<GameObject>(object.shared_from_this()); node; node = node->parent()) {
        for (const auto& group : node->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->blocksRaycasts) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

void Walk(const GameObject& node, Vector2 point, const Camera* camera, int sortingOrder,
          const std::weak_ptr<GraphicRaycaster>& module, int& depth, std::vector<RaycastResult>& hits) {
    if (!node.activeInHierarchy()) return;
    for (const auto& graphic : node.GetComponents<Graphic>()) {
        ++depth;
        if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget) continue;
        auto rect = node.GetComponent<RectTransform>();
        Vector2 local;
        if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, point, camera, local)) continue;
        const Rect r = rect->rect();
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
        if (!GroupsLetThrough(node)) continue;
        bool valid = true;
        for (const auto& c : node.GetComponents<Component>()) {
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (filter && c->isActiveAndEnabled() && !filter->IsRaycastLocationValid(point, camera)) valid = false;
        }
        if (valid)
            hits.push_back(RaycastResult{std::const_pointer_cast<GameObject>(node.shared_from_this()), module,
                                         sortingOrder, depth, point});
        break;  // one hit per object
    }
    // A child canvas's graphics belong to that canvas and its own caster, not to this one.
    for (const auto& child : node.children())
        if (!child->GetComponent<Canvas>()) Walk(*child, point, camera, sortingOrder, module, depth, hits);
}

}  // namespace

std::shared_ptr<Camera> GraphicRaycaster::eventCamera() const {
    auto canvas = GetComponent<Canvas>();
    if (!canvas || canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera.lock();
}

int GraphicRaycaster::sortingOrder() const {
    auto canvas = GetComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    auto go = gameObject();
    if (!go || !isActiveAndEnabled()) return;
    const auto camera = eventCamera();
    std::vector<RaycastResult> hits;
    int depth = 0;
    const std::weak_ptr<GraphicRaycaster> self =
        std::static_pointer_cast<GraphicRaycaster>(std::const_pointer_cast<Component>(shared_from_this()));
    Walk(*go, screenPoint, camera.get(), sortingOrder(), self, depth, hits);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    out.insert(out.end(), hits.begin(), hits.end());
}

std::vector<std::shared_ptr<GraphicRaycaster>> GraphicRaycaster::All() {
    std::vector<std::shared_ptr<GraphicRaycaster>> out;
    for (const auto& w : Registered())
        if (auto r = w.lock(); r && r->isActiveAndEnabled()) out.push_back(std::move(r));
    return out;
}

void GraphicRaycaster::Reset() { Registered().clear(); }

void GraphicRaycaster::OnEnable() {
    auto& list = Registered();
    std::erase_if(list, [](const std::weak_ptr<GraphicRaycaster>& w) { return w.expired(); });
    list.push_back(std::static_pointer_cast<GraphicRaycaster>(shared_from_this()));
}

void GraphicRaycaster::OnDisable() {
    std::erase_if(Registered(), [this](const std::weak_ptr<GraphicRaycaster>& w) {
        auto r = w.lock();
        return !r || r.get() == this;
    });
}

}  // namespace engine
