#include "game/StandIns.h"

#include <functional>
#include <string_view>
#include <vector>

#include "combat/action/CombatConfig.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Battle.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"
#include "net/messages/Group15_Chase.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window.h"
#include "ui/window/WindowServices.h"
#include "util/PurchaseCounts.h"

namespace game {

namespace {

// No skill learnt: every action as its move set has it.
constexpr int32_t kNoSkillLevel = 0;

// The level classes not built yet: each name loads the base level.
constexpr std::string_view kPlainLevelNames[] = {"level_bordlands", "level_labyrinth"};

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

std::vector<core::PacketHandlerInfo> CampaignStandIn::PacketHandlers() {
    return {CORE_PACKET_HANDLER(CampaignStandIn, _Packet)};
}

void CampaignStandIn::_Packet(net::ScChaseTaskStart& p) {
    if (p.result != 0) return;
    if (auto pve = stage::Module_PVE::instance()) pve->OnScRoleStartChase(p, true);
}

void RegisterStandIns() {
    // In the campaign module's slot until it is built.
    core::Game::RegisterModule<CampaignStandIn>("module_chase");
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
    // Character growth: the skill levels.
    action::MoveSetAssets::skillLevel.Set([](int32_t) { return kNoSkillLevel; });
}

void ResetStandIns() { Windows().clear(); }

}  // namespace game
