// The campaign module on the composed client: the tasks' kinds, names, levels and pages from the server's lists,
// the navigation and unlock hints, a stage's start and the update after its run, fatigue prices, resets and
// sweeps, the star chests and the event and emergency stages.
#include <gtest/gtest.h>

#include <cmath>

#include "ChaseFixture.h"
#include "engine/time/Clock.h"
#include "features/home/Module_Home.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/team/Module_AwakeMatch.h"
#include "features/team/TeamWindows.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group23_Pet.h"
#include "ui/window/Window.h"
#include "features/items/Window_ItemTip.h"
#include "net/messages/Group25_Awake.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"

namespace chasetest {
namespace {

using chase::MoppingUpException;

// Kinds are read from rows of id, level and difficulty. Level 0 is an emergency stage, a level
// listed by an event row is an event stage, and the other listed levels go by difficulty: 1 hard,
// 2 nightmare, 0 or 3 story. Levels 7 and -1 fit none of these and give Count.
TEST_F(ChaseTest, KindsFollowTheLevelTheEventsAndTheRarity) {
    // An event row of level 0 does not make the level-0 row an event stage; level 50 is the event's.
    Load({{1, 0}, {2, 7}, {3, -1}, {4, 3, 3}, {5, 3, 1}, {6, 3, 2}, {7, 50}, {8, 3}}, {{1, 0, 3}, {2, 50, 3}});
    const std::vector<std::pair<int32_t, TaskType>> want = {{1, TaskType::Emergency}, {2, TaskType::Count},
                                                            {3, TaskType::Count},     {4, TaskType::Easy},
                                                            {5, TaskType::Difficult}, {6, TaskType::Nightmare},
                                                            {7, TaskType::Active},    {8, TaskType::Easy}};
    for (const auto& [id, kind] : want)
        EXPECT_EQ(chase->GetCurrentTaskType(boot::ConfigManager::Get<chase::TaskInfo>(id).get()), kind) << id;
}

TEST_F(ChaseTest, NamesCountWithinAKindAndLevelAndEmergencyLevelsComeFromTheDifficulty) {
    // The rows are loaded out of ID order on purpose. Within story level 1, task 5 comes before 9
    // by ID and so takes "1-1", although 9 was listed first. Hard task 20 has its own count and is
    // "1-1" as well, so a name is unique only within its kind.
    Load({{9, 1}, {5, 1}, {7, 2}, {20, 1, 1}, {30, 0, 0, 2, 10}, {31, 0, 0, 2, 12}, {32, 0, 0, 3, 20}});
    const auto& names = chase->allTasks_Name();
    EXPECT_EQ(names.at(5), "1-1");
    EXPECT_EQ(names.at(9), "1-2");
    EXPECT_EQ(names.at(7), "2-1");
    EXPECT_EQ(names.at(20), "1-1");
    EXPECT_EQ(chase->haveLvDic().at(TaskType::Easy), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(chase->haveLvDic().at(TaskType::Emergency), (std::vector<int32_t>{2, 3}));
    // Rows 30 and 31 share difficulty 2 with unlock levels 10 and 12, and 10 is the one kept. Both
    // are level 0 rows, so the emergency list of levels has to come from the difficulty field.
    EXPECT_EQ(chase->emerLockLv().at(2), 10);
    EXPECT_EQ(chase->emerLockLv().at(3), 20);
}

// Tasks are cut into pages of six by their place in the level's full row list, not by their place
// among the held ones. Building stops at the first page that holds no held task, so a later page
// with a held task cannot appear after a gap.
TEST_F(ChaseTest, PagesOfSixStopAtTheFirstPageWithoutAHeldTask) {
    // Twelve rows on each of levels 1 to 3, seven on level 4; the IDs of level L start at 100 L + 1.
    std::vector<Row> rows;
    for (int32_t level = 1; level <= 4; ++level)
        for (int32_t i = 1; i <= (level == 4 ? 7 : 12); ++i) rows.push_back({100 * level + i, level});
    Load(rows);
    std::vector<std::shared_ptr<net::PChaseTask>> held = {Task(101), Task(201), Task(207), Task(307)};
    for (int32_t i = 1; i <= 7; ++i) held.push_back(Task(400 + i));
    Info(held);
    // A level missing from the dictionary and a level with no pages both come out as an empty
    // list, so the check for level 3 accepts either form.
    const auto sizes = [this](int32_t level) {
        std::vector<std::size_t> out;
        const auto& map = chase->easyTasksToMaxDic();
        if (const auto it = map.find(level); it != map.end())
            for (const auto& page : it->second) out.push_back(page->current_Tasks.size());
        return out;
    };
    EXPECT_EQ(sizes(1), (std::vector<std::size_t>{6})) << "only the first held";
    EXPECT_EQ(sizes(2), (std::vector<std::size_t>{6, 6})) << "the first and the seventh held";
    EXPECT_EQ(sizes(3), (std::vector<std::size_t>{})) << "only the seventh held: page 0 holds none";
    // Seven rows make one full page and a second page with the single task 407. That last page is
    // listed because 407 is held, and its current_Index is counted from zero.
    EXPECT_EQ(sizes(4), (std::vector<std::size_t>{6, 1}));
    EXPECT_EQ(chase->easyTasksToMaxDic().at(4)[1]->current_Index, 1);
}

TEST_F(ChaseTest, IntakeSkipsUnknownTasksAndALaterListRefreshesHeldRecordsKeepingTheirStars) {
    // Row 1 is a hard task with three tries a day, given by the sixth field. Task 99 has no row,
    // so it must be reported in the log and left out while the rest of the same list is still
    // taken.
    Load({{1, 1, 1, 0, 0, 3}, {2, 2}});
    Info({Task(99), Task(1, 2, 4, 1, 5, 3, 0)});
    EXPECT_EQ(chase->allChaseTasks().size(), 1u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("server task_id = 99") != std::string::npos; }));
    EXPECT_EQ(chase->typeMaxLv().at(TaskType::Difficult), 1);
    // The next day's list: its tries are back, and it brings a new task; the stars held stay.
    Info({Task(1, 2, 1, 1, 5, 0, 0), Task(2, 1, 0, 2)});
    ASSERT_TRUE(Held(1) && Held(2));
    EXPECT_EQ(Held(1)->taskData->dailyOverTimes, 0);
    // Stars are bits, and a later list is merged into the held ones: 4 was held, the new list says
    // 1, and 4 | 1 = 5. Overwriting the record would lose the third star here.
    EXPECT_EQ(Held(1)->taskData->curStar, 5);
    // With dailyOverTimes back to 0 and no resets bought, the three tries of the row are available
    // again.
    EXPECT_EQ(Held(1)->canEnterTimes(), 3);
    EXPECT_EQ(chase->typeMaxLv().at(TaskType::Easy), 2);
}

TEST_F(ChaseTest, TriesLeftCountTheResetsBought) {
    Load({{1, 1, 1, 0, 0, 3}, {2, 1}});
    Info({Task(1, 1, 0, 1, 5, 5, 1), Task(2)});
    // A bought reset adds the row's full daily count once more: 3 tries plus 3 for one reset, less
    // 5 used, leaves 1.
    EXPECT_EQ(Held(1)->canEnterTimes(), 1);
    // Task 2 has no daily count in its row, and that reads as 0 tries left. Code that asks
    // canEnterTimes on a story task must not take the 0 as a spent limit.
    EXPECT_EQ(Held(2)->canEnterTimes(), 0);
}

// ---- navigation ----

TEST_F(ChaseTest, SelectingAKindDispatchesItsPagesOrItsEmergencyTask) {
    // Task 2 is an emergency row of difficulty 1, and the second argument of GetTargetChaseList is
    // matched against that difficulty for the emergency kind. Difficulty 3 has no held task, so
    // the event still goes out, with a null task.
    Load({{1, 1}, {2, 0, 0, 1}});
    Info({Task(1), Task(2, 1, 0, 0)});
    chase->GetTargetChaseList(TaskType::Emergency, 3);
    EXPECT_EQ(Param<ChaseTaskPtr>(Module_Chase::EventRefreshChaseTask, 2), nullptr);
    chase->GetTargetChaseList(TaskType::Emergency, 1);
    // The third event parameter changes type with the kind: a single task for Emergency, a page
    // list for the other kinds tried here. A listener has to look at the kind before it reads the
    // parameter.
    EXPECT_EQ(Param<ChaseTaskPtr>(Module_Chase::EventRefreshChaseTask, 2), Held(2));
    chase->GetTargetChaseList(TaskType::Awake, 120);
    EXPECT_TRUE(Param<chase::PageList>(Module_Chase::EventRefreshChaseTask, 2).empty());
    chase->GetTargetChaseList(TaskType::Easy, 1);
    EXPECT_EQ(Param<chase::PageList>(Module_Chase::EventRefreshChaseTask, 2).size(), 1u);
    EXPECT_EQ(chase->currentSelectType, TaskType::Easy);
    EXPECT_EQ(chase->currentClickLevel, 1);
    // Four selections give four dispatches, so the null and empty results are announced too and a
    // panel can clear itself.
    EXPECT_EQ(Count(Module_Chase::EventRefreshChaseTask), 4);
}

TEST_F(ChaseTest, AnUnlockedSpecialStoryTaskIsShownOnceWhenItsLevelIsSelected) {
    // The ninth field marks row 2 as a special story task. It arrives through the unlock message,
    // not the info list, and that arrival sets isFirstSpecailTask.
    Load({{1, 1}, {2, 1, 0, 0, 0, 0, {}, 0, 1}});
    Info({Task(1)});
    Deliver<net::ScChaseTaskUnlock>([](net::ScChaseTaskUnlock& m) { m.chaseList = {Task(2)}; });
    ASSERT_TRUE(Held(2));
    EXPECT_TRUE(chase->isFirstSpecailTask);
    chase->GetTargetChaseList(TaskType::Easy, 1);
    EXPECT_EQ(Param<ChaseTaskPtr>(Module_Chase::EventIsSpecial, 0), Held(2));
    // Showing the task clears the flag, which is why the second selection of the same level leaves
    // the EventIsSpecial count at 1.
    EXPECT_FALSE(chase->isFirstSpecailTask);
    chase->GetTargetChaseList(TaskType::Easy, 1);
    EXPECT_EQ(Count(Module_Chase::EventIsSpecial), 1);
}

// GetFirstMoreMax gives the first level to show as locked. Emergency kinds compare the player's
// level with each difficulty's unlock level, while story kinds go by the highest level reached.
TEST_F(ChaseTest, FirstLevelAboveTheReachedOne) {
    std::vector<Row> rows;
    for (int32_t level = 1; level <= 6; ++level) rows.push_back({level, level});
    rows.push_back({11, 0, 0, 1, 1});
    rows.push_back({12, 0, 0, 2, 20});
    rows.push_back({13, 0, 0, 3, 30});
    Load(rows);
    Player(10);
    // The player is level 10. Difficulty 1 unlocks at 1 and is reached, difficulty 2 unlocks at 20
    // and is not, so the answer is 2 even though its task 12 is already held.
    Info({Task(11, 1, 0, 0), Task(12, 1, 0, 0)});
    // Difficulties 1 and 2 held; the player reaches the unlock level of 1 but not of 2.
    EXPECT_EQ(chase->GetFirstMoreMax(TaskType::Emergency), 2);
    // Rows exist for levels 1 to 6. Reaching 4 gives 5, reaching the last level 6 gives 7, a level
    // without rows, and 9 lies outside the list and gives 0. Callers must therefore not assume
    // that the result has tasks.
    for (const auto& [reached, want] : std::vector<std::pair<int8_t, int32_t>>{{4, 5}, {6, 7}, {9, 0}}) {
        Info({Task(1, 1, 0, reached)});
        EXPECT_EQ(chase->GetFirstMoreMax(TaskType::Easy), want) << int(reached);
    }
    EXPECT_EQ(chase->GetFirstMoreMax(TaskType::Active), 0);
    EXPECT_EQ(chase->GetFirstMoreMax(TaskType::Nightmare), 0) << "no level list";
}

TEST_F(ChaseTest, UnlockHintNamesTheUnmetTasksOrTheLevelNeeded) {
    // Task 5 needs player level 8 and lists 3, 0, 4 and 77 as the tasks to pass first. Neither 0
    // nor 77 has a row, and both must drop out of the hint instead of leaving an empty name.
    Load({{1, 1}, {2, 1}, {3, 1}, {4, 2, 1}, {5, 3, 0, 0, 8, 0, {3, 0, 4, 77}}});
    Player(8);
    // Tasks 3 and 4 are held but still in state 1, so both count as unmet. The hint joins their
    // kind and name with a semicolon: the third story task of level 1 and the first hard task of
    // level 2.
    Info({Task(1), Task(2), Task(3, 1), Task(4, 1)});
    chase->ClickUnlock(boot::ConfigManager::Get<chase::TaskInfo>(5).get());
    EXPECT_EQ(chase->tip(), "Story 1-3;Hard 2-1");
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "214:35 Story 1-3;Hard 2-1");
    // State 2 means passed. With both listed tasks passed and the level reached, there is no name
    // left to show and a general text is used.
    Info({Task(3, 2), Task(4, 2)});
    chase->ClickUnlock(boot::ConfigManager::Get<chase::TaskInfo>(5).get());
    EXPECT_EQ(toasts.back(), "214:36 {0}");
    // The tasks are still passed here, so lowering the player to 7 isolates the level condition,
    // and the hint carries the 8 that is needed.
    Player(7);
    chase->ClickUnlock(boot::ConfigManager::Get<chase::TaskInfo>(5).get());
    EXPECT_EQ(toasts.back(), "214:38 8");
    // Levels outside the known range give an empty string and not a wrong text entry. Level 2 is
    // in range and reads entry 7 of the text table.
    EXPECT_EQ(Module_Chase::GetCurrentLevelString(7), "");
    EXPECT_EQ(Module_Chase::GetCurrentLevelString(-1), "");
    EXPECT_EQ(Module_Chase::GetCurrentLevelString(2), "214:7 {0}");
}

