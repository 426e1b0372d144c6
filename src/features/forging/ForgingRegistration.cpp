/*
 * Wires the forging feature into the game at start-up: modules, config tables, windows and
 * components are registered by type, and callbacks are placed in service slots that belong to
 * other features. Those features can thus ask about or change forging through a slot instead of
 * calling it directly. Callbacks that need the Module_Forging instance fetch it when called rather
 * than holding it, and do nothing or give an empty answer when there is none.
 */
#include "features/forging/ForgingRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/forging/EquipDisplayAnimInfo.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/GrowAttributeInfo.h"
#include "features/forging/GrowthPanels.h"
#include "features/items/IntentifyEquipInfo.h"
#include "features/forging/Module_Forging.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/Window_Equipinfo.h"
#include "features/forging/Window_Evolution.h"
#include "features/forging/Window_Forging.h"
#include "features/forging/Window_Merge.h"
#include "features/forging/Window_Soul.h"
#include "features/forging/Window_Strength.h"
#include "features/forging/Window_Sublimation.h"
#include "features/forging/Window_Upload.h"
#include "features/global/Module_Global.h"
#include "features/global/Module_Announcement.h"
#include "features/guide/Module_Guide.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/Module_Player.h"
#include "ui/window/Window.h"

namespace forging {

void RegisterForging() {
    using boot::ConfigManager;
    core::Game::RegisterModule<Module_Forging>("module_forging");
    core::Game::RegisterModule<Module_Furnace>("module_furnace");
    // The router opens the forge on its weapon tab.
    global::Module_Announcement::Services::forgeWeaponTab.Set([] {
        if (auto forging = Module_Forging::instance()) forging->ClickType(items::EquipType::Weapon);
    });
    // The tables are registered by their plural type, while lookups such as the one for
    // IntentifyEquipInfo below name the row type.
    ConfigManager::RegisterTable<IntentifyEquipInfos>();
    ConfigManager::RegisterTable<EvolveEquipInfos>();
    ConfigManager::RegisterTable<Insouls>();
    ConfigManager::RegisterTable<EquipDisplayAnimInfos>();
    ConfigManager::RegisterTable<SuitInfos>();
    ConfigManager::RegisterTable<SoulInfos>();
    ConfigManager::RegisterTable<SoulCosts>();
    ConfigManager::RegisterTable<GrowAttributeInfos>();
    ui::RegisterWindow<Window_Forging>(Window_Forging::kName);
    ui::RegisterWindow<Window_Strength>(Window_Strength::kName);
    ui::RegisterWindow<Window_Evolution>(Window_Evolution::kName);
    ui::RegisterWindow<Window_Merge>(Window_Merge::kName);
    ui::RegisterWindow<Window_Upload>(Window_Upload::kName);
    ui::RegisterWindow<Window_Equipinfo>(Window_Equipinfo::kName);
    ui::RegisterWindow<Window_Soul>(Window_Soul::kName);
    ui::RegisterWindow<Window_Sublimation>(Window_Sublimation::kName);
    engine::ComponentRegistry::RegisterOnce<PreviewMatItem>({});
    engine::ComponentRegistry::RegisterOnce<SublimationItem>({});
    // The strengthening row of (slot type, level), found in the table as the item shortcuts ask.
    util::IntentifyEquipLookup::exp.Set([](items::EquipType type, int32_t level) -> std::optional<int32_t> {
        // Both columns must match. No such row gives nullopt, which a caller can tell from a row
        // whose experience is 0.
        auto row = ConfigManager::Find<IntentifyEquipInfo>(
            [&](const IntentifyEquipInfo& r) { return r.type == type && r.level == level; });
        return row ? std::optional<int32_t>(row->exp) : std::nullopt;
    });
    // Gold gained while an insoul is under way adds to the insoul's balance (its clicks were already taken off).
    // The insoul bonus of a level: the table's row at that position, as the forging windows read it.
    player::Module_Player::Services::insoulAttribute.Set([](int32_t level) -> double {
        const auto table = Module_Forging::Insoul_Info();
        // Level is a zero-based position, not a search key: with 10 rows, levels 0 to 9 are read,
        // while 10, -1 or a null row give a bonus of 0.
        if (level < 0 || static_cast<std::size_t>(level) >= table.size() || !table[level]) return 0;
        return table[static_cast<std::size_t>(level)]->attribute;
    });
    player::Module_Player::Services::insoulGoldGain.Set([](uint32_t gain) {
        const auto forging = Module_Forging::instance();
        // Without an insoul item no balance is being kept, so the gain is ignored here.
        if (!forging || !forging->InsoulItem()) return;
        // Summed in 64 bits and capped, since the balance is stored as int32_t: 2147483000 plus a
        // gain of 1000 would be 2147484000 and is kept as 2147483647.
        const int64_t sum = int64_t{forging->InsoulGold()} + gain;
        forging->InsoulGold(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
    });
    global::Module_Global::Services::insoulGold.Set([]() -> std::optional<int64_t> {
        const auto forging = Module_Forging::instance();
        // nullopt says that no insoul is under way, which differs from a running one whose balance
        // is 0.
        if (!forging || !forging->InsoulItem()) return std::nullopt;
        return forging->InsoulGold();
    });
    guide::Module_Guide::Services::setForgingEnhanceId.Set([](int32_t itemTypeId) {
        if (const auto forging = Module_Forging::instance()) forging->defalutEnhanceId(itemTypeId);
    });
}

void ResetForging() {}

}  // namespace forging
