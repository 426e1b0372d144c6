// The rune module against the scripted server: bag intake, putting on and taking off, consumed and added runes,
// and the reset.
#include <gtest/gtest.h>

#include "RuneFixture.h"
#include "net/messages/Group04_Role.h"

namespace runetest {
namespace {

using itemtest::ItemList;

// The assertions pin two things at once: what the intake drops (a rune for another class, a
// repeated record, an item that is no rune) and how it files the rest, once in the bag list, once
// under All and once under the rune's slot.
TEST_F(RuneTest, BagIntakeKeepsEachUsableRuneOnceInTheDownOrder) {
    // 40301 is for class 2 only; 7 is listed twice; 1001 is no rune.
    BagInfo({Rune(5, 40101, 2, 1), Rune(6, 40102, 3, 2), Rune(7, 40103, 1, 2), Rune(7, 40103, 1, 2),
             Rune(8, 40301, 5, 3), Item(9, 1001), Rune(10, 40203, 3, 2), Rune(11, 40101, 2, 1)});
    // The fourth Rune argument ranks before the third, both downwards: 7 with (1, 2) stands ahead
    // of 5 with (2, 1), and 10 with (3, 2) ahead of both. Equal pairs such as 5 and 11 fall back
    // to the rising id.
    EXPECT_EQ(Ids(runes->currentInBag()), (std::vector<uint64_t>{6, 10, 7, 5, 11}));
    EXPECT_EQ(Ids(Module_Rune::ListOf(runes->allRuneDic(), RuneType::All)), (std::vector<uint64_t>{6, 10, 7, 5, 11}));
    EXPECT_EQ(Ids(Module_Rune::ListOf(runes->allRuneDic(), RuneType::Three)), (std::vector<uint64_t>{10, 7}));
    EXPECT_EQ(Ids(Module_Rune::ListOf(runes->allRuneDic(), RuneType::One)), (std::vector<uint64_t>{5, 11}));
    EXPECT_TRUE(RuneRaised(Module_Rune::DataForRuneAlready));
    // The module keeps copies: the message's records are not its own.
    EXPECT_TRUE(Module_Rune::Contains(runes->currentInBag(), Rune(6, 40102)));
    EXPECT_FALSE(Module_Rune::Contains(ItemList{}, Rune(6, 40102)));
    // A null list counts as holding the rune, while the empty list just above does not, so a
    // caller that means "nothing there" has to pass an empty list.
    EXPECT_TRUE(Module_Rune::Contains(nullptr, Rune(6, 40102)));
}

TEST_F(RuneTest, OrdersAreTotalWhateverTheRecords) {
    // Records without an item record and none records, mixed with equal keys, sort without fault and the same
    // way whatever the input order.
    ItemList list = {Rune(3, 40101, 2, 1), nullptr,           Rune(1, 999, 1, 1), Rune(2, 40101, 2, 1),
                     Rune(4, 40103, 1, 1), Rune(5, 998, 5, 3)};
    // The same records from the other end: if the comparison left any pair undecided, the two
    // sorts could end in different orders.
    ItemList reversed(list.rbegin(), list.rend());
    Module_Rune::ListSortUpByPosition(&list);
    Module_Rune::ListSortUpByPosition(&reversed);
    // By slot first: 2 and 3 are in slot One, 4 in slot Three. Then come 1 and 5, whose types 999
    // and 998 have no item record, and the null entry, which Ids shows as 0, stands last.
    EXPECT_EQ(Ids(list), (std::vector<uint64_t>{2, 3, 4, 1, 5, 0}));
    EXPECT_EQ(Ids(reversed), Ids(list));
    Module_Rune::ListSortUp(&list);
    EXPECT_EQ(Ids(list), (std::vector<uint64_t>{1, 4, 2, 3, 5, 0}));
    Module_Rune::ListSortDown(&list);
    // Turning the order round does not turn everything: 2 still comes before 3 and 1 before 4,
    // because ties keep the rising id, and the null entry stays at the end.
    EXPECT_EQ(Ids(list), (std::vector<uint64_t>{5, 2, 3, 1, 4, 0}));
}

// Follows one put-on and one take-off from request to answer. CurrentDressData sends the request
// and leaves a pending move; the successful answer then changes the equipped list, the bag, the
// suit counts and the suit effects together.
TEST_F(RuneTest, PuttingOnSwapsTheRuneOfTheSameSlotAndTheSuitsFollow) {
    Equipped({Rune(1, 40103), Rune(2, 40101), Item(3, 1001)});
    BagInfo({Rune(4, 40203), Rune(5, 40102)});
    EXPECT_EQ(runes->SuitCount(7), 2);
    // Two runes of suit 7 give one effect. After the swap suits 7 and 8 have one rune each, and
    // the effect list is expected to be empty.
    ASSERT_EQ(runes->runeSuiteEffect().size(), 1u);

    runes->CurrentDressData(runes->FindRune(4), true);  // 40203, slot Three, suit 8
    nettest::Bytes payload;
    ASSERT_EQ(NextRequest(&payload), net::CsEquipChange::kID);
    EXPECT_EQ(payload, Request<net::CsEquipChange>([](net::CsEquipChange& m) { m.itemIds = {4}; }));
    // Cleared here so that the comparison below sees just the events raised by the answer, in
    // their order.
    runeEvents.clear();
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    EXPECT_EQ(Ids(runes->currentEquip()), (std::vector<uint64_t>{2, 4}));
    EXPECT_EQ(Ids(runes->currentInBag()), (std::vector<uint64_t>{5, 1}));
    EXPECT_EQ(runes->SuitCount(7), 1);
    EXPECT_EQ(runes->SuitCount(8), 1);
    EXPECT_TRUE(runes->runeSuiteEffect().empty());
    EXPECT_EQ(runeEvents,
              (std::vector<std::string>{Module_Rune::DataAlreadyDressEquip, Module_Rune::DataForRuneAlready}));
    EXPECT_FALSE(runes->pendingMove());

    // The equipped list is {2, 4} at this point, so back() is the rune 4 that was put on above.
    runes->CurrentDressData(runes->currentEquip().back(), false);
    ASSERT_EQ(NextRequest(), net::CsEquipDown::kID);
    Deliver<net::ScEquipDown>([](net::ScEquipDown& m) { m.result = 0; });
    EXPECT_EQ(Ids(runes->currentEquip()), (std::vector<uint64_t>{2}));
    EXPECT_TRUE(Module_Rune::Contains(runes->currentInBag(), Rune(4, 40203)));
}

// The answers carry a result but no rune id, so the module has to remember which move it asked
// for. A refusal must forget that move, and an answer of the other kind must leave it alone.
TEST_F(RuneTest, ARefusedMoveIsNotAppliedByALaterAnswer) {
    Equipped({Rune(1, 40103)});
    BagInfo({Rune(4, 40203), Rune(5, 40102)});
    runes->CurrentDressData(runes->FindRune(4), true);
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 3; });
    EXPECT_EQ(toasts, (std::vector<std::string>{"216:28"}));
    EXPECT_FALSE(runes->pendingMove());
    // The answer to someone else's wearing (a weapon, say) moves no rune.
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    EXPECT_EQ(Ids(runes->currentEquip()), (std::vector<uint64_t>{1}));

