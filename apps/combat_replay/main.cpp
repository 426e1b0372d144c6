// Replays a recorded input stream of two fighters through the combat simulation and prints one digest
// of every creature's logic state (position, facing, health, rage, state, frame) per logic frame; then runs
// the headless AI fight (a scripted hero against AI monsters: their choices, hits, buffs and deaths) and
// prints a digest of every frame of it, prefixed "ai"; then plays the headless PVE fight (a PVE level whose
// router places AI slimes around the scripted hero) for 30 s and prints its digests, prefixed "pve". Builds with different compilers and optimisation
// levels must print the same lines: CI compares them. It composes and links the fight's logic alone (game_logic,
// game::RegisterLogic): no presentation, no feature and no window code is in it.
//
//   combat_replay <data bundle folder> <input stream>    (defaults: data/bundles/data, data/samples/replay/duel.inputs)
//   combat_replay --diff <states A> <states B>           where two streams of fight state lines first differ
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "game/LogicComposition.h"
#include "tools/BattleDigest.h"
#include "tools/fights/AIFight.h"
#include "tools/fights/Arena.h"
#include "tools/fights/PveFight.h"

namespace {

constexpr tools::Composition kComposition{&game::RegisterLogic, &game::ResetLogic};

struct Frame {
    int32_t diff = 33;
    int32_t words[2] = {0, 0};
};

std::vector<Frame> ReadStream(const std::string& path) {
    std::vector<Frame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Frame f;
        uint32_t a = 0, b = 0;
        s >> f.diff >> std::hex >> a >> b;
        if (!s || f.diff < 0 || f.diff > 1000) {
            std::fprintf(stderr, "combat_replay: bad line \"%s\"\n", line.c_str());
            continue;
        }
        f.words[0] = static_cast<int32_t>(a);
        f.words[1] = static_cast<int32_t>(b);
        frames.push_back(f);
    }
    return frames;
}

// The AI fight until one side is dead and a few frames more (the dying side reaches its die state). It must
// show hits on both sides, a buff and a death, or the digests would not cover them.
int RunAIFight(const std::string& bundle) {
    constexpr int32_t kMaxFrames = 3000;
    tools::AIFight fight(kComposition, bundle);
    if (!fight.ready) {
        std::fprintf(stderr, "combat_replay: could not set up the AI fight\n");
        return 2;
    }
    int32_t heroHealth = fight.hero->health();
    std::vector<int32_t> slimeHealth;
    for (const auto& m : fight.slimes) slimeHealth.push_back(m->health());
    int32_t heroHits = 0, slimeHits = 0, buffFrames = 0;
    const auto step = [&] {
        const int32_t frame = fight.frame;
        const uint64_t digest = fight.Step();
        std::printf("ai %d %016" PRIx64 "\n", frame, digest);
        heroHits += fight.hero->health() < heroHealth;
        heroHealth = fight.hero->health();
        for (std::size_t i = 0; i < fight.slimes.size(); ++i) {
            slimeHits += fight.slimes[i]->health() < slimeHealth[i];
            slimeHealth[i] = fight.slimes[i]->health();
            buffFrames += !fight.slimes[i]->GetBuffList().empty();
        }
    };
    while (!fight.over() && fight.frame < kMaxFrames) step();
    for (int32_t i = 0; i < 10; ++i) step();
    std::fprintf(
        stderr,
        "combat_replay: AI fight of %d frames: %d hits taken by the hero, %d by the monsters, %d buff frames, %s\n",
        fight.frame, heroHits, slimeHits, buffFrames,
        fight.heroDead()       ? "the hero died"
        : fight.monstersDead() ? "the monsters died"
                               : "nobody died");
    if (heroHits == 0 || slimeHits == 0 || buffFrames == 0 || !fight.over()) {
        std::fprintf(stderr, "combat_replay: the AI fight did not cover hits, buffs and a death\n");
        return 1;
    }
    return 0;
}

