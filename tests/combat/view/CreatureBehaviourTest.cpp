// The creature view: smoothing between logic frames, the hit slide, the hit shake and damage anchors.
#include <gtest/gtest.h>

#include "../machine/MachineFixture.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/view/CreatureBehaviour.h"
#include "engine/scene/Mesh.h"
#include "engine/time/Clock.h"

namespace {

using engine::GameObject;

class CreatureBehaviourTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        c = hero;
        view = view::CreatureBehaviour::Of(*c);
        ASSERT_TRUE(view);
        node = view->gameObject();
    }
    float x() const { return c->transform()->position().x; }

    void TearDown() override {
        view.reset();
        node.reset();
        c.reset();
        HeroTest::TearDown();
    }

    std::shared_ptr<combat::Creature> c;
    std::shared_ptr<GameObject> node;
    std::shared_ptr<view::CreatureBehaviour> view;
};

TEST_F(CreatureBehaviourTest, SlideFadesByTenTimesTheFrameShare) {
    ASSERT_TRUE(c->currentState() && c->stateMachine()->playable());
    view->Knockback(1.0);
    arena->eng->Tick(0.016f);
    EXPECT_NEAR(x(), 0.16f, 1e-5f);
    EXPECT_NEAR(view->knockbackDistance(), 0.84f, 1e-5f);
    int frames = 1;
    while (view->knockbackDistance() != 0.0f && frames < 100) {
        arena->eng->Tick(0.016f);
        ++frames;
    }
    // 0.84^n drops below 0.01 at the 27th frame.
    EXPECT_EQ(frames, 27);
    // Standing still, the model is shown at the logic position plus this frame's share of the slide.
    EXPECT_NEAR(x(), 0.0017194f, 1e-6f);

    // A long frame overshoots and ends the slide at once.
    c->LogicPosition(core::Vector3_());
    view->Knockback(1.0);
    arena->eng->Tick(0.15f);
    EXPECT_FLOAT_EQ(view->knockbackDistance(), 0.0f);
    EXPECT_NEAR(x(), 1.5f, 1e-5f);
}

TEST_F(CreatureBehaviourTest, LogicOffFollowsLogicAndDoesNotShake) {
    c->enableUpdate = false;
    view->Knockback(1.0);
    c->hitShake = true;
    c->LogicPosition(core::Vector3_(2.5, -1, 0));
    arena->eng->RunFrames(8, 0.016f);
    EXPECT_EQ(c->transform()->position(), (engine::Vector3{2.5f, -1.0f, 0.0f}));
    EXPECT_EQ(node->transform()->localPosition().z, 0.0f);
}

TEST_F(CreatureBehaviourTest, ShakeStepsEveryFramesPerTimeScale) {
    const float d = action::CombatConfig::shitShakeDistance();
    ASSERT_EQ(action::CombatConfig::shitShakeFrames(), 2);
    // At half speed a step comes every 4 frames; the counter starts as at full speed, so the steps there
    // pair up differently (the model swings between 0 and 2d).
    struct Case {
        float scale;
        std::vector<float> z;
    };
    for (const Case& k : {Case{1.0f, {d, d, 0, 0, -d, -d, 0, 0, d}},
                          Case{0.5f, {d, d, d, d, 2 * d, 2 * d, 2 * d, 2 * d, d, d, d, d, 0, 0, 0, 0, d}}}) {
        engine::Time::SetTimeScale(k.scale);
        c->hitShake = true;
        for (std::size_t i = 0; i < k.z.size(); ++i) {
            arena->eng->Tick(0.016f);
            EXPECT_NEAR(node->transform()->localPosition().z, k.z[i], 1e-6f) << k.scale << " frame " << i;
        }
        c->hitShake = false;
        arena->eng->Tick(0.016f);
        EXPECT_EQ(node->transform()->localPosition().z, 0.0f);
    }
    // Time stands: the counter does not advance.
    engine::Time::SetTimeScale(0.0f);
    c->hitShake = true;
    arena->eng->RunFrames(10, 0.016f);
    EXPECT_EQ(node->transform()->localPosition().z, 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CreatureBehaviourTest, CreatureDrivesTheViewAndMorphSwitchKeepsIt) {
    EXPECT_EQ(node->name(), "normal");
    c->Knockback(0.5);
    EXPECT_FLOAT_EQ(view->knockbackDistance(), 0.5f);
    c->hitShake = true;
    arena->eng->Tick(0.016f);
    EXPECT_TRUE(view->shaking());
    EXPECT_GT(view->motionTime(), 0.0f);

    c->SwitchMorph(combat::CreatureMorph::Awake, true);
    auto awake = view::CreatureBehaviour::Of(*c);
    ASSERT_TRUE(awake);
    EXPECT_NE(awake, view);
    EXPECT_EQ(awake->gameObject()->name(), "awake");
    EXPECT_EQ(awake->knockbackDistance(), view->knockbackDistance());
    EXPECT_EQ(awake->motionTime(), view->motionTime());
    EXPECT_TRUE(awake->shaking());

    // A state entry zeroes the view timers.
    c->hitShake = false;
    c->stateMachine()->onEnterState(c->currentState(), c->currentState(), -1.0f);
    EXPECT_EQ(awake->motionTime(), 0.0f);
}

TEST_F(CreatureBehaviourTest, DamageAnchorsAndGuardQuad) {
    auto anchors = GameObject::CreateChild(node, "damage_position");
    auto points = GameObject::CreateChild(anchors, "damage_point");
    GameObject::CreateChild(points, "p0")->transform()->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(view->GetDamagePos(true), engine::Vector3{});
    EXPECT_FALSE(anchors->activeSelf());
    EXPECT_EQ(view->GetDamagePos(false), node->transform()->TransformPoint({0, 1, 0}));

    const float b = static_cast<float>(c->hitColliderSize()) * 0.5f, h = static_cast<float>(c->height());
    const auto mesh = view->guardMesh();
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->vertices[0], (engine::Vector3{0, 0, b}));
    EXPECT_EQ(mesh->vertices[1], (engine::Vector3{0, h, -b}));
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 1, 0, 3}));
    view->creature(c);  // the same creature again: nothing rebuilt
    EXPECT_EQ(view->guardMesh(), mesh);
    // A taller hit box rebuilds the quad in place.
    c->height(h + 1.0);
    EXPECT_EQ(mesh->vertices[3], (engine::Vector3{0, h + 1.0f, b}));
}

}  // namespace