    // A take-off answer does not finish a put-on.
    runes->CurrentDressData(runes->FindRune(5), true);
    Deliver<net::ScEquipDown>([](net::ScEquipDown& m) { m.result = 0; });
    EXPECT_EQ(Ids(runes->currentEquip()), (std::vector<uint64_t>{1}));
    // Even a failed take-off, which shows its own message, leaves the pending put-on in place; the
    // matching answer below still completes it.
    Deliver<net::ScEquipDown>([](net::ScEquipDown& m) { m.result = 1; });
    EXPECT_EQ(toasts.back(), "216:29");
    ASSERT_TRUE(runes->pendingMove());
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    // Rune 5 is of type 40102 and rune 1 of type 40103. They sit in different slots, so nothing is
    // swapped out.
    EXPECT_EQ(Ids(runes->currentEquip()), (std::vector<uint64_t>{1, 5}));
}

TEST_F(RuneTest, AMoveAppliesToTheModulesPresentRecord) {
    // The tip holds the warehouse's copy, and the bag list is rebuilt before the answer.
    BagInfo({Rune(4, 40203)});
    // This record is not the one in the bag list, and the second intake replaces that one too. The
    // answer can therefore find the rune by its id but not by a kept pointer.
    runes->CurrentDressData(Rune(4, 40203), true);
    BagInfo({Rune(4, 40203)});
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    EXPECT_TRUE(runes->currentInBag().empty());
    EXPECT_TRUE(Module_Rune::ListOf(runes->allRuneDic(), RuneType::All).empty());
    EXPECT_EQ(Ids(runes->currentEquip()), (std::vector<uint64_t>{4}));
}

