/*
 * Loads rows of scene scripts, monsters and frame events into the configuration and checks what
 * the records work out from them: default values, monster and asset lists, reward bosses and
 * remaining times. Most tests put small XML tables in place first and then look records up by id,
 * so lookups depend on the last load. The script functions follow references from a behaviour to
 * monsters, frame events or other scripts. The last test runs the developer checks, which report
 * broken references through the log.
 */
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "boot/config/ConfigManager.h"
#include "combat/ConfigRows.h"
#include "util/LogCapture.h"
#include "game/Composition.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"

using boot::ConfigManager;
using stage::MonsterInfo;
using stage::SceneEventInfo;

namespace {

class StageRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterAll(); }
    // Takes the rows of three tables, so a test can give the ones it needs; the others go in with
    // an empty row string.
    static void Load(const std::string& scripts, const std::string& monsters = "", const std::string& frames = "") {
        testsupport::LoadConfigRows({{"config_sceneeventinfos", "SceneEventInfo", scripts},
                                     {"config_monsterinfos", "MonsterInfo", monsters},
                                     {"config_sceneframeeventinfos", "SceneFrameEventInfo", frames}});
    }
    static std::shared_ptr<SceneEventInfo> Script(int32_t id) { return ConfigManager::Get<SceneEventInfo>(id); }
};

TEST_F(StageRecordsTest, MonsterDefaultsAndModels) {
    MonsterInfo built;
    // The default speed is 42, and the product is compared without a tolerance.
    EXPECT_EQ(built.moveSpeed * 0.1, 4.2);
    EXPECT_EQ(built.bloodOffset.y, 2.0f);
    EXPECT_EQ(built.bloodBarSize.x, 180.0f);
    // With no model the name stops after its prefix, and asking for a model gives an empty text.
    EXPECT_EQ(built.montserAvatar(), "avatar_npc_");
    EXPECT_EQ(built.GetModel(0), "");
    // The shared empty record has a model list that is present but holds nothing, so it can be
    // read without a null test.
    EXPECT_TRUE(MonsterInfo::empty().models && MonsterInfo::empty().models->empty());

    Load("", "<item ID=\"3001\" name=\"wolf\" moveSpeed=\"30\" monsterType=\"Destructible\" models=\"Wolf_A;\" />");
    auto wolf = ConfigManager::Get<MonsterInfo>(3001);
    ASSERT_TRUE(wolf);
    EXPECT_EQ(wolf->GetModel(0), "Wolf_A");
    // An index outside the models, negative ones included, gives an empty text instead of failing.
    EXPECT_EQ(wolf->GetModel(1), "");
    EXPECT_EQ(wolf->GetModel(-1), "");
    EXPECT_EQ(wolf->montserLargeIcon(), "avatar_large_npc_Wolf_A");
    EXPECT_EQ(wolf->monsterType, stage::EnumMonsterType::Destructible);
    EXPECT_EQ(wolf->moveSpeed, 30);
}

