/*
 * Runs the window that opens on one stage: its info column, the choice of a helping partner, the
 * sweep tab and the purchase of further tries. The window holds the stage in chaseTask, and the
 * partner panel reads it from there, while the purchase panel is handed its own pointer. Opening
 * the window asks for the partner offers, and their arrival comes back as a module event that
 * rebuilds the list. Start checks fatigue and tries before it sends the stage with the ticked
 * partner. List vectors are shared with their data sources, so they are refilled in place and the
 * source is then told to update.
 */
#include "features/chase/Window_Assist.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/npc/NpcInfo.h"
#include "features/npc/NpcPrecast.h"
#include "features/player/Module_Player.h"
#include "features/global/TipType.h"
#include "net/messages/Records.h"
#include "stage/StageInfo.h"
#include "util/Parse.h"
#include "util/UiText.h"
#include "ui/Shown.h"
#include "features/chase/ChaseParts.h"

namespace chase {

namespace {

using global::Module_Global;

using ui::SetShown;
// Null when there is no player module or no role yet. Callers must cope: the start then skips its
// fatigue check, and the purchase panel counts the owned diamonds as 0.
std::shared_ptr<net::PRoleInfo> Role() {
    auto p = player::Module_Player::instance();
    return p ? p->roleInfo() : nullptr;
}

}  // namespace

// ---- the partner choice ----

void AssistWindow_Select::Widgets(ui::WidgetBinder& b) {
    b(listView, "invite_panel/scrollView");
    b(toggleGroup, "invite_panel/scrollView/viewport");
    b(startBtn, "invite_panel/start_Btn");
}

// Paths start at the window's root and not at this panel's node, because the two tab titles under
// "checkbox" lie outside "invite_panel".
void AssistWindow_Select::MultiLanguage() {
    auto w = parentWindow();
    if (!w) return;
    const auto root = w->gameObject();
    const std::pair<const char*, int32_t> texts[] = {{"invite_panel/start_Btn/start_text", 0},
                                                     {"invite_panel/titleBg/title_Txt", 5},
                                                     {"checkbox/toggle_02/title", 6},
                                                     {"checkbox/toggle_01/title", 7}};
    for (const auto& [path, row] : texts)
        util::UiTextFunctions::SetText(root->Find(path), Window_Assist::kAssistText, row);
}

bool AssistWindow_Select::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    if (startBtn) {
        // Initialize can run again on the same button. Without the removal, one click would call
        // OnStart once for each run.
        startBtn->onClick.RemoveAllListeners();
        startBtn->onClick.AddListener([this] { OnStart(); }, this, "OnStart");
    }
    RefreshList();
    return first;
}

ChaseTaskPtr AssistWindow_Select::ChaseTask() const {
    auto w = parentWindow();
    return w ? w->chaseTask : nullptr;
}

// The toggle listener stores a member when a row is ticked but does nothing when it is unticked,
// so _current may still hold a partner the player has dropped. Asking the group whether a toggle
// is on covers that case, and the result is then null, meaning no partner.
AssistWindow_Select::Member AssistWindow_Select::Current() const {
    return toggleGroup && toggleGroup->AnyTogglesOn() ? _current : nullptr;
}

void AssistWindow_Select::_ME(core::ModuleEventOf<Module_Assist>& e) {
    if (e.moduleEvent == Module_Assist::Notify_AssistList) RefreshList();
}

// Rebuilds the rows from the module's offers and drops the choice made so far. The members are new
// objects each time, so an earlier choice could not match a row by pointer even if it were kept.
void AssistWindow_Select::RefreshList() {
    _current = nullptr;
    // The row nodes outlive their data, so a tick left on would show a partner as chosen although
    // _current is already empty.
    if (toggleGroup)
        for (const auto& t : toggleGroup->ActiveToggles()) t->Set(false, false);
    members->clear();
    if (auto m = Module_Assist::instance())
        for (const auto& offer : m->AssistList())
            if (offer && (offer->playerInfo || offer->npcId != 0))
                members->push_back(std::make_shared<AssistMemberInfo>(offer));
    // The source is made once, on the first refresh that has a list view, and shares the members
    // vector. Later refreshes only ask it to redraw, so members must be changed in place here and
    // not replaced.
    if (!dataSource && listView)
        dataSource =
            std::make_unique<ui::DataSource<Member>>(members, listView, [this](const auto& node, const Member& member) {
                OnSetRow(node, member);
            });
    else if (dataSource) dataSource->UpdateItems();
}

