#pragma once
// The UI event system: an event system component that runs its current input module once a frame, and the
// pointer input module that turns the frame's touches (or the left mouse button) into pointer events, and the
// mouse wheel into scroll events on the object under the mouse.
//
// Nothing is ray cast: the event system's hitTest names the object under a screen point (tests and the client
// set it); without one nothing is under any pointer.
#include <functional>
#include <map>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventExecutor.h"

namespace engine {

class BaseInputModule;

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o) : Component(o), hitTest(o.hitTest) {}

    // The most recently enabled event system that is still running.
    static std::shared_ptr<EventSystem> current();
    // The first enabled input module on this object.
    std::shared_ptr<BaseInputModule> currentInputModule() const;

    std::function<std::shared_ptr<GameObject>(Vector2 screenPosition)> hitTest;
    std::shared_ptr<GameObject> HitAt(Vector2 screenPosition) const { return hitTest ? hitTest(screenPosition) : nullptr; }

    void OnEnable() override;
    void Update() override;
};

class BaseInputModule : public Component {
public:
    // Set: new presses are ignored (releases, moves and drags under way go on).
    bool disableDownEvent = false;
    std::shared_ptr<EventSystem> eventSystem() const { return GetComponent<EventSystem>(); }
    virtual void Process() = 0;

protected:
    BaseInputModule() = default;
    BaseInputModule(const BaseInputModule& o) : Component(o), disableDownEvent(o.disableDownEvent) {}
};

class PointerInputModule : public BaseInputModule {
    ENGINE_COMPONENT(PointerInputModule)
public:
    PointerInputModule() = default;
    PointerInputModule(const PointerInputModule& o) : BaseInputModule(o) {}

    static constexpr int kMousePointer = -1;
    void Process() override;
    // The pointer's state, null when it is not tracked.
    const PointerEventData* Pointer(int pointerId) const;

private:
    void ProcessPointer(PointerEventData& data, bool pressed, bool released, Vector2 position);
    void ProcessPress(PointerEventData& data, const std::shared_ptr<GameObject>& hit);
    void ProcessRelease(PointerEventData& data, const std::shared_ptr<GameObject>& hit);
    void ProcessHover(PointerEventData& data, const std::shared_ptr<GameObject>& hit);
    void ProcessDrag(PointerEventData& data);

    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
