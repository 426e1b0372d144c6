#pragma once
// UI ray casting: which graphics lie under a screen point, front to back.
//
// The ray caster of a canvas: while it is disabled (or its object inactive) the graphics of its canvas take no
// pointer input; windows switch theirs off while they animate. A canvas's graphics are those below it down to the
// next nested canvas, which answers through its own caster. A GraphicRaycaster tests them (active, enabled, raycastTarget set, the point
// inside their rectangle as the canvas's camera sees it, no canvas group above that blocks raycasts, every raycast
// filter on their object agreeing). The event
// system's RaycastAll gathers every running ray caster; the front comes first: a higher canvas sorting order, then
// what is drawn later (later in the tree's pre-order).
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class GameObject;
class GraphicRaycaster;

struct RaycastResult {
    std::shared_ptr<GameObject> gameObject;
    std::weak_ptr<GraphicRaycaster> module;
    int sortingOrder = 0;
    int depth = 0;  // draw order within its canvas: higher is in front
    Vector2 screenPosition;
};

// A component that narrows where its object counts as hit (a shaped image, say).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter();
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;
};

class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster)
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;

    // The camera the canvas is seen through; none for an overlay canvas.
    std::shared_ptr<Camera> eventCamera() const;
    int sortingOrder() const;
    // Appends this canvas's hits at the point, front first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // The back-most of this canvas's hits at the point (the first drawn), passing over each object below the
    // caster's own that `skip` names, with everything under it; null when nothing is hit. It stops at that hit.
    std::shared_ptr<GameObject> BackmostHit(Vector2 screenPoint,
                                            const std::function<bool(const GameObject&)>& skip) const;

    // Every running ray caster, in enabling order.
    static std::vector<std::shared_ptr<GraphicRaycaster>> All();
    static void Reset();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The hits in drawing order (back first), down the tree once; only the first with firstOnly.
    std::vector<RaycastResult> Hits(Vector2 screenPoint, const std::function<bool(const GameObject&)>* skip,
                                    bool firstOnly) const;
};

}  // namespace engine
