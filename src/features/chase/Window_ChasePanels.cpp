// The campaign window's event-stage list with its drop preview and tries, and the star chests of a level.
#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "ui/UIDynamicImage.h"
#include "util/Parse.h"
#include "util/UiText.h"
#include "ui/Shown.h"
#include "features/chase/ChaseParts.h"

namespace chase {

namespace {

using global::Module_Global;

using ui::SetShown;
// Makes a click on the cell open the tip of item `id`. Both callers hand over cells that are
// reused between refreshes, so the old listeners go first; otherwise one click would also open the
// tips of items the cell showed before.
void TipOnClick(const std::shared_ptr<engine::GameObject>& cell, int32_t id) {
    auto button = cell->GetOrAddComponent<engine::Button>();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        [id] {
            if (auto g = Module_Global::instance()) g->UpdateGlobalTip(static_cast<uint16_t>(id), true, true);
        },
        nullptr, "OnTipClick");
}
// The child at `index` of the parent, or a new copy of the template added to it.
std::shared_ptr<engine::GameObject> CellAt(const std::shared_ptr<engine::GameObject>& parent,
                                           const std::shared_ptr<engine::GameObject>& templ, int32_t index) {
    if (!parent) return nullptr;
    if (index < parent->childCount()) return parent->GetChild(index);
    // The copy goes to the end of the parent, so it stands at `index` only when `index` equals the
    // child count. With no parent, or too few children and no template, the result is null, and
    // callers must skip that item.
    return templ ? engine::GameObject::Instantiate(templ, parent) : nullptr;
}

}  // namespace

// Does nothing until the module holds its chase info. With no open event stage it shows text 37
// and the present screen stays as it is.
void Window_Chase::OnClickAtciveBtn() {
    auto m = Module_Chase::instance();
    if (!m || !m->chaseInfo) return;
    if (m->openActiveItems().empty()) return Module_Global::ShowMessage(T, 37);
    CreateActiveContains();
}

// Switches the window to the event list: the list panel and the event title come on, while the
// task pages, the mode titles, the emergency title and the level select box go off. The list is
// filled last, once its panel is shown.
void Window_Chase::CreateActiveContains() {
    AnyPanelState();
    SetShown(selectActivePanel, true);
    SetShown(tasksPanel, false);
    SetShown(tittlePanel, true);
    SetShown(activeTittle, true);
    SetShown(mainTittles, false);
    SetShown(selectView, false);
    SetShown(emergencyTittle, false);
    RefreshActive();
}

void Window_Chase::RefreshActive() {
    auto m = Module_Chase::instance();
    if (!m || !activeData) return;
    // The view gets its own copy of the module's open stages in the same order, so lastSelectIndex
    // points at the same row in both.
    activeData->SetItems(std::make_shared<std::vector<std::shared_ptr<ActiveTaskInfo>>>(m->openActiveItems()));
    const int32_t n = activeData->count();
    // Must be set before OnProgressChanged below, which reads it. Arrows are wanted only when rows
    // overflow the view: 5 rows in a view of 3 gives true, 3 rows give false.
    isShowBtn = activeView && n > activeView->viewCount();
    // The remembered index can be stale if fewer stages are open now than when it was stored; an
    // index outside the list is ignored, not scrolled to.
    if (activeView && m->lastSelectIndex >= 0 && m->lastSelectIndex < n)
        activeView->ScrollToIndex(m->lastSelectIndex, 0.4f);
    OnProgressChanged(activeView ? activeView->progress() : 0.0f);
}

// Hides the arrow that has nowhere left to go. The 0.01 margins absorb rounding at the ends: at
// progress 0 only the right arrow shows, at 0.5 both, at 1 only the left. When all rows fit, both
// stay hidden.
void Window_Chase::OnProgressChanged(float progress) {
    SetShown(leftBtn, progress > 0.01f && isShowBtn);
    SetShown(rigBtn, progress < 0.99f && isShowBtn);
}

// Moves the list one row by stepping the module's lastSelectIndex, the same index a click on a row
// stores and RefreshActive scrolls to. A step past either end is clamped and returns without
// scrolling.
void Window_Chase::OnGoToDirction(bool isLeft) {
    auto m = Module_Chase::instance();
    if (!m || !activeView || !activeData) return;
    if (isLeft) {
        if (--m->lastSelectIndex < 0) {
            m->lastSelectIndex = 0;
            return;
        }
    } else {
        // The highest index that can still be the first visible row: 5 rows in a view of 3 give 2,
        // so a step from 2 to 3 is set back to 2. When the rows do not fill the view this is
        // negative, hence the clamp to 0.
        const int32_t last = activeData->count() - activeView->viewCount();
        if (++m->lastSelectIndex > last) {
            m->lastSelectIndex = std::max(last, 0);
            return;
        }
    }
    activeView->ScrollToIndex(m->lastSelectIndex, 0.4f);
}

