// The creature's damage calculation, damage taking, direct amounts and health setters.
#include <any>
#include <cmath>

#include "combat/action/AttackInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "core/Event.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/Mathd.h"

namespace combat {

namespace {

using core::Mathd;

// Raised to the next whole number; negative (and NaN) amounts count as 0.
int32_t CeilAmount(double v) {
    const double c = std::ceil(v);
    return c > 0 ? Mathd::ToInt32(c) : 0;
}

// An int read back from an event parameter that listeners may have replaced.
int32_t IntParam(const std::any& p) {
    // any_cast matches the exact type only, so each number type is tried in turn; anything else,
    // an empty parameter included, counts as 0.
    if (const auto* i = std::any_cast<int32_t>(&p)) return *i;
    if (const auto* d = std::any_cast<double>(&p)) return Mathd::ToInt32(*d);
    if (const auto* f = std::any_cast<float>(&p)) return Mathd::ToInt32(*f);
    if (const auto* l = std::any_cast<int64_t>(&p)) return static_cast<int32_t>(*l);
    return 0;
}

// One damage calculation's own attribute store, however the calculation ends.
class TempFields {
public:
    explicit TempFields(Creature& c) : m_c(c) { m_c.PushTempFields(); }
    ~TempFields() { Restore(); }
    // May be called before the destructor to end the store early; m_on then keeps the destructor
    // from popping a second time, which would take away an outer calculation's level.
    void Restore() {
        if (m_on) m_c.PopTempFields();
        m_on = false;
    }

private:
    Creature& m_c;
    bool m_on = true;
};

}  // namespace

void Creature::PushTempFields() {
    // Only the outermost push copies the fields. A nested one just raises the depth, since a
    // second copy would overwrite the clean values with ones already changed by listeners.
    if (m_tmpDepth++ > 0) {
        core::Logger::LogWarning(
            "Creature::PushTempFields: nested damage calculation on [{0}], the outer store is kept", name);
        return;
    }
    m_tmpFields = m_fields;
}

void Creature::PopTempFields() {
    if (m_tmpDepth == 0) return;
    // Only the pop that brings the depth back to 0 restores, so changes made in a nested
    // calculation last until the outer one ends. The whole field set is copied back, health
    // included.
    if (--m_tmpDepth == 0) m_fields = m_tmpFields;
}

std::shared_ptr<DamageInfo> Creature::CalculateDamage(const std::shared_ptr<const action::AttackInfo>& a,
                                                      const std::shared_ptr<Creature>& victim, double damageMul,
                                                      HitFrom from) {
    // A null attack is read as a default AttackInfo, while the event and the resulting record
    // still get the null pointer itself.
    static const action::AttackInfo none;
    const action::AttackInfo& attack = a ? *a : none;
    TempFields store(*this);
    // Raised after the push and before the first field is read, so listeners can change this
    // creature's fields for this one calculation.
    Raise("OnCreatureCalculateDamage", victim, a);

    auto field = [](const Creature* c, CreatureFields f) { return c ? c->GetField(f) : 0.0; };
    const Creature* v = victim.get();
    const double defense = field(v, attack.execution ? CreatureFields::Firm : CreatureFields::Defense);
    const double atk = GetField(attack.execution ? CreatureFields::Brutality
                                : from.bullet    ? CreatureFields::OffAttack
                                                 : CreatureFields::Attack);
    const int32_t element = elementType();
    double e = 0;
    // The element part takes neither damageMul nor the defense curve; the victim's element defense
    // is simply subtracted. It may go below 0 here and is raised to 0 when the record is made: 1.5
    // * 40 - 80 = -20 counts as 0.
    if (element != 0)
        e = attack.damage * GetField(CreatureFields::ElementAttack) - (v ? v->GetElementDefense(element) : 0);
    const double chance = Mathd::Clamp01(GetField(CreatureFields::Crit) - field(v, CreatureFields::Resilience));
    const double r = BattleRandom::Range();  // one draw on every calculation
    const double increase = GetField(CreatureFields::DamageIncrease);
    const double c = 0.06 * defense;
    // Defense lowers the damage along a curve that flattens out: 1000 defense gives c = 60 and
    // leaves 1 - 60/80, a quarter, so 200 attack with an attack damage of 1 deals 50. Without a
    // victim defense is 0 and nothing is taken off.
    double w = (1 - c / (c + 20)) * (atk * (attack.damage * damageMul));
    // With draws in [0, 1) the strict comparison means that a chance of 0 never crits and a chance
    // of 1 always does.
    const bool crit = r < chance;
    const double critMul = GetField(CreatureFields::CritMul);
    // A multiplier of 0 or less leaves the amounts alone, but the record is still marked as a
    // crit.
    if (crit && critMul > 0) {
        w *= critMul;
        e *= critMul;
    }
    if (increase != 0) {
        e = e + increase * e;
        w = w + increase * w;
    }
    // All field reads are done by now; the attacker's own values are back before the record is
    // built.
    store.Restore();
    return DamageInfo::Create(CeilAmount(w), static_cast<CreatureElementTypes>(element), CeilAmount(e), crit, a, false,
                              false);
}

void Creature::TakeDamage(const std::shared_ptr<Creature>& source, const std::shared_ptr<DamageInfo>& d) {
    if (!d) return;
    // The record goes back to its pool on every way out.
    struct Back {
        const std::shared_ptr<DamageInfo>& d;
        ~Back() { d->Destroy(); }
    } back{d};
    // A record whose final damage is already 0 raises no events and does not change lastAttacker.
    if (isDead || d->finalDamage == 0) return;
    lastAttacker = source;
    const auto self = std::static_pointer_cast<Creature>(shared_from_this());
    const bool sourceLive = core::IsLive(source);

    // One event for both dispatches, built only when one of them has a listener.
    std::shared_ptr<core::Event_> ev;
    double share = 1;
    {
        // Covers the listeners' field changes and the reduction only. The block must end before
        // health is written, because the restore would otherwise put the old health back.
        TempFields store(*this);
        if (Listened("OnCreatureWillTakeDamage")) {
            ev = core::Event_::PopWith(source, d);
            DispatchEvent("OnCreatureWillTakeDamage", ev, false);
        }
        // The weapon's share of the hit, taken after the listeners ran: 25 element damage out of
        // 100 gives 0.75. Damage below 1 counts as all weapon, which also avoids dividing by 0.
        share = d->damage < 1 ? 1 : 1 - static_cast<double>(d->elementDamage) / d->damage;
        // The source's bonus against this victim counts towards the reduction.
        const double special = sourceLive ? source->GetSpecialProperty(self, CreatureFields::DamageIncrease) : 0;
        // The special bonus is added as a flat amount: 100 damage at a reduction of 0.25 with a
        // bonus of 5 gives 30. With 10 absorbed, 60 is left, split into 45 weapon and 15 element
        // damage.
        d->reduced = Mathd::ToInt32(d->finalDamage * damageReduce() + special);
        // Absorption and reduction beyond the damage leave nothing; a hit never heals.
        const int64_t final = static_cast<int64_t>(d->damage) - d->absorbed - d->reduced;
        d->finalDamage = final < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(final, INT32_MAX));
        d->finalWeaponDamage = Mathd::ToInt32(share * d->finalDamage);
        // The element part is the remainder, so the two parts add up to the total whatever the
        // conversion does to the weapon part.
        d->finalElementDamage = d->finalDamage - d->finalWeaponDamage;
    }
    // Raised before health changes and before the real amounts are worked out, so a listener that
    // alters finalDamage still alters what is removed.
    if (sourceLive) source->Raise("OnCreatureDealDamage", self, d);

