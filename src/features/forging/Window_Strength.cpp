/*
 * Runs the screen where an equipped item swallows bag materials to gain strengthening exp and
 * levels. The window takes its item from Module_Equip and gives it to the main panel, which
 * preselects materials and previews the resulting level, bar, attributes and gold cost; the picker
 * edits that selection and hands it back through a callback. Pressing the button sends the request
 * and sets a waiting flag, which the success event clears, or the per-frame update once the
 * module's pending operation is gone. A success opens the result screen, which counts from the
 * cloned old item up to the new one, driven by the window's OnUpdate. Previews use the tables
 * behind Module_Equip, so exp totals, the limit row and the preview row have to be refreshed in
 * that order.
 */
#include "features/forging/Window_Strength.h"

#include <algorithm>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/items/ExpUtil.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "ui/Shown.h"
#include "ui/window/Window_Alert.h"
#include "util/ExpBars.h"
#include "ui/Parts.h"
#include "features/forging/ForgingParts.h"
#include "features/forging/FurnaceParts.h"

namespace forging {

namespace {

using parts::At;

using boot::ConfigText;
using items::EquipType;
using items::Module_Equip;
using ui::SetShown;
using util::RecordMethods;

constexpr int32_t kStrengthText = StrengthPreview::kText;

using ui::Child;
using ui::SetText;
std::string StrengthText(int32_t index) { return ConfigText::GetDefalutString(kStrengthText, index); }
// Text entries with placeholders go through this overload, which looks the entry up first and then
// formats it with the arguments.
template <class... A>
std::string StrengthText(int32_t index, A&&... args) {
    return util::FormatFunctions::Format(StrengthText(index), std::forward<A>(args)...);
}

// Gives an empty list when the node or its bars are missing, so the loops and index checks over
// the bars simply find nothing to draw.
std::vector<std::shared_ptr<engine::Image>> Bars(const std::shared_ptr<engine::GameObject>& node) {
    const auto bars = node ? util::ExpBarFunctions::GetExpBars(node->transform()) : std::nullopt;
    return bars ? *bars : std::vector<std::shared_ptr<engine::Image>>{};
}

// Exp gathered inside the current level, the figure the bar sets against LevelSpan. The stored
// value is unsigned and is capped before the cast, so a huge one cannot turn negative.
int32_t LevelExp(const PItemPtr& item) {
    const auto e = RecordMethods::EquipAttr(item);
    return e ? static_cast<int32_t>(std::min<uint32_t>(e->strengthExpr, INT32_MAX)) : 0;
}
// Exp over all levels together, comparable with the exp column of the level rows; LevelExp is not.
// Cost, limit and preview level are worked out from this one.
int32_t TotalExp(const PItemPtr& item) {
    return static_cast<int32_t>(std::min<uint32_t>(Module_Equip::CalcStrengthExp(item), INT32_MAX));
}
bool Advanced(const PItemPtr& item) { return RecordMethods::HasEvolved(item); }
// Exp given by one unit of the stack, so callers multiply by the chosen count. A null item or an
// unknown type gives 0.
int32_t SwallowOf(const PItemPtr& m) {
    const auto d = m ? items::PropItemInfo::Find(m->itemTypeId) : nullptr;
    return d ? static_cast<int32_t>(d->swallowedExpr) : 0;
}

// The exp span of a level: to the next row, or at the last level from the row before.
int32_t LevelSpan(EquipType type, int32_t level) {
    // Row exp is cumulative, so a span is a difference. With rows of 100 at level 1 and 250 at
    // level 2, level 1 spans 250 - 100 = 150. Level 2, if last, has no next row and reuses 250 -
    // 100 = 150. A missing row counts as 0, so level 0 without a row spans 100.
    const auto equip = Module_Equip::instance();
    if (!equip) return 0;
    const auto cur = equip->GetIntentifyInfo(type, level);
    const auto next = equip->GetIntentifyInfo(type, level + 1);
    if (next) return next->exp - (cur ? cur->exp : 0);
    const auto prev = equip->GetIntentifyInfo(type, level - 1);
    return (cur ? cur->exp : 0) - (prev ? prev->exp : 0);
}

}  // namespace

// ---- shared preview pieces ----

int64_t StrengthPreview::PlayerGold() {
    // Widened to 64 bits for comparison with costs. Without the player module the gold is 0, so a
    // positive cost shows as unaffordable.
    const auto p = player::Module_Player::instance();
    return p ? static_cast<int64_t>(p->coinCount()) : 0;
}

// Used by both the main panel and the picker, so their bars agree for the same selection.
// swallowExp should be the amount already limited by GetReallyExpDetail, not the raw sum of the
// materials.
void StrengthPreview::RefreshBar(const PItemPtr& item, EquipType type, int32_t swallowExp, const IntentifyRow& preview,
                                 const std::vector<std::shared_ptr<engine::Image>>& bars,
                                 const std::shared_ptr<engine::Text>& text) {
    const auto equip = Module_Equip::instance();
    if (!equip || !item) return;
    const int32_t L = Level(item);
    const auto next = equip->GetIntentifyInfo(type, L + 1);
    // This may exceed the span: 80 exp in the level plus 150 swallowed against a span of 100 reads
    // 230 of 100. The levels passed go to the bar separately as gained.
    const int32_t left = LevelExp(item) + swallowExp;
    const int32_t need = LevelSpan(type, L);
    // At the last level there is no next row, so nothing counts as gained even when a preview row
    // is given.
    const int32_t gained = next && preview ? std::max(0, preview->level - L) : 0;
    SetText(text, StrengthText(16, left, need));
    util::ExpBarFunctions::SetExpBar(&bars, gained, left, need);
}

// ---- the picker ----

void SelectIntentyPropPanel::Widgets(ui::WidgetBinder& b) {
    b(m_levelNode, "levelchange");
    b(m_barNode, "progressbar");
    b(m_expText, "level_bar_text");
    b(m_cost, "consume_txt");
    b(m_swallowExpText, "exp_txt");
    b(m_confirmBtn, "confirm_btn");
    b(m_exitBtn, "close_button");
    b(m_scroll, "scrollView");
}

void SelectIntentyPropPanel::InitComponent() {
    if (m_levelNode) m_levelPreview = ui::CustomSecondPanel::Create<AttributeItem>(m_levelNode->transform());
    m_expBars = Bars(m_barNode);
    // The source gets m_items itself, and RefreshPanel later replaces the contents behind that
    // pointer. Assigning a new list object to m_items would leave the source on the old one.
    m_dataSource = std::make_unique<ui::DataSource<PItemPtr>>(
        m_items, m_scroll,
        [this](const std::shared_ptr<engine::RectTransform>& n, const PItemPtr& item) {
            // Cells arrive as transforms while the handlers work on game objects; a null transform
            // becomes a null cell, which RefreshItem ignores.
            RefreshItem(n ? n->gameObject() : nullptr, item);
        },
        [this](const std::shared_ptr<engine::RectTransform>& n, const PItemPtr& item) {
            OnItemClick(n ? n->gameObject() : nullptr, item);
        });
}

void SelectIntentyPropPanel::AddEvent() {
    if (m_confirmBtn) {
        // Listeners are registered under this panel as owner and removed first, so running
        // AddEvent again does not make one press fire twice.
        m_confirmBtn->onClick.RemoveListeners(this);
        m_confirmBtn->onClick.AddListener([this] { OnConfirmClick(); }, this, "OnConfirmClick");
    }
    if (m_exitBtn) {
        m_exitBtn->onClick.RemoveListeners(this);
        m_exitBtn->onClick.AddListener([this] { OnExitClick(); }, this, "OnExitClick");
    }
}

// Matches the stack by pointer, not by item type, so two stacks of one type keep separate counts.
// The pointer returned leads into m_matList and is valid until RefreshPanel rebuilds the list;
// null means the stack is not offered.
int32_t* SelectIntentyPropPanel::CountOf(const PItemPtr& item) {
    for (auto& [stack, count] : m_matList)
        if (stack == item) return &count;
    return nullptr;
}

// Opens the picker with the main panel's selection as starting counts. A chosen stack missing from
// items is dropped, since the list is built from items alone and matched by pointer.
void SelectIntentyPropPanel::RefreshPanel(const PItemPtr& item, EquipType type, const Selection& currentSelect,
                                          const std::vector<PItemPtr>& items) {
    data = item;
    equipType = type;
    SetPanelVisible(true);
    m_matList.clear();
    for (const auto& stack : items) {
        int32_t count = 0;
        for (const auto& [chosen, n] : currentSelect)
            if (chosen == stack) count = n;
        m_matList.emplace_back(stack, count);
    }
    *m_items = items;
    // m_matList has to be filled by now: the cells are drawn through RefreshItem, which reads
    // their counts from it.
    if (m_dataSource) m_dataSource->UpdateItems();
    const auto equip = Module_Equip::instance();
    // The limit row must be set before RefreshDetail, which passes it to the exp and cost
    // calculations, and OnItemClick later tests against it.
    m_limitIntentifyInfo = equip ? equip->GetLimitIntenInfo(type, Level(item), Advanced(item)) : nullptr;
    RefreshDetail();
}

// Recomputes everything that depends on the counts: exp, preview level, bar and cost. It has to
// run after each change of a count, because OnItemClick decides by the totalExp left here.
void SelectIntentyPropPanel::RefreshDetail() {
    int64_t sum = 0;
    // Summed in 64 bits and capped when passed on, so large stacks cannot overflow. Three units of
    // 50 exp add 150.
    for (const auto& [stack, count] : m_matList)
        if (count >= 1) sum += int64_t{count} * SwallowOf(stack);
    const int32_t c = TotalExp(data);
    // The first element is the total exp after swallowing, the second the exp that counts as
    // swallowed. When they are absent the item keeps its present total and gains 0.
    const auto detail = Module_Equip::GetReallyExpDetail(c, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)),
                                                         m_limitIntentifyInfo);
    totalExp = detail.size() > 0 ? detail[0] : c;
    swallowExp = detail.size() > 1 ? detail[1] : 0;
    SetText(m_swallowExpText, StrengthText(15, swallowExp));
    const auto equip = Module_Equip::instance();
    const int32_t L = Level(data);
    m_previewIntentifyInfo = equip ? equip->GetLimitIntenLevelByExp(equipType, L, totalExp, Advanced(data)) : nullptr;
    if (m_levelPreview)
        m_levelPreview->RefreshDetail(L, m_previewIntentifyInfo ? m_previewIntentifyInfo->level : L, false);
    StrengthPreview::RefreshBar(data, equipType, swallowExp, m_previewIntentifyInfo, m_expBars, m_expText);
    const int32_t cost = Module_Equip::GetCoinCost(equipType, c, totalExp, m_limitIntentifyInfo);
    std::string text = StrengthText(14, cost);
    // The cost turns to the warning colour only when gold is below it; exactly enough gold keeps
    // the normal colour. The confirm button stays usable either way, as the main panel makes its
    // own check before sending.
    if (cost >= 0 && StrengthPreview::PlayerGold() < cost) text = boot::GeneralConfigInfo::GetColorString(text, 0);
    SetText(m_cost, text);
}

