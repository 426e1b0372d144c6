// The recharge window's card, growth-fund and cumulative tabs of the composed client against the development
// server, reached from the overlay's diamond button and its tabs: a month card bought shows its renewal and days
// left; the growth fund bought lists its entries, and a reached one is claimed once; a cumulative total reached is
// claimed from its row, and the next one shows what is still missing.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/charge/ChargePanels.h"
#include "features/charge/Module_Charge.h"
#include "features/charge/Window_Charge.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "ui/window/Window.h"

namespace {

using charge::Window_Charge;
using clienttest::ClientRun;

class RechargePanels : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role; the server's record then gets the level the growth fund's first entry
    // asks for.
    void MakeRole(int32_t level) {
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->level = level;
        ASSERT_TRUE(store.UpdateRole(*role));
    }

    // The overlay's "+" by the diamonds opens the recharge window.
    static std::shared_ptr<Window_Charge> OpenCharge(ClientRun& run) {
        const auto overlay = ui::Window::GetOpenedWindow<global::Window_Global>();
        if (!overlay || !overlay->m_btnAddGem) return nullptr;
        if (!run.RunUntil([&] { return overlay->m_btnAddGem->interactable() && overlay->m_btnAddGem->Click(); }))
            return nullptr;
        return run.Shown<Window_Charge>();
    }
    static bool TapTab(ClientRun& run, const std::shared_ptr<Window_Charge>& w, Window_Charge::ChargeType type) {
        const auto& toggle = w->toggles[static_cast<int>(type)];
        return toggle && run.RunUntil([&] { return toggle->isOn() || toggle->Click(); });
    }
    // A grant's or claim's rewards show over the window; tapped, they close.
    // The cells of the reward tip once it shows: what a player sees of the reward.
    static std::size_t TipCells(ClientRun& run) {
        std::shared_ptr<items::Window_ItemTip> t;
        if (!run.RunUntil([&] { return (t = ui::Window::GetOpenedWindow<items::Window_ItemTip>()) && t->actived(); }))
            return 0;
        return t->itemCache.size();
    }
    static bool CloseRewards(ClientRun& run) {
        const auto tip = [] {
            const auto t = ui::Window::GetOpenedWindow<items::Window_ItemTip>();
            return t && t->actived() ? t : nullptr;
        };
        if (!run.RunUntil([&] { return tip() != nullptr; })) return false;
        return run.RunUntil([&] {
            const auto t = tip();
            const auto close = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
            if (close) close->Click();
            return !tip() && !global::Module_Global::isLocked();
        });
    }
    template <class Row>
    static std::shared_ptr<Row> RowOf(const std::shared_ptr<ui::ScrollView>& list, uint8_t id) {
        if (!list) return nullptr;
        for (const auto& row : list->gameObject()->GetComponentsInChildren<Row>())
            if (row->Data && row->Data->id == id && row->gameObject()->activeInHierarchy()) return row;
        return nullptr;
    }
    static std::string TextOf(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<no text>"; }
    static std::string DaysLine(int32_t days) {
        return util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(charge::ChargeWindow_Card::kTimeText,
                                                                                0),
                                             days);
    }
    static uint32_t Diamonds() { return player::Module_Player::instance()->gemCount(); }
    static uint32_t Coins() { return player::Module_Player::instance()->coinCount(); }
};

