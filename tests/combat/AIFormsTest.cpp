/*
 * Pins the XML text that AI config records are written as and the values they are read back with.
 * The records build on each other: one stratergie is checked alone, then put in a distance band,
 * and the band in a row of a whole config table. Expected strings are compared exactly, so spacing
 * and line ends are part of the format.
 */
#include <gtest/gtest.h>

#include "combat/action/AIConfig.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/RoundTrip.h"

using CEM = configxml::ConfigExtendedMethods;

using ConfigXmlAI = roundtrip::WithForms<&configxml::forms::RegisterAIForms>;

TEST_F(ConfigXmlAI, StrategiesConditionsAndBehaviours) {
    using action::AIConfig;
    EXPECT_EQ(roundtrip::Check(AIConfig::LockEnermyInfo{3, 50}, "lockEnermyInfo", 0),
              "<lockEnermyInfo distance=\"3\" lockRate=\"50\"/>");

    AIConfig::SingleAIStratergy single;
    single.rate = 30;
    single.order = 1;
    AIConfig::AICondition moving;
    moving.conditionType = AIConfig::AICondition::AIConditionType::MoveState;
    // The parameter list has no attribute of its own: MoveState's {2} comes out as moveState="2",
    // while CheckAttackState's {0} writes nothing beyond the type.
    moving.paramers = std::vector<int32_t>{2};
    AIConfig::AICondition attacking;
    attacking.conditionType = AIConfig::AICondition::AIConditionType::CheckAttackState;
    attacking.paramers = std::vector<int32_t>{0};
    single.conditions = std::vector{moving, attacking};
    single.behaviour.behaviourType = AIConfig::AIBehaviour::AIBehaviourType::CloseTo;
    single.behaviour.state = "run";
    std::string xml = roundtrip::Check(single, "stratergie", 1);
    EXPECT_EQ(xml,
              "  <stratergie  rate=\"30\" order=\"1\">\r\n"
              "    <conditions>\r\n"
              "      <condition conditionType=\"MoveState\" moveState=\"2\" />\r\n"
              "      <condition conditionType=\"CheckAttackState\" />\r\n"
              "    </conditions>\r\n"
              "    <behaviour behaviourType=\"CloseTo\" state=\"run\" group=\"0\"/>\r\n"
              "  </stratergie>");
    // An absent repeatTimes reads as -1, so a real 0 has to be written out to survive, as the next
    // steps check.
    EXPECT_EQ(roundtrip::Read<AIConfig::SingleAIStratergy>(xml, "stratergie").repeatTimes, -1);
    single.repeatTimes = 0;
    single.behaviour.loopDuraction = std::vector<int32_t>{1000, 2000};
    xml = roundtrip::Check(single, "stratergie", 1);
    EXPECT_NE(xml.find("repeatTimes=\"0\""), std::string::npos);
    EXPECT_NE(xml.find("loopDuraction=\"1000,2000\"/>"), std::string::npos);
    // An empty piece between commas keeps its place as 0, so "1,,2" gives three numbers and not
    // two.
    auto loop = CEM::FromXml<AIConfig::AIBehaviour>(0, "<b loopDuraction=\"1,,2\" />");
    EXPECT_EQ(loop.loopDuraction, (std::vector<int32_t>{1, 0, 2}));

    AIConfig::AIStratergy band;
    band.distance = 4;
    band.stratergies = std::vector{single};
    roundtrip::Check(band, "AIStratergie", 1);
    class AIConfigs : public boot::ConfigOf<AIConfig> {};
    AIConfigs table;
    table.name = "config_aiconfigs";
    auto ai = std::make_shared<AIConfig>();
    ai->lockEnermyInfos = {{1, 2}};
    ai->AIStratergies = {band};
    table.items = {ai};
    std::string doc = roundtrip::CheckTable(table);
    EXPECT_NE(doc.find("<AIStratergies>"), std::string::npos);
    EXPECT_NE(doc.find("<AIStratergie  distance=\"4\""), std::string::npos);
}
