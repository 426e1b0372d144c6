/*
 * Fills the four tabs from Module_Charge and turns clicks into purchase or claim requests. The
 * three list tabs hand a shared vector to a DataSource, whose callback binds one entry to a row
 * component. Rows know nothing of their tab: they report through std::function callbacks that the
 * tab sets while binding. A request gives no result on the spot; the outcome arrives later as a
 * module event in _ME, which updates what the tab shows. The list tabs follow the current row
 * through a weak pointer and unmark the old row when another takes over.
 */
#include "features/charge/ChargePanels.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group08_Charge.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "util/PurchaseCounts.h"
#include "util/TimeDate.h"
#include "util/UiText.h"
#include "ui/Parts.h"
#include "features/charge/ChargeParts.h"

namespace charge {

using boot::ConfigText;
using ui::SetShown;

namespace {

using ui::ChildOf;
using ui::SetText;
// A null node gives a null row, and RowComponent turns that into a null component, so the binding
// callbacks can test the component alone instead of checking the node first.
std::shared_ptr<engine::GameObject> RowOf(const std::shared_ptr<engine::RectTransform>& node) {
    return node ? node->gameObject() : nullptr;
}
std::string Symbol(const net::PProductInfo& info) {
    return util::UiTextFunctions::GetChargeCurrencySymbol(info.currencyType);
}
// Replaces whatever was registered on the button, so a repeated Initialize or InitData does not
// make one click fire twice. It also means a button can carry just one handler set this way: a
// second Listen on the same button silences the first.
void Listen(const std::shared_ptr<engine::Button>& b, std::function<void()> fn, const void* receiver) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn), receiver, "OnClick");
}
// The enabled flag of the mark image is itself the stored selection; the isSelected methods read
// it back. A row without a mark image therefore never counts as selected.
void SetMark(const std::shared_ptr<engine::Image>& mark, bool on) {
    if (mark) mark->SetEnabled(on);
}
std::shared_ptr<Module_Charge> Charge() { return Module_Charge::instance(); }
// Without a module the total is 0, so any reward with a threshold above 0 is treated as not yet
// reached.
uint64_t TotalCost() {
    const auto m = Charge();
    return m ? m->totalCost() : 0;
}
// Finds the component on the row, or adds it on first use, so the same scroll node keeps one
// component however often it is bound.
template <class C>
std::shared_ptr<C> RowComponent(const std::shared_ptr<engine::GameObject>& row) {
    if (!row) return nullptr;
    auto c = row->GetComponent<C>();
    return c ? c : row->AddComponent<C>();
}

}  // namespace

// ---- cards ----

std::vector<ui::ModuleHandlerInfo> ChargeWindow_Card::ModuleHandlers() {
    return {UI_ME(ChargeWindow_Card, Module_Charge)};
}

// Both tickets have the same child layout, so one loop binds them; index 0 is the month card and
// index 1 the season card, as InitComponent, Initialize and SetCards also assume.
void ChargeWindow_Card::Widgets(ui::WidgetBinder& b) {
    const char* roots[2] = {"2_panel/ticket_01", "2_panel/ticket_02"};
    for (int i = 0; i < 2; ++i) {
        const std::string t = roots[i];
        auto& c = Cards[static_cast<std::size_t>(i)];
        b(c.buyButton, t + "/buy/confirm_Btn");
        b(c.reorderButton, t + "/reorder/reorder_Btn");
        b(c.remainTimeText, t + "/reorder/remaintime_Txt");
        b(c.price, t + "/price_Txt");
        b(c.tips[0], t + "/content01_Txt");
        b(c.tips[1], t + "/content02_Txt");
        b(c.tips[2], t + "/content03_Txt");
    }
}

void ChargeWindow_Card::InitComponent() {
    Cards[0].Init(kMonthText);
    Cards[1].Init(kSeasonText);
}

void ChargeWindow_Card::CardEntry::Init(int32_t textId) {
    // The parent of each button holds its whole block, the reorder one including the remaining
    // time text, so Set can swap blocks by toggling two nodes. The buttons must already be bound
    // by Widgets; an unbound one leaves its node null.
    buyNode = buyButton ? buyButton->gameObject()->parent() : nullptr;
    reorderNode = reorderButton ? reorderButton->gameObject()->parent() : nullptr;
    const auto table = boot::ConfigManager::Get<ConfigText>(textId);
    if (!table) return;
    for (int32_t k = 0; k < 3; ++k) SetText(tips[static_cast<std::size_t>(k)], (*table)[k]);
}

