// What each effect type does to the buff's owner: one handler per BuffInfo::EffectTypes value.
// A handler returns true when the application counts. The presentation's parts (the camera's
// mask colour and darkening) are the view's and only count here.
#include <cmath>

#include "combat/action/AttackInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/PetCreature.h"
#include "core/Event.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Mathd.h"

namespace combat {

namespace {

using Row = BuffInfo::BuffEffect;
using Slot = Buff::BuffEffectInfo;
using EffectTypes = BuffInfo::EffectTypes;
using EffectFlags = BuffInfo::EffectFlags;
using core::Mathd;

int32_t Int(double v) { return Mathd::ToInt32(v); }
CreatureFields Field(double v) { return static_cast<CreatureFields>(Int(v)); }
// Without trigger parameters the number is 0, so a row's conditionCoefficient then adds nothing.
double TriggerNumber(const Slot& s) { return s.triggerParam ? s.triggerParam->triggerParam : 0; }

// Plain attribute change, or the special property against the source; the change made.
double Change(Buff& b, Creature& o, const Row& row, double v) {
    if (row.param4 == 0) return o.ModifyField(Int(row.param0), v);
    return o.AddSpecialProperty(b.source(), Field(row.param0), v);
}

// States are counted, not flagged, so overlapping buffs do not cancel one another: two raise the
// count to 2, and the end of one leaves 1.
bool Counter(Creature& o, int32_t (Creature::*get)() const, void (Creature::*set)(int32_t), bool reverse) {
    (o.*set)((o.*get)() + (reverse ? -1 : 1));
    return true;
}

// The owner takes a direct amount from the source; the health change made.
double Direct(Buff& b, Creature& o, double v, EffectTypes type, const Row& row) {
    // The amount is passed on without its sign, so this flag carries the direction. A flag set in
    // the row wins over the sign of v.
    const EffectFlags flag =
        row.flag != EffectFlags::Unknow ? row.flag : (v < 0 ? EffectFlags::Damage : EffectFlags::Heal);
    const int32_t before = o.health();
    o.TakeUIDamage(b.source(), Int(std::fabs(v)), type, flag);
    // Measured on the health itself, not taken from v: if a heal of 50 moves the health by only
    // 20, the result is 20.
    return o.health() - before;
}

// A positive total cap is spent by the size of a change; an empty cap uses the slot up.
void Spend(Slot& s, double change) {
    // Zero or less means there is nothing to spend, which covers the -1 of an unlimited heal. A
    // cap of 100 with changes of 60 and 50 falls to 40, then to 0, and the slot is used up.
    if (s.maxAmount0 <= 0) return;
    s.maxAmount0 -= std::fabs(change);
    if (s.maxAmount0 <= 0) {
        s.maxAmount0 = 0;
        s.UseUp();
    }
}

bool ModifyAttribute(Buff& b, Slot& s, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o || o->isDead) return true;
    if (reverse) {
        // Takes back the sum of all applications on this slot; clearing it afterwards keeps a
        // second reversal from taking it off again.
        Change(b, *o, row, -s.amount0);
        s.amount0 = 0;
        return false;
    }
    double c = 0;
    if (row.expression.IsValid()) {
        c = Change(b, *o, row, s.effect->expression.GetValue(&b.dataHandler()));
    } else {
        if (row.param1 == 0) return true;
        // A param1 of 10, a trigger number of 3 and a coefficient of 2 give 16. With param2 set,
        // the result is a factor on a field: 0.1 of a field at 200 is 20. The field is param5, or
        // the changed attribute itself when param5 is 0.
        const double v = row.param1 + TriggerNumber(s) * row.conditionCoefficient;
        const double by = row.param2 != 0 ? v * o->GetField(Int(row.param5 != 0 ? row.param5 : row.param0)) : v;
        c = Change(b, *o, row, by);
    }
    s.amount0 += c;
    // A loss is also reported to the source as indirect damage, with the change actually made,
    // rounded.
    if (c < 0)
        if (auto source = b.source())
            source->DispatchEvent("OnCreatureTakeDamageIndirect",
                                  core::Event_::Pop(o, DamageInfo::CreatePreCalculate(Mathd::RoundToInt(c))), true);
    return true;
}

bool Invincible(Buff& b, Slot&, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o) return true;
    Counter(*o, &Creature::invincibleCount, &Creature::invincibleCount, reverse);
    // The same row value decides on applying and on reversing, so the rim counter goes down
    // exactly when it went up.
    if (row.param0 == 0) Counter(*o, &Creature::rimCount, &Creature::rimCount, reverse);
    return true;
}

