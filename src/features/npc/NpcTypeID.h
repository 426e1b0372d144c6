#pragma once
// The town NPCs by ID (1 to 7); 0 is none. The same number is the protocol's NPC ID and the ID of the NPC's config
// records. Unnamed IDs are written as numbers.
#include <cstdint>

#include "core/EnumNames.h"

namespace npc {

// clang-format off
#define NpcTypeID_LIST(X)                                                                              \
    X(None, 0) X(TravalShopNpc, 1) X(BlacksmithNpc, 2) X(PoliceNpc, 3) X(WishNpc, 4) X(HorseCarNpc, 5) \
    X(PetSummon, 6) X(StoryNpc, 7) X(Max, 8)
// clang-format on
CORE_ENUM(NpcTypeID, int32_t, NpcTypeID_LIST)

}  // namespace npc
