/*
 * Runs the recharge window: five tabbed panels, a reward preview and the hand-over of a purchase
 * to the channel SDK. OnOpen creates the panels and ties the tabs to them, and ShowWindow switches
 * between them. A buy click goes from the diamond panel to Module_Charge, whose events come back
 * to the _ME handlers: Window_Charge reports errors or starts the SDK payment, and the diamond
 * panel redraws its cells and shows the reward. Catalogue and deal state stay in the module; the
 * window keeps widgets, the selection and the tab to open.
 */
#include "features/charge/Window_Charge.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/charge/ChargePanels.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Set.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group08_Charge.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "util/PurchaseCounts.h"
#include "util/UiText.h"
#include "ui/Parts.h"
#include "features/charge/ChargeParts.h"
#include "ui/toolkit/Controls.h"

namespace charge {

using boot::ConfigText;
using ui::SetShown;

namespace {

using ui::Child;
using ui::ChildOf;
using ui::SetText;
// The currency symbol goes directly before the whole-number cost, with no space and no decimals.
std::string Price(const net::PProductInfo& info) {
    return util::UiTextFunctions::GetChargeCurrencySymbol(info.currencyType) + std::to_string(info.cost);
}
void Lock(float delay) { global::Module_Global::LockUI(std::string(), delay, 0.0f, 0, 7); }

// The tab labels and the fixed texts of the panels, by text of the recharge table.
constexpr std::pair<const char*, int32_t> kTexts[] = {
    {"checkBox/1/label_Txt", 12},
    {"checkBox/2/label_Txt", 13},
    {"checkBox/3/label_Txt", 10},
    {"checkBox/4/label_Txt", 11},
    {"checkBox/5/label_Txt", 9},
    {"1_panel/scrollView/template/0/title_Img/title_Txt", 18},
    {"2_panel/ticket_01/reorder/reorder_Btn/reorder_Txt", 14},
    {"2_panel/ticket_02/reorder/reorder_Btn/reorder_Txt", 14},
    {"4_panel/scrollView/template/0/title_Img/title_Txt", 15},
    {"4_panel/buy_btn/Text", 16},
    {"1_panel/buy_btn/Text", 16},
    {"5_panel/buy_btn/Text", 17},
    {"2_panel/ticket_01/buy/buy_Txt", 19},
    {"2_panel/ticket_01/buy/confirm_Btn/Text", 20},
    {"3_panel/default_Panel/buy_Btn/buy_Txt", 21},
    {"4_panel/scrollView/template/0/xiaxian/alreadyget_Txt", 22},
};

}  // namespace

// ---- the diamond pack cell ----

const PChargeItemPtr& ChargeItemInfo::emptyItem() {
    // One blank product shared by the cells that have none, so m_item is not null once Init has
    // run. Because it is shared, nothing may be written into it.
    static const PChargeItemPtr empty = net::PacketObject::Create<net::PChargeItem>();
    return empty;
}

// Reuses the component already on the row, so a row bound again keeps its widgets. Init is called
// here as well, so the cell is ready whether or not Awake has run.
std::shared_ptr<ChargeItemInfo> ChargeItemInfo::Of(const std::shared_ptr<engine::GameObject>& row) {
    if (!row) return nullptr;
    auto cell = row->GetComponent<ChargeItemInfo>();
    if (!cell) cell = row->AddComponent<ChargeItemInfo>();
    cell->Init();
    return cell;
}

void ChargeItemInfo::Awake() { Init(); }

void ChargeItemInfo::Init() {
    if (m_inited) return;
    // Set at the start, so that the later of the two callers, Awake or Of, finds the work done and
    // doesn't look up the widgets or attach the click handler again.
    m_inited = true;
    if (!m_item) m_item = emptyItem();
    const auto row = gameObject();
    desc = ChildOf<engine::Text>(row, "des_Txt");
    number = ChildOf<engine::Text>(row, "xiaxian/number");
    symbol = ChildOf<engine::Text>(row, "xiaxian/number/type");
    bigIcon = ChildOf<engine::Image>(row, "frame/icon");
    gotNumber = ChildOf<engine::Text>(row, "frame/totalNumber");
    m_toggle = ChildOf<engine::Image>(row, "selected");
    doubleReward = Child(row, "title_Img");
    m_tween = Child(row, "highlight");
    if (m_toggle) m_toggle->SetEnabled(false);
    if (auto button = row ? row->GetComponent<engine::Button>() : nullptr) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { selected(true); }, this, "OnSelect");
    }
    UpdateItemInfo();
}

