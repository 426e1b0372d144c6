/*
 * Reads and writes the records of stage stars, NPC missions, awakening, pets, colours and suits
 * through the registered forms. Several of these are written under one name or notation and read
 * under another, so those tests use ToXml and FromXml separately and state what is lost. Records
 * that survive both directions go through Check. Where a tag has children, FromXml receives the
 * opening tag and the inner text as two arguments.
 */
#include <gtest/gtest.h>

#include "boot/forms/BootForms.h"
#include "config_xml/RoundTrip.h"
#include "features/chase/TaskInfo.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forms/FeatureForms.h"
#include "features/growth/AwakeInfo.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/npc/TaskConfig.h"
#include "features/pet/PetConfigs.h"
#include "features/records/PetUpGradeInfo.h"
#include "ui/ColorGroup.h"
#include "ui/forms/UIForms.h"

using CEM = configxml::ConfigExtendedMethods;
using chase::TaskInfo;

using ConfigXmlTasks = roundtrip::WithForms<&configxml::forms::RegisterStateMachineForms,
                                            &configxml::forms::RegisterUIForms, &configxml::forms::RegisterTaskForms>;

TEST_F(ConfigXmlTasks, StarsRewardsAndFixedLines) {
    auto detail = std::make_shared<TaskInfo::TaskStarDetail>();
    detail->star = 2;
    auto cond = std::make_shared<TaskInfo::TaskStarCondition>();
    cond->type = stage::EnumPVEDataType::Rage;
    cond->value = 30;
    detail->conditions = std::vector{cond};
    detail->reward = std::make_shared<TaskInfo::TaskStarReward>();
    detail->reward->coin = 100;
    auto prop = std::make_shared<TaskInfo::TaskStarProp>();
    prop->propId = 9;
    detail->reward->props = std::vector{prop};
    // Check would not hold here: the condition type is written as the name Rage, which the reader
    // does not take.
    std::string xml = CEM::ToXml(detail, "star", 1, false);
    EXPECT_NE(xml.find("      <condition type=\"Rage\" value=\"30\" />"), std::string::npos);
    // A condition type is read by number only: the written name reads back as Health.
    auto back = roundtrip::Read<std::shared_ptr<TaskInfo::TaskStarDetail>>(xml, "star");
    EXPECT_EQ((*back->conditions)[0]->type, stage::EnumPVEDataType::Health);
    EXPECT_EQ(back->reward->coin, 100);
    EXPECT_EQ((*back->reward->props)[0]->propId, 9);
    // Health is also what an unread type falls back to, so with this value the text and the object
    // agree and the full check can run.
    cond->type = stage::EnumPVEDataType::Health;
    roundtrip::Check(detail, "star", 1);
    EXPECT_EQ(CEM::FromXml<std::shared_ptr<TaskInfo::TaskStarCondition>>(0, "<c type=\"1\" />")->type,
              stage::EnumPVEDataType::Rage);

    // These three records are passed by value, and each fits on one line. The expected strings fix
    // whether a space stands before the closing slash, which differs between them.
    EXPECT_EQ(roundtrip::Check(items::ItemAttachAttr{3, 1, 0.25}, "attribute", 1),
              "  <attribute id=\"3\" type=\"1\" value=\"0.25\"/>");
    EXPECT_EQ(roundtrip::Check(labyrinth::LabyrinthInfo::LabyrinthReward{4, 0.5f}, "reward", 1),
              "  <reward propId=\"4\" rate=\"0.5\"/>");
    EXPECT_EQ(roundtrip::Check(forging::EvolveEquipInfo::EvolveMaterial{7, 2}, "material", 1),
              "  <material propId=\"7\" num=\"2\" />");
}