TEST_F(ChaseTest, PageToShowAndStarsOfTheLevel) {
    std::vector<Row> rows;
    for (int32_t id = 1; id <= 8; ++id) rows.push_back({id, 1});
    Load(rows);
    // Eight held tasks fill one page of six and a second page of two, so task 8 is found at page
    // index 1. With no task left to pass, the page to show falls back to 0.
    Info({Task(1, 2, 7), Task(2, 2, 3), Task(3, 2), Task(4, 2), Task(5, 2), Task(6, 2), Task(7, 2), Task(8, 2)});
    const auto& pages = chase->easyTasksToMaxDic().at(1);
    EXPECT_EQ(chase->FindFirstAcceptIndex(pages), 0) << "every task passed";
    EXPECT_EQ(chase->FindTargetTaskIndex(pages, Held(8)), 1);
    // The two star counts take no arguments, so the kind and level are selected first.
    chase->GetTargetChaseList(TaskType::Easy, 1);
    EXPECT_EQ(chase->GetCurrentLevelTotalStar(), 24);
    // Eight tasks of three stars give 24. The stars held are the set bits of the masks: 7 has
    // three and 3 has two, which makes 5.
    EXPECT_EQ(chase->GetCurrentLevelGetStar(), 5);
}

// ---- a stage's start and finish ----

