// Recharge and the wish draw of the composed client against the development server: a diamond pack bought from
// the recharge window is paid on the development account platform and granted by the game server only once the
// signed order is confirmed (doubled the first time); a forged confirmation grants nothing; a gift sells out for
// the day; the diamonds buy wish coins and a wish is drawn and revealed.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "devserver/AccountPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "features/charge/ChargePanels.h"
#include "features/charge/Module_Charge.h"
#include "features/charge/Window_Charge.h"
#include "features/charge/Window_Wish.h"
#include "features/items/Window_ItemTip.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "ui/window/Window.h"
#include "util/TimeDate.h"

namespace {

using charge::Module_Charge;
using charge::Window_Charge;

class ChargeAgainstDevServer : public clienttest::DevServerClient {
protected:
    std::shared_ptr<Window_Charge> OpenCharge(Window_Charge::ChargeType tab) {
        Window_Charge::Open(tab);
        return Shown<Window_Charge>();
    }
    uint32_t Diamonds() const { return player::Module_Player::instance()->gemCount(); }
    uint64_t RoleId() const { return player::Module_Player::instance()->roleInfo()->roleId; }
    // A grant's rewards show over the window; tapped, they close.
    bool CloseRewards(const std::shared_ptr<Window_Charge>& window) {
        const auto tipShown = [] {
            const auto tip = ui::Window::GetOpenedWindow<items::Window_ItemTip>();
            return tip && tip->actived();
        };
        if (!RunUntil(tipShown)) return false;
        return RunUntil([&] {
            const auto tip = ui::Window::GetOpenedWindow<items::Window_ItemTip>();
            const auto close = tip && tip->actived() ? tip->gameObject()->GetComponent<engine::Button>() : nullptr;
            if (close) close->Click();
            return window->actived() && !tipShown();
        });
    }
    std::string Account() const { return std::to_string(login::Module_Login::instance()->account.acc_id); }
};

TEST_F(ChargeAgainstDevServer, APackIsGrantedOnlyOnceThePlatformConfirmsItsSignedOrder) {
    ASSERT_TRUE(LogIn());
    const uint32_t before = Diamonds();
    const auto window = OpenCharge(Window_Charge::ChargeType::Recharge);
    ASSERT_TRUE(window);
    std::shared_ptr<engine::GameObject> first;
    ASSERT_TRUE(RunUntil([&] {
        first = window->gameObject()->Find("1_panel/scrollView/content/0/0");
        return first && first->Find("title_Img") && first->Find("title_Img")->activeSelf();
    })) << "the first-purchase badge of a pack never bought";

    ASSERT_TRUE(Tap(window, "1_panel/buy_btn"));
    const auto charge = Module_Charge::instance();
    // The grant comes in several messages (the diamonds, the pack's count, the totals): wait for all of them.
    ASSERT_TRUE(RunUntil([&] {
        const auto product = charge->GetProduct(1);
        return Diamonds() == before + 600 && product && product->totalBuyCount == 1 && charge->totalCost() == 30u &&
               !first->Find("title_Img")->activeSelf();
    })) << ServedLog("charge");
    EXPECT_NE(ServedLog("charge: order").find("granted (product 1)"), std::string::npos) << ServedLog();
    EXPECT_EQ(charge->PendingPurchases(1, false), 0);

    // The second purchase is not doubled.
    ASSERT_TRUE(CloseRewards(window));
    ASSERT_TRUE(RunUntil([] { return !global::Module_Global::isLocked(); }));
    ASSERT_TRUE(Tap(window, "1_panel/buy_btn"));
    ASSERT_TRUE(RunUntil([&] { return Diamonds() == before + 900; })) << ServedLog("charge");
    const auto kept = store.LoadState(RoleId(), "charge");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("\"total\":60"), std::string::npos) << *kept;

    // Confirmations the platform did not sign, or of orders the server never made, grant nothing.
    devserver::PlatformOrders::Paid forged;
    forged.orderNumber = "12345";
    forged.amount = "30";
    forged.account = Account();
    forged.productId = "1";
    forged.signature = "00";
    devserver::PlatformOrders::Confirm(forged);
    forged.signature = devserver::PlatformSigning::Sign(forged.SignedText());
    devserver::PlatformOrders::Confirm(forged);
    EXPECT_TRUE(RunUntil([&] { return Served("charge: a paid order whose signature does not match was dropped"); }));
    EXPECT_TRUE(RunUntil([&] { return Served("charge: paid order 12345 matches no open order of the role"); }));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Diamonds(), before + 900);
}

