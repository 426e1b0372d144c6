/*
 * Connects the battle levels to the rest of the game at start-up: it binds the level classes to
 * the names they are created by, then sets handlers on hooks owned by the level and settings code.
 * Those hooks let the other modules reach combat code without including it.
 */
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
#include "level/battle/Module_Battle.h"
#include "combat/creature/Creature.h"
#include "core/Live.h"
#include "settings/Window_Settings.h"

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
    // The settings window's combo page lists the local player's weapon.
    settings::Window_Settings::Services::playerWeapon.Set([]() -> std::optional<int32_t> {
        // The battle and its current creature are looked up on every call, so the answer follows a
        // change of battle or player. No battle, a creature of another type or one that is not
        // live gives no weapon.
        auto battle = level::battle::Module_Battle::instance();
        auto player = battle ? std::dynamic_pointer_cast<Creature>(battle->current()) : nullptr;
        if (!player || !core::IsLive(player)) return std::nullopt;
        return player->weaponItemID();
    });
}

// The pooled damage numbers are the only state cleared here.
void ResetBattleLevels() { BattleDamageNumbers::Reset(); }

}  // namespace combat
