// The settlement window from its bundle on the composed client, after a PVP match: the panel of the outcome, the
// free-match record counted once per match however often the result is shown, the score block with the dan-up
// summary; after a stage with a challenge task the star panel comes first.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../ui/window/WindowFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "features/global/Module_Global.h"
#include "core/ModuleEvent.h"
#include "core/Handler.h"
#include "core/EventManager.h"
#include "engine/assets/AssetObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/TaskInfo.h"
#include "core/LogicObject.h"
#include "engine/scene/GameObject.h"
#include "features/battleui/Window_Settlement.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/PacketObject.h"
#include "net/messages/Catalogue.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"

namespace {

using battleui::Window_Settlement;
using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;

using windowtest::ReadData;

// Opens the settlement window over outcomes that the tests write straight into the modules, and
// reads which panel shows and with what numbers. The window decides from shared state: the level
// in force gives PVP or PVE, a sneak duel or a boss result comes before the stage's own panels,
// and the player's role record receives the free-match counts. That state must be in place before
// the window opens; later outcomes are tried on the same window by Hide(true) and Show(true),
// which make it work out the result again. Settle lets a show finish before the checks.
class SettlementTest : public windowtest::WindowTest {
protected:
    // The role is sent without match counts, so the free-match test starts from none. No config
    // tables are loaded here; tests that depend on their contents load them. NewMatch puts a PVP
    // level in force, which stage tests replace.
    void SetUp() override {
        WindowTest::SetUp();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleName = "tester";
        role->role->level = 1;
        player::Module_Player::instance()->_Packet_999(*role);
        NewMatch();
    }
    // The boss hooks hold functions that refer to a test's local variables, and the level is held
    // by a static pointer; both would outlive the test if they were not cleared here.
    void TearDown() override {
        Window_Settlement::unionBossResult.Reset();
        Window_Settlement::unionBossLeft.Reset();
        level::Level::current.reset();
        WindowTest::TearDown();
    }
    // A PVP level in force, as a match's level is (or a PVE one, as a stage's or a sneak duel's is).
    void NewMatch(level::LevelInfo::LevelType type = level::LevelInfo::LevelType::PVP) {
        // Each call makes a new level object, even for the same type, which is how the free-match
        // test begins its second match. The type is set on the info before the level goes into
        // force.
        auto info = std::make_shared<level::LevelInfo>();
        info->type = type;
        auto lvl = core::LogicObject::_Create<level::Level>("level_pvp");
        lvl->levelInfo(info);
        level::Level::current = lvl;
    }
    static const net::PRoleInfo& Role() { return *player::Module_Player::instance()->roleInfo(); }
};

// Counting happens when the result is shown, so a repeated show could count one match twice. The
// record goes to 1 match and 1 win, stays there while the level is the same, and moves to 2
// matches and still 1 win after NewMatch and a loss.
TEST_F(SettlementTest, AFreeMatchIsCountedOnceHoweverOftenItsResultShows) {
    auto pvp = Module_PVP::instance();
    ASSERT_TRUE(pvp);
    pvp->opType = OpenWhichPvP::FreePvP;
    pvp->isWinner = true;
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    Settle();
    EXPECT_TRUE(w->win_Panel->activeSelf());
    EXPECT_FALSE(w->lose_Panel->activeSelf());
    EXPECT_EQ(Role().pvpTimes, 1u);
    EXPECT_EQ(Role().pvpWinTimes, 1u);
    // Shown again (covered and back, or reopened): the same match is not counted again.
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_EQ(Role().pvpTimes, 1u);
    EXPECT_EQ(Role().pvpWinTimes, 1u);
    // The next match, lost, counts one more match and no win; the lose panel shows.
    NewMatch();
    pvp->isWinner = false;
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_EQ(Role().pvpTimes, 2u);
    EXPECT_EQ(Role().pvpWinTimes, 1u);
    EXPECT_TRUE(w->lose_Panel->activeSelf());
    EXPECT_TRUE(w->lose_pvp->activeSelf());
}

// Sets two outcomes against each other: the stage is won while the duel is lost, so the lose panel
// shows only if the window looks at the duel first. The window then clears lastSneakPlayer, and
// the next show falls back to the stage's win.
TEST_F(SettlementTest, ASneakDuelShowsItsOutcomeOnceAndStagesShowTheFriendPointsEarned) {
    auto maze = labyrinth::Module_Labyrinth::instance();
    auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(maze && pve);
    NewMatch(level::LevelInfo::LevelType::PVE);
    pve->isSendWin = true;  // the stage's own outcome does not count for a duel
    maze->lastSneakPlayer = net::PacketObject::Create<net::PMazePlayer>();
    maze->isSneakSuccess = false;
    pve->addFriendPoint = 0;
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    Settle();
    EXPECT_TRUE(w->lose_Panel->activeSelf());
    EXPECT_TRUE(w->lose_pvp->activeSelf());
    EXPECT_FALSE(w->lose_pve->activeSelf());
    EXPECT_FALSE(w->win_Panel->activeSelf());
    EXPECT_FALSE(maze->lastSneakPlayer) << "the duel is over for the labyrinth";
    ASSERT_TRUE(w->addPointValue);
    EXPECT_FALSE(w->addPointValue->gameObject()->parent()->activeSelf()) << "no friend points";

    // Shown again after the duel: the stage's own result, with the friend points it earned.
    pve->addFriendPoint = 12;
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_TRUE(w->win_Panel->activeSelf());
    EXPECT_FALSE(w->lose_Panel->activeSelf());
    EXPECT_TRUE(w->addPointValue->gameObject()->parent()->activeSelf());
    EXPECT_EQ(w->addPointValue->text(), "+12");
}

// The names of the shown children.
std::vector<std::string> ShownChildren(const std::shared_ptr<engine::GameObject>& parent) {
    std::vector<std::string> shown;
    // A null parent gives an empty list. Comparing the full list of names, not one child, also
    // catches a second logo left on.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->GetChild(i)->activeSelf()) shown.push_back(parent->GetChild(i)->name());
    return shown;
}

TEST_F(SettlementTest, AWinThatRaisesTheDanShowsTheScoreLeftAndTheDanUpSummary) {
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                                                ReadData("config_configtexts.xml")),
                                     std::make_shared<engine::ConfigTableAsset>("config_pvplolinfos", "PvpLolInfo",
                                                                                ReadData("config_pvplolinfos.xml"))});
    auto match = level::battle::Module_Match::instance();
    const auto rank = [&](uint8_t dan, uint32_t score) {
        net::ScWorldRankInfo info;
        info.danLv = dan;
        info.score = score;
        match->_Packet(info);
    };
    Module_PVP::instance()->isInvation = true;  // no record counting here; the reward comes below
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    Settle();
    auto reward = net::PacketObject::Create<net::PReward>();

    // Up from dan 2 to 3 with 150 points, now at 1450: the next dan's record (ID 4, ending at 2000) is 550 away.
    rank(3, 1450);
    // The score before the match is the present one less the change, 1450 - 150 = 1300, so the
    // module must already hold the new score when RefreshReward runs. The distance uses the record
    // after the current dan: 2000 - 1450 = 550.
    reward->score = 150;
    match->isUpDanlv = true;
    w->RefreshReward(reward, true);
    EXPECT_TRUE(w->win_score->activeSelf());
    EXPECT_EQ(w->win_last_score->text(), "1300");
    EXPECT_EQ(w->win_add_score->text(), "+150");
    EXPECT_EQ(w->win_current_danLv->text(), "3");
    EXPECT_TRUE(w->win_dis_nextScore->gameObject()->parent()->activeSelf());
    EXPECT_EQ(w->win_dis_nextScore->text(), "550");
    EXPECT_EQ(ShownChildren(w->win_logos_parent), std::vector<std::string>{"level3"});
    ASSERT_TRUE(w->upDanlvPanel);
    EXPECT_TRUE(w->upDanlvPanel->activeSelf());
    EXPECT_EQ(w->currentlolLv->text(), "2");
    EXPECT_EQ(w->currentScore->text(), util::TextLookupFunctions::GetString(220, 19, 1450));
    EXPECT_TRUE(w->nextLv->gameObject()->activeSelf() && w->nextScore->gameObject()->activeSelf());
    EXPECT_EQ(w->nextLv->text(), "3");
    // The target side carries 1600, the score at which the third tier ends, and not the 1450 just
    // reached.
    EXPECT_EQ(w->nextScore->text(), util::TextLookupFunctions::GetString(220, 20, 1600));
    EXPECT_EQ(ShownChildren(w->upDanLvPanelLogos), std::vector<std::string>{"level2"});
    EXPECT_EQ(ShownChildren(w->upDanLvPanelLogosTo), std::vector<std::string>{"level3"});
    EXPECT_FALSE(match->isUpDanlv) << "the summary is shown once";

    // A win at the highest dan: no score left to show.
    w->upDanlvPanel->SetActive(false);
    // Dan 5 has no record after it, so the distance line is hidden as a whole. The summary panel
    // was switched off by hand just before, so its staying off shows that this call did not open
    // it.
    rank(5, 2600);
    reward->score = 20;
    w->RefreshReward(reward, true);
    EXPECT_FALSE(w->win_dis_nextScore->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(w->upDanlvPanel->activeSelf()) << "no dan-up this time";
    // Up to a dan beyond the table: the summary leaves the dan reached as it was.
    rank(6, 2700);
    // Dan 6 has no record in the table, so the target side is not rewritten and nextLv still reads
    // 3 from the first summary. The starting side is one below the new dan, 6 - 1 = 5, which the
    // table has.
    match->isUpDanlv = true;
    w->RefreshReward(reward, true);
    EXPECT_TRUE(w->upDanlvPanel->activeSelf());
    EXPECT_EQ(w->nextLv->text(), "3");
    EXPECT_EQ(ShownChildren(w->upDanLvPanelLogos), std::vector<std::string>{"level5"});

    // A loss of 20 points: the lose block with the score before it, the change with its sign, the dan's logo.
    rank(2, 1280);
    // The change is signed, so the same subtraction serves a loss: 1280 - (-20) = 1300. The minus
    // comes with the number, while a gain has its plus added. For dan 2 the next record ends at
    // 1600, and 1600 - 1280 = 320.
    reward->score = -20;
    w->RefreshReward(reward, false);
    EXPECT_TRUE(w->lose_score->activeSelf());
    EXPECT_EQ(w->lose_last_score->text(), "1300");
    EXPECT_EQ(w->lose_add_score->text(), "-20");
    EXPECT_EQ(w->lose_dis_nextScroe->text(), "320") << "the record of ID 3 ends at 1600";
    EXPECT_EQ(ShownChildren(w->lose_logos_parent), std::vector<std::string>{"level2"});
}

