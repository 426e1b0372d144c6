#pragma once
// Particle systems as state records: playing and paused flags, a play count, the simulated
// time and the simulation speed. No particles exist.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/FrameSteps.h"

namespace engine {

class ParticleSystem : public Component, public FrameStepped {
    ENGINE_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;
    template <class V>
    static void Fields(V& v) {
        v("duration", &ParticleSystem::duration);
        v("loop", &ParticleSystem::loop);
        v("playOnAwake", &ParticleSystem::playOnAwake);
        v("simulationSpeed", &ParticleSystem::simulationSpeed);
        v("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    }

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    int playCount() const { return playCount_; }
    // Seconds simulated since the last (re)start.
    float time() const { return time_; }

    // The "withChildren" forms reach every system below this object, inactive included.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Advances by t seconds at once (speed not applied), restarting first when asked.
    void Simulate(float t, bool withChildren = false, bool restart = false, bool fixedTimeStep = false);

    void FrameStep(float scaledDelta, float unscaledDelta) override;

protected:
    void Awake() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);

    bool playing_ = false;
    bool paused_ = false;
    int playCount_ = 0;
    float time_ = 0.0f;
};

}  // namespace engine
