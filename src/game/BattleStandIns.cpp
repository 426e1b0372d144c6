#include "game/BattleStandIns.h"

#include "combat/action/CombatConfig.h"
#include "features/global/Module_Global.h"
#include "game/StandIns.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"

namespace game {

namespace {

const BattleCreatureStandIn* StandIn(const core::LogicObject& o) { return dynamic_cast<const BattleCreatureStandIn*>(&o); }

}  // namespace

void RegisterBattleStandIns() {
    using namespace level::battle;
    BattleCreatures::teamIndex.Set([](const core::LogicObject& o) { return StandIn(o) ? StandIn(o)->teamIndex : -1; });
    BattleCreatures::bulletCount.Set([](const core::LogicObject& o) { return StandIn(o) ? StandIn(o)->bulletCount : 0; });
    BattleCreatures::alive.Set([](const core::LogicObject& o) { return StandIn(o) ? StandIn(o)->alive : true; });
    RoomServices::roleId.Set(&PlayerId);
    RoomServices::showText.Set([](int32_t text, int32_t index) { net::Session::showMessageNextFrame(text, index, -1.0f); });
    RoomServices::showMessage.Set([](const std::string& text) {
        if (auto global = global::Module_Global::instance()) global->DispatchModuleEvent(global::Module_Global::EventShowMessage, text, -1.0f);
    });
    RoomServices::defaultTimeLimit.Set([] { return action::CombatConfig::sdefaultTimeLimit(); });
}

}  // namespace game
