// The shop module against the server's messages (the merchant's order, promotions, the refresh countdown, the
// fashion lists, the purchase results, a random shop's new entries) and the entry cell's states.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "features/global/Module_Global.h"
#include "features/shop/Module_Shop.h"
#include "features/shop/ShopItem.h"
#include "features/shop/Window_Liulangshangdian.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group06_Shop.h"
#include "net/messages/Records.h"

namespace featuretest {
namespace {

using shop::Module_Shop;
using shop::ShopPos;
using Entry = std::shared_ptr<net::PShopItem>;

// One shop entry at 100 of currency 1. Tests tell entries apart by item and count; sex matters to
// the fashion lists and buy to the sold-out state.
Entry MakeEntry(uint16_t item, uint16_t num, int8_t sex = 2, int8_t buy = 0) {
    auto e = net::PacketObject::Create<net::PShopItem>();
    e->itemTypeId = item;
    e->num = num;
    e->sex = sex;
    e->currencyType = 1;
    e->currencyNum = 100;
    e->buy = buy;
    return e;
}
// A shop record as the server sends it. Type 2 makes a random shop and type 1 a fixed one, and
// each shop refreshes 3600 seconds after it arrives, which the countdown test relies on.
std::shared_ptr<net::PShopInfo> MakeShop(uint16_t id, int8_t type, ShopPos pos, std::vector<Entry> items = {}) {
    auto s = net::PacketObject::Create<net::PShopInfo>();
    s->shopId = id;
    s->type = type;
    s->pos = static_cast<uint8_t>(pos);
    s->itemList = std::move(items);
    s->nextRefreshTimeSec = 3600;
    return s;
}
// Shop, item and count together name the promoted entry; the price is what it costs while the
// promotion lasts.
std::shared_ptr<net::PShopPromotion> Promo(uint16_t shop, uint16_t item, uint16_t num, uint32_t price) {
    auto p = net::PacketObject::Create<net::PShopPromotion>();
    p->shopId = shop;
    p->itemTypeId = item;
    p->num = num;
    p->price = price;
    return p;
}

// Feeds messages straight to the module's packet handlers and records what comes out: the names of
// the shop events in the order raised, and the texts of the messages shown to the player.
class ShopModuleTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        shops = core::Module::Create<Module_Shop>("module_shop");
        using Shop = core::ModuleEventOf<Module_Shop>;
        // Each event name is also the key of its own listener, so the five bindings of the same
        // test object stay apart.
        for (const char* name :
             {Module_Shop::EventShopData, Module_Shop::EventTargetShopData, Module_Shop::EventPaySuccess,
              Module_Shop::EventPayFailed, Module_Shop::EventPromoChanged})
            core::EventManager::AddModuleListener(name, core::Handler::BindEvent<Shop>(this, name, [this](Shop& e) {
                                                      events.push_back(e.moduleEvent);
                                                  }));
        using Global = core::ModuleEventOf<global::Module_Global>;
        core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                              core::Handler::BindEvent<Global>(this, &toasts, [this](Global& e) {
                                                  // The pointer form of any_cast gives null for
                                                  // another payload type, so a message that carries no
                                                  // string is passed over instead of throwing.
                                                  if (auto* t = std::any_cast<std::string>(&e.param1))
                                                      toasts.push_back(*t);
                                              }));
    }
    void Receive(std::vector<std::shared_ptr<net::PShopInfo>> list) {
        auto m = net::PacketObject::Create<net::ScShopInfoAll>();
        m->shops = std::move(list);
        shops->_Packet(*m);
    }
    // Gives the player module the gender and class that the fashion lists are filtered by. The
    // casts through decltype follow the field types of the record.
    void Role(int32_t gender, int32_t proto) {
        auto m = net::PacketObject::Create<net::ScRoleInfo>();
        m->role = net::PacketObject::Create<net::PRoleInfo>();
        m->role->gender = static_cast<decltype(m->role->gender)>(gender);
        m->role->roleProto = static_cast<decltype(m->role->roleProto)>(proto);
        player->_Packet_999(*m);
    }
    // Carries the result code alone. Which entry was bought comes from the module's own
    // curClickItem and current shop, so a test that expects a marked entry sets both first.
    void Buy(int8_t result) {
        auto m = net::PacketObject::Create<net::ScShopBuy>();
        m->result = result;
        shops->_Packet(*m);
    }

    std::shared_ptr<Module_Shop> shops;
    std::vector<std::string> events, toasts;
};