// Fills one row node, which may have shown another member before. Both halves are therefore
// switched each time: an NPC shows "npc" and hides "player", and anyone else the reverse.
void AssistWindow_Select::OnSetRow(const std::shared_ptr<engine::RectTransform>& node, const Member& member) {
    if (!node || !member) return;
    const auto go = node->gameObject();
    const bool npc = member->Relation == CommonRelation::Npc;
    SetShown(go->FindChild("player"), !npc);
    SetShown(go->FindChild("npc"), npc);
    if (npc) {
        const auto info = boot::ConfigManager::Get<npc::NpcInfo>(member->AssistInfo->npcId);
        util::UiTextFunctions::SetText(go->Find("npc/name"),
                                       info ? util::TextLookupFunctions::GetString(info->name, 0) : std::string());
        // The NPC's row shows its bond record: name, body power and the bond points of the help.
        if (const auto row = go->FindChild("npc"))
            if (const auto precast = row->GetComponent<npc::NpcPrecast>())
                precast->InitData(member->AssistInfo->npcId, member->addPoint());
    } else if (const auto row = member->PlayerInfo ? go->FindChild("player") : nullptr) {
        // A player's row is the friend lists' row, filled at the frame's late step.
        global::Module_Global::Services::friendRow(row, member->PlayerInfo, static_cast<int32_t>(member->Relation),
                                                   member->addPoint(), 1, -1, -1);
    }
    // Shown for both sorts of partner, with the sign added here: 10 points read "+10".
    util::UiTextFunctions::SetText(go->Find("point"), "+" + std::to_string(member->addPoint()));
    auto toggle = go->GetComponent<engine::Toggle>();
    if (!toggle) return;
    // A reused row still carries the listener of its former member, and a tick would then choose
    // that one too. Only this panel's listeners are removed, so those of other owners stay.
    toggle->onValueChanged.RemoveListeners(this);
    toggle->Set(_current == member, false);
    if (toggleGroup) toggle->SetGroup(toggleGroup);
    // The listener holds the member weakly, so a row does not keep an offer alive after the list
    // is rebuilt. If the member is gone, lock gives null and the choice is simply empty.
    std::weak_ptr<AssistMemberInfo> weak = member;
    toggle->onValueChanged.AddListener(
        [this, weak](bool on) {
            if (on) _current = weak.lock();
        },
        this, "OnToggle");
}

// Each check that fails ends the start and shows the player why: too little fatigue opens the
// exchange tip, a Difficult stage without tries opens the purchase panel, and a used-up event
// gives a message. Fatigue comes first, so a player short of both sees the fatigue tip. Nothing is
// sent until all of them pass.
void AssistWindow_Select::OnStart() {
    auto w = parentWindow();
    auto m = Module_Chase::instance();
    const auto task = ChaseTask();
    if (!w || !m || !task || !task->taskConfigInfo) return;
    const auto role = Role();
    const int32_t fatigue = task->taskConfigInfo->fatigueCount;
    if (role && role->fatigue < fatigue) {
        if (auto g = Module_Global::instance()) g->OpenExchangeTip(global::TipType::BuyEnergencyTip, true);
        return;
    }
    const TaskType kind = task->taskType();
    if (kind == TaskType::Difficult && task->canEnterTimes() <= 0) return w->RefreshPayPanel(task);
    // Event tries are counted per event level and not per stage, so both lookups use the row's
    // level. With crossLimit 3 and 3 used, 3 - 3 = 0 is below 1 and the start stops; with 2 used
    // it goes on. A level without an event row or without a count is not held back here.
    if (kind == TaskType::Active) {
        const int32_t level = task->taskConfigInfo->level;
        const auto& events = m->allActiveItems();
        const auto e =
            std::find_if(events.begin(), events.end(), [level](const auto& a) { return a && a->taskLv == level; });
        const auto used = m->activeChallengeCount().find(level);
        // The tries' own sentence, as the stage list's Go button says it.
        if (e != events.end() && used != m->activeChallengeCount().end() && (*e)->crossLimit - used->second < 1)
            return Module_Global::ShowMessage(Module_Chase::kChaseUIText, 39);
    }
    // The partner may be null, in which case the stage is started without one.
    m->SendStartChase(task, w->CurrentAssistInfo());
}

