#include "features/shop/ShopRegistration.h"

#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Global.h"
#include "features/shop/Module_Shop.h"
#include "features/shop/ShopItem.h"
#include "features/shop/Window_Exchange.h"
#include "features/shop/Window_Exchangeshop.h"
#include "features/shop/Window_Liulangshangdian.h"
#include "features/shop/Window_Shizhuangdian.h"
#include "ui/window/Window.h"
#include "features/home/Window_Home.h"

namespace shop {

void RegisterShop() {
    // Back in the street from the fashion shop, the player wears his own clothes again.
    home::Window_Home::Services::shopClothChanged.Set([] {
        auto shops = Module_Shop::instance();
        return shops && shops->changedCloth;
    });
    home::Window_Home::Services::wearOwnCloth.Set([](combat::Creature* player) {
        if (auto shops = Module_Shop::instance()) shops->ChangeDefaultCloth(player);
    });
    core::Game::RegisterModule<Module_Shop>("module_shop");
    engine::ComponentRegistry::RegisterOnce<ShopItem>();
    ui::RegisterWindow<Window_Shizhuangdian>(Window_Shizhuangdian::kName);
    ui::RegisterWindow<Window_Liulangshangdian>(Window_Liulangshangdian::kName);
    ui::RegisterWindow<Window_Exchangeshop>(Window_Exchangeshop::kName);
    ui::RegisterWindow<Window_Exchange>(Window_Exchange::kName);
    // A material the player lacks, with a diamond price: the exchange prompt.
    global::Module_Global::Services::openExchange.Set([](int32_t itemId, int32_t demand, int32_t own) {
        Window_Exchange::Show({itemId, demand, own});
    });
}

void ResetShop() {}

}  // namespace shop