bool Tough(Buff& b, Slot& s, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o) return true;
    // Removal goes by the handle kept in the slot, not by the level, so states that other buffs
    // added stay.
    if (reverse) o->RemoveToughState(s.refToughID);
    else s.refToughID = o->AddToughState(Int(row.param0));
    if (row.param1 == 0) Counter(*o, &Creature::rimCount, &Creature::rimCount, reverse);
    return true;
}

bool BreakTough(Buff& b, Slot& s, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o) return true;
    // The level matters only when applying; the reversal uses the handle stored then.
    const int32_t level =
        row.expression.IsValid() ? Int(s.effect->expression.GetValue(&b.dataHandler())) : Int(row.param0);
    if (reverse) o->RemoveBreakToughState(s.refBreakToughID);
    else s.refBreakToughID = o->AddBreakToughState(level);
    return true;
}

using P = action::StateMachineParam;

// No hit reaction is pending (bits 48..63 of the request) and no catch holds the creature.
bool Free(const action::StateMachine& m, bool ignoreCatch) {
    // The unsigned cast makes the shift bring in zeros, leaving the top 16 bits alone: a request
    // of 5 gives 0 and is free, one with bit 48 set gives 1 and is not.
    return (static_cast<uint64_t>(m.GetLong(P::forcePassive)) >> 48) == 0 &&
           (ignoreCatch || !m.GetBool(P::passiveCatchState));
}

// The warning of a state the creature's machine lacks; the effect still counts.
bool MissingState(const char* handler, Buff& b, const Creature& c, const Row& row, int32_t state) {
    core::Logger::LogWarning(
        std::string("Buff::") + handler +
            ": Apply Effect [{5}:{6}] failed, can not find state [{0}:{1}] from current creature [{2}:{3}, statemachine:{4}], ignore.",
        state, row.GetString(0), c.configID(), c.uiName,
        c.stateMachine() && c.stateMachine()->info ? c.stateMachine()->info->ID : 0, b.ID(), b.info()->name);
    return true;
}

bool ForceState(Buff& b, Slot&, const Row& row, bool) {
    // The creature the buff was made on, so for a pet it is the pet's machine that changes state
    // and not its parent's.
    auto c = b.buffOwner();
    if (row.param0 == 0 || !c || c->isDead) return true;
    auto m = c->stateMachine();
    if (!m) return true;
    const int32_t state = Int(row.param0);
    if (!m->GetState(state)) return MissingState("HandleEffectForceState", b, *c, row, state);
    // Counts only if the state was entered. When a pending hit or a catch prevents the attempt,
    // the line below still counts it, which spends one of a limited number of applications.
    if (Free(*m, row.param2 != 0)) return m->TranslateToID(state, row.param1 != 0);
    return true;
}

bool Freez(Buff& b, Slot&, const Row& row, bool reverse) {
    auto o = b.owner();
    auto m = o ? o->stateMachine() : nullptr;
    if (!m) return true;
    m->freezCount(m->freezCount() + (reverse ? -1 : 1));
    // The follow-up state is entered only while the end code is 0; a buff removed with another
    // code just lowers the count. param0 serves in the air, param1 on the ground, and 0 leaves the
    // state as it is.
    if (reverse && b.interrupted() == 0) {
        if (!o->onGround() && row.param0 != 0) m->TranslateToID(Int(row.param0), false);
        else if (o->onGround() && row.param1 != 0) m->TranslateToID(Int(row.param1), false);
    }
    return true;
}

