/*
 * Runs the window that raises an item from one suit to the next by spending a drawing plus
 * materials and coins. The item lives in Module_Furnace and is read through Current(), while the
 * window itself holds only the chosen drawing id. That id comes from the item's suit chain, the
 * picker or a finished material search, and goes through BindDrawingItem, which draws the suit
 * preview and cost list and settles whether the button may send. The server's answer swaps in the
 * updated item, redraws the window and opens the result panel. Bag and currency events bind the
 * same drawing again, so counts and colours follow what the player owns.
 */
#include "features/forging/Window_Sublimation.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "engine/ui/NodeLabel.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/FurnaceParts.h"
#include "features/forging/Module_Forging.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "util/UiText.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {

using boot::ConfigManager;
using parts::OneAction;
using PItemPtr = std::shared_ptr<net::PItem>;

PItemPtr Current() {
    const auto furnace = Module_Furnace::instance();
    return furnace ? furnace->currentSublimationItem() : nullptr;
}
// Pieces counted for a suit by Module_Equip, or 0 when the module is absent. Callers add 1
// themselves when the item in hand has to be counted on top.
int32_t WornOf(int32_t suitId) {
    const auto equip = items::Module_Equip::instance();
    return equip ? equip->GetSuitNumber(suitId) : 0;
}
std::shared_ptr<engine::GameObject> NodeOf(const std::shared_ptr<engine::RectTransform>& cell) {
    return cell ? cell->gameObject() : nullptr;
}

}  // namespace

// ---- the drawing picker ----

void FurnaceWindow_SublimationSelectDrawing::Widgets(ui::WidgetBinder& b) {
    b(comfirmButton, "tip/content/yes_button");
    b(closeButton, "tip/content/close_button");
    b(bgButton, "tip/bg");
    b(itemName, "tip/content/name");
    b(itemDesc, "tip/content/des");
    b(scrollView, "tip/content/scrollView");
    b(selectBox, "tip/content/scrollView/selectbox");
}

bool FurnaceWindow_SublimationSelectDrawing::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowOf<Window_Sublimation>::Initialize(p)) return false;
    // Clearing the node here is what lets OnSetData preselect a cell again, so it has to happen
    // before the list is built or updated below.
    currentNode.reset();
    drawingItem.reset();
    util::UiTextFunctions::SetText(itemName, "");
    util::UiTextFunctions::SetText(itemDesc, "");
    ui::SetShown(selectBox, false);
    OneAction(comfirmButton, [this] { OnConfirm(); });
    // Either closes the picker, whatever its layout does.
    OneAction(closeButton, [this] { UnInitialize(true); });
    OneAction(bgButton, [this] { UnInitialize(true); });
    const auto furnace = Module_Furnace::instance();
    *drawings = furnace ? furnace->GetAllCanUseDrawing(nullptr) : std::vector<PItemPtr>{};
    // The source is built once around the same list object that each opening refills, so later
    // openings only have to call UpdateItems.
    if (!dataSource)
        dataSource = std::make_unique<ui::DataSource<PItemPtr>>(
            drawings, scrollView, [this](const auto& cell, const PItemPtr& item) { OnSetData(cell, item); },
            [this](const auto& cell, const PItemPtr& item) { OnItemClick(cell, item); });
    else dataSource->UpdateItems();
    return true;
}

bool FurnaceWindow_SublimationSelectDrawing::UnInitialize(bool hide) {
    // A second close, for example from both buttons, stops here and returns false without touching
    // the widgets.
    if (!isInit) return false;
    // OnSelectItem hangs the select box under a list cell. It is moved back under the scroll view
    // and hidden, so it does not stay attached to a cell between openings.
    if (selectBox && scrollView && scrollView->gameObject()) {
        selectBox->SetParent(scrollView->gameObject(), false);
        selectBox->SetActive(false);
    }
    if (comfirmButton) comfirmButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    return SubWindowOf<Window_Sublimation>::UnInitialize(hide);
}

void FurnaceWindow_SublimationSelectDrawing::OnSetData(const std::shared_ptr<engine::RectTransform>& cell,
                                                       const PItemPtr& item) {
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (const auto node = NodeOf(cell); node && info)
        util::ItemCellFunctions::SetItemInfo(node, info.get(), 0, 0, true, 1);
    // The first cell bound is preselected.
    if (!currentNode) OnSelectItem(cell, item);
}

void FurnaceWindow_SublimationSelectDrawing::OnItemClick(const std::shared_ptr<engine::RectTransform>& cell,
                                                         const PItemPtr& item) {
    OnSelectItem(cell, item);
}

