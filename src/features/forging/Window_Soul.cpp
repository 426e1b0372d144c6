/*
 * Runs the rolling of a new soul for the furnace's current item and the choice between it and the
 * old one. OnExcute sends the request; the reply opens the summon panel, its button opens the tip,
 * and the tip's button opens the result panel, where the player keeps or discards the roll. All
 * panels read the item from Module_Furnace, where attr is the soul in force and activeAttr the
 * rolled one. A choice left open is found again when the window next becomes visible.
 */
#include "features/forging/Window_Soul.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forging/FurnaceParts.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "ui/UIDynamicImage.h"
#include "util/UiText.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {

using boot::ConfigManager;
using parts::OneAction;
using PSoulAttrPtr = std::shared_ptr<net::PSoulAttr>;

// Asked for afresh each time and not stored in the window, because ResponseSoul replaces the
// record after a roll.
std::shared_ptr<net::PItem> SoulItem() {
    const auto furnace = Module_Furnace::instance();
    return furnace ? furnace->currentSoulItem() : nullptr;
}
// Returns null if any link on the way is missing. The pointer is borrowed from the item, so it is
// valid only while something holds that item.
const net::PSoulAttrEx* SoulOf(const std::shared_ptr<net::PItem>& item) {
    return item && item->growAttr ? item->growAttr->soulAttr.get() : nullptr;
}
PSoulAttrPtr InForce(const std::shared_ptr<net::PItem>& item) {
    const auto* s = SoulOf(item);
    return s ? s->attr : nullptr;
}
// A roll whose choice is still open.
PSoulAttrPtr Waiting(const std::shared_ptr<net::PItem>& item) {
    // A record with soulId 0 is an empty slot and not an open choice.
    const auto* s = SoulOf(item);
    return s && s->activeAttr && s->activeAttr->soulId > 0 ? s->activeAttr : nullptr;
}
// A soul counts only if its id also has a config row, as the portrait and the discard price are
// read from there.
bool Has(const PSoulAttrPtr& soul) { return soul && ConfigManager::Get<SoulInfo>(soul->soulId) != nullptr; }

void Overlay(int32_t mode) { global::Module_Global::ShowGlobalLayerDefault(mode, true); }

// A missing module reads as owning nothing, so costs show as not covered. Gold and Diamonds do the
// same.
int32_t Owned(int32_t itemId) {
    const auto equip = items::Module_Equip::instance();
    return equip ? equip->GetPropCount(itemId) : 0;
}
int64_t Gold() {
    const auto p = player::Module_Player::instance();
    return p ? p->coinCount() : 0;
}
int64_t Diamonds() {
    const auto p = player::Module_Player::instance();
    return p ? p->gemCount() : 0;
}

void ItemCell(const std::shared_ptr<engine::GameObject>& root, const std::shared_ptr<net::PItem>& item) {
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (root && info) util::ItemCellFunctions::SetItemInfo(root, info.get(), 0, 0, true, 1);
}

}  // namespace

// ---- the summon panel: the new soul's portrait ----

void FurnaceWindow_SoulSummon::Widgets(ui::WidgetBinder& b) {
    b(itemRoot, "summon_Panel/item");
    b(portrait, "summon_Panel/sprite");
    b(closeButton, "summon_Panel/btn");
}

// Expects the rolled soul as first argument, in exactly the type PSoulAttrPtr. With no argument or
// another type the cast gives null and the panel opens without loading a portrait.
bool FurnaceWindow_SoulSummon::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowOf<Window_Soul>::Initialize(p)) return false;
    const auto* soul = p.empty() ? nullptr : std::any_cast<PSoulAttrPtr>(&p[0]);
    const auto item = SoulItem();
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (itemRoot && info) util::ItemCellFunctions::SetItemInfoSimple(itemRoot, info.get());
    if (soul) Window_Soul::LoadPortrait(portrait, *soul);
    Overlay(-1);
    // The next panel is opened before this one closes, while the parent is still at hand.
    // ShowTipWindow chooses the soul itself, so nothing is passed on.
    OneAction(closeButton, [this] {
        if (const auto w = parentWindow()) w->ShowTipWindow();
        UnInitialize(true);
    });
    return true;
}

