/*
 * Turns pointer events on a UI rectangle into begin, move and end events. The pointer callbacks
 * update the state and send begin and end, while Update sends the moves, so several drags within a
 * frame give one report. m_pointerID decides which finger is heard: kNoPointer means no touch, and
 * during a touch an up or a drag with another id is ignored. The stick also accepts movement keys,
 * tracked by m_keysHeld, while it has no pointer.
 */
#include "settings/UIPads.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransformUtility.h"
#include "settings/InputManager.h"

namespace settings {
namespace {

// One axis of the stick: local position over the half extent on its side of the pivot.
float Axis(float local, float size, float pivot) {
    // With size 200 and pivot 0.25 the positive side is 150 long and the negative side 50, so a
    // local position of 75 gives 0.5 and -75 gives -1.5. A pivot on the edge leaves one side
    // without length; that side reports full deflection instead of dividing by zero.
    const float half = local > 0.0f ? size * (1.0f - pivot) : size * pivot;
    if (half == 0.0f) return local > 0.0f ? 1.0f : -1.0f;
    return local / half;
}

}  // namespace

void UIMovementPad::Awake() {
    auto go = gameObject();
    // Size and pivot are taken once, and later touches are measured against these values.
    if (auto rt = go ? go->GetComponent<engine::RectTransform>() : nullptr) {
        m_rect = rt->rect();
        m_pivot = rt->pivot();
    }
}

void UIMovementPad::OnPointerDown(engine::PointerEventData& eventData) { BeginTouch(eventData); }

void UIMovementPad::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId == m_pointerID) EndTouch();
}

void UIMovementPad::OnDrag(engine::PointerEventData& eventData) {
    // A drag can arrive with no touch tracked, for example when OnDisable ended the touch while
    // the finger stayed down. It then starts a new touch.
    if (m_pointerID == kNoPointer) BeginTouch(eventData);
    if (eventData.pointerId != m_pointerID) return;
    CalculateTouchDirection(eventData.position, eventData.pressEventCamera.get());
}

void UIMovementPad::BeginTouch(const engine::PointerEventData& eventData) {
    m_keysHeld = false;  // a finger takes over from the keys, as a second finger does
    m_pointerID = eventData.pointerId;
    // The last point is set before the calculation, so the first delta is zero and not a jump from
    // the previous touch. The direction is calculated before the event because listeners receive
    // it.
    m_lastPoint = eventData.position;
    m_touchDirection = {};
    m_delta = {};
    CalculateTouchDirection(eventData.position, eventData.pressEventCamera.get());
    onTouchBegin.Invoke(m_touchDirection);
}

void UIMovementPad::EndTouch() {
    if (m_pointerID == kNoPointer) return;
    // Listeners get the last direction, so the event goes out before the state is cleared.
    onTouchEnd.Invoke(m_touchDirection);
    m_pointerID = kNoPointer;
    m_delta = {};
    m_touchDirection = {};
    m_lastPoint = {};
}

void UIMovementPad::CalculateTouchDirection(engine::Vector2 screenPoint, const engine::Camera* camera) {
    auto go = gameObject();
    auto rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    engine::Vector2 local;
    // If the point cannot be converted, the direction keeps its last value, while the screen delta
    // below still grows. Drags of 3 and 4 pixels between two updates are reported as 7.
    if (rt && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local)) {
        m_touchDirection.x = LockX ? 0.0f : Axis(local.x, m_rect.width, m_pivot.x);
        m_touchDirection.y = LockY ? 0.0f : Axis(local.y, m_rect.height, m_pivot.y);
    }
    m_delta += screenPoint - m_lastPoint;
    m_lastPoint = screenPoint;
}

engine::Vector2 UIMovementPad::KeyDirection() {
    int32_t count = 0;
    const auto& keys = InputManager::GetKeys(count);
    float x = 0.0f;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(keys.size()); ++i) {
        const auto& key = keys[static_cast<size_t>(i)];
        if (!key || key->touchID != TouchID::Movement || !key->keyFired()) continue;
        // Left and right held together cancel to 0, which UpdateKeys treats as no key held.
        if (key->value == 14) x -= 1.0f;
        if (key->value == 15) x += 1.0f;
    }
    return {x, 0.0f};
}