// Adds one unit per click, first testing the exp limit and then the stack size. A missing limit
// row or one with exp 0 refuses the click with the same message as a reached limit.
void SelectIntentyPropPanel::OnItemClick(const std::shared_ptr<engine::GameObject>& cell, const PItemPtr& item) {
    int32_t* count = CountOf(item);
    if (!count || !item) return;
    const auto& cap = m_limitIntentifyInfo;
    // The total tested is the one before this click, so the unit that crosses the limit is still
    // accepted: at 990 of 1000 a material worth 50 goes in, and the next click is refused.
    if (cap && cap->exp != 0 && totalExp < cap->exp) {
        // A stack gives at most what it holds itself: two stacks of one type must not each count the total.
        if (static_cast<int64_t>(*count) < static_cast<int64_t>(item->num)) {
            ++*count;
            UpdateSelectCount(cell, *count);
            RefreshDetail();
        } else {
            global::Module_Global::ShowMessage(StrengthText(20), -1.0f);
        }
    } else {
        global::Module_Global::ShowMessage(StrengthText(19), -1.0f);
    }
}

// Takes one unit off the stack the cell shows at this moment. The stack is looked up in
// m_cacheItems at click time because a cell may have been given another item since its listener
// was added.
void SelectIntentyPropPanel::OnDescBtnClick(const std::shared_ptr<engine::GameObject>& cell) {
    if (!cell) return;
    PItemPtr shown;
    const auto it =
        std::find_if(m_cacheItems.begin(), m_cacheItems.end(), [&](const auto& p) { return p.first.lock() == cell; });
    if (it != m_cacheItems.end()) shown = it->second;
    int32_t* count = CountOf(shown);
    // A count of 0 stays 0, so the selection cannot go negative.
    if (!count || *count <= 0) return;
    --*count;
    UpdateSelectCount(cell, *count);
    RefreshDetail();
}

