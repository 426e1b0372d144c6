// The wish draw's window of the composed client against the development server: the drop list shows every item the
// server announces with its rate, and a top-grade card of a ten-draw stops the reveal on its detail panel (its
// name, its stars, the decompose notice) until the panel is closed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/charge/Module_Wish.h"
#include "features/charge/Window_Wish.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group19_Wish.h"
#include "ui/window/Window.h"

namespace {

using charge::Window_Wish;
using clienttest::ClientRun;

class WishDraw : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role; the server's record then holds `coins` wish coins (and `diamonds`, when
    // given).
    void MakeRole(uint32_t coins, std::optional<uint32_t> diamonds = std::nullopt) {
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        ASSERT_TRUE(store.SaveState(role->roleId, "wish", std::to_string(coins)));
        if (!diamonds) return;
        role->diamond = *diamonds;
        ASSERT_TRUE(store.UpdateRole(*role));
    }
    static std::string TextAt(const std::shared_ptr<engine::GameObject>& root, const char* path) {
        const auto go = root ? root->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<no ") + path + ">";
    }
};

TEST_F(WishDraw, TheDropListShowsEachAnnouncedItemWithItsRate) {
    MakeRole(0);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return charge::Module_Wish::instance()->dropInfo().size() == 5; }));
    ui::Window::ShowAsync(Window_Wish::kName);
    const auto wish = run.Shown<Window_Wish>();
    ASSERT_TRUE(wish);
    // The rows in the server's order: item and rate.
    const std::vector<std::pair<int32_t, const char*>> expected = {
        {10101, "50.00"}, {10102, "30.00"}, {601, "15.00"}, {1001, "4.00"}, {3001, "1.00"}};
    const auto rows = [&] {
        std::vector<std::shared_ptr<engine::GameObject>> out;
        for (const auto& child : wish->m_dropInfoContent->gameObject()->GetComponentsInChildren<engine::Text>(true))
            // The list's cells in use; the template and the spare cells are hidden.
            if (child->gameObject()->name() == "rate" && child->gameObject()->parent()->activeInHierarchy())
                out.push_back(child->gameObject()->parent());
        return out;
    };
    ASSERT_TRUE(run.RunUntil([&] { return rows().size() == expected.size(); })) << rows().size();
    const auto shown = rows();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto info = boot::ConfigManager::Get<items::PropItemInfo>(expected[i].first);
        ASSERT_TRUE(info) << expected[i].first;
        EXPECT_NE(TextAt(shown[i], "name").find(info->itemName), std::string::npos) << TextAt(shown[i], "name");
        EXPECT_EQ(TextAt(shown[i], "rate"),
                  util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(Window_Wish::kRateText, 0),
                                                std::string(expected[i].second)));
    }
}