bool SlowClock(Buff& b, Slot& s, const Row& row, bool reverse) {
    auto o = b.owner();
    const int32_t select = Int(row.param2);
    if (select == 1) {
        // Selection 1 changes the owner's own machine. The speed is added and later subtracted,
        // not overwritten, so several buffs can stack.
        if (auto m = o ? o->stateMachine() : nullptr) m->speed += reverse ? -row.param0 : row.param0;
        return true;
    }
    if (select != 0) return true;
    // Giving the speed back needs no owner: the slowed creatures get it back whatever became of it.
    if (!reverse) {
        if (!o) return true;
        s.effectList.clear();
        core::ObjectManager::Foreach<Creature>([&](const std::shared_ptr<Creature>& c) {
            // Creatures of another camp within param1 of the owner are picked once, at
            // application. One that walks in later is not slowed, and one that walks out stays
            // slowed until the reversal.
            if (c->creatureCamp != o->creatureCamp &&
                core::Vector3_::Distance(c->LogicPosition(), o->LogicPosition()) <= row.param1)
                s.effectList.emplace_back(c);
            return true;
        });
    }
    const double by = row.param0;
    for (const auto& ref : s.effectList) {
        auto c = ref.get();
        // A slowed creature that has died is skipped on reversal because its death listener below
        // has already given the speed back.
        if (!c || c->isDead) continue;
        auto m = c->stateMachine();
        if (!m) continue;
        if (!reverse) {
            m->speed += by;
            // Slowed creatures that die get their speed back at once.
            c->AddEventListener("OnCreatureDead",
                                core::Handler::BindEvent<core::Event_>(&s, "slow",
                                                                       [m, by, &s, c = c.get()](core::Event_&) {
                                                                           // The creature is captured as a raw pointer because
                                                                           // its own listener list holds this lambda; a shared
                                                                           // pointer would make it keep itself alive.
                                                                           m->speed -= by;
                                                                           c->RemoveEventListener(&s);
                                                                       }));
        } else {
            m->speed -= by;
            // The slot's address is the receiver, so this removes the slot's own listener and
            // leaves those of other buffs on the same creature.
            c->RemoveEventListener(&s);
        }
    }
    return true;
}

bool Revive(Buff& b, Slot& s, const Row& row, bool) {
    auto o = b.owner();
    // On a living owner the application does not count, so a limited revive is not spent early.
    if (!o || !o->isDead) return false;
    // Here 1 selects shares of the maximum: param0 of 0.3 at 1000 maximum health sets 300.
    // ImmuneDeath reads its param2 the other way round, with 1 for points.
    const bool fraction = row.param2 == 1;
    const double h = fraction ? row.param0 * o->maxHealth() : row.param0;
    const double r = fraction ? row.param1 * o->maxRage() : row.param1;
    const int32_t health = o->health();
    const double rage = o->rage();
    o->health(Int(h));
    o->rage(r);
    // Read back after the setter, so the sums hold what was really gained.
    s.amount0 += o->health() - health;
    s.amount1 += o->rage() - rage;
    return true;
}

bool Dispel(Buff& b, Slot&, const Row& row, bool) {
    auto o = b.owner();
    if (!o) return true;
    // The cast selects the overload that removes by effect type; a plain number, as in the other
    // branch, removes by buff ID.
    if (row.param0 == 0) o->RemoveBuff(static_cast<EffectTypes>(Int(row.param1)), false);
    else o->RemoveBuff(Int(row.param0), false);
    return true;
}