TEST_F(ChargeAgainstDevServer, AGiftSellsOutForTheDayAndTheDiamondsBuyAWish) {
    ASSERT_TRUE(LogIn());
    // The sale windows are read on the server's clock, known from its first ping answer.
    ASSERT_TRUE(RunUntil([] { return util::TimeFunctions::GetTimeStamp(false, true) > 0; }));
    const auto window = OpenCharge(Window_Charge::ChargeType::Gift);
    ASSERT_TRUE(window);
    const auto gifts = window->Panel<charge::ChargeWindow_Gift>(Window_Charge::ChargeType::Gift);
    ASSERT_TRUE(gifts);
    // Platform 2's gift is another store's: two rows, the starter gift selected.
    ASSERT_TRUE(RunUntil([&] { return gifts->currentItem && gifts->currentItem->productId == 30; }));
    EXPECT_EQ(gifts->items->size(), 2u);
    ASSERT_TRUE(Tap(window, "4_panel/buy_btn"));
    const auto row = window->gameObject()->Find("4_panel/scrollView/content/0/0");
    ASSERT_TRUE(row);
    ASSERT_TRUE(RunUntil([&] { return row->Find("xiaxian/alreadyget_Txt")->activeSelf(); })) << ServedLog("charge");
    EXPECT_FALSE(row->Find("xiaxian/number")->activeSelf()) << "the price hides when sold out";
    // The row counts the paid purchase at once; the server counts it when it grants the order.
    ASSERT_TRUE(RunUntil([&] { return ServedLog("charge: order").find("granted (product 30)") != std::string::npos; }))
        << ServedLog("charge");
    ASSERT_TRUE(RunUntil([] { return !global::Module_Global::isLocked(); }));
    ASSERT_TRUE(CloseRewards(window));
    ASSERT_TRUE(Tap(window, "4_panel/buy_btn"));
    EXPECT_TRUE(RunUntil([&] { return Served("charge: purchase of 30 refused: sold out today"); }));

    // The diamonds of a pack buy a wish coin, and the coin a wish.
    window->ShowWindow(Window_Charge::ChargeType::Recharge);
    const auto packs = window->Panel<charge::ChargeWindow_Recharge>(Window_Charge::ChargeType::Recharge);
    ASSERT_TRUE(RunUntil([&] { return packs->currentItem && !global::Module_Global::isLocked(); }));
    ASSERT_TRUE(Tap(window, "1_panel/buy_btn"));
    ASSERT_TRUE(RunUntil([&] { return Diamonds() >= 200; })) << ServedLog("charge");
    ui::Window::ShowAsync(charge::Window_Wish::kName);
    const auto wish = Shown<charge::Window_Wish>();
    ASSERT_TRUE(wish);
    const auto player = player::Module_Player::instance();
    ASSERT_EQ(player->wishCoinCount(), 0u);
    ASSERT_TRUE(Tap(wish, "content/wish_Btn"));
    EXPECT_EQ(wish->currentTimes, 1u) << "one coin is missing";
    EXPECT_EQ(wish->m_popUpContext->text(), "Not enough wish coins. Buy wish coins (1)?");
    ASSERT_TRUE(Tap(wish, "topLayer/popup/yes"));
    ASSERT_TRUE(RunUntil([&] { return player->wishCoinCount() == 1; }));
    ASSERT_TRUE(RunUntil([] { return !global::Module_Global::isLocked(); }));
    ASSERT_TRUE(Tap(wish, "content/wish_Btn"));
    ASSERT_TRUE(RunUntil([&] { return wish->m_msgCache && wish->m_rewardShow->gameObject()->activeSelf(); }));
    EXPECT_EQ(wish->m_itemList.size(), 1u);
    EXPECT_EQ(player->wishCoinCount(), 0u);

    // A purchase larger than one message carries is offered as the most it carries.
    wish->UpdateGemText(300, false);
    EXPECT_EQ(wish->currentTimes, 255u);
    EXPECT_EQ(wish->m_popUpContext->text(), "Buy wish coins (255)?");
}

}  // namespace
