// Steps 10,000 live logic objects through the root update and the logic update, and reports
// the time per object per frame and the heap allocations per frame (expected 0 once warm).
#include <benchmark/benchmark.h>

#include <vector>

#include "CountAllocations.h"
#include "core/LogicObject.h"
#include "core/ObjectManager.h"

namespace {

struct Mover : core::LogicObject {
    double x = 0;
    float rootTime = 0;
    int frames = 0;
    void OnUpdate(int32_t diff) override { x += diff * 0.001; }
    void OnRootUpdate(float diff) override { rootTime += diff; }
    void OnEnter(core::Event_&) { ++frames; }
};

void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool listening = state.range(1) != 0;  // each object hears its own "OnEnterFrame"
    std::vector<std::shared_ptr<Mover>> objects;
    objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto m = core::LogicObject::_Create<Mover>("mover", true);
        m->enableUpdate = true;
        if (listening) m->AddEventListener("OnEnterFrame", m.get(), &Mover::OnEnter);
        objects.push_back(m);
    }
    for (int i = 0; i < 3; ++i) core::ObjectManager::FrameStep(0.033f, 0.033f);  // warm up

    const long before = benchalloc::allocations.load();
    for (auto _ : state) {
        core::ObjectManager::RootUpdate(0.033f);
        core::ObjectManager::LogicUpdate(33);
    }
    const long allocations = benchalloc::allocations.load() - before;
    state.counters["ns_per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    for (auto& o : objects) o->Destroy();
    core::ObjectManager::LogicUpdate(0);
}
BENCHMARK(BM_FrameLoop)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
