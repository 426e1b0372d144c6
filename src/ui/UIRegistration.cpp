#include "ui/UIRegistration.h"

#include "boot/config/ConfigManager.h"
#include "ui/ColorGroupConfig.h"

namespace ui {

void RegisterUIConfigTables() { boot::ConfigManager::RegisterTable<ColorGroupConfigs>(); }

}  // namespace ui
