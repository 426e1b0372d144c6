/*
 * Checks what the action tables become once loaded: state details are normalised, transitions are
 * sorted into lists with key masks, and weapons and skills can be looked up. Tests on the fixture
 * call Load first, often with a small table in place of a sample one, then read rows through
 * ConfigManager and look for complaints with Logged. Tables that are not replaced still come from
 * the sample data, so expected state numbers such as 10 for attack01 rest on its state table.
 */
#include <gtest/gtest.h>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/SkillToStateInfo.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/TransitionInfo.h"
#include "combat/action/WeaponInfo.h"

namespace {

using action::ConditionMode;
using action::StateMachineInfo;
using action::TransitionInfo;
using SMI = StateMachineInfo;

const std::string kBundle = std::string(GAME_SOURCE_DIR) + "/data/bundles/data";

class MoveSetTest : public CoreTest {
protected:
    // Called by each test rather than by SetUp, because the replacement tables have to be known
    // when the arena is built.
    void Load(const std::map<std::string, std::string>& replace = {}) {
        arena = std::make_unique<combattest::Arena>(kBundle, replace);
    }
    void TearDown() override {
        arena.reset();
        CoreTest::TearDown();
    }
    std::unique_ptr<combattest::Arena> arena;
};

// Wraps item rows as a complete table; the tests pass the same name here and as the key of the
// replacement map.
std::string Table(const std::string& name, const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
}

TEST_F(MoveSetTest, DetailsAreSortedNormalisedAndCheckedAgainstTheStateTable) {
    Load(
        {{"config_statemachineinfos",
          Table(
              "config_statemachineinfos",
              "<item ID=\"5001\" transitionGroup=\"1\"><states>"
              "<state state=\"attack01\" animation=\"attack01\" level=\"4\" damageMul=\"3\" moveBreakFrame=\"0\" exitFrame=\"0\">"
              "<buffs><buff startFrame=\"4\" buff=\"1\" /><buff startFrame=\"2\" buff=\"2\" /><buff startFrame=\"4\" buff=\"3\" /></buffs>"
              "<effects><effect startFrame=\"5\" effect=\"a\" /><effect startFrame=\"1\" /></effects>"
              "<sections><section startFrame=\"3\"><attackBox type=\"1\" start=\"0,0,0\" size=\"1,1,1\" attackInfo=\"7\" /></section></sections>"
              "</state>"
              "<state state=\"nobody\" animation=\"x\" />"
              "</states></item>")}});
    auto row = boot::ConfigManager::Get<SMI>(5001);
    ASSERT_TRUE(row);
    auto d = row->GetState("attack01");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->valid);
    // The row names the state but gives no number; 10 is filled in from the state table.
    EXPECT_EQ(d->ID, 10);
    // Values written in the row do not all survive: level 4 becomes -1, damageMul 3 becomes 1.0
    // and moveBreakFrame 0 becomes -1, while exitFrame 0 stays 0.
    EXPECT_EQ(d->level, -1);
    EXPECT_EQ(d->damageMul, 1.0);
    EXPECT_EQ(d->moveBreakFrame, -1);
    EXPECT_EQ(d->ignoreFrame, -1);
    EXPECT_EQ(d->exitFrame, 0);
    // Buffs 1 and 3 share frame 4 and must keep their row order, so the sort has to be stable.
    std::vector<int32_t> order;
    for (const auto& b : *d->buffs) order.push_back(b.buff);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 3}));  // frames 2, 4, 4
    EXPECT_EQ((*d->effects)[0].startFrame, -1);         // no asset: keeps its sorted place, never plays
    EXPECT_EQ((*d->effects)[1].startFrame, 5);
    EXPECT_TRUE(d->hasAttackBox);
    EXPECT_EQ(d->groupMask, 1 << 4);
    // An unknown state keeps its place in the list and is only marked invalid, so code that walks
    // states must look at valid.
    EXPECT_FALSE(row->states[1]->valid);
    EXPECT_TRUE(Logged("Invalid state configuration, unknow state name or ID. StateMachine: 5001, State: [0:nobody]"));

    // Only the pair (0, 1) leads to the configured box. The other pairs give an empty box instead
    // of failing, so callers test isEmpty.
    EXPECT_EQ(row->GetAttackBox(0, 1).attackInfo, 7);
    EXPECT_TRUE(row->GetAttackBox(0, 0).isEmpty());
    EXPECT_TRUE(row->GetAttackBox(3, 1).isEmpty());
    // Lookup by number returns the same object as lookup by name, and an unknown number gives
    // null.
    EXPECT_EQ(row->GetState(10), d);
    EXPECT_FALSE(row->GetState(77));

    SMI::AttackBox box;
    // One box is reused for all four values, so the last case also shows that an unknown type 3
    // resets the Sphere left by 2.
    for (auto [n, want] : {std::pair{0, SMI::AttackBox::AttackBoxType::None},
                           {1, SMI::AttackBox::AttackBoxType::Box},
                           {2, SMI::AttackBox::AttackBoxType::Sphere},
                           {3, SMI::AttackBox::AttackBoxType::None}}) {
        box.ParseType(n);
        EXPECT_EQ(box.type, want) << n;
    }
}

