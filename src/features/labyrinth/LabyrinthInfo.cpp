/*
 * Looks a labyrinth's name up in the configured text on each call.
 */
#include "features/labyrinth/LabyrinthInfo.h"

#include "boot/config/ConfigText.h"

namespace labyrinth {

std::string LabyrinthInfo::labyrinthName() const { return boot::ConfigText::GetDefalutString(labyrinthNameId, 0); }

}  // namespace labyrinth
