// A finger under the first home guide of a new role, against the development server, as the play files, the crawl
// and the terminal tap: the forced panel's mask catches a tap on any other button, the step's lifted target takes
// its tap, and the next step, which marks the collection it unlocks without lifting it, is ended by the tap on the
// mask that a finger on the collection meets, with the collection unlocked.
#include <memory>

#include "DevServerClient.h"
#include "engine/scene/GameObject.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "tools/client/Touches.h"
#include "ui/window/Window.h"

namespace {

class GuideFingerAgainstDevServer : public clienttest::DevServerClient {};

TEST_F(GuideFingerAgainstDevServer, TheFirstGuidesMaskCatchesTheFingerExceptOnItsTarget) {
    ASSERT_TRUE(LogIn());
    const auto guide = guide::Module_Guide::instance();
    ASSERT_TRUE(guide);
    const auto panel = [&]() -> std::shared_ptr<guide::GuideBase> {
        return guide->guidePanel(guide::EnumGuideType::NormalGuide);
    };
    ASSERT_TRUE(RunUntil(
        [&] { return guide->currentGuide() && guide->currentGuide()->ID == 1 && panel() && panel()->hotAreaFound(); }));
    const auto menu = Menu();
    ASSERT_TRUE(menu);
    const auto mask = panel()->maskImage()->gameObject();
    const auto mission = panel()->findedHotTrans()->gameObject();
    ASSERT_EQ(mission->name(), "mission");

    // The mailbox under the mask: the mask takes the tap, the mailbox does not open, the step stays.
    const auto mailbox = menu->gameObject()->Find("main/top_left/icons/mailbox");
    ASSERT_TRUE(mailbox);
    const auto touch = tools::TouchObject(mailbox);
    ASSERT_TRUE(touch.caught());
    EXPECT_EQ(touch.catcher, mask);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(ui::Window::GetOpenedWindow("window_mailbox"));
    EXPECT_EQ(guide->guideIndex(), 0);
    EXPECT_FALSE(guide->IsActiveFunction(33));

    // The lifted target is what the guide asks for, and a finger reaches it.
    EXPECT_EQ(tools::GuideAsks(), mission);
    EXPECT_TRUE(tools::TouchObject(mission));
    ASSERT_TRUE(RunUntil([&] { return guide->guideIndex() == 1 && panel()->hotAreaFound(); }));
    EXPECT_TRUE(guide->IsActiveFunction(33));

    // The collection is marked, not lifted: a finger on it meets the mask, whose tap ends the guide.
    const auto collection = panel()->findedHotTrans()->gameObject();
    ASSERT_EQ(collection->name(), "collection");
    EXPECT_EQ(tools::GuideAsks(), mask);
    const auto onCollection = tools::TouchObject(collection);
    ASSERT_TRUE(onCollection.caught());
    EXPECT_EQ(onCollection.catcher, mask);
    EXPECT_FALSE(guide->currentGuide());
    EXPECT_EQ(tools::GuideAsks(), nullptr);
    // The quests the target opened closed by the overlay's return, the collection button opens the collection.
    const auto back = ui::Window::GetOpenedWindow("window_global")->gameObject()->Find("global_layer/return");
    ASSERT_TRUE(back);
    ASSERT_TRUE(RunUntil([&] { return back->activeInHierarchy() && static_cast<bool>(tools::TouchObject(back)); }));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(tools::TouchObject(collection)); }));
    ASSERT_TRUE(RunUntil([] {
        const auto w = ui::Window::GetOpenedWindow("window_collection");
        return w && w->actived();
    }));
}

}  // namespace
