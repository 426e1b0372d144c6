// Scenes loaded by name from template bundles, and trigger reports between 3D colliders.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetRequest.h"
#include "engine/assets/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/physics/Physics.h"
#include "engine/platform/EngineHooks.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/TempDir.h"

using namespace engine;

namespace {

// Requests, physics, the console sink and loaded bundles are static state shared by the tests of a
// process, so they are put back before and after each test.
class ScenePhysics : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRequests::Reset();
        Physics::Reset();
        InstallPlatformHooks(engine);
        // The sink holds this, so TearDown has to remove it before the fixture and its list of
        // lines are destroyed.
        Console::SetSink([this](LogType, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Console::SetSink(nullptr);
        AssetBundle::UnloadAllAssetBundles(false);
        AssetRequests::Reset();
        Physics::Reset();
    }
    std::shared_ptr<AssetBundle> Bundle(const std::string& xml) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the bundle is loaded on the next line.
        std::ofstream(dir.path() / "bundle.xml") << xml;
        return AssetBundle::LoadFromFile(dir.path());
    }

    Engine engine;
    enginetest::TempDir dir;
    std::vector<std::string> lines;
};

// Writes down each report with the name of the other collider's object, so one list shows both the
// kind and the order of the reports.
class Ears : public Component, public TriggerReceiver {
    ENGINE_COMPONENT(Ears)
public:
    Ears() = default;
    Ears(const Ears&) = default;
    std::vector<std::string> heard;
    void OnTriggerEnter(const std::shared_ptr<Collider>& o) override {
        heard.push_back("enter " + o->gameObject()->name());
    }
    void OnTriggerStay(const std::shared_ptr<Collider>& o) override {
        heard.push_back("stay " + o->gameObject()->name());
    }
    void OnTriggerExit(const std::shared_ptr<Collider>& o) override {
        heard.push_back("exit " + o->gameObject()->name());
    }
};

TEST_F(ScenePhysics, AScenesRootsReplaceTheLoadedOnesAtOnceOrOverFrames) {
    auto kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    auto old = GameObject::Create("old");
    // The template's outer node only stands for the scene. Its children a and b become the roots,
    // which is why the root count below is 2 and why the kept object is not part of that count.
    auto bundle = Bundle(
        "<bundle name=\"scenes\" format=\"1\"><asset name=\"arena\" kind=\"template\"><node name=\"arena\">"
        "<node name=\"a\"><node name=\"child\"/></node><node name=\"b\"/></node></asset></bundle>");
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(SceneLoader::LoadScene("nowhere"));
    EXPECT_TRUE(Live(old)) << "an unknown scene changes nothing";
    EXPECT_FALSE(lines.empty());

    ASSERT_TRUE(SceneLoader::LoadScene("arena"));
    auto& scene = engine.scenes().activeScene();
    EXPECT_EQ(scene.name(), "arena");
    ASSERT_EQ(scene.rootCount(), 2);
    EXPECT_EQ(scene.roots()[0]->name(), "a");
    EXPECT_TRUE(scene.roots()[0]->FindChild("child"));
    EXPECT_FALSE(Live(old));
    EXPECT_TRUE(Live(kept));

    // With three frames per request the progress read before each tick is 0, 1/3 and 2/3, and the
    // third tick finishes the load. The limit of ten rounds keeps a request that never ends from
    // hanging the test.
    AssetRequests::SetFramesPerRequest(3);
    auto request = SceneLoader::LoadSceneAsync("arena");
    // The new root has the same name, so the old one is held here and asked directly whether it is
    // still live. Holding the pointer keeps its memory, not its place in the scene.
    auto first = scene.roots()[0];
    std::vector<float> progress;
    for (int i = 0; i < 10 && !request->isDone(); ++i) {
        progress.push_back(request->progress());
        engine.Tick(1.0f / 30);
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->loaded());
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3}));
    EXPECT_FALSE(Live(first)) << "the new copy replaced the old";
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 2);
}

TEST_F(ScenePhysics, TriggersReportEnterStayAndLeaveBetweenLayersThatTouch) {
    auto zone = GameObject::Create("zone");
    zone->SetLayer(15);
    auto box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The box is 4 wide around the origin and reaches from -2 to 2 in x, so the walker is clear of
    // it at 10 and inside at 1.
    box->size = {4, 40, 0.1f};
    auto ears = zone->AddComponent<Ears>();
    auto walker = GameObject::Create("walker");
    walker->SetLayer(16);
    walker->AddComponent<BoxCollider>();
    walker->transform()->SetPosition({10, 0, 0});

    engine.Tick(1.0f / 30);
    walker->transform()->SetPosition({1, 0, 0});
    engine.Tick(1.0f / 30);
    EXPECT_TRUE(ears->heard.empty()) << "neither side has a body";

    // One body on either side is enough for reports. Gravity is turned off so the walker stays
    // where the test puts it.
    walker->AddComponent<Rigidbody>()->useGravity = false;
    engine.Tick(1.0f / 30);
    EXPECT_EQ(ears->heard, std::vector<std::string>{"enter walker"});
    // One pass for each tick: these two give the two stay entries, and the tick after the move
    // gives the exit.
    engine.Tick(1.0f / 30);
    engine.Tick(1.0f / 30);
    walker->transform()->SetPosition({10, 0, 0});
    engine.Tick(1.0f / 30);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"enter walker", "stay walker", "stay walker", "exit walker"}))
        << "stay in every pass between enter and leave";
    ears->heard.clear();

    // The walker has left and the list is empty, so a report here could only come from the pair of
    // layers being tested again.
    Physics::IgnoreLayerCollision(15, 16);
    walker->transform()->SetPosition({0, 0, 0});
    engine.Tick(1.0f / 30);
    EXPECT_TRUE(ears->heard.empty()) << "layers set apart";
    // The walker does not move, yet the next tick reports an enter: the overlap is tested in each
    // pass and does not depend on motion.
    Physics::IgnoreLayerCollision(15, 16, false);
    engine.Tick(1.0f / 30);
    EXPECT_EQ(ears->heard, std::vector<std::string>{"enter walker"});
    DestroyImmediate(walker);
    engine.Tick(1.0f / 30);
    EXPECT_EQ(ears->heard.size(), 1u) << "a collider that goes leaves without a report";
    // The pair must be dropped together with the collider, or a later pass would still hold one
    // that is destroyed.
    EXPECT_EQ(Physics::overlapCount(), 0);
}

}  // namespace
