#include "game/Composition.h"

#include "boot/BootRegistration.h"
#include "boot/assets/AssetManager.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/URLs.h"
#include "combat/CombatRegistration.h"
#include "config_xml/ConfigXmlRegistration.h"
#include "core/CoreRegistration.h"
#include "core/Root.h"
#include "engine/EngineRegistration.h"
#include "engine/platform/EngineHooks.h"
#include "features/FeatureRegistration.h"
#include "game/StandIns.h"
#include "level/LevelRegistration.h"
#include "net/NetRegistration.h"
#include "net/Session.h"
#include "settings/SettingsRegistration.h"
#include "stage/StageRegistration.h"
#include "ui/UIRegistration.h"
#include "util/UtilRegistration.h"

namespace game {

void RegisterAll() {
    engine::RegisterEngine();
    core::RegisterCore();
    util::RegisterUtil();
    configxml::RegisterConfigXml();
    boot::RegisterBoot();
    net::RegisterNet();
    ui::RegisterUI();
    settings::RegisterSettings();
    level::RegisterLevel();
    combat::RegisterCombat();
    stage::RegisterStage();
    features::RegisterFeatures();
    RegisterStandIns();
}

void ResetAll() {
    // No connect or receive thread may still run while the state it reads is reset.
    net::Session::StopAll();
    ResetStandIns();
    features::ResetFeatures();
    stage::ResetStage();
    combat::ResetCombat();
    level::ResetLevel();
    settings::ResetSettings();
    ui::ResetUI();
    net::ResetNet();
    boot::ResetBoot();
    configxml::ResetConfigXml();
    util::ResetUtil();
    core::ResetCore();
    engine::ResetEngine();
}

void Install(engine::Engine& engine) {
    engine::InstallPlatformHooks(engine);
    boot::AssetManager::Install(engine);
}

void UseServer(const std::string& url) {
    if (url.empty()) {
        boot::ServerConfigInfo::LoadServerInfos();
        boot::ServerConfigInfo::SelectRecord(core::Root::defaultServer());
        boot::URLs::SetBaseAddress(boot::ServerConfigInfo::selected().fullHost);
        return;
    }
    boot::ServerConfigInfo::LoadServerInfos("1 " + url + " dev # --server");
    boot::URLs::SetBaseAddress(url);
}

}  // namespace game
