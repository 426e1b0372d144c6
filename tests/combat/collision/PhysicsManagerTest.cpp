/*
 * Drives the collision world with probe colliders and compares the journal of callbacks, line by
 * line, with what a pass must report. In a line the left name is the collider that was told and
 * the right its partner: + is a beginning touch, ~ a continuing one, - an ended one. A pass goes
 * through the colliders in the order they were made; a collider first reports the touches it
 * already has, and a trigger then scans the receivers for new and ended ones. Take hands over the
 * lines since its last call, so the order of creation in a test is part of what it checks.
 */
#include "CollisionFixture.h"

#include "combat/CombatRegistration.h"
#include "core/ObjectManager.h"

namespace collisiontest {
namespace {

class WorldTest : public CollisionTest {};

// T1 and T2 overlap as well, but no line pairs them. R was made after both, so both touches have
// begun by its turn and it reports them in that order.
TEST_F(WorldTest, OnlyATriggerAndATargetedReceiverTouch) {
    Pass();  // an empty world does nothing
    EXPECT_TRUE(Take().empty());

    auto t1 = Box("T1", 0, 0, 2, 2, true);
    auto t2 = Box("T2", 0, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    auto body = Box("B", 0, 0, 2, 2, false);
    body->layer(4);                     // not in the triggers' mask
    body->AddLayerToTarget(kHitLayer);  // a receiver's own mask does not count
    auto other = Box("N", 0, 0, 2, 2, false);
    other->layer(5);
    other->AddLayerToTarget(kHitLayer);  // two non-triggers never touch
    Pass();
    EXPECT_EQ(Take(), (Lines{"T1+R", "R+T1", "T2+R", "R+T2", "R~T1", "R~T2"}));
}

// R's turn lies between the two triggers. In the first pass it can report T1, but not T2, whose
// scan comes later; from the second pass on it has both.
TEST_F(WorldTest, CallbacksFollowListOrderWithEachReceiverWalkingAtItsPlace) {
    auto t1 = Box("T1", 0, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    auto t2 = Box("T2", 0.5, 0, 2, 2, true);
    Pass();
    EXPECT_EQ(Take(), (Lines{"T1+R", "R+T1", "R~T1", "T2+R", "R+T2"}));
    Pass();  // continuing touches are reported only by the walks
    EXPECT_EQ(Take(), (Lines{"T1~R", "R~T1", "R~T2", "T2~R"}));
    // T1 now spans 4 to 6 and R ends at 1. Continuing touches are reported before the scan, so
    // T1~R still appears once ahead of the two ends.
    t1->position(Vector3_(5, 0, 0));
    Pass();
    EXPECT_EQ(Take(), (Lines{"T1~R", "T1-R", "R-T1", "R~T2", "T2~R"}));
}

// The trigger's right edge is at 1, and so is the left edge of E (2 - 1): box against box needs a
// real overlap. The circle at 2 with radius 1 also reaches exactly 1, and there equality counts.
TEST_F(WorldTest, SharedEdgeDoesNotTouchButACircleOnTheEdgeDoes) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto edge = Box("E", 2, 0, 2, 2, false);
    auto circle = Circle("C", 2, 0, 1, false);
    Pass();
    EXPECT_EQ(Take(), (Lines{"T+C", "C+T", "C~T"}));
}

// The same 1e-6 by 0 size is empty on trigger T, which touches nothing, but not on receiver S,
// which U touches. Z, with both sides exactly 0, is empty as a receiver. R comes before U in the
// list, so there is no R~U in this pass.
TEST_F(WorldTest, EmptySizesAreJudgedExactlyOnTheReceiverAndNearlyOnTheTrigger) {
    auto nearlyEmptyTrigger = Box("T", 0, 0, 1e-6, 0, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    auto thinTrigger = Box("U", 0, 0, 2, 2, true);
    auto nearlyEmptyReceiver = Box("S", 0, 0, 1e-6, 0, false);
    auto emptyReceiver = Box("Z", 0, 0, 0, 0, false);
    Pass();
    EXPECT_EQ(Take(), (Lines{"U+R", "R+U", "U+S", "S+U", "S~U"}));
}

// R spans 9 to 11 and is made first, so its turn is over before A touches it and no R~A follows.
TEST_F(WorldTest, BoxSphereHitsWithEitherPart) {
    auto r = Box("R", 10, 0, 2, 2, false);
    auto circleOnly = Make<BoxCircleProbe>("A");
    circleOnly->isTrigger(true);
    circleOnly->ignoreSameGroup = false;
    circleOnly->AddLayerToTarget(kHitLayer);
    circleOnly->boxSize(Vector2_(2, 2));  // the box at 0 misses
    circleOnly->sphereOffset(Vector2_(9, 0));
    circleOnly->radius(1);
    auto boxOnly = Make<BoxCircleProbe>("B");
    boxOnly->isTrigger(true);
    boxOnly->ignoreSameGroup = false;
    boxOnly->AddLayerToTarget(kHitLayer);
    boxOnly->boxSize(Vector2_(2, 2));  // misses; without a radius the circle is nothing
    boxOnly->sphereOffset(Vector2_(10, 0));
    Pass();
    EXPECT_EQ(Take(), (Lines{"A+R", "R+A"}));
}

// Group means the same parent. Enemy and RootT have none, and two missing parents compare as
// equal, so RootT skips Enemy but touches Own, a child of the creature.
TEST_F(WorldTest, IgnoreSameGroupCountsTwoRootsAsSiblings) {
    auto creature = engine::GameObject::Create("creature");
    auto attack = Box("T", 0, 0, 2, 2, true, creature);
    auto ownHit = Box("Own", 0, 0, 2, 2, false, creature);
    auto enemy = Box("Enemy", 0, 0, 2, 2, false);
    auto rootTrigger = Box("RootT", 0, 0, 2, 2, true);
    attack->ignoreSameGroup = rootTrigger->ignoreSameGroup = true;
    Pass();
    EXPECT_EQ(Take(), (Lines{"T+Enemy", "Enemy+T", "Enemy~T", "RootT+Own", "Own+RootT"}));
    // Without the flag T finds its sibling Own on the next scan. Own then reports RootT before T,
    // since that touch is one pass older.
    attack->ignoreSameGroup = false;
    Pass();
    EXPECT_EQ(Take(), (Lines{"T~Enemy", "T+Own", "Own+T", "Own~RootT", "Own~T", "Enemy~T", "RootT~Own"}));
}

TEST_F(WorldTest, ADisabledReceiverEndsTriggerFirstAtTheNextPass) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    Pass();
    Take();
    // The touch is ended by the trigger's next scan and not by the switch itself, which is why T~R
    // can still come first.
    r->SetEnabled(false);
    Pass();
    EXPECT_EQ(Take(), (Lines{"T~R", "T-R", "R-T"}));
    r->gameObject()->SetActive(false);
    r->SetEnabled(true);  // enabled, but its object is inactive
    Pass();
    EXPECT_TRUE(Take().empty());
    r->gameObject()->SetActive(true);
    Pass();
    EXPECT_EQ(Take(), (Lines{"T+R", "R+T", "R~T"}));
}

// T jumps from 0 over 10 to 20 within one pass, so its touch with R at 10 both begins and ends
// there. It is over by R's turn, hence no R~T.
TEST_F(WorldTest, SnapshotsScanOncePerRecordedState) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto r = Box("R", 10, 0, 2, 2, false);
    t->enableSnapshot(true);
    t->states = {Vector3_(0, 0, 0), Vector3_(10, 0, 0), Vector3_(20, 0, 0)};
    Pass();
    EXPECT_EQ(Take(), (Lines{"T+R", "R+T", "T-R", "R-T"}));
    // Three states are recorded, yet index 3 is asked for as well: the loop ends at the first
    // index without a state.
    EXPECT_EQ(t->snapshotCalls, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(t->quitFrames, 1);
    EXPECT_EQ(r->quitFrames, 0);  // only triggers hear the end of their scans
}

TEST_F(WorldTest, DestroyedAndInactiveCollidersLeaveWithoutEnds) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto gone = Box("G", 0, 0, 2, 2, false);
    auto off = Box("O", 0, 0, 2, 2, false);
    Pass();
    Take();
    engine::DestroyImmediate(gone->gameObject());
    off->isActive(false);
    Pass();
    // No ends: the dead partner is forgotten by the walk, the inactive one stays touched.
    EXPECT_EQ(Take(), (Lines{"T~O"}));
    EXPECT_EQ(world->count(), 1);
    EXPECT_EQ(t->touched().size(), 1u);
    off->isActive(true);  // not registered again
    off->position(Vector3_(0.5, 0, 0));
    Pass();
    EXPECT_EQ(Take(), (Lines{"T~O"}));
    EXPECT_EQ(world->count(), 1);
}

// The indexes are A 0, T1 1, T2 2 and R 3. When T2's scan drops A the rest move down, leaving T2
// at 1 and R at 2. A cursor left at 2 would step to 3, the end, and R would miss its turn.
TEST_F(WorldTest, RemovalInAScanKeepsThePassOnTheNextEntry) {
    auto a = Box("A", 50, 0, 2, 2, false);
    auto t1 = Box("T1", 0, 0, 2, 2, true);
    auto t2 = Box("T2", 100, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    // T1's hit on R switches A off: T2's scan drops A, which lies before the pass cursor.
    t1->onBegin = [&](combat::Collider_&) { a->isActive(false); };
    Pass();
    EXPECT_EQ(world->count(), 3);
    // R still walks in this pass: the cursor was stepped back with the removal.
    EXPECT_EQ(Take(), (Lines{"T1+R", "R+T1", "R~T1"}));
}

TEST_F(WorldTest, CollidersRegisteredDuringAPassJoinTheNext) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    std::shared_ptr<BoxProbe> late;
    t->onBegin = [&](combat::Collider_&) {
        if (!late) late = Box("L", 0, 0, 2, 2, false);
    };
    Pass();
    EXPECT_EQ(Take(), (Lines{"T+R", "R+T", "R~T"}));
    EXPECT_EQ(world->count(), 3);
    Pass();
    EXPECT_EQ(Take(), (Lines{"T~R", "T+L", "L+T", "R~T", "L~T"}));
}

TEST_F(WorldTest, AnExceptionSkipsOnlyTheRestOfThatTrigger) {
    auto t1 = Box("T1", 0, 0, 2, 2, true);
    auto r1 = Box("R1", 0, 0, 2, 2, false);
    auto r2 = Box("R2", 0, 0, 2, 2, false);
    auto t2 = Box("T2", 0, 0, 2, 2, true);
    t1->enableSnapshot(true);
    // Two states at the same place: a second scan would leave index 1 in snapshotCalls, so {0}
    // shows that the throw ended the whole loop and not just one state.
    t1->states = {Vector3_(0, 0, 0), Vector3_(0, 0, 0)};
    t1->onBegin = [&](combat::Collider_& other) {
        if (&other == r1.get()) throw std::runtime_error("hit failed");
    };
    Pass();
    // T1 keeps the touch it noted before the throw; R1 never heard, R2 was not reached.
    EXPECT_EQ(Take(), (Lines{"T1+R1", "T2+R1", "R1+T2", "T2+R2", "R2+T2"}));
    EXPECT_EQ(t1->snapshotCalls, (std::vector<int32_t>{0}));
    EXPECT_EQ(t1->quitFrames, 0);
    EXPECT_EQ(t2->quitFrames, 1);
    Pass();
    EXPECT_EQ(t1->quitFrames, 1);
    // T1 already holds R1, so it reports a continuing touch and the throwing callback is not run
    // again. R2 lists T2 before T1 because T2 reached it a pass earlier.
    EXPECT_EQ(Take(), (Lines{"T1~R1", "T1+R2", "R2+T1", "R1~T2", "R2~T2", "R2~T1", "T2~R1", "T2~R2"}));
}

// The inner Pass runs while the outer one is inside T's scan. Were it carried out, extra lines
// would appear between T+R and R+T.
TEST_F(WorldTest, APassStartedFromACallbackDoesNothing) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    t->onBegin = [&](combat::Collider_&) { Pass(); };
    Pass();
    EXPECT_EQ(Take(), (Lines{"T+R", "R+T", "R~T"}));
}

TEST_F(WorldTest, QueriesSelectByTypeLayerAndActivity) {
    auto hit1 = Box("H1", 0, 0, 1, 1, false);
    auto circle = Circle("C", 0, 0, 1, false);
    auto hit2 = Box("H2", 0, 0, 1, 1, false);
    auto body = Box("B", 0, 0, 1, 1, false);
    body->layer(4);
    hit2->SetEnabled(false);
    circle->isActive(false);  // not consulted by the queries

    int calls = 0;
    combat::PhysicsManager::Foreach<combat::Box2DCollider>(
        [&](combat::Box2DCollider&) {
            ++calls;
            return false;
        },
        kHitMask, false);
    EXPECT_EQ(calls, 1);

    std::vector<std::string> names;
    // A mask of 0 means no layer filter, and true lets disabled colliders in, so all four come in
    // the order of creation.
    combat::PhysicsManager::Foreach<combat::Collider_>(
        [&](const std::shared_ptr<combat::Collider_>& c) {
            names.push_back(c->name());
            return true;
        },
        0, true);
    EXPECT_EQ(names, (Lines{"H1", "C", "H2", "B"}));

    auto boxes = combat::PhysicsManager::GetColliders<combat::Box2DCollider>();
    ASSERT_EQ(boxes.size(), 2u);  // H2 is disabled
    EXPECT_EQ(boxes[0], hit1);
    EXPECT_EQ(boxes[1], body);
    combat::PhysicsManager::GetColliders<combat::Box2DCollider>(kHitMask, true, boxes);
    EXPECT_EQ(boxes.size(), 4u);  // appended: H1, H2
    EXPECT_EQ(combat::PhysicsManager::GetColliders<combat::Sphere2DCollider>(kHitMask).size(), 1u);
    EXPECT_EQ(world->count(), 4);  // nothing removed
}

TEST_F(WorldTest, TheWorldMustExistBeforeColliders) {
    auto second = engine::GameObject::Create("second")->AddComponent<combat::PhysicsManager>();
    EXPECT_TRUE(Logged("Could not create SingletonBehaviour<PhysicsManager> component twice, ignore."));
    EXPECT_EQ(combat::PhysicsManager::instance(), world.get());

    auto t = Box("T", 0, 0, 2, 2, true);
    engine::DestroyImmediate(world->gameObject());
    EXPECT_EQ(combat::PhysicsManager::instance(), nullptr);
    t->isActive(false);  // no world left to tell
    Pass();
    auto orphan = Box("R", 0, 0, 2, 2, false);
    EXPECT_TRUE(Logged("Collider R was created with no collision world; it never collides."));

    auto fresh = combat::PhysicsManager::CreateInScene();
    EXPECT_EQ(fresh->count(), 0);  // the orphan never registers later
    Pass();
    EXPECT_TRUE(Take().empty());
}

// Shapes on a half-unit grid touch edges and corners exactly, among empty and nearly empty
// sizes: after a pass every trigger touches exactly the receivers the rules name.
TEST_F(WorldTest, PassAgreesWithTheRulesOnAFieldOfBorderlineShapes) {
    // Unsigned arithmetic wraps at 2^32 by definition, and the shift drops the low bits, which
    // repeat quickly in such a generator. The first draw takes 12345 to 87628868, shifted to
    // 342300, so next(3) is 0 and the first shape has no parent.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const double sizes[] = {0, 1e-6, 0.5, 1, 2};
    const double radii[] = {0, 0.5, 1};
    std::vector<std::shared_ptr<engine::GameObject>> groups = {nullptr, engine::GameObject::Create("g1"),
                                                               engine::GameObject::Create("g2")};
    std::vector<std::shared_ptr<combat::Collider_>> all;
    for (int k = 0; k < 90; ++k) {
        const auto& parent = groups[next(3)];
        const std::string name = "c" + std::to_string(k);
        std::shared_ptr<combat::Collider_> c;
        switch (next(3)) {
            case 0: {
                auto b = Make<BoxProbe>(name, parent);
                b->size(Vector2_(sizes[next(5)], sizes[next(5)]));
                c = b;
                break;
            }
            case 1: {
                auto s = Make<CircleProbe>(name, parent);
                s->radius(radii[next(3)]);
                c = s;
                break;
            }
            default: {
                auto bs = Make<BoxCircleProbe>(name, parent);
                bs->boxSize(Vector2_(sizes[next(5)], sizes[next(5)]));
                bs->radius(radii[next(3)]);
                bs->sphereOffset(Vector2_(0.5 * next(3), 0));
                c = bs;
            }
        }
        c->position(Vector3_(0.5 * next(8), 0.5 * next(4), 0));
        c->layer(static_cast<int32_t>(next(3)));
        c->isTrigger(next(3) == 0);
        c->targetMask(static_cast<int32_t>(next(8)));
        c->ignoreSameGroup = next(2) == 0;
        if (next(6) == 0) c->SetEnabled(false);
        all.push_back(c);
    }
    Pass();
    int touches = 0;
    for (const auto& t : all) {
        if (!t->isTrigger()) continue;
        for (const auto& r : all) {
            if (r->isTrigger()) continue;
            const bool sameGroup = r->gameObject()->parent() == t->gameObject()->parent();
            // The trigger must be the one that tests: nearly empty sizes are judged differently on
            // the two sides, so r->CollisionTest(*t) could answer otherwise.
            const bool expected = (t->targetMask() & (1 << r->layer())) && t->enabled() && r->enabled() &&
                                  t->CollisionTest(*r) && !(t->ignoreSameGroup && sameGroup);
            EXPECT_EQ(t->Touched(*r), expected) << t->name() << " and " << r->name();
            EXPECT_EQ(r->Touched(*t), expected) << r->name() << " and " << t->name();
            touches += expected;
        }
    }
    // Without this bound a field in which nothing touches would pass, with both sides false
    // throughout.
    EXPECT_GT(touches, 20);  // the field does exercise touching
}

// The hook is called directly instead of Pass, so the lines show that RegisterAll bound it to the
// world's pass.
TEST_F(WorldTest, TheLogicUpdateRunsThePassThroughTheCombatBinding) {
    auto t = Box("T", 0, 0, 2, 2, true);
    auto r = Box("R", 0, 0, 2, 2, false);
    game::RegisterAll();
    ASSERT_TRUE(core::ObjectManager::collisionPass);
    core::ObjectManager::collisionPass(33);
    EXPECT_EQ(Take(), (Lines{"T+R", "R+T", "R~T"}));
}

}  // namespace
}  // namespace collisiontest
