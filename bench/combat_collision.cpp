// Runs the collision pass over a battle-like field of 30, 300 and 3,000 colliders: each
// creature carries a hit box (layer 3), a body box (layer 4) and an attack box (a trigger
// aimed at layer 3, ignoring its own creature) that swings onto the facing enemy's hit box one
// frame in four, restored per pass through its recorded state as attack boxes are. Reports
// the time per pass, per trigger-collider pair visited, the begin and end events per pass and
// the heap allocations per pass (expected 0 once warm). The anchor is a bare loop over a flag
// array with the same number of pair visits, the floor of a pass without a broad phase.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "CountAllocations.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/collision/ShapeColliders.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

int g_frame = 0;
long g_events = 0;

using core::Vector2_;
using core::Vector3_;

class Swing : public combat::BoxSphereCollider {
    ENGINE_COMPONENT(Swing)
public:
    Swing() = default;
    Swing(const Swing&) = default;
    int phase = 0;
    double facing = 1;

    bool UpdateSnapshot(int32_t idx) override {
        if (idx > 0) return false;
        const bool down = (g_frame + phase) % 4 == 0;
        offset(Vector2_(facing * 0.8, down ? 1.0 : 5.0));
        return true;
    }

protected:
    void OnCollisionBegin(combat::Collider_&) override { ++g_events; }
    void OnCollisionEnd(combat::Collider_&) override { ++g_events; }
};

class Hit : public combat::Box2DCollider {
    ENGINE_COMPONENT(Hit)
public:
    Hit() = default;
    Hit(const Hit&) = default;

protected:
    void OnCollisionBegin(combat::Collider_&) override { ++g_events; }
    void OnCollisionEnd(combat::Collider_&) override { ++g_events; }
};

template <class T>
std::shared_ptr<T> Part(const std::shared_ptr<engine::GameObject>& creature, const char* name, const Vector3_& at) {
    auto c = engine::GameObject::CreateChild(creature, name)->AddComponent<T>();
    c->position(at);
    return c;
}

// Pairs of facing enemies one unit apart, the pairs three units apart along the level.
void BuildField(int colliders) {
    const int creatures = colliders / 3;
    for (int k = 0; k < creatures; ++k) {
        const bool right = k % 2 == 0;
        const Vector3_ at((k / 2) * 3.0 + (right ? 0.0 : 1.0), 0, 0);
        auto creature = engine::GameObject::Create("creature");
        auto hit = Part<Hit>(creature, "hit", at);
        hit->layer(3);
        hit->offset(Vector2_(0, 1));
        hit->size(Vector2_(1, 2));
        auto body = Part<combat::Box2DCollider>(creature, "body", at);
        body->layer(4);
        body->offset(Vector2_(0, 0.9));
        body->size(Vector2_(0.8, 1.8));
        auto attack = Part<Swing>(creature, "attack", at);
        attack->isTrigger(true);
        attack->enableSnapshot(true);
        attack->AddLayerToTarget(3);
        attack->boxSize(Vector2_(1.2, 1.0));
        attack->facing = right ? 1.0 : -1.0;
        attack->phase = k;
    }
}

void RunPass(benchmark::State& state, int colliders) {
    engine::Engine engine;
    auto world = combat::PhysicsManager::CreateInScene();
    BuildField(colliders);
    for (int i = 0; i < 8; ++i, ++g_frame) combat::PhysicsManager::Update(33);  // warm up

    const long events = g_events;
    for (auto _ : state) {
        ++g_frame;
        combat::PhysicsManager::Update(33);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["events_per_pass"] = static_cast<double>(g_events - events) / passes;
    // Allocations of passes alone, away from the timing loop's own bookkeeping.
    const long quiet = benchalloc::allocations.load();
    for (int k = 0; k < 64; ++k, ++g_frame) combat::PhysicsManager::Update(33);
    state.counters["allocs_per_pass"] = static_cast<double>(benchalloc::allocations.load() - quiet) / 64.0;
    const double pairs = static_cast<double>(colliders / 3) * world->count();
    state.counters["pairs_per_pass"] = pairs;
    state.counters["ns_per_pair"] =
        benchmark::Counter(passes * pairs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Pass30(benchmark::State& state) { RunPass(state, 30); }
void BM_Pass300(benchmark::State& state) { RunPass(state, 300); }
void BM_Pass3000(benchmark::State& state) { RunPass(state, 3000); }
BENCHMARK(BM_Pass30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass3000)->Unit(benchmark::kMicrosecond);

// The same pair visits for 3,000 colliders as a bare loop: one flag byte read per visit.
void BM_ScanFloor3000(benchmark::State& state) {
    const int colliders = 3000;
    std::vector<unsigned char> flags(colliders);
    for (int k = 0; k < colliders; ++k)
        flags[static_cast<std::size_t>(k)] = static_cast<unsigned char>(k % 3 == 2 ? 4 : 3);
    for (auto _ : state) {
        long seen = 0;
        for (int t = 0; t < colliders / 3; ++t) {
            for (unsigned char f : flags) seen += (f & 4) == 0;
            benchmark::DoNotOptimize(seen);
        }
    }
}
BENCHMARK(BM_ScanFloor3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_RATIO_MAIN({"BM_Pass300", "BM_Pass30"}, {"BM_Pass3000", "BM_Pass300"}, {"BM_Pass3000", "BM_ScanFloor3000"})