TEST_F(SettlementTest, AWonStageWithAChallengeTaskShowsItsStarsFirstAndOneTapGoesOn) {
    NewMatch(level::LevelInfo::LevelType::PVE);
    auto pve = stage::Module_PVE::instance();
    pve->isSendWin = true;
    net::PChaseTask record;
    pve->settlementTask = std::make_shared<chase::ChaseTask>(record, std::make_shared<chase::TaskInfo>());
    // One bit stands for each star, from the lowest up: bits 0 and 2 are set, so rows one and
    // three light and row two stays dark.
    pve->settlementStar = 0b101;  // the first and the third star
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    Settle();
    ASSERT_TRUE(w->chaseStarpanelObj);
    EXPECT_TRUE(w->chaseStarpanelObj->activeSelf());
    EXPECT_FALSE(w->win_Panel->activeSelf()) << "the result waits for the tap";
    const auto starLit = [&](const char* row) {
        return w->chaseStarpanelObj->Find(std::string("parent/") + row + "/star/starActive")->activeSelf();
    };
    EXPECT_TRUE(starLit("one"));
    EXPECT_FALSE(starLit("two"));
    EXPECT_TRUE(starLit("three"));
    ASSERT_TRUE(w->bgBtn->interactable());
    // One tap closes the stars and opens the result. The same button is then off while the bar
    // fills, so it takes no further tap until it comes back, here within 40 frames.
    EXPECT_TRUE(w->bgBtn->Click());
    EXPECT_FALSE(w->chaseStarpanelObj->activeSelf());
    EXPECT_TRUE(w->win_Panel->activeSelf());
    EXPECT_FALSE(w->bgBtn->interactable()) << "the experience bar fills first";
    Frames(40);
    EXPECT_TRUE(w->bgBtn->interactable());

    // Without a challenge task the result shows at once.
    pve->settlementTask.reset();
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_FALSE(w->chaseStarpanelObj->activeSelf());
    EXPECT_TRUE(w->win_Panel->activeSelf());
}

