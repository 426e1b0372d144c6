#include "features/story/StoryRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/story/StoryInfo.h"

namespace story {

void RegisterStory() {
    boot::ConfigManager::RegisterTable<StoryInfos>();
    boot::ConfigManager::RegisterTable<DialogueAnswersConfigs>();
}

void ResetStory() {}

}  // namespace story