void AssistWindow_Select::PoolReset() {
    _current.reset();
    dataSource.reset();
    // A new vector is made instead of clearing the old one, so whoever still shares the old list
    // does not see the next use of this panel.
    members = std::make_shared<std::vector<Member>>();
    SubWindowOf<Window_Assist>::PoolReset();
}

// ---- the try purchase ----

void AssistWindow_BuyTimes::Widgets(ui::WidgetBinder& b) {
    b(tip, "level_panel/payChallengeCount/kuang/content_tip");
    b(dayCount, "level_panel/payChallengeCount/kuang/currentDayCount");
    b(costText, "level_panel/payChallengeCount/kuang/cost/icon/now");
    b(costIcon, "level_panel/payChallengeCount/kuang/cost");
    b(sureBtn, "level_panel/payChallengeCount/kuang/sureBtn");
}

bool AssistWindow_BuyTimes::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    // The argument must hold exactly a ChaseTaskPtr. The pointer form of any_cast gives null for
    // another type instead of throwing, and the panel is then left unfilled.
    const auto* arg = p.empty() ? nullptr : std::any_cast<ChaseTaskPtr>(&p.front());
    _chaseTask = arg ? *arg : nullptr;
    if (!_chaseTask || !_chaseTask->taskConfigInfo || !_chaseTask->taskData) return first;
    const auto& row = *_chaseTask->taskConfigInfo;
    const int32_t resets = _chaseTask->taskData->resetTimes;
    // The price rises along the list with the resets already made and stays at the last allowed
    // entry. With dayRemainCount 3, resets 0, 1 and 2 read entries 0, 1 and 2, and 5 resets still
    // read entry 2. A dayRemainCount of 0 gives -1, which the next check turns away, as it does a
    // price list that is too short.
    const int32_t index = std::min(resets, row.dayRemainCount - 1);
    const auto& prices = row.cost;
    if (index < 0 || !prices || index >= static_cast<int32_t>(prices->size())) return first;
    const std::string& entry = (*prices)[static_cast<std::size_t>(index)];
    const auto dash = entry.find('-');
    if (dash == std::string::npos) return first;
    const int32_t itemId = util::ParseFunctions::Parse<int32_t>(entry.substr(0, dash));
    const std::string countText = entry.substr(dash + 1);
    const int32_t count = util::ParseFunctions::Parse<int32_t>(countText);
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemId);
    // Purchases left today, never below zero for the display: 3 allowed and 1 made leaves 2.
    const int32_t left = std::max(row.dayRemainCount - resets, 0);
    util::UiTextFunctions::SetText(tip, T, 30, countText, item ? item->itemName : std::string());
    util::UiTextFunctions::SetText(dayCount, T, 31, left);
    if (costIcon && item) util::ItemCellFunctions::SetItemInfoSimple(costIcon->gameObject(), item.get());
    const auto role = Role();
    const int64_t owned = role ? role->diamond : 0;
    std::string ownedText = std::to_string(owned);
    // Only the owned amount is coloured, and only when it does not cover the price; the price
    // itself stays plain.
    if (owned < count) ownedText = boot::GeneralConfigInfo::GetColorString(ownedText, 0);
    util::UiTextFunctions::SetText(costText, T, 32, countText, ownedText);
    if (sureBtn) {
        // Both conditions must hold: a purchase is left today and the diamonds cover the price.
        // Owning exactly the price is enough, so 50 owned for a price of 50 leaves the button
        // usable.
        sureBtn->SetInteractable(row.dayRemainCount - resets > 0 && (count < 0 || owned >= count));
        sureBtn->onClick.RemoveAllListeners();
        // The id is copied into the listener, so a click sends the task this panel was filled for
        // even if _chaseTask changes later. It is narrowed to 16 bits because SendRestChallenge
        // takes that width.
        const auto id = static_cast<uint16_t>(row.ID);
        sureBtn->onClick.AddListener(
            [this, id] {
                if (auto m = Module_Chase::instance()) m->SendRestChallenge(id);
                UnInitialize(true);
            },
            this, "OnSure");
    }
    return first;
}

