// Claims of the welfare window's reward rows in a developer build of the composed client against the development
// server: a row turns claimable when the server counts it reached (a level gained, diamonds spent), the label and
// the row show it, the row's own button claims it once and the reward arrives; a claim that is not due, taken
// already or sent by another role is refused by the server. The GM commands stand in for the play that raises the
// level or spends the diamonds.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../devserver/GamePlayer.h"
#include "WelfareWindowSteps.h"
#include "boot/config/ConfigText.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/gm/Module_Gm.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_TalkingData.h"
#include "features/player/Module_Player.h"
#include "features/welfare/Module_Welfare.h"
#include "features/welfare/Window_Welfare.h"
#include "net/messages/Group26_Welfare.h"
#include "net/messages/Records.h"
#include "ui/toolkit/ScrollView.h"

namespace {

// The development server's entries.
constexpr int32_t kSpent = 3, kLevel = 4;
constexpr uint16_t kRowRune = 40102, kSecondRowRune = 40202;

class WelfareClaimsAgainstDevServer : public clienttest::WelfareWindowSteps {
protected:
    void SetUp() override {
        WelfareWindowSteps::SetUp();
        game->SetAnswerSetting("gm.accounts", "gmdeveloper");
        std::string failure;
        bool created = false;
        ASSERT_TRUE(client->LogIn({false, "gmdeveloper", "gm-password"}, failure, created)) << failure;
        // The analytics library is the outside world: record its reward reports.
        login::TalkingDataManager::library.Set([this](const login::AnalyticsCall& call) {
            if (call.op == "reward" && call.args.size() == 2) rewards.push_back(call.args[0] + " " + call.args[1]);
        });
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &toasts, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts.push_back(text ? *text : "");
                                                  }));
    }
    void TearDown() override {
        core::EventManager::RemoveTarget(this);
        login::TalkingDataManager::library.Reset();
        WelfareWindowSteps::TearDown();
    }

    std::vector<std::string> rewards, toasts;
};

TEST_F(WelfareClaimsAgainstDevServer, TheLevelPanelClaimsEachRowOnceItsLevelIsReached) {
    const auto w = OpenWelfare(kLevel + 1);
    ASSERT_TRUE(w);
    ASSERT_EQ(player::Module_Player::instance()->level(), 1);
    ASSERT_TRUE(ChooseLabel(w, kLevel));
    ASSERT_TRUE(RunUntil([&] { return w->m_levelUpPlane->activeInHierarchy() && RowButton(w, 1); }));
    // Neither row is reached: the buttons say so and take no tap.
    for (int row : {0, 1}) {
        EXPECT_FALSE(RowButton(w, row)->interactable());
        EXPECT_EQ(RowButtonText(w, row), Sign(10));
        EXPECT_FALSE(RowButton(w, row)->Click());
    }
    // A claim sent anyway is refused by the server; the client shows the refusal and changes nothing.
    Welfare()->SendGetReward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 4 row 1 that is not due"); })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back(), Sign(17));
    EXPECT_EQ(RowState(kLevel, 1), 0);

    // Level 2 reached: the server tells the client the first row is due; the row and the label show it.
    gm::Module_Gm::instance()->SendChangeLv(2);
    ASSERT_TRUE(RunUntil([&] { return RowState(kLevel, 1) == 1; })) << ServedLog();
    EXPECT_EQ(player::Module_Player::instance()->level(), 2);
    EXPECT_TRUE(Claimable(kLevel, 1));
    EXPECT_EQ(RowState(kLevel, 2), 0);
    ASSERT_TRUE(RunUntil([&] { return RowButton(w, 0) && RowButton(w, 0)->interactable() && LabelHint(w, kLevel); }));
    EXPECT_EQ(RowButtonText(w, 0), Sign(3));
    EXPECT_FALSE(RowButton(w, 1)->interactable());

    // The row's button claims it: the rune arrives, the reward tip shows it, the row reads claimed.
    const int32_t runes = Held(kRowRune);
    ASSERT_TRUE(RowButton(w, 0)->Click());
    ASSERT_TRUE(RunUntil([&] { return RowState(kLevel, 1) == 2 && Held(kRowRune) == runes + 1; })) << ServedLog();
    EXPECT_TRUE(Heard("took welfare 4:1"));
    EXPECT_FALSE(Claimable(kLevel, 1));
    EXPECT_TRUE(TipShownAndClosed());
    EXPECT_TRUE(RunUntil([&] { return RowButtonText(w, 0) == Sign(4) && !LabelHint(w, kLevel); }));
    EXPECT_FALSE(RowButton(w, 0)->interactable());
    EXPECT_TRUE(rewards.empty()) << "a rune is no diamond gain: " << rewards.front();

    // A claimed row and a row not reached yet are both refused.
    Welfare()->SendGetReward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 4 row 1 that is not due"); }));
    Welfare()->SendGetReward(2);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 4 row 2 that is not due"); }));
    EXPECT_EQ(RowState(kLevel, 1), 2);
    EXPECT_EQ(RowState(kLevel, 2), 0);

    // Level 5: the last row is due and claimed; the entry, without an end, leaves the list and the window shows
    // the first entry (the sign-in calendar).
    gm::Module_Gm::instance()->SendChangeLv(5);
    ASSERT_TRUE(RunUntil([&] { return RowButton(w, 1) && RowButton(w, 1)->interactable(); })) << ServedLog();
    const int32_t second = Held(kSecondRowRune);
    ASSERT_TRUE(RowButton(w, 1)->Click());
    ASSERT_TRUE(RunUntil([&] { return !Welfare()->Find(kLevel) && Held(kSecondRowRune) == second + 1; }))
        << ServedLog();
    EXPECT_TRUE(TipShownAndClosed());
    EXPECT_FALSE(Claimable(kLevel, 2));
    EXPECT_EQ(Welfare()->m_chooseInfo, Welfare()->m_allWeflarInfo->front());
    EXPECT_TRUE(RunUntil([&] { return w->m_signPlane->activeInHierarchy(); }));
}