void ChargeWindow_Card::CardEntry::Set(const PChargeItemPtr& item, bool has, uint64_t endTime) {
    chargeItem = item;
    // One block is visible at a time: buy while the card is not owned, reorder once it is. That is
    // why the remaining time is written only when has is true; otherwise its label is hidden with
    // the block and may keep an older text.
    SetShown(buyNode, !has);
    SetShown(reorderNode, has);
    // The currency symbol goes directly before the cost, so a symbol "$" with a cost of 30 reads
    // "$30".
    if (item && item->info) SetText(price, Symbol(*item->info) + std::to_string(item->info->cost));
    if (has)
        SetText(remainTimeText,
                util::FormatFunctions::Format(ConfigText::GetDefalutString(kTimeText, 0),
                                              Module_Charge::CalcCardDays(static_cast<double>(endTime))));
}

bool ChargeWindow_Card::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    const auto m = Charge();
    if (!m) return true;
    // Only the front product of each type is offered. An empty list leaves any earlier item in
    // place, and a card without an item gets neither a Set call nor a listener.
    const auto months = m->GetChargeItemList(ProductType::MonthCard);
    if (!months.empty()) monthChargeItem = months.front();
    const auto seasons = m->GetChargeItemList(ProductType::SeasonCard);
    if (!seasons.empty()) seasonChargeItem = seasons.front();
    SetCards();
    for (int i = 0; i < 2; ++i) {
        const auto item = i == 0 ? monthChargeItem : seasonChargeItem;
        if (!item) continue;
        auto& c = Cards[static_cast<std::size_t>(i)];
        // The handler keeps its own shared pointer to the product, so resetting the member later
        // does not affect it, and it looks up the module at click time. Buying and reordering send
        // the same request, hence one handler for both buttons.
        const auto buy = [item] {
            if (auto charge = Charge()) charge->RequestBuyProduct(item);
        };
        Listen(c.buyButton, buy, this);
        Listen(c.reorderButton, buy, this);
    }
    return true;
}

// Ownership and end times are read from the module on each call, while the products stay the ones
// picked in Initialize. An info change thus updates the cards without choosing other products.
void ChargeWindow_Card::SetCards() {
    const auto m = Charge();
    if (!m) return;
    if (monthChargeItem) Cards[0].Set(monthChargeItem, m->HasMonthCard(), m->MonthEndTime());
    if (seasonChargeItem) Cards[1].Set(seasonChargeItem, m->HasSeasonCard(), m->SeasonEndTime());
}

void ChargeWindow_Card::_ME(core::ModuleEventOf<Module_Charge>& e) {
    if (e.moduleEvent == Module_Charge::NoticeChargeInfoChange) return SetCards();
    if (e.moduleEvent != Module_Charge::NoticeChargeBuySuccess) return;
    // A missing message or one of another type becomes null here, and product then stays null as
    // well. The single test below thus covers a wrong message, an absent module and an unknown
    // product id, and lets the later code use m without another check.
    const auto* done = dynamic_cast<const net::ScChargeBuySuccess*>(e.msg.get());
    const auto m = Charge();
    const auto product = done && m ? m->GetProduct(done->productId) : nullptr;
    if (!product || !product->info) return;
    // The product type decides both the end time and the cached card. Any other type, such as a
    // gift, returns without a popup, as the card tab reports card purchases only.
    uint64_t end = 0;
    PChargeItemPtr card;
    if (product->info->type == static_cast<uint8_t>(ProductType::MonthCard))
        end = m->MonthEndTime(), card = monthChargeItem;
    else if (product->info->type == static_cast<uint8_t>(ProductType::SeasonCard))
        end = m->SeasonEndTime(), card = seasonChargeItem;
    else return;
    // When the tab has no cached card with info, the purchased product supplies the reward
    // instead; its info was checked above, so card->info is valid from here on.
    if (!card || !card->info) card = product;
    // A result of 0 days selects text 23, a result of 1 or more selects text 24.
    const bool lastDay = Module_Charge::CalcCardDays(static_cast<double>(end)) < 1;
    items::Window_ItemTip::Show(Text(lastDay ? 23 : 24), card->info->reward, false);
}

// Drops the bound widgets together with the products, so the cards stay blank until Widgets and
// InitComponent have filled them again.
void ChargeWindow_Card::PoolReset() {
    Cards = {};
    monthChargeItem.reset();
    seasonChargeItem.reset();
    ChargePanel::PoolReset();
}

// ---- gift rows ----

std::shared_ptr<RechargeGiftTemplete> RechargeGiftTemplete::Of(const std::shared_ptr<engine::GameObject>& row) {
    // Calling Init here makes the child widgets usable as soon as Of returns, whether or not Awake
    // has run. The inited flag turns the later call into a no-op.
    auto c = RowComponent<RechargeGiftTemplete>(row);
    if (c) c->Init();
    return c;
}

