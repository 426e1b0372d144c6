#include "features/guide/GuideRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/guide/GuideInfo.h"
#include "features/guide/StoryInfo.h"

namespace guide {

void RegisterGuide() {
    boot::ConfigManager::RegisterTable<GuideInfos>();
    boot::ConfigManager::RegisterTable<StoryInfos>();
    boot::ConfigManager::RegisterTable<DialogueAnswersConfigs>();
}

void ResetGuide() {}

}  // namespace guide
