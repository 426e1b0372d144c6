#pragma once
// A creature's hit receiver: a box of the collision world at the creature's position. When an
// attack box begins to touch it, the hit gate filters the touch and chooses the attack record
// and reaction row; OnHit applies the hit (reaction request, machine parameters, combo, rage,
// events, damage, hit-stop, knockback, turning, hit sound and the attack's buffs).
#include <cstdint>
#include <map>
#include <memory>

#include "boot/StateMachineInfo.h"
#include "combat/collision/ShapeColliders.h"
#include "combat/creature/Creature.h"
#include "core/Hook.h"
#include "core/Live.h"

namespace action {
class AttackInfo;
}

namespace combat {

class AttackCollider;
class Creature;

class CreatureHitCollider : public Box2DCollider {
    ENGINE_COMPONENT(CreatureHitCollider)
public:
    static constexpr int32_t kProtectRow = 255;

    CreatureHitCollider() = default;
    CreatureHitCollider(const CreatureHitCollider&) = default;

    std::shared_ptr<Creature> creature() const { return m_creature.get(); }
    void creature(const std::shared_ptr<Creature>& v) { m_creature = v; }

    // Forgets the hits taken (a chain of hit reactions ended); raises "OnCreatureHitInfoCleared".
    void Clear();
    // Counts hits taken while dead (reset on death); the receiver is off from the limit on.
    void UpdateDeadCombo(bool kill);
    int32_t deadCombo() const { return m_deadCombo; }
    // Hits of one record from one attacker since the last Clear.
    int32_t HitCount(const Creature& attacker, int32_t attackID) const;
    void OnHit(AttackCollider& c, const std::shared_ptr<action::AttackInfo>& a, int32_t t);
    // Where the hit being applied comes from (set by the gate before OnHit).
    HitFrom hitFrom;
    // Shows a creature's own box's hit effect on the victim; bound by the presentation.
    static core::Hook<void(Creature& victim, const action::StateMachineInfo::Effect& hit)> playHitEffect;

protected:
    void OnCollisionBegin(Collider_& other) override;
    void OnDestroyed() override;

private:
    // The attacker's life (ID and version) and the whole attack ID: two attacks or two lives of
    // one pooled creature never share a count.
    static uint64_t Key(const Creature& attacker, int32_t attackID);

    core::Ref<Creature> m_creature;
    std::map<uint64_t, int32_t> m_attinfos;
    int32_t m_deadCombo = 0;
};

}  // namespace combat
