// The shops of the composed client against the development server: the travelling merchant opened from the home's
// commercial street (its tabs, the random shop's countdown and paid refresh, the fixed shop's currency slots, a
// purchase in gold), the server's refusals, the maze exchange shop, and the diamond exchange prompt that the global
// services open for a missing material.
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "features/shop/Module_Shop.h"
#include "features/shop/ShopItem.h"
#include "features/shop/Window_Exchange.h"
#include "features/shop/Window_Exchangeshop.h"
#include "features/shop/Window_Liulangshangdian.h"
#include "features/shop/Window_Shizhuangdian.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"
#include "tools/client/Navigation.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"
#include "features/items/Window_ItemTip.h"
#include "ui/ColorGroup.h"

namespace {

using shop::Module_Shop;
using shop::ShopEntry;

// The sample shops of data/devserver/shops.xml.
constexpr uint16_t kRandomShop = 201, kFixedShop = 202;
constexpr uint16_t kStone = 10101, kEmblem = 3, kTrap = 501, kBell = 503, kRare = 10103;

class ShopAgainstDevServer : public clienttest::DevServerClient {
protected:
    std::shared_ptr<Module_Shop> M() { return Module_Shop::instance(); }
    std::shared_ptr<player::Module_Player> P() { return player::Module_Player::instance(); }
    std::shared_ptr<items::Module_Equip> Bag() { return items::Module_Equip::instance(); }
    static std::string Label(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; }
    static std::string LabelAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static bool ShownAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return go && go->activeInHierarchy();
    }
    // Clicks the list's cell that shows the entry of that item type.
    bool ClickEntry(const std::shared_ptr<ui::ScrollView>& view, uint16_t itemTypeId) {
        return RunUntil([&] {
            const auto m = M();
            for (int i = 0; m && view && i < static_cast<int>(m->curItmes->size()); ++i) {
                if ((*m->curItmes)[static_cast<std::size_t>(i)]->itemTypeId != itemTypeId) continue;
                const auto cell = view->GetNodeByIndex(i);
                const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
                return button && button->Click();
            }
            return false;
        });
    }
    // A line of the server's log holds the text.
    bool Heard(const std::string& text) const { return ServedLog().find(text) != std::string::npos; }
    std::shared_ptr<shop::Window_Liulangshangdian> OpenMerchant() {
        std::shared_ptr<home::Window_Home> menu;
        if (!RunUntil([&] { return (menu = Menu()) != nullptr; }) || !Tap(menu, "main/middle_right/street") ||
            !Tap(menu, "commercialstreet/liulangshangdian"))
            return nullptr;
        return Shown<shop::Window_Liulangshangdian>();
    }
};

