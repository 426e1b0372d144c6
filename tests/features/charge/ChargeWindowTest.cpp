// The recharge window from its template bundle on the composed client: the gift-tab rule, the tab a reopening
// shows, the reward preview's rows, the first-purchase badge while a payment is pending, the list's selection
// after a new catalogue, and the growth-fund and cumulative rows' order and states.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../ui/window/WindowFixture.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/assets/AssetObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/charge/ChargePanels.h"
#include "features/charge/Module_Charge.h"
#include "features/charge/Window_Charge.h"
#include "features/global/Module_Global.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group08_Charge.h"

namespace {

using charge::Module_Charge;
using charge::ProductType;
using charge::Window_Charge;
namespace fs = std::filesystem;

template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

using windowtest::ReadData;

// Coin and diamond go in fields of their own, apart from rewardList, so PreviewOf has to turn them
// into rows itself.
std::shared_ptr<net::PReward> Reward(int32_t coin, int32_t diamond, std::vector<std::pair<uint16_t, uint32_t>> items) {
    auto r = Make<net::PReward>();
    r->coin = coin;
    r->diamond = diamond;
    for (const auto& [type, num] : items) {
        auto i = Make<net::PItem2>();
        i->itemTypeId = type;
        i->num = num;
        r->rewardList.push_back(i);
    }
    return r;
}

std::shared_ptr<net::PChargeItem> Product(uint16_t id, ProductType type) {
    auto item = Make<net::PChargeItem>();
    item->productId = id;
    item->info = Make<net::PProductInfo>();
    item->info->productId = id;
    item->info->type = static_cast<uint8_t>(type);
    item->info->cost = 6;
    item->info->desc = "pack " + std::to_string(id);
    item->info->reward = Reward(0, 60, {});
    return item;
}

class ChargeWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* b : {"window_charge", "window_itemtip"})
            Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        // The tables come from the game's real data, and the text source is bound after they are
        // loaded. Modules are created last, after core::Game::Initialize, and the charge instance
        // is fetched once they exist.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                        ReadData("config_configtexts.xml")),
             std::make_shared<engine::ConfigTableAsset>("config_propiteminfos", "PropItemInfo",
                                                        ReadData("config_propiteminfos.xml"))});
        boot::ConfigText::BindTextSource();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        charge = Module_Charge::instance();
        // A fatal failure here makes gtest skip the test body, so the tests use charge without a
        // check.
        ASSERT_TRUE(charge);
    }
    // One message carries the products, the fund entries and the cumulative rewards, so a call
    // that leaves out the last two sends them empty.
    void Catalogue(std::vector<std::shared_ptr<net::PChargeItem>> items,
                   std::vector<std::shared_ptr<net::PGrowthFund>> fund = {},
                   std::vector<std::shared_ptr<net::PTotalCostReward>> rewards = {}) {
        auto m = Make<net::ScChargeItemList>();
        m->items = std::move(items);
        m->growthFund = std::move(fund);
        m->costReward = std::move(rewards);
        charge->_Packet(*m);
    }
    // ShowAsync returns before the window is up, so the wait runs until it is both opened and
    // active. On a timeout the check fails but the function still returns, possibly null; ASSERT
    // cannot be used in a function that returns a value, which is why a caller may assert on the
    // result.
    std::shared_ptr<Window_Charge> Open() {
        ui::Window::ShowAsync(Window_Charge::kName);
        std::shared_ptr<Window_Charge> w;
        EXPECT_TRUE(Until([&] { return (w = ui::Window::GetOpenedWindow<Window_Charge>()) && w->actived(); }));
        Frames(2);
        return w;
    }
    // A path that finds nothing reads as inactive, just like a hidden object. A parent that is
    // hidden also makes the answer false, whatever the object's own flag.
    static bool Active(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return go && go->activeInHierarchy();
    }
    // Row 1 of the diamond list is 1_panel/scrollView/content/1/0. It is null until the list has
    // built that row, so the tests wait for the last row they need before they read the rows.
    static std::shared_ptr<engine::GameObject> Row(const std::shared_ptr<ui::Window>& w, const std::string& list,
                                                   int i) {
        return w->gameObject()->Find(list + "/scrollView/content/" + std::to_string(i) + "/0");
    }
    // The level travels in one byte, so values above 255 would wrap.
    void Level(int32_t level) {
        auto role = Make<net::ScRoleInfo>();
        role->role = Make<net::PRoleInfo>();
        role->role->level = static_cast<uint8_t>(level);
        player::Module_Player::instance()->_Packet_999(*role);
    }

    std::shared_ptr<Module_Charge> charge;
};

