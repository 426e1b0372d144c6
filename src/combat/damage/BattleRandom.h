#pragma once
// The battle's seeded generator as the fight draws from it: every draw that changes the fight
// (crits, buff chances, attack buffs) comes from here, in the order the logic makes them, so
// every client of a lock-step battle computes the same fight.
#include <cstdint>

#include "core/Hook.h"
#include "core/PseudoRandom.h"

namespace combat {

class BattleRandom {
public:
    // A stand-in for the battle module's draws in [0, 1) (tests, tools). Unbound, draws come from
    // the battle module's room-seeded generator, or without a battle module from the combat
    // layer's own generator, seeded 0 by the layer's reset.
    static core::Hook<double()> draw;

    // A double in [0, 1).
    static double Range();
    static double Range(double min, double max);
    static int32_t Range(int32_t min, int32_t max);
    // Unbinds the hook and reseeds the own generator.
    static void Reset();
};

}  // namespace combat
