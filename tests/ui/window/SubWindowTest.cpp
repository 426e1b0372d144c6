// Sub-windows, second panels and window groups.
#include "WindowFixture.h"
#include "ui/window/SubWindow.h"

namespace windowtest {
namespace {

using ui::SubWindowBase;
using ui::Window;

// Keeps two separate records: calls lists the set-up hooks in order, events holds the module
// events that reached _ME. Comparing them shows when the set-up ran and when the subscription was
// active.
class StarsPanel : public ui::SubWindowOf<Window_TestA> {
public:
    std::shared_ptr<engine::Text> title;  // a path from the window's root
    std::vector<std::string> events;
    std::vector<std::string> calls;
    void Widgets(ui::WidgetBinder& b) override { b(title, "title"); }
    void _ME(core::ModuleEventOf<Module_Test>& e) { events.push_back(e.moduleEvent); }
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(StarsPanel, Module_Test)}; }

protected:
    // The recorded text depends on parentWindow() at the moment of the call, so the trace also
    // shows that the parent was set before this hook ran.
    void InitComponent() override { calls.push_back(parentWindow() ? "InitComponent(parent)" : "InitComponent"); }
    void MultiLanguage() override { calls.push_back("MultiLanguage"); }
};

class OtherPanel : public SubWindowBase {};
// Serves only as a type to look up: the registered object is a plain StarsPanel, so asking for
// DerivedPanel must give null.
class DerivedPanel : public StarsPanel {};

// Spare goes through several roles below: a key whose registrations are refused, then a key
// without a sub-window, and at last a second key for stars.
enum class Tab { Stars, Other, Spare };
// Has the same underlying value as Tab::Stars, 0, so a lookup that compared numbers alone would
// wrongly find the stars panel.
enum class OtherTab { Stars };

struct Panel : ui::CustomSecondPanel {
    std::vector<std::string> calls;
    std::shared_ptr<engine::Image> first;
    void Widgets(ui::WidgetBinder& b) override { b(first, "s0"); }
    // The text tells whether first was already set, and so whether Widgets ran before this hook.
    void InitComponent() override { calls.push_back(first ? "InitComponent(bound)" : "InitComponent"); }
    void AddEvent() override { calls.push_back("AddEvent"); }
    void RefreshButtonMark() override { calls.push_back("RefreshButtonMark"); }
    void _OnBecameVisible() override { calls.push_back("_OnBecameVisible"); }
};

TEST_F(WindowTest, ASubWindowListensOnlyWhileInitialisedAndWhileItsWindowLives) {
    auto a = OpenAndWait<Window_TestA>("window_testA");
    Settle();
    auto part = a->gameObject()->Find("stars");
    auto sub = SubWindowBase::CreateSubWindow<StarsPanel, Window_TestA>(a, part);
    ASSERT_TRUE(sub);
    // Creation alone runs both hooks; Initialize has not been called yet and only adds the
    // subscription and the visibility.
    EXPECT_EQ(sub->calls, (std::vector<std::string>{"InitComponent(parent)", "MultiLanguage"}));
    EXPECT_EQ(sub->title, a->title);
    EXPECT_FALSE(part->activeSelf()) << "set up hidden";
    auto test = TestModule();

    // One event is sent in each phase. The exact match with a single "While" further down rules
    // out early and late delivery, and also a double subscription, which would record "While"
    // twice.
    test->DispatchModuleEvent("Before");
    EXPECT_TRUE(sub->Initialize());
    EXPECT_FALSE(sub->Initialize()) << "shown again, not subscribed twice";
    EXPECT_TRUE(part->activeSelf());
    test->DispatchModuleEvent("While");
    EXPECT_TRUE(sub->UnInitialize(false));
    EXPECT_TRUE(part->activeSelf()) << "unsubscribed but left visible";
    test->DispatchModuleEvent("After");
    EXPECT_EQ(sub->events, std::vector<std::string>{"While"});
    // The subscription already ended with the call above, so there is nothing to undo and the
    // result is false.
    EXPECT_FALSE(sub->UnInitialize(true));

    // The owner destroyed: no events although still initialised; a later uninitialise still reports true.
    sub->Initialize();
    // The test's own pointer keeps the panel object alive past its window, which is why its state
    // can still be read below.
    Window::DestroyWindow("window_testA");
    test->DispatchModuleEvent("Gone");
    EXPECT_EQ(sub->events, std::vector<std::string>{"While"});
    EXPECT_TRUE(sub->isInit);
    EXPECT_TRUE(sub->UnInitialize(true));
    sub->Destroy();
}