TEST_F(ChaseTest, StartSendsTheTaskAndThePartnerAndAFailedStartForgetsTheTask) {
    Load({{3, 1}});
    Info({Task(3)});
    auto partner = net::PacketObject::Create<net::PAssistInfo>();
    partner->npcId = 44;
    chase->SendStartChase(Held(3), partner);
    nettest::Bytes sent;
    uint16_t id = 0;
    // Other requests may be queued before the start, so the queue is drained until the start is
    // found or an id of 0 says that it is empty.
    do id = NextRequest(&sent);
    while (id != 0 && id != net::CsChaseTaskStart::kID);
    ASSERT_EQ(id, net::CsChaseTaskStart::kID);
    EXPECT_EQ(sent, Request<net::CsChaseTaskStart>([&](net::CsChaseTaskStart& m) {
                  m.taskId = 3;
                  m.assistInfo = partner->Clone();
              }));
    ASSERT_TRUE(chase->LastComrade);
    EXPECT_EQ(chase->LastComrade->npcId, 44);
    Deliver<net::ScChaseTaskStart>([](net::ScChaseTaskStart& m) { m.result = 2; });
    EXPECT_EQ(toasts.back(), "401:2");
    EXPECT_EQ(chase->lastStartChase, nullptr);
    // The refused start cleared lastStartChase, so a late finish has no task to credit and the
    // record's run count stays 0.
    chase->OnChaseTaskFinish(7);
    EXPECT_EQ(Held(3)->taskData->times, 0u);
}