TEST_F(SettlementTest, AUnionBossResultShowsTheDamageAndALostFightCountsTheBossTimeDown) {
    // The guild is not built yet: its record of the fight stands in.
    Window_Settlement::UnionBossResult boss{4000, 10000, 95, 7000, {10, 50, 90, 100}};
    // The hook's function refers to boss itself, so changes made to it further down are seen at
    // the next show. The second hook only counts, to tell how often the window gives the boss up.
    Window_Settlement::unionBossResult.Set([&boss] { return std::optional(boss); });
    int left = 0;
    Window_Settlement::unionBossLeft.Set([&left] { ++left; });
    NewMatch(level::LevelInfo::LevelType::PVE);
    auto pve = stage::Module_PVE::instance();
    pve->isSendWin = false;
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w && w->m_bossLose && w->m_bossWin);
    Settle();
    EXPECT_TRUE(w->m_bossLose->activeSelf());
    EXPECT_FALSE(w->m_bossWin->activeSelf() || w->win_Panel->activeSelf() || w->lose_Panel->activeSelf());
    EXPECT_TRUE(w->bgBtn->interactable()) << "no experience bar to wait for";
    // The figures follow from the record: 4000 of 10000 health left fills 0.4 of the bar, and
    // 10000 - 4000 = 6000 is the damage of all. The player's own 7000 is shown uncut although it
    // exceeds that sum, since it is below the boss's full health.
    EXPECT_FLOAT_EQ(w->m_loseValueBar->fillAmount(), 0.4f);
    EXPECT_EQ(w->m_myLoseHurt->text(), "7000");
    EXPECT_EQ(w->m_allLoseHurt->text(), "6000");
    EXPECT_EQ(w->m_lossTime->text(), util::TimeFunctions::GetTimeMarkedFromSec(95, true));
    // Three markers for four boxes: the fourth gets none.
    ASSERT_EQ(w->m_loseList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(w->m_loseList[i]->activeSelf()) << i;
        EXPECT_EQ(w->m_loseList[i]->GetComponentInChildren<engine::Text>(true)->text(),
                  std::to_string(boss.conditions[i]) + "%");
    }
    // A marker stands at its condition's share of 403, so 50 % gives 201.5.
    EXPECT_FLOAT_EQ(w->m_loseList[1]->rectTransform()->anchoredPosition().x, 0.5f * 403.0f);
    // Once the first second has passed, what went past it counts towards the next: four quarter seconds later
    // the next second is off.
    const auto showing = [&](int32_t seconds) {
        return w->m_lossTime->text() == util::TimeFunctions::GetTimeMarkedFromSec(seconds, true);
    };
    // The first second is waited for because opening the window has used up part of it; from the
    // change to 94 on, frames can be counted exactly.
    ASSERT_TRUE(Until([&] { return showing(94); }));
    Frames(4, 0.25f);
    EXPECT_TRUE(showing(93)) << w->m_lossTime->text();

    // The next step stops the countdown and leaves the boss to the guild.
    ASSERT_TRUE(w->bgBtn->Click());
    EXPECT_EQ(left, 1);
    const auto shown = w->m_lossTime->text();
    // Ten frames of 0.3 s are 3 s, long enough for a countdown still running to change its text.
    Frames(10, 0.3f);
    EXPECT_EQ(w->m_lossTime->text(), shown);

    // Won, with more damage than the boss had: the own damage shows the boss's health. Out of time: no count.
    boss.thisHurt = 12000;
    // With no health left the damage of all is 10000 - 0, and the own 12000 is cut to the same
    // 10000. Hiding and showing again is what brings the changed record into the window.
    boss.remianblood = 0;
    pve->isSendWin = true;
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_TRUE(w->m_bossWin->activeSelf());
    EXPECT_EQ(w->m_myWinHurt->text(), "10000");
    EXPECT_EQ(w->m_allWinHurt->text(), "10000");
    boss.secondsLeft = 0;
    pve->isSendWin = false;
    w->Hide(true);
    w->Show(true);
    Settle();
    EXPECT_EQ(w->m_lossTime->text(), util::TextLookupFunctions::GetString(242, 160, 0));
}