void UIMovementPad::UpdateKeys() {
    const engine::Vector2 dir = KeyDirection();
    if (dir.x == 0.0f) {
        EndKeys();
        return;
    }
    // Changing from one side to the other while held only changes the direction; no second begin
    // is sent. The keys add nothing to the delta, which stays zero.
    m_touchDirection = {LockX ? 0.0f : dir.x, 0.0f};
    if (m_keysHeld) return;
    m_keysHeld = true;
    m_delta = {};
    onTouchBegin.Invoke(m_touchDirection);
}

void UIMovementPad::EndKeys() {
    if (!m_keysHeld) return;
    m_keysHeld = false;
    onTouchEnd.Invoke(m_touchDirection);
    m_touchDirection = {};
}

void UIMovementPad::Update() {
    // The keys are read before the check below, so a press sends begin and its first move in the
    // same frame, and a release sends end with no move after it.
    if (m_pointerID == kNoPointer && readKeys) UpdateKeys();
    if (m_pointerID == kNoPointer && !m_keysHeld) return;
    onTouchMove.Invoke(m_touchDirection, m_delta);
    onTouchMoveSimple.Invoke({m_touchDirection.x * simpleMoveSpeed, m_touchDirection.y * simpleMoveSpeed, 0.0f});
    // Cleared only after the report, so the next one starts summing from here.
    m_delta = {};
}

void UIMovementPad::OnDestroy() {
    // Ending the touch and the keys comes first, while the listeners are still attached to receive
    // the end event.
    EndTouch();
    EndKeys();
    onTouchBegin.RemoveAllListeners();
    onTouchEnd.RemoveAllListeners();
    onTouchMove.RemoveAllListeners();
}

void UITouchPad::OnPointerDown(engine::PointerEventData& eventData) { BeginTouch(eventData); }

void UITouchPad::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId == m_pointerID) EndTouch();
}

void UITouchPad::OnDrag(engine::PointerEventData& eventData) {
    if (m_pointerID == kNoPointer) {
        BeginTouch(eventData);
        return;
    }
    if (eventData.pointerId == m_pointerID) CalculateTouchDirection(eventData.position);
}

void UITouchPad::BeginTouch(const engine::PointerEventData& eventData) {
    m_pointerID = eventData.pointerId;
    m_startTouchTime = engine::Time::time();
    // Both points start at the touch position, so the calculation below gives a zero delta and a
    // zero distance.
    m_lastPoint = m_startPoint = eventData.position;
    CalculateTouchDirection(eventData.position);
    onTouchBegin.Invoke(m_startPoint);
}

void UITouchPad::EndTouch() {
    if (m_pointerID == kNoPointer) return;
    // The pointer is released before the event, so a listener that ends the touch again returns at
    // once. The end point is cleared only afterwards, because the event carries it.
    m_pointerID = kNoPointer;
    onTouchEnd.Invoke(m_endPoint);
    m_startTouchTime = 0.0f;
    m_dist = 0.0f;
    m_delta = m_direction = m_lastPoint = m_startPoint = m_endPoint = {};
}

void UITouchPad::CalculateTouchDirection(engine::Vector2 now) {
    // The delta is the step since the previous call; it is replaced here, not summed as on the
    // stick.
    m_delta = now - m_lastPoint;
    m_lastPoint = m_endPoint = now;
    m_direction = now - m_startPoint;
    // The distance is taken before the locks, so movement along a locked axis still counts toward
    // leaving the dead zone. From (100, 100) to (103, 104) it is 5, and with lockY the direction
    // is (3, 0).
    m_dist = std::sqrt(m_direction.x * m_direction.x + m_direction.y * m_direction.y);
    if (lockX) m_direction.x = 0.0f;
    if (lockY) m_direction.y = 0.0f;
}

void UITouchPad::Update() {
    if (m_pointerID == kNoPointer) return;
    // A finger that returns inside the radius reports as resting again, with the time counted from
    // the start of the touch. With moveFix at 0 the distance is never below it, so each report is
    // a move.
    if (m_dist < moveFix) onTouchStay.Invoke(engine::Time::time() - m_startTouchTime);
    else onTouchMove.Invoke(m_direction, m_delta);
    m_delta = {};
}

void UITouchPad::OnDestroy() {
    EndTouch();
    onTouchBegin.RemoveAllListeners();
    onTouchEnd.RemoveAllListeners();
    onTouchMove.RemoveAllListeners();
    onTouchStay.RemoveAllListeners();
}

}  // namespace settings
