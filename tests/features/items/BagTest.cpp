// The bag module on the composed client: the bag messages fill its lists, wearing moves records, the queries, the
// item requests with their answers, and the records the client makes itself.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "level/Level.h"
#include "core/Platform.h"
#include "engine/scene/GameObject.h"
#include "features/home/Module_Home.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group16_Equip.h"

namespace itemtest {
namespace {

using items::BagCollectionType;
using items::EquipType;

// SetUp gives the role class 1, which decides what stays here: item 17 (type 3002, class 1) is
// kept and item 18 (type 3003, class 3) is dropped. Which list an item lands in follows from its
// row in the fixture's item table.
TEST_F(BagTest, BagMessagesFillTheSixListsByTheListRule) {
    BagInfo({Item(10, 3, 5), Item(11, 1, 100), Item(12, 2, 9), Item(13, 7, 2), Item(14, 801), Item(15, 2001),
             Item(16, 1002), Item(16, 1003), Item(17, 3002), Item(18, 3003), Item(19, 6001), Item(20, 9999),
             Item(21, 3, 4)});
    using T = BagCollectionType;
    EXPECT_EQ(Ids(bag->List(T::HideProps)), (std::vector<uint64_t>{11, 12, 14})) << "gold, diamonds, labyrinth items";
    // Types 3, 3, 7 and 9999 in ascending order. Items 10 and 21 share type 3 and keep the order
    // of the message, so equal types must not be swapped by the sort.
    EXPECT_EQ(Ids(bag->List(T::BagProps)), (std::vector<uint64_t>{10, 21, 13, 20}))
        << "sorted by type; no definition lands here";
    EXPECT_EQ(Ids(bag->List(T::RuneProps)), (std::vector<uint64_t>{15}));
    EXPECT_EQ(Ids(bag->List(T::BagDress)), (std::vector<uint64_t>{16, 17}))
        << "a repeated instance keeps the first; the class-barred fashion goes";
    EXPECT_EQ(bag->List(T::BagDress).front()->itemTypeId, 1002);
    EXPECT_EQ(bag->GetProp(uint64_t{19}), nullptr) << "pets go to the pet module, never into the bag";
    // A type's count is summed over its instances: 5 from item 10 and 4 from item 21.
    EXPECT_EQ(bag->GetPropCount(3), 9);
    // Gold sits in the hidden list, yet the count by type still finds it there.
    EXPECT_EQ(bag->GetPropCount(1), 100);
    EXPECT_EQ(bag->GetPropCount(1002), 0) << "weapons are not counted";
    EXPECT_EQ(player::Module_Player::instance()->GetCount(3), 9u) << "the role's emblems come from the bag";
    EXPECT_TRUE(Raised(Module_Equip::EventBagInfo));

    Equipped({Item(30, 1001), Item(31, 1100)});
    EXPECT_EQ(bag->weaponItemID(), 1001);
    // Type 1100 has sub type 100, which puts it in the off-hand slot beside the main weapon
    // instead of replacing it.
    EXPECT_EQ(bag->offWeaponItemID(), 1100);
    EXPECT_EQ(SkillAsks(), 1) << "a first weapon asks for its skills";
    // A second bag list keeps the worn items and the runes it does not name.
    BagInfo({Item(40, 3, 1), Item(41, 2001)});
    EXPECT_EQ(Ids(bag->currentDressClothes()), (std::vector<uint64_t>{30, 31}));
    // The rune list is merged: 15 stays from the first message and 41 joins behind it.
    EXPECT_EQ(Ids(bag->List(T::RuneProps)), (std::vector<uint64_t>{15, 41}));
    // Ordinary props are replaced as a whole, so 10, 21, 13 and 20 are gone and 40 remains.
    EXPECT_EQ(Ids(bag->currentBagProp()), (std::vector<uint64_t>{40}));
    // Item 30 is worn and in no bag list by now, so the lookup has to cover worn items too. Type
    // 1002 was in the bag's dress list, which the second message emptied.
    EXPECT_TRUE(bag->HasProp(1001));
    EXPECT_FALSE(bag->HasProp(1002));
}

TEST_F(BagTest, AddingAndConsumingChangeTheSharedRecords) {
    BagInfo({Item(10, 3, 5)});
    // The bag message above raised events of its own. They are dropped so that the order checks
    // below see those of the added item.
    events.clear();
    Deliver<net::ScRoleAddItem>([](net::ScRoleAddItem& m) {
        m.itemId = 10;
        m.itemTypeId = 3;
        m.num = 4;
    });
    EXPECT_EQ(bag->GetPropCount(3), 9) << "more of a held instance adds to its count";
    // The position of an event's first dispatch. An event that was not raised yields
    // events.size(), which is why the order check needs the bound check after it: with the refresh
    // missing, the first comparison alone would still hold.
    const auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    EXPECT_LT(at(Module_Equip::EventUpdateBagProp), at(Module_Equip::EventRefreshCangku));
    EXPECT_LT(at(Module_Equip::EventRefreshCangku), static_cast<std::ptrdiff_t>(events.size()));
    EXPECT_EQ(std::any_cast<bool>(last[Module_Equip::EventRefreshCangku][0]), true);
    Deliver<net::ScRoleAddItem>([](net::ScRoleAddItem& m) {
        m.itemId = 50;
        m.itemTypeId = 4002;
        m.num = 1;
    });
    // The 64-bit argument is an instance ID; type IDs are passed as plain integers, as in
    // GetPropCount(3).
    const auto added = bag->GetProp(uint64_t{50});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->timeLimit, 7 * 86400) << "lifetimes in days become seconds";
    EXPECT_EQ(ware->Tab(items::WareType::Prop).size(), 2u) << "the warehouse tab holds the bag's own record";
    // This compares pointers, not contents. Bag and warehouse share one record, so a change made
    // through one is seen through the other, and a removal has to reach both.
    EXPECT_EQ(ware->Tab(items::WareType::Prop).back(), added);
    // Consuming less leaves the difference; more removes the record from the bag and the tab.
    const std::pair<uint32_t, int32_t> steps[] = {{3, 6}, {100, 0}};
    // The held count is 9 at the start. Taking 3 leaves 6; taking 100 from 6 must end at 0 and not
    // wrap round, as the message's count is unsigned.
    for (const auto& step : steps) {
        Deliver<net::ScRoleConsumeItem>([&](net::ScRoleConsumeItem& m) {
            m.itemId = 10;
            m.itemTypeId = 3;
            m.num = step.first;
        });
        EXPECT_EQ(bag->GetPropCount(3), step.second);
    }
    // A record whose count is used up is removed, not kept with a count of zero.
    EXPECT_EQ(bag->GetProp(uint64_t{10}), nullptr);
    // Item 50 is the one left, so the used-up record went from the tab as well.
    EXPECT_EQ(ware->Tab(items::WareType::Prop).size(), 1u);
    Deliver<net::ScRoleConsumeItem>([](net::ScRoleConsumeItem& m) {
        m.itemId = 777;
        m.itemTypeId = 3;
        m.num = 1;
    });
    EXPECT_EQ(bag->GetPropCount(4002), 1) << "consuming an instance not held changes nothing";
}

TEST_F(BagTest, WearingAndTakingOffMoveRecordsBetweenWornAndBag) {
    Equipped({Item(30, 1001)});
    BagInfo({Item(31, 1003), Item(32, 1002), Item(33, 1100)});
    // Besides counting, this call reads what the client has sent so far and queues other requests
    // for NextRequest, so the reads below start from a known point.
    EXPECT_EQ(SkillAsks(), 1);
    nettest::Bytes payload;
    // Nothing to wear: no request.
    bag->SendChangeClothes({});
    // Reading this request next, with 31 as its payload, also shows that the empty call before it
    // sent nothing.
    bag->SendChangeClothes({31});
    EXPECT_EQ(NextRequest(&payload), net::CsEquipChange::kID);
    EXPECT_EQ(payload, Request<net::CsEquipChange>([](net::CsEquipChange& m) { m.itemIds = {31}; }));
    // A refusal leaves everything as it was.
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 1; });
    EXPECT_EQ(Ids(bag->currentDressClothes()), (std::vector<uint64_t>{30}));
    EXPECT_TRUE(Logged("换装失败"));
    // The answer is given a result and no item IDs, so the module must still know what it asked
    // for. The refusal before it must not have cleared that: 31 is worn now without a second
    // request.
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    EXPECT_EQ(Ids(bag->currentDressClothes()), (std::vector<uint64_t>{31}));
    // Item 31 leaves its place in the list and the replaced 30 is added at the end, which gives
    // 32, 33, 30.
    EXPECT_EQ(Ids(bag->currentBagClothes()), (std::vector<uint64_t>{32, 33, 30}))
        << "the replaced weapon goes back to the bag";
    // Types 1001 and 1003 both have sub type 1, so the total stays at 1. Type 1002 below has sub
    // type 2 and raises it to 2.
    EXPECT_EQ(SkillAsks(), 1) << "a weapon of the same sub type asks for no skills";
    bag->SendChangeClothes({32});
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    EXPECT_EQ(SkillAsks(), 2) << "a changed sub type asks again";
    bag->SendChangeClothes({33});
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    // Type 1100 belongs to another slot, so 33 is added behind 32 and nothing returns to the bag.
    EXPECT_EQ(Ids(bag->currentDressClothes()), (std::vector<uint64_t>{32, 33}))
        << "a gun never replaces the main weapon";
    bag->SendTakeOffClothes({33});
    // The change requests for 32 and 33 have not been checked yet. Both have to be read before the
    // take-off request can come up, since requests are returned in the order they were sent.
    EXPECT_EQ(NextRequest(), net::CsEquipChange::kID);
    EXPECT_EQ(NextRequest(), net::CsEquipChange::kID);
    EXPECT_EQ(NextRequest(), net::CsEquipDown::kID);
    Deliver<net::ScEquipDown>([](net::ScEquipDown& m) { m.result = 0; });
    EXPECT_EQ(Ids(bag->currentDressClothes()), (std::vector<uint64_t>{32}));
    EXPECT_TRUE(Raised(Module_Equip::EventRefreshCurrentDress));
}

