// The slanting throw and the follow-target effects that fly on it: the chase's end tests, the random first step,
// the combo-break release and the end event a buff waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../view/EffectsFixture.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffInfo.h"
#include "combat/buff/FollowTargetEffect.h"
#include "combat/buff/SlantingThrow.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "game/LogicComposition.h"

namespace {

using SMI = action::StateMachineInfo;
using combat::FollowTargetEffect;
using V = core::Vector3_;

// Holds the position as a plain value, so a test can move an object by writing p and nothing else
// happens.
struct Point : combat::ILogicTransform {
    V p;
    V LogicPosition() const override { return p; }
    void LogicPosition(const V& v) override { p = v; }
};

void ExpectNear(const V& a, const V& b, const char* what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-9) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-9) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-9) << what;
}

// The target is 10 units away at speed 10, so the straight flight takes 1 s and the climb half of
// that, 0.5 s. Steps of 0.1 s give five climbing steps (0 to 4) and then four diving ones. The
// direction is taken afresh from the current position on every step, so the expected values are
// built step by step.
TEST(SlantingThrowTest, ClimbsForHalfTheStraightTimeThenDivesAtTwiceTheSpeed) {
    std::vector<double> peaks;
    for (double strength : {1.0, 3.0}) {
        Point object, target;
        target.p = V(10, 0, 0);
        view::SlantingThrowData data;
        data.velocity = 10;
        data.strength = strength;
        combat::Motion_SlantingThrow m(&object, &target, &data);
        EXPECT_DOUBLE_EQ(m.CalcSlanteThrowTime(), 0.5) << "the arc's height does not change the climb time";
        double peak = 0;
        for (int step = 0; step < 9; ++step) {
            const V before = object.p;
            const V n = (target.p - before).normalized();
            const V next = m.Evaluate(0.1);
            if (step < 5) {
                // One step covers 10 × 0.1 = 1 unit towards the target, and the lift is strength
                // times that same unit. Later steps rise by less than the strength, because the
                // direction towards the target already points downwards.
                ExpectNear(next, before + n + V(0, strength * 1.0, 0), "climb: 1 unit on, strength up");
            } else {
                V dive = before + n * 2.0;
                // The target lies at y = 0, so 0 is the floor here. With strength 1 the dive
                // starts about 6.5 units from the target, so the fourth step of 2 units overshoots
                // it and needs this floor.
                dive.y(std::max(dive.y(), 0.0));
                ExpectNear(next, dive, "dive: 2 units on, re-aimed, never below the aim");
            }
            peak = std::max(peak, next.y());
            // The next step must start from where this one ended, so the result is written back
            // before the loop goes on.
            object.p = next;
        }
        peaks.push_back(peak);
    }
    // The peaks come out near 3.8 for strength 1 and near 12.5 for strength 3, so the margin of 5
    // is wide enough to ignore rounding.
    EXPECT_GT(peaks[1], peaks[0] + 5) << "a larger strength climbs higher";
    // On the aim point: the climb still rises, the dive stays at the aim's height.
    Point object, target;
    // The motion is built while 4 units still separate the two, which gives a climb time of 0.2 s.
    // Moving the object onto the target afterwards leaves a direction of zero length, which must
    // add nothing to the step.
    object.p = V(-4, 0, 0);
    view::SlantingThrowData data;
    data.velocity = 10;
    data.strength = 1;
    combat::Motion_SlantingThrow m(&object, &target, &data);
    object.p = target.p;
    ExpectNear(m.Evaluate(0.1), V(0, 1, 0), "climb on the aim point");
    // Puts the clock past the 0.2 s climb, so the next step is a dive. With no direction left,
    // neither the 2 units nor the lift may show up.
    m.timer = 1;
    ExpectNear(m.Evaluate(0.1), V(0, 0, 0), "dive on the aim point");
}

