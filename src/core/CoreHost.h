#pragma once
// The engine component that carries the runtime core's single-instance services (object
// manager, delayed events, application root) on one root object of the first scene: it
// wakes them when the engine creates it, runs their per-frame work in the engine's update
// phase, forwards the application's focus, pause and exit, and tears them down with itself.
#include <memory>

#include "core/DelayEvents.h"
#include "core/ObjectManager.h"
#include "core/Root.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace core {

class CoreHost : public engine::Component {
    ENGINE_COMPONENT(CoreHost)

public:
    CoreHost() = default;
    CoreHost(const CoreHost&) : engine::Component() {}

    // Makes the root object "_objectManager" with the host on it, kept across scene loads.
    static std::shared_ptr<CoreHost> CreateInScene();

    ObjectManager& objectManager() { return m_objects; }
    DelayEvents& delayEvents() { return m_delays; }
    Root& root() { return m_root; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override { m_root.OnApplicationFocus(focused); }
    void OnApplicationPause(bool paused) override { m_root.OnApplicationPause(paused); }

private:
    ObjectManager m_objects;
    DelayEvents m_delays;
    Root m_root;
    bool m_awake = false;
};

}  // namespace core
