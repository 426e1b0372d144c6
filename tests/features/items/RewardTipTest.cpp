// The common reward popup on the composed client: the reward lists it is handed, the records it owns and gives
// back, shows that queue up behind an open popup, and the gift code's reward from the profile window's hook.
#include <gtest/gtest.h>

#include "ItemWindowsFixture.h"
#include "features/player/Window_System.h"
#include "net/messages/Group16_Equip.h"

namespace itemtest {
namespace {

using items::Window_ItemTip;

class RewardTipTest : public ItemWindowsTest {
protected:
    // Taps the popup and waits until what it showed is gone (a waiting show may follow in the same frame).
    void Tap(const std::shared_ptr<Window_ItemTip>& tip) {
        ASSERT_TRUE(tip && tip->clickButton);
        const std::string before = tip->shown().title;
        tip->clickButton->onClick.Invoke();
        EXPECT_TRUE(Until([&] { return tip->shown().title != before; }));
    }
};

TEST_F(RewardTipTest, ADoubledRewardListsCurrenciesTwiceTheAmountAndEachItemTwice) {
    auto reward = net::PacketObject::Create<net::PReward>();
    reward->diamond = 10;
    reward->coin = 0;
    reward->score = 7;  // not shown
    reward->rewardList = {Reward(4001, 3)};
    Window_ItemTip::Show("Prize", reward, true);
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(Cells(*tip), (std::vector<std::string>{"×20", "×3", "×3"})) << "20 diamonds, the item twice";
    EXPECT_EQ(reward->rewardList[0]->num, 3u) << "the caller's reward is not changed";
}

TEST_F(RewardTipTest, RecordsThatCannotShowAreLeftOutAndTheTitleFillsCharacterByCharacter) {
    // A count of 0, an item of another class and an item type without a definition.
    Window_ItemTip::Show("A",
                         std::vector<std::shared_ptr<net::PItem2>>{Reward(4001, 0), Reward(4003, 1), Reward(999, 1)});
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(Cells(*tip).empty());
    ASSERT_EQ(tip->titleText.size(), 4u);
    EXPECT_EQ(tip->titleText[0]->text(), "A");
    EXPECT_EQ(tip->titleText[1]->text(), "") << "a one-character title fills only the first text";
    Tap(tip);
    Window_ItemTip::Show("宝箱到手啦", std::vector<std::shared_ptr<net::PItem2>>{Reward(1, 5)});
    tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->titleText[3]->text(), "手") << "a long title is cut to its first four characters";
    EXPECT_EQ(Cells(*tip), (std::vector<std::string>{"×5"}));
}

TEST_F(RewardTipTest, TheCallersRecordsStayTheCallersAfterThePopupHides) {
    std::vector<std::shared_ptr<net::PItem2>> mine = {Reward(4001, 2), Reward(1, 50)};
    Window_ItemTip::Show("Mine", mine);
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    const auto shown = tip->shown().datas;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], mine[0]) << "the popup shows copies of its own";
    Tap(tip);
    EXPECT_EQ(mine[0]->num, 2u);
    EXPECT_EQ(mine[1]->itemTypeId, 1);
    EXPECT_EQ(mine[1]->num, 50u);
    // The caller's records are not back in the pool: new records are other objects.
    for (int i = 0; i < 4; ++i) {
        auto fresh = net::PacketObject::Create<net::PItem2>();
        EXPECT_NE(fresh, mine[0]);
        EXPECT_NE(fresh, mine[1]);
    }
    EXPECT_TRUE(tip->shown().datas.empty()) << "its own copies went back when it hid";
}

TEST_F(RewardTipTest, ShowsInOneFrameAreShownOneAfterTheOther) {
    Window_ItemTip::Show("One", std::vector<std::shared_ptr<net::PItem2>>{Reward(4001, 1)});
    Window_ItemTip::Show("Two", std::vector<std::shared_ptr<net::PItem2>>{Reward(2, 9)});
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shown().title, "One");
    EXPECT_EQ(Cells(*tip), (std::vector<std::string>{"×1"}));
    // A show while the popup is open waits as well.
    auto bought = net::PacketObject::Create<net::PShopItem>();
    bought->itemTypeId = 1;
    bought->num = 7;
    Window_ItemTip::Show("Three", bought);
    Tap(tip);
    tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shown().title, "Two");
    EXPECT_EQ(Cells(*tip), (std::vector<std::string>{"×9"}));
    Tap(tip);
    tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shown().title, "Three");
    Tap(tip);
    Frames(5);
    EXPECT_FALSE(tip->actived()) << "nothing left to show";
    EXPECT_TRUE(Window_ItemTip::pending().empty());
}

TEST_F(RewardTipTest, AWeaponDecomposedWhileThePopupIsOpenIsToldOnceItCloses) {
    // The welfare module is not built: a module under its name stands in for it.
    auto welfare = core::Module::Create<windowtest::Module_Test>("module_welfare");
    welfare->Initialize();
    Window_ItemTip::Show("Sign", std::vector<std::shared_ptr<net::PItem2>>{Reward(4001, 1)});
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    auto m = net::PacketObject::Create<net::ScEquipWeaponDecompose>();
    m->weaponId = 1001;
    m->pieceId = 12001;
    m->pieceNum = 4;
    welfare->DispatchModuleEvent("EventSignItemDecompose", std::static_pointer_cast<net::PacketObject>(m));
    EXPECT_EQ(tip->m_dpc, 4);
    EXPECT_FALSE(GlobalRaised(global::Module_Global::EventGlobalShowDecomposeInfo));
    Tap(tip);
    EXPECT_TRUE(GlobalRaised(global::Module_Global::EventGlobalShowDecomposeInfo));
}

TEST_F(RewardTipTest, TheGiftCodeRewardOpensThePopup) {
    auto reward = net::PacketObject::Create<net::PReward>();
    reward->coin = 300;
    player::Window_System::Services::showReward("Gift", reward);
    auto tip = ShownTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shown().title, "Gift");
    EXPECT_EQ(Cells(*tip), (std::vector<std::string>{"×300"}));
}

}  // namespace
}  // namespace itemtest
