#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/Pool.h"
#include "core/PoolObject.h"

namespace {

struct Item {
    std::shared_ptr<int> filled = std::make_shared<int>(1);  // the constructor fills it
    std::shared_ptr<int> empty;                              // fresh objects hold it empty
    void PoolReset() { empty.reset(); }
};

TEST(Pool, PopBackAndCaps) {
    core::Pool<Item> pool(2);
    auto a = pool.Pop();
    EXPECT_EQ(pool.size(), 0);
    a->empty = std::make_shared<int>(3);
    *a->filled = 9;
    EXPECT_TRUE(pool.Back(a));
    EXPECT_EQ(pool.size(), 1);
    auto again = pool.Pop();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->empty, nullptr);
    EXPECT_EQ(*again->filled, 9);
    EXPECT_EQ(pool.size(), 0);

    EXPECT_TRUE(pool.Back(std::make_shared<Item>()));
    EXPECT_TRUE(pool.Back(std::make_shared<Item>()));
    EXPECT_FALSE(pool.Back(std::make_shared<Item>()));
    EXPECT_EQ(pool.size(), 2);

    pool.maxSize(1);  // lowering drops nothing
    EXPECT_EQ(pool.size(), 2);
    EXPECT_FALSE(pool.Back(std::make_shared<Item>()));
    pool.maxSize(0);
    EXPECT_EQ(pool.maxSize(), 1);
    EXPECT_EQ(core::Pool<Item>().maxSize(), 256);
    EXPECT_EQ(core::Pool<Item>(-3).maxSize(), 256);
}

struct Watch : core::PoolObject<Watch> {
    int initialized = 0, destroyedCount = 0;
    void OnInitialize() override { ++initialized; }
    void OnDestroy() override { ++destroyedCount; }
};

TEST(PoolObject, VersionAndDoubleDestroy) {
    core::PoolObject<Watch>::pool().Clear();
    auto w = Watch::Create();
    EXPECT_EQ(w->version(), 1);
    EXPECT_EQ(w->initialized, 1);
    auto kept = w;
    w->Destroy();
    w->Destroy();
    EXPECT_EQ(w->destroyedCount, 1);
    EXPECT_EQ(core::PoolObject<Watch>::pool().size(), 1);
    EXPECT_FALSE(static_cast<bool>(*kept));
    auto again = Watch::Create(false);
    EXPECT_EQ(again, kept);
    EXPECT_EQ(kept->version(), 2);
    EXPECT_EQ(again->initialized, 1);
    EXPECT_TRUE(static_cast<bool>(*kept));
}

TEST(ThreadSafePool, NeverHandsOneObjectToTwoThreads) {
    core::ThreadSafePool<int> pool(64);
    for (int i = 0; i < 64; ++i) pool.Back(std::make_shared<int>(i));
    std::vector<std::shared_ptr<int>> got[2];
    auto take = [&](int k) {
        for (int i = 0; i < 200; ++i) got[k].push_back(pool.Pop());
    };
    std::thread t1(take, 0), t2(take, 1);
    t1.join();
    t2.join();
    std::set<int*> seen;
    for (auto& list : got)
        for (auto& p : list) EXPECT_TRUE(seen.insert(p.get()).second);
    EXPECT_EQ(pool.size(), 0);
}