void AssistWindow_BuyTimes::PoolReset() {
    _chaseTask.reset();
    SubWindowOf<Window_Assist>::PoolReset();
}

// ---- the window ----

void Window_Assist::Widgets(ui::WidgetBinder& b) {
    b(starRoot, "level_panel/infoScrollView/viewport/content/starReward_Panel");
    b(mapImg, "level_panel/awakeMissionImage_scrollView/template/0/map_Img");
    b(stageName, "level_panel/awakeMissionName_Txt");
    b(costLabel, "invite_panel/start_Btn/Text");
    b(resetBtn, "level_panel/remainchallengeCount/resetBtn");
    b(remainCount, "level_panel/remainchallengeCount/remainCount_Txt");
    b(stageDesc, "level_panel/infoScrollView/viewport/content/stageInfo_Panel/infoBg/content");
    b(chatBtn, "level_panel/chat");
    b(newInfo, "level_panel/chat/newinfo");
    b(_stars[0], "level_panel/awakeMissionImage_scrollView/starframe/star_01");
    b(_stars[1], "level_panel/awakeMissionImage_scrollView/starframe/star_02");
    b(_stars[2], "level_panel/awakeMissionImage_scrollView/starframe/star_03");
    b(rewardList, "level_panel/infoScrollView/viewport/content/preaward_Panel/itemList");
    b(tabs, "bg");
    b(selectToggle, "checkbox/toggle_01");
    b(sweepToggle, "checkbox/toggle_02");
    b(invitePanel, "invite_panel");
    b(sweepPanel, "sweep_panel");
    b(buyRoot, "level_panel/payChallengeCount");
}