TEST_F(WindowTest, AWindowGroupSwitchesItsSubWindowsWithTheirToggles) {
    auto a = OpenAndWait<Window_TestA>("window_testA");
    auto root = a->gameObject();
    auto stars = SubWindowBase::CreateSubWindow<StarsPanel>(a, root->Find("stars"));
    auto other = SubWindowBase::CreateSubWindow<OtherPanel>(a, root->Find("buttons"));
    auto tabs = engine::GameObject::CreateChild(root, "tabs");
    auto toggles = tabs->AddComponent<engine::ToggleGroup>();
    // Lets the group stand with no toggle on, as t1 is still off when the first switch comes.
    toggles->allowSwitchOff = true;
    auto t1 = engine::GameObject::CreateChild(tabs, "t1")->AddComponent<engine::Toggle>();
    auto t2 = engine::GameObject::CreateChild(tabs, "t2")->AddComponent<engine::Toggle>();
    auto t3 = engine::GameObject::CreateChild(tabs, "t3")->AddComponent<engine::Toggle>();
    // Membership makes the toggles exclusive; the step that turns t2 on relies on it to turn t1
    // off.
    for (const auto& t : {t1, t2, t3}) t->SetGroup(toggles);

    ui::WindowGroup group(toggles);
    std::vector<std::shared_ptr<SubWindowBase>> switched;
    // The number of entries counts the switch events and the entries tell which sub-window each
    // one brought, so the list is cleared before the steps that check it.
    group.onWindowSwitch.AddListener([&](const std::shared_ptr<SubWindowBase>& w) { switched.push_back(w); });
    group.Registe(Tab::Stars, t1, stars);
    group.Registe(Tab::Other, t2, other);
    // Errors: no toggle, no sub-window, a toggle twice.
    group.Registe(Tab::Spare, nullptr, stars);
    // t3 stays free after this refusal, so it can be registered properly later on.
    group.Registe(Tab::Spare, t3, nullptr);
    group.Registe(Tab::Spare, t1, other);
    EXPECT_TRUE(Logged("Toggle cannot be null"));
    EXPECT_TRUE(Logged("Window cannot be null"));
    EXPECT_TRUE(Logged("Toggle 重复注册了！，每个Toggle只能注册一个Window"));
    EXPECT_EQ(group.GetWindow(Tab::Spare), nullptr);
    EXPECT_EQ(group.GetWindow(OtherTab::Stars), nullptr) << "keys of another enumeration never match";

    // A toggle that was off is reported by its group, which re-enters the switch: two switch events, one subscription.
    group.SwitchWindow(Tab::Stars);
    EXPECT_TRUE(t1->isOn());
    EXPECT_TRUE(stars->isInit);
    EXPECT_EQ(switched.size(), 2u);
    // The player turns the other toggle on; the group turns the first off.
    switched.clear();
    t2->SetIsOn(true);
    EXPECT_FALSE(t1->isOn());
    EXPECT_FALSE(stars->isInit);
    EXPECT_FALSE(stars->Root->activeSelf());
    EXPECT_TRUE(other->isInit);
    // Turning t1 off raises no switch event of its own, so other is the single entry.
    EXPECT_EQ(switched, std::vector<std::shared_ptr<SubWindowBase>>{other});
    // The key in front again: a refresh (uninitialised, initialised).
    switched.clear();
    group.SwitchWindow(Tab::Other);
    EXPECT_TRUE(other->isInit);
    // One event here against two for the first switch: t2 is already on, so no toggle change
    // re-enters the switch.
    EXPECT_EQ(switched.size(), 1u);
    // An unregistered key only uninitialises the one in front and is recorded.
    group.SwitchWindow(Tab::Spare);
    EXPECT_FALSE(other->isInit);
    EXPECT_EQ(group.currentType(), ui::WindowGroup::Key(Tab::Spare));

    // A second toggle under a new key for the same sub-window switches to the same object.
    group.Registe(Tab::Spare, t3, stars);
    // Spare is already the recorded current key from the step above, yet turning t3 on still
    // initialises stars.
    t3->SetIsOn(true);
    EXPECT_TRUE(stars->isInit);
    EXPECT_EQ(group.GetWindow<StarsPanel>(), stars);
    EXPECT_EQ(group.GetWindow<DerivedPanel>(), nullptr) << "the exact class";
    EXPECT_TRUE(group.UnRegiste(Tab::Spare));
    EXPECT_FALSE(group.UnRegiste(Tab::Spare));

    // Stars is still registered under Tab::Stars, as only its Spare key was removed, so disposing
    // the group reaches both sub-windows. The test still holds pointers to them, hence the checks
    // with IsLive and not against null.
    group.Dispose();
    EXPECT_FALSE(core::IsLive(stars));
    EXPECT_FALSE(core::IsLive(other));
    EXPECT_EQ(group.GetWindow(Tab::Stars), nullptr);
    t1->SetIsOn(true);  // nothing registered any more
}

TEST_F(WindowTest, ASecondPanelBindsItsWidgetsAndRunsItsHooks) {
    auto a = OpenAndWait<Window_TestA>("window_testA");
    auto panel = ui::CustomSecondPanel::Create<Panel>(a->gameObject()->Find("stars")->transform());
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"InitComponent(bound)", "AddEvent"}));
    panel->calls.clear();
    panel->SetPanelVisible(false);
    EXPECT_FALSE(panel->enable());
    panel->SetPanelVisible(true);
    // The record was cleared before the panel was hidden, so this exact list also shows that
    // hiding runs none of the recorded hooks.
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"RefreshButtonMark", "_OnBecameVisible"}));
    panel->enableUpdate = true;
    EXPECT_TRUE(panel->canUpdate());

    // Without a transform the caller still gets a panel object, but no hook has run on it, it is
    // not enabled, and making it visible runs none either.
    auto empty = ui::CustomSecondPanel::Create<Panel>(nullptr);
    EXPECT_TRUE(Logged("new custom panel is null,please check out"));
    EXPECT_TRUE(empty->calls.empty());
    EXPECT_FALSE(empty->enable());
    empty->SetPanelVisible(true);
    EXPECT_TRUE(empty->calls.empty());
}

}  // namespace
}  // namespace windowtest
