#include "stage/StageRegistration.h"

#include "boot/config/ConfigManager.h"
#include "combat/ai/Module_AI.h"
#include "core/Game.h"
#include "level/battle/BattleServices.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "stage/forms/Forms.h"

namespace stage {

namespace {

// The engine reads the stage module's flags and clock; the team room its statistics and mode.
void BindHooks() {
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
    level::battle::RoomServices::pveTeamMode.Set([] {
        auto pve = Module_PVE::instance();
        return pve && pve->isTeamMode;
    });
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
    configxml::forms::RegisterSceneForms();
    core::Game::RegisterModule<Module_PVE>("module_pve");
    core::Game::RegisterModule<Module_PVEEvent>("module_pveEvent");
    BindHooks();
}

void ResetStage() {
    SceneEventInfo::stateMachineAssets.Reset();
    SceneEventInfo::storyAssets.Reset();
    SceneEventInfo::storyTalkingRoles.Reset();
    SceneEventInfo::npcExists.Reset();
    SceneEventInfo::stageTasks.Reset();
    Module_PVE::ResetHooks();
    Module_PVEEvent::ResetHooks();
}

}  // namespace stage
