/*
 * Shows the two panels where the player picks another item to wear: one compares the attributes of
 * the pick with those of the worn item, the other tries fashion on the player model. Both use the
 * base panel's scroll list: ShowItems fills it, RefreshItem draws a cell and a tap comes back
 * through OnItemClick. The first panel sends its change from the equip button. The second keeps a
 * preview beside each worn piece and sends only the differences on saving. InitComponent has to
 * run before a list can appear, since it creates the data source.
 */
#include "features/equipment/ChangeEquipPanels.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponAttribute.h"
#include "combat/creature/Creature.h"
#include "combat/view/dress/CharacterEquip.h"
#include "core/Live.h"
#include "core/ObjectManager.h"
#include "features/equipment/EquipWidgets.h"
#include "features/forging/GrowthPanels.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/AttributeDisplay.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "ui/Shown.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"

namespace equipment {

namespace {

using items::EnumSubEquipWindowType;
using items::FashionSubType;
using items::Module_Cangku;
using items::Module_Equip;
using items::PropType;
using ui::SetShown;
using util::RecordMethods;

constexpr int32_t kAlertText = 229;

// Gives null when the object is absent from the layout, which is why callers test the mark button,
// and then its inner button, before using them.
std::shared_ptr<ui::MarkButton> MarkOn(const std::shared_ptr<engine::GameObject>& go) {
    return go ? ui::CustomSecondPanel::Create<ui::MarkButton>(go->transform()) : nullptr;
}

void HidePlayerOnly() {
    if (const auto home = home::Module_Home::instance()) home->HideOthers(std::string("player"));
}

// Refills the fashion panel's weak player reference once the creature it was built with is no
// longer live.
std::shared_ptr<combat::Creature> FindPlayer() {
    return core::ObjectManager::FindObjectOf<combat::Creature>(
        [](const std::shared_ptr<combat::Creature>& c) { return c->isPlayer(); });
}

}  // namespace

// --- BaseChangeEquipPanel ---

void BaseChangeEquipPanel::Widgets(ui::WidgetBinder& b) {
    b(m_scroll, "right/scrollView");
    b(m_selectName, "right/name_txt");
}

// The data source is handed the m_items pointer itself, so later lists must be written into that
// same vector; pointing m_items at a new vector would leave the source on the old one. The
// callbacks capture this, so the source must not outlive the panel; m_dataSource owns it.
void BaseChangeEquipPanel::InitComponent() {
    m_detailBtn = MarkOn(ChildOf(gameObject, "right/info"));
    SetLabel(m_selectName, "");
    m_items->clear();
    m_dataSource = std::make_unique<ui::DataSource<PItemPtr>>(
        m_items, m_scroll, [this](const Cell& cell, const PItemPtr& item) { RefreshItem(cell, item); },
        [this](const Cell& cell, const PItemPtr& item) { OnItemClick(cell, item); });
}

void BaseChangeEquipPanel::AddEvent() {
    if (m_detailBtn && m_detailBtn->button) m_detailBtn->button->onClick.AddListener([this] { OnDetailClick(); }, this);
}

// Holds just the part both panels share: it stores the cell and item, clears the cell's new badge
// and shows the name. It doesn't redraw the other cells, so it can also be called while a cell is
// being drawn.
void BaseChangeEquipPanel::OnItemClick(const Cell& cell, const PItemPtr& item) {
    m_selectTrans = cell;
    m_selectData = item;
    SetShown(ChildOf(cell, "new"), false);
    const auto info = InfoOf(item);
    SetLabel(m_selectName, info ? info->itemName : "");
}

// Weapons, guns and cloth have a window of their own, and the item is handed to m_detailItem
// before that window is asked to open. Other kinds get the global tip, which is given only the
// item's type id and so knows nothing of this particular piece.
void BaseChangeEquipPanel::OnDetailClick() {
    if (!m_selectData) return;
    const auto kind = Module_Equip::GetEquipTypeByItem(m_selectData);
    if (kind == EquipType::Weapon || kind == EquipType::Gun || kind == EquipType::Cloth) {
        if (const auto ware = Module_Cangku::instance()) ware->m_detailItem(m_selectData);
        ui::Window::ShowAsync("window_equipinfo");
        return;
    }
    if (const auto global = global::Module_Global::instance())
        global->UpdateGlobalTip(m_selectData->itemTypeId, false, true);
}

void BaseChangeEquipPanel::ShowItems(std::vector<PItemPtr> items) {
    *m_items = std::move(items);
    RedrawCells();
}

// Does nothing until InitComponent has made the data source.
void BaseChangeEquipPanel::RedrawCells() {
    if (m_dataSource) m_dataSource->UpdateItems();
}

// --- ChangeIntentyEquipPanel ---

ChangeIntentyEquipPanel::ChangeIntentyEquipPanel() {
    // Holds texts 17 to 19 for the equipment types with values 1 to 3. RefreshPanel subtracts 1 to
    // find the entry, so type 2 uses index 1, text 18; a type outside that range gets an empty
    // title.
    for (int32_t i = 0; i < 3; ++i) m_titles[static_cast<size_t>(i)] = EquipText(17 + i);
}

void ChangeIntentyEquipPanel::Widgets(ui::WidgetBinder& b) {
    BaseChangeEquipPanel::Widgets(b);
    b(m_nameText, "left/top/name");
    b(m_elementText, "left/top/name/element");
    b(m_noneSuitObj, "left/top/suit/nothing");
    b(m_attriPrefab, "left/bottom/attribute");
    b(m_attriParent, "left/bottom");
    b(m_equipBtn, "right/equip");
    b(m_titleText, "right/title_txt");
}

void ChangeIntentyEquipPanel::InitComponent() {
    BaseChangeEquipPanel::InitComponent();
    m_icons.clear();
    for (const auto& name : m_iconNames)
        m_icons.push_back(ComponentAt<engine::Image>(gameObject, "left/top/icon/" + name));
    m_haveSuitProperty = std::make_unique<forging::SuitProperty>(ChildOf(gameObject, "left/top/suit/have"));
    // This row is only the template that RefreshAttributes clones, so it stays hidden itself.
    SetShown(m_attriPrefab, false);
}

void ChangeIntentyEquipPanel::AddEvent() {
    BaseChangeEquipPanel::AddEvent();
    if (m_equipBtn) m_equipBtn->onClick.AddListener([this] { OnEquipClick(); }, this);
}

// Puts the worn item ahead of the bag items, so it takes the first cell. With an empty slot the
// list holds bag items alone.
std::vector<PItemPtr> ChangeIntentyEquipPanel::GetAllItems() {
    std::vector<PItemPtr> list;
    const auto equip = Module_Equip::instance();
    if (!equip) return list;
    if (auto worn = equip->GetDressedProp(m_equipType)) list.push_back(std::move(worn));
    for (auto& item : equip->GetBagDress(m_equipType)) list.push_back(std::move(item));
    return list;
}

// The old selection is dropped and m_currentItem set before ShowItems, because RefreshItem selects
// the worn item's cell only while nothing is selected, and recognises it by m_currentItem. With
// stale values the cells would be marked for the previous type.
void ChangeIntentyEquipPanel::RefreshPanel(EquipType type) {
    m_selectTrans = nullptr;
    m_selectData = nullptr;
    m_equipType = type;
    const auto equip = Module_Equip::instance();
    m_currentItem = equip ? equip->GetDressedProp(type) : nullptr;
    if (m_detailBtn) m_detailBtn->SetMarkVisible(false);
    const int32_t slot = static_cast<int32_t>(type) - 1;
    SetLabel(m_titleText, slot >= 0 && slot < 3 ? m_titles[static_cast<size_t>(slot)] : "");
    ShowItems(GetAllItems());
    RefreshLeft(m_currentItem);
    // Comes after ShowItems because RefreshItem asks the same module, through NewsProp, whether to
    // show a cell's new badge.
    if (const auto ware = Module_Cangku::instance()) ware->RemveNewItem(type);
}

void ChangeIntentyEquipPanel::RefreshItem(const Cell& cell, const PItemPtr& item) {
    const auto info = InfoOf(item);
    if (!cell || !info) return;
    const auto go = cell->gameObject();
    const int32_t level = RecordMethods::GetIntentyLevel(item);
    util::ItemCellFunctions::SetItemInfo(go, info.get(), level, 0, true, info->quality);
    const bool worn = SameItem(item, m_currentItem) && m_currentItem;
    const auto equip = Module_Equip::instance();
    const auto step = equip ? equip->GetCurrentPreType(m_equipType, level, RecordMethods::HasEvolved(item))
                            : items::PreviewEquipType::None;
    const auto ware = Module_Cangku::instance();
    SetShown(ChildOf(go, "Image"), worn);
    SetShown(ChildOf(go, "levelmax"), step == items::PreviewEquipType::Enchant);
    SetShown(ChildOf(go, "checkbox"), m_selectData && SameItem(item, m_selectData));
    SetShown(ChildOf(go, "new"), !worn && ware && ware->NewsProp(item->itemId));
    SetShown(ChildOf(go, "lock"), item->isLock > 0);
    // Opening selection: with nothing picked yet, the worn item selects itself as its cell is
    // drawn. Once a selection exists, later redraws leave it alone. If nothing is worn, no cell is
    // selected until the player taps one.
    if (!m_selectData && worn) Select(cell, item);
}

// Selects the worn item from inside RefreshItem. Unlike OnItemClick it must not call RedrawCells,
// which would start another redraw in the middle of the current one.
void ChangeIntentyEquipPanel::Select(const Cell& cell, const PItemPtr& item) {
    BaseChangeEquipPanel::OnItemClick(cell, item);
    RefreshAttributes();
    // RefreshItem set this checkbox while m_selectData was still null, so it has to be switched on
    // here.
    SetShown(ChildOf(cell, "checkbox"), true);
    // The selected item is already the worn one, so there is nothing to equip.
    if (m_equipBtn) m_equipBtn->SetInteractable(false);
    if (m_detailBtn) m_detailBtn->SetMarkVisible(Module_Equip::HasAnyEquipOperation(item));
}

// A second tap on the selected item is ignored. For another item the selection is stored first, as
// RedrawCells reads it to move the checkbox and RefreshLeft reads it, through RefreshAttributes,
// to compare against the worn item.
void ChangeIntentyEquipPanel::OnItemClick(const Cell& cell, const PItemPtr& item) {
    if (!item || (m_selectData && SameItem(item, m_selectData))) return;
    BaseChangeEquipPanel::OnItemClick(cell, item);
    if (m_equipBtn) m_equipBtn->SetInteractable(!(m_currentItem && SameItem(item, m_currentItem)));
    RedrawCells();
    RefreshLeft(item);
    if (m_detailBtn) m_detailBtn->SetMarkVisible(Module_Equip::HasAnyEquipOperation(item));
}

// Draws the icon, name, element and suit of the item passed in, but the attribute rows at the end
// compare m_selectData with m_currentItem, whatever that argument was. An item without config info
// leaves the left side as it stands.
void ChangeIntentyEquipPanel::RefreshLeft(const PItemPtr& item) {
    const auto info = InfoOf(item);
    if (!info) return;
    util::ItemCellFunctions::SetEquipTypeIcon(m_icons, info->itemType, info->subType);
    SetLabel(m_nameText, info->itemName);
    const auto attribute = boot::ConfigManager::Get<action::WeaponAttribute>(info->ID);
    const int32_t element = attribute ? attribute->elementType : 0;
    // Elements 1 to 5 map to texts 33 to 37, so element 3 reads text 35. An item without a weapon
    // attribute counts as 0 and gets an empty label.
    SetLabel(m_elementText, element >= 1 && element <= 5 ? EquipText(32 + element) : "");
    // A suit id below 1 means the item belongs to no suit: the placeholder shows and the suit
    // block is hidden. Exactly one of the two is visible, provided both exist.
    const int32_t suit = RecordMethods::GetSuitId(item);
    SetShown(m_noneSuitObj, suit < 1);
    if (m_haveSuitProperty) {
        SetShown(m_haveSuitProperty->Root, suit > 0);
        if (suit > 0) {
            const auto equip = Module_Equip::instance();
            m_haveSuitProperty->Init(suit, equip ? equip->GetSuitNumber(suit) : 0, equip && equip->IsDressOn(item),
                                     false);
        }
    }
    RefreshAttributes();
}

// Rows are kept and reused rather than destroyed. They are all hidden first, so rows left from an
// item with more attributes can't linger, and with no selection none are shown.
void ChangeIntentyEquipPanel::RefreshAttributes() {
    for (const auto& row : m_attributes)
        if (row) SetShown(row->gameObject, false);
    if (!m_selectData) return;
    const auto details = player::AttributePreviewDetail::GetAllChangeAttributes(m_currentItem, m_selectData);
    // Clones just the rows that are lacking: with 2 rows and 4 details it adds 2, while with 5
    // rows and 3 details it adds none and the last 2 stay hidden. Without the prefab or parent the
    // loop ends at once, and the later loop is bounded by the rows there are.
    while (m_attributes.size() < details.size() && m_attriPrefab && m_attriParent) {
        const auto go = engine::GameObject::Instantiate(m_attriPrefab, m_attriParent);
        SetShown(go, false);
        m_attributes.push_back(ui::CustomSecondPanel::Create<forging::AttributeItem>(go->transform()));
    }
    // When the selected item is the worn one, both sides would be equal, so the right-hand side is
    // turned off.
    const bool compare = !SameItem(m_selectData, m_currentItem);
    for (size_t i = 0; i < details.size() && i < m_attributes.size(); ++i) {
        const auto& row = m_attributes[i];
        SetShown(row->gameObject, true);
        row->RefreshDetail(&details[i], true);
        row->SetRightEnable(compare, true);
    }
}

std::vector<std::shared_ptr<forging::AttributeItem>> ChangeIntentyEquipPanel::ShownRows() const {
    std::vector<std::shared_ptr<forging::AttributeItem>> rows;
    for (const auto& row : m_attributes)
        if (row && ui::IsShown(row->gameObject)) rows.push_back(row);
    return rows;
}

// Sends a request only if the selection differs from the worn item, but goes back to the detail
// panel for the same type in either case.
void ChangeIntentyEquipPanel::OnEquipClick() {
    if (m_selectData && !(m_currentItem && SameItem(m_selectData, m_currentItem)))
        if (const auto equip = Module_Equip::instance()) equip->SendChangeClothes({m_selectData->itemId});
    Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::IntentyDetaiPanel, m_equipType);
}