// Passes on the stacks with at least one unit. An empty selection is passed too and clears the
// slots of the main panel; OnExitClick is the separate way out.
void SelectIntentyPropPanel::OnConfirmClick() {
    Selection chosen;
    for (const auto& [stack, count] : m_matList)
        if (count >= 1) chosen.emplace_back(stack, count);
    if (onConfirmClick) onConfirmClick(chosen);
    SetPanelVisible(false);
}

void SelectIntentyPropPanel::RefreshItem(const std::shared_ptr<engine::GameObject>& cell, const PItemPtr& item) {
    if (!cell) return;
    // Remembers which item the cell now shows, replacing the old entry when the cell is used
    // again. Cells are held weakly, so this list does not keep them alive, and an expired entry
    // cannot match a live cell.
    const auto it =
        std::find_if(m_cacheItems.begin(), m_cacheItems.end(), [&](const auto& p) { return p.first.lock() == cell; });
    if (it != m_cacheItems.end()) it->second = item;
    else m_cacheItems.emplace_back(cell, item);
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    util::ItemCellFunctions::SetItemInfo(cell, info.get(), 0, 0, false);
    // The stack's own count: the most it can give.
    SetText(At<engine::Text>(cell, "numberdi/count"), StrengthText(17, item ? static_cast<int64_t>(item->num) : 0));
    // The chosen count lives in m_matList rather than in the cell, so a cell redrawn for another
    // stack shows that stack's count.
    const int32_t* count = CountOf(item);
    UpdateSelectCount(cell, count ? *count : 0);
}

void SelectIntentyPropPanel::UpdateSelectCount(const std::shared_ptr<engine::GameObject>& cell, int32_t selectCount) {
    const auto cancel = At<engine::Button>(cell, "cancel_btn");
    if (cancel) {
        // This runs on each redraw and count change, so the earlier listener has to go first or
        // one press would take off several units.
        cancel->onClick.RemoveListeners(this);
        // The listener is owned by a button inside the cell; holding the cell strongly there would
        // form a cycle and keep both alive.
        const std::weak_ptr<engine::GameObject> weak = cell;
        cancel->onClick.AddListener([this, weak] { OnDescBtnClick(weak.lock()); }, this, "OnDescBtnClick");
    }
    SetShown(Child(cell, "cancel_btn"), selectCount > 0);
    SetShown(Child(cell, "intentify"), selectCount > 0);
    SetText(At<engine::Text>(cell, "intentify/mark"), StrengthText(18, selectCount));
}

// ---- the main panel ----

