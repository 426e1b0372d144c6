/*
 * Load builds an arena from the sample data, the arena supplies the fighters, and Watch writes
 * their events as text lines into one journal that Take reads and empties. Frames then moves the
 * core's objects on by fixed steps. HeroTest loads and watches its hero in SetUp; a test built
 * directly on MachineTest must call Load before Hero.
 */
#pragma once
// A creature of the sample data with its state machine, a journal of its events and the frame
// driver of the logic update.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/action/StateMachineTransition.h"
#include "core/Event.h"
#include "core/Handler.h"

class MachineTest : public CoreTest {
protected:
    using P = action::StateMachineParam;

    // The keys of replace are table names and the values their XML text. A failed ASSERT returns
    // from Load only, not from the function that called it.
    void Load(const std::map<std::string, std::string>& replace = {}) {
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data", replace);
        ASSERT_TRUE(arena->loaded);
    }
    void TearDown() override {
        arena.reset();
        CoreTest::TearDown();
    }
    std::shared_ptr<combat::Creature> Hero(double x = 0) {
        auto c = arena->Fighter(1, x);
        if (c) Watch(*c);
        return c;
    }
    void Watch(combat::Creature& c) {
        for (const char* name :
             {"OnCreatureBattleUIInfo", "OnCreatureFreezState", "OnCreatureStatePlayable", "OnCreatureEnterState",
              "OnCreatureComboBreak", "OnCreatureDirectionChanged", "OnCreatureDeadAnimationEnd"}) {
            // The lambda keeps the pointer name after the loop has ended, which holds because the
            // array's elements are string literals.
            c.AddEventListener(name, core::Handler::BindEvent<core::Event_>(this, name, [this, name](core::Event_& e) {
                                   std::string line = name;
                                   // The pointer form of any_cast gives null for another type, so
                                   // a line gains only the parts that fit: an int32_t 2 gives
                                   // "OnCreatureComboBreak 2".
                                   if (auto* i = std::any_cast<int32_t>(&e.param1)) line += " " + std::to_string(*i);
                                   if (auto* b = std::any_cast<bool>(&e.param1)) line += *b ? " true" : " false";
                                   if (auto* s = std::any_cast<action::StateMachineState*>(&e.param2))
                                       line += " " + (*s ? (*s)->name : std::string("none"));
                                   events.push_back(line);
                               }));
        }
    }
    // The whole journal is cleared, including lines that do not match the prefix, so a second Take
    // sees only later events.
    std::vector<std::string> Take(const std::string& prefix = "") {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        events.clear();
        return out;
    }
    static std::string Table(const std::string& name, const std::string& items) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
    }
    // Logic frames of the core's update.
    static void Frames(int32_t count, int32_t ms = 33) {
        for (int32_t i = 0; i < count; ++i) core::ObjectManager::LogicUpdate(ms);
    }
    // A key queue of slots, oldest first.
    static int64_t Queue(std::initializer_list<int32_t> oldestFirst) {
        // Each slot takes six bits and the newest is lowest: {0x23, 1, 2} becomes 0x23 << 12 | 1
        // << 6 | 2. Values must stay below 64, and a leading 0 leaves no trace.
        int64_t q = 0;
        for (int32_t k : oldestFirst) q = (q << 6) | k;
        return q;
    }

    std::unique_ptr<combattest::Arena> arena;
    std::vector<std::string> events;
};

// The sample data with one player-camp hero of the sword move set at x 0.
class HeroTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        Load();
        hero = arena->Fighter(1, 0, true);
        ASSERT_TRUE(hero);
        Watch(*hero);
    }
    void TearDown() override {
        // Released before the base class drops the arena the hero came from.
        hero.reset();
        MachineTest::TearDown();
    }
    std::shared_ptr<combat::Creature> hero;
};
