#include "game/BattleStandIns.h"

#include "combat/action/CombatConfig.h"
#include "combat/creature/Creature.h"
#include "features/global/Module_Global.h"
#include "game/StandIns.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"

namespace game {

namespace {

// The pointer form of the cast yields null for any other object, where a reference cast would
// throw.
const BattleCreatureStandIn* StandIn(const core::LogicObject& o) { return dynamic_cast<const BattleCreatureStandIn*>(&o); }

}  // namespace

void RegisterBattleStandIns() {
    using namespace level::battle;
    // Real creatures answer for themselves (bound by the combat layer); the stand-in for the rest.
    BattleCreatures::teamIndex.Set([](const core::LogicObject& o) { return StandIn(o) ? StandIn(o)->teamIndex : combat::Creature::BattleTeamIndex(o); });
    BattleCreatures::bulletCount.Set(
        [](const core::LogicObject& o) { return StandIn(o) ? StandIn(o)->bulletCount : combat::Creature::BattleBulletCount(o); });
    BattleCreatures::alive.Set([](const core::LogicObject& o) { return StandIn(o) ? StandIn(o)->alive : combat::Creature::BattleAlive(o); });
    RoomServices::roleId.Set(&PlayerId);
    RoomServices::showText.Set([](int32_t text, int32_t index) { net::Session::showMessageNextFrame(text, index, -1.0f); });
    // Without a global module instance the text is dropped silently.
    RoomServices::showMessage.Set([](const std::string& text) {
        if (auto global = global::Module_Global::instance()) global->DispatchModuleEvent(global::Module_Global::EventShowMessage, text, -1.0f);
    });
    RoomServices::defaultTimeLimit.Set([] { return action::CombatConfig::sdefaultTimeLimit(); });
}

}  // namespace game
