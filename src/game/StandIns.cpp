#include "game/StandIns.h"

#include <algorithm>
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
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/login/RoleWindows.h"
#include "features/login/Window_Login.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"
#include "ui/window/WindowServices.h"
#include "util/PurchaseCounts.h"
#include "util/TextLookup.h"

namespace game {

namespace {

// No skill learnt: every action as its move set has it.
constexpr int32_t kNoSkillLevel = 0;

// The level classes not built yet: each name loads the base level.
constexpr std::string_view kPlainLevelNames[] = {"level_3dClick", "level_bordlands", "level_home", "level_labyrinth"};

std::vector<std::string>& Windows() {
    static std::vector<std::string> windows;
    return windows;
}

void Window(const char* what, const std::string& name) {
    Windows().push_back(std::string(what) + " " + name);
    core::Logger::LogInfo("Window [{0}] would {1} now; it is not built yet.", name, what);
}

struct GlobalUI {
    bool locked = false;
    int32_t priority = 0;
    std::vector<core::Handler> returnCallbacks;
};

GlobalUI& Global() {
    static GlobalUI g;
    return g;
}

void LockStateChanged(bool locked, const std::string& info, int32_t maskType) {
    if (auto global = global::Module_Global::instance()) global->DispatchModuleEvent("EventUILockStateChanged", locked, info, maskType);
}

// The role-creation story's windows, in order; each one's continuation opens the next.
void OpenRoleWindow(std::size_t index) {
    static const char* const kOrder[] = {login::Window_Sex::kName, login::Window_Profession::kName, login::Window_Name::kName};
    if (index >= std::size(kOrder)) {
        if (auto m = login::Module_Login::instance()) m->GoHome(false);
        return;
    }
    Window("open", kOrder[index]);
    ui::Window::ShowAsync(kOrder[index], [index](const std::shared_ptr<ui::Window>& w) {
        if (auto s = std::dynamic_pointer_cast<login::IBackToStory>(w)) s->onBackToStory = [index] { OpenRoleWindow(index + 1); };
    });
}

void PlayRoleCreation() { OpenRoleWindow(0); }

}  // namespace

void LockUI(const std::string& info, float delay, float, int32_t priority, int32_t maskType) {
    auto& g = Global();
    if (g.locked && g.priority > 0 && g.priority > priority) return;
    g.priority = priority;
    g.locked = true;
    LockStateChanged(delay <= 0.0f, info, maskType);
}

void UnLockUI(int32_t priority) {
    auto& g = Global();
    if (g.locked && g.priority > 0 && g.priority > priority) return;
    g.priority = 0;
    g.locked = false;
    LockStateChanged(false, std::string(), 0);
}

bool UILocked() { return Global().locked; }

void RemoveReturnCallback(const core::Handler& handler) { std::erase(Global().returnCallbacks, handler); }

void AddReturnCallback(const core::Handler& handler) {
    if (!handler) return;
    RemoveReturnCallback(handler);
    Global().returnCallbacks.push_back(handler);
}

void OnGlobalReturnButton() {
    const auto handlers = Global().returnCallbacks;  // a handler may register or remove others
    for (const auto& h : handlers) h.Call();
}

void ShowGlobalNotice(int32_t text, float stay, float fade) {
    auto global = global::Module_Global::instance();
    if (!global) return;
    const std::string notice = util::TextLookupFunctions::GetString(text);
    if (notice.empty()) return;
    global->DispatchModuleEvent("EventGlobalShowGlobalNotice", notice, stay, fade);
}

uint64_t PlayerId() {
    auto player = player::Module_Player::instance();
    return player ? player->id_() : 0;
}

const std::vector<std::string>& WindowRequests() { return Windows(); }

void RegisterStandIns() {
    core::Root::backKey.showGlobalNotice.Set(&ShowGlobalNotice);
    util::PurchaseCountFunctions::playerId.Set(&PlayerId);
    ui::WindowServices::lockUI.Set(&LockUI);
    ui::WindowServices::unlockUI.Set([] { UnLockUI(0); });
    ui::WindowServices::addReturnCallback.Set(&AddReturnCallback);
    ui::WindowServices::removeReturnCallback.Set(&RemoveReturnCallback);

    for (std::string_view name : kPlainLevelNames) core::Game::BindType<level::Level>(name);
    // The story module: the role-creation story opens its three windows in turn, then enters the game with the
    // tutorial skipped.
    login::Window_Login::showStory.Set([](int32_t plot, int32_t, bool) {
        if (plot != login::Window_Login::kRoleCreationPlot) return;
        PlayRoleCreation();
    });
    // The battle windows (combat, ultimate mask, settlement).
    combat::BattleLevelServices::showWindow.Set([](const std::string& name, float) { Window("open", name); });
    combat::BattleLevelServices::hideWindow.Set([](const std::string& name) { Window("hide", name); });
    // The overlay's screen fades are not built: a fade-in is complete at once, so the victory shot follows.
    combat::BattleLevelServices::fadeIn.Set([](float, float, const std::function<void()>& done) {
        if (done) done();
    });

    using namespace level::battle;
    const auto standIn = [](const core::LogicObject& o) { return dynamic_cast<const BattleCreatureStandIn*>(&o); };
    // Real creatures answer for themselves; the stand-in for the rest.
    using combat::Creature;
    BattleCreatures::teamIndex.Set(
        [standIn](const core::LogicObject& o) { return standIn(o) ? standIn(o)->teamIndex : Creature::BattleTeamIndex(o); });
    BattleCreatures::bulletCount.Set(
        [standIn](const core::LogicObject& o) { return standIn(o) ? standIn(o)->bulletCount : Creature::BattleBulletCount(o); });
    BattleCreatures::alive.Set([standIn](const core::LogicObject& o) { return standIn(o) ? standIn(o)->alive : Creature::BattleAlive(o); });
    RoomServices::roleId.Set(&PlayerId);
    RoomServices::showText.Set([](int32_t text, int32_t index) { net::Session::showMessageNextFrame(text, index, -1.0f); });
    RoomServices::showMessage.Set([](const std::string& text) {
        if (auto g = global::Module_Global::instance()) g->DispatchModuleEvent(global::Module_Global::EventShowMessage, text, -1.0f);
    });
    RoomServices::defaultTimeLimit.Set([] { return action::CombatConfig::sdefaultTimeLimit(); });
    // Character growth: the skill levels.
    action::MoveSetAssets::skillLevel.Set([](int32_t) { return kNoSkillLevel; });
}

void ResetStandIns() {
    Windows().clear();
    Global() = GlobalUI();
}

}  // namespace game
