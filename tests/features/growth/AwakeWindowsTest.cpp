// The awakening windows from their templates: the entry window asks for the trees and routes its buttons; the tree
// window's detail panel shows one point at a time with its price, and activates it.
#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "features/growth/Window_Awake.h"
#include "boot/GeneralConfigInfo.h"
#include "ui/ColorGroup.h"

namespace growthtest {
namespace {

using growth::Window_Awake;
using growth::Window_Awakeinit;

class AwakeWindowsTest : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        for (const char* b : {"window_awakeinit", "window_awake"})
            Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        Point(1, AwakeType::Heart, 0, 0, 0, 30);
        Point(2, AwakeType::Heart, 0, 1, 0, -1);
        Load();
        RoleAt(5, 20);
    }
    template <class W>
    std::shared_ptr<W> Open() {
        auto w = OpenAndWait<W>(W::kName);
        Settle();
        return w;
    }
    void ShowPanel(int32_t id, int32_t state) {
        awake->DispatchModuleEvent(Module_Awake::ShowSkillOpenPanel, boot::ConfigManager::Get<AwakeInfo>(id), state);
    }
};

TEST_F(AwakeWindowsTest, TheEntryWindowAsksForTheTreesAndSendsTheCompanionToTheNpcWindow) {
    auto w = Open<Window_Awakeinit>();
    ASSERT_TRUE(w);
    EXPECT_EQ(NextRequest(), net::CsAwakeInfo::kID);
    EXPECT_EQ(w->gameObject()->Find("ti_Btn/ti_Btn")->GetComponent<engine::Text>()->text(), "244:2");
    w->accompary->Click();
    Settle();
    EXPECT_EQ(Window_Awake::currentType, AwakeType::Accompany);
    EXPECT_FALSE(ui::Window::GetOpenedWindow(Window_Awake::kName)) << "the NPC window, not the tree";
    // The NPC relationship window is asked for, not the street screen.
    EXPECT_TRUE(Logged("Loading window_npcrelationship"));
    EXPECT_FALSE(Logged("window_goodFeeling"));
    w->heart->Click();
    EXPECT_EQ(Window_Awake::currentType, AwakeType::Heart);
    EXPECT_TRUE(Until([] { return ui::Window::GetOpenedWindow(Window_Awake::kName) != nullptr; }));
}

TEST_F(AwakeWindowsTest, TheDetailPanelShowsOnePointAndActivatesIt) {
    auto w = Open<Window_Awake>();
    ASSERT_TRUE(w && w->_skillAwake);
    auto& panel = *w->_skillAwake;
    ShowPanel(1, 0);
    EXPECT_TRUE(panel.enable());
    EXPECT_FALSE(w->numberPanelRoot->activeSelf()) << "the currency panel hides under the detail";
    EXPECT_EQ(panel.costNum->text(), "30");
    EXPECT_EQ(panel.costNum->color(), ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, false))
        << "20 of 30";
    EXPECT_EQ(panel.buttonText->text(), "244:11");
    EXPECT_TRUE(panel.awakeButton->interactable());
    ShowPanel(2, -1);
    EXPECT_EQ(panel.info->ID, 1) << "an open panel keeps its point";

    panel.awakeButton->Click();
    EXPECT_EQ(NextRequest(), net::CsAwakeSkillOpen::kID);
    EXPECT_FALSE(panel.enable());
    EXPECT_TRUE(w->numberPanelRoot->activeSelf());

    // A price below 0 is always enough; an activated point cannot be activated again.
    ShowPanel(2, -1);
    EXPECT_EQ(panel.costNum->text(), "-1");
    EXPECT_EQ(panel.costNum->color(), ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, true));
    EXPECT_EQ(panel.buttonText->text(), "244:10");
    EXPECT_FALSE(panel.awakeButton->interactable());

    // A refusal shows its text.
    Deliver<net::ScAwakeSkillOpen>([](net::ScAwakeSkillOpen& m) {
        m.result = 3;
        m.lastAwakeSkill = 2;
    });
    EXPECT_EQ(toasts.back(), "9801:3");
}

}  // namespace
}  // namespace growthtest
