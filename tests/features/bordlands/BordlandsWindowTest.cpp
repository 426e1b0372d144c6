// The bordlands window and rank window from their bundles: the movement pad, the detect panel's offer, the
// reward panel's chest and confirm guard, and the rank rows.
#include "BordlandsFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/bordlands/Window_Bordrank.h"
#include "tools/client/Touches.h"
#include "ui/UIAtlasTarget.h"

namespace bordlandstest {
namespace {

using bordlands::Window_Bordlands;
using bordlands::Window_Bordrank;
using W = Window_Bordlands;

// Opens the bordlands window inside a valid open time, at 1500 between 1000 and 2000, and lets it
// settle before a test starts. The tests then call the window's and panels' handlers directly or
// touch their objects.
class BordlandsWindowTest : public BordlandsTest {
protected:
    void SetUp() override {
        BordlandsTest::SetUp();
        OpenTime(1000, 2000, 1500);
        window = OpenAndWait<Window_Bordlands>(W::kName);
        ASSERT_TRUE(window);
        Settle();
    }
    void TearDown() override {
        // Lets go of the window before the base fixture dismantles the client beneath it.
        window.reset();
        BordlandsTest::TearDown();
    }
    // A missing graphic yields -1, which equals neither 0.6 nor 1, so the comparison fails instead
    // of the test crashing.
    static float Alpha(const std::shared_ptr<engine::Graphic>& g) { return g ? g->color().a : -1; }
    // Sets prices and count without sending an enter reply through the module, so its other
    // effects, such as clearing isLeaveBordland, stay out. The position in the list is the number
    // of detections made before: with {100, 200} and done 0 the next price is 100.
    void Costs(std::vector<uint32_t> nums, int8_t done) {
        auto enter = Make<net::ScNmlEnterScene>();
        enter->detectTime = done;
        for (uint32_t n : nums) {
            auto c = Make<net::PItem2>();
            c->itemTypeId = 1;  // gold
            c->num = n;
            enter->detectItem.push_back(c);
        }
        module->InitDetectCostDic(enter->detectItem);
        module->currentDetectTimes = done;
    }