void IntentifyPanel::Widgets(ui::WidgetBinder& b) {
    b(m_levelNode, "middle/level");
    b(m_barNode, "middle/progressbar");
    b(m_expText, "middle/level_bar_text");
    b(m_intenBtn, "intentify_Panel/btn_strenthen_1");
    b(m_intenCostText, "intentify_Panel/comsume_1/consume_txt");
    b(m_swallowText, "intentify_Panel/exp/total_swallow");
    PreviewBasePanel::Widgets(b);
}

void IntentifyPanel::InitComponent() {
    PreviewBasePanel::InitComponent();
    if (m_selectPanel) m_selectPanel->onConfirmClick = [this](const items::MaterialCounts& s) { AfterSelectItem(s); };
    if (m_levelNode) m_levelItem = ui::CustomSecondPanel::Create<AttributeItem>(m_levelNode->transform());
    m_expBars = Bars(m_barNode);
    // Cleared first so that a second run does not append the rows twice. Rows missing from the
    // layout are skipped, and RefreshAttributePreview shows as many attributes as were found.
    m_attriList.clear();
    for (const char* name : {"attribute_01", "attribute_02", "attribute_03"})
        if (const auto row = Child(gameObject, std::string("top/") + name))
            m_attriList.push_back(ui::CustomSecondPanel::Create<AttributeItem>(row->transform()));
    // Every child of the slot row is one slot, in child order.
    m_matList.clear();
    if (m_matParent)
        for (const auto& child : m_matParent->children())
            if (child) m_matList.push_back(child->GetOrAddComponent<PreviewMatItem>());
}

void IntentifyPanel::AddEvent() {
    PreviewBasePanel::AddEvent();
    if (!m_intenBtn) return;
    m_intenBtn->onClick.RemoveListeners(this);
    m_intenBtn->onClick.AddListener([this] { OnIntentClick(); }, this, "OnIntentClick");
}

// Brings the panel to its empty state: bare slots, hidden attribute rows, no selection and a cost
// of 0.
void IntentifyPanel::InitPanel() {
    for (const auto& slot : m_matList)
        if (slot) slot->InitSelectableExpItem();
    for (const auto& row : m_attriList)
        if (row) row->SetPanelVisible(false);
    m_swallowMats.clear();
    m_swallowExp = 0;
    SetText(m_intenCostText, "0");
}

std::vector<PItemPtr> IntentifyPanel::BagMaterials() {
    const auto equip = Module_Equip::instance();
    return equip ? equip->GetBagProps(items::PropType::IntentyProp, -1) : std::vector<PItemPtr>{};
}

// Loads an item and proposes materials for it at once, discarding the previous selection. It also
// runs after a success, which readies the panel for the next round from the changed item and bag.
void IntentifyPanel::RefreshPanel(const PItemPtr& item, EquipType type) {
    PreviewBasePanel::RefreshPanel(item, type);
    const int32_t L = Level(item);
    SetText(m_levelText, StrengthText(3, L));
    SetShown(m_levelText, L > 0);
    if (m_levelItem) m_levelItem->RefreshDetail(L, L, false);
    const auto mats = BagMaterials();
    RefreshMatItem(
        &mats, [this](PreviewMatItem& s) { OnSelectItemClick(s); }, [this](PreviewMatItem& s) { OnDelItemClick(s); });
    const auto equip = Module_Equip::instance();
    m_maxLevel = equip && L >= equip->GetMaxIntenLevel(type);
    // The limit row caps both the proposal below and the later exp and cost calculations, so it is
    // fetched before either.
    m_maxLimitIntentifyInfo = equip ? equip->GetLimitIntenInfo(type, L, Advanced(item)) : nullptr;
    m_previewIntentifyInfo = nullptr;
    m_swallowMats.clear();
    if (m_maxLimitIntentifyInfo) {
        // Exp still missing up to the limit: a limit of 5000 and a total of 4200 ask for materials
        // worth 800. At or past the limit nothing is proposed and the slots stay empty.
        const int64_t need = int64_t{m_maxLimitIntentifyInfo->exp} - TotalExp(item);
        if (need > 0)
            for (const auto& [m, n] : items::ExpUtil::GetValidPItems(mats, static_cast<uint32_t>(need)))
                if (m && n > 0) m_swallowMats.emplace_back(m, n);
    }
    RefreshAfterOperate();
}

// The order matters. The display step trims the selection and sums its raw exp, the total step
// reduces that to what counts and finds the preview row, and the last three draw from those two
// results.
void IntentifyPanel::RefreshAfterOperate() {
    RefreshSwallowDisplay();
    RefreshTotalExp();
    RefreshAttributePreview();
    RefreshLevel();
    RefreshBar();
}

// Replaces the whole selection instead of adding to it, as the picker started from the current one
// and returns it complete.
void IntentifyPanel::AfterSelectItem(const items::MaterialCounts& selection) {
    m_swallowMats = selection;
    RefreshAfterOperate();
}

void IntentifyPanel::OnSelectItemClick(PreviewMatItem&) {
    const auto mats = BagMaterials();
    if (mats.empty()) return ui::Window_Alert::ShowAlert(ConfigText::GetDefalutString(229, 4), true, false, false);
    // Handing over the current selection lets the picker open with these counts instead of zeros.
    if (m_selectPanel) m_selectPanel->RefreshPanel(data, equipType, m_swallowMats, mats);
}

