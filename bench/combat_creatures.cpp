// Steps 30 fighters of the sample move sets through 60 s of logic time (1,819 frames of 33 ms) with scripted
// input words: runs toward and away from the others, attack strings, skills and held keys, so the creatures
// cross bodies, turn, queue keys, enter and loop states. Reports simulated seconds per wall second and the heap
// allocations per logic frame once warm (target: 0). The same fighters through engine frames, views on and off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CountAllocations.h"
#include "../tests/combat/CombatData.h"
#include "../tests/combat/ai/AIFight.h"
#include "combat/view/CreatureBehaviour.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"

namespace {

constexpr int32_t kCreatures = 30;
constexpr int32_t kFrameMs = 33;
constexpr int32_t kFrames = 60000 / kFrameMs + 1;

int32_t g_frame = 0;

// The scripted word of a slot in a frame: a 150-frame cycle shifted per slot.
int32_t Script(int32_t slot, int32_t frame) {
    constexpr uint32_t left = 1u << 30, right = 1u << 31;
    const int32_t phase = (frame + slot * 17) % 150;
    const uint32_t toward = slot % 2 ? left : right, away = slot % 2 ? right : left;
    uint32_t w = 0;
    if (phase < 40) w = toward;
    else if (phase < 70) w = phase % 5 == 0 ? 1u : 0u;
    else if (phase < 75) w = away;
    else if (phase < 90) w = phase % 4 == 0 ? 1u | 2u << 4 : 0u;
    else if (phase == 95) w = 3;
    else if (phase < 120) w = phase % 2 ? toward : 0u;
    else if (phase % 7 == 0) w = 1u | 1u << 24 | 1u << 28;
    return static_cast<int32_t>(w);
}

std::string BundleDir() {
    const char* root = std::getenv("GAME_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/bundles/data";
}

// The sample move sets without their attack boxes: the fighters move and swing for the whole 60 s and nobody is hit
// (the AI fight below and the PVE benchmark measure hits).
std::map<std::string, std::string> BoxlessMoveSets() {
    std::ifstream in(BundleDir() + "/config_statemachineinfos.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string moves = text.str();
    const std::string open = "<sections>", close = "</sections>";
    for (auto at = moves.find(open); at != std::string::npos; at = moves.find(open, at)) {
        const auto end = moves.find(close, at);
        if (end == std::string::npos) break;
        moves.erase(at, end + close.size() - at);
    }
    return {{"config_statemachineinfos", moves}};
}

// The fighters spread over the arena with their team indexes, driven by the script; `views` false switches their
// creature views off.
std::vector<std::shared_ptr<combat::Creature>> MakeFighters(combattest::Arena& arena, bool views) {
    std::vector<std::shared_ptr<combat::Creature>> fighters;
    for (int32_t i = 0; i < kCreatures; ++i) {
        auto c = arena.Fighter(1, (i % 10) * 1.5 - 7, i % 2 == 0);
        c->teamIndex = i;
        if (auto v = view::CreatureBehaviour::Of(*c); v && !views) v->SetEnabled(false);
        fighters.push_back(c);
    }
    combat::Creature::battleInput.Set([](int32_t slot) { return Script(slot, g_frame); });
    return fighters;
}

struct Measured {
    double wall = 0;
    long allocations = 0;
    double runs = 0;
};

// Warms with 300 frames (every state and pool visited once), then times kFrames frames per iteration and counts
// their heap allocations.
template <class Step>
Measured RunFrames(benchmark::State& state, Step step) {
    for (g_frame = 0; g_frame < 300; ++g_frame) step();
    Measured m;
    for (auto _ : state) {
        const long before = benchalloc::allocations.load();
        const auto start = std::chrono::steady_clock::now();
        for (int32_t f = 0; f < kFrames; ++f, ++g_frame) step();
        m.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.allocations += benchalloc::allocations.load() - before;
    }
    m.runs = static_cast<double>(state.iterations());
    return m;
}

void BM_CreaturesSixtySeconds(benchmark::State& state) {
    core::Platform::log.Set([](core::LogSeverity, const std::string&) {});
    combattest::Arena arena(BundleDir(), BoxlessMoveSets());
    if (!arena.loaded) {
        state.SkipWithError("no data bundle (set GAME_SOURCE_DIR)");
        return;
    }
    auto fighters = MakeFighters(arena, true);
    const Measured m = RunFrames(state, [] { core::ObjectManager::LogicUpdate(kFrameMs); });
    state.counters["sim_s_per_wall_s"] = 60.0 * m.runs / m.wall;
    state.counters["allocs_per_frame"] = static_cast<double>(m.allocations) / (m.runs * kFrames);
    fighters.clear();
}
BENCHMARK(BM_CreaturesSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 30 fighters stepped through engine frames of 33 ms (each runs one logic frame), with their creature
// views on (argument 1: smoothing, hit shake, boxes) or switched off (0). The difference of the two is the views'
// cost; allocations per frame once warm are reported for both (target: 0).
void BM_CreaturesThroughEngineFrames(benchmark::State& state) {
    const bool views = state.range(0) != 0;
    core::Platform::log.Set([](core::LogSeverity, const std::string&) {});
    combattest::Arena arena(BundleDir(), BoxlessMoveSets());
    if (!arena.loaded) {
        state.SkipWithError("no data bundle (set GAME_SOURCE_DIR)");
        return;
    }
    auto fighters = MakeFighters(arena, views);
    constexpr float kFrameSeconds = kFrameMs * 0.001f;
    const Measured m = RunFrames(state, [&arena] { arena.eng->Tick(kFrameSeconds); });
    state.counters["views"] = views ? 1 : 0;
    state.counters["sim_s_per_wall_s"] = 60.0 * m.runs / m.wall;
    state.counters["us_per_frame"] = m.wall * 1e6 / (m.runs * kFrames);
    state.counters["allocs_per_frame"] = static_cast<double>(m.allocations) / (m.runs * kFrames);
    fighters.clear();
}
BENCHMARK(BM_CreaturesThroughEngineFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The scripted hero against AI-driven monsters, from the first frame until one side is dead: AI
// decisions, hits, buffs and deaths. Reports the frames the fight took and simulated seconds per wall second.
void BM_AIFightUntilOneSideIsDead(benchmark::State& state) {
    core::Platform::log.Set([](core::LogSeverity, const std::string&) {});
    int32_t frames = 0;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fight = std::make_unique<combattest::AIFight>(BundleDir(), 6);
        if (!fight->ready) {
            state.SkipWithError("no data bundle (set GAME_SOURCE_DIR)");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (!fight->over() && fight->frame < 20000) benchmark::DoNotOptimize(fight->Step());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += fight->frame;
        state.PauseTiming();
        fight.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / runs;
    state.counters["sim_s_per_wall_s"] = frames * 0.033 / wall;
}
BENCHMARK(BM_AIFightUntilOneSideIsDead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
