#include "features/welfare/WelfareRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/welfare/CooperationTask.h"

namespace welfare {

void RegisterWelfare() { boot::ConfigManager::RegisterTable<CooperationTasks>(); }

void ResetWelfare() {}

}  // namespace welfare
