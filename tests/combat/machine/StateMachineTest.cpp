#include "MachineFixture.h"

namespace {

using action::StateMachine;
using Lines = std::vector<std::string>;

TEST_F(MachineTest, ACreatureBuildsItsMachineFromItsMoveSets) {
    Load();
    auto hero = Hero();
    ASSERT_TRUE(hero && hero->stateMachine());
    auto& m = *hero->stateMachine();
    EXPECT_EQ(m.currentState->name, "idle");
    EXPECT_EQ(hero->currentState(), m.currentState.get());
    EXPECT_TRUE(m.GetState("shoot") && m.GetState("shoot")->off);
    EXPECT_TRUE(m.GetState("knockdown") && m.GetState("knockdown")->passive);
    ASSERT_TRUE(m.laydown());  // no move set has state 999: the default one
    EXPECT_EQ(m.laydown()->name, "StateLaydown");
    EXPECT_EQ(m.GetInt(P::configID), 1);
    EXPECT_EQ(m.GetInt(P::weaponItemID), 1001);
    EXPECT_EQ(m.GetParam(P::rage).name, "rage");
    EXPECT_EQ(m.GetDouble(P::speedRun), 1.0);
    EXPECT_EQ(hero->GetStateMask("attack01"), 1 << 4);
    EXPECT_FALSE(hero->UpdateStateMachine(77, std::nullopt));
    EXPECT_TRUE(Logged("Creature::UpdateStateMachine: Invalid weapon ID <b>77</b>"));
    EXPECT_EQ(hero->weaponID(), 1);
}

TEST_F(MachineTest, TheKeyQueueIsTriedKeyByKeyAndRestoredWhenNothingIsTaken) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    // Five skill keys without rage: five checks answer "not enough rage", one message, the queue kept.
    const int64_t five = Queue({3, 3, 3, 3, 3});
    m.SetParam(P::key, five);
    EXPECT_FALSE(m.UpdateTransitions());
    EXPECT_EQ(m.currentState->name, "idle");
    EXPECT_EQ(m.GetLong(P::key), five);
    EXPECT_EQ(Take("OnCreatureBattleUI"), (Lines{"OnCreatureBattleUIInfo 1"}));
    // The refused keys stay queued and are checked again the next frame: the player was told already.
    EXPECT_FALSE(m.UpdateTransitions());
    EXPECT_TRUE(Take("OnCreatureBattleUI").empty());

    // The held key that is taken stays as the one slot.
    m.SetParam(P::key, Queue({2, 0x21}));
    m.Update(33);
    EXPECT_EQ(m.currentState->name, "attack01");
    EXPECT_EQ(m.GetLong(P::key), 0x21);

    // An older key is taken once the newer ones fail.
    ASSERT_TRUE(m.TranslateTo("idle", false));
    m.SetParam(P::key, Queue({1, 3}));
    m.Update(33);
    EXPECT_EQ(m.currentState->name, "attack01");
    EXPECT_EQ(m.GetLong(P::key), 0);
    EXPECT_TRUE(Take("OnCreatureBattleUI").empty());
}

TEST_F(MachineTest, ATransitionThatKeepsInputLeavesTheWholeQueue) {
    Load({{"config_transitioninfos",
           Table("config_transitioninfos",
                 "<item ID=\"1\"><transitions><transition ID=\"1\" from=\"idle\" to=\"attack01\" "
                 "preventInputReset=\"1\"><conditions><condition type=\"key\" value=\"1\" /></conditions>"
                 "</transition></transitions></item>")}});
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    const int64_t q = Queue({2, 1});
    m.SetParam(P::key, q);
    EXPECT_TRUE(m.UpdateTransitions());
    EXPECT_EQ(m.currentState->name, "attack01");
    EXPECT_EQ(m.GetLong(P::key), q);
}

TEST_F(MachineTest, RageAtTheThresholdPassesAndIsPaidThenTheSkillCoolsDown) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    hero->rage(50);
    EXPECT_EQ(m.GetDouble(P::rage), static_cast<double>(50.0001f));
    m.SetParam(P::key, Queue({3}));
    m.Update(33);
    EXPECT_EQ(m.currentState->name, "skill01");
    EXPECT_EQ(hero->rage(), 0);

    ASSERT_TRUE(m.TranslateTo("idle", false));
    hero->rage(80);
    m.SetParam(P::key, Queue({3}));
    m.Update(33);
    EXPECT_EQ(m.currentState->name, "idle");
    EXPECT_EQ(hero->rage(), 80);
    EXPECT_EQ(Take("OnCreatureBattleUI"), (Lines{"OnCreatureBattleUIInfo 3"}));  // cooling down
    EXPECT_FALSE(m.TranslateTo("skill01", true));
    EXPECT_TRUE(m.TranslateTo("skill01", false));
}

