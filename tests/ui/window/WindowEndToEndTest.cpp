// Windows through a level change, as the client runs them: a window from the level's preloaded templates and
// others from their bundles are stacked and fed module events; the level change destroys them; the saved history is
// restored, returned through and popped back.
#include "features/global/Module_Global.h"
#include "WindowFixture.h"

namespace windowtest {
namespace {

using ui::Window;

using WindowEndToEndTest = WindowTest;

TEST_F(WindowEndToEndTest, WindowsAcrossALevelChange) {
    auto test = TestModule();
    auto first = LoadLevel("a", "map_a", {"window_testc"});
    ASSERT_TRUE(first);

    auto a = OpenAndWait<Window_TestA>("window_testA");
    ASSERT_TRUE(a);
    // From the level's preloaded template: no bundle load, so no UI lock.
    std::shared_ptr<Window_TestC> c;
    Window::ShowAsync("window_testC",
                      [&](const std::shared_ptr<Window>& w) { c = std::dynamic_pointer_cast<Window_TestC>(w); });
    EXPECT_FALSE(global::Module_Global::isLocked());
    ASSERT_TRUE(Until([&] { return c != nullptr; }));
    Settle();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"window_testC", "window_testA"}));
    EXPECT_FALSE(a->actived());

    // Module events reach every live window that declared the module, shown or covered.
    test->DispatchModuleEvent("EventLevelA");
    EXPECT_EQ(a->events, std::vector<std::string>{"EventLevelA"});
    EXPECT_EQ(c->events, std::vector<std::string>{"test:EventLevelA"});

    // The level changes: its windows are destroyed and the stack emptied; the old windows hear nothing more.
    const auto saved = Window::GetWindowStackClone();
    auto second = LoadLevel("b", "map_b");
    ASSERT_TRUE(second);
    EXPECT_FALSE(core::IsLive(first));
    EXPECT_FALSE(core::IsLive(a));
    EXPECT_FALSE(core::IsLive(c));
    EXPECT_TRUE(Window::GetWindowStack().empty());
    EXPECT_EQ(Window::GetOpenedWindow("window_testA"), nullptr);
    EXPECT_EQ(Window::GetOpenedWindow("window_testC"), nullptr);

    // The history comes back: the top window reopened by name (from its bundle now), the one below on return.
    std::shared_ptr<Window> restored;
    Window::ShowAsync(saved, [&](const std::shared_ptr<Window>& w) { restored = w; });
    ASSERT_TRUE(Until([&] { return restored != nullptr; }));
    Settle();
    auto c2 = std::dynamic_pointer_cast<Window_TestC>(restored);
    ASSERT_TRUE(c2);
    EXPECT_EQ(Window::current(), c2);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"window_testC", "window_testA"}));
    test->DispatchModuleEvent("EventLevelB");
    EXPECT_EQ(c2->events, std::vector<std::string>{"test:EventLevelB"});

    Trace().clear();
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    auto a2 = Window::GetOpenedWindow<Window_TestA>("window_testA");
    ASSERT_TRUE(a2);
    EXPECT_EQ(Window::current(), a2);
    EXPECT_EQ(Trace().front(), "A.OnOpen") << "loaded again by name";
    EXPECT_EQ(CountLoggedIn(Trace(), "A.OnBecameVisible(0,0)"), 1) << "returned to";
    EXPECT_EQ(StackNames(), std::vector<std::string>{"window_testA"});

    // Several entries popped at once.
    OpenAndWait("window_testB");
    OpenAndWait("window_testRecover");
    OpenAndWait("window_testC");
    Settle();
    EXPECT_EQ(StackNames().size(), 4u);
    bool back = false;
    Window::PopTo<Window_TestA>([&](const std::shared_ptr<Window>& w) { back = w == a2; });
    Settle();
    EXPECT_TRUE(back);
    EXPECT_EQ(Window::current(), a2);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"window_testA"});
    test->DispatchModuleEvent("EventEnd");
    EXPECT_EQ(a2->events, std::vector<std::string>{"EventEnd"});
}

}  // namespace
}  // namespace windowtest