TEST_F(ShopAgainstDevServer, TheMerchantListsItsShopsRefreshesTheRandomOneAndSellsForGold) {
    ASSERT_TRUE(LogIn());
    const auto w = OpenMerchant();
    ASSERT_TRUE(w) << "the commercial street's merchant button opens the merchant";
    const auto m = M();
    ASSERT_EQ(w->toggles.size(), 2u);
    EXPECT_EQ(w->toggles[0]->gameObject()->name(), std::to_string(kRandomShop)) << "random shops first";
    EXPECT_EQ(w->toggles[1]->gameObject()->name(), std::to_string(kFixedShop));
    EXPECT_EQ(LabelAt(w, "right/checkBox/202/Text"), "Regular stock") << "the shop's name from the text table";

    // The random shop: its refresh area, the countdown ticking from the server's seconds, the refresh price.
    ASSERT_TRUE(RunUntil([&] { return m->curShopMsg() && m->curShopMsg()->shopId == kRandomShop; }));
    EXPECT_TRUE(ShownAt(w, "right/randomPanel"));
    EXPECT_FALSE(ShownAt(w, "right/otherCurrency"));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(std::regex_match(Label(w->nextRefreshTime), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << Label(w->nextRefreshTime);
    EXPECT_EQ(Label(w->DiamondBySpend_text), "×10");
    ASSERT_TRUE(w->refreshBtn->interactable()) << "100 diamonds pay a refresh of 10";

    // The paid refresh: the confirmation, then the server's new entries and the diamonds taken.
    const auto entriesBefore = m->curShopMsg()->items.front()->itemTypeId;
    ASSERT_TRUE(Tap(w, "right/randomPanel/chongzhi"));
    EXPECT_TRUE(ShownAt(w, "center/refreshTip"));
    EXPECT_EQ(Label(w->remainText), "Costs 10, you hold 100.");
    ASSERT_TRUE(Tap(w, "center/refreshTip/bg/yes"));
    EXPECT_FALSE(ShownAt(w, "center/refreshTip"));
    ASSERT_TRUE(RunUntil([&] { return P()->gemCount() == 90; })) << "the refresh's price, by the server";
    ASSERT_TRUE(RunUntil([&] { return m->curShopMsg()->items.front()->itemTypeId != entriesBefore; }))
        << "the next entries of the pool";

    // The fixed shop: only the emblem slot shows (gold and diamonds are on the top bar).
    w->toggles[1]->SetIsOn(true);
    ASSERT_EQ(m->curShopMsg()->shopId, kFixedShop);
    EXPECT_FALSE(ShownAt(w, "right/randomPanel"));
    EXPECT_FALSE(ShownAt(w, "right/otherCurrency/slot0"));
    EXPECT_TRUE(ShownAt(w, "right/otherCurrency/slot1"));
    EXPECT_FALSE(ShownAt(w, "right/otherCurrency/slot2"));
    EXPECT_EQ(LabelAt(w, "right/otherCurrency/slot1/num"), "×20");
    // The terminal reads the amount held and each price with the currency the phone shows by its icon.
    std::string read;
    for (const auto& r : tools::ReadTexts(*w->gameObject())) read += r.text + " | ";
    EXPECT_NE(read.find("| Emblem ×20 |"), std::string::npos) << read;
    EXPECT_NE(read.find("| Small strengthen stone | Stock ×1 | Gold ×25 |"), std::string::npos) << read;

    // A purchase in gold: the buy button waits for a choice, the server takes the price and fills the bag.
    EXPECT_FALSE(w->payBtn->interactable());
    const uint32_t gold = P()->GetMoneyCount(items::CurrencySubType::Gold);
    const int32_t stones = Bag()->GetPropCount(kStone);
    ASSERT_TRUE(ClickEntry(w->view, kStone));
    ASSERT_TRUE(m->curClickItem);
    EXPECT_EQ(m->curClickItem->itemTypeId, kStone);
    ASSERT_TRUE(Tap(w, "right/maimaianniu"));
    EXPECT_FALSE(w->payBtn->interactable()) << "until the answer";
    ASSERT_TRUE(RunUntil([&] { return P()->GetMoneyCount(items::CurrencySubType::Gold) == gold - 25; }));
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kStone) == stones + 1; }));
    EXPECT_TRUE(Shown<items::Window_ItemTip>()) << "the bought entry is shown";
    EXPECT_TRUE(Heard("bought 1 of 10101 in shop 202"));
}

TEST_F(ShopAgainstDevServer, TheServerRefusesWhatTheShopDoesNotSellWhatTheRoleCannotPayAndPastTheLimit) {
    ASSERT_TRUE(LogIn());
    const auto m = M();
    ASSERT_TRUE(RunUntil([&] { return m->GetTargetShop(kFixedShop) != nullptr; }));
    const uint32_t gold = P()->GetMoneyCount(items::CurrencySubType::Gold), diamonds = P()->gemCount();
    // A count the shop does not sell (the client's own), an unknown shop, a price in coins the role lacks.
    m->SendBuyInfo(kFixedShop, kStone, 7);
    ASSERT_TRUE(RunUntil([&] { return Heard("a purchase of 7 of 10101 in shop 202: refusal 1"); }));
    m->SendBuyInfo(999, kStone, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("in shop 999: refusal 1"); }));
    m->SendBuyInfo(301, kBell, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("of 503 in shop 301: refusal 2"); }));
    // An entry a role may buy five times: the sixth purchase is refused as sold out.
    for (int i = 0; i < 6; ++i) m->SendBuyInfo(kFixedShop, 11001, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("of 11001 in shop 202: refusal 3"); }));
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kEmblem) == 0; })) << "five times four emblems";
    EXPECT_EQ(Bag()->GetPropCount(11001), 3 + 5);
    EXPECT_EQ(P()->GetMoneyCount(items::CurrencySubType::Gold), gold);
    EXPECT_EQ(P()->gemCount(), diamonds);
}

