#include "level/battle/BattleRegistration.h"

#include "core/Game.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"

namespace level::battle {


void RegisterBattle() {
    core::Game::RegisterModule<Module_Battle>("module_battle");
    core::Game::RegisterModule<Module_Match>("module_match");
    core::Game::RegisterModule<Module_PVP>("module_pvp");
    core::Game::RegisterModule<Module_Team>("module_team");
    // The level being loaded is the next level while its "OnSceneLoadStart" goes out.
    BattleLevel::loadingIsPvP.Set([] { return Level::next && Level::next->isPvP(); });
    BattleLevel::loadingIsBattle.Set([] { return Level::next && Level::next->isBattle(); });
    BattleLevel::currentLevelId.Set([] { return Level::currentLevel(); });
}

void ResetBattle() {
}

}  // namespace level::battle
