// Gifts and NPC outfits of the composed client against the development server: a gift the role holds raises the
// bond by the item table and is taken from the bag, the bond stays with the role on the next entry, and the server
// refuses a gift or an outfit the role does not hold or the NPC does not want; an outfit bought in the NPC's shop
// dresses it.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "TapTabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "features/login/Module_Login.h"
#include "features/npc/Dating.h"
#include "features/npc/NpcWindows.h"
#include "features/items/Module_Equip.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/shop/Module_Shop.h"
#include "features/charge/Window_Wish.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/npc/Window_Gift.h"
#include "ui/toolkit/ScrollView.h"

namespace {

using npc::Module_Gift;
using npc::Module_Npc;
using npc::NpcTypeID;

constexpr uint16_t kFlower = 801;                   // worth 20 to NPC 4 and 10 to NPC 1 in the sample item table
constexpr uint16_t kDress = 39002, kNpcShop = 401;  // NPC 4's outfit and the shop that sells it

class NpcGiftAgainstDevServer : public clienttest::DevServerClient {
protected:
    bool Heard(const std::string& text) const { return ServedLog().find(text) != std::string::npos; }
    std::shared_ptr<items::Module_Equip> Bag() { return items::Module_Equip::instance(); }
};

TEST_F(NpcGiftAgainstDevServer, AGiftRaisesTheBondTheServerKeepsItAndRefusesWhatTheRoleDoesNotHold) {
    ASSERT_TRUE(LogIn());
    const auto gifts = Module_Gift::instance();
    const auto npcs = Module_Npc::instance();
    ASSERT_TRUE(gifts && npcs);
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kFlower) == 3 && npcs->allNpcInfo().count(NpcTypeID(4)); }));
    npcs->SetCurNpc(NpcTypeID(4));
    gifts->GetGiftList();
    ASSERT_EQ(gifts->gifts().size(), 1u);
    gifts->curGift = gifts->gifts()[0];
    EXPECT_EQ(Module_Gift::GetCurrentExp(4, kFlower), 20);

    gifts->GiveCurrentGift();
    ASSERT_TRUE(RunUntil([&] { return gifts->isGiveGift; })) << ServedLog("gift");
    EXPECT_EQ(npcs->curNpc->nowFetterValue(), 20);
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kFlower) == 2; }));
    EXPECT_TRUE(Heard("gift 801 to NPC 4: +20"));

    gifts->isGiveGift = false;  // as the NPC panel does once the thank-you played
    // An item the role does not hold, an NPC the gift is not worth anything to.
    gifts->SendUseGift(4, 999999, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("gift to NPC 4: refusal 1"); }));
    gifts->SendUseGift(3, gifts->curGift->itemId, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("gift to NPC 3: refusal 2"); }));
    EXPECT_EQ(Bag()->GetPropCount(kFlower), 2);
    // A refused gift was no gift: the touch's experience that follows plays no thank-you.
    npcs->SendAddExp(4, 1);
    ASSERT_TRUE(RunUntil([&] { return npcs->curNpc->nowFetterValue() == 25; })) << ServedLog("touch");
    EXPECT_FALSE(gifts->isGiveGift);

    // A gift is no outfit: the NPC keeps its clothes, and the player reads so.
    const auto mode = npcs->curNpc->mode();
    const auto toasts = clienttest::ClientRun::Toasts(this);
    shop::Module_Shop::instance()->SendChangeNpcEquip(4, gifts->curGift->itemId);
    ASSERT_TRUE(RunUntil([&] { return Heard("NPC 4 outfit change: refusal 1"); }));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "The outfit could not be changed.");
    core::EventManager::RemoveTarget(this);
    EXPECT_EQ(npcs->curNpc->mode(), mode);
    // An outfit bought in the NPC's shop: the server dresses the NPC in it only once the role holds it.
    const auto shops = shop::Module_Shop::instance();
    shops->SendBuyInfo(kNpcShop, kDress, 1);
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kDress) == 1; })) << ServedLog("a purchase");
    shops->SendChangeNpcEquip(1, Bag()->GetProp(static_cast<int32_t>(kDress))->itemId);  // another NPC's outfit
    ASSERT_TRUE(RunUntil([&] { return Heard("NPC 1 outfit change: refusal 1"); }));
    shops->SendChangeNpcEquip(4, Bag()->GetProp(static_cast<int32_t>(kDress))->itemId);
    ASSERT_TRUE(RunUntil([&] { return Heard("NPC 4 wears 39002"); }));

    // The next entry brings the bond the server kept.
    client.reset();
    client.emplace(server.Url("/"));
    ASSERT_TRUE(LogIn());
    const auto again = Module_Npc::instance();
    ASSERT_TRUE(RunUntil([&] { return again && again->allNpcInfo().count(NpcTypeID(4)); }));
    EXPECT_EQ(again->GetTargetNpc(NpcTypeID(4))->nowFetterValue(), 25);  // the gift and the touch
    EXPECT_EQ(again->GetTargetNpc(NpcTypeID(4))->info()->mode, kDress);
}

