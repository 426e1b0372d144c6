/*
 * Finds the graphics of one canvas under a screen point. The point becomes a ray, which is moved
 * into the space of the caster's own object and carried down the tree by Walker, each child's
 * Place being worked out from its parent's. The walk meets back objects before front ones, so
 * Raycast sorts its hits the other way round, while BackmostHit stops at the first. Casters add
 * themselves to a shared list when enabled and leave it when disabled, and All takes its running
 * casters from there.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlacementWithin.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ICanvasRaycastFilter::~ICanvasRaycastFilter() = default;

namespace {

// Weak references, so being listed keeps no caster alive. The list is in order of enabling, which
// also decides between canvases of equal sorting order when the event system merges their hits.
std::vector<std::weak_ptr<GraphicRaycaster>>& Registered() {
    static std::vector<std::weak_ptr<GraphicRaycaster>> list;
    return list;
}

// Canvas groups of the object alone: the first enabled one that blocks, or that ignores its parents, decides.
std::optional<bool> OwnGroupsLetThrough(const GameObject& object) {
    for (const auto& c : object.components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->enabled()) continue;
        // Tested before ignoreParentGroups, so a group with blocksRaycasts off stops the rays even
        // if it also ignores its parents.
        if (!group->blocksRaycasts) return false;
        if (group->ignoreParentGroups) return true;
    }
    // No verdict: the groups further up decide.
    return std::nullopt;
}

// Canvas groups from the object up: the first that blocks decides, until one ignores its parents.
bool GroupsLetThrough(const GameObject& object) {
    // Needed only for the object where the walk starts. Below it, ChildPlace hands the verdict
    // down instead of climbing again for each node.
    for (auto node = std::const_pointer_cast<GameObject>(object.shared_from_this()); node; node = node->parent())
        if (const auto decided = OwnGroupsLetThrough(*node)) return *decided;
    return true;
}

// A node as the walk comes down to it: the ray in the node's own space (its origin and its origin plus direction),
// its rectangle when it has one, and what the canvas groups from it up say. Each is worked out from the parent's,
// so a node costs the same however deep it lies.
struct Place {
    // Both are points, so both go through the same point transform, and the direction in local
    // space is end minus origin.
    Vector3 origin, end;
    std::optional<Rect> rect;
    bool letThrough = true;
};

Place ChildPlace(const GameObject& child, const Place& parent) {
    Place place;
    const auto transform = child.transform();
    Vector3 position;
    if (const auto* rt = dynamic_cast<const RectTransform*>(transform.get())) {
        // Under a parent without a rectangle the position is worked out against an empty one.
        position = LocalPositionWithin(*rt, parent.rect ? *parent.rect : Rect{});
        place.rect = RectWithin(*rt, parent.rect ? &*parent.rect : nullptr);
    } else if (transform) {
        position = transform->localPosition();
    }
    if (transform) {
        place.origin = ParentToLocalAt(*transform, parent.origin, position);
        place.end = ParentToLocalAt(*transform, parent.end, position);
    }
    // The child's own groups come first and the parent's verdict fills in when they have none.
    // Under a parent that lets nothing through, a child group that blocks and ignores its parents
    // gives true again.
    place.letThrough = OwnGroupsLetThrough(child).value_or(parent.letThrough);
    return place;
}

// One walk over a canvas's tree. The depth counter and the hits are shared by the whole recursion,
// while the Place is passed down separately for each node.
struct Walker {
    Vector2 point;
    const Camera* camera;
    bool line;
    int sortingOrder;
    std::weak_ptr<GraphicRaycaster> module;
    const std::function<bool(const GameObject&)>* skip;  // objects passed over with all below them
    bool firstOnly;                                      // stop at the first hit (the back-most)
    int depth = 0;
    std::vector<RaycastResult> hits;

    // False once the walk is done.
    bool Walk(const GameObject& node, const Place& place, bool top) {
        // The object the walk starts from is never skipped, only those below it.
        if (!top && skip && (*skip)(node)) return true;
        for (const auto& c : node.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic) continue;
            // Counted before the checks, so a graphic that is off or takes no hits still uses up a
            // number. With a panel, a label that takes no hits and a button, the panel is 1 and
            // the button 3.
            ++depth;
            if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget) continue;
            Vector2 local;
            if (!place.rect || !RectTransformUtility::MeetPlane(place.origin, place.end, line, local)) continue;
            const Rect& r = *place.rect;
            // All four edges count as inside.
            if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
            if (!place.letThrough) continue;
            bool valid = true;
            for (const auto& other : node.components()) {
                auto* filter = dynamic_cast<ICanvasRaycastFilter*>(other.get());
                // A single enabled filter on the same object is enough to refuse the hit. Filters
                // get the screen point and the camera, not the local point.
                if (filter && other->isActiveAndEnabled() && !filter->IsRaycastLocationValid(point, camera))
                    valid = false;
            }
            if (valid) {
                hits.push_back(RaycastResult{std::const_pointer_cast<GameObject>(node.shared_from_this()), module,
                                             sortingOrder, depth, point});
                // The false passes up through every level of the recursion and ends the whole
                // walk.
                if (firstOnly) return false;
            }
            // Reached also when a filter refused the hit, since the filters would refuse the
            // object's other graphics too. Graphics after this one on the same object are not
            // counted in depth.
            break;  // one hit per object
        }
        // A child canvas's graphics belong to that canvas and its own caster, not to this one.
        for (const auto& child : node.children())
            if (child->activeSelf() && !child->destroyed() && !child->GetComponent<Canvas>())
                if (!Walk(*child, ChildPlace(*child, place), false)) return false;
        return true;
    }
};

}  // namespace

std::shared_ptr<Camera> GraphicRaycaster::eventCamera() const {
    auto canvas = GetComponent<Canvas>();
    // Null also when there is no canvas or its camera is gone, so callers must take null as a
    // normal answer.
    if (!canvas || canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera.lock();
}

int GraphicRaycaster::sortingOrder() const {
    auto canvas = GetComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

std::vector<RaycastResult> GraphicRaycaster::Hits(Vector2 screenPoint,
                                                  const std::function<bool(const GameObject&)>* skip,
                                                  bool firstOnly) const {
    auto go = gameObject();
    if (!go || !isActiveAndEnabled()) return {};
    const auto camera = eventCamera();
    RectTransformUtility::ScreenRay ray;
    if (!RectTransformUtility::RayThrough(screenPoint, camera.get(), ray)) return {};
    // In a const method shared_from_this gives a pointer to const, but the results hold a plain
    // one, so the const is cast away.
    const std::weak_ptr<GraphicRaycaster> self =
        std::static_pointer_cast<GraphicRaycaster>(std::const_pointer_cast<Component>(shared_from_this()));
    Walker walker{screenPoint, camera.get(), ray.line, sortingOrder(), self, skip, firstOnly, 0, {}};
    Place top;
    if (const auto transform = go->transform()) {
        top.origin = transform->InverseTransformPoint(ray.origin);
        // Transforms a second point on the ray rather than its direction, to fit the Place that
        // ChildPlace steps down from.
        top.end = transform->InverseTransformPoint(ray.origin + ray.direction);
        if (const auto* rt = dynamic_cast<const RectTransform*>(transform.get())) top.rect = rt->rect();
    }
    // Looks above the caster's object as well, so a group on a parent can shut off the whole
    // canvas.
    top.letThrough = GroupsLetThrough(*go);
    walker.Walk(*go, top, true);
    // The move is needed to avoid a copy: hits is a member of walker, and a plain return would not
    // move it.
    return std::move(walker.hits);
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    auto hits = Hits(screenPoint, nullptr, false);
    // Depth grows along the walk, so hits at depths 1, 3 and 4 come out as 4, 3, 1, front first.
    // They are sorted before being appended, which leaves the hits of other casters in out
    // untouched.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    out.insert(out.end(), hits.begin(), hits.end());
}

std::shared_ptr<GameObject> GraphicRaycaster::BackmostHit(Vector2 screenPoint,
                                                          const std::function<bool(const GameObject&)>& skip) const {
    // Parents and earlier siblings are visited first and lie behind what follows, so the first hit
    // is the back-most and the rest of the tree need not be walked.
    auto hits = Hits(screenPoint, &skip, true);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

std::vector<std::shared_ptr<GraphicRaycaster>> GraphicRaycaster::All() {
    std::vector<std::shared_ptr<GraphicRaycaster>> out;
    // The result is a copy that owns its casters, so one that is enabled, disabled or released
    // while the caller loops does not upset the loop.
    for (const auto& w : Registered())
        if (auto r = w.lock(); r && r->isActiveAndEnabled()) out.push_back(std::move(r));
    return out;
}

// Casters that are still enabled drop out as well, and come back only through their next OnEnable.
void GraphicRaycaster::Reset() { Registered().clear(); }

void GraphicRaycaster::OnEnable() {
    auto& list = Registered();
    std::erase_if(list, [](const std::weak_ptr<GraphicRaycaster>& w) { return w.expired(); });
    // There is no check for duplicates: the matching OnDisable has to run before a caster is
    // enabled again, or it is listed twice and its hits are found twice.
    list.push_back(std::static_pointer_cast<GraphicRaycaster>(shared_from_this()));
}

void GraphicRaycaster::OnDisable() {
    std::erase_if(Registered(), [this](const std::weak_ptr<GraphicRaycaster>& w) {
        auto r = w.lock();
        // Removes expired entries along with this one.
        return !r || r.get() == this;
    });
}

}  // namespace engine
