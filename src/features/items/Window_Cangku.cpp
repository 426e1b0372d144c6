/*
 * Draws the warehouse from state kept in Module_Cangku: chickType selects the tab and sortType the
 * direction. RefreshInfo turns both into the contents of m_list, which the data source built in
 * OnOpen displays. Toggles, the sort button and module events change the state or a record and
 * then redraw the whole grid or one cell. While chickType is None no tab is refreshed, which is
 * how the decompose panel takes over the window. Runes and that panel are reached through the
 * static hooks.
 */
#include "features/items/Window_Cangku.h"

#include <algorithm>
#include <any>
#include <string>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemConfigs.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/items/Window_ItemTip.h"
#include "net/messages/Group04_Role.h"
#include "util/TextLookup.h"
#include "util/UiText.h"
#include "ui/Parts.h"
#include "ui/Shown.h"

namespace items {

core::Hook<void(const std::shared_ptr<engine::GameObject>& root)> Window_Cangku::Services::decomposeOpen{
    "Window_Cangku::Services::decomposeOpen"};
core::Hook<void()> Window_Cangku::Services::decomposeRevertOrder{"Window_Cangku::Services::decomposeRevertOrder"};
core::Hook<void()> Window_Cangku::Services::decomposeClearControl{"Window_Cangku::Services::decomposeClearControl"};
core::Hook<void()> Window_Cangku::Services::decomposeClose{"Window_Cangku::Services::decomposeClose"};
core::Hook<bool(uint64_t itemId)> Window_Cangku::Services::runeEquipped{"Window_Cangku::Services::runeEquipped"};
core::Hook<bool(int32_t level, int32_t star)> Window_Cangku::Services::runeMaxed{"Window_Cangku::Services::runeMaxed"};
core::Hook<void(const PItemPtr& rune, bool equipped)> Window_Cangku::Services::showRuneTip{
    "Window_Cangku::Services::showRuneTip"};

namespace {

using util::UiTextFunctions;

using ui::Child;
using ui::SetShown;

// Compares instance ids, so two items of the same type stay distinct. Null entries in the list are
// skipped, but the item itself must not be null.
bool Holds(const ItemList& list, const PItemPtr& item) {
    return std::any_of(list.begin(), list.end(), [&](const PItemPtr& r) { return r && r->itemId == item->itemId; });
}

// The instance id an event carries, as a number or as its text.
uint64_t IdOf(const std::any& a) {
    // any_cast matches the exact stored type and yields null otherwise, so the accepted types are
    // tried in turn. A payload of another type ends as 0.
    if (const auto* v = std::any_cast<uint64_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&a)) return static_cast<uint64_t>(*v);
    if (const auto* v = std::any_cast<std::string>(&a)) {
        try {
            // The text "42" gives 42. Text that does not start with a number, or a number too
            // large, makes stoull throw and gives 0.
            return std::stoull(*v);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// Row k names the two labels of tab k. OnOpen writes string 16 + k into both, so the rows must
// stay in the order of those strings.
constexpr const char* kTabTexts[][2] = {
    {"checkBox/items/Text", "checkBox/items/xz/items_text"},
    {"checkBox/equipment/Text", "checkBox/equipment/xz/equipment_text"},
    {"checkBox/rune/Text", "checkBox/rune/xz/rune_text"},
    {"checkBox/material/Text", "checkBox/material/xz/material_text"},
    {"checkBox/splinter/Text", "checkBox/splinter/xz/splinter_text"},
};

}  // namespace

// Each module listed here has its own _ME overload below, so a new handler needs both.
std::vector<ui::ModuleHandlerInfo> Window_Cangku::ModuleHandlers() {
    return {UI_ME(Window_Cangku, Module_Equip), UI_ME(Window_Cangku, Module_Cangku),
            UI_ME(Window_Cangku, pet::Module_Pet), UI_ME(Window_Cangku, player::Module_Player)};
}

void Window_Cangku::Widgets(ui::WidgetBinder& b) {
    // A toggle's index is its WareType value less one. The tab code below converts between the two
    // by that rule, so the order of the toggles is significant.
    b.List(m_toggles, {"checkBox"}, true);
    b(m_sortBtn, "order");
    b(m_decomBtn, "disintegration");
    b(nothing, "nothing");
    b(m_view, "normal/props");
}

void Window_Cangku::OnOpen() {
    m_disassembly = Child(gameObject(), "disassembly");
    if (m_decomBtn) {
        // Old listeners go first, so opening the window again does not make one tap run the
        // handler twice.
        m_decomBtn->onClick.RemoveAllListeners();
        m_decomBtn->onClick.AddListener([this] { OnDecompose(); }, this, "OnDecompose");
    }
    if (m_sortBtn) {
        m_sortBtn->onClick.RemoveAllListeners();
        m_sortBtn->onClick.AddListener([this] { OnSort(); }, this, "OnSort");
    }
    // The data source is given m_list itself. RefreshInfo therefore overwrites the contents of
    // that list and does not swap the pointer.
    m_dataInfo = std::make_unique<ui::DataSource<PItemPtr>>(
        m_list, m_view, [this](const auto& rt, const PItemPtr& info) { SetItemInfo(rt, info); },
        [this](const auto& rt, const PItemPtr& info) { SetItemClick(rt, info); });
    // The tabs are one choice: the toggles join the group on "checkBox".
    auto boxes = Child(gameObject(), "checkBox");
    auto group = boxes ? boxes->GetComponent<engine::ToggleGroup>() : nullptr;
    for (const auto& t : m_toggles) {
        if (!t) continue;
        if (group) t->SetGroup(group);
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener([this](bool on) { OnValueChange(on); }, this, "OnValueChange");
    }
    const auto root = gameObject();
    UiTextFunctions::SetText(Child(root, "bg/title"), kWarehouseText, 9);
    // For k = 2, both rune labels get string 18.
    for (int32_t k = 0; k < 5; ++k)
        for (int32_t i = 0; i < 2; ++i) UiTextFunctions::SetText(Child(root, kTabTexts[k][i]), kWarehouseText, 16 + k);
    UiTextFunctions::SetText(Child(root, "checkBox/order/Text"), kWarehouseText, 21);
    UiTextFunctions::SetText(Child(root, "disintegration/Text"), kWarehouseText, 22);
    UiTextFunctions::SetText(Child(root, "nothing/Text"), kWarehouseText, 12);
}

void Window_Cangku::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    auto ware = Module_Cangku::instance();
    if (!ware) return;
    // A sub-page request of the home router opens the decompose panel.
    if (auto router = global::Module_Announcement::instance(); router && router->subType != -1) {
        // With None as the tab, the RefreshInfo and SetToggleIsOn calls further down return early,
        // so no tab is drawn behind the panel.
        ware->chickType = WareType::None;
        Services::decomposeOpen(m_disassembly);
        // Marks the request as used, otherwise the panel would open again the next time the window
        // is shown.
        router->subType = -1;
    }
    ScrollToTop();
    RefreshInfo(true);
    // RefreshInfo has normally switched this toggle on without notifying, so this call ends in
    // OnValueChange, which finds the tab unchanged and only clears the decompose selection.
    SetToggleIsOn(ware->chickType);
}

// With five toggles the values 1 to 5 pass. RefreshInfo and SetToggleIsOn index m_toggles straight
// after this check, so it is also their bounds check.
bool Window_Cangku::ValidTab(WareType type) const {
    const auto k = static_cast<int32_t>(type) - 1;
    return type != WareType::None && k >= 0 && k < static_cast<int32_t>(m_toggles.size());
}

void Window_Cangku::ScrollToTop() {
    if (m_view) m_view->SetProgress(0.0f);
}

void Window_Cangku::RefreshInfo(bool check) {
    auto ware = Module_Cangku::instance();
    // When no tab is selected, the list and the grid keep what they had.
    if (!ware || !ValidTab(ware->chickType)) return;
    if (nothing) nothing->gameObject()->SetActive(ware->NothingShow(ware->chickType));
    *m_list = ware->WareLableInfo(ware->chickType, ware->sortType);
    if (m_dataInfo) m_dataInfo->UpdateItems();
    const auto& toggle = m_toggles[static_cast<std::size_t>(static_cast<int32_t>(ware->chickType) - 1)];
    // Sets the toggle without notifying, since a notification would run OnValueChange from inside
    // the refresh.
    if (toggle && !toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
    // A refresh after sorting passes false, because reordering does not change which tabs deserve
    // a dot.
    if (check) SetToggleHint();
}

// Switching tabs fires this for the toggle going off as well as the one coming on, and only the
// latter counts. The event does not say which toggle it was, so the loop looks for one that is on
// and differs from the current tab.
void Window_Cangku::OnValueChange(bool isTrue) {
    auto ware = Module_Cangku::instance();
    if (!isTrue || m_toggles.empty() || !ware) return;
    for (std::size_t k = 0; k < m_toggles.size(); ++k) {
        Services::decomposeClearControl();
        const auto tab = static_cast<WareType>(static_cast<int32_t>(k) + 1);
        if (m_toggles[k] && m_toggles[k]->isOn() && tab != ware->chickType) {
            ScrollToTop();
            // Must run before chickType changes: it clears the new marks of the tab being left.
            // Going from tab 1 to tab 3, k is 2 and the marks of tab 1 are removed.
            ware->RemveNewItem(ware->chickType);
            ware->chickType = tab;
            RefreshInfo(true);
        }
    }
}

void Window_Cangku::SetToggleIsOn(WareType type) {
    auto ware = Module_Cangku::instance();
    if (!ware || !ValidTab(ware->chickType) || !ValidTab(type)) return;
    const auto& toggle = m_toggles[static_cast<std::size_t>(static_cast<int32_t>(type) - 1)];
    if (!toggle) return;
    // Setting a toggle that is already on raises no change event, so the handler is called
    // directly in that case.
    if (toggle->isOn()) OnValueChange(true);
    else toggle->SetIsOn(true);
}

void Window_Cangku::SetToggleHint() {
    auto ware = Module_Cangku::instance();
    if (!ware) return;
    for (std::size_t k = 0; k < m_toggles.size(); ++k) {
        const auto& toggle = m_toggles[k];
        auto go = toggle ? toggle->gameObject() : nullptr;
        auto dot = go ? go->FindChild("new") : nullptr;
        if (!dot) continue;
        const auto tab = static_cast<WareType>(static_cast<int32_t>(k) + 1);
        bool on = ware->TypeHint(tab);
        // The selected tab needs no dot, as its new items are already in view.
        if (toggle->isOn()) on = false;
        // Debris that can be composed keep the dot, even on the selected tab.
        if (tab == WareType::Debris && !ware->GetCanCompse().empty()) on = true;
        dot->SetActive(on);
    }
}

// Fills one cell by the item's kind: runes, then equipment, then stackable goods. It is static and
// reads the record and the modules only, never the window. The worn, maxed, lock and new marks are
// set to either state, so a cell that showed another item before keeps none of them.
void Window_Cangku::BindItemInfo(const std::shared_ptr<engine::RectTransform>& rt, const PItemPtr& info) {
    auto cell = rt ? rt->gameObject() : nullptr;
    if (!cell || !info) return;
    const auto cfg = PropItemInfo::Find(info->itemTypeId);
    if (!cfg) return;
    auto ware = Module_Cangku::instance();
    auto bag = Module_Equip::instance();
    auto count = Child(cell, "numberdi/count");
    auto worn = Child(cell, "Image");
    auto maxed = Child(cell, "levelmax");
    bool wornOn = false, maxedOn = false;
    if (cfg->itemType == PropType::Rune) {
        // A rune without growth data counts as level 0 and star 0.
        const auto* rune = info->growAttr ? info->growAttr->runeAttr.get() : nullptr;
        const int32_t level = rune ? rune->level : 0, star = rune ? rune->star : 0;
        wornOn = Window_Cangku::Services::runeEquipped(info->itemId);
        maxedOn = Window_Cangku::Services::runeMaxed(level, star);
        util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), level, 0, true, star);
        SetShown(count, false);
    } else if ((cfg->attributes && !cfg->attributes->empty()) || cfg->itemType == PropType::Weapon) {
        // Taken by weapons and by anything that has attributes. Without the equip module, the item
        // shows as neither worn nor maxed.
        const int32_t level = util::RecordMethods::GetIntentyLevel(info);
        if (bag) {
            wornOn = Holds(bag->currentDressClothes(), info);
            // Weapons are matched by type ID, unlike the clothes above, which are matched by
            // instance. This is done only while both weapon slots are filled.
            if (bag->weaponItemID() != 0 && bag->offWeaponItemID() != 0) {
                const auto id = static_cast<int32_t>(info->itemTypeId);
                wornOn = wornOn || id == bag->weaponItemID() || id == bag->offWeaponItemID();
            }
            const auto next = bag->GetPeiviewEuipeTypeByItem(info);
            // An item whose next step is enchanting, or that has no next step, counts as fully
            // levelled.
            maxedOn = next == PreviewEquipType::Enchant || next == PreviewEquipType::None;
        }
        util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), level, 0, true, cfg->quality);
        SetShown(count, false);
    } else {
        util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), 0, static_cast<int32_t>(info->num), false, 1);
        SetShown(count, true);
    }
    SetShown(Child(cell, "lock"), info->isLock == 1);
    SetShown(worn, wornOn);
    UiTextFunctions::SetText(Child(cell, "Image/Text"), kForgingText, 30);
    SetShown(maxed, maxedOn);
    if (maxedOn) SetShown(Child(cell, "intentify/mark"), false);
    SetShown(Child(cell, "mark"), ware && Holds(ware->GetCanCompse(), info));
    SetShown(Child(cell, "new"), ware && Holds(ware->newProp(), info));
    auto label = count ? count->GetComponent<engine::Text>() : nullptr;
    if (label)
        if (const auto& general = boot::GeneralConfigInfo::defaultConfig()) label->SetColor(general->WareHouse);
    // For these items the plain count gives way to owned/needed. With 3 owned and 10 needed the
    // label reads 3/10 and is wrapped in a colour, while 10/10 keeps the label's own colour.
    // Without a recipe the plain count stays.
    if (cfg->lableType == 5)
        if (const auto recipe = boot::ConfigManager::Get<Compound>(cfg->compose)) {
            std::string text = std::to_string(info->num) + "/" + std::to_string(recipe->sourceNum);
            // Widening to 64 bits keeps a large count from turning negative in the comparison.
            if (static_cast<int64_t>(info->num) < recipe->sourceNum)
                text = boot::GeneralConfigInfo::GetColorString(text, 0);
            UiTextFunctions::SetText(label, text);
        }
}

