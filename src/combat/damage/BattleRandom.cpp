/*
 * Draws random numbers from the first source present: the bound hook, then the battle module, then
 * a local generator seeded 0. The choice is made anew on each call.
 */
#include "combat/damage/BattleRandom.h"

#include "level/battle/Module_Battle.h"

namespace combat {

core::Hook<double()> BattleRandom::draw{"BattleRandom::draw"};

namespace {

core::PseudoRandom& Own() {
    static core::PseudoRandom random(0);
    return random;
}

}  // namespace

double BattleRandom::Range() {
    if (draw) return draw();
    if (auto battle = level::battle::Module_Battle::instance()) return battle->_Range();
    return Own().NextRange();
}

double BattleRandom::Range(double min, double max) {
    // One draw is stretched over the span: 2 to 6 with a draw of 0.5 gives 4.
    if (draw) return min + (max - min) * draw();
    if (auto battle = level::battle::Module_Battle::instance()) return battle->_Range(min, max);
    return Own().Range(min, max);
}

int32_t BattleRandom::Range(int32_t min, int32_t max) {
    // The cast drops the fraction, so max itself is not reached: 0 to 3 with a draw of 0.99 gives
    // 2.
    if (draw) return min + static_cast<int32_t>((max - min) * draw());
    if (auto battle = level::battle::Module_Battle::instance()) return battle->_Range(min, max);
    return Own().Range(min, max);
}

void BattleRandom::Reset() { Own().seed(0); }

}  // namespace combat