TEST_F(BagTest, QueriesFindCountAndMapSlots) {
    Equipped({Item(30, 1001), Item(34, 3008)});
    BagInfo({Item(31, 1003), Item(32, 3, 2), Item(33, 3, 3), Item(35, 5001, 4)});
    lines.clear();
    // Weapon 31 is in the bag, yet this query answers with an empty list and a log line, because
    // dress items have a query of their own.
    EXPECT_TRUE(bag->GetBagProps(PropType::Weapon, -1).empty());
    EXPECT_TRUE(Logged("please called func with name [GetTargetBagDress] Instead of [GetTargetBagProps]"));
    // Item 34 is a worn fashion, but for fashions the sub type names the slot, so -1 gives null
    // and a log line instead of some worn piece.
    EXPECT_EQ(bag->GetDressedProp(PropType::FashionCloth, -1), nullptr);
    EXPECT_TRUE(Logged("call GetTargetDressProp has invalid subtype"));
    // The worn weapon has sub type 1 and the question is for 3, which still passes. Sub type 100
    // below is the gun slot; that one is empty and a main weapon does not stand in for it.
    EXPECT_TRUE(bag->HasDressed(PropType::Weapon, 3)) << "any worn main weapon";
    EXPECT_FALSE(bag->HasDressed(PropType::Weapon, 100));
    EXPECT_EQ(bag->GetDressedProp(EquipType::Cloth)->itemId, 34u);
    EXPECT_EQ(bag->ChangeToItemID(3), 32u) << "the first in list order";
    EXPECT_EQ(bag->ChangeToItemTypeID(uint64_t{33}), 3);
    EXPECT_EQ(bag->GetSuitNumber(0), 0);
    // The 4 is the count of item 35, type 5001.
    EXPECT_EQ(bag->bloodCardNum(), 4u);
    EXPECT_EQ(Ids(bag->GetBagDress(EquipType::Weapon)), (std::vector<uint64_t>{31}));
    // The argument is a fresh record, not the one the module holds, so the match goes by the
    // record's data and not by pointer.
    EXPECT_TRUE(bag->IsDressOn(Item(30, 1001)));
    // Fashion slots follow the sub type: 5 is hair and 8 is cloth. A currency and a type with no
    // definition both give None.
    const std::pair<uint16_t, EquipType> slots[] = {{1001, EquipType::Weapon}, {1100, EquipType::Gun},
                                                    {3001, EquipType::Hair},   {3008, EquipType::Cloth},
                                                    {3, EquipType::None},      {9999, EquipType::None}};
    for (const auto& [type, slot] : slots) EXPECT_EQ(Module_Equip::GetEquipTypeByID(type), slot) << type;
    EXPECT_TRUE(Module_Equip::IsNewAddItemToCangku(Item(1, 3)));
    EXPECT_FALSE(Module_Equip::IsNewAddItemToCangku(Item(1, 1))) << "gold is a hidden currency";
    EXPECT_FALSE(Module_Equip::IsNewAddItemToCangku(Item(1, 1001)));
}

