#include "combat/damage/BattleRandom.h"

namespace combat {

namespace {

core::PseudoRandom& Own() {
    static core::PseudoRandom random(0);
    return random;
}

}  // namespace

core::PseudoRandom& BattleRandom::Get() {
    if (core::PseudoRandom* bound = generator()) return *bound;
    return Own();
}

void BattleRandom::Reset() {
    generator.Reset();
    Own().seed(0);
}

}  // namespace combat