TEST_F(ChargeWindowTest, TheGiftTabShowsOnlyWithGiftsAndAReopeningShowsTheDiamonds) {
    Catalogue({Product(1, ProductType::Diamond)});
    Window_Charge::defaultType = Window_Charge::ChargeType::Gift;  // as Window_Charge::Open(Gift) leaves it
    auto w = Open();
    ASSERT_TRUE(w);
    // The requested type decides the panel, the gifts on sale decide the tab, and the two are
    // independent: with no gift product the panel opens without its tab.
    EXPECT_TRUE(Active(w, "4_panel")) << "the gift panel, as asked";
    EXPECT_FALSE(Active(w, "checkBox/4")) << "no gift on sale: no gift tab";

    w->ShowWindow(Window_Charge::ChargeType::Card);
    EXPECT_TRUE(Active(w, "2_panel"));
    EXPECT_FALSE(Active(w, "4_panel"));
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(Until([&] { return !w->actived(); }));
    Catalogue({Product(1, ProductType::Diamond), Product(5, ProductType::Gift)});
    w = Open();
    // The request for the gift panel served one opening and the card tab went with the closed
    // window, so neither is shown now even though a gift is on sale.
    EXPECT_TRUE(Active(w, "1_panel")) << "opened by name after a return: the diamond list";
    EXPECT_TRUE(Active(w, "checkBox/4"));
}

TEST_F(ChargeWindowTest, ThePreviewListsDiamondsGoldFatigueThenItems) {
    auto reward = Reward(100, 0, {{10101, 3}, {10102, 1}});
    const auto rows = Window_Charge::PreviewOf(*reward);
    // The diamond and fatigue amounts are 0 and get no row, so gold leads with item id 1 and the
    // two items follow.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].itemId, 1);
    EXPECT_EQ(rows[0].count, 100);
    EXPECT_EQ(rows[1].itemId, 10101);
    EXPECT_EQ(rows[2].itemId, 10102);
    reward->fatigue = 5;
    reward->diamond = 7;
    // Now all kinds are present and the ids run 2 for diamonds, 1 for gold, 15 for fatigue, then
    // 10101 and 10102.
    EXPECT_EQ(Window_Charge::PreviewOf(*reward)[0].itemId, 2);
    EXPECT_EQ(Window_Charge::PreviewOf(*reward)[2].itemId, 15);

    Catalogue({Product(1, ProductType::Diamond)});
    auto w = Open();
    w->ShowDetail(Reward(0, 0, {}));
    EXPECT_FALSE(Active(w, "preview_panel")) << "a reward of nothing previews nothing";
    w->ShowDetail(Reward(100, 0, {{10101, 3}}));
    EXPECT_TRUE(Active(w, "preview_panel"));
    // The rows may reach the list some frames after the panel shows, so both the data source and
    // its count are waited for: one row of gold, one of the item.
    ASSERT_TRUE(Until([&] { return w->detailWindow->dataSource && w->detailWindow->dataSource->count() == 2; }));
    // The layout hides the panel on its close and confirm buttons; the panel's own handlers keep that.
    for (const char* button : {"preview_panel/bg/equip_prop/top/button", "preview_panel/confirm_button"}) {
        // The button pressed in the round before hid the panel, so it is shown again first.
        w->ShowDetail(Reward(100, 0, {}));
        ASSERT_TRUE(Active(w, "preview_panel"));
        w->gameObject()->Find(button)->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(Active(w, "preview_panel")) << button;
    }
}