TEST_F(BagTest, ItemRequestsAndTheirAnswers) {
    BagInfo({Item(31, 1001, 1, 1, 0, 20), Item(32, 10101, 3), Item(35, 5001, 1), Item(36, 3, 1)});
    nettest::Bytes payload;
    // Compose: the recipe ID goes out; a refusal toasts its row of table 216.
    bag->Compose_ID(1);
    // The recipe is chosen first and sent by a separate call without arguments, so the order of
    // these two calls matters.
    bag->SendComposeAnyOne();
    EXPECT_EQ(NextRequest(&payload), net::CsRoleItemCompose::kID);
    EXPECT_EQ(payload, Request<net::CsRoleItemCompose>([](net::CsRoleItemCompose& m) { m.composeId = 1; }));
    // The row is not the result plus a fixed offset: 1 and 3 give 61 and 63, but 7 gives 48. Each
    // text here is its own table and row, so the toast shows which row was looked up.
    const std::pair<int8_t, std::string> refusals[] = {{1, "216:61"}, {3, "216:63"}, {7, "216:48"}};
    for (const auto& [result, toast] : refusals) {
        Deliver<net::ScRoleItemCompose>([&, code = result](net::ScRoleItemCompose& m) { m.result = code; });
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back(), toast);
    }
    Deliver<net::ScRoleItemCompose>([](net::ScRoleItemCompose& m) { m.result = 0; });
    // Indexing the map for an event that was not raised inserts a null, so a non-null message
    // shows both that the event came and that it carried the answer.
    EXPECT_TRUE(lastMsg[Module_Equip::EvenSynthesisSucced] != nullptr);

    // A wanted card opens its stage; any other item sends nothing.
    bag->SendUseChaseProp(bag->GetProp(uint64_t{36}));
    bag->SendUseChaseProp(bag->GetProp(uint64_t{35}));
    EXPECT_EQ(NextRequest(&payload), net::CsChaseTaskAccept::kID);
    EXPECT_EQ(payload, Request<net::CsChaseTaskAccept>([](net::CsChaseTaskAccept& m) { m.itemId = 35; }));
    Deliver<net::ScChaseTaskAccept>([](net::ScChaseTaskAccept& m) { m.result = 4; });
    EXPECT_EQ(toasts.back(), "400:4");

    // Strengthen: counts below 1 are left out of the materials, yet the request goes.
    const auto weapon = bag->GetProp(uint64_t{31});
    bag->SendIntentiEquip(weapon, {{bag->GetProp(uint64_t{32}), 0}});
    EXPECT_EQ(NextRequest(&payload), net::CsEquipStrength::kID);
    // Only the equipment ID is set in the expected message: the material offered with a count of 0
    // must not appear.
    EXPECT_EQ(payload, Request<net::CsEquipStrength>([](net::CsEquipStrength& m) { m.equipUid = 31; }));
    // Sending marks the operation as pending. The mark is what turns a later update of the item
    // into a success event, so a refusal has to clear it.
    EXPECT_EQ(bag->lastOperateType(), items::EnumOperateEquipType::Intenty);
    // A refusal toasts and ends the request: the item's next update is no success.
    Deliver<net::ScEquipStrength>([](net::ScEquipStrength& m) { m.result = 2; });
    EXPECT_EQ(toasts.back(), "10100:2");
    EXPECT_EQ(bag->lastOperateType(), items::EnumOperateEquipType::None);
    // The same weapon arrives with unchanged values after the refusal. It counts as a plain data
    // change, because no operation is pending any more.
    Deliver<net::ScRoleItemInfo>([](net::ScRoleItemInfo& m) { m.item = Item(31, 1001, 1, 1, 0, 20); });
    EXPECT_FALSE(Raised(Module_Equip::EventOperateSuccess));
    EXPECT_TRUE(Raised(Module_Equip::EventItemDataChange));

    // A success carries the record as it was before the request.
    bag->SendIntentiEquip(weapon, {{bag->GetProp(uint64_t{32}), 2}});
    // An accepting answer alone raises no success. The event waits for the update of the item
    // itself, which brings the new values.
    Deliver<net::ScEquipStrength>([](net::ScEquipStrength& m) { m.result = 0; });
    Deliver<net::ScRoleItemInfo>(
        [](net::ScRoleItemInfo& m) { m.item = Item(36, 3, 7); });  // another item: still waiting
    EXPECT_FALSE(Raised(Module_Equip::EventOperateSuccess));
    Deliver<net::ScRoleItemInfo>([](net::ScRoleItemInfo& m) { m.item = Item(31, 1001, 1, 2, 0, 0); });
    // An assertion that stops the test, because the parameters below are indexed and would be
    // empty without the event.
    ASSERT_TRUE(Raised(Module_Equip::EventOperateSuccess));
    const auto& params = last[Module_Equip::EventOperateSuccess];
    EXPECT_EQ(std::any_cast<items::EnumOperateEquipType>(params[0]), items::EnumOperateEquipType::Intenty);
    EXPECT_EQ(std::any_cast<PItemPtr>(params[1])->growAttr->equipAttr->strength, 2);
    // The last parameter holds the old strength of 1 although the bag's record already shows 2. It
    // must therefore be a copy taken before the update, not another pointer to the live record.
    EXPECT_EQ(std::any_cast<PItemPtr>(params[2])->growAttr->equipAttr->strength, 1);
    EXPECT_EQ(weapon->growAttr->equipAttr->strength, 2) << "the bag's record took the server's fields";
    EXPECT_EQ(bag->lastOperateType(), items::EnumOperateEquipType::None);
    // Advance: refusals toast from their own table.
    bag->SendEvolveEquip(weapon);
    Deliver<net::ScEquipAdvance>([](net::ScEquipAdvance& m) { m.result = 3; });
    EXPECT_EQ(toasts.back(), "10101:3");
    EXPECT_EQ(bag->lastOperateType(), items::EnumOperateEquipType::None);
}

