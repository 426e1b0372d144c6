// The welfare window's developer recharge control in a developer build of the composed client against the
// development server: a GM account's recharge turns the first-purchase reward claimable, which the panel's claim
// button then takes; another account's recharge is refused by the server and counts nothing.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/home/Window_Home.h"
#include "features/welfare/Module_Welfare.h"
#include "features/welfare/Window_Welfare.h"
#include "net/messages/Records.h"
#include "ui/toolkit/ScrollView.h"

namespace {

using welfare::Module_Welfare;
using welfare::Window_Welfare;

constexpr int32_t kFirstPurchase = 2;  // the development server's first-purchase entry

class WelfareRechargeAgainstDevServer : public clienttest::DevServerClient {
protected:
    bool LogInAs(const char* name) {
        std::string failure;
        bool created = false;
        const bool in = client->LogIn({false, name, "gm-password"}, failure, created);
        EXPECT_TRUE(failure.empty()) << failure;
        return in;
    }
    // The welfare window from the home's welfare button (the day's first entry may have opened it already).
    std::shared_ptr<Window_Welfare> OpenWelfare() {
        const auto welfare = Module_Welfare::instance();
        if (!RunUntil([&] { return welfare && welfare->m_allWeflarInfo->size() > 1 && Menu(); })) return nullptr;
        const auto opened = ui::Window::GetOpenedWindow<Window_Welfare>();
        if ((!opened || !opened->actived()) && !Tap(Menu(), "main/top_left/icons/welfare")) return nullptr;
        return Shown<Window_Welfare>();
    }
    bool Recharge(const std::shared_ptr<Window_Welfare>& w, const std::string& type, const std::string& money) {
        for (const auto& [path, text] : {std::pair{"InputField (1)", type}, std::pair{"InputField", money}}) {
            const auto go = w->gameObject()->Find(path);
            const auto in = go && go->activeInHierarchy() ? go->GetComponent<engine::InputField>() : nullptr;
            if (!in) return false;
            in->SetText(text);
        }
        return Tap(w, "Button");
    }
    static int8_t FirstPurchaseState() {
        for (const auto& e : *Module_Welfare::instance()->m_allWeflarInfo)
            if (e->id == kFirstPurchase && !e->rewardid.empty()) return e->rewardid.front()->state;
        return -1;
    }
    bool Heard(const std::string& text) const { return ServedLog().find(text) != std::string::npos; }
};

TEST_F(WelfareRechargeAgainstDevServer, AGmRechargeTurnsTheFirstPurchaseClaimableAndThePanelClaimsIt) {
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    ASSERT_TRUE(LogInAs("gmdeveloper"));
    const auto w = OpenWelfare();
    ASSERT_TRUE(w);
    ASSERT_EQ(FirstPurchaseState(), 0);

    // Unreadable numbers send 0, which the server refuses.
    ASSERT_TRUE(Recharge(w, "first", ""));
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare recharge of type 0 that is not counted here"); }))
        << ServedLog();
    ASSERT_TRUE(Recharge(w, "1", "100"));
    ASSERT_TRUE(RunUntil([&] { return FirstPurchaseState() == 1; })) << ServedLog();
    EXPECT_TRUE(Heard("welfare: GM recharge of 100 for type 1"));

    // The first-purchase label shows its panel; its claim button takes the reward once.
    const auto row = [&](int index) {
        const auto cell = w->m_lableScroll->GetNodeByIndex(index);
        return cell ? cell->gameObject() : nullptr;
    };
    int index = 0;
    while (index < static_cast<int>(Module_Welfare::instance()->m_allWeflarInfo->size()) &&
           (*Module_Welfare::instance()->m_allWeflarInfo)[index]->id != kFirstPurchase)
        ++index;
    ASSERT_TRUE(RunUntil([&] {
        const auto go = row(index);
        const auto button = go ? go->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }));
    ASSERT_TRUE(RunUntil([&] {
        const auto panel = w->gameObject()->Find("firstFlush_Panel");
        return panel && panel->activeInHierarchy();
    }));
    ASSERT_TRUE(Tap(w, "firstFlush_Panel/get_Btn"));
    // Its one row taken, an entry without an end leaves the list.
    ASSERT_TRUE(RunUntil([&] { return FirstPurchaseState() == -1; })) << ServedLog();
    EXPECT_TRUE(Heard("took welfare 2:1"));
}

TEST_F(WelfareRechargeAgainstDevServer, ARechargeFromAnAccountThatIsNotAGmIsRefused) {
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    ASSERT_TRUE(LogInAs("someplayer"));
    const auto w = OpenWelfare();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Recharge(w, "1", "100"));
    ASSERT_TRUE(RunUntil([&] { return Heard("a welfare recharge from an account that is not a GM"); })) << ServedLog();
    EXPECT_EQ(FirstPurchaseState(), 0);
    EXPECT_FALSE(Heard("GM recharge"));
}

}  // namespace
