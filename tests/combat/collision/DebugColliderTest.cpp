/*
 * Checks the outline that a debug component draws for a collider, the listener that forwards
 * trigger events, and the loading of colliders from templates. For drawing, a collider is made, a
 * debug component is put on its object, and each engine frame copies the shape into the points of
 * a line. The tests therefore change something, run a frame and read the line back. The component
 * switches itself off when it starts, so it has to be enabled again after its first frame before
 * anything is drawn.
 */
#include "CollisionFixture.h"

#include <cmath>

#include "combat/CombatRegistration.h"
#include "combat/collision/ColliderTriggerListener.h"
#include "combat/collision/DebugCollider.h"
#include "combat/collision/LevelEdge.h"
#include "core/Root.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Transform.h"

namespace collisiontest {
namespace {

class DebugDrawTest : public CollisionTest {
protected:
    void TearDown() override {
        // This flag is static and outlives the test; left set, it would hide the lines of the
        // tests that follow, even if this one stopped halfway.
        core::Root::hideAllColliders = false;
        CollisionTest::TearDown();
    }

    // A drawing component on the collider's object, with its line, started and enabled again.
    std::shared_ptr<combat::DebugCollider> Draw(const std::shared_ptr<combat::Collider_>& c, float smooth = 0.01f) {
        auto d = c->gameObject()->AddComponent<combat::DebugCollider>();
        d->CreateLineRenderer();
        d->smooth(smooth);
        // The first frame runs the component's start, which switches it off. Enabling it before
        // that frame would be undone.
        Frame();
        EXPECT_FALSE(d->enabled());  // it switches itself off when it starts
        d->SetEnabled(true);
        return d;
    }
    void Frame() { engine.Tick(0.033f); }
};

using Points = std::vector<engine::Vector3>;

// The expected strip for a box, given as left, bottom, right, top. The first five points close the
// outline; the other eleven go round once more with repeated corners. The order matters, as the
// points are compared one by one.
Points Corners(float l, float b, float r, float t) {
    const engine::Vector3 bl(l, b, 0), tl(l, t, 0), tr(r, t, 0), br(r, b, 0);
    return {bl, tl, tr, br, bl, bl, tl, tl, tl, tr, tr, tr, br, br, br, bl};
}

void ExpectCircle(const Points& p, std::size_t from, std::size_t n, float x, float y, float r) {
    // The circle must fill the list from the given index to its end. On a mismatch the helper
    // returns here, before the loop can read outside the list.
    ASSERT_EQ(p.size(), from + n);
    for (std::size_t k = 0; k < n; ++k) {
        // The last point repeats the first, so n points make n - 1 steps: with 5 points the angles
        // are 0, 90, 180, 270 and 360 degrees.
        const double angle = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n - 1);
        EXPECT_NEAR(p[from + k].x, x + r * std::cos(angle), 1e-4) << k;
        EXPECT_NEAR(p[from + k].y, y + r * std::sin(angle), 1e-4) << k;
        EXPECT_EQ(p[from + k].z, 0.0f);
    }
}

TEST_F(DebugDrawTest, LineFollowsTheColliderAndItsEnabledState) {
    auto c = Box("C", 1, 2, 2, 4, false);
    auto d = Draw(c);
    auto line = d->line();
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->receiveShadows);
    EXPECT_EQ(line->shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_TRUE(line->useWorldSpace);
    EXPECT_EQ(line->sharedMaterial()->shaderName, combat::DebugCollider::kLineShader);
    EXPECT_EQ(line->startColor, engine::Color::green());
    EXPECT_FLOAT_EQ(line->endWidth, 0.005f);

    Frame();
    EXPECT_TRUE(line->enabled());
    // A box of 2 by 4 centred on (1, 2) reaches from 0 to 2 across and from 0 to 4 upwards.
    EXPECT_EQ(line->positions(), Corners(0, 0, 2, 4));

    c->SetEnabled(false);
    Frame();
    EXPECT_FALSE(line->enabled());
    c->SetEnabled(true);
    Frame();
    EXPECT_TRUE(line->enabled());  // at once, with the outline it had
    EXPECT_EQ(line->positions(), Corners(0, 0, 2, 4));
    c->position(Vector3_(3, 2, 0));
    Frame();
    EXPECT_EQ(line->positions(), Corners(2, 0, 4, 4));

    core::Root::hideAllColliders = true;
    Frame();
    EXPECT_FALSE(line->enabled());
    // The global flag is cleared before the component's own switch is tried, so the line staying
    // off after the next frame is due to that switch alone.
    core::Root::hideAllColliders = false;
    d->drawCollider(false);
    EXPECT_FALSE(line->enabled());
    Frame();
    EXPECT_FALSE(line->enabled());
    d->color(engine::Color(1, 0, 1, 1));
    // The colour reaches the line at once, without a frame and although the line is hidden.
    EXPECT_EQ(line->endColor, engine::Color(1, 0, 1, 1));
}

TEST_F(DebugDrawTest, CirclesTakeOnePointPerStepAndCloseThemselves) {
    // The smooth value is the share of the circle covered by one step: 0.25 gives 4 steps and 5
    // points, the default 0.01 of Draw gives 100 steps and 101 points.
    auto square = Draw(Circle("S", 1, 1, 2, false), 0.25f);
    auto round = Draw(Circle("R", 0, 0, 1, false));
    Frame();
    ExpectCircle(square->line()->positions(), 0, 5, 1, 1, 2);
    ExpectCircle(round->line()->positions(), 0, 101, 0, 0, 1);

    // A box and a circle: the box's strip, then the circle.
    auto both = Make<BoxCircleProbe>("B");
    both->boxSize(Vector2_(2, 2));
    both->sphereOffset(Vector2_(5, 0));
    both->radius(1);
    auto d = Draw(both, 0.25f);
    Frame();
    Points p = d->line()->positions();
    // 16 points for the box and 5 for the circle share one line, so the order of the two parts is
    // fixed.
    ASSERT_EQ(p.size(), 21u);
    EXPECT_EQ(Points(p.begin(), p.begin() + 16), Corners(-1, -1, 1, 1));
    ExpectCircle(p, 16, 5, 5, 0, 1);
}

TEST_F(DebugDrawTest, EmptyShapesDrawNothing) {
    // A box of zero width and height has no outline, so the line is switched off and not just left
    // without points.
    auto empty = Box("E", 5, 0, 0, 0, false);
    auto d = Draw(empty);
    Frame();
    EXPECT_FALSE(d->line()->enabled());
    EXPECT_EQ(d->line()->positionCount(), 0);

    // Without a line nothing happens; a step that is not positive draws no circle.
    auto bare = Circle("N", 0, 0, 1, false)->gameObject()->AddComponent<combat::DebugCollider>();
    bare->smooth(0.0f);
    Frame();
    // Enabled again after its start, so that the next frame really updates a component that has no
    // line.
    bare->SetEnabled(true);
    Frame();
    EXPECT_FALSE(bare->line());
    // The radius is 1, so the step of 0 alone accounts for the empty line.
    auto zero = Draw(Circle("Z", 0, 0, 1, false), 0.0f);
    Frame();
    EXPECT_EQ(zero->line()->positionCount(), 0);
}

// A later callback for the same event replaces the earlier one, so "enter1" is never heard. Adding
// several callbacks must reuse the one listener on the object. The events are raised by hand, with
// no physics involved.
TEST_F(DebugDrawTest, TriggerListenerKeepsTheLastCallbackOfEachEvent) {
    auto go = engine::GameObject::Create("player");
    std::vector<std::string> heard;
    combat::ColliderTriggerListener::AddEnterListener(go, [&](const std::shared_ptr<engine::Component>&) {
        heard.push_back("enter1");
    });
    combat::ColliderTriggerListener::AddEnterListener(go, [&](const std::shared_ptr<engine::Component>&) {
        heard.push_back("enter2");
    });
    combat::ColliderTriggerListener::AddExitListener(go, [&](const std::shared_ptr<engine::Component>& other) {
        heard.push_back("exit " + other->name());
    });
    auto listener = combat::ColliderTriggerListener::Get(go);
    ASSERT_EQ(go->GetComponents<combat::ColliderTriggerListener>().size(), 1u);
    const auto wall = engine::GameObject::Create("wall")->AddComponent<engine::BoxCollider>();
    listener->OnTriggerEnter(wall);
    listener->OnTriggerStay(wall);  // nothing set
    listener->OnTriggerExit(wall);
    EXPECT_EQ(heard, (Lines{"enter2", "exit wall"}));

    EXPECT_FALSE(combat::ColliderTriggerListener::Get(nullptr));
    EXPECT_TRUE(Logged("cannot add ColliderTriggerListener Component,the gameObject is null"));
    // Adding to a null object must simply return; getting past this call is the whole check.
    combat::ColliderTriggerListener::AddStayListener(nullptr, [](const std::shared_ptr<engine::Component>&) {});
}

TEST_F(DebugDrawTest, TemplatesCarryCollidersAtFullPrecisionAndLevelEdgesWithDefaults) {
    EXPECT_EQ(combat::LevelEdge().left, 1);
    EXPECT_EQ(combat::LevelEdge().right, 0);
    EXPECT_EQ(combat::LevelEdge().fix, 0.5);
    EXPECT_EQ(combat::LevelEdge().up, 0);
    EXPECT_EQ(combat::LevelEdge().down, 0);

    // The component types named in the template have to be registered before it is parsed and
    // instantiated.
    engine::RegisterEngineComponents();
    combat::RegisterCombatComponents();
    std::string error;
    auto node = engine::ParseTemplate(
        "<node name=\"monster\">"
        "<component type=\"Box2DCollider\"><f n=\"m_layer\">3</f><f n=\"ignoreSameGroup\">false</f>"
        "<f n=\"m_position\">1.1 0 0</f><f n=\"m_offset\">0 0.5</f><f n=\"m_size\">0.1 0.3</f></component>"
        "<component type=\"BoxSphereCollider\"><f n=\"isTrigger\">true</f><f n=\"m_targetMask\">8</f>"
        "<f n=\"m_radius\">abc</f><f n=\"m_sphereOffset\">0.7 0</f></component>"
        "<component type=\"LevelEdge\"><f n=\"left\">-12.1</f><f n=\"right\">33.3</f></component>"
        "</node>",
        &error);
    ASSERT_TRUE(node) << error;
    engine::TemplateAsset asset("monster", node);
    auto go = asset.Instantiate();
    ASSERT_TRUE(go);
    auto hit = go->GetComponent<combat::Box2DCollider>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->layer(), 3);
    EXPECT_FALSE(hit->ignoreSameGroup);
    // The comparison is exact on doubles. A value such as 1.1 or 0.1 that had passed through a
    // float on its way from the text would no longer be equal.
    EXPECT_EQ(hit->box(), combat::Box2D(1.1, 0.5, 0.1, 0.3));
    auto attack = go->GetComponent<combat::BoxSphereCollider>();
    ASSERT_TRUE(attack);
    EXPECT_TRUE(attack->isTrigger());
    EXPECT_EQ(attack->targetMask(), 8);
    EXPECT_EQ(attack->radius(), 0);  // the bad value is logged and the default kept
    EXPECT_TRUE(Logged("BoxSphereCollider.m_radius = \"abc\""));
    // The circle keeps the default radius of 0 but still takes its offset, so one bad field does
    // not stop the others from loading.
    EXPECT_EQ(attack->sphere(), combat::Sphere2D(0.7, 0, 0));
    // The two colliders count; the level edge does not join the collision world.
    EXPECT_EQ(world->count(), 2);  // both woke into the world
    EXPECT_EQ(go->GetComponent<combat::LevelEdge>()->left, -12.1);
    // The template gives no value for this field, so the default of 0.5 remains beside the loaded
    // ones.
    EXPECT_EQ(go->GetComponent<combat::LevelEdge>()->fix, 0.5);
}

}  // namespace
}  // namespace collisiontest
