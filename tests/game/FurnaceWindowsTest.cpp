// The equipment info window and the furnace's windows in the composed client against the development server
// started here: the bag's item detail opens the info window for the worn sword; its soul button opens the soul
// window, whose roll, summon, tip and result panels lead to keeping the new soul; its sublimation button opens
// the sublimation window, where a first-tier drawing is picked and the sword sublimated into its first suit; the
// info window's clear-suit panel clears it again. The server takes the gold and the drawing and decides each step.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "devserver/DevStore.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/Window_Equipinfo.h"
#include "features/forging/Window_Soul.h"
#include "features/forging/Window_Sublimation.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_Cangku.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "ui/Shown.h"

namespace {

using clienttest::ClientRun;
using forging::Window_Equipinfo;
using forging::Window_Soul;
using forging::Window_Sublimation;

// A fire sword in the bag (1), a drawing of the first suit, a gun, and the long sword worn.
constexpr const char* kFurnaceBag =
    "next 5\n"
    "1 1006 1 0 0 0 0 0 0 0 0 0\n"
    "2 19001 1 0 0 0 0 0 0 0 0 0\n"
    "3 1101 1 0 0 0 0 0 0 0 0 0\n"
    "4 1001 1 1 0 0 0 0 0 0 0 0\n";

class FurnaceWindowsAgainstDevServer : public clienttest::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->coin = 1000;
        ASSERT_TRUE(store.UpdateRole(*role));
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", kFurnaceBag));
    }
    static std::shared_ptr<net::PItem> Sword() {
        const auto equip = items::Module_Equip::instance();
        return equip ? equip->GetProp(uint64_t{1}) : nullptr;
    }
    static int32_t SoulInForce() {
        const auto s = Sword();
        const auto* soul = s && s->growAttr ? s->growAttr->soulAttr.get() : nullptr;
        return soul && soul->attr ? soul->attr->soulId : 0;
    }
    static int32_t Suit() {
        const auto s = Sword();
        return s && s->growAttr ? s->growAttr->suitId : -1;
    }
    static std::string TextOf(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static bool Shown(const std::shared_ptr<ui::Window>& w, const char* path) {
        return ui::IsShown(w->gameObject()->Find(path));
    }
};

