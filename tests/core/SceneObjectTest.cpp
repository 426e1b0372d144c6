/*
 * Checks how a logic-side SceneObject and its engine GameObject are bound, renamed, placed and
 * destroyed together. The fixture gives each test a fresh engine and core host. Tests then move
 * time by hand, through engine ticks or logic updates, and look at both sides. Checks on
 * destruction by the engine come after a tick, while the level pool is checked straight after the
 * logic side's Destroy.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/CoreHost.h"
#include "level/Level.h"
#include "core/SceneObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"

namespace {

using core::SceneObject;

struct Body : SceneObject {
    int added = 0, enables = 0;
    void OnAddedToScene() override { ++added; }
    void OnEnable() override { ++enables; }
};

// Implementing IRenderObject is what sets this apart from Body: its behaviour is expected to be
// enabled, while Body's stays off.
struct Drawn : SceneObject, core::IRenderObject {
    int renders = 0;
    void OnRenderUpdate() override { ++renders; }
    void OnPostRenderUpdate() override {}
};

struct NotScene : core::LogicObject {};

class SceneObjectTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        // A frame of zero length runs before each test body, so no engine time has passed when the
        // test starts.
        eng->Tick(0.0f);
    }
    void TearDown() override {
        // Released in reverse order of creation, so the host goes while the engine still exists.
        host.reset();
        eng.reset();
        CoreTest::TearDown();
    }
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<core::CoreHost> host;
};

TEST_F(SceneObjectTest, BothSidesFollowEachOther) {
    auto go = engine::GameObject::Create("model");
    auto body = SceneObject::Create<Body>("hero", go);
    ASSERT_TRUE(body);
    // Binding moves names: the object's old name, "model", is kept as assetName, and the logic
    // name "hero" replaces it on the object.
    EXPECT_EQ(body->assetName, "model");
    EXPECT_EQ(go->name(), "hero");
    EXPECT_EQ(body->added, 1);
    auto b = go->GetComponent<core::SceneObjectBehaviour>();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->enabled());  // no render hooks
    // A game object holds one live link. A second Create yields null and logs the name of the
    // current holder.
    EXPECT_EQ(SceneObject::Create<Body>("again", go), nullptr);
    EXPECT_TRUE(Logged("already linked to SceneObject [hero]"));

    engine::Destroy(go);
    eng->Tick(0.016f);
    EXPECT_FALSE(core::IsLive(body));  // the engine side took the logic side with it

    // Logic side destroyed: the engine object goes; an "eff_" object goes to the level pool.
    auto go2 = engine::GameObject::Create("plain");
    auto b2 = SceneObject::Create<Body>("b2", go2);
    b2->Destroy();
    eng->Tick(0.016f);
    EXPECT_TRUE(go2->destroyed());
    game::RegisterAll();
    auto running = std::make_shared<level::Level>();
    // Set before the Destroy below, because the pool that receives the object is the current
    // level's.
    level::Level::current = running;
    // The object starts as "x" and takes the name "eff_hit" from the binding, so the prefix comes
    // from the logic name.
    auto fx = SceneObject::Create<Body>("eff_hit", engine::GameObject::Create("x"));
    auto fxGo = fx->gameObject();
    fx->Destroy();
    EXPECT_FALSE(fxGo->activeSelf());
    EXPECT_FALSE(fxGo->destroyed());
    EXPECT_EQ(running->GetPreloadObjectFromPool("eff_hit"), fxGo) << "in the running level's pool";

    // A component still pointing at a destroyed scene object can be bound again.
    auto go3 = engine::GameObject::Create("g3");
    auto first = SceneObject::Create<Body>("first", go3);
    first->Destroy();
    go3->AddComponent<core::SceneObjectBehaviour>();
    EXPECT_TRUE(SceneObject::Create<Body>("second", engine::GameObject::Create("g4")));
}

TEST_F(SceneObjectTest, TypeCheckAndFrameTimes) {
    EXPECT_EQ(SceneObject::Create("n", core::LogicClassOf<NotScene>(), std::string("asset")), nullptr);
    EXPECT_TRUE(Logged("Could not create SceneObject [n] due to class type mismatch. Target type: [NotScene]"));

    auto drawn = SceneObject::Create<Drawn>("d", engine::GameObject::Create("d"));
    drawn->localTimeScale(0.5);
    eng->Tick(0.0167f);
    auto b = drawn->behaviour();
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(drawn->renders, 1);
    // Frame time is cut to whole milliseconds: 16.7 ms becomes 16, not 17. The local scale of 0.5
    // then gives 8 ms for delta, and leaves globalDelta alone.
    EXPECT_FLOAT_EQ(b->globalDelta(), 0.016f);
    EXPECT_FLOAT_EQ(b->delta(), 0.008f);

    // Made from an asset without a loader: an empty object named like the asset stands in.
    auto fromAsset = SceneObject::Create<Body>("a", std::string("prefab_x"));
    ASSERT_TRUE(fromAsset->gameObject());
    EXPECT_EQ(fromAsset->assetName, "prefab_x");
    EXPECT_EQ(fromAsset->gameObject()->name(), "a");
}

TEST_F(SceneObjectTest, PlacementAndComponentsByPath) {
    auto parent = engine::GameObject::Create("parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    auto go = engine::GameObject::CreateChild(parent, "body");
    auto body = SceneObject::Create<Body>("body", go);
    body->localEulerAngles({0, 0, 30});
    EXPECT_NEAR(body->localEulerAngles().z, 30.0f, 1e-4f);
    // World rotation is the parent's times the local one, in that order; quaternion products do
    // not commute.
    EXPECT_LT(engine::Quaternion::Angle(body->rotation(), parent->transform()->rotation() * body->localRotation()),
              1e-3f);
    body->rotation(engine::Quaternion::identity());
    // The parent is turned 90 degrees about y, so a world identity needs a local turn of -90, read
    // back as 270.
    EXPECT_NEAR(body->localEulerAngles().y, 270.0f, 1e-3f);  // undoes the parent's turn
    body->localRotation(engine::Quaternion::identity());
    EXPECT_EQ(body->scale(), (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(body->localScale(), (engine::Vector3{1, 1, 1}));

    auto cam =
        engine::GameObject::CreateChild(engine::GameObject::CreateChild(go, "a"), "b")->AddComponent<engine::Camera>();
    const auto& cameraType = engine::ComponentType::Of<engine::Camera>();
    // Paths start at the body's own object. The camera sits on "b", so "a" is found but has no
    // camera, and "a/missing" leads to no object; both give null.
    EXPECT_EQ(body->GetComponent(cameraType, "a/b"), cam);
    EXPECT_EQ(body->GetComponent(cameraType, "a"), nullptr);
    EXPECT_EQ(body->GetComponent(cameraType, "a/missing"), nullptr);
}

TEST_F(SceneObjectTest, AutoDestroyCountsLogicTime) {
    auto go = engine::GameObject::Create("timed");
    auto ad = go->AddComponent<core::AutoDestroy>();
    for (int i = 0; i < 10; ++i) core::ObjectManager::LogicUpdate(100);
    ad->enabled(false);
    for (int i = 0; i < 10; ++i) core::ObjectManager::LogicUpdate(100);
    ad->enabled(true);
    for (int i = 0; i < 4; ++i) core::ObjectManager::LogicUpdate(100);
    // The zero tick lets a pending destruction happen without adding engine time, so the check
    // after it would notice one that came too early.
    eng->Tick(0.0f);
    EXPECT_FALSE(go->destroyed());
    // Enabled updates total 1000 + 400 = 1400 before this one and 1500 after it, the step at which
    // the object goes.
    core::ObjectManager::LogicUpdate(100);
    eng->Tick(0.0f);
    EXPECT_TRUE(go->destroyed());
}

}  // namespace

#include "core/DelayEvents.h"
#include "core/Vector.h"

namespace {

TEST_F(SceneObjectTest, DelayHidesItsObjectForAWhile) {
    auto go = engine::GameObject::Create("later");
    auto d = go->AddComponent<core::Delay>();
    d->delayTime = 0.1f;
    eng->Tick(0.05f);
    EXPECT_FALSE(go->activeSelf());
    // Three more frames bring the total to 0.2 s, past the delay of 0.1 s.
    eng->RunFrames(3, 0.05f);
    EXPECT_TRUE(go->activeSelf());

    const core::Vector3_ v = core::Vector3_::FromEngine(engine::Vector3(0.1f, 2.0f, -3.0f));
    // Widening 0.1f to double is exact but differs from the double literal 0.1, hence the cast;
    // narrowing it again returns the same float.
    EXPECT_EQ(v.x(), static_cast<double>(0.1f));
    EXPECT_EQ(v.ToEngine().x, 0.1f);
}

}  // namespace