// Builds what lasts as long as the window: fixed texts, sub-windows, tabs and listeners. Nothing
// here depends on a stage; that part is filled in OnBecameVisible, which relies on the group and
// data source made here.
void Window_Assist::OnOpen() {
    const auto root = gameObject();
    const std::pair<const char*, int32_t> texts[] = {
        {"level_panel/infoScrollView/viewport/content/stageInfo_Panel/preaward_Txt", 1},
        {"level_panel/infoScrollView/viewport/content/starReward_Panel/starReward_Txt", 2},
        {"level_panel/infoScrollView/viewport/content/starReward_Panel/starReward02_Txt", 3},
        {"level_panel/infoScrollView/viewport/content/preaward_Panel/preaward_Txt", 4}};
    for (const auto& [path, row] : texts) util::UiTextFunctions::SetText(root->Find(path), kAssistText, row);
    if (starRoot) _chaseStar = starRoot->GetOrAddComponent<ChaseStarPanel>();
    // The whole counter block is kept through its parent, so that RefreshTries can hide the label
    // together with the reset button, which lies under the same node.
    if (remainCount && remainCount->gameObject()) remainParent = remainCount->gameObject()->parent();
    if (buyRoot)
        _buyTimesWindow = ui::SubWindowBase::CreateSubWindow<AssistWindow_BuyTimes, Window_Assist>(self(), buyRoot);
    // The tabs are one group: a group is not part of a template.
    for (const auto& t : {selectToggle, sweepToggle})
        if (t && tabs) t->SetGroup(tabs);
    _windowGroup = std::make_unique<ui::WindowGroup>(tabs);
    if (invitePanel)
        _windowGroup->Registe(SubWindowType::SelectWindow, selectToggle,
                              ui::SubWindowBase::CreateSubWindow<AssistWindow_Select, Window_Assist>(self(),
                                                                                                     invitePanel));
    if (sweepPanel)
        _windowGroup->Registe(SubWindowType::SweepWindow, sweepToggle,
                              ui::SubWindowBase::CreateSubWindow<AssistWindow_MoppingUp, Window_Assist>(self(),
                                                                                                        sweepPanel));
    // The fold toggles re-lay the info column out.
    for (const char* path : {"level_panel/infoScrollView/viewport/content/stageInfo_Panel/packUp",
                             "level_panel/infoScrollView/viewport/content/starReward_Panel/packUp",
                             "level_panel/infoScrollView/viewport/content/preaward_Panel/packUp"})
        if (const auto go = root->Find(path))
            if (auto t = go->GetComponent<engine::Toggle>())
                t->onValueChanged.AddListener(
                    [weak = std::weak_ptr<engine::GameObject>(root)](bool) {
                        const auto r = weak.lock();
                        if (const auto content = r ? r->Find("level_panel/infoScrollView/viewport/content") : nullptr) {
                            content->SetActive(false);
                            content->SetActive(true);
                        }
                    },
                    this, "OnFold");
    _windowGroup->SwitchWindow(SubWindowType::SelectWindow);
    // Reads chaseTask at the click and not now, since the window is opened on different stages
    // later.
    if (resetBtn) resetBtn->onClick.AddListener([this] { RefreshPayPanel(chaseTask); }, this, "OnReset");
    if (chatBtn) chatBtn->onClick.AddListener([] { ui::Window::ShowAsync("window_chat"); }, this, "OnChat");
    if (rewardList)
        rewardData = std::make_unique<ui::DataSource<int32_t>>(rewards, rewardList, [](const auto& node, int32_t id) {
            const auto item = boot::ConfigManager::Get<items::PropItemInfo>(id);
            if (!node || !item) return;
            util::ItemCellFunctions::SetItemInfoSimple(node->gameObject(), item.get());
            auto b = node->gameObject()->template GetOrAddComponent<engine::Button>();
            // Cells are reused for other items, so the old listener must go or a click would also
            // ask for the tip of the former id.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(
                [id] {
                    if (auto g = Module_Global::instance()) g->UpdateGlobalTip(static_cast<uint16_t>(id), true, true);
                },
                nullptr, "OnTip");
        });
}

void Window_Assist::OnBecameVisible(bool, bool, const ui::WindowArgs& args) {
    if (auto m = Module_Assist::instance()) m->RequestAssistList();
    Module_Global::ShowGlobalLayerDefault(1, true);
    // Without arguments the window comes back with the stage it already had, and neither the tab
    // nor the stage info is reset. With arguments, the first must hold a ChaseTaskPtr; another
    // type leaves no stage, and the sweep tab is then hidden.
    if (!args.empty()) {
        const auto* task = std::any_cast<ChaseTaskPtr>(&args.front());
        chaseTask = task ? *task : nullptr;
        RefreshStage();
        if (_windowGroup) _windowGroup->SwitchWindow(SubWindowType::SelectWindow);
        SetShown(sweepToggle, chaseTask && chaseTask->CanSweep());
    }
    SetShown(newInfo, false);
}

