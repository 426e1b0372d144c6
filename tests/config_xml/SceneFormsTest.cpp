/*
 * Checks how scene events, frame events, monster attributes and AI strategies look as XML and what
 * comes back when that text is read. Many cases go through roundtrip::Check, which expects the
 * second writing to equal the first, and then compare the text with a literal. Where a value does
 * not survive the trip, the test reads the text directly and states what is left. Two of the tests
 * end by putting their records into a ConfigOf table and sending it through the document form.
 */
#include <gtest/gtest.h>

#include "RoundTrip.h"
#include "combat/action/AIConfig.h"
#include "stage/SceneEventInfo.h"

using CEM = configxml::ConfigExtendedMethods;
using stage::SceneEventInfo;
using Type = SceneEventInfo::SceneBehaviouType;

namespace {
// The list is stored even when it is empty, so parameters has a value here; read from text without
// such attributes it has none.
SceneEventInfo::SceneBehaviour Behaviour(Type type, std::vector<int32_t> params) {
    SceneEventInfo::SceneBehaviour b;
    b.sceneBehaviorType = type;
    b.parameters = std::move(params);
    return b;
}
}  // namespace

TEST(ConfigXmlScene, BehavioursAndConditions) {
    // For this type the numbers are matched to attribute names by position: 7 is TriggerID, 1 is
    // State, 0 is Flag. The four components of vecParam share one attribute, Range.
    auto trigger = Behaviour(Type::CreateTrigger, {7, 1, 0});
    trigger.vecParam = {2, 1.5f, 0, 0};
    EXPECT_EQ(roundtrip::Check(trigger, "behaviour", 1),
              "  <behaviour sceneBehaviorType=\"CreateTrigger\" TriggerID=\"7\" State=\"1\" Flag=\"0\" "
              "Range=\"2,1.5,0,0\" Effect=\"\"  />");
    EXPECT_EQ(roundtrip::Check(Behaviour(Type::StageClear, {}), "behaviour", 0),
              "<behaviour sceneBehaviorType=\"StageClear\"  />");
    EXPECT_FALSE(CEM::FromXml<SceneEventInfo::SceneBehaviour>(0, "<behaviour sceneBehaviorType=\"StageClear\"  />")
                     .parameters.has_value());
    // KillMonster is given four numbers but three come back: 9 has no place in this type's form.
    auto kill = CEM::FromXml<SceneEventInfo::SceneBehaviour>(
        0, CEM::ToXml(Behaviour(Type::KillMonster, {5, 2, 3, 9}), "behaviour", 0, false));
    EXPECT_EQ(kill.parameters, (std::vector<int32_t>{5, 2, 3}));
    auto audio = Behaviour(Type::PlayAudio, {1, 0});
    audio.strParam = "bgm_boss_01";
    auto setState = Behaviour(Type::SetState, {4, 1, 2});
    setState.strParam = "Idle";
    // The type is matched without regard to case and may stand after attributes that depend on it.
    // Group is the second number of SetState, so 3 lands in the middle; the missing ones become 0
    // and the unknown X is ignored.
    auto any = CEM::FromXml<SceneEventInfo::SceneBehaviour>(0, "<b Group=\"3\" sceneBehaviorType=\"setstate\" X=\"1\" />");
    EXPECT_EQ(any.sceneBehaviorType, Type::SetState);
    EXPECT_EQ(any.parameters, (std::vector<int32_t>{0, 3, 0}));

    SceneEventInfo::SceneCondition actor;
    actor.sceneEventType = SceneEventInfo::SceneConditionType::SceneActorState;
    actor.parameters = std::vector<int32_t>{3, 1};
    actor.strParam = "Open";
    EXPECT_EQ(roundtrip::Check(actor, "condition", 1),
              "  <condition sceneEventType=\"SceneActorState\" LogicID=\"3\" StateType=\"1\" State=\"Open\" />");
    SceneEventInfo::SceneCondition enter;
    enter.sceneEventType = SceneEventInfo::SceneConditionType::EnterScene;
    EXPECT_EQ(CEM::ToXml(enter, "condition", 0, false), "<condition sceneEventType=\"EnterScene\" />");

    SceneEventInfo::SceneEvent event;
    event.behaviours = std::vector{audio, setState, Behaviour(Type::StageFail, {})};
    event.conditions = std::vector{actor};
    std::string xml = roundtrip::Check(event, "sceneEvent", 3);
    // Depth 3 indents the element by six spaces and its children by eight. The 40 characters end
    // just after the bracket that opens the first child.
    EXPECT_EQ(xml.substr(0, 40), "      <sceneEvent  times=\"1\">\r\n        <");
    auto back = roundtrip::Read<SceneEventInfo::SceneEvent>(xml, "sceneEvent");
    ASSERT_EQ(back.behaviours->size(), 3u);
    EXPECT_EQ((*back.behaviours)[0].strParam, "bgm_boss_01");
    // A path is written as it is, and its "/" hides the behaviour from the list reader; a
    // table writes it as &#47;.
    auto pathed = event;
    (*pathed.behaviours)[0].strParam = "bgm/boss_01";
    xml = CEM::ToXml(pathed, "sceneEvent", 3, false);
    EXPECT_NE(xml.find("AudioName=\"bgm/boss_01\""), std::string::npos);
    // The behaviour with the path is the one lost; the two after it are still read.
    EXPECT_EQ(roundtrip::Read<SceneEventInfo::SceneEvent>(xml, "sceneEvent").behaviours->size(), 2u);
    const std::string start = "AudioName=\"bgm/";
    // Only the slash inside the attribute value is replaced; those that close elements must stay.
    xml.replace(xml.find(start), start.size(), "AudioName=\"bgm&#47;");
    back = roundtrip::Read<SceneEventInfo::SceneEvent>(xml, "sceneEvent");
    ASSERT_EQ(back.behaviours->size(), 3u);
    EXPECT_EQ((*back.behaviours)[0].strParam, "bgm/boss_01");
    // An absent times reads as 0, while an event made in code starts at 1, as the text above
    // shows.
    EXPECT_EQ(CEM::FromXml<SceneEventInfo::SceneEvent>(0, "<sceneEvent />").times, 0);

    class SceneEventInfos : public boot::ConfigOf<SceneEventInfo> {};
    SceneEventInfos table;
    table.name = "config_sceneeventinfos";
    auto item = std::make_shared<SceneEventInfo>();
    item->sceneEvents = {event, SceneEventInfo::SceneEvent{}};
    table.items = {item};
    roundtrip::CheckTable(table);
}