TEST_F(MoveSetTest, TheKindTablesAndTheSampleMoveSetsLoad) {
    Load();
    auto hero = boot::ConfigManager::Get<SMI>(1);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->passiveGroup, 100);
    for (const auto& s : hero->states) EXPECT_TRUE(s->valid) << s->state;
    // Row 100 is the one the hero's passiveGroup points to, in a table of its own kind.
    auto passive = boot::ConfigManager::Get<action::StateMachineInfoPassive>(100);
    ASSERT_TRUE(passive);
    EXPECT_EQ(passive->kind(), SMI::Kind::Passive);
    EXPECT_EQ(passive->GetState("knockdown")->layDownTime, 500);
    EXPECT_EQ(boot::ConfigManager::Get<action::StateMachineInfoOff>(1)->kind(), SMI::Kind::Off);
    EXPECT_TRUE(boot::ConfigManager::Get<action::StateMachineInfoSimple>(1));
    // Key 1 from idle is a transition of group 1; key 5 is not.
    EXPECT_TRUE(hero->StateAcceptInput(3, 1));
    EXPECT_FALSE(hero->StateAcceptInput(3, 5));
    EXPECT_TRUE(hero->StateAcceptInput(4, 3));  // the any-state skill
    EXPECT_TRUE(hero->StateAcceptInput(4, 4));  // the same by the burst key
}

