/*
 * Checks the state a single collider keeps: its layer and target mask, its position and shape, and
 * the list of partners it is touching. The tests call the begin, end and touch methods directly,
 * without a physics pass, and compare the callbacks with the journal that the probes write.
 * Contact is recorded per side, so a test that wants both sides must begin both. Shapes are
 * compared after each setter, because they have to follow every change of position, offset or
 * size.
 */
#include "CollisionFixture.h"

#include "engine/scene/Transform.h"

namespace collisiontest {
namespace {

class ColliderTest : public CollisionTest {
protected:
    // S touching A, B and C, in that order, on S's side only.
    void Touching() {
        self = Make<BoxProbe>("S");
        a = Make<BoxProbe>("A");
        b = Make<BoxProbe>("B");
        c = Make<BoxProbe>("C");
        for (auto* p : {a.get(), b.get(), c.get()}) self->BeginCollision(*p);
        // Empties the journal of the three begin lines, so the tests see only what happens
        // afterwards.
        Take();
    }
    std::shared_ptr<BoxProbe> self, a, b, c;
};

TEST_F(ColliderTest, NewColliderDefaultsAndLayerRules) {
    auto c = Make<BoxProbe>("c");
    EXPECT_EQ(c->layer(), 0);
    EXPECT_EQ(c->targetMask(), 0);
    EXPECT_TRUE(c->isActive());
    EXPECT_FALSE(c->isTrigger());
    EXPECT_TRUE(c->syncPosition());
    EXPECT_TRUE(c->ignoreSameGroup);
    EXPECT_FALSE(c->enableSnapshot());

    // The two values just outside the range. Each must leave the old layer in place and be logged;
    // the log is cleared first so the second value cannot pass on the message of the first.
    for (int bad : {32, -1}) {
        log.clear();
        c->layer(bad);
        EXPECT_EQ(c->layer(), 0) << bad;
        EXPECT_TRUE(Logged("Layer must in [0 - 31]...")) << bad;
    }
    c->layer(31);
    EXPECT_EQ(c->layer(), 31);

    // Layer n stands for bit n of the mask, so layer 3 gives 1 << 3 = 8. The invalid layers 40 and
    // -1 below must leave that 8 untouched.
    c->AddLayerToTarget(3);
    EXPECT_EQ(c->targetMask(), 8);
    c->AddLayerToTarget(40);
    c->AddLayerToTarget(-1);
    EXPECT_EQ(c->targetMask(), 8);
    c->RemoveLayerFromTarget(3);
    EXPECT_EQ(c->targetMask(), 0);
    c->AddLayerToTarget(31);
    // Layer 31 is the top bit, the sign bit of a 32-bit integer, hence the comparison as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(c->targetMask()), 0x80000000u);
}

TEST_F(ColliderTest, PositionMovesTheObjectOnlyWhileSyncing) {
    auto c = Make<BoxProbe>("c");
    c->size(Vector2_(2, 2));
    c->position(Vector3_(3, 4, 5));
    EXPECT_EQ(c->transform()->position(), engine::Vector3(3, 4, 5));

    c->position(Vector3_(1, 1, 0));
    c->syncPosition(false);  // places the object once more
    // With syncing off the object stays at (1, 1, 0) while the collider itself goes to (7, 0).
    c->position(Vector3_(7, 0, 0));
    EXPECT_EQ(c->transform()->position(), engine::Vector3(1, 1, 0));
    EXPECT_EQ(c->box(), combat::Box2D(7, 0, 2, 2));  // the shape still follows
}

// Beginning a contact that already exists, or ending one that is gone, must neither call back nor
// change the list.
TEST_F(ColliderTest, BeginAndEndReportOnceEach) {
    auto a = Make<BoxProbe>("A");
    auto x = Make<BoxProbe>("X");
    a->BeginCollision(*x);
    a->BeginCollision(*x);
    EXPECT_TRUE(a->Touched(*x));
    EXPECT_FALSE(x->Touched(*a));  // one side only
    a->EndCollision(*x);
    a->EndCollision(*x);
    EXPECT_FALSE(a->Touched(*x));
    EXPECT_EQ(Take(), (Lines{"A+X", "A-X"}));
}

TEST_F(ColliderTest, TouchWalkForgetsDestroyedPartnersSilently) {
    Touching();
    // B's object goes away without an end call. The walk has to drop the entry with no "S-B" line
    // and still reach C, which moves up to index 1.
    engine::DestroyImmediate(b->gameObject());
    self->TouchUpdate(33);
    EXPECT_EQ(Take(), (Lines{"S~A", "S~C"}));
    ASSERT_EQ(self->touched().size(), 2u);
    EXPECT_EQ(self->touched()[1], c);
}

// The list changes while it is being walked. Ending A shifts B into its place, and B must still
// get its touch; B then clears the list, so C is ended without ever being touched in this walk.
TEST_F(ColliderTest, EndingTheCurrentPartnerInsideTheWalkDoesNotSkipTheNext) {
    Touching();
    self->onTouch = [&](combat::Collider_& other) {
        if (&other == a.get()) self->EndCollision(other);
        // Ending several at once, the earlier ones included, must not read outside the list.
        if (&other == b.get()) self->ClearTouchedColliders();
    };
    self->TouchUpdate(33);
    EXPECT_EQ(Take(), (Lines{"S~A", "S-A", "S~B", "S-B", "S-C"}));
    EXPECT_TRUE(self->touched().empty());
}

TEST_F(ColliderTest, ClearTouchedCollidersEndsBothSidesThisSideFirst) {
    auto self = Make<BoxProbe>("S");
    auto a = Make<BoxProbe>("A");
    auto b = Make<BoxProbe>("B");
    for (auto* p : {a.get(), b.get()}) {
        self->BeginCollision(*p);
        p->BeginCollision(*self);
    }
    Take();
    self->ClearTouchedColliders();
    // The ends come in pairs, partner by partner: S reports losing A, then A losing S, before B's
    // turn.
    EXPECT_EQ(Take(), (Lines{"S-A", "A-S", "S-B", "B-S"}));
    EXPECT_TRUE(self->touched().empty());
    EXPECT_TRUE(a->touched().empty());
    EXPECT_TRUE(b->touched().empty());
}

TEST_F(ColliderTest, BoxFollowsPositionOffsetAndSize) {
    auto c = Make<BoxProbe>("c");
    c->offset(Vector2_(0, 1));
    c->size(Vector2_(2, 4));
    c->position(Vector3_(10, 2, 0));
    // The centre is position plus offset: (10, 2) + (0, 1) = (10, 3). The size never shifts the
    // centre.
    EXPECT_EQ(c->box(), combat::Box2D(10, 3, 2, 4));
    c->position(Vector3_(12, 2, 0));
    EXPECT_EQ(c->box(), combat::Box2D(12, 3, 2, 4));
    c->offset(Vector2_(1, 1));
    EXPECT_EQ(c->box(), combat::Box2D(13, 3, 2, 4));
    c->size(Vector2_(6, 1));
    EXPECT_EQ(c->box(), combat::Box2D(13, 3, 6, 1));

    auto s = Make<CircleProbe>("s");
    s->radius(2);
    s->offset(Vector2_(1, 0));
    s->position(Vector3_(3, 3, 0));
    EXPECT_EQ(s->sphere(), combat::Sphere2D(4, 3, 2));
}

TEST_F(ColliderTest, BoxSphereOffsetMovesOnlyTheBox) {
    auto c = Make<BoxCircleProbe>("c");
    c->offset(Vector2_(1, 0));
    c->boxSize(Vector2_(2, 2));
    c->sphereOffset(Vector2_(3, 0));
    c->radius(1);
    EXPECT_EQ(c->box(), combat::Box2D(1, 0, 2, 2));
    EXPECT_EQ(c->sphere(), combat::Sphere2D(3, 0, 1));
    c->offset(Vector2_(2, 0));
    EXPECT_EQ(c->box(), combat::Box2D(2, 0, 2, 2));
    // The circle has its own offset, so changing the box's leaves it at x = 3. A change of
    // position moves both: 10 + 2 = 12 for the box and 10 + 3 = 13 for the circle.
    EXPECT_EQ(c->sphere(), combat::Sphere2D(3, 0, 1));
    c->position(Vector3_(10, 1, 0));
    EXPECT_EQ(c->box(), combat::Box2D(12, 1, 2, 2));
    EXPECT_EQ(c->sphere(), combat::Sphere2D(13, 1, 1));
}

TEST_F(ColliderTest, CreationBuildsTheShapeFromTheSettingsAndNotesThePosition) {
    // Settings given before the object wakes, as a scene template gives them.
    auto go = engine::GameObject::Create("late");
    // The object must be inactive before the component is added, otherwise the collider would wake
    // before its settings are given.
    go->SetActive(false);
    auto c = go->AddComponent<BoxProbe>();
    c->offset(Vector2_(0, 1));
    c->position(Vector3_(4, 0, 0));
    c->size(Vector2_(2, 2));
    c->isActive(false);
    // A collider joins the world on waking, not on being added to an object.
    EXPECT_EQ(world->count(), 0);
    go->SetActive(true);
    EXPECT_EQ(world->count(), 1);
    EXPECT_TRUE(c->isActive());  // creation switches it on
    EXPECT_EQ(c->box(), combat::Box2D(4, 1, 2, 2));
    EXPECT_EQ(c->lastCheckPosition, Vector3_(4, 0, 0));
}

}  // namespace
}  // namespace collisiontest
