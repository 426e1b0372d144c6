#include "MachineFixture.h"

#include "engine/scene/Engine.h"
#include "level/Level.h"

namespace {

using core::Vector3_;
using Lines = std::vector<std::string>;

using MovementTest = HeroTest;

TEST_F(MovementTest, RunningFollowsTheFacingAndTheRunSpeed) {
    hero->standardRunSpeed = 5;
    ASSERT_TRUE(hero->stateMachine()->TranslateTo("run", false));
    hero->canMove = true;
    events.clear();
    hero->moveState(-1);
    EXPECT_FALSE(hero->isForward());
    EXPECT_EQ(Take("OnCreatureDirection"), (Lines{"OnCreatureDirectionChanged"}));
    EXPECT_TRUE(hero->stateMachine()->GetBool(P::moving));
    hero->UpdateMovement(33);
    EXPECT_DOUBLE_EQ(hero->x(), -0.165);
    EXPECT_DOUBLE_EQ(hero->motionOrigin.x(), -0.165);
    hero->direction(core::CreatureDirection::BACK);
    EXPECT_TRUE(Take().empty());  // the same facing: no event
}

TEST_F(MovementTest, KnockbackTravelsAHundredthOfTheRestPerMillisecond) {
    hero->Knockback(1.0);
    double x = 0;
    for (double step : {0.33, 0.2211, 0.148137}) {
        hero->UpdateMovement(33);
        x += step;
        EXPECT_NEAR(hero->x(), x, 1e-12);
    }
    for (int32_t i = 0; i < 20; ++i) hero->UpdateMovement(33);
    EXPECT_EQ(hero->knockbackDistance(), 0);

    // To the left alike; a frozen creature keeps its place and its knockback.
    hero->Knockback(-1.0);
    hero->stateMachine()->freezCount(1);
    const double before = hero->x();
    hero->UpdateMovement(33);
    EXPECT_EQ(hero->x(), before);
    EXPECT_TRUE(hero->syncLogicPosition);
    EXPECT_EQ(hero->knockbackDistance(), -1.0);
    hero->stateMachine()->freezCount(0);
    hero->UpdateMovement(33);
    EXPECT_NEAR(hero->x(), before - 0.33, 1e-12);
}

TEST_F(MovementTest, ACreatureInTheAirFallsToTheGround) {
    hero->LogicPosition(Vector3_(0, 0.5, 0));
    hero->UpdateGroundState();
    EXPECT_FALSE(hero->onGround());
    EXPECT_FALSE(hero->stateMachine()->GetBool(P::onGround));
    hero->UpdateMovement(33);
    EXPECT_NEAR(hero->y(), 0.5 - 0.3234, 1e-12);
    hero->UpdateMovement(33);
    EXPECT_EQ(hero->y(), 0);  // never below the ground
    hero->UpdateGroundState();
    EXPECT_TRUE(hero->onGround());
    EXPECT_TRUE(hero->stateMachine()->GetBool(P::onGround));
}

TEST_F(MovementTest, BodiesOfOtherCampsStopARunner) {
    auto goblin = arena->Fighter(102, 0.7);  // body half widths 0.3 each
    ASSERT_TRUE(goblin);
    ASSERT_TRUE(hero->stateMachine()->TranslateTo("run", false));
    hero->canMove = true;
    hero->moveState(1);
    hero->UpdateMovement(33);
    EXPECT_NEAR(hero->x(), 0.1, 1e-6);  // stops 0.6 from the other's centre (placed in single precision)
    EXPECT_TRUE(hero->syncLogicPosition);

    // Closer than 0.6 - 0.01 already: no blocker, it walks through.
    hero->LogicPosition(Vector3_(0.12, 0, 0));
    hero->UpdateMovement(33);
    EXPECT_GT(hero->x(), 0.12 + 0.15);
    EXPECT_FALSE(hero->syncLogicPosition);

    // One standing above the runner's top does not block.
    hero->LogicPosition(Vector3_(0, 0, 0));
    goblin->LogicPosition(Vector3_(0.7, 2.0, 0));
    hero->UpdateMovement(33);
    EXPECT_GT(hero->x(), 0.15);
}

TEST_F(MovementTest, TheLevelEdgeClampsAndShiftsTheMotionOrigin) {
    // A level whose scene gave its start point the edge, set to -10..10.
    struct EdgedLevel : level::Level {
        void Enter(engine::Scene& scene) { RecreateEnvironments(scene); }
    };
    auto& scene = arena->eng->scenes().AddEmptyScene("map_edge", true);
    auto edged = std::make_shared<EdgedLevel>();
    edged->map = scene.name();
    edged->Enter(scene);
    edged->SetEdge(-10, 10);
    const auto before = level::Level::current;
    level::Level::current = edged;
    hero->LogicPosition(Vector3_(9.9, 0, 0));
    hero->pp = hero->position_;
    hero->motionOrigin = hero->position_;
    hero->Knockback(1.0);
    hero->UpdateMovement(33);  // 0.33 to the right, 0.23 of it beyond the edge
    EXPECT_EQ(hero->x(), 10);
    EXPECT_NEAR(hero->motionOrigin.x(), 10, 1e-12);
    EXPECT_TRUE(hero->syncLogicPosition);
    level::Level::current = before;
}

TEST_F(MovementTest, FacingQueries) {
    auto other = arena->Fighter(102, 0);
    hero->FaceTo(*other);  // same x, the other faces forward
    EXPECT_FALSE(hero->isForward());
    other->LogicPosition(Vector3_(2, 0, 0));
    EXPECT_FALSE(hero->TargetInFront(*other));
    hero->FaceTo(*other);
    EXPECT_TRUE(hero->TargetInFront(*other));
    EXPECT_TRUE(other->InFrontOf(*hero));
    hero->TurnBack();
    EXPECT_FALSE(hero->isForward());
}

TEST_F(MovementTest, RootMotionFollowsTheCurveMirroredByFacing) {
    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    auto st = m.currentState;
    st->Update(20);  // frame 0: 20/33 of the way from point 0 to point 1 (10 cm)
    EXPECT_TRUE(st->inMotion());
    EXPECT_NEAR(st->currentMotionPos.x(), 0.1 * 20 / 33, 1e-12);
    hero->UpdateMovement(20);
    EXPECT_NEAR(hero->x(), 0.1 * 20 / 33, 1e-12);
    st->Update(20);  // frame 1: 7/33 of the way from point 1 to point 2 (25 cm)
    EXPECT_NEAR(st->currentMotionPos.x(), (10 + 15.0 * 7 / 33) * 0.01, 1e-12);
    for (int32_t i = 0; i < 3; ++i) st->Update(33);
    EXPECT_NEAR(st->currentMotionPos.x(), 0.6, 1e-12);  // the last point, then the curve is done
    st->Update(33);
    EXPECT_FALSE(st->inMotion());

    hero->TurnBack();
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    const double origin = hero->x();
    m.currentState->Update(33);
    EXPECT_NEAR(m.currentState->currentMotionPos.x(), origin - 0.1, 1e-12);
    auto sim = m.currentState->SimulateMotion(0.0335f, 1, Vector3_(origin, 0, 0));
    EXPECT_NEAR(sim.x, origin - 0.1, 1e-6);
}

}  // namespace
