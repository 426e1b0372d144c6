/*
 * Runs the client for window tests with time advancing only when a test ticks the engine.
 * WindowTest installs the game, registers window classes by name, packs the bundles into a
 * temporary download folder and builds the interface root before each test body. Windows open
 * through callbacks, so the helpers tick frames until a result arrives or a time limit passes. The
 * tracing windows write their hooks to one shared Trace, while module events go to a list in each
 * window, so tests can compare exact sequences.
 */
#pragma once
// The composed client with an interface root (UI root, event system and its input module, the application root
// under which windows hang) and the window bundles of data/ in the asset registry's download folder: the
// framework's own windows and the small test windows of data/samples/windows, which record their hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "StepUntil.h"
#include "boot/assets/AssetManager.h"
#include "core/CoreHost.h"
#include "core/Game.h"
#include "core/Module.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/log/Console.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempDir.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Composition.h"
#include "game/StandIns.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "ui/UIManager.h"
#include "ui/window/Window.h"

namespace windowtest {

namespace fs = std::filesystem;

// What the test windows did, in order ("A.OnOpen", "B.OnWillBecameVisible(0,1)", ...).
inline std::vector<std::string>& Trace() {
    // One list for the whole process: it outlives each fixture, so SetUp has to clear it or a test
    // would see the hooks of the one before.
    static std::vector<std::string> t;
    return t;
}
inline std::string B(bool v) { return v ? "1" : "0"; }

// The text of a file of the sample data bundle (data/bundles/data), empty when it cannot be read.
inline std::string ReadData(const std::string& file) {
    std::ifstream in(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/data" / file);
    std::stringstream s;
    // A file that failed to open supplies no characters, so the stream stays empty and so does the
    // result.
    s << in.rdbuf();
    return s.str();
}

// The two modules add nothing of their own; their distinct types are what selects between the _ME
// overloads of a window that listens to both.
class Module_Test : public core::ModuleOf<Module_Test> {};
class Module_Other : public core::ModuleOf<Module_Other> {};

// Records every hook under its short name.
class TraceWindow : public ui::Window {
public:
    // Set by each derived OnOpen before it calls the base hook. A hook logged before that would
    // appear with nothing in front of the dot.
    std::string tag;

protected:
    void OnOpen() override { Log("OnOpen"); }
    void OnWillBecameVisible(bool oldState, bool forward, const ui::WindowArgs&) override {
        Log("OnWillBecameVisible(" + B(oldState) + "," + B(forward) + ")");
    }
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs&) override {
        Log("OnBecameVisible(" + B(oldState) + "," + B(forward) + ")");
    }
    void OnShow() override { Log("OnShow"); }
    void OnHide(bool forward) override { Log("OnHide(" + B(forward) + ")"); }
    void OnClose() override { Log("OnClose"); }
    void Log(const std::string& what) { Trace().push_back(tag + "." + what); }
};

class Window_TestA : public TraceWindow {
public:
    std::shared_ptr<engine::Text> title;
    std::shared_ptr<engine::Button> ok;
    std::vector<std::shared_ptr<engine::Image>> stars;
    std::vector<std::shared_ptr<engine::Image>> starList;
    std::vector<std::string> events;

    void Widgets(ui::WidgetBinder& b) override {
        b(title, "title");
        b(ok, "buttons/ok_btn");
        b.Array(stars, {"stars/s0", "stars/none", "stars/s1"});
        b.List(starList, {"stars"}, true);
    }
    // The event is recorded before the throw, so a test can send "Throw" to make a handler fail
    // and still see that the event arrived.
    void _ME(core::ModuleEventOf<Module_Test>& e) {
        events.push_back(e.moduleEvent);
        if (e.moduleEvent == "Throw") throw std::runtime_error("handler failed");
    }
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_TestA, Module_Test)}; }
    // Empties the window's own record as well as the base state, so a window reused from the pool
    // does not start with events of its earlier use.
    void PoolReset() override {
        events.clear();
        TraceWindow::PoolReset();
    }

protected:
    void OnOpen() override {
        tag = "A";
        TraceWindow::OnOpen();
    }
};

// Derives from A and declares no handler of its own: it gets no module events.
class Window_TestB : public Window_TestA {
protected:
    // Calls TraceWindow::OnOpen directly: going through Window_TestA would set the tag back to "A"
    // and log B's hooks under the wrong name.
    void OnOpen() override {
        tag = "B";
        TraceWindow::OnOpen();
    }
};

class Window_TestC : public TraceWindow {
public:
    std::vector<std::string> events;
    // The prefix keeps the source visible in the shared list: an event "X" is stored as "other:X"
    // from one module and "test:X" from the other.
    void _ME(core::ModuleEventOf<Module_Other>& e) { events.push_back("other:" + e.moduleEvent); }
    void _ME(core::ModuleEventOf<Module_Test>& e) { events.push_back("test:" + e.moduleEvent); }
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(Window_TestC, Module_Other), UI_ME(Window_TestC, Module_Test)};
    }
    void PoolReset() override {
        events.clear();
        TraceWindow::PoolReset();
    }