// With a velocity of 0 the climb time is no finite number, and the motion must still take the
// climbing branch. Only the acceleration moves the object.
TEST(SlantingThrowTest, WithoutSpeedItClimbsForGood) {
    struct Case {
        V target;
        const char* what;
    };
    // 0/0 and x/0 climb time alike; the object never dives to the aim point's height.
    for (Case c : {Case{V(0, 0, 0), "the target on the start point"}, Case{V(4, 0, 0), "a target away"}}) {
        Point object, target;
        target.p = c.target;
        view::SlantingThrowData data;
        data.velocity = 0;
        data.strength = 1;
        data.acceleration = 10;
        data.offset = V(0, 2, 0);  // the aim above the object
        combat::Motion_SlantingThrow m(&object, &target, &data);
        const V a = target.p + data.offset;
        const V n = (a - object.p).normalized();
        // After 0.1 s an acceleration of 10 gives a speed of 1, so the step is 0.1 unit straight
        // towards the aim. The lift is zero along with the velocity. For the target on the start
        // point this ends at (0, 0.1, 0), whereas a dive would have been raised to the aim's
        // height, y = 2.
        ExpectNear(m.Evaluate(0.1), object.p + n * 0.1 * (10 * 0.1), c.what);
    }
}

// A buff that adds 5 rage once `endings` of its orbs (flying from the trigger creature to the owner) have arrived
// after it took damage.
std::shared_ptr<combat::BuffInfo> RageWhenTheOrbsArrive(int32_t id, int32_t endings) {
    auto info = std::make_shared<combat::BuffInfo>();
    info->ID = id;
    info->textID = 1;
    auto rage = std::make_shared<combat::BuffInfo::BuffEffect>();
    rage->type = combat::BuffInfo::EffectTypes::Rage;
    rage->paramss = {5, 1};
    info->buffEffects.push_back(rage);
    info->trigger = std::make_shared<combat::BuffInfo::BuffTrigger>();
    info->trigger->type = combat::BuffInfo::BuffTriggerTypes::TakeDamage;
    // The number of orb endings the buff needs before it applies its effects; each hit launches
    // one orb.
    info->trigger->followTriggerCount = endings;
    SMI::FollowTargetEffect row;
    row.effect = "effect_orb";
    row.scale = {1, 1, 1};
    row.motionData.velocity = 10;
    row.motionData.strength = 1;
    // The orb starts at the trigger creature. The tests create the buff with none, so the start
    // falls back to the owner, which is also the aim, and the orb arrives within a single frame.
    row.initBind = SMI::FollowTargetEffect::TargetDivision::Target;
    row.targetBind = SMI::FollowTargetEffect::TargetDivision::Owner;
    info->followEffects.push_back(row);
    info->Initialize();
    return info;
}

// Goes through the real damage path, because taking damage is what triggers the buff. The amount,
// 10, plays no part in the rage that is checked.
void Strike(combat::Creature& victim, const std::shared_ptr<combat::Creature>& attacker) {
    victim.TakeDamage(attacker, combat::DamageInfo::Create(10, combat::CreatureElementTypes::None, 0, false, nullptr,
                                                           false, false));
}

// Counts the end events of the effects under test and keeps the value carried by the latest one.
// Both fields are shared by every effect a test listens to, so the count adds up across effects.
class FollowTargetEffectTest : public EffectsTest {
protected:
    SMI::FollowTargetEffect Record(bool random, SMI::FollowTargetEffect::TriggerType trigger) {
        SMI::FollowTargetEffect r;
        r.effect = "effect_orb";
        r.randomPosition = random;
        r.triggerType = trigger;
        r.scale = {1, 1, 1};
        r.motionData.velocity = 10;
        r.motionData.strength = 1;
        return r;
    }
    // Must be called before the frame in which the effect ends, or that ending goes uncounted. An
    // ending without a value leaves endValue empty.
    void Listen(const std::shared_ptr<FollowTargetEffect>& e) {
        e->AddEventListener(FollowTargetEffect::FOLLOW_EFFECT_DESTORY,
                            core::Handler::BindEvent<core::Event_>(this, "end", [this](core::Event_& ev) {
                                ++ended;
                                endValue = ev.param1;
                            }));
    }
    int ended = 0;
    std::any endValue;
};

