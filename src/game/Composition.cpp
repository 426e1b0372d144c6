#include "game/Composition.h"

#include "boot/assets/AssetManager.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/URLs.h"
#include "combat/view/ViewRegistration.h"
#include "core/Root.h"
#include "engine/platform/EngineHooks.h"
#include "features/FeatureRegistration.h"
#include "game/Desktop.h"
#include "game/LogicComposition.h"
#include "game/StandIns.h"
#include "net/Session.h"

namespace game {

void RegisterAll() {
    RegisterLogic();
    view::RegisterCombatView();
    features::RegisterFeatures();
    RegisterStandIns();
    BindDesktopDevice();
}

void ResetAll() {
    // No connect or receive thread may still run while the state it reads is reset.
    net::Session::StopAll();
    // ResetLogic stops the session too, but only after the features and the view have been reset,
    // which is too late for them.
    ResetStandIns();
    features::ResetFeatures();
    view::ResetCombatView();
    ResetLogic();
}

void Install(engine::Engine& engine) {
    engine::InstallPlatformHooks(engine);
    boot::AssetManager::Install(engine);
}

void UseServer(const std::string& url) {
    if (url.empty()) {
        boot::ServerConfigInfo::LoadServerInfos();
        // The list must be loaded and a record selected before selected() is read for the base
        // address.
        boot::ServerConfigInfo::SelectRecord(core::Root::defaultServer());
        boot::URLs::SetBaseAddress(boot::ServerConfigInfo::selected().fullHost);
        return;
    }
    boot::ServerConfigInfo::LoadServerInfos("1 " + url + " dev # --server");
    boot::URLs::SetBaseAddress(url);
}

}  // namespace game
