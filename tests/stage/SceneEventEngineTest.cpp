/*
 * Drives a scene script engine with small XML scripts and checks the events it sends, the
 * conditions it caches and the lines it logs. A test puts a script in place with Load, feeds
 * conditions in with Report and reads the events sent since the last read with Take. A reported
 * condition enters the engine's cache, where it may replace an earlier one, and is used up when a
 * rule it completes fires. Monster creations and death reports also feed a ledger from which
 * further death conditions are derived. Loading starts that ledger afresh, so creations must
 * follow the load and come before the deaths.
 */
#include <gtest/gtest.h>

#include "LoggedLines.h"
#include "engine/assets/AssetObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "level/Level.h"
#include "settings/AudioHolder.h"
#include "settings/AudioManager.h"
#include "stage/EngineFixture.h"
#include "stage/Module_PVE.h"
#include "util/LogCapture.h"

using namespace stagetest;
using namespace stage;

namespace {

class SceneEventEngineTest : public EngineTest {};

// Which kill events a script sends (param 0 of each "EventMonsterDeath" names the rule) for a run of reports.
TEST_F(SceneEventEngineTest, ScriptsFireInOrderWithConsumptionAndLimits) {
    // The id comes back as the event's first parameter, so kill(2) is seen in Take() as
    // "EventMonsterDeath:2".
    const auto kill = [](int n) { return B("KillMonster", "MonsterID=\"" + std::to_string(n) + "\""); };
    const auto enter = C("EnterScene");
    const auto guide = [](int id) { return C("GuideEnd", "GuideID=\"" + std::to_string(id) + "\""); };
    struct Case {
        const char* what;
        std::string rules;
        std::vector<int> guides;  // GuideEnd reports, 0 = EnterScene
        std::vector<std::string> want;
    };
    // Where a limit is tested there are more reports than firings: times 3 gets four reports and
    // one of them sends nothing. In the any-order case guide 2 waits in the cache, guide 3 matches
    // no condition of the rule, and guide 1 completes it. The rule without conditions names no
    // guide, so its 5s serve just to start passes.
    const std::vector<Case> cases = {
        {"times 0 fires once", Rule(0, guide(1), kill(1)), {1, 1}, {"EventMonsterDeath:1"}},
        {"times -1 fires every time",
         Rule(-1, guide(1), kill(1)),
         {1, 1, 1},
         {"EventMonsterDeath:1", "EventMonsterDeath:1", "EventMonsterDeath:1"}},
        {"times 3 fires three times",
         Rule(3, guide(1), kill(1)),
         {1, 1, 1, 1},
         {"EventMonsterDeath:1", "EventMonsterDeath:1", "EventMonsterDeath:1"}},
        {"one cached condition serves the first rule only",
         Rule(1, enter, kill(1)) + Rule(1, enter, kill(2)),
         {0, 0},
         {"EventMonsterDeath:1", "EventMonsterDeath:2"}},
        {"all conditions needed, in any order",
         Rule(1, guide(1) + guide(2), kill(1)),
         {2, 3, 1},
         {"EventMonsterDeath:1"}},
        {"no conditions: every pass while times last",
         Rule(2, "", kill(7)),
         {5, 5, 5},
         {"EventMonsterDeath:7", "EventMonsterDeath:7"}},
        {"behaviours in configured order",
         Rule(1, guide(1), kill(3) + kill(1) + kill(2)),
         {1},
         {"EventMonsterDeath:3", "EventMonsterDeath:1", "EventMonsterDeath:2"}},
    };
    for (const Case& c : cases) {
        Load(Script(1, c.rules));
        // The cast to the base pointer gives both branches of the conditional a common type;
        // pointers to two unrelated condition classes would not compile here.
        for (int g : c.guides)
            Report(g ? std::shared_ptr<SSceneConditionBase>(std::make_shared<SGuideEndConditon>(g))
                     : std::make_shared<SEnterSceneConditon>());
        // Take() also empties the event record, so one case's events cannot show up in the next.
        // EXPECT lets the remaining cases run after a failure.
        EXPECT_EQ(Take(), c.want) << c.what;
    }
}

TEST_F(SceneEventEngineTest, MergeRulesPerKind) {
    Load(Script(1,
                Rule(1, C("MonsterHPLess", "MonsterID=\"5\" Group=\"1\" LessThan=\"50\""),
                     B("KillMonster", "MonsterID=\"1\"")) +
                    Rule(1, C("CounterNumber", "CounterID=\"1\" Number=\"2\""), B("KillMonster", "MonsterID=\"2\""))));
    // The health report of a monster already cached replaces its value.
    engine->AddCondition(std::make_shared<SMonsterHPLessConditon>(5, 1, 80), false);
    // 80 and 70 both lie above the rule's limit of 50, so no rule can consume the condition before
    // the cache is inspected.
    engine->AddCondition(std::make_shared<SMonsterHPLessConditon>(5, 1, 70), false);
    ASSERT_EQ(engine->cacheConditions().size(), 1u);
    // Parameters keep the constructor's order: 0 is the monster, 1 the group, 2 the health value.
    EXPECT_EQ(engine->cacheConditions()[0]->GetIntParames(2), 70);
    // 40 replaces the cached 70 and is below 50, so the first rule fires.
    Report(std::make_shared<SMonsterHPLessConditon>(5, 1, 40));
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:1"}));

    // Only the newest counter value stays cached, whatever its counter.
    engine->AddCondition(std::make_shared<SCounterNumberConditon>(1, 2), false);
    engine->AddCondition(std::make_shared<SCounterNumberConditon>(3, 9), false);
    // A size of 1 shows two things: the health condition was consumed by the rule it fired, and
    // counter 3 displaced counter 1.
    ASSERT_EQ(engine->cacheConditions().size(), 1u);
    EXPECT_EQ(engine->cacheConditions()[0]->GetIntParames(0), 3);

    // A trigger report replaces the one of the same trigger; an actor state the same state.
    engine->AddCondition(std::make_shared<SEnterTriggerConditon>(4, 1, 1), false);
    engine->AddCondition(std::make_shared<SEnterTriggerConditon>(4, 1, 2), false);
    engine->AddCondition(std::make_shared<SSceneActorStateConditon>(2, "Open", EnumActorStateType::EnterState), false);
    engine->AddCondition(std::make_shared<SSceneActorStateConditon>(2, "Open", EnumActorStateType::EnterState), false);
    // The three left are the counter, one trigger and one actor state; without merging there would
    // be five.
    EXPECT_EQ(engine->cacheConditions().size(), 3u);
    // The behaviour names the cached actor state by logic id 2 and state "Open", and takes it out
    // of the cache without any rule firing.
    SceneEventInfo::SceneBehaviour del;
    del.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::DelSceneActorEvent;
    del.parameters = std::vector<int32_t>{2, 1};
    del.strParam = "Open";
    engine->CreateSSceneBehaviour(del)->HandleBehaviour();
    EXPECT_EQ(engine->cacheConditions().size(), 2u);
}

// Copies the parameters of the cached death conditions in cache order, so the comparisons below
// check order and duplicates too.
std::vector<std::vector<int32_t>> Deaths(const Module_PVEEvent& e) {
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : e.cacheConditions())
        if (c->type == CType::MonsterDeath) out.push_back(*c->intParames);
    return out;
}