void ChangeIntentyEquipPanel::OnReturnClick() {
    Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::IntentyDetaiPanel, m_equipType);
}

void ChangeIntentyEquipPanel::_OnBecameVisible() {
    HidePlayerOnly();
    if (m_currentItem) RefreshLeft(m_currentItem);
}

// --- ChangeNonIntentyEquipPanel ---

ChangeNonIntentyEquipPanel::ChangeNonIntentyEquipPanel(const std::shared_ptr<combat::Creature>& player,
                                                       const std::shared_ptr<engine::Camera>& camera)
    : m_player(player), m_uiCamera(camera) {
    // Index 0 is the guise title and index 1 the accessory title; SetPanelVisible and SwitchKind
    // rely on this order.
    m_titleNames = {EquipText(24), EquipText(23)};
}

void ChangeNonIntentyEquipPanel::Widgets(ui::WidgetBinder& b) {
    BaseChangeEquipPanel::Widgets(b);
    b(m_saveBtn, "right/equip");
    b(m_jewelryToggle, "checkBox/jewelry");
    b(m_guiseToggle, "checkBox/suit");
    b(m_title, "right/title_txt");
    b(m_changeBig, "left/_jiahao");
    b(m_changeSmall, "left/_jianhao");
    b(m_changeSlider, "left/slider");
    b(m_resetBtn, "left/chongzhi");
}

