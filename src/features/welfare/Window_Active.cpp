/*
 * Runs the welfare window: daily tasks with their activity boxes, achievements and co-operation
 * tasks, one page at a time. Module_Active holds the records; OnOpen ties its lists to the scroll
 * views through DataSource objects, whose callbacks fill the rows. Clicks go out as calls on the
 * module, and module events reach _ME, which redraws a single row, a whole list or a box marker.
 * Getallstate has to map box ids to markers before ActiveShua can draw a daily box. OnRenderUpdate
 * moves the countdowns, and PoolReset drops whatever is tied to the bound rows.
 */
#include "features/welfare/Window_Active.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "features/chase/Module_Chase.h"
#include "engine/scene/Engine.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/chat/FriendRows.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/items/AwardGetSucced.h"
#include "features/items/Window_ItemTip.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "features/welfare/CooperationTask.h"
#include "features/team/TeamWindows.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "net/messages/Group05_System.h"
#include "ui/UIDynamicImage.h"
#include "ui/window/Window_Alert.h"
#include "util/TimeDate.h"
#include "util/ExtendedMethods.h"
#include "util/UiText.h"

namespace welfare {

namespace {

using util::UiTextFunctions;
using Object = Window_Active::Object;

// The index picks a string inside the one text entry kActiveText, so the bare numbers passed to
// Text and SetLabel are positions in that entry, not text ids of their own.
std::string Text(int32_t index) { return boot::ConfigText::GetDefalutString(Module_Active::kActiveText, index); }

template <class T>
std::shared_ptr<T> Child(const Object& root, std::string_view path) {
    // A missing root, path or component all end in null, so callers can chain lookups and test
    // only the result. A layout without some optional part then skips that part instead of
    // crashing.
    if (!root) return nullptr;
    const auto o = root->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

Object ObjAt(const Object& root, std::string_view path) { return root ? root->Find(path) : nullptr; }

void Vis(const Object& o, bool on) {
    if (o) o->SetActive(on);
}
// Overload for components: it switches the game object that carries the component, so hiding a
// button or a scroll view also hides everything below it.
template <class T>
void Vis(const std::shared_ptr<T>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Replaces the click handler instead of adding one. Row buttons pass through here on each redraw,
// and without the removal a row drawn three times would send its request three times per click. It
// clears all listeners of the button, so a button wired here can't keep a handler added elsewhere.
void OnClick(const std::shared_ptr<engine::Button>& b, std::function<void()> f, const void* owner, const char* name) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(f), owner, name);
}

void SetLabel(const Object& root, std::string_view path, int32_t index) {
    if (auto t = Child<engine::Text>(root, path)) UiTextFunctions::SetText(t, Text(index));
}

Object RowOf(const Window_Active::Node& node) { return node ? node->gameObject() : nullptr; }

// Can be null, which is why callers test it. Click handlers call it again when they run instead of
// holding on to the pointer from the time the row was drawn.
std::shared_ptr<Module_Active> ActiveModule() { return Module_Active::instance(); }

// The value is a fraction, 0 for an empty bar and 1 for a full one; callers do the division and
// the check for a zero maximum.
void Fill(const Object& bar, float value) {
    if (auto img = bar ? bar->GetComponent<engine::Image>() : nullptr) img->SetFillAmount(value);
}

void OpenFeature(home::HomeIcons icon, int32_t tab = -1) {
    if (auto a = global::Module_Announcement::instance()) a->OpenWindow(static_cast<int32_t>(icon), tab);
}

// The reward cells under a slot parent (its children), filled with a reward; `pos` centres up to four.
template <class R>
void ShowReward(const Object& parent, const R& reward, bool pos) {
    if (!parent) return;
    items::AwardGetSucced::Cells cells;
    for (int i = 0; i < parent->childCount(); ++i) cells.push_back(parent->GetChild(i));
    // An empty reward hides the cells explicitly, because a reused row would otherwise keep
    // showing the reward of the record it held before.
    if (reward) parent->GetOrAddComponent<items::AwardGetSucced>()->SetAward(reward, cells, pos);
    else
        for (const auto& c : cells) Vis(c, false);
}

void Picture(const Object& target, const std::string& icon) {
    if (target) ui::UIDynamicImage::LoadImage(target, icon, {});
}

// Without a guide module the answer is false, so features count as locked until that module can
// say otherwise.
bool Unlocked(int32_t id) {
    auto g = guide::Module_Guide::instance();
    return g && g->IsActiveFunction(id);
}

}  // namespace

// Ties the fields to objects by path. The wureward fields sit under reward_wubai and belong to
// WeekActiveValue[0]; the qianreward fields sit under reward_yiqian and belong to
// WeekActiveValue[1]. Swapping paths between the two sets would show one box's state on the other.
void Window_Active::Widgets(ui::WidgetBinder& b) {
    b(dialy_btn, "checkbox/weekly");
    b(achieve_btn, "checkbox/achievement");
    b(m_coopBtn, "checkbox/assist");
    b(m_dailyHint, "checkbox/weekly/mark");
    b(m_achieveHint, "checkbox/achievement/mark");
    b(m_coopHint, "checkbox/assist/mark");
    b(dialy_plane, "dailymission");
    b(achieve_plane, "achieve_panel");
    b(m_coopPlane, "assist_panel");
    b(award_plane, "preview_panel");
    b(Nothing, "dailymission/nothing");
    b(m_dailyView, "dailymission/scrollView");
    b(m_achieveView, "achieve_panel/scrollView");
    b(m_coopView, "assist_panel/scrollView");
    b(daily_active, "dailymission/daily_number/dailynumber_text");
    b(Weekly_active, "dailymission/weekly_number/dailynumber_text");
    b(Week_activenum1, "dailymission/reward_wubai/reward_num1");
    b(Week_activenum2, "dailymission/reward_yiqian/reward_num2");
    b(wureward_no, "dailymission/reward_wubai/reward_no");
    b(wureward_yes, "dailymission/reward_wubai/reward_yes");
    b(wureward_alreadly, "dailymission/reward_wubai/reward_already");
    b(qianreward_no, "dailymission/reward_yiqian/reward_no");
    b(qianreward_yes, "dailymission/reward_yiqian/reward_yes");
    b(qianreward_alreadly, "dailymission/reward_yiqian/reward_already");
    b(acctive_progress, "dailymission/dailyreward_panel/progress_slider");
    b(state_group, "dailymission/dailyreward_panel/state_group");
    b(rewardGroup, "preview_panel/rewardgroup");
    b(my_active, "preview_panel/have_num/current_text");
    b(should_active, "preview_panel/have_num/max_text");
    b(receive_btn, "preview_panel/get_button");
    b(close_btn, "preview_panel/bg/equip_prop/top/button");
    b(m_remainText, "assist_panel/time/time_txt");
    b(m_invatePlane, "assist_panel/invite_panel");
    b(m_invateView, "assist_panel/invite_panel/person_frame/scrollView");
    b(m_invateBtn, "assist_panel/invite_panel/person_frame/invite_btn");
    b(m_monShowPlane, "assist_panel/monsterStage");
    b(m_noApper, "assist_panel/monsterStage/background/bg/noappear");
    b(m_monsterView, "assist_panel/monsterStage/background/bg/havesources_Panel2");
    b(m_monDesc, "assist_panel/monsterStage/background/bg/descPlane/bg/Text");
    b(m_monsterName, "assist_panel/monsterStage/background/bg/bg1/Text (1)");
    b(m_monIcon, "assist_panel/monsterStage/background/bg/boss");
}

// ---- opening ----

void Window_Active::OnOpen() {
    const auto root = gameObject();
    if (!boot::ConfigManager::Get<boot::ConfigText>(Module_Active::kActiveText))
        core::Logger::LogError("this id can not");
    // Fixed labels are written once per opening. Labels inside list rows are not here, since rows
    // are filled by the DataSource callbacks, which set their own.
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"checkbox/weekly/weekly_text", 0},
        {"checkbox/achievement/daily_text", 1},
        {"dailymission/daily_number/daily_text", 2},
        {"dailymission/weekly_number/daily_text", 3},
        {"dailymission/reward_wubai/reward_text", 4},
        {"dailymission/reward_yiqian/reward_text", 4},
        {"preview_panel/bg/equip_prop/top/equipinfo", 5},
        {"preview_panel/get_button/get", 6},
        {"assist_panel/time/Text", 31},
        {"assist_panel/monsterStage/top/equipinfo", 32},
        {"assist_panel/invite_panel/person_frame/titleBg/title_Txt", 33},
        {"assist_panel/invite_panel/person_frame/invite_btn/Image", 34},
        {"checkbox/assist/assist_text", 35},
        {"checkbox/assist/check/assist_text1check", 35},
    };
    for (const auto& [path, index] : kLabels) SetLabel(root, path, index);

    // Looks the weekly box up by position at click time, so the handler uses the id the module
    // holds then. Nothing happens while the list is shorter than the position or the entry is
    // null. The 2 passed to Award_show selects the weekly list and the weekly points.
    const auto weekBox = [this](int32_t which) {
        const auto m = ActiveModule();
        if (m && static_cast<int32_t>(m->WeekActiveValue.size()) > which && m->WeekActiveValue[which])
            Award_show(2, m->WeekActiveValue[which]->id);
    };
    // Both looks of a weekly box open the same preview, so a player can inspect the reward before
    // having enough points for it.
    OnClick(
        wureward_no, [weekBox] { weekBox(0); }, this, "wu");
    OnClick(
        wureward_yes, [weekBox] { weekBox(0); }, this, "wu");
    OnClick(
        qianreward_no, [weekBox] { weekBox(1); }, this, "qian");
    OnClick(
        qianreward_yes, [weekBox] { weekBox(1); }, this, "qian");
    OnClick(
        close_btn, [] {}, this, "close");
    const auto page = [this](const std::shared_ptr<engine::Toggle>& t, int32_t n) {
        if (!t) return;
        t->onValueChanged.AddListener(
            [this, n](bool on) {
                // Pages 0 and 1 react only to being turned on; page 2 also reacts to being turned
                // off. Going from page 2 to page 0 therefore runs ShowPage(2) and then
                // ShowPage(0), and the right page stays up only because the group sends the off
                // notice first.
                if (on || n == 2) ShowPage(n);
            },
            this, "page");
    };
    page(dialy_btn, 0);
    page(achieve_btn, 1);
    page(m_coopBtn, 2);
    // One group: turning a page on turns the others off first.
    if (const auto group = Child<engine::ToggleGroup>(root, "checkbox"))
        for (const auto& t : {dialy_btn, achieve_btn, m_coopBtn})
            if (t) t->SetGroup(group);

    const auto m = ActiveModule();
    // The sources are built on the module's own lists, so a later UpdateItems is enough to show
    // changed content. Without the module they stay null, and for that reason the code tests a
    // source before using it.
    if (m) {
        DailyAllInfo = std::make_unique<ui::DataSource<std::shared_ptr<net::PDailyInfo>>>(
            m->DailyOpenList, m_dailyView, [this](const Node& n, const auto& r) { DailyInfoSet(n, r); });
        AchieveAllInfo = std::make_unique<ui::DataSource<std::shared_ptr<net::PAchieve>>>(
            m->Achieveinfo, m_achieveView, [this](const Node& n, const auto& r) { AchieveInfoSet(n, r); });
        CoopAllInfo = std::make_unique<ui::DataSource<std::shared_ptr<net::PCooperateInfo>>>(
            m->CoopTaskList, m_coopView, [this](const Node& n, const auto& r) { SetCoopInfo(n, r); });
        // This source and the next take a second callback for clicks on a row; the three task
        // lists have none, as their rows carry buttons of their own.
        invateData = std::make_unique<ui::DataSource<uint64_t>>(
            m->CoopInvateList, m_invateView, [this](const Node& n, uint64_t id) { SetInvateInfo(n, id); },
            [this](const Node& n, uint64_t id) { SetInvateClick(n, id); });
        monsterData = std::make_unique<ui::DataSource<global::DropInfo>>(
            m->CoopShowList, m_monsterView, [this](const Node& n, const global::DropInfo& d) { SetShowInfo(n, d); },
            [this](const Node&, const global::DropInfo& d) { SetShowClick(d); });
    }
    // The toggles are set silently so that the page listeners don't run for each of them; the
    // single ShowPage(0) below then sets the panels.
    if (dialy_btn) dialy_btn->SetIsOnWithoutNotify(true);
    if (achieve_btn) achieve_btn->SetIsOnWithoutNotify(false);
    if (m_coopBtn) m_coopBtn->SetIsOnWithoutNotify(false);
    ShowPage(0);
    Getallstate();
    Weekactive();
}