// Removes the slot's stack with its full count, unlike the picker's cancel button, which takes off
// one unit. An empty slot has a null item and matches nothing.
void IntentifyPanel::OnDelItemClick(PreviewMatItem& slot) {
    const auto it = std::find_if(m_swallowMats.begin(), m_swallowMats.end(),
                                 [&](const auto& p) { return slot.item && p.first == slot.item; });
    if (it == m_swallowMats.end()) return;
    m_swallowMats.erase(it);
    RefreshAfterOperate();
}

void IntentifyPanel::OnIntentClick() {
    const auto equip = Module_Equip::instance();
    // Checked here as well as through the button state, so a press that still arrives while an
    // answer is pending sends nothing.
    if (!equip || !data || m_swallowMats.empty() || m_waiting) return;
    equip->SendIntentiEquip(data, m_swallowMats);
    // One request at a time: a second before the answer would overwrite the item kept for the result screen.
    m_waiting = true;
    if (m_intenBtn) m_intenBtn->SetInteractable(false);
}

// Fills the slots in selection order and leaves the raw exp sum in m_swallowExp, which
// RefreshTotalExp then limits.
void IntentifyPanel::RefreshSwallowDisplay() {
    for (const auto& slot : m_matList)
        if (slot) slot->InitSelectableExpItem();
    // What is not shown is neither counted nor sent: the selection keeps only what the slots show.
    if (m_swallowMats.size() > m_matList.size()) {
        core::Logger::LogWarning("strengthen: {0} materials chosen for {1} slots, the rest left out",
                                 static_cast<int32_t>(m_swallowMats.size()), static_cast<int32_t>(m_matList.size()));
        m_swallowMats.resize(m_matList.size());
    }
    int64_t sum = 0;
    for (std::size_t i = 0; i < m_swallowMats.size(); ++i) {
        const auto& [m, n] = m_swallowMats[i];
        // The index stays inside m_matList because the selection was cut to the slot count above.
        if (m_matList[i]) m_matList[i]->RefreshSelectableExpItem(m, n);
        sum += int64_t{n} * SwallowOf(m);
    }
    m_swallowExp = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Turns m_swallowExp into the exp that really counts and derives the preview row and cost from it.
// It is also called alone after a gold change or an ended request; it then starts from the value
// already limited, not from the raw sum.
void IntentifyPanel::RefreshTotalExp() {
    const int32_t c = TotalExp(data);
    const auto detail = Module_Equip::GetReallyExpDetail(c, m_swallowExp, m_maxLimitIntentifyInfo);
    const int32_t t = detail.size() > 0 ? detail[0] : c;
    m_swallowExp = detail.size() > 1 ? detail[1] : 0;
    SetText(m_swallowText, std::to_string(m_swallowExp));
    const auto equip = Module_Equip::instance();
    m_previewIntentifyInfo =
        equip ? equip->GetLimitIntenLevelByExp(equipType, Level(data), t, Advanced(data)) : nullptr;
    RefreshCoinCost(t);
}

void IntentifyPanel::RefreshCoinCost(int32_t totalExp) {
    const int32_t cost = Module_Equip::GetCoinCost(equipType, TotalExp(data), totalExp, m_maxLimitIntentifyInfo);
    // Equal gold is enough, as the server and the red dots count it.
    const bool enough = StrengthPreview::PlayerGold() >= cost;
    const std::string text = std::to_string(cost);
    SetText(m_intenCostText, enough ? text : boot::GeneralConfigInfo::GetColorString(text, 0));
    // m_waiting belongs in this test: gold can change while a request is pending, and the refresh
    // that follows would otherwise enable the button again too early.
    if (m_intenBtn) m_intenBtn->SetInteractable(enough && !m_maxLevel && m_swallowExp > 0 && !m_waiting);
}

void IntentifyPanel::RefreshLevel() {
    const int32_t L = Level(data);
    // Without a preview row the level is shown leading to itself.
    if (m_levelItem) m_levelItem->RefreshDetail(L, m_previewIntentifyInfo ? m_previewIntentifyInfo->level : L, false);
}

void IntentifyPanel::RefreshBar() {
    StrengthPreview::RefreshBar(data, equipType, m_swallowExp, m_previewIntentifyInfo, m_expBars, m_expText);
}

void IntentifyPanel::RefreshAttributePreview() {
    for (const auto& row : m_attriList)
        if (row) row->SetPanelVisible(false);
    const auto list = GetAttributePreview();
    // More attributes than rows is logged and the surplus is not shown; the loop below stops at
    // the shorter of the two lists.
    if (list.size() > m_attriList.size())
        core::Logger::LogWarning("config attributes count : {0},prefab item count {1}",
                                 static_cast<int32_t>(list.size()), static_cast<int32_t>(m_attriList.size()));
    for (std::size_t i = 0; i < list.size() && i < m_attriList.size(); ++i)
        if (m_attriList[i]) m_attriList[i]->RefreshDetail(&list[i], true);
}

// Builds old and new values per attribute. With a preview row, the gains of the level rows are
// added up by attribute id; without one, old and new are equal and come from the item table or
// from the item's own fixed attributes.
std::vector<player::AttributePreviewDetail> IntentifyPanel::GetAttributePreview() const {
    std::vector<player::AttributePreviewDetail> list;
    const auto equip = Module_Equip::instance();
    if (!equip || !data) return list;
    // Percent attributes are multiplied by 100 for display, so 0.05 is shown as 5; other values
    // pass unchanged.
    const auto scaled = [](uint16_t id, double v) {
        return boot::GeneralConfigInfo::IsPercentAttribute(id) ? v * 100 : v;
    };
    const int32_t L = Level(data);
    if (m_previewIntentifyInfo) {
        const int32_t P = m_previewIntentifyInfo->level;
        for (const auto& row : equip->GetGetIntentifyInfos(equipType, L, P)) {
            if (!row || !row->attributes) continue;
            for (const auto& a : *row->attributes) {
                // When the preview stays at the current level the gain is 0, so the rows serve
                // only to name the attributes and old equals new.
                const double value = P == L ? 0
                                            : items::ItemAttachAttr::CalculateAttributeValue(
                                                  items::PropItemInfo::GetBaseAttribute(itemInfo.get(), a.id), &a);
                // An attribute found in several rows keeps one entry. With an old value of 100 and
                // gains of 10 and 15, the first row creates 100 to 110 and the second raises it to
                // 125.
                const auto at = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.id == a.id; });
                if (at != list.end()) {
                    at->newValue += value;
                    continue;
                }
                const double old = RecordMethods::GetFixedAttirbute(data, a.id);
                // An attribute the item lacks and this row does not raise gets no entry; a later
                // row with a gain can still add it.
                if (value <= 0 && old <= 0) continue;
                const double o = scaled(a.id, old);
                list.emplace_back(a.id, o, value + o);
            }
        }
        return list;
    }
    const auto e = RecordMethods::EquipAttr(data);
    // An item not yet strengthened, or one without equip data, shows the base attributes of its
    // table entry.
    if (L < 1 || !e) {
        if (itemInfo && itemInfo->attributes)
            for (const auto& a : *itemInfo->attributes)
                list.emplace_back(a.id, scaled(a.id, a.value), scaled(a.id, a.value));
        return list;
    }
    for (const auto& a : e->fixedAttrs)
        if (a && a->type != 2) list.emplace_back(a->id, scaled(a->id, a->value), scaled(a->id, a->value));
    return list;
}