void FurnaceWindow_SublimationSelectDrawing::OnSelectItem(const std::shared_ptr<engine::RectTransform>& cell,
                                                          const PItemPtr& item) {
    // The selection is recorded before the item record is looked up, since OnConfirm needs only
    // the item. The box, name and description change only when a record exists.
    drawingItem = item;
    currentNode = NodeOf(cell);
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (!info) return;
    if (selectBox && currentNode) {
        selectBox->SetParent(currentNode, false);
        selectBox->SetActive(true);
    }
    util::UiTextFunctions::SetText(itemName, info->itemName);
    util::UiTextFunctions::SetText(itemDesc, boot::ConfigText::GetDefalutString(info->desc, 0));
}

void FurnaceWindow_SublimationSelectDrawing::OnConfirm() {
    // With an empty list nothing was preselected, so confirming does nothing and the picker stays
    // open.
    if (!drawingItem) return;
    // Confirming only binds the drawing's type id in the window and sends nothing to the server.
    // The null suit makes BindDrawingItem find the suit row by that id.
    if (const auto w = parentWindow()) w->BindDrawingItem(drawingItem->itemTypeId, nullptr);
    UnInitialize(true);
}

void FurnaceWindow_SublimationSelectDrawing::PoolReset() {
    // The data source goes first because it was built on the list that is cleared next and its
    // callbacks point at this picker.
    dataSource.reset();
    drawings->clear();
    drawingItem.reset();
    currentNode.reset();
    SubWindowOf<Window_Sublimation>::PoolReset();
}

// ---- the result panel ----

void FurnaceWindow_SublimationSuccess::Widgets(ui::WidgetBinder& b) { b(name, "success_Panel/sublimation/name_txt"); }

void FurnaceWindow_SublimationSuccess::InitComponent() {
    const auto w = WindowCache();
    const auto root = w ? w->gameObject() : nullptr;
    prevSuit = std::make_unique<SuitProperty>(root ? root->Find("success_Panel/sublimation/left") : nullptr);
    nowSuit = std::make_unique<SuitProperty>(root ? root->Find("success_Panel/sublimation/right") : nullptr);
}

bool FurnaceWindow_SublimationSuccess::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    // Expects the item after the change as argument 0 and the previous suit id as argument 1. The
    // pointer form of any_cast yields null unless the stored type matches exactly, so a caller
    // must pass a PItemPtr and an int32_t. Without an item the panel still opens but is not
    // filled; without the id the previous suit counts as 0.
    const auto* item = p.empty() ? nullptr : std::any_cast<PItemPtr>(&p[0]);
    const auto* prev = p.size() < 2 ? nullptr : std::any_cast<int32_t>(&p[1]);
    if (!item || !*item) return true;
    const auto info = items::PropItemInfo::Find((*item)->itemTypeId);
    util::UiTextFunctions::SetText(name, info ? info->itemName : std::string());
    const int32_t before = prev ? *prev : 0, now = SuitOf(*item);
    const bool worn = Worn(*item);
    // The item has already left the old suit when this runs, so one is added to show the old
    // state: a current count of 2 is shown as 3 on the left. The right side takes the new suit's
    // count as it stands.
    if (prevSuit) prevSuit->Init(before, WornOf(before) + 1, worn, false);
    if (nowSuit) nowSuit->Init(now, WornOf(now), worn, true);
    items::Module_Equip::LoadModel(*item, 9, true, 0);
    return true;
}

void FurnaceWindow_SublimationSuccess::PoolReset() {
    prevSuit.reset();
    nowSuit.reset();
    SubWindowBase::PoolReset();
}

// ---- the candidate cell ----

void SublimationItem::Init(const std::shared_ptr<net::PItem>& rItem, bool isEquiped) {
    OriginData = rItem;
    RefreshData(isEquiped);
}

// Redraws from the stored item, so it can be called again when only the equipped mark changes. On
// the early return the cell keeps whatever it showed before.
void SublimationItem::RefreshData(bool isEquiped) {
    const auto node = gameObject();
    const auto info = OriginData ? items::PropItemInfo::Find(OriginData->itemTypeId) : nullptr;
    const auto* attr = OriginData && OriginData->growAttr ? OriginData->growAttr->equipAttr.get() : nullptr;
    // The cell needs the item's equipment attributes.
    if (!node || !info || !attr) return;
    util::ItemCellFunctions::SetItemInfo(node, info.get(), attr->level, static_cast<int32_t>(OriginData->num), true,
                                         attr->star);
    ui::SetShown(node->Find("equiped"), isEquiped);
}

