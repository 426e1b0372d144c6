/*
 * Runs the maze shop as one scrolling list with a single selected entry. Becoming visible sets the
 * module's shop position to Maze, and the module's events then drive the window: the shop list
 * picks the current shop, that shop's data fills the list, and a paid purchase or a changed
 * promotion clears the selection and redraws. The selection is kept in Module_Shop, so the click
 * and the purchase work on the same entry. Shop events are ignored while the window is inactive or
 * the position is another one.
 */
#include "features/shop/Window_Exchangeshop.h"

#include "boot/config/ConfigManager.h"
#include "core/text/Format.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/shop/ShopItem.h"
#include "features/shop/ShopWindowParts.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/widgets/Listeners.h"

namespace shop {

namespace {

using boot::TextForMatType;
using ui::SetShown;

}  // namespace

std::vector<ui::ModuleHandlerInfo> Window_Exchangeshop::ModuleHandlers() {
    return {UI_ME(Window_Exchangeshop, Module_Shop), UI_ME(Window_Exchangeshop, items::Module_Equip)};
}

void Window_Exchangeshop::Widgets(ui::WidgetBinder& b) {
    b(m_buyBtn, "buy_btn");
    b(m_cancleBtn, "cancel_btn");
    b(m_maskObj, "mask");
    b(m_buyInfoTip, "text_kuang");
    b(m_buyInfoText, "text_kuang/text");
    b(m_emblemText, "emblem/text");
    b(m_emblemImage, "emblem/yongmu");
    b(m_advCoinText, "coin/text");
    b(view, "insideframe/scrollView");
}

void Window_Exchangeshop::PoolReset() {
    // The data source belongs to one opening; OnOpen builds a new one.
    dataSource.reset();
    ui::Window::PoolReset();
}

// A currency without a record counts as unaffordable. The exact amount is enough: 50 owned pays a
// price of 50.
bool Window_Exchangeshop::CanPay(const ShopEntry& e) {
    const auto currency = e ? boot::ConfigManager::Get<items::PropItemInfo>(e->currencyType) : nullptr;
    return currency && OwnedAmount(*currency) >= int64_t{e->currencyNum};
}

void Window_Exchangeshop::OnOpen() {
    isFullScreen = false;
    // The handlers hold the window weakly, since the window owns the buttons and the data source
    // that hold them; a strong pointer would keep it alive through itself.
    const std::weak_ptr<Window_Exchangeshop> weak = std::static_pointer_cast<Window_Exchangeshop>(shared_from_this());
    if (m_maskObj)
        ui::EventTriggerListener::Get(m_maskObj)->onClick = [weak](const auto&) {
            if (auto w = weak.lock()) w->Close();
        };
    OnClick(m_cancleBtn, this, [weak] {
        if (auto w = weak.lock()) w->Close();
    });
    OnClick(m_buyBtn, this, [weak] {
        if (auto w = weak.lock()) w->OnBuy();
    });
    if (m_emblemImage)
        ui::AtlasHelper::SetCurrencyIcon(m_emblemImage, static_cast<int32_t>(items::CurrencySubType::Emblem));
    // The list starts empty and gets its entries with EventTargetShopData.
    dataSource = std::make_unique<ui::DataSource<ShopEntry>>(
        std::make_shared<ShopEntries>(), view, [](const auto& node, const ShopEntry& entry) { DrawCell(node, entry); },
        [weak](const auto& node, const ShopEntry& entry) {
            if (auto w = weak.lock()) w->OnCellClick(node, entry);
        });
    const auto root = gameObject();
    const auto text = [](int32_t i) { return UiText(TextForMatType::ExChangeShopUIText, i); };
    SetPathText(root, "title", text(0));
    SetPathText(root, "titleBg/title_shadow", text(0));
    SetPathText(root, "buy_btn/Image (4)", text(2));
    SetPathText(root, "cancel_btn/Image (4)", text(3));
}

void Window_Exchangeshop::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    if (const auto m = M()) m->curShopPos(ShopPos::Maze);
    ShowCounts();
}

void Window_Exchangeshop::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    // Back to None, so that late shop events are no longer taken as the maze's.
    if (const auto m = M()) m->curShopPos(ShopPos::None);
    ClearSelection();
}

