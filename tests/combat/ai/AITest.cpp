/*
 * Checks AI configuration and the AI module: which distance band applies, which behaviour is drawn
 * from it, and how locks, borders and countdowns work. Tests describe their bands as objects, Xml
 * turns them into table text, and Load builds the arena from that text before it creates and
 * starts the module. Random draws come from a queue, so each choice can be worked out by hand.
 * Monsters made by the fixture use the AI record that Xml writes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <memory>
#include <string>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "AIFight.h"
#include "combat/action/AIConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/ai/Module_AI.h"
#include "combat/damage/BattleRandom.h"
#include "combat/monster/MonsterCreature.h"

namespace {

using action::AIConfig;
using combat::Creature;
using combat::CreatureCamp;
using combat::Module_AI;
using combat::MonsterCreature;
using Type = AIConfig::AIBehaviour::AIBehaviourType;

// An order of 0 leaves the entry to the weighted draw by rate; orders from 1 up are taken in turn.
// The repeat default of -1 equals the record's own default.
AIConfig::SingleAIStratergy Entry(const std::string& state, uint32_t rate, uint32_t order = 0, int32_t repeat = -1) {
    AIConfig::SingleAIStratergy s;
    s.behaviour.state = state;
    s.rate = rate;
    s.order = order;
    s.repeatTimes = repeat;
    return s;
}

// The distance is in tenths of a world unit, as GetDistance returns it: a band of 20 reaches
// creatures up to 2 units apart.
AIConfig::AIStratergy Band(int32_t distance, std::vector<AIConfig::SingleAIStratergy> entries, int32_t group = 0) {
    AIConfig::AIStratergy b;
    b.distance = distance;
    b.group = group;
    b.stratergies = std::move(entries);
    return b;
}

// Writes just the fields these tests use. A type other than CloseTo is written as None, and
// loopDuraction appears only for a real loop.
std::string Xml(const AIConfig::SingleAIStratergy& s) {
    std::string loop;
    if (s.behaviour.loopDuraction && s.behaviour.IsLoop())
        loop = " loopDuraction=\"" + std::to_string((*s.behaviour.loopDuraction)[0]) + "," +
               std::to_string((*s.behaviour.loopDuraction)[1]) + "\"";
    return "<stratergie rate=\"" + std::to_string(s.rate) + "\" order=\"" + std::to_string(s.order) +
           "\" repeatTimes=\"" + std::to_string(s.repeatTimes) + "\"><behaviour behaviourType=\"" +
           std::string(s.behaviour.behaviourType == Type::CloseTo ? "CloseTo" : "None") + "\" state=\"" +
           s.behaviour.state.value_or("") + "\"" + loop + "/></stratergie>";
}

// Item 77 must match the AIId that Monster() sets, or the monsters would have no record. Each band
// needs its entry list set, as Band does, because the list is dereferenced here.
std::string Xml(const std::vector<AIConfig::AIStratergy>& bands) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_aiconfigs\">\n<item ID=\"77\">"
        "<lockEnermyInfos><lockEnermyInfo distance=\"1000\" lockRate=\"100\"/></lockEnermyInfos><AIStratergies>";
    for (const auto& b : bands) {
        out += "<AIStratergie distance=\"" + std::to_string(b.distance) + "\" group=\"" + std::to_string(b.group) +
               "\"><stratergies>";
        for (const auto& e : *b.stratergies) out += Xml(e);
        out += "</stratergies></AIStratergie>";
    }
    return out + "</AIStratergies></item>\n</config>\n";
}

TEST(AIConfigTest, BandsKeysAndOrders) {
    AIConfig c;
    // The bands are out of order on purpose. Initialize sorts them by distance, and the two bands
    // at 50, which differ only in group and entries, share one key.
    c.AIStratergies = {Band(50, {Entry("idle", 1)}), Band(20, {Entry("a", 1, 1), Entry("b", 1, 2), Entry("c", 1, 4)}),
                       Band(50, {Entry("run", 1)}, 1)};
    c.Initialize();
    c.Initialize();
    EXPECT_EQ(c.distanceKeys, (std::vector<int32_t>{20, 50})) << "a second pass adds no key";
    // A distance takes the smallest key that reaches it: 21 gives 50, and 51 lies beyond the last
    // key. The negative -2, which GetDistance uses as a border code, takes the first key, 20.
    EXPECT_EQ(c.GetRealDistanceKey(21), 50);
    EXPECT_EQ(c.GetRealDistanceKey(51), AIConfig::kNoDistanceKey);
    EXPECT_EQ(c.GetRealDistanceKey(-2), 20);
    const auto& near = c.AIStratergies[0];
    EXPECT_EQ(near.distance, 20);
    // The highest order is 4 although there are three entries, and the gap at 3 gives null instead
    // of moving on to 4.
    EXPECT_EQ(near.maxOrder, 4u);
    EXPECT_TRUE(near.hasOrderStatergy);
    EXPECT_EQ(near.GetOrderStratergy(3), nullptr);
    EXPECT_FALSE(c.AIStratergies[1].hasOrderStatergy);
    EXPECT_EQ(c.AIStratergies[1].maxOrder, 0u);
    EXPECT_EQ(c.GetAIStratergy(50, 1)->group, 1);
    EXPECT_EQ(c.GetAIStratergy(50, 7)->group, 0) << "no band of that group: the first reaching the distance";
    EXPECT_EQ(c.GetAIStratergy(51, 0), nullptr);

    AIConfig::AIBehaviour b;
    EXPECT_FALSE(b.IsLoop());
    // A loop needs a pair of values; a single one does not make a loop.
    b.loopDuraction = std::vector<int32_t>{0, 500};
    EXPECT_TRUE(b.IsLoop());
    b.loopDuraction = std::vector<int32_t>{500};
    EXPECT_FALSE(b.IsLoop());
    EXPECT_EQ(AIConfig::SingleAIStratergy{}.repeatTimes, -1);
}

// Each test calls Load itself, because the bands have to be in the table text when the arena
// loads.
class AITest : public CoreTest {
protected:
    void SetUp() override { CoreTest::SetUp(); }
    void Load(const std::vector<AIConfig::AIStratergy>& bands = {Band(20, {Entry("idle", 1)})}) {
        arena =
            std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                                std::map<std::string, std::string>{{"config_aiconfigs", Xml(bands)}});
        ASSERT_TRUE(arena->loaded);
        // Hands out the queued draws front first, and 0.5 once the queue is empty, so a test
        // queues only the draws it cares about.
        combat::BattleRandom::draw.Set([this] {
            const double d = draws.empty() ? 0.5 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return d;
        });
        combattest::AIFight::BindAttributes(100, 30, 0);
        ai = core::Module::Create<Module_AI>("module_ai");
        ai->StartAI();
    }
    // The module goes before the arena whose creatures it drives, and the base fixture goes last.
    // The module is null if Load stopped early.
    void TearDown() override {
        if (ai) ai->Destroy();
        ai.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    // The group decides the camp, and the optional stage correction scales the bound attributes.
    std::shared_ptr<MonsterCreature> Monster(double x, int32_t group = 0,
                                             std::optional<combat::MonsterCorrection> stage = {}) {
        combat::MonsterSpec spec;
        spec.ID = 9;
        spec.name = "slime";
        spec.models = std::vector<std::string>{"model_slime"};
        spec.montserStateMachineId = 101;
        spec.AIId = 77;
        return MonsterCreature::CreateMonster(spec, group, 1, engine::Vector3{static_cast<float>(x), 0, 0},
                                              engine::Vector3{0, 90, 0}, stage, "", "");
    }
    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Module_AI> ai;
    // Draws still to be handed out. Assigning a new list drops leftovers from the step before.
    std::deque<double> draws;
};

TEST_F(AITest, MonstersTakeCorrectionsCampsAndRoomIndexes) {
    Load();
    // Team indexes count up from INT_MIN in order of creation, so the counter is reset to make the
    // first monster's index known.
    MonsterCreature::ResetMonsterRoomIndex();
    combattest::AIFight::BindAttributes(100, 100, 10);
    // Corrections are relative: attack is 100 × (1 - 0.5) = 50 and health is 100 × (1 + 0.1) =
    // 110.
    auto a = Monster(0, -2, combat::MonsterCorrection{false, -0.5, 0.1, std::nullopt});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->maxHealth(), 110) << "110.00000000000001 is 110 in single precision before the ceiling";
    EXPECT_EQ(a->health(), 110);
    EXPECT_DOUBLE_EQ(a->attack(), 50);
    // Group -2 joins the player's camp, -3 belongs to no camp and -1 to the monsters' camp.
    EXPECT_EQ(a->creatureCamp, CreatureCamp::PlayerCamp);
    EXPECT_EQ(a->teamIndex, INT_MIN);
    auto b = Monster(1, -3);
    EXPECT_EQ(b->creatureCamp, CreatureCamp::None);
    EXPECT_EQ(b->teamIndex, INT_MIN + 1);
    EXPECT_EQ(Monster(2, -1)->creatureCamp, CreatureCamp::MonsterCamp);
    EXPECT_DOUBLE_EQ(b->hitColliderSize(), 0.5);
    EXPECT_DOUBLE_EQ(b->height(), 2);
    // The value -1 stands for BACK, so the FORWARD set next is the change that gets ignored.
    b->forceDirection(-1);
    b->direction(core::CreatureDirection::FORWARD);
    EXPECT_EQ(b->direction(), core::CreatureDirection::BACK) << "a forced facing ignores changes";
}

TEST_F(AITest, DistancesInTenthsWithBorderCodes) {
    Load();
    auto a = Monster(0), b = Monster(3.456);
    b->LogicPosition(core::Vector3_(3.456, 0, 0));
    a->LogicPosition(core::Vector3_(0, 0, 0));
    // 3.456 units are 34.56 tenths, cut down to 34 and not rounded to 35.
    EXPECT_EQ(ai->GetDistance(*a, *b, false), 34);
    EXPECT_EQ(ai->GetDistance(*a, *a, true), 0);
    // The border runs from 4 to 10 along x. At its low end the pair gives -2 and at its high end
    // -1, in place of the plain distances 10 and 5.
    ai->m_aiBorder = core::Vector2_(4, 10);
    b->LogicPosition(core::Vector3_(3.5, 0, 0));
    a->LogicPosition(core::Vector3_(4.5, 0, 0));
    EXPECT_EQ(ai->GetDistance(*a, *b, true), -2);
    b->LogicPosition(core::Vector3_(10, 0, 0));
    a->LogicPosition(core::Vector3_(9.5, 0, 0));
    EXPECT_EQ(ai->GetDistance(*a, *b, true), -1);
    ai->m_aiBorder = core::Vector2_(4, 4);
    EXPECT_EQ(ai->GetDistance(*a, *b, true), 5) << "an unset border gives no code";
    // The sign tells where the first creature stands as seen from the second: a at 9.5 has a
    // smaller x than b at 10, so -1.
    EXPECT_EQ(Module_AI::GetDirection(a.get(), b.get()), -1);
    EXPECT_EQ(Module_AI::GetDirection(b.get(), a.get()), 1);
}

TEST_F(AITest, OrderedThenWeightedBehaviours) {
    // The two ordered entries come first, one per call. After them the entries of order 0 are
    // drawn by weight, with a total T of 10 + 30 = 40.
    Load({Band(20, {Entry("run", 0, 1), Entry("idle", 0, 2), Entry("attack01", 10), Entry("run", 30)})});
    auto m = Monster(0), hero = Monster(1, -2);
    ai->AddMonsterAI(m);
    ASSERT_TRUE(ai->Contains(m));
    EXPECT_EQ(*ai->GetAIBehaviour(hero, m)->state, "run") << "order 1";
    EXPECT_EQ(*ai->GetAIBehaviour(hero, m)->state, "idle") << "order 2";
    // T = 40: x = 10 T × draw.
    draws = {123.9 / 400};
    EXPECT_EQ(*ai->GetAIBehaviour(hero, m)->state, "attack01") << "x 123, r 3";
    draws = {215.0 / 400};
    EXPECT_EQ(*ai->GetAIBehaviour(hero, m)->state, "run") << "r 15";
}

TEST_F(AITest, RepeatLimitsZeroRatesAndSkippedOrders) {
    // The hero at x = 1 is 10 tenths away and uses the band of 20; moved to 3 it is 30 tenths away
    // and uses the band of 40.
    Load({Band(20, {Entry("attack01", 10, 0, 0), Entry("run", 0)}),
          Band(40, {Entry("run", 1, 1), Entry("idle", 1, 3)})});
    auto m = Monster(0), hero = Monster(1, -2);
    ai->AddMonsterAI(m);
    draws = {0.0};
    EXPECT_EQ(*ai->GetAIBehaviour(hero, m)->state, "attack01") << "repeatTimes 0 still runs once";
    EXPECT_EQ(ai->GetAIBehaviour(hero, m), nullptr) << "then only the zero-rate entry is left";
    hero->LogicPosition(core::Vector3_(3, 0, 0));
    EXPECT_EQ(*ai->GetAIBehaviour(hero, m)->state, "run");
    // Orders are not closed up: after 1 comes 2, and the entry of order 3 does not step in.
    EXPECT_EQ(ai->GetAIBehaviour(hero, m), nullptr) << "no entry of order 2";
}

TEST_F(AITest, APlayerWithoutAnAIRecordSwitchesTheWholeAIOff) {
    Load();
    auto m = Monster(0);
    // This monster's record is valid, so the switch-off below can only come from the hero.
    ai->AddMonsterAI(m);
    auto hero = arena->Fighter(1, 1, true);  // its weapon's AI record is not in the table
    ASSERT_TRUE(hero);
    ai->AddPlayerAI(hero);
    EXPECT_TRUE(Logged("connot be loaded,please check out!!"));
    EXPECT_FALSE(ai->Contains(hero));
    EXPECT_FALSE(ai->IsStartAI()) << "the module stops driving everyone";
    EXPECT_FALSE(ai->enableUpdate);
}

TEST_F(AITest, LoopingBehavioursCountDownInTenMillisecondSteps) {
    auto run = Entry("run", 1);
    run.behaviour.behaviourType = Type::CloseTo;
    run.behaviour.loopDuraction = std::vector<int32_t>{0, 1005};
    Load({Band(20, {run})});
    auto m = Monster(0), hero = Monster(1, -2);
    ai->AddMonsterAI(m);
    // The hero gets no AI of its own here; it is entered by camp so that the monster can lock onto
    // it.
    ai->AddCreatureToCampDic(hero);
    ai->ChangeLockEnermy(m, true);
    ASSERT_EQ(ai->GetLockEnermy(*m), hero);
    for (double draw : {0.999, 0.0, 0.5}) {
        ai->RemoveAICache(m);
        ai->AddCreatureToSelectAIList(m, -1);  // as the update leaves an entry it decides for
        // The first draw picks the entry and the second the length of the loop between 0 and 1005.
        draws = {0.0, draw};
        ai->SelectNewAIForCreature(m);
        // The length is cut to whole tens of milliseconds, then turned into seconds: 0.999 × 1005
        // gives 1003, then 1000, then 1.0. Dividing before multiplying, in integers, is what drops
        // the last digit.
        const double expect = (static_cast<int32_t>(draw * 1005) / 10 * 10) * 0.001;
        EXPECT_DOUBLE_EQ(ai->GetCreatureSelectAITime(m), expect);
        EXPECT_EQ(m->currentState()->name, "run");
        EXPECT_EQ(m->moveState(), 1) << "runs toward the lock on its right";
    }
    ai->SetAllAIPauseState(true);
    const double before = ai->GetCreatureSelectAITime(m);
    // A logic update would normally shorten the countdown, so an unchanged value shows that the
    // pause holds.
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(ai->GetCreatureSelectAITime(m), before) << "paused countdowns stay";
}

}  // namespace
