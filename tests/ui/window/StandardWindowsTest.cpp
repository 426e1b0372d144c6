// The framework's own windows: the alert dialog, the default loading screen and the ultimate-skill mask.
#include "features/global/Module_Global.h"
#include "WindowFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "ui/UIDynamicImage.h"
#include "ui/window/Window_Alert.h"
#include "ui/window/Window_DefaultLoading.h"
#include "features/global/Module_Loading.h"
#include "ui/window/Window_UltimateMask.h"

namespace windowtest {
namespace {

using ui::Window;
using ui::Window_Alert;
using ui::Window_DefaultLoading;
using ui::Window_UltimateMask;

bool Visible(const std::shared_ptr<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }

class StandardWindowsTest : public WindowTest {
protected:
    std::shared_ptr<Window_Alert> Alert() {
        EXPECT_TRUE(Until([] { return Window::GetOpenedWindow<Window_Alert>() != nullptr; }));
        return Window::GetOpenedWindow<Window_Alert>();
    }
    // A global event, as the level load and the combat camera send them.
    void Send(const char* name, std::any p1, std::any p2 = {}, std::any p3 = {}) {
        sender.DispatchEvent(name, core::Event_::Pop(std::move(p1), std::move(p2), std::move(p3)), true);
    }
    core::EventDispatcher sender;
};

TEST_F(StandardWindowsTest, TheAlertIsFilledAgainByEachCallAndHidesBeforeItsCallback) {
    auto a = OpenAndWait("window_testA");
    Settle();
    std::vector<std::string> calls;
    Window_Alert::ShowAlertDefalut("first\\nline", [&] { calls.push_back("confirm"); });
    auto alert = Alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->content->text(), "first\nline");
    EXPECT_TRUE(Visible(alert->m_confirmBtn));
    EXPECT_FALSE(Visible(alert->m_cancelBtn));
    EXPECT_TRUE(Visible(alert->m_closeBtn));
    EXPECT_EQ(alert->m_confirmText->text(), "OK") << "no text table and no text: the template's label";
    EXPECT_EQ(Window::current(), a) << "an overlay, outside the return stack";
    EXPECT_TRUE(a->actived());
    Settle();

    // Shown already: filled again at once, without a new show.
    int shows = 0;
    alert->AddEventListener("UI_WINDOW_SHOW",
                            core::Handler::BindEvent<core::Event_>(&shows, &shows, [&](core::Event_&) { ++shows; }));
    Window_Alert::ShowAlert(
        "real\nbreak", false, true, false, {}, [&] { calls.push_back("cancel"); }, "", "No");
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(alert->content->text(), "real\nbreak");
    EXPECT_FALSE(Visible(alert->m_confirmBtn));
    EXPECT_TRUE(Visible(alert->m_cancelBtn));
    EXPECT_FALSE(Visible(alert->m_closeBtn));
    EXPECT_EQ(alert->m_cancelText->text(), "No");

    // The return button hides it without either callback.
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    EXPECT_FALSE(alert->actived());
    EXPECT_TRUE(calls.empty());

