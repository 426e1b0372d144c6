#include "features/gm/GmRegistration.h"

#include "core/Game.h"
#include "features/gm/Module_Gm.h"
#include "features/items/Module_Equip.h"

namespace gm {

void RegisterGm() {
    core::Game::RegisterModule<Module_Gm>("module_gm");
    items::Module_Equip::Services::gmAddItem.Set([](int32_t itemTypeId, int32_t count) {
        if (auto m = Module_Gm::instance()) m->SendAddProp(static_cast<uint16_t>(itemTypeId), count);
    });
}

void ResetGm() {}

}  // namespace gm
