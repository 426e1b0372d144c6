// The forging module on the composed client against a scripted server: insoul clicks predicted on a copy and sent
// in batches, the growth and star-up answers written into the bag's copies, a refusal that puts the screen back,
// the list's items and icon index, the hooks it serves and its reset.
#include <gtest/gtest.h>

#include "ForgingFixture.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group04_Role.h"

namespace forgingtest {
namespace {

using items::EquipType;
using itemtest::PItemPtr;

// Drives the module directly, without a window. Requests are read back with NextRequest and
// answers are fed in with Deliver.
class ForgingModuleTest : public ForgingTest {
protected:
    // The worn fire sword 31 at insoul level 0 and five stones, the insoul started as its window starts it.
    PItemPtr StartInsoul(uint32_t stones = 5) {
        // The sword is worn and the stones lie in the bag; item 41 is a second weapon that takes
        // no part in the insoul.
        Equipped({Item(31, 1001)});
        BagInfo({Item(40, 13001, stones), Item(41, 1002)});
        const auto sword = bag->GetProp(uint64_t{31});
        // The module gets a clone and the caller gets the bag's own record. Tests rely on the two
        // being separate objects to tell prediction from server state.
        forge->InsoulItem(sword->Clone());
        forge->GetInSoulStone();
        forge->InsouTimes(0);
        // The module keeps its own gold figure, seeded from the player's coins. The tests expect
        // it to start at 1000.
        forge->InsoulGold(static_cast<int32_t>(player::Module_Player::instance()->coinCount()));
        return sword;
    }
    uint8_t Level(const PItemPtr& item) { return item->growAttr->equipAttr->level; }
    uint32_t Expr(const PItemPtr& item) { return item->growAttr->equipAttr->expr; }
    // Takes the next request off the wire and decodes it by hand. The check on the id is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value.
    net::CsEquipWeaponGrowth GrowthRequest() {
        nettest::Bytes payload;
        EXPECT_EQ(NextRequest(&payload), net::CsEquipWeaponGrowth::kID);
        net::CsEquipWeaponGrowth m;
        // Zeroed since the loop below shifts into it; with a payload under nine bytes it stays 0
        // and the caller's comparison with 31 fails.
        m.weaponUId = 0;
        // Big-endian, in field order.
        if (payload.size() >= 9) {
            // Eight bytes, most significant first: seven zeros followed by 0x1F give 31. The ninth
            // byte is the click count, which is why a batch cannot exceed 255.
            for (std::size_t i = 0; i < 8; ++i) m.weaponUId = (m.weaponUId << 8) | payload[i];
            m.times = payload[8];
        }
        return m;
    }
};

// Follows one batch from the first click to the server's answer, using the default first row: 100
// exp, 2 stones, 30 gold and 25 exp a click.
TEST_F(ForgingModuleTest, ClicksArePredictedOnTheCopyAndSentWhenALevelCompletes) {
    const auto sword = StartInsoul();
    for (int i = 0; i < 3; ++i) forge->InsoulClick();
    EXPECT_EQ(forge->InsouTimes(), 3);
    EXPECT_EQ(forge->InsoulGold(), 1000 - 90);
    // Three clicks at 2 stones each take 5 down to -1. The module does not clamp the count, and
    // the third click is predicted like the others.
    EXPECT_EQ(forge->InsoulStone[13001], 5 - 6);
    EXPECT_EQ(Expr(forge->InsoulItem()), 75u);
    EXPECT_EQ(forgeEvents.back(), Module_Forging::EventGoldChange);
    // The result event carries the exp gained by the click, 25, not the total of 75.
    EXPECT_EQ(std::any_cast<int32_t>(forgeParams[Module_Forging::EventInSoulResult]), 25);
    EXPECT_TRUE(ForgeRaised(Module_Forging::EventClickAudio));
    EXPECT_EQ(Expr(sword), 0u) << "the bag's own record is not predicted";

    // The fourth click reaches the row's 100 exactly: the level completes with nothing left and the batch goes.
    forgeEvents.clear();
    // Exp goes from 75 to 100, which equals the row's need, so reaching the limit is enough and it
    // need not be passed.
    forge->InsoulClick();
    EXPECT_EQ(Level(forge->InsoulItem()), 1);
    EXPECT_EQ(Expr(forge->InsoulItem()), 0u);
    EXPECT_EQ(forge->InsouTimes(), 0);
    // Compares the whole list, so order counts: the completing click raises the bar sound first,
    // the gold change last, and no click sound.
    EXPECT_EQ(forgeEvents,
              (std::vector<std::string>{Module_Forging::EventBarPlayAudio, Module_Forging::EventInSoulResult,
                                        Module_Forging::EventGoldChange}));
    const auto sent = GrowthRequest();
    EXPECT_EQ(sent.weaponUId, 31u);
    // The pending count is already 0 on the module, yet the request holds all four clicks: it is
    // filled before the count is cleared.
    EXPECT_EQ(sent.times, 4);

    // The answer goes into every bag copy; the prediction stays as it was.
    Deliver<net::ScEquipWeaponGrowth>([](net::ScEquipWeaponGrowth& m) {
        m.weaponUId = 31;
        m.level = 1;
        // Differs from the predicted 0 on purpose, so that the checks below can tell which object
        // the answer was written to.
        m.curLvExpr = 7;
    });
    EXPECT_EQ(Level(sword), 1);
    EXPECT_EQ(Expr(sword), 7u);
    EXPECT_EQ(Expr(forge->InsoulItem()), 0u);
}

TEST_F(ForgingModuleTest, AClickCompletesOneLevelAtMostAndBatchesNeverPassAByte) {
    // Replaces the default rows before the insoul starts. The first row needs 10 exp but a click
    // gives 25; the next ones need 1000 at 1 a click.
    Load({{10, 1, 1, 25}, {1000, 1, 1, 1}, {1000, 1, 1, 1}});
    StartInsoul();
    forge->InsoulClick();
    EXPECT_EQ(Level(forge->InsoulItem()), 1);
    // 25 gained less the 10 needed leaves 15, carried into level 1.
    EXPECT_EQ(Expr(forge->InsoulItem()), 15u) << "the surplus stays";
    EXPECT_EQ(GrowthRequest().times, 1);

    // 300 clicks that complete nothing: a batch of 255 goes before the count would wrap, the rest when left.
    for (int i = 0; i < 300; ++i) forge->InsoulClick();
    // The 300 clicks bring exp from 15 to only 315 of 1000, so no level completes and the size of
    // the batch alone triggers the send. 300 less 255 leaves the 45 pending.
    EXPECT_EQ(GrowthRequest().times, 255);
    EXPECT_EQ(forge->InsouTimes(), 45);
    forge->SendMarge(31);
    EXPECT_EQ(GrowthRequest().times, 45);
    // The first call cleared the pending count, so a second one finds nothing to send.
    forge->SendMarge(31);
    EXPECT_TRUE(NothingSent()) << "no clicks pending, nothing sent";
}

TEST_F(ForgingModuleTest, ARefusedGrowthPutsTheCopyGoldAndStonesBackFromTheBag) {
    const auto sword = StartInsoul();
    // Four clicks complete level 1 on the copy, so there is a predicted level, gold and stone
    // count to undo.
    for (int i = 0; i < 4; ++i) forge->InsoulClick();
    ASSERT_EQ(Level(forge->InsoulItem()), 1);
    forgeEvents.clear();
    Deliver<net::ScEquipWeaponGrowth>([](net::ScEquipWeaponGrowth& m) {
        m.result = 3;
        m.weaponUId = 31;
        // A level that must not show up anywhere: if the refusal were handled as a success, the
        // bag's sword would read 9.
        m.level = 9;
    });
    EXPECT_EQ(toasts.back(), "224:29");
    EXPECT_EQ(Level(sword), 0) << "a refusal writes nothing into the bag";
    EXPECT_EQ(Level(forge->InsoulItem()), 0);
    // Compares pointers. Restoring by handing out the bag's record itself would let the next
    // clicks predict on the bag.
    EXPECT_NE(forge->InsoulItem(), sword) << "still a copy";
    EXPECT_EQ(forge->InsoulGold(), 1000);
    EXPECT_EQ(forge->InsoulStone[13001], 5);
    EXPECT_TRUE(ForgeRaised(Module_Forging::EventInSoulRestored));
    EXPECT_TRUE(ForgeRaised(Module_Forging::EventGoldChange));
}

// Three answers in turn: a refusal, a success for a weapon not chosen, and a success for the
// chosen one. The last one still works, so the first two leave the choice in place.
TEST_F(ForgingModuleTest, StarUpAnswersRaiseTheStarOfTheChosenWeaponOnly) {
    Equipped({Item(31, 1001)});
    BagInfo({Item(32, 1002)});
    const auto sword = bag->GetProp(uint64_t{31});
    forge->UpLoadItem(sword->Clone());
    forge->SendUpLevel();
    EXPECT_EQ(NextRequest(), net::CsEquipWeaponEvolved::kID);

    Deliver<net::ScEquipWeaponEvolved>([](net::ScEquipWeaponEvolved& m) {
        m.result = 2;
        m.weaponUId = 31;
    });
    EXPECT_EQ(toasts.back(), "224:22");
    Deliver<net::ScEquipWeaponEvolved>([](net::ScEquipWeaponEvolved& m) { m.weaponUId = 32; });
    // The event record has not been cleared in this test, so this covers the refusal above as
    // well.
    EXPECT_FALSE(ForgeRaised(Module_Forging::EventUpLoadSucced)) << "another weapon's answer is ignored";
    EXPECT_EQ(bag->GetProp(uint64_t{32})->growAttr->equipAttr->star, 0);

    Deliver<net::ScEquipWeaponEvolved>([](net::ScEquipWeaponEvolved& m) { m.weaponUId = 31; });
    // The star goes up by one on the chosen copy and on the bag's record; they are separate
    // objects and both must be written.
    EXPECT_EQ(forge->UpLoadItem()->growAttr->equipAttr->star, 1);
    EXPECT_EQ(sword->growAttr->equipAttr->star, 1);
    EXPECT_TRUE(ForgeRaised(Module_Forging::EventUpLoadSucced));
}

TEST_F(ForgingModuleTest, ListsIconsHooksAndReset) {
    BagInfo({Item(32, 1100), Item(33, 1002)});
    // The list keeps its first entry for the worn item even when there is none, so callers must
    // expect a null there and bag items from index 1 on.
    const auto guns = Module_Forging::GetAllItems(EquipType::Gun);
    ASSERT_EQ(guns.size(), 2u);
    EXPECT_EQ(guns[0], nullptr) << "no gun worn: the first entry is empty";
    EXPECT_EQ(guns[1]->itemId, 32u);

    const auto info = [](items::PropType type, int32_t sub) {
        items::PropItemInfo d;
        d.itemType = type;
        d.subType = sub;
        return d;
    };
    // Item type, subtype and expected index. The -1 of weapon subtype 6 is the same answer a null
    // record gets below, so callers must check it before indexing.
    const std::tuple<items::PropType, int32_t, int32_t> icons[] = {{items::PropType::FashionCloth, 8, 6},
                                                                   {items::PropType::Weapon, 6, -1},
                                                                   {items::PropType::Weapon, 3, 2},
                                                                   {items::PropType::Weapon, 100, 5},
                                                                   {items::PropType::Rune, 1, 0}};
    for (const auto& [type, sub, index] : icons) {
        const auto d = info(type, sub);
        EXPECT_EQ(Module_Forging::GetWeaponIndex(&d), index) << sub;
    }
    EXPECT_EQ(Module_Forging::GetWeaponIndex(nullptr), -1);

    // The overlay's gold and the player's gold gains follow the insoul only while an item is chosen.
    using global::Module_Global;
    EXPECT_FALSE(Module_Global::Services::insoulGold());
    forge->InsoulGold(100);
    // Gold is set but no item is chosen, so the gain of 50 is dropped and 100 stays.
    player::Module_Player::Services::insoulGoldGain(50);
    EXPECT_EQ(forge->InsoulGold(), 100);
    // Choosing the item leaves the gold alone: the next gain brings 100 to 150, which the overlay
    // hook then reports.
    forge->InsoulItem(Item(31, 1001));
    player::Module_Player::Services::insoulGoldGain(50);
    EXPECT_EQ(Module_Global::Services::insoulGold(), std::optional<int64_t>(150));

    forge->ClickType(EquipType::Cloth);
    forge->UpLoadItem(Item(31, 1001));
    // Reset goes back to the idle values: type Weapon, no chosen items, and gold at -1, which
    // cannot be mistaken for a player with 0 coins.
    forge->OnGameDataReset();
    EXPECT_EQ(forge->ClickType(), EquipType::Weapon);
    EXPECT_EQ(forge->InsoulGold(), -1);
    EXPECT_FALSE(forge->InsoulItem());
    EXPECT_FALSE(forge->UpLoadItem());
}

}  // namespace
}  // namespace forgingtest