void ChangeNonIntentyEquipPanel::InitComponent() {
    BaseChangeEquipPanel::InitComponent();
    m_jewelryBtn = MarkOn(ChildOf(gameObject, "checkBox/jewelry"));
    m_guiseBtn = MarkOn(ChildOf(gameObject, "checkBox/suit"));
    const auto player = player::Module_Player::instance();
    m_showCreatureInfo = player ? boot::ConfigManager::Get<ui::ShowCreatureInfo>(player->proto()) : nullptr;
    InitCurrentEquip();
}

void ChangeNonIntentyEquipPanel::AddEvent() {
    BaseChangeEquipPanel::AddEvent();
    if (m_saveBtn) {
        // Clears whatever was bound to the button before, so one press saves once even if AddEvent
        // runs again.
        m_saveBtn->onClick.RemoveAllListeners();
        m_saveBtn->onClick.AddListener([this] { OnSaveBtnClick(); }, this);
    }
    // A tap on the tab that is on keeps it on.
    for (const auto& [toggle, kind] :
         {std::pair{m_guiseToggle, FashionSubType::ClothGuise}, std::pair{m_jewelryToggle, FashionSubType::Accessory}})
        if (toggle)
            toggle->onValueChanged.AddListener(
                [this, kind = kind, tab = std::weak_ptr<engine::Toggle>(toggle)](bool on) {
                    // The listener is stored inside the toggle, so it holds the toggle weakly; a
                    // shared pointer would make the toggle keep itself alive. Switching back on
                    // without notifying keeps this handler from being called again.
                    if (on) return SwitchKind(kind);
                    if (const auto t = tab.lock(); t && kind == m_currentToggleType) t->SetIsOnWithoutNotify(true);
                },
                this);
    if (m_changeBig) m_changeBig->onClick.AddListener([this] { ChangeCameraLevel(1); }, this);
    if (m_changeSmall) m_changeSmall->onClick.AddListener([this] { ChangeCameraLevel(-1); }, this);
    if (m_resetBtn) m_resetBtn->onClick.AddListener([this] { OnResetClick(); }, this);
}