TEST_F(ChaseTest, AHomePetCopyStartIsLeftToTheHub) {
    Load({{3, 1}});
    Info({Task(3)});
    auto hub = home::Module_Home::instance();
    auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(hub && pve);
    // Entering through the hub marks the coming start as the pet copy's. The campaign and the hub
    // receive the same start reply, and isPetLevelTask is what keeps the campaign from starting
    // the stage a second time.
    hub->Entermodule(3);
    EXPECT_TRUE(chase->isPetLevelTask);
    Deliver<net::ScChaseTaskStart>([](net::ScChaseTaskStart& m) { m.stageId = 1; });
    EXPECT_EQ(pve->reopenPanelType(), stage::PVEReOpenPanel::PetPanel) << "started once, by the hub";
    EXPECT_EQ(Count(Module_Chase::EventSuccessToPVE), 0);
    // The next campaign start is the campaign's again.
    chase->SendStartChase(Held(3), nullptr);
    // SendStartChase clears the flag. If it stayed set after a pet copy, the campaign would ignore
    // the reply to its own start.
    EXPECT_FALSE(chase->isPetLevelTask);
    Deliver<net::ScChaseTaskStart>([](net::ScChaseTaskStart& m) {
        m.stageId = 1;
        m.isFirst = 1;
    });
    EXPECT_EQ(pve->reopenPanelType(), stage::PVEReOpenPanel::ChasePanel);
    EXPECT_EQ(Count(Module_Chase::EventSuccessToPVE), 1);
    EXPECT_TRUE(Held(3)->isFirst);
}

// OnChaseTaskFinish works on the task remembered by SendStartChase and reads the win from
// Module_PVE, so both are set before it runs. A run adds 1 to times whether won or lost, and a win
// moves the state from 1 to 2.
TEST_F(ChaseTest, AFinishedRunCountsItsTryPassesAWonTaskAndKeepsEveryStar) {
    // One task a case: 1-3 and 5-6 of the story, 4 hard, 7 an event stage whose level has no try count.
    Load({{1, 1}, {2, 1}, {3, 1, 1, 0, 0, 3}, {4, 1, 1, 0, 0, 3}, {5, 1}, {6, 1}, {7, 50}}, {{1, 50, 3}});
    struct Case {
        const char* what;
        int32_t task;
        uint8_t stored;
        bool won;
        uint8_t mask;
        int8_t state;
        uint8_t stars;
        int32_t daily;
    };
    for (const Case& c : std::vector<Case>{{"won first run", 1, 0, true, 3, 2, 3, 0},
                                           {"lost run", 2, 0, false, 0, 1, 0, 0},
                                           {"lost hard run", 3, 0, false, 0, 1, 0, 0},
                                           {"won hard run", 4, 0, true, 1, 2, 1, 1},
                                           {"stars 1 and 2 after star 3", 5, 4, true, 3, 2, 7, 0},
                                           {"stars 1 and 3 after star 3", 6, 4, true, 5, 2, 5, 0},
                                           {"event run without a count", 7, 0, true, 1, 2, 1, 0}}) {
        Info({Task(c.task, 1, c.stored)});
        chase->SendStartChase(Held(c.task), nullptr);
        stage::Module_PVE::instance()->isSendWin = c.won;
        chase->OnChaseTaskFinish(c.mask);
        const auto& record = *Held(c.task)->taskData;
        EXPECT_EQ(record.times, 1u) << c.what;
        EXPECT_EQ(record.state, c.state) << c.what;
        EXPECT_EQ(record.curStar, c.stars) << c.what;
        EXPECT_EQ(record.dailyOverTimes, c.daily) << c.what;
        // A finished event run must not create a count for a level that the server has not
        // reported. Task 7 is on event level 50, yet the dictionary stays empty.
        EXPECT_TRUE(chase->activeChallengeCount().empty()) << c.what;
        EXPECT_EQ(chase->lastStartChase, Held(c.task)) << "kept for the settlement";
    }
}

TEST_F(ChaseTest, StateChangesReachOnlyTeamTasksAndEventRunsCountTheirLevel) {
    Load({{1, 1}, {3, 50}}, {{1, 50, 2}});
    Info({Task(1)});
    Deliver<net::ScChaseStateChange>([](net::ScChaseStateChange& m) {
        m.taskId = 1;
        m.state = 2;
    });
    // Task 1 is a plain story task, so the state change message is ignored and it stays in state
    // 1.
    EXPECT_EQ(Held(1)->taskData->state, 1);
    Player(1, 100);
    Deliver<net::ScChaseActiveState>([](net::ScChaseActiveState& m) {
        auto s = net::PacketObject::Create<net::PChaseActives>();
        s->activeId = 1;
        // The server says that one try of the level is already used. The event row allows 2, so
        // one more run may start.
        s->crossCount = 1;
        s->chaseInfo.push_back(Task(3, 1, 0, 50));
        m.states.push_back(s);
    });
    ASSERT_TRUE(Held(3));
    EXPECT_TRUE(chase->CheckChaseCondition(Held(3)));
    chase->SendStartChase(Held(3), nullptr);
    stage::Module_PVE::instance()->isSendWin = true;
    chase->OnChaseTaskFinish(1);
    // The count is kept per event level and not per task: 1 reported plus this run makes 2. That
    // reaches the row's limit, and CheckChaseCondition turns false for the same task.
    EXPECT_EQ(chase->activeChallengeCount().at(50), 2);
    EXPECT_FALSE(chase->CheckChaseCondition(Held(3))) << "the event's two tries are used";
}

