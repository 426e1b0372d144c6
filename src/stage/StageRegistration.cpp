#include "stage/StageRegistration.h"

#include "boot/config/ConfigManager.h"
#include "stage/SceneEventInfo.h"
#include "stage/forms/Forms.h"

namespace stage {

void RegisterStage() {
    boot::ConfigManager::RegisterTable<SceneEventInfos>();
    boot::ConfigManager::RegisterTable<SceneFrameEventInfos>();
    boot::ConfigManager::RegisterTable<MonsterAttriubuteInfos>();
    configxml::forms::RegisterSceneForms();
}

void ResetStage() {}

}  // namespace stage