TEST_F(BagTest, StrengthenTablesAnswerCostsCapsAndLevels) {
    // The lookups are prepared from the loaded tables, so this comes after loading them. The next
    // test does the same after replacing the tables.
    bag->InitIntenAndEvoDic();
    using W = EquipType;
    // Row experience is a running total and a level's cost is shared out in proportion. For 200,
    // level 1 costs 50 in full and (200 - 100) / (300 - 100) of level 2's 80 adds 40, so 90. Past
    // the last row the cost stays at 50 + 80 + 120 = 250.
    const std::pair<int32_t, int32_t> costs[] = {{200, 90}, {0, 0}, {700, 250}, {100, 50}};
    for (const auto& [exp, cost] : costs) EXPECT_EQ(bag->GetIntentifyCost(W::Weapon, exp), cost) << exp;
    // The row found is the highest one reached: 150 lies between 100 and 300 and gives level 1.
    // Below the first row and beyond the last there is none, written here as level 0.
    const std::pair<int32_t, int32_t> byExp[] = {{150, 1}, {300, 2}, {600, 3}, {50, 0}, {700, 0}};
    for (const auto& [exp, level] : byExp) {
        const auto row = bag->GetIntentifyInfoByExp(W::Weapon, exp);
        EXPECT_EQ(row ? row->level : 0, level) << exp;
    }
    EXPECT_EQ(bag->GetLimitIntenLevelByExp(W::Weapon, 1, 650, false)->level, 3) << "past the last row: the maximum row";
    // Below the first row there is no exp row: the warning names the cap row by its type and level.
    std::vector<std::string> lines;
    const auto console = core::Platform::log.provider();
    // The sink writes into the local list by reference, so it must not stay installed after this
    // test.
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(bag->GetLimitIntenLevelByExp(W::Weapon, 1, 50, false));
    // The former sink goes back before the assertions: a failing ASSERT leaves the test at once,
    // and the log would then hold a reference to a dead list.
    core::Platform::log.Set(console);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("GetLimitIntenLevelByExp failed,limitInfo = type = Weapon,level = 3 expinfo = null"),
              std::string::npos)
        << lines[0];
    // Neither hair nor gun has strengthen rows here, yet hair gives 0 and gun gives -1, so callers
    // must expect both values.
    EXPECT_EQ(bag->GetMaxIntenLevel(W::Hair), 0);
    EXPECT_EQ(bag->GetMaxIntenLevel(W::Gun), -1);
    EXPECT_EQ(bag->GetMaxIntenLevel(W::Weapon), 3);
    EXPECT_EQ(bag->GetLimitIntenLevel(W::Weapon, 0, false), 3) << "10, lowered to the maximum";
    // With two different ends, one of them is left out: 1 to 3 gives two rows. With equal ends,
    // the row of that level is returned instead of an empty list.
    EXPECT_EQ(bag->GetGetIntentifyInfos(W::Weapon, 1, 3).size(), 2u);
    EXPECT_EQ(bag->GetGetIntentifyInfos(W::Weapon, 2, 2).front()->level, 2);
    // The target row caps the experience at 300, so the 700 does not count in full. The cost up to
    // 300 is 130, less the 50 already paid up to 100, which leaves 80.
    EXPECT_EQ(Module_Equip::GetCoinCost(W::Weapon, 100, 700, bag->GetIntentifyInfo(W::Weapon, 2)), 80);
    // The first number is the experience after the cap at level 2's 300, the second is how much of
    // it is really gained: 300 - 100 = 200.
    EXPECT_EQ(Module_Equip::GetReallyExpDetail(100, 500, bag->GetIntentifyInfo(W::Weapon, 2)),
              (std::vector<int32_t>{300, 200}));
}

