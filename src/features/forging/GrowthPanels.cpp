/*
 * Builds the shared parts of the forging growth windows: material slots, the panel that lays them
 * out, the result screen, a before-and-after attribute row and the carousel cell's looks.
 * PreviewBasePanel keeps the slots in m_matList and parks spare ones in m_matPoolList; it fills
 * them either as pickable items, whose clicks go back through registered callbacks, or as fixed
 * materials with owned and needed counts. The result screen ignores clicks from RefreshPanel until
 * canClick is set. AttributeItem and the carousel functions work on their own and share no state
 * with the panels.
 */
#include "features/forging/GrowthPanels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/Module_Forging.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/forging/FurnaceParts.h"

namespace forging {

namespace {

using parts::At;

using boot::ConfigText;
using ui::SetShown;

using ui::Child;
using ui::SetText;

// Rounded to `digit` decimals, halves away from zero, in the default number form.
std::string Number(double v, int32_t digit) {
    // With 2 digits, 0.125 becomes 12.5, rounds to 13 and is shown as 0.13.
    const double scale = std::pow(10.0, digit);
    return util::FormatFunctions::ToText(util::FormatArg(std::round(v * scale) / scale));
}

}  // namespace

// ---- the material slot ----

void PreviewMatItem::InitComponent() {
    if (m_init) return;
    const auto self = gameObject();
    if (!self) return;
    // Set only once there is a game object, so a call made too early can be repeated later; after
    // that, further calls return at the top and the lookups run once.
    m_init = true;
    m_selectBtn = At<engine::Button>(self, "btn");
    // The object's layout decides the slot's kind: one with a "btn" can be picked, and its picture
    // sits in the "item" child that is hidden while nothing is chosen.
    selectType = m_selectBtn ? EnumSelectType::Selectable : EnumSelectType::Disselectable;
    m_itemChild = selectType == EnumSelectType::Selectable ? Child(self, "item") : nullptr;
    const auto node = itemObj();
    m_delBtn = At<engine::Button>(node, "cancel_btn");
    m_countText = At<engine::Text>(node, "numberdi/count");
    m_icon = At<engine::Image>(node, "icon");
    m_iconBtn = At<engine::Button>(node, "icon");
    if (m_selectBtn) {
        m_selectBtn->onClick.RemoveAllListeners();
        m_selectBtn->onClick.AddListener([this] { OnSelectClick(); }, this, "OnSelectClick");
    }
    if (m_delBtn) {
        m_delBtn->onClick.RemoveAllListeners();
        m_delBtn->onClick.AddListener([this] { OnDelClick(); }, this, "OnDelClick");
    }
}

void PreviewMatItem::RegisterCallback(Callback select, Callback del) {
    onSelectClick = std::move(select);
    onDeleteClick = std::move(del);
}

void PreviewMatItem::RefreshSelectableExpItem(const PItemPtr& data, int32_t number) {
    InitComponent();
    item = data;
    if (!data) return InitSelectableExpItem();
    m_propInfo = items::PropItemInfo::Find(data->itemTypeId);
    if (const auto node = itemObj()) util::ItemCellFunctions::SetItemInfo(node, m_propInfo.get(), 0, 0, false);
    if (m_countText)
        m_countText->SetText(util::FormatFunctions::Format(ConfigText::GetDefalutString(kSlotText, 17), number));
    // One of two looks: above 0 the item and its delete button are visible, otherwise the select
    // button. With 0, as RefreshMatItem passes, the slot holds its item but still looks unpicked.
    SetShown(m_delBtn, number > 0);
    SetShown(itemObj(), number > 0);
    SetShown(m_selectBtn, number < 1);
}

void PreviewMatItem::InitSelectableExpItem() {
    InitComponent();
    SetShown(gameObject(), true);
    SetShown(m_selectBtn, true);
    if (m_itemChild) SetShown(m_itemChild, false);
    item.reset();
}

void PreviewMatItem::RefreshDisselectableExpItem(const EvolveEquipInfo::EvolveMaterial& material, uint32_t totalCount) {
    InitComponent();
    m_propInfo = items::PropItemInfo::Find(material.propId);
    if (!m_propInfo) return;
    if (const auto node = itemObj()) util::ItemCellFunctions::SetItemInfo(node, m_propInfo.get(), 0, 0, false);
    std::string owned = std::to_string(totalCount);
    // Only a shortfall is coloured: 3 owned of 5 needed colours the 3, while 5 of 5 stays plain.
    if (totalCount < material.num) owned = boot::GeneralConfigInfo::GetColorString(owned, 0);
    SetText(m_countText, util::FormatFunctions::Format(ConfigText::GetDefalutString(kSlotText, 16), owned,
                                                       std::to_string(material.num)));
    if (m_iconBtn) {
        // Slots are refilled with other materials, so the handler for the previous one is removed
        // first, or one click would ask for both.
        m_iconBtn->onClick.RemoveListeners(this);
        const int32_t id = material.propId;
        // Capped because num is unsigned: a plain cast of 3000000000 would come out negative.
        const int32_t num = static_cast<int32_t>(std::min<uint32_t>(material.num, INT32_MAX));
        m_iconBtn->onClick.AddListener(
            [id, num] {
                if (const auto g = global::Module_Global::instance()) g->SetTargetMatrial(id, num, {}, nullptr, true);
            },
            this, "SetTargetMatrial");
    }
}

void PreviewMatItem::OnSelectClick() {
    if (onSelectClick) onSelectClick(*this);
}

void PreviewMatItem::OnDelClick() {
    // The slot looks empty again before the callback runs, but item is still set, so the callback
    // can read which item was removed.
    SetShown(m_selectBtn, true);
    if (m_itemChild) SetShown(m_itemChild, false);
    if (onDeleteClick) onDeleteClick(*this);
}

// ---- the main panel base ----

void PreviewBasePanel::Widgets(ui::WidgetBinder& b) {
    b(m_matParent, "material_list");
    b(m_matPrefab, "material_list/item");
    b(m_nameText, "info/name");
    b(m_levelText, "info/name/level");
    b(m_iconImage, "info/icon");
    b(uiCharactor, "npcRawImage");
}

void PreviewBasePanel::InitComponent() {
    ui::CustomSecondPanel::InitComponent();
    moduleEquip = items::Module_Equip::instance();
    ClearList();
    // The template sits inside the material list itself, so it is hidden to keep it from showing
    // as a slot; copies are switched on one by one.
    SetShown(m_matPrefab, false);
}

void PreviewBasePanel::RefreshPanel(const PItemPtr& item) {
    // Null is ignored here, leaving the panel as it was, while the two-argument form accepts null
    // and blanks the name.
    if (!item) return;
    RefreshPanel(item, items::Module_Equip::GetEquipTypeByItem(item));
}

void PreviewBasePanel::RefreshPanel(const PItemPtr& item, items::EquipType type) {
    data = item;
    equipType = type;
    itemInfo = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    // Runs once data, equipType and itemInfo hold the new item and before the panel is shown, so
    // it can read all three.
    InitPanel();
    SetPanelVisible(true);
    SetText(m_nameText, itemInfo ? itemInfo->itemName : std::string());
    const int32_t index = Module_Forging::GetWeaponIndex(itemInfo.get());
    if (index >= 0 && m_iconImage)
        ui::AtlasHelper::SetShared(m_iconImage, ForgePreviewPanel::WEAPON_TYPE_IMG_NAMES[index]);
}

void PreviewBasePanel::RefreshMatItem(const std::vector<PItemPtr>* datas, const PreviewMatItem::Callback& select,
                                      const PreviewMatItem::Callback& del) {
    // Fills the slots already there and creates none: with 6 slots and 4 items, slots 0 to 3 are
    // filled and 4 and 5 are emptied, and items beyond the last slot are not shown. A null list
    // empties them all.
    const std::size_t count = datas ? datas->size() : 0;
    for (std::size_t i = 0; i < m_matList.size(); ++i) {
        const auto& slot = m_matList[i];
        if (!slot) continue;
        SetShown(slot->gameObject(), true);
        slot->RegisterCallback(select, del);
        if (i < count) slot->RefreshSelectableExpItem((*datas)[i], 0);
        else slot->InitSelectableExpItem();
    }
}

void PreviewBasePanel::RefreshMatItem(std::vector<EvolveEquipInfo::EvolveMaterial>* datas,
                                      const std::vector<PItemPtr>* bagProps) {
    if (!datas) return DisableAllMats();
    // Lower quality first; a material without a config after those with one (a total order for the sort).
    const auto quality = [](const EvolveEquipInfo::EvolveMaterial& m) -> std::pair<int32_t, int32_t> {
        const auto d = items::PropItemInfo::Find(m.propId);
        return d ? std::pair{0, d->quality} : std::pair{1, 0};
    };
    // Sorts the caller's own vector, so its order changes for the caller as well. Being stable,
    // the sort keeps materials of equal quality in the order they had; a quality of 3 sorts as (0,
    // 3), a missing config as (1, 0).
    std::stable_sort(datas->begin(), datas->end(),
                     [&](const auto& a, const auto& b) { return quality(a) < quality(b); });
    AddNewMatItem(static_cast<int32_t>(datas->size()) - static_cast<int32_t>(m_matList.size()));
    DisableAllMats();
    for (std::size_t i = 0; i < datas->size() && i < m_matList.size(); ++i) {
        const auto& material = (*datas)[i];
        uint32_t owned = 0;
        if (bagProps)
            for (const auto& p : *bagProps)
                if (p && p->itemTypeId == material.propId) {
                    owned = p->num;
                    break;
                }
        SetShown(m_matList[i]->gameObject(), true);
        m_matList[i]->RefreshDisselectableExpItem(material, owned);
    }
}

void PreviewBasePanel::AddNewMatItem(int32_t count) {
    if (count <= 0 || !m_matPrefab) return;
    while (count > static_cast<int32_t>(m_matList.size()) && !m_matPoolList.empty()) {
        auto slot = m_matPoolList.front();
        m_matPoolList.erase(m_matPoolList.begin());
        if (const auto go = slot ? slot->gameObject() : nullptr) {
            go->SetParent(m_matParent, false);
            go->SetActive(false);
        }
        m_matList.push_back(slot);
    }
    while (count > static_cast<int32_t>(m_matList.size())) {
        const auto copy = engine::GameObject::Instantiate(m_matPrefab, m_matParent, false);
        if (!copy) return;
        copy->SetActive(false);
        m_matList.push_back(copy->GetOrAddComponent<PreviewMatItem>());
    }
}

void PreviewBasePanel::DisableAllMats() {
    for (const auto& slot : m_matList)
        if (slot) SetShown(slot->gameObject(), false);
}

void PreviewBasePanel::ResetAllMats() {
    // Slots are kept for reuse, not destroyed: the whole list moves behind those already pooled,
    // then each pooled slot is hidden and put back under the material list.
    m_matPoolList.insert(m_matPoolList.end(), m_matList.begin(), m_matList.end());
    m_matList.clear();
    for (const auto& slot : m_matPoolList)
        if (const auto go = slot ? slot->gameObject() : nullptr) {
            go->SetActive(false);
            go->SetParent(m_matParent, false);
        }
}

void PreviewBasePanel::ClearList() {
    m_matList.clear();
    m_matPoolList.clear();
}

bool PreviewBasePanel::ContainSameAttirbutePreview(const std::vector<player::AttributePreviewDetail>& list,
                                                   uint16_t id) {
    return std::any_of(list.begin(), list.end(), [id](const auto& d) { return d.id == id; });
}

// ---- the result screen base ----

void BaseSuccessPanel::Widgets(ui::WidgetBinder& b) {
    b(bgObj, "bg");
    b(m_charactor, "item_evolve");
}

void BaseSuccessPanel::InitComponent() {
    ui::CustomSecondPanel::InitComponent();
    moduleEquip = items::Module_Equip::instance();
}

void BaseSuccessPanel::AddEvent() {
    ui::CustomSecondPanel::AddEvent();
    if (!bgObj) return;
    bgObj->onClick.RemoveListeners(this);
    bgObj->onClick.AddListener([this] { OnExitClick(); }, this, "OnExitClick");
}

void BaseSuccessPanel::OnExitClick() {
    if (canClick) OnExitClickSuccess();
}

void BaseSuccessPanel::RefreshPanel(const PItemPtr& item, const PItemPtr& cache) {
    enableUpdate = false;
    canClick = false;
    // This runs the visibility hooks while itemData and lastCache still hold the previous result;
    // the new records are in place only after this call.
    SetPanelVisible(true);
    itemData = item;
    lastCache = cache;
    equipType = items::Module_Equip::GetEquipTypeByItem(item);
    items::Module_Equip::LoadModel(item, 9, true, 0);
    // The name shown is that of the cached record, not of the new item; a null cache leaves it
    // blank.
    const auto d = cache ? items::PropItemInfo::Find(cache->itemTypeId) : nullptr;
    SetText(m_nameText, d ? d->itemName : std::string());
}

void BaseSuccessPanel::SetPanelVisible(bool visible) {
    // The hooks bracket the whole change: one runs before the panel and global layer are touched,
    // the other after both. Either may be unset.
    if (beforePanelVisible) beforePanelVisible(visible);
    ui::CustomSecondPanel::SetPanelVisible(visible);
    if (visible) global::Module_Global::ShowGlobalLayerDefault(2, false);
    else global::Module_Global::ShowGlobalLayerDefault(1, true);
    if (afterPanelVisible) afterPanelVisible(visible);
}

// ---- one row before and after ----

AttributeItem::AttributeItem() {
    // Entry 0 words a gain and entry 1 a loss, as RefreshDetail picks them.
    m_deltaFormat[0] = ConfigText::GetDefalutString(kEquipText, 38);
    m_deltaFormat[1] = ConfigText::GetDefalutString(kEquipText, 39);
}

void AttributeItem::Widgets(ui::WidgetBinder& b) {
    b(m_leftAttrText, "left_txt");
    b(m_rightAttrText, "right_txt");
    b(m_deltaText, "right_txt_02");
}

void AttributeItem::InitComponent() {
    m_attrNameText = gameObject ? gameObject->GetComponent<engine::Text>() : nullptr;
    m_arrows.clear();
    for (const char* path : {"arrow_left", "arrow_right"})
        if (const auto arrow = Child(gameObject, path)) m_arrows.push_back(arrow);
}

void AttributeItem::RefreshDetail(const player::AttributePreviewDetail* detail, bool showDelta) {
    if (!detail) return;
    SetPanelVisible(true);
    SetText(m_attrNameText, ConfigText::GetDefalutString(kAttributeText, detail->id));
    SetText(m_leftAttrText, Number(detail->oldValue, digit));
    SetText(m_rightAttrText, Number(detail->newValue, digit));
    // With digit 1, going from 10 to 12.5 shows a change of 2.5 in the gain format. A drop keeps
    // its minus sign in the number passed to the format.
    const double delta = detail->newValue - detail->oldValue;
    if (showDelta && m_deltaText)
        m_deltaText->SetText(util::FormatFunctions::Format(m_deltaFormat[delta > 0 ? 0 : 1], Number(delta, digit)));
    SetRightEnable(detail->newValue >= 0, showDelta && delta != 0);
}

void AttributeItem::RefreshDetail(int32_t leftData, int32_t rightData, bool showDelta) {
    SetPanelVisible(true);
    SetText(m_leftAttrText, std::to_string(leftData));
    SetText(m_rightAttrText, std::to_string(rightData));
    // Widened before subtracting, since two int32_t values can lie further apart than int32_t
    // reaches: 2000000000 minus -2000000000 is 4000000000.
    const int64_t delta = int64_t{rightData} - leftData;
    if (showDelta && m_deltaText) {
        m_deltaText->SetText(util::FormatFunctions::Format(m_deltaFormat[delta < 0 ? 1 : 0], std::to_string(delta)));
        SetShown(m_deltaText, delta != 0);
    }
    // A row shown without its change (the strengthen level row) never wrote it: it stays hidden, not shown empty.
    SetRightEnable(rightData >= 0, showDelta && leftData != rightData);
}

void AttributeItem::SetRightEnable(bool enable, bool deltaEnable) {
    SetShown(m_rightAttrText, enable);
    for (const auto& arrow : m_arrows) SetShown(arrow, enable);
    SetShown(m_deltaText, enable && deltaEnable);
}

// ---- the carousel cell ----

void ShowEnhanceItemStates::Start(const std::shared_ptr<engine::ShowEnhanceItem>& cell) {
    const auto self = cell ? cell->gameObject() : nullptr;
    const auto button = self ? self->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // Held weakly because the handler is stored on the cell's own button; a strong pointer could
    // make the two keep each other alive.
    const std::weak_ptr<engine::ShowEnhanceItem> weak = cell;
    button->onClick.RemoveListeners(cell.get());
    button->onClick.AddListener(
        [weak] {
            const auto c = weak.lock();
            const auto parent = c && c->gameObject() ? c->gameObject()->parent() : nullptr;
            const auto carousel = parent ? parent->GetComponent<engine::EnhanceScrollView>() : nullptr;
            if (!carousel) return;
            const auto items = carousel->ActiveItems();
            const auto at = std::find(items.begin(), items.end(), c);
            // The index counts within the active cells only, so it is found at click time; a cell
            // not among them leaves the centre as it is.
            if (at != items.end()) carousel->centerIndex = static_cast<int32_t>(at - items.begin());
        },
        cell.get(), "OnClickUGUIButton");
}

void ShowEnhanceItemStates::SetItemDepth(engine::ShowEnhanceItem& cell, float depthCurveValue, int32_t depthFactor,
                                         float itemCount) {
    static_cast<void>(depthFactor);
    // The product is cut, not rounded: 0.5 on the curve with 5 cells gives 2.5 and sibling index
    // 2.
    if (const auto self = cell.gameObject()) self->SetSiblingIndex(static_cast<int>(depthCurveValue * itemCount));
}

void ShowEnhanceItemStates::SetCenterState(engine::ShowEnhanceItem& cell, bool isCenter) {
    const auto self = cell.gameObject();
    const auto high = Child(self, "checkon_background");
    // Cleared in either case, so a cell that leaves the centre loses its highlight and returns
    // here with ThisID untouched.
    SetShown(high, false);
    if (!isCenter) return;
    SetShown(high, true);
    const auto label = At<engine::Text>(self, "ID");
    const std::string id = label ? label->text() : std::string();
    // Text that is not a whole number leaves the ID as it was.
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), parsed);
    // The whole label must parse: "1024" sets ThisID to 1024, while "12a", "0" or an empty label
    // change nothing.
    if (!id.empty() && id != "0" && error == std::errc() && end == id.data() + id.size()) cell.ThisID = parsed;
}

void ShowEnhanceItemStates::SetGrayState(engine::ShowEnhanceItem& cell, bool isGray) {
    SetShown(Child(cell.gameObject(), "Gary"), !isGray);
}

}  // namespace forging