// ---- the result screen ----

void IntentySuccess::Widgets(ui::WidgetBinder& b) {
    b(m_nameText, "strength/name_txt");
    b(m_levelText, "strength/txt_level_01");
    b(m_expText, "strength/level_bar_text");
    b(m_barNode, "strength/progressbar");
    BaseSuccessPanel::Widgets(b);
}

void IntentySuccess::InitComponent() {
    BaseSuccessPanel::InitComponent();
    m_expBars = Bars(m_barNode);
}

// item is the state after strengthening and gives the target; cache is the state before and gives
// the start of the count-up. The two must be separate objects, or the count would begin at its
// end.
void IntentySuccess::RefreshPanel(const PItemPtr& item, const PItemPtr& cache) {
    BaseSuccessPanel::RefreshPanel(item, cache);
    // All bars are hidden first because drawing only shows bars; those left from an earlier result
    // would otherwise remain.
    for (const auto& bar : m_expBars) SetShown(bar, false);
    m_targetLevel = Level(item);
    m_targetExp = LevelExp(item);
    // The next steps build on each other: the level gives the span, the span gives the exp per
    // step, and the drawing uses level, exp and span.
    SetCacheLevelData(Level(cache), LevelExp(cache));
    RefreshLevelUpExp();
    RefreshExpDelta();
    RefreshUIComponent();
    // The layout has no bar tween to wait for: the count-up starts now.
    enableUpdate = true;
    m_lastOperateTime = engine::Time::time();
}

void IntentySuccess::SetCacheLevelData(int32_t level, int32_t exp) {
    m_cacheCurExp = exp;
    m_cacheLevel = level;
    // The bars are used in turn, four to a cycle: level 7 uses index 3 and level 8 starts again at
    // 0. A negative level is held at index 0.
    m_expImgIndex = level < 0 ? 0 : level % 4;
}

void IntentySuccess::RefreshLevelUpExp() { m_cacheLevelUpExp = LevelSpan(equipType, m_cacheLevel); }

// Sets the exp added per step so that the rest of the level fills in about expbarUnitTime. With 20
// steps in that time and 90 exp left, 90 / 20 = 4.5 rounds up to 5 a step. It is worked out anew
// for each level, as the spans differ.
void IntentySuccess::RefreshExpDelta() {
    const auto& general = boot::GeneralConfigInfo::defaultConfig();
    const double unit = general ? general->expbarUnitTime : 0;
    const double steps = unit / m_deltaTime;
    // At least one exp a step, so that every level fills (a unit time of 0 or less fills at once).
    const double rest = std::max(0, m_cacheLevelUpExp - m_cacheCurExp);
    m_expDelta = steps > 0 ? std::max(1, static_cast<int32_t>(std::ceil(rest / steps)))
                           : std::max(1, static_cast<int32_t>(rest));
}