void ChargeItemInfo::item(const PChargeItemPtr& value) {
    // The same product object is not redrawn. Counts changed inside that object therefore need an
    // explicit UpdateItemInfo, which is what the panel's Refresh does.
    if (value && value == m_item) return;
    m_item = value ? value : emptyItem();
    UpdateItemInfo();
}

// The callback runs before the mark is set, which lets the panel clear the old cell first.
// Switching a cell off doesn't call back, so the panel can do that from inside its own handler
// without a loop.
void ChargeItemInfo::selected(bool value) {
    if (value && onSelect) onSelect(*this);
    if (m_toggle) m_toggle->SetEnabled(value);
}

bool ChargeItemInfo::isSelected() const { return m_toggle && m_toggle->enabled(); }

void ChargeItemInfo::UpdateItemInfo() {
    // A product without details leaves the widgets as they are.
    if (!m_item || !m_item->info) return;
    const auto& info = *m_item->info;
    SetText(desc, info.desc);
    SetText(number, std::to_string(info.cost));
    SetText(symbol, util::UiTextFunctions::GetChargeCurrencySymbol(info.currencyType));
    if (!info.icon.empty() && bigIcon) ui::AtlasHelper::SetChargeLarge(bigIcon, info.icon);
    SetText(gotNumber, std::to_string(info.reward ? info.reward->diamond : 0));
    // The bonus mark is shown only while the purchase count of this product is 0.
    SetShown(doubleReward, util::PurchaseCountFunctions::TotalBuyTimes(m_item) == 0);
}

void ChargeItemInfo::OnDestroy() {
    // The callback holds a plain pointer to the panel, so it is dropped together with the cell.
    onSelect = nullptr;
    m_item.reset();
}

// ---- the preview ----

bool ChargeWindow_Detail::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    for (const auto& b : {confirmButton, closeButton}) {
        if (!b) continue;
        // Only the panel's own handlers go: the layout's handler that hides the panel stays.
        b->onClick.RemoveListeners(this);
        b->onClick.AddListener([this] { UnInitialize(false); }, this, "OnClose");
    }
    *list = p.empty() ? std::vector<items::ItemPair>{} : std::any_cast<std::vector<items::ItemPair>>(p[0]);
    // The source reads the shared list, which is filled just before. The first argument must hold
    // exactly a vector of ItemPair, as ShowDetail passes it, since any_cast throws on any other
    // type; no arguments give an empty preview.
    dataSource = std::make_unique<ui::DataSource<items::ItemPair>>(
        list, scrollView, [](const ui::DataSource<items::ItemPair>::Node& node, const items::ItemPair& pair) {
            const auto row = node ? node->gameObject() : nullptr;
            const auto info = boot::ConfigManager::Get<items::PropItemInfo>(pair.itemId);
            util::ItemCellFunctions::SetItemInfo(row, info.get(), 0, 0, true, 1);
            SetText(ChildOf<engine::Text>(row, "numberdi/count"), std::to_string(pair.count));
        });
    return true;
}

void ChargeWindow_Detail::PoolReset() {
    // The source goes first, so it is gone before the list it reads is emptied.
    dataSource.reset();
    list->clear();
    ChargePanel::PoolReset();
}

// ---- the diamond list ----

std::vector<ui::ModuleHandlerInfo> ChargeWindow_Recharge::ModuleHandlers() {
    return {UI_ME(ChargeWindow_Recharge, Module_Charge)};
}

bool ChargeWindow_Recharge::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    // The list is rebuilt each time the panel is shown, so products whose sale window has opened
    // or closed since are picked up.
    RefreshList();
    if (buyButton) {
        buyButton->onClick.RemoveAllListeners();
        buyButton->onClick.AddListener([this] { OnBuy(); }, this, "OnBuy");
    }
    return true;
}

bool ChargeWindow_Recharge::UnInitialize(bool hide) { return SubWindowBase::UnInitialize(hide); }

