#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/DelayEvents.h"
#include "core/Root.h"

namespace {

using core::DelayEvents;
using core::Handler;

struct Calls {
    std::vector<std::string> got;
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
    Handler A() { return Handler(&c, &Calls::A); }
    Handler B() { return Handler(&c, &Calls::B); }
};

TEST_F(DelayEventsTest, LogicTimeOrderAndSameTick) {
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
    for (int i = 0; i < 4; ++i) {
        DelayEvents::EngineUpdate(0.02f);
        core::ObjectManager::FrameStep(0.02f, 0.02f);
    }
    EXPECT_EQ(c.got, (std::vector<std::string>{"B"}));
    core::ObjectManager::enableUpdate(true);
}

TEST_F(DelayEventsTest, NamesIdsHandlersAndTargets) {
    const int first = DelayEvents::AddLogicDelay(A(), 0.01, "fade");
    const int second = DelayEvents::AddLogicDelay(B(), 0.01, "fade");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    DelayEvents::Remove(first);  // replaced: its id removes nothing
    core::ObjectManager::LogicUpdate(16);
    EXPECT_EQ(c.got, (std::vector<std::string>{"B"}));

    EXPECT_EQ(DelayEvents::Add(Handler(), 1.0f), 0);
    DelayEvents::Remove(0);
    DelayEvents::AddLogicDelay(A(), 0.01, "n");
    DelayEvents::Remove("n");
    DelayEvents::AddLogicDelay(A(), 0.01);
    DelayEvents::Remove(A());
    Calls other;
    DelayEvents::AddLogicDelay(A(), 0.01);
    DelayEvents::Add(B(), 0.01f);
    DelayEvents::AddLogicDelay(Handler(&other, &Calls::A), 0.01);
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
    core::ObjectManager::LogicUpdate(16);
    EXPECT_EQ(c.got, (std::vector<std::string>{"T"}));  // the walk ends at the failure
    core::ObjectManager::LogicUpdate(16);
    core::ObjectManager::LogicUpdate(16);
    EXPECT_EQ(c.got, (std::vector<std::string>{"T", "B"}));
    EXPECT_FALSE(core::ObjectManager::updating());
}

TEST_F(DelayEventsTest, BackKeyWarnsThenQuits) {
    core::Root root;
    root.Awake();
    float wait = 2.0f;
    int quits = 0;
    std::vector<std::tuple<int, float, float>> notices;
    core::Root::backKey.waitToQuit = [&] { return wait; };
    core::Root::backKey.showGlobalNotice = [&](int t, float s, float f) { notices.emplace_back(t, s, f); };
    core::Root::backKey.sdkQuitGame = [] { return false; };
    core::Root::backKey.quitApplication = [&] { ++quits; };

    root.Update(true);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(notices.empty());  // the game has not started
    core::Game::started = true;
    root.Update(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::get<0>(notices[0]), 31);
    EXPECT_FLOAT_EQ(std::get<1>(notices[0]), 1.3f);
    EXPECT_FLOAT_EQ(std::get<2>(notices[0]), 0.7f);
    root.Update(true);
    EXPECT_EQ(quits, 1);

    // After the wait has run out, a press warns again.
    DelayEvents::EngineUpdate(2.5f);
    EXPECT_FALSE(root.waitingQuit());
    root.Update(true);
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(quits, 1);

    wait = 0.05f;
    DelayEvents::EngineUpdate(2.5f);
    root.Update(true);
    EXPECT_EQ(quits, 2);
    root.OnEngineDestroy();
    core::Root::backKey = {};
}

TEST_F(DelayEventsTest, RootFocusLayersAndSecondInstance) {
    core::Root root;
    root.Awake();
    int focusChanges = 0;
    Calls rec;
    rec.then = [&] { ++focusChanges; };
    core::EventManager::AddEventListener("OnApplicationFocusChanged", Handler(&rec, &Calls::A));
    root.OnApplicationFocus(true);
    root.OnApplicationFocus(false);
    root.OnApplicationFocus(false);
    EXPECT_EQ(focusChanges, 1);
    core::EventManager::RemoveEventListener(&rec);

    core::Root second;
    second.Awake();
    EXPECT_TRUE(second.refused);
    EXPECT_EQ(core::Root::instance(), &root);
    EXPECT_TRUE(Logged("Could not create SingletonBehaviour<Root> component twice, ignore."));
    root.OnEngineDestroy();
    EXPECT_EQ(core::Root::instance(), nullptr);

    EXPECT_EQ(core::Layers::LayerToMask({20, 24}), core::Layers::MASK_CHARACTER + core::Layers::MASK_PVPNODE);
    EXPECT_EQ(core::Layers::LayerToMask({33}), 2);
    EXPECT_EQ(core::Layers::LayerToMask({"UI", "Model"}), core::Layers::MASK_UI | core::Layers::MASK_MODEL);
    EXPECT_EQ(core::Layers::NameToLayer("Model"), core::Layers::MODEL);
    EXPECT_EQ(core::Layers::LayerToName(core::Layers::UI), "UI");
    EXPECT_EQ(core::Layers::SortingLayerToName(core::Layers::NameToSortingLayer(core::Layers::SORTING_TOP_MOST)),
              core::Layers::SORTING_TOP_MOST);
}

}  // namespace