// The panels exclude each other, and a number outside 0 to 2 hides all three. Page 2 also gets its
// sub-panels closed and its list and timer refreshed each time it is shown.
void Window_Active::ShowPage(int32_t page) {
    Vis(dialy_plane, page == 0);
    Vis(achieve_plane, page == 1);
    Vis(m_coopPlane, page == 2);
    if (page == 2) SetCoolPlane();
}

// Refreshes on each showing, not just the first opening, because the lists, points and box states
// may have changed while the window was hidden. The preview panel is closed first so that a box
// looked at earlier doesn't reappear.
void Window_Active::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    Vis(award_plane, false);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    if (DailyAllInfo) DailyAllInfo->UpdateItems();
    if (AchieveAllInfo) AchieveAllInfo->UpdateItems();
    NoDailyTask();
    Getallstate();
    Weekactive();
    SetHint(1);
    // subType carries a page request from whoever opened the window, with -1 for no request. With
    // 2, for example, the assist toggle is set silently and ShowPage(2) runs once; values outside
    // 0 to 2 show page 0. Without a request the page shown last stays.
    if (auto a = global::Module_Announcement::instance(); a && a->subType != -1) {
        if (CoopAllInfo) CoopAllInfo->UpdateItems();
        const int32_t p = a->subType;
        if (dialy_btn) dialy_btn->SetIsOnWithoutNotify(p == 0);
        if (achieve_btn) achieve_btn->SetIsOnWithoutNotify(p == 1);
        if (m_coopBtn) m_coopBtn->SetIsOnWithoutNotify(p == 2);
        ShowPage(p >= 0 && p <= 2 ? p : 0);
        // The request is used up here. Left in place, it would force the same page on the next
        // showing too.
        a->subType = -1;
    }
    // Restarts the co-operation countdown from the module's stamp, so time spent hidden is
    // counted.
    SetRemainTime();
}

// Resets the home module's nextAction before hiding, so no earlier value is still there when the
// home screen takes over.
void Window_Active::OnReturn() {
    if (auto h = home::Module_Home::instance()) h->nextAction = home::HomeIcons::Unused;
    Hide(true);
}

// Drops everything that points into the current rows or captures this window. m_dailyRows is keyed
// by raw row pointers, so it must be emptied before the rows can go away or serve other records;
// OnRenderUpdate walks it each frame. The base reset comes last, after the window's own state is
// gone.
void Window_Active::PoolReset() {
    state.clear();
    DailyAllInfo.reset();
    AchieveAllInfo.reset();
    CoopAllInfo.reset();
    invateData.reset();
    monsterData.reset();
    m_dailyRows.clear();
    m_times = 0;
    m_openUpdate = false;
    ui::Window::PoolReset();
}

