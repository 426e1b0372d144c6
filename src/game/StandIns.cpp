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
#include "features/login/Module_Login.h"
#include "features/login/RoleWindows.h"
#include "features/login/Window_Login.h"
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

void Window(const char* what, const std::string& name) {
    Windows().push_back(std::string(what) + " " + name);
    core::Logger::LogInfo("Window [{0}] would {1} now; it is not built yet.", name, what);
}

// The role-creation story's windows, in order; each one's continuation opens the next.
void OpenRoleWindow(std::size_t index) {
    static const char* const kOrder[] = {login::Window_Sex::kName, login::Window_Profession::kName,
                                         login::Window_Name::kName};
    if (index >= std::size(kOrder)) {
        if (auto m = login::Module_Login::instance()) m->GoHome(false);
        return;
    }
    Window("open", kOrder[index]);
    ui::Window::ShowAsync(kOrder[index], [index](const std::shared_ptr<ui::Window>& w) {
        if (auto s = std::dynamic_pointer_cast<login::IBackToStory>(w))
            s->onBackToStory = [index] { OpenRoleWindow(index + 1); };
    });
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
    // The story module: the role-creation story opens its three windows in turn, then enters the game with the
    // tutorial skipped.
    login::Window_Login::showStory.Set([](int32_t plot, int32_t, bool) {
        if (plot == login::Window_Login::kRoleCreationPlot) OpenRoleWindow(0);
    });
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
