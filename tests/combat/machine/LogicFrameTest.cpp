#include "MachineFixture.h"

#include "combat/creature/CreatureFields.h"
#include "level/battle/BattleServices.h"

namespace {

using Lines = std::vector<std::string>;

// The hero reads input slot 0, which holds `word`.
class LogicFrameTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        hero->teamIndex = 0;
        // The word stands in for the room's frame (the room server's, or the local keys' in a lone fight).
        combat::Creature::battleInput.Set([this](int32_t slot) { return slot == 0 ? word : 0; });
    }
    int64_t Key() const { return hero->stateMachine()->GetLong(P::key); }

    int32_t word = 0;
};

TEST_F(LogicFrameTest, HealthRegenerationCarriesItsFraction) {
    hero->health(1000);
    hero->SetField(combat::CreatureFields::RegenHealth, 0.4);  // per second
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 3; ++i) {
        hero->OnUpdate(1000);
        seen.push_back(hero->health());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1000, 1000, 1001}));  // 0.4, 0.8, 1.2: one point, 0.2 carried
    EXPECT_NEAR(hero->m_regenHealth, 0.2, 1e-12);
    EXPECT_NEAR(hero->rage(), 3, 1e-12);  // the record's rage regeneration, 1 a second

    hero->isDead = true;
    hero->OnUpdate(1000);
    EXPECT_EQ(hero->health(), 1001);
}

TEST_F(LogicFrameTest, TheInputWordFillsTheKeyQueue) {
    // Held key 3, instant keys 1 and 2: the held entry first, key 2 the newest.
    word = 1 | 2 << 4 | 3 << 24 | 1 << 28;
    hero->UpdateInputActions();
    EXPECT_EQ(Key(), Queue({0x23, 1, 2}));

    // Facing back, key 2 (bound to facing forward) is an inverse key.
    hero->stateMachine()->SetParam(P::key, static_cast<int64_t>(0));
    hero->direction(core::CreatureDirection::BACK);
    hero->ParseInputKeys(2);
    EXPECT_EQ(Key(), 2 | 0x10);

    // A full queue of ordinary keys takes nothing; a word of movement only leaves the queue alone.
    const int64_t full = Queue({1, 1, 1, 1, 1});
    hero->stateMachine()->SetParam(P::key, full);
    hero->ParseInputKeys(2);
    EXPECT_EQ(Key(), full);
    word = static_cast<int32_t>(3u << 30);
    hero->UpdateInputActions();
    EXPECT_EQ(Key(), full);
    EXPECT_EQ(hero->moveState(), -1);  // both down: left wins
}

TEST_F(LogicFrameTest, KeysDriveTheActionsFrameByFrame) {
    word = 1;
    Frames(1);
    EXPECT_EQ(hero->currentState()->name, "attack01");
    EXPECT_EQ(hero->currentState()->currentFrame(), 1);  // entered and stepped in one frame
    word = 0;
    Frames(8);
    word = 1;  // before the exit frame: queued, not taken
    Frames(1);
    EXPECT_EQ(hero->currentState()->name, "attack01");
    EXPECT_EQ(Key(), 1);  // kept in the queue; the step reached frame 10, the exit frame
    word = 0;
    Frames(1);  // the queued key is taken
    EXPECT_EQ(hero->currentState()->name, "attack02");
    Frames(14);
    EXPECT_TRUE(hero->currentState()->ended());
    Frames(1);
    EXPECT_EQ(hero->currentState()->name, "idle");
    EXPECT_TRUE(hero->canMove);
    word = static_cast<int32_t>(1u << 31);
    Frames(1);
    Frames(1);
    EXPECT_EQ(hero->currentState()->name, "run");
    EXPECT_GT(hero->x(), 0);
}

TEST_F(LogicFrameTest, CombosBreakAfterTheInterval) {
    hero->DispatchAttackEvent(nullptr, nullptr);
    hero->UpdateComboState(1500);
    hero->DispatchAttackEvent(nullptr, nullptr);
    EXPECT_EQ(hero->comboCount, 2);
    hero->UpdateComboState(2100);
    EXPECT_EQ(Take("OnCreatureCombo"), (Lines{"OnCreatureComboBreak 2"}));
    EXPECT_EQ(hero->comboCount, 0);
    hero->DispatchAttackEvent(nullptr, nullptr);
    EXPECT_EQ(hero->comboCount, 1);
}

TEST_F(LogicFrameTest, AIDrivingTakesAFreshSlotAndGivesTheOwnOneBack) {
    // The slots the monsters draw theirs from, counting up from the lowest.
    hero->useAI(true);
    const int32_t first = hero->teamIndex;
    EXPECT_EQ(first, INT32_MIN);
    EXPECT_EQ(hero->stateMachine()->transtionGroupId, 3);
    EXPECT_TRUE(Logged("switch ai state success,ai transition group is 3"));
    hero->useAI(false);
    EXPECT_EQ(hero->teamIndex, 0);
    hero->useAI(true);
    EXPECT_EQ(hero->teamIndex, first + 1) << "a fresh slot each time";
    EXPECT_EQ(hero->m_lastTeamIndex, 0);
}

TEST_F(LogicFrameTest, ToughStatesKeepTheirHighestLevel) {
    const int32_t low = hero->AddToughState(2);
    const int32_t high = hero->AddToughState(5);
    EXPECT_TRUE(hero->tough);
    EXPECT_EQ(hero->toughLevel(), 5);
    hero->RemoveToughState(high);
    EXPECT_EQ(hero->toughLevel(), 2);
    hero->RemoveToughState(low);
    EXPECT_FALSE(hero->tough);
    EXPECT_EQ(hero->toughLevel(), 0);
    hero->AddBreakToughState(4);
    hero->RemoveBreakToughState(77);
    EXPECT_EQ(hero->breakToughLevel(), 4);
    hero->RemoveBreakToughState(std::vector<int32_t>{77});
    EXPECT_EQ(hero->breakToughLevel(), 0);  // not tough: 0 at the recomputation
}

TEST_F(LogicFrameTest, TheDeathActionEndsInFinalDeath) {
    auto killer = arena->Fighter(102, 3);
    hero->lastAttacker = killer;
    hero->isDead = true;
    hero->stateMachine()->SetParam(P::isDead, true);
    Frames(1);
    EXPECT_EQ(hero->currentState()->name, "die");
    EXPECT_FALSE(hero->collidersEnabled);
    Frames(40);
    EXPECT_TRUE(hero->realDead);
    EXPECT_EQ(Take("OnCreatureDead"), (Lines{"OnCreatureDeadAnimationEnd"}));
}

}  // namespace

namespace {

// The battle module's view of a creature goes through the composed client's bindings.
TEST_F(LogicFrameTest, TheBattleModuleSeesTheCreature) {
    using level::battle::BattleCreatures;
    hero->bulletCount(3);
    EXPECT_EQ(BattleCreatures::teamIndex.Or(-1, *hero), 0);
    EXPECT_EQ(BattleCreatures::bulletCount.Or(0, *hero), 3);
    EXPECT_TRUE(BattleCreatures::alive.Or(false, *hero));
    std::vector<int64_t> digest;
    BattleCreatures::logicState(digest);
    EXPECT_EQ(digest.size(), 8u);
    EXPECT_EQ(digest[0], hero->id());
}

}  // namespace
