// The whole life of logic objects outside their frames: create N of them, destroy them all,
// and let one logic update drop them from the object manager. Each object's share must not
// grow with N. The anchor takes N blocks of a logic object's size as shared objects from an
// arena of its own, reset every round (no pool, no manager, no events, and no heap: the same
// addresses every round, so it does not swing with what the heap held before). The same loop on
// the heap is a second line.
// The listening form gives each object one listener on itself and one global listener, so
// that destroying it also takes its handlers out of the global list.
//
// The pooled form runs the same loop with the object and listener pools large enough to keep every object and
// listener of a round; allocations per object are printed beside the time.
// What grew with N was the heap, not work. Once the object pool's 256 were out, each round gave the heap thousands of
// object blocks (some 360 bytes), and at 16,000 its free chunks coalesced into large ones that the next round split
// again (cachegrind: malloc_consolidate and unlink_chunk came up only there). Objects now take fixed-size blocks from
// free lists of their own (core/BlockMemory.h), the block let go last handed out first, still warm, and so do listeners
// (before: a pool resource that handed out its lowest free block); those blocks no longer count as allocations here.
// Optimised build pinned to one core of a loaded machine, medians of 5: listening 0.44 and 0.54 us at 1,000 and 16,000,
// 1.23x (three runs: 1.22 to 1.30; before 0.50 and 0.93 us, 1.88x); pooled 1.13x, silent 1.07 to 1.12x (before 1.12x
// and 1.20x).
// Measured apart, the two sizes later swung from 0.7x to 3x between runs on a shared host, so the growth is now also
// measured in turns (BM_ChurnGrowth*). There the listening figure was 1.62x to 1.85x: at 16,000 each object's entry in
// the event manager's receiver index (a table of 768 KB by then) was a cache miss when its listeners came and again
// when they went, and its one name's list and the global listener's copied name were two heap blocks. A dispatcher
// now keeps the chain of listeners that target it in itself, a list keeps its first listener inside, and a listener's
// name is the key of its list. Both builds in the same minutes: 1.31x and 1.32x against 1.76x and 1.81x (0.51 us per
// object at 16,000, from 0.83 and 1.46); more runs 1.13x to 1.36x. No listener takes a heap block any more.
// Earlier steps: the receiver index is one open-addressing table with a receiver's listeners chained through
// themselves, and a dispatcher keeps its first two names in itself. A receiver's removal holds its records and takes
// each only while it is still the receiver's: letting go of a handler runs its callable's destructors, which may
// remove the receiver's next listener and add another receiver's that takes the same pooled record.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <memory_resource>
#include <vector>

#include "BenchRatio.h"
#include "CountAllocations.h"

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

void PerObject(benchmark::State& state, int count, long allocations) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_object"] =
        static_cast<double>(allocations) / (static_cast<double>(count) * static_cast<double>(state.iterations()));
}

template <int N>
void BM_ArenaLoop(benchmark::State& state) {
    // A shared object's block holds its control block and the allocator beside the object.
    std::vector<std::byte> storage(static_cast<std::size_t>(N) * (sizeof(SameSize) + 64) + 4096);
    std::vector<std::shared_ptr<SameSize>> objects;
    objects.reserve(N);
    const long before = benchalloc::allocations.load();
    for (auto _ : state) {
        std::pmr::monotonic_buffer_resource arena(storage.data(), storage.size(), std::pmr::null_memory_resource());
        const std::pmr::polymorphic_allocator<SameSize> alloc(&arena);
        for (int i = 0; i < N; ++i) objects.push_back(std::allocate_shared<SameSize>(alloc));
        benchmark::DoNotOptimize(objects.data());
        objects.clear();
    }
    PerObject(state, N, benchalloc::allocations.load() - before);
}

template <int N>
void BM_BareLoop(benchmark::State& state) {
    benchmark::DoNotOptimize(kHeapSettled);
    std::vector<std::shared_ptr<SameSize>> objects;
    objects.reserve(N);
    const long before = benchalloc::allocations.load();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) objects.push_back(std::make_shared<SameSize>());
        benchmark::DoNotOptimize(objects.data());
        objects.clear();
    }
    PerObject(state, N, benchalloc::allocations.load() - before);
}