void IntentySuccess::RefreshUIComponent() {
    SetText(m_levelText, StrengthText(9, m_cacheLevel));
    SetText(m_expText, StrengthText(16, m_cacheCurExp, m_cacheLevelUpExp));
    const auto draw = [&](int32_t index, float fill) {
        if (index < 0 || index >= static_cast<int32_t>(m_expBars.size())) return;
        const auto& bar = m_expBars[static_cast<std::size_t>(index)];
        if (!bar) return;
        bar->SetFillAmount(fill);
        SetShown(bar, true);
        // Moving the bar to the end of its siblings draws it over the others, so the order of the
        // two calls below puts the current bar on top of the full one.
        if (const auto go = bar->gameObject()) go->SetAsLastSibling();
    };
    // The previous level's bar lies full beneath the current one. At index 0 this asks for -1,
    // which draw ignores.
    draw(m_expImgIndex - 1, 1.0f);
    // A span of 0 shows a full bar and avoids dividing by zero.
    draw(m_expImgIndex, m_cacheLevelUpExp > 0 ? static_cast<float>(m_cacheCurExp) / m_cacheLevelUpExp : 1.0f);
}

// One step of the count-up, called each frame but acting only after m_deltaTime has passed. From
// level 3 with 90 of 100 exp to level 4 with 20, it fills to 100, switches to level 4 at 0 in a
// step of its own, then climbs to 20.
void IntentySuccess::AddCurrentCacheExp() {
    const double now = engine::Time::time();
    if (now - m_lastOperateTime < m_deltaTime) return;
    m_lastOperateTime = now;
    // The end: the target reached, or passed (a bad table must not keep the screen from closing).
    const auto done = [&] {
        return m_cacheLevel > m_targetLevel || (m_cacheLevel == m_targetLevel && m_cacheCurExp >= m_targetExp);
    };
    if (!done()) {
        if (m_cacheCurExp >= m_cacheLevelUpExp) {
            SetCacheLevelData(m_cacheLevel + 1, 0);
            RefreshLevelUpExp();
            RefreshExpDelta();
        } else {
            // Held at the span so that the full bar is drawn once before the level changes; in the
            // target level it is also held at the target exp, so the last step does not overshoot.
            m_cacheCurExp = std::min(m_cacheCurExp + m_expDelta, m_cacheLevelUpExp);
            if (m_cacheLevel == m_targetLevel) m_cacheCurExp = std::min(m_cacheCurExp, m_targetExp);
        }
        RefreshUIComponent();
    }
    // Closable from the step that shows the target.
    if (done()) {
        // Stops the per-frame calls and lets a click close the screen; both happen in the step
        // that has just drawn the final values.
        enableUpdate = false;
        canClick = true;
    }
}

// Leaves the strengthening window too when Module_Equip no longer previews the item as one to
// strengthen; otherwise the player returns to the main panel for another round.
void IntentySuccess::OnExitClickSuccess() {
    BaseSuccessPanel::OnExitClickSuccess();
    const auto equip = Module_Equip::instance();
    if (equip && equip->GetPeiviewEuipeTypeByItem(itemData) != items::PreviewEquipType::Intentify && closeWindow)
        closeWindow();
}

// ---- the window ----

void Window_Strength::Open(const PItemPtr& item) {
    const auto equip = Module_Equip::instance();
    if (!equip || !item) return;
    equip->operateItem(item);
    ui::Window::ShowAsync(kName);
}

std::vector<ui::ModuleHandlerInfo> Window_Strength::ModuleHandlers() {
    return {UI_ME(Window_Strength, items::Module_Equip), UI_ME(Window_Strength, player::Module_Player)};
}

void Window_Strength::OnOpen() {
    const auto root = gameObject();
    const auto tip = Child(root, "tip");
    // The picker is created before the main panel, which receives it on creation. The layout may
    // lack it; the main panel then works with its proposed materials alone.
    m_selectPanel = tip ? ui::CustomSecondPanel::Create<SelectIntentyPropPanel>(tip->transform()) : nullptr;
    if (m_selectPanel) m_selectPanel->SetPanelVisible(false);
    m_intentifyPanel = ui::CustomSecondPanel::Create<IntentifyPanel>(root->transform(), m_selectPanel);
    // This replaces a callback set by the main panel itself; either one ends in AfterSelectItem.
    if (m_selectPanel)
        m_selectPanel->onConfirmClick = [this](const items::MaterialCounts& s) {
            if (m_intentifyPanel) m_intentifyPanel->AfterSelectItem(s);
        };
    if (const auto success = Child(root, "success_Panel")) {
        m_intentSuccessPanel = ui::CustomSecondPanel::Create<IntentySuccess>(success->transform());
        m_intentSuccessPanel->beforePanelVisible = [this](bool v) { OnSuccessVisibleChangeBefore(v); };
        m_intentSuccessPanel->afterPanelVisible = [this](bool v) { OnSuccessVisibleChangeAfter(v); };
        // Lets the result panel close the whole window from OnExitClickSuccess without knowing the
        // window's type.
        m_intentSuccessPanel->closeWindow = [this] { Hide(true); };
    }
    m_npcMono = Child(root, "npcInfo");
    enableUpdate = true;
    // Without the text table the labels keep what the layout holds. The list below covers fixed
    // labels; texts carrying numbers are written by the refresh methods.
    if (!boot::ConfigManager::Get<ConfigText>(kStrengthText)) return;
    static constexpr std::pair<const char*, int32_t> kTexts[] = {{"decoration1/biaoti/text1", 0},
                                                                 {"decoration1/biaoti/text2", 1},
                                                                 {"decoration1/biaoti/english", 2},
                                                                 {"middle/level", 4},
                                                                 {"intentify_Panel/comsume_1/consume_txt_02", 5},
                                                                 {"intentify_Panel/exp/total_tip", 6},
                                                                 {"intentify_Panel/btn_strenthen_1/Text", 7},
                                                                 {"success_Panel/title_txt", 8},
                                                                 {"tip/equipinfo", 10},
                                                                 {"tip/levelchange", 11},
                                                                 {"tip/confirm_btn/Text", 13}};
    for (const auto& [path, index] : kTexts) SetText(forging::At<engine::Text>(root, path), StrengthText(index));
}