TEST_F(RuneTest, AddedAndConsumedRunes) {
    BagInfo({Rune(4, 40103, 2), Rune(5, 40101)});
    Deliver<net::ScRoleAddItem>([](net::ScRoleAddItem& m) {
        m.itemId = 6;
        m.itemTypeId = 40103;
        // 0x10001 is 65537; the count is expected to read 1 below, its low 16 bits.
        m.num = 0x10001;
        m.growAttr = Rune(6, 40103, 4)->growAttr;
    });
    EXPECT_EQ(Ids(Module_Rune::ListOf(runes->allRuneDic(), RuneType::Three)), (std::vector<uint64_t>{6, 4}));
    // The added rune 6 is found under its slot but not under All, and it stands last in the bag
    // list although its third argument 4 is above the 2 of rune 4. Adding a rune does not rebuild
    // or re-sort these lists as an intake does.
    EXPECT_EQ(Ids(Module_Rune::ListOf(runes->allRuneDic(), RuneType::All)), (std::vector<uint64_t>{4, 5}));
    EXPECT_EQ(runes->currentInBag().back()->num, 1u);
    EXPECT_TRUE(RuneRaised(Module_Rune::PrepareDataForBigRune));
    // A rune reported without its growth record still reads as a level-0 rune.
    Deliver<net::ScRoleAddItem>([](net::ScRoleAddItem& m) {
        m.itemId = 7;
        m.itemTypeId = 40102;
        m.num = 1;
        m.growAttr = nullptr;
    });
    ASSERT_TRUE(runes->FindRune(7) && runes->FindRune(7)->growAttr && runes->FindRune(7)->growAttr->runeAttr);

    // Choosing rune 5 and building the level-up lists puts rune 4 in further places, so that its
    // consumption has something to remove from each of them.
    runes->SetIntentifyItem(runes->FindRune(5), false);
    runes->GetUpLvDic();
    runes->swallowedIdList = {4, 7};
    Deliver<net::ScRoleConsumeItem>([](net::ScRoleConsumeItem& m) {
        m.itemId = 4;
        m.itemTypeId = 40103;
        m.num = 1;
    });
    // The event carries the consumed id as a uint64_t; any_cast throws for any other integer type,
    // so the payload type is part of what listeners rely on.
    EXPECT_EQ(std::any_cast<uint64_t>(runeLast[Module_Rune::DataForRuneConsume]), 4u);
    EXPECT_FALSE(runes->FindRune(4));
    for (const auto key : {RuneType::All, RuneType::Three}) {
        EXPECT_FALSE(Module_Rune::Contains(Module_Rune::ListOf(runes->allRuneDic(), key), Rune(4, 40103)));
        EXPECT_FALSE(Module_Rune::Contains(Module_Rune::ListOf(runes->UpLevelDic(), key), Rune(4, 40103)));
    }
    EXPECT_EQ(runes->swallowedIdList, (std::vector<uint64_t>{7}));
}

// Fills each list, choice and flag the role can leave behind before the reset, since a member that
// was empty beforehand would prove nothing.
TEST_F(RuneTest, AGameDataResetEmptiesEverythingOfTheRole) {
    Settings();
    Equipped({Rune(1, 40103), Rune(2, 40101)});
    BagInfo({Rune(4, 40203), Rune(5, 40102)});
    runes->SetIntentifyItem(runes->FindRune(4), false);
    runes->GetUpLvDic();
    runes->GetUpStarDic();
    runes->excludeSortID = {40103};
    runes->forceRune = net::PacketObject::Create<net::PItem2>();
    // Leaves a move of rune 5 waiting when the reset comes. The next role's bag below holds a rune
    // with the same id 5, so a move that outlived the reset would put it on.
    runes->CurrentDressData(runes->FindRune(5), true);
    Deliver<net::ScHistoryRunes>([](net::ScHistoryRunes& m) { m.runes = {40101}; });

    core::Game::ResetGameData();
    EXPECT_TRUE(runes->currentInBag().empty() && runes->currentEquip().empty() && runes->allRuneDic().empty());
    EXPECT_TRUE(runes->UpLevelDic().empty() && runes->UpStarDic().empty() && runes->suiteDic().empty());
    EXPECT_TRUE(runes->runeSuiteEffect().empty() && runes->starInfo().empty() && runes->expInfo().empty());
    EXPECT_TRUE(runes->haveList.empty() && runes->excludeSortID.empty());
    EXPECT_FALSE(runes->intentifyItem() || runes->beforeIntenItem() || runes->forceRune || runes->pendingMove());
    EXPECT_EQ(runes->curMaxLv(), 0u);
    // The next role's first answer moves nothing of the last one's.
    BagInfo({Rune(5, 40102)});
    Deliver<net::ScEquipChange>([](net::ScEquipChange& m) { m.result = 0; });
    EXPECT_TRUE(runes->currentEquip().empty());
}

}  // namespace
}  // namespace runetest