TEST_F(ShopAgainstDevServer, TheMazeExchangeShopSelectsDeselectsAndBuysForEmblems) {
    ASSERT_TRUE(LogIn());
    // The labyrinth's shop button opens it by name.
    ui::Window::ShowAsync(shop::Window_Exchangeshop::kName);
    const auto w = Shown<shop::Window_Exchangeshop>();
    ASSERT_TRUE(w);
    const auto m = M();
    ASSERT_TRUE(RunUntil([&] { return m->curShopMsg() && m->curShopMsg()->shopId == 301; }));
    EXPECT_EQ(Label(w->m_emblemText), "20");
    EXPECT_EQ(Label(w->m_advCoinText), "0");

    ASSERT_TRUE(ClickEntry(w->view, kTrap));
    EXPECT_TRUE(w->m_buyBtn->interactable()) << "20 emblems pay 5";
    ASSERT_TRUE(ClickEntry(w->view, kTrap));
    EXPECT_FALSE(m->curClickItem) << "a second click deselects";
    EXPECT_FALSE(w->m_buyBtn->interactable());
    ASSERT_TRUE(ClickEntry(w->view, kBell));
    EXPECT_FALSE(w->m_buyBtn->interactable()) << "no adventure coins";

    ASSERT_TRUE(ClickEntry(w->view, kTrap));
    ASSERT_TRUE(Tap(w, "buy_btn"));
    ASSERT_TRUE(RunUntil([&] { return Label(w->m_emblemText) == "15"; })) << "the bag's change is shown";
    // The bag's change may come before the purchase's answer, which resets the selection.
    EXPECT_TRUE(RunUntil([&] { return !m->curClickItem; })) << "the selection is reset after the purchase";
    ASSERT_TRUE(Tap(w, "cancel_btn"));
    ASSERT_TRUE(RunUntil([&] { return !w->actived(); }));
    EXPECT_EQ(m->curShopPos(), shop::ShopPos::None);
}

TEST_F(ShopAgainstDevServer, AMissingMaterialWithADiamondPriceIsBoughtThroughTheExchangePrompt) {
    ASSERT_TRUE(LogIn());
    const auto global = global::Module_Global::instance();
    ASSERT_EQ(Bag()->GetPropCount(kRare), 0);
    global->SetTargetMatrial(kRare, 10, {}, {}, false);
    auto w = Shown<shop::Window_Exchange>();
    ASSERT_TRUE(w) << "the global services open the prompt for a material with a diamond price";
    EXPECT_EQ(Label(w->needCountText), "Missing: 10");
    EXPECT_EQ(Label(w->priceText), "50") << "five diamonds a unit";
    ASSERT_TRUE(w->exchangeButton->interactable());
    ASSERT_TRUE(Tap(w, "charge_Btn"));
    const auto alert = Shown<ui::Window_Alert>();
    ASSERT_TRUE(alert);
    Press(alert->m_confirmBtn);
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kRare) == 10; }));
    EXPECT_EQ(P()->gemCount(), 50u);
    ASSERT_TRUE(RunUntil([&] { return !w->actived(); })) << "a granted exchange closes the prompt";

    // Thirty more would cost 150 of the 50 left: shown in the not-enough colour and not offered.
    global->SetTargetMatrial(kRare, 40, {}, {}, false);
    ASSERT_TRUE(RunUntil([&] { return (w = ui::Window::GetOpenedWindow<shop::Window_Exchange>()) && w->actived(); }));
    EXPECT_EQ(Label(w->priceText), "150");
    EXPECT_FALSE(w->exchangeButton->interactable());
    EXPECT_EQ(w->priceText->color(), ui::ColorGroup::GetColor(ui::ColorManagerType::IsMoneyEnough, false));
}

