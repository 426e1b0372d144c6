/*
 * Names the two table types to the config manager in one call; it reads no records itself.
 */
#include "settings/SettingsTables.h"

#include "boot/config/ConfigManager.h"
#include "settings/ComboInputInfo.h"
#include "settings/InputKey.h"

namespace settings {

void RegisterSettingsConfigTables() {
    boot::ConfigManager::RegisterTable<InputKeyInfos>();
    boot::ConfigManager::RegisterTable<ComboInputInfos>();
}

}  // namespace settings