// A whole array given back comes back whole; part of it, single objects, the cap and Clear see
// its objects like any other idle ones.
TEST(ThreadSafePool, ArraysGoBackAndComeBackWhole) {
    core::ThreadSafePool<int> pool(8);
    auto make = [](int n) {
        std::vector<std::shared_ptr<int>> v;
        for (int i = 0; i < n; ++i) v.push_back(std::make_shared<int>(i));
        return v;
    };
    auto array = make(5);
    const std::vector<std::shared_ptr<int>> given = array;
    pool.BackMany(array, 0, array.size());
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(pool.size(), 5);

    std::vector<std::shared_ptr<int>> back;
    pool.PopInto(5, back);
    EXPECT_EQ(back, given);  // the same objects in the same order
    EXPECT_EQ(pool.size(), 0);

    // Past the room only the part that fits is kept, by the elementwise path.
    pool.BackMany(back, 0, back.size());
    auto more = make(5);
    pool.BackMany(more, 0, more.size());
    EXPECT_EQ(pool.size(), 8);
    EXPECT_EQ(more.size(), 5u);  // what the pool did not take stays with the caller

    // Fewer than an array holds, then one by one, then more than is idle.
    std::vector<std::shared_ptr<int>> some;
    pool.PopInto(2, some);
    EXPECT_EQ(pool.size(), 6);
    std::set<int*> seen;
    for (auto& p : some) EXPECT_TRUE(seen.insert(p.get()).second);
    std::vector<std::shared_ptr<int>> single;
    for (int i = 0; i < 3; ++i) single.push_back(pool.Pop());
    for (auto& p : single) EXPECT_TRUE(seen.insert(p.get()).second);
    EXPECT_EQ(pool.size(), 3);
    std::vector<std::shared_ptr<int>> rest;
    pool.PopInto(5, rest);
    ASSERT_EQ(rest.size(), 5u);
    for (auto& p : rest) EXPECT_TRUE(seen.insert(p.get()).second);  // 3 idle, 2 new
    EXPECT_EQ(pool.size(), 0);

    auto last = make(3);
    const std::weak_ptr<int> watched = last[0];
    pool.BackMany(last, 0, last.size());
    EXPECT_FALSE(watched.expired());
    pool.Clear();
    EXPECT_EQ(pool.size(), 0);
    EXPECT_TRUE(watched.expired());  // Clear let the array go
}

}  // namespace

#include "core/TimeWatcher.h"
#include "core/text/Format.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

TEST(TimeWatcher, IdsCountUpAndClearClosesEachOnce) {
    core::TimeWatcher::Clear();
    core::PoolObject<core::TimeWatcher::Watcher>::pool().Clear();
    auto a = core::TimeWatcher::Watch("a");
    auto b = core::TimeWatcher::Watch("b");
    EXPECT_EQ(b->id(), a->id() + 1);
    a->UnWatch();
    auto c = core::TimeWatcher::Watch("c");
    EXPECT_EQ(c, a);  // reused object, new number
    EXPECT_EQ(c->id(), b->id() + 1);
    core::TimeWatcher::Clear();
    EXPECT_EQ(core::TimeWatcher::openCount(), 0u);
    b->UnWatch();
    EXPECT_EQ(core::PoolObject<core::TimeWatcher::Watcher>::pool().size(), 2);
}

TEST(Frame, RateOverItsPeriodWithCarry) {
    engine::Engine eng;
    auto f = engine::GameObject::Create("fps")->AddComponent<core::Frame>();
    eng.clock().SetTimeScale(0.0f);  // counted on unscaled time
    eng.RunFrames(3, 0.03f);
    EXPECT_EQ(f->m_frame, "<color=#00FF00><size=40>FPS: 0</size></color>");
    eng.Tick(0.03f);
    const float rate = 4.0f / (0.03f + 0.03f + 0.03f + 0.03f);
    EXPECT_EQ(f->m_frame, util::FormatFunctions::Format("<color=#00FF00><size=40>FPS: {0}</size></color>", rate));
    EXPECT_NEAR(f->m_fpsDuration, 0.02f, 1e-6);
    EXPECT_EQ(f->m_frameCount, 0);

    f->showFps = false;
    eng.RunFrames(5, 0.03f);
    EXPECT_EQ(f->m_frameCount, 0);
}

}  // namespace

#include "CoreFixture.h"
#include "core/LogicObject.h"
#include "core/SceneObject.h"

