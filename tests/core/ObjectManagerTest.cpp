#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/EventManager.h"
#include "core/LogicObject.h"
#include "core/ObjectManager.h"
#include "level/LevelRegistration.h"

namespace {

using core::LogicObject;
using core::ObjectManager;

struct Probe : LogicObject {
    std::vector<std::string>* trace = nullptr;
    std::function<void(Probe&)> onUpdate, onRoot;
    int destroys = 0, scaleChanges = 0, rootCalls = 0;
    float lastRoot = 0;
    int lastDiff = 0;
    void OnUpdate(int32_t diff) override {
        lastDiff = diff;
        if (trace) trace->push_back("update " + name);
        if (onUpdate) onUpdate(*this);
    }
    void OnRootUpdate(float diff) override {
        ++rootCalls;
        lastRoot = diff;
        if (trace) trace->push_back("root " + name);
        if (onRoot) onRoot(*this);
    }
    void OnDestroy() override {
        ++destroys;
        if (trace) trace->push_back("destroy " + name);
    }
    void OnLocalTimeScaleChanged() override { ++scaleChanges; }
    void PoolReset() override {
        trace = nullptr;
        onUpdate = onRoot = nullptr;
        LogicObject::PoolReset();
    }
    void QuitFrame() override {
        LogicObject::QuitFrame();
        if (trace) trace->push_back("quit " + name);
    }
};

struct Other : LogicObject {};

class ObjectManagerTest : public CoreTest {
protected:
    std::shared_ptr<Probe> Make(const std::string& name, bool enable = true) {
        auto p = LogicObject::_Create<Probe>(name, true);
        p->destroys = p->scaleChanges = p->rootCalls = p->lastDiff = 0;
        p->trace = &trace;
        p->enableUpdate = enable;
        return p;
    }
    std::vector<std::string> trace;
};

TEST_F(ObjectManagerTest, ReuseGivesSameInstanceNewIdHigherVersion) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    EXPECT_EQ(a->id(), 1);
    EXPECT_EQ(b->id(), 2);
    EXPECT_EQ(c->id(), 3);
    const auto oldGuid = b->guid();
    b->frameTime = 5;
    b->localTimeScale(2.0);
    b->Destroy();
    b->Destroy();
    EXPECT_EQ(b->destroys, 1);
    EXPECT_FALSE(core::IsLive(b));
    auto again = LogicObject::_Create<Probe>("again", true);
    EXPECT_EQ(again, b);        // same instance from the pool
    EXPECT_EQ(again->id(), 4);  // the marker is consumed first
    EXPECT_EQ(Make("e")->id(), 2);
    EXPECT_EQ(again->version(), oldGuid.version + 1);
    EXPECT_NE(again->guid(), oldGuid);
    EXPECT_EQ(again->name, "again");
    EXPECT_FALSE(again->enableUpdate);
    EXPECT_EQ(again->frameTime, 0);
    EXPECT_EQ(again->localTimeScale(), 1.0);
    EXPECT_EQ(b->scaleChanges, 1);  // reset to 1.0 without the hook
    again->localTimeScale(1.0);
    EXPECT_EQ(b->scaleChanges, 1);
    EXPECT_EQ(core::ObjectGUID(7, 1).ToString(true), "LObjectGuid {{ hash: 0, id: 7, version: 1 }}");
    EXPECT_EQ(core::ObjectGUID(5, 2).ToString(), "LObjectGuid { hash: 0, id: 5, version: 2 }");
}