// Covers a mission whose written attribute names differ from the ones the reader looks for. Two
// fields set here, ID 30 and type FinishTwo, therefore come back as 0 and FinishAll.
TEST_F(ConfigXmlTasks, NpcMissions) {
    auto task = std::make_shared<npc::TaskConfig>();
    task->ID = 30;
    task->taskNameID = 1;
    task->markSceneID = 5;
    task->addMood = 2;
    task->taskFinishType = npc::EnumTaskConditionType::FinishTwo;
    std::string xml = CEM::ToXml(task, "task", 0, false);  // the mission type is written under another name
    // The doubled and tripled spaces belong to the expected output, since the comparison is exact.
    EXPECT_EQ(xml,
              "<task taskID=\"30\" taskNameID=\"1\" taskIconID=\"0\" descID=\"0\"  markSceneID=\"5\"  "
              "taskConditionType=\"FinishTwo\"  targetID=\"0\"   addMood=\"2\" />");
    auto back = CEM::FromXml<std::shared_ptr<npc::TaskConfig>>(0, xml);
    EXPECT_EQ(back->ID, 0);  // written as taskID, which is another attribute
    EXPECT_EQ(back->taskFinishType, npc::EnumTaskConditionType::FinishAll);
    EXPECT_EQ(back->___source, 0);
    auto finish = std::make_shared<npc::TaskConfig::TaskFinishCondition>();
    finish->condition = npc::EnumTaskCondition::Gift;
    finish->progress = 3;
    // Check returns the text it produced, which is then read again. The progress of 3 does not
    // come back and reads as 0.
    EXPECT_EQ(CEM::FromXml<std::shared_ptr<npc::TaskConfig::TaskFinishCondition>>(0, roundtrip::Check(finish,
                                                                                                      "condition", 0))
                  ->progress,
              0u);
}

TEST_F(ConfigXmlTasks, AwakeningAndFieldReadRecords) {
    auto awake = CEM::FromXml<std::shared_ptr<growth::AwakeInfo>>(
        0, "<item ID=\"2\" unlockEffect=\"fx_u\" lockEffect=\"fx_l\" statesString=\"skill_a,2;;skill_b\" />");
    EXPECT_EQ(awake->ID, 2) << "the first attribute of the tag";
    EXPECT_EQ(awake->lockEffect, "fx_l");
    EXPECT_EQ(awake->unlockEffect, "fx_u");
    ASSERT_TRUE(awake->states);
    // Of the text "skill_a,2;;skill_b" only the first entry becomes a state, with level 2 after
    // the comma. The entry without a level adds nothing.
    ASSERT_EQ(awake->states->size(), 1u);
    EXPECT_EQ((*awake->states)[0].state, "skill_a");
    EXPECT_EQ((*awake->states)[0].level, 2);

    // The second text is the element's content, from which the attribute list is filled. The level
    // and the experience come from the opening tag.
    auto pet = CEM::FromXml<std::shared_ptr<pet::PetAttributeInfo::PetAttribute>>(
        0, "<level level=\"3\" exp=\"40\">", "<attributes><attribute id=\"1\" type=\"1\" value=\"5\"/></attributes>");
    EXPECT_EQ(pet->level, 3);
    EXPECT_EQ(pet->exp, 40u);
    ASSERT_TRUE(pet->attributes);
    EXPECT_EQ((*pet->attributes)[0].value, 5);
    roundtrip::Check(pet, "level", 1);

    // The last argument names the enclosing tag.
    auto colors = CEM::FromXml<std::shared_ptr<ui::ColorGroup>>(
        0, "<g>", "<Colors><Color Color1=\"#FF0000FF\" Type=\"PetQuality\" /></Colors>", "g");
    ASSERT_EQ(colors->Colors.size(), 1u);
    EXPECT_EQ(colors->Colors[0].Type, ui::ColorManagerType::PetQuality);
    // Colour channels are scaled to the range 0 to 1, so the red FF in "#FF0000FF" reads as 1.
    EXPECT_EQ(colors->Colors[0].Color1.r, 1);
}

