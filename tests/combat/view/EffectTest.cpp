// Effects on a creature: placement, hiding an older copy, freezing with the owner, ending with the state or the
// buff, mirroring, the morph switch and the life time.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffInfo.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "combat/view/effects/Effect.h"
#include "core/PoolObject.h"

namespace {

using SMI = action::StateMachineInfo;
using view::Effect;

// Fills in only the name and the spawn node. A test sets offset, follow, interrupt and the like on
// the returned copy before playing it, so each case shows just the fields it depends on.
SMI::Effect Record(const std::string& name, const std::string& spawnAt = "") {
    SMI::Effect e;
    e.effect = name;
    e.spawnAt = spawnAt;
    return e;
}

TEST_F(EffectsTest, PlacedInTheNodeSpaceOrInTheWorld) {
    Load();
    auto hand = engine::GameObject::CreateChild(hero->morphRootNode()->gameObject(), "hand");
    hand->transform()->SetLocalPosition({0.5f, 1.0f, 0});
    auto r = Record("effect_a", "hand");
    // Offsets in a record count tenths of a scene unit: 10 here has to land at 1 in the hand's own
    // space, which the expected point below uses.
    r.offset = {10, 0, 0};
    auto e = player->PlayEffect(r, nullptr);
    ASSERT_TRUE(e);
    // Going through the node's transform takes in the hand's local position and whatever its
    // parents add, so the test doesn't depend on where the sample model stands.
    const engine::Vector3 want = hand->transform()->TransformPoint({1, 0, 0});
    EXPECT_NEAR(e->position().x, want.x, 1e-5f);
    EXPECT_NEAR(e->position().y, want.y, 1e-5f);
    EXPECT_NEAR(e->position().z, want.z, 1e-5f);
    EXPECT_EQ(e->source(), hero);
    EXPECT_FALSE(e->transform()->parent()) << "not following: not under the node";

    // The same record without owner, buff or any other object: there is no creature to search for
    // "hand", so the offset counts from the world origin, 10 / 10 = 1 along x.
    auto loose = Effect::Create(r, nullptr, nullptr, nullptr);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->position(), (engine::Vector3{1, 0, 0}));
    EXPECT_TRUE(loose->startForward);

    // A bind node that can't be found yields no effect at all, not one at a fallback place, and
    // the log names the node.
    EXPECT_FALSE(player->PlayEffect(Record("effect_a", "nowhere"), nullptr));
    EXPECT_TRUE(Logged("could not find bind node [nowhere]"));
    auto empty = Record("effect_a");
    // The name is valid, so the negative start frame alone makes PlayEffect return null.
    empty.startFrame = -1;
    EXPECT_FALSE(player->PlayEffect(empty, nullptr));
}

TEST_F(EffectsTest, PlayingTheSameEffectAgainHidesTheOlderCopyUntilTheNewOneEnds) {
    Load();
    auto r = Record("effect_a");
    r.follow = true;
    auto first = player->PlayEffect(r, nullptr);
    auto second = player->PlayEffect(r, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform()->parent(), player->transform());
    // The older copy is only deactivated, not destroyed, which is what lets the end of the newer
    // one bring it back.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    auto firstObject = first->gameObject();
    // No frame runs between this and the check, so showing the older copy again has to happen
    // within Destroy itself.
    second->Destroy();
    EXPECT_TRUE(firstObject->activeSelf());

    // An older copy that ended first does not come back.
    auto third = player->PlayEffect(r, nullptr);
    // The third copy is still showing here, so this checks that the end of a hidden older copy
    // leaves the newest one active.
    first->Destroy();
    EXPECT_TRUE(third->gameObject()->activeSelf());
}