// The lookups run once per component. Running them again would also clear the mark of a row that
// is currently selected, which the early return prevents.
void RechargeGiftTemplete::Init() {
    if (inited) return;
    inited = true;
    const auto row = gameObject();
    nameText = ChildOf<engine::Text>(row, "name_Txt");
    desc = ChildOf<engine::Text>(row, "des_Txt");
    costNumber = ChildOf<engine::Text>(row, "xiaxian/number");
    symbol = ChildOf<engine::Text>(row, "xiaxian/number/type");
    remainTime = ChildOf<engine::Text>(row, "remaintime_Txt");
    limitLevel = ChildOf<engine::Text>(row, "halfframe_Img/halfframe_Txt");
    gotNode = row ? row->Find("xiaxian/alreadyget_Txt") : nullptr;
    icon = ChildOf<engine::Image>(row, "frame/icon");
    detailButton = ChildOf<engine::Button>(row, "info_Btn");
    toggle = ChildOf<engine::Image>(row, "selected");
    SetMark(toggle, false);
    // A click goes through selected rather than straight to onSelect, so clicking the row that is
    // already marked does not report it a second time.
    Listen(
        row ? row->GetComponent<engine::Button>() : nullptr, [this] { selected(true); }, this);
}

// Binds the row to a product and may be called again for another one. With null data the texts
// keep their earlier content, but the preview list ends up empty and the detail button is hidden.
void RechargeGiftTemplete::InitData(const PChargeItemPtr& item) {
    Init();
    Data = item;
    Refresh();
    // The list starts empty on each bind so that nothing remains from the previous product. It
    // then joins the preview items of all rewards that have a record with such items: two rewards
    // with 3 and 2 preview items give 5 entries. The detail button shows only if at least one was
    // found.
    previewList.clear();
    if (Data && Data->info && Data->info->reward)
        for (const auto& r : Data->info->reward->rewardList) {
            const auto record = r ? boot::ConfigManager::Get<items::PropItemInfo>(r->itemTypeId) : nullptr;
            if (record && record->previewItems)
                previewList.insert(previewList.end(), record->previewItems->begin(), record->previewItems->end());
        }
    SetShown(detailButton, !previewList.empty());
    Listen(
        detailButton,
        [this] {
            if (onDetail) onDetail(*this);
        },
        this);
}

// An endTime of 0 means there is no deadline to count down to, so the text is left alone; Refresh
// hides the label in that case.
void RechargeGiftTemplete::RefreshTime() {
    if (!Data || !Data->info || Data->info->endTime == 0) return;
    SetText(remainTime, util::FormatFunctions::Format(Text(2), util::TimeFunctions::GetTimeStampDiff(
                                                                   static_cast<int64_t>(Data->info->endTime), true)));
}

void RechargeGiftTemplete::Refresh() {
    if (!Data || !Data->info) return;
    const auto& info = *Data->info;
    SetText(nameText, info.name);
    SetText(desc, info.desc);
    SetText(costNumber, std::to_string(info.cost));
    SetText(symbol, Symbol(info));
    RefreshTime();
    SetText(limitLevel, util::FormatFunctions::Format(Text(3), info.minLevelLimit, info.maxLevelLimit));
    SetShown(remainTime, info.endTime != 0);
    // Only the upper limit decides whether the level range is visible: a pack with minimum 10 and
    // maximum 0 shows no range, one with 10 and 20 does.
    SetShown(limitLevel, info.maxLevelLimit != 0);
    if (!info.icon.empty() && icon) ui::AtlasHelper::SetChargeLarge(icon, info.icon);
    RefreshCount();
}

void RechargeGiftTemplete::RefreshCount() {
    if (!Data || !Data->info) return;
    // A limit of 0 means unlimited. With a limit of 3, two purchases today still show the price,
    // and the third swaps it for the gotNode label. The currency symbol is a child of costNumber
    // and disappears with it.
    const uint16_t limit = Data->info->dailyBuyLimit;
    const bool soldOut = limit != 0 && util::PurchaseCountFunctions::DailyBuyTimes(Data) >= limit;
    SetShown(gotNode, soldOut);
    SetShown(costNumber, !soldOut);
}

// onSelect fires only on the change from unmarked to marked, and before the mark is set.
// Deselecting never calls back, which lets the tab's OnSelect unmark the old row without
// re-entering itself.
void RechargeGiftTemplete::selected(bool value) {
    if (value && !isSelected() && onSelect) onSelect(*this);
    SetMark(toggle, value);
}

bool RechargeGiftTemplete::isSelected() const { return toggle && toggle->enabled(); }