TEST_F(ShopAgainstDevServer, TheFashionShopTriesAnOutfitOnZoomsInItsRangeAndSellsIt) {
    ASSERT_TRUE(LogIn());
    std::shared_ptr<home::Window_Home> menu;
    ASSERT_TRUE(RunUntil([&] { return (menu = Menu()) != nullptr; }));
    ASSERT_TRUE(Tap(menu, "main/middle_right/street"));
    ASSERT_TRUE(Tap(menu, "commercialstreet/shizhuangdian"));
    const auto w = Shown<shop::Window_Shizhuangdian>();
    ASSERT_TRUE(w);
    const auto m = M();
    ASSERT_TRUE(RunUntil([&] { return m->curShopMsg() && m->curShopMsg()->shopId == 101; }));
    EXPECT_TRUE(w->toggles[0]->isOn()) << "the clothes list first";
    EXPECT_EQ(m->curFashionType, shop::FashionType::Cloth);
    // The tab row shows the three list tabs, and no fourth label among them that a finger cannot press.
    std::vector<std::string> tabs;
    for (const auto& tab : w->gameObject()->Find("right/checkBoxce")->children())
        if (tab->activeInHierarchy()) tabs.push_back(tab->name());
    EXPECT_EQ(tabs, (std::vector<std::string>{"taozhuang", "shiping", "xianshi"}));
    ASSERT_TRUE(w->itemlist);
    // The clothes list holds every fashion but the accessories: the coat, then the hair.
    ASSERT_EQ(w->itemlist->size(), 2u);
    EXPECT_EQ((*w->itemlist)[0]->itemTypeId, 3004);
    EXPECT_EQ((*w->itemlist)[1]->itemTypeId, 3001);

    // The camera starts at the default level at once; zooming stays within 0 to 4.
    const auto camera = w->uiCamera.lock();
    ASSERT_TRUE(camera);
    EXPECT_EQ(w->level, 1);
    EXPECT_FLOAT_EQ(camera->transform()->position().z, -6.0f);
    EXPECT_FLOAT_EQ(w->changeSlider->value(), 0.25f);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(w, "left/_jianhao"));
    EXPECT_EQ(w->level, 0);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Tap(w, "left/_jiahao"));
    EXPECT_EQ(w->level, 4);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(camera->transform()->localPosition().z, -3.0f, 1e-3f) << "the last step's tween ends at level 4";
    EXPECT_FLOAT_EQ(w->changeSlider->value(), 1.0f);

    // The discounted list holds the accessory on sale.
    w->toggles[2]->SetIsOn(true);
    EXPECT_EQ(m->curFashionType, shop::FashionType::Limited);
    ASSERT_EQ(w->itemlist->size(), 1u);
    EXPECT_EQ(w->itemlist->front()->itemTypeId, 3002);

    // Tried on and bought: the preview, the price taken by the server, then the outfit shows as owned.
    w->toggles[0]->SetIsOn(true);
    const uint32_t gold = P()->GetMoneyCount(items::CurrencySubType::Gold);
    ASSERT_TRUE(ClickEntry(w->view, 3004));
    EXPECT_TRUE(m->changedCloth);
    ASSERT_TRUE(Tap(w, "right/maimaianniu"));
    ASSERT_TRUE(RunUntil([&] { return P()->GetMoneyCount(items::CurrencySubType::Gold) == gold - 600; }));
    ASSERT_TRUE(RunUntil([&] { return Bag()->HasProp(3004); }));
    ASSERT_TRUE(RunUntil([&] {
        const auto cell = w->view->GetNodeByIndex(0);
        const auto item = cell ? cell->gameObject()->GetComponent<shop::ShopItem>() : nullptr;
        return item && item->isHaved;
    })) << "the list is drawn again after the purchase";
    EXPECT_FALSE(m->curClickItem);
    // A second purchase of the outfit is refused by the server as owned.
    m->SendBuyInfo(101, 3004, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("of 3004 in shop 101: refusal 4"); }));

    // Back home on the commercial street: the player wears his own clothes again.
    ASSERT_TRUE(client->Close(w));
    ASSERT_TRUE(RunUntil([&] { return !m->changedCloth; }));
    EXPECT_EQ(m->curShopPos(), shop::ShopPos::None);
}

}  // namespace