void Window_Exchangeshop::Close() {
    Hide(true);
    ResetSelection();
}

void Window_Exchangeshop::ShowCounts() {
    const auto equip = items::Module_Equip::instance();
    SetLabel(m_emblemText, std::to_string(equip ? equip->signetCount() : 0));
    SetLabel(m_advCoinText, std::to_string(equip ? equip->adventureCount() : 0));
}

void Window_Exchangeshop::ResetSelection() {
    ClearSelection();
    SetInteractable(m_buyBtn, false);
    SetShown(m_buyInfoTip, false);
}

void Window_Exchangeshop::OnCellClick(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry) {
    const auto cell = CellOf(node, false);
    const auto m = M();
    if (!cell || !m) return;
    // The flags are those of the cell as last drawn; an owned or sold-out entry answers with a
    // toast and leaves the present selection alone.
    if (cell->isHaved) return Toast(TextForMatType::PublicUIText, 12);
    if (cell->isSelled) return Toast(TextForMatType::PublicUIText, 11);
    if (entry && m->curClickItem != entry) {
        m->lastClickItem = m->curClickItem;
        m->curClickItem = entry;
        // The previous cell is redrawn only after curClickItem has moved on, so that it is drawn
        // from the new selection. On the first click lastClickItem is null, the index is -1 and
        // nothing else is redrawn.
        const int32_t before = IndexOfSame(*m->curItmes, m->lastClickItem);
        if (m->lastClickItem && before >= 0 && dataSource) dataSource->UpdateItem(before);
        SetInteractable(m_buyBtn, CanPay(entry));
        SetShown(m_buyInfoTip, true);
        if (boot::ConfigManager::Get<items::PropItemInfo>(entry->itemTypeId))
            SetLabel(m_buyInfoText, util::FormatFunctions::Format(UiText(TextForMatType::ExChangeShopUIText, 1),
                                                                  ItemName(entry->itemTypeId)));
    } else {
        // A click on the entry already selected lands here and takes the selection back.
        ResetSelection();
    }
    // Drawn last in both cases, when the module's selection is settled.
    DrawCell(node, entry);
}

void Window_Exchangeshop::OnBuy() {
    const auto m = M();
    const auto shop = m ? m->curShopMsg() : nullptr;
    if (!m || !m->curClickItem || !shop) return;
    m->SendBuyInfo(shop->shopId, m->curClickItem->itemTypeId, m->curClickItem->num);
    // Off until an entry is chosen again, so one selection sends one request.
    SetInteractable(m_buyBtn, false);
}

void Window_Exchangeshop::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    if (actived() && e.moduleEvent == items::Module_Equip::EventUpdateBagProp) ShowCounts();
}

void Window_Exchangeshop::_ME(core::ModuleEventOf<Module_Shop>& e) {
    const auto m = M();
    if (!m || !actived() || m->curShopPos() != ShopPos::Maze) return;
    const auto& name = e.moduleEvent;
    if (name == Module_Shop::EventShopData) {
        const auto* list = std::any_cast<ShopList>(&e.param1);
        if (!list || !*list || (*list)->empty()) return;
        // This window has no tabs, so the first shop of the list is the one shown.
        m->SetCurrentShop((*list)->front());
        ResetSelection();
    } else if (name == Module_Shop::EventTargetShopData) {
        if (!dataSource) return;
        dataSource->SetItems(m->curItmes);
        if (view) view->SetProgress(0.0f);
    } else if (name == Module_Shop::EventPaySuccess) {
        // Reported first, as ResetSelection clears the entry that is passed here.
        ReportPurchase(*this, m->curClickItem);
        ResetSelection();
        if (dataSource) dataSource->UpdateItems();
    } else if (name == Module_Shop::EventPromoChanged) {
        const auto* shop = std::any_cast<ShopPtr>(&e.param1);
        // A promotion in a shop of another place does not touch this window's selection.
        if (!shop || !*shop || (*shop)->pos != ShopPos::Maze) return;
        ResetSelection();
        if (dataSource) dataSource->UpdateItems();
    }
}

}  // namespace shop