void Window_Chase::OnSetActiveItems(const std::shared_ptr<engine::RectTransform>& node,
                                    const std::shared_ptr<ActiveTaskInfo>& row) {
    if (!node || !row) return;
    const auto go = node->gameObject();
    // The same picture goes on the normal icon and on the "off" overlay that covers a locked row.
    // An empty picture name loads nothing.
    for (const char* path : {"icon", "off"})
        if (const auto n = go->Find(path); n && !row->activeIcon.empty())
            ui::UIDynamicImage::LoadImage(n, row->activeIcon, nullptr);
    if (const auto n = go->Find("icon/npcimg"); n && !row->activeSubIcon.empty())
        ui::UIDynamicImage::LoadImage(n, row->activeSubIcon, nullptr);
    util::UiTextFunctions::SetText(go->Find("bg/Text"), row->activeName, 0);
    util::UiTextFunctions::SetText(go->Find("bg/Text (1)"), T, 53);
    util::UiTextFunctions::SetText(go->Find("line/Text"), row->activeDesc, 0);
    util::UiTextFunctions::SetText(go->Find("opentime"), row->openTimeDesc, 0);
    // Only the look of the lock is set here; OnClickActiveItem makes the same level test again
    // before it enters the stage.
    const bool locked = PlayerLevel() < row->openLv;
    SetShown(go->Find("off"), locked);
    if (locked) util::UiTextFunctions::SetText(go->Find("off/off_bg/Text"), T, 38, row->openLv);
    // Pairs each line image with its place in activeTextColor. The order is not that of the names:
    // "line/Image" takes the third colour.
    const std::pair<const char*, std::size_t> lines[] = {{"line/Image (1)", 0},
                                                         {"line/Image (2)", 1},
                                                         {"line/Image", 2}};
    for (const auto& [path, i] : lines) {
        const auto n = go->Find(path);
        const auto image = n ? n->GetComponent<engine::Image>() : nullptr;
        if (!image) continue;
        const auto& colours = row->activeTextColor;
        // A missing list or one that is too short falls back to white, which also clears a colour
        // left by an earlier row. With two colours given, "line/Image" turns white.
        image->SetColor(colours && i < colours->size() ? util::UiTextFunctions::BuildColor((*colours)[i])
                                                       : engine::Color(1, 1, 1, 1));
    }
}

// Enters an event stage. A player below openLv gets text 38 with the level needed; a stage without
// an entry in the challenge counts is ignored silently.
void Window_Chase::OnClickActiveItem(const std::shared_ptr<engine::RectTransform>&,
                                     const std::shared_ptr<ActiveTaskInfo>& row) {
    auto m = Module_Chase::instance();
    if (!m || !row) return;
    if (PlayerLevel() < row->openLv) return Module_Global::ShowMessageFormat(T, 38, row->openLv);
    if (!m->activeChallengeCount().count(row->taskLv)) return;
    // The index is looked up by ID in the module's open list, the one RefreshActive shows, so that
    // the list can scroll back to this row later. It is stored before the jump to the stage's
    // tasks.
    const auto& open = m->openActiveItems();
    const auto it = std::find_if(open.begin(), open.end(), [&row](const auto& a) { return a && a->ID == row->ID; });
    m->lastSelectIndex = it == open.end() ? 0 : static_cast<int32_t>(it - open.begin());
    m->SkipTargetTypeTasks(TaskType::Active, row->taskLv, true);
}