    // Confirm: hidden first, then the callback, which gets the same alert shown again.
    bool hiddenFirst = false;
    Window_Alert::ShowAlertDefalut("again", [&] {
        hiddenFirst = !alert->actived();
        Window_Alert::ShowAlertDefalut("chained");
    });
    Frames(1);
    ASSERT_TRUE(alert->actived());
    alert->m_confirmBtn->Click();
    EXPECT_TRUE(hiddenFirst);
    EXPECT_TRUE(alert->actived());
    EXPECT_EQ(alert->content->text(), "chained");
    EXPECT_EQ(Window::windows().size(), 2u);
    alert->RemoveEventListener(&shows);
}

TEST_F(StandardWindowsTest, TheLoadingBarGoesOnAcrossLoadingsAndRestartsAfterAHide) {
    ASSERT_TRUE(boot::AssetManager::LoadAsset("loadinginfo", "loadinginfo")) << "a base bundle, loaded at the launch";
    int tips = 0;
    // The tips are drawn at random: counted instead.
    Window_DefaultLoading::selectRandomInfo.Set([&] { return "tip " + std::to_string(++tips); });
    auto w = OpenAndWait<Window_DefaultLoading>(Window_DefaultLoading::defaultName);
    ASSERT_TRUE(w);
    w->markedGlobal = true;  // as the loading service keeps it
    ASSERT_TRUE(w->m_progress && w->m_tipText && w->m_waitTipText && w->m_firstMark && w->m_loadingInfo);
    EXPECT_FALSE(w->m_loadingInfo->activeSelf()) << "no load has completed yet: the first loading shows the decoration";
    EXPECT_TRUE(w->m_firstMark->activeSelf());
    EXPECT_FALSE(w->m_waitTipText->gameObject()->activeSelf());
    EXPECT_EQ(w->m_tipText->text(), "tip 1");
    Frames(static_cast<int>(boot::GeneralConfigInfo::sloadingInfoSwitch() / 0.05f) + 2);
    EXPECT_EQ(w->m_tipText->text(), "tip 2") << "a new tip each interval";

    Send("OnSceneLoadProgress", 0.4f);
    EXPECT_FLOAT_EQ(w->m_progress->fillAmount(), 0.4f);
    // Another loading while shown: the bar goes on from where it was.
    w->Show(true);
    Send("OnSceneLoadProgress", 0.5f);
    EXPECT_FLOAT_EQ(w->m_progress->fillAmount(), 0.7f);
    w->OnSetWaitTipText("waiting");
    EXPECT_TRUE(w->m_waitTipText->gameObject()->activeSelf());
    EXPECT_EQ(w->m_waitTipText->text(), "waiting");

    // The return button does not close it; a hide empties it and the next bar starts at 0.
    global::Module_Global::OnGlobalReturnButton();
    Settle();
    EXPECT_TRUE(w->actived());
    w->Hide(false, false, 1.0f);
    Settle();
    EXPECT_FALSE(w->actived());
    EXPECT_EQ(w->m_progress->fillAmount(), 0.0f);
    EXPECT_EQ(w->m_tipText->text(), "");
    EXPECT_FALSE(w->m_waitTipText->gameObject()->activeSelf());
    const int tipsWhenHidden = tips;
    Frames(static_cast<int>(boot::GeneralConfigInfo::sloadingInfoSwitch() / 0.05f) + 2);
    EXPECT_EQ(tips, tipsWhenHidden) << "the tip routine stops with the hidden window";
    w->OnSetWaitTipText("ignored while hidden");
    EXPECT_EQ(w->m_waitTipText->text(), "");

    w->Show(true);
    Send("OnSceneLoadProgress", 0.5f);
    EXPECT_FLOAT_EQ(w->m_progress->fillAmount(), 0.5f);
    Window::DestroyWindows();
    EXPECT_TRUE(core::IsLive(w)) << "marked global";
}

// The level loads show the default loading window: made once, an overlay outside the return stack, shown at once
// and kept over the level change; the first load shows its decoration, the later ones the bar and the tips.
TEST_F(StandardWindowsTest, TheLoadsShowTheDefaultLoadingWindowAsAnOverlay) {
    ASSERT_TRUE(boot::AssetManager::LoadAsset("loadinginfo", "loadinginfo")) << "a base bundle, loaded at the launch";
    // The loading module, as the game's start makes it, swaps the loading windows.
    core::Module::Create<global::Module_Loading>("module_loading")->Initialize();
    struct Seen {
        std::shared_ptr<Window_DefaultLoading> window;
        bool shown = false, animating = true, fullScreen = true, global = false, onStack = true, bar = false,
             decoration = false;
        std::shared_ptr<Window> current;
    };
    std::vector<Seen> seen;
    core::EventManager::AddEventListener(
        "OnSceneLoadProgress", core::Handler::BindEvent<core::Event_>(this, "progress", [&](core::Event_&) {
            if (!seen.empty() && seen.back().window) return;
            Seen s;
            s.window = Window::GetOpenedWindow<Window_DefaultLoading>();
            if (s.window) {
                s.shown = s.window->actived();
                s.animating = s.window->animating();
                s.fullScreen = s.window->isFullScreen;
                s.global = s.window->markedGlobal;
                s.onStack = !StackNames().empty() && StackNames().front() == Window_DefaultLoading::defaultName;
                s.bar = s.window->m_loadingInfo && s.window->m_loadingInfo->activeSelf();
                s.decoration = s.window->m_firstMark && s.window->m_firstMark->activeSelf();
            }
            s.current = Window::current();
            seen.push_back(s);
        }));
    auto a = OpenAndWait("window_testA");
    Settle();
    ASSERT_TRUE(LoadLevel("a", "map_a"));
    Settle();
    seen.push_back({});
    ASSERT_TRUE(LoadLevel("b", "map_b"));
    Settle();
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen* s : {&seen[0], &seen[2]}) {
        ASSERT_TRUE(s->window);
        EXPECT_TRUE(s->shown);
        EXPECT_FALSE(s->animating) << "shown at once";
        EXPECT_FALSE(s->fullScreen);
        EXPECT_TRUE(s->global);
        EXPECT_FALSE(s->onStack);
    }
    EXPECT_EQ(seen[0].current, a) << "the window under the loading screen stays current";
    EXPECT_TRUE(seen[0].decoration && !seen[0].bar) << "the first load";
    EXPECT_TRUE(!seen[2].decoration && seen[2].bar) << "a later load";
    EXPECT_EQ(seen[0].window, seen[2].window) << "made once";
    EXPECT_TRUE(core::IsLive(seen[0].window));
    EXPECT_FALSE(seen[0].window->actived()) << "hidden once the load completed";
    core::EventManager::RemoveEventListener(this);
}