TEST_F(FollowTargetEffectTest, ChasesFromTheSpawnPointAndEndsAtOrPastTheAimPoint) {
    Load();
    // r1 = -1 + 2 × 0.75, r2 = 0.75.
    combat::BattleRandom::draw.Set([] { return 0.75; });
    auto target = Fighter(6, combat::CreatureCamp::MonsterCamp);
    hero->LogicPosition(V(0, 0, 1));
    auto e =
        FollowTargetEffect::Play(Record(true, SMI::FollowTargetEffect::TriggerType::None), nullptr, target, hero, hero);
    ASSERT_TRUE(e);
    Listen(e);
    // With r1 = 0.5 and r2 = 0.75 both coordinates are scaled by 1.5, giving 0.75 and 1.125. The
    // hero's z of 1 is not carried over.
    ExpectNear(e->randomPosition, V(0.75, 1.125, 0), "the random point lies in the plane z = 0");
    EXPECT_EQ(e->startPos, e->randomPosition);
    EXPECT_FALSE(e->firstStep) << "without a trigger it never goes to the random point";
    Frames(1);
    // The random point is about 1.7 units from the hero, so being within 0.5 after a frame shows
    // that the flight began at the hero.
    EXPECT_LT(V::Distance(e->position_, V(0, 0, 1)), 0.5);
    EXPECT_EQ(e->position().x, static_cast<float>(e->position_.x()));
    int frames = 1;
    // The limit of 200 frames turns a chase that never ends into a failed check instead of a
    // hanging test.
    while (core::IsLive(e) && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(core::IsLive(e));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(endValue.has_value()) << "nothing released it";

    // A target that jumps back behind the effect is passed: it ends in the next frame, far from the aim.
    e = FollowTargetEffect::Play(Record(false, SMI::FollowTargetEffect::TriggerType::None), nullptr, target, hero,
                                 hero);
    Listen(e);
    target->LogicPosition(V(10, 0, 1));
    Frames(1);
    ASSERT_TRUE(core::IsLive(e));
    // Half the effect's x puts the target behind it. The distance check below then proves that
    // passing the aim ended the flight, since the effect was still out of reach of it.
    target->LogicPosition(V(e->position_.x() * 0.5, 0, 1));
    Frames(1);
    EXPECT_FALSE(core::IsLive(e));
    EXPECT_GT(V::Distance(e->position_, target->LogicPosition()), FollowTargetEffect::kReachDistance);
    EXPECT_EQ(ended, 2);
}

TEST_F(FollowTargetEffectTest, AComboBreakReleasesAWaitingEffectEvenDuringItsFirstStep) {
    Load();
    combat::BattleRandom::draw.Set([] { return 0.75; });
    auto target = Fighter(6, combat::CreatureCamp::MonsterCamp);
    // The first round breaks the combo after the effect has settled at its random point, the
    // second while it is still on its way there.
    for (bool early : {false, true}) {
        auto e = FollowTargetEffect::Play(Record(true, SMI::FollowTargetEffect::TriggerType::ComboBreak), nullptr,
                                          target, hero, hero);
        ASSERT_TRUE(e);
        Listen(e);
        EXPECT_TRUE(e->firstStep);
        Frames(1);
        if (early) hero->DispatchEvent("OnCreatureComboBreak", core::Event_::Pop(int32_t{3}), true);
        Frames(10);
        EXPECT_FALSE(e->firstStep);
        if (!early) {
            EXPECT_LT(V::Distance(e->position_, e->randomPosition), FollowTargetEffect::kReachDistance);
            EXPECT_FALSE(e->enableUpdate) << "waits at the random point";
            const V waiting = e->position_;
            // Further frames must leave the position exactly equal, not merely close, since
            // updating is switched off while it waits.
            Frames(5);
            EXPECT_EQ(e->position_, waiting);
            hero->DispatchEvent("OnCreatureComboBreak", core::Event_::Pop(int32_t{3}), true);
            // A second break with another value arrives after the release; the end event must
            // still carry 3, not 9.
            hero->DispatchEvent("OnCreatureComboBreak", core::Event_::Pop(int32_t{9}), true);
        }
        Frames(200);
        EXPECT_FALSE(core::IsLive(e)) << early;
        ASSERT_TRUE(endValue.has_value());
        EXPECT_EQ(std::any_cast<int32_t>(endValue), 3) << "the first combo break released it";
        // Cleared so that the second round cannot pass on the value left by the first.
        endValue.reset();
    }
    EXPECT_EQ(ended, 2);
}

TEST_F(FollowTargetEffectTest, ABuffWaitsForItsFollowEffectsToArrive) {
    Load();
    combat::BattleRandom::draw.Set([] { return 0.5; });
    auto enemy = Fighter(4, combat::CreatureCamp::MonsterCamp);
    auto buff = combat::Buff::Create(RageWhenTheOrbsArrive(90, 1), hero, nullptr, 0);
    ASSERT_TRUE(buff);
    const double before = hero->rage();
    Strike(*hero, enemy);
    EXPECT_EQ(hero->rage(), before) << "the effects wait for the orb";
    // The orb is looked up by its effect name, as the buff launches it itself and hands out no
    // pointer. Holding it here keeps the object readable after its end, which is why IsLive is
    // asked and not the pointer.
    auto orb = core::ObjectManager::FindObject(
        [](const std::shared_ptr<core::LogicObject>& o) { return o->name == "effect_orb"; });
    ASSERT_TRUE(orb);
    EXPECT_EQ(std::static_pointer_cast<FollowTargetEffect>(orb)->position_.x(), 0.0)
        << "no trigger creature: from the owner";
    Frames(1);
    EXPECT_FALSE(core::IsLive(orb)) << "already at its aim";
    EXPECT_NEAR(hero->rage(), before + 5, 0.1);
}

// A round that wants two follow endings applies its effects on the second (the buff tests' wait, on the view that
// plays them).
TEST_F(FollowTargetEffectTest, ARoundWantingTwoEndingsAppliesOnTheSecond) {
    Load();
    combat::BattleRandom::draw.Set([] { return 0.5; });
    auto enemy = Fighter(4, combat::CreatureCamp::MonsterCamp);
    ASSERT_TRUE(combat::Buff::Create(RageWhenTheOrbsArrive(91, 2), hero, nullptr, 0));
    const double before = hero->rage();
    // Running a frame after each hit lets that orb finish before the next starts, so the endings
    // are counted one at a time: 1 of 2 leaves the rage alone, 2 of 2 adds 5.
    const auto strike = [&] {
        Strike(*hero, enemy);
        Frames(1);  // the orb arrives at once
    };
    strike();
    EXPECT_NEAR(hero->rage(), before, 0.1) << "one ending of two";
    strike();
    EXPECT_NEAR(hero->rage(), before + 5, 0.1);
}

// The fight's logic alone (the lock-step replay's composition) plays the follow effects too: the buff waits for its
// orb, undrawn, as in the composed client.
TEST(FollowTargetEffectLogicAlone, TheBuffWaitsForItsOrb) {
    tools::Arena arena({&game::RegisterLogic, &game::ResetLogic}, std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
    ASSERT_TRUE(arena.loaded);
    // The hit plays the orb at once, so its template has to be loaded before the strike.
    tools::PreloadTemplate(*level::Level::current, "effect_orb");
    auto world = combat::PhysicsManager::CreateInScene();
    combat::BattleRandom::draw.Set([] { return 0.5; });
    auto hero = arena.Fighter(1, 0, true), enemy = arena.Fighter(1, 4, true);
    ASSERT_TRUE(hero && enemy);
    hero->SetCreatureCamp(combat::CreatureCamp::PlayerCamp);
    enemy->SetCreatureCamp(combat::CreatureCamp::MonsterCamp);
    ASSERT_TRUE(combat::Buff::Create(RageWhenTheOrbsArrive(92, 1), hero, nullptr, 0));
    const double before = hero->rage();
    Strike(*hero, enemy);
    EXPECT_EQ(hero->rage(), before) << "the effects wait for the orb";
    // A single logic step of 33 ms, without any drawing, is enough for the orb to arrive and
    // release the rage.
    core::ObjectManager::LogicUpdate(33);
    EXPECT_NEAR(hero->rage(), before + 5, 0.1);
}

}  // namespace
