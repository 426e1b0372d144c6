/*
 * Writes scene script records to XML, reads them back and compares both the exact text and the
 * values. Which attribute names a behaviour or condition uses depends on its type: the form for
 * that type maps positions in the parameter list to names. The tests cover what the forms drop or
 * fill in, how text with special characters behaves, and finally a whole table, frame events and
 * monster attributes.
 */
#include <gtest/gtest.h>

#include "config_xml/RoundTrip.h"
#include "stage/SceneEventInfo.h"
#include "stage/forms/StageForms.h"

using CEM = configxml::ConfigExtendedMethods;
using stage::SceneEventInfo;
using Type = SceneEventInfo::SceneBehaviouType;

using ConfigXmlScene = roundtrip::WithForms<&configxml::forms::RegisterSceneForms>;

namespace {
// The parameter list is set even when params is empty, unlike in a behaviour built by default,
// where it is absent.
SceneEventInfo::SceneBehaviour Behaviour(Type type, std::vector<int32_t> params) {
    SceneEventInfo::SceneBehaviour b;
    b.sceneBehaviorType = type;
    b.parameters = std::move(params);
    return b;
}
}  // namespace

TEST_F(ConfigXmlScene, BehavioursAndConditions) {
    auto trigger = Behaviour(Type::CreateTrigger, {7, 1, 0});
    // The four numbers go into Range and the unset text into Effect, which is written even when
    // empty. The parameters 7, 1 and 0 become TriggerID, State and Flag by position.
    trigger.vecParam = {2, 1.5f, 0, 0};
    EXPECT_EQ(roundtrip::Check(trigger, "behaviour", 1),
              "  <behaviour sceneBehaviorType=\"CreateTrigger\" TriggerID=\"7\" State=\"1\" Flag=\"0\" "
              "Range=\"2,1.5,0,0\" Effect=\"\"  />");
    EXPECT_EQ(roundtrip::Check(Behaviour(Type::StageClear, {}), "behaviour", 0),
              "<behaviour sceneBehaviorType=\"StageClear\"  />");
    // Without parameter attributes in the text, the list is absent after reading, although an
    // empty one was written.
    EXPECT_FALSE(CEM::FromXml<SceneEventInfo::SceneBehaviour>(0, "<behaviour sceneBehaviorType=\"StageClear\"  />")
                     .parameters.has_value());
    // KillMonster has names for three parameters, so the fourth value, 9, has no attribute and is
    // lost.
    auto kill = CEM::FromXml<SceneEventInfo::SceneBehaviour>(0, CEM::ToXml(Behaviour(Type::KillMonster, {5, 2, 3, 9}),
                                                                           "behaviour", 0, false));
    EXPECT_EQ(kill.parameters, (std::vector<int32_t>{5, 2, 3}));
    auto audio = Behaviour(Type::PlayAudio, {1, 0});
    audio.strParam = "bgm_boss_01";
    auto setState = Behaviour(Type::SetState, {4, 1, 2});
    setState.strParam = "Idle";
    // The type name is matched without regard to case, the attributes may come in any order, and X
    // is unknown and ignored. Group fills position 1; the parameters not given become 0, which
    // makes {0, 3, 0}.
    auto any =
        CEM::FromXml<SceneEventInfo::SceneBehaviour>(0, "<b Group=\"3\" sceneBehaviorType=\"setstate\" X=\"1\" />");
    EXPECT_EQ(any.sceneBehaviorType, Type::SetState);
    EXPECT_EQ(any.parameters, (std::vector<int32_t>{0, 3, 0}));

    SceneEventInfo::SceneCondition actor;
    actor.sceneEventType = SceneEventInfo::SceneConditionType::SceneActorState;
    actor.parameters = std::vector<int32_t>{3, 1};
    actor.strParam = "Open";
    // The third argument is the depth, at two spaces a level.
    EXPECT_EQ(roundtrip::Check(actor, "condition", 1),
              "  <condition sceneEventType=\"SceneActorState\" LogicID=\"3\" StateType=\"1\" State=\"Open\" />");
    SceneEventInfo::SceneCondition enter;
    enter.sceneEventType = SceneEventInfo::SceneConditionType::EnterScene;
    EXPECT_EQ(CEM::ToXml(enter, "condition", 0, false), "<condition sceneEventType=\"EnterScene\" />");

    SceneEventInfo::SceneEvent event;
    event.behaviours = std::vector{audio, setState, Behaviour(Type::StageFail, {})};
    event.conditions = std::vector{actor};
    std::string xml = roundtrip::Check(event, "sceneEvent", 3);
    // Depth 3 gives six spaces for the event and eight for its first child. The times of 1 is the
    // default of a new event.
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
    // Of the three behaviours the one with the raw "/" is missing.
    EXPECT_EQ(roundtrip::Read<SceneEventInfo::SceneEvent>(xml, "sceneEvent").behaviours->size(), 2u);
    const std::string start = "AudioName=\"bgm/";
    // Swaps the raw slash for its character reference, as a table would write it; the reader then
    // finds three behaviours again and decodes the path.
    xml.replace(xml.find(start), start.size(), "AudioName=\"bgm&#47;");
    back = roundtrip::Read<SceneEventInfo::SceneEvent>(xml, "sceneEvent");
    ASSERT_EQ(back.behaviours->size(), 3u);
    EXPECT_EQ((*back.behaviours)[0].strParam, "bgm/boss_01");
    // A missing times reads as 0, not as the 1 that a newly built event has.
    EXPECT_EQ(CEM::FromXml<SceneEventInfo::SceneEvent>(0, "<sceneEvent />").times, 0);

    class SceneEventInfos : public boot::ConfigOf<SceneEventInfo> {};
    SceneEventInfos table;
    table.name = "config_sceneeventinfos";
    auto item = std::make_shared<SceneEventInfo>();
    // The second event is left as built, so the table check also covers one that was given neither
    // conditions nor behaviours.
    item->sceneEvents = {event, SceneEventInfo::SceneEvent{}};
    table.items = {item};
    roundtrip::CheckTable(table);
}