TEST_F(NpcGiftAgainstDevServer, TheOutfitTabPreviewsTheClickedOutfitBuysItAndDressesTheNpc) {
    ASSERT_TRUE(LogIn());
    // The new role's first guide holds the finger under its mask until it is followed.
    ASSERT_TRUE(FollowTheFirstGuide());
    const auto npcs = Module_Npc::instance();
    ASSERT_TRUE(RunUntil([&] { return npcs->allNpcInfo().count(NpcTypeID(4)) > 0; }));
    const auto menu = Menu();
    ASSERT_TRUE(menu && Tap(menu, "main/middle_right/street") && Tap(menu, "commercialstreet/wish"));
    const auto wish = Shown<charge::Window_Wish>();
    ASSERT_TRUE(wish && Tap(wish, "content/role_render/giftBox"));
    const auto w = Shown<npc::Window_Gift>();
    ASSERT_TRUE(w);
    const auto tab = w->gameObject()->Find("frame/checkBox/npcSuit_Toggle");
    const auto outfits = tab ? tab->GetComponent<engine::Toggle>() : nullptr;
    ASSERT_TRUE(outfits);
    // The two tabs as a player taps them: the gifts show the held flowers' list alone, the outfits the NPC's shop.
    const auto giftPage = [&] {
        const bool flowers = std::any_of(w->gifts->begin(), w->gifts->end(),
                                         [](const auto& g) { return g && g->itemTypeId == kFlower; });
        return w->type == npc::GiftPanel::Gift && flowers && w->haveGiftRect->activeSelf() &&
               !w->npcSuitePanel->activeSelf() && w->giftView->GetNodeByIndex(0) != nullptr;
    };
    const auto outfitPage = [&] {
        const bool dress = std::any_of(w->itemList->begin(), w->itemList->end(),
                                       [](const auto& e) { return e && e->itemTypeId == kDress; });
        return w->type == npc::GiftPanel::Fashion && dress && w->npcSuitePanel->activeSelf() &&
               !w->haveGiftRect->activeSelf();
    };
    tabtest::TapThroughTabs({{"gifts", w->toggles.at(0), giftPage}, {"outfits", outfits, outfitPage}},
                            [this](const std::function<bool()>& done) { return RunUntil(done); });
    ASSERT_TRUE(outfits->isOn()) << "the taps end on the outfits";
    // The NPC's shop lists the outfit she does not wear yet; its cell shows her in it.
    int at = -1;
    ASSERT_TRUE(RunUntil([&] {
        for (std::size_t i = 0; i < w->itemList->size() && at < 0; ++i)
            if ((*w->itemList)[i] && (*w->itemList)[i]->itemTypeId == kDress) at = static_cast<int>(i);
        return at >= 0;
    }));
    ASSERT_TRUE(RunUntil([&] {
        const auto cell = w->suiteView->GetNodeByIndex(at);
        const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }));
    const auto home = home::Module_Home::instance();
    const std::string preview = "WishNpc_model_npc_wish_dress";
    ASSERT_TRUE(RunUntil([&] { return home->FindChild(preview) && home->FindChild(preview)->activeSelf(); }));
    // Her dress has a part of its own, which the model she wears lacks.
    EXPECT_TRUE(home->FindChild(preview)->Find("normal/model/root/dress")) << "not the clicked outfit's model";
    EXPECT_NE(npcs->curNpc->mode(), "model_npc_wish_dress");  // a preview: she still wears her own

    // Not held: the unlock button buys it; held: the equip button dresses her in it.
    ASSERT_TRUE(w->unlockBtn && w->unlockBtn->gameObject()->activeSelf());
    Press(w->unlockBtn);
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetPropCount(kDress) == 1; })) << ServedLog("a purchase");
    ASSERT_TRUE(RunUntil([&] { return w->equipBtn && w->equipBtn->gameObject()->activeSelf(); }));
    const auto toasts = clienttest::ClientRun::Toasts(this);
    Press(w->equipBtn);
    ASSERT_TRUE(RunUntil([&] { return Heard("NPC 4 wears 39002"); }));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "Outfit changed.");
    core::EventManager::RemoveTarget(this);
    ASSERT_TRUE(RunUntil([&] { return npcs->curNpc->mode() == "model_npc_wish_dress"; }));
    // Closed, the window hides.
    ASSERT_TRUE(Tap(w, "back"));
    EXPECT_TRUE(RunUntil([&] { return !w->actived(); }));
}