void Window_Cangku::SetItemClick(const std::shared_ptr<engine::RectTransform>& rt, const PItemPtr& info) {
    if (!info) return;
    SetShown(Child(rt ? rt->gameObject() : nullptr, "new"), false);
    auto ware = Module_Cangku::instance();
    // Removes the mark in the module as well. Hiding the dot alone would last only until the cell
    // is bound again. This overload takes an instance id, while the tab code passes a WareType.
    if (ware) ware->RemveNewItem(info->itemId);
    const auto cfg = PropItemInfo::Find(info->itemTypeId);
    if (!cfg) return;
    auto global = global::Module_Global::instance();
    if (cfg->itemType == PropType::Weapon || (cfg->itemType == PropType::FashionCloth && cfg->subType == 8)) {
        // The item is handed over before the window is requested, because the ShowAsync call
        // carries only the window's name.
        if (ware) ware->m_detailItem(info);
        ui::Window::ShowAsync("window_equipinfo");
    } else if (cfg->itemType == PropType::Rune) {
        Services::showRuneTip(info, Services::runeEquipped(info->itemId));
    } else if (cfg->lableType != 5) {
        if (global) global->UpdateGlobalTip(info, true);
    } else if (global) {
        const auto recipe = boot::ConfigManager::Get<Compound>(cfg->compose);
        // The callback holds its own reference to the record, which stays valid even if the list
        // is refilled meanwhile. It looks up the global module again when it runs.
        const PItemPtr record = info;
        global->SetTargetMatrial(
            info->itemTypeId, recipe ? recipe->sourceNum : 0, static_cast<uint16_t>(info->itemTypeId),
            [record](const std::shared_ptr<ui::Window>&, const std::any&) {
                if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(record, true);
            },
            false);
    }
}

