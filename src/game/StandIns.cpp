#include "game/StandIns.h"

#include <functional>
#include <string_view>
#include <vector>

#include "combat/action/CombatConfig.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Battle.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"
#include "ui/window/Window.h"
#include "ui/window/WindowServices.h"
#include "util/PurchaseCounts.h"

namespace game {

namespace {

// The level classes not built yet: each name loads the base level.
constexpr std::string_view kPlainLevelNames[] = {"level_bordlands"};

std::vector<std::string>& Windows() {
    static std::vector<std::string> windows;
    return windows;
}

}  // namespace

uint64_t PlayerId() {
    auto player = player::Module_Player::instance();
    return player ? player->id_() : 0;
}

const std::vector<std::string>& WindowRequests() { return Windows(); }

void RegisterStandIns() {
    util::PurchaseCountFunctions::playerId.Set(&PlayerId);

    for (std::string_view name : kPlainLevelNames) core::Game::BindType<level::Level>(name);
    using namespace level::battle;
    const auto standIn = [](const core::LogicObject& o) { return dynamic_cast<const BattleCreatureStandIn*>(&o); };
    // Real creatures answer for themselves; the stand-in for the rest.
    using combat::Creature;
    BattleCreatures::teamIndex.Set([standIn](const core::LogicObject& o) {
        return standIn(o) ? standIn(o)->teamIndex : Creature::BattleTeamIndex(o);
    });
    BattleCreatures::bulletCount.Set([standIn](const core::LogicObject& o) {
        return standIn(o) ? standIn(o)->bulletCount : Creature::BattleBulletCount(o);
    });
    BattleCreatures::alive.Set(
        [standIn](const core::LogicObject& o) { return standIn(o) ? standIn(o)->alive : Creature::BattleAlive(o); });
    RoomServices::roleId.Set(&PlayerId);
    RoomServices::showText.Set(
        [](int32_t text, int32_t index) { net::Session::showMessageNextFrame(text, index, -1.0f); });
    RoomServices::defaultTimeLimit.Set([] { return action::CombatConfig::sdefaultTimeLimit(); });
}

void ResetStandIns() { Windows().clear(); }

}  // namespace game