// Keeps the countdown moving each frame, but only while the row is visible in the hierarchy, so
// hidden rows do not format text for nothing.
void RechargeGiftTemplete::Update() {
    if (gameObject() && gameObject()->activeInHierarchy()) RefreshTime();
}

// The callbacks capture a raw pointer to the tab, so they are dropped together with the product
// reference when the row goes away.
void RechargeGiftTemplete::OnDestroy() {
    onSelect = onDetail = nullptr;
    Data.reset();
}

// ---- gifts ----

std::vector<ui::ModuleHandlerInfo> ChargeWindow_Gift::ModuleHandlers() {
    return {UI_ME(ChargeWindow_Gift, Module_Charge)};
}

bool ChargeWindow_Gift::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    // The vector is refilled in place, not replaced, because the DataSource works on the same
    // shared vector. Without a module the list is simply empty.
    const auto m = Charge();
    *items = m ? m->GetChargeItemList(ProductType::Gift) : std::vector<PChargeItemPtr>{};
    defaultSelect = false;
    dataSource = std::make_unique<ui::DataSource<PChargeItemPtr>>(
        items, scrollView, [this](const ui::DataSource<PChargeItemPtr>::Node& node, const PChargeItemPtr& product) {
            const auto row = RechargeGiftTemplete::Of(RowOf(node));
            if (!row || !product) return;
            // The callbacks must be in place before the selected calls below, since selecting a
            // row during binding already reports through onSelect.
            row->onSelect = [this](RechargeGiftTemplete& r) { OnSelect(r); };
            row->onDetail = [this](RechargeGiftTemplete& r) {
                if (auto w = parentWindow()) w->ShowDetail(r.previewList);
            };
            row->InitData(product);
            // Clears a mark left from an earlier bind. Without this, selected(true) on a marked
            // row would see no change and skip onSelect, leaving current and currentItem behind.
            row->selected(false);
            if (currentItem && currentItem->productId == product->productId) row->selected(true);
            // The first row bound after Initialize becomes the selection, so the buy button has a
            // product without a click. The flag is set before selecting and keeps later binds, for
            // instance while scrolling, from moving the selection.
            if (!defaultSelect) {
                defaultSelect = true;
                row->selected(true);
            }
        });
    Listen(
        buyButton,
        [this] {
            // The product is read at click time, so this one listener follows the selection; with
            // nothing selected a click does nothing.
            if (currentItem)
                if (auto charge = Charge()) charge->RequestBuyProduct(currentItem);
        },
        this);
    return true;
}

void ChargeWindow_Gift::OnSelect(RechargeGiftTemplete& row) {
    // The comparison with row keeps a row that is selected again from being unmarked. If the old
    // row has been destroyed, lock gives null and there is nothing to unmark.
    if (auto old = current.lock(); old && old.get() != &row) old->selected(false);
    current = std::static_pointer_cast<RechargeGiftTemplete>(row.shared_from_this());
    currentItem = row.Data;
    if (!currentItem || !currentItem->info) return;
    const auto& info = *currentItem->info;
    SetText(confirmText, util::FormatFunctions::Format(Text(5), Symbol(info) + std::to_string(info.cost), info.name));
}

// A successful purchase shows the reward of the current deal and then falls through to the count
// refresh; a count change does just the refresh. Other events return. Only the selected row is
// refreshed here, as other rows compute their sold-out state when they are bound.
void ChargeWindow_Gift::_ME(core::ModuleEventOf<Module_Charge>& e) {
    if (e.moduleEvent == Module_Charge::NoticeChargeBuySuccess) {
        const auto m = Charge();
        const auto deal = m ? m->CurrentDeal() : nullptr;
        if (deal && deal->info) items::Window_ItemTip::Show(Text(11), deal->info->reward, false);
    } else if (e.moduleEvent != Module_Charge::NoticeChargeCountChange) {
        return;
    }
    if (auto row = current.lock()) row->RefreshCount();
}

// The data source goes first, so none is left working on the emptied list. The vector object
// itself stays, because Initialize writes through the pointer without a null check.
void ChargeWindow_Gift::PoolReset() {
    dataSource.reset();
    items->clear();
    currentItem.reset();
    current.reset();
    defaultSelect = false;
    ChargePanel::PoolReset();
}

// ---- growth rows ----

std::shared_ptr<RechargeGrowthTemplete> RechargeGrowthTemplete::Of(const std::shared_ptr<engine::GameObject>& row) {
    auto c = RowComponent<RechargeGrowthTemplete>(row);
    if (c) c->Init();
    return c;
}

