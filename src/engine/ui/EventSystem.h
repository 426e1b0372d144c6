#pragma once
// The UI event system: an event system component that runs its current input module once a frame, and the
// pointer input module that turns the frame's touches (or the left mouse button) into pointer events, and the
// mouse wheel into scroll events on the object under the mouse.
//
// The object under a screen point is the event system's hitTest when one is set (tests and the client may set
// it), else the front hit of RaycastAll over the running ray casters (GraphicRaycaster.h).
//
// Selection: one selected object; SetSelectedGameObject delivers Deselect to the old one and Select to the new one,
// and the input module delivers UpdateSelected to it once a frame. A press selects the nearest select handler
// under the pointer (or nothing).
#include <functional>
#include <map>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

class BaseInputModule;

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o) : Component(o) { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("hitTest", &EventSystem::hitTest, kNotInTemplate);
    }

    // The most recently enabled event system that is still running.
    static std::shared_ptr<EventSystem> current();
    // The first enabled input module on this object.
    std::shared_ptr<BaseInputModule> currentInputModule() const;

    std::function<std::shared_ptr<GameObject>(Vector2 screenPosition)> hitTest;
    std::shared_ptr<GameObject> HitAt(Vector2 screenPosition) const;
    // Every UI object under the point, front first (out is cleared first).
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out) const;

    std::shared_ptr<GameObject> currentSelectedGameObject() const { return selected_.lock(); }
    bool alreadySelecting() const { return selecting_; }
    // Ignored (logged) while a selection change is being delivered.
    void SetSelectedGameObject(const std::shared_ptr<GameObject>& selected);

    void OnEnable() override;
    void Update() override;

private:
    std::weak_ptr<GameObject> selected_;
    bool selecting_ = false;
};

class BaseInputModule : public Component {
public:
    // Set: new presses are ignored (releases, moves and drags under way go on).
    bool disableDownEvent = false;
    std::shared_ptr<EventSystem> eventSystem() const { return GetComponent<EventSystem>(); }
    virtual void Process() = 0;

protected:
    BaseInputModule() = default;
    BaseInputModule(const BaseInputModule& o) : Component(o) { CopyOwnFields(*this, o); }

public:
    template <class V>
    static void Fields(V& v) {
        v("disableDownEvent", &BaseInputModule::disableDownEvent, kNotInTemplate);
    }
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
