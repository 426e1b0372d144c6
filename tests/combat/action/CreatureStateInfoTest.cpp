/*
 * Checks how creature state rows fold into static tables that answer by ID, name and hash, and how
 * a single row answers on its own. Build replaces those tables as a whole, and the fixture empties
 * them after each of its tests so that nothing reaches the next one. The last test stands apart
 * from the fixture and reads animation clip and motion rows from XML text.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/CombatRegistration.h"
#include "combat/action/AnimClipInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/scene/Animator.h"

namespace {

using action::CreatureStateInfo;
using State = CreatureStateInfo::StateInfo;

// The row is shared, so a test that keeps its pointer can see what Build writes back into the
// row's own states, such as masks and hashes.
std::shared_ptr<CreatureStateInfo> Group(int32_t id, std::vector<State> states) {
    auto row = std::make_shared<CreatureStateInfo>();
    row->ID = id;
    row->states = std::move(states);
    return row;
}

class CreatureStateInfoTest : public ::testing::Test {
protected:
    void TearDown() override { CreatureStateInfo::Build({}); }
};

TEST_F(CreatureStateInfoTest, GroupRowsMergeIntoOneTable) {
    auto one = Group(1, {{3, "idle", 0, 0}, {4, "run", 0, 0}});
    auto five = Group(5, {{4, "run", 0, 0}});
    auto high = Group(33, {{8, "die", 0, 0}});
    CreatureStateInfo::Build({one, five, high});

    // A group sets bit ID & 31 of the mask: group 1 gives 2 and group 5 gives 32, so state 4, held
    // by both, has 2 + 32 = 34.
    EXPECT_EQ(CreatureStateInfo::IDToState(4).groupMask, 34);  // groups 1 and 5
    EXPECT_EQ(one->states[1].groupMask, 2);                    // the row's copy has only the rows up to it
    EXPECT_EQ(five->states[0].groupMask, 34);
    EXPECT_EQ(CreatureStateInfo::IDToState(8).groupMask, 2);  // 33 & 31 = 1
    EXPECT_EQ(CreatureStateInfo::NameToID("run"), 4);
    EXPECT_EQ(CreatureStateInfo::IDToName(3), "idle");
    EXPECT_EQ(CreatureStateInfo::NameToHash("idle"), engine::Animator::StringToHash("idle"));
    EXPECT_EQ(CreatureStateInfo::IDToHash(3), engine::Animator::StringToHash("idle"));
    EXPECT_EQ(one->states[0].hash, engine::Animator::StringToHash("idle"));

    // A miss is an ordinary answer here: -1 for an ID or a hash, an empty name, or a state whose
    // ID is -1.
    EXPECT_EQ(CreatureStateInfo::NameToID("nobody"), -1);
    EXPECT_EQ(CreatureStateInfo::NameToID(""), -1);
    EXPECT_EQ(CreatureStateInfo::NameToHash("nobody"), -1);
    EXPECT_EQ(CreatureStateInfo::IDToName(77), "");
    EXPECT_EQ(CreatureStateInfo::IDToHash(77), -1);
    EXPECT_EQ(CreatureStateInfo::IDToState(77).ID, -1);

    // State 0 exists though no row supplied it. It counts as empty yet is found by name, so 0 must
    // not be taken for a miss.
    const State& any = CreatureStateInfo::IDToState(0);
    EXPECT_EQ(any.name, "any");
    EXPECT_TRUE(any.isEmpty());
    EXPECT_EQ(CreatureStateInfo::NameToID("any"), 0);

    // A new load starts from empty tables.
    CreatureStateInfo::Build({five});
    EXPECT_EQ(CreatureStateInfo::IDToState(4).groupMask, 32);
    EXPECT_EQ(CreatureStateInfo::NameToID("idle"), -1);
}

TEST_F(CreatureStateInfoTest, OneRowFindsByNameOrElseById) {
    auto row = Group(2, {{3, "idle", 0, 0}, {4, "run", 0, 0}});
    EXPECT_EQ(row->GetStateInfo("run", 3).ID, 4);  // the name wins over the ID
    EXPECT_EQ(row->GetStateInfo("", 3).name, "idle");
    // Names are case-sensitive, and a name that is given but not found does not fall back to the
    // ID, though state 4 exists.
    EXPECT_EQ(row->GetStateInfo("Run", 4).ID, -1);
    EXPECT_EQ(row->GetStateInfo("", 9).ID, -1);
    EXPECT_TRUE(row->HasState("", 4));
    EXPECT_TRUE(row->HasState("idle", 99));
    EXPECT_FALSE(row->HasState("walk", 3));
}

TEST(AnimClipInfo, ReadFromTheTableText) {
    combat::RegisterCombat();
    auto clips = configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<action::AnimClipInfos>>(
        0,
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_animclipinfos\">\n"
        "  <item ID=\"1\" name=\"attack01\" frameCount=\"30\" loop=\"0\" />\n</config>\n");
    ASSERT_TRUE(clips);
    ASSERT_EQ(clips->items.size(), 1u);
    auto clip = std::dynamic_pointer_cast<action::AnimClipInfo>(clips->items[0]);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "attack01");
    // 30 frames at 0.033 each give 0.99, not the 1.0 that a thirtieth of a second would give.
    EXPECT_DOUBLE_EQ(clip->length(), 0.99);

    auto motions = configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<action::AnimMotionInfos>>(
        0,
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_animmotioninfos\">\n  <item ID=\"2\" name=\"dash\">\n"
        "    <points>\n      <point x=\"0\" y=\"0\" z=\"0\" />\n      <point x=\"0.25\" y=\"0\" z=\"0\" />\n"
        "    </points>\n  </item>\n</config>\n");
    ASSERT_TRUE(motions && motions->items.size() == 1u);
    auto motion = std::dynamic_pointer_cast<action::AnimMotionInfo>(motions->items[0]);
    ASSERT_TRUE(motion && motion->points && motion->points->size() == 2u);
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ((*motion->points)[1].x(), 0.25);
}

}  // namespace
