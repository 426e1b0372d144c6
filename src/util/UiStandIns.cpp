/*
 * Defines the two type hooks and drives playback of the effect parts below an object. Both
 * components hold weak pointers, so a destroyed effect is skipped rather than kept alive. One
 * collects in Awake and writes speeds when a setter changes something; the other collects again on
 * each SetRealtime and steps particles in Update.
 */
#include "util/UiStandIns.h"

#include "engine/time/Clock.h"

namespace util {

core::Hook<const engine::ComponentType*()> UiComponentTypes::pressButton{"UiComponentTypes::pressButton"};
core::Hook<const engine::ComponentType*()> UiComponentTypes::inputListener{"UiComponentTypes::inputListener"};

void PauseResumParticles::Awake() {
    auto o = gameObject();
    if (!o) return;
    m_particles.clear();
    m_animators.clear();
    for (auto& p : o->GetComponentsInChildren<engine::ParticleSystem>(true)) m_particles.push_back(p);
    for (auto& a : o->GetComponentsInChildren<engine::Animator>(true)) m_animators.push_back(a);
    m_collected = true;
}

void PauseResumParticles::Apply() {
    if (!m_collected) return;
    // Pausing overrides the speed without losing it: at speed 2, pause writes 0 and resuming
    // writes 2 again.
    const float s = m_paused ? 0.0f : m_speed;
    for (auto& w : m_particles)
        if (auto p = w.lock(); engine::Live(p)) p->simulationSpeed = s;
    for (auto& w : m_animators)
        if (auto a = w.lock(); engine::Live(a)) a->speed = s;
}

void RealtimeParticle::SetRealtime(bool value) {
    m_realtime = value;
    auto o = gameObject();
    if (!o) return;
    m_particles.clear();
    for (auto& p : o->GetComponentsInChildren<engine::ParticleSystem>(true)) m_particles.push_back(p);
    SetEnabled(m_realtime && !m_particles.empty());
    // At 0 the particles advance only through Update's own steps. Switching real time off writes
    // 1, not whatever speed they had before.
    for (auto& w : m_particles)
        if (auto p = w.lock(); engine::Live(p)) p->simulationSpeed = m_realtime ? 0.0f : 1.0f;
    for (auto& a : o->GetComponentsInChildren<engine::Animator>(false))
        if (engine::Live(a))
            a->updateMode =
                m_realtime ? engine::Animator::UpdateMode::UnscaledTime : engine::Animator::UpdateMode::Normal;
}

void RealtimeParticle::Update() {
    if (!m_realtime || m_particles.empty()) {
        SetEnabled(false);
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    for (auto& w : m_particles) {
        auto p = w.lock();
        if (!engine::Live(p)) continue;
        // The speed is raised just for the manual step, then returned to 0 so that scaled game
        // time adds nothing on top.
        p->simulationSpeed = 1.0f;
        p->Simulate(dt, false, false, false);
        p->Play(false);
        p->simulationSpeed = 0.0f;
    }
}

}  // namespace util
