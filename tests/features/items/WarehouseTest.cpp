// The warehouse module on the composed client: its own records and the bag's in the tabs, the new-item marks kept
// per role across logins, sorting, composable debris with the red dot, receipt times and the lock.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"

namespace itemtest {
namespace {

using items::WareType;

// Adds to the bag fixture the two things these tests keep repeating: an add-item message from the
// server and a look at the red dot the player would see.
class WarehouseTest : public BagTest {
protected:
    // Goes through a delivered message rather than a module call, so the record, the mark and the
    // events come about in the handlers. An ID that is already held gets more units; a fresh ID
    // makes a new item.
    void Add(uint64_t id, uint16_t type, uint32_t num = 1) {
        Deliver<net::ScRoleAddItem>([&](net::ScRoleAddItem& m) {
            m.itemId = id;
            m.itemTypeId = type;
            m.num = num;
        });
    }
    // The bag button's red dot on the home menu.
    static bool BagDot() {
        // A missing home module reads as no dot, not as an error.
        const auto home = home::Module_Home::instance();
        return home && home->GetIconState(home::HomeIcons::Bag, 0);
    }
};

TEST_F(WarehouseTest, NewMarksAreKeptPerRoleAndLoadedOncePerLogin) {
    // Written one after the other without a separator, both pairs would read 10015, and one role's
    // mark would turn up at another role.
    EXPECT_NE(Module_Cangku::NewItemKey(1001, 5), Module_Cangku::NewItemKey(100, 15))
        << "role and item digits stay apart";
    auto& store = engine::KeyValueStore::Shared();
    Role(1001, 1);
    Add(5, 3);
    EXPECT_TRUE(ware->NewsProp(5));
    EXPECT_EQ(store.GetString(Module_Cangku::NewItemKey(1001, 5)), "1");
    EXPECT_FALSE(store.HasKey(Module_Cangku::NewItemKey(100, 15)));
    EXPECT_TRUE(ware->NoticeShowHint());
    EXPECT_TRUE(BagDot());
    Add(5, 3);  // more of the same instance: not marked again
    EXPECT_TRUE(BagDot());
    EXPECT_EQ(ware->newProp().size(), 1u);
    EXPECT_TRUE(ware->TypeHint(WareType::Prop));
    EXPECT_FALSE(ware->TypeHint(WareType::Equip));

    // The next login restores the marks of this role once; another role on the device sees none of them.
    const auto relogin = [&](uint64_t role) {
        // The order is that of a login. The reset drops what the modules hold while the key store
        // keeps its entries, and the role has to be set before GetAllNew because the role ID is
        // part of each key.
        core::Game::ResetGameData();
        Role(role, 1);
        BagInfo({Item(5, 3, 2), Item(6, 3, 1)});
        ware->GetAllNew();
    };
    relogin(1001);
    // Item 6 is in the bag as well but was never added as new, so it has no stored mark to
    // restore.
    EXPECT_EQ(Ids(ware->newProp()), (std::vector<uint64_t>{5}));
    ware->RemveNewItem(uint64_t{5});
    ware->GetAllNew();
    EXPECT_TRUE(ware->newProp().empty()) << "a second load in one login does nothing";
    EXPECT_FALSE(store.HasKey(Module_Cangku::NewItemKey(1001, 5))) << "seen: the mark is gone for good";
    Add(6, 3);  // held already: more of it is no new item
    EXPECT_FALSE(ware->NewsProp(6));
    // Stores one more mark for role 1001 right before role 100 logs in.
    Add(7, 3);
    relogin(100);
    EXPECT_TRUE(ware->newProp().empty());
    // Consuming the last unit clears the mark.
    Add(8, 3);
    ASSERT_TRUE(ware->NewsProp(8));
    // The message takes 5 units where Add gave 1. The record has to go, whereas a plain unsigned 1
    // - 5 would wrap to a huge count.
    Deliver<net::ScRoleConsumeItem>([](net::ScRoleConsumeItem& m) {
        m.itemId = 8;
        m.itemTypeId = 3;
        m.num = 5;
    });
    EXPECT_FALSE(ware->NewsProp(8));
    EXPECT_EQ(ware->GetItemByGUID(8), nullptr);
    EXPECT_FALSE(store.HasKey(Module_Cangku::NewItemKey(100, 8)));
}

// Reads the notice through the home window's service hook, so the link between the modules is
// tested and not just the mark. The check before any addition gives the base case.
TEST_F(WarehouseTest, ANewPieceOfEquipmentMarksTheHomeEquipmentButton) {
    Role(1001, 1);
    EXPECT_FALSE(home::Window_Home::Services::equipNotice());
    Add(9, 3);
    EXPECT_FALSE(home::Window_Home::Services::equipNotice()) << "not equipment";
    Add(10, 1003);
    EXPECT_TRUE(home::Window_Home::Services::equipNotice()) << "a new weapon in the bag";
}

TEST_F(WarehouseTest, TabsShowWhatTheClassMayUseAndAdditionsCarryARecord) {
    // Four items reach the full list, but 2 and 4 turn up in neither tab checked below.
    BagInfo({Item(1, 3, 2), Item(2, 4001), Item(3, 1002), Item(4, 801)});
    EXPECT_EQ(ware->m_allItems().size(), 4u);
    // The argument is an item type, not an instance ID: type 3 is held as item 1 with 2 units,
    // while instance 3 is a piece of type 1002.
    EXPECT_EQ(ware->GetItemCount(3), 2);
    EXPECT_EQ(Ids(ware->Tab(WareType::Prop)), (std::vector<uint64_t>{1})) << "a class-barred item is in no tab";
    EXPECT_EQ(Ids(ware->Tab(WareType::Equip)), (std::vector<uint64_t>{3}));
    EXPECT_EQ(ware->Tab(WareType::Prop).front(), bag->GetProp(uint64_t{1})) << "the tab holds the bag's own record";
    // With two records for one item, an update has to reach both, which is why the lock test
    // checks the bag and the warehouse separately.
    EXPECT_NE(ware->GetItemByGUID(1), bag->GetProp(uint64_t{1})) << "the full list keeps copies of its own";
    Deliver<net::ScRoleAddItem>([](net::ScRoleAddItem& m) {
        m.itemId = 9;
        m.itemTypeId = 4001;
        m.num = 1;
    });
    EXPECT_FALSE(ware->NewsProp(9)) << "an item the class may not use is never new";
    // An item type without a definition makes no record, and no event announces an empty one.
    events.clear();
    Add(10, 9999);
    EXPECT_FALSE(Raised(Module_Cangku::EventAddItem));
    EXPECT_EQ(ware->GetItemByGUID(10), nullptr);
    Add(11, 3);
    // Asserted because the next lines index into the recorded arguments, which exist once the
    // event was raised.
    ASSERT_TRUE(Raised(Module_Cangku::EventAddItem));
    EXPECT_TRUE(std::any_cast<PItemPtr>(last[Module_Cangku::EventAddItem][0]));
    // The second argument is the amount added.
    EXPECT_EQ(std::any_cast<uint32_t>(last[Module_Cangku::EventAddItem][1]), 1u);
}

TEST_F(WarehouseTest, SortingByQualityTypeAndLevel) {
    ItemList list = {Item(1, 30), Item(2, 20), Item(3, 10)};
    Module_Cangku::SortQuity(&list, 0);
    std::vector<uint16_t> types;
    for (const auto& r : list) types.push_back(r->itemTypeId);
    EXPECT_EQ(types, (std::vector<uint16_t>{10, 20, 30})) << "best first, type IDs rising";
    Module_Cangku::SortQuity(&list, 1);
    types.clear();
    for (const auto& r : list) types.push_back(r->itemTypeId);
    // The direction turns the quality order round and nothing else: 30 moves from last to first,
    // while 10 and 20, equal in quality, keep their rising type IDs.
    EXPECT_EQ(types, (std::vector<uint16_t>{30, 10, 20}));
    // Runes of one star and type: the higher level first either way; weapons likewise by strengthen level.
    auto rune = [](uint64_t id, uint8_t level) {
        auto r = Item(id, 2001);
        r->growAttr->runeAttr = net::PacketObject::Create<net::PRuneAttr>();
        r->growAttr->runeAttr->level = level;
        // The same star on both runes leaves the level as the deciding value.
        r->growAttr->runeAttr->star = 2;
        return r;
    };
    for (int32_t direction : {0, 1}) {
        // The weaker rune goes in first, so a sort that did nothing would fail here.
        ItemList runes = {rune(1, 3), rune(2, 9)};
        Module_Cangku::SortQuity(&runes, direction);
        EXPECT_EQ(Ids(runes), (std::vector<uint64_t>{2, 1}));
        // The last argument is the strengthen level, 3 against 12.
        ItemList weapons = {Item(1, 1001, 1, 3), Item(2, 1001, 1, 12)};
        Module_Cangku::SortQuity(&weapons, direction);
        EXPECT_EQ(Ids(weapons), (std::vector<uint64_t>{2, 1}));
    }
    EXPECT_EQ(Module_Cangku::SortQuity(nullptr, 0), nullptr);
}

TEST_F(WarehouseTest, ComposableDebrisRaisesTheRedDot) {
    BagInfo({Item(1, 12001, 4)});
    EXPECT_TRUE(ware->GetCanCompse().empty()) << "four of the five parts";
    EXPECT_FALSE(ware->NoticeShowHint());
    EXPECT_FALSE(BagDot());
    // Six parts instead of exactly five show that the check is "at least as many as needed".
    BagInfo({Item(1, 12001, 6)});
    EXPECT_EQ(Ids(ware->GetCanCompse()), (std::vector<uint64_t>{1}));
    EXPECT_TRUE(ware->NoticeShowHint());
    EXPECT_TRUE(BagDot());
    // Seen again with nothing changed: the mark stays.
    ware->HintShow();
    // This dot rests on the debris count and not on a new-item mark, so looking at it does not put
    // it out.
    EXPECT_TRUE(BagDot());
}

TEST_F(WarehouseTest, ReceiptTimesOfTimedItems) {
    auto timed = Item(1, 3, 1);
    timed->timeLimit = 3600;
    BagInfo({timed, Item(2, 3, 1)});
    // Asserted because at(1) below throws when the entry is missing.
    ASSERT_EQ(ware->PitemTime().count(1), 1u);
    EXPECT_EQ(ware->PitemTime().count(2), 0u) << "unlimited items have no receipt time";
    const float first = ware->PitemTime().at(1);
    // Lets 20 x 0.5 = 10 seconds pass, since without a gap the restarted time could equal the
    // first one.
    Frames(20, 0.5f);
    Add(1, 3);
    EXPECT_GT(ware->PitemTime().at(1), first) << "more of it restarts the receipt time";
    EXPECT_EQ(ware->GetItemByGUID(1)->timeLimit, 3600) << "but not its lifetime";
}

TEST_F(WarehouseTest, ALockShowsOnlyOnceTheServerConfirmsIt) {
    BagInfo({Item(1, 3, 2), Item(2, 1, 50)});
    ware->SetLock(2, 1);
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsSystemPropLock::kID);
    EXPECT_EQ(payload, Request<net::CsSystemPropLock>([](net::CsSystemPropLock& m) {
                  m.isLock = 1;
                  m.itemId = 2;
              }));
    EXPECT_EQ(bag->GetProp(uint64_t{2})->isLock, 0) << "not shown as done before the server answers";
    EXPECT_FALSE(Raised(Module_Cangku::EventItemLockState));
    // The pending note ties a later item record to this request, as the confirmation comes as an
    // ordinary ScRoleItemInfo.
    EXPECT_TRUE(ware->LockPending(2));
    auto confirmed = Item(2, 1, 50);
    confirmed->isLock = 1;
    Deliver<net::ScRoleItemInfo>([&](net::ScRoleItemInfo& m) { m.item = confirmed; });
    EXPECT_EQ(bag->GetProp(uint64_t{2})->isLock, 1) << "a hidden currency too";
    EXPECT_EQ(ware->GetItemByGUID(2)->isLock, 1);
    ASSERT_TRUE(Raised(Module_Cangku::EventItemLockState));
    EXPECT_EQ(std::any_cast<uint64_t>(last[Module_Cangku::EventItemLockState][0]), 2u);
    // An item record that answers no lock request leaves the lock event out.
    events.clear();
    // Item 1 never had a lock request, so its record is taken as a plain update.
    Deliver<net::ScRoleItemInfo>([&](net::ScRoleItemInfo& m) { m.item = Item(1, 3, 2); });
    EXPECT_FALSE(Raised(Module_Cangku::EventItemLockState));
}

}  // namespace
}  // namespace itemtest
