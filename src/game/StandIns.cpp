#include "game/StandIns.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/Game.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "engine/scene/Camera.h"
#include "features/global/Module_Global.h"
#include "level/LevelInfo.h"
#include "settings/SettingsManager.h"
#include "ui/window/WindowServices.h"
#include "util/PurchaseCounts.h"
#include "util/TextLookup.h"

namespace game {

namespace {

constexpr std::string_view kLevelNames[] = {"level",         "level_3dClick", "level_battle",     "level_bordlands", "level_home",
                                            "level_labyrinth", "level_login", "level_pve",        "level_pveTeam",
                                            "level_pveUnionBoss", "level_pvp", "level_sneak",     "level_test"};

std::optional<LevelRequest>& LastRequest() {
    static std::optional<LevelRequest> request;
    return request;
}

void RecordLevel(const std::string& name, const std::string& map, const core::LogicClass& type, const std::string& window,
                 const level::LevelInfo& info, bool async) {
    LastRequest() = LevelRequest{info.ID, name, map, window, &type, async};
    core::Logger::LogInfo("Level [{0}:{1}] would load now with map [{2}]; levels are not built yet.", info.ID, name, map);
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

bool SDK_QuitGame() { return false; }

uint64_t PlayerId() { return 0; }

const std::optional<LevelRequest>& LastLevelRequest() { return LastRequest(); }

void RegisterStandIns() {
    core::Root::backKey.showGlobalNotice.Set(&ShowGlobalNotice);
    core::Root::backKey.sdkQuitGame.Set(&SDK_QuitGame);
    util::PurchaseCountFunctions::playerId.Set(&PlayerId);
    ui::WindowServices::lockUI.Set(&LockUI);
    ui::WindowServices::unlockUI.Set([] { UnLockUI(0); });
    ui::WindowServices::addReturnCallback.Set(&AddReturnCallback);
    ui::WindowServices::removeReturnCallback.Set(&RemoveReturnCallback);

    for (std::string_view name : kLevelNames) core::Game::BindType<LevelStandIn>(name);
    level::LevelLoader::load.Set([](const std::string& name, const std::string& map, const core::LogicClass& type,
                                    const std::string& window, const level::LevelInfo& info) {
        RecordLevel(name, map, type, window, info, false);
    });
    level::LevelLoader::loadAsync.Set([](const std::string& name, const std::string& map, const core::LogicClass& type,
                                         const std::string& window, const level::LevelInfo& info) -> std::shared_ptr<void> {
        RecordLevel(name, map, type, window, info, true);
        return nullptr;
    });
    settings::SettingsLevelHooks::currentMainCamera.Set([] { return engine::Camera::main(); });
    settings::SettingsLevelHooks::currentOrNextLevel.Set([] { return LastRequest() ? LastRequest()->name : std::string(); });
}

void ResetStandIns() {
    LastRequest().reset();
    Global() = GlobalUI();
}

}  // namespace game