namespace {

// Two levels of a logic-object family: each adds members that a fresh object holds empty.
struct Carrier : core::LogicObject {
    std::string tag;
    std::shared_ptr<int> payload;
    std::function<void()> callback;
    int uses = 0;  // a value: kept from one life to the next
    void PoolReset() override {
        tag.clear();
        payload.reset();
        callback = nullptr;
        LogicObject::PoolReset();
    }
};
struct Leaf : Carrier {
    std::vector<int> marks;
    void PoolReset() override {
        marks.clear();
        Carrier::PoolReset();
    }
};

struct Hit : core::Event_ {
    std::shared_ptr<int> target;
    int damage = 0;
    void Reset() override {
        target.reset();
        Event_::Reset();
    }
};

using PoolReuse = CoreTest;

// The pools hold the base types; each class's own reset must still run.
TEST_F(PoolReuse, ReusedDerivedObjectsCarryNothingOfTheirLastLife) {
    auto leaf = core::LogicObject::_Create<Leaf>("leaf", true);
    leaf->tag = "old";
    leaf->payload = std::make_shared<int>(7);
    leaf->callback = [] {};
    leaf->marks = {1, 2};
    leaf->uses = 3;
    leaf->Destroy();
    auto again = core::LogicObject::_Create<Leaf>("again", true);
    ASSERT_EQ(again, leaf);
    EXPECT_TRUE(again->tag.empty());
    EXPECT_EQ(again->payload, nullptr);
    EXPECT_FALSE(again->callback);
    EXPECT_TRUE(again->marks.empty());
    EXPECT_EQ(again->uses, 3);

    auto body = core::SceneObject::Create<core::SceneObject>("body", std::string("hero"));
    ASSERT_NE(body->gameObject(), nullptr);
    body->Destroy();
    auto bare = core::LogicObject::_Create<core::SceneObject>("bare", true);
    ASSERT_EQ(bare, body);
    EXPECT_TRUE(bare->assetName.empty());
    EXPECT_EQ(bare->gameObject(), nullptr);

    // Straight back into the subtype's pool, not through Event_::Back.
    auto& hits = core::Event_::SubtypePool<Hit>();
    hits.Clear();
    auto hit = core::Event_::Pop<Hit>();
    hit->target = std::make_shared<int>(1);
    hit->damage = 40;
    hit->param1 = 5;
    hit->name = "OnHit";
    hits.Back(hit);
    auto next = core::Event_::Pop<Hit>();
    ASSERT_EQ(next, hit);
    EXPECT_EQ(next->target, nullptr);
    EXPECT_FALSE(next->param1.has_value());
    EXPECT_TRUE(next->name.empty());
    EXPECT_EQ(next->damage, 40);
}

// The pool hands the same instance out again; a Ref taken in its first life stays empty.
TEST_F(PoolReuse, RefYieldsNothingOnceItsLifeIsOver) {
    auto leaf = core::LogicObject::_Create<Leaf>("first", true);
    const core::Ref<Leaf> ref(leaf);
    EXPECT_EQ(ref.get(), leaf);
    EXPECT_TRUE(ref.Is(leaf.get()));
    leaf->Destroy();
    EXPECT_EQ(ref.get(), nullptr);
    auto again = core::LogicObject::_Create<Leaf>("second", true);
    ASSERT_EQ(again, leaf);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref.Is(again.get()));
    const core::Ref<Leaf> now(again);
    EXPECT_FALSE(now == ref);
    EXPECT_EQ(now.get(), again);
    again->updating = true;  // a destroy inside its own step waits: pending is not live
    again->Destroy();
    EXPECT_EQ(now.get(), nullptr);
    EXPECT_TRUE(now.Is(again.get()));
    again->updating = false;

    // A self-pooling record is told apart by its version.
    auto w = Watch::Create();
    const core::Ref<Watch> watch(w);
    w->Destroy();
    ASSERT_EQ(Watch::Create(), w);
    EXPECT_EQ(watch.get(), nullptr);
}

}  // namespace