// A missing module counts as an empty list. The placeholder and the scroll view are set from the
// same flag, so exactly one of them is meant to be visible.
void Window_Active::NoDailyTask() {
    const auto m = ActiveModule();
    const bool empty = !m || m->DailyOpenList->empty();
    Vis(Nothing, empty);
    Vis(m_dailyView, !empty);
}

// The type narrows which marks are recomputed: 0 only daily, 3 only achievements, 2 only
// co-operation, 1 all three. With type 3, for instance, the first and last conditions fail and
// only m_achieveHint is touched. The numbers do not match the page numbers of ShowPage.
void Window_Active::SetHint(int32_t type) {
    const auto m = ActiveModule();
    if (!m) return;
    if (type != 2 && type != 3) Vis(m_dailyHint, m->DailyHint());
    if (type != 0 && type != 2) Vis(m_achieveHint, m->AchieveHint());
    if (type != 0 && type != 3) Vis(m_coopHint, m->CoopHint());
}

// ---- boxes ----

void Window_Active::Getallstate() {
    // Rebuilds the map from box id to marker by position: the first box gets the first child of
    // state_group, and so on. It is cleared first so that ids from an earlier box list can't
    // linger, and it ends by drawing the boxes.
    state.clear();
    const auto m = ActiveModule();
    if (!m || !state_group) return;
    // More markers than boxes leave the spare markers unused.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(state_group->childCount()), m->ActiveValue.size());
    for (std::size_t i = 0; i < n; ++i)
        if (m->ActiveValue[i]) state[m->ActiveValue[i]->id] = state_group->GetChild(static_cast<int>(i));
    Activetask();
}

void Window_Active::Activetask() {
    const auto m = ActiveModule();
    if (!m) return;
    // Stopping at state.size() leaves out boxes that got no marker. With five boxes and four
    // markers the map has four entries and the loop draws positions 0 to 3, so the fifth doesn't
    // log an error.
    for (std::size_t i = 0; i < m->ActiveValue.size() && i < state.size(); ++i) ActiveShua(m->ActiveValue[i]);
}

// Draws one daily box from the state the module reports. The marker comes from the map built by
// Getallstate; an id absent from it is logged and left undrawn.
void Window_Active::ActiveShua(const std::shared_ptr<net::PActiveBox>& box) {
    const auto m = ActiveModule();
    if (!m || !box) return;
    const auto it = state.find(box->id);
    if (it == state.end() || !it->second) {
        core::Logger::LogError("can not find award state obj");
        return;
    }
    const auto& marker = it->second;
    const auto s = m->StateOf(box->id);
    if (auto t = Child<engine::Text>(marker, "level_text"))
        UiTextFunctions::SetText(t, std::to_string(box->activePoint));
    // All five looks are hidden first and then the fitting ones shown, so nothing remains from the
    // previous state. A state that matches no branch leaves them all hidden.
    for (const char* p : {"can_on", "can_yes", "canget_no", "canget_yes", "canget_already"})
        Vis(ObjAt(marker, p), false);
    const auto no = Child<engine::Button>(marker, "canget_no");
    if (no) no->SetInteractable(true);
    if (s == EnumActiveState::CanPick) {
        for (const char* p : {"can_yes", "canget_no", "canget_yes"}) Vis(ObjAt(marker, p), true);
    } else if (s == EnumActiveState::AlreadPick) {
        Vis(ObjAt(marker, "can_yes"), true);
        Vis(ObjAt(marker, "canget_already"), true);
        // Undone by the SetInteractable(true) above on the next redraw, so a box that becomes open
        // again can be clicked again.
        if (no) no->SetInteractable(false);
    } else if (s == EnumActiveState::NotPick) {
        Vis(ObjAt(marker, "can_on"), true);
        Vis(ObjAt(marker, "canget_no"), true);
    }
    // The id is copied, so the handler depends neither on the box record nor on its position in
    // the list.
    const int32_t id = box->id;
    for (const char* p : {"canget_no", "canget_yes"})
        OnClick(
            Child<engine::Button>(marker, p), [this, id] { Award_show(1, id); }, this, "award");
}

// Writes both point totals and moves the daily progress bar. Without a role nothing is written and
// the old numbers stay.
void Window_Active::ActiveNum() {
    const auto player = player::Module_Player::instance();
    const auto role = player ? player->roleInfo() : nullptr;
    if (!role) return;
    UiTextFunctions::SetText(daily_active, std::to_string(role->dayActivePoint));
    UiTextFunctions::SetText(Weekly_active, std::to_string(role->weekActivePoint));
    const auto m = ActiveModule();
    // The fifth box sets the full length of the bar. If it needs 120 points, 60 points give 0.5
    // and 150 points are capped at 1. The size and greater-than-zero tests guard the index and the
    // division.
    if (m && m->ActiveValue.size() > 4 && m->ActiveValue[4] && m->ActiveValue[4]->activePoint > 0 && acctive_progress)
        acctive_progress->SetValueWithoutNotify(std::min(1.0f, static_cast<float>(role->dayActivePoint) /
                                                                   static_cast<float>(m->ActiveValue[4]->activePoint)));
}

void Window_Active::Weekactive() {
    const auto m = ActiveModule();
    // Runs before the check on the weekly boxes, so the point totals are refreshed even when those
    // boxes have not arrived.
    ActiveNum();
    if (!m || m->WeekActiveValue.size() < 2 || !m->WeekActiveValue[0] || !m->WeekActiveValue[1]) return;
    UiTextFunctions::SetText(Week_activenum1, std::to_string(m->WeekActiveValue[0]->activePoint));
    UiTextFunctions::SetText(Week_activenum2, std::to_string(m->WeekActiveValue[1]->activePoint));
    WhichShua(m->WeekActiveValue[0]->id);
    WhichShua(m->WeekActiveValue[1]->id);
}

// Finds which weekly box the id belongs to and redraws that one with its current state. An id that
// is neither box's changes nothing, so events can pass their box id without checking it.
void Window_Active::WhichShua(int32_t id) {
    const auto m = ActiveModule();
    if (!m || m->WeekActiveValue.size() < 2) return;
    if (m->WeekActiveValue[0] && m->WeekActiveValue[0]->id == id) WeekWuAwardGet(m->StateOf(id));
    if (m->WeekActiveValue[1] && m->WeekActiveValue[1]->id == id) WeekQianAwardGet(m->StateOf(id));
}

// Same pattern as the daily markers: hide all looks, restore the button, then show what the state
// needs. The button must be restored because the taken state switches it off.
void Window_Active::WeekWuAwardGet(EnumActiveState s) {
    Vis(wureward_no, false);
    Vis(wureward_yes, false);
    Vis(wureward_alreadly, false);
    if (wureward_no) wureward_no->SetInteractable(true);
    if (s == EnumActiveState::CanPick) {
        Vis(wureward_no, true);
        Vis(wureward_yes, true);
    } else if (s == EnumActiveState::AlreadPick) {
        Vis(wureward_alreadly, true);
        if (wureward_no) wureward_no->SetInteractable(false);
    } else if (s == EnumActiveState::NotPick) {
        Vis(wureward_no, true);
    }
}

