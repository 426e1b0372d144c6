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

}  // namespace

#include "core/TimeWatcher.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "util/Format.h"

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