TEST_F(EffectsTest, LivesItsOwnScaledTimeOrTheAutoDestroyDelay) {
    Load();
    // Three different names, because a second copy of the same effect would hide the first.
    auto plain = player->PlayEffect(Record("effect_a"), nullptr);
    auto slow = player->PlayEffect(Record("effect_b"), nullptr);
    auto timed = player->PlayEffect(Record("effect_timed"), nullptr);
    ASSERT_TRUE(plain && slow && timed);
    // The scale has to reach the particle system too, or the picture would run at another speed
    // than the clock that ends it.
    slow->localTimeScale(0.5);
    EXPECT_FLOAT_EQ(ParticleSpeed(*slow), 0.5f);
    // The delay of the template's AutoDestroy becomes the effect's life time and the component is
    // switched off, so that the effect's own clock decides when it ends.
    EXPECT_EQ(timed->lifeTime, 300);
    EXPECT_FALSE(timed->gameObject()->GetComponent<core::AutoDestroy>()->enabled());
    // 3 × 100 ms is exactly the limit of 300: an effect ends on reaching its life time, not only
    // after passing it.
    Frames(3, 100);
    EXPECT_FALSE(core::IsLive(timed));
    // 300 + 11 × 100 + 99 = 1499 ms, one short of the 1500 at which the plain effect ends.
    Frames(11, 100);
    Frames(1, 99);
    EXPECT_TRUE(core::IsLive(plain));
    EXPECT_EQ(plain->time(), 1499);
    // For the slow effect this frame is worth half a millisecond, which is dropped: its clock
    // stays at 749.
    Frames(1, 1);
    EXPECT_FALSE(core::IsLive(plain));
    // At half speed its own clock has 749 ms (99 ms of frame time give 49 of its own).
    EXPECT_EQ(slow->time(), 749);
    // 15 × 50 = 750 of its own milliseconds bring the slow effect from 749 to 1499. The 2 ms frame
    // that follows adds the last one.
    Frames(15, 100);
    EXPECT_TRUE(core::IsLive(slow));
    Frames(1, 2);
    EXPECT_FALSE(core::IsLive(slow));
}

TEST_F(EffectsTest, FreezesWithItsOwnerUnlessItIsAHitMark) {
    Load();
    // The owner is frozen before anything is played, so the first effect has to pick up the freeze
    // at its creation and not from a later change.
    hero->stateMachine()->freezCount(1);
    auto frozen = player->PlayEffect(Record("effect_a"), nullptr);
    auto r = Record("effect_b");
    r.markedHit = true;
    auto mark = player->PlayEffect(r, nullptr);
    ASSERT_TRUE(frozen && mark);
    EXPECT_TRUE(frozen->frozen());
    // Clock and particles stop together; with the clock alone held, the particles would play on
    // during the hit stop.
    EXPECT_EQ(ParticleSpeed(*frozen), 0.0f);
    EXPECT_FALSE(mark->frozen());
    Frames(2, 100);
    EXPECT_EQ(frozen->time(), 0);
    EXPECT_EQ(mark->time(), 200);

    // Changing the count reaches the effect at once, as no frame runs before the checks.
    hero->stateMachine()->freezCount(0);
    EXPECT_FALSE(frozen->frozen());
    EXPECT_EQ(ParticleSpeed(*frozen), 1.0f);
    hero->stateMachine()->freezCount(1);
    Frames(1, 100);
    // Still 0, because the owner was free only between two calls, with no frame in that time.
    EXPECT_EQ(frozen->time(), 0);
    EXPECT_EQ(mark->time(), 300) << "a later hit stop does not hold a hit mark either";
    hero->stateMachine()->freezCount(0);
    Frames(1, 100);
    // Frozen time isn't made up afterwards: only the 100 ms of this last frame count.
    EXPECT_EQ(frozen->time(), 100);
}

TEST_F(EffectsTest, ABuffEffectLastsUntilItsBuffEndsOrIsReused) {
    Load();
    for (bool reuse : {false, true}) {
        auto buff = core::PoolObject<combat::Buff>::Create(false);
        auto e = player->PlayEffect(Record("effect_a"), buff);
        ASSERT_TRUE(e);
        // -1 means no time limit of its own: the buff decides the end.
        EXPECT_EQ(e->lifeTime, -1);
        // 3000 ms, twice the 1500 after which the same effect ends when played without a buff.
        Frames(30, 100);
        ASSERT_TRUE(core::IsLive(e));
        buff->Destroy();
        if (reuse) {
            // The pool hands back the same address, alive again. An effect that only asked whether
            // its buff object is live would stay on the new buff, so it must tell one use of the
            // object from the next.
            EXPECT_EQ(core::PoolObject<combat::Buff>::Create(false), buff) << "the same object as another buff";
        }
        // A frozen effect notices only once it runs again.
        hero->stateMachine()->freezCount(1);
        Frames(1);
        EXPECT_TRUE(core::IsLive(e)) << reuse;
        hero->stateMachine()->freezCount(0);
        Frames(1);
        EXPECT_FALSE(core::IsLive(e)) << reuse;
        // In the first pass the buff was already destroyed above; only the reused one has to be
        // given back a second time.
        if (reuse) buff->Destroy();
    }
}