TEST_F(MoveSetTest, TransitionGroupsSortByPriorityAndPrepareTheirConditions) {
    Load(
        {{"config_transitioninfos",
          Table(
              "config_transitioninfos",
              "<item ID=\"9\"><transitions>"
              "<transition ID=\"1\" priority=\"-9999\" from=\"\" to=\"die\" />"
              "<transition ID=\"2\" priority=\"-9998\" from=\"\" to=\"die\" />"
              "<transition ID=\"3\" priority=\"5\" from=\"idle\" to=\"run\" />"
              "<transition ID=\"4\" priority=\"5\" from=\"idle\" to=\"attack01\"><conditions>"
              "<condition type=\"key\" value=\"3\" mode=\"nequals\" /><condition type=\"weaponItemID\" value=\"1001;1002\" />"
              "</conditions></transition>"
              "<transition ID=\"5\" priority=\"9\" from=\"idle\" to=\"nobody\" />"
              "<transition ID=\"6\" from=\"idle\" to=\"run\"><conditions>"
              "<condition type=\"frame\" value=\"3,1;5,6 7\" mode=\"between\" />"
              "<condition type=\"groupMask\" value=\"70\" mode=\"contains\" />"
              "<condition type=\"key\" value=\"16\" />"
              "<condition type=\"key\" value=\"1,3\" mode=\"between\" />"
              "</conditions></transition>"
              "<transition ID=\"7\" from=\"idle\" to=\"run\"><conditions><condition type=\"frame\" value=\"2.5,1\" mode=\"between\" />"
              "<condition type=\"frame\" value=\"1,2.5\" mode=\"between\" /></conditions></transition>"
              "</transitions></item>")}});
    auto row = boot::ConfigManager::Get<TransitionInfo>(9);
    ASSERT_TRUE(row);
    // Collects the IDs in list order; a key without a list gives an empty vector, so a missing
    // list shows up as a failed comparison and not as a crash.
    auto ids = [&](int32_t key) {
        std::vector<int32_t> out;
        if (const auto* list = row->GetTransitions(key))
            for (const auto& t : *list) out.push_back(t.ID);
        return out;
    };
    // Transitions 1 and 2 both have an empty from and the same target. Their priorities part them:
    // -9999 is filed under key -1 and -9998 under key 0.
    EXPECT_EQ(ids(-1), (std::vector<int32_t>{1}));
    EXPECT_EQ(ids(0), (std::vector<int32_t>{2}));
    EXPECT_EQ(ids(3), (std::vector<int32_t>{3, 4, 6, 7}));  // equal priorities keep their row order
    // Transition 5 has the highest priority of the idle rows, yet it is dropped for its unknown
    // target and so does not appear at the head of list 3.
    EXPECT_TRUE(Logged("Transition::Initialize: Transition [9:5] has invalid TO state [nobody], ignored."));

    const auto& t4 = (*row->GetTransitions(3))[1];
    EXPECT_EQ(*t4.conditions[0].param, "weaponItemID");  // item conditions first
    EXPECT_EQ(t4.requireMainItems, (std::vector<int32_t>{1001, 1002}));
    // Bit n stands for key n. "Not 3" over bits 0 to 15 is 0xFFFF without 0x8, and bit 0 is left
    // out as well: 0xFFFF - 0x8 - 0x1 = 0xFFF6.
    EXPECT_EQ(t4.acceptKeyMask, 0xFFF6);  // keys 1, 2 and 4-15
    EXPECT_EQ(t4.acceptGroupMask, 0);

    const auto& t6 = (*row->GetTransitions(3))[2];
    const auto& between = t6.conditions[0];
    // After the leading 0 come the bounds in pairs: "3,1" is turned round to 1 and 3, and "5,6 7"
    // is logged for its length but keeps 5 and 6. The 0 is not a bound, as pairing it with 1 would
    // leave 3 to 5, and 4 must fail below.
    EXPECT_EQ(*between.m_longValues, (std::vector<int64_t>{0, 1, 3, 5, 6}));
    EXPECT_TRUE(Logged("Invalid pair length in <b>[group:9, transition:6]</b>"));
    EXPECT_TRUE(between.Check(2, 2, true));
    EXPECT_FALSE(between.Check(4, 4, true));
    // A refused condition is not removed; it stays at its index with mode None. Here that befalls
    // group 70, key 16 and a key condition with the mode between.
    EXPECT_EQ(t6.conditions[1].mode, ConditionMode::None);
    EXPECT_EQ(t6.conditions[2].mode, ConditionMode::None);
    EXPECT_EQ(t6.conditions[3].mode, ConditionMode::None);
    EXPECT_TRUE(Logged("Invalid group condition config in <b>[group:9, transition:6]</b>, value can not be negative"));
    EXPECT_TRUE(Logged("Invalid key condition config in <b>[group:9, transition:6]</b>, value can not be negative"));
    EXPECT_TRUE(Logged("Invalid key condition config in <b>[group:9, transition:6]</b>, mode can only be"));
    // Neither key condition survived, so no key bit is set.
    EXPECT_EQ(t6.acceptKeyMask, 0);

    const auto& t7 = (*row->GetTransitions(3))[3];
    // The first number as written settles the type for the whole value, even when a later one has
    // a fraction.
    EXPECT_EQ(t7.conditions[0].paramType, 1);  // "2.5,1": Double
    EXPECT_EQ(t7.conditions[1].paramType, 0);  // "1,2.5": Long
}

TEST_F(MoveSetTest, KeyMasksOfEachMode) {
    // Built by hand, without tables, as the mask depends only on the mode and the key value, here
    // 3.
    TransitionInfo::Condition c;
    c.param = "key";
    c.isKey = true;
    c.m_longValue = 3;
    struct Case {
        ConditionMode mode;
        uint32_t mask;
    } cases[] = {{ConditionMode::Greater, ~0xFu},  {ConditionMode::Less, 0x7u},     {ConditionMode::Equals, 0x8u},
                 {ConditionMode::NotEqual, ~0x8u}, {ConditionMode::GEquals, ~0x7u}, {ConditionMode::LEquals, 0xFu},
                 {ConditionMode::Between, 0}};
    // With key 3, Less sets bits 0 to 2 (0x7) and LEquals adds bit 3 (0xF); Greater and GEquals
    // are their complements. These masks still hold bit 0 and the high bits, unlike the
    // acceptKeyMask of a loaded transition, which came to 0xFFF6 for the same "not 3".
    for (const auto& k : cases) {
        c.mode = k.mode;
        EXPECT_EQ(static_cast<uint32_t>(TransitionInfo::Condition::GetConditionKeyMask(c)), k.mask)
            << static_cast<int>(k.mode);
    }
}

