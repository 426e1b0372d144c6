#include "features/guide/GuideRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/guide/GuideInfo.h"

namespace guide {

void RegisterGuide() { boot::ConfigManager::RegisterTable<GuideInfos>(); }

void ResetGuide() {}

}  // namespace guide
