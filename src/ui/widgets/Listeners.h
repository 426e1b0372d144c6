#pragma once
// Pointer, press and key listeners that windows put on UI objects:
//   EventTriggerListener  the toolkit's pointer, drag and selection events as plain callbacks, plus a long press
//                         (onPress every frame once the pointer has been down for the tunables' downTime)
//   OnPointTrigger        pointer down and up only
//   UIPressButton         a hold detector: onPressed(true) after pressDelay seconds held, onPressed(false) when the
//                         hold ends by release or by leaving the button
//   PassEvent             a press on an overlay also reaches the first object under it
//   UIInputListener       keys as events while its object is the selected UI object
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/EventExecutor.h"
#include "util/UiStandIns.h"

namespace ui {

class EventTriggerListener : public engine::EventTrigger {
    ENGINE_COMPONENT(EventTriggerListener)
public:
    using VoidDelegate = std::function<void(const std::shared_ptr<engine::GameObject>&)>;
    using EventDelegate = std::function<void(engine::PointerEventData&)>;

    EventTriggerListener() = default;
    EventTriggerListener(const EventTriggerListener& o) : EventTrigger(o) {}

    // The object's listener, added when missing.
    static std::shared_ptr<EventTriggerListener> Get(const std::shared_ptr<engine::GameObject>& go);

    VoidDelegate onClick, onPress, onDrop, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;
    EventDelegate onPressBegin, onPressEnd, onPressMove;
    bool pointerDown = false;  // set by a press, never cleared
    bool pointerUp = false;    // cleared by a press, set by the release
    float pressTime = 0.0f;    // seconds held since the last press

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnDrop(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnUpdateSelected(engine::BaseEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

    void Update() override;

private:
    void Call(const VoidDelegate& fn) const;
};

class OnPointTrigger : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_COMPONENT(OnPointTrigger)
public:
    using VoidDelegate = std::function<void(const std::shared_ptr<engine::GameObject>&)>;
    OnPointTrigger() = default;
    OnPointTrigger(const OnPointTrigger& o)
        : Component(o), engine::IPointerDownHandler(), engine::IPointerUpHandler() {}

    static std::shared_ptr<OnPointTrigger> Get(const std::shared_ptr<engine::GameObject>& go);

    VoidDelegate onPointDown, onPointUp;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

// It takes enter events too, so that the event system delivers the pointer's leaving to it.
class UIPressButton : public util::PressButtonBase,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerExitHandler {
    ENGINE_COMPONENT(UIPressButton)
public:
    UIPressButton() = default;
    UIPressButton(const UIPressButton& o)
        : PressButtonBase(o), engine::IPointerEnterHandler(), engine::IPointerDownHandler(),
          engine::IPointerUpHandler(), engine::IPointerExitHandler() {}

    bool pointerDown() const { return m_pointerDown; }
    void OnPointerEnter(engine::PointerEventData&) override {}
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData&) override { Release(); }
    void OnPointerExit(engine::PointerEventData&) override { Release(); }

private:
    engine::Routine WaitForHold(float delay);
    void Release();
};

class PassEvent : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerClickHandler {
    ENGINE_COMPONENT(PassEvent)
public:
    PassEvent() = default;
    PassEvent(const PassEvent& o)
        : Component(o), engine::IPointerDownHandler(), engine::IPointerUpHandler(), engine::IPointerClickHandler() {}

    const std::function<void()>& OnClick() const { return m_onClick; }
    void OnClick(std::function<void()> fn) { m_onClick = std::move(fn); }

    void OnPointerDown(engine::PointerEventData& e) override { Pass(e, engine::EventInterfaceTypes::PointerDown); }
    void OnPointerUp(engine::PointerEventData& e) override { Pass(e, engine::EventInterfaceTypes::PointerUp); }
    void OnPointerClick(engine::PointerEventData& e) override;
    // Executes the kind on the first object under the pointer other than the one hit; false when there is none.
    bool Pass(engine::PointerEventData& e, engine::EventInterfaceTypes kind) const;

private:
    std::function<void()> m_onClick;
};

class UIInputListener : public util::InputListenerBase, public engine::ISelectHandler, public engine::IDeselectHandler {
    ENGINE_COMPONENT(UIInputListener)
public:
    UIInputListener() = default;
    UIInputListener(const UIInputListener& o)
        : InputListenerBase(o), engine::ISelectHandler(), engine::IDeselectHandler() {}

    void Start() override;
    void OnSelect(engine::BaseEventData&) override { m_focused = true; }
    void OnDeselect(engine::BaseEventData&) override { m_focused = false; }
    void LateUpdate() override;
    void OnDestroy() override { m_keyEvent.RemoveAllListener(); }
};

}  // namespace ui