TEST_F(ConfigXmlScene, FrameEventsAndMonsterAttributes) {
    stage::SceneFrameEventInfo::SceneFrameEventItem e;
    e.frameState = "atk<1>";
    e.frameCount = 3;
    e.limitTimes = 1;
    e.behaviours = std::vector<SceneEventInfo::SceneBehaviour>{};
    // A state holding "<" is a raw child line, which reads back empty.
    const std::string raw = CEM::ToXml(e, "eventItem", 1, false);
    EXPECT_EQ(raw, "  <eventItem  frameCount=\"3\" limitTimes=\"1\">\r\natk<1>\r\n  </eventItem>");
    EXPECT_EQ(roundtrip::Read<stage::SceneFrameEventInfo::SceneFrameEventItem>(raw, "eventItem").frameState, "");
    e.frameState = "atk1";
    // Without "<" the state is an attribute, and the empty behaviour list leaves no trace in the
    // text.
    EXPECT_EQ(roundtrip::Check(e, "eventItem", 1),
              "  <eventItem  frameState=\"atk1\" frameCount=\"3\" limitTimes=\"1\" />");
    e.behaviours->push_back(Behaviour(Type::DelTimer, {2}));
    roundtrip::Check(e, "eventItem", 2);

    // The values are given in member order, so moving a member of this struct would change what
    // they mean.
    stage::MonsterAttriubuteInfo::MonsterAttriubute a{5, 100, 20, 10, 0.25, 1.5, 0, 3, 1};
    EXPECT_EQ(roundtrip::Check(a, "monsterAttriubute", 1),
              "  <monsterAttriubute level=\"5\" health=\"100\" attack=\"20\" defence=\"10\" critical=\"0.25\" "
              "criticalMul=\"1.5\" resilience=\"0\" firm=\"3\" attackSpeed=\"1\" />");
    // Reading goes by attribute name, so the order is free and a value not given stays 0.
    auto noFirm =
        CEM::FromXml<stage::MonsterAttriubuteInfo::MonsterAttriubute>(0, "<m attackSpeed=\"2\" attack=\"7\" />");
    EXPECT_EQ(noFirm.attack, 7);
    EXPECT_EQ(noFirm.firm, 0);
}
