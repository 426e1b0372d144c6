/*
 * Builds weapon, task and display-animation records in memory and compares the XML written for
 * them with literal text, down to spaces, attribute order and line ends. The fixture registers the
 * action and equip forms that the conversions rely on. Some texts are also read back, to fix what
 * an absent or empty attribute turns into. The last step puts an already checked record into a
 * table and checks that as a whole.
 */
#include <gtest/gtest.h>

#include "combat/action/WeaponAttribute.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/RoundTrip.h"
#include "features/forging/EquipDisplayAnimInfo.h"
#include "features/forms/FeatureForms.h"
#include "features/npc/NpcInfo.h"
#include "features/welfare/CooperationTask.h"

using CEM = configxml::ConfigExtendedMethods;
using action::WeaponAttribute;
using forging::EquipDisplayAnimInfo;

using ConfigXmlEquip =
    roundtrip::WithForms<&configxml::forms::RegisterActionForms, &configxml::forms::RegisterEquipForms>;

TEST_F(ConfigXmlEquip, WeaponLevelsAndTasks) {
    auto level = std::make_shared<WeaponAttribute::WeaponLevel>();
    level->quality = action::ConsumePercentSubType::D;
    level->debrisNum = 5;
    auto a = std::make_shared<WeaponAttribute::LevelInfo>();
    a->id = 1;
    a->type = 2;
    a->value = 0.5f;
    // The same object twice is written out twice in full; shared pointers are not merged.
    level->attributes = std::vector{a, a};
    // The last argument is the depth, at two spaces per level: 2 puts four spaces before the
    // element and six before its attributes list.
    EXPECT_EQ(roundtrip::Check(level, "quality", 2),
              "    <quality  quality=\"D\" debrisNum=\"5\">\r\n"
              "      <attributes>\r\n"
              "        <attribute id=\"1\"  type=\"2\"  value=\"0.5\" />\r\n"
              "        <attribute id=\"1\"  type=\"2\"  value=\"0.5\" />\r\n"
              "      </attributes>\r\n"
              "    </quality>");
    // Without the attribute the enum stays 0, which has no name, so it is written as the number 0,
    // while D above is written by name.
    auto noQuality = CEM::FromXml<std::shared_ptr<WeaponAttribute::WeaponLevel>>(0, "<quality debrisNum=\"1\" />");
    EXPECT_EQ(CEM::ToXml(noQuality, "quality", 0, false), "<quality  quality=\"0\" debrisNum=\"1\" />");

    // One space follows the element name here and two follow quality; the spacing belongs to each
    // form and is compared exactly.
    EXPECT_EQ(roundtrip::Check(npc::NpcInfo::NpcFetterTask{3, 20}, "task", 1),
              "  <task fetterLv=\"3\" taskId=\"20\" />");

    auto kill = std::make_shared<welfare::CooperationTask::KillMonster>();
    kill->monsterId = std::vector<int32_t>{101, 102};
    kill->number = 4;
    // Each list element is followed by a semicolon, the last one too: 101 and 102 give "101;102;".
    EXPECT_EQ(roundtrip::Check(kill, "condition", 1),
              "  <condition  monsterId=\"101;102;\" number=\"4\" type=\"0\" text=\"0\" />");
}

TEST_F(ConfigXmlEquip, DisplayAnimations) {
    auto info = std::make_shared<EquipDisplayAnimInfo>();
    info->ID = 2;
    info->cameraUnitTime = 0.25f;
    auto data = std::make_shared<EquipDisplayAnimInfo::DisplayAnimData>();
    data->type = items::EquipType::Gun;
    data->cameraEndPos = {1, 2, 3};
    data->normalEnterState = std::make_shared<EquipDisplayAnimInfo::DisplayStateData>();
    data->normalEnterState->state = "enter";
    data->normalEnterState->cameraDelay = 0.5f;
    data->normalEnterState->playerRotDelay = 1;
    info->animDatas = std::vector{data};
    std::string xml = roundtrip::Check(info, "item", 1);
    EXPECT_EQ(xml,
              "  <item  cameraUnitTime=\"0.25\" playerRotUnitTime=\"0\" __cameraCurve=\"\" __playerRotCurve=\"\" "
              "___source=\"-1\" ID=\"2\">\r\n"
              "    <animDatas>\r\n"
              "      <animData  type=\"Gun\" cameraEndPos=\"1,2,3\" playerEndRotate=\"0,0,0\" enterFromGun=\"\">\r\n"
              "        <normalEnterState state=\"enter\" cameraDelay=\"0.5\" playerRotDelay=\"1\" />\r\n"
              "      </animData>\r\n"
              "    </animDatas>\r\n"
              "  </item>");
    auto back = roundtrip::Read<std::shared_ptr<EquipDisplayAnimInfo>>(xml, "item", 9);
    EXPECT_EQ(back->___source, -1);  // taken from the text, not from the caller
    // An empty curve attribute reads back as a curve object without keys, whereas the empty
    // enterFromGun below reads back as null. Code using these records has to handle both.
    ASSERT_TRUE(back->__cameraCurve);
    EXPECT_TRUE(back->__cameraCurve->keys().empty());
    EXPECT_FALSE((*back->animDatas)[0]->enterFromGun);  // absent stays absent

    // A concrete table type local to this test. The name given below is the class name in lower
    // case behind config_.
    class EquipDisplayAnimInfos : public boot::ConfigOf<EquipDisplayAnimInfo> {};
    EquipDisplayAnimInfos table;
    table.name = "config_equipdisplayaniminfos";
    table.items = {info};
    roundtrip::CheckTable(table);
}
