/*
 * Plays the client's start frame by frame against the local server and checks what a player would
 * meet: status lines, bar values, splash pages, the dialog and the entry into the game. SetUp
 * builds the scene, a test then sets replies, bundles and pages, and RunLaunch creates the
 * launcher if there is none and steps frames until it hands over. Meanwhile changes of the label
 * gather in lines, those of the bar in values, and fade-in events are counted in fadeIns. Replies
 * and stored versions must be in place before RunLaunch, because the launcher asks for them during
 * its frames.
 */
#include "boot/launch/Launcher.h"

#include <nlohmann/json.hpp>

#include <map>

#include "LaunchFixture.h"
#include "boot/config/ConfigText.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "engine/log/Console.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/UIManager.h"

using boot::Launcher;
using boot::Splash;
using boot::Updater;

namespace {

// Lines holding nothing or only a carriage return do not count: t0, t3 and t6 are each followed by
// two such lines, yet nine texts come out. Any other count, here 8 or 10, gives up the whole text
// for the built-in set instead of padding or cutting it, and so does a null pointer.
TEST(LaunchTexts, NineNonEmptyLinesOrTheBuiltInOnes) {
    std::string nine, eight, ten;
    for (int i = 0; i < 9; ++i) nine += "t" + std::to_string(i) + (i % 3 == 0 ? "\r\n\r\n\n" : "\n");
    for (int i = 0; i < 8; ++i) eight += "t\n";
    ten = eight + "t\nt\n";
    auto got = Launcher::ReadInternalTexts(&nine);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0], "t0");
    EXPECT_EQ(got[8], "t8");
    EXPECT_EQ(Launcher::ReadInternalTexts(&eight), Launcher::builtInTexts());
    EXPECT_EQ(Launcher::ReadInternalTexts(&ten), Launcher::builtInTexts());
    EXPECT_EQ(Launcher::ReadInternalTexts(nullptr), Launcher::builtInTexts());
}

// The start scene: "launch" holds "launcher", the status line, the bar and optionally "splash" with its pages.
class LaunchRun : public boottest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        ui->SetActive(false);  // the interface root wakes when the launch shows it
        ui->AddComponent<ui::UIManager>();
        core::EventManager::AddEventListener("OnUIFadeIn", fadeHandler);
        scene = engine::GameObject::Create("launch");
        infoLabel = engine::GameObject::CreateChild(scene, "info")->AddComponent<engine::Text>();
        auto barObject = engine::GameObject::CreateChild(scene, "progress");
        barObject->SetActive(false);
        bar = barObject->AddComponent<engine::Slider>();
        // The listener captures this and fires on each change of the bar, so a value that is set
        // again unchanged may leave no entry in values.
        bar->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        boottest::WriteManifest({});
        WriteUpdaterBundle();
        // The bundles written here are those of this client version, so the launch keeps them.
        engine::KeyValueStore::Shared().SetString("cache_version", Updater::currentVersion);
    }
    void TearDown() override {
        // The handler is a member bound to this fixture, so it has to leave the event manager
        // before the fixture is destroyed.
        core::EventManager::RemoveEventListener("OnUIFadeIn", fadeHandler);
        if (scene) engine::DestroyImmediate(scene);
        LaunchFixture::TearDown();
    }
    // A page whose animation ends after 0.2 s with its "OnComplete" event.
    std::shared_ptr<engine::GameObject> AddPage(const std::string& name, bool disabled = false) {
        // The parent is made with the first page only, so a test that adds no page runs a launch
        // without any splash object.
        if (!splash) splash = engine::GameObject::CreateChild(scene, "splash");
        auto page = engine::GameObject::CreateChild(splash, name);
        auto clip = std::make_shared<engine::AnimatorController>();
        clip->states.push_back({"show", 0, 0.2f, false});
        clip->events.push_back({"show", 0.2f, "OnComplete", "", 0, 0});
        page->AddComponent<engine::Image>();
        page->AddComponent<engine::Animator>()->SetController(clip);
        auto s = page->AddComponent<Splash>();
        s->waitNext = 0.1f;
        s->disabled = disabled;
        return page;
    }
    // The launcher must be a child of the scene, since it refuses to work on a root object. Its
    // texts are read as soon as the component is added, while the delays, label and bar are set
    // afterwards and still count because no frame has run yet.
    void MakeLauncher() {
        launcher = engine::GameObject::CreateChild(scene, "launcher")->AddComponent<Launcher>();
        launcher->delayStart = 0.1f;
        launcher->delayNext = 0.1f;
        launcher->info = infoLabel;
        launcher->progress = bar;
    }
    // Frames until the launcher has handed over.
    bool RunLaunch() {
        // A launcher the test has already made is kept, with the options the test changed on it.
        if (!launcher) MakeLauncher();
        return StepUntil([&] { return launcher->handedOver(); },
                         [&] {
                             Frame();
                             // The label is sampled once per frame and stored only when it differs
                             // from the last entry: "", A, A, B over four frames gives A, B. A
                             // text that is replaced within the same frame is never seen here.
                             if (infoLabel->text() != (lines.empty() ? "" : lines.back()))
                                 lines.push_back(infoLabel->text());
                         });
    }
    // Looks at the image's enabled flag and not at the page's active flag, because the pages are
    // all inactive once the splash is over. Needs at least one AddPage call and an existing page
    // name.
    bool Shown(const std::string& page) const {
        return splash->FindChild(page)->GetComponent<engine::Image>()->enabled();
    }

    std::shared_ptr<engine::GameObject> scene, splash;
    std::shared_ptr<engine::Text> infoLabel;
    std::shared_ptr<engine::Slider> bar;
    std::shared_ptr<Launcher> launcher;
    // Bound once as a member so that SetUp and TearDown pass the same handler to the event
    // manager.
    core::Handler fadeHandler = core::Handler::Bind(this, this, [this] { ++fadeIns; });
    std::vector<std::string> lines;
    std::vector<float> values;
    int fadeIns = 0;
};