// Rebuilds the rows from the catalogue. Clearing defaultSelect makes the first row bound
// afterwards the selected one again, so a refresh moves the selection back to the front.
void ChargeWindow_Recharge::RefreshList() {
    defaultSelect = false;
    const auto m = Module_Charge::instance();
    *items = m ? m->GetChargeItemList(ProductType::Diamond) : std::vector<PChargeItemPtr>{};
    datas = std::make_unique<ui::DataSource<PChargeItemPtr>>(
        items, scrollView, [this](const ui::DataSource<PChargeItemPtr>::Node& node, const PChargeItemPtr& product) {
            const auto cell = ChargeItemInfo::Of(node ? node->gameObject() : nullptr);
            if (!cell || !product) return;
            cell->item(product);
            // Must be set before selected(true) below, which runs this callback to fill
            // currentItem and the confirm text.
            cell->onSelect = [this](ChargeItemInfo& c) { OnSelect(c); };
            if (!defaultSelect) {
                defaultSelect = true;
                cell->selected(true);
            } else {
                // Compared by product id, not by pointer, because a new catalogue brings new
                // objects for the same products. With rows 101 and 102, binding 101 selects it, so
                // 102 is bound unselected; if 102 is chosen later and its row is bound again, it
                // gets its mark back.
                cell->selected(currentItem && currentItem->productId == product->productId);
            }
            // Remembers which cell shows a product, so that Refresh can redraw just that one. The
            // cache doesn't own the cell and has to lock it before use.
            tempCache[product->productId] = cell;
        });
}

void ChargeWindow_Recharge::OnSelect(ChargeItemInfo& cell) {
    // The cell itself is left out, so clicking the selected row again doesn't switch it off first.
    if (auto old = current.lock(); old && old.get() != &cell) old->selected(false);
    current = std::static_pointer_cast<ChargeItemInfo>(cell.shared_from_this());
    // The product is held on its own, apart from the weak reference to the cell, so a purchase
    // still works when the row no longer exists.
    currentItem = cell.item();
    if (!currentItem || !currentItem->info) return;
    const auto& info = *currentItem->info;
    SetText(confirmText, util::FormatFunctions::Format(Text(4), Price(info), info.reward ? info.reward->diamond : 0));
}

void ChargeWindow_Recharge::OnBuy() {
    if (!currentItem) return;
    if (auto m = Module_Charge::instance()) m->RequestBuyProduct(currentItem);
    Lock(0.5f);
}

// Redraws one cell in place. Rebuilding the list instead would lose the selection. A product with
// no cell, or whose cell is gone, is skipped.
void ChargeWindow_Recharge::Refresh(uint16_t productId) {
    auto it = tempCache.find(productId);
    if (it == tempCache.end()) return;
    if (auto cell = it->second.lock()) cell->UpdateItemInfo();
}

void ChargeWindow_Recharge::_ME(core::ModuleEventOf<Module_Charge>& e) {
    const auto m = Module_Charge::instance();
    if (e.moduleEvent == Module_Charge::EventItemList) return RefreshList();
    if (e.moduleEvent == Module_Charge::NoticeChargeCountChange) {
        // The count change names no product; it concerns the current deal, whose cell may now lose
        // its bonus mark.
        if (m && m->CurrentDeal()) Refresh(m->CurrentDeal()->productId);
        return;
    }
    if (e.moduleEvent != Module_Charge::NoticeChargeBuySuccess) return;
    const auto* done = dynamic_cast<const net::ScChargeBuySuccess*>(e.msg.get());
    if (!done) return;
    Refresh(done->productId);
    const auto deal = m ? m->CurrentDeal() : nullptr;
    // The last argument is true only when the server's total for the product is 1, that is, right
    // after its first purchase.
    if (deal && deal->info) items::Window_ItemTip::Show(Text(12), deal->info->reward, done->totalCount == 1);
    global::Module_Global::UnLockUI();
}