    // No more than the remaining health is removed: 60 final damage against 40 health gives 40
    // real damage, split 30 and 10 at a share of 0.75.
    d->realDamage = std::min(d->finalDamage, health());
    d->realWeaponDamage = Mathd::ToInt32(share * d->realDamage);
    d->realElementDamage = d->realDamage - d->realWeaponDamage;
    _health(health() - d->realDamage);

    int32_t reflect = 0;
    if (ev || Listened("OnCreatureTakeDamage")) {
        if (!ev) ev = core::Event_::PopWith(source, d);
        // Listeners leave the amount to reflect in param3; it is set to 0 first because the event
        // may already have served the earlier dispatch.
        ev->param3 = int32_t{0};
        DispatchEvent("OnCreatureTakeDamage", ev, false);
        reflect = IntParam(ev->param3);
        core::Event_::Back(std::move(ev));
    }

    // isDead was false on entry, so true here means the creature died during this hit. The source
    // is checked again because listeners may have ended it meanwhile.
    if (sourceLive && core::IsLive(source) && isDead) source->Raise("OnCreatureKill", self, d);
    // Reflected damage takes the direct path, which reads no reflect amount back, so it is not
    // reflected in turn.
    if (reflect >= 1 && core::IsLive(source))
        source->TakeUIDamage(self, reflect, BuffEffectKinds::EffectTypes::ReflectDamage,
                             BuffEffectKinds::EffectFlags::Damage);
}