TEST_F(BagTest, CapsAndNextStepsFollowTheAdvanceLevels) {
    // Sixty strengthen levels and five advances for the weapon.
    forging::IntentifyEquipInfos rows;
    rows.name = "config_intentifyequipinfos";
    for (int32_t level = 1; level <= 60; ++level) {
        auto r = std::make_shared<forging::IntentifyEquipInfo>();
        r->ID = level;
        r->type = EquipType::Weapon;
        r->level = level;
        r->exp = level * 100;
        rows.items.push_back(r);
    }
    forging::EvolveEquipInfos evolves;
    evolves.name = "config_evolveequipinfos";
    for (int32_t level = 1; level <= 5; ++level) {
        auto r = std::make_shared<forging::EvolveEquipInfo>();
        r->ID = level;
        r->type = EquipType::Weapon;
        r->level = level;
        // Two different materials with a count of 1 each, so that the checks below can tell enough
        // pieces from enough kinds.
        r->materials = {{11001, 1}, {11002, 1}};
        evolves.items.push_back(r);
    }
    using CEM = configxml::ConfigExtendedMethods;
    // These rows replace the fixture's three weapon rows, as a given table wins over the one of
    // the same name. The item table is still the fixture's.
    LoadTables({std::make_shared<engine::ConfigTableAsset>(rows.name, "IntentifyEquipInfo", CEM::ToXml(rows)),
                std::make_shared<engine::ConfigTableAsset>(evolves.name, "EvolveEquipInfo", CEM::ToXml(evolves))});
    bag->InitIntenAndEvoDic();
    using P = items::PreviewEquipType;
    // Caps come in steps of ten. At exactly 20 the cap stays 20 until the advance is done, then
    // becomes 30; 23 is already past that step and gets 30. Level 60 is the table's end, so the
    // next step is enchanting and not another advance.
    const std::tuple<int32_t, bool, int32_t, P> cases[] = {{20, false, 20, P::Evolve},    {20, true, 30, P::Intentify},
                                                           {23, false, 30, P::Intentify}, {0, false, 10, P::Intentify},
                                                           {15, false, 20, P::Intentify}, {60, false, 60, P::Enchant}};
    for (const auto& [level, advanced, cap, step] : cases) {
        EXPECT_EQ(bag->GetLimitIntenLevel(EquipType::Weapon, level, advanced), cap) << level << advanced;
        EXPECT_EQ(bag->GetCurrentPreType(EquipType::Weapon, level, advanced), step) << level << advanced;
    }
    // A weapon due to advance fails the strengthen check whatever it holds; the advance check wants a record per
    // material.
    BagInfo({Item(31, 1001, 1, 10, 0), Item(32, 10101, 99), Item(33, 11001, 5)});
    const auto weapon = bag->GetProp(uint64_t{31});
    // Strength 10 with advance 0 sits exactly at its cap, so the 99 strengthen materials make no
    // difference.
    EXPECT_FALSE(bag->CheckIntenty(weapon));
    EXPECT_FALSE(bag->CheckEvolve(weapon)) << "one record cannot cover two materials";
    BagInfo({Item(31, 1001, 1, 10, 0), Item(32, 10101, 99), Item(33, 11001, 5), Item(34, 11002, 1)});
    // The weapon is looked up again, because the new bag message brought a new list of records.
    EXPECT_TRUE(bag->CheckEvolve(bag->GetProp(uint64_t{31})));
    EXPECT_TRUE(Module_Equip::HasEquipOperation(bag->GetProp(uint64_t{31}), 3))
        << "strengthen or advance: the advance passes";
    // Strength 11 with advance 1 has a cap of 20, so there is room to strengthen again and the
    // material at hand is enough.
    BagInfo({Item(31, 1001, 1, 11, 1), Item(32, 10101, 99)});
    EXPECT_TRUE(bag->CheckIntenty(bag->GetProp(uint64_t{31})));

    // The material check: nothing to supply passes whatever is offered; materials want an offer.
    const std::vector<forging::EvolveEquipInfo::EvolveMaterial> none, two = {{11001, 1}, {11002, 1}};
    const items::ItemList offered = {Item(33, 11001, 5), Item(34, 11002, 1)}, empty;
    // The list of needs is looked at before the offer, so a null offer is accepted when nothing is
    // needed and refused, without being read, when something is.
    EXPECT_TRUE(Module_Equip::GetMaterialEnoughState(&none, static_cast<const items::ItemList*>(nullptr)));
    EXPECT_TRUE(Module_Equip::GetMaterialEnoughState(&none, &empty));
    EXPECT_FALSE(Module_Equip::GetMaterialEnoughState(&two, static_cast<const items::ItemList*>(nullptr)));
    EXPECT_TRUE(Module_Equip::GetMaterialEnoughState(&two, &offered));
}

