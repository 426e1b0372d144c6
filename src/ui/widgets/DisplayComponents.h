#pragma once
// Small display components that give an object a behaviour without code of its own: a delayed random number
// raised through three events, a container that shows one child by name, an element moved to another depth in
// front of the interface camera without changing its place and size on the screen, and a label that faces a
// camera.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class GameObject;
class TemplateFields;
}  // namespace engine

namespace ui {

class UIRandomEvent : public engine::Component {
    ENGINE_COMPONENT(UIRandomEvent)
public:
    using RandomEventInt = engine::UIEvent<int32_t>;
    using RandomEventFloat = engine::UIEvent<float>;
    using RandomEventString = engine::UIEvent<const std::string&>;

    UIRandomEvent() = default;
    UIRandomEvent(const UIRandomEvent& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("min", &UIRandomEvent::min);
        v("max", &UIRandomEvent::max);
        v("autoStart", &UIRandomEvent::autoStart);
        v("oneShot", &UIRandomEvent::oneShot);
        v("isInteger", &UIRandomEvent::isInteger);
        v("delay", &UIRandomEvent::delay);
    }

    float min = 0.0f;
    float max = 1.0f;
    bool autoStart = true;
    bool oneShot = false;
    bool isInteger = true;
    float delay = 5.0f;  // seconds of game time before the draw

    RandomEventInt& onEventInt() { return m_onEventInt; }
    RandomEventFloat& onEventFloat() { return m_onEventFloat; }
    RandomEventString& onEventString() { return m_onEventString; }
    bool pending() const { return m_execute.running(); }

    // Cancels a pending draw and starts a delayed one (at once when delay <= 0).
    void Execute();
    // Cancels a pending draw and draws now: the integer (truncated), the float, then its text.
    void ExecuteImmediately();
    // Integer: [trunc(lo), trunc(hi)) of the ordered bounds; else a float in [min, max].
    float GenerateRandom() const;

    void OnEnable() override;

private:
    engine::Routine DelayedDraw(float seconds);
    void Cancel();

    RandomEventInt m_onEventInt;
    RandomEventFloat m_onEventFloat;
    RandomEventString m_onEventString;
    engine::RoutineHandle m_execute;
    bool m_firstEnable = true;
};

class UISingleContainer : public engine::Component {
    ENGINE_COMPONENT(UISingleContainer)
public:
    UISingleContainer() = default;
    UISingleContainer(const UISingleContainer& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("alwaysVisible", &UISingleContainer::alwaysVisible, engine::ReadWith(&ReadAlwaysVisible));
        v("currentVisible", &UISingleContainer::m_currentVisible,
          [](UISingleContainer& c, std::string path) { c.currentVisible(path); });
    }
    // A template names the always visible children one value each.
    static void ReadAlwaysVisible(UISingleContainer& c, engine::TemplateFields& fields, const std::string& name);

    std::vector<std::string> alwaysVisible;  // names of direct children always shown

    const std::string& currentVisible() const { return m_currentVisible; }
    // A different value is stored and applied; the same value does nothing.
    void currentVisible(const std::string& path);
    void UpdateVisible();
    void UpdateVisible(const std::string& visibleTarget) { currentVisible(visibleTarget); }
    void SetCurrentFromNodeName(const std::shared_ptr<engine::GameObject>& node);

    void Awake() override { UpdateVisible(); }

private:
    std::string m_currentVisible;
};

class UIOverridePlaneDistance : public engine::Component {
    ENGINE_COMPONENT(UIOverridePlaneDistance)
public:
    UIOverridePlaneDistance() = default;
    UIOverridePlaneDistance(const UIOverridePlaneDistance& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("m_opd", &UIOverridePlaneDistance::m_opd);
        v("m_npd", &UIOverridePlaneDistance::m_npd, engine::kNotInTemplate);
    }

    engine::Vector3 m_oap;
    engine::Vector3 m_olp;
    engine::Vector3 m_ols;
    float m_ofv = 60.0f;
    float m_opd = 5.0f;  // the wanted distance from the interface camera
    std::weak_ptr<engine::Canvas> m_canvas;
    float m_npd = 5.0f;
    std::weak_ptr<engine::RectTransform> rectTransform;

    void Start() override;
    void Update() override;
};

class Board : public engine::Component {
    ENGINE_COMPONENT(Board)
public:
    Board() = default;
    Board(const Board&) = default;

    std::weak_ptr<engine::Camera> camera;

    // Looks at the camera with the world up, then turns half round so the readable side faces it.
    void Update() override;
};

}  // namespace ui