// Death conditions read as {monster, group, count}, with -1 standing for any monster, any group
// or, as the count, all of them dead. {5, -1, 2} is thus two deaths of monster 5 over all groups,
// and {-1, 1, -1} is group 1 wiped out.
TEST_F(SceneEventEngineTest, LedgerDerivesDeathConditions) {
    LogCapture log;
    // Both monsters need a row in the table, as creating an id without one ends in the warning
    // checked at the end of this test.
    Load(Script(1, ""), 1, "<item ID=\"5\" /><item ID=\"6\" monsterType=\"Destructible\" />");
    SceneEventInfo::SceneBehaviour row;
    row.sceneBehaviorType = SceneEventInfo::SceneBehaviouType::CreateMonster;
    // Runs a CreateMonster behaviour as a script would, which enters the monster in the ledger.
    // The row is shared between calls, with its parameters set anew each time.
    const auto create = [&](int32_t id, int32_t group) {
        row.parameters = std::vector<int32_t>{id, group};
        engine->CreateSSceneBehaviour(row)->HandleBehaviour();
    };
    create(5, 1);
    create(5, 1);
    create(5, 2);
    Report(std::make_shared<SMonsterDeathConditon>(5, 1, 1));
    Report(std::make_shared<SMonsterDeathConditon>(5, 1, 1));
    using V = std::vector<std::vector<int32_t>>;
    // Both group 1 monsters are dead, so {-1, 1, -1} and {5, 1, -1} hold, but the living one in
    // group 2 keeps {-1, -1, -1} and {5, -1, -1} out. The closing {5, 1, 1} is the report itself,
    // beside the derived one with the same values.
    EXPECT_EQ(Deaths(*engine), (V{{-1, 1, -1}, {-1, 1, 2}, {5, -1, 2}, {5, 1, -1}, {5, 1, 1}, {5, 1, 2}, {5, 1, 1}}));
    Report(std::make_shared<SMonsterDeathConditon>(5, 2, 1));
    // The last death completes the "all dead" conditions for group 2, for monster 5 and for the
    // whole scene. The total for monster 5 moves from {5, -1, 2} to {5, -1, 3}, replacing the old
    // count.
    EXPECT_EQ(Deaths(*engine), (V{{-1, -1, -1},
                                  {-1, 1, -1},
                                  {-1, 2, -1},
                                  {-1, 1, 2},
                                  {-1, 2, 1},
                                  {5, -1, -1},
                                  {5, -1, 3},
                                  {5, 1, -1},
                                  {5, 1, 1},
                                  {5, 1, 2},
                                  {5, 2, -1},
                                  {5, 2, 1},
                                  {5, 2, 1}}));
    // Deaths are summed over the groups: two in group 1 and one in group 2.
    EXPECT_EQ(engine->GetMonsterDeathDetail(), (std::map<int32_t, int32_t>{{5, 3}}));

    // A revive undoes one death: the group-2 monster lives again.
    engine->ReviveMonster(5, 2);
    // What depended on the group 2 death is gone, including the scene-wide entries, and the total
    // is back at {5, -1, 2}.
    EXPECT_EQ(Deaths(*engine), (V{{-1, 1, -1}, {-1, 1, 2}, {5, -1, 2}, {5, 1, -1}, {5, 1, 1}, {5, 1, 2}}));

    // A destructible never holds back "all dead"; a living friendly holds back only its own group.
    Load(Script(1, ""), 1, "<item ID=\"5\" /><item ID=\"6\" monsterType=\"Destructible\" />");
    // The destructible 6 stays alive in group 1 and the friendly in group -2 stays alive too; the
    // one monster killed is 5 in group 1.
    create(6, 1);
    create(5, 1);
    create(5, -2);
    Report(std::make_shared<SMonsterDeathConditon>(5, 1, 1));
    const auto deaths = Deaths(*engine);
    EXPECT_EQ(deaths[0], (std::vector<int32_t>{-1, -1, -1}));
    // Group 1 counts as wiped out although the destructible in it still lives.
    EXPECT_NE(std::find(deaths.begin(), deaths.end(), std::vector<int32_t>{-1, 1, -1}), deaths.end());
    EXPECT_EQ(std::find(deaths.begin(), deaths.end(), std::vector<int32_t>{-1, -2, -1}), deaths.end());

    // A death of a monster never created is a warning; the ledger keeps its entries.
    Report(std::make_shared<SMonsterDeathConditon>(77, 1, 1));
    EXPECT_TRUE(LoggedIn(log.lines, "ID = 77"));
    // A refresh with a count of 0 has no death to record and is answered with a log line.
    engine->RefreshDeathMonster(5, 1, 0);
    EXPECT_TRUE(LoggedIn(log.lines, "monster id= 5 group = 1 dead count is zero!!!!!!!"));
    create(99, 1);
    EXPECT_TRUE(LoggedIn(log.lines, "monster id is 99 connot be finded"));
}

