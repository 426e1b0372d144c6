#include "stage/StageRegistration.h"

#include "boot/config/ConfigManager.h"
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
}

void ResetStage() {
    SceneEventInfo::stateMachineAssets.Reset();
    SceneEventInfo::storyAssets.Reset();
}

}  // namespace stage
