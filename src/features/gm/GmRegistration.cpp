/*
 * Wires the GM tools into the game: the command module, the help table and two windows are
 * registered, and the item and forging services get callbacks that turn a grant request into a GM
 * command.
 */
#include "features/gm/GmRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "features/gm/CommandInfo.h"
#include "features/gm/Module_Gm.h"
#include "features/gm/SystemInfoDebug.h"
#include "features/gm/Window_Debug.h"
#include "features/gm/Window_Gm.h"
#include "features/forging/Module_Furnace.h"
#include "features/items/Module_Equip.h"
#include "ui/window/WindowRegistration.h"

namespace gm {

void RegisterGm() {
    core::Game::RegisterModule<Module_Gm>("module_gm");
    boot::ConfigManager::RegisterTable<CommandInfos>();
    ui::RegisterWindow<Window_Gm>(Window_Gm::kName);
    ui::RegisterWindow<Window_Debug>(Window_Debug::kName);
    items::Module_Equip::Services::gmAddItem.Set([](int32_t itemTypeId, int32_t count) {
        if (auto m = Module_Gm::instance()) m->SendAddProp(static_cast<uint16_t>(itemTypeId), count);
    });
    // The range test comes before the narrowing to 16 bits: 65537 would otherwise turn into item
    // 1.
    forging::Module_Furnace::Services::gmAddProp.Set([](int32_t itemTypeId, int32_t count) {
        if (auto m = Module_Gm::instance(); m && itemTypeId > 0 && itemTypeId <= UINT16_MAX)
            m->AddProp(static_cast<uint16_t>(itemTypeId), count);
    });
}

void ResetGm() { SystemInfoDebug::Reset(); }

}  // namespace gm
