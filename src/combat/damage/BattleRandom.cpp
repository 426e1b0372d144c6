#include "combat/damage/BattleRandom.h"

#include "level/battle/Module_Battle.h"

namespace combat {

namespace {

core::PseudoRandom& Own() {
    static core::PseudoRandom random(0);
    return random;
}

}  // namespace

double BattleRandom::Range() {
    if (core::PseudoRandom* g = generator()) return g->NextRange();
    if (auto battle = level::battle::Module_Battle::instance()) return battle->_Range();
    return Own().NextRange();
}

double BattleRandom::Range(double min, double max) {
    if (core::PseudoRandom* g = generator()) return g->Range(min, max);
    if (auto battle = level::battle::Module_Battle::instance()) return battle->_Range(min, max);
    return Own().Range(min, max);
}

int32_t BattleRandom::Range(int32_t min, int32_t max) {
    if (core::PseudoRandom* g = generator()) return g->Range(min, max);
    if (auto battle = level::battle::Module_Battle::instance()) return battle->_Range(min, max);
    return Own().Range(min, max);
}

void BattleRandom::Reset() {
    generator.Reset();
    Own().seed(0);
}

}  // namespace combat