TEST(ConfigXmlScene, FrameEventsAndMonsterAttributes) {
    stage::SceneFrameEventInfo::SceneFrameEventItem e;
    e.frameState = "atk<1>";
    e.frameCount = 3;
    e.limitTimes = 1;
    // Present but empty: the expected texts below have no element for it.
    e.behaviours = std::vector<SceneEventInfo::SceneBehaviour>{};
    // A state holding "<" is a raw child line, which reads back empty.
    const std::string raw = CEM::ToXml(e, "eventItem", 1, false);
    EXPECT_EQ(raw, "  <eventItem  frameCount=\"3\" limitTimes=\"1\">\r\natk<1>\r\n  </eventItem>");
    EXPECT_EQ(roundtrip::Read<stage::SceneFrameEventInfo::SceneFrameEventItem>(raw, "eventItem").frameState, "");
    e.frameState = "atk1";
    EXPECT_EQ(roundtrip::Check(e, "eventItem", 1),
              "  <eventItem  frameState=\"atk1\" frameCount=\"3\" limitTimes=\"1\" />");
    e.behaviours->push_back(Behaviour(Type::DelTimer, {2}));
    roundtrip::Check(e, "eventItem", 2);

    // The braces fill the members in declaration order, which is also the order of the attributes
    // in the text.
    stage::MonsterAttriubuteInfo::MonsterAttriubute a{5, 100, 20, 10, 0.25, 1.5, 0, 3, 1};
    EXPECT_EQ(roundtrip::Check(a, "monsterAttriubute", 1),
              "  <monsterAttriubute level=\"5\" health=\"100\" attack=\"20\" defence=\"10\" critical=\"0.25\" "
              "criticalMul=\"1.5\" resilience=\"0\" firm=\"3\" attackSpeed=\"1\" />");
    // Attributes are found by name, so their order is free, and a missing one such as firm reads
    // as 0.
    auto noFirm = CEM::FromXml<stage::MonsterAttriubuteInfo::MonsterAttriubute>(0, "<m attackSpeed=\"2\" attack=\"7\" />");
    EXPECT_EQ(noFirm.attack, 7);
    EXPECT_EQ(noFirm.firm, 0);
}

TEST(ConfigXmlAI, StrategiesConditionsAndBehaviours) {
    using action::AIConfig;
    EXPECT_EQ(roundtrip::Check(AIConfig::LockEnermyInfo{3, 50}, "lockEnermyInfo", 0),
              "<lockEnermyInfo distance=\"3\" lockRate=\"50\"/>");

    AIConfig::SingleAIStratergy single;
    single.rate = 30;
    single.order = 1;
    AIConfig::AICondition moving;
    moving.conditionType = AIConfig::AICondition::AIConditionType::MoveState;
    moving.paramers = std::vector<int32_t>{2};
    AIConfig::AICondition attacking;
    attacking.conditionType = AIConfig::AICondition::AIConditionType::CheckAttackState;
    // With the parameter at 0 the expected text has no attribute for it, unlike moveState with its
    // 2.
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
    EXPECT_EQ(roundtrip::Read<AIConfig::SingleAIStratergy>(xml, "stratergie").repeatTimes, -1);
    // An absent repeatTimes reads as -1, so a real 0 has to be written out or it would turn into
    // -1 on the way back.
    single.repeatTimes = 0;
    single.behaviour.loopDuraction = std::vector<int32_t>{1000, 2000};
    xml = roundtrip::Check(single, "stratergie", 1);
    EXPECT_NE(xml.find("repeatTimes=\"0\""), std::string::npos);
    EXPECT_NE(xml.find("loopDuraction=\"1000,2000\"/>"), std::string::npos);
    // The empty piece between the commas becomes 0 and keeps its place, so the numbers after it do
    // not shift.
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