// Uses its own set of looks: when the reward can be picked only qianreward_yes shows, and once it
// is taken qianreward_no stays visible but can't be clicked, with the taken mark beside it.
void Window_Active::WeekQianAwardGet(EnumActiveState s) {
    Vis(qianreward_no, false);
    Vis(qianreward_yes, false);
    Vis(qianreward_alreadly, false);
    if (qianreward_no) qianreward_no->SetInteractable(true);
    if (s == EnumActiveState::CanPick) {
        Vis(qianreward_yes, true);
    } else if (s == EnumActiveState::AlreadPick) {
        Vis(qianreward_no, true);
        if (qianreward_no) qianreward_no->SetInteractable(false);
        Vis(qianreward_alreadly, true);
    } else if (s == EnumActiveState::NotPick) {
        Vis(qianreward_no, true);
    }
}

// Opens the preview for a box: type 1 searches the daily boxes and compares with the daily points,
// type 2 does the same for the weekly ones. The panel stays open after a claim is sent and is
// closed by the matching event in _ME.
void Window_Active::Award_show(int32_t type, int32_t id) {
    const auto m = ActiveModule();
    const auto player = player::Module_Player::instance();
    const auto role = player ? player->roleInfo() : nullptr;
    if (!m) return;
    // Hidden up front so that a box that isn't found leaves no claim button from the box previewed
    // before.
    Vis(receive_btn, false);
    Vis(award_plane, true);
    std::shared_ptr<net::PActiveBox> box;
    int32_t points = 0;
    if (type == 1 || type == 2) {
        // Without role data the points count as 0, so a box that needs points offers no claim.
        points = role ? (type == 1 ? role->dayActivePoint : role->weekActivePoint) : 0;
        UiTextFunctions::SetText(my_active, std::to_string(points));
        for (const auto& b : type == 1 ? m->ActiveValue : m->WeekActiveValue)
            if (b && b->id == id) box = b;
    }
    if (!box) {
        core::Logger::LogError("award box info is null");
    } else {
        ShowReward(rewardGroup, box->reward, true);
        UiTextFunctions::SetText(should_active, std::to_string(box->activePoint));
        // A box already taken still offers the claim: the server answers.
        Vis(receive_btn, points >= box->activePoint);
    }
    // Wired anew on each preview, because the one button is shared by the daily and weekly boxes
    // and must claim the id shown now.
    OnClick(
        receive_btn,
        [id] {
            if (auto a = ActiveModule()) a->SendGetActiveaward(id);
        },
        this, "claim");
}

// ---- daily rows ----

std::string Window_Active::TimeText(int32_t t) {
    // Shows only the largest unit, rounded down: 90000 gives 1 with Text(8), 7300 gives 2 with
    // Text(9), 125 gives 2 with Text(10) and 45 gives 45 with Text(11). The day and hour limits
    // are strict, so exactly 86400 reads as 24 hours and exactly 3600 as 60 minutes. Zero and
    // negative values give a plain 0.
    if (t > 86400) return std::to_string(t / 86400) + Text(8);
    if (t > 3600) return std::to_string(t / 3600) + Text(9);
    // A minute is a minute up to 60 s (the text does not go stale at 60).
    if (t >= 60) return std::to_string(t / 60) + Text(10);
    if (t < 1) return "0";
    return std::to_string(t) + Text(11);
}

// Fills a daily row from two records: the progress record passed in and the task definition in
// DailyListTask with the same id. If no definition matches, it logs and leaves the row as it was.
void Window_Active::DailyInfoSet(const Node& node, const std::shared_ptr<net::PDailyInfo>& record) {
    const auto m = ActiveModule();
    const auto row = RowOf(node);
    if (!m || !row || !record) return;
    std::shared_ptr<net::PDailyTask> task;
    for (const auto& t : m->DailyListTask)
        if (t && t->id == record->taskId) task = t;
    if (!task) {
        core::Logger::LogError("daily task can not find in modulelist" + std::to_string(record->taskId));
        return;
    }
    SetLabel(row, "get_btn/get_text", 6);
    SetLabel(row, "go_btn/get_text", 18);
    SetLabel(row, "remain_text", 7);
    // One countdown entry per row object. A row reused for another task overwrites its entry here,
    // so OnRenderUpdate never runs two countdowns on the same text.
    auto& d = m_dailyRows[row.get()];
    d.ID = record->taskId;
    d.type = task->type;
    d.remaintime = Child<engine::Text>(row, "remain_text/time_text");
    // Stops the countdown left by the row's former task; it starts again below only if this task
    // is open and has time left.
    d.Start = false;
    const auto stamp = m->LossTIme.find(record->taskId);
    // The seconds since the module stamped this task are taken off the rest time, since the record
    // keeps the value from that moment. A rest time of 600 stamped 45 seconds ago starts at 555,
    // shown as 9 minutes. With no stamp nothing is taken off.
    const uint32_t elapsed = stamp == m->LossTIme.end() ? 0 : Module_Active::AlreadyLossTime(stamp->second);
    if (record->isOpen && record->state < 2) {
        d.timeNow = static_cast<int32_t>(static_cast<int64_t>(record->restTime) - elapsed);
        d.m_time = 0;
        UiTextFunctions::SetText(d.remaintime, TimeText(d.timeNow));
        // A task already at zero or below shows 0 and gets no countdown.
        d.Start = d.timeNow >= 1;
    }
    UiTextFunctions::SetText(Child<engine::Text>(row, "name_text"), boot::ConfigText::GetDefalutString(task->name, 0));
    UiTextFunctions::SetText(Child<engine::Text>(row, "describe_text"),
                             boot::ConfigText::GetDefalutString(task->desc, 0));
    Vis(ObjAt(row, "progress_bg"), task->hasBar);
    if (task->hasBar) {
        const auto max = task->condition;
        const auto cur = static_cast<int64_t>(record->finishVal);
        UiTextFunctions::SetText(Child<engine::Text>(row, "progress_bg/max_text"), std::to_string(max));
        // A zero target is logged and leaves the bar alone, which avoids the division.
        if (max == 0) {
            core::Logger::LogError("should value is 0 ");
        } else if (cur < max) {
            UiTextFunctions::SetText(Child<engine::Text>(row, "progress_bg/current_text"), std::to_string(cur));
            Fill(ObjAt(row, "progress_bg/progress"), static_cast<float>(cur) / static_cast<float>(max));
        } else {
            // Progress past the target is shown as the target: 12 of 10 reads 10 with a full bar.
            UiTextFunctions::SetText(Child<engine::Text>(row, "progress_bg/current_text"), std::to_string(max));
            Fill(ObjAt(row, "progress_bg/progress"), 1.0f);
        }
    }
    ShowReward(ObjAt(row, "rewardgrid"), task->reward, true);
    const auto get = Child<engine::Button>(row, "get_btn");
    const auto go = Child<engine::Button>(row, "go_btn");
    // State 1 shows the claim button. State 0 shows the go button, except for type 1 tasks, which
    // Dailygo has no destination for. In other states neither is shown.
    Vis(get, record->state == 1);
    Vis(go, record->state == 0 && task->type != 1);
    if (record->state != 0 && record->state != 1) Vis(go, false);
    // Copied out so the handlers keep plain values and don't depend on the record after this call.
    const int32_t id = record->taskId, type = task->type;
    OnClick(
        get,
        [id] {
            if (auto a = ActiveModule()) a->SendGetDaward(id);
        },
        this, "DailyGet");
    OnClick(
        go, [this, type] { Dailygo(type); }, this, "Dailygo");
}