// A lost stage of a guide's chase task that forbids the rune and weapon shortcuts keeps the player on its result
// until that task is done.
TEST_F(SettlementTest, TheShortcutsOfALostGuideStageWaitForItsTask) {
    auto& forbidden = boot::GeneralConfigInfo::defaultConfig()->forbidRuneAndForgeChaseIds;
    // The list belongs to the default config and outlives this test, so a destructor puts it back
    // even when an ASSERT leaves early. The copy in was is taken before the list is changed below.
    struct Keep {
        std::optional<core::SmallVector<int32_t>>& list;
        std::optional<core::SmallVector<int32_t>> was;
        ~Keep() { list = was; }
    } keep{forbidden, forbidden};
    forbidden = core::SmallVector<int32_t>{70};
    auto chase = chase::Module_Chase::instance();
    ASSERT_TRUE(chase);
    const auto task = [](int32_t id, int8_t state) {
        net::PChaseTask record;
        record.taskId = static_cast<uint16_t>(id);
        record.state = state;
        auto row = std::make_shared<chase::TaskInfo>();
        row->ID = id;
        return std::make_shared<chase::ChaseTask>(record, row);
    };
    const struct {
        const char* what;
        chase::ChaseTaskPtr last;
        bool over;
    } cases[] = {{"no task started", nullptr, true},
                 {"a task that allows them", task(71, 1), true},
                 {"the forbidding task not done", task(70, 1), false},
                 {"the forbidding task done", task(70, 2), true}};
    // The shortcuts are held back when the last started task is in the list and not yet done: 71
    // is free even in state 1, while 70 is held in state 1 and released in state 2. No task at all
    // counts as over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chase->lastStartChase = c.last;
        EXPECT_EQ(Window_Settlement::GetChaseGuideOver(), c.over);
    }

    NewMatch(level::LevelInfo::LevelType::PVE);
    auto pve = stage::Module_PVE::instance();
    pve->isSendWin = false;
    chase->lastStartChase = task(70, 1);
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    Settle();
    ASSERT_TRUE(w->lose_runeBtnForPvE && w->lose_runeBtnForPvE->interactable());
    const auto before = pve->reopenPanelType();
    // The buttons stay interactable and accept the click, so the block lies in what the click
    // does: the panel to reopen is unchanged and the result stays up.
    EXPECT_TRUE(w->lose_runeBtnForPvE->Click());
    EXPECT_TRUE(w->lose_weaponBtnForPvE->Click());
    EXPECT_EQ(pve->reopenPanelType(), before) << "no window is asked for at home";
    EXPECT_TRUE(w->actived());
    EXPECT_TRUE(w->lose_Panel->activeSelf());
    chase->lastStartChase.reset();
}

