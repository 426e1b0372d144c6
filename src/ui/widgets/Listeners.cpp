/*
 * Turns the toolkit's pointer and selection events into stored callbacks and hold events. A
 * std::function callback is optional and is tested before it is called. Hold time is measured in
 * two ways: by adding up frame times between press and release, or by a routine that sleeps and
 * then looks at the button's state. Passing an event down to a lower object does a new raycast for
 * each event kind.
 */
#include "ui/widgets/Listeners.h"

#include <vector>

#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "ui/UIManager.h"

namespace ui {

using engine::EventInterfaceTypes;
using engine::PointerEventData;

// --- EventTriggerListener ---

std::shared_ptr<EventTriggerListener> EventTriggerListener::Get(const std::shared_ptr<engine::GameObject>& go) {
    return engine::Live(go) ? go->GetOrAddComponent<EventTriggerListener>() : nullptr;
}

void EventTriggerListener::Call(const VoidDelegate& fn) const {
    if (fn) fn(gameObject());
}

void EventTriggerListener::OnPointerClick(PointerEventData&) { Call(onClick); }
void EventTriggerListener::OnDrop(PointerEventData&) { Call(onDrop); }
void EventTriggerListener::OnPointerEnter(PointerEventData&) { Call(onEnter); }
void EventTriggerListener::OnPointerExit(PointerEventData&) { Call(onExit); }
void EventTriggerListener::OnSelect(engine::BaseEventData&) { Call(onSelect); }
void EventTriggerListener::OnUpdateSelected(engine::BaseEventData&) { Call(onUpdateSelect); }

// onDown runs before the state changes, so inside that callback the two flags and pressTime still
// describe the previous press.
void EventTriggerListener::OnPointerDown(PointerEventData&) {
    Call(onDown);
    pointerDown = true;
    pointerUp = false;
    pressTime = 0.0f;
}

void EventTriggerListener::OnPointerUp(PointerEventData&) {
    Call(onUp);
    pointerUp = true;
    pressTime = 0.0f;
}

void EventTriggerListener::OnBeginDrag(PointerEventData& e) {
    if (onPressBegin) onPressBegin(e);
}
void EventTriggerListener::OnEndDrag(PointerEventData& e) {
    if (onPressEnd) onPressEnd(e);
}
void EventTriggerListener::OnDrag(PointerEventData& e) {
    if (onPressMove) onPressMove(e);
}

void EventTriggerListener::Update() {
    // pointerDown only holds this back until the first press; after that pointerUp is what ends a
    // hold.
    if (!pointerDown || pointerUp) return;
    pressTime += engine::Engine::Current().clock().deltaTime();
    const auto& config = boot::GeneralConfigInfo::defaultConfig();
    // Without a config the threshold is 0, so onPress starts with the first Update of the press.
    // With downTime 0.5 and frames of 0.25 s, the second Update is the first to call it.
    const float downTime = config ? config->downTime : 0.0f;
    if (onPress && pressTime >= downTime) Call(onPress);
}

// --- OnPointTrigger ---

std::shared_ptr<OnPointTrigger> OnPointTrigger::Get(const std::shared_ptr<engine::GameObject>& go) {
    return engine::Live(go) ? go->GetOrAddComponent<OnPointTrigger>() : nullptr;
}

void OnPointTrigger::OnPointerDown(PointerEventData&) {
    if (onPointDown) onPointDown(gameObject());
}
void OnPointTrigger::OnPointerUp(PointerEventData&) {
    if (onPointUp) onPointUp(gameObject());
}

// --- UIPressButton ---

void UIPressButton::OnPointerDown(PointerEventData&) {
    m_pressed = false;
    m_pointerDown = true;
    StartRoutine(WaitForHold(pressDelay), "WaitForHold");  // each press waits on its own
}

engine::Routine UIPressButton::WaitForHold(float delay) {
    co_await engine::WaitForSeconds(delay);
    // A release or exit during the wait has cleared the flag, so a short tap raises no event.
    if (!m_pointerDown) co_return;
    m_pressed = true;
    m_onPressed.Invoke(true);
}

void UIPressButton::Release() {
    m_pointerDown = false;
    // m_pressed is set only when true was sent, so listeners get one false for each true, even
    // when an exit follows the release.
    if (!m_pressed) return;
    m_pressed = false;
    m_onPressed.Invoke(false);
}

// --- PassEvent ---

bool PassEvent::Pass(PointerEventData& e, EventInterfaceTypes kind) const {
    auto es = engine::EventSystem::current();
    if (!es) return false;
    std::vector<engine::RaycastResult> hits;
    es->RaycastAll(e.position, hits);
    const auto& own = e.pointerCurrentRaycast;
    for (const auto& hit : hits) {
        // The overlay itself is among the hits and would receive its own event again without this
        // test.
        if (!hit.gameObject || hit.gameObject == own) continue;
        core::Logger::LogInfo("{0} handle click event...", hit.gameObject->name());
        engine::EventExecutor::Execute(hit.gameObject, e, kind);
        // True means that an object was found; the result of Execute is not looked at.
        return true;
    }
    return false;
}

void PassEvent::OnPointerClick(PointerEventData& e) {
    Pass(e, EventInterfaceTypes::Submit);
    Pass(e, EventInterfaceTypes::PointerClick);
    // Runs whether or not anything lay below.
    if (m_onClick) m_onClick();
}

// --- UIInputListener ---

void UIInputListener::Start() {
    auto manager = UIManager::instance();
    auto es = manager ? manager->eventSystem.lock() : nullptr;
    // The object may have been selected before this component started, in which case no OnSelect
    // would come.
    m_focused = es && es->currentSelectedGameObject() == gameObject();
}

void UIInputListener::LateUpdate() {
    if (m_focused) m_keyEvent.Invoke();
}

}  // namespace ui