// Sends the player to the place where a task of this type is done. Types without a case do
// nothing.
void Window_Active::Dailygo(int32_t type) {
    using HI = home::HomeIcons;
    switch (type) {
        case 2:
        case 6:
        case 19:
        case 22: return OpenFeature(HI::Attack);
        case 3: {
            const auto chase = chase::Module_Chase::instance();
            // Needs both the Attack feature and function 110. The locked message comes before the
            // test for an empty emergency list, so a locked player isn't told that the list is
            // empty.
            if (!Unlocked(static_cast<int32_t>(HI::Attack)) || !Unlocked(110))
                return global::Module_Global::ShowMessage(Module_Active::kActiveText, 12);
            if (!chase || chase->emergencyList().empty()) return global::Module_Global::ShowMessage(214, 4);
            // Set before the chase window opens, so the choice is already there when that window
            // starts.
            chase->skipTypeFormOtherWindow = chase::TaskType::Emergency;
            return ShowAsync("window_chase");
        }
        case 4: return OpenFeature(HI::PVP);
        case 5: return OpenFeature(HI::Match);
        case 7: return OpenFeature(HI::Rune);
        case 8: return OpenFeature(HI::Labyrinth);
        case 9: return OpenFeature(HI::DrifterShop);
        case 10:
            if (auto g = global::Module_Global::instance()) g->OpenExchangeTip(global::TipType::BuyEnergencyTip, false);
            return;
        case 11:
            if (auto g = global::Module_Global::instance()) g->OpenExchangeTip(global::TipType::BuyGoldTip, false);
            return;
        case 12: return OpenFeature(HI::WishingWell);
        case 13: return OpenFeature(HI::Bordlands);
        case 14: return OpenFeature(HI::Forge);
        case 15:
        case 26: return OpenFeature(HI::Equipment);
        case 16: return OpenFeature(HI::Skill);
        case 17:
            if (Unlocked(101) && Unlocked(103)) return ShowAsync("window_train");
            return global::Module_Global::ShowMessage(Module_Active::kActiveText, 12);
        case 18: return OpenFeature(HI::Pet);
        case 20: return OpenFeature(HI::Bag, 6);
        case 21: return OpenFeature(HI::PetSummon);
        case 23:
        case 24: return OpenFeature(HI::Friend);
        case 25:
            // Unlike the silent setter used on opening, this one notifies, and the page listener
            // then brings up the co-operation page.
            if (m_coopBtn) m_coopBtn->SetIsOn(true);
            return;
        default: return;
    }
}

// Advances the two kinds of countdown. Daily rows count down their own stored seconds; the
// co-operation timer is worked out again from the module's stamp about once a second, so it does
// not drift with the frame rate.
void Window_Active::OnRenderUpdate() {
    const float dt = engine::Time::deltaTime();
    for (auto& [row, d] : m_dailyRows) {
        if (!d.Start) continue;
        // Whole seconds are kept: the part beyond a second counts toward the next one.
        d.m_time += dt;
        // A long frame can hold several seconds: with 0.3 carried over and a frame of 2.5, the
        // loop ticks twice and keeps 0.8. It also ends when the countdown reaches zero, so the
        // time never runs below 0 here.
        while (d.m_time >= 1 && d.Start) {
            d.m_time -= 1;
            --d.timeNow;
            UiTextFunctions::SetText(d.remaintime, TimeText(d.timeNow));
            if (d.timeNow < 1) d.Start = false;
        }
    }
    if (m_openUpdate) {
        m_times += dt;
        if (m_times > 1) SetRemainTime();
    }
}

// ---- achievement rows ----

void Window_Active::AchieveInfoSet(const Node& node, const std::shared_ptr<net::PAchieve>& a) {
    // Fills an achievement row. The claim button depends on the module's CanGetList and on isDraw,
    // not on the progress numbers.
    const auto m = ActiveModule();
    const auto row = RowOf(node);
    if (!m || !row || !a) return;
    SetLabel(row, "get_butotn/get_text", 6);
    int32_t nameId = 0;
    // The name arrives as text that should hold a number. If it can't be parsed, the failure is
    // logged, id 0 is used and the rest of the row is still filled.
    try {
        nameId = std::stoi(a->name);
    } catch (...) {
        core::Logger::LogWarning("achievement {0}: name {1} is no text id", a->id, a->name);
    }
    UiTextFunctions::SetText(Child<engine::Text>(row, "name_text"), boot::ConfigText::GetDefalutString(nameId, 0));
    UiTextFunctions::SetText(Child<engine::Text>(row, "describe_text"), boot::ConfigText::GetDefalutString(a->desc, 0));
    // Exactly the badge whose position equals achieveLv is shown; a level outside the child range
    // hides them all.
    if (const auto badges = ObjAt(row, "typesgroup"))
        for (int i = 0; i < badges->childCount(); ++i) Vis(badges->GetChild(i), i == a->achieveLv);
    Vis(ObjAt(row, "progress_bg"), true);
    // Without a bar of its own, an achievement is shown as 0 of 1, or 1 of 1 once CanGetList marks
    // it as claimable.
    int64_t cur = 0, max = 1;
    if (a->hasBar) {
        // Type 17 is divided by 3600 on both sides, rounding down: a value of 5400 against 36000
        // reads as 1 of 10.
        cur = a->type == 17 ? a->finishVal / 3600 : a->finishVal;
        max = a->type == 17 ? a->condition / 3600 : a->condition;
    } else {
        const auto it = m->CanGetList.find(a->id);
        cur = it != m->CanGetList.end() && it->second ? 1 : 0;
    }
    const auto curText = Child<engine::Text>(row, "progress_bg/current_text");
    UiTextFunctions::SetText(Child<engine::Text>(row, "progress_bg/max_text"), std::to_string(max));
    UiTextFunctions::SetText(curText, std::to_string(cur));
    if (max == 0) core::Logger::LogError("should value is 0 ");
    else Fill(ObjAt(row, "progress_bg/progress"), cur < max ? static_cast<float>(cur) / static_cast<float>(max) : 1.0f);
    ShowReward(ObjAt(row, "reward_grids"), a->reward, true);
    const auto get = Child<engine::Button>(row, "get_butotn");
    if (a->isDraw) {
        // A reward already drawn shows full progress whatever was computed above, since the entry
        // in CanGetList may no longer say so.
        UiTextFunctions::SetText(curText, std::to_string(max));
        Vis(get, false);
        Vis(ObjAt(row, "get_already"), true);
    } else {
        const auto it = m->CanGetList.find(a->id);
        Vis(get, it != m->CanGetList.end() && it->second);
        Vis(ObjAt(row, "get_already"), false);
    }
    const uint16_t id = a->id;
    OnClick(
        get,
        [id] {
            if (auto x = ActiveModule()) x->GetAchevereward(id);
        },
        this, "Achievementsend");
}

// ---- co-operation ----

void Window_Active::SetCoolPlane() {
    // Closes the invite and monster panels before refreshing, since both describe a single task of
    // the list that is being redrawn. It runs when the page is shown and again when the whole task
    // list arrives.
    Vis(m_invatePlane, false);
    Vis(m_monShowPlane, false);
    if (CoopAllInfo) CoopAllInfo->UpdateItems();
    SetRemainTime();
}

void Window_Active::SetRemainTime() {
    // Switched off first, so that without the module the frame update stops calling this.
    // Resetting m_times starts the next one-second wait.
    m_openUpdate = false;
    m_times = 0;
    const auto m = ActiveModule();
    if (!m) return;
    const int64_t remaining =
        static_cast<int64_t>(m->CoopTaskTime) - Module_Active::AlreadyLossTime(m->GetCoopTaskTime);
    // At exactly 0 the timer keeps running for one more round; the next result is negative and
    // stops it. The text is held at 0 by the max below.
    m_openUpdate = remaining >= 0;
    UiTextFunctions::SetText(m_remainText, util::TimeFunctions::GetTimeMarkedFromSec(
                                               static_cast<int32_t>(std::max<int64_t>(0, remaining)), true));
}

