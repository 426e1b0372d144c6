/*
 * Fills one cell of a shop list from a shop and one of its entries: item, price, discount,
 * selection frame and the sold or owned state. RefreshUiData looks the nodes up on first use,
 * writes the neutral look and then lets the random-shop, fashion and NPC steps override it in that
 * order. Cells are refilled, so each step sets nodes both on and off. Promotions and the selection
 * come from Module_Shop, ownership from Module_Equip.
 */
#include "features/shop/ShopItem.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/NodeLabel.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/shop/Module_Shop.h"
#include "ui/AtlasHelper.h"
#include "ui/Parts.h"
#include "ui/Shown.h"

namespace shop {

namespace {

using ui::SetShown;
using ui::SetText;

// Gives null when the root, the node or the component is missing, so a layout lacking a part
// leaves that member empty.
template <class T>
std::shared_ptr<T> Part(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
std::shared_ptr<engine::GameObject> Node(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}
std::string Traval(int32_t index) {
    return boot::ConfigText::GetDefalutString(boot::TextForMatType::TravalShopUIText, index);
}
bool Owns(int32_t itemTypeId) {
    const auto equip = items::Module_Equip::instance();
    return equip && equip->HasProp(itemTypeId);
}

}  // namespace

// Writes quantities and prices alike: 80 becomes "×80".
std::string ShopItem::Times(uint64_t n) { return "×" + std::to_string(n); }

void ShopItem::IniteCompent() {
    // The lookup runs once per cell; later refreshes reuse the nodes found the first time.
    if (isInite) return;
    isInite = true;
    const auto root = gameObject();
    wupin = Node(root, "item");
    _name = Part<engine::Text>(root, "item/name");
    count = Part<engine::Text>(root, "item/totalNumber");
    cost_panel = Node(root, "priceinfo/cost");
    payType = Part<engine::Image>(root, "priceinfo/cost/PayType");
    cost = Part<engine::Text>(root, "priceinfo/cost/cost_text");
    discountCostPanel = Node(root, "priceinfo/cost/huaxian");
    originalCost = Part<engine::Text>(root, "priceinfo/cost/huaxian/yuanjia");
    nowCost = Part<engine::Text>(root, "priceinfo/cost/huaxian/zhekoujia");
    discountImage = Part<engine::Text>(root, "priceinfo/dazhe/Text");
    grayPanel = Part<engine::Image>(root, "priceinfo/Panel");
    alreadyHave = Part<engine::Text>(root, "priceinfo/Panel/yiyongyou");
    alreadySelled = Part<engine::Text>(root, "priceinfo/Panel/yishoujing");
    tip_btn = Part<engine::Button>(root, "item/info");
    selectBox = Node(root, "selectBox");
}

void ShopItem::RefreshUiData(const ShopPtr& msg, const ShopEntry& data) {
    IniteCompent();
    isHaved = false;
    if (!data) return;
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(data->itemTypeId);
    if (!info) return;
    const auto shops = Module_Shop::instance();

    util::ItemCellFunctions::SetItemInfoSimple(wupin, info.get());
    SetText(_name, info->itemName);
    SetText(count, Times(data->num));
    SetText(alreadyHave, Traval(9));
    SetText(alreadySelled, Traval(10));
    SetText(discountImage, Traval(12));
    SetShown(cost_panel, true);
    SetShown(grayPanel, false);
    // The NPC step may have switched this image off in an earlier fill, so it is switched on again
    // before the steps below decide.
    if (grayPanel) grayPanel->SetEnabled(true);

    const auto currency = boot::ConfigManager::Get<items::PropItemInfo>(data->currencyType);
    if (currency && payType) {
        SetShown(payType, true);
        ui::AtlasHelper::SetItemIcon(payType, currency);
    }
    SetText(cost, Times(data->currencyNum));
    // The phone shows the currency by its picture beside the price; the terminal reads the price with its name.
    for (const auto& price : {cost, originalCost, nowCost})
        if (price) engine::SetShownName(*price->gameObject(), currency ? currency->itemName : std::string());

    if (tip_btn) {
        // Without this, each refill would add one more listener, and a click would also open the
        // tips of items shown here before.
        tip_btn->onClick.RemoveAllListeners();
        // Copied by value, so the listener does not depend on the entry living on.
        const uint16_t type = data->itemTypeId;
        tip_btn->onClick.AddListener(
            [type] {
                if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(type, true, true);
            },
            this, "OnTip");
    }
    // Compares pointers, not contents: the frame shows only if the selection is this very entry
    // object, not an equal one from a newer shop message.
    SetShown(selectBox, shops && shops->curClickItem == data);

    // With a promotion the plain price gives way to the old and new price side by side. An entry
    // costing 100 with a promotion price of 80 shows "×100" and "×80"; without one, only the plain
    // "×100".
    const auto promo = shops && msg ? shops->PromoOf(msg->shopId, *data) : nullptr;
    SetShown(discountCostPanel, promo != nullptr);
    SetShown(cost, promo == nullptr);
    SetShown(discountImage ? discountImage->transform()->parent() : nullptr, promo != nullptr);
    if (promo) {
        SetText(originalCost, Times(data->currencyNum));
        SetText(nowCost, Times(promo->price));
    }

    // Only random shops show an entry as sold out; elsewhere the buy mark has no effect on the
    // cell.
    if (msg && msg->isRandom) {
        isSelled = data->buy == 1;
        SetShown(cost_panel, !isSelled);
        SetShown(grayPanel, isSelled);
        SetShown(alreadySelled, isSelled);
        SetShown(alreadyHave, false);
    } else {
        isSelled = false;
    }

    // Placed after the random-shop step because ownership takes over the panels: an owned piece
    // reads as already owned, not as sold.
    if (info->itemType == items::PropType::FashionCloth) {
        isHaved = Owns(data->itemTypeId);
        SetShown(cost_panel, !isHaved);
        SetShown(grayPanel, isHaved);
        SetShown(alreadyHave, isHaved);
        SetShown(alreadySelled, false);
    }

    // Empty outside the NPC place, or when there is no current NPC outfit; the cell then keeps the
    // state set above.
    const auto npcCloth = msg && msg->pos == ShopPos::Npc ? Module_Shop::Services::currentNpcCloth() : std::nullopt;
    if (npcCloth) {
        // The NPC's default outfit counts as owned even if the player's items do not include it,
        // so it is never offered at a price.
        isHaved = Owns(data->itemTypeId) || *npcCloth == data->itemTypeId;
        SetShown(cost_panel, !isHaved);
        SetShown(grayPanel, isHaved);
        // The alreadyHave label sits under the panel node, so the node must be shown for an owned
        // outfit; only the panel's own image is switched off.
        if (grayPanel) grayPanel->SetEnabled(!isHaved);
        SetShown(alreadyHave, isHaved);
        SetShown(alreadySelled, false);
    }
}

}  // namespace shop