// ---- the window ----

void Window_Sublimation::Widgets(ui::WidgetBinder& b) {
    b(drawingItem, "right/bottom/0");
    b(excuteButton, "disintergrade_Btn");
    b(icon, "info/icon");
    b(levelText, "info/name/level");
    b(matrialRoot, "right/bottom/list");
    b(matrialTemp, "right/bottom/list/0");
    b(nameText, "info/name");
    b(nothingNode, "nothing");
    b(suitNode, "right");
    b(selectDrawingButton, "nothing/bottom/Image");
    b(cancelButton, "right/bottom/0/cancel");
    b(rawImage, "npcInfo");
    b(consumeIcon, "right/bottom/consume1/icon");
    b(consumeCount, "right/bottom/consume1/value");
}

std::vector<ui::ModuleHandlerInfo> Window_Sublimation::ModuleHandlers() {
    return {UI_ME(Window_Sublimation, Module_Furnace), UI_ME(Window_Sublimation, items::Module_Equip),
            UI_ME(Window_Sublimation, player::Module_Player)};
}

void Window_Sublimation::OnOpen() {
    const auto root = gameObject();
    // This row is the pattern that ShowSuitMatrial clones for each material, so it stays hidden
    // and is never destroyed there.
    ui::SetShown(matrialTemp, false);
    previewSuit = std::make_unique<SuitProperty>(root ? root->Find("right/top/attr") : nullptr);
    const auto self = std::static_pointer_cast<Window_Sublimation>(shared_from_this());
    selectDrawingWindow = ui::SubWindowOf<Window_Sublimation>::CreateSubWindow<FurnaceWindow_SublimationSelectDrawing>(
        self, root ? root->Find("tip") : nullptr);
    successWindow =
        ui::SubWindowBase::CreateSubWindow<FurnaceWindow_SublimationSuccess>(self, root ? root->Find("success_Panel")
                                                                                        : nullptr);
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"right/top/title", 3},        {"right/bottom/consume1", 4}, {"nothing/top/nothing", 5},
        {"disintergrade_Btn/Text", 6}, {"tip/content/equipinfo", 7}, {"tip/content/yes_button/Text", 8},
    };
    for (const auto& [path, index] : kLabels) parts::Label(root, path, kText, index);
    OneAction(excuteButton, [this] { OnExcute(); });
    OneAction(selectDrawingButton, [this] { OnSelectDrawing(); });
    OneAction(cancelButton, [this] { OnCancel(); });
}

void Window_Sublimation::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // A request still marked as pending from an earlier showing would otherwise keep OnExcute from
    // sending.
    sending = false;
    RefreshTitle();
    // Back from gathering a material: the tracking's callback binds the drawing again.
    const auto global = global::Module_Global::instance();
    if (global && global->targetMatrial().isFinish && drawingId >= 1) return;
    // An item without a suit binds no drawing in RefreshItemInfo, so an id left from the previous
    // showing has to be dropped first. Later bag events then bind 0 and keep the empty view.
    drawingId = 0;
    RefreshItemInfo();
}

bool Window_Sublimation::RefreshTitle() {
    const auto item = Current();
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (!info) return false;
    // The index picks the weapon type image. One outside the name table leaves the icon unchanged.
    const int32_t index = Module_Forging::GetWeaponIndex(info.get());
    if (icon && index >= 0 && index < static_cast<int32_t>(ForgePreviewPanel::WEAPON_TYPE_IMG_NAMES.size()))
        ui::AtlasHelper::SetShared(icon, ForgePreviewPanel::WEAPON_TYPE_IMG_NAMES[static_cast<std::size_t>(index)]);
    util::UiTextFunctions::SetText(nameText, info->itemName);
    const auto* attr = item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    util::UiTextFunctions::SetText(levelText, "+" + std::to_string(attr ? attr->strength : 0));
    return true;
}