// A role made in a first run, whose state the server's store is given before the next.
class NpcStoredRoleAgainstDevServer : public clienttest::DevServerTest {
protected:
    // The role, with `value` stored under `key`; 0 when either fails.
    uint64_t RoleWith(const std::string& key, const std::string& value) {
        uint32_t accountId = 0;
        {
            clienttest::ClientRun first(server.Url("/"));
            if (!first.LogIn()) return 0;
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        const auto role = store.RoleOf(accountId);
        return role && store.SaveState(role->roleId, key, value) ? role->roleId : 0;
    }
    static std::string LabelOf(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static bool ShownAt(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return go && go->activeSelf();
    }
};

TEST_F(NpcStoredRoleAgainstDevServer, AMissionTheServerListsAtItsTargetCompletes) {
    // The gift was counted before the connection was lost: the server lists the mission at 1 of 1.
    const uint64_t role = RoleWith("npc.mission.1", "1");
    ASSERT_NE(role, 0u);
    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    EXPECT_TRUE(run.RunUntil([&] { return Served("mission 1 completion: 0"); })) << ServedLog("mission");
    EXPECT_EQ(store.LoadState(role, "npc.mission.1"), std::optional<std::string>("0"));  // a new round
}

TEST_F(NpcStoredRoleAgainstDevServer, AGiftThatPassesALevelShowsTheLevelUpWindowWhoseCloseStartsTheUnlockEvent) {
    // 10 bond points short of level 4, the first level of the second bond stage.
    ASSERT_NE(RoleWith("npc.bondExp.4", "440"), 0u);
    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto npcs = Module_Npc::instance();
    const auto gifts = Module_Gift::instance();
    ASSERT_TRUE(run.RunUntil([&] {
        return items::Module_Equip::instance()->GetPropCount(kFlower) > 0 && npcs->allNpcInfo().count(NpcTypeID(4));
    }));
    ASSERT_EQ(npcs->GetTargetNpc(NpcTypeID(4))->fetterLv(), 3);
    npcs->SetCurNpc(NpcTypeID(4));
    gifts->GetGiftList();
    ASSERT_FALSE(gifts->gifts().empty());
    gifts->curGift = gifts->gifts()[0];
    gifts->GiveCurrentGift();

    const auto up = run.Shown<npc::Window_NpcUpLv>();
    ASSERT_TRUE(up) << ServedLog("gift");
    EXPECT_EQ(npcs->curNpc->fetterLv(), 4);
    EXPECT_EQ(LabelOf(up, "bg/left/tittle"), "Bond level up");
    EXPECT_EQ(LabelOf(up, "bg/right/curStage"), "Acquaintances");
    EXPECT_EQ(LabelOf(up, "bg/right/curStage/name_1"), "Familiar face");
    EXPECT_TRUE(ShownAt(up, "bg/right/curStage/name_1/Image"));  // the stage's first level reached
    EXPECT_FALSE(ShownAt(up, "bg/right/curStage/name_2/Image"));
    EXPECT_EQ(LabelOf(up, "bg/right/nextStage"), "Friends");
    EXPECT_EQ(LabelOf(up, "bg/right/nextStage/name_3"), "Steadfast");
    EXPECT_EQ(LabelOf(up, "bg/right/unlockText"), "Her destiny and her first gift of power");

    // A tap anywhere hides it and starts the NPC's unlock dating event.
    clienttest::ClientRun::Press(up->gameObject()->GetComponent<engine::Button>());
    EXPECT_TRUE(run.RunUntil([&] { return !up->actived(); }));
    EXPECT_TRUE(run.RunUntil([&] { return npc::Module_DatingEventItemConfig::instance()->lastDialogueId() == 1; }));
}

}  // namespace
