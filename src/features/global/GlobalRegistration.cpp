#include "features/global/GlobalRegistration.h"

#include "core/Game.h"
#include "features/global/Module_Global.h"
#include "net/Session.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "ui/tween/Delaypaomadeng.h"

namespace global {

void RegisterGlobal() {
    core::Game::RegisterModule<Module_Global>("module_global");
    ui::Delaypaomadeng::delayNext.Set(&Module_Global::Delay_next);
    ui::Delaypaomadeng::closeNotice.Set(&Module_Global::Closenotice);
    net::Session::showMessageNextFrame.Set(&Module_Global::ShowMessageNextFrame);
    settings::Window_Settings::Services::showMessage.Set([](int32_t text, int32_t index) { Module_Global::ShowMessageNextFrame(text, index, -1.0f); });
    stage::Module_PVE::showText.Set([](int32_t table, int32_t row) { Module_Global::ShowMessage(table, row, -1.0f); });
}

void ResetGlobal() {}

}  // namespace global