bool FurnaceWindow_SoulSummon::UnInitialize(bool hide) {
    // Dropping the listener first keeps a press on a closing panel from opening the tip a second
    // time.
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    return SubWindowOf<Window_Soul>::UnInitialize(hide);
}

// ---- the tip: the new soul's details ----

void FurnaceWindow_SoulTip::Widgets(ui::WidgetBinder& b) {
    b(spriteShadow, "jipin/item/spriteShadow");
    b(sprite, "jipin/item/rune");
    b(clickButton, "jipin");
}

void FurnaceWindow_SoulTip::InitComponent() {
    const auto w = WindowCache();
    // The entry is looked up from the object held by WindowCache. If that is missing, SoulEntry is
    // built on null, so RefreshInfo has an entry to call in either case.
    soulEntry = std::make_unique<SoulEntry>(w && w->gameObject() ? w->gameObject()->Find("jipin/item") : nullptr);
}

bool FurnaceWindow_SoulTip::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowOf<Window_Soul>::Initialize(p)) return false;
    const auto* soul = p.empty() ? nullptr : std::any_cast<PSoulAttrPtr>(&p[0]);
    // A missing argument becomes a null soul, which RefreshInfo accepts.
    RefreshInfo(soul ? *soul : nullptr);
    // Same pattern as the summon panel: the parent decides whether a choice follows, then the tip
    // closes.
    OneAction(clickButton, [this] {
        if (const auto w = parentWindow()) w->ShowSuccessWindow();
        UnInitialize(true);
    });
    return true;
}

bool FurnaceWindow_SoulTip::UnInitialize(bool hide) {
    if (clickButton) clickButton->onClick.RemoveAllListeners();
    return SubWindowOf<Window_Soul>::UnInitialize(hide);
}

// Fills the text entry, then the two pictures. The portrait is loaded with a callback, while the
// shadow is taken from an atlas; each is skipped when there is no config row or its name does not
// pass the check.
void FurnaceWindow_SoulTip::RefreshInfo(const PSoulAttrPtr& rAttr) {
    if (soulEntry) soulEntry->Init(rAttr);
    const auto info = rAttr ? ConfigManager::Get<SoulInfo>(rAttr->soulId) : nullptr;
    // The picture shows only once it has arrived.
    ui::SetShown(sprite, false);
    if (info && sprite && parts::SafeImageName(info->portrait)) {
        // The load can finish after the panel is gone. A weak pointer lets the callback notice
        // that, and does not keep the image alive until then. A null texture leaves the picture
        // hidden.
        const std::weak_ptr<engine::Image> weak = sprite;
        ui::UIDynamicImage::LoadImage(sprite->gameObject(), *info->portrait,
                                      [weak](const std::shared_ptr<ui::UIDynamicImage>&, const auto& texture) {
                                          if (const auto s = weak.lock()) ui::SetShown(s, texture != nullptr);
                                      });
    }
    if (spriteShadow && info && parts::SafeImageName(info->shodow))
        ui::AtlasHelper::SetRune(spriteShadow, *info->shodow);
}

void FurnaceWindow_SoulTip::PoolReset() {
    // The entry refers to objects of this window; InitComponent builds a new one.
    soulEntry.reset();
    SubWindowOf<Window_Soul>::PoolReset();
}

// ---- the result panel: old against new ----

void FurnaceWindow_SoulSuccess::Widgets(ui::WidgetBinder& b) {
    b(applyButton, "result_Panel/save_Btn");
    b(discardButton, "result_Panel/revert_Btn");
    b(discardCost, "result_Panel/revert_Btn/consume_Txt");
    b(discardCostIcon, "result_Panel/revert_Btn/icon");
    b(itemRoot, "result_Panel/item");
    b(leftPortrait, "result_Panel/left/sprite");
    b(rightPortrait, "result_Panel/right/sprite");
}

void FurnaceWindow_SoulSuccess::InitComponent() {
    const auto w = WindowCache();
    const auto root = w ? w->gameObject() : nullptr;
    // Both sides use the same kind of entry on different roots, so old and new soul are laid out
    // alike.
    leftEntry = std::make_unique<SoulEntry>(root ? root->Find("result_Panel/before") : nullptr);
    rightEntry = std::make_unique<SoulEntry>(root ? root->Find("result_Panel/after") : nullptr);
}