// Fills the drop preview and the tries left for the event stage of this level. It searches all
// event stages, not just the open ones, and leaves the panel untouched when none matches.
void Window_Chase::SetActiveState(int32_t level) {
    auto m = Module_Chase::instance();
    if (!m) return;
    const auto& all = m->allActiveItems();
    const auto it = std::find_if(all.begin(), all.end(), [level](const auto& a) { return a && a->taskLv == level; });
    if (it == all.end()) return;
    const auto& row = **it;
    // All cells are hidden first and only the used ones shown again, so a shorter drop list leaves
    // no cells of the previous stage behind.
    if (rewardsParent)
        for (const auto& child : rewardsParent->children()) child->SetActive(false);
    const auto drops = row.dropProps.value_or(std::vector<int32_t>{});
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const auto item = boot::ConfigManager::Get<items::PropItemInfo>(drops[i]);
        // Drops that are unknown or not for the player's class are skipped. The cell index follows
        // the place in the drop list, so a skipped drop does not take over the next one's cell.
        if (!item || !item->IsValidVocation(PlayerProto())) continue;
        const auto cell = CellAt(rewardsParent, rewardItem, static_cast<int32_t>(i));
        if (!cell) continue;
        cell->SetActive(true);
        util::ItemCellFunctions::SetItemInfoSimple(cell, item.get());
        TipOnClick(cell, drops[i]);
    }
    // Tries left are the limit minus those used: a limit of 3 with 1 used reads "2/3". With no
    // entry, or with the limit reached or passed, the left part is a coloured 0, never a negative
    // number.
    const auto used = m->activeChallengeCount().find(row.taskLv);
    const int32_t left = used == m->activeChallengeCount().end() ? 0 : row.crossLimit - used->second;
    const std::string count =
        left > 0 ? std::to_string(left) : boot::GeneralConfigInfo::GetColorString(std::string("0"), 0);
    util::UiTextFunctions::SetText(challengeCount, count + "/" + std::to_string(row.crossLimit));
}

// Drains the colour from the event button's images when no event stage is open. The button itself
// is not disabled; a click then ends in the message of OnClickAtciveBtn.
void Window_Chase::RefreshActiveSaturation() {
    auto m = Module_Chase::instance();
    if (!m || !activeBtn) return;
    const float s = m->openActiveItems().empty() ? 0.0f : 1.0f;
    for (const auto& image : activeBtn->gameObject()->GetComponentsInChildren<engine::Image>(true))
        image->SetSaturation(s);
}

// ---- star chests ----

void Window_Chase::SetStarEnterState(TaskType kind) {
    // The two star backgrounds depend on `kind`, and any kind but Easy and Difficult hides both.
    // The numbers come from the module's current level instead, so that level must be set before
    // this call.
    auto m = Module_Chase::instance();
    if (!m) return;
    SetShown(normalStar, kind == TaskType::Easy);
    SetShown(diffStar, kind == TaskType::Difficult);
    util::UiTextFunctions::SetText(currentLvStarNumber, std::to_string(m->GetCurrentLevelGetStar()) + "/" +
                                                            std::to_string(m->GetCurrentLevelTotalStar()));
    m->SendStarPanelState();
}

// Lights the mark if at least one chest can be claimed now: it has a state entry, is not yet
// drawn, and its star need is met. With 12 stars, an undrawn chest at 10 is enough. An empty list
// leaves the mark as it was.
void Window_Chase::SetRewardMark(const std::vector<std::shared_ptr<ChaseLevelStarInfo>>& rows) {
    auto m = Module_Chase::instance();
    if (!m || rows.empty()) return;
    const int32_t stars = m->GetCurrentLevelGetStar();
    for (const auto& row : rows) {
        if (!row) continue;
        // Chest states are keyed by the row ID cut to one byte, as in OnSetStarRewardInfo, so the
        // IDs must stay below 256 to remain distinct.
        const auto state = m->getRewardState().find(static_cast<uint8_t>(row->ID));
        if (state != m->getRewardState().end() && !state->second && stars >= row->starCount)
            return SetShown(canGetReward, true);
    }
    SetShown(canGetReward, false);
}

void Window_Chase::OnOpenStarRewardPanel() {
    auto m = Module_Chase::instance();
    if (!m) return;
    SetShown(starRewardPanel, true);
    util::UiTextFunctions::SetText(starRewardLevelTittle, T, 34,
                                   Module_Chase::GetCurrentLevelString(m->currentClickLevel));
    util::UiTextFunctions::SetText(currentStarCount, std::to_string(m->GetCurrentLevelGetStar()) + "/" +
                                                         std::to_string(m->GetCurrentLevelTotalStar()));
    if (starData)
        starData->SetItems(
            std::make_shared<std::vector<std::shared_ptr<ChaseLevelStarInfo>>>(m->currentStarRewardInfo));
    // Set after the rows are filled, so each opening starts from progress 0 and not from where the
    // list was last left.
    if (starView) starView->SetProgress(0);
}