TEST_F(MachineTest, SpeedsScaleTheStepAndTruncateIt) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    m.speed = 0.5;
    m.Update(33);
    EXPECT_EQ(m.currentState->time(), 16);
    m.speed = 1.0;
    hero->speedAttack(1.25);
    EXPECT_EQ(m.GetDouble(P::speedAttack), 1.25);
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    m.Update(33);
    EXPECT_EQ(m.currentState->time(), 41);
    // The first step into frame 1: the frame parameter is 1, the total one still 0.
    EXPECT_EQ(m.GetInt(P::frame), 1);
    EXPECT_EQ(m.GetInt(P::totalFrame), 0);
}

TEST_F(MachineTest, HitStopCountsTheGlobalDeltaEvenWhenTheCreatureStandsStill) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    hero->localTimeScale(0);
    m.Pending(100, false, false);
    EXPECT_FALSE(m.playable());
    EXPECT_EQ(Take("OnCreatureStatePlayable"), (Lines{"OnCreatureStatePlayable false"}));
    Frames(3);
    EXPECT_TRUE(m.pending());
    Frames(1);
    EXPECT_FALSE(m.pending());
    EXPECT_TRUE(m.playable());

    // A hit-stop queued for the next entry starts there; a later entry without one ends it.
    hero->localTimeScale(1);
    m.Pending(200, true, false);
    EXPECT_TRUE(m.playable());
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    EXPECT_TRUE(m.pending());
    EXPECT_EQ(m.pendingTime(), 200);
    ASSERT_TRUE(m.TranslateTo("idle", false));
    EXPECT_FALSE(m.pending());
}

TEST_F(MachineTest, FreezingCountsAndReportsItsChanges) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    m.freezCount(-3);
    EXPECT_EQ(m.freezCount(), 0);
    EXPECT_TRUE(Take().empty());
    m.freezCount(2);
    m.freezCount(1);
    EXPECT_EQ(Take(), (Lines{"OnCreatureFreezState true", "OnCreatureStatePlayable false"}));
    EXPECT_TRUE(m.GetBool(P::freezing));
    m.freezCount(0);
    EXPECT_EQ(Take(), (Lines{"OnCreatureFreezState false", "OnCreatureStatePlayable true"}));
}

TEST_F(MachineTest, ForcedHitReactionsNameAStateOfThePassiveSet) {
    Load();
    auto hero = Hero();
    auto foe = arena->Fighter(101, 2);
    auto& m = *hero->stateMachine();
    m.SetParam(P::forcePassive, static_cast<int64_t>(12345));
    m.Update(33);
    EXPECT_EQ(m.GetLong(P::forcePassive), 0);
    EXPECT_EQ(m.currentState->name, "idle");

    const uint64_t request = 21u | static_cast<uint64_t>(foe->id()) << 32 | 1ull << 48;
    m.SetParam(P::forcePassive, static_cast<int64_t>(request));
    m.Update(33);
    EXPECT_EQ(m.currentState->name, "knockdown");
    EXPECT_EQ(m.passiveMask(), 1);
    EXPECT_TRUE(m.GetBool(P::passiveCatchState));
    EXPECT_EQ(m.passiveSource(), foe);
}

TEST_F(MachineTest, APassiveActionWithALayDownTimeLiesDownThenGoesBackToTheDefault) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("knockdown", false));
    m.Update(20 * 33);  // one step to the last frame: frames 1..19 fire, the ending one does not
    auto* knock = m.currentState.get();
    EXPECT_TRUE(knock->ended());
    EXPECT_TRUE(knock->waitToLayDown());
    EXPECT_EQ(m.GetInt(P::nextLayDownTime), 500);
    m.Update(33);
    ASSERT_EQ(m.currentState, m.laydown());
    EXPECT_EQ(m.currentState->length(), 500);
    EXPECT_EQ(m.currentState->frameCount, 15);
    EXPECT_EQ(m.currentState->currentFrame(), 1);  // entered and stepped in the same frame
    for (int32_t i = 0; i < 14; ++i) m.Update(33);
    EXPECT_EQ(m.currentState, m.laydown());
    EXPECT_TRUE(m.currentState->ended());
    m.Update(33);
    EXPECT_EQ(m.currentState->name, "idle");
}

