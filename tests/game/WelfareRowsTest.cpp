// The welfare window's reward rows that play earns, in the composed client against the development server: a
// recharge bought from a list panel's own recharge button turns a row of each recharge list due (the total, the
// days, the game day's total), the time online turns its row due by the server's clock, and a won stage turns the
// first victory row due and counts its kills for the co-operation task. Each row is claimed once through the
// window; a claim that is not due is refused by the server.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "WelfareWindowSteps.h"
#include "core/EventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/charge/ChargePanels.h"
#include "features/charge/Window_Charge.h"
#include "features/global/Module_Global.h"
#include "features/items/Window_ItemTip.h"
#include "features/welfare/Module_Active.h"
#include "net/messages/Records.h"
#include "ui/toolkit/ScrollView.h"

namespace {

// The development server's entries.
constexpr int32_t kOnline = 5, kVictories = 6, kRecharged = 7, kRechargeDays = 8, kTodaysRecharge = 9;
constexpr uint16_t kRowRune = 40102;
constexpr uint16_t kSoloCoop = 2;  // the co-operation task whose monsters the first stage has

class WelfareRowsAgainstDevServer : public clienttest::WelfareWindowSteps {
protected:
    // A list panel's row, its parts and its tap.
    static std::shared_ptr<engine::GameObject> ListRow(const std::shared_ptr<ui::ScrollView>& list, int row,
                                                       const char* path = nullptr) {
        const auto cell = list ? list->GetNodeByIndex(row) : nullptr;
        const auto go = cell ? cell->gameObject() : nullptr;
        return go && path ? go->Find(path) : go;
    }
    static bool ListRowShows(const std::shared_ptr<ui::ScrollView>& list, int row, const char* path) {
        const auto go = ListRow(list, row, path);
        return go && go->activeSelf();
    }
    static std::string TextOf(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; }
    // Closes the reward tip of a grant over the recharge window.
    bool CloseRewardTip() {
        const auto tip = [] {
            const auto t = ui::Window::GetOpenedWindow<items::Window_ItemTip>();
            return t && t->actived() ? t : nullptr;
        };
        if (!RunUntil([&] { return tip() != nullptr; })) return false;
        tip()->Hide(true);
        return RunUntil([&] { return !tip(); });
    }
};

TEST_F(WelfareRowsAgainstDevServer, ARechargeFromAListPanelTurnsARowOfEachRechargeListDue) {
    ASSERT_TRUE(LogIn());
    auto w = OpenWelfare(kTodaysRecharge);
    ASSERT_TRUE(w);
    // The total's list (panel A): nothing recharged, no row due; a claim sent anyway is refused.
    ASSERT_TRUE(ChooseLabel(w, kRecharged));
    ASSERT_TRUE(RunUntil([&] { return w->m_continousPlane->activeInHierarchy() && ListRow(w->m_continousScroll, 1); }));
    EXPECT_FALSE(w->m_cumulativePlane->activeSelf());
    EXPECT_EQ(TextOf(w->m_threeExpend), "Recharged: 0");
    EXPECT_EQ(TextOf(ListRow(w->m_continousScroll, 0, "date_Txt")->GetComponent<engine::Text>()), "Recharge 30");
    EXPECT_FALSE(ListRowShows(w->m_continousScroll, 0, "light"));
    Welfare()->SendGetReward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 7 row 1 that is not due"); })) << ServedLog();

    // The panel's recharge button opens the recharge window, where a pack of 30 is bought and paid.
    ASSERT_TRUE(Tap(w, "continuous_Panel/charge_Btn"));
    const auto charge = Shown<charge::Window_Charge>();
    ASSERT_TRUE(charge);
    const auto packs = charge->Panel<charge::ChargeWindow_Recharge>(charge::Window_Charge::ChargeType::Recharge);
    ASSERT_TRUE(packs);
    ASSERT_TRUE(RunUntil([&] { return packs->currentItem && !global::Module_Global::isLocked(); }));
    ASSERT_TRUE(Tap(charge, "1_panel/buy_btn"));
    ASSERT_TRUE(RunUntil([&] { return Claimable(kTodaysRecharge, 1); })) << ServedLog("charge");
    ASSERT_TRUE(CloseRewardTip());
    global::Module_Global::OnGlobalReturnButton();
    w = Shown<Window_Welfare>();
    ASSERT_TRUE(w);

    // Each list: its panel, its count line, its first row due and claimed by a tap, its second row not reached.
    struct List {
        int32_t id;
        std::shared_ptr<engine::GameObject> panel;
        std::shared_ptr<ui::ScrollView> rows;
        std::shared_ptr<engine::Text> count;
        const char* counted;
        bool second;
    };
    const List lists[] = {
        {kRecharged, w->m_continousPlane, w->m_continousScroll, w->m_threeExpend, "Recharged: 30", true},
        {kRechargeDays, w->m_cumulativePlane, w->m_cunlativeScroll, w->m_twoExpend, "Days: 1", true},
        {kTodaysRecharge, w->m_cumulativePlane, w->m_cunlativeScroll, w->m_twoExpend, "Recharged: 30", false},
    };
    const auto toasts = clienttest::ClientRun::Toasts(this);
    for (const auto& l : lists) {
        SCOPED_TRACE("entry " + std::to_string(l.id));
        ASSERT_TRUE(ChooseLabel(w, l.id));
        ASSERT_TRUE(RunUntil([&] { return l.panel->activeInHierarchy() && ListRowShows(l.rows, 0, "light"); }));
        EXPECT_TRUE(LabelHint(w, l.id));
        EXPECT_EQ(TextOf(l.count), l.counted);
        EXPECT_EQ(RowState(l.id, 1), 1);
        if (l.second) {
            EXPECT_EQ(RowState(l.id, 2), 0);
        }
        const int32_t runes = Held(kRowRune);
        const auto row = ListRow(l.rows, 0)->GetComponent<engine::Button>();
        ASSERT_TRUE(row && row->Click());
        ASSERT_TRUE(RunUntil([&] { return RowState(l.id, 1) == 2 && Held(kRowRune) == runes + 1; })) << ServedLog();
        EXPECT_TRUE(Heard("took welfare " + std::to_string(l.id) + ":1"));
        EXPECT_TRUE(TipShownAndClosed());
        EXPECT_TRUE(RunUntil([&] { return ListRowShows(l.rows, 0, "get") && !LabelHint(w, l.id); }));
        EXPECT_FALSE(ListRowShows(l.rows, 0, "light"));
        EXPECT_FALSE(Claimable(l.id, 1));
        // Tapped again, the claimed row says it is claimed.
        toasts->clear();
        ASSERT_TRUE(row->Click());
        ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
        EXPECT_EQ(toasts->back(), "Claimed");
    }
    core::EventManager::RemoveTarget(this);
    // The game day's row is taken for the day; the days' second row waits for another day.
    Welfare()->SendGetReward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 9 row 1 that is not due"); }));
    ASSERT_TRUE(ChooseLabel(w, kRechargeDays));
    Welfare()->SendGetReward(2);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 8 row 2 that is not due"); }));
}

TEST_F(WelfareRowsAgainstDevServer, TheFirstPurchaseGoToButtonOpensTheRecharge) {
    constexpr int32_t kFirstPurchase = 2;  // its go-to names the feature 12, as the diamonds spent's does
    ASSERT_TRUE(LogIn());
    const auto w = OpenWelfare(kTodaysRecharge);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ChooseLabel(w, kFirstPurchase));
    ASSERT_TRUE(Tap(w, "firstFlush_Panel/charge_Btn"));
    const auto charge = Shown<charge::Window_Charge>();
    ASSERT_TRUE(charge);
    EXPECT_TRUE(charge->Panel<charge::ChargeWindow_Recharge>(charge::Window_Charge::ChargeType::Recharge));
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_TRUE(Shown<Window_Welfare>());
}