// Fills one chest row: its star need, its reward cells and its claim button. Rows are reused, so
// whatever an earlier chest left in the cells and the button has to be overwritten or hidden.
void Window_Chase::OnSetStarRewardInfo(const std::shared_ptr<engine::RectTransform>& node,
                                       const std::shared_ptr<ChaseLevelStarInfo>& row) {
    auto m = Module_Chase::instance();
    if (!node || !row || !m) return;
    const auto go = node->gameObject();
    util::UiTextFunctions::SetText(go->Find("condition_text_left"), T, 44);
    util::UiTextFunctions::SetText(go->Find("condition_text"), std::to_string(row->starCount));
    util::UiTextFunctions::SetText(go->Find("getBtn/get_text"), T, 46);
    const auto parent = go->Find("rewardParent");
    const auto templ = parent ? parent->FindChild("0") : nullptr;
    SetShown(templ, false);
    // Counts the cells really used, not the entries read, so skipped rewards leave no gaps. With
    // the template at child 0, the first reward goes to child 1, and after two rewards hiding
    // starts at child 3.
    int32_t filled = 0;
    const int32_t proto = PlayerProto();
    // An entry has four parts split by '-': item id, level, star and count. "1201-5-3-2" gives
    // item 1201, level 5, star 3 and the label "×2". Entries with another number of parts, an id
    // of 0 or less, or an unknown item are skipped.
    for (const auto& entry : row->rewards.value_or(std::vector<std::string>{})) {
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t at; (at = entry.find('-', from)) != std::string::npos; from = at + 1)
            parts.push_back(entry.substr(from, at - from));
        parts.push_back(entry.substr(from));
        if (parts.size() != 4) continue;
        const int32_t id = util::ParseFunctions::Parse<int32_t>(parts[0]);
        if (id <= 0) continue;
        const auto item = boot::ConfigManager::Get<items::PropItemInfo>(id);
        if (!item) continue;
        const auto& classes = item->proto;
        // An item without a class list suits everyone. A list must hold 0 or the player's own
        // class, so an empty list drops the reward.
        if (classes && std::none_of(classes->begin(), classes->end(), [proto](auto c) {
                return static_cast<int32_t>(c) == 0 || static_cast<int32_t>(c) == proto;
            }))
            continue;
        // The template stays the first child; the cells follow it.
        const auto cell = CellAt(parent, templ, filled + (templ ? 1 : 0));
        if (!cell) continue;
        cell->SetActive(true);
        const int32_t level = util::ParseFunctions::Parse<int32_t>(parts[1]);
        const int32_t star = util::ParseFunctions::Parse<int32_t>(parts[2]);
        using items::PropType;
        // Only runes show the parsed level; weapons, runes and cloth of subtype 8 show the star.
        // Other items use the simple cell, where both values are ignored.
        if (item->itemType == PropType::Weapon)
            util::ItemCellFunctions::SetItemInfo(cell, item.get(), 0, 0, true, star);
        else if (item->itemType == PropType::Rune)
            util::ItemCellFunctions::SetItemInfo(cell, item.get(), level, 0, true, star);
        else if (item->itemType == PropType::FashionCloth && item->subType == 8)
            util::ItemCellFunctions::SetItemInfo(cell, item.get(), 0, 0, true, star);
        else util::ItemCellFunctions::SetItemInfoSimple(cell, item.get());
        TipOnClick(cell, id);
        util::UiTextFunctions::SetText(cell->Find("numberdi/count"), "×" + parts[3]);
        ++filled;
    }
    // A reused row hides the cells of the row it showed before.
    if (parent)
        for (int32_t i = filled + (templ ? 1 : 0); i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(false);
    const auto state = m->getRewardState().find(static_cast<uint8_t>(row->ID));
    const auto btnObject = go->Find("getBtn");
    const auto btn = btnObject ? btnObject->GetComponent<engine::Button>() : nullptr;
    if (state == m->getRewardState().end() || !btn) return;
    const bool drawn = state->second;
    SetShown(btnObject, !drawn);
    // An undrawn chest keeps its button visible but it can be pressed only once the level's stars
    // reach the need: 9 of 10 is not enough, 10 is.
    btn->SetInteractable(m->GetCurrentLevelGetStar() >= row->starCount);
    SetShown(go->Find("alreadyGet"), drawn);
    if (drawn) return;
    const auto id = static_cast<uint8_t>(row->ID);
    // Without this, a reused row would also claim the chest it showed before. The listener keeps
    // the id by value, so it does not depend on the row object.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener(
        [id] {
            if (auto mc = Module_Chase::instance()) {
                // The id is stored in the module before the request goes out, so the module
                // already knows which chest is being claimed.
                mc->currentGetRewardID = id;
                mc->SendGetReward(id);
            }
        },
        this, "OnGetReward");
}

}  // namespace chase
