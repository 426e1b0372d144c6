#include "features/home/HomeRegistration.h"

#include "core/Game.h"
#include "features/global/Module_Announcement.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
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
    // The warehouse's new and composable items mark the bag button.
    items::Module_Cangku::Services::bagIconMark.Set([](bool on) {
        if (auto m = Module_Home::instance()) m->UpdateIconState(HomeIcons::Bag, on, 0);
    });
    // The equipment preview keeps only its models (and the player when asked) in the home scene.
    items::Module_Equip::Services::hideHomeObjects.Set([](const std::vector<std::string>& except) {
        if (auto m = Module_Home::instance()) m->HideOthers(&except);
    });
    stage::Module_PVE::homeAction.Set([] {
        auto m = Module_Home::instance();
        return m ? static_cast<int32_t>(m->nextAction) : 0;
    });
}

void ResetHome() { Module_Home::ResetStatics(); }

}  // namespace home