TEST_F(ShopModuleTest, MerchantShopsAreOrderedRandomFirstThenByIdAndAPlaceRaisesItsShops) {
    // Shops 3 and 5 are random and 7 is fixed, so the expected order is 3, 5, 7 although 7 arrives
    // first. Shop 9 stands at another place and must not appear in this list.
    Receive({MakeShop(7, 1, ShopPos::Traval), MakeShop(3, 2, ShopPos::Traval), MakeShop(5, 2, ShopPos::Traval),
             MakeShop(9, 1, ShopPos::Maze)});
    const auto list = shops->ShopsAt(ShopPos::Traval);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0]->shopId, 3);
    EXPECT_EQ((*list)[1]->shopId, 5);
    EXPECT_EQ((*list)[2]->shopId, 7);
    EXPECT_TRUE((*list)[0]->isRandom);
    EXPECT_FALSE((*list)[2]->isRandom);

    shops->curShopPos(ShopPos::Traval);
    // Setting the place it already has raises the event again: two calls for this place, two
    // events.
    shops->curShopPos(ShopPos::Traval);
    shops->curShopPos(ShopPos::Fashion);  // no fashion shops: no event
    EXPECT_EQ(events, (std::vector<std::string>{Module_Shop::EventShopData, Module_Shop::EventShopData}));
    // GetTargetShop looks a shop up by id whatever its place, and gives null for an id that was
    // not received.
    EXPECT_EQ(shops->GetTargetShop(9)->pos, ShopPos::Maze);
    EXPECT_FALSE(shops->GetTargetShop(8));

    // The list again, as a second entry into the game sends it: the same shops, not twice.
    Receive({MakeShop(7, 1, ShopPos::Traval), MakeShop(3, 2, ShopPos::Traval), MakeShop(5, 2, ShopPos::Traval)});
    EXPECT_EQ(shops->ShopsAt(ShopPos::Traval)->size(), 3u);
}

// Two promotions whose shop, item and count add up to the same sum are two promotions, each on its own entry.
TEST_F(ShopModuleTest, PromotionsAreKeptPerEntryAndAnEmptyListKeepsThem) {
    // Both promotions below add up to 6 (1 + 2 + 3 and 2 + 1 + 3), and so does the lookup of shop
    // 1, item 3, count 2. A key made of the sum would mix the three up.
    Receive({MakeShop(1, 1, ShopPos::Traval, {MakeEntry(2, 3)}), MakeShop(2, 1, ShopPos::Traval, {MakeEntry(1, 3)})});
    auto all = net::PacketObject::Create<net::ScShopPromotion>();
    all->promotionList = {Promo(1, 2, 3, 40), Promo(2, 1, 3, 70)};
    shops->_Packet(*all);
    ASSERT_EQ(shops->allPromo().size(), 2u);
    // The entry passed in is a fresh record, so the promotion is found by its values and not by
    // the entry object.
    EXPECT_EQ(shops->PromoOf(1, *MakeEntry(2, 3))->price, 40u);
    EXPECT_EQ(shops->PromoOf(2, *MakeEntry(1, 3))->price, 70u);
    EXPECT_FALSE(shops->PromoOf(1, *MakeEntry(3, 2))) << "the same sum, another entry";

    auto none = net::PacketObject::Create<net::ScShopPromotion>();
    // A promotion list without entries is no order to clear: the two promotions stay until each
    // one is ended by its own message.
    shops->_Packet(*none);
    EXPECT_EQ(shops->allPromo().size(), 2u);

    // An end for a promotion not held changes nothing; a held one ends and its shop hears of it.
    auto ended = net::PacketObject::Create<net::ScShopPromotionEnded>();
    ended->shopId = 1;
    ended->itemTypeId = 3;
    ended->num = 2;
    shops->_Packet(*ended);
    // The list messages above are covered too: neither the full nor the empty one raised a
    // recorded event. The first comes with the end of a promotion that is held.
    EXPECT_TRUE(events.empty());
    ended->itemTypeId = 2;
    ended->num = 3;
    shops->_Packet(*ended);
    EXPECT_EQ(shops->allPromo().size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{Module_Shop::EventPromoChanged});
}

