// The load pipeline: events and progress in order, both forms, waiting requests, the preload step and what it
// releases of the previous level.
#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/Module.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/AssetRequest.h"
#include "engine/scene/GameObject.h"
#include "level/LevelFixture.h"

namespace leveltest {
namespace {

using level::Level;

// Progress values only, in order.
std::vector<float> Progress(const std::vector<std::string>& events) {
    // The prefix with its blank is 20 characters long, so "OnSceneLoadProgress 0.390000" yields
    // 0.39. The blank also keeps out an event recorded without a value, which would leave stof
    // nothing to parse.
    std::vector<float> out;
    for (const auto& e : events)
        if (e.starts_with("OnSceneLoadProgress ")) out.push_back(std::stof(e.substr(20)));
    return out;
}

TEST_F(LevelTest, ASynchronousLoadReportsOnlyThePreloadAndTheEnd) {
    WriteScene("map_a", kPlainRoot);
    WriteTemplate("prop_a");
    auto info = std::make_shared<level::LevelInfo>();
    info->ID = 4;
    info->preloadAssets = std::vector<std::string>{"prop_a"};
    Level::Load("a", "map_a", &core::LogicClassOf<Level>(), "", info);
    // No frame has run yet. The request itself sets the loading flag and creates the next level,
    // while current stays null until the load gets further.
    EXPECT_TRUE(Level::loading) << "the first step ran inside the request";
    EXPECT_EQ(Level::next->name, "a");
    EXPECT_EQ(Level::current, nullptr);
    ASSERT_TRUE(FinishLoad());

    ASSERT_TRUE(Level::current);
    EXPECT_EQ(Level::current->levelID(), 4);
    EXPECT_EQ(Level::next, nullptr);
    EXPECT_EQ(events.front(), "OnSceneLoadStart");
    EXPECT_EQ(events.back(), "OnSceneLoadComplete");
    const auto progress = Progress(events);
    ASSERT_GE(progress.size(), 3u);
    // The last two reports are left out because they are checked one by one below: 0.99, then 1.0.
    // The size check above guarantees that at least one report remains for this range.
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end() - 2, [](float p) { return p >= 0.39f && p <= 0.99f; }))
        << "no scene progress in the synchronous form";
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.99f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(Logged("Level [name:a, map:map_a] load started!"));
    EXPECT_TRUE(Logged("Level [name:a, map:map_a] created!"));
    EXPECT_EQ(engine_.scenes().activeScene().name(), "map_a");
    EXPECT_TRUE(Level::current->GetPreloadObject("prop_a", false));
}

TEST_F(LevelTest, AnAsynchronousLoadReportsSceneThenPreloadProgressInOrder) {
    WriteScene("map_a", kPlainRoot);
    WriteTemplate("prop_a");
    // Spreading each request over four frames makes the values between the steps visible; the
    // longer frame limit below allows for it.
    engine::AssetRequests::SetFramesPerRequest(4);
    auto info = std::make_shared<level::LevelInfo>();
    info->preloadAssets = std::vector<std::string>{"prop_a"};
    auto handle = Level::LoadAsync("a", "map_a", &core::LogicClassOf<Level>(), "", info);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->running());
    ASSERT_TRUE(FinishLoad(200));

    const auto progress = Progress(events);
    ASSERT_GE(progress.size(), 4u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress never goes back";
    // The scene takes the range below 0.39 and the preload the range from there to 0.99, so a
    // first report under 0.39 can only come from the scene step.
    EXPECT_LT(progress.front(), 0.39f) << "the scene's share comes first";
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.39f && p < 0.99f; }));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "map_a");
}