void Window_Cangku::OnDecompose() {
    Services::decomposeOpen(m_disassembly);
    // Suspends the tabs while the panel is open. It also makes the next toggle event count as a
    // change, even for the tab shown before.
    if (auto ware = Module_Cangku::instance()) ware->chickType = WareType::None;
}

void Window_Cangku::OnSort() {
    auto ware = Module_Cangku::instance();
    if (!ware) return;
    // One button serves two lists: with the panel open it reverses the panel's order, otherwise it
    // flips sortType between 0 and 1. Any other sortType is left alone.
    if (m_disassembly && m_disassembly->activeSelf()) Services::decomposeRevertOrder();
    else if (ware->sortType == 0 || ware->sortType == 1) ware->sortType = 1 - ware->sortType;
    RefreshInfo(false);
}

void Window_Cangku::_ME(core::ModuleEventOf<Module_Equip>& e) {
    if (!actived()) return;
    if (e.moduleEvent == Module_Equip::EvenSynthesisSucced) {
        // The cast yields null for a message of another type. The tip is then skipped, but the
        // grid is still refreshed.
        if (const auto* m = dynamic_cast<const net::ScRoleItemCompose*>(e.msg.get()); m && !m->items.empty())
            Window_ItemTip::Show(util::TextLookupFunctions::GetString(kWarehouseText, 23), m->items);
        RefreshInfo(true);
    } else if (e.moduleEvent == Module_Equip::EventRefreshCangku) {
        RefreshInfo(true);
    }
}