TEST_F(LaunchRun, TextsComeFromTheResourceAsTextRecordZero) {
    engine::Resources::SetRoot(dir / "resources");
    // Ten line ends but nine texts: the blank line after "c" is dropped, and so is the carriage
    // return after "a". The file has to exist before MakeLauncher, because the texts are checked
    // without a single frame.
    boottest::WriteFile(dir / "resources" / "internal_texts.txt", "a\r\nb\nc\n\nd\ne\nf\ng\nh\ni\n");
    MakeLauncher();
    ASSERT_TRUE(launcher->texts());
    EXPECT_EQ(launcher->texts()->ID, 0);
    EXPECT_EQ(launcher->text(0), "a");
    EXPECT_EQ(launcher->text(8), "i");
    // An index past the last text gives an empty string, not an error.
    EXPECT_EQ(launcher->text(9), "");
}

TEST_F(LaunchRun, ARootObjectCannotLaunch) {
    engine::LogCapture log;
    auto lonely = engine::GameObject::Create("launcher");
    lonely->AddComponent<Launcher>();
    // After one frame the component has removed itself, while its object stays and is left for the
    // test to destroy.
    eng.Tick(0.05f);
    EXPECT_TRUE(log.Contains("may not be a root object"));
    EXPECT_EQ(lonely->GetComponent<Launcher>(), nullptr);
    engine::DestroyImmediate(lonely);
}

TEST_F(LaunchRun, UnreachableServerLoadsTheReducedSetShowsTheMessageAndQuitsOnConfirm) {
    server.Serve("/res/update_info", 500, "down");
    // The dialog picks its texts by position in record 30, counted from 0: entry 3 labels the
    // button because the check did not pass, and entry 8, "no server", becomes the message.
    WriteTextTable({{30, "t0;t1;t2;t3;t4 {0} {1};t5;t6;t7;no server;closed"}});
    ASSERT_TRUE(RunLaunch());
    EXPECT_FALSE(Updater::passed);
    EXPECT_EQ(server.RequestCount("/beta/version"), 0u) << "no version check";
    // The reduced set is two bundles after the manifest: the bar moves over two steps below 0.7, then the table.
    ASSERT_EQ(values.size(), 3u) << ::testing::PrintToString(values);
    // Three steps share the range up to 0.7, so the bar shows about 0.233 and 0.467. The 0.85
    // after them is the halfway point between 0.7 and 1.
    EXPECT_NEAR(values[0], 1.0f / 3 * 0.7f, 1e-6f);
    EXPECT_NEAR(values[1], 2.0f / 3 * 0.7f, 1e-6f);
    EXPECT_NEAR(values[2], 0.85f, 1e-6f);
    EXPECT_EQ(Updater::serverStatus.message, "no server");

    ASSERT_EQ(ui->childCount(), 1);
    auto dialog = ui->GetChild(0);
    EXPECT_EQ(dialog->Find("panel/message/inner/content/text")->GetComponent<engine::Text>()->text(), "no server");
    EXPECT_EQ(dialog->Find("panel/message/inner/ok/label")->GetComponent<engine::Text>()->text(), "t3");
    EXPECT_TRUE(dialog->Find("panel/message")->activeSelf());
    EXPECT_FALSE(dialog->Find("panel/update")->activeSelf());
    // Confirming quits the application only because the status check failed; after a passed check
    // the same button enters the game.
    dialog->Find("panel/message/inner/ok")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(engine::Platform::quitRequested());
    // Built-in text 8 is the line that a successful launch ends with, so its absence shows that
    // the entry step was not reached.
    EXPECT_NE(lines.back(), Launcher::builtInTexts()[8]) << "the game is not entered";
}

