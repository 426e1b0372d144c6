/*
 * Tests monsters that walk off the stage and states forced on monsters by a behaviour. A leave
 * behaviour picks its target by monster id and group, makes it run toward the nearer side and adds
 * it to leavingMonsters; Update counts its time down and then deactivates its object. While it
 * walks it cannot be hurt, and those who had locked on to it change their target. A monster in the
 * air starts leaving later, at a state change after it lands.
 */
#include <gtest/gtest.h>

#include "PveLevelFixture.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"

using namespace pvetest;
using combat::MonsterCreature;

namespace {

class PveLeaveTest : public PveLevelTest {
protected:
    void SetUp() override {
        PveLevelTest::SetUp();
        Start(kStageTables);
        // Ten pixels a unit on a screen 100 wide: x below 5 is the left half.
        TenPixelsAUnit();
    }
    // A monsterId of -1 matches by group alone.
    void Leave(int32_t group, int32_t ms, int32_t monsterId = -1) {
        Send(Make<stage::SLeaveMonsterBehaviour>(BType::LeaveMonster, {monsterId, group, ms}, {}, "run"));
    }
    static bool Gone(const std::shared_ptr<MonsterCreature>& m) { return !m->gameObject()->activeSelf(); }
};

TEST_F(PveLeaveTest, OnlyTheFirstTargetLeavesTowardTheNearerSide) {
    auto a = Place(101, 1, false, 2.0f);
    auto b = Place(101, 1, false, 3.0f);
    auto c = Place(101, 1, false, 4.0f);
    Leave(1, 500);
    ASSERT_EQ(level->leavingMonsters().size(), 1u);
    EXPECT_EQ(level->leavingMonsters()[0], a);
    // x = 2 is pixel 20, left of the centre at 50, hence the negative direction.
    EXPECT_EQ(a->moveState(), -1);  // left of the centre, running
    EXPECT_EQ(a->invincibleCount(), 2147483647);
    EXPECT_FALSE(a->checkEdge());
    EXPECT_EQ(b->moveState(), 0);
    // 499 ms is one short of the 500 given; the next update brings the sum to 501.
    Update(499);
    EXPECT_FALSE(Gone(a));
    Update(2);
    EXPECT_TRUE(Gone(a));
    EXPECT_FALSE(Gone(b) || Gone(c));
}

// Whoever chased the leaving monster picks another enemy, or nobody when none is left.
TEST_F(PveLeaveTest, ChasersOfALeavingMonsterLetItGo) {
    ai->StartAI();
    auto player = MakePlayer();
    ai->AddPlayerAI(player);
    ai->AddCreatureToCampDic(player);
    auto a = Place(101, 1, false, 2.0f);
    ai->ChangeLockEnermy(player, true);
    ASSERT_EQ(ai->GetLockEnermy(*player), a);
    // Placed after the lock, so that a was the sole enemy to choose before; b is in group 2, which
    // the first Leave does not touch.
    auto b = Place(101, 2, false, 4.0f);
    Leave(1, 500);
    EXPECT_EQ(ai->GetLockEnermy(*player), b);
    ai->ChangeLockEnermy(player, true);
    Leave(2, 500);
    EXPECT_EQ(ai->GetLockEnermy(*player), nullptr);
}

// Stage-wide invincibility on and off leaves a monster walking off untouchable, without overflowing its count.
TEST_F(PveLeaveTest, StageWideInvincibilityLeavesALeaverUntouchable) {
    auto a = Place(101, 1, false, 2.0f);
    Leave(1, 5000);
    level->SetAllMonsterInvincible(true);
    // The count is already at the int32 maximum, where adding one would wrap to a negative number
    // and make the monster vulnerable.
    EXPECT_EQ(a->invincibleCount(), 2147483647);
    level->SetAllMonsterInvincible(false);
    // Not compared with the maximum: switching off may lower the count, as long as it stays above
    // zero.
    EXPECT_GT(a->invincibleCount(), 0);
    EXPECT_TRUE(a->invincible);
}

TEST_F(PveLeaveTest, TwoLeaversExpiringTogetherEndOnePerUpdate) {
    auto a = Place(101, 1, false, 7.0f);
    auto b = Place(102, 2, false, 8.0f);
    Leave(1, 300);
    Leave(2, 300);
    EXPECT_EQ(a->moveState(), 1);  // right of the centre
    Update(300);
    EXPECT_TRUE(Gone(a));
    EXPECT_FALSE(Gone(b));
    // The walk stopped at the first: the second's time was not counted in that update.
    Update(300);
    EXPECT_TRUE(Gone(b));
    EXPECT_TRUE(level->leavingMonsters().empty());
}

TEST_F(PveLeaveTest, AnAirborneMonsterLeavesOnItsFirstStateAfterLanding) {
    auto a = Place(101, 1, false, 2.0f);
    a->onGround(false);
    Leave(1, 100);
    EXPECT_TRUE(level->leavingMonsters().empty());
    // A state change alone does not start the leave; the monster must be on the ground as well.
    a->stateMachine()->TranslateTo("attack01", false);  // still in the air
    EXPECT_TRUE(level->leavingMonsters().empty());
    a->onGround(true);
    a->stateMachine()->TranslateTo("idle", false);
    ASSERT_EQ(level->leavingMonsters().size(), 1u);
    // The pending leave takes over the change to idle, so the monster ends up running.
    EXPECT_EQ(a->currentState()->name, "run");
}

TEST_F(PveLeaveTest, AZeroLeaveTimeIsLoggedAndStillEnds) {
    auto a = Place(101, 1);
    Leave(1, 0);
    EXPECT_TRUE(Logged("LeaveTime is 0s"));
    // Ending is left to Update, so even a leave time of zero needs one more update.
    Update(1);
    EXPECT_TRUE(Gone(a));
}

TEST_F(PveLeaveTest, ForcedStatesHonourTheGroundCondition) {
    auto grounded = Place(101, 1, false, 1.0f);
    auto airborne = Place(101, 1, false, 2.0f);
    airborne->onGround(false);
    using T = stage::SSetStateBehaviour::EnumSetStateType;
    // OnGround skips the airborne monster and logs it, while Force below sets the state on both.
    Send(Make<stage::SSetStateBehaviour>(BType::SetState, {-1, 1, static_cast<int32_t>(T::OnGround)}, {}, "attack01"));
    EXPECT_EQ(grounded->currentState()->name, "attack01");
    EXPECT_NE(airborne->currentState()->name, "attack01");
    EXPECT_TRUE(Logged("but creature ground state is in the air"));
    Send(Make<stage::SSetStateBehaviour>(BType::SetState, {-1, 1, static_cast<int32_t>(T::Force)}, {}, "run"));
    EXPECT_EQ(grounded->currentState()->name, "run");
    EXPECT_EQ(airborne->currentState()->name, "run");
}

}  // namespace