void Creature::TakeUIDamage(const std::shared_ptr<Creature>& source, int32_t damage,
                            BuffEffectKinds::EffectTypes effectType, BuffEffectKinds::EffectFlags effectFlag) {
    if (damage < 1) return;
    auto d = DamageInfo::CreateUIDamage(damage, effectType, effectFlag);
    const bool heal = effectFlag == BuffEffectKinds::EffectFlags::Heal;
    // Capped at the missing health for a heal and at the remaining health for damage: a heal of 30
    // at 90 of 100 health restores 10. The record's damage field keeps the 30.
    d->realDamage = d->realWeaponDamage = std::min(damage, heal ? maxHealth() - health() : health());
    if (heal) {
        _health(health() + d->realDamage);
        // A heal ends here and raises neither of the damage events below.
        return;
    }
    _health(health() - d->realDamage);
    auto self = std::static_pointer_cast<Creature>(shared_from_this());
    Raise("OnCreatureTakeDamage", self, d, int32_t{0});
    // A pet's amounts count for its owner; a pet without one tells nobody.
    auto credited = source && source->isPet() ? source->ParentCreature() : source;
    if (credited) credited->Raise("OnCreatureTakeDamageIndirect", self, d);
}

void Creature::SetHealth(int32_t value, bool fromDamage) {
    value = Mathd::Clamp(value, 0, maxHealth() < 0 ? 0 : maxHealth());
    const double old = m_fields[27];
    // An unchanged value raises nothing, so setting 0 on a creature already at 0 does not run its
    // death again.
    if (old == value) return;
    m_fields[27] = value;
    RaiseFieldChanged(CreatureFields::Health, old, value);
    Raise("OnCreatureHealthChanged", old, value, fromDamage);
    if (value > 0) {
        if (old == 0) {
            if (m_stateMachine) {
                m_stateMachine->SetParam(action::StateMachineParam::isDead, false);
                m_stateMachine->SetParam(action::StateMachineParam::realDead, false);
                // Must read isDead before it is cleared below; a creature saved while dying has
                // health above 0 again but was never marked dead, and so skips this state change.
                if (isDead) m_stateMachine->TranslateTo(3, false);
            }
            UpdateAllColliderState(true);
            isDead = false;
            realDead = false;
        }
        return;
    }
    // Listeners run with health already at 0 but isDead not yet set, which is their chance to
    // prevent the death. Health is therefore read again below instead of trusting value.
    Raise("OnCreatureDying");
    // Immune-death and revive buffs may have raised health again.
    isDead = health() < 1;
    realDead = false;
    if (health() == 0) {
        if (m_stateMachine) {
            m_stateMachine->SetParam(action::StateMachineParam::isDead, true);
            m_stateMachine->SetParam(action::StateMachineParam::key, static_cast<int64_t>(0));
        }
        resetDeadCombo(*this);
        Raise("OnCreatureDead");
    }
}

void Creature::Revive() {
    health(maxHealth());
    if (m_stateMachine) m_stateMachine->TranslateToID(action::StateMachineState::STATE_REVIVE, false);
}

}  // namespace combat
