/*
 * Turns creature and level events into buff activations. AttachListeners and AttachSpecial pick
 * the events from the trigger row and the effect types; their handlers check the row's parameters
 * and then go one of three ways. Ordinary effects run through TriggerDispatch, which draws the
 * chance and counts triggers. Effects that can change an amount or a damage record run through
 * SpecialDispatch, selected by flag bits. The stepped and elemental damage totals apply a single
 * slot directly, without chance or count. Handlers share state on the buff: conditionTrigger, the
 * "triggerParam" formula variable and the damage accumulators, so these are set before the
 * dispatch that reads them.
 */
#include "combat/buff/BuffTriggers.h"

#include <any>

#include "combat/action/AttackInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/FollowTargetEffect.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/PetCreature.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Mathd.h"

namespace combat {

namespace {

using T = BuffInfo::BuffTriggerTypes;
using EffectTypes = BuffInfo::EffectTypes;
using Slot = Buff::BuffEffectInfo;
using core::Mathd;

// Bounds the loop when the threshold is tiny against the hit. What is left stays accumulated for
// the next event: a threshold of 1 and 250 damage give 100 firings and carry 150 over.
constexpr int32_t kMaxPercentFirings = 100;  // firings of one PercentDamage event

// Event parameters are std::any, and any_cast matches the exact stored type: a shared_ptr to a
// derived class is not recognised here. The pointer form of the cast gives null instead of
// throwing, so an empty or foreign parameter yields a null creature.
std::shared_ptr<Creature> CreatureOf(const std::any& p) {
    if (const auto* c = std::any_cast<std::shared_ptr<Creature>>(&p)) return *c;
    return nullptr;
}
std::shared_ptr<DamageInfo> DamageOf(const std::any& p) {
    if (const auto* d = std::any_cast<std::shared_ptr<DamageInfo>>(&p)) return *d;
    return nullptr;
}
// A pointer to const and a pointer to non-const AttackInfo are different types to std::any, so
// both are tried; senders may store either.
std::shared_ptr<const action::AttackInfo> AttackOf(const std::any& p) {
    if (const auto* a = std::any_cast<std::shared_ptr<const action::AttackInfo>>(&p)) return *a;
    if (const auto* a = std::any_cast<std::shared_ptr<action::AttackInfo>>(&p)) return *a;
    return nullptr;
}
// Recognises exactly int32_t, double and float. Any other stored type, an int64_t for example,
// reads as 0 just like an empty parameter.
double NumberOf(const std::any& p) {
    if (const auto* i = std::any_cast<int32_t>(&p)) return *i;
    if (const auto* d = std::any_cast<double>(&p)) return *d;
    if (const auto* f = std::any_cast<float>(&p)) return *f;
    return 0;
}
// The enum has to be tried first: a CreatureFields value in a std::any is not an int32_t, so
// NumberOf would read it as 0.
int32_t FieldOf(const std::any& p) {
    if (const auto* f = std::any_cast<CreatureFields>(&p)) return static_cast<int32_t>(*f);
    return Mathd::ToInt32(NumberOf(p));
}

action::StateMachineState* StateOf(const std::any& p) {
    if (const auto* s = std::any_cast<action::StateMachineState*>(&p)) return *s;
    return nullptr;
}

// Null when the creature, its state machine or the current state is absent. The result is a
// borrowed pointer, so use it at once and do not keep it across a state change.
action::StateMachineState* CurrentState(const Creature* c) {
    auto m = c ? c->stateMachine() : nullptr;
    return m ? m->currentState.get() : nullptr;
}

// Bit 1: an ultimate state; bit 2: an execution state.
bool SkillBits(const action::StateMachineState* s, double bits) {
    // The parameter is a bit mask stored as a double: 2 accepts ultimate states, 4 execution
    // states, 6 either one. 0 accepts none, so callers that read 0 as "no restriction" must test
    // for it first.
    const int32_t b = Mathd::ToInt32(bits);
    return s && ((s->isUltimate && (b & 2)) || (s->isExecution && (b & 4)));
}

// Replaces a pet by its parent creature, so that a buff sitting on a pet listens to the events of
// the pet's master. Null stays null.
std::shared_ptr<Creature> WithoutPet(std::shared_ptr<Creature> c) {
    if (c && c->isPet()) return c->ParentCreature();
    return c;
}

// Requires buff.info() to be set. A record without a trigger gives the shared Normal row, so
// callers need no null check on the row itself.
const BuffInfo::BuffTrigger& TriggerRow(const Buff& buff) { return buff.info()->triggerRow(); }

// The creature a buff's trigger listens on.
std::shared_ptr<Creature> Listened(const Buff& buff) {
    // The source is used only when the row asks for it and it still exists; otherwise the owner is
    // the fallback. The result can be null, which callers check.
    auto source = buff.source();
    return WithoutPet(TriggerRow(buff).listenSource && source ? source : buff.owner());
}

// t < 0: below -t; t > 0: above t; 0 never (or only at exactly 0 when zeroPasses).
bool Threshold(double value, double t, bool zeroPasses) {
    // Both comparisons are strict. With t = -0.3 a rate of 0.25 passes, since 0.25 < 0.3; with t =
    // 0.3 a rate of 0.35 passes; a rate of exactly 0.3 passes neither.
    if (t < 0) return value < -t;
    if (t > 0) return value > t;
    return zeroPasses && value == 0;
}

// Goes through the normal dispatch with chance and count. The parameters made here are destroyed
// when TriggerDispatch returns, so effects must not rely on them later.
void Fire(Buff& buff, const std::shared_ptr<Creature>& who, double number) {
    BuffTriggers::TriggerDispatch(buff, false, Buff::AdditionalParameters::Create(who, number));
}

// Publishes the number that set off the trigger to the buff's formulas. Call it before the
// dispatch, or effects evaluated there see the previous value; the quit-state listener removes it
// again.
void SetTriggerParam(Buff& buff, double v) {
    buff.dataHandler().SetVariable("triggerParam", std::make_shared<expression::NValue>(v));
}

// The condition expression of take-damage and attacked triggers: true when it holds. No formula holds; one that
// does not parse never does (its row was reported at load).
bool ConditionHolds(Buff& buff) {
    // Reads info()->trigger directly, not through TriggerRow, so call this only after the row has
    // shown useExpression.
    auto& e = buff.info()->trigger->expression;
    if (!e.IsValid()) return !e.failed() && e.IsTrue(&buff.dataHandler());
    // The scope must stay alive until IsTrue has run, since it supplies the variables chosen for
    // the buff's current level.
    const expression::VariableScope scope(&buff.dataHandler(), e.GetVariables(buff.BuffLevel()));
    return e.IsTrue(&buff.dataHandler());
}

// Element triggers wait while the owner is dead or invincible, its state ignores them, or a catch or weak-bullet
// reaction is pending (flag bits 0 and 2 of the request, bits 48 and 50).
bool ElementCheckOpen(const Creature& o) {
    if (o.isDead || o.invincible) return false;
    const auto* s = CurrentState(&o);
    if (s && s->ignoreElementTrigger) return false;
    const auto m = o.stateMachine();
    // Without a state machine the request reads as 0, so nothing counts as pending and the check
    // is open.
    const auto pending = static_cast<uint64_t>(m ? m->GetLong(action::StateMachineParam::forcePassive) : 0);
    return (pending & ((uint64_t{1} << 48) | (uint64_t{1} << 50))) == 0;
}

// Compares a field with the row's threshold and passes the result to SetActiveState, so this kind
// of trigger switches the buff on and off with the value instead of firing once. Changes of other
// fields return early and leave the state alone.
void FieldTest(Buff& buff, int32_t changed) {
    const auto& t = TriggerRow(buff);
    auto o = buff.owner();
    if (!o) return;
    double value = 0, threshold = 0;
    switch (t.type) {
        case T::Health:
            if (changed != static_cast<int32_t>(CreatureFields::Health)) return;
            // A non-zero param1 compares the absolute amount, zero the rate. The threshold has to
            // be written in the same unit: -0.3 for a rate below 30 percent, -300 for fewer than
            // 300 points.
            value = t.param1 != 0 ? o->health() : o->healthRateL();
            threshold = t.param0;
            break;
        case T::Rage:
            if (changed != static_cast<int32_t>(CreatureFields::Rage)) return;
            value = t.param1 != 0 ? o->rage() : o->rageRateL();
            threshold = t.param0;
            break;
        case T::Field:
            // For Field rows param0 names the field and the threshold moves to param1, unlike
            // Health and Rage, where the threshold is param0.
            if (changed != Mathd::ToInt32(t.param0)) return;
            value = o->GetField(changed);
            threshold = t.param1;
            break;
        default: return;
    }
    buff.SetActiveState(Threshold(value, threshold, false));
}

}  // namespace

// ---- dispatches ----

void BuffTriggers::TriggerDispatch(Buff& buff, bool reverse, std::shared_ptr<Buff::AdditionalParameters> rParam,
                                   bool followEnd) {
    // Destroys the trigger parameters on each way out, including the early returns for a failed
    // draw or an unfinished count. It holds a reference to rParam, which as a function parameter
    // outlives this local.
    struct Back {
        std::shared_ptr<Buff::AdditionalParameters>& p;
        ~Back() {
            if (p) p->Destroy();
        }
    } back{rParam};
    const auto& row = TriggerRow(buff);
    // A reverse dispatch skips the draw altogether because of the short circuit, so it takes no
    // number from the battle's random sequence. A draw equal to the chance fails.
    if (!reverse && row.chance <= BattleRandom::Range()) return;
    if (followEnd) {
        buff.m_followTriggerInfo.Trigger();
        if (!buff.m_followTriggerInfo.isTrigger()) return;
        buff.m_followTriggerInfo.Reset();
    } else {
        buff.m_triggerInfo.Trigger();
        const auto& steps = buff.info()->stepEffects;
        // The count as it stands after Trigger() picks the step row: a count of 2 plays steps[1],
        // and a count past the end of the list plays nothing.
        const auto n = static_cast<std::size_t>(buff.m_triggerInfo.triggerCount);
        if (auto o = buff.owner(); o && n >= 1 && steps.size() >= n)
            buff.stepEffects.push_back(Buff::playEffect(*o, steps[n - 1], &buff));
        if (!buff.m_triggerInfo.isTrigger()) return;
        // The count is complete: it starts over, and the visuals collected on the way to it are
        // removed before the effects run.
        buff.m_triggerInfo.Reset();
        for (const auto& e : buff.stepEffects) Buff::destroyEffect(e);
        buff.stepEffects.clear();
        // With follow effects the ordinary effects wait for them to end.
        if (!reverse && !buff.info()->followEffects.empty()) {
            // Hands over to the follow effects; their end event comes back through
            // FollowEffectEnded with followEnd set. That pass takes the other branch above, so it
            // does not launch follow effects again.
            PlayFollowEffects(buff, rParam ? rParam->trigger.get() : nullptr);
            return;
        }
    }
    for (int32_t i = 0; i < buff.m_effectCount; ++i) {
        Slot& s = buff.slot(i);
        // Slots marked specialTrigger are left to SpecialDispatch, which supplies the damage,
        // attack and amount they work on.
        if (!s.effect || s.effect->specialTrigger) continue;
        // Clears what an earlier special dispatch may have left in the slot, so that an ordinary
        // effect does not see an old amount, damage record or attack.
        s.userParam0 = 0;
        s.damageInfo.reset();
        s.attackInfo.reset();
        s.userParam1 = rParam ? rParam->trigger.get() : nullptr;
        s.triggerParam = rParam;
        buff.Apply(s, reverse);
        // The parameters are destroyed on return, so the slot must not keep them beyond this
        // Apply.
        s.triggerParam.reset();
    }
}

// Runs the slots that match the flag and passes the amount through them in slot order: each run
// finds in userParam0 what the one before left there. The final amount is returned; a failed draw
// returns it unchanged.
double BuffTriggers::SpecialDispatch(Buff& buff, uint32_t flag, double value, const std::shared_ptr<Creature>& creature,
                                     const std::shared_ptr<DamageInfo>& damage,
                                     const std::shared_ptr<const action::AttackInfo>& attack) {
    const auto& row = TriggerRow(buff);
    // A buff without effects draws nothing: every fighter's base buff would otherwise shift the fight's numbers.
    if (buff.m_effectCount < 1 || row.chance <= BattleRandom::Range()) return value;
    auto run = [&](Slot& s) {
        s.userParam0 = value;
        s.userParam1 = creature;
        s.damageInfo = damage;
        s.attackInfo = attack;
        buff.Apply(s, false);
        value = s.userParam0;
    };
    bool key = false;
    for (int32_t i = 0; i < buff.m_effectCount; ++i) {
        Slot& s = buff.slot(i);
        // All requested bits must be present, not just one. The Attacked | Shooted request
        // therefore skips a slot flagged with Shooted alone.
        if (s.ignoreTrigger || (s.flag & flag) != flag || !s.effect) continue;
        key = key || s.keyEffect;
        run(s);
    }
    // Slots that wait for a key effect run after the first pass, and only if that pass ran a key
    // slot. Neither the flag nor ignoreTrigger is tested here, and they continue with the amount
    // the first pass left.
    if (key)
        for (int32_t i = 0; i < buff.m_effectCount; ++i) {
            Slot& s = buff.slot(i);
            if (s.effect && s.effect->waitKeyEffect) run(s);
        }
    return value;
}

// ---- listeners ----

void BuffTriggers::PlayFollowEffects(Buff& buff, const std::shared_ptr<Creature>& trigger) {
    using Division = action::StateMachineInfo::FollowTargetEffect::TargetDivision;
    auto owner = buff.owner();
    // Launched from the owner's effect node, which its morph node carries.
    if (!owner || !owner->morphRootNode() || !buff.info()) return;
    const auto resolve = [&](Division d) -> std::shared_ptr<Creature> {
        // A creature without a pet stands in for the pet, so an effect aimed at a pet still has
        // somewhere to go.
        const auto petOr = [](const std::shared_ptr<Creature>& c) -> std::shared_ptr<Creature> {
            if (auto pet = c ? c->Pet.get() : nullptr) return pet;
            return c;
        };
        // Without a live trigger creature the owner becomes the target, which also covers
        // dispatches that carry no parameters.
        const auto target = core::IsLive(trigger) ? trigger : owner;
        switch (d) {
            case Division::OwnerPet: return petOr(owner);
            case Division::Target: return target;
            case Division::TargetPet: return petOr(target);
            default: return owner;
        }
    };
    // Only the address matters: it identifies this binding on the handler, as the event names do
    // elsewhere.
    static const char kFollowEndKey = 0;
    // shared_from_this throws unless the buff is already owned by a shared_ptr, so follow effects
    // cannot be played from a buff's constructor.
    auto self = std::static_pointer_cast<Buff>(buff.shared_from_this());
    const core::Ref<Buff> ref(self);
    for (const auto& row : buff.info()->followEffects) {
        auto effect = FollowTargetEffect::Play(row, self, resolve(row.targetBind), resolve(row.initBind), owner);
        if (!effect) continue;
        effect->AddEventListener(FollowTargetEffect::FOLLOW_EFFECT_DESTORY,
                                 core::Handler::BindEvent<core::Event_>(&buff, &kFollowEndKey, [ref](core::Event_& e) {
                                     if (auto b = ref.get()) FollowEffectEnded(*b, NumberOf(e.param1));
                                 }));
    }
}

// Comes back from a follow effect's end event. The destroyed check is needed because the buff
// object can still exist after its removal, and triggerParam is set before the dispatch so that
// the effects can read the event's number.
void BuffTriggers::FollowEffectEnded(Buff& buff, double value) {
    if (buff.destroyed()) return;
    buff.m_followTriggerInfo.Trigger();
    if (!buff.m_followTriggerInfo.isTrigger()) return;
    SetTriggerParam(buff, value);
    TriggerDispatch(buff, false, Buff::AdditionalParameters::Create(nullptr, value), true);
}

void BuffTriggers::AttachListeners(Buff& buff) {
    auto owner = buff.owner();
    const auto& row = TriggerRow(buff);
    Buff* b = &buff;
    // The owner's death is heard for every trigger type. Death effects run first and removal comes
    // last, otherwise removeOnDead would take the buff away before its own effects had a chance.
    if (owner)
        buff.Listen(*owner, "OnCreatureDead", [](Buff* b, core::Event_&) {
            if (TriggerRow(*b).type == T::Dead) TriggerDispatch(*b, false);
            SpecialDispatch(*b, Buff::Dead, 0, nullptr, nullptr, nullptr);
            auto o = b->owner();
            if (o && o->isDead && b->info()->removeOnDead) b->Remove(2, false);
        });
    auto l = Listened(buff);
    // Leaving a state ends the validity of the remembered trigger creature and number, so both are
    // cleared. Rows of the Normal type keep neither and need no listener.
    if (!row.isNormal && l)
        buff.Listen(*l, "OnCreatureQuitState", [](Buff* b, core::Event_& e) {
            b->conditionTrigger.reset();
            b->dataHandler().RemoveVariable("triggerParam");
            const auto& t = TriggerRow(*b);
            auto* left = StateOf(e.param1);
            // UseSkill fires when the skill state is left, not when it is entered. With param0 =
            // 6, a state that is both ultimate and execution dispatches twice.
            if (t.type != T::UseSkill || !left) return;
            const int32_t bits = Mathd::ToInt32(t.param0);
            if (left->isUltimate && (bits & 2)) TriggerDispatch(*b, false);
            if (left->isExecution && (bits & 4)) TriggerDispatch(*b, false);
        });
    if (l) {
        switch (row.type) {
            case T::StartFight:
                // This event comes from the global EventManager, not from a creature, so it is
                // bound by hand. The lambda holds a raw pointer: the listener has to be removed
                // before the buff is freed.
                core::EventManager::AddEventListener("OnLevelStartFight",
                                                     core::Handler::BindEvent<core::Event_>(b, "OnLevelStartFight",
                                                                                            [b](core::Event_&) {
                                                                                                TriggerDispatch(*b,
                                                                                                                false);
                                                                                            }));
                break;
            case T::TakeDamage:
            case T::CritHurted:
            case T::TotalDamage:
            case T::ElementDamage:
            // The take-damage listener is shared with special effects, so it is set up in
            // AttachSpecial. Slot 0 is just the slot handed over; the trigger type alone is enough
            // to attach the listener.
            case T::PercentDamage: AttachSpecial(buff, buff.slot(0)); break;
            case T::Health:
            case T::Rage:
            case T::Field:
                buff.Listen(*l, "OnCreatureFieldChanged",
                            [](Buff* b, core::Event_& e) { FieldTest(*b, FieldOf(e.param1)); });
                break;
            case T::TargetHealth:
            case T::TargetRage:
            case T::TargetField:
                buff.Listen(*l, "OnCreatureCalculateDamage", [](Buff* b, core::Event_& e) {
                    auto target = CreatureOf(e.param1);
                    if (!target) return;
                    b->conditionTrigger = target;
                    const auto& t = TriggerRow(*b);
                    // TargetHealth and TargetRage keep the threshold in param0 and use param1 to
                    // choose between rate and amount. TargetField needs param0 for the field, so
                    // its threshold is param1.
                    double value = 0, threshold = t.param0;
                    if (t.type == T::TargetField) {
                        value = target->GetField(Mathd::ToInt32(t.param0));
                        threshold = t.param1;
                    } else if (t.type == T::TargetHealth) {
                        value = t.param1 == 0 ? target->healthRateL() : target->health();
                    } else {
                        value = t.param1 == 0 ? target->rageRateL() : target->rage();
                    }
                    // Here a threshold of 0 passes when the value is exactly 0, unlike in
                    // FieldTest, where it does not pass at all.
                    if (!Threshold(value, threshold, true)) return;
                    SetTriggerParam(*b, value);
                    Fire(*b, target, value);
                });
                break;
            case T::Attacked:
            case T::Shooted: AttachSpecial(buff, buff.slot(0)); break;
            case T::FirstHit:
                buff.Listen(*l, "OnCreatureFirstHit", [](Buff* b, core::Event_& e) {
                    auto target = CreatureOf(e.param1);
                    b->conditionTrigger = target;
                    Fire(*b, target, 0);
                });
                break;
            case T::Kill:
                buff.Listen(*l, "OnKillTargetDeadAnimationEnd", [](Buff* b, core::Event_& e) {
                    auto dead = CreatureOf(e.param1);
                    b->conditionTrigger = dead;
                    Fire(*b, dead, 0);
                });
                break;
            case T::Combo:
            case T::Attack:
                buff.Listen(*l, "OnCreatureAttack", [](Buff* b, core::Event_& e) {
                    auto hit = CreatureOf(e.param1);
                    b->conditionTrigger = hit;
                    if (!core::IsLive(hit)) return;
                    const auto& t = TriggerRow(*b);
                    auto o = b->owner();
                    if (!o) return;
                    if (t.type == T::Combo) {
                        SetTriggerParam(*b, o->comboCount);
                        // Tests equality, not a minimum: with param0 = 10 the tenth hit fires and
                        // the eleventh does not. triggerParam is updated on other hits as well.
                        if (o->comboCount == Mathd::ToInt32(t.param0)) Fire(*b, hit, o->comboCount);
                    } else if (t.param1 == 0 || o->Marked(*hit)) {
                        if (t.param0 == 0) Fire(*b, hit, 0);
                        auto* s = CurrentState(o.get());
                        const int32_t bits = Mathd::ToInt32(t.param0);
                        if (s && s->isUltimate && (bits & 2)) Fire(*b, hit, 0);
                        if (s && s->isExecution && (bits & 4)) Fire(*b, hit, 0);
                    }
                });
                break;
            case T::DealDamage:
            case T::Crit:
            case T::DamageOverFlow:
                buff.Listen(*l, "OnCreatureDealDamage", [](Buff* b, core::Event_& e) {
                    auto victim = CreatureOf(e.param1);
                    auto d = DamageOf(e.param2);
                    b->conditionTrigger = victim;
                    const auto& t = TriggerRow(*b);
                    if (t.type == T::DealDamage) {
                        Fire(*b, victim, 0);
                    } else if (t.type == T::Crit) {
                        if (!d || d->destroyed() || !d->crit) return;
                        SetTriggerParam(*b, d->finalDamage);
                        Fire(*b, victim, d->finalDamage);
                    } else {
                        if (!d || d->destroyed() || !core::IsLive(victim)) return;
                        // A non-zero param2 makes param1 an absolute amount; otherwise param1 is a
                        // share of the victim's field param0. For example, 0.1 of a field worth
                        // 5000 gives 500, and damage of exactly 500 fires.
                        const double threshold = Mathd::Abs(t.param2) > Mathd::Epsilon
                                                     ? t.param1
                                                     : t.param1 * victim->GetField(Mathd::ToInt32(t.param0));
                        if (d->finalDamage < threshold) return;
                        SetTriggerParam(*b, d->finalDamage);
                        Fire(*b, victim, d->finalDamage);
                    }
                });
                break;
            case T::EnterState:
                buff.Listen(*l, "OnCreatureEnterState", [](Buff* b, core::Event_& e) {
                    auto* entered = StateOf(e.param2);
                    if (!entered || !entered->info) return;
                    // The mask keeps the shift within 0 to 31, since shifting a 32-bit value
                    // further is undefined. A param0 of 33 tests bit 1.
                    const int32_t bit = Mathd::ToInt32(TriggerRow(*b).param0) & 31;
                    if ((static_cast<uint32_t>(entered->info->groupMask) & (1u << bit)) != 0)
                        TriggerDispatch(*b, false);
                });
                break;
            default: break;
        }
    }
    // Independent of the trigger type and heard on the owner, even when the trigger listens on the
    // source. With param0 = 10, an event number of 10 or more removes the buff and 9 keeps it.
    if (owner && buff.info()->destoryTrigger && buff.info()->destoryTrigger->type == T::ComboBreak)
        buff.Listen(*owner, "OnCreatureComboBreak", [](Buff* b, core::Event_& e) {
            if (b->info()->destoryTrigger->param0 <= NumberOf(e.param1)) b->Remove(0, false);
        });
}

void BuffTriggers::AttachSpecial(Buff& buff, Slot& s) {
    if (s.effect && s.effect->specialTrigger) {
        // The flag decides which SpecialDispatch calls reach the slot. NightWatch carries
        // PreDamage as well as TakeDamage, so it also runs on precalculated damage; ReflectDamage
        // does not ask for that.
        switch (s.effect->type) {
            case EffectTypes::Shield:
            case EffectTypes::Steady:
            case EffectTypes::ShieldForBurst: s.flag = Buff::WillTakeDamage; break;
            case EffectTypes::ReflectDamage: s.flag = Buff::TakeDamage; break;
            case EffectTypes::NightWatch: s.flag = Buff::TakeDamage | Buff::PreDamage; break;
            case EffectTypes::ImmuneDeath: s.flag = Buff::Dying; break;
            case EffectTypes::Berserker: s.flag = Buff::Shooted; break;
            default: break;
        }
    }
    auto o = buff.owner();
    if (!o) return;
    const auto type = s.effect ? s.effect->type : EffectTypes::Unknow;
    const auto trigger = TriggerRow(buff).type;
    const bool takeDamage = type == EffectTypes::ReflectDamage || type == EffectTypes::NightWatch ||
                            trigger == T::TakeDamage || trigger == T::CritHurted || trigger == T::TotalDamage ||
                            trigger == T::ElementDamage || trigger == T::PercentDamage;
    // One listener per event and buff, whether the trigger or a special effect needs it.
    if (takeDamage) {
        // A damage trigger listens where its row says, possibly on the source. A special effect
        // without such a trigger protects or serves the owner, so it listens there.
        auto l = (trigger == T::TakeDamage || trigger == T::CritHurted || trigger == T::TotalDamage ||
                  trigger == T::ElementDamage || trigger == T::PercentDamage)
                     ? Listened(buff)
                     : o;
        if (l)
            buff.Listen(*l, "OnCreatureTakeDamage", [](Buff* b, core::Event_& e) {
                auto d = DamageOf(e.param2);
                if (d && d->uiDamage) return;  // direct amounts never reach triggers
                auto attacker = CreatureOf(e.param1);
                b->conditionTrigger = attacker;
                double value = NumberOf(e.param3);
                if (!d) return;
                const auto& t = TriggerRow(*b);
                // The formula replaces the type checks, the accumulators and the special dispatch:
                // the handler returns here either way and leaves the event's amount as it was.
                if (t.useExpression) {
                    if (ConditionHolds(*b)) TriggerDispatch(*b, false);
                    return;
                }
                auto o = b->owner();
                if (t.type == T::TakeDamage || (t.type == T::CritHurted && d->crit)) {
                    TriggerDispatch(*b, false);
                } else if (!d->preCalculate && o) {
                    // Each step keeps its own total, as a share of maximum health. With steps 0.1
                    // and 0.3, a hit of 0.12 applies slot 0 and clears the first total, while the
                    // second keeps 0.12; a further hit of 0.2 brings the second to 0.32 and
                    // applies slot 1. The row must supply at least m_maxStep parameters, as they
                    // are read unchecked.
                    if (t.type == T::TotalDamage && b->m_maxStep >= 1) {
                        for (double& acc : b->m_totalDamage)
                            acc += d->finalDamage / o->GetField(CreatureFields::MaxHealth);
                        // Goes from the highest step down. Reaching step i clears the totals up to
                        // i, so one large hit applies the highest step reached and not the
                        // positive steps below it.
                        for (int32_t i = b->m_maxStep - 1; i >= 0; --i) {
                            if (b->m_totalDamage[static_cast<std::size_t>(i)] <
                                (*t.paramss)[static_cast<std::size_t>(i)])
                                continue;
                            for (int32_t k = 0; k <= i; ++k) b->m_totalDamage[static_cast<std::size_t>(k)] = 0;
                            if (i < b->m_effectCount) {
                                Slot& s = b->slot(i);
                                s.userParam0 = 0;
                                s.userParam1.reset();
                                s.damageInfo.reset();
                                s.attackInfo.reset();
                                b->Apply(s, false);
                            }
                        }
                    } else if (t.type == T::PercentDamage) {
                        b->m_currentStatisicDamage += d->finalDamage;
                        const double threshold =
                            t.param2 == 0 ? t.param1 * o->GetField(Mathd::ToInt32(t.param0)) : t.param1;
                        // A threshold of 0 or less would fire on every event: such a row never fires.
                        for (int32_t n = 0;
                             threshold > 0 && b->m_currentStatisicDamage >= threshold && n < kMaxPercentFirings; ++n) {
                            // Subtracts instead of clearing, so the surplus counts towards the
                            // next firing: 250 accumulated against a threshold of 100 fires twice
                            // and leaves 50.
                            b->m_currentStatisicDamage -= threshold;
                            TriggerDispatch(*b, false);
                        }
                    } else if (t.type == T::ElementDamage && !o->elementAffected()) {
                        // Elements 1 to 5 map to totals and slots 0 to 4, so the order of the
                        // row's effects decides which element each one answers. Other element
                        // values are ignored.
                        const auto k = static_cast<int32_t>(d->elementType) - 1;
                        if (k >= 0 && k < 5 && d->finalElementDamage >= 1) {
                            // The damage counts whatever the owner's state; only the check waits for a free owner.
                            double& acc = b->m_elementDamage[static_cast<std::size_t>(k)];
                            acc += d->finalElementDamage;
                            // A non-zero param1 makes param0 a share of maximum health: 0.05 with
                            // 2000 health needs 100 damage of one element.
                            const double threshold =
                                t.param1 != 0 ? t.param0 * o->GetField(CreatureFields::MaxHealth) : t.param0;
                            if (ElementCheckOpen(*o) && acc >= threshold) {
                                // With a non-zero param2 the total is kept, so once it is reached,
                                // later hits of that element apply the effect again while the
                                // check is open and the threshold does not rise above it.
                                if (t.param2 == 0) acc = 0;
                                if (k < b->m_effectCount) {
                                    Slot& s = b->slot(k);
                                    s.userParam0 = 0;
                                    s.userParam1.reset();
                                    s.damageInfo.reset();
                                    s.attackInfo.reset();
                                    b->Apply(s, false);
                                }
                            }
                        }
                    }
                }
                value = SpecialDispatch(*b, d->preCalculate ? Buff::PreDamage : Buff::TakeDamage, value, attacker, d,
                                        nullptr);
                // Hands the amount, as changed by the effects, back to the sender through the
                // event as a whole number.
                e.param3 = Mathd::ToInt32(value);
            });
    }
    switch (type) {
        case EffectTypes::Shield:
        case EffectTypes::Steady:
        case EffectTypes::ShieldForBurst:
            buff.Listen(*o, "OnCreatureWillTakeDamage", [](Buff* b, core::Event_& e) {
                auto d = DamageOf(e.param2);
                if (!d) return;
                // The amount passed in is 0 and the returned one is dropped: at this point effects
                // act by changing the damage record itself.
                SpecialDispatch(*b, d->preCalculate ? Buff::WillPreDamage : Buff::WillTakeDamage, 0,
                                CreatureOf(e.param1), d, nullptr);
                // When less than 1 damage is left after the shields, the event is cancelled so the
                // sender can see that nothing remains.
                if (d->finalDamage < 1) e.cancle = true;
            });
            break;
        case EffectTypes::ImmuneDeath:
            buff.Listen(*o, "OnCreatureDying",
                        [](Buff* b, core::Event_&) { SpecialDispatch(*b, Buff::Dying, 0, nullptr, nullptr, nullptr); });
            break;
        default: break;
    }
    // Attacked triggers hear attacks only; bullet hits reach Shooted triggers and Berserker effects.
    if (trigger == T::Attacked)
        if (auto l = Listened(buff))
            buff.Listen(*l, "OnCreatureAttacked", [](Buff* b, core::Event_& e) {
                auto attacker = CreatureOf(e.param1);
                b->conditionTrigger = attacker;
                const auto& t = TriggerRow(*b);
                if (t.useExpression) {
                    if (ConditionHolds(*b)) TriggerDispatch(*b, false);
                    return;
                }
                // A non-zero param0 accepts only the buff's source as attacker; a non-zero param1
                // also demands that the attacker is in a matching skill state. Special effects
                // below are dispatched even when these tests fail.
                if (attacker && (t.param0 == 0 || attacker == b->source()) &&
                    (t.param1 == 0 || SkillBits(CurrentState(attacker.get()), t.param1)))
                    TriggerDispatch(*b, false);
                SpecialDispatch(*b, Buff::Attacked | Buff::Shooted, 0, attacker, nullptr, AttackOf(e.param2));
            });
    if (trigger == T::Shooted || type == EffectTypes::Berserker)
        if (auto l = trigger == T::Shooted ? Listened(buff) : o)
            buff.Listen(*l, "OnCreatureShooted", [](Buff* b, core::Event_& e) {
                auto shot = CreatureOf(e.param1);
                b->conditionTrigger = shot;
                // The listener may exist just for a Berserker effect, so the type is tested again
                // before the ordinary dispatch.
                if (TriggerRow(*b).type == T::Shooted) TriggerDispatch(*b, false);
                SpecialDispatch(*b, Buff::Shooted, 0, shot, nullptr, AttackOf(e.param2));
            });
}

// Adds up the final damage seen by the listened creature in the slot's own parameter: hits of 100
// and 50 raise it by 150. No chance or count is involved.
void BuffTriggers::AttachParamTrigger(Buff& buff, Slot& s) {
    const auto& pt = s.effect ? s.effect->paramTrigger : nullptr;
    if (!pt || pt->type != BuffInfo::ParamTriggerTypes::TakeDamage) return;
    auto source = buff.source();
    auto l = WithoutPet(pt->listenSource && source ? source : buff.owner());
    if (!l) return;
    Slot* slot = &s;
    Buff* b = &buff;
    l->AddEventListener("OnCreatureTakeDamage",
                        core::Handler::BindEvent<core::Event_>(slot, "param", [slot, b](core::Event_& e) {
                            if (!slot->effect || !slot->effect->paramTrigger) return;
                            auto c = WithoutPet(b->source() ? b->source() : b->owner());
                            // A non-zero param0 counts only damage dealt by the buff's source, or
                            // by the owner when there is no source; a pet is replaced by its
                            // master first.
                            if (slot->effect->paramTrigger->param0 != 0 && CreatureOf(e.param1) != c) return;
                            if (auto d = DamageOf(e.param2)) slot->param(slot->param() + d->finalDamage);
                        }));
    // A weak pointer, so that remembering where the slot listens does not keep the creature alive.
    b->m_listenedOn.push_back(l->weak_from_this());
}

// The list is not kept per slot, so each creature still alive is asked to drop the listeners bound
// to this slot's address.
void BuffTriggers::DetachParamTrigger(Buff& buff, Slot& s) {
    for (const auto& weak : buff.m_listenedOn)
        if (auto target = weak.lock()) target->RemoveEventListener(&s);
}

// Change events report only later changes, so a buff added when the value already meets the
// threshold needs this one reading. The state is set to inactive first and then decided by
// FieldTest; other trigger types keep theirs.
void BuffTriggers::FirstReading(Buff& buff) {
    const auto& t = TriggerRow(buff);
    if (t.type == T::Health || t.type == T::Rage) {
        buff.m_actived = false;
        FieldTest(buff, static_cast<int32_t>(t.type == T::Health ? CreatureFields::Health : CreatureFields::Rage));
    } else if (t.type == T::Field && Mathd::ToInt32(t.param0) != 0) {
        buff.m_actived = false;
        FieldTest(buff, Mathd::ToInt32(t.param0));
    }
}

}  // namespace combat
