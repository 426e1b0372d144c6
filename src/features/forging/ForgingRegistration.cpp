#include "features/forging/ForgingRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "features/forging/EquipDisplayAnimInfo.h"
#include "features/forging/EvolveEquipInfo.h"
#include "features/forging/IntentifyEquipInfo.h"
#include "features/items/RecordShortcuts.h"

namespace forging {

void RegisterForging() {
    using boot::ConfigManager;
    ConfigManager::RegisterTable<IntentifyEquipInfos>();
    ConfigManager::RegisterTable<EvolveEquipInfos>();
    ConfigManager::RegisterTable<Insouls>();
    ConfigManager::RegisterTable<EquipDisplayAnimInfos>();
    ConfigManager::RegisterTable<SuitInfos>();
    ConfigManager::RegisterTable<SoulInfos>();
    ConfigManager::RegisterTable<SoulCosts>();
    // The strengthening row of (slot type, level), found in the table as the item shortcuts ask.
    util::IntentifyEquipLookup::exp.Set([](items::EquipType type, int32_t level) -> std::optional<int32_t> {
        auto row = ConfigManager::Find<IntentifyEquipInfo>(
            [&](const IntentifyEquipInfo& r) { return r.type == type && r.level == level; });
        return row ? std::optional<int32_t>(row->exp) : std::nullopt;
    });
}

void ResetForging() {}

}  // namespace forging