TEST_F(WelfareClaimsAgainstDevServer, ASpendingRowIsClaimedOnceAndOnlyByItsRole) {
    const auto w = OpenWelfare(kLevel + 1);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ChooseLabel(w, kSpent));
    ASSERT_TRUE(RunUntil([&] { return w->m_levelUpPlane->activeInHierarchy() && RowButton(w, 0); }));
    EXPECT_FALSE(LabelHint(w, kSpent)) << "looked at, nothing due";
    EXPECT_FALSE(Claimable(kSpent, 1));

    // 100 diamonds spent (the developer control counts them): the first row is due, the second (500) is not.
    for (const auto& [path, text] : {std::pair{"InputField (1)", "10"}, std::pair{"InputField", "100"}})
        w->gameObject()->Find(path)->GetComponent<engine::InputField>()->SetText(text);
    ASSERT_TRUE(Tap(w, "Button"));
    ASSERT_TRUE(RunUntil([&] { return Claimable(kSpent, 1) && RowState(kSpent, 1) == 1; })) << ServedLog();
    EXPECT_EQ(RowState(kSpent, 2), 0);
    EXPECT_FALSE(Claimable(kSpent, 2));
    ASSERT_TRUE(RunUntil([&] { return LabelHint(w, kSpent) && RowButton(w, 0) && RowButton(w, 0)->interactable(); }));

    // Another role asking for the same row is refused: the server counts each role's spending.
    devservertest::Player other(game->port());
    ASSERT_TRUE(other.Enter(store, "otherrole"));
    other.Send<net::CsWeflareGet>([](net::CsWeflareGet& m) {
        m.id = kSpent;
        m.index = 1;
    });
    const auto refused = other.Next<net::ScWeflareGet>();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->result, 0);

    // The row's button takes it once.
    const int32_t runes = Held(kRowRune);
    ASSERT_TRUE(RowButton(w, 0)->Click());
    ASSERT_TRUE(RunUntil([&] { return RowState(kSpent, 1) == 2 && Held(kRowRune) == runes + 1; })) << ServedLog();
    EXPECT_TRUE(Heard("took welfare 3:1"));
    EXPECT_FALSE(Claimable(kSpent, 1));
    EXPECT_TRUE(TipShownAndClosed());
    EXPECT_TRUE(RunUntil([&] { return !LabelHint(w, kSpent) && !RowButton(w, 0)->interactable(); }));
    Welfare()->SendGetReward(1);
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare claim of entry 3 row 1 that is not due"); }));
    EXPECT_EQ(RowState(kSpent, 1), 2);
}

// The welfare window reports diamonds by the currency itself: the second day's sign-in (20 diamonds) once.
TEST_F(WelfareClaimsAgainstDevServer, ASignInOfDiamondsIsReportedOnce) {
    const auto w = OpenWelfare(kLevel + 1);
    ASSERT_TRUE(w);
    // As the server keeps it: the first day was signed the game day before.
    const uint64_t roleId = player::Module_Player::instance()->id_();
    const auto stored = store.LoadState(roleId, "welfare");
    ASSERT_TRUE(stored);
    auto state = nlohmann::json::parse(*stored);
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    state["signDay"] = (now - 5 * 3600) / 86400 - 1;
    state["signed"] = 1;
    ASSERT_TRUE(store.SaveState(roleId, "welfare", state.dump()));
    Welfare()->GetAllSign();
    ASSERT_TRUE(RunUntil([&] { return Welfare()->setInfo->size() > 1 && Welfare()->setInfo->at(1)->state == 2; }));

    ASSERT_TRUE(ChooseLabel(w, Welfare()->m_signWefare->id));
    ASSERT_TRUE(RunUntil([&] {
        const auto cell = w->m_signScroll->GetNodeByIndex(1);
        const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }));
    ASSERT_TRUE(RunUntil([&] { return Welfare()->isget; })) << ServedLog();
    EXPECT_TRUE(TipShownAndClosed());
    // The window's report of the sign-in's diamonds (the money message brings a report of its own).
    const std::string signIn = "20 " + boot::ConfigText::GetDefalutString(247, 14);
    EXPECT_EQ(std::count(rewards.begin(), rewards.end(), signIn), 1);
}

}  // namespace
