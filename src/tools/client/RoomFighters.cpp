#include "tools/client/RoomFighters.h"

#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "core/Live.h"

namespace tools {

int HandFightersToAI(const std::vector<std::shared_ptr<combat::Creature>>& fighters) {
    auto ai = combat::Module_AI::instance();
    if (!ai) return -1;
    ai->SafeStartAI();
    int handed = 0;
    for (const auto& c : fighters) {
        if (!core::IsLive(c)) continue;
        ++handed;
        // The AI plays it, not the input word.
        c->useAI(true);
        ai->AddCreatureToCampDic(c);
        ai->AddPlayerAI(c);
        ai->ChangeLockEnermy(c, true);
        // Standing from the start, a fighter enters no idle state that would ask for its first decision.
        ai->AddCreatureToSelectAIList(c, 0);
    }
    return handed;
}

}  // namespace tools
