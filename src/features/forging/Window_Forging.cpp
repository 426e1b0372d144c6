/*
 * Lists the player's equipment by type, one tab per type, and opens the detail window for a tapped
 * cell. CheckBtn builds the tab list, in which position p stands for EquipType p + 1. The selected
 * type is kept in Module_Forging::ClickType, not in the window: a tab listener changes it and
 * calls ToggleShow, which reloads the items, sets the tabs and then the marks. The data source
 * calls SetDataInfo to fill a cell and SetDataClick for a tap. New-item marks come from
 * Module_Cangku and are cleared on a tap, a tab change and on return.
 */
#include "features/forging/Window_Forging.h"

#include "boot/config/ConfigText.h"
#include "features/forging/Module_Forging.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "ui/Shown.h"
#include "ui/window/WidgetBinding.h"
#include "ui/Parts.h"

namespace forging {

namespace {

using items::EquipType;
using ui::SetShown;

using ui::Child;
std::shared_ptr<engine::GameObject> CellOf(const std::shared_ptr<engine::RectTransform>& cell) {
    return cell ? cell->gameObject() : nullptr;
}

// Tab positions start at 0 and types at 1, since type 0 stands for no selection: position 0 is
// type 1, position 2 is type 3.
EquipType Type(int32_t position) { return static_cast<EquipType>(position + 1); }

// The cell's item is worn: in the worn list by instance, or one of both worn weapons.
bool WornOrWeapon(const Window_Forging::PItemPtr& item) {
    const auto equip = items::Module_Equip::instance();
    if (!equip) return false;
    // The comparison uses itemId, the single instance, so a second item of the same itemTypeId is
    // not taken for the worn one.
    for (const auto& worn : equip->currentDressClothes())
        if (worn && worn->itemId == item->itemId) return true;
    const auto& main = equip->weapon();
    const auto& off = equip->offWeapon();
    return main && off && (item->itemId == main->itemId || item->itemId == off->itemId);
}

}  // namespace

void Window_Forging::Widgets(ui::WidgetBinder& b) {
    b(m_view, "intitial_Panel/scrollView");
    b(m_checkGroup, "intitial_Panel/checkBox");
}

void Window_Forging::PoolReset() {
    // The data source is built on m_items, so it goes before the list is emptied.
    m_weaponData.reset();
    m_items->clear();
    m_lableList.clear();
    ui::Window::PoolReset();
}

void Window_Forging::OnOpen() {
    m_weaponData = std::make_unique<ui::DataSource<PItemPtr>>(m_items, m_view, &SetDataInfo, &SetDataClick);
    SetText();
    CheckBtn();
}

void Window_Forging::SetText() {
    using boot::ConfigText;
    // Indices 47 to 49 appear twice because each tab has two text nodes for the same label; change
    // both paths of a pair together.
    static constexpr std::pair<const char*, int32_t> kTexts[] = {
        {"intitial_panel/decoration1/biaoti/text1", 0}, {"intitial_panel/decoration1/biaoti/text2", 1},
        {"intitial_Panel/checkBox/weapon/Text", 47},    {"intitial_Panel/checkBox/weapon/xz/weapon_text", 47},
        {"intitial_Panel/checkBox/qiangxie/Text", 48},  {"intitial_Panel/checkBox/qiangxie/xz/qiangxie_text", 48},
        {"intitial_Panel/checkBox/armor/Text", 49},     {"intitial_Panel/checkBox/armor/xz/armor_text", 49},
    };
    for (const auto& [path, index] : kTexts)
        if (const auto go = Child(gameObject(), path))
            if (const auto text = go->GetComponent<engine::Text>())
                text->SetText(ConfigText::GetDefalutString(Module_Forging::kForgingText, index));
}

void Window_Forging::CheckBtn() {
    m_lableList.clear();
    if (!m_checkGroup) return;
    // The toggle stores the listener, so it captures the window and the toggle weakly: a strong
    // capture of the toggle would make it keep itself alive.
    const std::weak_ptr<Window_Forging> weak = std::static_pointer_cast<Window_Forging>(shared_from_this());
    const auto ware = items::Module_Cangku::instance();
    for (const auto& child : m_checkGroup->children()) {
        const auto toggle = child ? child->GetComponent<engine::Toggle>() : nullptr;
        if (!toggle) continue;
        // Taken before the push_back, so the first toggle gets position 0 and type 1. Children
        // without a toggle use up no position.
        const EquipType type = Type(TabCount());
        m_lableList.push_back(toggle);
        SetShown(Child(child, "mark"), ware && ware->TypeHint(type));
        toggle->onValueChanged.RemoveListeners(this);
        toggle->onValueChanged.AddListener(
            [weak, type, tab = std::weak_ptr<engine::Toggle>(toggle)](bool on) {
                const auto w = weak.lock();
                const auto forging = Module_Forging::instance();
                if (!w || !forging) return;
                // A tap on the tab that is on keeps it on, with its items shown.
                if (!on && type == forging->ClickType()) {
                    // Without notify, or this listener would be called again for its own
                    // correction.
                    if (const auto t = tab.lock()) t->SetIsOnWithoutNotify(true);
                    return;
                }
                // What passes is a tab turning on that is not the selected one. With type 1
                // selected, a tap on tab 2 goes on, while an off event from tab 1 after the change
                // ends here.
                if (!on || type == forging->ClickType()) return;
                // Passes the type being left, so it has to run before ClickType(type) replaces it.
                if (const auto ware = items::Module_Cangku::instance()) ware->RemveNewItem(forging->ClickType());
                forging->ClickType(type);
                w->ToggleShow();
            },
            this, "ToggleShow");
    }
}

void Window_Forging::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    const auto forging = Module_Forging::instance();
    const int32_t type = forging ? static_cast<int32_t>(forging->ClickType()) : 0;
    // With no type selected, or one that has no tab, the list is left as it is.
    if (type == 0 || type > TabCount()) return;
    // The scroll position goes back to the start on showing; a tab change calls ToggleShow
    // directly and leaves it alone.
    if (m_view) m_view->progress(0);
    ToggleShow();
}