void Window_Cangku::_ME(core::ModuleEventOf<Module_Cangku>& e) {
    if (!actived() || e.moduleEvent != Module_Cangku::EventItemLockState) return;
    auto ware = Module_Cangku::instance();
    if (!ware) return;
    const uint64_t id = IdOf(e.param1);
    const auto& all = ware->m_allItems();
    const auto it = std::find_if(all.begin(), all.end(), [id](const PItemPtr& r) { return r && r->itemId == id; });
    if (it == all.end()) return;
    const auto tab = Module_Cangku::GetWareType(*it);
    // Only a rune on the tab being shown needs an update here. Other tabs read the lock state when
    // they are next drawn.
    if (tab != ware->chickType || tab != WareType::Rune) return;
    for (std::size_t i = 0; i < m_list->size(); ++i) {
        const auto& r = (*m_list)[i];
        if (!r || r->itemId != id) continue;
        // Copied because the listed record may be a separate object from the module's. Only this
        // cell is redrawn, so the scroll position and order stay as they are.
        r->isLock = (*it)->isLock;
        if (m_dataInfo) m_dataInfo->UpdateItem(static_cast<int>(i));
        break;
    }
}

void Window_Cangku::_ME(core::ModuleEventOf<pet::Module_Pet>& e) {
    if (!actived() || e.moduleEvent != "EventGetNewPet") return;
    auto ware = Module_Cangku::instance();
    if (!ware) return;
    // The marks are removed before HintShow, so the hint is worked out without them.
    ware->RemveNewItem(ware->chickType);
    ware->HintShow();
    // Stays 0 when the event carries no pet record.
    int32_t petId = 0;
    if (const auto* p = std::any_cast<std::shared_ptr<pet::PetInfo>>(&e.param1); p && *p)
        petId = Module_Cangku::Services::petId.Or(0, **p);
    Module_Cangku::Services::showNewPet(petId);
}