bool AddBuff(Buff& b, Slot& s, const Row& row, bool) {
    // With param1 set, the new buff goes to the creature of the current application, if there is
    // one; otherwise to the owner.
    auto target = row.param1 != 0 ? s.userParam1.get() : nullptr;
    if (!target) target = b.owner();
    auto source = b.source();
    // Duration 0 lets the new buff use its own row's value. It inherits this buff's level and
    // records this ID as its origin. The application counts even if Create yields nothing.
    Buff::Create(Int(row.param0), target, source ? source : b.owner(), 0, b.ID(), b.BuffLevel());
    return true;
}

bool Shield(Buff&, Slot& s, const Row&, bool) {
    // Less than one whole point left counts as empty, as damage is taken off in whole numbers.
    if (s.maxAmount0 < 1 || !s.damageInfo || s.damageInfo->finalDamage <= 0) return false;
    DamageInfo& d = *s.damageInfo;
    // With 150 left, a hit of 100 is absorbed whole and leaves 50; a following hit of 80 loses 50,
    // deals 30 and uses the shield up.
    const int32_t absorb = d.finalDamage <= s.maxAmount0 ? d.finalDamage : Int(s.maxAmount0);
    d.finalDamage -= absorb;
    d.absorbed += absorb;
    s.maxAmount0 -= absorb;
    s.amount0 += absorb;
    if (s.maxAmount0 < 1) s.UseUp();
    return true;
}

bool ShieldForBurst(Buff&, Slot& s, const Row&, bool) {
    if (s.maxAmount0 < 1 || !s.damageInfo) return false;
    DamageInfo& d = *s.damageInfo;
    // Hits up to the cap pass unchanged and do not wear the shield. With a cap of 100 a hit of 80
    // stays 80, while one of 250 is cut to 100, with 150 noted as absorbed, and ends the slot.
    if (d.finalDamage <= 0 || d.finalDamage <= s.maxAmount0) return false;
    const int32_t cap = Int(s.maxAmount0);
    const int32_t cut = d.finalDamage - cap;
    d.finalDamage = cap;
    d.absorbed += cut;
    s.amount0 += cut;
    s.maxAmount0 = 0;
    s.UseUp();
    return true;
}

bool ReflectDamage(Buff&, Slot& s, const Row& row, bool) {
    if (!s.damageInfo || s.damageInfo->realDamage <= 0) return false;
    // param2 is the chance; a failed draw does not count as an application.
    if (BattleRandom::Range() > row.param2) return false;
    if (row.param0 == 0) return true;
    const double v = row.param1 != 0 ? row.param0 : s.damageInfo->realDamage * row.param0;
    s.amount0 += v;
    // Nothing is dealt here: the amount is left in the slot. With param1 at 0 it is a share, so
    // 200 real damage at 0.25 gives 50.
    s.userParam0 = v;
    return true;
}

bool NightWatch(Buff& b, Slot& s, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o) return false;
    if (reverse) {
        o->ModifyField(Int(row.param1), -s.amount0);
        return false;
    }
    if (!s.damageInfo || s.damageInfo->realDamage <= 0) return false;
    // A param0 of 0 would become the divisor below, so it leaves here and still counts.
    if (row.param0 == 0 || row.param2 == 0) return true;
    const double d = row.param3 == 1 ? row.param0 : row.param0 * o->maxHealth();
    // param2 is gained per d of damage taken. With param0 0.1 of 1000 maximum health, d is 100; a
    // param2 of 5 and a hit of 40 then add 2. amount0 gathers the gains for the reversal.
    s.amount0 += o->ModifyField(Int(row.param1), row.param2 / d * s.damageInfo->realDamage);
    return true;
}

bool Steady(Buff& b, Slot& s, const Row& row, bool) {
    auto attacker = s.userParam1.get();
    auto o = b.owner();
    if (!attacker || !o) return false;
    if (row.param2 == 0) return true;
    // Owner minus attacker, in health points if param3 is 1, otherwise in health rate.
    const double d = row.param3 == 1 ? o->health() - attacker->health() : o->healthRateL() - attacker->healthRateL();
    // The sign of param0 picks the side. At -0.2 the owner must be more than 0.2 below the
    // attacker: rates of 0.3 and 0.6 give -0.3 and match. A threshold of 0 matches neither way.
    if ((row.param0 < 0 && d < row.param0) || (row.param0 > 0 && d > row.param0))
        s.amount0 += o->ModifyField(Int(row.param1), row.param2);
    return true;
}