TEST_F(ShopModuleTest, TheRefreshCountdownRunsFromTheMomentTheShopArrived) {
    EXPECT_EQ(shops->GetRefreshTime(3), -1) << "never received";
    Receive({MakeShop(3, 2, ShopPos::Traval)});
    // 1000 frames of 0.1 s are 100 s, so 3600 leaves 3500. The 40000 frames further down add 4000
    // s, which goes past zero, and the result is held there.
    Frames(1000, 0.1f);
    EXPECT_EQ(shops->GetRefreshTime(3), 3500);
    Frames(40000, 0.1f);
    EXPECT_EQ(shops->GetRefreshTime(3), 0) << "past its time it reads 0 until the server sends new entries";

    // New entries of an unknown shop become the current shop, but no list holds them.
    auto fresh = net::PacketObject::Create<net::ScRandomShopInfo>();
    fresh->shopId = 44;
    fresh->itemList = {MakeEntry(10, 1)};
    fresh->nextRefreshTimeSec = 60;
    shops->_Packet(*fresh);
    ASSERT_TRUE(shops->curShopMsg());
    EXPECT_EQ(shops->curShopMsg()->shopId, 44);
    EXPECT_EQ(shops->curShopMsg()->pos, ShopPos::None);
    // The countdown is read from the shops held in the lists. Shop 44 is just the current shop, so
    // it reads as never received even though its message carried 60 seconds.
    EXPECT_EQ(shops->GetRefreshTime(44), -1);
    // Those of a known one replace it in place.
    fresh->shopId = 3;
    // The same message again with a known id. The message sets no place, so Traval below comes
    // from the shop already held, and the countdown starts anew at 60.
    shops->_Packet(*fresh);
    EXPECT_EQ(shops->ShopsAt(ShopPos::Traval)->front()->items.front()->itemTypeId, 10);
    EXPECT_EQ(shops->GetRefreshTime(3), 60);
    EXPECT_EQ(shops->curShopMsg()->pos, ShopPos::Traval);
}

// Walks five entries through the fashion filter: 3001 goes to the outfits and 3002 to the
// accessories, while 3003, the ordinary item 601 and 9999, which has no item record, end in
// neither list.
TEST_F(ShopModuleTest, FashionListsKeepTheOutfitsOfThePlayersGenderAndClassAndSplitAccessories) {
    AddItem(3001, items::PropType::FashionCloth, 5);
    AddItem(3002, items::PropType::FashionCloth, 6);
    AddItem(3003, items::PropType::FashionCloth, 1);
    AddItem(601, items::PropType::UseableProp, 1);
    LoadTables();
    // The gender and class go in before the shop list arrives, as does the item table: sorting an
    // entry needs the player's gender and the item's kind.
    Role(1, 1);
    Receive({MakeShop(1, 1, ShopPos::Fashion,
                      {MakeEntry(3001, 1, 1), MakeEntry(3002, 1, 2), MakeEntry(3003, 1, 0), MakeEntry(601, 1),
                       MakeEntry(9999, 1)})});
    // Held by reference, so the Limited list that the promotion adds further down shows up here
    // without asking the module again.
    const auto& lists = shops->fashionShop();
    ASSERT_TRUE(lists.count(shop::FashionType::Cloth));
    ASSERT_EQ(lists.at(shop::FashionType::Cloth)->size(), 1u);
    EXPECT_EQ(lists.at(shop::FashionType::Cloth)->front()->itemTypeId, 3001);
    ASSERT_EQ(lists.at(shop::FashionType::Accessory)->size(), 1u);
    EXPECT_EQ(lists.at(shop::FashionType::Accessory)->front()->itemTypeId, 3002);

    // The discounted list holds every fashion entry with a promotion, unfiltered.
    auto promo = net::PacketObject::Create<net::ScShopPromotionStart>();
    // 3003 was left out of the lists checked above, so finding it under Limited shows that this
    // list skips the gender and class filter.
    promo->promotion = Promo(1, 3003, 1, 10);
    shops->_Packet(*promo);
    ASSERT_TRUE(lists.count(shop::FashionType::Limited));
    ASSERT_EQ(lists.at(shop::FashionType::Limited)->size(), 1u);
    EXPECT_EQ(lists.at(shop::FashionType::Limited)->front()->itemTypeId, 3003);
}

