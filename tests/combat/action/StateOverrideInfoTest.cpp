/*
 * Loads a small set of linked config tables and checks how override details are resolved for a
 * weapon, a state and a level, then how Combin puts further details onto a state. Loading
 * completes each level from the one below it, and level 1 from the weapon's own state. The lookups
 * hand out those shared, completed details, while GetOriginOverrideState gives the raw one. Combin
 * works on a copy, so the shared details stay as loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../util/LogCapture.h"
#include "../ConfigRows.h"
#include "combat/action/StateOverrideInfo.h"
#include "game/Composition.h"

namespace {

using action::StateMachineInfo;
using action::StateOverrideInfo;

// Gives each test freshly loaded tables and a log that covers the load.
class StateOverrideInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterAll();
        // Level 3 is listed before level 1 and there is no level 2, so neither file order nor gaps
        // may matter. The second atk1 entry with damageMul 9 is there to be refused, and the state
        // called nothing is in no other table.
        testsupport::LoadConfigRows(
            {{"config_creaturestateinfos", "CreatureStateInfo",
              "<item ID=\"1\"><states><state ID=\"10\" name=\"atk1\" /><state ID=\"11\" name=\"atk2\" /></states></item>"},
             {"config_statemachineinfos", "StateMachineInfo",
              "<item ID=\"7\"><states><state ID=\"10\" state=\"atk1\" animation=\"a1\" damageMul=\"1\" exitFrame=\"20\" "
              "coolDown=\"5\" /></states></item>"},
             {"config_stateoverrideinfos", "StateOverrideInfo",
              "<item ID=\"7\"><states><state state=\"atk1\"><overrides>"
              "<override level=\"3\" exitFrame=\"30\" ID=\"99\" animation=\"x\" />"
              "<override level=\"1\" damageMul=\"1.2\" />"
              "</overrides></state><state state=\"atk1\"><overrides><override level=\"1\" damageMul=\"9\" /></overrides></state>"
              "<state state=\"nothing\" /></states></item>"
              "<item ID=\"8\"><states><state state=\"atk2\"><overrides><override level=\"1\" damageMul=\"0.2\" />"
              "</overrides></state></states></item>"}});
    }
    // As a member it is constructed before SetUp runs, so messages logged while the tables load
    // are captured too.
    LogCapture log;
};

TEST_F(StateOverrideInfoTest, LevelsCompleteFromTheLevelBelow) {
    EXPECT_EQ(log.Count("存在相同的动作7  atk1"), 1) << "the second entry for a weapon and state is refused";
    auto one = StateOverrideInfo::GetOverrideState(7, "atk1", 1, false);
    // A state can be given by name or by ID; 10 is atk1 in the creature state table.
    auto three = StateOverrideInfo::GetOverrideState(7, 10, 3, false);
    ASSERT_TRUE(one && three);
    EXPECT_DOUBLE_EQ(one->damageMul, 1.2);
    EXPECT_EQ(one->exitFrame, 20) << "from the weapon's own state";
    EXPECT_EQ(one->coolDown, 5);
    EXPECT_DOUBLE_EQ(three->damageMul, 1.2) << "from level 1, not from the base";
    EXPECT_EQ(three->exitFrame, 30);
    EXPECT_EQ(three->ID, 10) << "ID and animation are never overridden";
    EXPECT_EQ(three->animation, "a1");

    auto row = boot::ConfigManager::Get<StateOverrideInfo>(7);
    ASSERT_TRUE(row);
    auto entry = row->GetState("atk1");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->weaponID, -7);
    // With true the nearest lower level stands in: 2 gives level 1 and 9 gives level 3, while 0
    // has nothing beneath it and gives null. With false only the exact level counts.
    EXPECT_EQ(entry->GetOverride(2, true), one);
    EXPECT_EQ(entry->GetOverride(2, false), nullptr);
    EXPECT_EQ(entry->GetOverride(0, true), nullptr);
    EXPECT_EQ(entry->GetOverride(9, true), three);

    EXPECT_DOUBLE_EQ(StateOverrideInfo::GetOverrideDamage(7, "atk1", 2, true), 1.2);
    EXPECT_DOUBLE_EQ(StateOverrideInfo::GetOverrideDamage(7, "atk1", 2, false), 1) << "no detail: 1";
    // A miss gives the shared empty state, not null, so callers must compare with emptyState() to
    // notice it.
    EXPECT_EQ(StateOverrideInfo::GetOverrideState(7, "nothing", 1, true), StateOverrideInfo::emptyState());
    EXPECT_EQ(StateOverrideInfo::GetOverrideState(5, 10, 1, true), StateOverrideInfo::emptyState());
    auto sm = boot::ConfigManager::Get<StateMachineInfo>(7);
    ASSERT_TRUE(sm);
    // Level 0 lies below the first override. The result is the table's own object and not a copy,
    // so writing to it would change the weapon for everyone.
    EXPECT_EQ(StateOverrideInfo::GetOverrideState(7, 10, 0, true), sm->states[0]) << "the weapon's own detail";
    EXPECT_EQ(StateOverrideInfo::GetOverrideState(*sm, sm->states[0], 0, true), sm->states[0]);
    EXPECT_EQ(StateOverrideInfo::GetOverrideState(*sm, sm->states[0], 3, true), three);
}

TEST_F(StateOverrideInfoTest, CombinAddsRawOverridesOntoAState) {
    auto sm = boot::ConfigManager::Get<StateMachineInfo>(7);
    ASSERT_TRUE(sm);
    const auto& base = sm->states[0];
    auto raw = StateOverrideInfo::GetOriginOverrideState(*sm, *base, 1, true);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->exitFrame, 0) << "the raw detail is never completed";

    // The raw detail belongs to the loaded table, so the test changes a clone.
    auto copy = raw->Clone();
    copy->damageMul = 0.2;
    // The same detail is passed twice and counts twice: 1 + 0.2 + 0.2 = 1.4. Combin adds values,
    // whereas a level's 1.2 replaces the weapon's 1.
    auto combined = StateOverrideInfo::StateOverride::Combin(base, std::vector{copy, copy});
    ASSERT_TRUE(combined);
    EXPECT_NE(combined, base);
    EXPECT_DOUBLE_EQ(combined->damageMul, 1.4);
    EXPECT_EQ(combined->exitFrame, 20) << "a field named by neither stays";
    EXPECT_DOUBLE_EQ(base->damageMul, 1) << "the shared detail is untouched";
    // Without a list no copy is made and the base itself comes back, so a result of Combin may be
    // shared.
    EXPECT_EQ(StateOverrideInfo::StateOverride::Combin(base, std::nullopt), base);
}

TEST_F(StateOverrideInfoTest, CombinMergesListsIntoAnInitialisedCopy) {
    using Section = StateMachineInfo::Section;
    using Box = StateMachineInfo::AttackBox;
    auto sm = boot::ConfigManager::Get<StateMachineInfo>(7);
    ASSERT_TRUE(sm);
    // The sections are about to change, so this works on a clone and leaves the loaded state
    // alone.
    auto base = sm->states[0]->Clone();
    base->sections = std::vector<Section>{Section{5, {}}};
    // Runs after the sections are set; the only section has no box, so hasAttackBox is false
    // before the merge.
    base->Initialize(7);
    ASSERT_FALSE(base->hasAttackBox);

    Box box;
    box.type = Box::AttackBoxType::Box;
    box.size = core::Vector3_(10, 10, 0);
    auto awake = std::make_shared<StateMachineInfo::StateDetail>();
    awake->sections = std::vector<Section>{Section{2, box}};
    // A detail built by hand must name the fields it overrides. The name is Sections with a
    // capital, unlike the member.
    awake->__overrideParams = std::vector<std::string>{"Sections"};
    auto combined = StateOverrideInfo::StateOverride::Combin(base, std::vector{awake});
    ASSERT_TRUE(combined && combined->sections);
    std::vector<int32_t> starts;
    for (const auto& s : *combined->sections) starts.push_back(s.startFrame);
    // The added section starts at 2 and the base's at 5, so appending alone would give 5, 2.
    EXPECT_EQ(starts, (std::vector<int32_t>{2, 5})) << "both sections, in frame order";
    EXPECT_TRUE(combined->hasAttackBox) << "the added section carries a box";
    EXPECT_EQ(combined->ID, base->ID);
    EXPECT_EQ(combined->level, base->level) << "an override detail keeps its level";
    EXPECT_EQ(base->sections->size(), 1u) << "the source is untouched";
}

}  // namespace