TEST_F(ObjectManagerTest, DestroyDuringOwnStepIsDeferredToQuitFrame) {
    auto a = Make("a");
    auto b = Make("b");
    a->onUpdate = [](Probe& p) {
        p.Destroy();
        EXPECT_TRUE(p.pendingDestroy());
        EXPECT_EQ(p.destroys, 0);
    };
    ObjectManager::LogicUpdate(33);
    EXPECT_EQ(trace, (std::vector<std::string>{"update a", "quit a", "destroy a", "update b", "quit b"}));
    EXPECT_EQ(ObjectManager::objectCount(), 1u);

    // Destroyed by another object before its turn: not stepped, removed at its turn.
    trace.clear();
    auto c = Make("c");
    b->onUpdate = [&](Probe&) { c->Destroy(); };
    ObjectManager::LogicUpdate(33);
    EXPECT_EQ(trace, (std::vector<std::string>{"update b", "destroy c", "quit b"}));
    EXPECT_EQ(ObjectManager::objectCount(), 1u);

    // Not enabled: not stepped, still removed when pending or destroyed.
    auto d = Make("d", false);
    d->updating = true;
    d->Destroy();  // pending
    d->updating = false;
    trace.clear();
    b->onUpdate = nullptr;
    ObjectManager::LogicUpdate(33);
    EXPECT_EQ(trace, (std::vector<std::string>{"update b", "quit b", "destroy d"}));
    EXPECT_EQ(ObjectManager::objectCount(), 1u);
}

TEST_F(ObjectManagerTest, ObjectsCreatedDuringPassesWaitForTheNext) {
    auto a = Make("a");
    std::shared_ptr<Probe> late, lateRoot;
    a->onUpdate = [&](Probe&) {
        if (!late) late = Make("late");
    };
    a->onRoot = [&](Probe&) {
        if (!lateRoot) lateRoot = Make("lateRoot");
    };
    ObjectManager::LogicUpdate(10);
    EXPECT_EQ(late->frameCount, 0);
    ObjectManager::RootUpdate(0.01f);
    EXPECT_EQ(lateRoot->rootCalls, 0);
    EXPECT_EQ(late->rootCalls, 1);
    ObjectManager::RootUpdate(0.01f);
    EXPECT_EQ(lateRoot->rootCalls, 1);
}

// A logic update run from inside the root pass removes objects before and after the one
// being visited; the pass visits every remaining object once.
TEST_F(ObjectManagerTest, RootPassSurvivesLogicUpdateInside) {
    auto o0 = Make("o0"), o1 = Make("o1"), o2 = Make("o2"), o3 = Make("o3"), o4 = Make("o4");
    o2->onRoot = [&](Probe&) {
        o1->Destroy();
        o3->Destroy();
        ObjectManager::LogicUpdate(16);
    };
    ObjectManager::RootUpdate(0.016f);
    EXPECT_EQ(o0->rootCalls, 1);
    EXPECT_EQ(o1->rootCalls, 1);
    EXPECT_EQ(o2->rootCalls, 1);
    EXPECT_EQ(o3->rootCalls, 0);
    EXPECT_EQ(o4->rootCalls, 1);

    // The visited object itself removed: the pass goes on with the one after it.
    o2->onRoot = nullptr;
    o0->onRoot = [&](Probe& self) {
        self.Destroy();
        ObjectManager::LogicUpdate(16);
    };
    ObjectManager::RootUpdate(0.016f);
    EXPECT_EQ(o2->rootCalls, 2);
    EXPECT_EQ(o4->rootCalls, 2);
}

// An update that destroys an earlier object and creates one (the pool hands the same
// instance back, which re-registering moves to the end) must not shift the pass: every
// object is stepped once and a self-destroy removes that object, not its neighbour.
TEST_F(ObjectManagerTest, ReRegisteringDuringLogicPassKeepsItOnTrack) {
    auto a = Make("a"), b = Make("b"), c = Make("c"), d = Make("d");
    std::shared_ptr<Probe> fresh;
    b->onUpdate = [&](Probe& self) {
        a->Destroy();
        fresh = Make("fresh");
        EXPECT_EQ(fresh, a);
        self.Destroy();
    };
    ObjectManager::LogicUpdate(16);
    EXPECT_EQ(trace, (std::vector<std::string>{"update a", "quit a", "update b", "destroy a", "quit b", "destroy b",
                                               "update c", "quit c", "update d", "quit d"}));
    EXPECT_TRUE(core::IsLive(c));
    EXPECT_EQ(ObjectManager::objectCount(), 3u);  // c, d, fresh
    trace.clear();
    ObjectManager::LogicUpdate(16);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"update c", "quit c", "update d", "quit d", "update fresh", "quit fresh"}));
}