bool ImmuneDeath(Buff& b, Slot& s, const Row& row, bool) {
    // A row that restores nothing counts but leaves the pending hit reaction and the machine's
    // parameters alone.
    if (row.param0 == 0 && row.param1 == 0) return true;
    auto o = b.owner();
    if (!o) return true;
    const bool points = row.param2 == 1;
    const double h = points ? row.param0 : row.param0 * o->maxHealth();
    const double r = points ? row.param1 : row.param1 * o->maxRage();
    const int32_t health = o->health();
    const double rage = o->rage();
    // Added to the present value, unlike Revive, which sets it.
    o->health(health + Int(h));
    o->rage(rage + r);
    s.amount0 += o->health() - health;
    s.amount1 += o->rage() - rage;
    Creature::clearHitInfo(*o);
    if (auto m = o->stateMachine()) {
        // Without this the request's upper bits would stay set, and Free would go on refusing
        // state changes from buffs.
        m->SetParam(P::forcePassive, static_cast<int64_t>(0));
        m->SetParam(P::immuneDeath, true);
    }
    return true;
}

bool Berserker(Buff& b, Slot& s, const Row& row, bool) {
    auto o = b.owner();
    // Needs an incoming attack and an owner that is not weak; otherwise no chance is drawn and
    // nothing counts.
    if (!o || o->weak || !s.attackInfo) return false;
    if (BattleRandom::Range() > row.param0) return false;
    // Drops the pending hit reaction, so the owner's action is not broken off by it.
    if (auto m = o->stateMachine()) m->SetParam(P::forcePassive, static_cast<int64_t>(0));
    return true;
}

bool Heal(Buff& b, Slot& s, const Row& row, bool) {
    auto o = b.owner();
    if (!o || o->isDead) return true;
    double v = 0;
    if (row.expression.IsValid()) {
        v = s.effect->expression.GetValue(&b.dataHandler());
    } else {
        if (row.param0 == 0) return true;
        // Exactly 0 means the total is spent; the -1 of an unlimited heal passes.
        if (s.maxAmount0 == 0) return false;
        v = row.param0 + TriggerNumber(s) * row.conditionCoefficient;
        if (row.param1 != 1) v *= o->maxHealth();
        auto cap = [&](double limit) {
            // Both limits keep the sign. An amount of 300 with 200 per application and 150 left in
            // total becomes 200, then 150. Amounts from an expression skip this clamp.
            if (limit > 0 && std::fabs(v) > limit) v = v < 0 ? -limit : limit;
        };
        cap(s.maxAmount1);
        cap(s.maxAmount0);
    }
    const double change = Direct(b, *o, v, EffectTypes::Heal, row);
    s.amount0 += change;
    // The total is charged with the health change, not the intended amount, so a heal that does
    // little costs little.
    Spend(s, change);
    return true;
}

bool Rage(Buff& b, Slot& s, const Row& row, bool) {
    if (row.param0 == 0) return true;
    auto o = b.owner();
    if (!o) return true;
    const double v = row.param1 == 1 ? row.param0 : row.param0 * o->maxRage();
    const double before = o->rage();
    o->rage(before + v);
    // The gain is read back from the setter, so rage that was not taken on is not counted.
    s.amount0 += o->rage() - before;
    return true;
}

bool ClearAttackBox(Buff& b, Slot&, const Row&, bool reverse) {
    if (auto o = b.owner()) Counter(*o, &Creature::clearAttackCount, &Creature::clearAttackCount, reverse);
    return true;
}