TEST_F(LevelTest, OnlyTheLastRequestMadeDuringALoadRunsAfterIt) {
    for (const char* map : {"map_a", "map_b", "map_c", "map_d"}) WriteScene(map, kPlainRoot);
    Level::Load("a", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    // There is one waiting place, not a queue: b is replaced by c and c by d, whichever form the
    // request uses. Each of the three logs that a load is running, and only d is started later.
    Level::Load("b", "map_b", &core::LogicClassOf<Level>(), "", nullptr);
    Level::LoadAsync("c", "map_c", &core::LogicClassOf<Level>(), "", nullptr);
    EXPECT_EQ(Level::LoadAsync("d", "map_d", &core::LogicClassOf<Level>(), "", nullptr), nullptr) << "kept pending";
    EXPECT_EQ(CountLogged("while in loading state"), 3);
    ASSERT_TRUE(FinishLoad());
    EXPECT_TRUE(Logged("Load pending level [d:map_d]"));
    // The pending message is there once the first wait ends. This second wait covers whatever
    // remains of d's load and returns at once if nothing is running.
    ASSERT_TRUE(FinishLoad(200));
    ASSERT_TRUE(Level::current);
    EXPECT_EQ(Level::current->name, "d");
    EXPECT_FALSE(Logged("[name:b, map:map_b] load started!"));
    EXPECT_FALSE(Logged("[name:c, map:map_c] load started!"));
}

TEST_F(LevelTest, APendingRequestForTheLevelJustLoadedIsDroppedUnlessItsMapDiffers) {
    WriteScene("map_a", kPlainRoot);
    Level::Load("a", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    // Same name and same map as the level being loaded, so the waiting request is thrown away when
    // that load ends and the pending place is left empty.
    Level::Load("a", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    ASSERT_TRUE(FinishLoad());
    EXPECT_FALSE(Logged("Load pending level"));
    EXPECT_FALSE(Level::m_pendingLoading);
    auto first = Level::current;

    // The filter applies to waiting requests only. Asked for while idle, a is loaded again
    // although it is already the current level, which is why the next request has to wait.
    Level::Load("a", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    // Maps are compared with their case, so MAP_A counts as a different map from map_a and the
    // waiting request is run.
    Level::Load("a", "MAP_A", &core::LogicClassOf<Level>(), "", nullptr);
    ASSERT_TRUE(FinishLoad());
    EXPECT_TRUE(Logged("Load pending level [a:MAP_A]"));
    ASSERT_TRUE(FinishLoad());
    EXPECT_EQ(Level::current->map, "MAP_A");
}

TEST_F(LevelTest, AClassThatIsNoLevelIsRefused) {
    Level::Load("x", "map_x", &core::LogicClassOf<core::LogicObject>(), "", nullptr);
    // The refusal comes before any state changes: no handle is returned and the loading flag stays
    // off, so a later request is not held back.
    EXPECT_EQ(Level::LoadAsync("x", "map_x", nullptr, "", nullptr), nullptr);
    EXPECT_TRUE(Logged("Invalid level type [LogicObject]"));
    EXPECT_TRUE(Logged("Invalid level type [null]"));
    EXPECT_FALSE(Level::loading);
}

TEST_F(LevelTest, AMissingSceneIsReportedAndTheLoadGoesOn) {
    auto lv = LoadNow("lost", "map_missing");
    ASSERT_TRUE(lv);
    EXPECT_TRUE(Logged(
        "Cuould not create environments, current level map is not loaded, will destroy latter! Level:[name:lost, map:map_missing]"));
    // The level becomes current even without its scene, so code that uses the current level has to
    // expect a null root.
    EXPECT_EQ(lv->root(), nullptr);
}

TEST_F(LevelTest, CompletionCallbacksRunOnceAtTheEndOfTheLoadInProgress) {
    WriteScene("map_a", kPlainRoot);
    std::vector<std::string> order;
    static int key = 0;
    core::EventManager::AddEventListener("OnSceneLoadComplete",
                                         core::Handler::Bind(&key, &key, [&] { order.push_back("complete"); }));
    Level::Load("a", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    // Added after Load because the list serves the load in progress. The callback runs before the
    // complete event, while the loading flag is still set; a request made from inside it would
    // therefore find a load running.
    Level::onLoadOperationComplete.push_back([&] {
        order.push_back("callback");
        EXPECT_TRUE(Level::loading);
    });
    ASSERT_TRUE(FinishLoad());
    // Added while idle, it does not run at once but waits for the end of the next load.
    Level::onLoadOperationComplete.push_back([&] { order.push_back("later"); });
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "complete"}));
    Level::Load("b", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    ASSERT_TRUE(FinishLoad());
    // The first callback does not show up a second time: the list is used up at the end of each
    // load. The listener, in contrast, hears both loads.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "complete", "later", "complete"}));
}

TEST_F(LevelTest, PreloadingReleasesWhatTheNextLevelDoesNotShare) {
    WriteScene("map_a", kPlainRoot);
    for (const char* name : {"keep", "drop", "fresh"}) WriteTemplate(name);
    auto first = std::make_shared<level::LevelInfo>();
    // Five entries give two loads: the second keep is a duplicate and the last two are blank. The
    // single reference to keep, checked below, shows that the duplicate takes no extra holding.
    first->preloadAssets = std::vector<std::string>{"keep", "drop", "keep", " ", ""};
    auto a = LoadNow("a", "map_a", false, first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->preloadAssets(), (std::vector<std::string>{"keep", "drop"}))
        << "one load per distinct name, none for blanks";
    EXPECT_EQ(boot::AssetManager::RefCountOf("keep"), 1);

    auto second = std::make_shared<level::LevelInfo>();
    second->preloadAssets = std::vector<std::string>{"fresh", "keep"};
    Level::Load("b", "map_a", &core::LogicClassOf<Level>(), "", second);
    for (int i = 0; i < 100 && Level::next && Level::current == a; ++i) Frames(1);
    ASSERT_TRUE(FinishLoad());
    // The test's own pointer keeps the object alive, so its list and its destroyed state can still
    // be read after the level has gone.
    EXPECT_EQ(a->preloadAssets(), std::vector<std::string>{}) << "emptied by its destruction";
    EXPECT_FALSE(*a);
    EXPECT_FALSE(boot::AssetManager::Loaded("drop"));
    // Both levels list keep. The new level takes its own holding and the old one gives up its own,
    // so the count ends at 1 and the bundle stays loaded, while drop, which only the old level
    // listed, is unloaded.
    EXPECT_EQ(boot::AssetManager::RefCountOf("keep"), 1) << "the new level's holding only";
    EXPECT_TRUE(Level::current->GetPreloadObject("fresh", false));
    EXPECT_TRUE(Logged("Level [a] destroyed!"));
}

TEST_F(LevelTest, ThePreviousLevelsListHoldsClearedEntriesDuringTheLoad) {
    WriteScene("map_a", kPlainRoot);
    for (const char* name : {"keep", "drop"}) WriteTemplate(name);
    auto first = std::make_shared<level::LevelInfo>();
    first->preloadAssets = std::vector<std::string>{"drop", "keep"};
    auto a = LoadNow("a", "map_a", false, first);
    auto second = std::make_shared<level::LevelInfo>();
    second->preloadAssets = std::vector<std::string>{"keep"};
    Level::Load("b", "map_a", &core::LogicClassOf<Level>(), "", second);
    std::vector<std::string> seen;
    for (int i = 0; i < 100 && Level::current == a; ++i) {
        // Copied before each frame, so the last copy shows the list just before the current level
        // changes. Reading it after the loop would be too late, since destruction empties the
        // list.
        seen = a->preloadAssets();
        Frames(1);
    }
    // An asset the next level does not share is blanked in its place, not erased, so keep stays at
    // index 1. Code that walks the list during a load must skip empty names.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "keep"}));
    ASSERT_TRUE(FinishLoad());
}

TEST_F(LevelTest, NothingToPreloadReleasesNothingBeforeThePreviousLevelGoes) {
    WriteScene("map_a", kPlainRoot);
    WriteTemplate("keep");
    auto first = std::make_shared<level::LevelInfo>();
    first->preloadAssets = std::vector<std::string>{"keep"};
    auto a = LoadNow("a", "map_a", false, first);
    // With no record there is nothing to preload, and the release of unshared assets does not take
    // place. The old level keeps its holding until it is destroyed itself, so keep is unloaded
    // only then.
    Level::Load("b", "map_a", &core::LogicClassOf<Level>(), "", nullptr);
    for (int i = 0; i < 100 && Level::current == a; ++i) {
        EXPECT_TRUE(boot::AssetManager::Loaded("keep"));
        Frames(1);
    }
    ASSERT_TRUE(FinishLoad());
    EXPECT_FALSE(boot::AssetManager::Loaded("keep"));
    EXPECT_TRUE(Progress(events).size() >= 2);
}

TEST_F(LevelTest, NpcEntriesExpandOnlyWithANumber) {
    WriteScene("map_a", kPlainRoot);
    // NPC 7 wears its record's model; NPC 0 has no record.
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>(
        "config_npcinfos", "NpcInfo",
        "<config name=\"config_npcinfos\"><item ID=\"7\" mode=\"npc_model_7\" /></config>")});
    auto info = std::make_shared<level::LevelInfo>();
    // Only _npc_7 has both a number and a record. The number 0 finds no record, and the other two
    // entries have no number, so these three stay as written. The expansion goes in at the entry's
    // own position, turning four entries into five with the order kept.
    info->preloadAssets = std::vector<std::string>{"_npc_0", "_npc_", "_npc_7", "_npc_x"};
    auto lv = LoadNow("a", "map_a", false, info);
    // NPC 7's entry becomes its model and the simple animator of its move set.
    EXPECT_EQ(lv->BuildPreloadAssets(),
              (std::vector<std::string>{"_npc_0", "_npc_", "npc_model_7", "animator_simple_0_0", "_npc_x"}));
}

// A level class with module handlers: one it may have, one with the wrong parameters.
class ProbeModule : public core::ModuleOf<ProbeModule> {};
// The handler's parameter type decides which module it hears. OnProbe names ProbeModule in its
// event type, while OnWrong takes the plain event, which names no module, and is reported when the
// level collects its handlers.
class Level_Probe : public Level {
public:
    int heard = 0;
    void OnProbe(core::ModuleEventOf<ProbeModule>&) { ++heard; }
    void OnWrong(core::Event_&) {}
    void CollectModuleHandlers(std::vector<ModuleHandler>& out) override {
        out.push_back({"OnProbe", core::Handler(this, &Level_Probe::OnProbe)});
        out.push_back({"OnWrong", core::Handler(this, &Level_Probe::OnWrong)});
        // Calling the base keeps whatever handlers it contributes; an override that leaves this
        // out would lose them.
        Level::CollectModuleHandlers(out);
    }
};

TEST_F(LevelTest, ModuleHandlersAreHeardWhileTheLevelLivesAndWrongOnesReported) {
    WriteScene("map_a", kPlainRoot);
    auto probe = LoadNow<Level_Probe>("probe", "map_a");
    ASSERT_TRUE(probe);
    EXPECT_TRUE(Logged(
        "Level::CollectModuleCallbacks: ModuleEventHandler has invalid parameters: [level: probe, method: OnWrong, paramCount: 1, paramType: Event_]"));
    // The module is created after the level has collected its handlers and is still heard, so the
    // listening is bound to the module's class and not to one instance.
    auto module = core::Module::Create<ProbeModule>("module_probe");
    module->Initialize();
    // The event name matches nothing in the handler list, yet OnProbe is called: every event of
    // the module reaches it.
    module->DispatchModuleEvent("EventAnything");
    EXPECT_EQ(probe->heard, 1);
    probe->Destroy();
    // Destroying the level ends its listening, so the count stays at 1 although the test still
    // holds the level.
    module->DispatchModuleEvent("EventAnything");
    EXPECT_EQ(probe->heard, 1);
    module->Destroy();
}

}  // namespace
}  // namespace leveltest

