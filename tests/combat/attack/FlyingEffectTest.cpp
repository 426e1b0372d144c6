// Projectiles: the flight law, the ground line and its one hit, the swept scan that skips the own camp and the
// creatures already hit, removeOnHit, the sections, the drawing's visual root between logic frames, and the same
// hits with the fight's logic alone.
#include <gtest/gtest.h>

#include <cmath>

#include "../view/EffectsFixture.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/attack/FlyingEffect.h"
#include "combat/damage/BattleRandom.h"
#include "combat/view/effects/FlyingEffectDrawing.h"
#include "core/Mathd.h"
#include "engine/assets/AssetObject.h"
#include "engine/audio/AudioClip.h"
#include "game/LogicComposition.h"
#include "settings/AudioManager.h"

namespace {

using SMI = action::StateMachineInfo;
using combat::FlyingEffect;

// Reactions from every group the sample states use, so any victim reacts.
std::string Attack(int32_t id) {
    std::string rows;
    // Groups 0 to 7 each get one reaction, so a missing hit in a test cannot be put down to the
    // victim's state.
    for (int g = 0; g < 8; ++g)
        rows += "<targetState fromGroup=\"" + std::to_string(g) + "\" toState=\"hit01\" toToughState=\"knockdown\" />";
    return "<item ID=\"" + std::to_string(id) + "\" damage=\"1\"><targetStates>" + rows + "</targetStates></item>";
}

// 1: a bolt that hits with a sphere of radius 0.2 all its life and leaves a spark; 2: the spark; 3: a plain bolt.
std::string Rows(int removeOnHit) {
    const std::string r = std::to_string(removeOnHit);
    // Box sizes are in tenths of a unit. Row 4 is a timeline for frames of 33 ms: its first
    // section has no length, the second lies between 33 and 66 ms, and the third begins where the
    // second ends and outlasts the row's life time of 200. Its last sub-effect names row 88, which
    // does not exist.
    return "<item ID=\"1\" effect=\"effect_bolt\" removeOnHit=\"" + r +
           "\"><hitEffect startFrame=\"0\" effect=\"2\" />"
           "<sections><section startTime=\"0\" endTime=\"100000\"><attackBox type=\"2\" start=\"0,0,0\" size=\"2,2,2\" attackInfo=\"1\" />"
           "</section></sections></item>"
           "<item ID=\"2\" effect=\"effect_spark\" lifeTime=\"100000\" />"
           "<item ID=\"3\" effect=\"effect_plain\" removeOnHit=\"" +
           r +
           "\"><hitEffect startFrame=\"0\" effect=\"2\" /></item>"
           "<item ID=\"4\" effect=\"effect_timeline\" lifeTime=\"200\"><sections>"
           "<section startTime=\"0\" endTime=\"0\"><attackBox type=\"1\" size=\"2,2,0\" /></section>"
           "<section startTime=\"50\" endTime=\"60\"><attackBox type=\"1\" size=\"2,2,0\" /></section>"
           "<section startTime=\"60\" endTime=\"500\"><attackBox type=\"1\" size=\"2,2,0\" /></section></sections>"
           "<subEffects><subEffect startFrame=\"40\" effect=\"2\" /><subEffect startFrame=\"40\" effect=\"2\" />"
           "<subEffect startFrame=\"40\" effect=\"88\" /></subEffects>"
           "<cameraShakes><cameraShake startFrame=\"0\" shakeID=\"999\" /></cameraShakes></item>";
}

SMI::FlyingEffect Launch(int32_t row, double angle, double velocity) {
    SMI::FlyingEffect f;
    f.effect = row;
    // The x of the direction holds the launch angle in degrees. Velocity is in tenths of a unit
    // per second: 10 covers 0.1 units in 100 ms.
    f.direction = core::Vector3_(angle, 0, 0);
    f.velocity = velocity;
    return f;
}

class FlyingEffectTest : public EffectsTest {
protected:
    std::shared_ptr<FlyingEffect> Fly(const SMI::FlyingEffect& f, core::Vector3_ from, bool invert = false) {
        // The bolt belongs to the fixture's hero, whose camp decides later whom it may hit.
        return FlyingEffect::Create(f, hero, 0, invert, SMI::Effect::empty(), from, core::Vector3_(),
                                    engine::Vector3{});
    }
    static int Sparks() {
        // A spark lives 100000 ms, far longer than these tests run, so the number of live ones is
        // also the number of hits so far.
        return static_cast<int>(core::ObjectManager::FindObjects([](const std::shared_ptr<core::LogicObject>& o) {
                                    return o->name == "effect_spark" && core::IsLive(o);
                                }).size());
    }
};

TEST_F(FlyingEffectTest, FliesAtItsAngleAndMirrorsOnlyItsX) {
    Load(Rows(0), Attack(1));
    for (bool invert : {false, true}) {
        auto f = Fly(Launch(3, 30, 10), core::Vector3_(0, 1, 0), invert);
        ASSERT_TRUE(f);
        Frames(1, 100);
        const double s = invert ? -1 : 1;
        // At 30 degrees the step of 0.1 becomes about 0.087 along x and 0.05 upwards; inverting
        // changes the sign of x alone, so both bolts climb to 1.05.
        EXPECT_NEAR(f->position_.x(), s * 0.1 * std::cos(30 * core::Mathd::Deg2Rad), 1e-9) << invert;
        EXPECT_NEAR(f->position_.y(), 1 + 0.1 * std::sin(30 * core::Mathd::Deg2Rad), 1e-9) << invert;
        // After a logic frame the drawn root stands exactly on the logic position.
        EXPECT_EQ(f->root()->transform()->position(), f->position_.ToEngine());
        EXPECT_TRUE(f->inverted() == invert);
        f->Destroy();
    }
    // A row that does not exist gives no projectile and a log line.
    SMI::FlyingEffect missing = Launch(77, 0, 10);
    EXPECT_FALSE(Fly(missing, core::Vector3_()));
    EXPECT_TRUE(Logged("Could not create flying effect [77]"));
}

TEST_F(FlyingEffectTest, TheGroundLineStopsTheFallAndHitsOnce) {
    struct Case {
        int removeOnHit;
        double fromY;
        int sparks;
        bool lives;
    };
    // Row 3 has no attack box, so a spark can only come from the ground. Any removeOnHit other
    // than 0 ends the bolt there, and a bolt launched at height 0 has not come down on the line,
    // so it leaves no spark.
    for (const Case& k :
         {Case{0, 0.5, 1, true}, Case{2, 0.5, 1, false}, Case{1, 0.5, 1, false}, Case{0, 0.0, 0, true}}) {
        Load(Rows(k.removeOnHit), Attack(1));
        // Downward at 30 degrees (horizontal when launched on the ground).
        auto f = Fly(Launch(3, k.fromY > 0 ? -30 : 0, 100), core::Vector3_(0, k.fromY, 0));
        ASSERT_TRUE(f);
        // At 100 the bolt sinks 0.165 units a frame and meets the ground from 0.5 in the fourth.
        // The other sixteen frames would show any second hit.
        Frames(20);
        EXPECT_EQ(Sparks(), k.sparks) << k.removeOnHit << " from " << k.fromY;
        EXPECT_EQ(core::IsLive(f), k.lives) << k.removeOnHit << " from " << k.fromY;
        if (core::IsLive(f)) {
            EXPECT_EQ(f->position_.y(), 0.0);
            EXPECT_EQ(f->groundHited(), k.sparks == 1);
            f->Destroy();
        }
        // Each case needs its own tables and an empty scene, since the spark of one case would
        // still be alive and counted in the next. The arena goes before the registrations are
        // reset.
        arena.reset();
        game::ResetAll();
    }
}

TEST_F(FlyingEffectTest, TheScanSkipsTheOwnCampAndWhatItHasHit) {
    Load(Rows(2), Attack(1));
    // A fixed draw keeps chance out of the damage, so the health checks give the same answer on
    // every run.
    combat::BattleRandom::draw.Set([] { return 0.99; });
    auto ally = Fighter(1.0, combat::CreatureCamp::PlayerCamp);
    auto enemy = Fighter(2.0, combat::CreatureCamp::MonsterCamp);
    auto far = Fighter(4.0, combat::CreatureCamp::MonsterCamp);
    ASSERT_TRUE(ally && enemy && far);
    // One number serves for all three fighters, which start with equal health.
    const int32_t full = enemy->health();
    // Fast enough to pass each hit box within one logic frame: only the swept scan can find them.
    auto f = Fly(Launch(1, 0, 300), core::Vector3_(0, 0.5, 0));
    ASSERT_TRUE(f);
    Frames(1);
    EXPECT_EQ(f->activedSection(), 0);
    Frames(2);
    EXPECT_EQ(ally->health(), full);
    EXPECT_LT(enemy->health(), full);
    const int32_t once = enemy->health();
    EXPECT_EQ(Sparks(), 1);
    EXPECT_TRUE(core::IsLive(f)) << "removeOnHit 2 keeps it through a creature hit";
    Frames(2);
    // The bolt's section is still active in these frames, so the unchanged health comes from its
    // memory of whom it has hit.
    EXPECT_EQ(enemy->health(), once) << "already hit";
    EXPECT_LT(far->health(), full);
    EXPECT_EQ(Sparks(), 2);
    f->Destroy();
}

TEST_F(FlyingEffectTest, SectionsSubEffectsAndTheLifeTimeFollowItsAge) {
    Load(Rows(0), Attack(1));
    auto f = Fly(Launch(4, 0, 10), core::Vector3_(0, 1, 0));
    ASSERT_TRUE(f);
    Frames(1);
    // At 33 ms only the section from 0 to 0 is due; it ends in the update that arms it, which
    // leaves the index at -1 and the box empty.
    EXPECT_EQ(f->activedSection(), -1) << "a section of no length is armed and cleared in the same update";
    EXPECT_TRUE(f->collider()->attackBox().isEmpty());
    EXPECT_EQ(Sparks(), 0);
    Frames(1);
    // At 66 ms the section from 50 to 60 has begun and ended and the one from 60 to 500 is
    // running. Both sub-effects set for 40 start now, as 33 was too early.
    EXPECT_EQ(f->activedSection(), 2) << "every due section in order";
    EXPECT_FALSE(f->collider()->attackBox().isEmpty());
    EXPECT_EQ(Sparks(), 2) << "both due sub-effects; the one without a row is skipped";
    EXPECT_TRUE(Logged("Could not create flying effect [88]"));
    // Six frames make 198 ms, just under the life time; the seventh makes 231 and ends it,
    // although the third section would run to 500. The sparks it started live on.
    Frames(4);
    ASSERT_TRUE(core::IsLive(f)) << "198 ms old";
    Frames(1);
    EXPECT_FALSE(core::IsLive(f)) << "its row's life time of 200 ms";
    EXPECT_EQ(Sparks(), 2);
}

TEST_F(FlyingEffectTest, AtMostOneSoundStartsInALogicFrame) {
    Load(Rows(0), Attack(1));
    // The audio manager and the two clips have to be in place before the launch, because the bolt
    // asks for its sounds in its first logic frame.
    settings::AudioManager::CreateInScene();
    settings::AudioManager::Initialize();
    for (const char* name : {"whoosh", "hum"})  // the level has preloaded the sounds
        level::Level::current->AppednPreloadObject(
            name, std::make_shared<engine::AudioClipAsset>(name, std::make_shared<engine::AudioClip>(name, 5.0f)));
    auto row = boot::ConfigManager::Get<action::FlyingEffectInfo>(3);
    ASSERT_TRUE(row);
    for (const char* name : {"whoosh", "hum"}) {
        auto sound = std::make_shared<SMI::SoundEffect>();
        sound->global = true;
        SMI::SingleSound one;
        one.sound = name;
        one.weight = 1;
        sound->sounds = std::vector<SMI::SingleSound>{one};
        // Works out the running weights that the draw relies on; with a single entry that entry is
        // the one drawn.
        sound->Initialize();
        row->soundEffects.push_back(sound);
    }
    auto f = Fly(Launch(3, 0, 10), core::Vector3_(0, 1, 0));
    ASSERT_TRUE(f);
    // Both sounds are due at once. The first in the list starts now and the other waits for the
    // next frame instead of being dropped.
    Frames(1);
    EXPECT_TRUE(settings::AudioManager::IsPlaying("whoosh"));
    EXPECT_FALSE(settings::AudioManager::IsPlaying("hum"));
    Frames(1);
    EXPECT_TRUE(settings::AudioManager::IsPlaying("hum"));
    f->Destroy();
}

TEST_F(FlyingEffectTest, TheVisualRootRunsAheadBetweenLogicFramesAndSnapsBack) {
    Load(Rows(0), Attack(1));
    auto f = Fly(Launch(3, 0, 10), core::Vector3_(0, 1, 0));
    ASSERT_TRUE(f);
    // With logic updates off, five engine ticks of 0.02 s move only the drawing: the root runs
    // ahead while position_ stays at 0.
    core::ObjectManager::enableUpdate(false);
    for (int i = 0; i < 5; ++i) arena->eng->Tick(0.02f);
    EXPECT_GT(f->root()->transform()->position().x, 0.0f);
    EXPECT_EQ(f->position_.x(), 0.0);
    core::ObjectManager::enableUpdate(true);
    // One logic frame of 10 ms moves the bolt 0.01 units, and the root must give up its lead and
    // return to that point.
    Frames(1, 10);
    EXPECT_FLOAT_EQ(f->root()->transform()->position().x, static_cast<float>(f->position_.x()));
    EXPECT_NEAR(f->position_.x(), 0.01, 1e-12);
    EXPECT_TRUE(f->root()->GetComponent<view::FlyingEffectDrawing>());
    f->Destroy();
    // The local pointer still holds the destroyed bolt, but the bolt has let go of its collider.
    EXPECT_FALSE(f->collider());
}

TEST_F(FlyingEffectTest, AStateLaunchesOnlyFromAnExistingNode) {
    Load(Rows(0), Attack(1));
    auto f = Launch(3, 0, 10);
    f.spawnAt = "nowhere";
    // Play reads the start from the state's data, and a node name the creature lacks stops the
    // launch before a projectile is made.
    EXPECT_FALSE(FlyingEffect::Play(*hero, f, SMI::Effect::empty()));
    EXPECT_TRUE(Logged("could not find bind node [nowhere]"));
    f.spawnAt.clear();
    hero->LogicPosition(core::Vector3_(3, 0, 0));
    // Offsets are in tenths: 1 unit forward and 0.5 up. The hero at 3 faces back, so forward is
    // subtracted and the bolt starts at 3 - 1 = 2.
    f.offset = core::Vector3_(10, 5, 0);
    hero->direction(core::CreatureDirection::BACK);
    auto launched = FlyingEffect::Play(*hero, f, SMI::Effect::empty());
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->position_, core::Vector3_(2, 0.5, 0)) << "the offset mirrored with the creature";
    EXPECT_LT(launched->direction.x(), 0);
    EXPECT_FALSE(launched->startForward);
    launched->Destroy();
}