std::vector<ui::ModuleHandlerInfo> FurnaceWindow_SoulSuccess::ModuleHandlers() {
    return {UI_ME(FurnaceWindow_SoulSuccess, Module_Furnace)};
}

// Takes both souls from the current item and not from the arguments. That lets it open after a
// roll as well as from OnBecameVisible, where no reply is at hand.
bool FurnaceWindow_SoulSuccess::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    // A choice sent from an earlier showing must not block the buttons of this one.
    choosing = false;
    const auto item = SoulItem();
    const auto old = InForce(item);
    const auto* soul = SoulOf(item);
    const auto next = soul ? soul->activeAttr : nullptr;
    if (leftEntry) leftEntry->Init(old);
    if (rightEntry) rightEntry->Init(next);
    Window_Soul::LoadPortrait(leftPortrait, old);
    Window_Soul::LoadPortrait(rightPortrait, next);
    ItemCell(itemRoot, item);
    // Without a soul in force only keeping the new one is offered.
    const bool hasOld = Has(old);
    ui::SetShown(discardButton, hasOld);
    ui::SetShown(discardCost, hasOld);
    // The price of discarding comes from the old soul's config row, so it is filled in only when
    // there is one.
    if (hasOld) {
        OneAction(discardButton, [this] { OnDiscard(); });
        RefreshDiscardCost(old);
    }
    OneAction(applyButton, [this] { OnApply(); });
    Overlay(-1);
    return true;
}

bool FurnaceWindow_SoulSuccess::UnInitialize(bool hide) {
    // Closing a panel that is not open must do nothing; otherwise it would switch the global layer
    // back while another panel still relies on it.
    if (!isInit) return false;
    if (applyButton) applyButton->onClick.RemoveAllListeners();
    if (discardButton) discardButton->onClick.RemoveAllListeners();
    Overlay(1);
    return SubWindowBase::UnInitialize(hide);
}

// Shows the price of turning the new soul down, which depends on the old soul. There is one label
// and one icon for the whole list, so each entry overwrites the one before.
void FurnaceWindow_SoulSuccess::RefreshDiscardCost(const PSoulAttrPtr& prevSoulAttr) {
    const auto info = prevSoulAttr ? ConfigManager::Get<SoulInfo>(prevSoulAttr->soulId) : nullptr;
    if (!info || !info->discardCosts) return;
    for (const auto& cost : *info->discardCosts) {
        if (const auto d = items::PropItemInfo::Find(cost.itemId); d && discardCostIcon)
            ui::AtlasHelper::SetItemIcon(discardCostIcon, d);
        util::UiTextFunctions::SetText(discardCost, std::to_string(cost.count));
        const auto colour = [&](ui::ColorManagerType type, bool enough) {
            if (discardCost) discardCost->SetColor(ui::ColorGroup::GetColor(type, enough));
        };
        // Item ids 2 and 1 are currencies and are compared with the player's diamonds and gold;
        // the loop ends there. Other ids are counted in the bag. Exactly enough passes: a price of
        // 50 with 50 diamonds gets the colour for enough.
        if (cost.itemId == 2) return colour(ui::ColorManagerType::IsMoneyEnough, Diamonds() >= cost.count);
        if (cost.itemId == 1) return colour(ui::ColorManagerType::IsMoneyEnough, Gold() >= cost.count);
        colour(ui::ColorManagerType::IsMatrialEnough, Owned(cost.itemId) >= cost.count);
    }
}

// Both buttons share the choosing flag, so a quick press on the second cannot send a contrary
// choice while the first is under way. The reply clears it.
void FurnaceWindow_SoulSuccess::OnApply() {
    const auto furnace = Module_Furnace::instance();
    if (!furnace || choosing) return;
    choosing = true;
    furnace->RequestApplySoul(true);
}
void FurnaceWindow_SoulSuccess::OnDiscard() {
    const auto furnace = Module_Furnace::instance();
    if (!furnace || choosing) return;
    choosing = true;
    // The argument false asks for the old soul to stay. The price is not tested here;
    // RefreshDiscardCost only colours it, and a refusal comes back as a result code.
    furnace->RequestApplySoul(false);
}