void Window_Sublimation::RefreshItemInfo() {
    const int32_t s = SuitOf(Current());
    // Must come before BindDrawingItem, which reads the button's state to choose the preview, and
    // it also undoes the disabled state of an earlier item at its maximum.
    SetMax(false);
    if (s != 0) {
        // Suits form a chain through prevSuitId. For an item in suit 5 the next step is the row
        // whose prevSuitId is 5; if there is none, the item is at its maximum, the button goes off
        // and row 5 itself is shown.
        auto next = ConfigManager::Find<SuitInfo>([s](const SuitInfo& r) { return r.prevSuitId == s; });
        if (!next) {
            SetMax(true);
            next = ConfigManager::Get<SuitInfo>(s);
        }
        BindDrawingItem(next ? next->drawingId : 0, next);
    } else {
        ShowSuitState(false);
    }
    // An item already in a suit has its drawing fixed by the chain, so cancelling is offered only
    // while the drawing is the player's own choice.
    ui::SetShown(cancelButton, s == 0);
}

void Window_Sublimation::SetMax(bool isMax) {
    // The button's state doubles as the record of whether the item can still rise; BindDrawingItem
    // reads it back.
    if (excuteButton) excuteButton->SetInteractable(!isMax);
}

void Window_Sublimation::ShowSuitState(bool rHasSuit) {
    ui::SetShown(nothingNode, !rHasSuit);
    ui::SetShown(suitNode, rHasSuit);
}

// Callers that know only the drawing pass a null suit and the row is looked up by drawing id. An
// id below 1 means no drawing and switches to the empty view.
void Window_Sublimation::BindDrawingItem(int32_t rDrawingId, std::shared_ptr<SuitInfo> rSuitInfo) {
    drawingId = rDrawingId;
    if (drawingId < 1) return ShowSuitState(false);
    ShowSuitState(true);
    if (!rSuitInfo)
        rSuitInfo = ConfigManager::Find<SuitInfo>([this](const SuitInfo& r) { return r.drawingId == drawingId; });
    const int32_t suitId = rSuitInfo ? rSuitInfo->ID : 0;
    const auto item = Current();
    if (previewSuit) {
        // While the item can still rise, the preview counts the item once sublimated.
        if (excuteButton && excuteButton->interactable())
            previewSuit->Init(suitId, WornOf(suitId) + 1, Worn(item), true);
        else previewSuit->Init(suitId, WornOf(suitId), Worn(item), false);
    }
    ShowSuitMatrial(rSuitInfo);
}

void Window_Sublimation::ShowSuitMatrial(const std::shared_ptr<SuitInfo>& suit) {
    if (!suit) return;
    // Has to be reset before the first BindItemInfo, because each cost below can only turn it to
    // false. The drawing itself counts as one required item.
    isMatrialEnough = true;
    util::UiTextFunctions::SetText(consumeCount, "0");
    BindItemInfo(drawingItem, drawingId, 1);
    // Walks a copy of the child list, so removing rows cannot disturb the loop.
    if (matrialRoot)
        for (const auto& child : std::vector(matrialRoot->children()))
            if (child && child != matrialTemp && child->activeSelf()) {
                child->SetActive(false);
                engine::Destroy(child);
            }
    if (!suit->costs) return;
    for (const auto& cost : *suit->costs) {
        // Item 1 is paid from the player's coins, so it fills the price line instead of getting a
        // cell. With a cost of 500 and 400 coins, the price takes the "not enough" colour and
        // isMatrialEnough becomes false even if all materials are there.
        if (cost.itemId == 1) {
            if (const auto d = items::PropItemInfo::Find(1); d && consumeIcon) {
                ui::AtlasHelper::SetItemIcon(consumeIcon, d);
                // The terminal reads the price with its currency's name, which the phone shows by its icon.
                if (consumeCount) engine::SetShownName(*consumeCount->gameObject(), d->itemName);
            }
            util::UiTextFunctions::SetText(consumeCount, std::to_string(cost.count));
            const auto p = player::Module_Player::instance();
            const bool enough = p && static_cast<int64_t>(p->coinCount()) >= cost.count;
            isMatrialEnough = isMatrialEnough && enough;
            if (consumeCount)
                consumeCount->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMoneyEnough, enough));
            continue;
        }
        if (!matrialTemp || !matrialRoot) continue;
        const auto cell = engine::GameObject::Instantiate(matrialTemp, matrialRoot);
        if (!cell) continue;
        cell->SetActive(true);
        BindItemInfo(cell, cost.itemId, cost.count);
    }
}