TEST_F(ChaseTest, TheStagePageShowsTheStartedTasksStarsAndLeavingWaitsForTheFirstPass) {
    // Task 101 is one of the sample constants' tasks after which runes and forging stay closed.
    Load({{101, 1, 0, 0, 0, 0, {}, 0, 0, 0, {{4, 90}, {3, 5}}}, {2, 1}});
    Info({Task(101), Task(2)});
    using Services = settings::Window_Settings::Services;
    // The page's services read lastStartChase, so with no started task there is no condition to
    // show and leaving is allowed.
    EXPECT_EQ(Services::chaseCondition(0), std::nullopt) << "no task started";
    EXPECT_TRUE(Services::leavingAllowed());
    chase->SendStartChase(Held(101), nullptr);
    const auto second = Services::chaseCondition(1);
    ASSERT_TRUE(second);
    // Conditions are read by index in the row's order: index 1 is {3, 5}, type 3 with value 5, and
    // its description is picked by the type. Index 2 is past the two conditions and gives no
    // value.
    EXPECT_EQ(second->type, 3);
    EXPECT_EQ(second->value, 5);
    EXPECT_EQ(second->description, "300:3");
    EXPECT_EQ(Services::chaseCondition(2), std::nullopt);
    EXPECT_FALSE(Services::leavingAllowed());
    // Passing the task lifts the ban, and a task outside the special set, such as 2, may be left
    // even before its first pass.
    Held(101)->taskData->state = 2;
    EXPECT_TRUE(Services::leavingAllowed());
    chase->SendStartChase(Held(2), nullptr);
    EXPECT_TRUE(Services::leavingAllowed());
}

// ---- fatigue, resets and sweeps ----

TEST_F(ChaseTest, FatiguePriceHoldsTheLastPriceAndAnEmptyListOffersNoPurchase) {
    Load({{1, 1}});
    // The price is taken at the number of purchases already made and held at the last entry: 2
    // bought gives 50, and so do 3 and 9, which would otherwise read past the list.
    for (const auto& [bought, price] :
         std::vector<std::pair<uint16_t, int32_t>>{{0, 10}, {1, 20}, {2, 50}, {3, 50}, {9, 50}}) {
        Info({}, {10, 20, 50}, bought);
        EXPECT_EQ(chase->GetCurrentDiamondCost(), price) << bought;
    }
    Info({}, {}, 0);
    EXPECT_EQ(chase->GetCurrentDiamondCost(), std::nullopt);
    const auto offer = global::Module_Global::Services::fatigueOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->left, 0) << "nothing to buy without a price";
    // Seven bought against a limit of five would be -2 left, so the result is held at 0.
    Info({}, {10}, 7, 5);
    EXPECT_EQ(chase->restBuyFatigueCount(), 0);

    // A purchase the server granted counts against the day's limit and moves the price on; a refusal does not.
    Info({}, {10, 20}, 0, 5);
    // Result 0 is a grant and 1 a refusal. Together the two replies must count as one purchase: 5
    // - 1 = 4 left, and the price moves from 10 to 20.
    for (int8_t result : {0, 1})
        Deliver<net::ScRoleBuyFatigue>([result](net::ScRoleBuyFatigue& m) { m.result = result; });
    EXPECT_EQ(chase->restBuyFatigueCount(), 4);
    EXPECT_EQ(chase->GetCurrentDiamondCost(), 20);
}

TEST_F(ChaseTest, RestTimeCountsFromTheInfosArrival) {
    Load({{1, 1}});
    EXPECT_EQ(chase->restTimeSpan(), 0);
    // The info arrives on a whole second, so that 30.5 s later is a half exactly (it rounds to even).
    const float start = engine::Time::realtimeSinceStartup();
    // One frame of exactly the missing length brings the clock to a whole second, and the
    // assertion after it confirms this. Without that step the half second below would not be exact
    // and the rounding could go either way.
    Frames(1, std::ceil(start) + 1.0f - start);
    ASSERT_EQ(engine::Time::realtimeSinceStartup(), std::floor(engine::Time::realtimeSinceStartup()));
    Info({}, {10}, 0, 5, 100);
    Frames(61, 0.5f);  // 30.5 s
    // 100 s less 30.5 s is 69.5 s, which is reported as 70.
    EXPECT_EQ(chase->restTimeSpan(), 70);
    // These frames add 119.5 s, 150 s in total, which is past the 100 s given. The rest time stops
    // at 0 and does not go negative.
    Frames(239, 0.5f);
    EXPECT_EQ(chase->restTimeSpan(), 0);
}

TEST_F(ChaseTest, TryResetsRaiseTheTriesOfTheRememberedTask) {
    Load({{1, 1, 1, 0, 0, 3}});
    Info({Task(1, 1, 0, 1, 0, 3)});
    // The reply carries a result and no task, so the task to reset is remembered when the request
    // is sent.
    chase->SendRestChallenge(1);
    EXPECT_EQ(chase->currentResetDiffTaskId, 1);
    for (const auto& [result, toast] : std::vector<std::pair<int8_t, std::string>>{{1, "214:27 {0}"}, {-1, ""}}) {
        toasts.clear();
        Deliver<net::ScChaseResetOverTimes>([r = result](net::ScChaseResetOverTimes& m) { m.result = r; });
        EXPECT_EQ(toasts.empty() ? "" : toasts.back(), toast) << int(result);
    }
    EXPECT_EQ(Held(1)->canEnterTimes(), 0);
    Deliver<net::ScChaseResetOverTimes>([](net::ScChaseResetOverTimes& m) { m.result = 0; });
    EXPECT_EQ(toasts.back(), "214:26 {0}");
    EXPECT_EQ(Held(1)->taskData->resetTimes, 1);
    // The used tries stay at 3 and the allowance grows instead: 3 from the row plus 3 for the
    // reset, less 3 used, leaves 3.
    EXPECT_EQ(Held(1)->canEnterTimes(), 3);
    EXPECT_EQ(chase->currentSelectType, TaskType::Difficult);
}

