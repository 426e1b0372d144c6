#pragma once
// The headless PVE fight (tools/fights/PveFight.h) on the client's composition.
#include <string>

#include "../../combat/CombatData.h"
#include "tools/fights/PveFight.h"

namespace stagetest {

class PveFight : public tools::PveFight {
public:
    PveFight(const std::string& bundleDir, int32_t monsters, double health, double attack)
        : tools::PveFight(combattest::kComposition, bundleDir, monsters, health, attack) {}
};

}  // namespace stagetest
