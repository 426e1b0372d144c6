#include "combat/levels/BattleLevels.h"

#include "combat/levels/BattleAssets.h"
#include "combat/levels/DamageNumbers.h"
#include "combat/levels/Level_Battle.h"
#include "combat/levels/Level_PVP.h"
#include "combat/levels/Level_Sneak.h"
#include "combat/levels/Level_Test.h"
#include "core/Game.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"

namespace combat {

void RegisterBattleLevels() {
    core::Game::BindType<Level_Battle>("level_battle");
    core::Game::BindType<Level_Test>("level_test");
    core::Game::BindType<Level_PVP>("level_pvp");
    core::Game::BindType<Level_Sneak>("level_sneak");
    // Buff effects on the local player show their numbers.
    level::battle::BattleCreatures::tookDamage.Set([](core::Event_& e) { BattleDamageNumbers::OnDealCreatureBuff(e); });
    // "_npc_N" preload entries of every level.
    level::LevelHooks::npcSimplePreloadAssets.Set(
        [](int32_t npc, std::vector<std::string>& assets) { BattleAssets::BuildNpcSimplePreloadAssets(npc, assets); });
}

void ResetBattleLevels() {
    BattleDamageNumbers::Reset();
}

}  // namespace combat