void FurnaceWindow_SoulSuccess::ResponseComfirmSoul(const net::ScEquipSoulComfirm& msg) {
    // Cleared for success and failure alike. After an error the panel stays open with a message,
    // and the player can choose again.
    choosing = false;
    if (msg.result == 0) {
        UnInitialize(true);
        return;
    }
    global::Module_Global::ShowMessage(Window_Soul::kChoiceErrors, msg.result);
}

void FurnaceWindow_SoulSuccess::_ME(core::ModuleEventOf<Module_Furnace>& e) {
    if (e.moduleEvent != Module_Furnace::ResponseComfirmSoul) return;
    // The event carries a general message, so its type is checked before use.
    if (const auto* m = dynamic_cast<const net::ScEquipSoulComfirm*>(e.msg.get())) ResponseComfirmSoul(*m);
}

void FurnaceWindow_SoulSuccess::PoolReset() {
    choosing = false;
    leftEntry.reset();
    rightEntry.reset();
    SubWindowBase::PoolReset();
}

// ---- the window ----

void Window_Soul::Widgets(ui::WidgetBinder& b) {
    b(itemName, "left/base/name");
    b(equipState, "left/base/equiped_img");
    b(rightIconRoot, "item");
    b(excuteButton, "summon_Btn");
    b(costCoin, "xiaohao/comsume/consume_Txt");
    b(costItem, "xiaohao/exp/total_swallow");
    b(costItemName, "xiaohao/exp/total_tip");
    b(costItemIcon, "xiaohao/exp/exp_img");
    b(portrait, "sprite");
}

std::vector<ui::ModuleHandlerInfo> Window_Soul::ModuleHandlers() {
    return {UI_ME(Window_Soul, items::Module_Equip), UI_ME(Window_Soul, Module_Furnace),
            UI_ME(Window_Soul, player::Module_Player)};
}

// Shared by the window and its panels. Returns false without touching the image when the soul, its
// config row or a usable picture name is missing, so a caller that needs it blank has to hide it
// itself.
bool Window_Soul::LoadPortrait(const std::shared_ptr<engine::Image>& image, const PSoulAttrPtr& soul) {
    const auto info = soul ? ConfigManager::Get<SoulInfo>(soul->soulId) : nullptr;
    if (!image || !info || !parts::SafeImageName(info->portrait)) return false;
    ui::UIDynamicImage::LoadImage(image->gameObject(), *info->portrait, {});
    return true;
}

void Window_Soul::OnOpen() {
    // Cleared first, so opening again does not append a second set. The position in this list is
    // what SetEquipTypeIcon works with, so the six names must keep their order.
    typeIcons.clear();
    if (const auto icons = gameObject() ? gameObject()->Find("left/base/name/icon") : nullptr)
        for (const char* n : {"sword", "katana", "axe", "fist", "pistol", "suit"})
            typeIcons.push_back(parts::At<engine::Image>(icons, n));
    const auto self = std::static_pointer_cast<Window_Soul>(shared_from_this());
    const auto root = gameObject();
    // The three panels are parts of this window's own layout. They are created anew at each
    // opening, as OnClose destroys them.
    successWindow =
        ui::SubWindowBase::CreateSubWindow<FurnaceWindow_SoulSuccess>(self,
                                                                      root ? root->Find("result_Panel") : nullptr);
    summonWindow =
        ui::SubWindowOf<Window_Soul>::CreateSubWindow<FurnaceWindow_SoulSummon>(self, root ? root->Find("summon_Panel")
                                                                                           : nullptr);
    tipWindow = ui::SubWindowOf<Window_Soul>::CreateSubWindow<FurnaceWindow_SoulTip>(self, root ? root->Find("jipin")
                                                                                                : nullptr);
    soulEntry = std::make_unique<SoulEntry>(root ? root->Find("left") : nullptr);
    SetLabels();
    OneAction(excuteButton, [this] { OnExcute(); });
}

