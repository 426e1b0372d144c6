#pragma once
// The awakening star chart: one tree of the awakening module shown in the home scene as a column of layers 12
// units apart, each a ring of points (radius 7) with its last point 3 units above the centre, lines joining every
// point to its prerequisite. Only the focused layer and its two neighbours exist; the player drags up and down to
// move between layers, which snap to the nearest layer when the drag ends.
//
//   auto chart = AwakeHandle::Create(AwakeType::Skill, home->awakeRoot);  // the one chart, focused on the reached layer
//   chart->OnFocusPointChange(id);                                       // after an activation: refocus, redraw
//   AwakeHandle::Destroy();                                              // when the window hides
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/LineRenderer.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "features/growth/AwakeInfo.h"

namespace growth {

class AwakeController;
class AwakeLayerController;
class AwakePageController;

class AwakeHandle : public std::enable_shared_from_this<AwakeHandle> {
public:
    static constexpr float DistanceLayer = 12.0f;
    static constexpr float Radius = 7.0f;
    static constexpr float CentreHeight = 3.0f;
    static constexpr const char* kLayerName = "Awake";
    static constexpr const char* kPointAsset = "awake_point";
    static constexpr const char* kOpenEffect = "eff_xinghun_w_1";
    static constexpr const char* FocusPointChange = "FocusPointChange";

    static std::shared_ptr<AwakeHandle>& current();
    static AwakeType CurrentType;

    // The chart of a tree over root: the existing one refreshed for the same tree, else a new one.
    static std::shared_ptr<AwakeHandle> Create(AwakeType rType, const std::shared_ptr<engine::GameObject>& root);
    static void Destroy();

    std::map<int32_t, std::shared_ptr<AwakeLayerController>> Points;
    std::shared_ptr<AwakePageController> controller;
    int32_t LoadState = 0;

    int32_t FocusLayer() const { return focusLayer; }
    // Ignored when equal, or when the focus is 1 or more and the new value is more than one layer away.
    void FocusLayer(int32_t value);
    std::shared_ptr<AwakeController> GetAwakeController(int32_t layer, int32_t index) const;
    void Refresh(std::function<void()> onSuccess);
    void Watch(bool smooth);
    // The event "FocusPointChange": 0.3 s later, refocus after the activated point and redraw it and its successors.
    void OnFocusPointChange(int32_t id);
    const std::shared_ptr<engine::GameObject>& root() const { return m_root; }

private:
    void Start();
    void LoadLayer(int32_t layer, std::function<void()> done);
    void BuildLayer(int32_t layer, const std::vector<std::shared_ptr<AwakeInfo>>& infos);
    void FocusChanged(int32_t id);

    std::shared_ptr<engine::GameObject> m_root;
    int32_t focusLayer = 0;
    int32_t m_generation = 0;  // a dropped chart's pending loads do nothing
};

class AwakeLayerController : public engine::Component {
    ENGINE_COMPONENT(AwakeLayerController)
public:
    AwakeLayerController() = default;
    AwakeLayerController(const AwakeLayerController& o) : engine::Component(o) {}

    int32_t layer = 0;
    std::vector<std::shared_ptr<AwakeController>> Points;
    float angle = 0.0f;  // radians between ring points
    std::weak_ptr<AwakeController> current;

    std::shared_ptr<AwakeController> GetAwakeController(int32_t index) const;
    // Ring points at (sin a, 0, cos a) x Radius in index order, the last point above the centre.
    void Layout();
    // Turns the layer so that the point (or, when it leads nowhere, its prerequisite) faces the camera.
    void Watch(const AwakeController& point);
};

class AwakeController : public engine::Component {
    ENGINE_COMPONENT(AwakeController)
public:
    AwakeController() = default;
    AwakeController(const AwakeController& o) : engine::Component(o) {}

    engine::AnimationCurve curve;
    std::shared_ptr<AwakeInfo> info;
    std::weak_ptr<AwakeLayerController> layerController;
    std::weak_ptr<AwakePageController> pageController;
    std::shared_ptr<engine::LineRenderer> lineAnim, lineRenderer;
    std::weak_ptr<AwakeController> prev;
    std::shared_ptr<engine::GameObject> effect, specialEffect;
    int32_t state = 1;
    bool isPlaying = false;
    float timer = 0.0f;

    void Init(const std::shared_ptr<AwakeInfo>& rInfo) { info = rInfo; }
    void PlayLineAnim() {
        isPlaying = true;
        timer = 0.0f;
    }
    void DrawLines();
    void RefreshState();
    // A click: the toast for a point above the player's level, else the detail panel's event.
    void OnClick();
    std::shared_ptr<engine::Text> Label() const;

    void Start() override;
    void LateUpdate() override;

private:
    void SetEffect(std::shared_ptr<engine::GameObject>& slot, const std::string& asset);
};

class AwakePageController : public engine::Component,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
    ENGINE_COMPONENT(AwakePageController)
public:
    AwakePageController() = default;
    AwakePageController(const AwakePageController& o) : engine::Component(o) {}

    std::shared_ptr<engine::Transform> dragger;
    engine::Vector3 targetPos;
    bool isDraging = false;
    std::optional<engine::AnimationCurve> curve;
    engine::Vector2 range{0, 0};
    float smoothTime = 0.3f;
    float dragSpeed = 0.02f;
    float threshold = 0.3f;
    float timer = 0.0f;
    std::weak_ptr<AwakeHandle> Handle;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnEnable() override { isDraging = false; }
    void Update() override;
    std::shared_ptr<engine::Transform> Dragger();
};

}  // namespace growth