TEST_F(EffectsTest, AnInterruptingEffectEndsWithItsStateUnlessInheritedIntoTheSameState) {
    Load();
    auto* idle = hero->currentState();
    ASSERT_TRUE(idle);
    auto run = hero->stateMachine()->GetState(4);
    // The two states must differ, or the cases for the same and for another next state would test
    // the same thing.
    ASSERT_TRUE(run && run.get() != idle);
    action::StateMachineState* other = run.get();
    struct Case {
        bool inherit;
        action::StateMachineState* next;
        bool survives;
    };
    // Survival needs both conditions: inherit set and the next state being the one just left.
    // Either one alone ends the effect.
    for (const Case& k : {Case{true, idle, true}, Case{true, other, false}, Case{false, idle, false}}) {
        auto r = Record("effect_a");
        r.interrupt = true;
        r.inherit = k.inherit;
        auto e = player->PlayEffect(r, nullptr);
        ASSERT_TRUE(e);
        // The event is sent by hand with the state left and the state to come. The test asks for
        // no real state change, so one pair of state pointers serves all cases.
        hero->DispatchEvent("OnCreatureQuitState", core::Event_::Pop(idle, k.next), true);
        EXPECT_EQ(core::IsLive(e), k.survives) << k.inherit << " " << (k.next == idle);
        // The survivor is removed so that the next case doesn't start with an older copy of the
        // same effect.
        if (core::IsLive(e)) e->Destroy();
    }
    auto plain = player->PlayEffect(Record("effect_a"), nullptr);
    hero->DispatchEvent("OnCreatureQuitState", core::Event_::Pop(idle, other), true);
    EXPECT_TRUE(core::IsLive(plain)) << "not interrupting";
}

TEST_F(EffectsTest, AFollowingEffectMirrorsWithItsOwnerAndMovesToTheNewModel) {
    Load();
    // Each morph node gets a "hand", since after the switch the effect has to find a node of the
    // same name under the new model.
    for (const char* morph : combat::Creature::MORPH_NODE_NAMES)
        engine::GameObject::CreateChild(hero->gameObject()->Find(morph), "hand");
    auto r = Record("effect_a");
    r.follow = true;
    auto atEffects = player->PlayEffect(r, nullptr);
    r.spawnAt = "hand";
    auto atHand = player->PlayEffect(r, nullptr);
    auto loose = player->PlayEffect(Record("effect_b"), nullptr);
    ASSERT_TRUE(atEffects && atHand && loose);

    hero->direction(core::CreatureDirection::BACK);
    EXPECT_TRUE(atEffects->inverted());
    // The flag on the effect isn't enough: the component that swaps the materials must have been
    // told as well.
    EXPECT_TRUE(atEffects->gameObject()->GetComponent<view::EffectInvertHelper>()->inverted());
    EXPECT_FALSE(loose->inverted()) << "keeps its mirroring from creation";
    // Not following either, but created after the turn, so it takes the mirrored facing as its
    // starting one.
    auto back = player->PlayEffect(Record("effect_c"), nullptr);
    EXPECT_TRUE(back->inverted());
    EXPECT_FALSE(back->startForward);

    // A local position other than zero shows whether the move to the new hand keeps it.
    atHand->transform()->SetLocalPosition({0.25f, 0, 0});
    hero->SwitchMorph(combat::CreatureMorph::Awake, true);
    auto awake = hero->gameObject()->Find("awake");
    // This effect keeps its parent, because the effects node itself moves under the awake model.
    // The one at the hand changes parents instead, to the node of the same name.
    EXPECT_EQ(atEffects->transform()->parent(), view::CreatureEffects::Of(*hero)->transform());
    EXPECT_TRUE(atEffects->transform()->parent()->IsChildOf(*awake->transform()));
    EXPECT_EQ(atHand->transform()->parent(), awake->transform()->FindChild("hand"));
    EXPECT_EQ(atHand->transform()->localPosition(), (engine::Vector3{0.25f, 0, 0}));
}

}  // namespace