void Window_Forging::ToggleShow() {
    const auto forging = Module_Forging::instance();
    const int32_t type = forging ? static_cast<int32_t>(forging->ClickType()) : 0;
    if (type <= 0 || type > TabCount()) return;
    *m_items = Module_Forging::GetAllItems(forging->ClickType());
    // The new items were assigned into the list the source was built on, so the source needs just
    // this call to redraw.
    if (m_weaponData) m_weaponData->UpdateItems();
    // One tab on, as a toggle group keeps it.
    for (int32_t p = 0; p < TabCount(); ++p)
        if (const auto& tab = m_lableList[static_cast<std::size_t>(p)]) tab->SetIsOnWithoutNotify(p == type - 1);
    // Comes last because the marks depend on which tab is on.
    ToggleHint();
}

void Window_Forging::ToggleHint() {
    const auto ware = items::Module_Cangku::instance();
    for (int32_t p = 0; p < TabCount(); ++p) {
        const auto& tab = m_lableList[static_cast<std::size_t>(p)];
        if (!tab) continue;
        // The open tab shows no mark, as its items are already in view.
        SetShown(Child(tab->gameObject(), "mark"), !tab->isOn() && ware && ware->TypeHint(Type(p)));
    }
}

void Window_Forging::SetDataInfo(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& item) {
    const auto cell = CellOf(node);
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (!cell) return;
    // An empty worn slot is a blank cell: a reused cell would otherwise still show the other tab's item.
    cell->SetActive(info != nullptr);
    if (!info) return;
    const auto* attr = item->growAttr ? item->growAttr->equipAttr.get() : nullptr;
    // An item without growth or equip data is drawn at strengthen level 0.
    util::ItemCellFunctions::SetItemInfo(cell, info.get(), attr ? attr->strength : 0, 0, true, info->quality);
    // The item cannot be null here, which WornOrWeapon relies on: a null item has no info and
    // returned above.
    const bool worn = WornOrWeapon(item);
    // Cells are reused, so this and the marks below are set in both directions; setting them just
    // when true would leave the previous item's marks.
    SetShown(Child(cell, "equiped"), worn);
    if (const auto label = Child(cell, "equiped/Text"))
        if (const auto text = label->GetComponent<engine::Text>())
            text->SetText(boot::ConfigText::GetDefalutString(Module_Forging::kForgingText, 30));
    const auto ware = items::Module_Cangku::instance();
    SetShown(Child(cell, "new"), ware && ware->NewsProp(item->itemId));
    SetShown(Child(cell, "lock"), item->isLock == 1);
    const auto equip = items::Module_Equip::instance();
    const auto step = equip ? equip->GetPeiviewEuipeTypeByItem(item) : items::PreviewEquipType::None;
    SetShown(Child(cell, "levelmax"),
             step == items::PreviewEquipType::Enchant || step == items::PreviewEquipType::None);
}

void Window_Forging::SetDataClick(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& item) {
    if (!item) return;
    const auto ware = items::Module_Cangku::instance();
    if (ware) ware->RemveNewItem(item->itemId);
    // The list is not rebuilt on a tap, so the mark of this cell is hidden by hand.
    SetShown(Child(CellOf(node), "new"), false);
    // Must be set before the window opens, as window_equipinfo is given no arguments and takes its
    // item from here.
    if (ware) ware->m_detailItem(item);
    ui::Window::ShowAsync("window_equipinfo");
}

void Window_Forging::OnReturn() {
    ui::Window::OnReturn();
    // Every tab off, even where a toggle group would keep one on: the group does not act on inactive toggles.
    for (const auto& tab : m_lableList) {
        if (!tab) continue;
        const auto go = tab->gameObject();
        if (go) go->SetActive(false);
        // With a notification, the listener of the selected type would see its tab go off and turn
        // it on again.
        tab->SetIsOnWithoutNotify(false);
        if (go) go->SetActive(true);
    }
    const auto forging = Module_Forging::instance();
    const auto ware = items::Module_Cangku::instance();
    // Leaving the window counts as leaving the open tab, so its new marks are cleared as on a tab
    // change. ClickType itself stays, and the next showing opens on the same type unless it is
    // changed meanwhile.
    if (forging && ware) ware->RemveNewItem(forging->ClickType());
}

}  // namespace forging