// The health an enemy keeps after a bolt the hero's state launches, and whether the bolt was drawn, in a fight
// composed by `composition`.
struct Shot {
    int32_t full = 0, left = 0;
    bool drawn = false;
};
Shot ShootAnEnemy(const tools::Composition& composition) {
    Shot shot;
    tools::Arena arena(composition, std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                       {{"config_flyingeffectinfos", EffectsTest::Table("config_flyingeffectinfos", Rows(2))},
                        {"config_attackinfos", EffectsTest::Table("config_attackinfos", Attack(1))}});
    EXPECT_TRUE(arena.loaded);
    // The level must hold both effect templates before the launch, for the bolt and for the spark
    // of its hit.
    for (const char* name : {"effect_bolt", "effect_spark"}) tools::PreloadTemplate(*level::Level::current, name);
    auto world = combat::PhysicsManager::CreateInScene();
    // The same draw in both compositions, so a difference in the health left cannot come from
    // chance.
    combat::BattleRandom::draw.Set([] { return 0.99; });
    auto hero = arena.Fighter(1, 0, true), enemy = arena.Fighter(1, 2.0, true);
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // Shot. The failure is added by hand, and the zeros sent back fail the caller's check for
    // damage as well.
    if (!hero || !enemy) {
        ADD_FAILURE() << "no fighters";
        return shot;
    }
    hero->SetCreatureCamp(combat::CreatureCamp::PlayerCamp);
    // Both fighters come from the same record, so the camp set here is what makes the second one a
    // target.
    enemy->SetCreatureCamp(combat::CreatureCamp::MonsterCamp);
    shot.full = enemy->health();
    auto bolt = Launch(1, 0, 300);
    bolt.offset = core::Vector3_(0, 5, 0);  // tenths
    auto f = FlyingEffect::Play(*hero, bolt, SMI::Effect::empty());
    if (!f) {
        ADD_FAILURE() << "no projectile";
        return shot;
    }
    // Read before the updates, while the bolt is sure to be alive.
    shot.drawn = f->root()->GetComponent<view::FlyingEffectDrawing>() != nullptr;
    // Three frames of 0.99 units carry the bolt to 2.97, past the enemy at 2.
    for (int i = 0; i < 3; ++i) core::ObjectManager::LogicUpdate(33);
    shot.left = enemy->health();
    if (core::IsLive(f)) f->Destroy();
    return shot;
}

TEST(FlyingEffectLogicAlone, HitsAsInTheComposedClientUndrawn) {
    // One shot with the logic registered alone and one with the full client. Equal health left
    // shows that the drawing has no part in the damage, and the two drawn flags show that the
    // first run really went without it.
    const Shot alone = ShootAnEnemy({&game::RegisterLogic, &game::ResetLogic});
    const Shot client = ShootAnEnemy(combattest::kComposition);
    EXPECT_LT(alone.left, alone.full) << "the bolt hit nobody with the logic alone";
    EXPECT_EQ(alone.left, client.left);
    EXPECT_FALSE(alone.drawn);
    EXPECT_TRUE(client.drawn);
}

}  // namespace