void RechargeGrowthTemplete::Init() {
    if (isInited) return;
    isInited = true;
    const auto row = gameObject();
    // The order follows the State values, not the node names: index 0 (Got) is "2_Txt", index 1
    // (CanGot) is "1_Txt" and index 2 (Process) is "3_Txt". SetState compares the index with the
    // enum, so reordering either one would show the wrong label.
    states = {ChildOf<engine::Text>(row, "xiaxian/2_Txt"), ChildOf<engine::Text>(row, "xiaxian/1_Txt"),
              ChildOf<engine::Text>(row, "xiaxian/3_Txt")};
    recieveButton = ChildOf<engine::Button>(row, "xiaxian");
    detailButton = ChildOf<engine::Button>(row, "detail");
    title = ChildOf<engine::Text>(row, "title_Img/title_Txt");
    desc = ChildOf<engine::Text>(row, "des_Txt");
    bigIcon = ChildOf<engine::Image>(row, "icon");
    toggle = ChildOf<engine::Image>(row, "selected");
    SetMark(toggle, false);
    Listen(
        row ? row->GetComponent<engine::Button>() : nullptr, [this] { selected(true); }, this);
    Listen(
        recieveButton,
        [this] {
            // Data is read at click time, so the listener set once in Init works for whichever
            // entry the row is bound to by then.
            if (auto m = Charge(); m && Data) m->RequestGetGrowthFund(Data->id);
        },
        this);
    Listen(
        detailButton,
        [this] {
            if (OnShowDetail) OnShowDetail(*this);
        },
        this);
}

void RechargeGrowthTemplete::InitData(const std::shared_ptr<net::PGrowthFund>& entry) {
    Init();
    Data = entry;
    if (!Data) return;
    const auto player = player::Module_Player::instance();
    // Without a player module the level counts as 0, which leaves entries that need a higher level
    // in the Process state.
    const int32_t level = player ? player->level() : 0;
    // The level is tested before the draw flag. For an entry at level 20, a player at 15 gives
    // Process; at 20 it gives CanGot if not drawn yet and Got if drawn.
    SetState(level < Data->level ? State::Process : Data->draw ? State::Got : State::CanGot);
    if (!Data->icon.empty() && bigIcon) ui::AtlasHelper::SetChargeLarge(bigIcon, Data->icon);
    SetText(title, util::FormatFunctions::Format(Text(1), Data->level));
    SetText(desc, Data->desc);
}

// Shows the one label whose index equals the state value and enables the claim button for CanGot
// only, so a claim request cannot be started by clicking in the other two states.
void RechargeGrowthTemplete::SetState(State s) {
    state = s;
    if (recieveButton) recieveButton->SetInteractable(s == State::CanGot);
    for (std::size_t i = 0; i < states.size(); ++i)
        SetShown(states[i], static_cast<int32_t>(i) == static_cast<int32_t>(s));
}

// Unlike the gift row, this reports every selection, even of a row already marked. The tab's
// handler copes with that by comparing the old row with the new one.
void RechargeGrowthTemplete::selected(bool value) {
    if (value && onSelect) onSelect(*this);
    SetMark(toggle, value);
}

void RechargeGrowthTemplete::OnDestroy() {
    OnRecieve = OnShowDetail = onSelect = nullptr;
    Data.reset();
}

// ---- growth fund ----

std::vector<ui::ModuleHandlerInfo> ChargeWindow_Growth::ModuleHandlers() {
    return {UI_ME(ChargeWindow_Growth, Module_Charge)};
}

// The first growth fund product is taken; if there is none, growthFund stays as it was and a null
// one makes Initialize refuse.
void ChargeWindow_Growth::InitComponent() {
    const auto m = Charge();
    const auto funds = m ? m->GetChargeItemList(ProductType::GrowthFund) : std::vector<PChargeItemPtr>{};
    if (!funds.empty()) growthFund = funds.front();
}

// Null entries are dropped first because the comparison dereferences both sides. Level 10 claimed,
// 30 unclaimed and 20 unclaimed come out as 20, 30, 10; equal entries keep their given order.
std::vector<ChargeWindow_Growth::Entry> ChargeWindow_Growth::Sorted(const std::vector<Entry>& fund) {
    std::vector<Entry> out;
    for (const auto& e : fund)
        if (e) out.push_back(e);
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a->draw != b->draw) return !a->draw;
        return a->level < b->level;
    });
    return out;
}

bool ChargeWindow_Growth::Initialize(const ui::WindowArgs& p) {
    // Tested before the base Initialize, so a tab without a product fails before any setup has
    // begun.
    if (!growthFund) return false;
    if (!SubWindowBase::Initialize(p)) return false;
    const auto fund = growthFund;
    Listen(
        buyButton,
        [fund] {
            if (auto m = Charge()) m->RequestBuyProduct(fund);
        },
        this);
    RefreshBuyNode();
    return true;
}

