/*
 * Tests delayed calls and the root component. Delayed calls run on two clocks: AddLogicDelay waits
 * for ObjectManager::LogicUpdate, which is given milliseconds, while Add waits for EngineUpdate,
 * which is given seconds. The tests move these clocks by hand and compare the order in which a
 * Calls object was reached. The root tests cover quitting with the back key, focus and pause, the
 * handover from one root to another, and the static settings; the root in charge is ended with
 * OnEngineDestroy before its test is over.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/launch/ServerConfigInfo.h"
#include "core/EventManager.h"
#include "core/Module.h"
#include "features/global/Module_Global.h"
#include "util/TextTables.h"
#include "core/DelayEvents.h"
#include "core/Root.h"
#include "engine/platform/Platform.h"

namespace {

using core::DelayEvents;
using core::Handler;

struct Calls {
    std::vector<std::string> got;
    // Runs inside A only, after the call is recorded, so a test can act from within a handler.
    std::function<void()> then;
    void A() {
        got.push_back("A");
        if (then) then();
    }
    void B() { got.push_back("B"); }
    void Throw() {
        got.push_back("T");
        throw std::runtime_error("x");
    }
};

class DelayEventsTest : public CoreTest {
protected:
    Calls c;
    // A new Handler is made each time; two with the same target and method count as equal, which
    // is what lets Remove(A()) find an earlier one.
    Handler A() { return Handler(&c, &Calls::A); }
    Handler B() { return Handler(&c, &Calls::B); }
};

TEST_F(DelayEventsTest, LogicTimeOrderAndSameTick) {
    // Added first but due last: the clock stands at 33 ms after the first tick and at 66 ms after
    // the second, where this 50 ms call fires. The B seen in the first tick is the one that A
    // adds.
    DelayEvents::AddLogicDelay(B(), 0.05);
    DelayEvents::AddLogicDelay(A(), 0.0);
    EXPECT_TRUE(c.got.empty());  // a zero delay waits for the next tick
    c.then = [&] { DelayEvents::AddLogicDelay(Handler(&c, &Calls::B), 0.01); };
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(c.got, (std::vector<std::string>{"A", "B"}));  // the new 10 ms call fired in the same tick
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(c.got, (std::vector<std::string>{"A", "B", "B"}));

    // Logic updates off: logic-time calls stand still, engine-time calls still fire.
    c.got.clear();
    c.then = nullptr;
    DelayEvents::AddLogicDelay(A(), 0.01);
    DelayEvents::Add(B(), 0.05f);
    core::ObjectManager::enableUpdate(false);
    // Four frames of 0.02 s make 0.08 s, and B passes its 0.05 s in the third. A needs logic time,
    // which does not move, so it stays pending.
    for (int i = 0; i < 4; ++i) {
        DelayEvents::EngineUpdate(0.02f);
        core::ObjectManager::FrameStep(0.02f, 0.02f);
    }
    EXPECT_EQ(c.got, (std::vector<std::string>{"B"}));
    core::ObjectManager::enableUpdate(true);
}

TEST_F(DelayEventsTest, NamesIdsHandlersAndTargets) {
    const int first = DelayEvents::AddLogicDelay(A(), 0.01, "fade");
    // The same name replaces the earlier call, so only B is left, under a new id.
    const int second = DelayEvents::AddLogicDelay(B(), 0.01, "fade");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    DelayEvents::Remove(first);  // replaced: its id removes nothing
    core::ObjectManager::LogicUpdate(16);
    EXPECT_EQ(c.got, (std::vector<std::string>{"B"}));

    // An empty handler is not queued and gives id 0; removing 0 does nothing.
    EXPECT_EQ(DelayEvents::Add(Handler(), 1.0f), 0);
    DelayEvents::Remove(0);
    // Calls are removed by name, then by handler, then by target, and each would otherwise be due
    // at the tick further down.
    DelayEvents::AddLogicDelay(A(), 0.01, "n");
    DelayEvents::Remove("n");
    DelayEvents::AddLogicDelay(A(), 0.01);
    DelayEvents::Remove(A());
    Calls other;
    DelayEvents::AddLogicDelay(A(), 0.01);
    DelayEvents::Add(B(), 0.01f);
    DelayEvents::AddLogicDelay(Handler(&other, &Calls::A), 0.01);
    // Takes the calls of c from both clocks, so the one aimed at other is the 1 that remains. A
    // null target then clears what is left.
    DelayEvents::RemoveAll(&c);
    EXPECT_EQ(DelayEvents::pendingCount(), 1u);
    DelayEvents::RemoveAll(nullptr);
    EXPECT_EQ(DelayEvents::pendingCount(), 0u);
    core::ObjectManager::LogicUpdate(16);
    DelayEvents::EngineUpdate(1.0f);
    EXPECT_EQ(c.got, (std::vector<std::string>{"B"}));
}

TEST_F(DelayEventsTest, FailingHandlerFiresOnceAndOthersFollow) {
    DelayEvents::AddLogicDelay(Handler(&c, &Calls::Throw), 0.01);
    DelayEvents::AddLogicDelay(B(), 0.01);
    // The throw ends this tick's walk before B, though both are due. The failed call does not come
    // back, so the second tick runs B alone and the third runs nothing.
    core::ObjectManager::LogicUpdate(16);
    EXPECT_EQ(c.got, (std::vector<std::string>{"T"}));  // the walk ends at the failure
    core::ObjectManager::LogicUpdate(16);
    core::ObjectManager::LogicUpdate(16);
    EXPECT_EQ(c.got, (std::vector<std::string>{"T", "B"}));
    // The updating flag has to fall back even when a handler throws.
    EXPECT_FALSE(core::ObjectManager::updating());
}

TEST_F(DelayEventsTest, BackKeyWarnsThenQuits) {
    game::RegisterAll();
    auto config = boot::GeneralConfigInfo::BuiltIn();
    // A second press within these two seconds quits.
    config->waitToQuit = 2.0f;
    boot::GeneralConfigInfo::defaultConfig() = config;
    LoadTextTables({{31, {"press again to quit"}}});
    auto global = core::Module::Create<global::Module_Global>("module_global");
    std::vector<std::tuple<std::string, float, float>> notices;
    core::EventManager::AddModuleListener(global::Module_Global::EventGlobalShowGlobalNotice,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              &notices, "notice",
                                              [&notices](core::ModuleEventOf<global::Module_Global>& e) {
                                                  // any_cast needs the exact stored type, so the event
                                                  // has to carry a std::string and two floats; a
                                                  // double in their place would throw.
                                                  notices.emplace_back(std::any_cast<std::string>(e.param1),
                                                                       std::any_cast<float>(e.param2),
                                                                       std::any_cast<float>(e.param3));
                                              }));
    core::Root root;
    root.Awake();

    // The argument tells whether the back key was pressed in this frame.
    root.Update(true);
    EXPECT_FALSE(engine::Platform::quitRequested());
    EXPECT_TRUE(notices.empty());  // the game has not started
    core::Game::started = true;
    root.Update(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::get<0>(notices[0]), "press again to quit");
    EXPECT_FLOAT_EQ(std::get<1>(notices[0]), 1.3f);
    EXPECT_FLOAT_EQ(std::get<2>(notices[0]), 0.7f);
    root.Update(true);
    EXPECT_TRUE(engine::Platform::quitRequested()) << "no channel ends the application: the client quits";

    // After the wait has run out, a press warns again.
    engine::Platform::Reset();
    DelayEvents::EngineUpdate(2.5f);
    EXPECT_FALSE(root.waitingQuit());
    root.Update(true);
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_FALSE(engine::Platform::quitRequested());

    // The 2.5 s below also end the wait begun by the last press. With waitToQuit as short as 0.05
    // a single press then quits, without a second one.
    config->waitToQuit = 0.05f;
    DelayEvents::EngineUpdate(2.5f);
    root.Update(true);
    EXPECT_TRUE(engine::Platform::quitRequested());
    root.OnEngineDestroy();
}

TEST_F(DelayEventsTest, RootFocusLayersAndSecondInstance) {
    core::Root root;
    root.Awake();
    int focusChanges = 0;
    Calls rec;
    rec.then = [&] { ++focusChanges; };
    core::EventManager::AddEventListener("OnApplicationFocusChanged", Handler(&rec, &Calls::A));
    // Focus starts as true, so only the first false is a change, and the repeat is not announced.
    root.OnApplicationFocus(true);
    root.OnApplicationFocus(false);
    root.OnApplicationFocus(false);
    EXPECT_EQ(focusChanges, 1);
    core::EventManager::RemoveEventListener(&rec);
    int pauseChanges = 0;
    rec.then = [&] { ++pauseChanges; };
    root.AddEventListener("OnApplicationPauseChanged", Handler(&rec, &Calls::A));
    root.OnApplicationPause(false);  // the state it starts with
    root.OnApplicationPause(true);
    root.OnApplicationPause(true);
    EXPECT_EQ(pauseChanges, 1);
    EXPECT_TRUE(core::Root::appPaused());

    core::Root second;
    second.Awake();
    EXPECT_TRUE(second.refused);
    EXPECT_EQ(core::Root::instance(), &root);
    EXPECT_TRUE(Logged("Could not create SingletonBehaviour<Root> component twice, ignore."));
    root.OnEngineDestroy();
    EXPECT_EQ(core::Root::instance(), nullptr);

    // The two masks are different bits, so adding them gives the same as combining them.
    EXPECT_EQ(core::Layers::LayerToMask({20, 24}), core::Layers::MASK_CHARACTER + core::Layers::MASK_PVPNODE);
    // The layer number wraps at 32: 33 selects bit 1, whose value is 2.
    EXPECT_EQ(core::Layers::LayerToMask({33}), 2);
    EXPECT_EQ(core::Layers::LayerToMask({"UI", "Model"}), core::Layers::MASK_UI | core::Layers::MASK_MODEL);
    EXPECT_EQ(core::Layers::NameToLayer("Model"), core::Layers::MODEL);
    EXPECT_EQ(core::Layers::LayerToName(core::Layers::UI), "UI");
    EXPECT_EQ(core::Layers::SortingLayerToName(core::Layers::NameToSortingLayer(core::Layers::SORTING_TOP_MOST)),
              core::Layers::SORTING_TOP_MOST);
}

TEST_F(DelayEventsTest, SceneRootTakesOverFromTheStandIn) {
    core::Root& standIn = core::Root::Running();  // no scene component yet
    Calls rec;
    standIn.AddEventListener("OnConfigLoaded", Handler(&rec, &Calls::A));
    int exits = 0;
    core::EventManager::AddEventListener("OnApplicationExit", core::Handler::Bind(&exits, &exits, [&] { ++exits; }));

    core::Root scene;
    scene.Awake();
    EXPECT_FALSE(scene.refused);
    EXPECT_EQ(core::Root::instance(), &scene);
    EXPECT_EQ(&core::Root::Running(), &scene);
    EXPECT_TRUE(standIn.destroyed());
    EXPECT_EQ(exits, 0);  // stepping aside is no application exit
    EXPECT_FALSE(Logged("twice"));
    scene.DispatchEvent("OnConfigLoaded");
    EXPECT_TRUE(rec.got.empty());  // the stand-in's own listeners went with it

    core::Root second;
    second.Awake();
    EXPECT_TRUE(second.refused);
    scene.OnEngineDestroy();
    EXPECT_EQ(exits, 1);
    core::EventManager::RemoveEventListener(&exits);
    EXPECT_FALSE(core::Root::Running().destroyed());  // a fresh stand-in once the scene's is gone
    core::Root::Running().OnEngineDestroy();
}

TEST_F(DelayEventsTest, RootStartLoggerModesAndServerSelection) {
    engine::Platform::Reset();
    game::RegisterAll();
    // Each line holds an id, a host with its port, and an alias; the aliases tell below which
    // record was selected.
    boot::ServerConfigInfo::LoadServerInfos(
        std::optional<std::string>("3 host3:1003 three\n5 host5:1005 five\n7 host7:1007 seven"));
    // Emptied so that the counts below start with the selection made by Awake.
    log.clear();
    // Each selection copies the server's record and says so once.
    const auto selections = [this] { return CountLoggedIn(log, "Set default server to"); };
    core::Root root;
    root.__defaultServer = 3;  // as the scene sets it
    root.Awake();
    EXPECT_EQ(engine::Platform::screen().sleepTimeout, -1);
    EXPECT_EQ(core::Root::defaultServer(), 3);
    EXPECT_EQ(boot::ServerConfigInfo::selected().alias, "three");
    EXPECT_TRUE(Logged("Set default server to <color=#00DDFF><b>[" + boot::ServerConfigInfo::selected().ToString() +
                       "]</b></color>"));

    core::Root::defaultServer(3);  // unchanged: no copy, no line
    EXPECT_EQ(selections(), 1);
    core::Root::defaultServer(5);
    EXPECT_EQ(root.__defaultServer, 5);
    // 5 is already selected, so the instance setter adds nothing to the count.
    root._defaultServer(5);
    EXPECT_EQ(selections(), 2);
    EXPECT_EQ(boot::ServerConfigInfo::selected().alias, "five");
    root.__defaultServer = 7;  // the field drifted from the selection: writing it selects again
    // The new value is compared with the selected server, still 5, and not with the field, which
    // already says 7; otherwise no selection would follow.
    root._defaultServer(7);
    EXPECT_EQ(core::Root::defaultServer(), 7);
    EXPECT_EQ(selections(), 3);
    EXPECT_EQ(boot::ServerConfigInfo::selected().alias, "seven");

    // Logger modes: time test alone silences everything but the time-test type.
    core::Root::loggerTimeTest(true);
    EXPECT_TRUE(Logged("Set logger state to <b><color=#00EEAA>TimeTest</color></b>"));
    EXPECT_FALSE(core::Logger::IsLogTypeEnabled(0));
    EXPECT_FALSE(core::Logger::IsLogTypeEnabled(6));
    EXPECT_TRUE(core::Logger::IsLogTypeEnabled(10));
    core::Root::loggerTimeTest(false);
    EXPECT_TRUE(Logged("TimeTest + Normal"));
    EXPECT_TRUE(core::Logger::IsLogTypeEnabled(0));
    EXPECT_TRUE(core::Logger::IsLogTypeEnabled(10));
    // Leaves the normal mode alone: type 6 is on again and type 10, the time test's own, goes off.
    core::Root::disableLoggerTime(true);
    EXPECT_TRUE(Logged("Set logger state to <b><color=#00EEAA>Normal</color></b>"));
    EXPECT_TRUE(core::Logger::IsLogTypeEnabled(6));
    EXPECT_FALSE(core::Logger::IsLogTypeEnabled(10));
    log.clear();
    core::Root::disableLoggerTime(true);  // unchanged: no new state
    EXPECT_TRUE(log.empty());

    core::Root::disableLoggerTime(false);
    core::Root::defaultServer(1);
    root.OnEngineDestroy();
    engine::Platform::Reset();
}

}  // namespace
