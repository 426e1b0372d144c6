/*
 * Runs scripted frame events against creatures of the sample data and records what the engine
 * dispatches. Start loads a one-item script keyed to stateA, creates the event engine and listens
 * for its three behaviour events, so the states must be picked before it runs. Enter moves a
 * creature's state machine and then asks the engine to check, which is when matching items fire.
 * The listener keeps event names and behaviour objects in two parallel lists that the tests read.
 * TearDown unhooks the listeners and destroys the engine before it lets go of the arena.
 */
#include <gtest/gtest.h>

#include "../combat/CombatData.h"
#include "../core/CoreFixture.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "stage/Module_PVEEvent.h"
#include "util/LogCapture.h"

using namespace stage;

namespace {

// Frame events on creatures of the sample data: each creature fires its own copy of the script's items.
class FrameEventsTest : public CoreTest {
protected:
    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Module_PVEEvent> engine;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<SSceneBehaviourBase>> dispatched;
    std::string stateA, stateB;

    // Needs stateA to be set already, because FrameRows writes its value into the script text. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    void Start(int limitTimes) {
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                                    std::map<std::string, std::string>{
                                                        {"config_sceneframeeventinfos", FrameRows(limitTimes)}});
        ASSERT_TRUE(arena->loaded);
        engine = core::Module::Create<Module_PVEEvent>("module_pveEvent");
        engine->Initialize();
        for (const char* name : {Module_PVEEvent::EventCreateMonster, Module_PVEEvent::EventCreateLittle,
                                 Module_PVEEvent::EventMoveMonsterPos})
            core::EventManager::AddModuleListener(
                name, core::Handler::BindEvent<core::ModuleEventOf<Module_PVEEvent>>(
                          this, name, [this](core::ModuleEventOf<Module_PVEEvent>& e) {
                              events.push_back(e.moduleEvent);
                              // any_cast throws unless the event holds exactly a shared_ptr to the
                              // base type, so the tests downcast the stored pointers themselves.
                              dispatched.push_back(std::any_cast<std::shared_ptr<SSceneBehaviourBase>>(e.param1));
                          }));
    }
    // One item with ID 9, due at frame 0 of stateA. The behaviours are listed monster, little,
    // move, which differs from the order the test expects them to fire in.
    std::string FrameRows(int limitTimes) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_sceneframeeventinfos\"><item ID=\"9\"><eventItems>"
               "<eventItem frameState=\"" +
               stateA + "\" frameCount=\"0\" limitTimes=\"" + std::to_string(limitTimes) +
               "\"><behaviours>"
               "<behaviour sceneBehaviorType=\"CreateMonster\" MonsterID=\"3\" />"
               "<behaviour sceneBehaviorType=\"CreateLittle\" MonsterID=\"4\" Offset=\"2,0,0,0\" />"
               "<behaviour sceneBehaviorType=\"MoveMonsterPos\" MonsterID=\"5\" />"
               "</behaviours></eventItem></eventItems></item></config>";
    }
    void TearDown() override {
        // The handlers capture this fixture, so they go first, before the objects they report on
        // are destroyed.
        core::EventManager::RemoveEventListener(this);
        if (engine) engine->Destroy();
        engine.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    // The state change alone reports nothing here: the explicit check afterwards is what lets the
    // engine see the new state.
    void Enter(const std::shared_ptr<combat::Creature>& c, const std::string& state) {
        ASSERT_TRUE(c->stateMachine()->TranslateTo(state, false)) << state;
        engine->CheckFrameEvent();
    }
    // Two states of the sample monster, found once.
    static std::pair<std::string, std::string> States() {
        // The probe arena lives only in this function, so the state names are returned as string
        // copies.
        combattest::Arena probe(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
        auto c = probe.Fighter(101, 0);
        std::vector<std::string> names;
        for (const auto& s : c->stateMachine()->states)
            if (s && s->name != c->currentState()->name) names.push_back(s->name);
        // The current state is left out, so entering either name from the start state is a real
        // change. With fewer than two other states an empty string comes back, which the callers
        // can assert on.
        return {names.size() > 0 ? names[0] : "", names.size() > 1 ? names[1] : ""};
    }
};

TEST_F(FrameEventsTest, EachCreatureFiresItsOwnCopyLittleFirst) {
    std::tie(stateA, stateB) = States();
    ASSERT_FALSE(stateA.empty());
    ASSERT_FALSE(stateB.empty());
    game::ResetAll();
    Start(2);
    auto one = arena->Fighter(101, 10);
    auto two = arena->Fighter(101, 20);
    ASSERT_TRUE(one && two);
    engine->RegisterFrameEvent(one, 9);
    engine->RegisterFrameEvent(two, 9);
    EXPECT_TRUE(engine->HaveAnyValidFrameEvent(one));

    Enter(one, stateA);
    // The little monster comes before the monster although the script lists it second; the move
    // stays last.
    EXPECT_EQ(events, (std::vector<std::string>{"EventCreateLittle", "EventCreateMonster", "EventMoveMonsterPos"}));
    auto little = std::dynamic_pointer_cast<SCreateLittleBehaviour>(dispatched[0]);
    ASSERT_TRUE(little);
    // The script's Offset x of 2 is added to the position of the creature that fired, not to a
    // fixed point.
    EXPECT_DOUBLE_EQ(little->createPosX(), one->LogicPosition().x() + 2);
    auto move = std::dynamic_pointer_cast<SMoveMonsterPosBehaviour>(dispatched[2]);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->creature.lock(), one) << "aimed at the creature of the frame event";

    // The same state again: no second firing until another state came in between.
    events.clear();
    engine->CheckFrameEvent();
    EXPECT_TRUE(events.empty());
    // Passing through stateB arms the item again, and this entry into stateA uses the second of
    // its two firings.
    Enter(one, stateB);
    Enter(one, stateA);
    EXPECT_EQ(events.size(), 3u);
    events.clear();
    Enter(one, stateB);
    Enter(one, stateA);
    EXPECT_TRUE(events.empty()) << "two firings, then the item is spent";
    EXPECT_FALSE(engine->HaveAnyValidFrameEvent(one));

    // The other creature has its own copy.
    Enter(two, stateA);
    // Creature one has spent its copy, yet two still fires all three behaviours and has one firing
    // left, so it still counts as valid.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(engine->HaveAnyValidFrameEvent(two));

    // Removal discards that remaining firing: entering stateA again afterwards brings no event.
    engine->RemoveFrameEvent(two);
    EXPECT_FALSE(engine->HaveAnyValidFrameEvent(two));
    events.clear();
    Enter(two, stateB);
    Enter(two, stateA);
    EXPECT_TRUE(events.empty());
}

TEST_F(FrameEventsTest, MissingScriptIsAnErrorAndUnlimitedItemsKeepFiring) {
    std::tie(stateA, stateB) = States();
    game::ResetAll();
    Start(-1);
    auto c = arena->Fighter(101, 0);
    LogCapture capture;  // the reset above dropped the fixture's log hook
    // ID 404 has no row, so the call logs an error and registers nothing; the same creature can
    // still take script 9 afterwards.
    engine->RegisterFrameEvent(c, 404);
    EXPECT_TRUE(LoggedIn(capture.lines, "cannot find a valid SceneFrameEventInfo with id 404"));
    EXPECT_FALSE(engine->HaveAnyValidFrameEvent(c));
    engine->RegisterFrameEvent(c, 9);
    // Going to stateB first makes each stateA entry a change. Four entries with three behaviours
    // each give 12 events, more than a limit of two would allow.
    for (int i = 0; i < 4; ++i) {
        Enter(c, stateB);
        Enter(c, stateA);
    }
    EXPECT_EQ(events.size(), 12u);
}

}  // namespace
