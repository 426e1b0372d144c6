/*
 * Keeps the play state of a particle system and advances its clock. Two flags carry the state: a
 * paused system still has its playing flag set, so resuming is told apart from a fresh start. The
 * public controls go through one helper that applies a change to this system alone or to the whole
 * subtree, while the frame step touches only its own system.
 */
#include "engine/scene/ParticleSystem.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    auto go = gameObject();
    if (!go) {
        f(*this);
        return;
    }
    for (auto& p : go->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the time and the play count; only a start from stopped resets the one and
        // raises the other.
        if (p.paused_) {
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.time_ = 0.0f;
        ++p.playCount_;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.time_ = 0.0f; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool /*fixedTimeStep*/) {
    if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
    ForEach(withChildren, [&](ParticleSystem& p) {
        if (restart) p.time_ = 0.0f;
        p.time_ += t;
        // A simulated system holds its state (paused) until played, as the platform does.
        if (!p.playing_) {
            p.playing_ = true;
            ++p.playCount_;
        }
        // After Simulate(2) on a fresh system, Play takes the resume branch, so time continues
        // from 2 and the play count stays at 1.
        p.paused_ = true;
    });
}

void ParticleSystem::FrameStep(float scaledDelta, float unscaledDelta) {
    if (!isPlaying()) return;
    time_ += (useUnscaledTime ? unscaledDelta : scaledDelta) * simulationSpeed;
    // With duration 5 and speed 2, steps of 0.5 s add 1 each, so a non-looping system ends on the
    // fifth. A looping one lets its time run on past the duration.
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace engine
