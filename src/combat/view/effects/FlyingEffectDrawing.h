#pragma once
// The drawing of a projectile (combat::FlyingEffect), a component on its visual root: it readies the effect's own
// engine object, advances the root every engine frame with the projectile's speed law (the logic puts it back on
// the logic position every logic frame, so the picture runs at most one logic frame ahead), and plays the sounds
// and camera shakes of the projectile's row as its age reaches them, at most one sound a logic frame.
#include <cstdint>

#include "combat/attack/FlyingEffect.h"
#include "core/Live.h"
#include "engine/scene/Component.h"

namespace view {

class FlyingEffectDrawing : public engine::Component, public combat::FlyingEffectView {
    ENGINE_COMPONENT(FlyingEffectDrawing)
public:
    FlyingEffectDrawing() = default;
    FlyingEffectDrawing(const FlyingEffectDrawing& o) : engine::Component(o) {}

    // Draws `f` from its root; none without a root.
    static std::shared_ptr<FlyingEffectDrawing> Attach(combat::FlyingEffect& f);

    void OnAddedToScene(combat::FlyingEffect& f) override;
    void OnLogicFrame(combat::FlyingEffect& f) override;
    void Update() override;

    double renderTime() const { return m_renderTime; }

private:
    void PlaySounds(combat::FlyingEffect& f);
    void PlayShakes(combat::FlyingEffect& f);

    core::Ref<combat::FlyingEffect> m_effect;
    int32_t m_curSoundEffectIdx = 0;
    int32_t m_curShakeIdx = 0;
    double m_renderTime = 0;
};

}  // namespace view
