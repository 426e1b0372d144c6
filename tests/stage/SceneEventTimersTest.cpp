/*
 * Steps the engine's countdown timers frame by frame and checks the events they send, the timer
 * list and the stage clock. Scripts start, change and delete timers through behaviours, and a
 * timer that runs out reports a condition that other rules wait for. UpdateCountDownTimer moves
 * the timers and also the game time kept by the stage module, which is why the fixture sets up a
 * PVE level and that module first. The last test turns to counters, random draws and attack
 * conditions, which feed the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LoggedLines.h"
#include "level/battle/Module_Battle.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "stage/EngineFixture.h"
#include "stage/Module_PVE.h"
#include "util/LogCapture.h"

using namespace stagetest;
using namespace stage;

namespace {

// Adds a running stage to the engine fixture. Frame times and script amounts are in milliseconds,
// while a timer's amount and the game time are in seconds.
class SceneEventTimersTest : public EngineTest {
protected:
    std::shared_ptr<Module_PVE> pve;
    // The base fixture goes first here and last in TearDown, so the level and the stage module
    // live inside the engine's lifetime.
    void SetUp() override {
        EngineTest::SetUp();
        // A stage's level runs, and its clock counts in the stage module's statistics.
        auto info = std::make_shared<level::LevelInfo>();
        info->type = level::LevelInfo::LevelType::PVE;
        level::Level::current = std::make_shared<level::Level>();
        level::Level::current->levelInfo(info);
        pve = core::Module::Create<Module_PVE>("module_pve");
        pve->Initialize();
    }
    void TearDown() override {
        pve->Destroy();
        level::Level::current.reset();
        EngineTest::TearDown();
    }
    double gameTime() const { return pve->GetPveGameData(EnumPVEDataType::GameTime); }
    // Runs n updates of diff milliseconds each; 31 frames at the default make 1.023 s.
    void Frames(int n, int32_t diff = 33) {
        for (int i = 0; i < n; ++i) engine->UpdateCountDownTimer(diff);
    }
    // std::unique drops neighbouring repeats alone, so the order stays visible and a value that
    // came back would show twice: 3, 3, 2, 3 gives 3, 2, 3.
    std::vector<std::string> Distinct(std::vector<std::string> v) {
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }
};

// The shown number is the remaining time rounded up. After 30 frames 2.010 s are left and 3 is
// shown; after 31 frames 1.977 s are left and 2 is shown.
TEST_F(SceneEventTimersTest, ShownCountdownCountsWholeSecondsThenEnds) {
    Load(Script(1, Rule(1, C("EnterScene"), B("StartCountDown", "TimerID=\"1\" TimeAmout=\"3000\" IsShow=\"1\"")) +
                       Rule(1, C("CountDownEnd", "TimerID=\"1\""), B("KillMonster", "MonsterID=\"9\""))));
    Report(std::make_shared<SEnterSceneConditon>());
    Frames(31);  // 1.023 s
    auto shown = Take();
    EXPECT_EQ(Distinct(shown), (std::vector<std::string>{"EventCountDown:3", "EventCountDown:2"}));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "EventCountDown:3"), 31) << "the start and 30 frames above 2 s";
    // Frame 91 reaches 3.003 s, past the 3 s set, so 0 is shown and the end condition fires the
    // second rule.
    Frames(60);
    EXPECT_EQ(Distinct(Take()), (std::vector<std::string>{"EventCountDown:2", "EventCountDown:1", "EventCountDown:0",
                                                          "EventMonsterDeath:9"}));
    Frames(5);
    EXPECT_TRUE(Take().empty()) << "an ended timer stays at 0 and ends once";
    // The clock runs on after the timer has ended: 31 + 60 + 5 = 96 frames. A tolerance is used
    // because the time is a sum of many small steps.
    EXPECT_NEAR(gameTime(), 96 * 0.033, 1e-5);
}

// Each guide id acts as a button for one timer command: 1 starts, 2 sets 5 s, 3 takes off 2 s, 4
// deletes and 5 takes off 9 s.
TEST_F(SceneEventTimersTest, RestartChangeDeleteAndPause) {
    Load(Script(
        1,
        Rule(-1, C("GuideEnd", "GuideID=\"1\""), B("StartCountDown", "TimerID=\"1\" TimeAmout=\"4000\" IsShow=\"2\"")) +
            Rule(-1, C("GuideEnd", "GuideID=\"2\""), B("AddTimerValue", "TimerID=\"1\" AbsoluteValue=\"5000\"")) +
            Rule(-1, C("GuideEnd", "GuideID=\"3\""), B("AddTimerValue", "TimerID=\"1\" TimeAmout=\"-2000\"")) +
            Rule(-1, C("GuideEnd", "GuideID=\"4\""), B("DelTimer", "TimerID=\"1\"")) +
            Rule(-1, C("GuideEnd", "GuideID=\"5\""), B("AddTimerValue", "TimerID=\"1\" TimeAmout=\"-9000\"")) +
            Rule(-1, C("CountDownEnd", "TimerID=\"1\""), B("KillMonster", "MonsterID=\"1\""))));
    Report(std::make_shared<SGuideEndConditon>(1));
    ASSERT_EQ(engine->timers().size(), 1u);
    EXPECT_FALSE(engine->timers()[0]->isShow) << "a new timer is shown only for 1";
    Report(std::make_shared<SGuideEndConditon>(1));
    EXPECT_TRUE(engine->timers()[0]->isShow) << "a restart shows it for any value above 0";
    // One event for two starts: the first start left the timer hidden, and a hidden timer sends no
    // countdown.
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventCountDown:4"}));
    Report(std::make_shared<SGuideEndConditon>(2));
    // AbsoluteValue replaces the 4 s left, while TimeAmout in the next step is added to what is
    // there: 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(engine->timers()[0]->amount, 5);
    Report(std::make_shared<SGuideEndConditon>(3));
    EXPECT_DOUBLE_EQ(engine->timers()[0]->amount, 3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventCountDown:5", "EventCountDown:3"}));

    // Paused: neither the timers nor the stage clock move.
    engine->pauseCountDown = true;
    Frames(10);
    EXPECT_DOUBLE_EQ(engine->timers()[0]->amount, 3);
    // No frame has run outside the pause so far, so the clock still stands at exactly 0.
    EXPECT_EQ(gameTime(), 0);
    engine->pauseCountDown = false;

    // Cut below zero: it ends now instead of stalling the script.
    Report(std::make_shared<SGuideEndConditon>(5));
    // 3 - 9 = -6 is shown as it is, and the end condition follows at once without waiting for a
    // frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventCountDown:-6", "EventMonsterDeath:1"}));
    Report(std::make_shared<SGuideEndConditon>(1));
    Report(std::make_shared<SGuideEndConditon>(4));
    EXPECT_TRUE(engine->timers().empty());
    // Deleting a shown timer sends a last 0 but reports no end; otherwise monster 1 would appear
    // here.
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventCountDown:4", "EventCountDown:0"}));
    Report(std::make_shared<SGuideEndConditon>(4));  // no such timer: nothing
}

// The walk over the timers has to bear changes made by the rules it fires: removing timer 2 while
// timer 1 is handled must not make it skip timer 3, and timer 4 joins the list behind it.
TEST_F(SceneEventTimersTest, TimersChangedDuringTheWalk) {
    // Timer 1's end deletes timer 2 and starts timer 4; timer 3 ends in the same frame all the same.
    Load(Script(1, Rule(1, C("EnterScene"),
                        B("StartCountDown", "TimerID=\"1\" TimeAmout=\"100\"") +
                            B("StartCountDown", "TimerID=\"2\" TimeAmout=\"100\"") +
                            B("StartCountDown", "TimerID=\"3\" TimeAmout=\"100\"")) +
                       Rule(1, C("CountDownEnd", "TimerID=\"1\""),
                            B("DelTimer", "TimerID=\"2\"") + B("StartCountDown", "TimerID=\"4\" TimeAmout=\"500\"")) +
                       Rule(1, C("CountDownEnd", "TimerID=\"2\""), B("KillMonster", "MonsterID=\"2\"")) +
                       Rule(1, C("CountDownEnd", "TimerID=\"3\""), B("KillMonster", "MonsterID=\"3\"")) +
                       Rule(1, C("BossComingEnd", "BossTimerID=\"5\""), B("KillMonster", "MonsterID=\"5\""))));
    Report(std::make_shared<SEnterSceneConditon>());
    Frames(3, 25);
    // 3 * 25 + 30 = 105 ms, so timers 1, 2 and 3 are all due in this one frame. Timer 2 is deleted
    // before its turn, so its rule stays silent.
    Frames(1, 30);
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:3"}));
    // Timers 1 and 3 remain after their end, with timer 4 behind them. It started at 0.5 s and
    // lost this frame's 0.03 s, hence 0.47.
    ASSERT_EQ(engine->timers().size(), 3u);
    EXPECT_EQ(engine->timers()[2]->timerId, 4);
    EXPECT_NEAR(engine->timers()[2]->amount, 0.47, 1e-12) << "a timer added during the walk is walked in that frame";

    SceneEventInfo::SceneBehaviour boss;
    boss.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::BossComing;
    // The first value is the id that BossComingEnd waits for; the second is matched by the two
    // frames of 25 ms below.
    boss.parameters = std::vector<int32_t>{5, 50, 3001, 3002};
    engine->CreateSSceneBehaviour(boss)->HandleBehaviour();
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventBossComing:5"}));
    Frames(2, 25);
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:5"}));
}

TEST_F(SceneEventTimersTest, CountersNestedFiringRandomAndAttacks) {
    auto battle = core::Module::Create<level::battle::Module_Battle>("module_battle");
    battle->Initialize();
    Load(
        Script(1,
               Rule(-1, C("GuideEnd", "GuideID=\"1\""),
                    B("OperatingCounter", "CounterId=\"1\" NumberChange=\"1\"") + B("KillMonster", "MonsterID=\"1\"")) +
                   Rule(1, C("CounterNumber", "CounterID=\"1\" Number=\"2\""), B("KillMonster", "MonsterID=\"2\"")) +
                   Rule(-1, C("GuideEnd", "GuideID=\"2\""), B("BuildRandom", "RandomID=\"7\" MaxValue=\"0\"")) +
                   Rule(-1, C("RandomInfo", "RandomID=\"7\" MinValue=\"1\" MaxValue=\"1\""),
                        B("KillMonster", "MonsterID=\"7\"")) +
                   Rule(-1, C("MonsterAttack", "MonsterID=\"5\" Group=\"1\""), B("KillMonster", "MonsterID=\"5\""))));
    // The counter is now 1, so the rule waiting for 2 stays quiet.
    Report(std::make_shared<SGuideEndConditon>(1));
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:1"}));
    // The nested firing of the counter's value runs before the rest of the outer list.
    Report(std::make_shared<SGuideEndConditon>(1));
    // The counter reaches 2 inside the first behaviour, and the rule for monster 2 runs to its end
    // before the outer rule goes on to monster 1.
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:2", "EventMonsterDeath:1"}));
    EXPECT_EQ(engine->counters().at(1), 2);

    // A draw of at most 0 is always 1, evaluated by the extra pass of the same firing.
    for (int i = 0; i < 3; ++i) {
        Report(std::make_shared<SGuideEndConditon>(2));
        EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:7"}));
    }
    SceneEventInfo::SceneBehaviour draw;
    draw.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::BuildRandom;
    // No rule waits for random id 8, so the drawn condition stays in the cache where it can be
    // read.
    draw.parameters = std::vector<int32_t>{8, 3};
    for (int i = 0; i < 20; ++i) {
        engine->CreateSSceneBehaviour(draw)->HandleBehaviour();
        // Parameter 0 of the condition is the random id and parameter 3 the drawn value. The
        // ASSERT guards the dereference that follows.
        auto it = std::find_if(engine->cacheConditions().begin(), engine->cacheConditions().end(),
                               [](const auto& c) { return c->type == CType::RandomInfo && c->GetIntParames(0) == 8; });
        ASSERT_NE(it, engine->cacheConditions().end());
        const int32_t v = (*it)->GetIntParames(3);
        // The upper bound is included: a maximum of 3 may draw 1, 2 or 3.
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    }

    // Two hits of the same monster kind give one attack condition until it is consumed.
    engine->pauseEvent(true);
    // Three hits during the pause must lead to a single event. The rule has no limit on its times,
    // so it is the merging in the cache that keeps the number at one.
    engine->AddMonsterAttackCondition(5, 1);
    engine->AddMonsterAttackCondition(5, 1);
    engine->AddMonsterAttackCondition(5, 1, false);
    engine->pauseEvent(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:5"}));
    // The earlier condition was consumed by the firing, so a new hit counts again.
    engine->AddMonsterAttackCondition(5, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:5"}));
    battle->Destroy();
}

}  // namespace
