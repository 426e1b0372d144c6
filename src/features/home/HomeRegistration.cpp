#include "features/home/HomeRegistration.h"

#include "core/Game.h"
#include "features/global/Module_Announcement.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window.h"

namespace home {

void RegisterHome() {
    core::Game::RegisterModule<Module_Home>("module_home");
    core::Game::BindType<Level_Home>(Level_Home::kName);
    ui::RegisterWindow<Window_Home>(Window_Home::kName);
    // The notice button's red dot follows the unread bulletins.
    global::Module_Announcement::Services::noticeIcon.Set([](bool mark) {
        if (auto m = Module_Home::instance()) m->UpdateIconState(HomeIcons::Notice, mark, 0);
    });
    // The stage module's way back: the button the menu presses on the return home.
    stage::Module_PVE::setHomeAction.Set([](int32_t icon) {
        if (auto m = Module_Home::instance())
            m->nextAction = icon >= 0 && icon < static_cast<int32_t>(HomeIcons::Count) ? static_cast<HomeIcons>(icon)
                                                                                       : HomeIcons::Unused;
    });
    stage::Module_PVE::homeAction.Set([] {
        auto m = Module_Home::instance();
        return m ? static_cast<int32_t>(m->nextAction) : 0;
    });
}

void ResetHome() { Module_Home::ResetStatics(); }

}  // namespace home
