// The level's scene environment: the root and its fixed nodes, cameras, the start point, preloaded objects, the
// effect pool, assets loaded on demand, and the scene root's component.
#include "boot/GeneralConfigInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelBehavior.h"
#include "level/LevelFixture.h"

namespace leveltest {
namespace {

using level::Level;

// Writes small scenes and templates as text, loads them through the LevelTest fixture and checks
// the environment the level builds from them. Most tests follow one path: write the assets, call
// LoadNow, then look at the level's nodes, cameras, edges, preloaded objects or pool. Several
// calls go through static Level functions, which reach the level just loaded, so the load must
// come first. Where a scene lacks something, the tests check both the default that is put in and
// the message that is logged. The later tests destroy levels or their roots in the middle of work
// and count the asset references left.
const std::string kCamera = "<component type=\"Camera\"/>";

TEST_F(LevelTest, TheRootIsTheNamedOneAndMissingNodesAreMade) {
    // substr(23) cuts off the opening tag of kPlainRoot, so that its children follow the SCENEROOT
    // tag written here. If that opening tag changes in length, the number must change with it.
    WriteScene("map_two", "<node name=\"first\"/><node name=\"SCENEROOT\">" + kPlainRoot.substr(23));
    auto lv = LoadNow("two", "map_two");
    ASSERT_TRUE(lv && lv->root());
    // Whatever the case or name it was found by, the root is called levelRoot afterwards.
    EXPECT_EQ(lv->root()->name(), "levelRoot");
    EXPECT_EQ(engine_.scenes().activeScene().roots()[1], lv->root()) << "the second root, named in another case";
    EXPECT_EQ(CountLogged("Level can only have one root object, Level: [name:two, map:map_two]"), 1);
    for (const char* node : {"pool", "lights", "cameras", "startPos", "effects", "audios", "objects", "__null"})
        EXPECT_TRUE(lv->root()->FindChild(node)) << node;
    EXPECT_TRUE(lv->GetPreloadObject("__null", true)) << "clones of the empty node serve callers without an asset";

    // With no node at all the level makes its own root, which has no start point either, hence the
    // two messages below.
    WriteScene("map_empty", "");
    auto empty = LoadNow("empty", "map_empty");
    ASSERT_TRUE(empty->root());
    EXPECT_EQ(empty->root()->name(), "levelRoot");
    EXPECT_TRUE(
        Logged("Could not find any root object in current level, create default. Level: [name:empty, map:map_empty]"));
    EXPECT_TRUE(Logged("Could not find a valid startPos, use default. Level: [name:empty, map:map_empty]"));
}

TEST_F(LevelTest, CamerasTheFirstMainOneWinsAndNoneGivesADefault) {
    WriteScene(
        "map_cams",
        "<node name=\"levelRoot\"><node name=\"cameras\">"
        "<node name=\"one\" tag=\"MainCamera\"><transform p=\"1 2 3\" r=\"10 20 0\" s=\"1 1 1\"/>" +
            kCamera +
            "</node>"
            "<node name=\"two\" tag=\"MainCamera\">" +
            kCamera +
            "</node></node>"
            "<node name=\"lights\"><node name=\"spot\"><component type=\"Light\"><f n=\"type\">0</f></component></node>"
            "<node name=\"sun\"><component type=\"Light\"><f n=\"type\">1</f></component></node></node>"
            "<node name=\"startPos\"/></node>");
    auto lv = LoadNow("cams", "map_cams");
    ASSERT_TRUE(lv->mainCamera());
    EXPECT_EQ(lv->mainCamera()->gameObject()->name(), "one");
    // The camera that lost keeps its place in the list but loses the tag, so a search by tag finds
    // one main camera.
    EXPECT_EQ(lv->root()->Find("cameras/two")->tag(), "Untagged");
    EXPECT_EQ(lv->cameras().size(), 2u);
    // The spot light comes first in the scene, so the light is chosen by its type and not by its
    // position.
    EXPECT_EQ(lv->directionalLight()->gameObject()->name(), "sun");
    EXPECT_EQ(Level::currentMainCamera(), lv->mainCamera());

    // The culling mask loses the UI and invisible layers; a reset puts back the captured state.
    EXPECT_EQ(lv->mainCamera()->cullingMask & ((1 << 5) | (1 << 21)), 0);
    auto t = lv->mainCamera()->gameObject()->transform();
    t->SetPosition({9, 9, 9});
    // Setting every bit also puts the two removed layers back, so the reset has real work to do.
    lv->mainCamera()->cullingMask = -1;
    lv->mainCamera()->fieldOfView = 90;
    lv->ResetMainCamera();
    EXPECT_EQ(t->position(), (engine::Vector3{1, 2, 3}));
    // All 32 bits less bit 5 (0x20) and bit 21 (0x200000) give 0xFFDFFFDF: the captured state
    // already had the two layers removed.
    EXPECT_EQ(lv->mainCamera()->cullingMask, static_cast<int32_t>(0xFFDFFFDFu));
    EXPECT_FLOAT_EQ(lv->mainCamera()->fieldOfView, 60.0f);
    EXPECT_TRUE(Logged("Main camera state reset. Level: [-1:cams]"));

    // This scene has a start point but no camera, so the default camera is the only thing to be
    // made up for here.
    WriteScene("map_nocam", "<node name=\"levelRoot\"><node name=\"startPos\"/></node>");
    auto bare = LoadNow("bare", "map_nocam");
    ASSERT_TRUE(bare->mainCamera());
    auto main = bare->mainCamera()->gameObject();
    EXPECT_EQ(main->name(), "main");
    EXPECT_EQ(main->tag(), "MainCamera");
    EXPECT_EQ(main->transform()->localPosition(), (engine::Vector3{0, 0, -5}));
    EXPECT_TRUE(bare->cameras().empty()) << "the default camera is not listed";
    EXPECT_TRUE(Logged(
        "Could not find any camera attached to current level, use default camera. Level: [name:bare, map:map_nocam]"));
}

TEST_F(LevelTest, AStartPointOffTheOriginMovesTheSceneOntoIt) {
    // The start point stands at (1, 0, 0) + (2, 0, 3) = (3, 0, 3) in the world, which the log
    // calls invalid; after the load it is at the origin.
    WriteScene("map_off",
               "<node name=\"levelRoot\"><transform p=\"1 0 0\" r=\"0 0 0\" s=\"1 1 1\"/>"
               "<node name=\"startPos\"><transform p=\"2 0 3\" r=\"0 0 0\" s=\"1 1 1\"/></node></node>");
    auto lv = LoadNow("off", "map_off");
    EXPECT_TRUE(Logged("Level [-1:off] has invalid startPos"));
    EXPECT_EQ(lv->startPos()->transform()->position(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(lv->edge(), (engine::Vector3{1, 0, 0.5f})) << "the edge component the start point got";
    lv->SetEdge(-4, 4);
    // SetEdge changes the first two values and leaves the third, 0.5, as it was.
    EXPECT_EQ(lv->edge(), (engine::Vector3{-4, 4, 0.5f}));
    EXPECT_EQ(lv->zEdge(), (engine::Vector2{0, 0}));
}

TEST_F(LevelTest, WithoutAnEdgeComponentTheEdgesAreTheDefaults) {
    // The hook has to go before the load, because the start point gets its edge component while
    // the level is built.
    level::LevelHooks::attachEdge.Reset();
    WriteScene("map_a", kPlainRoot);
    auto lv = LoadNow("a", "map_a");
    EXPECT_EQ(lv->edge(), (engine::Vector3{1, 0, 0}));
    EXPECT_EQ(lv->zEdge(), (engine::Vector2{0, 0}));
    // There is no component to hold the new value, so the call changes nothing and the defaults
    // are still reported.
    lv->SetLeftEdge(3);
    EXPECT_EQ(lv->edge(), (engine::Vector3{1, 0, 0}));
}

TEST_F(LevelTest, PreloadedObjectsAreFoundByTheirLowerCaseNameAndEffectsArePooled) {
    WriteScene("map_a", kPlainRoot);
    WriteTemplate("effect_spark", "<node name=\"glow\"/>");
    auto info = std::make_shared<level::LevelInfo>();
    info->preloadAssets = std::vector<std::string>{"effect_spark"};
    auto lv = LoadNow("a", "map_a", false, info);
    // The lookup doesn't lower the case of the name it is given; the caller must pass it in lower
    // case.
    EXPECT_EQ(lv->GetPreloadObject("Effect_Spark", true), nullptr);
    auto copy = lv->GetPreloadObject("effect_spark", true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "effect_spark");
    EXPECT_TRUE(copy->FindChild("glow"));

    // The pool copies made while loading are handed out first, then clones.
    const int copies = lv->effectPool().size();
    ASSERT_GT(copies, 0);
    auto pooled = lv->GetPreloadObjectFromPool("effect_spark");
    ASSERT_TRUE(pooled);
    EXPECT_EQ(pooled->name(), "effect_spark__");
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_EQ(lv->effectPool().size(), static_cast<size_t>(copies - 1));

    // Returned effects keep or gain the pool ending and are handed out again.
    Level::BackEffectStatic(pooled);
    EXPECT_EQ(pooled->name(), "effect_spark__");
    // This copy was a clone that never came from the pool. Giving it back renames it, moves it
    // below the pool node and makes the pool one larger than it was after the load.
    Level::BackEffectStatic(copy);
    EXPECT_EQ(copy->name(), "effect_spark__");
    EXPECT_EQ(copy->parent(), lv->pool());
    EXPECT_EQ(lv->effectPool().size(), static_cast<size_t>(copies + 1));
    // The loop runs copies + 1 times and so takes out exactly what the pool holds; the next
    // request finds it empty.
    for (int i = 0; i <= copies; ++i) EXPECT_TRUE(lv->GetPreloadObjectFromPool("effect_spark"));
    EXPECT_TRUE(lv->GetPreloadObjectFromPool("effect_spark")) << "an empty pool clones";

    // Releasing all but a kept list drops the rest and its pool copies.
    std::vector<std::string> keep{"__null"};
    // The copy goes back first so that the pool holds an effect_spark for UnloadAssets to drop.
    Level::BackEffectStatic(copy);
    lv->UnloadAssets(&keep);
    EXPECT_EQ(lv->GetPreloadObject("effect_spark", false), nullptr);
    EXPECT_FALSE(boot::AssetManager::Loaded("effect_spark"));
}

TEST_F(LevelTest, ShowingTheSceneObjectsOnlyChangesWhatDiffers) {
    WriteScene("map_a", kPlainRoot);
    auto lv = LoadNow("a", "map_a");
    lv->CreateEnvironments();
    // The result tells whether something changed, not whether the objects are visible.
    EXPECT_FALSE(Level::ShowHideSceneObjectsStatic(true)) << "already shown";
    EXPECT_TRUE(Level::ShowHideSceneObjectsStatic(false));
    EXPECT_FALSE(lv->objects()->activeSelf());
    EXPECT_FALSE(lv->root()->FindChild("effects")->activeSelf());
}

TEST_F(LevelTest, PrepareAssetsLoadsEachDistinctNameOnceAndReportsTrue) {
    WriteScene("map_a", kPlainRoot);
    WriteTemplate("one");
    WriteTemplate("two");
    auto lv = LoadNow("a", "map_a");
    // Four entries, two assets: the repeated name is loaded once and the blank one is skipped.
    std::vector<std::string> list{"one", "one", " ", "two"};
    std::optional<bool> result;
    Level::PrepareAssetsStatic(list, [&](bool ok) { result = ok; });
    // The limit of 50 frames turns a callback that never comes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 50 && !result; ++i) Frames(1);
    ASSERT_EQ(result, true);
    // The list is taken by reference and used up, so a caller who still needs the names must keep
    // a copy.
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(lv->GetPreloadObject("one", false));
    EXPECT_TRUE(lv->GetPreloadObject("two", false));
    // The repeated name must not take a second reference, or one release would leave the bundle
    // loaded.
    EXPECT_EQ(boot::AssetManager::RefCountOf("one"), 1);

    // An empty list completes at once; a name preloaded already is handed over at once.
    std::vector<std::string> none;
    result.reset();
    Level::PrepareAssetsStatic(none, [&](bool ok) { result = ok; });
    // No frame has run since the call, so the callback must have come from inside it.
    EXPECT_EQ(result, true);
    const level::PreloadObject* found = nullptr;
    Level::PrepareAssetStatic("one", [&](const level::PreloadObject* p) { found = p; });
    ASSERT_TRUE(found);
    // The pointer is read after the callback has returned, so it must refer to an object that
    // outlives the call.
    EXPECT_EQ(found->name, "one");
}

TEST_F(LevelTest, ALevelDestroyedWhilePreparingReleasesTheBundleAndReportsFalse) {
    WriteScene("map_a", kPlainRoot);
    WriteTemplate("one");
    auto lv = LoadNow("a", "map_a");
    // With five frames per request the load is still under way when the level is destroyed one
    // frame later.
    engine::AssetRequests::SetFramesPerRequest(5);
    std::vector<std::string> list{"one"};
    std::optional<bool> result;
    Level::PrepareAssetsStatic(list, [&](bool ok) { result = ok; });
    Frames(1);
    lv->Destroy();
    for (int i = 0; i < 50 && !result; ++i) Frames(1);
    EXPECT_EQ(result, std::nullopt) << "its routines stop with it";
    EXPECT_EQ(boot::AssetManager::RefCountOf("one"), 0) << "and give back the holding of their load";

    // A routine outliving the level: the wait ends after the destruction.
    auto other = LoadNow("b", "map_a");
    std::vector<std::string> more{"one"};
    result.reset();
    // The host runs the routine here, so it lives on after the level and can report false. It
    // works on `more` and `result` through a pointer and a reference, so both must outlive it.
    host->StartRoutine(other->PrepareAssets(&more, [&](bool ok) { result = ok; }));
    Frames(1);
    other->Destroy();
    for (int i = 0; i < 50 && !result; ++i) Frames(1);
    EXPECT_EQ(result, false);
    EXPECT_EQ(boot::AssetManager::RefCountOf("one"), 0);
}

TEST_F(LevelTest, LosingTheSceneRootOutsideALoadSendsTheGameHome) {
    WriteScene("map_a", kPlainRoot);
    auto lv = LoadNow("a", "map_a");
    auto behaviour = lv->root()->GetComponent<level::LevelBehavior>();
    ASSERT_TRUE(behaviour);
    EXPECT_EQ(behaviour->level(), lv);
    // A null level is refused with a message and the old one is kept.
    behaviour->level(nullptr);
    EXPECT_TRUE(Logged("LevelBehaviour: level can not be null, ignore"));
    EXPECT_EQ(behaviour->level(), lv);

    // The way home asks for the home level; one of no record loads nothing, so the test stays where it is.
    auto config = boot::GeneralConfigInfo::BuiltIn();
    config->homeLevel = 9090;
    boot::GeneralConfigInfo::defaultConfig() = config;
    const auto homes = [this] { return CountLogged("Could not load level from id [9090]"); };
    // With this flag off, losing the root is ignored. The second level below keeps the flag as the
    // load left it, and there the same loss starts the way home.
    behaviour->canDestroyLevel = false;
    engine::DestroyImmediate(lv->root());
    EXPECT_EQ(homes(), 0);

    auto again = LoadNow("b", "map_a");
    engine::DestroyImmediate(again->root());
    EXPECT_EQ(homes(), 1);
}

TEST_F(LevelTest, DepthOfFieldMeasuresAfterANewTargetAndOnMoves) {
    WriteScene("map_a", kPlainRoot);
    auto lv = LoadNow("a", "map_a");
    auto target = engine::GameObject::Create("target");
    target->transform()->SetPosition({3, 5, 4});
    auto post = lv->mainCamera();
    float distance = 0;
    // Even when it answers false, the call writes a distance: 20 replaces the 0 set above.
    EXPECT_FALSE(Level::RequestDOFFocusDistance(post, distance, false)) << "no target yet";
    EXPECT_FLOAT_EQ(distance, 20.0f);
    Level::SetDOFFocusTarget(target->transform(), 1.0f, true);
    ASSERT_TRUE(Level::RequestDOFFocusDistance(post, distance, false));
    // On the ground plane 3 and 4 give 5, and the offset of 1 makes 6; counting the height of 5
    // would give about 7.07 before the offset.
    EXPECT_FLOAT_EQ(distance, 5.0f + 1.0f) << "measured flat from the camera at the origin";
    EXPECT_FALSE(Level::RequestDOFFocusDistance(post, distance, false)) << "nothing moved";
    // The last argument forces a new measurement although nothing has moved.
    EXPECT_TRUE(Level::RequestDOFFocusDistance(post, distance, true));
}

}  // namespace
}  // namespace leveltest

namespace leveltest {
namespace {

// One preloaded asset can answer to several types: the template is found as itself and through the
// Camera on it, but not as a Light it doesn't have. A wrong type gives null, not an error.
TEST_F(LevelTest, TypedLookupsAnswerOnlyWhatIsAT) {
    WriteScene("map_a", kPlainRoot);
    boottest::WriteBundle("music_a", "<asset name=\"music_a\" kind=\"audio\" length=\"2\"/>");
    WriteTemplate("cam_a", "<component type=\"Camera\"/>");
    auto info = std::make_shared<level::LevelInfo>();
    info->preloadAssets = std::vector<std::string>{"music_a", "cam_a"};
    auto lv = LoadNow("a", "map_a", false, info);
    EXPECT_TRUE(lv->GetPreloadObject<engine::AudioClip>("music_a", false));
    EXPECT_FALSE(lv->GetPreloadObject<engine::GameObject>("music_a", false)) << "a clip is no scene object";
    EXPECT_TRUE(lv->GetPreloadObject<engine::Camera>("cam_a", false));
    EXPECT_FALSE(lv->GetPreloadObject<engine::Light>("cam_a", true));
    EXPECT_TRUE(lv->GetPreloadObject<engine::TemplateAsset>("cam_a", false));
    // The typed lookup is just as strict about case as the plain one.
    EXPECT_FALSE(lv->GetPreloadObject<engine::AudioClip>("Music_A", false));
}

}  // namespace
}  // namespace leveltest
