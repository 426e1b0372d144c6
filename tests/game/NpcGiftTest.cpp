// Gifts and NPC outfits of the composed client against the development server: a gift the role holds raises the
// bond by the item table and is taken from the bag, the bond stays with the role on the next entry, and the server
// refuses a gift or an outfit the role does not hold or the NPC does not want; an outfit bought in the NPC's shop
// dresses it.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "features/items/Module_Equip.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/shop/Module_Shop.h"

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

    // An item the role does not hold, an NPC the gift is not worth anything to.
    gifts->SendUseGift(4, 999999, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("gift to NPC 4: refusal 1"); }));
    gifts->SendUseGift(3, gifts->curGift->itemId, 1);
    ASSERT_TRUE(RunUntil([&] { return Heard("gift to NPC 3: refusal 2"); }));
    EXPECT_EQ(Bag()->GetPropCount(kFlower), 2);

    // A gift is no outfit: the NPC keeps its clothes.
    const auto mode = npcs->curNpc->mode();
    shop::Module_Shop::instance()->SendChangeNpcEquip(4, gifts->curGift->itemId);
    ASSERT_TRUE(RunUntil([&] { return Heard("NPC 4 outfit change: refusal 1"); }));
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
    EXPECT_EQ(again->GetTargetNpc(NpcTypeID(4))->nowFetterValue(), 20);
    EXPECT_EQ(again->GetTargetNpc(NpcTypeID(4))->info()->mode, kDress);
}

}  // namespace