void Window_Strength::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    const auto equip = Module_Equip::instance();
    // Read on each showing, as another item may have been chosen since the window was built.
    m_data = equip ? equip->operateItem() : nullptr;
    if (m_data && m_intentifyPanel) m_intentifyPanel->RefreshPanel(m_data);
    else if (!m_data)
        core::Logger::LogError("cannot finded a valid opreate pitem at Window_Strength :: OnBecameVisible");
    if (m_intentSuccessPanel) m_intentSuccessPanel->SetPanelVisible(false);
}

// The figure is hidden just before the result panel appears, and OnSuccessVisibleChangeAfter
// brings it back once the panel is gone.
void Window_Strength::OnSuccessVisibleChangeBefore(bool visible) {
    if (!visible) return;
    items::Module_Equip::Services::hideHomeObjects(std::vector<std::string>{});
    SetShown(m_npcMono, false);
}

void Window_Strength::OnSuccessVisibleChangeAfter(bool visible) {
    if (!visible) SetShown(m_npcMono, true);
}

void Window_Strength::OnUpdate(int32_t diff) {
    ui::Window::OnUpdate(diff);
    // The answer came (a success was handled in its event, a refusal only clears the pending operation).
    const auto equip = Module_Equip::instance();
    // Waiting lasts as long as the module's last operation is still a strengthening. This is how a
    // refusal, which raises no success event, gives the button back: RefreshTotalExp tests its
    // conditions again with m_waiting cleared.
    if (m_intentifyPanel && m_intentifyPanel->m_waiting &&
        (!equip || equip->lastOperateType() != items::EnumOperateEquipType::Intenty)) {
        m_intentifyPanel->m_waiting = false;
        if (m_intentifyPanel->data) m_intentifyPanel->RefreshTotalExp();
    }
    if (m_intentSuccessPanel && m_intentSuccessPanel->canUpdate()) m_intentSuccessPanel->AddCurrentCacheExp();
}

void Window_Strength::OnIntentySuccess(const PItemPtr& tar, const PItemPtr& lastCache) {
    if (!tar || !lastCache) {
        core::Logger::LogError("intenty success callback error, tar is {0} last cache is {1}",
                               tar ? "valid" : "error data", lastCache ? "valid" : "error data");
        return;
    }
    // Cleared before the main panel is refreshed, since that refresh sets the button state and
    // would leave it disabled while m_waiting is true.
    if (m_intentifyPanel) m_intentifyPanel->m_waiting = false;
    if (m_intentSuccessPanel) m_intentSuccessPanel->RefreshPanel(tar, lastCache);
    if (m_intentifyPanel) m_intentifyPanel->RefreshPanel(m_data);
}

void Window_Strength::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    if (e.moduleEvent != Module_Equip::EventOperateSuccess || !actived()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a parameter
    // of the wrong kind ends here or, for the two items, as a null that OnIntentySuccess logs.
    const auto* type = std::any_cast<items::EnumOperateEquipType>(&e.param1);
    if (!type || *type != items::EnumOperateEquipType::Intenty) return;
    const auto* tar = std::any_cast<PItemPtr>(&e.param2);
    const auto* cache = std::any_cast<PItemPtr>(&e.param3);
    // The clone detaches the old state from the module's item, so later changes to that item do
    // not alter the start of the count-up.
    OnIntentySuccess(tar ? *tar : nullptr, cache && *cache ? (*cache)->Clone() : nullptr);
}

// Gold decides the cost colour and whether the button can be pressed, so a change of it refreshes
// the open main panel; other currencies are ignored.
void Window_Strength::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    const auto* type = std::any_cast<items::CurrencySubType>(&e.param1);
    if (!type || *type != items::CurrencySubType::Gold) return;
    if (m_intentifyPanel && m_intentifyPanel->enable() && m_intentifyPanel->data) m_intentifyPanel->RefreshTotalExp();
}

// Drops the panels, whose callbacks point back to this window, and the item before the base class
// resets its own part for reuse.
void Window_Strength::PoolReset() {
    m_data.reset();
    m_intentifyPanel.reset();
    m_intentSuccessPanel.reset();
    m_selectPanel.reset();
    m_npcMono.reset();
    ui::Window::PoolReset();
}

}  // namespace forging
