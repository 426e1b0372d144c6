#include "features/growth/GrowthRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/growth/AwakeInfo.h"

namespace growth {

void RegisterGrowth() { boot::ConfigManager::RegisterTable<AwakeInfos>(); }

void ResetGrowth() {}

}  // namespace growth