// The PVE fight for 30 s of logic time: placed through the level, the slimes must be hit and some must fall.
int RunPveFight(const std::string& bundle) {
    constexpr int32_t kFrames = 30000 / tools::PveFight::kFrameMs;
    tools::PveFight fight(kComposition, bundle, 8, 1500, 40);
    if (!fight.ready) {
        std::fprintf(stderr, "combat_replay: could not set up the PVE fight\n");
        return 2;
    }
    const int32_t heroHealth = fight.hero->health();
    while (fight.frame < kFrames) {
        const int32_t frame = fight.frame;
        fight.Step();
        std::printf("pve %d %016" PRIx64 "\n", frame, fight.Digest());
    }
    const int32_t fallen = fight.placed() - fight.standing();
    std::fprintf(stderr,
                 "combat_replay: PVE fight of %d frames: %d of %d slimes fell, the hero has %d of %d health%s\n",
                 fight.frame, fallen, fight.placed(), fight.hero->health(), heroHealth,
                 fight.hero->isDead ? " (dead)" : "");
    if (fallen == 0 || fight.hero->health() == heroHealth) {
        std::fprintf(stderr, "combat_replay: the PVE fight did not cover hits on both sides and a death\n");
        return 1;
    }
    return 0;
}

int64_t Bits(double d) {
    int64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

std::vector<std::string> ReadLines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--diff") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: combat_replay --diff <states A> <states B>\n");
            return 2;
        }
        const std::string difference = tools::BattleDigest::FirstDifference(ReadLines(argv[2]), ReadLines(argv[3]));
        std::printf("%s\n", difference.empty() ? "the streams are identical" : difference.c_str());
        return difference.empty() ? 0 : 1;
    }
    const std::string bundle = argc > 1 ? argv[1] : "data/bundles/data";
    const std::string stream = argc > 2 ? argv[2] : "data/samples/replay/duel.inputs";
    core::Platform::log.Set([](core::LogSeverity, const std::string&) {});
    const auto frames = ReadStream(stream);
    if (frames.empty()) {
        std::fprintf(stderr, "combat_replay: no frames in %s\n", stream.c_str());
        return 2;
    }
    int rc = 0;
    {
        tools::Arena arena(kComposition, bundle);
        if (!arena.loaded) {
            std::fprintf(stderr, "combat_replay: could not load %s\n", bundle.c_str());
            return 2;
        }
        auto a = arena.Fighter(1, -3, true);
        auto b = arena.Fighter(1, 3, false);
        if (!a || !b) {
            std::fprintf(stderr, "combat_replay: could not create the fighters\n");
            return 2;
        }
        a->teamIndex = 0;
        b->teamIndex = 1;
        b->direction(core::CreatureDirection::BACK);
        int32_t current[2] = {0, 0};
        combat::Creature::battleInput.Set(
            [&current](int32_t slot) { return slot >= 0 && slot < 2 ? current[slot] : 0; });
        std::vector<int64_t> state;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            current[0] = frames[i].words[0];
            current[1] = frames[i].words[1];
            core::ObjectManager::LogicUpdate(frames[i].diff);
            state.clear();
            combat::Creature::AppendLogicState(state);
            for (const auto& c : {a, b}) {
                state.push_back(Bits(c->rage()));
                state.push_back(c->stateMachine() ? c->stateMachine()->GetLong(action::StateMachineParam::key) : 0);
                state.push_back(Bits(c->motionOrigin.x()));
            }
            std::printf("%zu %016" PRIx64 "\n", i, tools::Digest(state));
        }
        if (std::fflush(stdout) != 0) rc = 1;
        for (const auto& c : {a, b})
            std::fprintf(stderr, "combat_replay: fighter %d ends at x %.4f in %s after %zu frames\n", c->teamIndex,
                         c->x(), c->currentState() ? c->currentState()->name.c_str() : "none", frames.size());
    }
    if (const int fought = RunAIFight(bundle); fought != 0) return fought;
    if (const int fought = RunPveFight(bundle); fought != 0) return fought;
    if (std::fflush(stdout) != 0) rc = 1;
    return rc;
}
