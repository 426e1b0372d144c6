#pragma once
// Hands the engine physics' own trigger events of a scene object to callbacks (enter, stay,
// exit), each taking the engine collider that touched: the listener is a trigger receiver of
// the engine's overlap pass. A callback set again replaces the earlier one.
#include <functional>
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace combat {

class ColliderTriggerListener : public engine::Component, public engine::TriggerReceiver {
    ENGINE_COMPONENT(ColliderTriggerListener)
public:
    using Callback = std::function<void(const std::shared_ptr<engine::Component>& other)>;

    ColliderTriggerListener() = default;
    ColliderTriggerListener(const ColliderTriggerListener& o) : engine::Component(o), engine::TriggerReceiver() {}

    Callback onTriggerEnter;
    Callback onTriggerStay;
    Callback onTriggerExit;

    // The object's listener, added when absent; none (with an error) for a missing object.
    static std::shared_ptr<ColliderTriggerListener> Get(const std::shared_ptr<engine::GameObject>& object);
    static void AddEnterListener(const std::shared_ptr<engine::GameObject>& object, Callback callback);
    static void AddStayListener(const std::shared_ptr<engine::GameObject>& object, Callback callback);
    static void AddExitListener(const std::shared_ptr<engine::GameObject>& object, Callback callback);

    void OnTriggerEnter(const std::shared_ptr<engine::Collider>& other) override { Call(onTriggerEnter, other); }
    void OnTriggerStay(const std::shared_ptr<engine::Collider>& other) override { Call(onTriggerStay, other); }
    void OnTriggerExit(const std::shared_ptr<engine::Collider>& other) override { Call(onTriggerExit, other); }

private:
    static void Call(const Callback& callback, const std::shared_ptr<engine::Component>& other) {
        if (callback) callback(other);
    }
};

}  // namespace combat