void Window_Soul::SetLabels() {
    // The same part captions appear in the main view, both sides of the result panel and the tip,
    // so they share one text index and read the same everywhere.
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"summon_Btn/summon_Txt", 0},
        {"left/bottom/Own/namePart", 1},
        {"result_Panel/before/Own/namePart", 1},
        {"result_Panel/after/Own/namePart", 1},
        {"jipin/item/Own/namePart", 1},
        {"left/bottom/Own/awakePart", 2},
        {"result_Panel/before/Own/awakePart", 2},
        {"result_Panel/after/Own/awakePart", 2},
        {"jipin/item/Own/awakePart", 2},
        {"left/bottom/Own/levelPart", 3},
        {"result_Panel/before/Own/levelPart", 3},
        {"result_Panel/after/Own/levelPart", 3},
        {"jipin/item/Own/levelPart", 3},
        {"left/bottom/Own/attrPart", 4},
        {"result_Panel/before/Own/attr", 4},
        {"result_Panel/after/Own/attr", 4},
        {"jipin/item/Own/attrPart", 4},
        {"left/base/equiped_img/equiped", 5},
        {"result_Panel/save_Btn/save_Txt", 6},
        {"result_Panel/revert_Btn/revert_Txt", 7},
        {"result_Panel/before/state/state_Txt", 8},
        {"result_Panel/after/state/state_Txt", 9},
        {"xiaohao/comsume/consume_Txt_02", 11},
        {"left/None/desc", 12},
        {"result_Panel/before/None/desc", 13},
        {"result_Panel/after/None/desc", 13},
        {"summon_Panel/Text", 14},
        {"jipin/title", 15},
        {"result_Panel/title", 16},
    };
    for (const auto& [path, index] : kLabels) parts::Label(gameObject(), path, kText, index);
}

void Window_Soul::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    // A reply may not have come while the window was hidden; without this reset the summon button
    // could stay dead.
    rolling = false;
    const auto item = SoulItem();
    if (!item) return;
    // An earlier roll that was never decided goes straight to the result panel, without the summon
    // and tip steps.
    if (Waiting(item) && successWindow) successWindow->Initialize();
    RefreshItemInfo();
}

// Repaints the item side, then cost and soul. Without an item or its config row everything stays
// as it was.
void Window_Soul::RefreshItemInfo() {
    const auto item = SoulItem();
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (!info) return;
    util::UiTextFunctions::SetText(itemName, info->itemName);
    util::ItemCellFunctions::SetEquipTypeIcon(typeIcons, info->itemType, info->subType);
    ui::SetShown(equipState, Worn(item));
    const auto* attr = item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    // An item without an equip record is drawn with strength 0 and one star.
    if (rightIconRoot)
        util::ItemCellFunctions::SetItemInfo(rightIconRoot, info.get(), attr ? attr->strength : 0, 0, true,
                                             attr ? attr->star : 1);
    RefreshCost();
    RefreshItemSoulInfo();
}

// The price depends only on the item's quality. It is redrawn on bag and currency changes too,
// because the colours compare it with what the player owns.
void Window_Soul::RefreshCost() {
    const auto item = SoulItem();
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    const auto cost = info ? ConfigManager::Get<SoulCost>(info->quality) : nullptr;
    // A quality without a price row shows 0 for both, so the price of an item shown earlier does
    // not linger.
    if (!cost) {
        util::UiTextFunctions::SetText(costCoin, "0");
        util::UiTextFunctions::SetText(costItem, "0");
        return;
    }
    if (!cost->costs) return;
    for (const auto& pair : *cost->costs) {
        // Item id 1 is gold and has its own label. Any other id goes to the single material slot,
        // so with two materials the later one would be shown.
        if (pair.itemId == 1) {
            util::UiTextFunctions::SetText(costCoin, std::to_string(pair.count));
            if (costCoin)
                costCoin->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMoneyEnough, Gold() >= pair.count));
            continue;
        }
        const int32_t owned = Owned(pair.itemId);
        // The text takes the needed count first and the owned count second. With 5 needed and 3
        // owned, the label gets the colour for too few.
        util::UiTextFunctions::SetText(costItem, boot::ConfigText::GetDefalutString(kText, 17), pair.count, owned);
        if (costItem)
            costItem->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, owned >= pair.count));
        const auto d = items::PropItemInfo::Find(pair.itemId);
        util::UiTextFunctions::SetText(costItemName, d ? d->itemName : std::string());
        if (costItemIcon && d) ui::AtlasHelper::SetItemIcon(costItemIcon, d);
        const auto button = costItemIcon && costItemIcon->gameObject()
                                ? costItemIcon->gameObject()->GetComponent<engine::Button>()
                                : nullptr;
        const auto type = static_cast<uint16_t>(pair.itemId);
        // Captures the id by value, since the press comes long after the loop variable is gone.
        OneAction(button, [type] {
            if (const auto g = global::Module_Global::instance()) g->UpdateGlobalTip(type, false, true);
        });
    }
}

