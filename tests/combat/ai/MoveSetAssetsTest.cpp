/*
 * Checks which effect names MoveSetAssets lists for a move set once a weapon item narrows the
 * choice. Tables() supplies two small XML tables: one gives every state but idle its own effect
 * name, the other ties two of three transitions to an item. The fixture loads them into an arena
 * over the sample data before the test, which then calls GetAllAssets with different item numbers,
 * so each name in a result tells which state or hit effect passed the filter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/assets/MoveSetAssets.h"

namespace {

using action::MoveSetAssets;

std::string Table(const std::string& name, const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
}

// attack01 needs item 2201; the run transition needs nothing and ends the walk, so attack02 after it
// counts as unrestricted although it asks for item 3301.
std::map<std::string, std::string> Tables() {
    auto fx = [](const std::string& e) {
        return "<effects><effect startFrame=\"1\" effect=\"" + e + "\" /></effects>";
    };
    // The four effect names differ so that a result can be traced to its source; fx_hit hangs on
    // the hit effect of item 0, not on a state.
    const std::string moves =
        "<item ID=\"1\" name=\"sword\" transitionGroup=\"1\"><states>"
        "<state state=\"idle\" animation=\"idle\" />"
        "<state state=\"run\" animation=\"run\">" +
        fx("fx_run") +
        "</state>"
        "<state state=\"attack01\" animation=\"attack01\">" +
        fx("fx_a1") +
        "</state>"
        "<state state=\"attack02\" animation=\"attack02\">" +
        fx("fx_a2") +
        "</state>"
        "</states><hitEffects><hitEffect itemID=\"0\" startFrame=\"0\" effect=\"fx_hit\" /></hitEffects></item>";
    auto item = [](const std::string& id, const std::string& to, const std::string& cond) {
        return "<transition ID=\"" + id + "\" name=\"t" + id + "\" from=\"idle\" to=\"" + to + "\"><conditions>" +
               cond + "</conditions></transition>";
    };
    // The order of these rows matters: with the run row last, attack02 would stay tied to item
    // 3301 and drop out for items 2201 and 9999.
    const std::string transitions =
        "<item ID=\"1\"><transitions>" + item("1", "attack01", "<condition type=\"weaponItemID\" value=\"2201\" />") +
        item("2", "run", "<condition type=\"moving\" value=\"true\" mode=\"is\" />") +
        item("3", "attack02", "<condition type=\"weaponItemID\" value=\"3301\" />") + "</transitions></item>";
    return {{"config_statemachineinfos", Table("config_statemachineinfos", moves)},
            {"config_transitioninfos", Table("config_transitioninfos", transitions)}};
}

class MoveSetAssetsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data", Tables());
        ASSERT_TRUE(arena->loaded);
    }
    void TearDown() override {
        arena.reset();
        CoreTest::TearDown();
    }
    // The test is about which names come back, not their order, so both sides are compared sorted.
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::unique_ptr<combattest::Arena> arena;
};

TEST_F(MoveSetAssetsTest, ActionsAreFilteredByTheWeaponItems) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Sorted(MoveSetAssets::GetAllAssets(1, -1, 0, 1, -1, -1, false, false)),
              (V{"fx_a1", "fx_a2", "fx_hit", "fx_run"}))
        << "no items: every action and hit effect";
    EXPECT_EQ(Sorted(MoveSetAssets::GetAllAssets(1, -1, 0, 1, 2201, -1, false, false)), (V{"fx_a1", "fx_a2", "fx_run"}))
        << "the hit effect of item 0 is not item 2201's";
    EXPECT_EQ(Sorted(MoveSetAssets::GetAllAssets(1, -1, 0, 1, 9999, -1, false, false)), (V{"fx_a2", "fx_run"}))
        << "attack01 needs item 2201; attack02's requirement comes after the walk stopped";
    // This overload writes into a list the caller passes as third argument; an entry put in
    // beforehand shows that an unknown move set neither clears it nor adds to it.
    V given{"kept"};
    MoveSetAssets::GetAllAssets(424242, -1, given, 0, 1, -1, -1, false, false);
    EXPECT_EQ(given, V{"kept"}) << "no move set: the list is left as it was";
}

}  // namespace
