#include "level/battle/BattleRegistration.h"

#include "boot/GeneralConfigInfo.h"
#include "core/Game.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "settings/Window_Settings.h"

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
    // A room's fight runs the frames the room sends: no client may stop for itself.
    core::Game::lockstepFight.Set([] {
        auto battle = Module_Battle::instance();
        return battle && battle->roomRunning();
    });
    using Services = settings::Window_Settings::Services;
    Services::pvpLevel.Set([] { return Level::current && Level::current->isPvP(); });
    Services::trainingLevel.Set(
        [] { return Level::current && Level::currentLevel() == boot::GeneralConfigInfo::sTrainLevel(); });
}

void ResetBattle() {}

}  // namespace level::battle