// Tells whether more than the configured number of hours has passed since the partner accepted.
// With 2 hours the limit is 7200 seconds: at 7200 the answer is still false, at 7201 it is true.
// Without system data the limit is 0 hours.
bool Window_Active::CanKickedOut(uint32_t acceptTime) {
    const auto g = global::Module_Global::instance();
    const int32_t hours = g && g->system() ? g->system()->coopicedTime : 0;
    const int64_t now = util::TimeFunctions::GetTimeStamp(false, true);
    // Subtracting in 64 bits keeps an accept time later than the local clock negative; unsigned
    // arithmetic would turn it into a huge wait already passed.
    return (now - static_cast<int64_t>(acceptTime)) > static_cast<int64_t>(hours) * 3600;
}

// Fills a co-operation row from the server record and the task's configuration. Type 1 is done by
// two players and uses both task blocks; type 2 uses only the first. A record without
// configuration is logged and skipped.
void Window_Active::SetCoopInfo(const Node& node, const std::shared_ptr<net::PCooperateInfo>& info) {
    const auto m = ActiveModule();
    const auto row = RowOf(node);
    if (!m || !row) return;
    if (!info) {
        core::Logger::LogError("server info is null");
        return;
    }
    const auto cfg = m->CoopConfig(info->taskId);
    if (!cfg) {
        core::Logger::LogError("configuration is not have this id");
        return;
    }
    SetLabel(row, "txt/Text", 39);
    SetLabel(row, "player/reward/Text", 45);
    UiTextFunctions::SetText(Child<engine::Text>(row, "title/title_txt"),
                             boot::ConfigText::GetDefalutString(cfg->name, 0));
    if (cfg->icon.empty()) core::Logger::LogError(" this task no icon");
    Picture(ObjAt(row, "boss/boss"), cfg->icon);
    UiTextFunctions::SetText(Child<engine::Text>(row, "player/invinte/Text"),
                             util::FormatFunctions::Format(Text(38), cfg->limitLevel));
    const bool pair = cfg->type == 1;
    Vis(ObjAt(row, "task_1"), true);
    Vis(ObjAt(row, "txt"), pair);
    Vis(ObjAt(row, "task_2"), pair);
    // In a pair task at state 0, friendId decides between the invite button and the partner's
    // portrait, so the two can't show together. State 1 shows the reward part and state 2 the off
    // mark.
    Vis(ObjAt(row, "player/invinte"), pair && info->state == 0 && info->friendId == 0);
    Vis(ObjAt(row, "player/player"), pair && info->state == 0 && info->friendId != 0);
    Vis(ObjAt(row, "player/reward"), info->state == 1);
    Vis(ObjAt(row, "off"), info->state == 2);
    ShowReward(ObjAt(row, "pre_award_parent"), cfg->reward, false);
    if (cfg->conditions.empty()) {
        core::Logger::LogError("monster info is error");
        return;
    }
    const bool owner = m->OwnsTask(*info);
    // Fills one task block: description, bar and count. A kill count of 3 with a number of 10
    // gives 0.3 on the bar and 3/10 as text. A number of 0 skips the bar to avoid the division.
    const auto value = [&](const char* task, const std::shared_ptr<CooperationTask::KillMonster>& c, int32_t label,
                           int32_t kills) {
        if (!c) return;
        const auto root = ObjAt(row, task);
        UiTextFunctions::SetText(Child<engine::Text>(root, "task_txt"),
                                 util::FormatFunctions::Format(Text(label),
                                                               boot::ConfigText::GetDefalutString(c->text, 0)));
        if (c->number > 0) Fill(ObjAt(root, "bg/progress"), static_cast<float>(kills) / static_cast<float>(c->number));
        UiTextFunctions::SetText(Child<engine::Text>(root, "bg/value"),
                                 std::to_string(kills) + "/" + std::to_string(c->number));
    };
    if (cfg->type == 2) {
        value("task_1", cfg->conditions[0], 41, info->selfFinishVal);
    } else if (pair && cfg->conditions.size() >= 2) {
        // The first condition and selfFinishVal belong to the owner, the second condition and
        // assistFinishVal to the helper. The blocks are swapped for the helper so that task_1
        // holds the viewer's own part on both sides. Condition and count must be swapped together.
        if (owner) {
            value("task_1", cfg->conditions[0], 41, info->selfFinishVal);
            value("task_2", cfg->conditions[1], 42, info->assistFinishVal);
        } else {
            value("task_1", cfg->conditions[1], 41, info->assistFinishVal);
            value("task_2", cfg->conditions[0], 42, info->selfFinishVal);
        }
        // The record names both players, so the partner is whichever one isn't the viewer. An id
        // of 0 means no partner, and one missing from the friend list leaves the name and portrait
        // as they are.
        const uint64_t partner = owner ? info->friendId : info->ownerId;
        if (auto f = chat::Module_Friend::instance(); f && partner != 0)
            for (const auto& p : f->FriendList())
                if (p && p->roleId == partner) {
                    UiTextFunctions::SetText(Child<engine::Text>(row, "player/player/name"), p->name);
                    if (const auto frame = ObjAt(row, "player/player/bg"))
                        frame->GetOrAddComponent<chat::headBoxFriend>()->HeadBox(p->headBox);
                    if (const auto avatar = ObjAt(row, "player/player/bg/mask"))
                        chat::Module_Avatar::SetClassAvatar(avatar, p->proto, false, p->gender);
                }
    }
    // The handlers work on these copies, taken when the row is drawn. A change of state, partner
    // or accept time reaches them only when the row is filled again.
    const uint64_t uid = info->uid, friendId = info->friendId;
    const int32_t taskId = info->taskId;
    const int8_t st = info->state;
    const uint32_t accepted = info->acceptTime;
    OnClick(
        Child<engine::Button>(row, "player/invinte/resetBtn"),
        [uid, taskId] {
            if (auto a = ActiveModule()) {
                // Remembers which running task the invitation is for, by uid. OpenInvatePlane
                // reads it back later, so it is set before the request goes out.
                a->checkTaskID = uid;
                a->GetCanInvate(taskId);
            }
        },
        this, "invite");
    OnClick(
        Child<engine::Button>(row, "boss/boss"),
        [this, taskId, owner] {
            const auto a = ActiveModule();
            const auto c = a ? a->CoopConfig(taskId) : nullptr;
            if (!c) return;
            // Same split as in the row: the owner looks at the monsters of the first condition,
            // the helper at those of the second.
            const std::size_t at = owner ? 0 : 1;
            // Asks for the monsters only while collTask has no entry for this task, so repeated
            // clicks don't repeat the request. A condition without a monster id passes an empty
            // list.
            if (!a->collTask.count(taskId) && at < c->conditions.size() && c->conditions[at])
                a->GetMonsterShow(taskId, c->conditions[at]->monsterId.value_or(std::vector<int32_t>{}));
            // Emptied first so that entries of a task clicked earlier don't mix in. SetMonShow
            // comes last because it reads this list to choose between the entries and the empty
            // notice.
            a->CoopShowList->clear();
            a->GetAllMonsterStage(taskId);
            SetMonShow(c);
        },
        this, "monster");
    OnClick(
        Child<engine::Button>(row, "player/reward/rewardBtn"),
        [uid] {
            if (auto a = ActiveModule()) a->GetCoopReward(uid);
        },
        this, "claim");
    OnClick(
        Child<engine::Button>(row, "player/player/bg"),
        [uid, friendId, owner, st, accepted] {
            // Only the owner may remove the partner, and only at state 0 after the waiting time.
            // Both refusals are settled before the confirmation appears, and the request is sent
            // only from the alert's callback.
            if (!owner) return global::Module_Global::ShowMessage(Module_Active::kActiveText, 46);
            if (!CanKickedOut(accepted) || st != 0)
                return global::Module_Global::ShowMessage(Module_Active::kActiveText, 43);
            ui::Window_Alert::ShowAlert(Text(40), true, true, true, [uid, friendId] {
                if (auto a = ActiveModule()) a->KickedOutFriend(uid, friendId);
            });
        },
        this, "kick");
}