TEST_F(ObjectManagerTest, ExceptionsStayInsideTheirObject) {
    auto a = Make("a"), b = Make("b");
    a->onUpdate = [](Probe&) { throw std::runtime_error("x"); };
    a->onRoot = [](Probe&) { throw 3; };
    ObjectManager::FrameStep(0.016f, 0.016f);
    EXPECT_EQ(b->rootCalls, 1);
    EXPECT_EQ(b->frameCount, 1);
    EXPECT_FALSE(ObjectManager::updating());
}

TEST_F(ObjectManagerTest, MillisecondsAndTimeScale) {
    level::RegisterLevel();  // the level clocks count what the frame driver gives them
    auto a = Make("a");
    a->localTimeScale(0.5);
    ObjectManager::FrameStep(0.0166f, 0.0166f);
    EXPECT_EQ(ObjectManager::deltaTime, 16);
    EXPECT_EQ(ObjectManager::globalDeltaTime, 16);
    EXPECT_EQ(a->lastDiff, 8);
    EXPECT_EQ(level::Level::realTime, 16);
    EXPECT_EQ(level::Level::levelTime, 16);
    ObjectManager::FrameStep(0.0166f, 0.0166f);
    EXPECT_EQ(level::Level::levelTime, 32);  // no carry of the 0.6 ms

    ObjectManager::timeScale(0);
    EXPECT_EQ(ObjectManager::timeScale(), 0.001);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ObjectManager::timeScale(0.0015);
    EXPECT_EQ(ObjectManager::timeScale(), 0.0015);
    EXPECT_EQ(engine::Time::timeScale(), 0.0015f);

    // Paused engine time: the smoothed interval is 0, the unscaled one still counts.
    ObjectManager::timeScale(0);
    ObjectManager::FrameStep(0.025f, 0.0f);
    EXPECT_EQ(ObjectManager::globalDeltaTime, 0);
    EXPECT_EQ(ObjectManager::deltaTime, 25);
    EXPECT_EQ(level::Level::levelTime, 57);

    // Logic updates off: root updates go on, the deltas keep their last values.
    ObjectManager::enableUpdate(false);
    const int frames = ObjectManager::frameCount();
    ObjectManager::FrameStep(0.05f, 0.05f);
    EXPECT_EQ(ObjectManager::frameCount(), frames);
    EXPECT_EQ(ObjectManager::deltaTime, 25);
    EXPECT_EQ(a->rootCalls, 4);
    ObjectManager::enableUpdate(true);
}

// The 32-bit millisecond counters wrap like the two's-complement integers they are after about
// 24.8 days, without undefined behaviour; frame lengths beyond the range count as its end.
TEST_F(ObjectManagerTest, MillisecondCountersWrapAtTheirLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    level::RegisterLevel();
    auto a = Make("a");
    level::Level::realTime = level::Level::levelTime = kMax - 9;
    a->frameTime = kMax - 9;
    ObjectManager::FrameStep(0.025f, 0.025f);
    EXPECT_EQ(level::Level::realTime, std::numeric_limits<int32_t>::min() + 15);
    EXPECT_EQ(level::Level::levelTime, std::numeric_limits<int32_t>::min() + 15);
    EXPECT_EQ(a->frameTime, std::numeric_limits<int32_t>::min() + 15);

    level::Level::realTime = level::Level::levelTime = a->frameTime = 0;
    a->localTimeScale(1e12);
    ObjectManager::FrameStep(1e9f, 1e9f);  // a frame of 31 years
    EXPECT_EQ(level::Level::realTime, kMax);
    EXPECT_EQ(level::Level::levelTime, kMax);
    EXPECT_EQ(ObjectManager::deltaTime, kMax);
    EXPECT_EQ(a->lastDiff, kMax);
}