TEST_F(LaunchRun, OpenServerRunsEveryStepAndEnters) {
    nlohmann::json data = {{"status", 0}, {"white", false}};
    server.Serve("/res/update_info", 200, nlohmann::json{{"code", 0}, {"data", data}}.dump());
    // A single version equal to the client's own means that nothing newer exists, so no dialog
    // stops the launch.
    server.Serve("/beta/version", 200, "1.2.13.514");
    WriteTextTable({{30, "t0;t1;t2;t3;t4;t5;t6;t7;t8;t9"}});
    ASSERT_TRUE(RunLaunch());
    EXPECT_TRUE(Updater::passed);
    EXPECT_TRUE(core::Game::started);
    const auto& t = Launcher::builtInTexts();
    // Each step's line stands for at least a frame up to the bundles; the last two may share one.
    const std::vector<std::string> expected = {t[0], t[1], t[2], t[3], t[4], t[6]};
    // Six lines have a fixed order and the closing one must follow, which makes at least seven.
    // The exact count stays open because text 7 may be replaced before the frame's sample is
    // taken.
    ASSERT_GE(lines.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expected);
    EXPECT_EQ(lines.back(), t[8]);
    ASSERT_EQ(values.size(), 5u) << "four bundles after the manifest, the table";
    for (size_t i = 0; i + 1 < values.size(); ++i) EXPECT_LT(values[i], 0.7f) << i;
    EXPECT_NEAR(values.back(), 0.85f, 1e-6f);
    EXPECT_EQ(fadeIns, 1) << "without a splash the interface is shown once";
}

TEST_F(LaunchRun, VersionUpdateOffStillPurgesAnOutdatedCache) {
    const std::string downloads = boot::AssetManager::downloadAssetPath();
    std::filesystem::create_directories(std::filesystem::path(downloads) / "stale");
    // Overwrites the matching version that SetUp stored, so that the downloads count as those of
    // another client version.
    engine::KeyValueStore::Shared().SetString("cache_version", "1.0.0.1");
    MakeLauncher();
    // Set before the first frame, while the launcher has not yet decided which steps to run.
    launcher->enableVersionUpdate = false;
    server.Serve("/res/update_info", 200, R"({"code":0,"data":{"status":0}})");
    ASSERT_TRUE(RunLaunch());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(downloads) / "stale"));
    EXPECT_EQ(engine::KeyValueStore::Shared().GetString("cache_version"), Updater::currentVersion);
    EXPECT_EQ(server.RequestCount("/beta/version"), 0u);
}

TEST_F(LaunchRun, SplashStopsAtTheFirstMissingNumberAndSkipsDisabledPages) {
    server.Serve("/res/update_info", 200, R"({"code":0,"data":{"status":0}})");
    struct Case {
        std::vector<std::pair<std::string, bool>> pages;  // name, disabled
        std::map<std::string, bool> shown;
    } cases[] = {
        {{{"0", false}, {"1", false}, {"3", false}}, {{"0", true}, {"1", true}, {"3", false}}},
        {{{"0", false}, {"1", true}, {"2", false}}, {{"0", true}, {"1", false}, {"2", true}}},
    };
    // In the first case number 2 is missing, so page 3 is never reached. In the second, page 1
    // exists but is disabled, so the splash passes over it and goes on to page 2.
    for (const auto& c : cases) {
        // Both pointers are cleared so that AddPage and RunLaunch build new objects; the old ones
        // are then found by name. In the first round there are none to destroy.
        launcher = nullptr;
        splash = nullptr;
        if (auto old = scene->FindChild("launcher")) engine::DestroyImmediate(old);
        if (auto old = scene->FindChild("splash")) engine::DestroyImmediate(old);
        for (const auto& [name, disabled] : c.pages) AddPage(name, disabled);
        // A fresh interface root: its fade-in comes once, when it first wakes.
        engine::DestroyImmediate(ui);
        ui = engine::GameObject::Create("ui");
        ui->SetActive(false);
        ui->AddComponent<ui::UIManager>();
        // The running root still refers to the destroyed object until this assignment.
        core::Root::Running().ui = ui;
        fadeIns = 0;
        ASSERT_TRUE(RunLaunch());
        for (const auto& [name, shown] : c.shown) EXPECT_EQ(Shown(name), shown) << name;
        // Pages that were never shown must end inactive as well, not just those that played.
        for (const auto& [name, disabled] : c.pages) EXPECT_FALSE(splash->FindChild(name)->activeSelf()) << name;
        EXPECT_TRUE(launcher->splashEnded());
        EXPECT_EQ(fadeIns, 1);
    }
}

}  // namespace