// Makes the worn items the starting point: each preview equals its worn piece, so nothing counts
// as changed. The cell references are cleared for RefreshItem to find again. curDress becomes a
// copy of the worn clothes, which GetPreviewDress can edit without touching the module's list.
void ChangeNonIntentyEquipPanel::InitCurrentEquip() {
    const auto equip = Module_Equip::instance();
    m_currentGuise = equip ? equip->GetDressedProp(PropType::FashionCloth, 11) : nullptr;
    m_currentAccessory = equip ? equip->GetDressedProp(PropType::FashionCloth, 6) : nullptr;
    m_previewGuise = m_currentGuise;
    m_previewAccessory = m_currentAccessory;
    m_previewGuiseTrans = nullptr;
    m_previewAccessoryTrans = nullptr;
    m_selectTrans = nullptr;
    m_selectData = nullptr;
    curDress = equip ? equip->currentDressClothes() : items::ItemList{};
}

// Each showing starts afresh from the worn items on the guise tab, so an unsaved preview from last
// time is dropped. The toggles are set without notifying because the tab is set up by hand here.
// m_currentToggleType must be set before RefreshList, which filters the items by it.
void ChangeNonIntentyEquipPanel::SetPanelVisible(bool visible) {
    BaseChangeEquipPanel::SetPanelVisible(visible);
    if (!visible) return;
    InitCurrentEquip();
    SetLabel(m_selectName, "");
    if (m_detailBtn) {
        m_detailBtn->SetMarkVisible(false);
        if (m_detailBtn->button) m_detailBtn->button->SetInteractable(false);
    }
    m_currentToggleType = FashionSubType::ClothGuise;
    if (m_guiseToggle) m_guiseToggle->SetIsOnWithoutNotify(true);
    if (m_jewelryToggle) m_jewelryToggle->SetIsOnWithoutNotify(false);
    SetLabel(m_title, m_titleNames[0]);
    RefreshToggleMarks();
    RefreshList();
    if (m_saveBtn) m_saveBtn->SetInteractable(PreviewChanged());
    // The configured level is clamped to 0 through kLevels - 1, so a value outside the table still
    // selects an existing step.
    m_cameraLevel = std::clamp(boot::GeneralConfigInfo::defaultConfig()->defaultLevel, 0, kLevels - 1);
    ApplyCameraLevel();
}

