/*
 * Finds or adds the listener on a scene object and stores one callback for each kind of trigger
 * event. The Add functions go through Get, so a null object logs an error and the callback is
 * dropped.
 */
#include "combat/collision/ColliderTriggerListener.h"

#include "core/Logger.h"

namespace combat {

std::shared_ptr<ColliderTriggerListener> ColliderTriggerListener::Get(
    const std::shared_ptr<engine::GameObject>& object) {
    if (!object) {
        core::Logger::LogError("cannot add ColliderTriggerListener Component,the gameObject is null");
        return nullptr;
    }
    return object->GetOrAddComponent<ColliderTriggerListener>();
}

void ColliderTriggerListener::AddEnterListener(const std::shared_ptr<engine::GameObject>& object, Callback callback) {
    // An empty callback switches the event off, since Call tests it before calling.
    if (auto listener = Get(object)) listener->onTriggerEnter = std::move(callback);
}

void ColliderTriggerListener::AddStayListener(const std::shared_ptr<engine::GameObject>& object, Callback callback) {
    if (auto listener = Get(object)) listener->onTriggerStay = std::move(callback);
}

void ColliderTriggerListener::AddExitListener(const std::shared_ptr<engine::GameObject>& object, Callback callback) {
    if (auto listener = Get(object)) listener->onTriggerExit = std::move(callback);
}

}  // namespace combat