TEST_F(ShopModuleTest, APurchasesResultMarksTheBoughtEntryOrSaysWhyNot) {
    AddItem(1, items::PropType::Currency, 1);
    AddTexts(200);
    LoadTables();
    // The first and third entries share item and count, and the second differs in count alone.
    // That lets the end of the test tell a match on both from a match on the item, and one marked
    // entry from two.
    Receive({MakeShop(3, 2, ShopPos::Traval, {MakeEntry(10, 1), MakeEntry(10, 2), MakeEntry(10, 1)})});
    shops->SetCurrentShop(shops->GetTargetShop(3));
    // Choosing the current shop may raise events of its own; they are dropped so that the failures
    // are compared alone.
    events.clear();

    // Without a selection: no toast for a currency failure, none for an unknown code, the failure still raised.
    for (int8_t result : {2, 5}) Buy(result);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(events, (std::vector<std::string>{Module_Shop::EventPayFailed, Module_Shop::EventPayFailed}));

    struct Case {
        int8_t result;
        int32_t text;
    };
    // Each of these codes has its own row of text 200, and the rows do not follow the codes: 1
    // takes row 8, 3 row 10 and 4 row 12. The test texts read as id and row, so code 1 shows
    // "200:8".
    for (const Case c : {Case{1, 8}, Case{3, 10}, Case{4, 12}}) {
        toasts.clear();
        Buy(c.result);
        EXPECT_EQ(toasts, std::vector<std::string>{"200:" + std::to_string(c.text)}) << int(c.result);
    }

    // The selection is a fresh record and not one of the shop's own, so the purchase has to find
    // its entry by item and count. With count 1 that is the first entry and not the second.
    shops->curClickItem = MakeEntry(10, 1);
    events.clear();
    Buy(0);
    const auto& items = shops->curShopMsg()->items;
    EXPECT_EQ(items[0]->buy, 1) << "the first entry of that item and count";
    EXPECT_EQ(items[1]->buy, 0);
    EXPECT_EQ(items[2]->buy, 0);
    EXPECT_EQ(events, std::vector<std::string>{Module_Shop::EventPaySuccess});
}

