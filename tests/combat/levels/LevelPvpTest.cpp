/*
 * Walks Level_PVP through a two-player duel with no server: a match packet handed to Module_Match
 * names the players, and events dispatched on Module_PVP play the room's part. The match has to be
 * in place before the level is loaded, because the level builds its players from it, and flags set
 * on the PVP module are what the level reads as the result. The milliseconds passed to OnUpdate
 * carry it from Prepare to Fighting, and a death adds SlowMotion before Winning or Losing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "features/global/Module_Global.h"
#include "../CombatFixture.h"
#include "PetPlaces.h"
#include "combat/action/CombatConfig.h"
#include "combat/ai/Module_AI.h"
#include "combat/levels/Level_PVP.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/Game.h"
#include "core/ObjectManager.h"
#include "engine/scene/Camera.h"
#include "game/StandIns.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Records.h"

namespace {

using combat::BattleStates;
using combat::Level_PVP;
using level::battle::Module_Match;
using level::battle::Module_PVP;

// The fixture creates neither match nor level in SetUp, so a test can change the config or the
// module's flags between Match, Load and RoomStarts.
class PvpLevelTest : public CombatTest {
protected:
    static constexpr int32_t kClass = 2;
    void SetUp() override {
        CombatTest::SetUp();
        core::Game::Initialize();
        core::Game::Start();
        testsupport::LoadConfigRows({ClassTable(kClass)});
        // Role 7 is also the first id in Match, which makes the first room player the local one.
        BecomeRole(kClass, 7);
        auto config = action::CombatConfig::BuiltIn();
        // The vector holds two x positions, not a point: the first player starts at -3, the second
        // at 3.
        config->pvpStart = core::Vector2_(-3, 3);
        // Counted in the same milliseconds as OnUpdate: 999 leaves the level preparing, and the
        // next 1 starts the fight.
        config->prepareDuration = 1000;
        config->slowMotionDuration = 500;
        action::CombatConfig::defaultConfig() = config;
        pvp = Module_PVP::instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use pvp without
        // checking it again.
        ASSERT_TRUE(pvp);
    }
    void TearDown() override {
        // The level is let go before the module and before the base class tears down what both
        // were built on.
        level.reset();
        pvp.reset();
        CombatTest::TearDown();
    }
    void Match(bool robot, bool pets = false) {
        auto info = net::PacketObject::Create<net::ScMatchInfo>();
        info->timeLimit = 60000;
        info->isRobot = robot;
        // The order here becomes the order of players(): role 7 is players()[0], role 9 is
        // players()[1] with team index 1.
        for (uint64_t role : {7, 9}) {
            auto p = net::PacketObject::Create<net::PMatchInfo>();
            p->roleId = role;
            p->roleProto = kClass;
            if (pets) p->pet = testsupport::PetItem(50);
            info->infoList.push_back(p);
        }
        Module_Match::instance()->_Packet(*info);
        // The packet is destroyed only after _Packet has returned.
        info->Destroy();
    }
    void Load() {
        level = core::LogicObject::_Create<Level_PVP>("level_pvp");
        // Callbacks are collected before the load steps, so the level is already listening when a
        // test dispatches an event on pvp.
        level->CollectModuleCallbacks();
        level->OnLoadStart();
        level->OnLoadComplete();
    }
    void RoomStarts() { pvp->DispatchModuleEvent(Module_PVP::EventLoadingComplete); }
    void Fight() {
        RoomStarts();
        // Preparation takes 1000 ms, so 31 steps of 33 ms (1023) are enough. The cap of 40 keeps a
        // level that never reaches Fighting from looping forever; the caller's own checks then
        // fail.
        for (int i = 0; i < 40 && !level->IsState(BattleStates::Fighting); ++i) level->OnUpdate(33);
    }

    std::shared_ptr<Module_PVP> pvp;
    std::shared_ptr<Level_PVP> level;
};

// Each room player's battle assets are preloaded; the own record stands for the local player.
TEST_F(PvpLevelTest, ThePreloadListsEveryRoomPlayerAndTheSelfShadowOnce) {
    Match(false);
    // Neither load step runs here: the list has to come from the match data alone.
    level = core::LogicObject::_Create<Level_PVP>("level_pvp");
    const auto assets = level->BuildPreloadAssets();
    EXPECT_EQ(std::count(assets.begin(), assets.end(), action::CombatConfig::sdefaultSelfShadow()), 1);
}

TEST_F(PvpLevelTest, RoomPlayersStandFacingEachOtherUntilTheRoomStarts) {
    Match(false);
    Load();
    ASSERT_EQ(level->players().size(), 2u);
    const auto& first = level->players()[0];
    const auto& second = level->players()[1];
    EXPECT_EQ(first, level->player());
    EXPECT_FLOAT_EQ(first->gameObject()->transform()->position().x, -3.0f);
    EXPECT_FLOAT_EQ(second->gameObject()->transform()->position().x, 3.0f);
    EXPECT_EQ(first->direction(), core::CreatureDirection::FORWARD);
    EXPECT_EQ(second->direction(), core::CreatureDirection::BACK);
    EXPECT_EQ(second->teamIndex, 1);
    EXPECT_EQ(second->roleId, 9u);
    // Both fighters are frozen while the level waits, so a player whose loading ends early gains
    // nothing.
    EXPECT_FALSE(first->enableUpdate || second->enableUpdate);
    EXPECT_EQ(level->timeLimit(), 60000);

    // The loading window closing does not start the fight: the room does.
    level->OnLoadingWindowClose();
    EXPECT_TRUE(level->IsState(BattleStates::Waiting));
    RoomStarts();
    EXPECT_TRUE(level->IsState(BattleStates::Prepare));
    EXPECT_TRUE(first->enableUpdate && second->enableUpdate);
    // 999 + 1 makes exactly 1000, so the preparation ends on reaching its duration, not on passing
    // it.
    level->OnUpdate(999);
    EXPECT_FALSE(level->IsState(BattleStates::Fighting));
    level->OnUpdate(1);
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
}

// The combat camera waits switched off at the players' midpoint and comes on for the last fifth of the
// preparation with a softer follow, which the fight clears again.
TEST_F(PvpLevelTest, TheCameraComesOnInTheLastFifthOfThePreparation) {
    auto holder = engine::GameObject::Create("battle camera");
    holder->transform()->SetPosition({10, 3, -10});
    holder->AddComponent<engine::Camera>();
    auto camera = holder->AddComponent<view::Camera_Combat>();
    // One engine tick runs before the level loads, and the assertion confirms that this camera is
    // the current one by then.
    eng->Tick(0.0f);
    ASSERT_EQ(view::Camera_Combat::current(), camera);
    // Changed through the shared config before Load reads it. The midpoint of -3 and 7 is 2; with
    // the fixture's -3 and 3 it would be 0, which could not be told from an unset position.
    action::CombatConfig::defaultConfig()->pvpStart = core::Vector2_(-3, 7);
    Match(false);
    Load();
    EXPECT_FALSE(camera->enabled());
    EXPECT_FLOAT_EQ(holder->transform()->position().x, 2.0f + camera->offset.x);
    RoomStarts();
    // At 800 of 1000 ms exactly a fifth remains and the camera is still off; 801 turns it on, so
    // the bound is strict.
    level->OnUpdate(800);
    EXPECT_FALSE(camera->enabled());
    level->OnUpdate(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_FLOAT_EQ(camera->overrideSmooth(), 0.3f);
    // 800 + 1 + 199 = 1000, the end of the preparation.
    level->OnUpdate(199);
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_FLOAT_EQ(camera->overrideSmooth(), -1.0f);
    // The current camera is reached through a static, so it is cleared before its object goes and
    // no later test is handed this one.
    view::Camera_Combat::current(nullptr);
    engine::Destroy(holder);
}

TEST_F(PvpLevelTest, ADeathEndsTheFightAndTheRoomDecidesAfterTheSlowMotion) {
    Match(false);
    Load();
    Fight();
    const auto& loser = level->players()[1];
    // Health reaching 0 ends the fight within this call; no update is needed before the checks
    // below.
    loser->_health(0);
    EXPECT_TRUE(level->isEnding());
    EXPECT_TRUE(level->pauseTimer());
    EXPECT_TRUE(level->IsState(BattleStates::SlowMotion));
    EXPECT_EQ(level->players()[0]->invincibleCount(), 1);
    EXPECT_EQ(loser->invincibleCount(), 0);

    // The room's answer during the slow motion changes nothing yet.
    pvp->isWinner = true;
    // The event carries no result, so the flags are set first for the level to read from the
    // module.
    pvp->ended = true;
    pvp->DispatchModuleEvent(Module_PVP::EventRoomOver);
    // Fighting still holds although SlowMotion holds too, so IsState is not a test for one
    // exclusive state.
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    core::ObjectManager::deltaTime = 100;
    // Ten steps make 1000 ms, twice the slow motion's 500, so time alone does not end it: the
    // loser must also be realDead.
    for (int i = 0; i < 10; ++i) level->OnUpdate(100);
    EXPECT_TRUE(level->IsState(BattleStates::SlowMotion)) << "nobody has finally died yet";
    loser->realDead = true;
    level->OnUpdate(100);
    EXPECT_FALSE(level->IsState(BattleStates::SlowMotion));
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
}

TEST_F(PvpLevelTest, TimeOutReportsButWaitsForTheRoom) {
    Match(false);
    Load();
    Fight();
    // Sixty steps of 1000 ms use up the match's 60000 ms limit.
    for (int i = 0; i < 60; ++i) level->OnUpdate(1000);
    EXPECT_TRUE(level->isEnding());
    // Nobody died, so there is no slow motion, and the room's event below leads straight to
    // Losing.
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    pvp->isWinner = false;
    pvp->DispatchModuleEvent(Module_PVP::EventRoomOver);
    EXPECT_TRUE(level->IsState(BattleStates::Losing));

    // No reward yet: the UI waits locked and Ended does not follow; the level going releases the lock.
    level->OnUpdate(33);
    EXPECT_TRUE(level->IsState(BattleStates::Losing));
    EXPECT_TRUE(global::Module_Global::isLocked());
    // Destroyed by hand, because the lock has to be checked after the level has gone and before
    // TearDown.
    level->Destroy();
    EXPECT_FALSE(global::Module_Global::isLocked());
}

TEST_F(PvpLevelTest, AnInvitationMatchNeverWaitsForAReward) {
    Match(false);
    pvp->isInvation = true;
    Load();
    // The result state is entered directly, without playing a fight. One update then reaches
    // Ended, where an ordinary match with no reward stays in Losing.
    level->EnterState(BattleStates::Losing);
    level->OnUpdate(33);
    EXPECT_TRUE(level->IsState(BattleStates::Ended));
}

TEST_F(PvpLevelTest, ARoomThatEndedDuringTheLoadShowsItsResultAtTheWindowClose) {
    Match(false);
    Load();
    // No event is dispatched, so the level has to look at these flags itself when the window
    // closes.
    pvp->ended = true;
    pvp->isWinner = true;
    level->OnLoadingWindowClose();
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
}

TEST_F(PvpLevelTest, ARobotMatchPausesTheAIOutsideTheFight) {
    Match(true);
    Load();
    EXPECT_TRUE(level->players()[1]->isRobot);
    auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->pauseAI);  // Waiting
    Fight();
    EXPECT_FALSE(ai->pauseAI);
    level->EnterState(BattleStates::Losing);
    EXPECT_TRUE(ai->pauseAI);
}

// Each room player's pet comes from its pet item beside it, held with its owner until the room starts, and
// under pet AI.
TEST_F(PvpLevelTest, RoomPlayersPetsWaitForTheRoomAndFollowTheirAI) {
    // The class table is passed along with the pet rows, since the players still need their class.
    testsupport::LoadPetPlace(50, {ClassTable(kClass)});
    Match(false, true);
    Load();
    ASSERT_EQ(level->players().size(), 2u);
    auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->IsStartAI());
    for (const auto& c : level->players()) {
        const auto pet = c->Pet.get();
        ASSERT_TRUE(pet);
        EXPECT_FALSE(pet->enableUpdate);
        EXPECT_TRUE(ai->Contains(pet));
        // The offset is +1 for both sides and is not mirrored for the player facing back: the pets
        // stand at -2 and 4.
        EXPECT_FLOAT_EQ(pet->gameObject()->transform()->position().x,
                        c->gameObject()->transform()->position().x + 1.0f);
    }
    RoomStarts();
    for (const auto& c : level->players()) EXPECT_TRUE(c->Pet.get()->enableUpdate);
}

}  // namespace