protected:
    void OnOpen() override {
        tag = "C";
        TraceWindow::OnOpen();
    }
};

class Window_TestOverlay : public TraceWindow {
protected:
    // The one test window here that clears isFullScreen; the others keep the value from their
    // base.
    void OnOpen() override {
        tag = "O";
        isFullScreen = false;
        TraceWindow::OnOpen();
    }
};

// Contains no animation code; the class only supplies the tag, and the animator the tests drive
// comes with the window's bundle.
class Window_TestAnim : public TraceWindow {
protected:
    void OnOpen() override {
        tag = "N";
        TraceWindow::OnOpen();
    }
};

// Declared ahead because the page names the window type and the window takes the page as a
// template argument. The body of Recover has to wait until both classes are complete.
class Window_TestRecover;
struct RecoverPage : ui::IRecover<Window_TestRecover> {
    int page = 0;
    void Recover(const std::shared_ptr<Window_TestRecover>& w) override;
};
class Window_TestRecover : public ui::WindowOf<RecoverPage, Window_TestRecover> {
public:
    int page = 0;
    // Counts the recoveries. Page 0 is also the default, so the page number alone could not tell a
    // recovered page 0 from no recovery at all.
    int recovered = 0;
    void PoolReset() override {
        page = recovered = 0;
        WindowOf::PoolReset();
    }
};
inline void RecoverPage::Recover(const std::shared_ptr<Window_TestRecover>& w) {
    // A null window is ignored. Otherwise a saved page 3 gives the window page 3 and raises its
    // count by one.
    if (!w) return;
    w->page = page;
    ++w->recovered;
}

// Each entry serves both as a folder under the samples and as the bundle name. They are lower
// case, while the window classes are registered with capitals, as in window_testA.
inline const char* const kTestBundles[] = {"window_testa",       "window_testb",    "window_testc",
                                           "window_testoverlay", "window_testanim", "window_testrecover"};
inline const char* const kDataBundles[] = {"window_alert",  "window_defaultloading", "window_ultimatemask",
                                           "loadinginfo",   "window_settings",       "window_system",
                                           "window_combat", "window_settlement",     "window_pvp"};

class WindowTest : public ::testing::Test {
protected:
    // The order matters: types and bundles must be in place before a test opens a window by name,
    // and the interface root must be wired before the first frame.
    void SetUp() override {
        Trace().clear();
        game::RegisterAll();
        game::Install(eng);
        // Keeps the text and drops the severity, so Logged can find a message but not tell an
        // error from a notice.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { lines.push_back(line); });
        ui::RegisterWindow<Window_TestA>("window_testA");
        ui::RegisterWindow<Window_TestB>("window_testB");
        ui::RegisterWindow<Window_TestC>("window_testC");
        ui::RegisterWindow<Window_TestOverlay>("window_testOverlay");
        ui::RegisterWindow<Window_TestAnim>("window_testAnim");
        ui::RegisterWindow<Window_TestRecover>("window_testRecover");
        core::Game::RegisterTypes();

        boot::AssetManager::Initialize();
        // Must be the same folder that Download and WriteBundle write to, otherwise the registry
        // would not find the bundles.
        boot::AssetManager::downloadAssetPath(downloads.path().string());
        boot::AssetManager::SetManifest(std::make_shared<engine::ManifestAsset>("manifest"));
        for (const char* b : kTestBundles) Download(fs::path(GAME_SOURCE_DIR) / "data/samples/windows" / b, b);
        for (const char* b : kDataBundles) Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);