TEST_F(WelfareRowsAgainstDevServer, TheOnlineRowTurnsDueAfterAMinuteOnTheServersClock) {
    // The server's clock, moved on by the test; shared, as the server may read it until it stops.
    const auto later = std::make_shared<std::atomic<int64_t>>(0);
    game->SetClock(
        [later, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(later->load()); });
    ASSERT_TRUE(LogIn());
    const auto w = OpenWelfare(kOnline);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ChooseLabel(w, kOnline));
    ASSERT_TRUE(RunUntil([&] { return w->m_levelUpPlane->activeInHierarchy() && RowButton(w, 1); }));
    EXPECT_FALSE(RowButton(w, 0)->interactable());
    EXPECT_EQ(RowText(w, 0, "des_Txt").rfind("Online: ", 0), 0u) << RowText(w, 0, "des_Txt");
    // The server counts the minute itself: a claim before it is refused, whatever the client counted.
    Welfare()->SendGetReward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 5 row 1 that is not due"); })) << ServedLog();
    EXPECT_EQ(RowState(kOnline, 1), 0);

    // A minute on: the client's own countdown turns the row due, and its button claims it.
    later->store(60);
    ASSERT_TRUE(RunUntil([&] { return RowButton(w, 0) && RowButton(w, 0)->interactable(); }));
    EXPECT_TRUE(Claimable(kOnline, 1));
    EXPECT_EQ(RowButtonText(w, 0), Sign(3));
    EXPECT_FALSE(RowButton(w, 1)->interactable()) << "five minutes are not up";
    const int32_t runes = Held(kRowRune);
    ASSERT_TRUE(RowButton(w, 0)->Click());
    ASSERT_TRUE(RunUntil([&] { return RowState(kOnline, 1) == 2 && Held(kRowRune) == runes + 1; })) << ServedLog();
    EXPECT_TRUE(Heard("took welfare 5:1"));
    EXPECT_TRUE(TipShownAndClosed());
    EXPECT_TRUE(RunUntil([&] { return RowButtonText(w, 0) == Sign(4); }));
}

