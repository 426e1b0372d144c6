#pragma once
// The town NPCs by ID (1 to 7); 0 is none. Unnamed IDs are written as numbers.
#include <cstdint>

#include "core/EnumNames.h"

namespace npc {

#define NpcTypeID_LIST(X) X(None, 0)
CORE_ENUM(NpcTypeID, int32_t, NpcTypeID_LIST)

}  // namespace npc