void Window_Sublimation::BindItemInfo(const std::shared_ptr<engine::GameObject>& cell, int32_t itemId, int32_t count) {
    const bool enough = parts::CountCell(cell, itemId, count);
    isMatrialEnough = isMatrialEnough && enough;
    const auto button = cell ? cell->GetComponent<engine::Button>() : nullptr;
    // The id is copied at binding time and the click handler does not capture the window. The
    // callback receives a window as an argument instead, and does nothing if it is of another type
    // or the data is not an int32_t.
    const int32_t kept = drawingId;
    OneAction(button, [itemId, count, kept] {
        const auto global = global::Module_Global::instance();
        if (!global) return;
        global->SetTargetMatrial(
            itemId, count, kept,
            [](const std::shared_ptr<ui::Window>& window, const std::any& data) {
                const auto w = std::dynamic_pointer_cast<Window_Sublimation>(window);
                const auto* id = std::any_cast<int32_t>(&data);
                if (w && id) w->BindDrawingItem(*id, nullptr);
            },
            true);
    });
}

void Window_Sublimation::OnSelectDrawing() {
    if (selectDrawingWindow) selectDrawingWindow->Initialize();
}

void Window_Sublimation::OnExcute() {
    const auto equip = items::Module_Equip::instance();
    // drawingId is an item type, while the request needs the itemId of the actual drawing owned,
    // hence the lookup.
    const auto drawing = equip && drawingId > 0 ? equip->GetProp(drawingId) : nullptr;
    if (drawing && isMatrialEnough) {
        const auto furnace = Module_Furnace::instance();
        // One request at a time: further clicks are ignored until the answer arrives or the window
        // is shown again.
        if (!furnace || sending || !furnace->currentSublimationItem()) return;
        sending = true;
        furnace->RequestSublimationExcute(drawing->itemId);
        return;
    }
    // Message 1 means the drawing is owned but a material or the coins fall short; message 2 means
    // there is no drawing to use.
    global::Module_Global::ShowMessage(kText, drawing ? 1 : 2);
}

void Window_Sublimation::ResponseSublimationExcute(const net::ScSublimationExcute& msg) {
    // Cleared before the result is checked, so a refused request can be tried again.
    sending = false;
    if (msg.result != 0) return global::Module_Global::ShowMessage(kErrors, msg.result);
    const auto furnace = Module_Furnace::instance();
    // The held item is replaced by its bag record before anything is redrawn, since
    // RefreshItemInfo and the result panel both read it through Current(). If no record is found,
    // the held item stays.
    if (furnace)
        if (const auto own = parts::BagRecord(furnace->currentSublimationItem())) furnace->currentSublimationItem(own);
    RefreshItemInfo();
    // The picture is hidden while the result panel is up; OnReturn shows it again.
    ui::SetShown(rawImage, false);
    if (successWindow) successWindow->Initialize({Current(), msg.prevSuitId});
}

void Window_Sublimation::_ME(core::ModuleEventOf<Module_Furnace>& e) {
    if (e.moduleEvent != Module_Furnace::ResponseSublimationExcute) return;
    if (const auto* m = dynamic_cast<const net::ScSublimationExcute*>(e.msg.get())) ResponseSublimationExcute(*m);
}

void Window_Sublimation::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    // A bag change can alter the owned amounts, so the same drawing is bound again to recount the
    // cells and isMatrialEnough.
    if (e.moduleEvent == items::Module_Equip::EventUpdateBagProp || e.moduleEvent == items::Module_Equip::EventBagInfo)
        BindDrawingItem(drawingId, nullptr);
}

void Window_Sublimation::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent == player::Module_Player::EventBuySuccessCoin ||
        e.moduleEvent == player::Module_Player::EventPlayerCurrencyChanged)
        BindDrawingItem(drawingId, nullptr);
}

void Window_Sublimation::OnReturn() {
    if (const auto global = global::Module_Global::instance()) global->targetMatrial().Clear();
    // With the result panel open, a return closes that panel and stays in this window, so the item
    // can be raised again. Once the item is at its maximum, the same return also leaves the
    // window.
    if (successWindow && successWindow->isInit) {
        successWindow->OnReturn();
        ui::SetShown(rawImage, true);
        if (!Module_Furnace::IsSublimationMax(Current())) return;
    }
    ui::Window::OnReturn();
}

void Window_Sublimation::OnClose() {
    // Both sub-windows are destroyed before their pointers are released; OnOpen creates new ones.
    if (selectDrawingWindow) selectDrawingWindow->Destroy();
    if (successWindow) successWindow->Destroy();
    selectDrawingWindow.reset();
    successWindow.reset();
    ui::Window::OnClose();
}

void Window_Sublimation::PoolReset() {
    drawingId = 0;
    sending = false;
    isMatrialEnough = false;
    previewSuit.reset();
    selectDrawingWindow.reset();
    successWindow.reset();
    ui::Window::PoolReset();
}

}  // namespace forging
