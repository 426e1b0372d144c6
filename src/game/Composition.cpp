#include "game/Composition.h"

#include "boot/BootRegistration.h"
#include "boot/assets/AssetManager.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/URLs.h"
#include "boot/config/ConfigManager.h"
#include "combat/CombatRegistration.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/Logger.h"
#include "combat/monster/PetCreature.h"
#include "config_xml/ConfigXmlRegistration.h"
#include "core/CoreRegistration.h"
#include "core/Root.h"
#include "engine/EngineRegistration.h"
#include "engine/platform/EngineHooks.h"
#include "features/FeatureRegistration.h"
#include "features/items/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetAssets.h"
#include "features/player/Module_Player.h"
#include "game/StandIns.h"
#include "level/Level.h"
#include "level/LevelRegistration.h"
#include "net/NetRegistration.h"
#include "settings/SettingsRegistration.h"
#include "stage/StageRegistration.h"
#include "stage/levels/Level_PVE.h"
#include "ui/UIRegistration.h"
#include "util/UtilRegistration.h"

namespace game {

namespace {

// What the combat creatures read of the feature records and modules (a weapon item's move set, a role's
// attributes, the role's level), and the stage's switch of a monster's health bar.
void BindCreatureRecords() {
    combat::RobotCreature::itemSubType.Set([](int32_t itemID) -> std::optional<int32_t> {
        auto item = items::PropItemInfo::Find(itemID);
        return item ? std::optional<int32_t>(item->subType) : std::nullopt;
    });
    combat::RobotCreature::applyRoleAttributes.Set([](const net::PRoleAttr& attrs, combat::CreatureInfo& info) {
        // Views of the caller's records: the shortcut writes through them and keeps neither.
        const std::shared_ptr<const net::PRoleAttr> a(std::shared_ptr<void>(), &attrs);
        const std::shared_ptr<combat::CreatureInfo> i(std::shared_ptr<void>(), &info);
        util::RecordMethods::ToCreatureInfo(a, i);
    });
    // Stages that correct monster levels take the role's; 1 before the player module is up.
    combat::MonsterCreature::playerLevel.Set([] {
        auto p = player::Module_Player::instance();
        return p ? p->level() : 1;
    });
    // The own character: a copy of the class record with the role's name and class. The role's attributes,
    // equipment, buffs and skills have no module yet, so the class record's values and weapon stand.
    combat::Creature::playerCreatureInfo.Set([](int32_t configID, bool, bool) -> std::shared_ptr<combat::CreatureInfo> {
        auto p = player::Module_Player::instance();
        const int32_t id = configID == -1 ? (p ? p->proto() : 0) : configID;
        auto row = boot::ConfigManager::Get<combat::CreatureInfo>(id);
        if (!row) {
            core::Logger::LogError("Module_Player: no creature record for class {0}", id);
            return nullptr;
        }
        auto info = std::make_shared<combat::CreatureInfo>(*row);
        info->buffs.reset();
        info->skills.reset();
        return info;
    });
    combat::BattleLevelServices::playerName.Set([] {
        auto p = player::Module_Player::instance();
        return p && p->roleInfo() ? p->name_() : std::string();
    });
    combat::BattleLevelServices::playerProto.Set([] {
        auto p = player::Module_Player::instance();
        return p ? p->proto() : 0;
    });
    stage::PveLevelServices::setHealthBarVisible.Set([](combat::MonsterCreature& m, bool visible) { m.SetHealthBarVisible(visible); });
    // A monster's bar is a copy of the running level's preloaded bar, the first of a stage's UI assets.
    combat::MonsterCreature::healthBarTemplate.Set(
        [] { return level::Level::GetPreloadObjectStatic(stage::Level_PVE::PVE_UI_ASSET_NAME[0], false); });
}

// The battle levels' pets (the pet module's fighting pet and the pet record of a player's pet item) and the
// combat camera's node for the victory shot.
void BindBattlePets() {
    combat::BattleLevelServices::cameraNode.Set([]() -> std::shared_ptr<engine::Transform> {
        const auto camera = view::Camera_Combat::current();
        return camera && camera->gameObject() ? camera->gameObject()->transform() : nullptr;
    });
    combat::BattleLevelServices::fightingPet.Set([]() -> std::optional<combat::PetSpec> {
        const auto pet = pet::PetAssets::fightingPet();
        return pet ? pet::BattleSpec(*pet) : std::nullopt;
    });
    combat::BattleLevelServices::petOfItem.Set([](const net::PItem& item) -> std::optional<combat::PetSpec> {
        const auto pet = pet::PetInfo::Create(item);
        return pet ? pet::BattleSpec(*pet) : std::nullopt;
    });
}

// The combat camera as the battle levels drive it: switched off and placed for a duel's start, its shot system
// and audio listener off at the end. Nothing happens without a current camera.
void BindBattleCamera() {
    using S = combat::BattleLevelServices;
    using view::Camera_Combat;
    S::cameraEnabled.Set([] {
        const auto camera = Camera_Combat::current();
        return camera && camera->enabled();
    });
    S::enableCamera.Set([](bool on) {
        if (const auto camera = Camera_Combat::current()) camera->SetEnabled(on);
    });
    S::cameraShotOff.Set([] { Camera_Combat::enableShotSystem(false); });
    S::overrideSmooth.Set([](double smooth) {
        if (const auto camera = Camera_Combat::current()) camera->OverrideSmooth(static_cast<float>(smooth));
    });
    S::cameraLookTo.Set([](double x) {
        if (const auto camera = Camera_Combat::current()) camera->LookTo(engine::Vector3(static_cast<float>(x), 0.0f, 0.0f));
    });
    S::cameraAudioListenerOff.Set([] { Camera_Combat::EnableDisableAudioListener(false); });
}

}  // namespace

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
    BindCreatureRecords();
    BindBattlePets();
    BindBattleCamera();
    RegisterStandIns();
}

void ResetAll() {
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
