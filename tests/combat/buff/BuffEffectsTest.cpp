/*
 * Runs single buff effects and triggers against creatures built from the sample data and checks
 * what they change: state machine speed and state, health, attack, buff flags and the combat
 * camera's mask. The fixture builds an arena and one hero in the player camp; each test then makes
 * a row in code, or takes one by ID, and creates a buff from it on the hero. Ending a buff takes
 * two steps, a Remove that marks it and an UpdateBuffs that winds its effects down, so checks on
 * restored values come after both. The battle draw is replaced by a counted constant, which keeps
 * chance out of the results.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/Event.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace {

using combat::Buff;
using combat::BuffInfo;
using combat::Creature;
using combat::CreatureCamp;
using E = BuffInfo::EffectTypes;
using TT = BuffInfo::BuffTriggerTypes;
using El = combat::CreatureElementTypes;
using P = action::StateMachineParam;

// Effects and triggers that act through the state machine and on other creatures, on creatures of the sample data.
class BuffEffectsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The arena must exist before the hero, who is made from it. A failed load stops the
        // set-up here, so hero stays null.
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
        ASSERT_TRUE(arena->loaded);
        // Every battle draw gives 0.5 and is counted, so a test can tell how often a listener
        // asked for a number.
        combat::BattleRandom::draw.Set([this] {
            ++draws;
            return 0.5;
        });
        hero = Fighter(1, 0, CreatureCamp::PlayerCamp);
    }
    // Released in the reverse order of the set-up: the hero first, then the arena it came from,
    // then the base fixture.
    void TearDown() override {
        hero.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    // Passes on a null from the arena instead of touching it. The camp matters because effects
    // such as SlowClock choose their targets by it.
    std::shared_ptr<Creature> Fighter(int32_t id, double x, CreatureCamp camp) {
        auto c = arena->Fighter(id, x);
        if (c) c->SetCreatureCamp(camp);
        return c;
    }
    // Builds a one-effect row that is ready for Buff::Create. Initialize runs last because it
    // works on the effects already in the row, for example turning a state name into its ID.
    static std::shared_ptr<BuffInfo> Row(E type, std::vector<double> params, std::vector<std::string> texts = {}) {
        auto info = std::make_shared<BuffInfo>();
        info->ID = 900;
        info->textID = 1;
        auto e = std::make_shared<BuffInfo::BuffEffect>();
        e->type = type;
        e->paramss = params;
        // The text list stays unset when no texts are given, so the row looks like one that names
        // no state.
        if (!texts.empty()) e->sparamss = texts;
        info->buffEffects.push_back(e);
        info->Initialize();
        return info;
    }

    // A trigger row, not yet initialised, whose one effect raises the owner's attack by 5 each time it applies.
    static std::shared_ptr<BuffInfo> Triggered(TT trigger, std::vector<double> params = {}) {
        auto info = std::make_shared<BuffInfo>();
        info->ID = 910;
        info->textID = 1;
        auto e = std::make_shared<BuffInfo::BuffEffect>();
        e->type = E::ModifyAttribute;
        // Field 7 is the attack and 5 the amount. The 0 after it makes the amount flat rather than
        // a share, and the 1 keeps the gain when the buff ends, so attack counts the firings.
        e->paramss = std::vector<double>{7, 5, 0, 1, 0, 0};
        info->buffEffects.push_back(e);
        info->trigger = std::make_shared<BuffInfo::BuffTrigger>();
        info->trigger->type = trigger;
        info->trigger->paramss = params;
        return info;
    }
    // Initialises here and not in Triggered, so that a test can still set the trigger's condition
    // in between. The buff has no source and a duration of 0, which means it does not run out by
    // itself.
    std::shared_ptr<Buff> Give(const std::shared_ptr<BuffInfo>& info) {
        info->Initialize();
        return Buff::Create(info, hero, nullptr, 0);
    }
    // Ends a buff between cases. The attack has to be put back by hand because the rows from
    // Triggered keep their gain, and the health is refilled so that hits from earlier cases do not
    // add up to a death.
    void Drop(const std::shared_ptr<Buff>& b, int32_t attack) {
        b->Remove(0);
        hero->UpdateBuffs(33);
        hero->attack(attack);
        hero->health(hero->maxHealth());
    }
    // A hit on the hero that is all weapon or, with an element, all element.
    void Hit(const std::shared_ptr<Creature>& from, int32_t amount, El element = El::None) {
        // The amount goes into just one of the two parts and the other is 0, so a trigger on
        // element damage sees nothing of a weapon hit.
        const bool weapon = element == El::None;
        hero->TakeDamage(from, combat::DamageInfo::Create(weapon ? amount : 0, element, weapon ? 0 : amount, false,
                                                          nullptr, false, false));
    }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Creature> hero;
    int draws = 0;
};

TEST_F(BuffEffectsTest, SlowClockSlowsEnemiesInRangeUntilTheyDieOrItEnds) {
    auto near = Fighter(101, 2, CreatureCamp::MonsterCamp);
    auto dying = Fighter(101, 3, CreatureCamp::MonsterCamp);
    auto far = Fighter(101, 9, CreatureCamp::MonsterCamp);
    auto ally = Fighter(101, 1, CreatureCamp::PlayerCamp);
    // The row changes the speed by -0.5 within a range of 4. The enemies at 2 and 3 go from 1 to
    // 0.5, while the one at 9 is too far away.
    auto b = Buff::Create(Row(E::SlowClock, {-0.5, 4, 0}), hero, nullptr, 1000);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(near->stateMachine()->speed, 0.5);
    EXPECT_DOUBLE_EQ(dying->stateMachine()->speed, 0.5);
    EXPECT_DOUBLE_EQ(far->stateMachine()->speed, 1) << "out of range";
    EXPECT_DOUBLE_EQ(ally->stateMachine()->speed, 1) << "the owner's camp";
    // No update runs between the death and the check, so the speed must come back through the
    // death itself and not through the buff's next frame.
    dying->Kill();
    EXPECT_DOUBLE_EQ(dying->stateMachine()->speed, 1) << "given back at once on death";
    b->Remove(0);
    hero->UpdateBuffs(33);
    EXPECT_DOUBLE_EQ(near->stateMachine()->speed, 1);
    EXPECT_DOUBLE_EQ(dying->stateMachine()->speed, 1) << "the dead one is not given it twice";
    // A listener left behind would add the 0.5 a second time and show a speed of 1.5.
    near->Kill();
    EXPECT_DOUBLE_EQ(near->stateMachine()->speed, 1) << "and its death listener is gone";
}

TEST_F(BuffEffectsTest, ForceStateWaitsForNoPendingReaction) {
    auto& m = *hero->stateMachine();
    auto row = Row(E::ForceState, {0, 0, 0}, {"attack01"});
    EXPECT_EQ(row->buffEffects[0]->param0, 10) << "the state name became its ID";
    // The 1 is widened before the shift, since shifting a 32-bit int by 48 places is undefined.
    m.SetParam(P::forcePassive, static_cast<int64_t>(1) << 48);
    Buff::Create(row, hero, nullptr, 1000);
    EXPECT_EQ(m.currentState->name, "idle") << "a pending hit reaction keeps the state (the effect still counts)";
    // The zero is cast as well, so the parameter is written with the same type both times.
    m.SetParam(P::forcePassive, static_cast<int64_t>(0));
    Buff::Create(row, hero, nullptr, 1000);
    EXPECT_EQ(m.currentState->name, "attack01");

    // An unknown state name resolves to -1, and applying the effect then logs the failure with the
    // row's ID and the name, instead of changing the state.
    auto missing = Row(E::ForceState, {0, 0, 0}, {"nosuch"});
    Buff::Create(missing, hero, nullptr, 1000);
    EXPECT_TRUE(Logged("Buff::HandleEffectForceState: Apply Effect [900:] failed, can not find state [-1:nosuch]"));
}

TEST_F(BuffEffectsTest, ReviveCountsOnlyOnTheDead) {
    int triggers = 0;
    // OnBuffTrigger stands for an effect that counted as applied, which is how the test separates
    // a refused revival from a successful one.
    hero->AddEventListener("OnBuffTrigger",
                           core::Handler::BindEvent<core::Event_>(this, "t", [&](core::Event_&) { ++triggers; }));
    Buff::Create(Row(E::Revive, {0.5, 10, 1}), hero, nullptr, 1000);
    EXPECT_EQ(triggers, 0) << "a living owner: not counted";
    hero->Kill();
    ASSERT_TRUE(hero->isDead);
    Buff::Create(Row(E::Revive, {0.5, 10, 1}), hero, nullptr, 1000);
    EXPECT_EQ(triggers, 1);
    EXPECT_FALSE(hero->isDead);
    // The first parameter, 0.5, is the share of the maximum health that the revived owner gets.
    EXPECT_EQ(hero->health(), hero->maxHealth() / 2);
}

TEST_F(BuffEffectsTest, AttributeLossReachesTheSourceAsIndirectDamage) {
    auto enemy = Fighter(101, 2, CreatureCamp::MonsterCamp);
    int32_t indirect = 0;
    // The damage record travels as the event's second parameter. The any_cast throws if the
    // parameter holds another type, so a changed event signature fails the test.
    enemy->AddEventListener("OnCreatureTakeDamageIndirect",
                            core::Handler::BindEvent<core::Event_>(this, "i", [&](core::Event_& e) {
                                indirect = std::any_cast<std::shared_ptr<combat::DamageInfo>>(e.param2)->damage;
                            }));
    const int32_t health = hero->health();
    // Field 27 is the health, changed by a flat -30. The enemy is passed as the source, and it is
    // the source that hears of the loss, with the sign kept.
    Buff::Create(Row(E::ModifyAttribute, {27, -30, 0, 0, 0, 0}), hero, enemy, 1000);
    EXPECT_EQ(hero->health(), health - 30);
    EXPECT_EQ(indirect, -30);
}

// The rune suits' four-piece buffs of the sample data, as a fight would give them: each named and described by its
// name, each changing its bearer for as long as the fight lasts.
TEST_F(BuffEffectsTest, TheRuneSuitsFourPieceBuffsOfTheSampleRaiseTheirBearersAttributes) {
    using F = combat::CreatureFields;
    // A fixed defense makes the expected 120 independent of the sample hero's own value, while
    // crit is compared with what the hero starts with.
    hero->defense(100);
    const double crit = hero->GetField(F::Crit);
    struct Case {
        int32_t id;
        F field;
        double expected;
    };
    // The first buff is still on the hero when the second is given. That does no harm, because the
    // two cases read different fields.
    for (const auto& k : {Case{41, F::Crit, crit + 0.05}, Case{42, F::Defense, 120}}) {
        SCOPED_TRACE(k.id);
        const auto info = boot::ConfigManager::Get<BuffInfo>(k.id);
        ASSERT_TRUE(info);
        EXPECT_FALSE(info->name.empty());
        EXPECT_NE(info->desc.find(info->name), std::string::npos) << info->desc;
        const auto b = Buff::Create(k.id, hero, nullptr);
        ASSERT_TRUE(b);
        // A second of buff time passes before the reading, so a gain that lasted only for the
        // frame of creation would not pass.
        hero->UpdateBuffs(1000);
        EXPECT_DOUBLE_EQ(hero->GetField(k.field), k.expected);
    }
}

TEST_F(BuffEffectsTest, DispelAndAddBuff) {
    auto guard = Row(E::HawkEye, {});
    // Both rows come out of Row with the ID 900, so they get IDs of their own to remain two
    // different buffs.
    guard->ID = 901;
    auto g = Buff::Create(guard, hero, nullptr, 5000);
    // The second parameter is the effect type to dispel, written as a double because parameter
    // lists hold doubles.
    auto dispel = Row(E::Dispel, {0, static_cast<double>(E::HawkEye)});
    dispel->ID = 902;
    Buff::Create(dispel, hero, nullptr, 1000);
    // Dispelling only marks the buff, with 1 as the reason; no update has run yet to destroy it.
    EXPECT_TRUE(g->pendingDestroy());
    EXPECT_EQ(g->interrupted(), 1);
}

// A mask colour buff tints the combat camera's mask while it lasts and puts the camera's own back as it ends.
TEST_F(BuffEffectsTest, MaskColorTintsTheCombatCameraWhileItLasts) {
    auto go = engine::GameObject::Create("battle camera");
    go->AddComponent<engine::Camera>();
    auto camera = go->AddComponent<view::Camera_Combat>();
    // The tick gives the new components a frame of the engine before the combat camera is expected
    // to be the current one.
    arena->eng->Tick(0.0f);
    ASSERT_EQ(view::Camera_Combat::current(), camera);
    // The colour is read before the buff exists, as this is the value that must return at the end.
    const engine::Color own = camera->maskColor();
    auto b = Buff::Create(Row(E::MaskColor, {1, 0, 0, 0.5}), hero, nullptr, 1000);
    ASSERT_TRUE(b);
    EXPECT_EQ(camera->maskColor(), (engine::Color{1, 0, 0, 0.5f}));
    b->Remove(0);
    hero->UpdateBuffs(33);
    EXPECT_EQ(camera->maskColor(), own);
}

TEST_F(BuffEffectsTest, AConditionThatDoesNotParseNeverHolds) {
    auto enemy = Fighter(101, 1, CreatureCamp::MonsterCamp);
    struct Case {
        const char* body;
        bool fires;
    };
    // An empty condition holds, so both hits fire and add 5 + 5 = 10. A condition that is false or
    // does not parse leaves the attack as it was.
    for (Case c : {Case{"", true}, Case{"1 > 0", true}, Case{"0 > 1", false}, Case{"hp2 *", false}}) {
        auto row = Triggered(TT::TakeDamage);
        row->trigger->useExpression = true;
        row->trigger->expression.body = c.body;
        // Cleared for each case, otherwise a message from an earlier one could satisfy the check
        // below.
        log.clear();
        auto b = Give(row);
        const int32_t attack = hero->attack();
        Hit(enemy, 10);
        Hit(enemy, 10);
        EXPECT_EQ(hero->attack(), attack + (c.fires ? 10 : 0)) << c.body;
        // Compares two booleans: the message must appear for the broken formula and must be absent
        // for the others.
        EXPECT_EQ(std::string(c.body) == "hp2 *", Logged("buff 910: the trigger condition [hp2 *] does not parse"))
            << c.body;
        Drop(b, attack);
    }
}

TEST_F(BuffEffectsTest, ElementDamageFiresOnlyOutsideItsGatesButAccumulatesThroughThem) {
    auto enemy = Fighter(101, 1, CreatureCamp::MonsterCamp);
    auto& m = *hero->stateMachine();
    struct Case {
        const char* gate;
        std::function<void(bool)> set;
    };
    const std::vector<Case> cases{
        {"the state ignores element triggers", [&](bool on) { m.currentState->ignoreElementTrigger = on; }},
        {"a catch is pending (bit 48)",
         [&](bool on) { m.SetParam(P::forcePassive, on ? int64_t{1} << 48 : int64_t{0}); }},
        {"a weak-bullet reaction is pending (bit 50)",
         [&](bool on) { m.SetParam(P::forcePassive, on ? int64_t{1} << 50 : int64_t{0}); }},
        {"the owner is invincible", [&](bool on) { hero->invincibleCount(on ? 1 : 0); }},
    };
    // Each gate is closed for two hits of 20 and opened for the third. The sum grows to 40 and
    // then 60, yet fires once and not twice, and the fourth hit starts again at 20, below the
    // threshold of 30.
    for (const auto& c : cases) {
        auto b = Give(Triggered(TT::ElementDamage, {30, 0, 0}));  // threshold 30, emptied on firing
        const int32_t attack = hero->attack();
        c.set(true);
        Hit(enemy, 20, El::Wind);
        Hit(enemy, 20, El::Wind);
        EXPECT_EQ(hero->attack(), attack) << c.gate << ": 40 reached the threshold, but nothing fires";
        c.set(false);
        Hit(enemy, 20, El::Wind);
        EXPECT_EQ(hero->attack(), attack + 5) << c.gate << ": the 60 gathered fire once";
        Hit(enemy, 20, El::Wind);
        EXPECT_EQ(hero->attack(), attack + 5) << c.gate << ": emptied by the firing";
        Drop(b, attack);
    }

    // The blow that kills still counts.
    auto b = Give(Triggered(TT::ElementDamage, {30, 0, 0}));
    const int32_t attack = hero->attack();
    // The hit of 20 kills an owner with 15 health. Setting the health again brings the owner back,
    // and the next 20 fires only because the deadly 20 was kept: 20 + 20 passes 30, while 20 alone
    // would not.
    hero->health(15);
    Hit(enemy, 20, El::Wind);
    ASSERT_TRUE(hero->isDead);
    hero->health(hero->maxHealth());
    ASSERT_FALSE(hero->isDead);
    Hit(enemy, 20, El::Wind);
    EXPECT_EQ(hero->attack(), attack + 5);
}

TEST_F(BuffEffectsTest, HitListenersDrawAsTheirTriggerKindsSay) {
    auto enemy = Fighter(101, 1, CreatureCamp::MonsterCamp);
    // A typed null pointer, so the event carries the attack parameter with its usual type; a bare
    // nullptr would have a type of its own.
    const std::shared_ptr<const action::AttackInfo> none;
    struct Case {
        TT trigger;
        int attacked, shot;  // draws per event
    };
    for (Case c : {Case{TT::Attacked, 2, 0}, Case{TT::Shooted, 0, 2}}) {
        auto b = Give(Triggered(c.trigger));
        // Reset after the buff is created, so that draws made during creation are not counted as
        // the event's.
        draws = 0;
        hero->DispatchParams("OnCreatureAttacked", enemy, none);
        EXPECT_EQ(draws, c.attacked) << static_cast<int>(c.trigger);
        draws = 0;
        hero->DispatchParams("OnCreatureShooted", hero, none);
        EXPECT_EQ(draws, c.shot) << static_cast<int>(c.trigger);
        // Passes the current attack back unchanged, because this test compares draws and not the
        // attack.
        Drop(b, hero->attack());
    }
}

}  // namespace
