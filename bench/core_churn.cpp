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
// pools large enough to keep every object and listener of a round. Measured in the sanitizer
// build (where work, slowed several times over, outweighs memory latency): the listening form's
// time per object is flat (22.2 and 23.4 us at 1,000 and 16,000; pooled 19.1 and 18.9 us), so no
// work grows with N; its allocations per object rise from 9.2 to 10.8 (the pools keep 256
// objects and 1,000 listeners), and 6 to 7 remain even pooled (listener names and the receiver
// index's entries). The rise of an optimised build is allocation and the cache misses of a
// working set 16 times larger, not remaining work.
// In the optimised build, giving the receiver index and the name entries storage that is kept (tried: the pooled form
// then allocates nothing per object) makes an object at 1,000 a quarter cheaper and one at 16,000 no cheaper; the
// pooled form's object at 16,000 still costs 3 to 4 times its cost at 1,000: each object's own blocks (name entry,
// list, listeners, index entry, some ten cache lines made and ten taken apart) are cold once 16,000 of them are live. A
// flat cost needs fewer and smaller blocks per listener, not less work.
// Profiled again in the optimised build (perf): at 16,000 the heap's bins took a fifth of the listening form's time
// (at 1,000 an eighth), the receiver index's hash lookups a tenth, and what grew was cold blocks, not work: the
// receiver index's node and vector per receiver and, per name of a dispatcher, a map node, its buckets and a shared
// list. Now the index is one open-addressing table with a receiver's listeners chained through themselves, a
// dispatcher keeps its first two names in itself, and listener blocks come from free lists of their own: the
// listening form allocates 2.0 and 2.9 blocks per object (from 9.0 and 10.9; the object, its one name's list, the
// global listener's name), the pooled form none. Optimised build pinned to one core of a loaded machine, medians of
// 3 in the same half hour: listening 0.50 and 0.86 us at 1,000 and 16,000, 1.72x (before 0.72 and 1.06-1.58 us,
// 2.13x); pooled 0.35 and 0.41 us, 1.19x (before 0.58 and 0.96-1.12 us, 1.67x). What remains of the listening
// form's rise is the objects' own blocks (some 340 bytes each) made and freed cold by the thousand once the object
// pool's 256 are out: the pooled form, which keeps them, is close to flat, and so is the silent form's 1.2x.
// A first try of this layout was taken back out when a composed PVE fight read a level freed earlier; that crash did
// not come back on the later tree, and the fault found since, which fits it, is in a receiver's removal: it worked through a list of its listeners taken before it let go of any
// handler, and letting go of a handler runs its callable's destructors, which may remove the receiver's next
// listener and add another receiver's that takes the same pooled record; the removal then took the other
// receiver's listener (or, with the receiver's own lists put back in the index, linked a record into two chains,
// so a later removal missed the rest of one). The removal now holds its records and takes each only while it is
// still the receiver's.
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