void ChargeWindow_Recharge::PoolReset() {
    datas.reset();
    items->clear();
    currentItem.reset();
    current.reset();
    defaultSelect = false;
    tempCache.clear();
    ChargePanel::PoolReset();
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Charge::ModuleHandlers() { return {UI_ME(Window_Charge, Module_Charge)}; }

void Window_Charge::Widgets(ui::WidgetBinder& b) {
    b(rechargeRoot, "1_panel");
    b(cardRoot, "2_panel");
    b(growthRoot, "3_panel");
    b(giftRoot, "4_panel");
    b(totalRechargeRoot, "5_panel");
    b(detailRoot, "preview_panel");
    b(group, "checkBox");
    // The index order matters: OnOpen pairs these toggles by position with its list of tab kinds.
    b(toggles[0], "checkBox/1");
    b(toggles[1], "checkBox/2");
    b(toggles[2], "checkBox/3");
    b(toggles[3], "checkBox/4");
    b(toggles[4], "checkBox/5");
}

void Window_Charge::Open(ChargeType type) {
    // Set before the window is shown, because OnBecameVisible reads it to choose the tab. It is
    // static, so it can be set while no window exists, and it stays until OnReturn or ResetCharge
    // puts it back.
    defaultType = type;
    ui::Window::ShowAsync(kName);
}

void Window_Charge::OnOpen() {
    for (const auto& root : {rechargeRoot, cardRoot, giftRoot, growthRoot, totalRechargeRoot, detailRoot})
        SetShown(root, false);
    // If the text table can't be loaded, the texts from the layout stay in place.
    if (boot::ConfigManager::Get<ConfigText>(kText))
        for (const auto& [path, index] : kTexts) SetText(ChildOf<engine::Text>(gameObject(), path), Text(index));
    const auto self = std::static_pointer_cast<Window_Charge>(shared_from_this());
    subWindows[ChargeType::Recharge] = ChargePanel::CreateSubWindow<ChargeWindow_Recharge>(self, rechargeRoot);
    subWindows[ChargeType::Card] = ChargePanel::CreateSubWindow<ChargeWindow_Card>(self, cardRoot);
    subWindows[ChargeType::Gift] = ChargePanel::CreateSubWindow<ChargeWindow_Gift>(self, giftRoot);
    subWindows[ChargeType::Growth] = ChargePanel::CreateSubWindow<ChargeWindow_Growth>(self, growthRoot);
    subWindows[ChargeType::TotalRecharge] =
        ChargePanel::CreateSubWindow<ChargeWindow_TotalRecharge>(self, totalRechargeRoot);
    detailWindow = ChargePanel::CreateSubWindow<ChargeWindow_Detail>(self, detailRoot);
    // Emptied before it is filled below, so opening again doesn't list a tab twice.
    map.clear();
    // The tabs join the window's group here, as the window's code has always joined them.
    for (const auto& t : toggles) {
        if (!t || !group) continue;
        t->SetGroup(group);
        t->onValueChanged.RemoveListener(this, "KeepTabOn");
        // The toggle is captured weakly: its own listener holding a shared pointer to it would
        // keep it alive for good. The handler acts only when the toggle is switched off.
        t->onValueChanged.AddListener(
            [tab = std::weak_ptr<engine::Toggle>(t)](bool on) {
                if (const auto kept = tab.lock(); !on && kept) ui::KeepTabOn(*kept);
            },
            this, "KeepTabOn");
    }
    // In toggle order, which differs from the order the panels are created in above: toggles[2] is
    // checkBox/3 and opens the growth panel, toggles[3] is checkBox/4 and opens the gift panel.
    const ChargeType kinds[5] = {ChargeType::Recharge, ChargeType::Card, ChargeType::Growth, ChargeType::Gift,
                                 ChargeType::TotalRecharge};
    for (int i = 0; i < 5; ++i)
        if (toggles[i]) map.emplace_back(toggles[i], kinds[i]);
    if (group) {
        // The tab in front may be one whose toggle is hidden (the gift tab without gifts): the group must not turn
        // the first toggle on for want of one.
        group->allowSwitchOff = true;
        group->onAnyToggleStateOn().RemoveListeners(this);
        // Held weakly, so the group's listener doesn't keep a closed window alive.
        const std::weak_ptr<Window_Charge> weak = self;
        group->onAnyToggleStateOn().AddListener(
            [weak](const std::shared_ptr<engine::Toggle>& toggle) {
                const auto w = weak.lock();
                if (!w) return;
                for (const auto& [t, type] : w->map)
                    if (t == toggle) return w->ShowWindow(type);
            },
            this, "OnToggle");
    }
}

void Window_Charge::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // The gift-tab rule first: a toggle that leaves its group makes the group turn another one on, which would
    // switch away from the tab asked for.
    const auto m = Module_Charge::instance();
    // Counts only gifts on sale for this client now, so the tab also disappears when the catalogue
    // has gifts but their sale windows are closed.
    const bool gifts = m && !m->GetChargeItemList(ProductType::Gift).empty();
    for (const auto& [toggle, type] : map)
        if (type == ChargeType::Gift) SetShown(toggle, gifts);
    ShowWindow(defaultType);
}

