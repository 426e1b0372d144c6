#include "game/StandIns.h"

#include "combat/action/CombatConfig.h"
#include "combat/creature/Creature.h"
#include "features/player/Module_Player.h"
#include "level/battle/BattleServices.h"

namespace game {

// Gives 0 while there is no player module. The module is looked up on each call, so binding this
// function early is fine.
uint64_t PlayerId() {
    auto player = player::Module_Player::instance();
    return player ? player->id_() : 0;
}

void RegisterStandIns() {
    using namespace level::battle;
    const auto standIn = [](const core::LogicObject& o) { return dynamic_cast<const BattleCreatureStandIn*>(&o); };
    // Real creatures answer for themselves; the stand-in for the rest.
    using combat::Creature;
    // The cast helper is captured by copy because the stored handler outlives this function's
    // locals.
    BattleCreatures::teamIndex.Set([standIn](const core::LogicObject& o) {
        return standIn(o) ? standIn(o)->teamIndex : Creature::BattleTeamIndex(o);
    });
    BattleCreatures::bulletCount.Set([standIn](const core::LogicObject& o) {
        return standIn(o) ? standIn(o)->bulletCount : Creature::BattleBulletCount(o);
    });
    BattleCreatures::alive.Set(
        [standIn](const core::LogicObject& o) { return standIn(o) ? standIn(o)->alive : Creature::BattleAlive(o); });
    RoomServices::roleId.Set(&PlayerId);
    RoomServices::defaultTimeLimit.Set([] { return action::CombatConfig::sdefaultTimeLimit(); });
}

void ResetStandIns() {}

}  // namespace game
