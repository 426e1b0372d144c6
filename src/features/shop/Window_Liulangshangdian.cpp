/*
 * Shows the travelling merchant's shops as tabs over one list of entries, with a buy button and,
 * for random shops, a countdown and a paid refresh. The shop list event builds the tabs and enters
 * one; the tab makes its shop current in Module_Shop, and the shop data event fills the list. The
 * selection lives in the module as curClickItem and lastClickItem, and a change of tab clears it.
 * Purchases and refreshes only send a request here; results arrive as module events, which are
 * ignored unless the window is active and the shop position is Traval.
 */
#include "features/shop/Window_Liulangshangdian.h"

#include "boot/config/ConfigManager.h"
#include "core/text/Format.h"
#include "engine/scene/Transform.h"
#include "engine/ui/NodeLabel.h"
#include "engine/ui/ToggleGroup.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/shop/ShopItem.h"
#include "features/shop/ShopWindowParts.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "util/UiExtensions.h"
#include "ui/toolkit/Controls.h"

namespace shop {

namespace {

using boot::TextForMatType;
using items::PropItemInfo;
using ui::SetShown;

// 5 gives 05 and 12 gives 12. The argument must not be negative, which CountdownText ensures.
std::string Two(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::vector<ui::ModuleHandlerInfo> Window_Liulangshangdian::ModuleHandlers() {
    return {UI_ME(Window_Liulangshangdian, Module_Shop)};
}

void Window_Liulangshangdian::Widgets(ui::WidgetBinder& b) {
    b(randomPanel, "right/randomPanel");
    b(refreshBtn, "right/randomPanel/chongzhi");
    b(DiamondBySpend_text, "right/randomPanel/myDiamond/myDiamond_text");
    b(payTypeImage, "right/randomPanel/myDiamond/yongmu");
    b(nextRefreshTime, "right/randomPanel/nextRefreshTime/time");
    b(otherCurrency, "right/otherCurrency");
    b(togglePrefab, "right/1100");
    b(toggleParent, "right/checkBox");
    b(payBtn, "right/maimaianniu");
    b(pay_tip, "right/text_confirm");
    b(refreshTip, "center/refreshTip");
    b(refresh, "center/refreshTip/bg/yes");
    b(refreshImage, "center/refreshTip/bg/xiaohao_tip/zuan");
    b(remainText, "center/refreshTip/bg/xiaohao_tip/remain");
    b(view, "right/qkt");
}

std::string Window_Liulangshangdian::CountdownText(int32_t seconds) {
    // A negative rest counts as zero and shows 00:00:00; 3725 seconds show 01:02:05. The hours are
    // taken modulo 24.
    const int64_t s = std::max(seconds, 0);
    return util::FormatFunctions::Format("{0}:{1}:{2}", Two(s / 3600 % 24), Two(s / 60 % 60), Two(s % 60));
}

void Window_Liulangshangdian::PoolReset() {
    dataSource.reset();
    toggles.clear();
    travalToggles.clear();
    costId.clear();
    ui::Window::PoolReset();
}

void Window_Liulangshangdian::OnOpen() {
    const std::weak_ptr<Window_Liulangshangdian> weak =
        std::static_pointer_cast<Window_Liulangshangdian>(shared_from_this());
    // The tab template stays hidden; BuildTabs activates each tab it sets up, clones included.
    SetShown(togglePrefab, false);
    OnClick(refresh, this, [weak] {
        if (auto w = weak.lock()) w->OnConfirmRefresh();
    });
    OnClick(refreshBtn, this, [weak] {
        if (auto w = weak.lock()) w->OnRefresh();
    });
    OnClick(payBtn, this, [weak] {
        if (auto w = weak.lock()) w->OnBuy();
    });
    // The draw handler needs no window, as DrawCell reads the module. The click handler holds the
    // window weakly, because the window owns this data source.
    dataSource = std::make_unique<ui::DataSource<ShopEntry>>(
        std::make_shared<ShopEntries>(), view, [](const auto& node, const ShopEntry& entry) { DrawCell(node, entry); },
        [weak](const auto& node, const ShopEntry& entry) {
            if (auto w = weak.lock()) w->OnCellClick(node, entry);
        });
    const auto root = gameObject();
    using T = TextForMatType;
    SetPathText(root, "bg/biaoti/title_big", UiText(T::TravalShopUIText, 0));
    SetPathText(root, "bg/biaoti/title_small", UiText(T::TravalShopUIText, 1));
    SetPathText(root, "right/randomPanel/nextRefreshTime/wenzi", UiText(T::TravalShopUIText, 5));
    SetPathText(root, "center/refreshTip/bg/detail_content", UiText(T::TravalShopUIText, 6));
    SetPathText(root, "right/maimaianniu/buy_text", UiText(T::PublicUIText, 3));
    SetPathText(root, "center/refreshTip/bg/yes/yes_text", UiText(T::PublicUIText, 4));
    SetPathText(root, "center/refreshTip/bg/nobtn/no_text", UiText(T::PublicUIText, 5));
    SetPathText(root, "center/refreshTip/bg/equipinfo", UiText(T::PublicUIText, 6));
    SetPathText(root, "center/refreshTip/bg/xiaohao_tip/xiaohao", UiText(T::PublicUIText, 15));
}

void Window_Liulangshangdian::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    if (const auto m = M()) m->curShopPos(ShopPos::Traval);
}

void Window_Liulangshangdian::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    if (const auto m = M()) m->curShopPos(ShopPos::None);
    ClearSelection();
    // With the tabs switched off, the next EnterTab raises a real change on the one it picks.
    ResetTabs();
}

void Window_Liulangshangdian::OnReturn() {
    ui::Window::OnReturn();
    costId.clear();
}

void Window_Liulangshangdian::OnRenderUpdate() {
    const auto m = M();
    const auto shop = m ? m->curShopMsg() : nullptr;
    if (!shop || !shop->isRandom) return;
    const int32_t left = m->GetRefreshTime(shop->shopId);
    // -1 is not a time to show: the label then keeps its last text.
    if (left != -1) SetLabel(nextRefreshTime, CountdownText(left));
}

// ---- tabs ----

void Window_Liulangshangdian::ResetTabs() {
    // Each tab is switched off while it is hidden and then shown again. The changes to off do no
    // work, as OnTab returns on them.
    for (const auto& t : toggles) {
        if (!t) continue;
        SetShown(t, false);
        t->SetIsOn(false);
        SetShown(t, true);
    }
}

void Window_Liulangshangdian::BuildTabs(const std::vector<ShopPtr>& shops) {
    // Both containers are rebuilt together: toggles keeps the order that EnterTab indexes,
    // travalToggles leads from a tab to its shop id.
    travalToggles.clear();
    toggles.clear();
    if (!toggleParent) return;
    const std::weak_ptr<Window_Liulangshangdian> weak =
        std::static_pointer_cast<Window_Liulangshangdian>(shared_from_this());
    // The tabs are one choice: they join the group on their parent.
    const auto group = toggleParent->gameObject()->GetComponent<engine::ToggleGroup>();
    // Tab i reuses child i of the parent, and a child is cloned only beyond those: with 2 children
    // and 3 shops, one is added. A null shop gets no toggle, so the tabs after it sit one index
    // lower in toggles than in the shop list.
    for (std::size_t i = 0; i < shops.size(); ++i) {
        const auto& s = shops[i];
        if (!s) continue;
        std::shared_ptr<engine::Transform> tab =
            i < static_cast<std::size_t>(toggleParent->childCount())
                ? toggleParent->GetChild(static_cast<int32_t>(i))
                : util::UiExtensionMethods::AddNewChild(toggleParent, togglePrefab);
        if (!tab) continue;
        const auto go = tab->gameObject();
        go->SetActive(true);
        go->SetName(std::to_string(s->shopId));
        if (const auto icon = go->Find("icon")) ui::AtlasHelper::SetIcons(icon->GetComponent<engine::Image>(), s->icon);
        SetPathText(go, "Text", s->name);
        SetPathText(go, "xz/_text", s->name);
        const auto toggle = go->GetOrAddComponent<engine::Toggle>();
        if (group) toggle->SetGroup(group);
        toggles.push_back(toggle);
        travalToggles.emplace(toggle, s->shopId);
        // A reused tab still has the listener of the last build; without the removal one change
        // would run OnTab several times.
        toggle->onValueChanged.RemoveAllListeners();
        // The listener holds its own toggle weakly, as a strong pointer would keep the toggle
        // alive through itself. A change to off is dropped when KeepTabOn holds for the tab.
        toggle->onValueChanged.AddListener(
            [weak, tab = std::weak_ptr<engine::Toggle>(toggle)](bool on) {
                if (const auto t = tab.lock(); !on && t && ui::KeepTabOn(*t)) return;
                if (auto w = weak.lock()) w->OnTab(on);
            },
            this, "OnTab");
    }
    ResetTabs();
}

void Window_Liulangshangdian::EnterTab(int32_t index) {
    if (toggles.empty()) return;
    // -1 stands for no particular tab and takes the first.
    if (index == -1) index = 0;
    if (index >= 0 && index < static_cast<int32_t>(toggles.size())) {
        const auto& t = toggles[static_cast<std::size_t>(index)];
        // Setting a tab that is already on would bring no change, so its handler is run directly.
        if (t->isOn()) OnTab(true);
        else t->SetIsOn(true);
    } else {
        core::Logger::LogWarning("Window_Liulangshangdian: no tab {0} of {1}", index, toggles.size());
    }
    // The wanted tab is used once. With no tabs built the method has already returned and the
    // request is kept.
    if (const auto a = global::Module_Announcement::instance()) a->subType = -1;
}

void Window_Liulangshangdian::OnTab(bool on) {
    if (!on) return;
    const auto m = M();
    if (!m) return;
    // The handler is not told which tab changed, so it looks for the first one that is on and
    // whose shop the module knows. When none fits, the current shop stays.
    for (const auto& t : toggles) {
        if (!t || !t->isOn()) continue;
        const auto it = travalToggles.find(t);
        const auto shop = it == travalToggles.end() ? nullptr : m->GetTargetShop(it->second);
        if (!shop) continue;
        m->SetCurrentShop(shop);
        break;
    }
    RefreshState(m->curShopMsg());
    // The old selection belongs to the shop that was left, so its entry must not stay buyable
    // under the new tab.
    ResetSelection();
}

// ---- refresh state and currencies ----

void Window_Liulangshangdian::RefreshState(const ShopPtr& shop) {
    if (!shop) return;
    SetShown(randomPanel, shop->isRandom);
    const auto currency = Item(shop->refreshCurrency);
    // The exact amount is enough: at a price of 20, 20 owned enables the button. Without a
    // currency record the button keeps its state.
    if (shop->isRandom && currency) SetInteractable(refreshBtn, OwnedAmount(*currency) >= shop->refreshNum);
    SetShown(otherCurrency, !shop->isRandom);
    if (!shop->isRandom) FillCurrencies(shop);
    if (shop->isRandom) {
        if (currency && payTypeImage) ui::AtlasHelper::SetItemIcon(payTypeImage, currency);
        SetLabel(DiamondBySpend_text, ShopItem::Times(shop->refreshNum));
    }
}

void Window_Liulangshangdian::FillCurrencies(const ShopPtr& shop) {
    // An empty shop leaves the slots and costId as they were.
    if (!shop || shop->items.empty()) return;
    costId.clear();
    // Each currency is taken once, in the order of first use: prices in 5, 7, 5, 9 give 5, 7, 9.
    for (const auto& e : shop->items)
        if (e && std::find(costId.begin(), costId.end(), e->currencyType) == costId.end())
            costId.push_back(e->currencyType);
    if (!otherCurrency) return;
    // Slot i shows costId[i]. Surplus slots are hidden, and currencies beyond the last slot are
    // not shown.
    for (int32_t i = 0; i < otherCurrency->childCount(); ++i) {
        const auto slot = otherCurrency->GetChild(i);
        const auto go = slot ? slot->gameObject() : nullptr;
        if (!go) continue;
        const auto info = i < static_cast<int32_t>(costId.size()) ? Item(costId[static_cast<std::size_t>(i)]) : nullptr;
        const bool topBar = info && info->itemType == items::PropType::Currency &&
                            (info->subType == static_cast<int32_t>(items::CurrencySubType::Gold) ||
                             info->subType == static_cast<int32_t>(items::CurrencySubType::Diamond));
        if (!info || topBar) {
            go->SetActive(false);
            continue;
        }
        go->SetActive(true);
        // Money only for the currencies the player module keeps (subtypes 3 to 8); the bag for the rest.
        const bool money = info->itemType == items::PropType::Currency && info->subType >= 3 && info->subType <= 8;
        int64_t owned = 0;
        if (money) {
            owned = OwnedAmount(*info);
        } else {
            // OwnedAmount looks in the bag for whatever is not typed as a currency, so the type is
            // changed to lead it there. This is done on a copy, because the record comes from the
            // config tables and must stay as it is.
            items::PropItemInfo asProp = *info;
            asProp.itemType = items::PropType::None;
            owned = OwnedAmount(asProp);
        }
        if (const auto icon = go->Find("icon")) ui::AtlasHelper::SetItemIcon(icon->GetComponent<engine::Image>(), info);
        SetPathText(go, "num", ShopItem::Times(static_cast<uint64_t>(owned)));
        // The terminal reads the amount held with the currency's name, which the phone shows by its icon.
        if (const auto num = go->Find("num")) engine::SetShownName(*num, info->itemName);
        if (const auto button = go->GetComponent<engine::Button>()) {
            const uint16_t type = static_cast<uint16_t>(info->ID);
            OnClick(button, this, [type] {
                if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(type, false, true);
            });
        }
    }
}

// ---- selection and purchase ----

void Window_Liulangshangdian::ResetSelection() {
    ClearSelection();
    SetShown(pay_tip, false);
    SetInteractable(payBtn, false);
    // The refresh prompt closes too, since its price and owned amount were filled in for the shop
    // shown when it opened.
    SetShown(refreshTip, false);
}

void Window_Liulangshangdian::OnCellClick(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry) {
    const auto cell = CellOf(node, false);
    const auto m = M();
    if (!cell || !m) return;
    if (cell->isHaved) return Toast(TextForMatType::PublicUIText, 12);
    if (cell->isSelled) return Toast(TextForMatType::PublicUIText, 11);
    // A second click on the selected entry is ignored, so the choice stays.
    if (!entry || m->curClickItem == entry) return;
    m->lastClickItem = m->curClickItem;
    m->curClickItem = entry;
    DrawCell(node, entry);
    // The previous entry is looked up by item type and count, and its cell is redrawn now that the
    // selection has moved. On the first choice it is null, which gives -1 and no redraw.
    const int32_t before = IndexOfSame(*m->curItmes, m->lastClickItem);
    if (m->lastClickItem && before >= 0 && dataSource) dataSource->UpdateItem(before);
    SetInteractable(payBtn, true);
    SetShown(pay_tip, true);
    SetLabel(pay_tip,
             util::FormatFunctions::Format(UiText(TextForMatType::PublicUIText, 20), ItemName(entry->itemTypeId)));
}

void Window_Liulangshangdian::OnBuy() {
    const auto m = M();
    if (!m) return;
    const auto& entry = m->curClickItem;
    if (!entry) return Toast(TextForMatType::PublicUIText, kNothingChosenText);
    if (const auto& shop = m->curShopMsg()) m->SendBuyInfo(shop->shopId, entry->itemTypeId, entry->num);
    // Off while the request is out, so that a quick second click does not send it twice;
    // EventPaySuccess or a new choice turns it on again.
    SetInteractable(payBtn, false);
}

void Window_Liulangshangdian::OnRefresh() {
    const auto m = M();
    const auto shop = m ? m->curShopMsg() : nullptr;
    if (!shop || !shop->isRandom) return;
    if (const auto currency = Item(shop->refreshCurrency)) {
        // The amount is read again at the click, as it may have changed since RefreshState set the
        // button.
        const int64_t owned = OwnedAmount(*currency);
        if (owned < shop->refreshNum) {
            global::Module_Global::ShowMessage(util::FormatFunctions::Format(UiText(TextForMatType::PublicUIText, 31),
                                                                             currency->itemName),
                                               -1.0f);
        } else {
            if (refreshImage) ui::AtlasHelper::SetItemIcon(refreshImage, currency);
            SetLabel(remainText, util::FormatFunctions::Format(UiText(TextForMatType::TravalShopUIText, 11),
                                                               shop->refreshNum, owned));
        }
    }
    SetShown(refreshTip, true);
}

void Window_Liulangshangdian::OnConfirmRefresh() {
    const auto m = M();
    const auto shop = m ? m->curShopMsg() : nullptr;
    if (!shop || !shop->isRandom) return;
    m->SendRefreshShop(shop->shopId);
    SetShown(refreshTip, false);
}

// ---- the module's events ----

void Window_Liulangshangdian::_ME(core::ModuleEventOf<Module_Shop>& e) {
    const auto m = M();
    if (!m || !actived() || m->curShopPos() != ShopPos::Traval) return;
    const auto& name = e.moduleEvent;
    if (name == Module_Shop::EventShopData) {
        const auto* list = std::any_cast<ShopList>(&e.param1);
        if (!list || !*list || (*list)->empty()) return;
        // The tabs must be built first, as EnterTab picks from the toggles filled here.
        BuildTabs(**list);
        const auto a = global::Module_Announcement::instance();
        EnterTab(a ? a->subType : -1);
    } else if (name == Module_Shop::EventTargetShopData) {
        const auto* shop = std::any_cast<ShopPtr>(&e.param1);
        if (!shop || !*shop || !dataSource) return;
        dataSource->SetItems(m->curItmes);
        if (view) view->SetProgress(0.0f);
    } else if (name == Module_Shop::EventPaySuccess) {
        SetInteractable(payBtn, true);
        const auto shop = m->curShopMsg();
        // The payment changes what the player owns, so the refresh button or the currency amounts
        // are worked out again.
        RefreshState(shop);
        ReportPurchase(*this, m->curClickItem);
        // In a random shop the selection is cleared, which turns the buy button off again; in the
        // other shops the entry stays chosen and can be bought once more at once. The report above
        // has to come first, as it needs the entry.
        if (shop && shop->isRandom) ResetSelection();
        if (dataSource) dataSource->UpdateItems();
    } else if (name == Module_Shop::EventPromoChanged) {
        const auto* shop = std::any_cast<ShopPtr>(&e.param1);
        // Runs the tab handler again for the tab that is on, which sets its shop once more and
        // drops the selection.
        if (shop && *shop && (*shop)->pos == ShopPos::Traval) OnTab(true);
    }
}

}  // namespace shop