TEST_F(MachineTest, ALoopingStateKeepsTheTimePastItsEnd) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("run", false));
    auto run = m.currentState;
    for (int32_t i = 0; i < 6; ++i) run->Update(100);
    run->Update(70);  // 670 ms of a 660 ms clip
    EXPECT_TRUE(run->waitToLoop());
    const int32_t total = run->totalFrame();
    ASSERT_TRUE(m.CheckLateTransition());
    EXPECT_EQ(m.currentState, run);
    EXPECT_EQ(run->time(), 10);
    EXPECT_EQ(run->loopCount(), 1);
    EXPECT_EQ(run->totalFrame(), total);
}

// States are pooled: a machine built again must not inherit a loop left waiting by the last one, or the first entry
// of whichever state got the object plays the stale clock at once (a replay then parts from its first run).
TEST_F(MachineTest, AMachineBuiltAgainEntersEveryStateUnplayed) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    for (const auto& s : m.states) {
        if (!m.TranslateTo(s->name, false)) continue;
        for (int32_t i = 0; i < 40 && !s->waitToLoop(); ++i) s->Update(100);
    }
    ASSERT_TRUE(m.TranslateTo("run", false));
    for (int32_t i = 0; i < 7; ++i) m.currentState->Update(100);
    ASSERT_TRUE(m.currentState->waitToLoop());
    m.Rebuild();
    for (const auto& s : m.states) {
        SCOPED_TRACE(s->name);
        if (s == m.laydown() || !m.TranslateTo(s->name, false)) continue;
        EXPECT_EQ(s->time(), 0);
        EXPECT_EQ(s->loopCount(), 0);
        EXPECT_FALSE(s->waitToLoop());
    }
}

TEST_F(MachineTest, StateRecordsOfTheRuntime) {
    Load();
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    auto attack = m.GetState("attack01");
    EXPECT_EQ(attack->groups(), "4");
    EXPECT_EQ(m.GetState("run")->groups(), "1,5");
    EXPECT_EQ(m.laydown()->groups(), "2,3");
    EXPECT_FALSE(m.GetState("skill01")->coolingDown());  // never left: not cooling down at level time 0
    EXPECT_TRUE(attack->AcceptKey(33));                  // bit 1
    EXPECT_EQ(m.GetStateIndex("run"), 1);
    EXPECT_FALSE(m.TranslateTo("nobody", false));
    EXPECT_FALSE(m.TranslateToID(777, false));
    EXPECT_FALSE(m.TranslateTo(99, false));
    EXPECT_EQ(m.GetHitEffect(-1).effect, "effect_hit_normal");
    EXPECT_TRUE(m.AcceptKeyNow(1));
    EXPECT_TRUE(m.AcceptKeyNow(3));  // any-state skill
    EXPECT_TRUE(m.AcceptKeyNow(4));  // the same skill by the burst key
    EXPECT_FALSE(m.AcceptKeyNow(5));
    EXPECT_FALSE(m.AcceptKeyNow(14));
}

TEST_F(MachineTest, TheHitEffectOfAnItemOrTheLastGeneralOne) {
    Load();
    auto info = std::make_shared<action::StateMachineInfo>();
    info->hitEffects.resize(3);
    info->hitEffects[0].effect = "first";
    info->hitEffects[1].effect = "item7";
    info->hitEffects[1].itemID = 7;
    info->hitEffects[2].effect = "second";
    auto m = StateMachine::Create(info, nullptr, false, {});
    m->Rebuild();
    EXPECT_EQ(m->GetHitEffect(7).effect, "item7");
    EXPECT_EQ(m->GetHitEffect(5).effect, "second");
    ASSERT_EQ(m->states.size(), 1u);  // no state of its own: the default lay-down state is the default
    EXPECT_EQ(m->states[0], m->laydown());
    m->Destroy();
}

}  // namespace

