/*
 * Follows a PVE stage from its result to its end state. A clear or fail behaviour sends the result
 * through Module_PVE::send, which is counted here, and freezes the stage; the settlement event
 * then stands for the server's answer and moves the level to Winning or Losing, which later
 * becomes Ended. Deaths put a SlowMotion state in between, and leaving it decides whether the
 * fight goes on or the outcome is shown. Time moves just through Update, so the limits are tested
 * with exact millisecond sums.
 */
#include <gtest/gtest.h>

#include "PveLevelFixture.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/login/Module_Login.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/PacketObject.h"

using namespace pvetest;
using combat::BattleStates;
using stage::PVEReOpenPanel;

namespace {

class PveEndTest : public PveLevelTest {
protected:
    void SetUp() override {
        PveLevelTest::SetUp();
        Start(kStageTables);
        stage::Module_PVE::send.Set([this](std::shared_ptr<net::PacketObject>) { ++sent; });  // the game server
        // ChasePanel is a mode whose result goes to the server; the tests that expect a send or
        // wait for an answer depend on it.
        pve->reopenPanelType(PVEReOpenPanel::ChasePanel);
        player = MakePlayer();
        level->OnLoadStart();
        level->SetPlayer(player);
        level->ListenGlobalEvents();
        // The player is set and the global events are heard before the fight starts, so deaths and
        // the settlement event find a level that is ready.
        level->EnterState(BattleStates::Fighting);
    }
    void Clear() { Send(Make<stage::SStageClearBehaviour>(BType::StageClear, {})); }
    // Plays the server's answer by raising the event on the module, without a packet.
    void Over() { pve->DispatchModuleEvent(stage::Module_PVE::EventGameOverSettlement); }
    // Logic updates of `ms` each, `n` times.
    void Run(int32_t n, int32_t ms) {
        for (int32_t i = 0; i < n; ++i) Update(ms);
    }

