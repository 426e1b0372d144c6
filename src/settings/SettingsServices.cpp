#include "settings/SettingsServices.h"

#include "boot/config/ConfigManager.h"
#include "settings/AudioManager.h"
#include "settings/ComboInputInfo.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"

namespace settings {

void RegisterSettingsConfigTables() {
    boot::ConfigManager::RegisterTable<InputKeyInfos>();
    boot::ConfigManager::RegisterTable<ComboInputInfos>();
}

void CreateSettingsServices() {
    SettingsManager::Running();
    InputManager::Running();
    if (!AudioManager::instance()) AudioManager::CreateInScene();
}

}  // namespace settings