// A won stage's reward row: the diamonds first, then each listed item the item table knows, in order; a tap on a
// cell opens that item's tip.
TEST_F(SettlementTest, AWonStagesRewardRowShowsTheKnownItemsAndATapOpensTheirTip) {
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                                                ReadData("config_configtexts.xml")),
                                     std::make_shared<engine::ConfigTableAsset>("config_propiteminfos", "PropItemInfo",
                                                                                ReadData("config_propiteminfos.xml"))});
    NewMatch(level::LevelInfo::LevelType::PVE);
    auto pve = stage::Module_PVE::instance();
    pve->isSendWin = true;
    auto reward = net::PacketObject::Create<net::PReward>();
    reward->coin = 100;
    reward->diamond = 5;
    // Of these entries 10101 makes a cell, while 404 and 1001, the latter with a count of 0, make
    // none. The 100 coins set above get no cell in this row either.
    for (const auto& [id, num] : std::vector<std::pair<int32_t, uint32_t>>{{10101, 2}, {404, 1}, {1001, 0}}) {
        auto item = net::PacketObject::Create<net::PItem2>();
        item->itemTypeId = static_cast<uint16_t>(id);
        item->num = num;
        reward->rewardList.push_back(item);
    }
    pve->settlementReward = reward;
    std::vector<uint16_t> tips;
    const auto listener =
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &tips, [&tips](core::ModuleEventOf<global::Module_Global>& e) {
                                                      // The listener hears more than one kind of global
                                                      // event, so it filters by moduleEvent. The any_cast
                                                      // names the exact type uint16_t; an ID sent as
                                                      // another integer type would give null and be passed
                                                      // over.
                                                      const auto* id = std::any_cast<uint16_t>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventUpdateTip && id)
                                                          tips.push_back(*id);
                                                  }));
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w && w->rewardParent);
    Settle();
    std::vector<std::string> cells;
    std::shared_ptr<engine::GameObject> ore;
    for (int i = 0; i < w->rewardParent->childCount(); ++i) {
        const auto c = w->rewardParent->GetChild(i);
        if (!c->activeSelf()) continue;
        cells.push_back(c->name() + " " + c->Find("numberdi/count")->GetComponent<engine::Text>()->text());
        if (c->name() == "item_10101") ore = c;
    }
    // The 5 diamonds come first as item 2, although they are a field of the reward and not an
    // entry of its list.
    EXPECT_EQ(cells, (std::vector<std::string>{"item_2 ×5", "item_10101 ×2"}));
    ASSERT_TRUE(ore);
    EXPECT_TRUE(ore->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(tips, std::vector<uint16_t>{10101});
    // The listener writes into the local tips, so it has to be removed before the test returns.
    core::EventManager::RemoveEventListener(listener);
}

}  // namespace