TEST_F(MoveSetTest, WeaponsAndSkillStates) {
    Load(
        {{"config_weaponinfos",
          Table("config_weaponinfos",
                "<item ID=\"1\" name=\"a\" victoryCameraAnimation=\"cam_nan_x\"><weapons>"
                "<weapon weaponItemId=\"0\" /><weapon weaponItemId=\"7\" defaultAI=\"4\" /></weapons></item>"
                "<item ID=\"2\" name=\"b\"><weapons><weapon weaponItemId=\"7\" defaultAI=\"9\" /></weapons></item>")},
         {"config_skilltostateinfos",
          Table(
              "config_skilltostateinfos",
              "<item ID=\"1\" skillId=\"11\" weaponType=\"1\" stateNames=\"attack01;attack02\" addStates=\"attack01;bad\" />"
              "<item ID=\"2\" skillId=\"12\" weaponType=\"1\" stateNames=\"attack02\" />")}});
    using action::WeaponInfo;
    // Type 2 is asked for, but item 7 was already registered by row 1, so that row's weapon with
    // defaultAI 4 comes back and not the 9 of row 2.
    EXPECT_EQ(WeaponInfo::GetWeapon(2, 7)->defaultAI, 4);  // the first row registering the item wins
    EXPECT_TRUE(Logged("Duplicated weapon: [itemID:7, weapon:b, type:2], ignore."));
    // Item 99 is in no row, so the type decides. Type 1 gives an empty weapon that still carries
    // weaponID 1; type 5 has no row and gives one with defaultAI 1. Both are objects, not null, so
    // callers test isEmpty.
    auto first = WeaponInfo::GetWeapon(1, 99);
    EXPECT_TRUE(first->isEmpty);
    EXPECT_EQ(first->weaponID, 1);
    auto none = WeaponInfo::GetWeapon(5, 99);
    EXPECT_TRUE(none->isEmpty);
    EXPECT_EQ(none->defaultAI, 1);
    EXPECT_TRUE(none->singleWeapons.empty());
    // The second argument picks the variant of the name: 0 turns "nan" into "nv", 1 leaves the
    // configured text. A type without a row gives an empty string.
    EXPECT_EQ(WeaponInfo::GetVictoryAnimation(1, 0), "cam_nv_x");
    EXPECT_EQ(WeaponInfo::GetVictoryAnimation(1, 1), "cam_nan_x");
    EXPECT_EQ(WeaponInfo::GetVictoryAnimation(3, 1), "");

    auto skill = boot::ConfigManager::Get<action::SkillToStateInfo>(1);
    // The two name lists are joined without repeats, so attack01 appears once. The unknown "bad"
    // is logged but stays in the list.
    EXPECT_EQ(skill->states(), (std::vector<std::string>{"attack01", "attack02", "bad"}));
    EXPECT_TRUE(Logged("SkillToStateInfo::Initialize: Skill[11, weapon:1] has invalid state[bad]"));
    EXPECT_TRUE(Logged("State[11:attack02, weapon:LongSword] belongs to multiple skills [11, 12], use newer one."));
    // Both skills claim attack02 and the later row wins, the reverse of the rule for weapons
    // above.
    EXPECT_EQ(action::SkillToStateInfo::GetSkillID(1, "attack02"), 12);
    EXPECT_EQ(action::SkillToStateInfo::GetSkillID(1, 10), 11);
    // Skills are kept apart by weapon type: state 10 is known for type 1 only, and -1 reports that
    // nothing was found.
    EXPECT_EQ(action::SkillToStateInfo::GetSkillID(2, 10), -1);
}

}  // namespace

namespace {

// The skill of a state is found by the state's name: its table is indexed after the state tables, whatever the
// order the tables were registered in.
TEST(SkillToStateOrder, TheSkillTableLoadsAfterTheStateTables) {
    // Skill rows name their states, yet GetSkillID also answers for the number 10, which only the
    // state table supplies. The skill table's order must therefore stay the higher of the two.
    EXPECT_EQ(action::SkillToStateInfos().orderID(), 1);
    EXPECT_EQ(action::CreatureStateInfos().orderID(), 0);
}

}  // namespace
