// A PVE stage of 60 s of logic time (1,819 frames of 33 ms) with 30 creatures, headless: the level made current
// with the stage modules, the AI and the battle module; the player (the sample hero with a scripted word: runs,
// swings) and 29 AI-driven slimes placed by the script's create-monster behaviour through the level's router, with
// attack boxes that hit and a buff on every slime swing. The slimes are too tough to fall and hit too softly to
// kill, so the fight lasts the whole stage. Reports simulated seconds per wall second (target: at least 1000) and
// the heap allocations per logic frame once the fight is steady (target: 0).
//
// The same stage stepped as the client runs it, one `Engine::Tick` a frame (the core's host runs the logic frame
// inside it), beside the logic frame alone in the same run, from 10 to 1,000 creatures: the engine frame's cost
// over the logic frame's is what the engine's own walk adds (target: at most 2x at 30 creatures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "CountAllocations.h"
#include "../tests/stage/levels/PveFight.h"

namespace {

constexpr int32_t kMonsters = 29;
constexpr int32_t kFrames = 60000 / stagetest::PveFight::kFrameMs + 1;
constexpr int32_t kWarmFrames = 300;

std::string BundleDir() {
    const char* root = std::getenv("GAME_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/bundles/data";
}

// Each iteration plays one fresh stage from its first frame to 60 s; the wall time covers every frame, the
// allocations those after the first 300 (the states, pools and AI lists visited once).
void BM_PveStageSixtySecondsThirtyCreatures(benchmark::State& state) {
    long allocations = 0;
    double wall = 0;
    int32_t standing = 0, heroAlive = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<stagetest::PveFight>(BundleDir(), kMonsters, 1e9, 1);
        if (!stage->ready) {
            state.SkipWithError("the stage did not start (no data bundle? set GAME_SOURCE_DIR)");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (stage->frame < kWarmFrames) stage->Step();
        const long before = benchalloc::allocations.load();
        while (stage->frame < kFrames) stage->Step();
        allocations += benchalloc::allocations.load() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        standing += stage->standing();
        heroAlive += stage->hero->isDead ? 0 : 1;
        stage.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = 60.0 * runs / wall;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (runs * (kFrames - kWarmFrames));
    state.counters["monsters_standing"] = standing / runs;
    state.counters["hero_alive"] = heroAlive / runs;
}
BENCHMARK(BM_PveStageSixtySecondsThirtyCreatures)->Unit(benchmark::kMillisecond)->Iterations(3);

// Microseconds per frame of `frames` steady frames (after the warm ones) of a fresh stage of `creatures`.
template <class Step>
double MicrosPerFrame(int32_t creatures, int32_t frames, Step step) {
    auto stage = std::make_unique<stagetest::PveFight>(BundleDir(), creatures - 1, 1e9, 1);
    if (!stage->ready) return -1;
    for (int32_t i = 0; i < 100; ++i) step(*stage);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < frames; ++i) step(*stage);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
}

// The logic frame and the engine frame side by side, each on a fresh stage, best of the iterations.
void BM_PveStageLogicAndEngineFrame(benchmark::State& state) {
    const auto creatures = static_cast<int32_t>(state.range(0));
    const int32_t frames = creatures >= 300 ? 60 : 300;
    double logic = 1e30, engineFrame = 1e30;
    for (auto _ : state) {
        const double l = MicrosPerFrame(creatures, frames, [](stagetest::PveFight& s) { s.Step(); });
        const double e = MicrosPerFrame(creatures, frames, [](stagetest::PveFight& s) {
            s.arena.eng->Tick(stagetest::PveFight::kFrameMs / 1000.0f);
            ++s.frame;
        });
        if (l < 0 || e < 0) {
            state.SkipWithError("the stage did not start (no data bundle? set GAME_SOURCE_DIR)");
            return;
        }
        logic = std::min(logic, l);
        engineFrame = std::min(engineFrame, e);
    }
    state.counters["logic_us_per_frame"] = logic;
    state.counters["engine_us_per_frame"] = engineFrame;
    state.counters["engine_over_logic"] = engineFrame / logic;
}
BENCHMARK(BM_PveStageLogicAndEngineFrame)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
