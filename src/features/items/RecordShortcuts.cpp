#include "features/items/RecordShortcuts.h"

namespace util {

std::function<std::optional<int32_t>(items::EquipType, int32_t)>& IntentifyEquipLookup::exp() {
    static std::function<std::optional<int32_t>(items::EquipType, int32_t)> f;
    return f;
}

}  // namespace util
