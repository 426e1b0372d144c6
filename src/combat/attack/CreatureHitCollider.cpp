/*
 * Turns the touch of an attack box into one applied hit on the creature that owns this receiver.
 * OnCollisionBegin filters the touch, picks the attack record and its reaction row, raises the
 * count kept for that attacker and attack, and sets hitFrom before it calls OnHit. OnHit first
 * files the reaction request in the victim's state machine, then runs events, rage, damage,
 * hit-stop, push, turn, sound and buffs in that order. A hit absorbed by toughness misses the
 * reaction but still goes through the rest. The counts last until Clear and decide when the
 * protection row replaces the record's own.
 */
#include "combat/attack/CreatureHitCollider.h"

#include "combat/action/AttackInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/PetCreature.h"
#include "core/Event.h"
#include "settings/AudioManager.h"

namespace combat {

core::Hook<void(Creature& victim, const action::StateMachineInfo::Effect& hit)> CreatureHitCollider::playHitEffect{
    "CreatureHitCollider::playHitEffect"};

namespace {

using P = action::StateMachineParam;

// Bits 48..63 of a reaction request: the passive flags.
constexpr uint64_t kFlagCatch = 1, kFlagToughBroken = 2, kFlagWeakBullet = 4;

// The cast to unsigned comes before the shift, so a request with its top bit set brings down zeros
// and not copies of the sign.
uint64_t FlagsOf(int64_t forcePassive) { return static_cast<uint64_t>(forcePassive) >> 48; }

// Returns whether the buff was given. A buff of 0 means there is none and makes no draw; a draw
// equal to the rate still succeeds, as only a greater one fails.
bool GiveBuff(const action::StateMachineInfo::Buff& b, const std::shared_ptr<Creature>& owner,
              const std::shared_ptr<Creature>& source, int32_t level) {
    if (b.buff == 0) return false;
    // The battle draw is made only for a rate other than 0.
    if (b.rate != 0 && BattleRandom::Range() > b.rate) return false;
    Buff::Create(b.buff, owner, source, b.duration, -1, level);
    return true;
}

}  // namespace

uint64_t CreatureHitCollider::Key(const Creature& attacker, int32_t attackID) {
    // Life 5 and attack 7 give 0x0000000500000007. Without the unsigned cast a negative attack ID
    // would be sign-extended and flip the bits of the life half.
    return (core::LifeOf(attacker) << 32) ^ static_cast<uint32_t>(attackID);
}

int32_t CreatureHitCollider::HitCount(const Creature& attacker, int32_t attackID) const {
    // A lookup by find leaves the map as it is, where the index operator would add an entry of 0
    // for an attack that has not hit yet.
    auto it = m_attinfos.find(Key(attacker, attackID));
    return it == m_attinfos.end() ? 0 : it->second;
}

void CreatureHitCollider::Clear() {
    m_attinfos.clear();
    if (auto v = m_creature.get()) v->DispatchEvent("OnCreatureHitInfoCleared", core::Event_::Pop(), true);
}

void CreatureHitCollider::UpdateDeadCombo(bool kill) {
    // With a limit of 3, the first two hits on the dead body leave the receiver on and the third
    // turns it off, after which OnCollisionBegin returns at its first test. A kill sets the count
    // to 0 and so turns it on again for any limit above 0.
    m_deadCombo = kill ? 0 : m_deadCombo + 1;
    SetEnabled(m_deadCombo < action::CombatConfig::sdeadComboLimit());
}

void CreatureHitCollider::OnDestroyed() {
    Box2DCollider::OnDestroyed();
    m_creature.reset();
}

void CreatureHitCollider::OnCollisionBegin(Collider_& other) {
    if (!enabled()) return;
    auto* c = dynamic_cast<AttackCollider*>(&other);
    if (!c) return;
    auto a = c->creature.get();
    auto v = m_creature.get();
    if (!a || !v || a->clearAttack || a->creatureCamp == v->creatureCamp) return;
    if (c->AttackedCount(*this) > 1) return;  // not the first touch since the box was set
    auto* m = v->stateMachine().get();
    if (!m) return;

    const AttackColliderTypes type = c->type();
    const bool fromEffect = type != AttackColliderTypes::Attack;
    const bool bullet = type == AttackColliderTypes::Bullet;
    // The bullet record is chosen for a bullet when the victim's machine is weak or the attacker
    // has a hawk-eye count; other touches use the normal record.
    const int32_t id =
        bullet && (m->GetBool(P::weak) || a->HawkEyeCount() >= 1) ? c->bulletAttackInfo() : c->attackInfo();
    auto info = action::AttackInfo::Get(id);
    if (!info || info->targetStates.empty()) {
        // An ID of 0 is a touch without an attack: the box is still told of it, with whatever
        // record was found, possibly none, but nothing is applied to the victim.
        if (id == 0) c->OnRealHitTarget(*this, info.get());
        return;
    }
    if (v->invincible && !info->ignoreInvincible) return;
    // A lockTarget record reaches just the creature that this attacker is holding: its passive
    // source must be the attacker and its catch state must be on.
    if (info->lockTarget && (m->passiveSource() != a || !m->GetBool(P::passiveCatchState))) return;

    const auto* row = info->FindTransition(static_cast<int32_t>(m->GetLong(P::groupMask)));
    if (!row) return;
    // The row pointer lies inside targetStates, so the subtraction gives its index; the third row
    // gives 2. An index is passed on because kProtectRow has to fit the same parameter.
    const int32_t index = static_cast<int32_t>(row - info->targetStates.data());
    int32_t& stored = m_attinfos[Key(*a, info->ID)];
    // A tough victim's hits are judged by the count so far but do not raise it. With a comboLimit
    // of 3, hits one to three use the found row and the fourth, with n at 4, gets the protection
    // row.
    int32_t n = stored;
    if (!v->tough) stored = ++n;
    const auto* s = c->currentState();
    // Past the limit a catching state's hit is dropped whole, with no protection row and no
    // damage; the count raised above stays raised.
    if (s && s->info && s->info->catchState != 0 && n > info->comboLimit) return;
    // Which box the hit came from travels with the hit, not on the shared record.
    hitFrom = {fromEffect, bullet};
    OnHit(*c, info, n > info->comboLimit ? kProtectRow : index);
    c->OnRealHitTarget(*this, info.get());
}

// Applies one hit that the gate has let through. The parameter t must be kProtectRow or an index
// into a->targetStates, and hitFrom must already describe this hit.
void CreatureHitCollider::OnHit(AttackCollider& c, const std::shared_ptr<action::AttackInfo>& a, int32_t t) {
    auto v = m_creature.get();
    auto att = c.creature.get();
    if (!v || !att || !a) return;
    auto* vm = v->stateMachine().get();
    auto* am = att->stateMachine().get();
    const auto* s = c.currentState();
    const action::StateMachineInfo::StateDetail* d = s ? s->info.get() : nullptr;
    const auto& row =
        t == kProtectRow ? action::AttackInfo::hitProtectTrans() : a->targetStates[static_cast<std::size_t>(t)];
    // Read before any damage, so that the code below can tell a hit that kills from a hit on a
    // creature already dead.
    const bool wasDead = v->isDead;
    const bool fromBullet = hitFrom.bullet, fromEffect = hitFrom.effect;
    const bool ignoreTough = d && d->ignoreTough;
    bool reacted = false;

    // Equal levels absorb: toughness 3 withstands a break level of 3 and gives way to 4. A state
    // that ignores toughness, or a bullet on a weak victim, is not absorbed at any level.
    const bool absorbed = !ignoreTough && v->tough && v->toughLevel() >= a->breakToughLevel && !(v->weak && fromBullet);
    if (!absorbed && vm) {
        // The attacker's own break level decides in one case, a bullet on a weak victim; any other
        // tough victim that gets here already meets one of the first two tests.
        const bool broken = v->tough && (ignoreTough || v->toughLevel() < a->breakToughLevel ||
                                         v->toughLevel() < att->breakToughLevel());
        uint64_t flags = 0;
        if (d && d->catchState >= 1) flags |= kFlagCatch;
        if (broken) flags |= kFlagToughBroken;
        if ((v->weak || att->HawkEyeCount() >= 1) && fromBullet) flags |= kFlagWeakBullet;
        const uint64_t prev = FlagsOf(vm->GetLong(P::forcePassive));
        // A catch overrides everything; a weak-bullet hit anything but a pending catch; any
        // other hit only fills an empty request.
        if (prev == 0 || (flags & kFlagCatch) || (!(prev & kFlagCatch) && (flags & kFlagWeakBullet))) {
            const int32_t target = broken && v->HasState(row.toToughStateID) ? row.toToughStateID : row.toStateID;
            // Packs flags, attacker ID and target state from the top down: flags 2, ID 7 and state
            // 12 give 0x000200070000000C. The ID has to fit 16 bits, or it would run into the
            // flags that FlagsOf reads back.
            const uint64_t request =
                (flags << 48) | (static_cast<uint64_t>(att->id()) << 32) | static_cast<uint32_t>(target);
            vm->SetParam(P::forcePassive, static_cast<int64_t>(request));
            if (flags & kFlagCatch) v->RemoveBuff(BuffInfo::EffectTypes::Freez, false);
            reacted = true;
            // Target data and catch placement belong to the creature's own box; effects and
            // bullets leave the attacker's machine and position alone here.
            if (c.type() == AttackColliderTypes::Attack && am) {
                const int32_t mask = vm->GetStateMask(target);
                am->SetParam(P::targetGroupMask, static_cast<int64_t>(mask));
                am->SetParam(P::targetConfigID, static_cast<int64_t>(v->configID()));
                if (d && d->catchState >= 1 && v->HasState(target)) {
                    bool ignored = false;
                    // Each listed group tests one bit of the target state's mask, the group number
                    // being taken modulo 32, so 33 tests bit 1. One match keeps both creatures
                    // where they are.
                    if (d->ignoreCatchPosGroups)
                        for (int32_t g : *d->ignoreCatchPosGroups)
                            if ((static_cast<uint32_t>(mask) >> (static_cast<uint32_t>(g) & 31)) & 1) ignored = true;
                    if (!ignored) {
                        // Catch state 1 brings the victim to the attacker; a higher one brings the
                        // attacker to the victim.
                        if (d->catchState == 1) v->LogicPosition(att->LogicPosition());
                        else att->LogicPosition(v->LogicPosition());
                    }
                }
            }
        }
    }

    if (am) am->SetParam(P::hit, true);
    if (vm) vm->SetParam(P::hited, static_cast<int64_t>(att->id()));
    att->DispatchAttackEvent(v, a);
    // The multiplier field is an addition to 1: a reward of 10 with a field of 0.5 pays 15 rage.
    // isDead is read again after the attack event, and a dead victim pays nothing.
    if (!v->isDead) att->rage(att->rage() + a->selfRageReward * (att->GetField(CreatureFields::AttackRageMul) + 1));
    v->DispatchParams("OnCreatureAttacked", att, a);
    if (fromBullet) v->DispatchParams("OnCreatureShooted", v, a);
    if (!v->isDead) {
        v->rage(v->rage() + a->targetRageReward * (v->GetField(CreatureFields::AttackedRageMul) + 1));
        v->TakeDamage(att, att->CalculateDamage(a, v, s ? s->damageMul() : 1, hitFrom));
    } else if (wasDead) {
        UpdateDeadCombo(false);
    }
    if (a->freezTime > 0) {
        // The last argument is true just for the hit that killed. The attacker is paused as well
        // when its own box struck, but not for a hit by an effect or bullet.
        if (vm) vm->Pending(a->freezTime, reacted, !wasDead && v->isDead);
        if (!fromEffect && am) am->Pending(a->freezTime, false, false);
    }
    if (reacted) {
        if (a->acttackSlide != 0) {
            // The slide is stored in tenths and follows the attacker's facing: 15 pushes by 1.5
            // for a forward attacker and by -1.5 for a backward one.
            double k = a->acttackSlide * 0.1;
            if (!att->isForward()) k = -k;
            v->Knockback(k);
        }
        // A bullet's victim turns towards the attacker's position; other hits set the direction
        // opposite to the attacker's, wherever the two stand.
        if (a->preventTurn == 0) {
            if (fromBullet) v->FaceTo(*att);
            else
                v->direction(att->direction() == core::CreatureDirection::FORWARD ? core::CreatureDirection::BACK
                                                                                  : core::CreatureDirection::FORWARD);
        }
    }
    // The hit sound: drawn from the engine's random source, it takes no part in lock-step.
    if (a->soundEffect && !a->soundEffect->isEmpty()) {
        const auto& sound = a->soundEffect->SelectSound(v->roleProto, v->gender);
        if (!sound.isEmpty() && sound.sound)
            settings::AudioManager::PlayAudio(*sound.sound,
                                              a->soundEffect->isVoice || sound.isVoice ? settings::AudioTypes::Voice
                                                                                       : settings::AudioTypes::Sound,
                                              false, a->soundEffect->overrideType);
    }
    if (c.type() == AttackColliderTypes::Attack) playHitEffect(*v, c.hitEff());
    // Runs after the damage, so a hit that kills gives neither buff. The attacker's buff comes
    // first, which fixes the order of the two battle draws.
    if (!v->isDead) {
        // A pet's attacks give their buffs at the pet's level.
        const auto* pet = dynamic_cast<const PetCreature*>(att.get());
        const int32_t level = pet ? pet->AdditiveLevel() : 1;
        GiveBuff(a->selfBuff, att, nullptr, level);
        GiveBuff(a->targetBuff, v, att, level);
    }
}

}  // namespace combat
