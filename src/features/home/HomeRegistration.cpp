#include "features/home/HomeRegistration.h"

#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window.h"
#include "features/home/SpriteTip.h"
#include "engine/scene/GameObject.h"
#include "features/player/Module_Attribute.h"

namespace home {

void RegisterHome() {
    core::Game::RegisterModule<Module_Home>("module_home");
    core::Game::BindType<Level_Home>(Level_Home::kName);
    ui::RegisterWindow<Window_Home>(Window_Home::kName);
    engine::ComponentRegistry::RegisterOnce<SpriteTip>({});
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
    items::Module_Cangku::Services::showNewPet.Set([](int32_t petId) {
        if (!global::Module_Global::Services::isActiveFunction.Or(true, static_cast<int32_t>(HomeIcons::Pet))) return;
        ui::Window::PopTo<Window_Home>([petId](const std::shared_ptr<ui::Window>&) {
            ui::Window::ShowAsync("window_sprite", {}, {}, false, {std::any(petId)});
        });
    });
    // The equipment preview keeps only its models (and the player when asked) in the home scene.
    items::Module_Equip::Services::hideHomeObjects.Set([](const std::vector<std::string>& except) {
        if (auto m = Module_Home::instance()) m->HideOthers(&except);
    });
    stage::Module_PVE::homeAction.Set([] {
        auto m = Module_Home::instance();
        return m ? static_cast<int32_t>(m->nextAction) : 0;
    });
    // The home menu's bag button carries the warehouse's red dot.
    Window_Home::Services::bagNotice.Set([] {
        auto ware = items::Module_Cangku::instance();
        return ware && ware->NoticeShowHint();
    });
    // The equipment button's red dot: an operation on a worn piece or a new piece in the bag.
    Window_Home::Services::equipNotice.Set([] {
        auto equip = items::Module_Equip::instance();
        return equip && equip->CheckHomeEquipMark();
    });
    // The home menu's pet copy task panel: redrawn, and its progress moved.
    Window_Home::Services::petTipInfo.Set([](const std::shared_ptr<engine::GameObject>& tips) {
        if (tips) tips->GetOrAddComponent<SpriteTip>()->SetInfo();
    });
    Window_Home::Services::petTipProgress.Set([](const std::shared_ptr<engine::GameObject>& tips, int32_t value) {
        if (tips) tips->GetOrAddComponent<SpriteTip>()->ChangeValue(value);
    });
    // The role button's red dot: an attribute point to spend.
    Window_Home::Services::attributeNotice.Set([] {
        auto a = player::Module_Attribute::instance();
        return a && a->NeedNotice();
    });
}

void ResetHome() { Module_Home::ResetStatics(); }

}  // namespace home