TEST_F(BagTest, CostsRefundsAndDecomposeReturns) {
    // A null cost list means there is nothing to pay.
    EXPECT_TRUE(bag->EnoughPropFromCheckItemPair(nullptr));
    const std::vector<items::ItemPair> free = {{1, -5}};
    EXPECT_TRUE(bag->EnoughPropFromCheckItemPair(&free)) << "a negative gold count passes whatever the gold";
    // The role set up by the fixture holds 1000 gold, too little for 5000.
    const std::vector<items::ItemPair> dear = {{1, 5000}};
    EXPECT_FALSE(bag->EnoughPropFromCheckItemPair(&dear));

    // Insoul rows: the second has no experience per action, which is passed over rather than divided by.
    forging::Insouls insoul;
    insoul.name = "config_insouls";
    // Each row gives the experience to fill the level, the stones per action and the experience
    // per action, in the order they are unpacked below.
    const std::tuple<int32_t, int32_t, int32_t> rows[] = {{100, 2, 30}, {200, 3, 0}, {300, 4, 50}};
    for (int32_t i = 0; i < 3; ++i) {
        auto r = std::make_shared<forging::Insoul>();
        r->ID = i + 1;
        std::tie(r->exp, r->lingshi, r->exp_one) = rows[i];
        insoul.items.push_back(r);
    }
    action::WeaponAttributes weapons;
    weapons.name = "config_weaponattributes";
    auto w = std::make_shared<action::WeaponAttribute>();
    w->ID = 1001;
    w->elementId = 13001;
    weapons.items.push_back(w);
    using CEM = configxml::ConfigExtendedMethods;
    LoadTables({std::make_shared<engine::ConfigTableAsset>(insoul.name, "Insoul", CEM::ToXml(insoul)),
                std::make_shared<engine::ConfigTableAsset>(weapons.name, "WeaponAttribute", CEM::ToXml(weapons))});
    auto item = Item(31, 1001);
    item->growAttr->equipAttr->level = 1;
    item->growAttr->equipAttr->expr = 75;
    // Level 0 takes ceil(100 / 30) = 4 actions (8 stones, 20 over); level 1's row has no actions.
    auto back = Module_Equip::CalcSoulBack(item, 2);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].itemId, 13001);
    // The 8 stones of level 0 times the factor 2 passed in. The 75 experience inside level 1 adds
    // nothing, since that row has no experience per action.
    EXPECT_EQ(back[0].count, 16);
    item->growAttr->equipAttr->level = 2;
    // The 20 left over from level 0 is carried past the skipped row into level 2. Of the 75 there,
    // 55 had to be paid for, which is one whole action of 50 by integer division: 8 + 4 = 12.
    EXPECT_EQ(Module_Equip::CalcSoulBack(item, 1)[0].count, 8 + 4 * ((75 - 20) / 50));
    item->growAttr->equipAttr->level = 200;  // beyond the table: bounded by it
    // The last row needs 300 - 20 = 280 experience, so ceil(280 / 50) = 6 actions of 4 stones
    // each.
    EXPECT_EQ(Module_Equip::CalcSoulBack(item, 1)[0].count, 8 + 6 * 4) << "every row walked, no partial level";
    EXPECT_TRUE(Module_Equip::CalcSoulBack(Item(32, 1002), 1).empty()) << "no weapon attributes";

    // Decompose: 1000 strengthen experience at rate 0.5 gives one 300 and two 100 materials, then the recipe.
    auto settings = net::PacketObject::Create<net::ScSystemSetting>();
    // The rate comes from a server message, so it has to be delivered before the calculation: 1000
    // * 0.5 = 500, which splits into 300 + 2 * 100.
    settings->decomposeRate = 0.5f;
    Deliver(settings);
    auto piece = Item(33, 1002, 1, 0, 0, 1000);
    const auto parts = Module_Equip::CalcDecomposeMatrial(piece, 1);
    // A lower bound, because parts from the recipe may follow the two experience materials.
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts[0].itemId, 10105);
    EXPECT_EQ(parts[0].count, 1);
    // Types 10101 and 10104 are both worth 100 experience; the refund uses 10104.
    EXPECT_EQ(parts[1].itemId, 10104);
    EXPECT_EQ(parts[1].count, 2);
}