// Opens the friend picker for the task kept in checkTaskID. That value is the uid of the running
// task; the configuration is then found through its taskId. If either lookup fails, the panel
// stays closed.
void Window_Active::OpenInvatePlane() {
    const auto m = ActiveModule();
    if (!m) return;
    const auto task = m->FindCoop(m->checkTaskID);
    if (!task) {
        core::Logger::LogError("list not have this id task");
        return;
    }
    const auto cfg = m->CoopConfig(task->taskId);
    if (!cfg) {
        core::Logger::LogError("config not have this id task");
        return;
    }
    if (invateData) invateData->UpdateItems();
    Vis(m_invatePlane, true);
    OnClick(
        m_invateBtn,
        [this, cfg] {
            const auto a = ActiveModule();
            if (!a) return;
            // With nobody ticked the player gets a message and the panel stays open for another
            // try.
            if (a->m_coopCheckList.empty()) return global::Module_Global::ShowMessage(Module_Active::kActiveText, 36);
            if (cfg->conditions.size() < 2 || !cfg->conditions[1]) {
                core::Logger::LogError("config invate info is error");
                return;
            }
            Vis(m_invatePlane, false);
            // The second condition is the helper's part, so its text and number go with the
            // invitation. The size test above guards this index for tasks with a single condition.
            a->SendInvatePlayer(cfg->conditions[1]->text, cfg->conditions[1]->number);
        },
        this, "send");
}

// The list holds only ids, so the friend's details are looked up here. An id no longer in the
// friend list leaves the row unchanged.
void Window_Active::SetInvateInfo(const Node& node, uint64_t friendId) {
    const auto m = ActiveModule();
    const auto row = RowOf(node);
    const auto f = chat::Module_Friend::instance();
    if (!m || !row || !f) return;
    for (const auto& p : f->FriendList())
        if (p && p->roleId == friendId) {
            row->GetOrAddComponent<chat::FriendPrecast>()->DelayAddData(chat::SourceFriendInfo(p), 1, 2, 12);
            // Ticks are kept in the module's list and not in the row, so a row reused while
            // scrolling shows the right mark for its new friend.
            const bool ticked =
                std::find(m->m_coopCheckList.begin(), m->m_coopCheckList.end(), friendId) != m->m_coopCheckList.end();
            Vis(ObjAt(row, "check_Img"), ticked);
            Vis(ObjAt(row, "selectbox"), ticked);
        }
}

void Window_Active::SetInvateClick(const Node& node, uint64_t friendId) {
    const auto m = ActiveModule();
    const auto row = RowOf(node);
    if (!m || !row || !ObjAt(row, "selectbox")) return;
    auto& list = m->m_coopCheckList;
    const auto it = std::find(list.begin(), list.end(), friendId);
    // A ticked friend is always released, without looking at the limit; the limit applies only
    // when adding. Afterwards the marks follow the list, so both are changed together.
    if (it != list.end()) {
        list.erase(it);
        Vis(ObjAt(row, "selectbox"), false);
        Vis(ObjAt(row, "check_Img"), false);
        return;
    }
    const auto& g = *boot::GeneralConfigInfo::defaultConfig();
    // TickFriend gets the limit coopInvateTop. On a refusal the function leaves before the marks
    // are switched on, so the row stays unticked.
    if (!m->TickFriend(friendId, g.coopInvateTop))
        return global::Module_Global::ShowMessage(Module_Active::kActiveText, 37);
    Vis(ObjAt(row, "selectbox"), true);
    Vis(ObjAt(row, "check_Img"), true);
}

void Window_Active::SetMonShow(const std::shared_ptr<CooperationTask>& info) {
    const auto m = ActiveModule();
    if (!m || !info) return;
    Vis(m_monShowPlane, true);
    Picture(m_monIcon, info->icon);
    UiTextFunctions::SetText(m_monDesc, boot::ConfigText::GetDefalutString(info->desc, 0));
    UiTextFunctions::SetText(m_monsterName, boot::ConfigText::GetDefalutString(info->name, 0));
    // The empty notice and the list exclude each other and depend on CoopShowList at this moment,
    // so the list has to be filled before this method is called.
    Vis(m_noApper, m->CoopShowList->empty());
    Vis(m_monsterView, !m->CoopShowList->empty());
    if (monsterData && !m->CoopShowList->empty()) monsterData->UpdateItems();
}

void Window_Active::SetShowInfo(const Node& row, const global::DropInfo& entry) {
    const auto text = Child<engine::Text>(RowOf(row), "bg/name");
    if (!text) return;
    const std::string shown = "<color=#81E2E7FF>" + entry.desc + "</color>";
    UiTextFunctions::SetText(text, shown);
    const auto button = RowOf(row) ? RowOf(row)->GetComponent<engine::Button>() : nullptr;
    auto* hold = button ? util::ExtendedMethods::onPressed(button) : nullptr;
    if (!hold) return;
    util::ExtendedMethods::SetPressDelay(button, 0);
    // Rows are pooled: the entry's listener replaces the one of the entry shown before.
    hold->RemoveListeners(this);
    // The listener holds the text weakly, so it neither keeps a destroyed row's text alive nor
    // touches it after it is gone.
    const std::weak_ptr<engine::Text> weak = text;
    const std::string plain = entry.desc;
    hold->AddListener(
        [weak, shown, plain](bool pressed) {
            // While the finger is down the plain text is shown, without the colour markup; on
            // release the coloured form returns. Both strings are copied because the entry may
            // change before the press.
            if (const auto t = weak.lock()) UiTextFunctions::SetText(t, pressed ? plain : shown);
        },
        this, "SetShowInfo");
}

// Leads the player to the stage behind a monster entry. Closed entries do nothing, and an
// unfinished guide gives a message. On the home level the jump is direct; from any other level the
// player is first taken home and the jump waits in a routine.
void Window_Active::SetShowClick(const global::DropInfo& entry) {
    if (!entry.open) return;
    const auto config = boot::GeneralConfigInfo::defaultConfig();
    const auto g = guide::Module_Guide::instance();
    if (config && g && !g->HasFinishGuide(config->dropOpenID)) return global::Module_Global::ShowMessage(204, 40);
    if (level::Level::currentLevel() == boot::GeneralConfigInfo::shomeLevel()) return DropSkip(entry);
    // The labyrinth's server keeps the player inside until told the player left.
    if (level::Level::currentLevel() == labyrinth::Module_Labyrinth::LABYRINTH_LEVEL_ID)
        if (auto maze = labyrinth::Module_Labyrinth::instance()) maze->SendExitLabyrinth();
    auto& host = engine::Engine::Current();
    // Only one trip home may wait at a time: a second click replaces the first, so two jumps don't
    // both fire on arrival.
    host.StopRoutine("Window_Active::GoHomeDrop");
    host.StartRoutine(GoHomeDrop(entry), "Window_Active::GoHomeDrop");
}

