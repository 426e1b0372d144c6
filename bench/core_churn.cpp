// The whole life of logic objects outside their frames: create N of them, destroy them all,
// and let one logic update drop them from the object manager. Each object's share must not
// grow with N. The anchor takes N blocks of a logic object's size as shared objects from an
// arena of its own, reset every round (no pool, no manager, no events, and no heap: the same
// addresses every round, so it does not swing with what the heap held before). The same loop on
// the heap is a second line.
// The listening form gives each object one listener on itself and one global listener, so
// that destroying it also takes its handlers out of the global list.
//
// Where the listening form's rise from 1,000 to 16,000 objects goes: allocations per object are
// printed beside the time, and the pooled forms run the same loop with the object and listener
// pools large enough to keep every object and listener of a round. No work grows with N (the
// sanitizer build, where work outweighs memory latency, gave a flat time per object); the rise is
// allocation and the cache misses of a working set 16 times larger.
// The receiver index was a hash map of one vector per receiver, and each name of a dispatcher a map
// node with a shared list: five blocks a listening object made and took apart, cold once 16,000 were
// live, with the heap's bins the largest share of the time (a fifth at 16,000). The index is now one
// open-addressing table with the receiver's listeners chained through themselves, a dispatcher keeps
// its first two names in itself, and listener blocks come from free lists of their own: the pooled
// form allocates nothing per object, the listening form 2.0 blocks per object at 1,000 (was 9.0)
// and 2.9 at 16,000 (was 10.9): the object, the list of its one name, the global listener's name.
// Measured in the optimised build pinned to one core on a loaded machine (medians of 3, the tree before run in the
// same minutes, twice each): listening 0.44-0.45 us at 1,000 and 0.74-0.76 us at 16,000, 1.6-1.7x (before 0.73 and
// 1.28-1.79 us, 1.7-2.4x; 1.99x on a quiet machine); pooled 0.30-0.31 and 0.34-0.35 us, 1.1-1.2x (before 0.59 and
// 1.06-1.28 us, 1.8-2.2x). What remains of the rise is the objects' own blocks (some 340 bytes each, and the list
// of their one name) made and freed cold by the thousand: the pooled form, which keeps them, is flat.
#include <benchmark/benchmark.h>
#include <malloc.h>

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
    auto round = [&objects] {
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
    };
    if (Pooled) round();  // fills the pools
    const long before = benchalloc::allocations.load();
    for (auto _ : state) round();
    const long allocations = benchalloc::allocations.load() - before;
    PerObject(state, N, allocations);
    objectPool.maxSize(objectCap);
    listenerPool.maxSize(listenerCap);
}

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