TEST_F(BagTest, ClientMadeRecordsAndRandomFashion) {
    const auto made = Module_Equip::GetNewPItem(77, 4002);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->timeLimit, 604800);
    // A type without a definition gives null, so callers have to check the result.
    EXPECT_EQ(Module_Equip::GetNewPItem(77, 9999), nullptr);
    EXPECT_EQ(bag->List(BagCollectionType::BagProps).size(), 0u) << "a made record enters no list by itself";
    // Class 3 female: 3003 is the only hair (3001 is unisex too); no accessory.
    for (int i = 0; i < 8; ++i) {
        // The pick is random, so it is repeated and checked against the set of allowed results.
        // The order is hair, accessory, cloth, and a slot with no candidate gives 0.
        const auto ids = Module_Equip::SelectRandomEquipments(0, 3);
        EXPECT_TRUE(ids[0] == 3001 || ids[0] == 3003) << ids[0];
        EXPECT_EQ(ids[1], 0);
        EXPECT_EQ(ids[2], 3008);
        EXPECT_NE(Module_Equip::SelectRandomEquipments(0, 1)[0], 3003)
            << "a fashion barred from the class is never picked";
    }
    const auto records = Module_Equip::SelectRandomPEquipments(1, 1);
    ASSERT_EQ(records.size(), 3u);
    // The empty accessory slot still gets a record, with type 0, so the three positions keep their
    // meaning. Readers have to check the type before looking up a definition.
    EXPECT_EQ(records[1]->itemTypeId, 0);
    EXPECT_EQ(records[1]->itemId, 1u);
    EXPECT_EQ(records[2]->timeLimit, -1);
}

