/*
 * Checks how Level_PVE is found and how calls from outside reach it: by its registered name,
 * through static queries on the current level, through module events and through battle frame
 * actions. Events pass a routing table that matches both the event name and the class of the
 * behaviour sent with it. Frame actions are queued in the battle module, made current by running a
 * frame and then consumed by HandleAction.
 */
#include <gtest/gtest.h>

#include "PveLevelFixture.h"
#include "core/Game.h"
#include "stage/levels/UnitSceneEventData.h"

using namespace pvetest;

namespace {

TEST_F(PveLevelTest, TheClientLoadsAPveLevelUnderItsName) {
    Start();
    core::Game::RegisterTypes();
    EXPECT_EQ(core::Game::GetType("level_pve"), &core::LogicClassOf<Level_PVE>());
}

TEST_F(PveLevelTest, OverAndDialogueFlagsNeedAPveLevel) {
    Start();
    // The static queries read Level::current and answer false for no level and for a level of
    // another class, so callers need no check of their own.
    level::Level::current.reset();
    EXPECT_FALSE(Level_PVE::PVEOver());
    EXPECT_FALSE(Level_PVE::needHideWindowCombat());
    level::Level::current = core::LogicObject::_Create<level::Level>("level_plain");
    EXPECT_FALSE(Level_PVE::PVEOver());
    level::Level::current = level;
    level->OnStoryStart(stage::EnumStoryType::TheatreStory);
    EXPECT_TRUE(Level_PVE::needHideWindowCombat());
}

TEST_F(PveLevelTest, TheRouterIgnoresUnknownNamesAndParametersOfAnotherClass) {
    // Monster 101 has valid data, so the zero counts below come from the router and not from a
    // creation that failed.
    Start({{"config_monsterinfos",
            Item(101,
                 "name=\"dummy\" models=\"monster_dummy;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\"")}});
    events->DispatchModuleEvent("EventNobodyKnows",
                                std::shared_ptr<stage::SSceneBehaviourBase>(
                                    Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {101, 1, 1})));
    EXPECT_EQ(Count(), 0u);
    // The kill event carrying a create behaviour is of another class: ignored.
    auto create = Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {101, 1, 1});
    events->DispatchModuleEvent(stage::Module_PVEEvent::EventKillMonster,
                                std::shared_ptr<stage::SSceneBehaviourBase>(create));
    EXPECT_EQ(Count(), 0u);
    // The same object under its matching event name does create the monster.
    events->DispatchModuleEvent(stage::Module_PVEEvent::EventCreateMonster,
                                std::shared_ptr<stage::SSceneBehaviourBase>(create));
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(Level_PVE::RoutingTable().size(), 17u);
}

TEST_F(PveLevelTest, FrameActionsRunTheirCallbackAndAreClearedEitherWay) {
    Start();
    using FA = level::battle::Module_Battle::FrameAction;
    std::vector<int32_t> seen;
    level->AddFrameAction(FA::PlayerReborn, [&seen](const level::battle::Module_Battle::FrameData& d) {
        seen.push_back((*d.parameters)[0]);
    });
    battle->Seed(7, "test");
    // An action nobody registered is cleared without effect; a registered one runs once.
    battle->ReceiveAction(FA::MemberQuit, std::vector<int32_t>{1});
    ASSERT_TRUE(battle->RunQueuedFrame());
    level->HandleAction();
    EXPECT_EQ(battle->frameActionData(), nullptr);
    battle->ReceiveAction(FA::PlayerReborn, std::vector<int32_t>{3});
    ASSERT_TRUE(battle->RunQueuedFrame());
    level->HandleAction();
    // The first call cleared the frame's data, so this one finds nothing and the callback is not
    // run twice.
    level->HandleAction();
    EXPECT_EQ(seen, std::vector<int32_t>{3});
    EXPECT_EQ(battle->frameActionData(), nullptr);
}

}  // namespace