// Shows the soul in force only; a roll still waiting for a choice does not appear here. The
// portrait is hidden without a soul, because LoadPortrait would leave the old picture in place.
void Window_Soul::RefreshItemSoulInfo() {
    const auto soul = InForce(SoulItem());
    const bool has = Has(soul);
    ui::SetShown(portrait, has);
    if (has) LoadPortrait(portrait, soul);
    if (soulEntry) soulEntry->Init(soul);
}

// One roll at a time: rolling blocks further presses until ResponseSoul clears it. It is set only
// after the checks, so a press without an item does not lock the button.
void Window_Soul::OnExcute() {
    const auto furnace = Module_Furnace::instance();
    if (!furnace || rolling || !furnace->currentSoulItem()) return;
    rolling = true;
    furnace->RequestSoul();
}

void Window_Soul::ResponseSoul(const net::ScEquipSoul& msg) {
    // Cleared before the result is looked at, so a refused roll can be tried again.
    rolling = false;
    if (msg.result != 0) return global::Module_Global::ShowMessage(kRollErrors, msg.result);
    const auto furnace = Module_Furnace::instance();
    if (furnace)
        if (const auto own = parts::BagRecord(furnace->currentSoulItem())) furnace->currentSoulItem(own);
    if (summonWindow) summonWindow->Initialize({msg.soulAttr});
}

void Window_Soul::ShowTipWindow() {
    const auto item = SoulItem();
    const auto* soul = SoulOf(item);
    // Prefers the rolled soul and falls back to the one in force when no roll is held, so the tip
    // still has something to show.
    const PSoulAttrPtr shown = soul ? (soul->activeAttr ? soul->activeAttr : soul->attr) : nullptr;
    if (tipWindow) tipWindow->Initialize({shown});
}

void Window_Soul::ShowSuccessWindow() {
    const auto* soul = SoulOf(SoulItem());
    // The result panel switches the global layer back when it closes. If it does not open, that
    // has to be done here, because the summon panel changed the layer and nothing later would
    // restore it.
    if (soul && soul->activeAttr && successWindow) successWindow->Initialize();
    else Overlay(1);
}

void Window_Soul::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    // A changed record can alter the soul, while a changed bag alters only how much of the price
    // is covered, so each event redraws just its part.
    if (e.moduleEvent == items::Module_Equip::EventItemDataChange) RefreshItemSoulInfo();
    else if (e.moduleEvent == items::Module_Equip::EventUpdateBagProp) RefreshCost();
}

void Window_Soul::_ME(core::ModuleEventOf<Module_Furnace>& e) {
    if (e.moduleEvent != Module_Furnace::ResponseSoul) return;
    if (const auto* m = dynamic_cast<const net::ScEquipSoul*>(e.msg.get())) ResponseSoul(*m);
}

void Window_Soul::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent == player::Module_Player::EventPlayerCurrencyChanged) RefreshCost();
}

void Window_Soul::OnReturn() {
    // The choice stays open on the server; the panel comes back the next time the window shows.
    if (successWindow && successWindow->isInit) {
        // The first return closes the result panel without sending a choice, and the next one
        // leaves the window.
        successWindow->UnInitialize(true);
        return;
    }
    ui::Window::OnReturn();
}

void Window_Soul::OnClose() {
    // Panels are destroyed before their pointers are dropped and before the base class closes the
    // window whose objects they use.
    if (successWindow) successWindow->Destroy();
    if (summonWindow) summonWindow->Destroy();
    if (tipWindow) tipWindow->Destroy();
    successWindow.reset();
    summonWindow.reset();
    tipWindow.reset();
    ui::Window::OnClose();
}

void Window_Soul::PoolReset() {
    // Brings the window back to its state before OnOpen, so no flag, panel or icon of the last use
    // reaches the next. After a normal close the panel pointers are already empty.
    rolling = false;
    successWindow.reset();
    summonWindow.reset();
    tipWindow.reset();
    soulEntry.reset();
    typeIcons.clear();
    ui::Window::PoolReset();
}

}  // namespace forging