TEST_F(BagTest, ModelDisplayRecordsAndModels) {
    // Each entry is item type, window and expected ID. Window 1 gives an ID 300 above window 0:
    // 101 becomes 401 and 300 becomes 600.
    const std::tuple<uint16_t, int32_t, int32_t> records[] = {
        {1003, 1, 401}, {1003, 0, 101}, {3008, 1, 600}, {3008, 0, 300}, {1100, 0, 200}};
    for (const auto& [type, window, id] : records)
        EXPECT_EQ(Module_Equip::ShowInfoId(*items::PropItemInfo::Find(type), window), id) << type << " " << window;
    // No display table is loaded, so the computed ID 401 finds no row; the result is null and the
    // log names the ID.
    EXPECT_EQ(Module_Equip::GetShowInfoData(Item(1, 1003), 1), nullptr);
    EXPECT_TRUE(Logged("can not find config showCreatureInfo, please check config [401]"));
    EXPECT_TRUE(Module_Equip::GetItemAllAssets(Item(1, 3001)).empty()) << "a hair item has no model";
    EXPECT_TRUE(Module_Equip::GetItemModelsAndEffects(Item(1, 3001)).empty());
    EXPECT_TRUE(Module_Equip::GetItemAllAssets(nullptr).empty());
    // Outside the home level nothing is shown or hidden.
    boot::GeneralConfigInfo::defaultConfig()->homeLevel = level::Level::currentLevel() + 1;
    Module_Equip::LoadModel(Item(1, 1001), 9, true, 1);
    // The configuration is shared between tests, so the built-in values are put back after each
    // change.
    boot::GeneralConfigInfo::defaultConfig() = boot::GeneralConfigInfo::BuiltIn();
    Frames(3);
    EXPECT_TRUE(home::Module_Home::playerVisible());
    // In the home level a hair item has no model: only the lock and the hiding happen, the player kept.
    ASSERT_TRUE(LoadLevel("level_itemtest", "scene_itemtest"));
    {
        const auto start = level::Level::current->startPos();
        ASSERT_TRUE(start);
        const auto player = engine::GameObject::CreateChild(start, "player");
        const auto other = engine::GameObject::CreateChild(start, "npc");
        // Read after the level was loaded, so that the new level is the one that counts as home.
        boot::GeneralConfigInfo::defaultConfig()->homeLevel = level::Level::currentLevel();
        Module_Equip::LoadModel(Item(1, 3001), 9, false, 0);
        // The hiding is waited for, since it need not have happened when LoadModel returns. Once
        // the other object is hidden, the checks on the player mean something.
        EXPECT_TRUE(Until([&] { return !other->activeSelf(); }));
        EXPECT_TRUE(player->activeSelf());
        EXPECT_TRUE(home::Module_Home::playerVisible());
        boot::GeneralConfigInfo::defaultConfig() = boot::GeneralConfigInfo::BuiltIn();
    }
    // Effects: a missing one is logged and the object keeps what it had.
    auto model = engine::GameObject::Create("sword");
    // The child bears the name of the first effect, and that is how the update recognises it as
    // present. The second effect has no asset here and has to be loaded, which fails.
    engine::GameObject::CreateChild(model, "glow");
    Module_Equip::UpdateWeaponEffects(model, {"glow", "spark"}, 9);
    EXPECT_TRUE(Logged("Could not load weapon effect [spark]"));
    EXPECT_FALSE(Logged("Could not load weapon effect [glow]")) << "an effect already there is not loaded again";
}

}  // namespace
}  // namespace itemtest