// Removes the purchase handler, which holds a reference to the product; Initialize registers it
// again.
bool ChargeWindow_Growth::UnInitialize(bool hide) {
    if (buyButton) buyButton->onClick.RemoveAllListeners();
    return SubWindowBase::UnInitialize(hide);
}

void ChargeWindow_Growth::FillEntries() {
    // Builds the list of claimable entries anew from the module. It runs after the fund was bought
    // and after each successful claim, since a claim changes both a row's state and its place in
    // the order.
    const auto m = Charge();
    *entries = m ? Sorted(m->GetGrowthFund()) : std::vector<Entry>{};
    dataSource = std::make_unique<ui::DataSource<Entry>>(
        entries, scorllView, [this](const ui::DataSource<Entry>::Node& node, const Entry& entry) {
            const auto row = RechargeGrowthTemplete::Of(RowOf(node));
            if (!row) return;
            row->InitData(entry);
            row->OnShowDetail = [this](RechargeGrowthTemplete& r) {
                if (auto w = parentWindow(); w && r.Data) w->ShowDetail(r.Data->reward);
            };
            row->onSelect = [this](RechargeGrowthTemplete& r) {
                // Only the previous row is unmarked here; the new row sets its own mark after this
                // callback returns.
                if (auto old = current.lock(); old && old.get() != &r) old->selected(false);
                current = std::static_pointer_cast<RechargeGrowthTemplete>(r.shared_from_this());
            };
        });
}

// Switches between two views: the offer with its description lines before the purchase, and the
// entry list after it. One recorded purchase is enough to count as bought.
void ChargeWindow_Growth::RefreshBuyNode() {
    const bool bought = util::PurchaseCountFunctions::TotalBuyTimes(growthFund) >= 1;
    SetShown(buyNode, !bought);
    if (!bought) {
        // The list of the view not in use is emptied and its source updated, so no rows remain
        // from the other view. The sources may not exist yet on the first call, hence the null
        // checks.
        entries->clear();
        if (dataSource) dataSource->UpdateItems();
        lines->clear();
        if (const auto table = boot::ConfigManager::Get<ConfigText>(kDescText)) *lines = table->texts();
        defaultDataSource = std::make_unique<ui::DataSource<std::string>>(
            lines, defaultScrollView, [](const ui::DataSource<std::string>::Node& node, const std::string& line) {
                const auto row = RowOf(node);
                // The line's label may sit on the node itself or on a child called "Text"; the
                // child is tried only if the node has none.
                auto label = row ? row->GetComponent<engine::Text>() : nullptr;
                if (!label) label = ChildOf<engine::Text>(row, "Text");
                SetText(label, line);
            });
        return;
    }
    lines->clear();
    if (defaultDataSource) defaultDataSource->UpdateItems();
    FillEntries();
}

void ChargeWindow_Growth::_ME(core::ModuleEventOf<Module_Charge>& e) {
    if (e.moduleEvent == Module_Charge::NoticeChargeBuySuccess ||
        e.moduleEvent == Module_Charge::NoticeChargeCountChange)
        return RefreshBuyNode();
    if (e.moduleEvent != Module_Charge::ResponseGetGrowthFund) return;
    const auto* answer = dynamic_cast<const net::ScChargeDrawGrowthFund*>(e.msg.get());
    if (!answer) return;
    // Any result other than 0 is an error code that also picks the message line within the error
    // text; the list stays unchanged then.
    if (answer->result != 0)
        return global::Module_Global::ShowMessage(
            ConfigText::GetDefalutString(Window_Charge::kGrowthErrors, answer->result));
    FillEntries();
    // The answer carries only the id of the drawn entry, so its reward is looked up in the
    // module's list by that id.
    if (const auto m = Charge())
        for (const auto& g : m->GetGrowthFund())
            if (g && g->id == answer->drawId) items::Window_ItemTip::Show(Text(10), g->reward, false);
}

// Clearing growthFund means Initialize returns false until InitComponent has found a product
// again.
void ChargeWindow_Growth::PoolReset() {
    dataSource.reset();
    defaultDataSource.reset();
    entries->clear();
    lines->clear();
    growthFund.reset();
    current.reset();
    ChargePanel::PoolReset();
}

// ---- cumulative rows ----

std::shared_ptr<RechargeAccumulativeTemplete> RechargeAccumulativeTemplete::Of(
    const std::shared_ptr<engine::GameObject>& row) {
    auto c = RowComponent<RechargeAccumulativeTemplete>(row);
    if (c) c->Init();
    return c;
}