std::vector<PItemPtr> ChangeNonIntentyEquipPanel::GetAllItems() {
    std::vector<PItemPtr> list;
    const auto equip = Module_Equip::instance();
    if (!equip) return list;
    const int32_t sub = static_cast<int32_t>(m_currentToggleType);
    if (auto worn = equip->GetDressedProp(PropType::FashionCloth, sub)) list.push_back(std::move(worn));
    for (auto& item : equip->GetBagDress(PropType::FashionCloth, sub)) list.push_back(std::move(item));
    return list;
}

void ChangeNonIntentyEquipPanel::RefreshList() {
    ShowItems(GetAllItems());
    if (const auto ware = Module_Cangku::instance()) ware->RemveNewItem(m_currentToggleType);
}

// Each tab keeps its own preview, and this makes the current tab's preview the selection. The cell
// may still be null if that preview has not been drawn yet; RefreshItem takes that as a sign to
// look for one.
void ChangeNonIntentyEquipPanel::SelectPreviewOfKind() {
    const bool guise = m_currentToggleType == FashionSubType::ClothGuise;
    m_selectData = guise ? m_previewGuise : m_previewAccessory;
    m_selectTrans = guise ? m_previewGuiseTrans : m_previewAccessoryTrans;
    const auto info = InfoOf(m_selectData);
    SetLabel(m_selectName, info ? info->itemName : "");
}

