// The return stack: push and pop, the return button, skipping, popping back to a type, destroying, the typed
// recovery data and the restore of a saved stack.
#include <map>
#include <sstream>

#include "features/global/Module_Global.h"
#include "WindowFixture.h"

namespace windowtest {
namespace {

using ui::Window;

const std::map<std::string, std::string> kNames = {{"A", "window_testA"},
                                                   {"B", "window_testB"},
                                                   {"C", "window_testC"},
                                                   {"N", "window_testAnim"},
                                                   {"R", "window_testRecover"}};

struct StackCase {
    const char* title;
    const char*
        ops;  // "open A", "show A" (again), "hide", "hideNow", "return", "skip A", "popto A", "destroy A", "destroyAll"
    std::vector<std::string> stack;  // short names, top first
    const char* current;             // "" for none
};

class WindowStackTest : public WindowTest {
protected:
    void Run(const std::string& line) {
        std::istringstream in(line);
        std::string op, who;
        in >> op >> who;
        const std::string name = who.empty() ? std::string() : kNames.at(who);
        if (op == "open") ASSERT_TRUE(OpenAndWait(name)) << name;
        else if (op == "show") Window::GetOpenedWindow(name)->Show(false);
        else if (op == "hide") Window::current()->Hide(false, false, 1.0f);
        else if (op == "hideNow") Window::current()->Hide(true, false, 1.0f);
        else if (op == "return") global::Module_Global::OnGlobalReturnButton();
        else if (op == "skip") Window::SkipToWindow(name);
        else if (op == "popto") Window::PopTo<Window_TestA>();
        else if (op == "destroy") Window::DestroyWindow(name);
        else if (op == "destroyAll") Window::DestroyWindows();
        else FAIL() << op;
        Settle();
    }
    static std::string Short(const std::string& name) {
        for (const auto& [k, v] : kNames)
            if (v == name) return k;
        return name;
    }
};

TEST_F(WindowStackTest, Operations) {
    const StackCase cases[] = {
        {"stack and return twice", "open A;open B;open C;return;return", {"A"}, "A"},
        {"a destroyed window below is loaded again by name", "open A;open C;destroy A;hide", {"A"}, "A"},
        {"a window shown again gets a second entry; a fading pop removes all of them",
         "open A;open C;show A;hide",
         {"C"},
         "C"},
        {"an animator pop removes only its first entry", "open N;open C;show N;hide", {"C", "N"}, "C"},
        {"skip to a stacked window", "open A;open B;open C;skip A", {"A"}, "A"},
        {"skip to a window not stacked opens it", "open A;skip C", {"C", "A"}, "C"},
        {"pop back to a type", "open A;open B;open C;popto A", {"A"}, "A"},
        {"the current window destroyed comes back as a new instance", "open A;open C;destroy C", {"C", "A"}, "C"},
        {"the last window hidden empties the stack", "open A;hideNow", {}, ""},
        {"destroying every window empties the stack", "open A;open C;destroyAll", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Window::DestroyWindows();
        Settle();
        std::istringstream ops(c.ops);
        for (std::string op; std::getline(ops, op, ';');) Run(op);
        std::vector<std::string> stack;
        for (const auto& n : StackNames()) stack.push_back(Short(n));
        EXPECT_EQ(stack, c.stack);
        auto cur = Window::current();
        EXPECT_EQ(cur ? Short(cur->name) : std::string(), c.current);
        if (cur) {
            EXPECT_TRUE(cur->actived());
        }
    }
}

TEST_F(WindowStackTest, ReturningGivesForwardFalseAndPopToHidesWithoutEvents) {
    auto a = OpenAndWait<Window_TestA>("window_testA");
    auto b = OpenAndWait<Window_TestB>("window_testB");
    Settle();
    Trace().clear();
    auto c = OpenAndWait<Window_TestC>("window_testC");
    Settle();
    EXPECT_EQ(CountLoggedIn(Trace(), "B.OnHide(0)"), 1) << "covered, to be returned to";
    Trace().clear();
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"B.OnWillBecameVisible(0,0)", "B.OnBecameVisible(0,0)", "C.OnHide(1)",
                                                 "B.OnShow"}));