TEST_F(WelfareRowsAgainstDevServer, AWonStageTurnsTheFirstVictoryRowDueAndCountsItsKillsForTheCoOperation) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([&] { return Welfare()->Find(kVictories) != nullptr; }));
    const int8_t before = RowState(kVictories, 1);
    ASSERT_EQ(before, 0) << "no stage won yet";
    const auto active = welfare::Module_Active::instance();
    ASSERT_TRUE(RunUntil([&] { return active->CoopTaskList->size() == 2; })) << ServedLog();
    const auto solo = [&]() -> std::shared_ptr<net::PCooperateInfo> {
        for (const auto& t : *active->CoopTaskList)
            if (t && t->taskId == kSoloCoop) return t;
        return nullptr;
    };
    ASSERT_TRUE(solo());
    ASSERT_EQ(solo()->selfFinishVal, 0);

    // The first campaign stage, played and won through the HUD, back home.
    ASSERT_EQ(WinFirstStage(), "");
    ASSERT_TRUE(RunUntil([&] { return RowState(kVictories, 1) == 1; })) << ServedLog();
    EXPECT_EQ(RowState(kVictories, 2), 0);
    // The stage's kills the server counted for the co-operation task reach the client's task.
    EXPECT_TRUE(RunUntil([&] { return solo() && solo()->selfFinishVal > 0; })) << ServedLog("chase over data");

    const auto w = OpenWelfare(kVictories);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ChooseLabel(w, kVictories));
    ASSERT_TRUE(RunUntil([&] { return RowButton(w, 0) && RowButton(w, 0)->interactable(); }));
    EXPECT_EQ(RowText(w, 0, "des_Txt"), "Victories: 1");
    EXPECT_FALSE(RowButton(w, 1)->interactable());
    const int32_t runes = Held(kRowRune);
    ASSERT_TRUE(RowButton(w, 0)->Click());
    ASSERT_TRUE(RunUntil([&] { return RowState(kVictories, 1) == 2 && Held(kRowRune) == runes + 1; })) << ServedLog();
    EXPECT_TRUE(TipShownAndClosed());
    EXPECT_TRUE(RunUntil([&] { return RowButtonText(w, 0) == Sign(4); }));
    Welfare()->SendGetReward(2);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 6 row 2 that is not due"); }));
}

}  // namespace
