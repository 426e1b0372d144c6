#include "stage/StageRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "stage/forms/Forms.h"

namespace stage {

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
    core::Game::RegisterModule<Module_PVEEvent>("module_pveEvent");
    Module_PVEEvent::ResetHooks();
}

void ResetStage() {
    SceneEventInfo::stateMachineAssets.Reset();
    SceneEventInfo::storyAssets.Reset();
    Module_PVEEvent::ResetHooks();
}

}  // namespace stage