    // ShowAsync<T> for a stacked T pops back to it: no second instance, no open callback.
    OpenAndWait("window_testC");
    Settle();
    int hideEvents = 0;
    b->AddEventListener("UI_WINDOW_HIDE", core::Handler::BindEvent<core::Event_>(&hideEvents, &hideEvents,
                                                                                 [&](core::Event_&) { ++hideEvents; }));
    Trace().clear();
    bool opened = false, shown = false;
    Window::ShowAsync<Window_TestA>([&](const std::shared_ptr<Window>&) { opened = true; },
                                    [&](const std::shared_ptr<Window>&) { shown = true; });
    Settle();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Window::current(), a);
    EXPECT_EQ(Window::windows().size(), 3u);
    EXPECT_EQ(hideEvents, 0);
    EXPECT_EQ(Trace().front(), "C.OnHide(0)") << "the dropped windows get their hide without events or animation";
    EXPECT_FALSE(c->actived());
    EXPECT_FALSE(b->actived());
    EXPECT_EQ(StackNames(), std::vector<std::string>{"window_testA"});
    b->RemoveEventListener(&hideEvents);
}

TEST_F(WindowStackTest, RecoveryDataIsPutBackWhenTheWindowIsReturnedTo) {
    auto r = OpenAndWait<Window_TestRecover>("window_testRecover");
    Settle();
    r->AssertRecoverData();
    r->_recoverData->page = 3;
    // Covered by a fading window: its own hide lasts longer than two frames, so the data waits for the return.
    OpenAndWait("window_testC");
    Settle();
    EXPECT_EQ(r->recovered, 0);
    r->page = 0;
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    EXPECT_EQ(r->recovered, 1);
    EXPECT_EQ(r->page, 3);
    // A closing window drops its data.
    r->Hide(false, false, 1.0f);
    Settle();
    EXPECT_EQ(r->_recoverData, nullptr);

    // Covered by an animator window, which hides it at once (within two frames): the recovery started for its own
    // entry applies the data to the hidden window at once, and the return finds none.
    r->Show(true);
    r->AssertRecoverData();
    r->_recoverData->page = 5;
    r->page = 0;
    r->recovered = 0;
    OpenAndWait("window_testAnim");
    EXPECT_FALSE(r->actived());
    Frames(3);
    EXPECT_EQ(r->recovered, 1);
    EXPECT_EQ(r->page, 5);
    Window::current()->Hide(true, false, 1.0f);
    Frames(3);
    EXPECT_EQ(r->recovered, 1);
}

TEST_F(WindowStackTest, ASavedStackIsRestored) {
    OpenAndWait("window_testA");
    OpenAndWait("window_testB");
    Settle();
    const auto saved = Window::GetWindowStackClone();
    // Sent elsewhere: a level change destroys the windows and empties the stack.
    Window::DestroyWindows();
    OpenAndWait("window_testC");
    Settle();
    std::shared_ptr<Window> restored;
    bool called = false;
    Window::ShowAsync(saved, [&](const std::shared_ptr<Window>& w) {
        called = true;
        restored = w;
    });
    ASSERT_TRUE(Until([&] { return called; }));
    Settle();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->name, "window_testB");
    EXPECT_EQ(Window::current(), restored);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"window_testB", "window_testA"}));
    // Returning goes on down the restored history: A is loaded again by name.
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    ASSERT_TRUE(Window::current());
    EXPECT_EQ(Window::current()->name, "window_testA");

    // A saved list whose entries are all above the current top: nothing is inserted, the callback gets the current.
    const auto above = Window::GetWindowStackClone();
    std::shared_ptr<Window> got;
    Window::ShowAsync(above, [&](const std::shared_ptr<Window>& w) { got = w; });
    EXPECT_EQ(got, Window::current());
    EXPECT_EQ(StackNames(), std::vector<std::string>{"window_testA"});
}

TEST_F(WindowStackTest, GlobalWindowsSurviveALevelChangeAndOverlaysStayOutOfTheStack) {
    auto a = OpenAndWait("window_testA");
    auto o = OpenAndWait("window_testOverlay");
    Settle();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"window_testA"});
    EXPECT_EQ(Window::current(), a);
    EXPECT_TRUE(a->actived()) << "an overlay hides nothing";
    EXPECT_EQ(o->gameObject()->GetSiblingIndex(), uiRoot->childCount() - 1) << "drawn on top";
    o->markedGlobal = true;
    Window::DestroyWindows();
    EXPECT_TRUE(core::IsLive(o));
    EXPECT_FALSE(core::IsLive(a));
    EXPECT_TRUE(Window::GetWindowStack().empty());
}

}  // namespace
}  // namespace windowtest
