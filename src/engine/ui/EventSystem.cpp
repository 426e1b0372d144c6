/*
 * Runs UI input once a frame: the event system hands its Update to the first enabled input module
 * on its object, and the pointer module turns touches or the left mouse button into press, hover,
 * drag, release and click events. For each pointer the object under it is found first, then a
 * press is handled, then either the release or the hover and the drag. What has to last between
 * frames, such as the press target, the drag target and the hovered object, lives in one
 * PointerEventData per pointer id. Handlers run in the middle of these steps, so the order in
 * which fields are set and events go out matters.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Console.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Only a weak reference is held, so this never keeps a destroyed event system alive. The static
// inside the function is built on first use and so does not depend on the start-up order of other
// source files.
std::weak_ptr<EventSystem>& Current() {
    static std::weak_ptr<EventSystem> current;
    return current;
}
}  // namespace

std::shared_ptr<EventSystem> EventSystem::current() {
    auto c = Current().lock();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

void EventSystem::OnEnable() { Current() = std::static_pointer_cast<EventSystem>(shared_from_this()); }

std::shared_ptr<BaseInputModule> EventSystem::currentInputModule() const {
    auto go = gameObject();
    if (!go) return nullptr;
    for (const auto& m : go->GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) return m;
    return nullptr;
}

std::shared_ptr<GameObject> EventSystem::HitAt(Vector2 screenPosition) const {
    // A hitTest that is set replaces the ray casters completely: its null means nothing is under
    // the point and is not followed by a ray cast.
    if (hitTest) return hitTest(screenPosition);
    std::vector<RaycastResult> hits;
    RaycastAll(screenPosition, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out) const {
    out.clear();
    for (const auto& raycaster : GraphicRaycaster::All()) raycaster->Raycast(screenPosition, out);
    // The sort must be stable, since only canvases are compared here. With hits a2, a1 from a
    // canvas of order 0 and b1 from one of order 5, the result is b1, a2, a1, and a2 stays in
    // front of a1.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortingOrder > b.sortingOrder;  // each caster's hits are front first already
    });
}

void EventSystem::SetSelectedGameObject(const std::shared_ptr<GameObject>& selected) {
    // Deselect and Select handlers run inside this method and may call it again. The flag turns
    // such a nested call away, so one change is finished before another begins.
    if (selecting_) {
        Console::Error("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
                       " while already selecting an object.");
        return;
    }
    // A selected object that has been destroyed locks to null here, so it gets no Deselect, and
    // selecting nothing is then no change.
    auto old = selected_.lock();
    if (old == selected) return;
    selecting_ = true;
    BaseEventData data;
    if (old && Live(old)) EventExecutor::Execute(old, data, EventInterfaceTypes::Deselect);
    // Stored between the two events: a Deselect handler still sees the old object as selected, a
    // Select handler already sees the new one.
    selected_ = selected;
    if (selected) EventExecutor::Execute(selected, data, EventInterfaceTypes::Select);
    selecting_ = false;
}

void EventSystem::Update() {
    if (auto m = currentInputModule()) m->Process();
}

// The returned pointer stays good while the entry exists, because std::map does not move its
// entries. A touch's entry goes in the same Process call that sees it released, so do not keep the
// pointer across frames.
const PointerEventData* PointerInputModule::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void PointerInputModule::Process() {
    const auto& input = InputState::Current();
    if (auto es = eventSystem()) {
        // Comes before the pointers are handled, so UpdateSelected reaches the object that was
        // selected before this frame's presses.
        if (auto selected = es->currentSelectedGameObject(); selected && Live(selected)) {
            BaseEventData data;
            EventExecutor::Execute(selected, data, EventInterfaceTypes::UpdateSelected);
        }
    }
    // While a finger is down the mouse is left alone for the whole frame, so one touch cannot act
    // as two pointers.
    if (input.touchCount() > 0) {
        for (const auto& touch : input.touches()) {
            // Creates the entry when the finger is new. Its first delta is then measured from no
            // real earlier position; ProcessPress clears it, and without a press there is no drag
            // target to receive it.
            auto& data = pointers_[touch.fingerId];
            data.pointerId = touch.fingerId;
            const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            ProcessPointer(data, touch.phase == TouchPhase::Began, released, touch.position);
            // Erased only after the release events have used it. A later touch with the same
            // finger id starts from fresh state, while the mouse entry is kept for good.
            if (released) pointers_.erase(touch.fingerId);
        }
        return;
    }
    auto& data = pointers_[kMousePointer];
    data.pointerId = kMousePointer;
    const Vector3 m = input.mousePosition();
    ProcessPointer(data, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0), {m.x, m.y});
    const Vector2 wheel = input.mouseScrollDelta();
    if (wheel.x != 0.0f || wheel.y != 0.0f) {
        auto es = eventSystem();
        // Set only while the Scroll event is delivered and cleared right after, so later events
        // that share this record do not carry an old wheel movement.
        data.scrollDelta = wheel;
        EventExecutor::ExecuteHierarchy(es ? es->HitAt(data.position) : nullptr, data, EventInterfaceTypes::Scroll);
        data.scrollDelta = {};
    }
}

void PointerInputModule::ProcessPointer(PointerEventData& data, bool pressed, bool released, Vector2 position) {
    // Must be worked out before the position is overwritten: going from (10, 10) to (13, 6) gives
    // a delta of (3, -4).
    data.delta = {position.x - data.position.x, position.y - data.position.y};
    data.position = position;
    auto es = eventSystem();
    const auto hit = es ? es->HitAt(position) : nullptr;
    data.pointerCurrentRaycast = hit;
    // A press while new presses are locked is skipped whole: no press target, no potential drag, no click.
    if (pressed && !disableDownEvent) ProcessPress(data, hit);
    // A press and a release in the same frame both run, in that order. The release frame sends no
    // Drag, even if the pointer moved, and ProcessRelease brings the hover up to date itself.
    if (released) {
        ProcessRelease(data, hit);
        return;
    }
    ProcessHover(data, hit);
    ProcessDrag(data);
}

void PointerInputModule::ProcessPress(PointerEventData& data, const std::shared_ptr<GameObject>& hit) {
    data.eligibleForClick = true;
    // ProcessDrag runs later in the same call and needs a nonzero delta, so clearing it here keeps
    // a drag from starting in the frame of the press.
    data.delta = {};
    data.dragging = false;
    data.used = false;
    data.pressPosition = data.position;
    // Hover goes first so that an object gets PointerEnter before PointerDown.
    ProcessHover(data, hit);
    if (auto es = eventSystem())
        es->SetSelectedGameObject(EventExecutor::GetEventHandler(hit, EventInterfaceTypes::Select));
    auto pressed = EventExecutor::ExecuteHierarchy(hit, data, EventInterfaceTypes::PointerDown);
    // When nothing takes PointerDown, the nearest click handler becomes the press target, so an
    // object that handles only clicks can still be clicked.
    if (!pressed) pressed = EventExecutor::GetEventHandler(hit, EventInterfaceTypes::PointerClick);
    data.clickCount = pressed && pressed == data.pointerPress ? data.clickCount + 1 : 1;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = EventExecutor::GetEventHandler(hit, EventInterfaceTypes::Drag);
    if (data.pointerDrag) EventExecutor::Execute(data.pointerDrag, data, EventInterfaceTypes::InitializePotentialDrag);
}

void PointerInputModule::ProcessRelease(PointerEventData& data, const std::shared_ptr<GameObject>& hit) {
    if (data.pointerPress) EventExecutor::Execute(data.pointerPress, data, EventInterfaceTypes::PointerUp);
    // A click needs the release to be over the same handler that holds the press. Pressing A and
    // letting go over B sends PointerUp to A and no click to either.
    const auto clickHandler = EventExecutor::GetEventHandler(hit, EventInterfaceTypes::PointerClick);
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick)
        EventExecutor::Execute(data.pointerPress, data, EventInterfaceTypes::PointerClick);
    else if (data.pointerDrag && data.dragging) EventExecutor::ExecuteHierarchy(hit, data, EventInterfaceTypes::Drop);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // EndDrag comes after Drop, and the drag fields are cleared only below, so handlers of both
    // events can still read which object was dragged.
    if (data.pointerDrag && data.dragging) EventExecutor::Execute(data.pointerDrag, data, EventInterfaceTypes::EndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
    ProcessHover(data, hit);
}

void PointerInputModule::ProcessHover(PointerEventData& data, const std::shared_ptr<GameObject>& hit) {
    // Compares the nearest enter handler, not the raw hit: moving between two children of one
    // handler changes nothing and sends no events.
    const auto entered = EventExecutor::GetEventHandler(hit, EventInterfaceTypes::PointerEnter);
    if (entered == data.pointerEnter) return;
    if (data.pointerEnter) EventExecutor::ExecuteHierarchy(data.pointerEnter, data, EventInterfaceTypes::PointerExit);
    data.pointerEnter = entered;
    if (entered) EventExecutor::Execute(entered, data, EventInterfaceTypes::PointerEnter);
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag) return;
    // There is no minimum distance. A press at (100, 100) followed by a frame at (101, 100) sends
    // BeginDrag and then Drag, and its release no longer clicks.
    const bool moved = data.delta.x != 0.0f || data.delta.y != 0.0f;
    if (!moved) return;
    if (!data.dragging) {
        EventExecutor::Execute(data.pointerDrag, data, EventInterfaceTypes::BeginDrag);
        data.dragging = true;
        // Once dragging, the press no longer clicks.
        data.eligibleForClick = false;
    }
    EventExecutor::Execute(data.pointerDrag, data, EventInterfaceTypes::Drag);
}

}  // namespace engine