void RechargeAccumulativeTemplete::Init() {
    if (m_inited) return;
    m_inited = true;
    const auto row = gameObject();
    // Same index rule as in the growth rows: the array position must equal the State value. The
    // progress image lies below "3_Txt", so it shows and hides with the Process label.
    states = {ChildOf<engine::Text>(row, "xiaxian/2_Txt"), ChildOf<engine::Text>(row, "xiaxian/1_Txt"),
              ChildOf<engine::Text>(row, "xiaxian/3_Txt")};
    icon = ChildOf<engine::Image>(row, "icon");
    title = ChildOf<engine::Text>(row, "title_Img/title_Txt");
    processText = states[2];
    desc = ChildOf<engine::Text>(row, "des_Txt");
    detail = ChildOf<engine::Button>(row, "detail");
    process = ChildOf<engine::Image>(row, "xiaxian/3_Txt/progress_Img");
    mainBody = ChildOf<engine::Button>(row, "xiaxian");
    toggle = ChildOf<engine::Image>(row, "selected");
}

void RechargeAccumulativeTemplete::InitData(const std::shared_ptr<net::PTotalCostReward>& reward) {
    Init();
    Data = reward;
    if (!Data) return;
    const uint64_t total = TotalCost();
    // With a threshold of 500, a total of 300 gives Process, while 500 or more gives CanGot or,
    // once drawn, Got.
    SetState(total < Data->total ? State::Process : Data->draw ? State::Got : State::CanGot);
    if (!Data->icon.empty() && icon) ui::AtlasHelper::SetChargeLarge(icon, Data->icon);
    SetText(title, util::FormatFunctions::Format(Text(6), Data->total));
    SetText(desc, Data->desc);
    Listen(
        detail,
        [this] {
            if (onShowDetail) onShowDetail(*this);
        },
        this);
    Listen(
        mainBody,
        [this] {
            // The tab's handler runs before the row marks itself. SetState makes this button
            // clickable for CanGot only, so a Process row is picked through the DataSource's
            // second callback in Fill instead.
            if (onClick) onClick(*this);
            SetMark(toggle, true);
        },
        this);
}

void RechargeAccumulativeTemplete::SetState(State s) {
    state = s;
    if (mainBody) mainBody->SetInteractable(s == State::CanGot);
    for (std::size_t i = 0; i < states.size(); ++i)
        SetShown(states[i], static_cast<int32_t>(i) == static_cast<int32_t>(s));
    // Only the Process state has a progress bar and a missing amount, so the others are finished
    // here.
    if (s != State::Process || !Data) return;
    const uint64_t total = TotalCost();
    // A total of 300 against a threshold of 500 fills the bar to 0.6 and leaves 200 to go.
    // InitData chooses Process only when the total is below the threshold, which keeps the divisor
    // above zero and the unsigned subtraction from wrapping.
    if (process) process->SetFillAmount(static_cast<float>(total) / static_cast<float>(Data->total));
    SetText(processText, util::FormatFunctions::Format(Text(7), Data->total - total));
}

// Changes the mark without any callback, so RefreshItem and the binding code can call it freely.
void RechargeAccumulativeTemplete::selected(bool value) { SetMark(toggle, value); }
bool RechargeAccumulativeTemplete::isSelected() const { return toggle && toggle->enabled(); }

void RechargeAccumulativeTemplete::OnDestroy() {
    onClick = onShowDetail = nullptr;
    Data.reset();
}

// ---- cumulative rewards ----

std::vector<ui::ModuleHandlerInfo> ChargeWindow_TotalRecharge::ModuleHandlers() {
    return {UI_ME(ChargeWindow_TotalRecharge, Module_Charge)};
}

// Drops null rewards before sorting, as the comparison dereferences them. Thresholds 100 claimed,
// 1000 unclaimed and 500 unclaimed become 500, 1000, 100.
std::vector<ChargeWindow_TotalRecharge::Reward> ChargeWindow_TotalRecharge::Sorted(const std::vector<Reward>& list) {
    std::vector<Reward> out;
    for (const auto& r : list)
        if (r) out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [](const Reward& a, const Reward& b) {
        if (a->draw != b->draw) return !a->draw;
        return a->total < b->total;
    });
    return out;
}

bool ChargeWindow_TotalRecharge::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    Listen(
        GoBuy,
        [this] {
            if (auto w = parentWindow()) w->ShowWindow(Window_Charge::ChargeType::Recharge);
        },
        this);
    // Fill has to come first, because the loop below searches the sorted rewards it produces.
    Fill();
    const uint64_t total = TotalCost();
    Reward first;
    // Finds the first reward at or above the current total. With unclaimed thresholds 100, 500 and
    // 1000 and a total of 300 this is 500, and the text gets 200. If no reward qualifies, first
    // stays null and the text is hidden.
    for (const auto& r : *rewards)
        if (r->total >= total) {
            first = r;
            break;
        }
    RefreshCurrentItem(first);
    return true;
}

