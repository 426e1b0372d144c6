/*
 * Defines the hook `GetCurrentTotalExp` uses to find a level's strengthening experience.
 */
#include "features/items/RecordShortcuts.h"

namespace util {

core::Hook<std::optional<int32_t>(items::EquipType type, int32_t level)> IntentifyEquipLookup::exp{
    "IntentifyEquipLookup::exp"};

}  // namespace util

namespace util {}  // namespace util