// Script 1 names monster 3001 twice, has a third event without behaviours, and reaches monster
// 4001 through frame event 9 alone. Monster 3002 asks for a camera animation that its row does not
// have.
TEST_F(StageRecordsTest, ScriptLoadMonstersAndAssets) {
    Load(
        "<item ID=\"1\"><sceneEvents>"
        "<sceneEvent times=\"0\"><behaviours>"
        "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"3001\" CameraAnim=\"1\" FrameEventID=\"9\" />"
        "<behaviour sceneBehaviorType=\"CreateTrigger\" TriggerID=\"1\" Effect=\"eff_on;eff_off\" />"
        "</behaviours></sceneEvent>"
        "<sceneEvent times=\"-1\"><behaviours>"
        "<behaviour sceneBehaviorType=\"CreateLittle\" MonsterID=\"3001\" />"
        "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"3002\" CameraAnim=\"1\" />"
        "</behaviours></sceneEvent>"
        "<sceneEvent times=\"3\" />"
        "</sceneEvents></item>"
        "<item ID=\"2\" />",
        "<item ID=\"3001\" montserStateMachineId=\"11\" cameraAnimation=\"cam_wolf\" models=\"Wolf_A;\" />"
        "<item ID=\"3002\" montserStateMachineId=\"12\" models=\"Bear;\" />"
        "<item ID=\"4001\" montserStateMachineId=\"13\" />",
        "<item ID=\"9\"><eventItems><eventItem frameState=\"atk\"><behaviours>"
        "<behaviour sceneBehaviorType=\"CreateLittle\" MonsterID=\"4001\" />"
        "</behaviours></eventItem></eventItems></item>");
    auto script = Script(1);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->sceneEvents.size(), 3u);
    // Loading turns a times of 0 into 1, while -1 and 3 are kept.
    EXPECT_EQ(script->sceneEvents[0].times, 1);
    EXPECT_EQ(script->sceneEvents[1].times, -1);
    EXPECT_EQ(script->sceneEvents[2].times, 3);
    EXPECT_EQ(SceneEventInfo::SceneEvent{}.times, 1);

    // Monster 3001 is listed once although two behaviours create it, and 4001 is left out because
    // just the frame event creates it.
    EXPECT_EQ(script->GetAllMonsters(), (std::vector<int32_t>{3001, 3002}));
    EXPECT_TRUE(Script(2)->GetAllMonsters().empty());

    // The camera asset comes last for a monster that has one; a little of the frame event is preloaded with it.
    EXPECT_EQ(script->GetAllAssets(),
              (std::vector<std::string>{"wolf_a", "animator_weapon_11_1", "cam_wolf", "animator_weapon_13_1", "eff_on",
                                        "eff_off", "wolf_a", "animator_weapon_11_1", "bear", "animator_weapon_12_1"}));
    EXPECT_TRUE(SceneEventInfo::GetAllAssets(std::nullopt).empty());
    EXPECT_TRUE(SceneEventInfo::GetAllAssets(std::vector<SceneEventInfo::SceneBehaviour>{}).empty());

    SceneEventInfo::SceneBehaviour trigger;
    trigger.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::CreateTrigger;
    trigger.strParam = "a;;b";
    // An empty piece between two separators is kept as an entry, while an empty text gives no
    // entries at all.
    EXPECT_EQ(SceneEventInfo::GetTriggerBuffAssets(trigger), (std::vector<std::string>{"a", "", "b"}));
    trigger.strParam = "";
    EXPECT_TRUE(SceneEventInfo::GetTriggerBuffAssets(trigger).empty());
    SceneEventInfo::SceneBehaviour missing;
    missing.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::CreateMonster;
    // There is no row for 777; the result is an empty list, as it is for the null record below.
    missing.parameters = std::vector<int32_t>{777};
    EXPECT_TRUE(SceneEventInfo::GetMonsterAssets(missing).empty());
    EXPECT_TRUE(SceneEventInfo::GetMonsterBaseAssets(nullptr, true).empty());
    MonsterInfo blank;
    // The empty model name is skipped, and the state machine id of 0 still yields an animator
    // name.
    blank.models = std::vector<std::string>{"", "Fox"};
    EXPECT_EQ(SceneEventInfo::GetMonsterBaseAssets(&blank, false),
              (std::vector<std::string>{"fox", "animator_weapon_0_1"}));
}

// The two scripts transport to each other, so the search must remember the scripts it has visited
// or it would never end.
TEST_F(StageRecordsTest, RewardBossFollowsTransportsOnce) {
    LogCapture log;
    Load(
        "<item ID=\"1\"><sceneEvents><sceneEvent><behaviours>"
        "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"5\" GetReward=\"1\" />"
        "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"6\" GetReward=\"-1\" />"
        "<behaviour sceneBehaviorType=\"TransportScene\" EventId=\"2\" />"
        "<behaviour sceneBehaviorType=\"TransportScene\" EventId=\"1\" />"
        "<behaviour sceneBehaviorType=\"TransportScene\" EventId=\"99\" />"
        "</behaviours></sceneEvent></sceneEvents></item>"
        "<item ID=\"2\"><sceneEvents><sceneEvent><behaviours>"
        "<behaviour sceneBehaviorType=\"TransportScene\" EventId=\"1\" />"
        "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"5\" GetReward=\"1\" />"
        "</behaviours></sceneEvent></sceneEvents></item>");
    // Filled by the call with the ids of the scripts visited, in the order they were reached.
    std::vector<int32_t> loaded;
    // The first 5 comes from script 1 and the second from script 2 behind the transport;
    // duplicates are kept. Monster 6 has a GetReward of -1 and does not count.
    EXPECT_EQ(SceneEventInfo::GetRewardBoss(*Script(1), loaded), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(LoggedIn(log.lines, "sceneevent.id = 1 has a invalid TransportScene behaviour with new eventid 99"));
    // The list still holds script 2 from the first call, so it is skipped. A new search needs a
    // new list.
    EXPECT_TRUE(SceneEventInfo::GetRewardBoss(*Script(2), loaded).empty());
}

// limitTimes counts down to 0 and stops there, while -1 is not counted down at all.
TEST_F(StageRecordsTest, FrameEventItemTimes) {
    stage::SceneFrameEventInfo::SceneFrameEventItem item;
    item.frameState = "atk";
    item.limitTimes = 1;
    EXPECT_TRUE(item.haveRestTimes());
    item.DecreseTimes();
    EXPECT_FALSE(item.haveRestTimes());
    item.DecreseTimes();
    EXPECT_EQ(item.limitTimes, 0);
    item.limitTimes = -1;
    item.DecreseTimes();
    EXPECT_EQ(item.limitTimes, -1);
    EXPECT_TRUE(item.IsValidState("atk"));
    // State names are compared with regard to case.
    EXPECT_FALSE(item.IsValidState("Atk"));
    EXPECT_FALSE(item.TriggerFrameEvent(nullptr));

    SceneEventInfo::SceneBehaviour b;
    b.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::CreateTrigger;
    b.parameters = std::vector<int32_t>{1, 0};
    // The clone must own its parameter list: changing it leaves the original at 0. A list that is
    // absent stays absent in the clone.
    auto copy = b.DeepClone();
    (*copy.parameters)[1] = 1;
    EXPECT_EQ((*b.parameters)[1], 0);
    EXPECT_FALSE(SceneEventInfo::SceneBehaviour{}.DeepClone().parameters.has_value());
}

}  // namespace