void ChangeNonIntentyEquipPanel::RefreshItem(const Cell& cell, const PItemPtr& item) {
    const auto info = InfoOf(item);
    if (!cell || !info) return;
    // Remembers the cell of each preview the first time it is drawn, so that the selection just
    // below can use it. A later tap overwrites it in OnItemClick.
    if (m_previewGuise && SameItem(item, m_previewGuise) && !m_previewGuiseTrans) m_previewGuiseTrans = cell;
    if (m_previewAccessory && SameItem(item, m_previewAccessory) && !m_previewAccessoryTrans)
        m_previewAccessoryTrans = cell;
    // The tab's preview is selected if its cell is known. Otherwise the cell being drawn is taken,
    // so with nothing worn the first one drawn gets selected. That goes through the base method on
    // purpose: this panel's own OnItemClick would also put the item on as a preview.
    if (!m_selectTrans) {
        SelectPreviewOfKind();
        if (!m_selectTrans) BaseChangeEquipPanel::OnItemClick(cell, item);
    }
    if (m_detailBtn && m_detailBtn->button) m_detailBtn->button->SetInteractable(m_selectTrans != nullptr);
    const auto go = cell->gameObject();
    util::ItemCellFunctions::SetItemInfo(go, info.get(), 0, 0, true, info->quality);
    const auto ware = Module_Cangku::instance();
    // The checkbox follows the selected cell, while the equiped mark follows the previews. Tapping
    // a previewed item a second time therefore keeps its checkbox but removes its mark.
    SetShown(ChildOf(go, "checkbox"), cell == m_selectTrans);
    SetShown(ChildOf(go, "equiped"), (m_previewGuise && SameItem(item, m_previewGuise)) ||
                                         (m_previewAccessory && SameItem(item, m_previewAccessory)));
    SetShown(ChildOf(go, "levelmax"), false);
    SetShown(ChildOf(go, "new"), ware && ware->NewsProp(item->itemId));
    SetShown(ChildOf(go, "lock"), item->isLock > 0);
}

// A tap toggles the preview. Say A is worn: tapping B previews B, tapping B again previews
// nothing, and tapping A then returns to the start. Saving is enabled after the first two taps, as
// both differ from A, and disabled after the third.
void ChangeNonIntentyEquipPanel::OnItemClick(const Cell& cell, const PItemPtr& item) {
    const auto info = InfoOf(item);
    if (!info) return;
    BaseChangeEquipPanel::OnItemClick(cell, item);
    // The creature is held weakly and may have been replaced since the panel was built, so it is
    // looked up again before dressing.
    if (!core::IsLive(m_player.lock())) m_player = FindPlayer();
    const bool accessory = info->subType == static_cast<int32_t>(FashionSubType::Accessory);
    const bool guise = info->subType == static_cast<int32_t>(FashionSubType::ClothGuise);
    if (accessory || guise) {
        // A reference, so the assignment below changes the member itself, which GetPreviewDress
        // and PreviewChanged then read.
        PItemPtr& preview = accessory ? m_previewAccessory : m_previewGuise;
        preview = preview && SameItem(item, preview) ? nullptr : item;
        (accessory ? m_previewAccessoryTrans : m_previewGuiseTrans) = cell;
        DressPlayer(GetPreviewDress());
        // After a toggle off the preview is null, so the name set by the base method is blanked
        // again.
        const auto shown = InfoOf(preview);
        SetLabel(m_selectName, shown ? shown->itemName : "");
    }
    RedrawCells();
    if (m_saveBtn) m_saveBtn->SetInteractable(PreviewChanged());
}

