/*
 * Binds five counters and their buttons by widget path, then fills the counters from two sources:
 * the `beadCount` hook for the beads and the role numbers for heart soul. Events from two modules
 * lead back into the same `Refresh`, which rereads every value instead of applying a change.
 * Clicks take a separate path: they search the item table for the currency's definition and hand
 * its id to the global tip.
 */
#include "features/items/PropNumber_Panel.h"

#include <string>

#include "boot/config/ConfigManager.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/global/RoleNumbers.h"

namespace items {

core::Hook<uint32_t(int32_t awakeType)> PropNumber_Panel::Services::beadCount{"PropNumber_Panel::Services::beadCount"};

std::vector<ui::ModuleHandlerInfo> PropNumber_Panel::ModuleHandlers() {
    return {UI_ME(PropNumber_Panel, player::Module_Player), UI_ME(PropNumber_Panel, Module_Equip)};
}

void PropNumber_Panel::Widgets(ui::WidgetBinder& b) {
    b(accomparyCoin, "propNumber_Panel/huizhu_Img/huizhu_Text");
    b(energyCoin, "propNumber_Panel/tizhu_Img/tizhu_Text");
    b(heartCoin, "propNumber_Panel/xinzhu_Img/xinzhu_Text");
    b(heartSoul, "propNumber_Panel/xinhun_Img/xinhun_Text");
    b(skillCoin, "propNumber_Panel/jizhu_Img/jizhu_Text");
    b(accomparyCoinButton, "propNumber_Panel/huizhu_Img");
    b(energyCoinButton, "propNumber_Panel/tizhu_Img");
    b(heartCoinButton, "propNumber_Panel/xinzhu_Img");
    b(heartSoulButton, "propNumber_Panel/xinhun_Img");
    b(skillCoinButton, "propNumber_Panel/jizhu_Img");
}

int32_t PropNumber_Panel::CurrencyItem(PropType type, int32_t subType) {
    int32_t found = 0;
    boot::ConfigManager::Foreach<PropItemInfo>([&](const PropItemInfo& item) {
        // Returning true moves on to the next record; returning false ends the scan, so the
        // earliest match wins.
        if (item.itemType != type || item.subType != subType) return true;
        found = item.ID;
        return false;
    });
    return found;
}

void PropNumber_Panel::InitComponent() {
    const auto listen = [this](const std::shared_ptr<engine::Button>& button, PropType type, int32_t subType) {
        if (!button) return;
        button->onClick.AddListener(
            [type, subType] {
                // The item is looked up on each click, so setting up the buttons does not need a
                // filled item table. With no matching item the click does nothing.
                const int32_t id = CurrencyItem(type, subType);
                if (id == 0) return;
                if (auto g = global::Module_Global::instance())
                    g->UpdateGlobalTip(static_cast<uint16_t>(id), false, true);
            },
            this, "OnCurrencyClick");
    };
    // Item sub-types count the beads from 0, while `beadCount` in `Refresh` counts them from 1:
    // energy is sub-type 2 here and kind 3 there. Both numberings must stay aligned, or a button
    // opens the tip of another currency than its counter shows.
    listen(heartCoinButton, PropType::AwakeCurrency, 0);
    listen(skillCoinButton, PropType::AwakeCurrency, 1);
    listen(energyCoinButton, PropType::AwakeCurrency, 2);
    listen(accomparyCoinButton, PropType::AwakeCurrency, 3);
    listen(heartSoulButton, PropType::Currency, static_cast<int32_t>(CurrencySubType::HeartSoul));
}

// Returns true even when the base class returns false; then only this first fill is skipped, and
// the counters wait for a later event.
bool PropNumber_Panel::Initialize(const ui::WindowArgs& p) {
    if (SubWindowBase::Initialize(p)) Refresh();
    return true;
}

void PropNumber_Panel::Refresh() {
    const auto set = [](const std::shared_ptr<engine::Text>& t, uint32_t n) {
        if (t) t->SetText(std::to_string(n));
    };
    set(heartCoin, Services::beadCount(1));
    set(skillCoin, Services::beadCount(2));
    set(energyCoin, Services::beadCount(3));
    set(accomparyCoin, Services::beadCount(4));
    set(heartSoul, global::RoleNumbers::money.Or(0u, static_cast<int32_t>(CurrencySubType::HeartSoul)));
}

void PropNumber_Panel::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent == "EventPlayerCurrencyChanged") Refresh();
}

void PropNumber_Panel::_ME(core::ModuleEventOf<Module_Equip>& e) {
    if (e.moduleEvent == Module_Equip::EventBagInfo || e.moduleEvent == Module_Equip::EventUpdateBagProp) Refresh();
}

}  // namespace items