// Covers the entry check, the pause and the end of a stage in one run, since the end is triggered
// by a report held back during the pause.
TEST_F(SceneEventEngineTest, PauseFirstEntryAndStageOver) {
    // The stage module's entry flags: the stage's first entry, not the first entry of the day.
    auto pve = core::Module::Create<Module_PVE>("module_pve");
    pve->Initialize();
    // The two flags are set to opposite values so that the rules for StageFirstTime and
    // EnterForFirstTime can be told apart: monster 2 must appear below and monster 3 must not.
    pve->isFirstEnterStage = true;
    pve->enterForFirstTime = false;
    // The script's sounds play through the audio manager; the level preloaded the clip.
    engine::Engine scene;
    auto& audio = settings::AudioManager::CreateInScene();
    settings::AudioManager::Initialize();
    auto stageLevel = core::LogicObject::_Create<level::Level>("level_plain");
    level::Level::current = stageLevel;
    stageLevel->AppednPreloadObject(
        "win", std::make_shared<engine::AudioClipAsset>("win", std::make_shared<engine::AudioClip>("win", 5.0f)));
    // Names the clips playing at the moment of the call; entries without a source or a clip are
    // passed over.
    const auto played = [&audio] {
        std::vector<std::string> names;
        for (const auto& h : audio.playList())
            if (h->source && h->source->clip && h->source->isPlaying()) names.push_back(h->source->clip->name);
        return names;
    };
    Load(Script(1, Rule(1, C("EnterScene"), B("KillMonster", "MonsterID=\"1\"")) +
                       Rule(1, C("StageFirstTime"), B("KillMonster", "MonsterID=\"2\"")) +
                       Rule(1, C("EnterForFirstTime"), B("KillMonster", "MonsterID=\"3\"")) +
                       Rule(1, C("GuideEnd", "GuideID=\"1\""), B("StageClear") + B("PlayAudio", "AudioName=\"win\""))));
    // The script's events first, then the first-entry check.
    Report(std::make_shared<SEnterSceneConditon>());
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:1", "EventMonsterDeath:2"}));

    // Paused: reports are merged, and fire at the release.
    engine->pauseEvent(true);
    // Pausing the events stops the countdowns as well.
    EXPECT_TRUE(engine->pauseCountDown);
    Report(std::make_shared<SGuideEndConditon>(1));
    EXPECT_TRUE(Take().empty());
    // Starts as true so that the check for false also proves that the listener ran: if the event
    // never arrived, the value would stay true.
    bool endSeenByLevel = true;
    core::EventManager::AddModuleListener(Module_PVEEvent::EventStageClear,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_PVEEvent>>(
                                              this, &endSeenByLevel, [&](core::ModuleEventOf<Module_PVEEvent>&) {
                                                  endSeenByLevel = engine->isEnd;
                                              }));
    engine->pauseEvent(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventStageClear:0"}));
    EXPECT_FALSE(endSeenByLevel) << "the level handles the clear before the reset";
    EXPECT_TRUE(engine->isEnd);
    // The end of the stage drops the rules and stops the updates, though the rule that caused it
    // still has PlayAudio to run after StageClear.
    EXPECT_TRUE(engine->eventList().empty());
    EXPECT_FALSE(engine->enableUpdate);
    EXPECT_EQ(played(), (std::vector<std::string>{"win"})) << "behaviours after the clear still run";
    // Clearing the cache takes back the end mark, which would otherwise stay set.
    engine->ClearCache();
    EXPECT_FALSE(engine->isEnd);
    // The current level is a static, so it is let go here or it would be carried into later tests.
    level::Level::current.reset();
    stageLevel->Destroy();
    pve->Destroy();
}

// A message is held back while a transport runs and handed out after it ends. OnTransport(true)
// marks the start and OnTransport(false) the end.
TEST_F(SceneEventEngineTest, MessagesWaitForTheTransportToEnd) {
    Load(Script(1, Rule(-1, C("GuideEnd", "GuideID=\"1\""), B("ShowMessage", "Time=\"2000\" TexId=\"9\""))));
    Report(std::make_shared<SGuideEndConditon>(1));
    EXPECT_FALSE(engine->validCheckShowMsgbehaviour()) << "after a load, messages wait for the first transport end";
    EXPECT_EQ(engine->GetShowMessageBehaviour(), nullptr);
    engine->OnTransport(false);
    auto m = engine->GetShowMessageBehaviour();
    // ASSERT, because the next lines dereference the message.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->textId(), 9);
    EXPECT_EQ(m->duraction(), 2000);
    Report(std::make_shared<SGuideEndConditon>(1));
    engine->OnTransport(true);
    // The message reported before the transport began is withheld, not lost: it can be fetched
    // after the end below.
    EXPECT_EQ(engine->GetShowMessageBehaviour(), nullptr);
    engine->OnTransport(false);
    EXPECT_TRUE(engine->GetShowMessageBehaviour());
}

// The two loops need separate limits. A counter change fires the rules from inside the behaviour,
// so it goes deeper with each round; a random draw is evaluated by a further pass of the same
// firing, so it goes on at one depth.
TEST_F(SceneEventEngineTest, ScriptsThatLoopStopWithAnError) {
    LogCapture log;
    // A counter that feeds itself with no end, and an unconditioned unlimited random draw.
    Load(Script(1, Rule(-1, "", B("OperatingCounter", "CounterId=\"1\" NumberChange=\"1\""))));
    Report(std::make_shared<SEnterSceneConditon>());
    EXPECT_TRUE(LoggedIn(log.lines, "scene events nest deeper than 32"));
    Load(Script(1, Rule(-1, "", B("BuildRandom", "RandomID=\"1\" MaxValue=\"3\""))));
    Report(std::make_shared<SEnterSceneConditon>());
    EXPECT_TRUE(LoggedIn(log.lines, "fired more than 4096 passes"));
    // The engine keeps working afterwards.
    Load(Script(1, Rule(1, C("EnterScene"), B("KillMonster", "MonsterID=\"4\""))));
    // Throws away what the loops may have left, so the last check sees the new script's events
    // alone.
    Take();
    Report(std::make_shared<SEnterSceneConditon>());
    EXPECT_EQ(Take(), (std::vector<std::string>{"EventMonsterDeath:4"}));
}

TEST_F(SceneEventEngineTest, MissingScriptKeepsTheState) {
    LogCapture log;
    Load(Script(1, Rule(1, C("EnterScene"), B("KillMonster"))));
    // No row has the id 404. The engine logs the id and leaves the loaded script in place, as the
    // list size of 1 shows.
    engine->LoadPVESceneEvent(404);
    EXPECT_TRUE(LoggedIn(log.lines, "场景事件ID = 404"));
    EXPECT_EQ(engine->eventList().size(), 1u);
    // The typed null pointer picks the overload that takes a script record instead of an id.
    engine->LoadPVESceneEvent(std::shared_ptr<SceneEventInfo>());
    EXPECT_TRUE(LoggedIn(log.lines, "info is null"));
    // A behaviour with its type unset, or with a value outside the enum such as 99, gives a null
    // result, so a caller handling arbitrary rows has to test it before use.
    SceneEventInfo::SceneBehaviour none;
    EXPECT_EQ(engine->CreateSSceneBehaviour(none), nullptr);
    none.sceneBehaviorType = static_cast<SceneEventInfo::SceneBehaviouType>(99);
    EXPECT_EQ(engine->CreateSSceneBehaviour(none), nullptr);
}

}  // namespace