        host = core::CoreHost::CreateInScene();
        uiRoot = engine::GameObject::Create("ui");
        // Keeps the interface root through scene changes, so a test that loads a level still has
        // its event system and UI manager.
        engine::DontDestroyOnLoad(uiRoot);
        auto events = engine::GameObject::CreateChild(uiRoot, "EventSystem");
        eventSystem = events->AddComponent<engine::EventSystem>();
        input = events->AddComponent<engine::PointerInputModule>();
        uiManager = uiRoot->AddComponent<ui::UIManager>();
        uiManager->eventSystem = eventSystem;
        host->root().ui = uiRoot;
        // Ticked only after the event system and the UI root are assigned, so the first frame
        // already sees them.
        Frames(1);
    }
    // While the engine that ran the windows is still there.
    void TearDown() override { game::ResetAll(); }

    // A packed bundle written in place (scenes of the levels).
    void WriteBundle(const std::string& name, const std::string& assets) {
        // Both strings go in unescaped, so the name must be fit for an attribute and the assets
        // must be well-formed markup.
        const std::string xml = "<bundle name=\"" + name + "\" format=\"1\">" + assets + "</bundle>";
        // A failed ASSERT leaves only this helper, so the calling function goes on after it.
        ASSERT_TRUE(engine::WriteFileAtomic(downloads.path() / boot::AssetManager::FileNameOf(name),
                                            std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size())));
    }
    // Loads a base level on a scene of one root with a main camera and a start point, waiting for its end.
    std::shared_ptr<level::Level> LoadLevel(const std::string& name, const std::string& map,
                                            std::vector<std::string> preload = {}) {
        // The bundle, its template asset and the root node all carry the map's name, the same name
        // handed to Level::Load below.
        WriteBundle(
            map,
            "<asset name=\"" + map + "\" kind=\"template\"><node name=\"" + map +
                "\"><node name=\"sceneRoot\"><node name=\"cameras\"><node name=\"cam\" tag=\"MainCamera\"><component "
                "type=\"Camera\"/></node></node><node name=\"startPos\"/></node></node></asset>");
        auto info = std::make_shared<level::LevelInfo>();
        // With no names given, the list that LevelInfo starts with stays untouched instead of
        // being replaced by an empty one.
        if (!preload.empty()) info->preloadAssets = std::move(preload);
        level::Level::Load(name, map, &core::LogicClassOf<level::Level>(), "", info);
        // A timeout is recorded as a failure but does not stop the function, which then returns
        // whatever level is current, so callers check the result.
        EXPECT_TRUE(Until([] { return !level::Level::loading; }));
        return level::Level::current;
    }
    void Download(const fs::path& folder, const std::string& name) {
        auto packed = engine::AssetBundle::Pack(folder);
        // Checked before the contents are used, as packing can fail; the message names the folder.
        ASSERT_TRUE(packed) << folder;
        ASSERT_TRUE(
            engine::WriteFileAtomic(downloads.path() / boot::AssetManager::FileNameOf(name),
                                    std::span(reinterpret_cast<const uint8_t*>(packed->data()), packed->size())));
    }

    void Frames(int n, float dt = 0.05f) {
        // With the default step of 0.05 s, 20 frames make one second of engine time.
        for (int i = 0; i < n; ++i) eng.Tick(dt);
    }
    // Steps frames until the condition holds (bounded by wall-clock time).
    template <class Done>
    bool Until(Done&& done) {
        // The ten seconds are real time, while each step adds 0.05 s of engine time, so a fast run
        // may simulate far more than ten seconds before giving up.
        return StepUntil(
            done, [this] { Frames(1); }, std::chrono::seconds(10));
    }
    // Opens by name and steps until the window is made; null when the opening failed.
    template <class T = ui::Window>
    std::shared_ptr<T> OpenAndWait(const std::string& name, float speed = 1.0f) {
        // Kept apart from got because the callback may deliver null: waiting for a non-null window
        // would then run to the time limit instead of ending at once.
        bool done = false;
        std::shared_ptr<ui::Window> got;
        ui::Window::ShowAsync(name, speed, [&](const std::shared_ptr<ui::Window>& w) {
            done = true;
            got = w;
        });
        EXPECT_TRUE(Until([&] { return done; })) << name;
        // Also null when the window opened but is of another class than T.
        return std::dynamic_pointer_cast<T>(got);
    }
    // Lets every running fade end.
    void Settle() {
        Until([] {
            for (const auto& w : ui::Window::windows())
                if (w->animating()) return false;
            return true;
        });
        // Three more ticks, 0.15 s of engine time, for whatever the ends of the animations set
        // off.
        Frames(3);
    }
    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(lines, part); }
    // The top of the stack comes first: opening A and then C over it gives C, A.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (const auto& e : ui::Window::GetWindowStack()) names.push_back(e->windowName);
        return names;
    }
    static std::shared_ptr<Module_Test> TestModule() {
        // Reuses the living instance, so windows and test code talk to the same module and
        // Initialize runs only on one made here.
        if (auto m = Module_Test::instance()) return m;
        auto m = core::Module::Create<Module_Test>("module_test");
        m->Initialize();
        return m;
    }
    static std::shared_ptr<Module_Other> OtherModule() {
        if (auto m = Module_Other::instance()) return m;
        auto m = core::Module::Create<Module_Other>("module_other");
        m->Initialize();
        return m;
    }

    // Declared first and so destroyed last, after the pointers below have let go of their scene
    // objects.
    engine::Engine eng;
    // Belongs to one fixture object, so each test packs its bundles into a folder of its own.
    enginetest::TempDir downloads;
    std::vector<std::string> lines;  // the game log
    std::shared_ptr<core::CoreHost> host;
    std::shared_ptr<engine::GameObject> uiRoot;
    std::shared_ptr<engine::EventSystem> eventSystem;
    std::shared_ptr<engine::PointerInputModule> input;
    std::shared_ptr<ui::UIManager> uiManager;
};

}  // namespace windowtest
