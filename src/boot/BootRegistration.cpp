/*
 * Wires the launch subsystem into start-up: config tables are registered with the config manager,
 * and callbacks are handed to the root, the word filter and the scene objects. The two constants
 * callbacks read the record in force when they are called, not when they are installed. The reset
 * puts the managers and the shared launch state back one after another.
 */
#include "boot/BootRegistration.h"

#include <functional>
#include <memory>
#include <string>

#include "boot/GeneralConfigInfo.h"
#include "boot/StateMachineInfo.h"
#include "boot/assets/AssetLoader.h"
#include "boot/assets/AssetManager.h"
#include "boot/assets/AtlasManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/forms/BootForms.h"
#include "boot/launch/Launcher.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/URLs.h"
#include "boot/launch/Updater.h"
#include "boot/launch/Upload.h"
#include "core/Root.h"
#include "core/SceneObject.h"
#include "util/TextChecks.h"

namespace boot {

namespace {

// A scene object's body: a loader object named like the scene object loads the template of the asset's bundle
// and calls back with the instance under it (at once when the bundle is at hand).
std::shared_ptr<engine::GameObject> LoadSceneObjectAsset(
    const std::string& name, const std::string& asset,
    std::function<void(std::shared_ptr<engine::GameObject>)> onLoad) {
    // The callback is captured by value, so it is still there when the bundle arrives after this
    // function has returned.
    auto loader = AssetLoader::Create(nullptr, name, asset, [onLoad](AssetLoader& l) { onLoad(l.loadedObject()); });
    return loader ? loader->gameObject() : nullptr;
}

}  // namespace

void RegisterBoot() {
    ConfigManager::RegisterTable<ConfigTexts>();
    ConfigManager::RegisterTable<GeneralConfigInfos>();
    ConfigManager::RegisterTable<Uploads>();
    ConfigManager::RegisterTable<action::StateMachineInfos>();
    ConfigText::BindTextSource();
    configxml::forms::RegisterStateMachineForms();
    configxml::forms::RegisterGeneralConfigForms();
    ServerConfigInfo::InstallRootHook();
    // Asks for the constants at each call, so a wait time loaded later applies without setting the
    // hook again.
    core::Root::backKey.waitToQuit.Set([] { return GeneralConfigInfo::swaitToQuit(); });
    util::SensitiveWordSource::replacement.Set([] { return GeneralConfigInfo::ssensitiveReplace(); });
    core::SceneObject::assetLoader.Set(&LoadSceneObjectAsset);
}

void ResetBoot() {
    AtlasManager::Reset();
    AssetManager::Reset();
    ConfigManager::Reset();
    ConfigText::ResetBuiltIns();
    // The holder keeps its own shared pointer to a loaded record, so resetting ConfigManager alone
    // would leave the loaded values in force.
    GeneralConfigInfo::defaultConfig() = GeneralConfigInfo::BuiltIn();
    Updater::Reset();
    ServerConfigInfo::Reset();
    URLs::Reset();
}

}  // namespace boot