// A load naming its own loading window after one with the default: the named window opens and the default one
// goes at once (kept); the named one goes with its load, and a name no window has falls back to the default.
TEST_F(StandardWindowsTest, ANamedLoadingWindowTakesOverFromTheDefaultOne) {
    ASSERT_TRUE(boot::AssetManager::LoadAsset("loadinginfo", "loadinginfo"));
    auto loading = core::Module::Create<global::Module_Loading>("module_loading");
    loading->Initialize();
    ASSERT_TRUE(LoadLevel("a", "map_a"));
    Settle();
    const auto fallback = loading->defaultWindow();
    ASSERT_TRUE(fallback);
    struct Seen {
        bool defaultShown = true, namedShown = false;
    };
    std::vector<Seen> seen;
    core::EventManager::AddEventListener("OnSceneLoadProgress",
                                         core::Handler::BindEvent<core::Event_>(this, "progress", [&](core::Event_&) {
                                             const auto named = Window::GetOpenedWindow("window_testB");
                                             seen.push_back({fallback->actived(), named && named->actived()});
                                         }));
    const auto load = [&](const std::string& name, const std::string& window) {
        seen.clear();
        WriteBundle("map_" + name, "<asset name=\"map_" + name + "\" kind=\"template\"><node name=\"map_" + name +
                                       "\"><node name=\"sceneRoot\"><node name=\"startPos\"/></node></node></asset>");
        level::Level::Load(name, "map_" + name, &core::LogicClassOf<level::Level>(), window,
                           std::make_shared<level::LevelInfo>());
        EXPECT_TRUE(Until([] { return !level::Level::loading; }));
        Settle();
    };
    load("c", "window_testB");
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.back().defaultShown) << "the default loading window is hidden";
    EXPECT_TRUE(seen.back().namedShown);
    EXPECT_TRUE(core::IsLive(fallback)) << "kept for the next load";
    EXPECT_FALSE(Window::GetOpenedWindow("window_testB")) << "destroyed with its load";

    load("d", "window_nosuchwindow");
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().defaultShown) << "the default stands in for a window that cannot be opened";
    EXPECT_FALSE(fallback->actived()) << "and goes with the load";
    core::EventManager::RemoveEventListener(this);
}

// A named load that starts as soon as a load with the default window ends (asked for while that one ran): the
// default window, still in its hide, goes at that start, kept, and not only once the named one has opened.
TEST_F(StandardWindowsTest, ANamedLoadRightAfterADefaultOneHidesTheDefaultWindowAtItsStart) {
    ASSERT_TRUE(boot::AssetManager::LoadAsset("loadinginfo", "loadinginfo"));
    auto loading = core::Module::Create<global::Module_Loading>("module_loading");
    loading->Initialize();
    ASSERT_TRUE(LoadLevel("a", "map_a"));
    Settle();
    const auto fallback = loading->defaultWindow();
    ASSERT_TRUE(fallback);
    // Heard after the module's own listener: the state the start leaves.
    std::vector<bool> shownAtStart;
    core::EventManager::AddEventListener("OnSceneLoadStart",
                                         core::Handler::BindEvent<core::Event_>(this, "start", [&](core::Event_&) {
                                             shownAtStart.push_back(fallback->actived());
                                         }));
    for (const char* name : {"h", "i"})
        WriteBundle(std::string("map_") + name,
                    std::string("<asset name=\"map_") + name + "\" kind=\"template\"><node name=\"map_" + name +
                        "\"><node name=\"sceneRoot\"><node name=\"startPos\"/></node></node></asset>");
    level::Level::Load("h", "map_h", &core::LogicClassOf<level::Level>(), "", std::make_shared<level::LevelInfo>());
    level::Level::Load("i", "map_i", &core::LogicClassOf<level::Level>(), "window_testB",
                       std::make_shared<level::LevelInfo>());
    EXPECT_TRUE(Until([] { return !level::Level::loading; }));
    Settle();
    ASSERT_EQ(shownAtStart.size(), 2u);
    EXPECT_TRUE(shownAtStart[0]) << "the default load shows the default window";
    EXPECT_FALSE(shownAtStart[1]) << "the named load's start hides it at once";
    EXPECT_TRUE(core::IsLive(fallback)) << "kept";
    core::EventManager::RemoveEventListener(this);
}