    std::shared_ptr<combat::Creature> player;
    int32_t sent = 0, logOuts = 0;
};

TEST_F(PveEndTest, TheResultIsSentOnceAndFreezesTheStage) {
    // Taken before the result, because the check is on the difference: three result behaviours may
    // add one to the count, not three.
    const int32_t invincible = player->invincibleCount();
    Clear();
    Clear();
    // The first result stands, so a fail after a clear is neither sent nor applied.
    Send(Make<stage::SStageFailBehaviour>(BType::StageFail, {}));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(level->isPVEFinish());
    EXPECT_TRUE(Level_PVE::PVEOver());
    EXPECT_TRUE(level->pauseTimer());
    EXPECT_EQ(player->invincibleCount(), invincible + 1);
    EXPECT_TRUE(events->pauseCountDown);
    EXPECT_TRUE(ai->pauseAI);
    // The answer: Winning, then Ended once the victory time is over.
    Over();
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
}

TEST_F(PveEndTest, NoAnswerWithinFifteenSecondsLogsOutOnce) {
    // The login module logs out: with the game connection down it goes straight back to the login.
    auto logins = core::Module::Create<login::Module_Login>("module_login");
    logins->Initialize();
    // The address of logOuts serves as the listener's key, and the test removes the listener with
    // it at the end; left in place, it would keep a pointer into a destroyed fixture.
    core::EventManager::AddModuleListener(login::Module_Login::EventReturnToLogin,
                                          core::Handler::BindEvent<core::ModuleEventOf<login::Module_Login>>(
                                              &logOuts, &logOuts,
                                              [this](core::ModuleEventOf<login::Module_Login>&) { ++logOuts; }));
    Clear();
    // 149 updates of 100 ms make 14900 ms, just under the limit; two more make 15100 ms.
    Run(149, 100);
    EXPECT_EQ(logOuts, 0);
    Run(2, 100);
    EXPECT_EQ(logOuts, 1);
    EXPECT_TRUE(Logged("强制退出"));
    // The timeout marks the answer as received although none came, and two more seconds bring no
    // second logout.
    EXPECT_TRUE(level->recvOverMsg());
    Run(20, 100);
    EXPECT_EQ(logOuts, 1);
    core::EventManager::RemoveEventListener(&logOuts);
    logins->Destroy();
}

TEST_F(PveEndTest, ModesThatSendNothingSettleAtOnce) {
    for (auto mode :
         {PVEReOpenPanel::RunePanel, PVEReOpenPanel::EquipPanel, PVEReOpenPanel::None, PVEReOpenPanel::Count}) {
        SCOPED_TRACE(core::EnumToString(mode));
        // The level is reused for the four modes, so it is put back to the start of a fight before
        // the next result.
        level->OnLoadStart();
        level->SetPlayer(player);
        level->EnterState(BattleStates::Fighting);
        pve->reopenPanelType(mode);
        Send(Make<stage::SStageFailBehaviour>(BType::StageFail, {}));
        EXPECT_TRUE(level->IsState(BattleStates::Losing));
        // No answer is awaited in these modes. 20000 ms is more than the 15000 ms an end state
        // lasts, so Losing has become Ended by then.
        Run(200, 100);
        EXPECT_EQ(logOuts, 0);
        EXPECT_TRUE(level->IsState(BattleStates::Ended));
    }
    EXPECT_EQ(sent, 0);
}

TEST_F(PveEndTest, EndStatesTimeOutAfterFifteenThousandMilliseconds) {
    for (auto state : {BattleStates::Losing, BattleStates::Winning}) {
        // Starts the level afresh, so that the second state is timed from zero.
        level->OnLoadStart();
        level->EnterState(state);
        Run(149, 100);
        EXPECT_FALSE(level->IsState(BattleStates::Ended)) << static_cast<int32_t>(state);
        Run(2, 100);
        EXPECT_TRUE(level->IsState(BattleStates::Ended)) << static_cast<int32_t>(state);
    }
}

TEST_F(PveEndTest, TheAnswerDuringSlowMotionWaitsForItsEnd) {
    auto boss = Place(102, 1, true);
    ASSERT_TRUE(boss);
    // The win is reported before the boss dies, so the answer can arrive while the slow motion is
    // still running.
    Clear();
    boss->Kill();
    EXPECT_TRUE(level->IsState(BattleStates::SlowMotion));
    EXPECT_FALSE(level->pauseTimer());  // a boss death lets the timer run
    // The answer is kept but not shown yet: Winning has to wait until SlowMotion is left.
    Over();
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_FALSE(level->IsState(BattleStates::Winning));
    level->QuitState(BattleStates::SlowMotion);
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
}

TEST_F(PveEndTest, ABossDeathBeforeTheResultReturnsToTheFight) {
    auto boss = Place(102, 1, true);
    boss->Kill();
    ASSERT_TRUE(level->IsState(BattleStates::SlowMotion));
    // With no result reported, leaving the slow motion resumes the fight and forgets the dead
    // boss.
    level->QuitState(BattleStates::SlowMotion);
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_EQ(level->lastDeadBoss(), nullptr);
}

TEST_F(PveEndTest, APlayerDeathLosesOnlyWithoutARevive) {
    // One revive is allowed and none is used, so the death does not decide the stage yet.
    pve->maxReviveTimes = 1;
    player->Kill();
    ASSERT_TRUE(level->IsState(BattleStates::SlowMotion));
    EXPECT_TRUE(level->pauseTimer());
    level->QuitState(BattleStates::SlowMotion);
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_FALSE(level->IsState(BattleStates::Losing));
    // Now 1 of 1 revives is used. The player is already dead, so the slow motion is entered
    // directly instead of through another Kill.
    pve->currentReviveTimes = 1;
    level->EnterState(BattleStates::SlowMotion);
    level->QuitState(BattleStates::SlowMotion);
    EXPECT_TRUE(level->IsState(BattleStates::Losing));
}

// The player and the last monster fall together: the stage clear has reported the win, and the level shows the win
// whether the server's answer comes during the slow motion or after it.
TEST_F(PveEndTest, APlayerFallingWithTheLastMonsterKeepsTheWinItReportedAnswerFirst) {
    Clear();
    ASSERT_TRUE(pve->isSendWin);
    player->Kill();
    ASSERT_TRUE(level->IsState(BattleStates::SlowMotion));
    // The answer comes while SlowMotion is active, so leaving that state has to choose Winning
    // over the loss the player's death would give.
    Over();
    level->QuitState(BattleStates::SlowMotion);
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
}

TEST_F(PveEndTest, APlayerFallingWithTheLastMonsterKeepsTheWinItReportedAnswerAfter) {
    Clear();
    player->Kill();
    ASSERT_TRUE(level->IsState(BattleStates::SlowMotion));
    // Here the slow motion ends with no answer yet; the level must not settle on Losing, or the
    // answer would come too late to show the win.
    level->QuitState(BattleStates::SlowMotion);
    Over();
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
    EXPECT_FALSE(level->IsState(BattleStates::Losing));
}

TEST_F(PveEndTest, OnlyPausingDialoguesPauseTheFight) {
    // The combat window's hiding is seen in the composed stage (StoryInStage).
    auto monster = Place(101, 1);
    level->OnStoryStart(stage::EnumStoryType::FreeBattleStory);
    EXPECT_FALSE(level->duringDialog());
    EXPECT_FALSE(level->pauseTimer());
    EXPECT_FALSE(ai->pauseAI);
    level->OnStoryStart(stage::EnumStoryType::PauseBattleStory);
    EXPECT_TRUE(level->duringDialog());
    EXPECT_TRUE(level->pauseTimer());
    EXPECT_TRUE(ai->pauseAI);
    EXPECT_TRUE(events->pauseCountDown);
    EXPECT_TRUE(monster->pauseBuffUpdate);
    level->OnStoryEnd(stage::EnumStoryType::PauseBattleStory);
    EXPECT_FALSE(level->duringDialog());
    EXPECT_FALSE(ai->pauseAI);
    EXPECT_FALSE(monster->pauseBuffUpdate);

    // After the result a dialogue's end leaves the stage frozen.
    level->OnStoryStart(stage::EnumStoryType::TheatreStory);
    Clear();
    // The dialogue's end lifts its own flag and the monster's buff pause, while the AI, timer and
    // countdown stay stopped because the result holds them.
    level->OnStoryEnd(stage::EnumStoryType::TheatreStory);
    EXPECT_FALSE(level->duringDialog());
    EXPECT_TRUE(ai->pauseAI);
    EXPECT_TRUE(level->pauseTimer());
    EXPECT_TRUE(events->pauseCountDown);
    EXPECT_FALSE(monster->pauseBuffUpdate);
}

TEST_F(PveEndTest, ALabyrinthStageStartsAtTheKeptHealth) {
    // The labyrinth keeps the health rate the server last gave the role.
    auto maze = core::Module::Create<labyrinth::Module_Labyrinth>("module_labyrinth");
    maze->Initialize();
    // Feeds the module a server packet directly; the rate is a percentage, so 40 turns a maximum
    // of 1000 into 400.
    const auto kept = [&](float health) {
        auto self = net::PacketObject::Create<net::ScMazeSelfInfo>();
        self->healthRate = health;
        maze->_Packet(*self);
    };
    pve->reopenPanelType(PVEReOpenPanel::Labyrinth);
    kept(40.0f);
    player->maxHealth(1000);
    player->health(1000);
    level->ApplyLabyrinthRates();
    EXPECT_EQ(player->health(), 400);
    player->health(1000);
    // A rate of 100 leaves full health unchanged.
    kept(100.0f);
    level->ApplyLabyrinthRates();
    EXPECT_EQ(player->health(), 1000);
    maze->Destroy();
}

}  // namespace