bool HawkEye(Buff& b, Slot&, const Row&, bool reverse) {
    if (auto o = b.owner()) Counter(*o, &Creature::HawkEyeCount, &Creature::HawkEyeCount, reverse);
    return true;
}

bool SetDuration(Buff& b, Slot&, const Row& row, bool) {
    double v = row.param0;
    // With param2 set, param0 is a share of the level's own duration: 0.5 of 4000 is 2000.
    if (row.param2 != 0) v *= b.info()->DurationAt(b.BuffLevel());
    const int32_t amount = Int(v);
    // A positive param1 replaces the time left. Otherwise it is extended by at most param3: 2000
    // with a param3 of 500 adds 500. A negative amount below param3 passes the minimum and
    // shortens the buff. length keeps its value.
    if (row.param1 > 0) b.duration = amount;
    else b.duration += std::min(amount, Int(row.param3));
    return true;
}

bool SwitchMorph(Buff& b, Slot&, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o) return true;
    // End code 3 leaves morph and model as they are, though the state change below may still
    // happen.
    if (!(reverse && b.interrupted() == 3)) {
        if (reverse) o->SwitchMorphModel(CreatureMorph::Normal);
        const auto morph = static_cast<CreatureMorph>(Int(row.param2));
        // The awake form lasts as long as the creature says, so the row's duration is replaced, in
        // length too.
        if (!reverse && morph == CreatureMorph::Awake) b.length = b.duration = o->AwakeDuration();
        o->SwitchMorph(reverse ? CreatureMorph::Normal : morph, false);
    }
    // param0 is the state entered at the start, param1 the one at the end; 0 means none.
    const int32_t state = Int(reverse ? row.param1 : row.param0);
    auto c = b.buffOwner();
    auto m = c ? c->stateMachine() : nullptr;
    // The morph has already taken place, so a creature that is busy with a hit or a catch merely
    // misses the state, and the application counts.
    if (state == 0 || !m || !Free(*m, false)) return true;
    if (!m->GetState(state)) return MissingState("HandleEffectSwitchMorph", b, *c, row, state);
    return m->TranslateToID(state, false);
}

bool SwitchMorphModel(Buff& b, Slot&, const Row& row, bool reverse) {
    auto o = b.owner();
    if (!o || o->isDead) return true;
    // The reversal restores the normal model unless the end code is 3, the same exception as in
    // SwitchMorph.
    if (!reverse) o->SwitchMorphModel(static_cast<CreatureMorph>(Int(row.param0)));
    else if (b.interrupted() != 3) o->SwitchMorphModel(CreatureMorph::Normal);
    return true;
}

// param1, or its sign alone when param2 is set.
double Factor(double value, double signOnly) {
    // With signOnly set, a value of 0 falls on the negative side and gives -1.
    if (Mathd::Abs(signOnly) > Mathd::Epsilon) return value > 0 ? 1 : -1;
    return value;
}

bool DamageTargetLimit(Buff& b, Slot& s, const Row& row, bool) {
    auto o = b.owner();
    auto source = b.source();
    if (!o) return true;
    const double a = o->GetField(Int(row.param0)) * Factor(row.param1, row.param2);
    const double other = source ? source->GetField(Int(row.param3)) : 0;
    // A param5 other than zero makes the source's field count in full and param4 is ignored.
    // Without a source this side is 0, and so is the result.
    const double bb = other * (Mathd::Abs(row.param5) > Mathd::Epsilon ? 1 : row.param4);
    // The smaller magnitude wins and keeps its own sign. An owner field of 1000 at -0.3 gives
    // -300, a source field of 500 at -0.4 gives -200, so -200 is taken; without a flag in the row,
    // Direct makes that damage.
    const double d = std::fabs(a) < std::fabs(bb) ? a : bb;
    const double change = Direct(b, *o, d, EffectTypes::DamageTargetLimit, row);
    s.amount0 += change;
    Spend(s, change);
    return true;
}