// The coin-purchase popup opens only when asked (a draw short of coins, or the add-coins button), in its purchase
// variant alone, and a purchase's currency changes refill it without opening it again.
TEST_F(WishDraw, ThePurchasePopupOpensOnlyWhenAskedAndInOneVariant) {
    MakeRole(0, 1000);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto player = player::Module_Player::instance();
    ASSERT_TRUE(run.RunUntil([&] { return player->gemCount() == 1000; }));
    ui::Window::ShowAsync(Window_Wish::kName);
    const auto wish = run.Shown<Window_Wish>();
    ASSERT_TRUE(wish);
    const auto root = wish->gameObject();
    const auto popup = root->Find("topLayer/popup");
    const auto draw = root->Find("topLayer/popup/content0");
    const auto purchase = root->Find("topLayer/popup/content1");
    ASSERT_TRUE(popup && draw && purchase);
    EXPECT_FALSE(popup->activeSelf());
    const auto asksToBuy = [&](const char* question) {
        EXPECT_TRUE(popup->activeSelf());
        EXPECT_TRUE(purchase->activeInHierarchy());
        EXPECT_FALSE(draw->activeInHierarchy()) << "one variant at a time";
        EXPECT_EQ(TextAt(root, "topLayer/popup/content1/info"), question);
    };

    // The add-coins button asks for one; bought, the popup stays closed through the currency changes.
    ASSERT_TRUE(run.Tap(wish, "content/wishCoin/add"));
    asksToBuy("Buy wish coins (1)?");
    ASSERT_TRUE(run.Tap(wish, "topLayer/popup/yes"));
    ASSERT_TRUE(run.RunUntil([&] { return player->wishCoinCount() == 1 && player->gemCount() == 800; })) << ServedLog();
    ASSERT_TRUE(run.RunUntil([] { return !global::Module_Global::isLocked(); }));
    EXPECT_FALSE(popup->activeSelf()) << "the currency changes only refill it";

    // A ten-draw with one coin asks to buy the nine missing.
    ASSERT_TRUE(run.Tap(wish, "content/wish_Btn02"));
    asksToBuy("Not enough wish coins. Buy wish coins (9)?");

    // Declined by the return: the popup closes, the window stays.
    ASSERT_TRUE(run.Tap(ui::Window::GetOpenedWindow("window_global"), "global_layer/return"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(wish->actived());
}

TEST_F(WishDraw, ATopGradeCardStopsTheRevealOnItsDetailPanelUntilClosed) {
    MakeRole(1000);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto player = player::Module_Player::instance();
    ASSERT_TRUE(run.RunUntil([&] { return player->wishCoinCount() == 1000; }));
    ui::Window::ShowAsync(Window_Wish::kName);
    const auto wish = run.Shown<Window_Wish>();
    ASSERT_TRUE(wish);
    const auto reveal = wish->m_rewardShow;
    const auto detail = wish->m_sss->gameObject();
    ASSERT_TRUE(reveal && detail);

    // The draws are the server's: ten-draws until one holds a top-grade card (one in twenty a card).
    std::shared_ptr<net::PWishItem> top;
    for (int draw = 0; draw < 100 && !top; ++draw) {
        const auto before = player->wishCoinCount();
        ASSERT_TRUE(run.RunUntil([] { return !global::Module_Global::isLocked(); }));
        ASSERT_TRUE(run.Tap(wish, "content/wish_Btn02"));
        ASSERT_TRUE(run.RunUntil([&] {
            return player->wishCoinCount() == before - 10 && wish->m_msgCache && reveal->gameObject()->activeSelf();
        })) << ServedLog();
        for (const auto& w : wish->m_msgCache->items)
            if (w && w->sss && !top) top = w;
        if (top) break;
        // No top-grade card: the reveal runs to its end without a stop and closes.
        ASSERT_TRUE(run.RunUntil([&] { return reveal->finished(); }));
        EXPECT_FALSE(detail->activeSelf());
        ASSERT_TRUE(run.Tap(wish, "topLayer/tips/CloseButton"));
        ASSERT_TRUE(run.RunUntil([&] { return !reveal->gameObject()->activeSelf(); }));
        wish->m_msgCache.reset();
    }
    ASSERT_TRUE(top) << "no top-grade card in a thousand draws";

    // The reveal stops on the panel of the top-grade card.
    ASSERT_TRUE(run.RunUntil([&] { return detail->activeSelf(); }));
    EXPECT_FALSE(reveal->finished());
    const auto& shownItem = wish->m_sss->item();
    ASSERT_TRUE(shownItem);
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(shownItem->itemTypeId);
    ASSERT_TRUE(info);
    // The panel's own name line, not the item cell's.
    const auto nameLine = [](const std::string& name, uint32_t count) {
        const auto text = [](int32_t i) {
            return boot::ConfigText::GetDefalutString(charge::WishItemInfoSSS::kText, i);
        };
        return count == 0 ? util::FormatFunctions::Format(text(5), name)
                          : util::FormatFunctions::Format(text(6), name, count);
    };
    EXPECT_EQ(TextAt(detail, "item/name"), nameLine(info->itemName, shownItem->num));
    EXPECT_EQ(TextAt(detail, "back/notice"), boot::ConfigText::GetDefalutString(charge::WishItemInfoSSS::kText, 0));
    const auto stars = detail->Find("item/stars");
    ASSERT_TRUE(stars);
    ASSERT_GT(stars->childCount(), shownItem->star);
    for (int i = 0; i < stars->childCount(); ++i) {
        if (const auto star = stars->Find(std::to_string(i))) {
            EXPECT_EQ(star->activeInHierarchy(), i < shownItem->star) << "star " << i << " as the player sees it";
        }
    }
    for (int i = 0; i < 10; ++i) run.Frame();
    EXPECT_TRUE(detail->activeSelf()) << "the reveal waits for the panel";

    // Closed, the panel lets the reveal go on to its end (closing the panels of any further top-grade cards).
    ASSERT_TRUE(run.Tap(wish, "topLayer/tips/jipin/close"));
    ASSERT_TRUE(run.RunUntil([&] {
        if (detail->activeSelf())
            if (const auto close = detail->Find("close")) close->GetComponent<engine::Button>()->Click();
        return reveal->finished();
    }));
    EXPECT_FALSE(detail->activeSelf());
    ASSERT_TRUE(run.Tap(wish, "topLayer/tips/CloseButton"));
    EXPECT_TRUE(run.RunUntil([&] { return !reveal->gameObject()->activeSelf(); }));

    // A card of an item without a record names it "null", with its count or, for a count of 0, alone.
    for (const uint32_t count : {2u, 0u}) {
        auto unknown = net::PacketObject::Create<net::PItem2>();
        unknown->itemTypeId = 65000;
        unknown->num = count;
        ASSERT_FALSE(boot::ConfigManager::Get<items::PropItemInfo>(unknown->itemTypeId));
        wish->m_sss->Show(unknown);
        EXPECT_TRUE(detail->activeSelf());
        EXPECT_EQ(TextAt(detail, "item/name"), nameLine("null", count));
        wish->m_sss->Hide();
    }
}

}  // namespace
