// The whole life of logic objects outside their frames: create N of them, destroy them all,
// and let one logic update drop them from the object manager. Each object's share must not
// grow with N. The anchor is a bare loop that allocates and frees N blocks of a logic
// object's size with no object model at all (no pool, no manager, no events).
// The listening form gives each object one listener on itself and one global listener, so
// that destroying it also takes its handlers out of the global list.
//
// The heap keeps what it is given back (no trimming, no separate maps for large blocks): otherwise the anchor's
// cost swings with what the heap held before it ran, several times over between runs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"

#include "core/EventManager.h"
#include "core/LogicObject.h"
#include "core/ObjectManager.h"

namespace {

const bool kHeapSettled = [] {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    return true;
}();

struct Churn : core::LogicObject {
    int heard = 0;
    void On() { ++heard; }
};

struct SameSize {
    alignas(Churn) unsigned char bytes[sizeof(Churn)];
};

void PerObject(benchmark::State& state, int count) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <int N>
void BM_BareLoop(benchmark::State& state) {
    benchmark::DoNotOptimize(kHeapSettled);
    std::vector<std::shared_ptr<SameSize>> objects;
    objects.reserve(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) objects.push_back(std::make_shared<SameSize>());
        benchmark::DoNotOptimize(objects.data());
        objects.clear();
    }
    PerObject(state, N);
}

template <int N, bool Listening>
void CreateDestroy(benchmark::State& state) {
    std::vector<std::shared_ptr<Churn>> objects;
    objects.reserve(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            auto o = core::LogicObject::_Create<Churn>("churn", true);
            if (Listening) {
                o->AddEventListener("OnEnterFrame", o.get(), &Churn::On);
                core::EventManager::AddEventListener("OnCreatureTakeDamage", o.get(), &Churn::On);
            }
            objects.push_back(std::move(o));
        }
        for (auto& o : objects) o->Destroy();
        core::ObjectManager::LogicUpdate(0);
        objects.clear();
    }
    PerObject(state, N);
}

template <int N>
void BM_CreateDestroy(benchmark::State& state) {
    CreateDestroy<N, false>(state);
}
template <int N>
void BM_CreateDestroyListening(benchmark::State& state) {
    CreateDestroy<N, true>(state);
}

BENCHMARK_TEMPLATE(BM_BareLoop, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroy, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroyListening, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BareLoop, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroy, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroyListening, 16000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_RATIO_MAIN({"BM_CreateDestroy<1000>", "BM_BareLoop<1000>"},
                 {"BM_CreateDestroyListening<1000>", "BM_BareLoop<1000>"},
                 {"BM_CreateDestroy<16000>", "BM_BareLoop<16000>"},
                 {"BM_CreateDestroyListening<16000>", "BM_BareLoop<16000>"})