bool DamageForTargetProperty(Buff& b, Slot& s, const Row& row, bool) {
    auto o = b.owner();
    auto source = b.source();
    if (!o) return true;
    // The amount follows the source's field at this moment, not at the buff's creation; with the
    // source gone it is 0.
    const double v = (source ? source->GetField(Int(row.param0)) : 0) * Factor(row.param1, row.param2);
    const double change = Direct(b, *o, v, EffectTypes::DamageForTargetProperty, row);
    s.amount0 += change;
    Spend(s, change);
    return true;
}

bool Mark(Buff& b, Slot&, const Row&, bool reverse) {
    auto marker = b.source();
    // A pet's marks are kept on its parent, so the list to change must be resolved the same way on
    // applying and reversing.
    if (marker && marker->isPet()) marker = marker->ParentCreature();
    auto o = b.owner();
    if (!marker || !o) return true;
    auto& list = marker->markList;
    // Removes the owner's earlier entry and those of creatures already gone. Marking again
    // therefore leaves a single entry, and on reversal this line alone does the work.
    std::erase_if(list, [&](const core::Ref<Creature>& r) { return r.Is(o.get()) || !r; });
    if (!reverse) list.emplace_back(o);
    return true;
}

bool DarkScreen(Buff& b, Slot&, const Row& row, bool reverse) {
    auto o = b.owner();
    // Darkens for a buff on a player, or for any owner when param2 is set. The view gets a step of
    // +1 or -1, not an on or off state.
    if (row.param2 != 0 || (o && o->isPlayer()))
        Creature::darkScreen(reverse ? -1 : 1, static_cast<float>(row.param0), row.param1 != 0);
    return true;
}

bool MaskColor(Buff&, Slot&, const Row& row, bool reverse) {
    if (reverse) Buff::resetMaskColor();
    else Buff::maskColor(row.param0, row.param1, row.param2, row.param3);
    return true;
}

// On the pet the buff was made on, not on the resolved owner.
bool ResetPetSkill(Buff& b, Slot&, const Row& row, bool) {
    // On a creature that is not a pet nothing is reset, and the application still counts.
    if (auto* pet = dynamic_cast<PetCreature*>(b.buffOwner().get())) pet->ResetSkill(Int(row.param0), Int(row.param1));
    return true;
}

// Fills the place of Unknow in the table, a type that Apply turns away before the lookup.
bool Counts(Buff&, Slot&, const Row&, bool) { return true; }

}  // namespace

const std::array<Buff::EffectHandler, 31>& Buff::effectHandlers() {
    // Indexed by the effect type's number, so the entries must keep the order of the enum. An
    // entry out of place would run another type's handler without an error, since all share one
    // signature.
    static const std::array<EffectHandler, 31> table = {
        Counts,             // Unknow
        ModifyAttribute,    // ModifyAttribute
        Invincible,         // Invincible
        Tough,              // Tough
        Revive,             // Revive
        Dispel,             // Dispel
        AddBuff,            // AddBuff
        Shield,             // Shield
        ReflectDamage,      // ReflectDamage
        NightWatch,         // NightWatch
        Steady,             // Steady
        ImmuneDeath,        // ImmuneDeath
        Berserker,          // Berserker
        Heal,               // Heal
        Rage,               // Rage
        ForceState,         // ForceState
        Freez,              // Freez
        ClearAttackBox,     // ClearAttackBox
        ShieldForBurst,     // ShieldForBurst
        ResetPetSkill,      // ResetPetSkill
        BreakTough,         // BreakTough
        SetDuration,        // SetDuration
        SlowClock,          // SlowClock
        HawkEye,            // HawkEye
        Mark,               // Mark
        MaskColor,          // MaskColor
        SwitchMorph,        // SwitchMorph
        DarkScreen,         // DarkScreen
        SwitchMorphModel,   // SwitchMorphModel
        DamageTargetLimit,  // DamageTargetLimit
        DamageForTargetProperty,
    };
    return table;
}

}  // namespace combat
