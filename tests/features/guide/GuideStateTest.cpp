// The guide's rules without windows: the records' queries, the conditions' comparison, the cache, the guide table,
// triggering, finishing, loading with its lock, the condition sources, the reconnect resume and story prediction.
#include <gtest/gtest.h>

#include "GuideFixture.h"
#include "core/DelayEvents.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/GuideConditions.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group17_Daily.h"
#include "net/messages/Group21_Guide.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "level/battle/Module_PVP.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "level/Level.h"
#include "boot/config/ConfigManager.h"

namespace guidetest {
namespace {

using guide::BaseGuideCondition;

TEST(GuideConditions, CompareKindListsAndStringsAndLevelsAtLeast) {
    using guide::OpenWindowCondition;
    using guide::PlayerLevelContition;
    const BaseGuideCondition five(CT::GuideEnd, std::vector<int32_t>{5});
    const BaseGuideCondition fiveZero(CT::GuideEnd, std::vector<int32_t>{5, 0});
    struct Case {
        const char* what;
        std::shared_ptr<BaseGuideCondition> reported;
        BaseGuideCondition key;
        bool same;
    };
    const std::vector<Case> cases = {
        {"[5] vs [5, 0]", std::make_shared<BaseGuideCondition>(five), fiveZero, false},
        {"equal lists", std::make_shared<BaseGuideCondition>(five), five, true},
        {"absent list vs empty", std::make_shared<BaseGuideCondition>(*Cond(CT::SpecialTweenEnd)),
         BaseGuideCondition(CT::SpecialTweenEnd, std::vector<int32_t>{}), true},
        {"other kind", std::make_shared<BaseGuideCondition>(five),
         BaseGuideCondition(CT::StoryEnd, std::vector<int32_t>{5}), false},
        {"window case", std::make_shared<OpenWindowCondition>("window_home"),
         BaseGuideCondition(*Cond(CT::OpenWindow, {}, "Window_Home")), false},
        {"level 20 vs 20", std::make_shared<PlayerLevelContition>(20), BaseGuideCondition(*Cond(CT::PlayerLevel, {20})),
         true},
        {"level 20 vs 1", std::make_shared<PlayerLevelContition>(20), BaseGuideCondition(*Cond(CT::PlayerLevel, {1})),
         true},
        {"level 20 vs 21", std::make_shared<PlayerLevelContition>(20), BaseGuideCondition(*Cond(CT::PlayerLevel, {21})),
         false},
        {"level vs other kind", std::make_shared<PlayerLevelContition>(20),
         BaseGuideCondition(CT::GuideEnd, std::vector<int32_t>{1}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reported->IsSameCondition(c.key), c.same) << c.what;

    BaseGuideCondition one(CT::GuideEnd, std::vector<int32_t>{4});
    EXPECT_EQ(one.GetIntParames(1), 0);
    BaseGuideCondition two(CT::TaskFinish, std::vector<int32_t>{1, 2});
    two.SetIntParames(3, 9);
    EXPECT_EQ(two.intParames, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(guide::TaskFinishCondition(12, true).ToString(),
              "condition type is TaskFinish,task is 12, finish is True");
}

TEST(GuideRecords, QueriesReadAbsentListsAsEmpty) {
    auto g = Guide(1, {}, {Step(EnumGuideType::Dialog), Step(EnumGuideType::Interlude)});
    EXPECT_EQ(g->GetAllGuideItem(), 0);
    EXPECT_EQ(g->GetGuideItem(2), nullptr);
    EXPECT_EQ(g->GetGuideItem(-1), nullptr);
    EXPECT_EQ(g->GetDefalutGuideItem(false)->type, EnumGuideType::Interlude);
    g->guideItems->push_back(Step(EnumGuideType::TipGuide));
    EXPECT_EQ(g->GetAllGuideItem(), 2);

    auto s = HotStep(EnumGuideType::NormalGuide, "w", {"a", "b", ""});
    EXPECT_EQ(s->defalutHotArea(), "b");
    EXPECT_EQ(HotStep(EnumGuideType::NormalGuide, "w", {"", ""})->defalutHotArea(), "");
    EXPECT_EQ(Step()->defalutHotArea(), "");
    s->hotAreaData->protoArea = std::vector<std::string>{"p1", "p2"};
    EXPECT_EQ(s->GetProtoArea(0), "");
    EXPECT_EQ(s->GetProtoArea(2), "p2");
    s->hotAreaData->restrainParames = std::vector<int32_t>{7, 8};
    EXPECT_EQ(s->hotAreaData->GetProtoCheckId(), 7);
    EXPECT_EQ(s->hotAreaData->GetProtoCheckId(2), 8);
    EXPECT_EQ(s->hotAreaData->GetProtoCheckId(3), 0);
    s->successCondition = std::make_shared<GuideInfo::GuideSuccessCondition>();
    s->successCondition->intParams = std::vector<int32_t>{1, 2};
    EXPECT_FALSE(s->hasCondition());
}

TEST_F(GuideTest, TheCacheKeepsOneFactOfASingleKindAndEveryGuideEnd) {
    LoadTables({});
    guide->_AddContidion(std::make_shared<guide::PlayerLevelContition>(3), false);
    guide->_AddContidion(std::make_shared<guide::PlayerLevelContition>(4), false);
    guide->_AddContidion(std::make_shared<guide::GuideEndContition>(1), false);
    guide->_AddContidion(std::make_shared<guide::GuideEndContition>(2), false);
    ASSERT_EQ(guide->cacheConditions().size(), 3u);
    EXPECT_EQ(guide->cacheConditions()[0]->GetIntParames(0), 4);
}

TEST_F(GuideTest, MarksNotifyOnceAndMatchRuneDataOnlyWhenAllThreeAgree) {
    auto cell = engine::GameObject::Create("cell");
    auto mark = cell->AddComponent<guide::BaseRestrain>();
    int calls = 0, dispatched = 0;
    mark->onCheckGuideDisable = [&](guide::BaseRestrain& r) {
        EXPECT_EQ(&r, mark.get());
        ++calls;
    };
    guide->AddEventListener(Module_Guide::EventCheckGuideEnable,
                            core::Handler::Bind(this, &dispatched, [&] { ++dispatched; }));
    mark->restrainId(5);
    mark->restrainId(5);
    mark->restrainId(6);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dispatched, 2);

    guide::BaseRestrain::SetRestrainData(cell, 9, 3, 5);
    // Any one of id, level or star used to match: the guide pointed at the wrong cell.
    EXPECT_FALSE(mark->SameData(std::vector<int32_t>{7, 3, 2}));
    EXPECT_TRUE(mark->SameData(std::vector<int32_t>{9, 3, 5}));
    EXPECT_FALSE(mark->SameData(std::vector<int32_t>{}));
    EXPECT_FALSE(mark->SameData(std::nullopt));
    guide::BaseRestrain::SetRestrainData(cell, 8, 0, 0);
    EXPECT_FALSE(mark->SameData(std::vector<int32_t>{9}));
    EXPECT_TRUE(mark->SameData(std::vector<int32_t>{8}));
    guide::BaseRestrain::SetRestrainData(nullptr, 1, 0, 0);
    EXPECT_TRUE(Logged("set restrain data is wrong,gameObject is null"));
}

TEST_F(GuideTest, TheTableHoldsValidGuidesWithConditionsInIdOrderOnce) {
    LoadTables({Guide(30, {Cond(CT::SpecialTweenEnd)}), Guide(20, {}), Guide(10, {Cond(CT::EnterTrain)}),
                Guide(11, {Cond(CT::EnterTrain)})});
    Finished({11});
    EXPECT_EQ(TableIds(), (std::vector<int32_t>{10, 30}));
    // A second answer in one entry rebuilds the table instead of doubling it.
    Finished({11});
    EXPECT_EQ(TableIds(), (std::vector<int32_t>{10, 30}));
    EXPECT_FALSE(guide->IsValidGuide(nullptr));
}

TEST_F(GuideTest, IsValidGuideIsFalseForANullRecordWithNothingFinished) {
    LoadTables({});
    ASSERT_TRUE(guide->overGuideIds().empty());
    EXPECT_FALSE(guide->IsValidGuide(nullptr));
}

TEST_F(GuideTest, TheLowestIdTriggersAndARunningGuideBlocksUnlessItsStepIsBreakable) {
    auto breakable = Step();
    breakable->isBreak = 1;
    LoadTables({Guide(5, {Cond(CT::EnterTrain)}, {Step(EnumGuideType::Dialog)}),
                Guide(3, {Cond(CT::EnterTrain)}, {breakable}), Guide(8, {Cond(CT::SpecialTweenEnd)}),
                Guide(9, {Cond(CT::DailyFinish)})});
    LoadLevel("level_test", "map_test");
    Finished({10});
    Module_Guide::AddCondition(std::make_shared<guide::EnterTrainCondition>(), true);
    ASSERT_TRUE(Until([&] { return guide->currentGuideItem() != nullptr; }));
    EXPECT_EQ(Running(), 3);
    // On a breakable step another guide may start and replaces the running one.
    Module_Guide::AddSpecialTweenEndCondition();
    EXPECT_EQ(Running(), 8);
    ASSERT_TRUE(Until([&] { return guide->currentGuideItem() != nullptr; }));
    Module_Guide::AddCondition(std::make_shared<guide::DailyFinishCondition>(), true);
    EXPECT_EQ(Running(), 8);
    events.clear();
    guide->UpdateStep();  // guide 8 ends: the daily report held back meanwhile now starts guide 9
    EXPECT_TRUE(Raised(Module_Guide::EventGuideOver));
    EXPECT_TRUE(guide->HasFinishGuide(8));
    EXPECT_EQ(Running(), 9);
}

TEST_F(GuideTest, RepeatableGuidesAreTiedToTheirMutexGuide) {
    auto repeat = [](int32_t id, int32_t mutex) {
        auto g = Guide(id, {Cond(CT::EnterTrain)});
        g->repeat = 1;
        g->mutexId = mutex;
        return g;
    };
    LoadTables({repeat(40, 50), Guide(50, {Cond(CT::PlayerLevel, {10}), Cond(CT::SpecialTweenEnd)}), repeat(41, 60),
                Guide(60, {Cond(CT::DailyFinish)})});
    Role(12);
    Finished({10, 60});
    // 41's mutex guide is finished: not loaded. 40 is offered only below level 10.
    EXPECT_EQ(TableIds(), (std::vector<int32_t>{40, 50}));
    EXPECT_FALSE(guide->CheckMutexGuideLevel(*guide->tableGuides()[0]));
    Role(9);
    EXPECT_TRUE(guide->CheckMutexGuideLevel(*guide->tableGuides()[0]));
    // Triggering the non-repeatable 50 drops the repeatable 40 that names it.
    Role(12);
    LoadLevel("level_test", "map_test");
    Module_Guide::AddSpecialTweenEndCondition();
    EXPECT_EQ(Running(), 50);
    EXPECT_TRUE(TableIds().empty());
}

TEST_F(GuideTest, ACheckWithoutAMatchTellsTheGlobalWindowToDropItsStoryMask) {
    LoadTables({Guide(5, {Cond(CT::DailyFinish)})});
    Finished({10});
    events.clear();
    Module_Guide::CheckTriggerGuide();
    EXPECT_EQ(Count(Module_Guide::EventTriggerDifferentGuideStory), 1);
}

TEST_F(GuideTest, ANewPlayerIsSentToTheTutorialStageAndTriggersNothing) {
    LoadTables({Guide(5, {Cond(CT::PlayerLevel, {1})})});
    Role(3);
    Finished({});
    EXPECT_TRUE(Logged("pve stage start! stage = 1") || Logged("Stage [1] cannot start"));
    EXPECT_EQ(Running(), 0);
    EXPECT_FALSE(global::Module_Global::isLocked());
}

// A role created in this run is sent to the tutorial stage by the story before the guide's answer comes: the
// answer does not start the stage a second time while it loads or plays, but does once the role has left it.
TEST_F(GuideTest, ATutorialStageAlreadyUnderwayIsNotStartedAgain) {
    LoadTables({Guide(5, {Cond(CT::PlayerLevel, {1})})});
    Role(3);
    auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(pve);
    pve->currrentStage = boot::ConfigManager::Get<stage::StageInfo>(1);
    ASSERT_TRUE(pve->currrentStage);
    pve->reopenPanelType(stage::PVEReOpenPanel::None);
    struct Loading {
        Loading() { level::Level::loading = true; }
        ~Loading() { level::Level::loading = false; }
    };
    {
        Loading loading;
        Finished({});
    }
    EXPECT_TRUE(Logged("the tutorial stage is already underway; it is not started again"));
    EXPECT_FALSE(Logged("pve stage start! stage = 1"));
    pve->reopenPanelType(stage::PVEReOpenPanel::ChasePanel);
    EXPECT_FALSE(Module_Guide::TutorialStageUnderway(*pve)) << "a campaign start is another stage";
    pve->reopenPanelType(stage::PVEReOpenPanel::None);
    EXPECT_FALSE(Module_Guide::TutorialStageUnderway(*pve)) << "no level loading or in force for it";
}

TEST_F(GuideTest, ALoadWithTheTutorialDoneTriggersItsGuide) {
    LoadTables({Guide(5, {Cond(CT::DefalutOperateGuideEnd), Cond(CT::GuideEnd, {10}), Cond(CT::PlayerLevel, {2})})});
    LoadLevel("level_test", "map_test");
    Role(3);
    Finished({10});
    EXPECT_EQ(Running(), 5);
}

TEST_F(GuideTest, ALoadLocksTheUiForFiveSecondsWhileTheServerSourcesAreOut) {
    LoadTables({Guide(5, {Cond(CT::DailyFinish)})});
    Finished({10});
    EXPECT_TRUE(global::Module_Global::isLocked());
    Frames(96);  // 4.8 s
    EXPECT_TRUE(global::Module_Global::isLocked());
    Frames(6);
    EXPECT_FALSE(global::Module_Global::isLocked());
}

// The guide used to release its lock at a lower priority than it took it (the UI stayed locked) and to stay
// current without a step (no later guide could start).
TEST_F(GuideTest, AGuideWhoseAssetsFailFreesTheUiAndLaterGuides) {
    LoadTables({Guide(5, {Cond(CT::EnterTrain)}), Guide(6, {Cond(CT::SpecialTweenEnd)})});
    Finished({10});
    Frames(110);                                                                       // the load lock is gone
    Module_Guide::AddCondition(std::make_shared<guide::EnterTrainCondition>(), true);  // no level: assets fail
    EXPECT_FALSE(global::Module_Global::isLocked());
    EXPECT_EQ(Running(), 0);
    Module_Guide::AddSpecialTweenEndCondition();
    EXPECT_TRUE(Logged("------load guide info id = 6"));
}

// A guide shown while a level loads used to prepare its assets on the level being left: that level's end
// dropped the preparation unanswered and the UI stayed locked. The level that comes prepares them.
TEST_F(GuideTest, AGuideShownWhileALevelLoadsGetsItsAssetsFromTheLevelThatComes) {
    LoadTables({Guide(5, {Cond(CT::SpecialTweenEnd)})});
    LoadLevel("level_a", "map_a");
    Finished({10});
    Frames(110);  // the load lock is gone
    WriteBundle("map_b",
                "<asset name=\"map_b\" kind=\"template\"><node name=\"map_b\"><node name=\"sceneRoot\"><node "
                "name=\"startPos\"/></node></node></asset>");
    level::Level::LoadAsync("level_b", "map_b", &core::LogicClassOf<level::Level>(), "",
                            std::make_shared<level::LevelInfo>());
    ASSERT_TRUE(level::Level::loading);
    Module_Guide::AddSpecialTweenEndCondition();
    EXPECT_EQ(Running(), 5);
    ASSERT_TRUE(Until([] { return !level::Level::loading; }));
    EXPECT_TRUE(Until([&] { return guide->currentGuideItem() != nullptr; })) << "its first step shows";
    EXPECT_FALSE(global::Module_Global::isLocked());
}

// A new role's first entry ends with guide 1's panel still loading when the client quits at once: the quit's
// teardown used to be reported as assets that could not be loaded.
TEST_F(GuideTest, AQuitDuringAGuidesLoadIsNoFailureOfItsAssets) {
    LoadTables({Guide(5, {Cond(CT::SpecialTweenEnd)})});
    LoadLevel("level_a", "map_a");
    Finished({10});
    Frames(110);  // the load lock is gone
    Module_Guide::AddSpecialTweenEndCondition();
    ASSERT_TRUE(guide->loadingGuide());
    eng.SendApplicationQuit();
    level::Level::current->Destroy();  // the quit's teardown drops the load unanswered
    Frames(1);
    EXPECT_FALSE(guide->loadingGuide());
    EXPECT_FALSE(global::Module_Global::isLocked());
    EXPECT_FALSE(Logged("its assets could not be loaded"));
    EXPECT_FALSE(Logged("its assets' load ended without an answer"));
}

TEST_F(GuideTest, TheSixthServerSourceReleasesTheLoadLockOnce) {
    LoadTables({});
    Role(3);  // player source
    Finished({10});
    EXPECT_TRUE(global::Module_Global::isLocked());
    auto maze = net::PacketObject::Create<net::ScMazeOpenTime>();
    maze->mazeStep = 2;  // ready: the source counts, no condition
    guide->_Packet(*maze);
    EXPECT_TRUE(std::none_of(guide->cacheConditions().begin(), guide->cacheConditions().end(),
                             [](const auto& c) { return c->type == CT::OpenLabyrinth; }));
    guide->_Packet(*net::PacketObject::Create<net::ScNmlOpenTime>());
    auto daily = net::PacketObject::Create<net::ScDailyTaskInfo>();
    for (uint8_t state : {1, 1, 0}) {
        auto d = net::PacketObject::Create<net::PDailyInfo>();
        d->state = state;
        daily->infoList.push_back(d);
    }
    guide->_Packet(*daily);
    EXPECT_EQ(std::count_if(guide->cacheConditions().begin(), guide->cacheConditions().end(),
                            [](const auto& c) { return c->type == CT::DailyFinish; }),
              1);
    EXPECT_TRUE(global::Module_Global::isLocked());
    auto chase = net::PacketObject::Create<net::ScChaseInfo>();
    guide->_Packet(*chase);
    EXPECT_EQ(guide->recvServerCondition(), Module_Guide::AllServerConditions);
    EXPECT_FALSE(global::Module_Global::isLocked());
    Frames(110);  // the cancelled release does not come back
    EXPECT_FALSE(global::Module_Global::isLocked());
}

TEST_F(GuideTest, ChaseMessagesRebuildTheTaskConditions) {
    LoadTables({});
    Finished({10});
    guide->_AddContidion(std::make_shared<guide::TaskFinishCondition>(99, false), false);
    auto chase = net::PacketObject::Create<net::ScChaseInfo>();
    for (uint16_t id : {1, 2, 3}) {
        auto t = net::PacketObject::Create<net::PChaseTask>();
        t->taskId = id;
        t->state = id == 2 ? 2 : 1;
        t->times = id == 3 ? 1 : 0;
        chase->chaseList.push_back(t);
    }
    guide->_Packet(*chase);
    const auto count = [&](CT type) {
        return std::count_if(guide->cacheConditions().begin(), guide->cacheConditions().end(),
                             [type](const auto& c) { return c->type == type; });
    };
    EXPECT_EQ(count(CT::TaskFinish), 3);
    EXPECT_EQ(count(CT::TaskChanllenge), 3);
    EXPECT_TRUE(guide->HasSameConditionInCache(*std::make_shared<guide::TaskFinishCondition>(2, true)));
    EXPECT_TRUE(guide->HasSameConditionInCache(*std::make_shared<guide::TaskChanllengeCondition>(3, true)));
    auto change = net::PacketObject::Create<net::ScChaseStateChange>();
    change->taskId = 7;
    change->state = 2;
    guide->_Packet(*change);
    EXPECT_EQ(count(CT::TaskFinish), 4);
    change->taskId = 1;
    guide->_Packet(*change);
    EXPECT_EQ(count(CT::TaskFinish), 4);
    EXPECT_TRUE(guide->HasSameConditionInCache(*std::make_shared<guide::TaskFinishCondition>(1, true)));
}

TEST_F(GuideTest, TheRoleAndTheHomeReportTheirFacts) {
    LoadTables({});
    Finished({10});
    Role(3, 2);
    EXPECT_TRUE(guide->HasSameConditionInCache(guide::PVPChanllengeCondition(true)));
    EXPECT_TRUE(guide->HasSameConditionInCache(guide::PlayerLevelContition(3)));
    auto home = home::Module_Home::instance();
    ASSERT_TRUE(home);
    home->nextAction = home::HomeIcons::Unused;
    guide->AddWindowHomeEvent(2);
    EXPECT_TRUE(guide->HasSameConditionInCache(guide::OpenWindowCondition("home_dungeon")));
    home->nextAction = home::HomeIcons::Attack;  // not a panel the home reports after
    guide->AddWindowHomeEvent(1);
    EXPECT_FALSE(guide->HasSameConditionInCache(guide::OpenWindowCondition("home_fight")));
}

TEST_F(GuideTest, SubWindowNamesMapBothWays) {
    EXPECT_EQ(Module_Guide::GetSubwindowTypeForWindowChase("chase_easy"), 1);
    EXPECT_EQ(Module_Guide::GetSubwindowTypeForWindowChase("chase_none"), 6);
    EXPECT_TRUE(Module_Guide::IsOpenWindowChase("chase_main"));
    EXPECT_EQ(Module_Guide::GetSubwindowTypeForWindowHome("home_shop"), 3);
    EXPECT_EQ(Module_Guide::GetNextActionSubWindow(14), 1);
    EXPECT_EQ(Module_Guide::GetNextActionSubWindowName(5), "");
}

TEST_F(GuideTest, AWindowThatWillStartADialogIsPredicted) {
    LoadTables({Guide(5, {Cond(CT::OpenWindow, {}, "window_alert")}, {Step(EnumGuideType::Dialog)}),
                Guide(6, {Cond(CT::OpenWindow, {}, "window_bag")}, {Step(EnumGuideType::Dialog)}),
                Guide(7, {Cond(CT::OpenWindow, {}, "window_mail")})});
    Finished({10});
    EXPECT_TRUE(guide->CheckWillTriggerStory("window_bag"));
    EXPECT_EQ(guide->willLoadGuideID(), 6);
    EXPECT_FALSE(guide->CheckWillTriggerStory("window_mail"));
    EXPECT_FALSE(guide->CheckWillTriggerStory("window_alert"));  // never predicts
    EXPECT_FALSE(guide->CheckWillTriggerStory(""));
}

// When the guide answer is the last server source, the resume looks at the guides it loaded and the lock is not
// left on for five seconds.
TEST_F(GuideTest, TheGuideAnswerArrivingLastResumesFromTheLoadedGuides) {
    EXPECT_FALSE(guide->resumePending());
    guide->OnEnterGame();  // asks for the guides: the resume is pending until the last source is in
    LoadTables({Guide(5, {Cond(CT::OpenWindow, {}, "window_alert"), Cond(CT::GuideEnd, {10})})});
    OtherServerSources();
    EXPECT_TRUE(guide->resumePending());
    Finished({10});
    EXPECT_TRUE(Logged("success reconnection guide with id 5"));
    EXPECT_FALSE(guide->resumePending());
    Frames(10);  // the reopened window is up; no load lock is left
    EXPECT_FALSE(global::Module_Global::isLocked());
    // The resume ran once in this entry.
    lines.clear();
    guide->CheckReconnection();
    EXPECT_FALSE(Logged("success reconnection guide"));
}

TEST_F(GuideTest, TheResumeReopensTheWindowOfTheInterruptedGuide) {
    struct Case {
        const char* window;
        const char* opened;
    };
    for (const auto& c : std::vector<Case>{{"home_main", "window_home"}, {"window_pvp", "window_pvp"}}) {
        guide->OnWillEnterGame();  // a new entry: the resume runs once in each
        LoadTables({Guide(5, {Cond(CT::OpenWindow, {}, c.window), Cond(CT::GuideEnd, {10})})});
        OtherServerSources();
        Finished({10});
        EXPECT_TRUE(Until([&] { return ui::Window::GetOpenedWindow(c.opened) != nullptr; })) << c.window;
        EXPECT_EQ(home::Module_Home::instance()->nextAction, home::HomeIcons::Unused);
    }
    EXPECT_EQ(level::battle::Module_PVP::instance()->opType, level::battle::OpenWhichPvP::FreePvP);
}

// A new role's last server source may come in its tutorial stage, after the stage's own guide ended: the resume
// waits for the home's window instead of opening the home over the stage.
TEST_F(GuideTest, TheResumeWaitsForTheHomeWhenTheLastSourceComesInAStage) {
    guide->OnEnterGame();
    LoadTables({Guide(5, {Cond(CT::OpenWindow, {}, "home_main"), Cond(CT::GuideEnd, {10})})});
    auto info = std::make_shared<level::LevelInfo>();
    info->type = level::LevelInfo::LevelType::PVE;
    auto stage = core::LogicObject::_Create<level::Level>("level_tutorial");
    stage->levelInfo(info);
    level::Level::current = stage;
    OtherServerSources();
    Finished({10});
    Frames(5);
    EXPECT_FALSE(Logged("success reconnection guide"));
    EXPECT_EQ(ui::Window::GetOpenedWindow("window_home"), nullptr) << "no home over the stage";
    EXPECT_TRUE(guide->resumePending());

    level::Level::current.reset();  // home: its window is up
    home::Window_Home::Services::resumeGuide();
    EXPECT_TRUE(Logged("success reconnection guide with id 5"));
    EXPECT_TRUE(Until([] { return ui::Window::GetOpenedWindow("window_home") != nullptr; }));
    EXPECT_FALSE(guide->resumePending());
}

TEST_F(GuideTest, AFinishedGuideIsReportedOnce) {
    nettest::ScriptedServer server;
    auto session = net::Session::instance();
    ASSERT_TRUE(session);
    session->Connect(server.host(), server.port(), [](net::Session&) {});
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Until([&] { return session->connected(); }));
    LoadTables({});
    guide->AddFinishGuide(4);
    guide->AddFinishGuide(4);
    int finishes = 0;
    uint16_t id = 0;
    nettest::Bytes bytes;
    while (server.ReadFrame(id, bytes, std::chrono::milliseconds(300)))
        if (id == net::CsGuideFinish::kID) ++finishes;
    EXPECT_EQ(finishes, 1);
    session->Disconnect();
}

}  // namespace
}  // namespace guidetest
