#pragma once
// A projectile: an effect that flies through the logic plane (x along the level, y up; doubles) in a straight line
// at a speed that grows linearly with its age, carries an attack box armed in timed sections, launches its timed
// sub-effects, sounds and camera shakes, and reacts to hits on creatures and on the ground. It is part of the
// lock-step fight: its logic position, its swept hit scan and its hits run in logic frames from the room's
// generator-free double maths; only its visual root runs ahead in engine frames and snaps back every logic frame.
//
// Engine objects: a root named like the effect at the logic position, holding the effect's own object and a
// "collider" object with the attack collider (and its debug drawing).
//
// removeOnHit: 0 flies on through every hit, 1 ends at any hit, 2 ends only at a ground hit.
#include <cstdint>
#include <memory>

#include "combat/attack/AttackCollider.h"
#include "combat/view/FlyingEffectInfo.h"
#include "combat/view/effects/Effect.h"
#include "core/Vector.h"

namespace combat {
class CreatureHitCollider;
}

namespace view {

class FlyingEffect : public Effect, public core::IRenderObject {
public:
    // overrideForward: 0 = the source's facing, above 0 forward, below 0 backward. root: the logic point the launch
    // offset is measured from; rootEular: the angles the record's direction adds to; rootRot: engine angles whose
    // y turns the visual root.
    static std::shared_ptr<FlyingEffect> Create(const SMI::FlyingEffect& effInfo,
                                                const std::shared_ptr<combat::Creature>& source,
                                                int32_t overrideForward, bool invert, const SMI::Effect& hitEffect,
                                                const core::Vector3_& root, const core::Vector3_& rootEular,
                                                const engine::Vector3& rootRot);

    bool isFlyingEffect() const override { return true; }

    // A hit on a creature's receiver, or on the ground for none.
    void OnHit(combat::CreatureHitCollider* hit);

    void OnRenderUpdate() override;
    void OnPostRenderUpdate() override {}

    double velocity = 0;
    double acceleration = 0;
    core::Vector3_ direction;
    core::Vector3_ eular_;
    core::Vector3_ position_;
    std::shared_ptr<const FlyingEffectInfo> effectInfo;
    SMI::Effect hitEffect = SMI::Effect::empty();

    const std::shared_ptr<combat::EffectAttackCollider>& collider() const { return m_collider; }
    const std::shared_ptr<engine::GameObject>& root() const { return m_root; }
    bool groundHited() const { return m_groundHited; }
    int32_t activedSection() const { return m_curActivedSection; }
    double renderTime() const { return m_renderTime; }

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
    void UpdateSoundEffects();
    void UpdateShakeEffects();
    // The hit scan of one logic frame towards tp; false once the projectile has ended.
    bool SweptScan(const core::Vector3_& tp);
    // A child projectile (a hit or sub-effect) from this one's position, angles and facing.
    void Launch(const SMI::FlyingEffect& record);
    void MoveTo(const core::Vector3_& p);

    int32_t m_curSubEffectIdx = 0;
    int32_t m_curSoundEffectIdx = 0;
    int32_t m_curSectionIdx = 0;
    int32_t m_curShakeIdx = 0;
    int32_t m_curActivedSection = -1;
    std::shared_ptr<combat::EffectAttackCollider> m_collider;
    std::shared_ptr<engine::GameObject> m_root;
    double m_lastY = 0;
    bool m_groundHited = false;
    double m_renderTime = 0;
};

}  // namespace view