void ChargeWindow_TotalRecharge::Fill() {
    const auto m = Charge();
    *rewards = m ? Sorted(m->GetTotalReward()) : std::vector<Reward>{};
    dataSource = std::make_unique<ui::DataSource<Reward>>(
        rewards, scrollView,
        [this](const ui::DataSource<Reward>::Node& node, const Reward& reward) {
            const auto row = RechargeAccumulativeTemplete::Of(RowOf(node));
            if (!row || !reward) return;
            row->InitData(reward);
            row->selected(false);
            row->onClick = [this](RechargeAccumulativeTemplete& r) { OnRowClick(r); };
            row->onShowDetail = [this](RechargeAccumulativeTemplete& r) {
                if (auto w = parentWindow(); w && r.Data) w->ShowDetail(r.Data->reward);
            };
            // Only rewards not yet reached can be marked here. With a current item, the row with
            // the same id gets the mark; without one, the first such row to be bound becomes
            // current.
            if (TotalCost() < reward->total) {
                if (currentItem) row->selected(currentItem->id == reward->id);
                else RefreshItem(*row);
            }
        },
        [this](const ui::DataSource<Reward>::Node& node, const Reward&) {
            // Gives the node's row to the same handler as the row's own button, so the state
            // decides there whether this claims or selects.
            if (const auto row = RechargeAccumulativeTemplete::Of(RowOf(node))) OnRowClick(*row);
        });
}

void ChargeWindow_TotalRecharge::RefreshCurrentItem(const Reward& reward) {
    const uint64_t total = TotalCost();
    SetText(totalText, std::to_string(total));
    SetShown(lessText, reward != nullptr);
    // The subtraction is unsigned, so the reward's threshold must not be below the total;
    // Initialize picks first accordingly, and Fill passes only rows not yet reached.
    if (reward) SetText(lessText, util::FormatFunctions::Format(Text(8), uint64_t{reward->total} - total));
}

// Moves the mark to the given row, remembers it and its reward, and updates the text with the
// missing amount. Remembering the reward as well allows the mark to be restored by id when rows
// are bound again.
void ChargeWindow_TotalRecharge::RefreshItem(RechargeAccumulativeTemplete& row) {
    if (auto old = current.lock(); old && old.get() != &row) old->selected(false);
    row.selected(true);
    current = std::static_pointer_cast<RechargeAccumulativeTemplete>(row.shared_from_this());
    currentItem = row.Data;
    RefreshCurrentItem(currentItem);
}

void ChargeWindow_TotalRecharge::OnRowClick(RechargeAccumulativeTemplete& row) {
    using S = RechargeAccumulativeTemplete::State;
    // A claimed row ignores clicks. A claimable row sends a claim and leaves the current item as
    // it is; only a row still in progress becomes the current item.
    if (row.state == S::Got || !row.Data) return;
    if (row.state == S::CanGot) {
        if (auto m = Charge()) m->RequestGetTotal(row.Data->id);
        return;
    }
    RefreshItem(row);
}

// Forgetting the current item lets the next opening choose a fresh one while rows are bound. The
// list is cleared before UpdateItems so that the source sees it empty.
bool ChargeWindow_TotalRecharge::UnInitialize(bool hide) {
    currentItem.reset();
    rewards->clear();
    if (dataSource) dataSource->UpdateItems();
    return SubWindowBase::UnInitialize(hide);
}

void ChargeWindow_TotalRecharge::_ME(core::ModuleEventOf<Module_Charge>& e) {
    if (e.moduleEvent != Module_Charge::ResponseGetTotal) return;
    const auto* answer = dynamic_cast<const net::ScChargeDrawReward*>(e.msg.get());
    if (!answer) return;
    // A nonzero result selects the error line to show and leaves the list as it is.
    if (answer->result != 0)
        return global::Module_Global::ShowMessage(
            ConfigText::GetDefalutString(Window_Charge::kTotalErrors, answer->result));
    // The claimed reward changes its state and moves behind the unclaimed ones, so the list is
    // rebuilt before the popup is shown.
    Fill();
    if (const auto m = Charge())
        for (const auto& r : m->GetTotalReward())
            if (r && r->id == answer->drawId) items::Window_ItemTip::Show(Text(9), r->reward, false);
}

void ChargeWindow_TotalRecharge::PoolReset() {
    dataSource.reset();
    rewards->clear();
    currentItem.reset();
    current.reset();
    ChargePanel::PoolReset();
}

}  // namespace charge
