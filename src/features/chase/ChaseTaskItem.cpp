/*
 * Fills the cells of a task page and the task detail panel from task records, config rows and
 * stage previews. A page looks up the held task for each of its rows: a held task gets a coloured
 * cell whose click goes to the page's callback, while a row without one gets a grey cell whose
 * click goes to Module_Chase::ClickUnlock. The detail panel uses the same component class with its
 * own widgets and its own init flag. Widgets are looked up once, but texts, visibility and button
 * listeners are set again on each refresh, because cells are reused for different tasks.
 */
#include "features/chase/ChaseTaskItem.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "stage/StageInfo.h"
#include "ui/UIDynamicImage.h"
#include "util/UiExtensions.h"
#include "util/UiText.h"
#include "ui/Shown.h"
#include "features/chase/ChaseParts.h"

namespace chase {

core::Hook<std::optional<ChaseTaskItem::DropUp>(int32_t taskId)> ChaseTaskItem::Services::curDropUp{
    "ChaseTaskItem::Services::curDropUp"};

namespace {

// A null root, a missing node or a missing component all give null, so callers can look up
// optional widgets in one step. Asking for GameObject returns the node itself instead of a
// component on it.
template <class C>
std::shared_ptr<C> At(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    if constexpr (std::is_same_v<C, engine::GameObject>) return go;
    else return go ? go->GetComponent<C>() : nullptr;
}
using ui::SetShown;
std::string Fraction(int32_t a, int32_t b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace

// Other kinds take their name from the module's name table, keyed by row ID. Without the module or
// an entry the name is empty.
std::string ChaseTaskItem::DisplayName(const TaskInfo& row, TaskType kind) {
    if (kind == TaskType::Emergency || kind == TaskType::Awake) return row.name();
    auto m = Module_Chase::instance();
    if (!m) return {};
    const auto it = m->allTasks_Name().find(row.ID);
    return it == m->allTasks_Name().end() ? std::string() : it->second;
}

void ChaseTaskItem::SetStageIcon(const Object& target, const TaskInfo* row) {
    const auto stage = row ? boot::ConfigManager::Get<stage::StageInfo>(row->stageId) : nullptr;
    if (!target || !stage || stage->icon.empty()) return;
    // Only the part before the first semicolon is loaded: "a;b" gives "a", and a string with no
    // semicolon is used whole. An empty first part loads nothing and leaves the target's image as
    // it was.
    const auto icon = stage->icon.substr(0, stage->icon.find(';'));
    if (!icon.empty()) ui::UIDynamicImage::LoadImage(target, icon, nullptr);
}

std::vector<ChaseTaskItem::Object> ChaseTaskItem::InitRewardItem(const Object& parent, std::vector<Object>* list) {
    std::vector<Object> out;
    if (parent)
        for (const auto& child : parent->children()) out.push_back(child);
    if (list) *list = out;
    return out;
}

// Walks the preview ids and packs the usable ones into the cells from the front, stopping when the
// cells run out. A stage that can't be found hides every cell and logs the id.
void ChaseTaskItem::ShowRewards(const TaskInfo* row, const std::vector<Object>& cells, bool isDetail, bool canGoto) {
    const auto stage = row ? boot::ConfigManager::Get<stage::StageInfo>(row->stageId) : nullptr;
    if (!stage) {
        for (const auto& c : cells) SetShown(c, false);
        core::Logger::LogError("refresh the chase task,stageId = {0} connot be finded!", row ? row->stageId : 0);
        return;
    }
    std::size_t count = 0;
    const int32_t proto = PlayerProto();
    for (int32_t id : stage->previewRewardItemId.value_or(std::vector<int32_t>{})) {
        if (count >= cells.size()) break;
        if (id == -1) {
            if (!isDetail) break;
            // In a detail list the marker restarts filling at the first cell. With ids {5, 6, -1,
            // 7}, all valid, and four cells, 5 and 6 are written first, then 7 replaces 5 and the
            // tail loop hides the cell still holding 6. A page cell stops at the marker and keeps
            // 5 and 6.
            count = 0;
            continue;
        }
        const auto item = boot::ConfigManager::Get<items::PropItemInfo>(id);
        // Items that have no config or don't suit the player's vocation are skipped without
        // advancing count, so the shown cells have no gaps between them.
        if (!item || !item->IsValidVocation(proto)) continue;
        const auto& cell = cells[count];
        if (!cell) continue;
        util::ItemCellFunctions::SetItemInfoSimple(cell, item.get());
        if (isDetail) {
            auto button = cell->GetOrAddComponent<engine::Button>();
            // Cells are reused between tasks, so the old listener must go first; otherwise one
            // click would also open the tip of an earlier item.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(
                [id, canGoto] {
                    if (auto g = global::Module_Global::instance())
                        g->UpdateGlobalTip(static_cast<uint16_t>(id), true, canGoto);
                },
                nullptr, "OnRewardClick");
        }
        cell->SetActive(true);
        ++count;
    }
    for (std::size_t i = count; i < cells.size(); ++i) SetShown(cells[i], false);
}

// Guarded by m_isInit, separate from the isInited flag of the detail panel, because the two
// templates have different node paths. The boss icon and challenge counter start hidden until a
// refresh decides on them.
void ChaseTaskItem::InitComponent() {
    if (m_isInit) return;
    m_isInit = true;
    const auto go = gameObject();
    itemButton = go->GetOrAddComponent<engine::Button>();
    m_chaseIcon = At<engine::GameObject>(go, "mask/chaseIcon");
    m_chaseName = At<engine::Text>(go, "nameText");
    m_chaseRewardItems = InitRewardItem(At<engine::GameObject>(go, "pre_award"));
    stars.clear();
    if (const auto parent = At<engine::GameObject>(go, "star_parent"))
        stars = parent->GetComponentsInChildren<engine::Image>(true);
    bossIcon = At<engine::GameObject>(go, "bossicon");
    SetShown(bossIcon, false);
    challengeText = At<engine::Text>(go, "challenge/Text");
    challengeParent = At<engine::GameObject>(go, "challenge");
    SetShown(challengeParent, false);
    dropUp = At<engine::GameObject>(go, "up");
    rateUp = At<engine::GameObject>(go, "up/rateUp");
    numberUp = At<engine::GameObject>(go, "up/numberUp");
    dropItem = At<engine::GameObject>(go, "up/item");
    accept_Image = At<engine::Image>(go, "bg_01/arresting_bottom_img_01");
}

// The form for a held task. The id comes from the config row when there is one and from the record
// otherwise, so a task without a row still gets an id, with an empty name and no rewards.
void ChaseTaskItem::RefreshTaskItem(const ChaseTaskPtr& task, int32_t index, OnClick click) {
    InitComponent();
    if (!task) return;
    const auto& row = task->taskConfigInfo;
    const int32_t id = row ? row->ID : task->taskId();
    restrainId(id);
    chaseTaskItemId = id;
    const TaskType kind = task->taskType();
    const bool passed = task->taskData && task->taskData->state == kTaskPassed;
    SetShown(accept_Image,
             (kind == TaskType::Easy || kind == TaskType::Difficult || kind == TaskType::Nightmare) && !passed);
    SetStageIcon(m_chaseIcon, row.get());
    util::UiTextFunctions::SetText(m_chaseName, row ? DisplayName(*row, kind) : std::string());
    ShowRewards(row.get(), m_chaseRewardItems, false, true);
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int32_t>(i) < task->star());
    // The index counts from zero, so only the sixth cell of a page carries the boss icon.
    SetShown(bossIcon, index == 5);
    if (itemButton) {
        itemButton->onClick.RemoveAllListeners();
        // The listener holds the task by shared pointer, which keeps it alive until the next
        // refresh replaces the listener.
        itemButton->onClick.AddListener(
            [task, click] {
                if (click) click(task);
            },
            this, "OnItemClick");
    }
    SetShown(challengeParent, kind == TaskType::Difficult || kind == TaskType::Nightmare);
    // Clamped because canEnterTimes can fall below zero. With a challenge count of 3 and no
    // resets, 1 used run shows "2/3" and 4 used runs show "0/3" instead of "-1/3".
    util::UiTextFunctions::SetText(challengeText,
                                   Fraction(std::max(task->canEnterTimes(), 0), row ? row->challengeCount : 0));
    RefreshDropUp(task);
}

// Shows the mark for a running drop rise, if the hook reports one for this task: type 1 lights the
// rate sign, type 2 the number sign.
void ChaseTaskItem::RefreshDropUp(const ChaseTaskPtr& task) {
    const auto pd = Services::curDropUp(task->taskId());
    SetShown(dropUp, pd.has_value());
    if (!pd) return;
    SetShown(rateUp, pd->type == 1);
    SetShown(numberUp, pd->type == 2);
    int32_t item = pd->itemTypeId;
    // An id of -1 means the rise names no item, so the stage's first preview item stands in. That
    // entry can itself be -1, the list's separator, which is no item to show.
    if (item == -1) {
        const auto stage = task->stageInfo();
        if (!task->taskConfigInfo || !stage || !stage->previewRewardItemId || stage->previewRewardItemId->empty())
            return;
        item = stage->previewRewardItemId->front();
        if (item == -1) return;
    }
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(item);
    if (!info || !dropItem) return SetShown(dropItem, false);
    SetShown(dropItem, true);
    util::ItemCellFunctions::SetItemInfoSimple(dropItem, info.get());
    for (const char* name : {"quality", "qualityRune", "intentify"}) SetShown(dropItem->FindChild(name), false);
}

// The form for a row the player holds no task for. There is no record to read, so stars and drop
// mark are hidden and the counter shows the full allowance, such as "3/3".
void ChaseTaskItem::RefreshTaskItem(const std::shared_ptr<TaskInfo>& row, int32_t index) {
    InitComponent();
    if (!row) return;
    restrainId(row->ID);
    chaseTaskItemId = row->ID;
    auto m = Module_Chase::instance();
    const TaskType kind = m ? m->GetCurrentTaskType(row.get()) : TaskType::Count;
    SetShown(accept_Image, false);
    SetStageIcon(m_chaseIcon, row.get());
    util::UiTextFunctions::SetText(m_chaseName, DisplayName(*row, kind));
    if (itemButton) {
        itemButton->onClick.RemoveAllListeners();
        // The weak pointer keeps the button from extending the row's life; a click after the row
        // is gone does nothing.
        std::weak_ptr<TaskInfo> weak = row;
        itemButton->onClick.AddListener(
            [weak] {
                auto r = weak.lock();
                if (auto mc = Module_Chase::instance(); mc && r) mc->ClickUnlock(r.get());
            },
            this, "OnItemClick");
    }
    ShowRewards(row.get(), m_chaseRewardItems, false, true);
    for (const auto& s : stars) SetShown(s, false);
    SetShown(bossIcon, index == 5);
    SetShown(challengeParent, kind == TaskType::Difficult || kind == TaskType::Nightmare);
    util::UiTextFunctions::SetText(challengeText, Fraction(std::max(row->challengeCount, 0), row->challengeCount));
    SetShown(dropUp, false);
}

// Looks up the detail widgets once. The star panel component is added to its node if absent, and
// the close button is tried at two paths because either can hold it.
void ChaseTaskItem::IniteDetailPanel() {
    if (isInited) return;
    isInited = true;
    const auto go = gameObject();
    detail_DescriptionText = At<engine::Text>(go, "kuang/describion/zongjiText");
    detail_Icon = At<engine::GameObject>(go, "kuang/map/icon");
    detail_stars.clear();
    if (const auto parent = At<engine::GameObject>(go, "kuang/diff_parent"))
        detail_stars = parent->GetComponentsInChildren<engine::Image>(true);
    detail_taskName = At<engine::Text>(go, "kuang/name");
    fatigue_text = At<engine::Text>(go, "kuang/normal_Btn/zhuibu/consume/number");
    toChaseBtn = At<engine::Button>(go, "kuang/normal_Btn/zhuibu");
    closeBtn = At<engine::Button>(go, "close_button");
    if (!closeBtn) closeBtn = At<engine::Button>(go, "kuang/close_button");
    detail_items = InitRewardItem(At<engine::GameObject>(go, "kuang/pre_award_parent"));
    if (const auto star = At<engine::GameObject>(go, "kuang/starDesc"))
        chaseStarPanel = star->GetOrAddComponent<ChaseStarPanel>();
    remainRestTime = At<engine::Text>(go, "kuang/remainchallengeCount/remainCount");
    resetBtn = At<engine::Button>(go, "kuang/remainchallengeCount/resetBtn");
    awakePanel = At<engine::GameObject>(go, "kuang/normal_Btn/awake");
    util::UiTextFunctions::SetText(At<engine::Text>(go, "kuang/Text"), Module_Chase::kChaseUIText, 21);
}

// Opens the panel on a task and rewires its buttons. The init runs even for a null task, but the
// panel is then neither shown nor changed.
void ChaseTaskItem::RefreshDetailPanel(const ChaseTaskPtr& task, OnClick callback) {
    IniteDetailPanel();
    if (!task) return;
    gameObject()->SetActive(true);
    SetShown(awakePanel, false);
    const auto& row = task->taskConfigInfo;
    const TaskType kind = task->taskType();
    util::UiTextFunctions::SetText(detail_DescriptionText, row ? row->desc() : std::string());
    util::UiTextFunctions::SetText(detail_taskName, row ? row->name() : std::string());
    SetStageIcon(detail_Icon, row.get());
    ShowRewards(row.get(), detail_items, true, true);
    for (std::size_t i = 0; i < detail_stars.size(); ++i)
        SetShown(detail_stars[i], static_cast<int32_t>(i) < task->star());
    const int32_t fatigue = row ? row->fatigueCount : 0;
    std::string cost = "×" + std::to_string(fatigue);
    auto p = player::Module_Player::instance();
    // The cost is coloured only when the player's fatigue is below it, and the coloured string is
    // then inserted into the text. Without role info it stays plain.
    if (p && p->roleInfo() && p->roleInfo()->fatigue < fatigue) cost = boot::GeneralConfigInfo::GetColorString(cost, 0);
    util::UiTextFunctions::SetText(fatigue_text,
                                   util::TextLookupFunctions::GetString(Module_Chase::kChaseUIText, 50, cost));
    // The listeners below get a weak pointer to the panel, since a shared one stored in a button
    // under that same panel would let it keep itself alive.
    std::weak_ptr<engine::GameObject> self = gameObject();
    if (toChaseBtn) {
        SetShown(toChaseBtn, kind != TaskType::Nightmare && kind != TaskType::Awake);
        toChaseBtn->onClick.RemoveAllListeners();
        toChaseBtn->onClick.AddListener(
            [task, callback, self, kind] {
                auto m = Module_Chase::instance();
                // An Active task is checked against its level's cross limit at click time, so runs
                // made since the panel was filled count too. With a limit of 2 and 2 runs used, a
                // message appears and the panel stays open. If the level has no event or no count,
                // the click ends without effect.
                if (kind == TaskType::Active && m) {
                    const int32_t level = task->taskConfigInfo ? task->taskConfigInfo->level : -1;
                    const auto& events = m->allActiveItems();
                    const auto e = std::find_if(events.begin(), events.end(),
                                                [level](const auto& a) { return a && a->taskLv == level; });
                    const auto used = m->activeChallengeCount().find(level);
                    if (e == events.end() || used == m->activeChallengeCount().end()) return;
                    if (used->second >= (*e)->crossLimit)
                        return global::Module_Global::ShowMessage(Module_Chase::kChaseUIText, 39);
                }
                // Hidden before the callback, so a callback that shows this panel again is not
                // undone.
                if (auto go = self.lock()) go->SetActive(false);
                if (callback) callback(task);
            },
            this, "OnGoClick");
    }
    if (closeBtn) {
        closeBtn->onClick.RemoveAllListeners();
        closeBtn->onClick.AddListener(
            [] {
                if (auto m = Module_Chase::instance(); m && m->targetTaskFromForge) m->SetTargetTask(nullptr);
            },
            this, "OnCloseClick");
    }
    if (chaseStarPanel) chaseStarPanel->RefreshPanel(task, false);
    // A count of 3 with 1 run over shows "2/3" and no reset button. At 3 runs over, left is 0 and
    // a Difficult task offers the reset. Only the displayed number is clamped at zero.
    const int32_t left = (row ? row->challengeCount : 0) - (task->taskData ? task->taskData->dailyOverTimes : 0);
    if (remainRestTime) {
        SetShown(remainRestTime->gameObject()->parent(), kind == TaskType::Difficult);
        util::UiTextFunctions::SetText(remainRestTime, Fraction(std::max(left, 0), row ? row->challengeCount : 0));
    }
    if (resetBtn) {
        SetShown(resetBtn, left < 1 && kind == TaskType::Difficult);
        resetBtn->onClick.RemoveAllListeners();
        resetBtn->onClick.AddListener(
            [task, callback, self] {
                if (!callback) return;
                // Here the callback comes first and the panel is hidden afterwards, so it ends up
                // closed whatever the callback showed. With no callback it stays open.
                callback(task);
                if (auto go = self.lock()) go->SetActive(false);
            },
            this, "OnResetClick");
    }
}

// ---- the page ----

void ChasePageItem::IniteCompent() {
    if (isInited) return;
    isInited = true;
    roots.clear();
    // A missing node is stored as null rather than skipped, so that positions in roots keep
    // matching positions in the page's task list.
    for (const char* name : kRootNames) roots.push_back(gameObject()->Find(name));
}

// Rows and roots are paired by position. A page with four rows fills level_01 to level_04 and
// hides level_05 and level_06, which may still carry cells from another page.
void ChasePageItem::RefreshPage(const std::shared_ptr<Chase_PageItem>& page, const ChaseTaskItem::OnClick& click) {
    if (!page) return;
    IniteCompent();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (i < page->current_Tasks.size()) {
            SetShown(roots[i], true);
            _RefreshItem(roots[i], page->current_Tasks[i], static_cast<int32_t>(i), click);
        } else {
            SetShown(roots[i], false);
        }
    }
}

// Chooses the cell's form by whether the module holds a task for the row; without the module the
// cell is treated as locked. The cell component is added on first use and reused later.
void ChasePageItem::_RefreshItem(const std::shared_ptr<engine::GameObject>& root, const std::shared_ptr<TaskInfo>& row,
                                 int32_t index, const ChaseTaskItem::OnClick& click) {
    if (!root || !row) return;
    auto cell = root->GetOrAddComponent<ChaseTaskItem>();
    auto m = Module_Chase::instance();
    const auto held = m ? m->GetTargetTask(row->ID) : nullptr;
    const auto images = root->GetComponentsInChildren<engine::Image>(true);
    root->SetActive(false);
    root->SetActive(true);
    if (held) cell->RefreshTaskItem(held, index, click);
    else cell->RefreshTaskItem(row, index);
    // Saturation is written in both cases, since a reused cell may have been grey for its previous
    // row.
    for (const auto& image : images) image->SetSaturation(held ? 1.0f : 0.0f);
}

}  // namespace chase