// Edits curDress in place and returns it. For each of the two fashion kinds, the piece found is
// replaced by the preview, removed if the preview is null, or added if none was there; all other
// clothes stay. Since it starts from the last result, running it twice with the same previews
// changes nothing more.
const items::ItemList& ChangeNonIntentyEquipPanel::GetPreviewDress() {
    const auto apply = [this](int32_t sub, const PItemPtr& preview) {
        const auto at = std::find_if(curDress.begin(), curDress.end(), [sub](const PItemPtr& worn) {
            const auto info = InfoOf(worn);
            return info && info->itemType == PropType::FashionCloth && info->subType == sub;
        });
        if (at == curDress.end()) {
            if (preview) curDress.push_back(preview);
        } else if (preview) {
            *at = preview;
        } else {
            curDress.erase(at);
        }
    };
    apply(static_cast<int32_t>(FashionSubType::ClothGuise), m_previewGuise);
    apply(static_cast<int32_t>(FashionSubType::Accessory), m_previewAccessory);
    return curDress;
}

// Changes the model in the scene only; the requests to wear or take off items are sent from
// OnSaveBtnClick.
void ChangeNonIntentyEquipPanel::DressPlayer(const items::ItemList& dress) {
    if (const auto player = m_player.lock(); core::IsLive(player))
        view::CharacterEquip::ChangeCloth(*player, dress, false);
}

// Compares against the pieces worn when InitCurrentEquip last ran, so going back to the original
// item counts as no change.
bool ChangeNonIntentyEquipPanel::PreviewChanged() const {
    return !SameItem(m_previewGuise, m_currentGuise) || !SameItem(m_previewAccessory, m_currentAccessory);
}

// The return for an unchanged kind avoids a needless rebuild. The selection is moved to the new
// tab's preview before RefreshList, because the cells are drawn against it; the other tab's
// preview is kept and stays on the model.
void ChangeNonIntentyEquipPanel::SwitchKind(FashionSubType kind) {
    if (kind == m_currentToggleType) return;
    m_currentToggleType = kind;
    const bool guise = kind == FashionSubType::ClothGuise;
    if (m_guiseToggle) m_guiseToggle->SetIsOnWithoutNotify(guise);
    if (m_jewelryToggle) m_jewelryToggle->SetIsOnWithoutNotify(!guise);
    SetLabel(m_title, m_titleNames[guise ? 0 : 1]);
    SelectPreviewOfKind();
    RefreshList();
    RefreshToggleMarks();
    if (m_detailBtn && m_detailBtn->button) m_detailBtn->button->SetInteractable(m_selectTrans != nullptr);
}

void ChangeNonIntentyEquipPanel::RefreshToggleMarks() {
    const auto ware = Module_Cangku::instance();
    if (m_guiseBtn) m_guiseBtn->SetMarkVisible(ware && ware->TypeHint(EquipType::Guise));
    if (m_jewelryBtn) m_jewelryBtn->SetMarkVisible(ware && ware->TypeHint(EquipType::Accessory));
}

// At either end the clamp keeps the level where it is, and the camera is just sent to the same
// place again.
void ChangeNonIntentyEquipPanel::ChangeCameraLevel(int32_t delta) {
    m_cameraLevel = std::clamp(m_cameraLevel + delta, 0, kLevels - 1);
    ApplyCameraLevel();
}

