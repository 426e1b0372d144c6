/*
 * Takes a training level through loading and updates and checks the fighters, timer and modules it
 * leaves behind. The fixture loads one class row, makes role 2 the current one, creates the level
 * and stops after OnLoadStart. That gap lets a test attach a listener, fix the clothes draw or
 * supply a pet before OnLoadComplete brings in the player and the dummy.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../CombatFixture.h"
#include "PetPlaces.h"
#include "combat/ai/Module_AI.h"
#include "combat/levels/Level_Test.h"
#include "core/Game.h"

namespace {

using combat::BattleStates;
using combat::Level_Test;

class TrainingLevelTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        testsupport::LoadConfigRows({TrainingClass()});
        BecomeRole(2);
        level = core::LogicObject::_Create<Level_Test>("level_training");
        level->OnLoadStart();
    }
    void TearDown() override {
        // The level goes first, so that the fixture's hold on it ends while the base fixture's
        // world still stands.
        level.reset();
        CombatTest::TearDown();
    }
    // The role's class record: attack 120, element attack 30.
    static testsupport::ConfigRows TrainingClass() {
        auto rows = ClassTable(2);
        // The text must match ClassTable's output exactly: if it is not found, find gives npos and
        // replace throws std::out_of_range, so a changed table cannot pass unnoticed.
        const std::string attack = "attack=\"100\"";
        rows.items.replace(rows.items.find(attack), attack.size(), "attack=\"120\" elementAttack=\"30\"");
        return rows;
    }
    std::shared_ptr<Level_Test> level;
};

TEST_F(TrainingLevelTest, TheDummyCopiesThePlayerAndNeverDies) {
    level->OnLoadComplete();
    ASSERT_TRUE(level->player());
    const auto& dummy = level->enermy();
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(dummy->isPlayer());
    // (attack + element attack) times 20.
    EXPECT_EQ(dummy->maxHealth(), 3000);
    EXPECT_EQ(dummy->health(), 3000);
    // This is 0.3 held as a float and widened to double; EXPECT_DOUBLE_EQ allows only 4 units in
    // the last place, so a plain 0.3 would not match.
    EXPECT_DOUBLE_EQ(level->player()->regenRagePercent(), 0.30000001192092896);
    // No equipment fits: three zeros.
    EXPECT_EQ(dummy->avatar, "0_0_0");

    for (const auto& c : {dummy, level->player()}) {
        c->_health(0);
        EXPECT_EQ(c->health(), c->maxHealth());
        EXPECT_FALSE(c->isDead);
    }
    EXPECT_FALSE(level->IsState(BattleStates::SlowMotion));
}

TEST_F(TrainingLevelTest, NoLimitMeansNoCountdownAndNoTimeOut) {
    std::vector<int32_t> seconds;
    // Attached before OnLoadComplete, so that a timer event sent during the start would be counted
    // too.
    level->AddEventListener("OnLevelBattleTimer",
                            core::Handler::BindEvent<core::Event_>(this, "t", [&seconds](core::Event_& e) {
                                seconds.push_back(std::any_cast<int32_t>(e.param1));
                            }));
    level->OnLoadComplete();
    level->OnLoadingWindowClose();
    for (int i = 0; i < 100; ++i) level->OnUpdate(10000);
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_EQ(level->battleTimeSec(), -1);
    EXPECT_TRUE(seconds.empty());
}

TEST_F(TrainingLevelTest, RandomClothesLeaveZeroWhereNothingFits) {
    // The item module's draw, fixed: no accessory fits.
    Level_Test::randomEquipments.Set([](int32_t, int32_t) { return std::array<int32_t, 3>{1201, 0, 3301}; });
    level->OnLoadComplete();
    ASSERT_TRUE(level->enermy());
    EXPECT_EQ(level->enermy()->avatar, "1201_0_3301");
}

TEST_F(TrainingLevelTest, ClassIsRegisteredUnderItsName) {
    core::Game::RegisterTypes();
    EXPECT_EQ(core::Game::GetType("level_test"), &core::LogicClassOf<Level_Test>());
    EXPECT_EQ(core::Game::GetType("level_battle"), &core::LogicClassOf<combat::Level_Battle>());
}

TEST_F(TrainingLevelTest, TheFightingPetTrainsUnderPetAI) {
    StartGame(2);  // the AI module
    testsupport::LoadPetPlace(50, {TrainingClass()});
    testsupport::OwnFightingPet(50);
    // The AI module, the pet tables and the fighting pet must all be in place by now, as the
    // checks below follow with no further update.
    level->OnLoadComplete();
    auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai && level->player() && level->enermy());
    const auto pet = level->player()->Pet.get();
    ASSERT_TRUE(pet);
    EXPECT_TRUE(ai->IsStartAI());
    EXPECT_TRUE(ai->Contains(pet));
    EXPECT_FALSE(ai->Contains(level->enermy()));
}

}  // namespace