// The other panels are put away before the chosen one is initialised, so two are not shown
// together. The panel is found by type and not through its toggle, so a tab whose toggle is hidden
// can still be in front.
void Window_Charge::ShowWindow(ChargeType type) {
    for (const auto& [kind, panel] : subWindows)
        if (panel) panel->UnInitialize(true);
    if (auto it = subWindows.find(type); it != subWindows.end() && it->second) it->second->Initialize();
    for (const auto& [toggle, kind] : map)
        if (kind == type && toggle && !toggle->isOn()) toggle->SetIsOn(true);
}

// Lists the currencies first, under the item ids 2, 1 and 15, then the reward's own items. Amounts
// of 0 are left out for the currencies: 60 diamonds, no coins, 5 fatigue and two of item 301 give
// {2, 60}, {15, 5}, {301, 2}.
std::vector<items::ItemPair> Window_Charge::PreviewOf(const net::PReward& reward) {
    std::vector<items::ItemPair> out;
    if (reward.diamond > 0) out.push_back({2, reward.diamond});
    if (reward.coin > 0) out.push_back({1, reward.coin});
    if (reward.fatigue > 0) out.push_back({15, reward.fatigue});
    for (const auto& item : reward.rewardList)
        if (item) out.push_back({item->itemTypeId, static_cast<int32_t>(item->num)});
    return out;
}

// The overloads narrow step by step from product to reward to item list, and a null or empty value
// at any step opens nothing.
void Window_Charge::ShowDetail(const PChargeItemPtr& item) {
    if (item && item->info) ShowDetail(item->info->reward);
}

void Window_Charge::ShowDetail(const std::shared_ptr<net::PReward>& reward) {
    if (reward) ShowDetail(PreviewOf(*reward));
}

void Window_Charge::ShowDetail(const std::vector<items::ItemPair>& list) {
    if (list.empty() || !detailWindow) return;
    // The argument has to be wrapped as this exact vector type, because the preview casts it back
    // without a check.
    detailWindow->Initialize({std::any(list)});
}

void Window_Charge::_ME(core::ModuleEventOf<Module_Charge>& e) {
    const auto m = Module_Charge::instance();
    if (e.moduleEvent == Module_Charge::EventBuyItem) {
        const auto* answer = dynamic_cast<const net::ScChargeBuyItem*>(e.msg.get());
        if (!answer) return;
        if (answer->result != 0)
            global::Module_Global::ShowMessage(ConfigText::GetDefalutString(kBuyErrors, answer->result));
        else Lock(0.0f);
        return;
    }
    if (!m) return;
    // Shared by the two ways a payment can start: with an order number, or with a signed message.
    // Price and product come from the module, which stored them when the purchase was requested
    // and answered.
    login::PayOrder order;
    order.amount = m->CurrentPrice();
    if (const auto& deal = m->CurrentDeal()) order.product = deal->info;
    if (e.moduleEvent == Module_Charge::EventGetOrderID) {
        // The pointer form of any_cast gives null for another type instead of throwing; the order
        // number then becomes 0. The module must keep sending it as uint64_t.
        const auto* number = std::any_cast<uint64_t>(&e.param1);
        global::Module_Global::UnLockUI();
        order.orderNumber = number ? *number : 0;
        login::SdkManager::Get().CallSDK_Pay(order);
    } else if (e.moduleEvent == Module_Charge::EventGetUcPayInfo) {
        global::Module_Global::UnLockUI();
        // A signed order passes the server's message on to the SDK and sets no order number here.
        order.ucSign = std::dynamic_pointer_cast<const net::ScSystemUcSign>(e.msg);
        login::SdkManager::Get().CallSDK_Pay(order);
    }
}

void Window_Charge::OnReturn() {
    // Returning forgets the requested tab, so the next plain opening starts on the diamond list.
    defaultType = ChargeType::Recharge;
    ui::Window::OnReturn();
    const auto set = player::Module_Set::instance();
    if (set && set->openChangeName) ui::Window::ShowAsync("window_system");
}

void Window_Charge::OnClose() {
    // Panels are destroyed while the window still holds them; clearing the container first would
    // lose the pointers needed for that.
    for (auto& [kind, panel] : subWindows)
        if (panel) panel->Destroy();
    subWindows.clear();
    if (detailWindow) detailWindow->Destroy();
    detailWindow.reset();
    map.clear();
}

void Window_Charge::PoolReset() {
    // Only drops the references; destroying the panels is OnClose's work.
    subWindows.clear();
    detailWindow.reset();
    map.clear();
    ui::Window::PoolReset();
}

}  // namespace charge
