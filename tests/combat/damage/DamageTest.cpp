/*
 * Follows a hit through two stages: working out a damage record from attacker, victim and attack
 * data, then applying a record to a creature's health. The fixture supplies two creatures and a
 * seeded random source, and its listener helper journals event names so that tests can check which
 * events fired and in what order. Several tests skip the first stage by starting from a record
 * with a preset amount. The tests change the same creatures step by step, so later expectations
 * depend on properties set earlier in the same body.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "../CombatFixture.h"
#include "combat/action/AttackInfo.h"
#include "combat/buff/BuffInfo.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "core/Event.h"
#include "core/EventManager.h"

namespace {

using combat::BattleRandom;
using combat::Creature;
using combat::DamageInfo;
using F = combat::CreatureFields;
using Effect = combat::BuffInfo::EffectTypes;
using Flag = combat::BuffInfo::EffectFlags;

// gtest builds a new fixture object for each test and calls SetUp before its body, so changed
// properties, listeners and journal entries on these members don't carry over.
class DamageTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Routes the battle draws to the fixture's seeded generator, which makes rolls repeatable
        // and lets a test compare generator states to count draws.
        BattleRandom::draw.Set([this] { return random.NextRange(); });
        attacker = Make();
        victim = Make();
        attack = std::make_shared<action::AttackInfo>();
        attack->damage = 1.0;
    }
    // The name is journalled before fn runs, so the journal keeps the order of arrival even when
    // fn triggers further events. A null fn just records. The lambda stores the name as a pointer,
    // so the string must outlive the listener; literals do.
    void On(Creature& c, const char* name, std::function<void(core::Event_&)> fn) {
        c.AddEventListener(name, core::Handler::BindEvent<core::Event_>(this, name, [this, name, fn](core::Event_& e) {
                               journal.push_back(name);
                               if (fn) fn(e);
                           }));
    }
    std::shared_ptr<DamageInfo> Hit(double mul = 1) { return attacker->CalculateDamage(attack, victim, mul); }

    core::PseudoRandom random{12345};
    std::shared_ptr<Creature> attacker, victim;
    std::shared_ptr<action::AttackInfo> attack;
    std::vector<std::string> journal;
};

TEST_F(DamageTest, CalculationByDefenceElementAndCrit) {
    // Starts from the same seed and is advanced by hand once. Equal states after the first hit
    // therefore prove one draw, and the check has to come before further hits move the fixture's
    // generator on.
    core::PseudoRandom mirror{12345};
    auto d = Hit();
    EXPECT_EQ(d->weaponDamage, 100);
    EXPECT_EQ(d->elementDamage, 0);
    EXPECT_EQ(d->damage, 100);
    EXPECT_FALSE(d->crit);
    EXPECT_EQ(d->attackInfo, attack);
    mirror.NextRange();
    EXPECT_EQ(random.nSeed(), mirror.nSeed()) << "exactly one draw per calculation";

    victim->defense(1000);
    EXPECT_EQ(Hit()->weaponDamage, 25) << "100 x (1 - 60 / 80)";
    victim->defense(0);
    attacker->attack(24.2);
    EXPECT_EQ(Hit()->weaponDamage, 25) << "raised to the next whole number";

    // With a matching element the part is attack minus defence: 10 - 4 = 6, still 6 with an action
    // factor of 2. A defence of 40 would give -30, which is raised to 0.
    attacker->elementType(2);
    attacker->SetField(F::ElementAttack, 10);
    victim->SetField(F::ElementDefenseFire, 4);
    EXPECT_EQ(Hit(2)->elementDamage, 6) << "the action factor scales the weapon part only";
    victim->SetField(F::ElementDefenseFire, 40);
    EXPECT_EQ(Hit()->elementDamage, 0) << "a negative element part is 0";
    attacker->elementType(0);

    attacker->attack(100);
    attacker->SetField(F::Crit, 1);
    auto crit = Hit();
    EXPECT_TRUE(crit->crit) << "the roll alone sets the flag";
    EXPECT_EQ(crit->weaponDamage, 100) << "CritMul 0 leaves the amounts";
    attacker->SetField(F::CritMul, 1.5);
    EXPECT_EQ(Hit()->weaponDamage, 150);
    // Resilience 1 cancels the crit chance of 1, so the 1.5 multiplier stays out of the amounts
    // checked below.
    victim->SetField(F::Resilience, 1);
    EXPECT_FALSE(Hit()->crit);

    // The 150 now comes from 100 x (1 + 0.5), not from a crit.
    attacker->damageIncrease(0.5);
    EXPECT_EQ(Hit()->weaponDamage, 150);
    attack->execution = true;
    // Brutality replaces attack as the base: 10 x 1.5 = 15. The defence of 1000, which cut an
    // ordinary 100 to 25, has no effect here.
    attacker->SetField(F::Brutality, 10);
    victim->defense(1000);
    EXPECT_EQ(Hit()->weaponDamage, 15) << "execution: brutality against firmness";
    attack->execution = false;
    // The off attack takes the same damage increase: 40 x 1.5 = 60.
    attacker->SetField(F::OffAttack, 40);
    victim->defense(0);
    EXPECT_EQ(attacker->CalculateDamage(attack, victim, 1, {true, true})->weaponDamage, 60)
        << "a bullet uses the off attack";
}

TEST_F(DamageTest, ListenersChangeOneCalculationOnly) {
    // The write lands in the middle of the calculation, early enough for 300 to be used as the
    // attack.
    On(*attacker, "OnCreatureCalculateDamage", [&](core::Event_&) { attacker->attack(300); });
    EXPECT_EQ(Hit()->weaponDamage, 300);
    EXPECT_EQ(attacker->attack(), 100) << "the slot write is gone after the calculation";
}

TEST_F(DamageTest, TakingReducesKillsAndReturnsTheRecord) {
    // Reduction is a fraction of the hit: 100 x (1 - 0.3) = 70, leaving 930 of 1000.
    victim->damageReduce(0.3);
    On(*victim, "OnCreatureTakeDamage", nullptr);
    auto d = DamageInfo::CreatePreCalculate(100);
    victim->TakeDamage(attacker, d);
    EXPECT_EQ(victim->health(), 930);
    EXPECT_TRUE(d->destroyed()) << "given back to the pool";

    // Read inside the event: the record is back in the pool afterwards.
    int32_t reduced = -1, real = -1;
    // Both variables start at -1, so a listener that never ran can't pass for a reduction of 0.
    On(*attacker, "OnCreatureDealDamage",
       [&](core::Event_& e) { reduced = std::any_cast<std::shared_ptr<DamageInfo>>(e.param2)->reduced; });
    On(*attacker, "OnCreatureKill",
       [&](core::Event_& e) { real = std::any_cast<std::shared_ptr<DamageInfo>>(e.param2)->realDamage; });
    On(*victim, "OnCreatureDying", nullptr);
    On(*victim, "OnCreatureDead", nullptr);
    victim->damageReduce(0);
    // With 40 health left, a hit of 100 has a real damage of 40: what the victim lost, not what
    // was dealt.
    victim->health(40);
    // Drops the entry journalled by the first hit, so the comparison below covers the lethal hit
    // alone.
    journal.clear();
    victim->TakeDamage(attacker, DamageInfo::CreatePreCalculate(100));
    EXPECT_EQ(reduced, 0);
    EXPECT_EQ(real, 40);
    EXPECT_EQ(victim->health(), 0);
    EXPECT_TRUE(victim->isDead);
    // Death is settled between the attacker's deal event and the victim's take event; the kill is
    // told last.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnCreatureDealDamage", "OnCreatureDying", "OnCreatureDead",
                                                 "OnCreatureTakeDamage", "OnCreatureKill"}));

    auto ignored = DamageInfo::CreatePreCalculate(50);
    victim->TakeDamage(attacker, ignored);
    EXPECT_TRUE(ignored->destroyed()) << "a dead victim ignores the hit, and the record still goes back";
}

TEST_F(DamageTest, ReductionAbsorptionAndTheSourcesBonus) {
    // A shield that absorbs more than the hit leaves nothing: a hit never heals.
    On(*victim, "OnCreatureWillTakeDamage", [&](core::Event_& e) {
        auto d = std::any_cast<std::shared_ptr<DamageInfo>>(e.param2);
        d->absorbed = 80;
        e.param3 = int32_t{15};  // no reflection: only a listener of the taken damage sets it
    });
    victim->damageReduce(0.5);
    victim->TakeDamage(attacker, DamageInfo::CreatePreCalculate(100));
    EXPECT_EQ(victim->health(), 1000 - 0) << "absorbed 80 and reduced 50 of 100";
    EXPECT_EQ(attacker->health(), 1000);

    // The attacker's bonus against this victim counts towards the reduction.
    victim->damageReduce(0);
    attacker->AddSpecialProperty(victim, F::DamageIncrease, 10);
    victim->health(500);
    // The listener is still attached and absorbs 80 again, so 100 - 80 - 10 leaves 10 and health
    // ends at 490.
    victim->TakeDamage(attacker, DamageInfo::CreatePreCalculate(100));
    EXPECT_EQ(victim->health(), 500 - (100 - 80 - 10));
}

TEST_F(DamageTest, ReflectionAndDirectAmounts) {
    On(*victim, "OnCreatureTakeDamage", [&](core::Event_& e) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
        // reflection is written only where the event already carries an int32_t in that slot.
        if (std::any_cast<int32_t>(&e.param3)) e.param3 = int32_t{15};
    });
    int32_t attackerLost = 0;
    Effect reflected = Effect::Unknow;
    On(*attacker, "OnCreatureTakeDamage", [&](core::Event_& e) {
        auto d = std::any_cast<std::shared_ptr<DamageInfo>>(e.param2);
        attackerLost = d->realDamage;
        reflected = d->buffEffectType;
        EXPECT_TRUE(d->uiDamage && d->fromBuff);
    });
    victim->TakeDamage(attacker, DamageInfo::CreatePreCalculate(100));
    EXPECT_EQ(attackerLost, 15);
    EXPECT_EQ(reflected, Effect::ReflectDamage);
    EXPECT_EQ(attacker->health(), 985);

    journal.clear();
    // The heal of 500 is capped by the missing health, 1000 - 880 = 120. The attacker still has a
    // taken-damage listener, so an empty journal shows that healing takes another path.
    attacker->health(880);
    attacker->TakeUIDamage(nullptr, 500, Effect::Heal, Flag::Heal);
    EXPECT_EQ(attacker->health(), 1000) << "a heal restores the missing 120";
    EXPECT_TRUE(journal.empty()) << "and raises no damage event";
    attacker->TakeUIDamage(nullptr, 0, Effect::Unknow, Flag::Damage);
    EXPECT_EQ(attacker->health(), 1000);
}

// The taken damage is told with the event of the damage to be taken, to listeners added while that one is told,
// and to global listeners alone; each may set the reflection.
TEST_F(DamageTest, TheTakenDamageReachesLateAndGlobalListeners) {
    On(*victim, "OnCreatureWillTakeDamage", [&](core::Event_& e) {
        e.param4 = int32_t{42};
        // Added while the first stage is still being told; a listener list fixed before that stage
        // would miss it.
        On(*victim, "OnCreatureTakeDamage", [&](core::Event_& taken) {
            EXPECT_EQ(std::any_cast<int32_t>(taken.param4), 42) << "the same event as the first stage's";
            taken.param3 = int32_t{5};
        });
    });
    victim->TakeDamage(attacker, DamageInfo::CreatePreCalculate(100));
    EXPECT_EQ(attacker->health(), 995);

    auto bare = Make();
    // Its address serves as the key for adding and removing the global listener; the value is not
    // used.
    int32_t receiver = 0;
    core::EventManager::AddEventListener("OnCreatureTakeDamage",
                                         core::Handler::BindEvent<core::Event_>(&receiver, &receiver,
                                                                                [&](core::Event_& e) {
                                                                                    // A global listener isn't tied to one creature, so
                                                                                    // it filters by sender to leave other creatures'
                                                                                    // hits alone.
                                                                                    if (e.sender == bare.get())
                                                                                        e.param3 = int32_t{7};
                                                                                }));
    attacker->health(1000);
    bare->TakeDamage(attacker, DamageInfo::CreatePreCalculate(100));
    // The listener refers to local variables, so it must leave the global manager before they go
    // out of scope.
    core::EventManager::RemoveEventListener(&receiver);
    EXPECT_EQ(attacker->health(), 993) << "a global listener alone hears the taken damage";
}

TEST_F(DamageTest, DyingRevivalAndTheHealthEvents) {
    std::vector<std::string> changes;
    On(*victim, "OnCreatureHealthChanged", [&](core::Event_& e) {
        // Formats old health, new health and whether a hit caused the change, as in "1000>0 hit".
        // The cast to int keeps decimals out of the text.
        changes.push_back(std::to_string(static_cast<int>(std::any_cast<double>(e.param1))) + ">" +
                          std::to_string(std::any_cast<int32_t>(e.param2)) +
                          (std::any_cast<bool>(e.param3) ? " hit" : ""));
    });
    // A buff that restores health while the creature is dying keeps it alive.
    bool save = true;
    On(*victim, "OnCreatureDying", [&](core::Event_&) {
        if (save) victim->health(1);
    });
    // Health first drops to 0 and is reported, then the dying listener lifts it to 1, so two
    // changes are recorded and the creature isn't marked dead.
    victim->TakeUIDamage(nullptr, 2000, Effect::Unknow, Flag::Damage);
    EXPECT_EQ(victim->health(), 1);
    EXPECT_FALSE(victim->isDead);
    // The dying listener stays attached, so its rescue is switched off before the kill.
    save = false;
    victim->Kill();
    EXPECT_TRUE(victim->isDead);
    // Raising health above 0 is enough to clear the dead state; Revive then fills it from 10 to
    // 1000.
    victim->health(10);
    EXPECT_FALSE(victim->isDead);
    victim->Revive();
    EXPECT_EQ(victim->health(), 1000);
    EXPECT_EQ(changes, (std::vector<std::string>{"1000>0 hit", "0>1", "1>0", "0>10", "10>1000"}));
}

}  // namespace