namespace leveltest {
namespace {

TEST_F(LevelTest, ALevelDestroyedInItsOwnLoadEndsTheLoadSoTheNextCanRun) {
    WriteScene("map_a", kPlainRoot);
    level::Level::Load("a", "map_a", &core::LogicClassOf<level::Level>(), "", nullptr);
    Frames(1);
    // After one frame the load is still under way and next holds the level. Destroying it must
    // also clear the loading flag, or each later request would only be put aside as pending.
    level::Level::next->Destroy();
    ASSERT_TRUE(FinishLoad());
    EXPECT_TRUE(Logged("Level [name:a, map:map_a] destroyed while loading, load stopped."));
    EXPECT_EQ(level::Level::next, nullptr);
    auto b = LoadNow("b", "map_a");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, "b");
}

}  // namespace
}  // namespace leveltest

namespace leveltest {
namespace {

TEST_F(LevelTest, ARecordWithoutScriptLoadsTheBaseLevelAndItsCameraOnlyOnceBuilt) {
    WriteScene("map_a", kPlainRoot);
    auto first = LoadNow("a", "map_a");
    ASSERT_TRUE(first->mainCamera());

    level::LevelInfo info;
    info.ID = 9;
    info.name = "plain";
    info.maps = std::vector<std::string>{"map_a"};
    // OnLoad fills in the default script, "level", and the valid maps; without it the request
    // would be refused for lack of a map.
    info.OnLoad();
    core::Game::RegisterTypes();  // the name registry, as the game's start fills it
    core::Game::LoadLevel(&info, false);
    ASSERT_TRUE(level::Level::next);
    EXPECT_EQ(level::Level::next->logicClass(), &core::LogicClassOf<level::Level>());
    // While a level is loading, the camera is asked of that level and not of the previous one,
    // although level a had a camera. Callers must therefore expect null during a load.
    EXPECT_EQ(level::Level::currentMainCamera(), nullptr) << "the loading level's camera, none before its environment";
    ASSERT_TRUE(FinishLoad());
    EXPECT_EQ(level::Level::currentLevel(), 9);
    EXPECT_EQ(level::Level::currentMainCamera(), level::Level::current->mainCamera());
    EXPECT_TRUE(level::Level::currentMainCamera());
}

}  // namespace
}  // namespace leveltest