TEST_F(FurnaceWindowsAgainstDevServer, TheInfoWindowLeadsToTheSoulAndSublimationWindowsAndClearsTheSuit) {
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr && Sword() != nullptr; }));
    const auto player = player::Module_Player::instance();

    // The bag's item detail: the action of the sword's cell opens the info window.
    ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(home::HomeIcons::Bag)].Invoke();
    const auto bag = run.Shown<items::Window_Cangku>();
    ASSERT_TRUE(bag) << "the bag button opens the warehouse";
    bag->SetItemClick(nullptr, Sword());
    auto info = run.Shown<Window_Equipinfo>();
    ASSERT_TRUE(info) << "a weapon's cell opens the info window";
    EXPECT_EQ(info->item->itemId, 1u);
    EXPECT_TRUE(Shown(info, "right/middle/nothing")) << "no suit yet";
    EXPECT_FALSE(Shown(info, "right/middle/have"));
    EXPECT_TRUE(Shown(info, "right/bottom/None")) << "no soul yet";
    EXPECT_FALSE(Shown(info, "right/bottom/nothing")) << "said once, by the soul section";
    EXPECT_TRUE(info->m_soulBtn->interactable()) << "a sword with an element takes an insoul";
    EXPECT_TRUE(info->m_spiritHint->activeSelf()) << "1000 gold pays a roll of 200";

    // The soul: a roll, its portrait, its details, then the new soul kept; the server takes 200 gold.
    ASSERT_TRUE(run.Tap(info, "buttons/5"));
    auto soul = run.Shown<Window_Soul>();
    ASSERT_TRUE(soul);
    EXPECT_EQ(soul->costCoin->text(), "200") << soul->itemName->text() << "|" << TextOf(soul, "summon_Btn/summon_Txt")
                                             << "|" << (forging::Module_Furnace::instance()->currentSoulItem() ? 1 : 0);
    ASSERT_TRUE(run.Tap(soul, "summon_Btn"));
    ASSERT_TRUE(soul->excuteButton->Click()) << "a second press before the answer";
    ASSERT_TRUE(run.RunUntil([&] { return soul->summonWindow->isInit; }));
    const std::string rolls = ServedLog("soul roll");
    EXPECT_EQ(rolls.find("soul roll"), rolls.rfind("soul roll")) << "one roll sent and paid: " << rolls;
    ASSERT_TRUE(run.Tap(soul, "summon_Panel/btn"));
    ASSERT_TRUE(soul->tipWindow->isInit) << "the portrait leads to the new soul's details";
    EXPECT_EQ(TextOf(soul, "jipin/item/Own/namePart"), "Flame spirit");
    EXPECT_EQ(TextOf(soul, "jipin/item/Own/levelPart/level"), "B") << "a roll of 5000 of 10000 in five grades";
    ASSERT_TRUE(run.Tap(soul, "jipin"));
    ASSERT_TRUE(soul->successWindow->isInit) << "the details lead to the choice";
    EXPECT_FALSE(Shown(soul, "result_Panel/revert_Btn")) << "no soul in force: only keeping the new one";
    EXPECT_TRUE(Shown(soul, "result_Panel/before/None"));
    EXPECT_EQ(player->coinCount(), 800u);
    ASSERT_TRUE(run.Tap(soul, "result_Panel/save_Btn"));
    ASSERT_TRUE(run.RunUntil([&] { return !soul->successWindow->isInit; }));
    EXPECT_EQ(SoulInForce(), 1);
    EXPECT_TRUE(Shown(soul, "left/Own")) << "the soul in force";
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return info->actived(); }));
    EXPECT_TRUE(Shown(info, "right/bottom/Own")) << "the info window shows the kept soul";

    // The sublimation: no suit yet, so a drawing is picked; the server takes it and 100 gold.
    ASSERT_TRUE(run.Tap(info, "buttons/4"));
    auto sublimation = run.Shown<Window_Sublimation>();
    ASSERT_TRUE(sublimation);
    EXPECT_TRUE(Shown(sublimation, "nothing"));
    EXPECT_FALSE(Shown(sublimation, "right"));
    // The picker closes on its close button and on its background, whatever the layout does.
    for (const char* close : {"tip/content/close_button", "tip/bg"}) {
        ASSERT_TRUE(run.Tap(sublimation, "nothing/bottom/Image"));
        ASSERT_TRUE(sublimation->selectDrawingWindow->isInit);
        EXPECT_TRUE(Shown(sublimation, "tip"));
        ASSERT_TRUE(run.Tap(sublimation, close)) << close;
        EXPECT_FALSE(sublimation->selectDrawingWindow->isInit) << close;
        EXPECT_FALSE(Shown(sublimation, "tip")) << close;
    }
    ASSERT_TRUE(run.Tap(sublimation, "nothing/bottom/Image"));
    ASSERT_TRUE(sublimation->selectDrawingWindow->isInit);
    ASSERT_TRUE(run.RunUntil([&] { return sublimation->selectDrawingWindow->drawingItem != nullptr; }));
    ASSERT_EQ(sublimation->selectDrawingWindow->drawings->size(), 1u);
    ASSERT_TRUE(run.Tap(sublimation, "tip/content/yes_button")) << "the first drawing is preselected";
    EXPECT_EQ(sublimation->drawingId, 19001);
    EXPECT_TRUE(Shown(sublimation, "right"));
    EXPECT_EQ(sublimation->consumeCount->text(), "100");
    EXPECT_TRUE(sublimation->isMatrialEnough);
    EXPECT_EQ(TextOf(sublimation, "right/top/attr/name"), "Ember suit(0/3)") << "a sword in the bag lights nothing";
    ASSERT_TRUE(run.Tap(sublimation, "disintergrade_Btn"));
    ASSERT_TRUE(run.RunUntil([&] { return sublimation->successWindow->isInit; }));
    EXPECT_EQ(Suit(), 1);
    EXPECT_EQ(TextOf(sublimation, "success_Panel/sublimation/right/name"), "Ember suit(0/3)");
    EXPECT_FALSE(Shown(sublimation, "success_Panel/sublimation/left")) << "no suit before";
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == 700; }));
    EXPECT_EQ(sublimation->drawingId, 19002) << "the next suit of the chain is offered at once";
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_FALSE(sublimation->successWindow->isInit);
    EXPECT_TRUE(sublimation->actived()) << "below the top of the chain the window stays";
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return info->actived(); }));
    EXPECT_TRUE(Shown(info, "right/middle/have"));
    EXPECT_EQ(TextOf(info, "right/middle/have/name"), "Ember suit(0/3)");

    // The clear-suit panel: the price in gold; opened and closed three times, then one clear sends one request and
    // the server takes 50 gold.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(run.Tap(info, "right/middle/have/clear_Btn"));
        ASSERT_TRUE(info->m_clearSuit->isInit);
        EXPECT_TRUE(Shown(info, "tip"));
        ASSERT_TRUE(run.Tap(info, "tip/content/close"));
        ASSERT_FALSE(info->m_clearSuit->isInit);
        EXPECT_FALSE(Shown(info, "tip")) << "its close hides the panel";
    }
    ASSERT_TRUE(run.Tap(info, "right/middle/have/clear_Btn"));
    EXPECT_EQ(info->m_clearSuit->consumeCount->text(), "50");
    ASSERT_TRUE(run.Tap(info, "tip/content/clear_Btn"));
    ASSERT_TRUE(run.RunUntil([&] { return Suit() == 0 && !info->m_clearSuit->isInit; }));
    EXPECT_FALSE(Shown(info, "tip")) << "a clear closes the panel";
    EXPECT_TRUE(Shown(info, "right/middle/nothing"));
    EXPECT_TRUE(run.RunUntil([&] { return player->coinCount() == 650; }));
    const std::string served = ServedLog("suit clear");
    EXPECT_EQ(served.find("suit clear"), served.rfind("suit clear")) << served;
    // A second clear of the same item is refused by the server: the panel stays open.
    info->m_clearSuit->Initialize({Sword()});
    info->m_clearSuit->OnClear();
    ASSERT_TRUE(run.RunUntil([&] { return Served("suit clear 1: 2"); }));
    EXPECT_TRUE(info->m_clearSuit->isInit) << "a refusal leaves the panel open";

    // The gun's info window, back through the bag: no insoul for a gun.
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return bag->actived(); }));
    bag->SetItemClick(nullptr, items::Module_Equip::instance()->GetProp(uint64_t{3}));
    ASSERT_TRUE(run.RunUntil([&] { return info->actived() && info->item && info->item->itemId == 3; }));
    EXPECT_FALSE(info->m_soulBtn->interactable());
    EXPECT_FALSE(info->m_soulHint->activeSelf());
}

}  // namespace