namespace {

// The order of the codes: the current state's beats the any-state one, the last failure of a list wins.
TEST_F(MachineTest, ResultCodesOfFailedChecksAndTheCostsOfConditions) {
    Load(
        {{"config_transitioninfos",
          Table(
              "config_transitioninfos",
              "<item ID=\"1\"><transitions>"
              "<transition ID=\"1\" from=\"\" to=\"attack02\" forceUIResult=\"7\"><conditions>"
              "<condition type=\"key\" value=\"3\" /><condition type=\"hited\" value=\"0\" mode=\"greater\" /></conditions></transition>"
              "<transition ID=\"2\" from=\"idle\" to=\"attack01\" forceUIResult=\"9\"><conditions>"
              "<condition type=\"key\" value=\"3\" /><condition type=\"hited\" value=\"0\" mode=\"greater\" /></conditions></transition>"
              "<transition ID=\"3\" from=\"idle\" to=\"skill01\"><conditions>"
              "<condition type=\"key\" value=\"3\" /><condition type=\"rage\" value=\"50\" mode=\"greater\" /></conditions></transition>"
              "<transition ID=\"4\" from=\"run\" to=\"attack01\"><conditions>"
              "<condition type=\"energy\" value=\"2\" mode=\"greater\" /></conditions></transition>"
              "<transition ID=\"5\" from=\"run\" to=\"attack02\"><conditions>"
              "<condition type=\"energy\" value=\"2\" mode=\"gequals\" /><condition type=\"rage\" value=\"5\" mode=\"gequals\" />"
              "</conditions></transition>"
              "</transitions></item>")}});
    auto hero = Hero();
    auto& m = *hero->stateMachine();
    m.SetParam(P::key, Queue({3}));
    EXPECT_EQ(m.CheckTransition(m.currentState->transitions()), 1);  // 9, then 1: the last wins
    EXPECT_EQ(m.CheckTransition(m.anyStateTransitions), 7);
    EXPECT_EQ(m.CheckTransition(), 1);  // the current state's code beats the any-state one
    m.SetParam(P::key, Queue({4}));
    EXPECT_EQ(m.CheckTransition(), 255);  // the key fails first

    auto run = m.GetState("run");
    ASSERT_EQ(run->transitions().size(), 2u);
    EXPECT_EQ(run->transitions()[0]->energyCost(), 3);
    EXPECT_EQ(run->transitions()[1]->energyCost(), 2);
    EXPECT_EQ(run->transitions()[1]->rageCost(), 0);  // gequals costs no rage
    EXPECT_EQ(run->transitions()[0]->blendTime(), -1.0f);
}

}  // namespace

#include "combat/action/CreatureStateInfo.h"

namespace {

// Skill states take the override of their skill's level; awake skills add their raw overrides.
TEST_F(MachineTest, SkillAndAwakeLevelsOverrideTheirStates) {
    Load(
        {{"config_stateoverrideinfos",
          Table(
              "config_stateoverrideinfos",
              "<item ID=\"1\"><states><state state=\"attack01\"><overrides><override level=\"1\" exitFrame=\"4\" /></overrides>"
              "</state><state state=\"attack02\"><overrides><override level=\"1\" damageMul=\"1.5\" /></overrides></state>"
              "</states></item>")},
         {"config_skilltostateinfos",
          Table("config_skilltostateinfos",
                "<item ID=\"1\" skillId=\"11\" weaponType=\"1\" stateNames=\"attack02;skill01\" />")},
         // Awakening point 21 names the first swing.
         {"config_awakeinfos",
          Table("config_awakeinfos", "<item ID=\"21\" type=\"Skill\" statesString=\"attack01,1\" />")}});
    auto hero = Hero();
    auto skill = [](int32_t id, uint8_t level) {
        auto s = std::make_shared<net::PSkill>();
        s->skillId = id;
        s->level = level;
        return s;
    };
    ASSERT_TRUE(hero->UpdateStateMachine(-1, std::vector{skill(11, 1), skill(21, 1)}));
    auto& m = *hero->stateMachine();
    auto attack02 = m.GetState("attack02");
    ASSERT_TRUE(attack02);
    EXPECT_EQ(attack02->skill(), 11);
    EXPECT_EQ(attack02->level(), 1);
    EXPECT_DOUBLE_EQ(attack02->damageMul(), 1.5);
    EXPECT_EQ(m.GetState("attack01")->info->exitFrame, 14);  // 10 and the awake override's 4
    EXPECT_EQ(hero->GetStateLevel(11), 1);

    // A skill state whose skill is at level 0 is not learned: no transition enters it.
    ASSERT_TRUE(hero->UpdateStateMachine(-1, std::vector{skill(11, 0)}));
    auto& again = *hero->stateMachine();
    hero->rage(100);
    again.SetParam(P::key, Queue({3}));
    EXPECT_FALSE(again.UpdateTransitions());
    EXPECT_EQ(again.currentState->name, "idle");
}

}  // namespace