TEST_F(ChaseTest, SweepCheckAndTheTriesASweepUses) {
    // The sixth field is the tries a day and the eighth the fatigue a run costs. Levels 50 and 51
    // are both event levels with five tries.
    Load({{1, 1, 1, 0, 0, 3, {}, 10}, {2, 50, 0, 0, 0, 0, {}, 10}, {3, 51}}, {{1, 50, 5}, {2, 51, 5}});
    Player(1, 100);
    Info({Task(1, 2, 7, 1, 3)});
    BagInfo({Item(900, 602, 4)});
    // Five sweeps are more than the three tries a day the task has at all, so this is reported
    // apart from having used up the tries.
    EXPECT_EQ(chase->CheckMoppingUp(Held(1), 5), MoppingUpException::MaxNotEnough) << "before the tries";
    EXPECT_EQ(chase->CheckMoppingUp(Held(1), 3), MoppingUpException::None);
    Player(1, 20);
    // Three sweeps cost 3 x 10 = 30 fatigue and the player has 20.
    EXPECT_EQ(chase->CheckMoppingUp(Held(1), 3), MoppingUpException::NoFatigue);
    Info({Task(1, 2, 7, 1, 3, 1)});
    // One try is used, so 2 are left for 3 sweeps. Fatigue is still 20, which shows that the tries
    // are checked before the fatigue.
    EXPECT_EQ(chase->CheckMoppingUp(Held(1), 3), MoppingUpException::NoChallengeTimes);
    Deliver<net::ScChaseActiveState>([](net::ScChaseActiveState& m) {
        auto s = net::PacketObject::Create<net::PChaseActives>();
        s->activeId = 1;
        // Task 3 of level 51 arrives inside the state of event 1, so it is held while only level
        // 50 receives a count.
        s->chaseInfo = {Task(2, 2, 0, 50), Task(3, 2, 0, 51)};
        m.states.push_back(s);
    });
    Player(1, 100);
    // Five tries are free and 100 fatigue covers the 50 needed, so the remaining check is the
    // sweep item: 4 of item 602 are held for 5 sweeps.
    EXPECT_EQ(chase->CheckMoppingUp(Held(2), 5), MoppingUpException::NoMatrial);
    chase->ProcessTimes(Held(2), 3);
    EXPECT_EQ(Held(2)->taskData->times, 3u);
    EXPECT_EQ(Held(2)->taskData->dailyOverTimes, 0);
    // Where the event level has a count, sweeps are added there and the task's own dailyOverTimes
    // stays 0. A level without a count falls back to dailyOverTimes, as task 3 shows next.
    EXPECT_EQ(chase->activeChallengeCount().at(50), 3);
    chase->ProcessTimes(Held(3), 3);  // level 51 has no count: it was not reported open
    EXPECT_EQ(Held(3)->taskData->dailyOverTimes, 3);
    auto reply = net::PacketObject::Create<net::ScChaseMoppingUp>();
    reply->result = 0;
    Deliver(reply);
    EXPECT_EQ(Count(Module_Chase::ResponseMoppingUp), 1);
}

// ---- star chests ----

TEST_F(ChaseTest, StarChestsOfTheLevelTheirStatesAndTheirDraw) {
    Load({{1, 1}}, {},
         {{1, 1, 0, {"1-0-0-100"}},
          {2, 1, 2, {"2001-3-1-1", "1001-5-0-2", "1002-0-0-1", "9999-0-0-1", "2001-3-1"}},
          {3, 2, 2, {}}});
    chase->currentClickLevel = 1;
    // All three kinds lead to the chests with difficulty 2. At level 1 that is chest 2 alone,
    // since chest 1 has another difficulty and chest 3 another level.
    for (TaskType kind : {TaskType::Nightmare, TaskType::Active, TaskType::Count}) {
        chase->currentSelectType = kind;
        chase->GetLevelStarInfo();
        ASSERT_EQ(chase->currentStarRewardInfo.size(), 1u);
        EXPECT_EQ(chase->currentStarRewardInfo[0]->ID, 2);
    }
    const auto report = [this](std::vector<std::pair<uint8_t, bool>> states) {
        Deliver<net::ScChaseStarRewards>([&](net::ScChaseStarRewards& m) {
            for (const auto& [id, drawn] : states) {
                auto r = net::PacketObject::Create<net::PChaseStarReward>();
                r->id = id;
                r->isDraw = drawn;
                m.rewards.push_back(r);
            }
        });
    };
    report({{1, true}, {2, false}, {3, false}});
    // An empty report must keep the three known states and still open the panel, hence the two
    // events.
    report({});
    EXPECT_EQ(chase->getRewardState().size(), 3u);
    EXPECT_EQ(Count(Module_Chase::EventOpenStarRewardPanel), 2);
    // The chest's rewards go to the reward popup's queue.
    const auto& popups = items::Window_ItemTip::pending();
    // The draw reply does not name its chest, so the ID is set before the reply comes. Result 4 is
    // a failure and must leave the chest undrawn and the popup queue empty.
    chase->currentGetRewardID = 2;
    Deliver<net::ScChaseStarRewardDraw>([](net::ScChaseStarRewardDraw& m) { m.result = 4; });
    EXPECT_FALSE(chase->getRewardState().at(2));
    EXPECT_TRUE(popups.empty());
    Deliver<net::ScChaseStarRewardDraw>([](net::ScChaseStarRewardDraw& m) { m.result = 0; });
    EXPECT_TRUE(chase->getRewardState().at(2));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.back().title, "220:1");
    // The rune keeps its level, the weapon does not; another class's weapon, an unknown item and a malformed entry
    // are left out.
    const auto& shown = popups.back().datas;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->itemTypeId, 2001);
    EXPECT_EQ(shown[0]->level, 3);
    EXPECT_EQ(shown[1]->itemTypeId, 1001);
    EXPECT_EQ(shown[1]->level, 0);
    EXPECT_EQ(shown[1]->num, 2u);
    // A second success for a chest already drawn is ignored, so neither a second popup nor a
    // second refresh of the panel follows.
    Deliver<net::ScChaseStarRewardDraw>([](net::ScChaseStarRewardDraw& m) { m.result = 0; });
    EXPECT_EQ(popups.size(), 1u) << "a drawn chest shows nothing";
    EXPECT_EQ(Count(Module_Chase::EventRefreshRewardPanel), 1);
}

