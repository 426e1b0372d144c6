/*
 * Connects the PVE stage to the rest of the game. RegisterStage registers tables, record forms and
 * the two stage modules, then binds the hooks through which combat, the AI, the team room and the
 * settings window ask for stage data or report to it. The lambdas look up their module or record
 * at call time instead of keeping a pointer, so they can be bound before a module instance exists;
 * without one they return a neutral value or do nothing. ResetStage is the counterpart for the
 * hooks.
 */
#include "stage/StageRegistration.h"

#include "boot/config/ConfigManager.h"
#include "combat/ai/Module_AI.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/scene/PVETriggerCollider.h"
#include "stage/SceneConditions.h"
#include "core/Game.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "stage/forms/StageForms.h"
#include "stage/levels/UnionBossFight.h"
#include "net/messages/Group07_TeamRoom.h"
#include "combat/levels/DamageNumbers.h"
#include "settings/AudioManager.h"
#include "settings/Window_Settings.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

namespace {

// What a monster takes from its record.
combat::MonsterSpec ToSpec(const MonsterInfo& info) {
    // Copies field by field, so a new MonsterInfo member reaches creatures only once it is added
    // here. The record's initBuffs, bornStateName and cameraAnimation are not part of the copy.
    combat::MonsterSpec m;
    m.ID = info.ID;
    m.name = info.name;
    m.models = info.models;
    m.gender = info.gender;
    m.avatar = info.avatar;
    m.montserAvatar = info.montserAvatar();
    m.info = info.info;
    m.avatarBox = info.avatarBox;
    m.colliderSize = info.colliderSize;
    m.hitColliderSize = info.hitColliderSize;
    m.colliderOffset = info.colliderOffset;
    m.hitColliderOffset = info.hitColliderOffset;
    m.scale = info.scale;
    m.AttributeConfigId = info.AttributeConfigId;
    m.montserStateMachineId = info.montserStateMachineId;
    m.AIId = info.AIId;
    m.moveSpeed = info.moveSpeed;
    m.ignoreTurn = info.ignoreTurn;
    m.deathAppear = info.deathAppear;
    m.monsterType = static_cast<int32_t>(info.monsterType);
    m.bloodOffset = info.bloodOffset;
    m.bloodBarSize = info.bloodBarSize;
    return m;
}

// Monsters read their records and attribute rows from the stage tables; trigger areas report to the scene
// events; a monster's move-set assets come from the combat layer.
void BindCreatureHooks() {
    combat::MonsterCreature::monsterSpec.Set([](int32_t id) -> std::optional<combat::MonsterSpec> {
        auto info = boot::ConfigManager::Get<MonsterInfo>(id);
        if (!info) return std::nullopt;
        return ToSpec(*info);
    });
    // Compares the first model only: a record with models {"a", "b"} matches "a" but not "b". A
    // record without models compares as "", so an empty search string would match it.
    combat::MonsterCreature::monsterSpecOfModel.Set([](const std::string& model) -> std::optional<combat::MonsterSpec> {
        auto info =
            boot::ConfigManager::Find<MonsterInfo>([&](const MonsterInfo& r) { return r.GetModel(0) == model; });
        if (!info) return std::nullopt;
        return ToSpec(*info);
    });
    // The bar over a stage monster: the first of the stage's UI assets, as the current level preloaded it.
    combat::MonsterCreature::healthBarTemplate.Set(
        [] { return level::Level::GetPreloadObjectStatic(Level_PVE::PVE_UI_ASSET_NAME[0], false); });
    PveLevelServices::setHealthBarVisible.Set(
        [](combat::MonsterCreature& m, bool visible) { m.SetHealthBarVisible(visible); });
    // An unknown id falls back to the first attribute record, and usedID tells the caller which
    // one supplied the rows. If id 7 is missing and the first record has ID 1, the rows come from
    // 1 and usedID is 1. With no records at all the table comes back without rows.
    combat::MonsterCreature::attributeTable.Set([](int32_t id) {
        combat::MonsterCreature::AttributeTable t;
        auto info = boot::ConfigManager::Get<MonsterAttriubuteInfo>(id);
        if (!info) {
            const auto all = boot::ConfigManager::GetAll<MonsterAttriubuteInfo>();
            if (!all.empty()) info = all.front();
        }
        if (!info) return t;
        t.usedID = info->ID;
        // The braces fill a row by position, so this order must follow the row type's own. The
        // casts are explicit because brace initialisation rejects an int variable narrowing to
        // double.
        for (const auto& r : info->monsterAttriubutes)
            t.rows.push_back({r.level, static_cast<double>(r.health), static_cast<double>(r.attack),
                              static_cast<double>(r.defence), r.critical, r.criticalMul, r.resilience,
                              static_cast<double>(r.firm), r.attackSpeed});
        return t;
    });
    // The trigger type crosses over as its number. A report that arrives while no event module
    // exists is dropped.
    combat::PVETriggerCollider::addCondition.Set(
        [](int32_t id, combat::PVETriggerCollider::EnumTriggerType type, int32_t count) {
            if (auto e = Module_PVEEvent::instance())
                e->AddCondition(std::make_shared<SEnterTriggerConditon>(id, static_cast<int32_t>(type), count), true);
        });
    // These arguments are fixed for all monsters, so the gender in a monster's own record has no
    // influence on the asset list.
    SceneEventInfo::stateMachineAssets.Set(
        [](int32_t id) { return action::MoveSetAssets::GetAllAssets(id, 1, 0, 1, -1, -1, false, false); });
}

// The damage the player deals counts for the stage (the boss fight's reports and result are the guild module's);
// the script's sounds play through the audio manager.
void BindResultHooks() {
    combat::BattleDamageNumbers::addAttack.Set([](double damage) {
        if (auto pve = Module_PVE::instance()) pve->AddPveGameData(EnumPVEDataType::Attack, damage);
    });
    // The check comes before the cast so that the audio manager is not handed a number outside -1
    // to 2: type 2 is cast as it is, while type 3 becomes Sound.
    Module_PVEEvent::playAudio.Set([](const std::string& name, int32_t type, bool loop) {
        // A type outside the table plays as a sound.
        const auto kind =
            type >= -1 && type <= 2 ? static_cast<settings::AudioTypes>(type) : settings::AudioTypes::Sound;
        settings::AudioManager::PlayAudio(name, kind, loop);
    });
    Module_PVEEvent::stopAudio.Set([](const std::string& name) { settings::AudioManager::Stop(name); });
}

// What the settings window shows of a running stage: its star page, its quit rule and its statistics.
void BindSettingsWindowHooks() {
    using Services = settings::Window_Settings::Services;
    // The null check must stay first, since the last test calls through the pointer.
    Services::campaignStage.Set([] {
        auto pve = Module_PVE::instance();
        return pve && Module_PVEEvent::isPveLevel() && pve->reopenPanelType() == PVEReOpenPanel::ChasePanel;
    });
    // Returns 0 when there is no stage module, so callers cannot tell that apart from a stage id
    // of 0.
    Services::pveStageId.Set([] {
        auto pve = Module_PVE::instance();
        return pve ? static_cast<int32_t>(pve->stageId()) : 0;
    });
    // The window names the statistic by number, which must equal a value of EnumPVEDataType.
    Services::stageStatistic.Set([](int32_t type) {
        auto pve = Module_PVE::instance();
        return pve ? pve->GetPveGameData(static_cast<EnumPVEDataType>(type)) : 0.0f;
    });
}

// The engine reads the stage module's flags and clock; the team room its statistics and mode.
void BindHooks() {
    // Both resets have to precede the Set calls; run later, they would discard the Module_PVEEvent
    // bindings made below.
    Module_PVE::ResetHooks();
    Module_PVEEvent::ResetHooks();
    Module_PVEEvent::isFirstEnterStage.Set([] {
        auto pve = Module_PVE::instance();
        return pve && pve->isFirstEnterStage;
    });
    Module_PVEEvent::enterForFirstTime.Set([] {
        auto pve = Module_PVE::instance();
        return pve && pve->enterForFirstTime;
    });
    Module_PVEEvent::addGameTime.Set([](double seconds) {
        if (auto pve = Module_PVE::instance()) pve->AddPveGameData(EnumPVEDataType::GameTime, seconds);
    });
    level::battle::RoomServices::pveOverData.Set([]() -> std::shared_ptr<net::PPveOverData> {
        auto pve = Module_PVE::instance();
        return pve ? pve->GetPveDatas() : nullptr;
    });
    // The AI stops its strategies once the stage's events end and pauses monsters as the script says.
    combat::Module_AI::stageEnded.Set([] {
        // Without an event module the stage counts as not ended, so this hook alone does not stop
        // the AI.
        auto e = Module_PVEEvent::instance();
        return e && e->isEnd;
    });
    combat::Module_AI::stageCountDownPaused.Set([] {
        auto e = Module_PVEEvent::instance();
        return e && e->pauseCountDown;
    });
    combat::Module_AI::clearStageCache.Set([] {
        if (auto e = Module_PVEEvent::instance()) e->ClearCache();
    });
    Module_PVEEvent::aiPause.Set([](const SAIPauseStateBehaviour& b) {
        if (auto ai = combat::Module_AI::instance()) ai->HandlePauseMonsterData(b.pauseAI(), b.monsterId(), b.group());
    });
    BindCreatureHooks();
    level::battle::RoomServices::pveTeamMode.Set([] {
        auto pve = Module_PVE::instance();
        return pve && pve->isTeamMode;
    });
    level::battle::RoomServices::startTeamStage.Set([](const net::ScTeamStartLoading& p) {
        if (auto pve = Module_PVE::instance()) pve->StartTeamLevel(p);
    });
    BindResultHooks();
    BindSettingsWindowHooks();
}

}  // namespace

