#include "game/StandIns.h"

#include <string_view>

#include "core/Game.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "engine/scene/Camera.h"
#include "features/global/Module_Global.h"
#include "level/LevelInfo.h"
#include "settings/SettingsManager.h"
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

}  // namespace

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

void ResetStandIns() { LastRequest().reset(); }

}  // namespace game