namespace {

// SetUp's PVP level is in force, yet captions of the win, lose and boss panels are all checked:
// one opening must have filled them whatever the outcome.
TEST_F(SettlementTest, TheResultsFixedCaptionsComeFromTheirTexts) {
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                                                ReadData("config_configtexts.xml"))});
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w);
    const auto root = w->gameObject();
    const auto text = [&root](const char* path) {
        auto go = root->Find(path);
        auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<missing>");
    };
    const struct {
        const char* path;
        int32_t table, index;
    } labels[] = {
        {"end_btn/text_tip", 200, 29},
        {"integralUpPanel/text", 200, 22},
        {"win_panel/content/preaward/gold_reward/number_text/text", 220, 2},
        {"lose_panel/content/preaward/gold_reward/number_text/text", 220, 2},
        {"integralUpPanel/nowLol_text", 220, 6},
        {"tips/pvp/exit_btn/Text", 220, 11},
        {"tips/pvp/continue_btn/Text", 220, 12},
        {"tips/migong_win/continue_btn/Text", 220, 15},
        {"lose_panel/content/pvePanel/rune_btn/Text", 220, 21},
        {"lose_panel/content/pvePanel/weapon_btn/Text", 220, 22},
        {"again/text_tip", 220, 31},
        {"winBoss_panel/content/center/arrow1/Text", 242, 163},
        {"loseBoss_panel/content/timeremain/arrow2/Text", 242, 162},
    };
    for (const auto& l : labels) {
        const auto want = util::TextLookupFunctions::GetString(l.table, l.index);
        EXPECT_FALSE(want.empty() || want == "-") << l.path;
        EXPECT_EQ(text(l.path), want) << l.path;
    }
}

// The combat window is opened first so that it lies under the result, and must be active at the
// start for its hiding to mean anything. The way out takes two taps: the background, which brings
// up the PVP buttons, then overBtnForPvP.
TEST_F(SettlementTest, LeavingAMatchHidesTheCombatWindowUnderTheResultAndGoesHome) {
    int home = 0;
    // Replaces the trip home with a count, so the test stays where it is and can see that it was
    // asked for once.
    level::LevelLoader::goHome.Set([&] { ++home; });
    Module_PVP::instance()->opType = OpenWhichPvP::FreePvP;
    Module_PVP::instance()->isWinner = true;
    auto hud = OpenAndWait<ui::Window>("window_combat");
    ASSERT_TRUE(hud && hud->actived());
    auto w = OpenAndWait<Window_Settlement>(Window_Settlement::kName);
    ASSERT_TRUE(w && w->bgBtn && w->overBtnForPvP);
    // A tap once the result has shown opens the PVP buttons; then leaving.
    ASSERT_TRUE(Until([&] { return w->bgBtn->interactable(); }));
    ASSERT_TRUE(w->bgBtn->Click());
    ASSERT_TRUE(w->overBtnForPvP->Click());
    ASSERT_TRUE(Until([&] { return !hud->actived() && !w->actived(); }));
    EXPECT_EQ(home, 1);
    // TearDown does not clear this hook, and its function refers to the local count, so the test
    // empties it here.
    level::LevelLoader::goHome.Reset();
}

}  // namespace
