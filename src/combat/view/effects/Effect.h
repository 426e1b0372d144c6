#pragma once
// A short-lived visual effect of a fight that lives in logic frames like a creature: made at a node of its owner's
// model, it freezes with its owner during a hit stop (unless it is an owner's hit mark), follows its owner's local
// time, mirrors with its owner's facing, and ends after its life time, when the buff that made it ends or is
// reused, or when its owner leaves the state that started it. The logic object comes from its class pool, the
// engine object from the level's effect pool. Projectiles and buffs' follow effects are the fight's own
// (combat::FlyingEffect, combat::FollowTargetEffect); their drawing readies their engine objects the same way
// (Prepare).
//
// Life time: 1500 ms, or the delay of the asset's auto-destroy component (which is switched off: the effect's own
// clock rules); no limit below 1 and while a buff made it.
#include <cstdint>
#include <memory>

#include "boot/StateMachineInfo.h"
#include "core/Event.h"
#include "core/Live.h"
#include "core/SceneObject.h"
#include "engine/math/Vector.h"

namespace combat {
class Buff;
class Creature;
}  // namespace combat
namespace util {
class PauseResumParticles;
}

namespace view {

class EffectInvertHelper;

class Effect : public core::SceneObject {
public:
    using SMI = action::StateMachineInfo;
    static constexpr int32_t kDefaultLifeTime = 1500;

    // Creates and starts one effect at `node` (none: the record's offset and rotation are world values).
    static std::shared_ptr<Effect> Create(const SMI::Effect& effInfo, const std::shared_ptr<engine::Transform>& node,
                                          const std::shared_ptr<combat::Creature>& source,
                                          const std::shared_ptr<combat::Buff>& sourceBuff);

    bool follow = false;
    bool startForward = true;
    engine::Vector3 lockForward;  // zero: no lock
    int32_t lifeTime = kDefaultLifeTime;

    // The owner while it is alive.
    std::shared_ptr<combat::Creature> source() const { return m_source.get(); }
    void source(const std::shared_ptr<combat::Creature>& c) { m_source = c; }
    const std::shared_ptr<combat::Buff>& sourceBuff() const { return m_sourceBuff; }
    void sourceBuff(const std::shared_ptr<combat::Buff>& b) { m_sourceBuff = b; }
    bool inverted() const { return m_inverted; }
    void inverted(bool value);

    int32_t time() const { return m_time; }
    bool frozen() const { return m_freez; }
    const engine::Vector3& originEular() const { return m_originEular; }

    void UpdateInvert();
    void InitComponent();

    // An effect's own engine object made ready: its auto-destroy off (the effect's clock rules), its particles set
    // up at `speed` and paused or not, its mirroring component (if any) set to `inverted`.
    struct Parts {
        std::shared_ptr<util::PauseResumParticles> particles;
        std::shared_ptr<EffectInvertHelper> inverter;
    };
    static Parts Prepare(engine::GameObject& go, float speed, bool paused, bool inverted);

    void PoolReset() override;

protected:
    void OnAddedToScene() override;
    void OnDestroy() override;
    void OnLocalTimeScaleChanged() override;
    void OnUpdate(int32_t diff) override;

    void OnCreatureStatePlayable(core::Event_& e);
    void OnCreatureDirectionChanged();
    void OnCreatureMorphChanged();
    void OnCreatureQuitState(core::Event_& e);
    // Pauses or resumes the particles by the freeze.
    void ApplyFreeze();

    core::Ref<combat::Creature> m_source;
    std::shared_ptr<combat::Buff> m_sourceBuff;
    engine::Vector3 m_originEular;
    int32_t m_time = 0;
    bool m_freez = false;
    int32_t m_buffCheck = 0;
    bool m_inverted = false;
    bool m_inherit = false;
    bool m_markedHit = false;
    std::weak_ptr<EffectInvertHelper> m_inverter;
    std::weak_ptr<util::PauseResumParticles> m_pauseResum;
};

}  // namespace view