// ---- event and emergency stages ----

TEST_F(ChaseTest, EventStagesOpenAndCloseByTheirRows) {
    Load({{1, 50}, {2, 50}, {3, 60}}, {{5, 50, 3}, {6, 60, 3}, {7, 50, 3}});
    Deliver<net::ScChaseActiveState>([](net::ScChaseActiveState& m) {
        for (const auto& [id, count, task] : std::vector<std::tuple<uint8_t, int8_t, int32_t>>{{5, 1, 1}, {7, 2, 2}}) {
            auto s = net::PacketObject::Create<net::PChaseActives>();
            s->activeId = id;
            s->crossCount = count;
            s->chaseInfo.push_back(Task(task, 1, 0, 50));
            m.states.push_back(s);
        }
    });
    EXPECT_TRUE(chase->isReceiveActive);
    EXPECT_EQ(chase->activeChallengeCount().at(50), 1);
    EXPECT_TRUE(Held(1));
    // Events 5 and 7 share level 50. The first state sets the count to 1, and the second neither
    // raises it to 2 nor brings in its task.
    EXPECT_FALSE(Held(2)) << "a later state of the same level is skipped with its tasks";
    EXPECT_EQ(chase->activeToMaxDic().at(50).size(), 1u);
    const auto open = [this](std::vector<uint16_t> ids) {
        Deliver<net::ScChaseActiveOpen>([&](net::ScChaseActiveOpen& m) { m.activeIds = ids; });
    };
    const auto close = [this](std::vector<uint16_t> ids) {
        Deliver<net::ScChaseActiveClose>([&](net::ScChaseActiveClose& m) { m.activeIds = ids; });
    };
    open({5});
    EXPECT_EQ(chase->openActiveItems().size(), 1u);
    EXPECT_EQ(Count(Module_Chase::EventRefreshActiveAddAndRemove), 1);
    // ID 99 has no event row and ends the handling at that point. Event 6 is already open by then,
    // but the refresh event is not sent, so its count stays at 1.
    open({6, 99, 7});
    EXPECT_EQ(chase->openActiveItems().size(), 2u) << "6 opens, 7 is not reached";
    EXPECT_EQ(Count(Module_Chase::EventRefreshActiveAddAndRemove), 1);
    close({6});
    // Closing an event that is no longer open removes nothing, yet it still sends the refresh: one
    // for the opening and two for the closings make 3.
    close({6});
    EXPECT_EQ(chase->openActiveItems().size(), 1u);
    EXPECT_EQ(Count(Module_Chase::EventRefreshActiveAddAndRemove), 3);
    chase->SendActiveState();
    EXPECT_EQ(Count(Module_Chase::EventRefreshMainActivepanel), 2) << "asked once, then answered from the state";
}

TEST_F(ChaseTest, AcceptedEmergencyTasksJoinOnce) {
    Load({{1, 0, 0, 2, 10}, {2, 0, 0, 3, 5}});
    chase->AddNewEmergencyTask(1, 0);
    chase->AddNewEmergencyTask(2, 1);
    ASSERT_EQ(chase->emergencyList().size(), 2u);
    // Task 2 unlocks at 5 and task 1 at 10, so task 2 comes first although it was accepted second.
    // The highest level of the kind is the difficulty, 3.
    EXPECT_EQ(chase->emergencyList()[0], Held(2)) << "ascending by unlock level";
    EXPECT_EQ(chase->typeMaxLv().at(TaskType::Emergency), 3);
    chase->AddNewEmergencyTask(1, 7);
    // Accepting a held task again must not replace its record or add another one, so the 7 passed
    // here has no effect on its stars. An ID without a row is ignored as well.
    EXPECT_EQ(Held(1)->taskData->curStar, 0);
    EXPECT_EQ(chase->allChaseTasks().size(), 2u);
    chase->AddNewEmergencyTask(99, 0);
    EXPECT_EQ(chase->allChaseTasks().size(), 2u);
}

TEST_F(ChaseTest, TheTeamTaskListOfEmergencyTasksIsTakenAndTheOthersAreLeft) {
    Load({{1, 0, 0, 2, 10}, {2, 0, 0, 3, 5}});
    // The same message serves two modules and its type decides between them: type 1 is taken into
    // the emergency list, and type 2 leaves the campaign untouched.
    for (const auto& [type, task] : std::vector<std::pair<uint8_t, int32_t>>{{2, 1}, {1, 2}})
        Deliver<net::ScTeamPveTaskInfo>([t = type, id = task](net::ScTeamPveTaskInfo& m) {
            m.type = t;
            m.stageInfo.push_back(Task(id, 1, 0, 0));
        });
    EXPECT_FALSE(Held(1)) << "type 2 is the team rooms'";
    ASSERT_TRUE(Held(2));
    EXPECT_EQ(chase->emergencyList(), std::vector<ChaseTaskPtr>{Held(2)});
}

// ---- drop sources ----