TEST_F(ChargeWindowTest, TheBadgeHidesWhilePaidAndANewCatalogueSelectsTheFirstPackAgain) {
    Catalogue({Product(1, ProductType::Diamond), Product(2, ProductType::Diamond)});
    auto w = Open();
    ASSERT_TRUE(Until([&] { return Row(w, "1_panel", 1) != nullptr; }));
    // Looks the row up afresh on each call, since a new catalogue rebuilds the rows. activeSelf
    // reads the badge's own flag, without regard to a hidden parent.
    const auto badge = [&](int i) { return Row(w, "1_panel", i)->Find("title_Img")->activeSelf(); };
    EXPECT_TRUE(badge(0));
    const auto list = w->Panel<charge::ChargeWindow_Recharge>(Window_Charge::ChargeType::Recharge);
    ASSERT_TRUE(list && list->currentItem);
    EXPECT_EQ(list->currentItem->productId, 1) << "the first row is selected";
    EXPECT_NE(list->confirmText->text().find("60"), std::string::npos) << list->confirmText->text();

    // The second pack chosen and paid: its badge goes before the server confirms it.
    ASSERT_TRUE(Row(w, "1_panel", 1)->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(list->currentItem->productId, 2);
    ASSERT_TRUE(list->buyButton->Click());
    auto order = Make<net::ScSystemUuid>();
    order->uuid = 5;
    charge->_Packet(*order);
    // The text must match the uuid delivered just above. No confirmation is sent, so the pending
    // payment alone has to hide the badge, and that of product 2 only.
    login::SdkManager::Get().PaySuccess("5");
    EXPECT_FALSE(badge(1));
    EXPECT_TRUE(badge(0));

    Catalogue({Product(1, ProductType::Diamond), Product(2, ProductType::Diamond)});
    Frames(2);
    EXPECT_EQ(list->currentItem->productId, 1) << "the rebuilt list selects its first row";
}

TEST_F(ChargeWindowTest, GrowthAndCumulativeRowsSortUnclaimedFirstWithTheirStates) {
    Level(25);
    auto fund = [](uint8_t id, uint8_t level, bool draw) {
        auto g = Make<net::PGrowthFund>();
        g->id = id;
        g->level = level;
        g->draw = draw;
        g->reward = Reward(0, 10, {});
        return g;
    };
    auto total = [](uint8_t id, uint32_t t, bool draw) {
        auto r = Make<net::PTotalCostReward>();
        r->id = id;
        r->total = t;
        r->draw = draw;
        r->reward = Reward(0, 10, {});
        return r;
    };
    auto growth = Product(10, ProductType::GrowthFund);
    // A bought count of 1 marks the fund as owned, which is what replaces the offer panel with the
    // entries.
    growth->totalBuyCount = 1;
    // The entries are passed out of order so that the sorting shows: unclaimed first, then by
    // rising threshold. At role level 25 the fund levels 30, 10 (claimed) and 20 come out as 20,
    // ready to claim; 30, still in progress; and 10, already claimed.
    Catalogue({Product(1, ProductType::Diamond), growth}, {fund(1, 30, false), fund(2, 10, true), fund(3, 20, false)},
              {total(1, 300, true), total(2, 500, false), total(3, 1000, false)});
    auto info = Make<net::ScChargeInfo>();
    // Equal to the second threshold, which shows that reaching an amount exactly is enough: 500
    // can be claimed, while 1000 is half filled (500 / 1000 = 0.5) and lacks 1000 - 500 = 500.
    info->total = 500;
    charge->_Packet(*info);
    auto w = Open();

    w->ShowWindow(Window_Charge::ChargeType::Growth);
    ASSERT_TRUE(Until([&] { return Row(w, "3_panel", 2) != nullptr; }));
    using G = charge::RechargeGrowthTemplete;
    const auto growthRow = [&](int i) { return Row(w, "3_panel", i)->GetComponent<G>(); };
    EXPECT_EQ(growthRow(0)->Data->level, 20);
    EXPECT_EQ(growthRow(1)->Data->level, 30);
    EXPECT_EQ(growthRow(2)->Data->level, 10);
    EXPECT_EQ(growthRow(0)->state, G::State::CanGot);
    EXPECT_EQ(growthRow(1)->state, G::State::Process);
    EXPECT_EQ(growthRow(2)->state, G::State::Got);
    EXPECT_FALSE(Active(w, "3_panel/default_Panel")) << "bought: the entries, not the offer";

    w->ShowWindow(Window_Charge::ChargeType::TotalRecharge);
    ASSERT_TRUE(Until([&] { return Row(w, "5_panel", 2) != nullptr; }));
    using A = charge::RechargeAccumulativeTemplete;
    const auto totalRow = [&](int i) { return Row(w, "5_panel", i)->GetComponent<A>(); };
    EXPECT_EQ(totalRow(0)->Data->total, 500u);
    EXPECT_EQ(totalRow(1)->Data->total, 1000u);
    EXPECT_EQ(totalRow(2)->Data->total, 300u);
    EXPECT_EQ(totalRow(0)->state, A::State::CanGot);
    EXPECT_EQ(totalRow(1)->state, A::State::Process);
    EXPECT_EQ(totalRow(2)->state, A::State::Got);
    EXPECT_FLOAT_EQ(totalRow(1)->process->fillAmount(), 0.5f);
    const auto panel = w->Panel<charge::ChargeWindow_TotalRecharge>(Window_Charge::ChargeType::TotalRecharge);
    EXPECT_EQ(panel->totalText->text(), "500");
    EXPECT_EQ(panel->lessText->text(), "500 more to the next reward") << "the 1000 row, selected";

    // Above every threshold the missing amount hides; the buy button goes to the diamond list.
    info->total = 2000;
    charge->_Packet(*info);
    w->ShowWindow(Window_Charge::ChargeType::TotalRecharge);
    Frames(2);
    EXPECT_FALSE(panel->lessText->gameObject()->activeSelf());
    ASSERT_TRUE(panel->GoBuy->Click());
    EXPECT_TRUE(Active(w, "1_panel"));
}

}  // namespace