void ChangeNonIntentyEquipPanel::ApplyCameraLevel() {
    // Old tweens are stopped first, or two of them would pull the camera to different places. The
    // new ones start from the camera's present position, so quick presses continue smoothly from
    // mid-move.
    if (m_cameraTweenRot) m_cameraTweenRot->Kill();
    if (m_cameraTweenPos) m_cameraTweenPos->Kill();
    if (!m_showCreatureInfo) return;
    const auto entry = m_showCreatureInfo->GetDataByIndex(m_cameraLevel);
    // The camera given to the constructor has priority; without one the level's main camera is
    // moved.
    const auto camera = m_uiCamera ? m_uiCamera : level::Level::currentMainCamera();
    const auto place = entry && entry->data && !entry->data->empty() ? entry->data->front() : nullptr;
    if (place && camera) {
        const auto node = camera->transform();
        const engine::Vector3 fromPos = node->localPosition(), toPos = place->pos;
        const engine::Quaternion fromRot = node->localRotation(), toRot = engine::Quaternion::Euler(place->rotation);
        // Held weakly because the camera can be destroyed while a tween is still running; the step
        // then does nothing.
        const std::weak_ptr<engine::Transform> weak = node;
        m_cameraTweenPos = engine::Tween::To(0.2f, [weak, fromPos, toPos](float p) {
            if (const auto t = weak.lock()) t->SetLocalPosition(engine::Vector3::Lerp(fromPos, toPos, p));
        });
        m_cameraTweenPos->SetEase(engine::Ease::Linear);
        m_cameraTweenRot = engine::Tween::To(0.2f, [weak, fromRot, toRot](float p) {
            if (const auto t = weak.lock()) t->SetLocalRotation(engine::Quaternion::Slerp(fromRot, toRot, p));
        });
        m_cameraTweenRot->SetEase(engine::Ease::Linear);
    }
    // Each level moves the slider by a quarter, so level 0 gives 0, level 2 gives 0.5 and level 4
    // would give 1.
    if (m_changeSlider) m_changeSlider->SetValue(static_cast<float>(m_cameraLevel) * 0.25f);
}

// InitCurrentEquip has to come first: it puts the previews and curDress back to the worn items,
// from which the cells are then redrawn and the model dressed.
void ChangeNonIntentyEquipPanel::OnResetClick() {
    InitCurrentEquip();
    RedrawCells();
    DressPlayer(GetPreviewDress());
    m_cameraLevel = std::clamp(boot::GeneralConfigInfo::defaultConfig()->defaultLevel, 0, kLevels - 1);
    ApplyCameraLevel();
}

// Sends only the kinds that differ. With a new accessory B and the guise removed, B's id goes into
// wear and the old guise's id into takeOff. A replaced piece gets no take-off request of its own.
// With no changes nothing is sent, and the main panel opens in any case.
void ChangeNonIntentyEquipPanel::OnSaveBtnClick() {
    if (PreviewChanged()) {
        std::vector<uint64_t> wear, takeOff;
        for (const auto& [preview, worn] :
             {std::pair{m_previewAccessory, m_currentAccessory}, std::pair{m_previewGuise, m_currentGuise}}) {
            if (SameItem(preview, worn)) continue;
            if (preview) wear.push_back(preview->itemId);
            else if (worn) takeOff.push_back(worn->itemId);
        }
        if (const auto equip = Module_Equip::instance()) {
            if (!wear.empty()) equip->SendChangeClothes(wear);
            if (!takeOff.empty()) equip->SendTakeOffClothes(takeOff);
        }
    }
    Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::MainPanel);
}

// Leaves at once if nothing was changed. Otherwise the alert decides: its first callback saves,
// the second discards.
void ChangeNonIntentyEquipPanel::OnReturnClick() {
    if (!PreviewChanged()) {
        Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::MainPanel);
        return;
    }
    // The alert may answer after the window closed: the panel is then gone and the answer does nothing.
    const std::weak_ptr<int> life = m_life;
    ui::Window_Alert::ShowAlert(
        boot::ConfigText::GetDefalutString(kAlertText, 3), true, true, true,
        [this, life] {
            if (life.lock()) OnSaveBtnClick();
        },
        [this, life] {
            if (!life.lock()) return;
            // The previews were put directly on the model, so discarding them means dressing it in
            // the module's current clothes again before leaving.
            if (const auto equip = Module_Equip::instance()) DressPlayer(equip->currentDressClothes());
            Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::MainPanel);
        });
}

}  // namespace equipment
