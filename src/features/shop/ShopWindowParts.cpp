/*
 * Null-tolerant helpers behind the shop windows: they look up records and texts, fill labels and
 * buttons, and draw list cells. A missing module, record, node or widget gives an empty result or
 * does nothing, so callers can pass a lookup straight in. The selection they clear lives in
 * Module_Shop as curClickItem and lastClickItem, which the windows share.
 */
#include "features/shop/ShopWindowParts.h"

#include "boot/config/ConfigManager.h"
#include "engine/scene/Transform.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_TalkingData.h"
#include "features/player/Module_Player.h"
#include "features/shop/Module_Shop.h"
#include "features/shop/ShopItem.h"
#include "ui/window/Window.h"

namespace shop {

std::shared_ptr<Module_Shop> M() { return Module_Shop::instance(); }

std::shared_ptr<items::PropItemInfo> Item(int32_t id) { return boot::ConfigManager::Get<items::PropItemInfo>(id); }

std::string UiText(boot::TextForMatType table, int32_t index) {
    return boot::ConfigText::GetDefalutString(table, index);
}

void SetLabel(const std::shared_ptr<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetPathText(const std::shared_ptr<engine::GameObject>& root, std::string_view path, const std::string& text) {
    const auto go = root ? root->Find(path) : nullptr;
    SetLabel(go ? go->GetComponent<engine::Text>() : nullptr, text);
}

void SetInteractable(const std::shared_ptr<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// Clearing first means that binding the same button again, as the merchant's currency slots do on
// each refill, leaves one handler, so one click acts once.
void OnClick(const std::shared_ptr<engine::Button>& button, const void* receiver, std::function<void()> fn) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(fn), receiver, "OnClick");
}

void Toast(boot::TextForMatType table, int32_t index) {
    global::Module_Global::ShowMessage(UiText(table, index), -1.0f);
}

int64_t OwnedAmount(const items::PropItemInfo& currency) {
    if (currency.itemType == items::PropType::Currency) {
        const auto player = player::Module_Player::instance();
        return player ? player->GetMoneyCount(static_cast<items::CurrencySubType>(currency.subType)) : 0;
    }
    // Whatever is not typed as a currency is counted in the bag; FillCurrencies relies on this
    // with a copy whose type is None.
    const auto equip = items::Module_Equip::instance();
    return equip ? equip->GetPropCount(currency.ID) : 0;
}

std::shared_ptr<ShopItem> CellOf(const std::shared_ptr<engine::RectTransform>& node, bool add) {
    const auto go = node ? node->gameObject() : nullptr;
    if (!go) return nullptr;
    return add ? go->GetOrAddComponent<ShopItem>() : go->GetComponent<ShopItem>();
}

void DrawCell(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry) {
    // The current shop is read at draw time, so cells drawn after a change of shop use the new
    // one.
    const auto shops = Module_Shop::instance();
    if (const auto cell = CellOf(node, true)) cell->RefreshUiData(shops ? shops->curShopMsg() : nullptr, entry);
}

std::string ItemName(uint16_t itemTypeId) {
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    return info ? info->itemName : std::string();
}

void ClearSelection() {
    if (const auto shops = Module_Shop::instance()) {
        shops->curClickItem.reset();
        shops->lastClickItem.reset();
    }
}

void ReportPurchase(ui::Window& window, const ShopEntry& entry) {
    // The entry may be a reference to the module's own curClickItem, so callers must report before
    // they clear the selection.
    items::Window_ItemTip::Show(UiText(boot::TextForMatType::TravalShopUIText, 13), entry);
    window.DispatchParams(login::Module_TalkingData::EventDiamondOnPurchase, entry);
}

int32_t IndexOfSame(const ShopEntries& list, const ShopEntry& entry) {
    if (!entry) return -1;
    // Matches by item type and count, not by pointer, so a record replaced by an equal one is
    // still found. In a list of (5, 1) and (5, 10), an entry (5, 10) gives 1.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->itemTypeId == entry->itemTypeId && list[i]->num == entry->num)
            return static_cast<int32_t>(i);
    return -1;
}

}  // namespace shop
