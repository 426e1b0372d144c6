#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "core/Event.h"

namespace {

using combat::Buff;
using combat::BuffInfo;
using combat::Creature;
using combat::CreatureCamp;
using E = BuffInfo::EffectTypes;
using P = action::StateMachineParam;

// Effects that act through the state machine and on other creatures, on creatures of the sample data.
class BuffEffectsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
        ASSERT_TRUE(arena->loaded);
        combat::BattleRandom::draw.Set([] { return 0.5; });
        hero = Fighter(1, 0, CreatureCamp::PlayerCamp);
    }
    void TearDown() override {
        hero.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    std::shared_ptr<Creature> Fighter(int32_t id, double x, CreatureCamp camp) {
        auto c = arena->Fighter(id, x);
        if (c) c->SetCreatureCamp(camp);
        return c;
    }
    static std::shared_ptr<BuffInfo> Row(E type, std::vector<double> params, std::vector<std::string> texts = {}) {
        auto info = std::make_shared<BuffInfo>();
        info->ID = 900;
        info->textID = 1;
        auto e = std::make_shared<BuffInfo::BuffEffect>();
        e->type = type;
        e->paramss = params;
        if (!texts.empty()) e->sparamss = texts;
        info->buffEffects.push_back(e);
        info->Initialize();
        return info;
    }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Creature> hero;
};

TEST_F(BuffEffectsTest, SlowClockSlowsEnemiesInRangeUntilTheyDieOrItEnds) {
    auto near = Fighter(101, 2, CreatureCamp::MonsterCamp);
    auto dying = Fighter(101, 3, CreatureCamp::MonsterCamp);
    auto far = Fighter(101, 9, CreatureCamp::MonsterCamp);
    auto ally = Fighter(101, 1, CreatureCamp::PlayerCamp);
    auto b = Buff::Create(Row(E::SlowClock, {-0.5, 4, 0}), hero, nullptr, 1000);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(near->stateMachine()->speed, 0.5);
    EXPECT_DOUBLE_EQ(dying->stateMachine()->speed, 0.5);
    EXPECT_DOUBLE_EQ(far->stateMachine()->speed, 1) << "out of range";
    EXPECT_DOUBLE_EQ(ally->stateMachine()->speed, 1) << "the owner's camp";
    dying->Kill();
    EXPECT_DOUBLE_EQ(dying->stateMachine()->speed, 1) << "given back at once on death";
    b->Remove(0);
    hero->UpdateBuffs(33);
    EXPECT_DOUBLE_EQ(near->stateMachine()->speed, 1);
    EXPECT_DOUBLE_EQ(dying->stateMachine()->speed, 1) << "the dead one is not given it twice";
    near->Kill();
    EXPECT_DOUBLE_EQ(near->stateMachine()->speed, 1) << "and its death listener is gone";
}

TEST_F(BuffEffectsTest, ForceStateWaitsForNoPendingReaction) {
    auto& m = *hero->stateMachine();
    auto row = Row(E::ForceState, {0, 0, 0}, {"attack01"});
    EXPECT_EQ(row->buffEffects[0]->param0, 10) << "the state name became its ID";
    m.SetParam(P::forcePassive, static_cast<int64_t>(1) << 48);
    Buff::Create(row, hero, nullptr, 1000);
    EXPECT_EQ(m.currentState->name, "idle") << "a pending hit reaction keeps the state (the effect still counts)";
    m.SetParam(P::forcePassive, static_cast<int64_t>(0));
    Buff::Create(row, hero, nullptr, 1000);
    EXPECT_EQ(m.currentState->name, "attack01");

    auto missing = Row(E::ForceState, {0, 0, 0}, {"nosuch"});
    Buff::Create(missing, hero, nullptr, 1000);
    EXPECT_TRUE(Logged("Buff::HandleEffectForceState: Apply Effect [900:] failed, can not find state [-1:nosuch]"));
}

TEST_F(BuffEffectsTest, ReviveCountsOnlyOnTheDead) {
    int triggers = 0;
    hero->AddEventListener("OnBuffTrigger", core::Handler::BindEvent<core::Event_>(this, "t", [&](core::Event_&) { ++triggers; }));
    Buff::Create(Row(E::Revive, {0.5, 10, 1}), hero, nullptr, 1000);
    EXPECT_EQ(triggers, 0) << "a living owner: not counted";
    hero->Kill();
    ASSERT_TRUE(hero->isDead);
    Buff::Create(Row(E::Revive, {0.5, 10, 1}), hero, nullptr, 1000);
    EXPECT_EQ(triggers, 1);
    EXPECT_FALSE(hero->isDead);
    EXPECT_EQ(hero->health(), hero->maxHealth() / 2);
}

TEST_F(BuffEffectsTest, AttributeLossReachesTheSourceAsIndirectDamage) {
    auto enemy = Fighter(101, 2, CreatureCamp::MonsterCamp);
    int32_t indirect = 0;
    enemy->AddEventListener("OnCreatureTakeDamageIndirect", core::Handler::BindEvent<core::Event_>(this, "i", [&](core::Event_& e) {
        indirect = std::any_cast<std::shared_ptr<combat::DamageInfo>>(e.param2)->damage;
    }));
    const int32_t health = hero->health();
    Buff::Create(Row(E::ModifyAttribute, {27, -30, 0, 0, 0, 0}), hero, enemy, 1000);
    EXPECT_EQ(hero->health(), health - 30);
    EXPECT_EQ(indirect, -30);
}

TEST_F(BuffEffectsTest, DispelAndAddBuff) {
    auto guard = Row(E::HawkEye, {});
    guard->ID = 901;
    auto g = Buff::Create(guard, hero, nullptr, 5000);
    auto dispel = Row(E::Dispel, {0, static_cast<double>(E::HawkEye)});
    dispel->ID = 902;
    Buff::Create(dispel, hero, nullptr, 1000);
    EXPECT_TRUE(g->pendingDestroy());
    EXPECT_EQ(g->interrupted(), 1);
}

}  // namespace
