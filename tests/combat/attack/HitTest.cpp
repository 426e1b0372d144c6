/*
 * Drives attack boxes through the physics pass and checks what a hit does to both sides: damage,
 * reaction requests, combo counts, buffs, knockback and rim light. The fixture replaces the attack
 * table with five small rows, creates the physics world and places a hero at x = 0. A typical test
 * places victims within the hero's reach, sets the box with Swing, runs Pass to have contacts
 * judged, then reads health or the request left in the victim's state machine. The order matters,
 * since setting a box judges nothing by itself and a touch counts once per setting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/attack/FrameEvents.h"
#include "combat/buff/Buff.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/damage/BattleRandom.h"
#include "combat/monster/PetCreature.h"
#include "engine/scene/GameObject.h"

namespace {

using combat::AttackCollider;
using combat::Creature;
using combat::CreatureAttackCollider;
using combat::CreatureCamp;
using combat::CreatureHitCollider;
using P = action::StateMachineParam;
using Box = action::StateMachineInfo::AttackBox;

std::string Table(const std::string& name, const std::string& items) {
    // The items go in as raw XML, so callers must pass complete elements.
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
}

// An attack of 0 is what an empty box reports too, so tests that look only at the geometry can
// leave it out.
Box MakeBox(Box::AttackBoxType type, core::Vector3_ start, core::Vector3_ size, int32_t attack = 0) {
    Box b;
    b.type = type;
    b.start = start;
    b.size = size;
    b.attackInfo = attack;
    return b;
}

// Reactions from every group the sample states use, so idle, running and dead victims all react.
std::string Attack(int32_t id, const std::string& attrs, const std::string& children = "") {
    std::string rows;
    for (int g = 0; g < 8; ++g)
        rows += "<targetState fromGroup=\"" + std::to_string(g) + "\" toState=\"hit01\" toToughState=\"knockdown\" />";
    // attrs lands inside the item tag and children after targetStates, so a row can carry limits,
    // buffs or both.
    return "<item ID=\"" + std::to_string(id) + "\" damage=\"1\" " + attrs + "><targetStates>" + rows +
           "</targetStates>" + children + "</item>";
}

// Holds the arena, the physics world and the attacking hero, with helpers that keep a hit down to
// two calls: Swing, then Pass.
class HitTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(
            std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
            std::map<std::string, std::string>{
                {"config_attackinfos",
                 Table("config_attackinfos",
                       Attack(1, "") + Attack(2, "targetLimit=\"2\"") + Attack(3, "comboLimit=\"2\"") +
                           Attack(4, "freezTime=\"100\" acttackSlide=\"10\"") +
                           Attack(5, "", "<selfBuff buff=\"1\" /><targetBuff buff=\"1\" duration=\"1000\" />"))}});
        ASSERT_TRUE(arena->loaded);
        world = combat::PhysicsManager::CreateInScene();
        // A constant draw makes hits come out the same on each run.
        combat::BattleRandom::draw.Set([] { return 0.99; });
        hero = Fighter(1, 0, CreatureCamp::PlayerCamp);
    }
    void TearDown() override {
        // Released in the reverse order of SetUp: hero, world, arena.
        hero.reset();
        world.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    std::shared_ptr<Creature> Fighter(int32_t id, double x, CreatureCamp camp) {
        auto c = arena->Fighter(id, x);
        if (!c) return c;
        // Boxes pass over creatures of their own camp, so the camp decides whether a fighter can
        // be a victim of the hero.
        c->SetCreatureCamp(camp);
        return c;
    }
    // Locks a weak pointer, so the result is null once the collider is gone.
    std::shared_ptr<CreatureAttackCollider> BoxOf(const Creature& c) { return c.attackCollider.lock(); }
    // The hero's box in front of it, 2 units deep.
    void Swing(int32_t attack, Creature* who = nullptr) {
        // With no start offset and facing forward, the box spans x from 0 to 2 ahead of the
        // attacker; for the hero at 0, victims at 0.5, 1 or 1.5 are in reach.
        BoxOf(who ? *who : *hero)
            ->SetAttackBox(MakeBox(Box::AttackBoxType::Box, {0, 0, 0}, {20, 10, 0}, attack), {}, true);
    }
    static void Pass() { combat::PhysicsManager::Update(33); }
    // The request packs three values: the target state in the low 32 bits, the attacker's id in
    // bits 32 to 47 and flags from bit 48 up. Zero means nothing is pending.
    static int64_t Request(const Creature& c) { return c.stateMachine()->GetLong(P::forcePassive); }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<combat::PhysicsManager> world;
    std::shared_ptr<Creature> hero;
};

TEST_F(HitTest, BoxRecordsBecomeShapes) {
    auto box = BoxOf(*hero);
    ASSERT_TRUE(box);
    // Values are divided by ten and the start is the near edge: the size becomes 2 by 1, and the
    // centre 1 + 1 = 2 across and 0.5 up.
    box->SetAttackBox(MakeBox(Box::AttackBoxType::Box, {10, 0, 0}, {20, 10, 0}), {}, true);
    EXPECT_EQ(box->offset(), core::Vector2_(2, 0.5));
    EXPECT_EQ(box->boxSize(), core::Vector2_(2, 1));
    EXPECT_EQ(box->radius(), 0);
    box->SetAttackBox(MakeBox(Box::AttackBoxType::Box, {10, 0, 0}, {20, 10, 0}), {}, false);
    EXPECT_EQ(box->offset(), core::Vector2_(-2, 0.5)) << "only x is mirrored";
    // A sphere uses its start as the centre, with no half size added: (5, 3) mirrored gives (-0.5,
    // 0.3). The radius is x size 4 / 10 = 0.4, and the y size of 9 plays no part.
    box->SetAttackBox(MakeBox(Box::AttackBoxType::Sphere, {5, 3, 0}, {4, 9, 0}), {}, false);
    EXPECT_EQ(box->sphereOffset(), core::Vector2_(-0.5, 0.3));
    EXPECT_DOUBLE_EQ(box->radius(), 0.4);
    // The size of the box set before must not linger once the shape is a sphere.
    EXPECT_EQ(box->boxSize(), core::Vector2_(0, 0));
    EXPECT_TRUE(box->hitEff().markedHit);
    box->SetAttackBox(Box::empty(), {}, true);
    EXPECT_FALSE(box->gameObject()->activeSelf()) << "an empty record leaves the box off";
}

TEST_F(HitTest, SnapshotsKeepTheTenLatestStates) {
    auto box = BoxOf(*hero);
    // Gives the pass a state to end in; that one state is then the entry kept ahead of the eleven
    // swings below.
    Swing(99);
    Pass();
    EXPECT_EQ(box->snapShotCount(), 1) << "only the state the pass ended in remains";
    // Each swing offers two states, the box switched off and then the new box, so eleven swings
    // offer 22.
    for (int32_t i = 1; i <= 11; ++i) Swing(i);
    // 1 kept + 22 offered: the ten latest are off7, box7 ... off11, box11.
    ASSERT_EQ(box->snapShotCount(), 10);
    // Index 0 is the oldest kept, the off state before swing 7, which carries no attack. Box 7
    // follows at index 1 and box 11 closes the list at index 9.
    EXPECT_EQ(box->snapShot(0).attackBox.attackInfo, 0);
    EXPECT_EQ(box->snapShot(1).attackBox.attackInfo, 7);
    EXPECT_EQ(box->snapShot(9).attackBox.attackInfo, 11);
    EXPECT_DOUBLE_EQ(box->snapShot(9).attackBox.size.x(), 2) << "recorded already scaled";
}

TEST_F(HitTest, TheTargetLimitStopsTheBoxMidScan) {
    std::vector<std::shared_ptr<Creature>> slimes;
    // All three stand inside the 0 to 2 span, so the limit of two is what spares one of them, not
    // the distance.
    for (double x : {0.5, 1.0, 1.5}) slimes.push_back(Fighter(101, x, CreatureCamp::MonsterCamp));
    auto ally = Fighter(101, 0.7, CreatureCamp::PlayerCamp);
    Swing(2);
    Pass();
    int hit = 0;
    // Counts victims without naming them, so the test doesn't depend on the order in which the
    // scan meets them.
    for (auto& s : slimes) hit += s->health() < s->maxHealth();
    EXPECT_EQ(hit, 2) << "two targets, then the box goes off for the rest of the scan";
    EXPECT_EQ(ally->health(), ally->maxHealth()) << "the same camp is never hit";
    EXPECT_FALSE(BoxOf(*hero)->gameObject()->activeSelf());
    // The stored state is emptied along with the live box; otherwise restoring it would bring the
    // used-up attack back.
    EXPECT_EQ(BoxOf(*hero)->snapShot(0).attackBox.attackInfo, 0) << "the state is empty should it be restored";

    Swing(1);
    Pass();
    Pass();
    // Health is read while the box is still on and touching the slime, so the further pass would
    // lower it if a touch could be judged twice.
    const int32_t after = slimes[0]->health();
    EXPECT_LT(after, slimes[0]->maxHealth());
    Pass();
    EXPECT_EQ(slimes[0]->health(), after) << "a touch is judged once per box setting";
}

TEST_F(HitTest, EnteringAStateClearsTheAttackBox) {
    auto& m = *hero->stateMachine();
    // Covers both an action state and the resting state, since the clearing belongs to entering a
    // state and not to one particular target.
    for (const char* next : {"rush", "idle"}) {
        Swing(1);
        Pass();
        ASSERT_TRUE(m.TranslateTo(next, false)) << next;
        auto box = BoxOf(*hero);
        EXPECT_EQ(box->attackInfo(), 0) << next;
        EXPECT_FALSE(box->gameObject()->activeSelf()) << next;
        Pass();  // the frame of the change still tests the box as it was since the last pass
        // A creature walking into the old box later is not hit.
        auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
        Pass();
        Pass();
        EXPECT_EQ(slime->health(), slime->maxHealth()) << next;
        // Removes the slime so that the second round starts with nobody in reach.
        slime->Destroy();
    }
}

TEST_F(HitTest, ComboLimitAsksForTheProtectReaction) {
    auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
    std::vector<int32_t> targets;
    for (int i = 0; i < 3; ++i) {
        Swing(3);
        Pass();
        // Keeps the low half, the target state; the attacker's id is checked separately from the
        // bits above it.
        targets.push_back(static_cast<int32_t>(Request(*slime) & 0xffffffff));
        EXPECT_EQ((Request(*slime) >> 32) & 0xffff, hero->id());
        // Cleared by hand because no state machine update runs here; a leftover request would hide
        // what the next hit asks for.
        slime->stateMachine()->SetParam(P::forcePassive, static_cast<int64_t>(0));  // the machine took the request
    }
    EXPECT_EQ(targets, (std::vector<int32_t>{20, 20, 1})) << "the third hit within the chain: StateProtect";
    // The count is kept per attacker and attack, and it goes on past the limit of 2.
    EXPECT_EQ(slime->hitCollider.lock()->HitCount(*hero, 3), 3);

    // In a catch state the hit beyond the limit is ignored altogether.
    hero->stateMachine()->currentState->info->catchState = 1;
    const int32_t health = slime->health();
    Swing(3);
    Pass();
    EXPECT_EQ(slime->health(), health);
    EXPECT_EQ(Request(*slime), 0);
    hero->stateMachine()->currentState->info->catchState = 0;
    // After Clear the next hit is the first of its chain again, which brings back the ordinary
    // reaction.
    slime->hitCollider.lock()->Clear();
    Swing(3);
    Pass();
    EXPECT_EQ(Request(*slime) & 0xffffffff, 20) << "Clear starts a new chain";
}

TEST_F(HitTest, LeavingAHitReactionClearsTheCountsOnce) {
    auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
    Swing(3);
    Pass();
    ASSERT_EQ(slime->hitCollider.lock()->HitCount(*hero, 3), 1);
    int32_t cleared = 0;
    // Counts the notifications, because clearing must be announced once and not repeated.
    slime->AddEventListener("OnCreatureHitInfoCleared",
                            core::Handler::BindEvent<core::Event_>(this, "c", [&](core::Event_&) { ++cleared; }));
    auto hit = slime->stateMachine()->GetState("hit01");
    auto idle = slime->stateMachine()->states.front();
    // The clearing depends on going from a passive state to one that isn't, so the pair is checked
    // before it is used.
    ASSERT_TRUE(hit && hit->passive && !idle->passive);
    // Calls the handler directly, with the state being left first and the one being entered
    // second, so no frames have to be played.
    slime->OnEnterState(hit.get(), idle.get(), -1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(slime->hitCollider.lock()->HitCount(*hero, 3), 0);
}

TEST_F(HitTest, APetsHitsGiveBuffsAtThePetsLevel) {
    combat::PetSpec spec;
    // Works on a copy, so the pet doesn't share the record held by the config table.
    spec.creatureInfo = std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(102));
    spec.additiveLevel = 4;
    auto pet = combat::PetCreature::Create(hero, spec, engine::Vector3{0, 0, 0}, engine::Vector3{0, 90, 0}, false, "",
                                           "", true, false);
    ASSERT_TRUE(pet);
    struct Case {
        Creature* attacker;
        int32_t level;
    };
    // The same attack row is swung by the pet and then by the hero. The buff comes at level 4, the
    // pet's additiveLevel, and then at level 1, so the level follows the attacker.
    for (Case c : {Case{pet.get(), 4}, Case{hero.get(), 1}}) {
        auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
        Swing(5, c.attacker);
        Pass();
        BoxOf(*c.attacker)->SetAttackBox(Box::empty(), {}, true);
        Pass();  // the box is off before the next victim arrives
        auto given = slime->GetBuffByID(1);
        ASSERT_TRUE(given);
        EXPECT_EQ(given->BuffLevel(), c.level);
        // The source is the pet itself and not its owner, even though the owner lists the pet's
        // buffs.
        EXPECT_EQ(given->source().get(), c.attacker);
        slime->Destroy();
    }
    // Beside every fighter's base buff (row 0), the pet's own buff lists on its owner.
    const auto& listed = hero->GetBuffList();
    // Attack 5 also has a selfBuff, and it is swung once by the pet and once by the hero. Rows
    // with ID 0 are skipped so that base buffs don't add to the two.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& b) { return b->ID() != 0; }), 2)
        << "the pet's own buff lists on its owner";
    for (const auto& b : listed) EXPECT_EQ(b->source(), b->buffOwner());
}

TEST_F(HitTest, APendingCatchIsNotReplaced) {
    auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
    // Stands at 0.2, so its box spans 0.2 to 2.2 and also reaches the slime at 1. It shares the
    // hero's camp, so the two don't hit each other.
    auto other = Fighter(1, 0.2, CreatureCamp::PlayerCamp);
    hero->stateMachine()->currentState->info->catchState = 2;
    Swing(3);
    Pass();
    const int64_t caught = Request(*slime);
    // The cast to unsigned keeps the shift from dragging a sign bit into the flags.
    EXPECT_EQ(static_cast<uint64_t>(caught) >> 48, 1u) << "flag bit 0: a catch";
    hero->stateMachine()->currentState->info->catchState = 0;
    Swing(1, other.get());
    Pass();
    // Compares the whole packed value, so target, attacker and flags must all be untouched.
    EXPECT_EQ(Request(*slime), caught) << "an ordinary hit does not replace a pending catch";
    other->stateMachine()->currentState->info->catchState = 1;
    Swing(3, other.get());
    Pass();
    // The id bits now name the second attacker, which shows that the earlier catch was
    // overwritten.
    EXPECT_EQ((Request(*slime) >> 32) & 0xffff, other->id()) << "a later catch does";
    other->stateMachine()->currentState->info->catchState = 0;
}

TEST_F(HitTest, DeadVictimsTakeFiveHits) {
    auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
    slime->Kill();
    auto receiver = slime->hitCollider.lock();
    EXPECT_EQ(receiver->deadCombo(), 0);
    // The receiver must still be enabled before each of the five hits. Swinging anew every round
    // matters, because one box setting would count as a single touch.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(receiver->enabled()) << i;
        Swing(1);
        Pass();
    }
    EXPECT_EQ(receiver->deadCombo(), 5);
    EXPECT_FALSE(receiver->enabled()) << "the fifth hit on the dead creature disables the receiver";
}

TEST_F(HitTest, HitStopKnockbackAndTurning) {
    auto slime = Fighter(101, 1, CreatureCamp::MonsterCamp);
    // The slime at x = 1 starts out facing away from the hero at x = 0, so the turn to BACK can be
    // seen.
    slime->direction(core::CreatureDirection::FORWARD);
    const double rage = hero->rage();
    Swing(4);
    Pass();
    EXPECT_LT(slime->health(), slime->maxHealth());
    // The row's slide of 10 becomes 1.0, the same division by ten as for box sizes.
    EXPECT_DOUBLE_EQ(slime->knockbackDistance(), 1.0);
    EXPECT_EQ(slime->direction(), core::CreatureDirection::BACK) << "the victim turns to face the attacker";
    EXPECT_EQ(hero->comboCount, 1);
    EXPECT_TRUE(hero->stateMachine()->GetBool(P::hit));
    // The attacker gets a plain flag, while the victim stores who hit it.
    EXPECT_EQ(slime->stateMachine()->GetLong(P::hited), hero->id());
    EXPECT_EQ(hero->rage(), rage);
}

TEST_F(HitTest, RimLightHoldsFollowTheAllowedState) {
    auto* state = hero->stateMachine()->currentState.get();
    ASSERT_TRUE(state);
    const int32_t base = hero->rimCount();
    // The second argument changes the number of ranges that want the light; the hero's own count
    // follows while the light is enabled.
    combat::UpdateRimLightState(*state, 1);
    EXPECT_EQ(hero->rimCount(), base + 1);
    state->m_rimLight = false;
    combat::UpdateRimLightState(*state, 1);
    // The tally rises to 2, but the hold already given is taken back, so the hero returns to base.
    EXPECT_EQ(hero->rimCount(), base) << "a disabled rim light holds nothing";
    EXPECT_EQ(state->m_holdRimCount, 2);
    state->m_rimLight = true;
    // A change of zero applies the flag just switched back on: both remembered holds reach the
    // hero at once.
    combat::UpdateRimLightState(*state, 0);
    EXPECT_EQ(hero->rimCount(), base + 2) << "enabled again: the ranges still held";
    // One range ends, leaving 2 - 1 = 1 hold on the hero.
    combat::UpdateRimLightState(*state, -1);
    EXPECT_EQ(hero->rimCount(), base + 1);
}

}  // namespace
