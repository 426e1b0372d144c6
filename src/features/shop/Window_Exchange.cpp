/*
 * Offers to buy the missing amount of one item for diamonds. Show packs the content into the
 * window arguments, OnBecameVisible unpacks it into _content, and the count, price and button
 * state are worked out from there. The exchange button asks for confirmation and then sends the
 * free buy through Module_Shop; the answer comes back as a module event, and a successful one
 * closes the prompt. The drop button closes it and passes the item id to the global module
 * instead.
 */
#include "features/shop/Window_Exchange.h"

#include <limits>

#include "boot/config/ConfigManager.h"
#include "core/text/Format.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "features/shop/ShopWindowParts.h"
#include "net/messages/Group06_Shop.h"
#include "ui/ColorGroup.h"
#include "ui/window/Window_Alert.h"

namespace shop {

namespace {

std::string Text(int32_t index) { return boot::ConfigText::GetDefalutString(Window_Exchange::kText, index); }

}  // namespace

std::vector<ui::ModuleHandlerInfo> Window_Exchange::ModuleHandlers() { return {UI_ME(Window_Exchange, Module_Shop)}; }

void Window_Exchange::Show(ExchangeContent rContent) {
    ui::Window::ShowAsync<Window_Exchange>({}, {}, false, {std::any(rContent)});
}

// With 10 demanded, 4 owned and 5 diamonds each, 6 are missing and the price is 30. The record's
// price is widened before the multiplication, so the product is formed in 64 bits.
int64_t Window_Exchange::Price() const {
    const auto item = Item(_content.itemId);
    return item ? int64_t{item->diamonds} * BuyCount() : 0;
}

bool Window_Exchange::IsMoneyEnough() const {
    if (!Item(_content.itemId)) return false;
    // Owning more than demanded makes the price negative, which counts as affordable even without
    // a player: 3 demanded and 5 owned at 5 diamonds give -10. OnExchange then stops at the count.
    const int64_t price = Price();
    const auto player = player::Module_Player::instance();
    return price < 0 || (player && int64_t{player->gemCount()} >= price);
}

void Window_Exchange::Widgets(ui::WidgetBinder& b) {
    b(exchangeButton, "charge_Btn");
    b(dropButton, "get_Btn");
    b(closeButton, "top/global_tip_button");
    b(needCountText, "middle/need/count");
    b(priceText, "middle/price/count");
    b(itemRoot, "middle");
}

// The content is cleared because OnBecameVisible keeps the old one when it gets no arguments.
void Window_Exchange::PoolReset() {
    _content = {};
    ui::Window::PoolReset();
}

void Window_Exchange::OnOpen() {
    const auto root = gameObject();
    SetPathText(root, "top/equipinfo", Text(3));
    SetPathText(root, "charge_Btn/get_Txt", Text(4));
    SetPathText(root, "get_Btn/get_Txt", Text(5));
    isFullScreen = false;
    const std::weak_ptr<Window_Exchange> weak = std::static_pointer_cast<Window_Exchange>(shared_from_this());
    OnClick(exchangeButton, this, [weak] {
        if (auto w = weak.lock()) w->OnExchange();
    });
    OnClick(dropButton, this, [weak] {
        const auto w = weak.lock();
        if (!w) return;
        // The id is copied before Hide, because PoolReset clears _content.
        const int32_t item = w->_content.itemId;
        w->Hide(false);
        if (auto g = global::Module_Global::instance())
            g->DispatchModuleEvent(global::Module_Global::EventShowDropChase, item);
    });
    OnClick(closeButton, this, [weak] {
        if (auto w = weak.lock()) w->Hide(false);
    });
}

void Window_Exchange::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    if (!args.empty()) {
        // The cast needs exactly the type Show packed; with another type the old content stays and
        // a warning is logged.
        if (const auto* c = std::any_cast<ExchangeContent>(&args.front())) _content = *c;
        else core::Logger::LogWarning("Window_Exchange: the first argument is not an exchange content");
    }
    const auto item = Item(_content.itemId);
    util::ItemCellFunctions::SetItemInfo(itemRoot, item.get(), 0, _content.ownCount, false);
    if (itemRoot) SetPathText(itemRoot, "numberdi/count", util::FormatFunctions::Format(Text(8), _content.ownCount));
    SetLabel(needCountText, util::FormatFunctions::Format(Text(6), BuyCount()));
    SetLabel(priceText, util::FormatFunctions::Format(Text(7), Price()));
    const bool enough = IsMoneyEnough();
    if (priceText) priceText->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMoneyEnough, enough));
    SetInteractable(exchangeButton, enough);
}

void Window_Exchange::OnExchange() {
    const auto item = Item(_content.itemId);
    if (!item) return;
    const int32_t count = BuyCount();
    const uint16_t id = static_cast<uint16_t>(_content.itemId);
    if (count <= 0) return;  // nothing is missing: there is nothing to buy
    // The confirm handler captures the id and count by value and not the window, so it can run
    // after the prompt is gone and buys the very amount the alert priced.
    ui::Window_Alert::ShowAlertDefalut(
        util::FormatFunctions::Format(Text(0), Price(), count, item->itemName),
        [id, count] {
            if (auto m = Module_Shop::instance()) m->FreeBuy(id, static_cast<uint32_t>(count));
        },
        [] {}, Text(1), Text(2));
}

void Window_Exchange::_ME(core::ModuleEventOf<Module_Shop>& e) {
    if (e.moduleEvent != Module_Shop::ResponseFreeBuy) return;
    const auto answer = std::dynamic_pointer_cast<net::ScFreeBuy>(e.msg);
    // A result other than 0 leaves the prompt open.
    if (!answer || answer->result != 0) return;
    global::Module_Global::ShowMessage(Text(9), -1.0f);
    Hide(false);
}

}  // namespace shop