TEST_F(ChaseTest, AnItemDropsFromTheCampaignStagesThatListIt) {
    // Stage 5 drops item 602; tasks 1 (story, held), 2 (hard, not held), 3 (emergency, held) and 4 (event) play it,
    // task 6 plays stage 6, which drops something else.
    Load({{1, 1, 0, 0, 0, 0, {}, 0, 0, 5},
          {2, 1, 1, 0, 0, 0, {}, 0, 0, 5},
          {3, 0, 0, 1, 0, 0, {}, 0, 0, 5},
          {4, 50, 0, 0, 0, 0, {}, 0, 0, 5},
          {6, 1, 0, 0, 0, 0, {}, 0, 0, 6}},
         {{1, 50, 3}}, {}, {{5, {602}}, {6, {1}}});
    Player(1);
    Info({Task(1), Task(3, 1, 0, 0)});
    const auto sources = global::Module_Global::Services::stateDropSources(602, false);
    std::vector<std::tuple<int32_t, std::string, bool>> got;
    for (const auto& d : sources) got.emplace_back(d.chaseId, d.desc, d.open);
    // The order is event, story, hard, emergency, not the ID order. A description is joined
    // without separators, so "204:21214:6 {0}task1" is the kind text, the level text and the task
    // name. Open follows whether the task is held.
    EXPECT_EQ(got, (std::vector<std::tuple<int32_t, std::string, bool>>{{4, "204:24task4", false},
                                                                        {1, "204:21214:6 {0}task1", true},
                                                                        {2, "204:22214:6 {0}task2", false},
                                                                        {3, "204:26296:0task3", true}}))
        << "an emergency task names its difficulty (its level is 0)";
    // Without stage sources only the event stages stay.
    EXPECT_EQ(global::Module_Global::Services::stateDropSources(602, true).size(), 1u);
    // Index 1 is the story task 1. Taking the source stores it as the target and asks for its
    // detail panel, so the campaign window can jump to it.
    global::Module_Global::Services::takeStateSource(sources[1]);
    EXPECT_EQ(chase->targetTaskFromForge, Held(1));
    EXPECT_TRUE(chase->isShowDetailPanel);
    EXPECT_EQ(Count(Module_Chase::EventSkiptargetChaseTask), 1);
}

TEST_F(ChaseTest, TeamStagesTheHomePetCopyAndTheLabyrinthsAreSourcesToo) {
    // Stage 5 drops item 602: task 7 is a team stage the room can enter, task 8 one it cannot, task 1 the home's
    // pet copy; labyrinth 1 rewards the item, labyrinth 2 something else.
    const int32_t team = team::Module_AwakeMatch::kNormalLevel;
    labyrinth::LabyrinthInfos mazes;
    mazes.name = "config_labyrinthinfos";
    for (const auto& [id, prop] : {std::pair{1, 602}, std::pair{2, 1}}) {
        auto maze = std::make_shared<labyrinth::LabyrinthInfo>();
        maze->ID = id;
        maze->labyrinthNameId = 9605;
        maze->rewards = {{prop, 0.5f}};
        mazes.items.push_back(maze);
    }
    Load({{1, 1, 0, 0, 0, 0, {}, 0, 0, 5}, {7, team, 0, 0, 0, 0, {}, 0, 0, 5}, {8, team, 0, 0, 0, 0, {}, 0, 0, 5}}, {},
         {}, {{5, {602}}},
         {std::make_shared<engine::ConfigTableAsset>(mazes.name, "LabyrinthInfo",
                                                     configxml::ConfigExtendedMethods::ToXml(mazes))});
    Player(1);
    auto rooms = team::Module_AwakeMatch::instance();
    auto hub = home::Module_Home::instance();
    auto maze = labyrinth::Module_Labyrinth::instance();
    ASSERT_TRUE(rooms && hub && maze);
    // The rooms build their task data from the configuration before the server's list of team
    // tasks is delivered.
    rooms->InitTaskData();
    Deliver<net::ScTeamPveTaskInfo>([](net::ScTeamPveTaskInfo& m) {
        m.type = 2;
        m.stageInfo.push_back(Task(7));
    });
    hub->LocalPetInfo = net::PacketObject::Create<net::ScPetCopyinfo>();
    // This makes task 1 the pet copy. It is then listed twice: as a closed campaign stage, since
    // the campaign does not hold it, and as an open source of the home.
    hub->LocalPetInfo->taskid = 1;
    maze->currentLabyrinthStep = labyrinth::EnumLabyrinthTimeStep::Rest;

    const auto sources = global::Module_Global::Services::stateDropSources(602, false);
    std::vector<std::tuple<int32_t, int32_t, std::string, bool>> got;
    for (const auto& d : sources) got.emplace_back(d.windowType, d.chaseId, d.desc, d.open);
    // Sources come grouped as campaign, team, pet copy and labyrinth, and the indices 4 and 2 used
    // below depend on this order. Task 8 is listed but closed because the team list named only
    // task 7.
    EXPECT_EQ(got, (std::vector<std::tuple<int32_t, int32_t, std::string, bool>>{{15, 1, "204:21214:6 {0}task1", false},
                                                                                 {-3, 7, "204:25task7", true},
                                                                                 {-3, 8, "204:25task8", false},
                                                                                 {-2, 1, "204:28", true},
                                                                                 {19, 0, "204:299605:0", true}}));
    EXPECT_TRUE(global::Module_Global::Services::stateDropSources(602, true).empty());

    // The labyrinth source asks to enter; a team stage the room does not offer opens nothing.
    global::Module_Global::Services::takeStateSource(sources[4]);
    uint16_t asked = 0;
    // The loop body is empty because the condition does the work: it drops earlier requests until
    // the labyrinth's one appears or the queue is empty.
    while ((asked = NextRequest()) != 0 && asked != net::CsMazeEnterScene::kID) {
    }
    EXPECT_EQ(asked, net::CsMazeEnterScene::kID);
    global::Module_Global::Services::takeStateSource(sources[2]);
    EXPECT_FALSE(ui::Window::GetOpenedWindow(team::Window_Awaketeam::kName));
    maze->currentLabyrinthStep = labyrinth::EnumLabyrinthTimeStep::Close;
    // A closed labyrinth stays in the list as its last entry and only loses its open flag, so the
    // player still sees where the item comes from.
    EXPECT_FALSE(global::Module_Global::Services::stateDropSources(602, false).back().open) << "the labyrinths shut";
}

}  // namespace
}  // namespace chasetest
