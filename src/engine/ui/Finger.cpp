/*
 * Plays one pointer against a named UI object without any ray cast: Press looks up the handlers
 * and sends the down events, MoveTo turns a changed point into a drag, and Lift sends the closing
 * events and clears the state. Points come in the rectangle's local space and pass through
 * UiScreenPoint to become the screen positions that handlers read. A set m_object is what marks
 * the finger as down, and m_data carries the press and drag targets from Press to Lift.
 */
#include "engine/ui/Finger.h"

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

namespace {

// A person's press reaches nothing while the input module takes no presses or the object's canvas takes no rays
// (a window fading in or out).
bool TakesPresses(const GameObject& object) {
    const auto events = EventSystem::current();
    const auto module = events ? events->currentInputModule() : nullptr;
    if (module && module->disableDownEvent) return false;
    const auto caster = object.GetComponentInParent<GraphicRaycaster>(true);
    // An object under no raycaster at all takes presses; only one that is found and switched off
    // refuses them.
    return !caster || caster->isActiveAndEnabled();
}

}  // namespace

std::shared_ptr<Camera> UiEventCamera(const GameObject& object) {
    const auto caster = object.GetComponentInParent<GraphicRaycaster>(true);
    return caster ? caster->eventCamera() : nullptr;
}

Vector2 UiScreenPoint(const RectTransform& rect, Vector2 local) {
    const Vector3 world = rect.TransformPoint(Vector3{local.x, local.y, 0});
    const auto go = rect.gameObject();
    const auto camera = go ? UiEventCamera(*go) : nullptr;
    if (!camera) return {world.x, world.y};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

Vector2 TowardEdge(const RectTransform& rect, Vector2 direction) {
    const Rect r = rect.rect();
    // For a rectangle with xMin -50 and xMax 150, direction x 1 gives 150 and -0.5 gives -0.5 * 50
    // = -25. Negating the minimum makes it a length, so the direction alone sets the sign.
    return {direction.x * (direction.x > 0 ? r.xMax() : -r.xMin()),
            direction.y * (direction.y > 0 ? r.yMax() : -r.yMin())};
}

bool Finger::Press(const std::shared_ptr<GameObject>& object, Vector2 local) {
    // Happens before the checks, so a press that is then refused has still ended the one before
    // it.
    Lift();
    const auto rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect || !TakesPresses(*object)) return false;
    // The two are looked up separately because they may be different objects, such as a button
    // inside a list that drags.
    const auto presses = EventExecutor::GetEventHandler(object, EventInterfaceTypes::PointerDown);
    const auto drags = EventExecutor::GetEventHandler(object, EventInterfaceTypes::Drag);
    if (!presses && !drags) return false;
    // Set before any event goes out, so down() is already true inside the handlers.
    m_object = object;
    m_data = {};
    m_data.pointerId = m_pointerId;
    m_data.pressEventCamera = UiEventCamera(*object);
    m_data.position = m_data.pressPosition = UiScreenPoint(*rect, local);
    m_data.eligibleForClick = true;
    m_data.clickCount = 1;
    m_data.pointerCurrentRaycast = m_data.rawPointerPress = object;
    m_data.pointerPress = presses;
    m_data.pointerDrag = drags;
    if (presses) EventExecutor::Execute(presses, m_data, EventInterfaceTypes::PointerDown);
    // Uses the local pointer rather than m_data, which a PointerDown handler would have emptied by
    // lifting the finger.
    if (drags) EventExecutor::Execute(drags, m_data, EventInterfaceTypes::InitializePotentialDrag);
    return true;
}

void Finger::MoveTo(Vector2 local) {
    if (!m_object || !Live(m_object)) return;
    const auto rect = m_object->GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 to = UiScreenPoint(*rect, local);
    m_data.delta = to - m_data.position;
    if (m_data.delta.x == 0.0f && m_data.delta.y == 0.0f) return;
    // Stored even when nothing takes drags, so the next delta is measured from this point.
    m_data.position = to;
    if (!m_data.pointerDrag || !Live(m_data.pointerDrag)) return;
    if (!m_data.dragging) {
        m_data.dragging = true;
        m_data.eligibleForClick = false;  // once dragging, the press no longer clicks
        EventExecutor::Execute(m_data.pointerDrag, m_data, EventInterfaceTypes::BeginDrag);
    }
    EventExecutor::Execute(m_data.pointerDrag, m_data, EventInterfaceTypes::Drag);
}

void Finger::Lift() {
    if (!m_object) return;
    // Let go before the events are sent: a handler that calls Lift again returns at once, and
    // PointerUp is not sent twice.
    m_object.reset();
    m_data.delta = {};
    if (m_data.pointerPress && Live(m_data.pointerPress))
        EventExecutor::Execute(m_data.pointerPress, m_data, EventInterfaceTypes::PointerUp);
    if (m_data.dragging && m_data.pointerDrag && Live(m_data.pointerDrag))
        EventExecutor::Execute(m_data.pointerDrag, m_data, EventInterfaceTypes::EndDrag);
    // Also drops the references to the press and drag targets, so a lifted finger keeps no object
    // alive.
    m_data = {};
}

}  // namespace engine
