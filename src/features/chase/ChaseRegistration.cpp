#include "features/chase/ChaseRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/chase/TaskInfo.h"

namespace chase {

void RegisterChase() { boot::ConfigManager::RegisterTable<TaskInfos>(); }

void ResetChase() {}

}  // namespace chase
