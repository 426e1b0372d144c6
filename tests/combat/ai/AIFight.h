#pragma once
// The headless AI fight (tools/fights/AIFight.h) on the client's composition.
#include <string>

#include "../CombatData.h"
#include "tools/fights/AIFight.h"

namespace combattest {

class AIFight : public tools::AIFight {
public:
    explicit AIFight(const std::string& bundleDir, int32_t monsters = 2, bool withPet = true)
        : tools::AIFight(kComposition, bundleDir, monsters, withPet) {}
};

}  // namespace combattest