// Reads a pet grade with each kind of field it has: numbers, names, a nested cost with its own
// item list, and attributes. It then reads a nearly empty grade to show what absent fields become.
TEST_F(ConfigXmlTasks, PetGradesReadByTheirFields) {
    using Grade = pet::PetUpGradeInfo::UpGradeInfo;
    auto grade = CEM::FromXml<std::shared_ptr<Grade>>(
        0,
        "<upGradeInfo level=\"2\" grade=\"3\" star=\"1\" mode=\"pet_a\" fightMode=\"pet_a_f\" icon=\"ic\" "
        "halfIcon=\"half\" stateMachine=\"901\" UIstateMachine=\"902\" fightAction=\"show\" skillID=\"7\">",
        "<upgradeCost gold=\"-5\"><items><item itemId=\"11\" count=\"2\" /><item itemId=\"12\" count=\"1\" /></items>"
        "</upgradeCost><attributes><attribute id=\"1\" type=\"1\" value=\"5\"/></attributes>",
        "upGradeInfo");
    // The fatal checks stand before each dereference, because a null pointer or an empty optional
    // further down would end the whole test program instead of failing this test.
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->level, 2);
    EXPECT_EQ(grade->grade, 3);
    EXPECT_EQ(grade->star, 1);
    EXPECT_EQ(grade->mode, "pet_a");
    EXPECT_EQ(grade->fightMode, "pet_a_f");
    EXPECT_EQ(grade->icon, "ic");
    EXPECT_EQ(grade->halfIcon, "half");
    EXPECT_EQ(grade->stateMachine, 901);
    EXPECT_EQ(grade->UIstateMachine, 902);
    EXPECT_EQ(grade->fightAction, "show");
    EXPECT_EQ(grade->skillID, 7);
    ASSERT_TRUE(grade->upgradeCost);
    // The negative cost is kept with its sign.
    EXPECT_EQ(grade->upgradeCost->gold, -5);
    ASSERT_TRUE(grade->upgradeCost->items);
    ASSERT_EQ(grade->upgradeCost->items->size(), 2u);
    EXPECT_EQ((*grade->upgradeCost->items)[1].itemId, 12);
    ASSERT_TRUE(grade->attributes);
    EXPECT_EQ((*grade->attributes)[0].value, 5);
    roundtrip::Check(grade, "upGradeInfo", 1);

    // Fields the text lacks get their empty read: no cost, attributes or icon to speak of.
    auto bare = CEM::FromXml<std::shared_ptr<Grade>>(0, "<upGradeInfo level=\"1\" />");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->level, 1);
    // The check accepts both a null cost and a cost of zero gold, since either one means that
    // there is nothing to pay. Attributes and icon are treated alike: absent and empty both pass.
    EXPECT_EQ(bare->upgradeCost ? bare->upgradeCost->gold : 0, 0);
    EXPECT_TRUE(!bare->attributes || bare->attributes->empty());
    EXPECT_EQ(bare->icon.value_or(""), "");
    roundtrip::Check(bare, "upGradeInfo", 1);
}

// Reads a suit whose buffs come from a semicolon list on the tag and whose costs and skill effects
// come from child elements. The source number 3 passed in does not reach the record.
TEST_F(ConfigXmlTasks, SuitsReadByTheirFields) {
    auto suit = CEM::FromXml<std::shared_ptr<forging::SuitInfo>>(
        3, "<item ID=\"4\" nameId=\"10\" prevSuitId=\"2\" oneBuffs=\"5;6;\">",
        "<costs><cost itemId=\"1\" count=\"20\" /></costs>"
        "<oneSkillEffects><oneSkillEffect skillId=\"7\" addtion=\"0.5\" /></oneSkillEffects>");
    EXPECT_EQ(suit->ID, 4);
    EXPECT_EQ(suit->___source, 0);  // read by its fields, not by the config-item rule
    EXPECT_EQ(suit->prevSuitId, 2);
    // The semicolon after the last number adds no extra element, so "5;6;" gives two buffs.
    EXPECT_EQ(suit->oneBuffs, (std::vector<int32_t>{5, 6}));
    ASSERT_TRUE(suit->costs);
    EXPECT_EQ((*suit->costs)[0].count, 20);
    ASSERT_TRUE(suit->oneSkillEffects);
    EXPECT_EQ((*suit->oneSkillEffects)[0].addtion, 0.5);
}