void RegisterStage() {
    boot::ConfigManager::RegisterTable<SceneEventInfos>();
    boot::ConfigManager::RegisterTable<SceneFrameEventInfos>();
    boot::ConfigManager::RegisterTable<MonsterAttriubuteInfos>();
    boot::ConfigManager::RegisterTable<StageInfos>();
    boot::ConfigManager::RegisterTable<MonsterInfos>();
    boot::ConfigManager::RegisterTable<BossStageInfos>();
    boot::ConfigManager::RegisterTable<BossEffectInfos>();
    boot::ConfigManager::RegisterTable<DropProbables>();
    // Supplies the readers and writers for the nested elements of the first three tables: events,
    // frame-event items and monster attribute rows.
    configxml::forms::RegisterSceneForms();
    core::Game::RegisterModule<Module_PVE>("module_pve");
    core::Game::RegisterModule<Module_PVEEvent>("module_pveEvent");
    BindHooks();
    RegisterPveLevels();
}

// Clears hooks only through their owners' reset functions. BindHooks starts with the same first
// two resets, so a later RegisterStage binds onto cleared module hooks.
void ResetStage() {
    Module_PVE::ResetHooks();
    Module_PVEEvent::ResetHooks();
    UnionBossGuild::Reset();
    ResetPveLevels();
}

}  // namespace stage