namespace {

// Each faulty row is there for one of the messages below. Script 1 has an event without
// conditions, an event without behaviours, a monster and a story without rows, and no ending;
// script 2 ends in a transport to level 0.
TEST_F(StageRecordsTest, DeveloperChecksLogScriptFaults) {
    LogCapture log;
    // Calls the loader directly because the fixture's Load covers three tables, and the checks
    // also follow stages, stories, tasks and texts.
    testsupport::LoadConfigRows(
        {{"config_sceneeventinfos", "SceneEventInfo",
          "<item ID=\"1\"><sceneEvents>"
          "<sceneEvent><behaviours>"
          "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"3001\" GetReward=\"1\" />"
          "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"6\" GetReward=\"1\" />"
          "<behaviour sceneBehaviorType=\"StartStoryDialogue\" PlotID=\"8\" PlotType=\"2\" />"
          "<behaviour sceneBehaviorType=\"StartStoryDialogue\" PlotID=\"9\" PlotType=\"2\" />"
          "</behaviours></sceneEvent>"
          "<sceneEvent><conditions><condition sceneEventType=\"EnterScene\" /></conditions></sceneEvent>"
          "</sceneEvents></item>"
          "<item ID=\"2\"><sceneEvents><sceneEvent><conditions><condition sceneEventType=\"EnterScene\" /></conditions><behaviours>"
          "<behaviour sceneBehaviorType=\"TransportScene\" LevelId=\"0\" EventId=\"1\" />"
          "</behaviours></sceneEvent></sceneEvents></item>"},
         {"config_monsterinfos", "MonsterInfo", "<item ID=\"3001\" />"},
         {"config_stageinfos", "StageInfo", "<item ID=\"1\" sceneEventId=\"1\" />"},
         // Story 8 talks with monsters 3001 and 4001; task 70 plays stage 1 against boss 5, task 71 a stage that
         // does not exist.
         {"config_storyinfos", "StoryInfo",
          "<item ID=\"8\"><storyItems><storyItem><talkingRoles><talkingRole roleId=\"3001\" />"
          "<talkingRole roleId=\"4001\" /></talkingRoles></storyItem></storyItems></item>"},
         {"config_taskinfos", "TaskInfo",
          "<item ID=\"70\" nameId=\"9070\" stageId=\"1\" bossID=\"5;\" />"
          "<item ID=\"71\" nameId=\"9071\" stageId=\"99\" />"},
         {"config_configtexts", "ConfigText",
          "<item ID=\"9070\" text=\"first;\" /><item ID=\"9071\" text=\"lost;\" />"}});
    SceneEventInfo::CheckSceneEventValid();
    // Event indexes in the messages start at 0: event 0 lacks conditions and event 1 lacks
    // behaviours.
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id [1] has the invalid contidions with index [0]"));
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id [1] has the invalid behaviours with index [1]"));
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id 1 has a invalid monster with monsterId = 6"));
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id 1 has a invalid Stroy with storyId = 9"));
    // Story 8 has two speakers. Monster 3001 is created by the script and draws no message; 4001
    // is not.
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id 1 havn't create monster with monId = 4001 that be used in story 8"));
    EXPECT_FALSE(LoggedIn(log.lines, "monId = 3001"));
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id [1] has the invalid end"));
    EXPECT_FALSE(LoggedIn(log.lines, "sceneEvent id [2] has the invalid end")) << "a transport counts as an end";
    // The transport is accepted as an ending and still reported for its level id of 0.
    EXPECT_TRUE(LoggedIn(log.lines, "sceneEvent id 2 has a invalid TransportScene event with levelId = 0"));

    // Follows task 70 to stage 1 and on to script 1, whose reward bosses are compared with the
    // task's own. Monster 6 is listed among them although it has no row.
    SceneEventInfo::CheckRandomBoss();
    EXPECT_TRUE(LoggedIn(log.lines, "task 71:lost has a invalid stage with stageID 99"));
    EXPECT_TRUE(LoggedIn(log.lines, "scene event id = 1 has the reward boss[3001;6;],but task bossId is [5;]"));
}

}  // namespace
