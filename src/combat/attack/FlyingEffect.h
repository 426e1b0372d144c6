#pragma once
// A projectile: an effect that flies through the logic plane (x along the level, y up; doubles) in a straight line
// at a speed that grows linearly with its age, carries an attack box armed in timed sections, launches its timed
// sub-effects and reacts to hits on creatures and on the ground. It is part of the lock-step fight: its logic
// position, its swept hit scan and its hits run in logic frames from the room's generator-free double maths, with or
// without a presentation. The presentation attaches to it (`FlyingEffectView`) to draw it, run its visual root ahead
// in engine frames, and play its sounds and camera shakes.
//
// Engine objects: a root named like the effect at the logic position, holding the effect's own object and a
// "collider" object with the attack collider (and its debug drawing).
//
// removeOnHit: 0 flies on through every hit, 1 ends at any hit, 2 ends only at a ground hit.
#include <cstdint>
#include <memory>

#include "boot/StateMachineInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "core/Hook.h"
#include "core/Live.h"
#include "core/SceneObject.h"
#include "core/Vector.h"

namespace combat {

class Creature;
class CreatureHitCollider;
class EffectAttackCollider;
class FlyingEffect;

// What the presentation does for one projectile; made by FlyingEffect::attachView when the projectile is launched.
class FlyingEffectView {
public:
    virtual ~FlyingEffectView() = default;
    // The projectile's own asset instance is in the scene.
    virtual void OnAddedToScene(FlyingEffect& f) = 0;
    // A logic frame moved it (before its attack box is updated): the sounds and shakes due at its age.
    virtual void OnLogicFrame(FlyingEffect& f) = 0;
};

class FlyingEffect : public core::SceneObject {
public:
    using SMI = action::StateMachineInfo;

    // The presentation of a projectile just launched (its root exists); unbound: none, it flies undrawn.
    static core::Hook<std::shared_ptr<FlyingEffectView>(FlyingEffect&)> attachView;

    // overrideForward: 0 = the source's facing, above 0 forward, below 0 backward. root: the logic point the launch
    // offset is measured from; rootEular: the angles the record's direction adds to; rootRot: engine angles whose
    // y turns the visual root.
    static std::shared_ptr<FlyingEffect> Create(const SMI::FlyingEffect& effInfo,
                                                const std::shared_ptr<Creature>& source, int32_t overrideForward,
                                                bool invert, const SMI::Effect& hitEffect, const core::Vector3_& root,
                                                const core::Vector3_& rootEular, const engine::Vector3& rootRot);
    // A state's launch from its creature (the effect player's flying form): from the creature's logic position,
    // mirrored with its facing, once the node `spawnAt` names exists under its morph node (any node for an empty
    // name). None, logged, for a missing node or row.
    static std::shared_ptr<FlyingEffect> Play(Creature& c, const SMI::FlyingEffect& effInfo,
                                              const SMI::Effect& hitEffect);

    // A hit on a creature's receiver, or on the ground for none.
    void OnHit(CreatureHitCollider* hit);

    double velocity = 0;
    double acceleration = 0;
    core::Vector3_ direction;
    core::Vector3_ eular_;
    core::Vector3_ position_;
    std::shared_ptr<const action::FlyingEffectInfo> effectInfo;
    SMI::Effect hitEffect = SMI::Effect::empty();
    bool startForward = true;
    int32_t lifeTime = 0;  // ms; below 1: no limit

    // The owner while it is alive.
    std::shared_ptr<Creature> source() const { return m_source.get(); }
    bool inverted() const { return m_inverted; }
    int32_t time() const { return m_time; }
    const std::shared_ptr<EffectAttackCollider>& collider() const { return m_collider; }
    const std::shared_ptr<engine::GameObject>& root() const { return m_root; }
    bool groundHited() const { return m_groundHited; }
    int32_t activedSection() const { return m_curActivedSection; }

    void PoolReset() override;

protected:
    void OnInitialized() override;
    void OnAddedToScene() override;
    void OnDestroy() override;
    void OnUpdate(int32_t diff) override;

private:
    void CreateCollider(const engine::Vector3& rot, const core::Vector3_& dir, const core::Vector3_& eular);
    void CreateCollider();
    void UpdateAttackBox();
    void UpdateSubEffects();
    // The hit scan of one logic frame towards tp; false once the projectile has ended.
    bool SweptScan(const core::Vector3_& tp);
    // A child projectile (a hit or sub-effect) from this one's position, angles and facing.
    void Launch(const SMI::FlyingEffect& record);
    void MoveTo(const core::Vector3_& p);

    core::Ref<Creature> m_source;
    int32_t m_time = 0;
    bool m_inverted = false;
    int32_t m_curSubEffectIdx = 0;
    int32_t m_curSectionIdx = 0;
    int32_t m_curActivedSection = -1;
    std::shared_ptr<EffectAttackCollider> m_collider;
    std::shared_ptr<engine::GameObject> m_root;
    std::shared_ptr<FlyingEffectView> m_view;
    bool m_addedToScene = false;
    double m_lastY = 0;
    bool m_groundHited = false;
};

}  // namespace combat
