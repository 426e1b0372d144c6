#include "features/labyrinth/LabyrinthRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/labyrinth/LabyrinthInfo.h"

namespace labyrinth {

void RegisterLabyrinth() { boot::ConfigManager::RegisterTable<LabyrinthInfos>(); }

void ResetLabyrinth() {}

}  // namespace labyrinth