// One round: n objects made (each with its two listeners when listening), all destroyed, and dropped by a logic update.
template <bool Listening>
void Round(std::vector<std::shared_ptr<Churn>>& objects, int n) {
    for (int i = 0; i < n; ++i) {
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

template <int N, bool Listening, bool Pooled = false>
void CreateDestroy(benchmark::State& state) {
    auto& objectPool = core::LogicObject::PoolOf(core::LogicClassOf<Churn>());
    auto& listenerPool = core::EventManager::listenerPool();
    const int32_t objectCap = objectPool.maxSize(), listenerCap = listenerPool.maxSize();
    if (Pooled) {
        objectPool.maxSize(N);
        listenerPool.maxSize(2 * N + 16);
    }
    std::vector<std::shared_ptr<Churn>> objects;
    objects.reserve(N);
    auto round = [&objects] { Round<Listening>(objects, N); };
    if (Pooled) round();  // fills the pools
    const long before = benchalloc::allocations.load();
    for (auto _ : state) round();
    const long allocations = benchalloc::allocations.load() - before;
    PerObject(state, N, allocations);
    objectPool.maxSize(objectCap);
    listenerPool.maxSize(listenerCap);
}

// The growth figure itself, with 1,000 and 16,000 live measured in turns within each iteration: sixteen rounds of
// 1,000, then one of 16,000, the same objects in all. Measured apart, the two figures meet the machine at different
// moments, and on a shared host their ratio swung from 0.7x to 3x between runs; in turns both see the same load.
template <bool Listening>
void ChurnGrowth(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::shared_ptr<Churn>> objects;
    objects.reserve(16000);
    Clock::duration small{}, large{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int r = 0; r < 16; ++r) Round<Listening>(objects, 1000);
        const auto middle = Clock::now();
        Round<Listening>(objects, 16000);
        small += middle - start;
        large += Clock::now() - middle;
    }
    const double objectsEach = 16000.0 * static_cast<double>(state.iterations());  // in either size's rounds
    state.counters["ns_at_1000"] = std::chrono::duration<double, std::nano>(small).count() / objectsEach;
    state.counters["ns_at_16000"] = std::chrono::duration<double, std::nano>(large).count() / objectsEach;
    // An object's cost at 16,000 live against its cost at 1,000 (goal: within 1.5x).
    state.counters["growth"] = std::chrono::duration<double>(large) / std::chrono::duration<double>(small);
}

void BM_ChurnGrowth(benchmark::State& state) { ChurnGrowth<false>(state); }
void BM_ChurnGrowthListening(benchmark::State& state) { ChurnGrowth<true>(state); }

template <int N>
void BM_CreateDestroy(benchmark::State& state) {
    CreateDestroy<N, false>(state);
}
template <int N>
void BM_CreateDestroyListening(benchmark::State& state) {
    CreateDestroy<N, true>(state);
}
template <int N>
void BM_CreateDestroyListeningPooled(benchmark::State& state) {
    CreateDestroy<N, true, true>(state);
}

BENCHMARK_TEMPLATE(BM_ArenaLoop, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BareLoop, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroy, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroyListening, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroyListeningPooled, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ArenaLoop, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BareLoop, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroy, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroyListening, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CreateDestroyListeningPooled, 16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChurnGrowth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChurnGrowthListening)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_RATIO_MAIN({"BM_BareLoop<1000>", "BM_ArenaLoop<1000>"}, {"BM_CreateDestroy<1000>", "BM_ArenaLoop<1000>"},
                 {"BM_CreateDestroyListening<1000>", "BM_ArenaLoop<1000>"},
                 {"BM_CreateDestroyListeningPooled<1000>", "BM_ArenaLoop<1000>"},
                 {"BM_BareLoop<16000>", "BM_ArenaLoop<16000>"}, {"BM_CreateDestroy<16000>", "BM_ArenaLoop<16000>"},
                 {"BM_CreateDestroyListening<16000>", "BM_ArenaLoop<16000>"},
                 {"BM_CreateDestroyListeningPooled<16000>", "BM_ArenaLoop<16000>"},
                 // An object's cost at 16,000 live against its cost at 1,000 (goal: within 1.5x).
                 {"BM_CreateDestroy<16000>", "BM_CreateDestroy<1000>", 16},
                 {"BM_CreateDestroyListening<16000>", "BM_CreateDestroyListening<1000>", 16},
                 {"BM_CreateDestroyListeningPooled<16000>", "BM_CreateDestroyListeningPooled<1000>", 16})