namespace {

// Effects started by a buff or a hit aren't returned to the test, so they are looked up by name
// among the live objects. The result is null when there is none.
std::shared_ptr<core::LogicObject> Named(const std::string& name) {
    return core::ObjectManager::FindObject(
        [&](const std::shared_ptr<core::LogicObject>& o) { return o->name == name && core::IsLive(o); });
}

TEST_F(EffectsTest, BuffsShowTheirStartStepAndEndEffectsAndHitsShowTheirMark) {
    std::string reactions;
    // Gives a hit reaction for each of the groups 0 to 7, so the attack row doesn't depend on
    // which of them the victim's state belongs to.
    for (int g = 0; g < 8; ++g)
        reactions += "<targetState fromGroup=\"" + std::to_string(g) + "\" toState=\"hit01\" toToughState=\"hit01\" />";
    Load("<item ID=\"1\" />", "<item ID=\"1\" damage=\"1\"><targetStates>" + reactions + "</targetStates></item>");
    auto enemy = Fighter(0.5, combat::CreatureCamp::MonsterCamp);
    auto info = std::make_shared<combat::BuffInfo>();
    info->ID = 91;
    info->textID = 1;
    info->trigger = std::make_shared<combat::BuffInfo::BuffTrigger>();
    info->trigger->type = combat::BuffInfo::BuffTriggerTypes::TakeDamage;
    // With a count of 3, the first two strikes each have a step effect to show and the third
    // completes the round.
    info->trigger->triggerCount = 3;
    info->effects = {Record("effect_start")};
    info->endEffects = {Record("effect_end")};
    info->stepEffects = {Record("effect_step1"), Record("effect_step2")};
    info->Initialize();
    // A fixed draw makes the strikes come out the same on each run.
    combat::BattleRandom::draw.Set([] { return 0.5; });
    auto buff = combat::Buff::Create(info, hero, nullptr, 500);
    auto start = Named("effect_start");
    ASSERT_TRUE(start);
    auto strike = [&] {
        hero->TakeDamage(enemy, combat::DamageInfo::Create(1, combat::CreatureElementTypes::None, 0, false, nullptr,
                                                           false, false));
    };
    strike();
    strike();
    auto step1 = Named("effect_step1"), step2 = Named("effect_step2");
    ASSERT_TRUE(step1 && step2);
    strike();
    EXPECT_FALSE(core::IsLive(step1)) << "the round is complete";
    EXPECT_FALSE(core::IsLive(step2));
    // 20 frames of the default 33 ms are 660 ms, past the buff's 500.
    Frames(20);
    EXPECT_FALSE(core::IsLive(start)) << "ends with its buff";
    EXPECT_TRUE(Named("effect_end"));

    // A creature's own box shows its hit effect on the victim, as a hit mark.
    action::StateMachineInfo::AttackBox box;
    box.type = action::StateMachineInfo::AttackBox::AttackBoxType::Box;
    box.size = core::Vector3_(20, 10, 0);
    // Refers to the row with ID 1 given to Load above, the one with damage and reactions.
    box.attackInfo = 1;
    hero->attackCollider.lock()->SetAttackBox(box, Record("effect_hit"), true);
    const int32_t health = enemy->health();
    // One collision step is run directly, without logic frames, and must both cost health and show
    // the mark.
    combat::PhysicsManager::Update(33);
    EXPECT_LT(enemy->health(), health);
    auto mark = std::dynamic_pointer_cast<view::Effect>(Named("effect_hit"));
    ASSERT_TRUE(mark);
    // The effect belongs to the creature that was hit, not to the hero whose box it was.
    EXPECT_EQ(mark->source(), enemy);
}

}  // namespace
