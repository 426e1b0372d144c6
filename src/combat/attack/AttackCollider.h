#pragma once
// Attack boxes: the trigger through which a creature, or one of its flying effects, hits other
// creatures' hit receivers. A box record of the move set becomes the collider's shape; every
// setting within one logic frame is recorded as a snapshot, so the next collision pass tests
// each box state in order; touches are counted per receiver and the target limit switches the
// box off mid-scan.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "combat/collision/ShapeColliders.h"
#include "core/Live.h"
#include "core/EnumNames.h"

namespace action {
class AttackInfo;
class StateMachine;
class StateMachineState;
}  // namespace action

namespace combat {

class Creature;
class CreatureHitCollider;
class FlyingEffect;

#define AttackColliderTypes_LIST(X) X(Attack, 0) X(Effect, 1) X(Bullet, 2)
CORE_ENUM(AttackColliderTypes, int32_t, AttackColliderTypes_LIST)

class AttackCollider : public BoxSphereCollider {
    ENGINE_COMPONENT(AttackCollider)
public:
    using SMI = action::StateMachineInfo;
    static constexpr int32_t MAX_SNAPSHOT_COUNT = 10;

    struct SnapShot {
        SMI::AttackBox attackBox;
        SMI::Effect hit;
        bool isForward = true;
    };

    AttackCollider() = default;
    AttackCollider(const AttackCollider&) = default;
    // A template gives the collider's settings only: the box and the circle are the attack's, set at run time.
    template <class V>
    static void Fields(V& v) {
        Collider_::Fields(v);
    }

    core::Ref<Creature> creature;

    // Takes up a move-set box record (tenths of a unit) with its hit effect, facing forward or not.
    void SetAttackBox(SMI::AttackBox attackBox, const SMI::Effect& hit, bool forward);
    // Switches the box off and records the empty state.
    void Clear();
    // Touches begun by `other` since the box was last set or cleared.
    int32_t AttackedCount(const Collider_& other) const;
    // The receiver judged a touch; `a` may be none. Counts the target, raises the first hit and
    // applies the target limit.
    virtual void OnRealHitTarget(CreatureHitCollider& target, const action::AttackInfo* a);

    AttackColliderTypes type() const { return m_type; }
    int32_t attackInfo() const { return m_attackInfo; }
    int32_t bulletAttackInfo() const { return m_bulletAttackInfo; }
    int32_t targetCount() const { return m_targetCount; }
    const SMI::Effect& hitEff() const { return m_hitEff; }
    bool isForward() const { return m_forward; }
    const SMI::AttackBox& attackBox() const { return m_attackBox; }
    int32_t snapShotCount() const { return m_snapShotCount; }
    const SnapShot& snapShot(int32_t i) const { return m_snapShots[static_cast<std::size_t>(i)]; }
    action::StateMachine* stateMachine() const;
    action::StateMachineState* currentState() const;

    bool UpdateSnapshot(int32_t idx) override;
    void OnQuitFrame() override;

protected:
    void OnCreated() override;
    void OnCollisionBegin(Collider_& other) override;
    void _SetAttackBox(const SMI::AttackBox& box, const SMI::Effect& hit);
    void _Clear();
    void CreateSnapShot();
    void RestoreSnapshot(int32_t idx);

    AttackColliderTypes m_type = AttackColliderTypes::Attack;
    int32_t m_attackInfo = 0, m_bulletAttackInfo = 0, m_targetCount = 0;
    std::array<SnapShot, MAX_SNAPSHOT_COUNT> m_snapShots{};
    bool m_forward = true;
    SMI::AttackBox m_attackBox;
    SMI::Effect m_hitEff;
    int32_t m_snapShotCount = 0;
    int32_t m_currentSnapshot = -1;
    // Touches begun per receiver instance ID: a few receivers, kept in place so a hit allocates nothing once warm.
    std::vector<std::pair<int32_t, int32_t>> m_cols;
};

// A creature's own box: recorded as snapshots.
class CreatureAttackCollider : public AttackCollider {
    ENGINE_COMPONENT(CreatureAttackCollider)
public:
    CreatureAttackCollider() = default;
    CreatureAttackCollider(const CreatureAttackCollider&) = default;

protected:
    void OnCreated() override;
};

// The box of a flying effect: tested once per pass; a bullet when its effect is one.
class EffectAttackCollider : public AttackCollider {
    ENGINE_COMPONENT(EffectAttackCollider)
public:
    static constexpr int32_t kEffectLayer = 12, kSceneryLayer = 11;

    EffectAttackCollider() = default;
    EffectAttackCollider(const EffectAttackCollider&) = default;

    // The flying effect that carries the box, in the life it was set in.
    std::shared_ptr<FlyingEffect> effect() const;
    void effect(const std::shared_ptr<FlyingEffect>& v);
    // Begins a touch found by the flying effect's own swept test.
    void CollisionBegin(Collider_& other) { OnCollisionBegin(other); }
    void OnRealHitTarget(CreatureHitCollider& target, const action::AttackInfo* a) override;

protected:
    void OnCreated() override;
    void OnCollisionBegin(Collider_& other) override;

private:
    // A collider outlives its projectile by up to one engine frame, and the projectile object may fly again meanwhile.
    core::Ref<FlyingEffect> m_effect;
};

}  // namespace combat
