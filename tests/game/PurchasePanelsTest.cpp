// The overlay's purchase panels in the composed client against the development server: each panel writes its own
// title, lines and cells (the sweep, vitality and skill point panels their own items, not what the gold panel wrote
// before them), and the gold purchases of a day stop where the server stops them.
#include <chrono>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NodeLabel.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/overlay/Window_Global.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace {

using clienttest::ClientRun;
using global::TipType;

class PurchasePanelsAgainstDevServer : public clienttest::DevServerTest {
protected:
    static std::shared_ptr<global::Window_Global> Overlay() {
        const auto g = global::Module_Global::instance();
        return g ? std::dynamic_pointer_cast<global::Window_Global>(g->globalWindow()) : nullptr;
    }
    // The overlay, the role and the server's settings, once the login has brought them.
    static bool Ready(ClientRun& run) {
        return run.RunUntil([] {
            const auto p = player::Module_Player::instance();
            const auto g = global::Module_Global::instance();
            return p && p->roleInfo() && g && g->system() && Overlay();
        });
    }
    static std::string Shown(const std::shared_ptr<global::Window_Global>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
};

TEST_F(PurchasePanelsAgainstDevServer, EachPanelWritesItsOwnLinesAndTheSweepPanelItsTickets) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(Ready(run));
    const auto g = global::Module_Global::instance();
    const auto w = Overlay();
    const auto role = player::Module_Player::instance()->roleInfo();

    g->OpenExchangeTip(TipType::BuyGoldTip, false);
    EXPECT_EQ(w->m_exTitle->text(), "Buy gold");
    EXPECT_EQ(Shown(w, "global_tip/charge/exChangePanel/otherTip"), "Trade diamonds for gold.");
    EXPECT_EQ(w->m_exCurrent->text(), "Gold " + std::to_string(role->coin));
    EXPECT_EQ(Shown(w, "global_tip/charge/exChangePanel/yes_button/duihuan_text"), "Buy");

    g->OpenExchangeTip(TipType::MoppingUpTip, false);
    EXPECT_EQ(w->m_exTitle->text(), "Buy sweep tickets");
    EXPECT_EQ(w->m_exContentTip->text(), "Trade diamonds for sweep tickets.");
    EXPECT_EQ(w->m_exCurrent->text(), "Sweep tickets 3") << "a new role's tickets, not the gold panel's line";
    EXPECT_EQ(w->m_exGain->text(), "\xC3\x97" + std::to_string(g->system()->buySweepNum));
    // The cells show their items: the ticket gained, the currency paid.
    const auto icon = [&](const char* cell) {
        const auto go = w->gameObject()->Find(std::string("global_tip/charge/exChangePanel/") + cell + "/icon");
        return go ? go->GetComponent<engine::Image>() : nullptr;
    };
    ASSERT_TRUE(icon("getItem") && icon("costItem"));
    EXPECT_TRUE(run.RunUntil([&] { return icon("getItem")->spriteName() == "item_sweep_ticket"; }));
    EXPECT_TRUE(run.RunUntil([&] { return icon("costItem")->spriteName() == "item_diamond"; }));
}

// The panels opened after the gold panel show their own gained item, each from its record: vitality and skill
// points, not the gold the gold panel drew in the same cell.
TEST_F(PurchasePanelsAgainstDevServer, ThePanelsAfterTheGoldPanelShowTheirOwnGain) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(Ready(run));
    const auto g = global::Module_Global::instance();
    const auto w = Overlay();
    const auto gain = w->gameObject()->Find("global_tip/charge/exChangePanel/getItem");
    const auto icon = gain ? gain->Find("icon") : nullptr;
    ASSERT_TRUE(icon && icon->GetComponent<engine::Image>());
    struct Row {
        TipType type;
        const char* name;
        const char* sprite;
    };
    for (const Row& row : {Row{TipType::BuyEnergencyTip, "Vitality", "item_vitality"},
                           Row{TipType::BuySkillPointTip, "Skill point", "item_skill_point"}}) {
        SCOPED_TRACE(row.name);
        g->OpenExchangeTip(TipType::BuyGoldTip, false);
        ASSERT_TRUE(run.RunUntil([&] { return engine::LabelOf(*gain) == "Gold"; }));
        g->OpenExchangeTip(row.type, false);
        EXPECT_EQ(engine::LabelOf(*gain), row.name);
        EXPECT_TRUE(run.RunUntil([&] { return icon->GetComponent<engine::Image>()->spriteName() == row.sprite; }));
    }
}

// The day's limit of gold purchases is the same number for the panel and the server: a count equal to the limit
// still buys, the next one is neither offered nor taken.
TEST_F(PurchasePanelsAgainstDevServer, TheGoldButtonAndTheServerStopAtTheSameDayLimit) {
    uint32_t accountId = 0;
    {
        ClientRun first(server.Url("/"));
        ASSERT_TRUE(first.LogIn());
        accountId = login::Module_Login::instance()->account.acc_id;
    }
    auto role = store.RoleOf(accountId);
    ASSERT_TRUE(role);
    role->diamond = 10000;
    ASSERT_TRUE(store.UpdateRole(*role));
    // Ten purchases made today, as the server counts them: the day (days since the epoch, UTC) and the counts.
    using namespace std::chrono;
    const auto today = duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
    ASSERT_TRUE(store.SaveState(role->roleId, "player.purchases", std::to_string(today) + " 10 0"));

    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(Ready(run));
    const auto player = player::Module_Player::instance();
    const auto g = global::Module_Global::instance();
    ASSERT_EQ(g->system()->buyCoinLimit, 10);
    ASSERT_EQ(player->roleInfo()->dayBuyCoinTimes, 10);
    const uint32_t coin = player->roleInfo()->coin;
    g->OpenExchangeTip(TipType::BuyGoldTip, false);
    const auto buy = Overlay()->m_exBuy;
    ASSERT_TRUE(buy);
    ASSERT_TRUE(buy->interactable()) << "a count equal to the limit still buys";
    ClientRun::Press(buy);
    ASSERT_TRUE(run.RunUntil([&] { return player->roleInfo()->dayBuyCoinTimes == 11; }))
        << "the server took the purchase";
    EXPECT_EQ(player->roleInfo()->coin, coin + g->system()->buyCoinNum);
    EXPECT_FALSE(buy->interactable()) << "the reopened panel offers no purchase past the limit";
}

}  // namespace