TEST_F(RechargePanels, AMonthCardBoughtShowsItsRenewalAndDaysLeft) {
    MakeRole(1);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto window = OpenCharge(run);
    ASSERT_TRUE(window);
    ASSERT_TRUE(TapTab(run, window, Window_Charge::ChargeType::Card));
    const auto cards = window->Panel<charge::ChargeWindow_Card>(Window_Charge::ChargeType::Card);
    ASSERT_TRUE(cards);
    auto& month = cards->Cards[0];
    auto& season = cards->Cards[1];
    ASSERT_TRUE(run.RunUntil([&] { return month.chargeItem && season.chargeItem; }));
    EXPECT_EQ(month.chargeItem->productId, 20);
    EXPECT_EQ(season.chargeItem->productId, 21);
    EXPECT_TRUE(month.buyNode->activeSelf());
    EXPECT_FALSE(month.reorderNode->activeSelf());
    EXPECT_NE(TextOf(month.price).find("30"), std::string::npos) << TextOf(month.price);
    EXPECT_NE(TextOf(season.price).find("88"), std::string::npos) << TextOf(season.price);
    EXPECT_FALSE(TextOf(month.tips[0]).empty()) << "the month card's description lines";

    const uint32_t before = Diamonds();
    ASSERT_TRUE(run.Tap(window, "2_panel/ticket_01/buy/confirm_Btn"));
    ASSERT_TRUE(run.RunUntil([&] { return month.reorderNode->activeSelf(); })) << ServedLog("charge");
    EXPECT_FALSE(month.buyNode->activeSelf());
    EXPECT_TRUE(season.buyNode->activeSelf()) << "the season card is not bought";
    EXPECT_TRUE(charge::Module_Charge::instance()->HasMonthCard());
    // A card that lasts thirty days shows thirty whole days left on the day it is bought.
    const auto module = charge::Module_Charge::instance();
    const auto daysLeft = [&] {
        return charge::Module_Charge::CalcCardDays(static_cast<double>(module->MonthEndTime()));
    };
    EXPECT_EQ(daysLeft(), 30);
    EXPECT_EQ(TextOf(month.remainTimeText), DaysLine(30));
    ASSERT_TRUE(run.RunUntil([&] { return Diamonds() == before + 300; }));
    EXPECT_EQ(TipCells(run), 1u) << "the card's 300 diamonds on the reward tip";
    ASSERT_TRUE(CloseRewards(run));

    // The renewal buys the card again: its days add to those left.
    ASSERT_TRUE(run.Tap(window, "2_panel/ticket_01/reorder/reorder_Btn"));
    ASSERT_TRUE(run.RunUntil([&] { return daysLeft() == 60; })) << ServedLog("charge");
    EXPECT_EQ(TextOf(month.remainTimeText), DaysLine(60));
}