    std::shared_ptr<Window_Bordlands> window;
};

// Each axis is judged alone: in {0.1, 0.9} the x part lies in the dead zone, so up is the sole bit
// and the key is 1. Left and down together give 6, right gives 8. A lit arrow has alpha 1, an
// unlit one 0.6.
TEST_F(BordlandsWindowTest, ThePadSetsTheKeyBitsOutsideItsDeadZone) {
    const struct {
        engine::Vector2 dir;
        int32_t key;
        float up, left, down, right;
    } cases[] = {{{0.1f, 0.9f}, 1, 1, 0.6f, 0.6f, 0.6f},
                 {{-0.5f, -0.5f}, 6, 0.6f, 1, 1, 0.6f},
                 {{0.9f, 0}, 8, 0.6f, 0.6f, 0.6f, 1}};
    // The cases run on one window without a stop between them, so each move must also dim the
    // arrows lit by the one before.
    for (const auto& c : cases) {
        window->OnMovementPadMove(c.dir, {});
        EXPECT_EQ(module->moveMentKey, c.key);
        EXPECT_EQ(Alpha(window->m_upCR), c.up);
        EXPECT_EQ(Alpha(window->m_leftCR), c.left);
        EXPECT_EQ(Alpha(window->m_bottomCR), c.down);
        EXPECT_EQ(Alpha(window->m_rightCR), c.right);
    }
    // Follows the move to the right, whose arrow is still lit. The key drops to 0 at once, but the
    // picture is left to OnMovementPadStop.
    window->OnMovementPadMove({0.15f, 0}, {});
    EXPECT_EQ(module->moveMentKey, 0) << "0.15 lies in the dead zone";
    EXPECT_EQ(Alpha(window->m_rightCR), 1.0f) << "the arrows stay lit until the touch ends";
    window->OnMovementPadStop({});
    EXPECT_EQ(Alpha(window->m_rightCR), 0.6f);
    EXPECT_EQ(window->m_lastMoveKey, 0);
}

TEST_F(BordlandsWindowTest, TheDetectPanelOffersADetectOnlyWhileOneIsLeftAndNoBossWalks) {
    const auto& panel = window->m_detectPanel;
    ASSERT_TRUE(panel);
    // Two prices and two detections made leave 2 - 2 = 0. There is no third price, so the panel
    // shows the last one, 200.
    Costs({100, 200}, 2);
    panel->SetPanelVisible(true);
    EXPECT_EQ(panel->m_restNumText->text(), "Detections left: 0");
    EXPECT_NE(panel->m_costNumText->text().find("200"), std::string::npos) << "the last price stays shown";
    EXPECT_FALSE(panel->m_detectBtn->interactable());
    // Called directly although the button is disabled: the handler has its own checks and tells
    // the player the reason.
    panel->OnDetectBtnClick();
    EXPECT_EQ(toasts.back(), "No detection left");

    Costs({100, 200}, 0);
    panel->SetPanelVisible(true);
    EXPECT_TRUE(panel->m_detectBtn->interactable()) << "150 gold pays 100";
    EXPECT_EQ(panel->m_remainText->text(), "Held: 150");
    auto boss = Make<net::ScNmlSceneMonster>();
    boss->monsterList = {Monster(9, 2, 112)};
    module->_Packet(*boss);
    // The panel is shown again because the button's state is worked out when it opens.
    panel->SetPanelVisible(true);
    EXPECT_FALSE(panel->m_detectBtn->interactable()) << "a boss walks already";
    panel->OnDetectBtnClick();
    EXPECT_EQ(toasts.back(), "A boss is on the map already");
    // Covers both clicks so far: a refused detect ends in a toast and never reaches the server.
    EXPECT_TRUE(Requests().empty());

    Costs({300}, 0);
    // With the boss left in the map, its refusal could stand in for the missing money. Once it is
    // gone, 300 against the 150 held is the sole obstacle.
    module->m_bordlandMonster.clear();
    panel->SetPanelVisible(true);
    EXPECT_FALSE(panel->m_detectBtn->interactable());
    panel->OnDetectBtnClick();
    EXPECT_EQ(toasts.back(), "Not enough to pay");
    // The panel is not shown again, so its button is still disabled from the price of 300. The
    // request goes out all the same, as the handler checks the module's present costs at the
    // click.
    Costs({100}, 0);
    panel->OnDetectBtnClick();
    EXPECT_EQ(Requests(), std::vector<uint16_t>{net::CsNmlSceneBoss::kID});
}

TEST_F(BordlandsWindowTest, TheRewardPanelPicksItsChestAndClosesOnlyAfterTheListHasShown) {
    const auto& panel = window->m_rewardPanel;
    ASSERT_TRUE(panel);
    // Just a last challenged monster of type 2 gives chest 1. Types 1 and 3, and no monster at
    // all, give chest 0.
    const struct {
        std::shared_ptr<net::PNmlMonster> last;
        int32_t chest;
    } chests[] = {{nullptr, 0}, {Monster(1, 1), 0}, {Monster(2, 2), 1}, {Monster(3, 3), 0}};
    for (const auto& c : chests) {
        module->lastChallengeMonster = c.last;
        EXPECT_EQ(W::RewardPanel::GetMonsterRewardIndex(), c.chest);
    }

    auto nothing = Make<net::PReward>();
    panel->RefreshReward(nothing);
    EXPECT_TRUE(panel->cells().empty()) << "no gold, no diamonds, no items: no cell";
    auto reward = Make<net::PReward>();
    reward->coin = 50;
    auto stone = Make<net::PItem2>();
    stone->itemTypeId = 10101;
    stone->num = 2;
    auto unknown = Make<net::PItem2>();
    unknown->itemTypeId = 65000;
    unknown->num = 1;
    // One cell for the 50 gold and one for item 10101. Item 65000 has no entry to show and is
    // passed over without upsetting the others.
    reward->rewardList = {stone, unknown};
    panel->RefreshReward(reward);
    EXPECT_EQ(panel->cells().size(), 2u) << "gold and the stone; an unknown item makes no cell";

    int confirmed = 0;
    panel->OnConfirmClick = [&confirmed] { ++confirmed; };
    module->bordlandsSettlementReward = reward;
    // Taps on the list: ignored while it fades in (1 s) and for 1.2 s after; the first one later closes it.
    panel->SetPanelVisible(true);
    // With time 0 at the opening, the first tap lands at 0 s, before the fade has begun.
    const auto list = panel->m_rewardShowPanel;
    ASSERT_TRUE(tools::TouchObject(list));
    EXPECT_TRUE(panel->enable()) << "not faded in yet";
    EXPECT_FLOAT_EQ(panel->m_rewardShowCG->alpha(), 0.0f);
    // Six frames of 0.2 s reach 1.2 s. The fade ended at 1 s, but taps stay ignored until about
    // 2.2 s, so the second one does nothing either.
    Frames(6, 0.2f);
    EXPECT_FLOAT_EQ(panel->m_rewardShowCG->alpha(), 1.0f) << "showing the panel fades its list in";
    ASSERT_TRUE(tools::TouchObject(list));
    EXPECT_TRUE(panel->enable()) << "within 1.2 s";
    // Seven more frames reach 2.6 s, past the guard, and the third tap closes the panel and
    // confirms.
    Frames(7, 0.2f);
    ASSERT_TRUE(tools::TouchObject(list));
    EXPECT_FALSE(panel->enable());
    EXPECT_EQ(confirmed, 1);
    // The panel is closed by now, so a further tap must not confirm a second time.
    tools::TouchObject(list);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(module->bordlandsSettlementReward) << "outside the bordlands level the kept reward stays";
}

TEST_F(BordlandsWindowTest, RankRowsShowIconsNumbersOrTheUnrankedNote) {
    auto ranks = OpenAndWait<Window_Bordrank>(Window_Bordrank::kName);
    ASSERT_TRUE(ranks);
    Settle();
    // Opening the window asks for the ranks by itself, and does so once.
    EXPECT_EQ(Requests(), std::vector<uint16_t>{net::CsNmlRankInfo::kID});
    RankList({Ranked(1, 90), Ranked(2, 80), Ranked(3, 70), Ranked(4, 60), Ranked(5, 50)});
    EXPECT_EQ(ranks->m_personItems->size(), 5u);
    // The list holds roles 1 to 5 but not the own role 7, so the own row has no rank to show.
    EXPECT_TRUE(ranks->m_selfdataObj->Find("unrank")->activeSelf()) << "the own row, rank 0";
    const auto& own = ranks->m_selfdataObj;
    // Ranks 1 to 3 show an icon, 4 and up a number, and 0 the note. The cases share one row, so
    // each must also hide what the last one showed: going from 3 to 4 the icon has to vanish.
    const struct {
        int32_t rank;
        bool icon, number, unranked;
        const char* shown;
    } rows[] = {{1, true, false, false, ""},
                {3, true, false, false, ""},
                {4, false, true, false, "4"},
                {0, false, false, true, ""}};
    for (const auto& r : rows) {
        bordlands::RefreshIntergl(own).SetPersonInfo(std::make_shared<bordlands::BorderRankData>(r.rank, Ranked(1, 9)));
        EXPECT_EQ(own->Find("rank_img")->activeSelf(), r.icon) << r.rank;
        EXPECT_EQ(own->Find("rank_txt")->activeSelf(), r.number) << r.rank;
        EXPECT_EQ(own->Find("unrank")->activeSelf(), r.unranked) << r.rank;
        if (r.number) {
            EXPECT_EQ(own->Find("rank_txt")->GetComponent<engine::Text>()->text(), r.shown);
        }
    }
    // The name comes from the last record set, role 1, not from the own role whose row it is.
    EXPECT_EQ(own->Find("name_text")->GetComponent<engine::Text>()->text(), "p1");

    // Shrinks five rows to one, so rows made for the longer list have to go as well.
    RankList({Ranked(1, 95)});
    EXPECT_EQ(ranks->m_personItems->size(), 1u) << "a shorter list shows no stale rows";
}

// The union boss damage rows share the look: the rank is the role's last place in the damage list, a role absent
// from it shows the unranked note, and the coin text keeps what it had.
TEST_F(BordlandsWindowTest, DamageRowsRankByTheLastPlaceOfTheirRole) {
    auto ranks = OpenAndWait<Window_Bordrank>(Window_Bordrank::kName);
    ASSERT_TRUE(ranks);
    Settle();
    const auto row = ranks->m_selfdataObj;
    const auto hurt = [](uint64_t role, int32_t dealt) {
        auto h = Make<net::PPlayerHurt>();
        h->roleid = role;
        h->name = "r" + std::to_string(role);
        h->hurt = dealt;
        return h;
    };
    // Role 7 stands at index 0 and index 2. The last place wins, so its rank is 3 and the icon
    // ends in 03; the first place would give rank 1.
    const std::vector<std::shared_ptr<net::PPlayerHurt>> list = {hurt(7, 900), hurt(8, 500), hurt(7, 300)};
    const auto text = [&](const char* child) { return row->Find(child)->GetComponent<engine::Text>()->text(); };
    // Writes a known text first, so that a row which cleared or filled the coins would show it.
    row->Find("coin_text")->GetComponent<engine::Text>()->SetText("bounty");
    bordlands::RefreshIntergl(row).SetUnionHurt(list[2], list);
    ASSERT_TRUE(row->Find("rank_img")->activeSelf());
    EXPECT_EQ(row->Find("rank_img")->GetComponent<ui::UIAtlasTarget>()->sprite(), "ui_bordland_ranklevel_03");
    EXPECT_EQ(text("name_text"), "r7");
    EXPECT_EQ(text("integral_text"), "300");
    EXPECT_EQ(text("coin_text"), "bounty");
    // Role 9 is not in the list. The row still takes over its name, while the icon of the call
    // before is hidden in favour of the note.
    bordlands::RefreshIntergl(row).SetUnionHurt(hurt(9, 0), list);
    EXPECT_FALSE(row->Find("rank_img")->activeSelf());
    EXPECT_TRUE(row->Find("unrank")->activeSelf());
    EXPECT_EQ(text("unrank"), "Unranked");
    // The name r9 is left over from the call before, which shows that the null record wrote
    // nothing to it.
    bordlands::RefreshIntergl(row).SetUnionHurt(nullptr, list);
    EXPECT_EQ(text("name_text"), "r9") << "a null record keeps the row";
}

}  // namespace
}  // namespace bordlandstest
