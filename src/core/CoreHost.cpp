/*
 * Keeps the three services in a fixed order: the root wakes last and is torn down first. The awake
 * flag marks the span between, and Update and OnDestroy do nothing outside it.
 */
#include "core/CoreHost.h"

#include "engine/input/Input.h"
#include "engine/time/Clock.h"

namespace core {

std::shared_ptr<CoreHost> CoreHost::CreateInScene() {
    auto go = engine::GameObject::Create("_objectManager");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<CoreHost>();
}

void CoreHost::Awake() {
    m_objects.Awake();
    m_delays.Awake();
    m_root.Awake();
    m_awake = true;
}

void CoreHost::Update() {
    if (!m_awake) return;
    m_root.Update(engine::Input::GetKeyUp(engine::KeyCode::Escape));
    // The delayed calls' engine-time waits resume once a frame on scaled game time.
    DelayEvents::EngineUpdate(engine::Time::deltaTime());
    ObjectManager::FrameStep(engine::Time::unscaledDeltaTime(), engine::Time::smoothDeltaTime());
}

void CoreHost::OnDestroy() {
    if (!m_awake) return;
    // Cleared before the teardown, so an Update or a second OnDestroy arriving from here on
    // returns at once.
    m_awake = false;
    m_root.OnEngineDestroy();  // "OnApplicationExit" first
    m_delays.OnEngineDestroy();
    m_objects.OnEngineDestroy();
}

}  // namespace core