TEST_F(RechargePanels, TheGrowthFundAndTheCumulativeRewardsAreClaimedFromTheirRows) {
    MakeRole(10);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto window = OpenCharge(run);
    ASSERT_TRUE(window);
    ASSERT_TRUE(TapTab(run, window, Window_Charge::ChargeType::Growth));
    const auto growth = window->Panel<charge::ChargeWindow_Growth>(Window_Charge::ChargeType::Growth);
    ASSERT_TRUE(growth);
    ASSERT_TRUE(run.RunUntil([&] { return growth->buyNode->activeSelf() && !growth->lines->empty(); }))
        << "the fund not bought shows its description and its price";
    EXPECT_TRUE(growth->entries->empty());

    using GrowthRow = charge::RechargeGrowthTemplete;
    ASSERT_TRUE(run.Tap(window, "3_panel/default_Panel/buy_Btn"));
    // The rows show once the client counts the paid purchase; they can be claimed once the server has granted it.
    ASSERT_TRUE(run.RunUntil([&] {
        const auto fund = charge::Module_Charge::instance()->GetProduct(10);
        return !growth->buyNode->activeSelf() && RowOf<GrowthRow>(growth->scorllView, 3) &&
               !global::Module_Global::isLocked() && fund && fund->totalBuyCount == 1;
    })) << ServedLog("charge");
    ASSERT_EQ(growth->entries->size(), 3u);
    const auto first = RowOf<GrowthRow>(growth->scorllView, 1);
    const auto second = RowOf<GrowthRow>(growth->scorllView, 2);
    ASSERT_TRUE(first && second);
    // Each row's description says what its title does not: what the level brings.
    EXPECT_EQ(first->title->text() + " | " + first->desc->text(), "Level 10 | Reach level 10 to collect 100 diamonds.");
    EXPECT_EQ(first->state, GrowthRow::State::CanGot) << "level 10 reached";
    EXPECT_EQ(second->state, GrowthRow::State::Process) << "level 20 not reached";
    EXPECT_FALSE(second->recieveButton->interactable());

    const uint32_t diamonds = Diamonds();
    ASSERT_TRUE(run.RunUntil([&] {
        const auto row = RowOf<GrowthRow>(growth->scorllView, 1);
        return row && row->recieveButton->interactable() && row->recieveButton->Click();
    }));
    ASSERT_TRUE(run.RunUntil([&] {
        const auto row = RowOf<GrowthRow>(growth->scorllView, 1);
        return Diamonds() == diamonds + 100 && row && row->state == GrowthRow::State::Got;
    })) << ServedLog();
    ASSERT_TRUE(CloseRewards(run));
    // Claimed entries go after the open ones.
    EXPECT_EQ(growth->entries->back()->id, 1);
    EXPECT_FALSE(RowOf<GrowthRow>(growth->scorllView, 1)->recieveButton->interactable()) << "claimed once";
    for (int i = 0; i < 10; ++i) run.Frame();
    EXPECT_EQ(Diamonds(), diamonds + 100);

    // The fund's price counts to the cumulative total (98): the rewards for 6 and 30 are reached, that for 100 not.
    ASSERT_TRUE(TapTab(run, window, Window_Charge::ChargeType::TotalRecharge));
    const auto total = window->Panel<charge::ChargeWindow_TotalRecharge>(Window_Charge::ChargeType::TotalRecharge);
    ASSERT_TRUE(total);
    using TotalRow = charge::RechargeAccumulativeTemplete;
    ASSERT_TRUE(run.RunUntil([&] { return RowOf<TotalRow>(total->scrollView, 3) != nullptr; }));
    EXPECT_EQ(TextOf(total->totalText), "98");
    EXPECT_TRUE(total->lessText->gameObject()->activeSelf());
    EXPECT_NE(TextOf(total->lessText).find('2'), std::string::npos) << TextOf(total->lessText);
    const auto six = RowOf<TotalRow>(total->scrollView, 1);
    const auto hundred = RowOf<TotalRow>(total->scrollView, 3);
    EXPECT_EQ(six->state, TotalRow::State::CanGot);
    // The row's description says what the goal gives; it does not repeat the title.
    EXPECT_EQ(TextOf(six->desc), "A first top-up of ¥6 in all brings 2000 gold.");
    EXPECT_NE(TextOf(six->title), TextOf(six->desc));
    EXPECT_EQ(RowOf<TotalRow>(total->scrollView, 2)->state, TotalRow::State::CanGot);
    EXPECT_EQ(hundred->state, TotalRow::State::Process);
    EXPECT_FALSE(hundred->mainBody->interactable());

    const uint32_t coins = Coins();
    ASSERT_TRUE(run.RunUntil([&] {
        const auto row = RowOf<TotalRow>(total->scrollView, 1);
        return row && row->mainBody->interactable() && row->mainBody->Click();
    }));
    ASSERT_TRUE(run.RunUntil([&] {
        const auto row = RowOf<TotalRow>(total->scrollView, 1);
        return Coins() == coins + 2000 && row && row->state == TotalRow::State::Got;
    })) << ServedLog();
    EXPECT_EQ(TipCells(run), 1u) << "the 2000 gold on the reward tip";
    ASSERT_TRUE(CloseRewards(run));
    EXPECT_EQ(total->rewards->back()->id, 1) << "the claimed reward goes last";
    EXPECT_EQ(RowOf<TotalRow>(total->scrollView, 2)->state, TotalRow::State::CanGot);
}

}  // namespace