void Window_Cangku::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (!actived() || e.moduleEvent != "EventUseProp") return;
    auto global = global::Module_Global::instance();
    const auto& used = global ? global->currentOpenInfo() : nullptr;
    if (!used) return;
    // Subtype 3 qualifies whatever the item type, while subtype 4 does so only for usable props.
    const bool opensReward = (used->itemType == PropType::UseableProp && used->subType == 4) || used->subType == 3;
    if (!opensReward) return;
    if (const auto* m = dynamic_cast<const net::ScRoleUseProp*>(e.msg.get()); m && !m->rewards.empty())
        Window_ItemTip::Show(util::TextLookupFunctions::GetString(kSettlementText, 1), m->rewards);
}

void Window_Cangku::OnReturn() {
    ui::Window::OnReturn();
    // Starts at 1, leaving the first tab alone. The others are switched off without notifying, so
    // chickType does not change.
    for (std::size_t k = 1; k < m_toggles.size(); ++k) {
        auto go = m_toggles[k] ? m_toggles[k]->gameObject() : nullptr;
        if (!go) continue;
        go->SetActive(false);
        m_toggles[k]->SetIsOnWithoutNotify(false);
        go->SetActive(true);
    }
    if (auto ware = Module_Cangku::instance()) {
        ware->RemveNewItem(ware->chickType);
        ware->HintShow();
    }
}

void Window_Cangku::OnClose() {
    Services::decomposeClose();
    // The data source's callbacks capture this window, so it must not outlive the open state.
    m_dataInfo.reset();
}

void Window_Cangku::PoolReset() {
    m_dataInfo.reset();
    // A fresh list is made instead of clearing the old one, so a holder of the old pointer is
    // unaffected.
    m_list = std::make_shared<ItemList>();
    m_disassembly.reset();
    ui::Window::PoolReset();
}

}  // namespace items