TEST_F(ObjectManagerTest, FrameCountWrapsAndSearches) {
    auto a = Make("a");
    for (int i = 0; i < 65536; ++i) a->Update(1);
    EXPECT_EQ(a->frameCount, 0);

    auto o = LogicObject::_Create<Other>("a", true);
    EXPECT_EQ(ObjectManager::FindObject("a"), a);
    EXPECT_EQ(ObjectManager::FindObject<Other>("a"), o);
    std::vector<std::shared_ptr<Probe>> list{nullptr};
    ObjectManager::GetAll(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], a);
    EXPECT_THROW(ObjectManager::Foreach<Probe>([&](const std::shared_ptr<Probe>&) {
                     Make("new");
                     return true;
                 }),
                 std::logic_error);
    EXPECT_FALSE(ObjectManager::AddObject(nullptr));
}

TEST_F(ObjectManagerTest, PoolKeeps256IdleObjects) {
    auto& pool = LogicObject::PoolOf(core::LogicClassOf<Other>());
    pool.Clear();
    std::vector<std::shared_ptr<Other>> objs;
    for (int i = 0; i < 257; ++i) objs.push_back(LogicObject::_Create<Other>("o", true));
    std::weak_ptr<Other> last = objs.back();
    const void* dropped = objs.back().get();
    for (auto& o : objs) o->Destroy();
    EXPECT_EQ(pool.size(), 256);
    ObjectManager::LogicUpdate(1);  // drops them from the list
    objs.pop_back();
    EXPECT_TRUE(last.expired());  // the one the full pool dropped is gone with its last holder

    // Its memory is not handed out while a weak reference holds it, and is the next new object's once let go.
    objs.clear();
    for (int i = 0; i < 257; ++i) objs.push_back(LogicObject::_Create<Other>("o", true));
    EXPECT_NE(objs.back().get(), dropped);
    last.reset();
    objs.push_back(LogicObject::_Create<Other>("o", true));
    if (core::block_memory::kFreeLists) {
        EXPECT_EQ(objs.back().get(), dropped);
    }
}

// After the 16-bit counter wraps, 0 and IDs still held by objects are skipped.
TEST_F(ObjectManagerTest, WrappedIdsSkipLiveObjects) {
    auto keep = Make("keep");                         // ID 1
    auto x = LogicObject::_Create<Other>("x", true);  // ID 2
    for (int i = 3; i <= 65535; ++i) ObjectManager::GenerateNextObjectID();
    x->Destroy();                                         // 2 waits behind a marker
    EXPECT_EQ(ObjectManager::GenerateNextObjectID(), 2);  // wrapped: 0 and 1 skipped
}

}  // namespace

namespace {
struct FrameEar : LogicObject {
    int enters = 0, quits = 0;
    void OnEnter() { ++enters; }
    void OnQuit() { ++quits; }
};
}  // namespace

// Frame events are skipped while nothing could hear them; a listener added later, own or global, hears the next
// frame's.
TEST_F(ObjectManagerTest, FrameEventsReachListenersAddedAtAnyTime) {
    auto quiet = Make("quiet");
    auto ear = LogicObject::_Create<FrameEar>("ear", true);
    ear->enableUpdate = true;
    ObjectManager::LogicUpdate(33);
    ear->AddEventListener("OnEnterFrame", ear.get(), &FrameEar::OnEnter);
    ObjectManager::LogicUpdate(33);
    EXPECT_EQ(ear->enters, 1);
    EXPECT_EQ(ear->quits, 0);

    auto global = LogicObject::_Create<FrameEar>("global", true);
    global->enableUpdate = true;
    core::EventManager::AddEventListener("OnQuitFrame", global.get(), &FrameEar::OnQuit);
    ObjectManager::LogicUpdate(33);
    EXPECT_EQ(ear->enters, 2);
    EXPECT_EQ(global->quits, 3) << "every updated object's quit is heard by the global listener";
    core::EventManager::RemoveEventListener(global.get());
    ear->Destroy();
    global->Destroy();
}