// The entry is taken by value because the routine goes on after the caller has returned; a
// reference could point to a row's data that is gone by then.
engine::Routine Window_Active::GoHomeDrop(global::DropInfo entry) {
    level::LevelLoader::goHome();
    // Both conditions are needed: the level may already be set to home while loading still goes
    // on, and the jump must wait until loading has ended.
    co_await engine::WaitUntil(
        [] { return !level::Level::loading && level::Level::currentLevel() == boot::GeneralConfigInfo::shomeLevel(); });
    // The window is looked up again, since it may have closed during the level change. Without it
    // there are no panels to hide, and only the entry itself is passed on.
    if (auto w = ui::Window::GetOpenedWindow<Window_Active>()) w->DropSkip(entry);
    else if (entry.windowType == 15 || entry.windowType == -3) global::Module_Global::Services::takeStateSource(entry);
}

void Window_Active::DropSkip(const global::DropInfo& entry) {
    // The campaign's task (15) or the team stage's room (-3); a stage gone from its list does nothing.
    if (entry.windowType == 15 || entry.windowType == -3) global::Module_Global::Services::takeStateSource(entry);
    Vis(m_monShowPlane, false);
    // An open team room is hidden as well, so it doesn't stay on top of the place the player is
    // sent to.
    if (auto room = ui::Window::GetOpenedWindow(team::Window_CreateRoom::kName); room && room->actived())
        room->Hide(true);
}

namespace {
// The last position of a record whose id field holds `id`; -1 for none.
template <class L, class F>
int32_t LastIndexOf(const L& list, F id, int32_t wanted) {
    // Counts down with a signed index, so an empty list starts at -1 and falls straight through.
    // Null records are skipped. For the ids 5, 7, 5 a search for 5 gives 2.
    for (auto i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i)
        if (const auto& r = list[static_cast<std::size_t>(i)]; r && (*r).*id == wanted) return i;
    return -1;
}
}  // namespace

int32_t Window_Active::GetDIndex(int32_t id) const {
    const auto m = ActiveModule();
    return m ? LastIndexOf(*m->DailyOpenList, &net::PDailyInfo::taskId, id) : -1;
}

int32_t Window_Active::GetPIndex(int32_t id) const {
    const auto m = ActiveModule();
    return m ? LastIndexOf(*m->Achieveinfo, &net::PAchieve::id, id) : -1;
}

// ---- module events ----

void Window_Active::_ME(core::ModuleEventOf<Module_Active>& e) {
    // Routes module events to the smallest redraw that covers them. Lists are refreshed whether or
    // not the window is active, while reward pop-ups are shown only when it is, so they don't
    // appear over other windows.
    const auto& n = e.moduleEvent;
    const auto m = ActiveModule();
    if (!m) return;
    // The position of the changed task travels in param1 and must be stored as exactly int32_t.
    // Another type, or none, gives -1 instead of an exception.
    const auto index = [&]() -> int32_t {
        const auto* i = std::any_cast<int32_t>(&e.param1);
        return i ? *i : -1;
    };
    // Null when the message is of another type, which is normal for most events; ActiveShua and
    // the branches below test it.
    const auto box = std::dynamic_pointer_cast<net::PActiveBox>(e.msg);
    if (n == Module_Active::EventDailyTaskVal) {
        // A task's progress redraws its own row only.
        const auto d = std::dynamic_pointer_cast<net::PDailyInfo>(e.msg);
        if (const int32_t at = d ? GetDIndex(d->taskId) : -1; at >= 0 && DailyAllInfo) DailyAllInfo->SetItem(d, at);
    } else if (n == Module_Active::EventAchieveValue) {
        const auto a = std::dynamic_pointer_cast<net::PAchieve>(e.msg);
        if (const int32_t at = a ? GetPIndex(a->id) : -1; at >= 0 && AchieveAllInfo) AchieveAllInfo->SetItem(a, at);
    } else if (n == Module_Active::EventDailyrefresh || n == Module_Active::EventDailyOpen ||
               n == Module_Active::EventDailyOverdur || n == Module_Active::EventDailySuccess) {
        if (DailyAllInfo) DailyAllInfo->UpdateItems();
        NoDailyTask();
        SetHint(0);
    } else if (n == Module_Active::EventDailyGet) {
        // The pointer form of any_cast gives null on a type mismatch, so an event without the task
        // still refreshes the list and skips just the pop-up.
        const auto* task = std::any_cast<std::shared_ptr<net::PDailyTask>>(&e.param2);
        if (DailyAllInfo) DailyAllInfo->UpdateItems();
        if (task && *task && (*task)->reward && actived())
            items::Window_ItemTip::Show(Text(20), (*task)->reward, false);
        // Point totals are redrawn along with the claimed task, so the numbers and the bar follow
        // the role's current values.
        ActiveNum();
        NoDailyTask();
        SetHint(0);
    } else if (n == Module_Active::EventAchieveInfo || n == Module_Active::EventAchieveOpen ||
               n == Module_Active::EventAchieveSuccess) {
        if (AchieveAllInfo) AchieveAllInfo->UpdateItems();
        SetHint(3);
    } else if (n == Module_Active::EventAchieveAlGet) {
        const auto a = std::dynamic_pointer_cast<net::PAchieve>(e.msg);
        if (a && a->reward && actived()) items::Window_ItemTip::Show(Text(19), a->reward, false);
        if (AchieveAllInfo) AchieveAllInfo->UpdateItems();
        SetHint(3);
    } else if (n == Module_Active::EventDactiveSuccess) {
        ActiveShua(box);
        SetHint(0);
    } else if (n == Module_Active::EventActiveAlGet) {
        // The preview is closed here, when the claim is confirmed, and not at the click, so a
        // failed claim leaves it open.
        Vis(award_plane, false);
        ActiveShua(box);
        Activetask();
        if (box && box->reward && actived()) items::Window_ItemTip::Show(Text(20), box->reward, false);
        SetHint(0);
    } else if (n == Module_Active::EventWactiveSuccess || n == Module_Active::EventWactiveGet) {
        // Both weekly events redraw the box and the daily mark; only the claimed one also closes
        // the preview and shows the reward.
        if (n == Module_Active::EventWactiveGet) {
            Vis(award_plane, false);
            if (box && box->reward && actived()) items::Window_ItemTip::Show(Text(20), box->reward, false);
        }
        if (box) WhichShua(box->id);
        SetHint(0);
    } else if (n == Module_Active::EventCoopInvate) {
        OpenInvatePlane();
    } else if (n == Module_Active::EventCoopAllTask) {
        SetCoolPlane();
        SetHint(2);
    } else if (n == Module_Active::EventCoopInvateSucced || n == Module_Active::EventCoopKicedSucced ||
               n == Module_Active::EventCoopValueChange) {
        if (CoopAllInfo) CoopAllInfo->UpdateItem(index());
    } else if (n == Module_Active::EventCoopBeKicedOut || n == Module_Active::EventCoopInvateApply) {
        if (CoopAllInfo) CoopAllInfo->UpdateItems();
    } else if (n == Module_Active::EventCoopRewardCanGet) {
        if (CoopAllInfo) CoopAllInfo->UpdateItem(index());
        SetHint(2);
    } else if (n == Module_Active::EventCoopRewardSucced) {
        if (CoopAllInfo) CoopAllInfo->UpdateItem(index());
        const auto* items = std::any_cast<std::vector<std::shared_ptr<net::PItem2>>>(&e.param2);
        if (actived() && items && !items->empty()) items::Window_ItemTip::Show(Text(59), *items);
        SetHint(2);
    }
}

}  // namespace welfare
