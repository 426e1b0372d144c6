/*
 * Builds the scene the effect tests run in and hands them a hero, that hero's effects node and a
 * few measuring helpers. Load does the building and has to be the first call of a test, as the
 * pointers are null until then; it is a separate call because each test may pass its own table
 * rows. Frames then advances the logic clock, and TearDown releases everything in the reverse
 * order of its creation.
 */
#pragma once
// Effects on creatures of the sample data: a collision world, effect assets preloaded by the current level, each
// with a particle system and a mirroring component (effect_timed with an auto-destroy delay of 300 ms),
// flying-effect rows given by the test, and the logic frame driver.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/creature/Creature.h"
#include "combat/view/effects/CreatureEffects.h"
#include "combat/view/render/InvertHelper.h"
#include "core/ObjectManager.h"
#include "engine/scene/ParticleSystem.h"

class EffectsTest : public CoreTest {
public:
    // The items go into the XML as they are, without escaping, so they must already be well-formed
    // rows.
    static std::string Table(const std::string& name, const std::string& items) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
    }

protected:
    // The effects the tests' rows name.
    static constexpr const char* kEffects[] = {"effect_a",     "effect_b",       "effect_c",     "effect_bolt",
                                               "effect_end",   "effect_hit",     "effect_orb",   "effect_plain",
                                               "effect_spark", "effect_start",   "effect_step1", "effect_step2",
                                               "effect_timed", "effect_timeline"};

    // A failed assertion in here returns from Load only. The test body carries on, with the
    // pointers of the later steps still null.
    void Load(const std::string& flyingRows = "<item ID=\"1\" />", const std::string& attacks = "<item ID=\"1\" />") {
        // The two tables are handed over as text under their config names, next to the directory
        // of the sample data.
        arena = std::make_unique<combattest::Arena>(
            std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
            std::map<std::string, std::string>{{"config_flyingeffectinfos",
                                                Table("config_flyingeffectinfos", flyingRows)},
                                               {"config_attackinfos", Table("config_attackinfos", attacks)}});
        ASSERT_TRUE(arena->loaded);
        // Comes after the arena, since the templates are preloaded into the current level.
        for (const char* name : kEffects) {
            auto effect = tools::PreloadTemplate(*level::Level::current, name,
                                                 "<component type=\"EffectInvertHelper\"/>"
                                                 "<node name=\"ps\"><component type=\"ParticleSystem\"/></node>");
            ASSERT_TRUE(effect) << name;
            // Only this template gets the component; its delay is what the life time test reads
            // back as 300.
            if (effect->name() == "effect_timed") effect->AddComponent<core::AutoDestroy>()->delay = 300;
        }
        world = combat::PhysicsManager::CreateInScene();
        hero = Fighter(0, combat::CreatureCamp::PlayerCamp);
        ASSERT_TRUE(hero);
        player = view::CreatureEffects::Of(*hero);
        ASSERT_TRUE(player);
    }
    void TearDown() override {
        // The effects node goes before its creature, the creature before the collision world and
        // the arena last, all ahead of the base class's own cleanup.
        player.reset();
        hero.reset();
        world.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    // A creature that couldn't be made comes back as null for the caller to check, before the camp
    // is set on it.
    std::shared_ptr<combat::Creature> Fighter(double x, combat::CreatureCamp camp) {
        auto c = arena->Fighter(1, x, true);
        if (!c) return c;
        c->SetCreatureCamp(camp);
        return c;
    }
    // Each frame is a separate update, so rounding happens per frame: two frames of 1 ms are not
    // the same as one of 2 ms for an effect at half speed.
    static void Frames(int32_t count, int32_t ms = 33) {
        for (int32_t i = 0; i < count; ++i) core::ObjectManager::LogicUpdate(ms);
    }
    // -1 stands for a missing object or particle system, so that it can't be mistaken for the
    // speed 0 of a frozen effect.
    static float ParticleSpeed(const core::SceneObject& e) {
        auto ps = e.gameObject() ? e.gameObject()->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
        return ps ? ps->simulationSpeed : -1.0f;
    }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<combat::PhysicsManager> world;
    std::shared_ptr<combat::Creature> hero;
    std::shared_ptr<view::CreatureEffects> player;
};
