/*
 * Sends stage behaviours to a PVE level with the stage tables loaded and checks what they do to
 * monsters and the player. A little monster is created through the same group list as others, but
 * its death is left out of the kill count.
 */
#include <gtest/gtest.h>

#include "PveLevelFixture.h"

using namespace pvetest;

namespace {

class PveAssistLevelTest : public PveLevelTest {
protected:
    void SetUp() override {
        PveLevelTest::SetUp();
        Start(kStageTables);
    }
};

TEST_F(PveAssistLevelTest, ALittleMonsterCountsNoKillButItsDeathIsReported) {
    auto b = Make<stage::SCreateLittleBehaviour>(BType::CreateLittle, {101, 3, 1}, {4, 0, 0, 0});
    Send(b);
    ASSERT_EQ(Count(), 1u);
    auto little = level->groupMonsters()[0].second[0];
    EXPECT_EQ(little->monsterGroup, 3);
    EXPECT_EQ(little->LogicPosition().x(), 4);
    EXPECT_TRUE(little->enableUpdate || little->gameObject()->activeSelf());
    little->Kill();
    EXPECT_TRUE(pve->totalMonsterDeathDic.empty()) << "no kill count";
    // The report hangs on this event and not on Kill, so the test raises it by hand.
    little->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    ASSERT_EQ(events->deathMonsters().size(), 1u) << "the death animation's end still reports it";
    Send(b);
    EXPECT_EQ(Count(), 2u) << "always a new one";
}

TEST_F(PveAssistLevelTest, TheGuideBehaviourReachesTheLevel) {
    auto player = MakePlayer();
    player->maxEnergy(80);
    player->energy(0);
    // Guide 45 fills the energy from 0 to the player's maximum of 80.
    Send(Make<stage::SStartGuideBehaviour>(BType::StartGuide, {45}));
    EXPECT_EQ(player->energy(), 80);
}

}  // namespace