// One cell goes through a series of entries, because a list reuses its cells. Each refresh has to
// undo what the one before showed, not just switch on its own parts.
TEST_F(ShopModuleTest, TheCellShowsPromotionSoldOutAndOwnedStatesAndResetsThemOnReuse) {
    AddItem(10, items::PropType::IntentyProp, 1);
    AddItem(3001, items::PropType::FashionCloth, 5);
    AddTexts(207);
    LoadTables();
    // The player owns outfit 3001, which is what turns on the owned state near the end.
    Bag({{3001, 1}});
    Receive({MakeShop(3, 2, ShopPos::Traval, {MakeEntry(10, 1, 2, 1)}),
             MakeShop(4, 1, ShopPos::Traval, {MakeEntry(10, 1)})});
    auto cellObject = engine::GameObject::Create("cell");
    // Builds one node from its path: "item/name" becomes a node "name" under "item". Without a
    // slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name and the cell
    // itself the parent. Parents have to be made before their children.
    const auto child = [&](const std::string& path, const auto& add) {
        auto go = engine::GameObject::Create(path.substr(path.rfind('/') + 1));
        const auto slash = path.rfind('/');
        auto parent = slash == std::string::npos ? cellObject : cellObject->Find(path.substr(0, slash));
        go->transform()->SetParent(parent->transform(), false);
        add(go);
    };
    const auto text = [](const auto& go) { go->template AddComponent<engine::Text>(); };
    const auto none = [](const auto&) {};
    const auto image = [](const auto& go) { go->template AddComponent<engine::Image>(); };
    child("item", none);
    child("item/name", text);
    child("item/totalNumber", text);
    child("priceinfo", none);
    child("priceinfo/cost", none);
    child("priceinfo/cost/cost_text", text);
    child("priceinfo/cost/huaxian", none);
    child("priceinfo/cost/huaxian/yuanjia", text);
    child("priceinfo/cost/huaxian/zhekoujia", text);
    child("priceinfo/dazhe", none);
    child("priceinfo/dazhe/Text", text);
    child("priceinfo/Panel", image);
    child("priceinfo/Panel/yiyongyou", text);
    child("priceinfo/Panel/yishoujing", text);
    // The component goes on after the whole tree is built, so that the nodes it shows, hides and
    // writes to are there to be found.
    const auto cell = cellObject->AddComponent<shop::ShopItem>();
    // Reads the node's own switch and not its parents', so a node can count as shown here while a
    // parent is hidden.
    const auto shown = [&](const char* path) { return cellObject->Find(path)->activeSelf(); };

    // Bought in a random shop: sold out on grey, no price; the same entry in a fixed shop shows its price.
    cell->RefreshUiData(shops->GetTargetShop(3), shops->GetTargetShop(3)->items[0]);
    EXPECT_TRUE(cell->isSelled);
    EXPECT_FALSE(shown("priceinfo/cost"));
    EXPECT_TRUE(shown("priceinfo/Panel"));
    EXPECT_TRUE(shown("priceinfo/Panel/yishoujing"));
    EXPECT_EQ(cell->alreadySelled->text(), "207:10");
    // This is the module's own record and not a copy. It is marked as bought to show that the mark
    // means sold out in a random shop but not in a fixed one.
    auto fixedEntry = shops->GetTargetShop(4)->items[0];
    fixedEntry->buy = 1;
    cell->RefreshUiData(shops->GetTargetShop(4), fixedEntry);
    EXPECT_FALSE(cell->isSelled);
    EXPECT_TRUE(shown("priceinfo/cost"));
    EXPECT_FALSE(shown("priceinfo/Panel"));
    EXPECT_EQ(cell->cost->text(), "×100");

    // A promotion: both prices and the tag; without it only the plain price.
    auto promo = net::PacketObject::Create<net::ScShopPromotionStart>();
    promo->promotion = Promo(4, 10, 1, 60);
    shops->_Packet(*promo);
    cell->RefreshUiData(shops->GetTargetShop(4), fixedEntry);
    EXPECT_TRUE(shown("priceinfo/cost/huaxian"));
    EXPECT_TRUE(shown("priceinfo/dazhe"));
    EXPECT_FALSE(shown("priceinfo/cost/cost_text"));
    EXPECT_EQ(cell->originalCost->text(), "×100");
    EXPECT_EQ(cell->nowCost->text(), "×60");
    auto ended = net::PacketObject::Create<net::ScShopPromotionEnded>();
    ended->shopId = 4;
    ended->itemTypeId = 10;
    ended->num = 1;
    shops->_Packet(*ended);
    // The cell does not follow the promotion by itself in this test; each change of state is
    // followed by a refresh with the same entry.
    cell->RefreshUiData(shops->GetTargetShop(4), fixedEntry);
    EXPECT_FALSE(shown("priceinfo/cost/huaxian"));
    EXPECT_TRUE(shown("priceinfo/cost/cost_text"));

    // An owned outfit, then the same cell reused for a material; an entry without an item record changes nothing.
    cell->RefreshUiData(shops->GetTargetShop(4), MakeEntry(3001, 1));
    EXPECT_TRUE(cell->isHaved);
    EXPECT_TRUE(shown("priceinfo/Panel/yiyongyou"));
    cell->RefreshUiData(shops->GetTargetShop(4), fixedEntry);
    EXPECT_FALSE(cell->isHaved);
    EXPECT_TRUE(shown("priceinfo/cost"));
    // Item 4444 has no record, so the refresh stops before it writes: the count stays at the ×1 of
    // the entry before instead of turning to ×7.
    cell->RefreshUiData(shops->GetTargetShop(4), MakeEntry(4444, 7));
    EXPECT_EQ(cell->count->text(), "×1");
}

// CountdownText is static and needs no modules, so this is a plain TEST without the fixture.
TEST(ShopCountdown, TheMerchantsCountdownShowsHoursOfTheDayMinutesAndSecondsInTwoDigits) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    // 3725 is 3600 + 120 + 5. 90061 is one day (86400) and 3661 seconds more; the day is dropped,
    // so it reads 01:01:01 and not 25:01:01. Negative times read as zero.
    for (const Case c : {Case{3725, "01:02:05"}, Case{90061, "01:01:01"}, Case{0, "00:00:00"}, Case{-5, "00:00:00"}})
        EXPECT_EQ(shop::Window_Liulangshangdian::CountdownText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace featuretest
