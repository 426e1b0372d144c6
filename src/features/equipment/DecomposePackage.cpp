/*
 * Lets the player pick how many pieces of each bag item to decompose, previews the materials this
 * yields, and sends the request once an alert is confirmed. Each list row reports count changes to
 * the panel, which keeps the choices in decomposeDict and adds only the difference to previewDict,
 * so the two must always change together. Bag events rebuild the candidates and trim the choices
 * to what is still held. Both lists draw from vectors shared with their data sources, so the
 * vectors are refilled in place and then UpdateItems is called. A small settings window edits one
 * hint flag for each of six qualities and saves them on closing.
 */
#include "features/equipment/DecomposePackage.h"

#include <algorithm>
#include <limits>

#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "features/equipment/EquipWidgets.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Window_ItemTip.h"
#include "net/messages/Group04_Role.h"
#include "ui/Shown.h"
#include "ui/window/Window_Alert.h"
#include "util/Util.h"

namespace equipment {

using forging::Module_Furnace;
using items::ItemPair;
using items::Module_Equip;
using items::PItemPtr;

namespace {

std::string Text(int32_t id, int32_t index) { return boot::ConfigText::GetDefalutString(id, index); }

// Whether a bag item may be decomposed now: held, decomposable, neither worn nor locked.
bool Decomposable(const PItemPtr& item) {
    const auto equip = Module_Equip::instance();
    const auto info = InfoOf(item);
    return equip && info && info->decompose >= 1 && item->isLock == 0 && !equip->IsDressOn(item);
}

// Counts are chosen as uint16_t, so a larger stack is capped rather than wrapped: 70000 pieces
// give 65535, where a bare cast would give 4464. A null item has 0 pieces.
uint16_t Pieces(const PItemPtr& item) {
    return item ? static_cast<uint16_t>(std::min<uint32_t>(item->num, std::numeric_limits<uint16_t>::max())) : 0;
}

}  // namespace

// --- DecomposeItem ---

void DecomposeItem::Bind() {
    // Init calls this for each item the row shows, and the row is reused, so a second pass would
    // stack another listener on the minus button and build a second input.
    if (m_bound) return;
    m_bound = true;
    const auto row = gameObject();
    minusButton = ComponentAt<engine::Button>(row, "cancel_btn");
    checkBox = ChildOf(row, "selcetBox");
    numberRoot = ChildOf(row, "add_number");
    numberText = ComponentAt<engine::Text>(row, "add_number/Text");
    ownedText = ComponentAt<engine::Text>(row, "numberdi/count");
    // The plus button is the row's own button, so a tap on the row itself raises the count.
    plusButton = row ? row->GetComponent<engine::Button>() : nullptr;
    valueInput = ui::ValueInputAssist::Create(nullptr, plusButton, std::shared_ptr<engine::Text>{});
    valueInput->OnValueChange = [this](int32_t value) { SetCount(value); };
    if (minusButton)
        minusButton->onClick.AddListener(
            [this] {
                // The input is zeroed too, so its next step starts from 0 and not from the old
                // count. If it reports the change itself, the SetCount below finds the count
                // unchanged and does nothing.
                if (valueInput) valueInput->SetValue(0);
                SetCount(0);
            },
            this);
}

// The input's callback captures a raw this, so it is cut before the input is torn down.
void DecomposeItem::OnDestroy() {
    if (!valueInput) return;
    valueInput->OnValueChange = nullptr;
    valueInput->Destroy();
    valueInput = nullptr;
}

void DecomposeItem::Init(const PItemPtr& item, uint16_t count) {
    Bind();
    // The row now shows another item: whatever it reports from here on belongs to that item.
    onChange = nullptr;
    originData = item;
    // The remembered choice may exceed a stack that has since shrunk: a count of 8 on a stack of 5
    // shows 5.
    const uint16_t shown = std::min(count, Pieces(item));
    // The input still holds the previous item's count: what it reports while it is reset is not this item's.
    m_binding = true;
    if (valueInput) {
        valueInput->SetLimit(0, Pieces(item));
        valueInput->SetValue(shown);
    }
    // The count is stored directly here and not through SetCount, so showing an item never reaches
    // onChange and cannot alter the panel's totals.
    m_binding = false;
    DataCache = DecomposePair{shown, item};
    RefreshData();
}

// Every count change from the player ends here. The value is clamped to the stack, so with 12
// pieces 20 becomes 12 and -1 becomes 0. An unchanged count returns early, which keeps the same
// step from being reported twice.
void DecomposeItem::SetCount(int64_t count) {
    if (m_binding) return;
    const uint16_t next = static_cast<uint16_t>(std::clamp<int64_t>(count, 0, Pieces(originData)));
    const uint16_t old = DataCache.count;
    if (next == old) return;
    DataCache.count = next;
    RefreshNumber();
    // DataCache already holds the new count when the listener runs. The delta is signed: going
    // from 5 to 2 reports -3, and the panel takes three pieces' materials back out.
    if (onChange) onChange(DataCache, int32_t{next} - int32_t{old});
}

void DecomposeItem::RefreshNumber() {
    const bool chosen = DataCache.count != 0;
    SetLabel(numberText, std::to_string(DataCache.count));
    if (minusButton) ui::SetShown(minusButton->gameObject(), chosen);
    ui::SetShown(checkBox, chosen);
    ui::SetShown(numberRoot, chosen);
}

// The owned label shows the full stack, while the count that can be chosen stops at the cap set by
// Pieces.
void DecomposeItem::RefreshData() {
    items::Window_Cangku::BindItemInfo(gameObject() ? gameObject()->rectTransform() : nullptr, originData);
    SetLabel(ownedText, originData ? std::to_string(originData->num) : "");
    RefreshNumber();
}

// --- DecomposePackage ---

void DecomposePackage::Widgets(ui::WidgetBinder& b) {
    b(scrollView, "disassembly/left/props");
    b(previewScrollView, "disassembly/right/props");
    b(decomposeButton, "disassembly/disassembly_Btn");
    b(settingButton, "disassembly/setting_btn");
    b(nothing, "nothing");
}

void DecomposePackage::PoolReset() {
    if (m_setting) m_setting->Destroy();
    m_setting = nullptr;
    // The sources go before the vectors they share are replaced. A source kept past this point
    // would go on drawing the old vector.
    dataSource.reset();
    previewDataSource.reset();
    m_candidates = std::make_shared<std::vector<PItemPtr>>();
    m_previews = std::make_shared<std::vector<ItemPair>>();
    decomposeDict.clear();
    previewDict.clear();
    descendingOrder = false;
    ui::SubWindowOf<items::Window_Cangku>::PoolReset();
}

// Builds a fresh list from the furnace's items that pass Decomposable, sorted in the current
// order. Without the furnace module the list is empty.
std::vector<PItemPtr> DecomposePackage::Candidates() const {
    const auto furnace = Module_Furnace::instance();
    auto list =
        furnace ? furnace->GetAllItems(forging::FurnaceType::Decompose, &Decomposable) : std::vector<PItemPtr>{};
    items::Module_Cangku::SortQuity(&list, descendingOrder ? 0 : 1);
    return list;
}

bool DecomposePackage::Initialize(const ui::WindowArgs& args) {
    // When the base returns false, the listeners, sources and selection stay as they are and only
    // the list is brought up to date.
    if (!SubWindowOf::Initialize(args)) {
        Sort();
        return false;
    }
    descendingOrder = false;
    ClearControl();
    if (decomposeButton) {
        // Old listeners go first, so opening the panel again does not make one click act twice.
        decomposeButton->onClick.RemoveAllListeners();
        decomposeButton->onClick.AddListener([this] { OnDecompose(); }, this);
    }
    if (settingButton) {
        settingButton->onClick.RemoveAllListeners();
        settingButton->onClick.AddListener([this] { OpenSetting(); }, this);
    }
    *m_candidates = Candidates();
    // The source shares m_candidates, which is why later refreshes assign into the vector and
    // never swap the pointer.
    dataSource = std::make_unique<ui::DataSource<PItemPtr>>(m_candidates, scrollView,
                                                            [this](const auto& row, const PItemPtr& item) {
                                                                OnSetData(row, item);
                                                            });
    ui::SetShown(nothing, false);
    m_previews->clear();
    previewDataSource = std::make_unique<ui::DataSource<ItemPair>>(
        m_previews, previewScrollView, [this](const auto& row, const ItemPair& p) { OnPreviewSetData(row, p); },
        [this](const auto& row, const ItemPair& p) { OnPreviewItemClick(row, p); });
    return true;
}

bool DecomposePackage::UnInitialize(bool hide) {
    if (!SubWindowOf::UnInitialize(hide)) return false;
    if (decomposeButton) decomposeButton->onClick.RemoveAllListeners();
    if (settingButton) settingButton->onClick.RemoveAllListeners();
    // Closing the settings along with the panel also runs their own UnInitialize, which is where
    // the hint flags are saved.
    if (m_setting) m_setting->UnInitialize(true);
    return true;
}

void DecomposePackage::OpenSetting() {
    const auto window = WindowCache();
    const auto root = window ? ChildOf(window->gameObject(), "settingTip") : nullptr;
    if (!root) return;
    // The settings window is created on first use and kept for later openings until PoolReset
    // destroys it.
    if (!m_setting) m_setting = ui::SubWindowBase::CreateSubWindow<FurnaceWindow_Setting>(window, root);
    m_setting->Initialize();
}

void DecomposePackage::Sort() {
    // A hidden panel skips the refresh, so its selection can lag behind the bag. Initialize and
    // OnDecompose therefore bring things up to date themselves.
    if (!Root || !Root->activeInHierarchy()) return;
    *m_candidates = Candidates();
    // The order matters: pruning judges by the new candidates, and the rows drawn afterwards read
    // their counts from the pruned selection.
    PruneSelection();
    if (dataSource) dataSource->UpdateItems();
    ui::SetShown(nothing, false);
}

// Brings the selection in line with the bag. An item no longer listed drops to 0, and one with a
// smaller stack drops to what is held: 5 chosen with 3 left keeps 3 and passes -2 to the material
// calculation. Counts never rise here.
void DecomposePackage::PruneSelection() {
    const auto equip = Module_Equip::instance();
    for (size_t i = 0; i < decomposeDict.size();) {
        auto& [id, pair] = decomposeDict[i];
        // The item is looked up again by id, since the selection may hold an object from before
        // the bag changed.
        const auto held = equip ? equip->GetProp(id) : nullptr;
        const bool listed = std::any_of(m_candidates->begin(), m_candidates->end(),
                                        [id = id](const PItemPtr& c) { return c && c->itemId == id; });
        const uint16_t keep = listed ? std::min(pair.count, Pieces(held)) : 0;
        if (keep != pair.count) {
            // What the dropped pieces would have given leaves the preview with them.
            RefreshMatrial(Module_Equip::CalcDecomposeMatrial(pair.item, int32_t{keep} - int32_t{pair.count}));
            pair.count = keep;
        }
        // This comes after the materials are taken back, so that sum still uses the item the
        // pieces were chosen with.
        if (held) pair.item = held;
        // Erasing moves the next entry into slot i, so i advances only when the entry stays. It is
        // the last step because it invalidates the id and pair references.
        if (pair.count == 0) decomposeDict.erase(decomposeDict.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    RefreshPreviewList();
}

void DecomposePackage::RevertOrder() {
    descendingOrder = !descendingOrder;
    Sort();
}

void DecomposePackage::SetOrder(bool order) {
    // Setting the order already in use costs no rebuild, whereas RevertOrder always flips and
    // sorts.
    if (order == descendingOrder) return;
    descendingOrder = order;
    Sort();
}

// Empties both dictionaries together with the preview list. The candidate rows are not redrawn
// here, so a caller with rows on screen must update dataSource afterwards.
void DecomposePackage::ClearControl() {
    m_previews->clear();
    if (previewDataSource) previewDataSource->UpdateItems();
    decomposeDict.clear();
    previewDict.clear();
}

// Returns 0 for an item that is not chosen, which lets OnSetData ask about any row.
uint16_t DecomposePackage::SelectedCount(uint64_t itemId) const {
    for (const auto& [id, pair] : decomposeDict)
        if (id == itemId) return pair.count;
    return 0;
}

int64_t DecomposePackage::PreviewTotal(int32_t itemTypeId) const {
    for (const auto& [id, pair] : previewDict)
        if (id == itemTypeId) return pair.count;
    return 0;
}

// Returns copies in the order the items were first chosen, so later changes to decomposeDict do
// not touch the result.
std::vector<DecomposePair> DecomposePackage::Selection() const {
    std::vector<DecomposePair> list;
    for (const auto& [id, pair] : decomposeDict) list.push_back(pair);
    return list;
}

void DecomposePackage::OnSetData(const std::shared_ptr<engine::RectTransform>& row, const PItemPtr& item) {
    const auto go = row ? row->gameObject() : nullptr;
    if (!go || !item) return;
    // Rows are recycled, so the component is reused when present. Init clears the previous item's
    // callback and sets the count, and only then is the new callback attached.
    const auto cell = go->GetOrAddComponent<DecomposeItem>();
    cell->Init(item, SelectedCount(item->itemId));
    // The row's callback holds the panel weakly, so a row neither keeps it alive nor calls into it
    // once it is gone.
    const std::weak_ptr<DecomposePackage> weak = std::static_pointer_cast<DecomposePackage>(shared_from_this());
    cell->onChange = [weak, item](const DecomposePair& pair, int32_t delta) {
        if (const auto self = weak.lock()) self->OnRowChange(item, pair, delta);
    };
}

// Stores the row's new count, with 0 removing the entry, so decomposeDict never keeps a zero. The
// preview is then moved by the delta alone: raising a count from 2 to 5 adds the materials of 3
// pieces.
void DecomposePackage::OnRowChange(const PItemPtr& item, const DecomposePair& pair, int32_t delta) {
    const auto at = std::find_if(decomposeDict.begin(), decomposeDict.end(),
                                 [&](const auto& e) { return e.first == item->itemId; });
    if (pair.count != 0) {
        if (at != decomposeDict.end()) at->second.count = pair.count;
        else decomposeDict.emplace_back(item->itemId, DecomposePair{pair.count, item});
    } else if (at != decomposeDict.end()) {
        decomposeDict.erase(at);
    }
    RefreshMatrial(Module_Equip::CalcDecomposeMatrial(item, delta));
    RefreshPreviewList();
}

// Adds signed amounts to the running totals. With 10 of a material in the preview, -4 leaves 6,
// and a further -6 removes the entry, so no row shows a zero.
void DecomposePackage::RefreshMatrial(const std::vector<ItemPair>& materials) {
    for (const auto& m : materials) {
        const auto at =
            std::find_if(previewDict.begin(), previewDict.end(), [&](const auto& e) { return e.first == m.itemId; });
        if (at == previewDict.end()) {
            if (m.count != 0) previewDict.emplace_back(m.itemId, m);
            if (m.count < 0) core::Logger::LogError("there is some Error for decompose matrials");
            continue;
        }
        at->second.count += m.count;
        if (at->second.count < 0) core::Logger::LogError("there is some Error for decompose matrials");
        if (at->second.count == 0) previewDict.erase(at);
    }
}

void DecomposePackage::RefreshPreviewList() {
    m_previews->clear();
    for (const auto& [id, pair] : previewDict) m_previews->push_back(pair);
    // Higher quality first, then the higher experience; a material without a record goes last.
    const auto key = [](const ItemPair& p) {
        const auto info = items::PropItemInfo::Find(p.itemId);
        if (!info) core::Logger::LogError("decompose material " + std::to_string(p.itemId) + " has no item record");
        // Tuples compare from the left and smaller comes first, so the values are negated: quality
        // 5 gives -5 and precedes quality 3 with -3. The leading 1 puts a material without a
        // record behind all others. Equal keys keep the order of previewDict.
        return info ? std::tuple(0, -info->quality, -static_cast<int64_t>(info->swallowedExpr))
                    : std::tuple(1, 0, int64_t{0});
    };
    std::stable_sort(m_previews->begin(), m_previews->end(),
                     [&](const ItemPair& a, const ItemPair& b) { return key(a) < key(b); });
    if (previewDataSource) previewDataSource->UpdateItems();
}

void DecomposePackage::OnPreviewSetData(const std::shared_ptr<engine::RectTransform>& row, const ItemPair& pair) {
    const auto go = row ? row->gameObject() : nullptr;
    const auto info = items::PropItemInfo::Find(pair.itemId);
    if (!go || !info) return;
    util::ItemCellFunctions::SetItemInfo(go, info.get(), 0, 0, true, 1);
    SetLabel(ComponentAt<engine::Text>(go, "numberdi/count"), std::to_string(pair.count));
}

void DecomposePackage::OnPreviewItemClick(const std::shared_ptr<engine::RectTransform>&, const ItemPair& pair) {
    if (const auto global = global::Module_Global::instance())
        global->UpdateGlobalTip(static_cast<uint16_t>(pair.itemId), true, true);
}

void DecomposePackage::OnDecompose() {
    // The choices are checked against the bag first, so the sum in the question counts only pieces
    // still held.
    PruneSelection();
    if (decomposeDict.empty()) {
        global::Module_Global::ShowMessage(kText, 4);
        return;
    }
    // The question names pieces, not entries: 3 of one item and 2 of another give 5.
    int64_t sum = 0;
    for (const auto& [id, pair] : decomposeDict) sum += pair.count;
    auto question = util::Util::Format(Text(kText, 2), sum);
    const auto selection = Selection();
    const auto furnace = Module_Furnace::instance();
    // The furnace decides from the selection whether the extra warning line is added to the
    // question.
    if (furnace && furnace->IsNeedQualityHint(&selection)) question += "\n" + Text(kHintText, 0);
    // The alert can outlast the panel, so its callback holds the panel weakly and does nothing if
    // it is gone.
    const std::weak_ptr<DecomposePackage> weak = std::static_pointer_cast<DecomposePackage>(shared_from_this());
    ui::Window_Alert::ShowAlertDefalut(
        question,
        [weak] {
            const auto self = weak.lock();
            const auto furnace = Module_Furnace::instance();
            if (!self || !furnace) return;
            // The bag may have changed while the question was open.
            self->PruneSelection();
            // The selection is read again after pruning, so the request can hold less than the
            // question named, and nothing is sent if nothing is left.
            if (!self->decomposeDict.empty()) furnace->RequestComposeItem(self->Selection());
        },
        {}, Text(kText, 0), Text(kText, 1));
}

void DecomposePackage::ResponseDecomposeItem(const net::ScItemDecompose& msg) {
    // On failure the selection is left alone, so the player can try again without choosing anew.
    if (msg.result != 0) {
        global::Module_Global::ShowMessage(kFailText, msg.result);
        return;
    }
    items::Window_ItemTip::Show(Text(kText, 3), msg.items);
    // Clearing comes before the redraw, because the rows take their counts from decomposeDict. The
    // candidate list itself is not rebuilt here; that happens in Sort when a bag event arrives.
    ClearControl();
    if (dataSource) dataSource->UpdateItems();
}

void DecomposePackage::_ME(core::ModuleEventOf<Module_Furnace>& e) {
    if (e.moduleEvent != Module_Furnace::ResponseDecomposeItem) return;
    // The message is used only if it has the expected type; otherwise the event is ignored.
    if (const auto* msg = dynamic_cast<const net::ScItemDecompose*>(e.msg.get())) ResponseDecomposeItem(*msg);
}

void DecomposePackage::_ME(core::ModuleEventOf<Module_Equip>& e) {
    if (e.moduleEvent == Module_Equip::EventBagInfo || e.moduleEvent == Module_Equip::EventItemDataChange ||
        e.moduleEvent == Module_Equip::EventUpdateBagProp)
        Sort();
}

// --- FurnaceWindow_Setting ---

void FurnaceWindow_Setting::Widgets(ui::WidgetBinder& b) {
    b(closeButton, "settingTip/settingPanel/close_button");
    b(bgButton, "settingTip/bg");
    b(panel, "settingTip/settingPanel");
}

void FurnaceWindow_Setting::PoolReset() {
    toggles.clear();
    ui::SubWindowBase::PoolReset();
}

void FurnaceWindow_Setting::InitComponent() {
    // Slot q - 1 belongs to quality q, so option01 sits at index 0 and option06 at index 5. A
    // toggle absent from the layout leaves a null slot, which Initialize skips.
    toggles.assign(6, nullptr);
    for (int32_t q = 1; q <= 6; ++q) {
        const auto toggle = ComponentAt<engine::Toggle>(panel, "option0" + std::to_string(q));
        toggles[static_cast<size_t>(q - 1)] = toggle;
        if (!toggle) continue;
        toggle->onValueChanged.AddListener(
            [q](bool on) {
                if (const auto furnace = Module_Furnace::instance()) furnace->SetQualityHintState(q, on);
            },
            this);
    }
}

bool FurnaceWindow_Setting::Initialize(const ui::WindowArgs& args) {
    if (!SubWindowBase::Initialize(args)) return false;
    const auto furnace = Module_Furnace::instance();
    for (int32_t q = 1; q <= 6; ++q) {
        // The size check covers an emptied vector, as PoolReset leaves it. The conditional yields
        // a temporary shared_ptr, whose life the const reference extends.
        const auto& toggle = toggles.size() >= static_cast<size_t>(q) ? toggles[static_cast<size_t>(q - 1)] : nullptr;
        const bool state = furnace && furnace->GetQualityHintState(q);
        // Only toggles that differ from the stored flag are set. Without the furnace module every
        // flag reads as off.
        if (toggle && toggle->isOn() != state) toggle->SetIsOn(state);
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(
            [this] {
                // The close button triggers the background's click, so both ways out share the one
                // listener that calls UnInitialize.
                if (bgButton) bgButton->onClick.Invoke();
            },
            this);
    }
    if (bgButton) {
        bgButton->onClick.RemoveAllListeners();
        bgButton->onClick.AddListener([this] { UnInitialize(true); }, this);
    }
    return true;
}

bool FurnaceWindow_Setting::UnInitialize(bool hide) {
    if (!SubWindowBase::UnInitialize(hide)) return false;
    // Toggles change the flags in the furnace module as they are switched; saving waits until the
    // window closes, and is skipped when the base returns false.
    if (const auto furnace = Module_Furnace::instance()) furnace->SaveHintMask();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    return true;
}

}  // namespace equipment