void Window_Assist::RefreshStage() {
    if (!chaseTask) return;
    RefreshTries();
    if (_chaseStar) _chaseStar->RefreshPanel(chaseTask, false);
    if (const auto& row = chaseTask->taskConfigInfo) {
        util::UiTextFunctions::SetText(stageName, row->name());
        util::UiTextFunctions::SetText(stageDesc, row->desc());
        util::UiTextFunctions::SetText(costLabel, "(     ×{0})", row->fatigueCount);
        ChaseTaskItem::SetStageIcon(mapImg, row.get());
        const auto stage = boot::ConfigManager::Get<stage::StageInfo>(row->stageId);
        // Cleared before the stage is checked, so a row without a stage or preview list shows no
        // rewards instead of those of the stage before.
        rewards->clear();
        if (stage && stage->previewRewardItemId)
            rewards->assign(stage->previewRewardItemId->begin(), stage->previewRewardItemId->end());
        // Entries of -1 are no items. They are taken out before the update, or each would take up
        // a cell that the row callback leaves unfilled.
        std::erase(*rewards, -1);
        if (rewardData) rewardData->UpdateItems();
    }
    // Stars light from the left: with star() at 2, the first two pass 2 >= 1 and 2 >= 2, and the
    // third fails 2 >= 3.
    for (std::size_t i = 0; i < _stars.size(); ++i)
        SetShown(_stars[i], chaseTask->star() >= static_cast<int32_t>(i) + 1);
}

// Kept apart from RefreshStage so that a task event can renew the counter alone. The count is
// shown for Difficult stages only, as tries left over tries a day: none left of 3 reads "0/3", and
// that is also when the reset button appears.
void Window_Assist::RefreshTries() {
    if (!chaseTask) return;
    const bool hard = chaseTask->taskType() == TaskType::Difficult;
    SetShown(remainParent, hard);
    const int32_t left = chaseTask->canEnterTimes();
    if (hard)
        util::UiTextFunctions::SetText(remainCount, std::to_string(left) + "/" +
                                                        std::to_string(chaseTask->taskConfigInfo->challengeCount));
    SetShown(resetBtn, left == 0);
}

void Window_Assist::_ME(core::ModuleEventOf<Module_Chase>& e) {
    // A purchase or a run changes the tries while the window is open, so the counter follows the
    // module's refresh event.
    if (e.moduleEvent == Module_Chase::EventRefreshChaseTask) RefreshTries();
}

std::shared_ptr<AssistWindow_Select> Window_Assist::selectPanel() const {
    return _windowGroup ? _windowGroup->GetWindow<AssistWindow_Select>() : nullptr;
}

std::shared_ptr<AssistWindow_MoppingUp> Window_Assist::sweepPanelWindow() const {
    return _windowGroup ? _windowGroup->GetWindow<AssistWindow_MoppingUp>() : nullptr;
}

// Null covers both a missing panel and no ticked partner; the caller passes it on as it is.
std::shared_ptr<net::PAssistInfo> Window_Assist::CurrentAssistInfo() const {
    const auto select = selectPanel();
    const auto current = select ? select->Current() : nullptr;
    return current ? current->AssistInfo : nullptr;
}

void Window_Assist::RefreshPayPanel(const ChaseTaskPtr& rTask) {
    if (!_buyTimesWindow) return;
    // Taken down first, so a panel that is already open is filled afresh with the current resets
    // and price.
    _buyTimesWindow->UnInitialize(false);
    _buyTimesWindow->Initialize({rTask});
}

// The stage and the tabs stay, since the window may be shown again without arguments; only the
// purchase panel and the sweep's record are dropped.
void Window_Assist::OnHide(bool) {
    if (_buyTimesWindow) _buyTimesWindow->UnInitialize(true);
    if (const auto sweep = sweepPanelWindow()) sweep->ClearRecord();
}

void Window_Assist::OnClose() {
    // The purchase panel was never registered with the group, so disposing of the group does not
    // reach it and it is destroyed on its own.
    if (_buyTimesWindow) _buyTimesWindow->Destroy();
    _buyTimesWindow.reset();
    if (_windowGroup) _windowGroup->Dispose();
    _windowGroup.reset();
}

void Window_Assist::PoolReset() {
    chaseTask.reset();
    _chaseStar.reset();
    _stars = {};
    _buyTimesWindow.reset();
    _windowGroup.reset();
    // The data source goes before its vector is replaced, because it was built on the old one;
    // OnOpen makes a new source on the new vector.
    rewardData.reset();
    rewards = std::make_shared<std::vector<int32_t>>();
    remainParent.reset();
    Window::PoolReset();
}

}  // namespace chase
