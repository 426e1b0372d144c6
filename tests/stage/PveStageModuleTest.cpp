/*
 * Tests the stage module from start to settlement with real home, campaign and global modules
 * around it. SetUp replaces the module's outgoing hooks, so packets land in sent, level loads,
 * toasts and the boss window in calls, and stage events in pveEvents. Replies are passed straight
 * to the packet handlers. Two tests also open a local connection, to see what other modules send
 * and how a team stage shares the game connection. Later tests recreate the modules to show that
 * no state survives, and read the stage through the services of other modules.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "../StepUntil.h"

#include "LoggedLines.h"
#include "engine/storage/KeyValueStore.h"
#include "level/battle/Module_Team.h"
#include "net/messages/Group05_System.h"
#include "net/ScriptedServer.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "stage/EngineFixture.h"
#include "stage/Module_PVE.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "core/ObjectManager.h"
#include "engine/time/Clock.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "settings/Window_Settings.h"
#include "stage/levels/Level_PVE.h"
#include "net/messages/Group24_Union.h"
#include "core/Platform.h"
#include "engine/assets/AssetObject.h"
#include "level/Level.h"
#include "level/LevelInfo.h"

using namespace stagetest;
using namespace stage;
using level::battle::PVEOverState;
using DT = EnumPVEDataType;

namespace {

// The common setup of the stage module tests. The lists below only grow, so a test clears the one
// it is about to compare.
class PveStageModuleTest : public EngineTest {
protected:
    std::shared_ptr<Module_PVE> pve;
    std::shared_ptr<global::Module_Global> global;
    std::shared_ptr<home::Module_Home> home;
    std::shared_ptr<chase::Module_Chase> campaign;
    std::vector<std::shared_ptr<net::PacketObject>> sent;
    // Level loads, toasts and the boss window share one list, which lets a test check their order
    // relative to one another.
    std::vector<std::string> calls;
    std::vector<std::string> pveEvents;
    std::vector<PVEOverState> unionResults;
    struct {
        std::vector<std::string> lines;
    } log;

    void SetUp() override {
        EngineTest::SetUp();
        pve = core::Module::Create<Module_PVE>("module_pve");
        // Initialize comes before the hooks are set, and the hooks capture this fixture.
        pve->Initialize();
        Module_PVE::send.Set(
            [this](std::shared_ptr<net::PacketObject> m) { sent.push_back(std::move(m)); });  // the server
        // The level loads the stage asks for, as the level loader reports them (loading, or not: this fixture
        // registers no level scripts).
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) {
            log.lines.push_back(line);
            static const std::string kLoad = "level [ID:";
            // Cuts the ID out of the log line: the text from behind the 10-character prefix up to
            // the next comma, so that "level [ID:301, ..." is recorded as "load 301". Without a
            // comma the count becomes huge and substr takes the rest of the line.
            if (const auto at = line.find(kLoad); at != std::string::npos)
                calls.push_back("load " + line.substr(at + kLoad.size(), line.find(',', at) - at - kLoad.size()));
        });
        // The guild module's side: its boss window and the boss fight's results are seen here.
        Module_PVE::openUnionBossWindow.Set([this] { calls.push_back("boss window"); });
        Module_PVE::unionResult.Set([this](PVEOverState state) { unionResults.push_back(state); });
        // Toasts go to the global overlay: its module's message event, with the text of the table row.
        global = core::Module::Create<global::Module_Global>("module_global");
        global->Initialize();
        // The home keeps the button its menu presses on the way back; the campaign answers for its tasks.
        home = core::Module::Create<home::Module_Home>("module_home");
        home->Initialize();
        campaign = core::Module::Create<chase::Module_Chase>("module_chase");
        campaign->Initialize();
        core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, "toast", [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      // The pointer form of any_cast gives null instead of
                                                      // throwing, so an event without a string is recorded
                                                      // as "toast ?" and fails the comparison visibly.
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      calls.push_back("toast " + (text ? *text : std::string("?")));
                                                  }));
        for (const char* name :
             {Module_PVE::EventGameOverSettlement, Module_PVE::EventRebornState, Module_PVE::EventRecvBossReward,
              Module_PVE::EventDisplayBossReward, Module_PVE::EventTransportSceneToUI})
            core::EventManager::AddModuleListener(name, core::Handler::BindEvent<core::ModuleEventOf<Module_PVE>>(
                                                            this, name, [this](core::ModuleEventOf<Module_PVE>& e) {
                                                                pveEvents.push_back(e.moduleEvent);
                                                            }));
        // Stages 11 and 12 name existing levels and different auto-fight conditions, while 13
        // names level 399, which has no row. Texts 402 and 403 hold one entry per result code, so
        // a toast shows which code was used.
        testsupport::LoadConfigRows(
            {{"config_stageinfos", "StageInfo",
              "<item ID=\"11\" levelInfoId=\"301\" sceneEventId=\"40\" autoFight=\"ThreeStars\" />"
              "<item ID=\"12\" levelInfoId=\"302\" sceneEventId=\"41\" autoFight=\"StageClear\" />"
              "<item ID=\"13\" levelInfoId=\"399\" sceneEventId=\"41\" />"},
             {"config_levelinfos", "LevelInfo",
              "<item ID=\"301\" type=\"PVE\" name=\"a\" maps=\"map_a;\" script=\"level_pve\" />"
              "<item ID=\"302\" type=\"PVE\" name=\"b\" maps=\"map_b;\" script=\"level_pve\" />"},
             {"config_configtexts", "ConfigText",
              "<item ID=\"402\" text=\"over0;over1;over2;over3;over4;over5;\" />"
              "<item ID=\"403\" text=\"reborn0;reborn1;reborn2;\" />"},
             {"config_taskinfos", "TaskInfo", "<item ID=\"101\" stageId=\"11\" />"}});
    }
    void TearDown() override {
        // The modules go in the reverse order of their creation, before the base fixture takes
        // down what they run on.
        if (campaign) campaign->Destroy();
        if (home) home->Destroy();
        if (global) global->Destroy();
        if (pve) pve->Destroy();
        EngineTest::TearDown();
    }
    // A start reply for stage 11. The reborn items are created without any values, as only their
    // number matters.
    std::shared_ptr<net::ScChaseTaskStart> ChaseStart(int8_t isFirst, int8_t reborn, int items) {
        auto m = net::PacketObject::Create<net::ScChaseTaskStart>();
        m->stageId = 11;
        m->isFirst = isFirst;
        m->rebornTime = reborn;
        for (int i = 0; i < items; ++i) m->rebornItem.push_back(net::PacketObject::Create<net::PItem2>());
        return m;
    }
    // The campaign's task 101 on stage 11 as the server lists it, entered `times` times; the last one started.
    chase::ChaseTaskPtr CampaignTask(uint32_t times, uint8_t stars = 0) {
        auto info = net::PacketObject::Create<net::ScChaseInfo>();
        auto record = net::PacketObject::Create<net::PChaseTask>();
        record->taskId = 101;
        record->state = 1;
        record->times = times;
        record->curStar = stars;
        info->chaseList.push_back(record);
        // The record goes through the campaign's own packet handler, so the task is stored just as
        // one from the server is. The result is null if the campaign does not know the task, which
        // the tests assert against.
        campaign->_Packet(*info);
        campaign->lastStartChase = campaign->GetTargetTask(101);
        return campaign->lastStartChase;
    }
    home::HomeIcons HomeAction() const { return home->nextAction; }
};

TEST_F(PveStageModuleTest, StartsSetReopenKindHomeActionFlagsAndRevives) {
    log.lines.clear();
    // An enter count of 0 in the campaign is what makes enterForFirstTime true below. The reply's
    // isFirst flag is separate and sets isFirstEnterStage.
    ASSERT_TRUE(CampaignTask(0));
    pve->OnScRoleStartChase(*ChaseStart(0, 2, 2), true);
    EXPECT_EQ(pve->reopenPanelType(), PVEReOpenPanel::ChasePanel);
    EXPECT_EQ(calls, (std::vector<std::string>{"load 301"}));
    EXPECT_EQ(HomeAction(), home::HomeIcons::Attack);
    EXPECT_FALSE(pve->isFirstEnterStage);
    EXPECT_TRUE(pve->enterForFirstTime);
    EXPECT_EQ(pve->maxReviveTimes, 2);
    // The two items are alike and still give two entries, so equal items do not replace each
    // other.
    EXPECT_EQ(pve->rebornItemDic.size(), 2u);
    EXPECT_TRUE(pve->canRevive());
    EXPECT_EQ(pve->stageEventId(), 40);

    campaign->OnGameDataReset();  // the campaign knows no task of the stage
    // The second argument chooses between the chase panel (true) and the pet panel (false).
    pve->OnScRoleStartChase(*ChaseStart(1, 0, 0), false);
    EXPECT_EQ(pve->reopenPanelType(), PVEReOpenPanel::PetPanel);
    EXPECT_TRUE(pve->isFirstEnterStage);
    EXPECT_FALSE(pve->enterForFirstTime) << "an unknown enter count is not a first entry";
    EXPECT_TRUE(pve->rebornItemDic.empty());

    // One way to start a stage and what must follow from it; first is the expected
    // isFirstEnterStage.
    struct Case {
        std::function<void()> start;
        PVEReOpenPanel kind;
        std::vector<std::string> calls;
        home::HomeIcons homeAction;
        bool first;
    };
    // Borderlands passes 0 earlier entries and so counts as a first entry. The awakening task has
    // entered 4 times in all but 0 times today, and is a first entry too. The union boss opens its
    // window before the load is asked for. Stage 1 has no row, so nothing is loaded.
    const std::vector<Case> cases = {
        {[&] { pve->OnScRoleStartBordland(12, 0); },
         PVEReOpenPanel::Borderlands,
         {"load 302"},
         home::HomeIcons::Bordlands,
         true},
        {[&] {
             pve->OnScLabyrinthChallenge(12, {5, 6}, 3);
         },
         PVEReOpenPanel::Labyrinth,
         {"load 302"},
         home::HomeIcons::Labyrinth,
         false},
        {[&] {
             auto task = net::PacketObject::Create<net::PChaseTask>();
             task->dailyOverTimes = 0;
             task->times = 4;
             pve->OnScStartAwake(task, 12);
         },
         PVEReOpenPanel::Awake,
         {"load 302"},
         home::HomeIcons::Awake,
         true},
        {[&] { pve->OnPVEStart(12, PVEReOpenPanel::UnionBoss, false); },
         PVEReOpenPanel::UnionBoss,
         {"boss window", "load 302"},
         home::HomeIcons::Guild,
         false},
        {[&] { pve->OnPVEStart(1, PVEReOpenPanel::None, false); },
         PVEReOpenPanel::None,
         {},
         home::HomeIcons::Unused,
         false},
        // A stage naming a level the table lacks: no load, the error told to the player.
        {[&] { pve->OnPVEStart(13, PVEReOpenPanel::None, false); },
         PVEReOpenPanel::None,
         {"toast Stage [13] cannot start: its level [399] is not in the level table."},
         home::HomeIcons::Unused,
         false},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Starting from Bag shows the difference between an action that was cleared to Unused and
        // one that was simply not touched.
        home->nextAction = home::HomeIcons::Bag;  // a start clears what was there
        c.start();
        EXPECT_EQ(pve->reopenPanelType(), c.kind);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(HomeAction(), c.homeAction) << core::EnumToString(c.kind);
        EXPECT_EQ(pve->isFirstEnterStage, c.first);
        EXPECT_EQ(pve->maxReviveTimes, -1) << "no revive data: no revive";
        EXPECT_FALSE(pve->canRevive());
    }
    EXPECT_FALSE(pve->currrentStage);
    EXPECT_TRUE(LoggedIn(log.lines, "pve ready to start,load stage error ,stageId is 1,please check config"));
    // A null task must be turned down before anything changes, so the panel kind stays at None
    // from the last case.
    pve->OnScStartAwake(nullptr, 12);
    EXPECT_TRUE(LoggedIn(log.lines, "start a awake task is wrong,task data is null"));
    EXPECT_EQ(pve->reopenPanelType(), PVEReOpenPanel::None) << "nothing started";

    // The developer override: every stage runs that script, and common starts count as first entries.
    Module_PVE::TEST_SCENE_EVENT_ID = 7;
    pve->OnPVEStart(11, PVEReOpenPanel::RunePanel, false);
    // Stage 11 has script 40 in its row; the override wins.
    EXPECT_EQ(pve->stageEventId(), 7);
    EXPECT_TRUE(pve->isFirstEnterStage && pve->enterForFirstTime);
    // Borderlands still goes by its own count: with 2 earlier entries it is not a first one, even
    // under the override.
    pve->OnScRoleStartBordland(11, 2);
    EXPECT_FALSE(pve->isFirstEnterStage);
}

TEST_F(PveStageModuleTest, ResultsRouteByKindAndTeamMode) {
    // The map modules send their own results to the game server.
    nettest::ScriptedServer server;
    // These modules send through the session and not through the stage's send hook, so only a real
    // connection shows their requests.
    auto session = core::Module::Create<net::Session>("session");
    auto fields = core::Module::Create<bordlands::Module_Bordlands>("module_bordlands");
    fields->Initialize();
    auto maze = core::Module::Create<labyrinth::Module_Labyrinth>("module_labyrinth");
    maze->Initialize();
    session->Connect(server.host(), server.port(), [](net::Session&) {});
    ASSERT_TRUE(server.Accept());
    // Nothing runs on its own here. Each step moves the game clock on by 0.02 seconds and updates
    // the objects, until the session is connected or 10 seconds have passed.
    ASSERT_TRUE(StepUntil([&] { return session->connected(); },
                          [] {
                              engine::Clock::Current().Advance(0.02f);
                              core::ObjectManager::RootUpdate(0.02f);
                          },
                          std::chrono::seconds(10)));
    // The requests that reached the server since the last call, up to a marker request, pings left out.
    const auto requests = [&] {
        // The marker makes an empty answer certain: frames are read up to it, so anything sent
        // earlier has been seen, and no waiting time has to be guessed.
        session->Send(net::PacketObject::Create<net::CsChaseInfo>());
        std::vector<uint16_t> ids;
        uint16_t id = 0;
        nettest::Bytes payload;
        // The loop also ends when no frame can be read, so a lost connection shows up as a short
        // list and not as a hang.
        while (server.ReadFrame(id, payload) && id != net::CsChaseInfo::kID)
            if (id != net::CsPing::kID) ids.push_back(id);
        return ids;
    };
    using Ids = std::vector<uint16_t>;

    struct Case {
        PVEReOpenPanel kind;
        PVEOverState state;
        Ids requests;         // what the map modules sent
        const char* message;  // the class the stage sent, or ""
    };
    // Chase and awakening share one message and the pet panel has its own. Borderlands sends one
    // request for a win and another for GameOver, but none for RoleDead. The rune and equipment
    // panels send nothing.
    const std::vector<Case> cases = {
        {PVEReOpenPanel::ChasePanel, PVEOverState::Success, {}, "CsChaseTaskOver"},
        {PVEReOpenPanel::Awake, PVEOverState::GameOver, {}, "CsChaseTaskOver"},
        {PVEReOpenPanel::PetPanel, PVEOverState::RoleDead, {}, "CsSpriteTaskOver"},
        {PVEReOpenPanel::Borderlands, PVEOverState::Success, {net::CsNmlSceneFightWin::kID}, ""},
        {PVEReOpenPanel::Borderlands, PVEOverState::GameOver, {net::CsNmlSceneFightFail::kID}, ""},
        {PVEReOpenPanel::Borderlands, PVEOverState::RoleDead, {}, ""},
        {PVEReOpenPanel::Labyrinth, PVEOverState::GameOver, {net::CsMazeChallengeOver::kID}, ""},
        {PVEReOpenPanel::UnionBoss, PVEOverState::Success, {}, ""},
        {PVEReOpenPanel::UnionBoss, PVEOverState::RoleDead, {}, ""},
        {PVEReOpenPanel::RunePanel, PVEOverState::Success, {}, ""},
        {PVEReOpenPanel::EquipPanel, PVEOverState::GameOver, {}, ""},
    };
    for (const Case& c : cases) {
        pve->OnPVEStart(11, c.kind, false);
        // Called for its side effect: it drains what the start itself sent, so that the next call
        // returns only the result's requests.
        requests();
        calls.clear();
        sent.clear();
        // A recognisable value that must turn up again in the chase message's statistics.
        pve->SetPveGameData(DT::Combo, 7);
        pve->SendPVEState(c.state);
        EXPECT_EQ(requests(), c.requests) << core::EnumToString(c.kind) << " " << core::EnumToString(c.state);
        EXPECT_EQ(calls, std::vector<std::string>{});
        EXPECT_EQ(pve->lastSendState, c.state);
        EXPECT_EQ(pve->isSendWin, c.state == PVEOverState::Success);
        // An empty name means that the stage itself must send nothing, so there is no message to
        // look into.
        if (*c.message == 0) {
            EXPECT_TRUE(sent.empty()) << core::EnumToString(c.kind);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // The actual class of the message picks the branch, and the class name is then compared
        // with the expected one, so a wrong message type fails as well.
        if (auto chase = std::dynamic_pointer_cast<net::CsChaseTaskOver>(sent[0])) {
            EXPECT_STREQ(c.message, "CsChaseTaskOver");
            EXPECT_EQ(chase->state, static_cast<int8_t>(c.state));
            EXPECT_EQ(chase->overData->combo, 7);
        } else if (auto boss = std::dynamic_pointer_cast<net::CsUnionBossOver>(sent[0])) {
            EXPECT_STREQ(c.message, "CsUnionBossOver");
            EXPECT_EQ(boss->overState, static_cast<int8_t>(c.state));
            ASSERT_TRUE(boss->overdata);
            EXPECT_EQ(boss->overdata->combo, 7);
        } else {
            auto sprite = std::dynamic_pointer_cast<net::CsSpriteTaskOver>(sent[0]);
            ASSERT_TRUE(sprite);
            EXPECT_STREQ(c.message, "CsSpriteTaskOver");
            EXPECT_EQ(sprite->overState, static_cast<int8_t>(c.state));
        }
    }
    // The boss fight's results go to the guild module, which sends them (its own tests show it).
    EXPECT_EQ(unionResults, (std::vector<PVEOverState>{PVEOverState::Success, PVEOverState::RoleDead}));

    // Team mode: the room module leaves the room for GameOver (the team tests show it), and the team room's end
    // request follows; nothing goes by the kind.
    pve->OnPVEStart(11, PVEReOpenPanel::Borderlands, true);
    requests();
    sent.clear();
    pve->SendPVEState(PVEOverState::GameOver);
    pve->SendPVEState(PVEOverState::Success);
    // Outside team mode a borderlands stage would send a request for both of these results, so the
    // two empty lists show that team mode goes first.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(requests(), Ids{});

    session->Disconnect();
    // The two map modules go before the session they send through.
    maze->Destroy();
    fields->Destroy();
    session->Destroy();
}

TEST_F(PveStageModuleTest, OverRepliesStoreTheSettlement) {
    // The campaign starts at 2 entries and star value 1, so that the reply's effects can be seen
    // as changes.
    const auto task = CampaignTask(2, 1);
    ASSERT_TRUE(task);
    // Set here only to see the pet reply clear it further down.
    campaign->isPetLevelTask = true;
    pve->OnPVEStart(11, PVEReOpenPanel::ChasePanel, false);

    auto over = net::PacketObject::Create<net::ScChaseTaskOver>();
    over->result = 0;
    over->reward = net::PacketObject::Create<net::PReward>();
    over->reward->coin = 50;
    over->overStar = 3;
    over->friendPoint = 4;
    pve->_Packet(*over);
    ASSERT_TRUE(pve->settlementReward);
    EXPECT_EQ(pve->settlementReward->coin, 50);
    EXPECT_NE(pve->settlementReward, over->reward) << "a copy of the reply's reward";
    EXPECT_EQ(pve->settlementStar, 3);
    EXPECT_EQ(pve->addFriendPoint, 4);
    EXPECT_TRUE(pve->needShowStar());
    EXPECT_EQ(pve->settlementTask, task) << "the campaign's last started task";
    EXPECT_EQ(task->enterTimes(), 3u) << "the campaign counted the run";
    // The star values are bits: the stored 1 joined with the run's 3 gives 3, which has two bits
    // set and so counts as 2 stars.
    EXPECT_EQ(task->star(), 2) << "the run's stars join the stored one";
    EXPECT_EQ(pveEvents, (std::vector<std::string>{Module_PVE::EventGameOverSettlement}));

    // A failed reply toasts its row and keeps the data; a negative row falls back to the first.
    over->result = 5;
    // The changed coin must not reach the stored settlement, which stays at 50 after both failed
    // replies.
    over->reward->coin = 1;
    pve->_Packet(*over);
    over->result = -3;
    pve->_Packet(*over);
    EXPECT_EQ(pve->settlementReward->coin, 50);
    EXPECT_EQ(calls.back(), "toast over0");
    // Result 5 picks the sixth text of the row. Result -3 lies outside it and picks the first,
    // which is why over0 is the newer of the two toasts.
    EXPECT_EQ(calls[calls.size() - 2], "toast over5");

    auto sprite = net::PacketObject::Create<net::ScSpriteTaskOver>();
    sprite->result = 0;
    sprite->reward = net::PacketObject::Create<net::PReward>();
    sprite->reward->coin = 9;
    sprite->overStar = 2;
    pve->_Packet(*sprite);
    EXPECT_EQ(pve->settlementReward->coin, 9);
    EXPECT_EQ(pve->addFriendPoint, 4) << "the pet copy keeps the friend points";
    EXPECT_FALSE(campaign->isPetLevelTask);
    // One successful chase reply, two failed ones and the pet reply: a failed reply also raises
    // the settlement event.
    EXPECT_EQ(pveEvents.size(), 4u);

    sent.clear();
    pve->SendReborn();
    pve->SendPVEAwake();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<net::CsChaseRoleReborn>(sent[0]));
    auto awake = std::dynamic_pointer_cast<net::CsAwakeUse>(sent[1]);
    ASSERT_TRUE(awake);
    EXPECT_TRUE(awake->use);
    auto reborn = net::PacketObject::Create<net::ScChaseRoleReborn>();
    // Result 2 picks the third text of row 403, and the state event is raised along with the
    // toast.
    reborn->result = 2;
    pve->_Packet(*reborn);
    EXPECT_EQ(calls.back(), "toast reborn2");
    EXPECT_EQ(pveEvents.back(), Module_PVE::EventRebornState);
}

TEST_F(PveStageModuleTest, BossRewardInBothOrders) {
    pve->OnPVEStart(11, PVEReOpenPanel::ChasePanel, false);
    // Feeds a boss reward reply with the given result code and number of empty items straight to
    // the handler.
    const auto reply = [&](int8_t result, int items) {
        auto r = net::PacketObject::Create<net::ScChaseBossReward>();
        r->result = result;
        for (int i = 0; i < items; ++i) r->reward.push_back(net::PacketObject::Create<net::PItem2>());
        pve->_Packet(*r);
    };
    // The reply first: only the receipt; the display request then shows it.
    pve->SendBossReward(3001);
    // Asking for the reward stops the stage's events and its countdown until the reward has been
    // dealt with.
    EXPECT_TRUE(engine->pauseEvent());
    EXPECT_TRUE(engine->pauseCountDown);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<net::CsChaseBossReward>(sent[0])->bossId, 3001);
    reply(0, 2);
    EXPECT_EQ(pveEvents, (std::vector<std::string>{Module_PVE::EventRecvBossReward}));
    pve->DisplayBossReward();
    EXPECT_EQ(pveEvents.back(), Module_PVE::EventDisplayBossReward);
    EXPECT_TRUE(engine->pauseEvent()) << "the battle UI releases the pause";

    // The display request first: the reply shows it at once.
    engine->pauseEvent(false);
    pveEvents.clear();
    pve->SendBossReward(3001);
    pve->DisplayBossReward();
    EXPECT_EQ(pveEvents, (std::vector<std::string>{Module_PVE::EventDisplayBossReward}))
        << "the earlier reward is still held";
    pveEvents.clear();
    // The earlier display request is remembered, so this reply raises the receipt and then the
    // display. Its one item replaces the two from before.
    reply(0, 1);
    EXPECT_EQ(pveEvents,
              (std::vector<std::string>{Module_PVE::EventRecvBossReward, Module_PVE::EventDisplayBossReward}));
    EXPECT_EQ(pve->bossRewards.size(), 1u);

    // A failed reply resumes the events; team mode refuses the request.
    reply(1, 0);
    EXPECT_FALSE(engine->pauseEvent());
    log.lines.clear();
    pve->isTeamMode = true;
    sent.clear();
    pve->SendBossReward(5);
    // In team mode no packet is sent, and the events must not be paused either, as no reply would
    // come to resume them.
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(engine->pauseEvent());
    EXPECT_TRUE(LoggedIn(log.lines, "boss id = 5"));
}

TEST_F(PveStageModuleTest, DeveloperOperations) {
    // The plain start and the leader's start send the same kind of message; the member's start
    // sends a key and value pair instead.
    pve->SendStatrPVETeam();
    pve->TestSendPveStartAsLeader();
    pve->TestSendPveStartAsMember();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<net::CsTeamPveStart>(sent[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<net::CsTeamPveStart>(sent[1]));
    auto member = std::dynamic_pointer_cast<net::CsSystemSetEvn>(sent[2]);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->key, "team_member");
    EXPECT_EQ(member->value, "team_member");

    // The made-up reward goes through the reply's handler: 3 items of the record types, counts 1 to 9.
    pve->TestBossReward();
    // Without item records there is nothing to draw from, so the call logs that and leaves the
    // rewards empty.
    EXPECT_TRUE(LoggedIn(log.lines, "there are no item records"));
    EXPECT_TRUE(pve->bossRewards.empty());
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>(
        "config_propiteminfos", "PropItemInfo",
        "<config name=\"config_propiteminfos\"><item ID=\"101\" itemType=\"UseableProp\" /><item ID=\"202\" itemType=\"Rune\" /></config>")});
    // The items are picked at random, so the ranges are checked over 20 rounds and not for one
    // draw.
    for (int round = 0; round < 20; ++round) {
        pveEvents.clear();
        pve->TestBossReward();
        // No display request is waiting, so only the receipt is raised.
        EXPECT_EQ(pveEvents, (std::vector<std::string>{Module_PVE::EventRecvBossReward}));
        // Exactly 3 in each round shows that a new reward replaces the last one and is not added
        // to it.
        ASSERT_EQ(pve->bossRewards.size(), 3u);
        for (const auto& item : pve->bossRewards) {
            EXPECT_TRUE(item->itemTypeId == 101 || item->itemTypeId == 202) << item->itemTypeId;
            EXPECT_GE(item->num, 1u);
            EXPECT_LE(item->num, 9u);
        }
    }
}

TEST_F(PveStageModuleTest, LabyrinthPropsAndTheirAssets) {
    log.lines.clear();
    // Prop 5 has two effect rows. The later one, ID 3, is reported and ignored, so eff_shield
    // stays in force.
    testsupport::LoadConfigRows({{"config_stageinfos", "StageInfo", "<item ID=\"12\" levelInfoId=\"302\" />"},
                                 {"config_proptobuffinfos", "PropToBuffInfo",
                                  "<item ID=\"1\" propId=\"5\" effect=\"eff_shield\" />"
                                  "<item ID=\"2\" propId=\"6\" effect=\"eff_trap\" />"
                                  "<item ID=\"3\" propId=\"5\" effect=\"eff_late\" />"},
                                 {"config_propiteminfos", "PropItemInfo",
                                  "<item ID=\"5\" itemType=\"LabyrinthProp\" subType=\"3\" />"
                                  "<item ID=\"6\" itemType=\"LabyrinthProp\" subType=\"1\" />"}});
    // Prop 9 has no effect row and is left out, while prop 5 is carried twice and listed twice.
    // The result follows the order of the props, not of the table.
    pve->OnScLabyrinthChallenge(12, {6, 5, 9, 5}, 0);
    EXPECT_TRUE(LoggedIn(log.lines, "PropToBuffInfo id 3 repeats the prop id 5"));
    EXPECT_EQ(pve->FillLabyrithBuffAsset(), (std::vector<std::string>{"eff_trap", "eff_shield", "eff_shield"}));
    // Of the carried props only 6 has subType 1, the one looked up as the trap.
    EXPECT_EQ(pve->GetTrapPropId(), 6);
    // A start of another kind must drop the labyrinth's props, or their assets would be loaded for
    // a stage that has none.
    pve->OnPVEStart(12, PVEReOpenPanel::ChasePanel, false);
    EXPECT_TRUE(pve->FillLabyrithBuffAsset().empty());
    EXPECT_FALSE(pve->GetTrapPropId());
}

TEST_F(PveStageModuleTest, StatisticsAndAutoBattle) {
    pve->OnPVEStart(11, PVEReOpenPanel::ChasePanel, false);
    struct Case {
        DT type;
        double value;
        float want;
    };
    // Health and rage are given as fractions and kept as whole percents, with halves going to the
    // even number: 12.5 becomes 12 and 37.5 becomes 38. Combo is a plain count and is stored as it
    // is.
    for (const Case& c : std::vector<Case>{
             {DT::Health, 0.5, 50}, {DT::Health, 0.125, 12}, {DT::Rage, 0.375, 38}, {DT::Combo, 70000, 70000}}) {
        pve->SetPveGameData(c.type, c.value);
        EXPECT_EQ(pve->GetPveGameData(c.type), c.want) << c.value;
    }
    // A negative count is reported as 0.
    pve->SetPveGameData(DT::BeHitedTimes, -3);
    // 16777216 is 2 to the power of 24, where a float can no longer represent the next whole
    // number. Adding 1 shows that the total is summed in a wider type.
    pve->AddPveGameData(DT::Attack, 16777216.0);
    pve->AddPveGameData(DT::Attack, 1.0);
    // A kill count of 0 makes no entry, so the report lists 3001 alone.
    pve->RefreshTotalDeathMonster(3002, 0);
    pve->RefreshTotalDeathMonster(3001, 2);
    auto d = pve->GetPveDatas();
    // The report's field has 16 bits, so 70000 wraps: 70000 - 65536 = 4464.
    EXPECT_EQ(d->combo, 4464);
    EXPECT_EQ(d->beHitTimes, 0);
    EXPECT_EQ(d->attack, 16777217u) << "the damage total keeps every point";
    ASSERT_EQ(d->killMonsters.size(), 1u);
    EXPECT_EQ(d->killMonsters[0]->num, 2);
    EXPECT_FALSE(pve->InvalidPveCollection(DT::Combo));
    // The result is true for an invalid type; 8 is outside the known statistics.
    EXPECT_TRUE(pve->InvalidPveCollection(static_cast<DT>(8)));

    // Once the stage's events have ended the statistics are frozen at 0, except the kills.
    engine->isEnd = true;
    // Combo stood at 70000 before the end, so a 0 shows both that the addition is ignored and that
    // the old value is no longer reported.
    pve->AddPveGameData(DT::Combo, 1);
    d = pve->GetPveDatas();
    EXPECT_EQ(d->combo, 0);
    EXPECT_EQ(d->health, 0);
    EXPECT_EQ(d->killMonsters.size(), 1u);
    engine->isEnd = false;

    // The kills go out in the order the monsters first fell, not by their IDs.
    pve->RefreshTotalDeathMonster(2001, 1);
    // 3001 already has 2 kills, so this makes 3 and it keeps its first place, ahead of the smaller
    // IDs that fell later.
    pve->RefreshTotalDeathMonster(3001, 1);
    pve->RefreshTotalDeathMonster(2500, 1);
    std::vector<std::pair<uint32_t, uint16_t>> kills;
    const auto report = pve->GetPveDatas();
    for (const auto& k : report->killMonsters) kills.emplace_back(k->monsterId, k->num);
    EXPECT_EQ(kills, (std::vector<std::pair<uint32_t, uint16_t>>{{3001, 3}, {2001, 1}, {2500, 1}}));

    // "AUTOBATTLE": read at each start (default on), written back as 1 or 0.
    auto& store = engine::KeyValueStore::Shared();
    // The store is shared by the whole process, so a value left by an earlier run has to go before
    // the default can be tested.
    store.DeleteKey(Module_PVE::AUTO_BATTLE);
    pve->OnPVEStart(11, PVEReOpenPanel::ChasePanel, false);
    EXPECT_TRUE(pve->recordAutoBattle);
    pve->recordAutoBattle = false;
    pve->SaveLocalAutoBattleRecord();
    // The fallback of 9 makes sure that the 0 was really stored and does not just stand for an
    // absent key.
    EXPECT_EQ(store.GetInt(Module_PVE::AUTO_BATTLE, 9), 0);
    pve->OnPVEStart(11, PVEReOpenPanel::ChasePanel, false);
    EXPECT_FALSE(pve->recordAutoBattle);
    store.DeleteKey(Module_PVE::AUTO_BATTLE);

    // The automatic battle state depends on a running PVE level, so a bare level with just that
    // type is made the current one.
    auto stageLevel = std::make_shared<level::Level>();  // the stage's level is running
    auto stageInfo = std::make_shared<level::LevelInfo>();
    stageInfo->type = level::LevelInfo::LevelType::PVE;
    stageLevel->levelInfo(stageInfo);
    level::Level::current = stageLevel;
    // A star value of 7 has all three bits set, which meets the ThreeStars condition of stage 11.
    CampaignTask(1, 7);  // the last started task has its three stars
    EXPECT_EQ(pve->GetAutoBattleState(), EnumPVEAutoBattleState::Enable);
    // The same stage started from the pet panel does not take the campaign's stars, so the
    // condition is not met.
    pve->OnPVEStart(11, PVEReOpenPanel::PetPanel, false);
    EXPECT_EQ(pve->GetAutoBattleState(), EnumPVEAutoBattleState::EnableNotThreeStars);
    pve->OnScRoleStartBordland(12, 0);
    EXPECT_EQ(pve->GetAutoBattleState(), EnumPVEAutoBattleState::EnableNotStageClear);
    // The current level is a static pointer. Clearing it tests the case of no level and also keeps
    // this one from reaching later tests.
    level::Level::current.reset();
    EXPECT_EQ(pve->GetAutoBattleState(), EnumPVEAutoBattleState::Disable);

    // A transport holds the stage messages back.
    pve->DispathTransportSceneToUI(true);
    // The flag follows the argument, while readiness to show messages is its opposite: false
    // during the transport and true once it is over.
    EXPECT_TRUE(pve->duringTranspostScene);
    EXPECT_FALSE(engine->readyToShowMsgLogic);
    pve->DispathTransportSceneToUI(false);
    EXPECT_TRUE(engine->readyToShowMsgLogic);
}

}  // namespace

namespace {

// A data reset or a new login destroys the stage modules and creates them again from their pools: nothing of the
// last stage may come back with them.
TEST_F(PveStageModuleTest, ModulesCreatedAgainFromTheirPoolsKeepNothingOfTheLastStage) {
    // Everything up to the destruction puts a value other than the default into the modules, so
    // that anything carried over would show in the checks at the end.
    pve->OnPVEStart(11, PVEReOpenPanel::UnionBoss, true);
    pve->RefreshTotalDeathMonster(3001, 2);
    pve->SetPveGameData(DT::Combo, 9);
    pve->bossRewards.push_back(net::PacketObject::Create<net::PItem2>());
    pve->assistMemberInfo = net::PacketObject::Create<net::PAssistMemberInfo>();
    pve->SendPVEState(PVEOverState::Success);
    engine->pauseEvent(true);
    engine->readyToShowMsgLogic = true;
    engine->AddRandomInfoCondition(4, 2);
    // Without this check the empty list at the end would prove nothing.
    ASSERT_FALSE(engine->cacheConditions().empty());

    pve->Destroy();
    engine->Destroy();
    home->Destroy();
    // The new modules are stored in the same members, so the checks below and TearDown work on
    // them and not on the destroyed ones.
    pve = core::Module::Create<Module_PVE>("module_pve");
    pve->Initialize();
    home = core::Module::Create<home::Module_Home>("module_home");
    home->Initialize();
    engine = core::Module::Create<Module_PVEEvent>("module_pveEvent");
    engine->Initialize();

    EXPECT_EQ(pve->reopenPanelType(), PVEReOpenPanel::None);
    EXPECT_EQ(pve->stageId(), 0);
    EXPECT_FALSE(pve->isTeamMode);
    EXPECT_FALSE(pve->isSendWin);
    EXPECT_EQ(pve->lastSendState, PVEOverState::None);
    EXPECT_TRUE(pve->totalMonsterDeathDic.empty());
    EXPECT_TRUE(pve->bossRewards.empty());
    EXPECT_FALSE(pve->assistMemberInfo);
    EXPECT_EQ(pve->GetPveGameData(DT::Combo), 0);
    // The union boss start had set a home action, so 0 shows that this was cleared as well.
    EXPECT_EQ(pve->nextHomeAction(), 0);
    EXPECT_FALSE(engine->pauseEvent());
    EXPECT_FALSE(engine->pauseCountDown);
    EXPECT_FALSE(engine->readyToShowMsgLogic);
    EXPECT_TRUE(engine->cacheConditions().empty());
}

}  // namespace

namespace {

// The stage's vocation, its toasts' overlay and the settings window's view of the stage come from the composed
// client's own modules.
TEST_F(PveStageModuleTest, TheComposedClientAnswersForTheRoleAndTheStage) {
    // Without a player module the service returns an empty optional, which callers can tell apart
    // from a real value.
    EXPECT_FALSE(PveLevelServices::playerProto()) << "no role yet";
    auto player = core::Module::Create<player::Module_Player>("module_player");
    player->Initialize();
    auto role = net::PacketObject::Create<net::ScRoleInfo>();
    role->role = net::PacketObject::Create<net::PRoleInfo>();
    role->role->roleProto = 2;
    // The handler is called directly with a role of prototype 2, so no login or connection is
    // needed.
    player->_Packet_999(*role);
    EXPECT_EQ(PveLevelServices::playerProto(), std::optional<int32_t>(2));
    player->Destroy();

    using Services = settings::Window_Settings::Services;
    pve->OnPVEStart(12, PVEReOpenPanel::ChasePanel, false);
    pve->SetPveGameData(DT::Health, 0.25);
    EXPECT_EQ(Services::pveStageId(), 12);
    // The settings window sees the stored percent: 0.25 is kept as 25.
    EXPECT_EQ(Services::stageStatistic(static_cast<int32_t>(DT::Health)), 25.0f);
    EXPECT_EQ(Services::stageStatistic(9), 0.0f) << "no such statistic";
    EXPECT_FALSE(Services::campaignStage()) << "not in a stage level";
    EXPECT_FALSE(Services::pvpLevel());
}

}  // namespace

namespace {

// A listening socket on 127.0.0.1 with an ephemeral port: the kernel completes the game session's connect.
struct Listener {
    // The members are initialised in the order of their declaration, so the socket exists before
    // the constructor body uses it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Listener() {
        // The zeroed address leaves the port at 0, which lets the system choose a free one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // The checks run from left to right and stop at the first failure, which leaves port at 0
        // for the test to notice. getsockname comes last because the chosen port is known only
        // after bind.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        // The address holds the port in network byte order, so it is converted before use.
        port = ntohs(a.sin_port);
    }
    ~Listener() {
        if (fd >= 0) ::close(fd);
    }
};

// A team room on the game server's address has no socket of its own: the stage starts when the game connection
// can send for it, and is refused while that connection is down.
TEST_F(PveStageModuleTest, ATeamStageStartsOnARoomSharingTheGameConnection) {
    Listener server;
    ASSERT_NE(server.port, 0);
    auto session = core::Module::Create<net::Session>("session");
    // This only tells the session where the server is; it stays unconnected until Connect is
    // called further down.
    session->UpdateServer("127.0.0.1", server.port);
    auto team = core::Module::Create<level::battle::Module_Team>("module_team");
    team->Initialize();
    team->stage = 12;
    net::PRoomInfo room;
    // Host and port equal the session's, and this match is what makes the team module use the game
    // session instead of opening a socket.
    room.host = "127.0.0.1";
    room.port = static_cast<uint16_t>(server.port);
    team->Connect(&room);
    ASSERT_TRUE(team->useGameSession());
    net::ScTeamStartLoading start;
    auto leader = std::make_shared<net::PTeamMemberInfo>();
    leader->teamLeader = 1;
    // The leader's first-entry flag is what sets isFirstEnterStage once the stage starts.
    leader->isFirst = 1;
    start.members.push_back(leader);

    log.lines.clear();
    // The first attempt must change nothing: it is logged, and no level load is asked for.
    pve->StartTeamLevel(start);
    EXPECT_TRUE(LoggedIn(log.lines, "We are not in team mode")) << "the game connection is down";
    EXPECT_TRUE(calls.empty());

    session->Connect(nullptr);
    // The connect finishes only while the objects are being updated, so the clock and the update
    // are driven here, for 10 seconds at most.
    ASSERT_TRUE(StepUntil([&] { return session->connected(); },
                          [] {
                              engine::Clock::Current().Advance(0.02f);
                              core::ObjectManager::RootUpdate(0.02f);
                          },
                          std::chrono::seconds(10)));
    EXPECT_FALSE(team->connected()) << "no connection of its own";
    // The same start message is now accepted, with the game connection as the only thing that
    // changed.
    pve->StartTeamLevel(start);
    EXPECT_TRUE(pve->isTeamMode);
    EXPECT_EQ(pve->stageId(), 12);
    EXPECT_TRUE(pve->isFirstEnterStage) << "the leader's first entry";
    EXPECT_EQ(calls, (std::vector<std::string>{"load 302"}));
    EXPECT_EQ(HomeAction(), home::HomeIcons::Attack) << "an awakening room reopens its chase panel";
    // The team module uses the session's connection, so it is destroyed before the session.
    team->Destroy();
    session->Destroy();
}

}  // namespace