// The very first load naming its own window: the default one, made with the module, does not stay under it.
TEST_F(StandardWindowsTest, TheVeryFirstLoadMayNameItsOwnLoadingWindow) {
    ASSERT_TRUE(boot::AssetManager::LoadAsset("loadinginfo", "loadinginfo"));
    auto loading = core::Module::Create<global::Module_Loading>("module_loading");
    loading->Initialize();
    bool defaultShown = false, namedShown = false;
    core::EventManager::AddEventListener("OnSceneLoadProgress",
                                         core::Handler::BindEvent<core::Event_>(this, "progress", [&](core::Event_&) {
                                             const auto fallback = loading->defaultWindow();
                                             const auto named = Window::GetOpenedWindow("window_testB");
                                             defaultShown = fallback && fallback->actived();
                                             namedShown = named && named->actived();
                                         }));
    WriteBundle("map_first",
                "<asset name=\"map_first\" kind=\"template\"><node name=\"map_first\"><node "
                "name=\"sceneRoot\"><node name=\"startPos\"/></node></node></asset>");
    level::Level::Load("first", "map_first", &core::LogicClassOf<level::Level>(), "window_testB",
                       std::make_shared<level::LevelInfo>());
    EXPECT_TRUE(Until([] { return !level::Level::loading; }));
    Settle();
    EXPECT_TRUE(namedShown);
    EXPECT_FALSE(defaultShown) << "the default loading window is not shown under the named one";
    const auto fallback = loading->defaultWindow();
    EXPECT_FALSE(fallback && fallback->actived()) << "nor after the load";
    core::EventManager::RemoveEventListener(this);
}

TEST_F(StandardWindowsTest, TheMaskShowsForTheCameraShotsDuration) {
    // The image the mask asked for, by name (no level here has it: no texture).
    auto images = [](const std::shared_ptr<Window>& w) {
        auto image = w->gameObject()->Find("Image")->GetComponent<ui::UIDynamicImage>();
        return image ? std::vector<std::string>{image->image()} : std::vector<std::string>{};
    };
    auto a = OpenAndWait("window_testA");
    auto m = OpenAndWait<Window_UltimateMask>("window_ultimatemask");
    ASSERT_TRUE(m);
    Settle();
    EXPECT_FALSE(m->actived()) << "opening does not show it";
    EXPECT_FALSE(m->isFullScreen);
    EXPECT_FALSE(m->inputState());
    EXPECT_EQ(Window::current(), a);

    // Ignored: no image name, no duration.
    Send("OnCameraShotUIState", true, std::string(), 2.0f);
    Send("OnCameraShotUIState", true, std::string("mask"), 0.0f);
    EXPECT_FALSE(m->actived());
    EXPECT_TRUE(images(m).empty());

    // Two seconds: shown, then hidden by itself.
    Send("OnCameraShotUIState", true, std::string("mask_fire"), 2.0f);
    EXPECT_TRUE(m->actived());
    EXPECT_EQ(images(m), std::vector<std::string>{"mask_fire"});
    Frames(30);
    EXPECT_TRUE(m->actived());
    Frames(12);
    Settle();
    EXPECT_FALSE(m->actived());
    EXPECT_TRUE(a->actived());

    // The camera shot ends first.
    Send("OnCameraShotUIState", true, std::string("mask_fire"), 2.0f);
    Settle();
    Send("OnCameraShotState", true);
    EXPECT_TRUE(m->actived());
    Send("OnCameraShotState", false);
    Settle();
    EXPECT_FALSE(m->actived());
    EXPECT_EQ(m->m_hideDelay, -1.0f);
}

}  // namespace
}  // namespace windowtest
