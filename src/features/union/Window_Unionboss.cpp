/*
 * Draws the union boss window from the data the union module holds: damage, health and reward
 * boxes on the left, the open or enter controls with their countdowns on the right. SetLeft and
 * SetRight rebuild their half from scratch, and run when the window appears and again when _ME
 * receives a module event. Clicks mostly send a request to the module, and the answer comes back
 * as one of those events. Between events OnRenderUpdate advances the two countdowns and writes
 * their outcome back into the module's shared boss and player records. UnionBossSet runs the
 * settings panel, keeping pending edits apart from the loaded settings until they are saved or
 * undone.
 */
#include "features/union/Window_Unionboss.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "features/bordlands/Window_Bordrank.h"
#include "boot/config/ConfigText.h"
#include "core/DelayEvents.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/items/AwardGetSucced.h"
#include "features/items/Window_ItemTip.h"
#include "features/player/Module_Player.h"
#include "stage/StageInfo.h"
#include "ui/Shown.h"
#include "ui/UIDynamicImage.h"
#include "ui/window/Window_Alert.h"
#include "util/TimeDate.h"
#include "util/Util.h"
#include "ui/Parts.h"
#include "features/union/UnionParts.h"

namespace guild {

namespace {

using boot::ConfigText;
using global::Module_Global;
using ui::SetShown;

using ui::SetText;
// Yields 0 while the player module or its role info is missing. The id goes into the unlock keys
// and picks the player's own row out of the damage list.
uint64_t OwnRoleId() {
    const auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->roleId : 0;
}
std::string OwnName() {
    const auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->roleName : "";
}
// Direct children only, in hierarchy order. Callers depend on that order, because the index stands
// for a box position, a difficulty or a weekday, each counted from 1 in the data. A null parent
// gives an empty list.
std::vector<std::shared_ptr<engine::GameObject>> Children(const std::shared_ptr<engine::GameObject>& go) {
    std::vector<std::shared_ptr<engine::GameObject>> out;
    if (!go) return out;
    const auto t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (const auto c = t->GetChild(i)) out.push_back(c->gameObject());
    return out;
}
// Replaces the earlier listeners, so a refresh may bind the same button again without one click
// firing twice. The handler holds the owner weakly: a button neither keeps its window alive nor
// calls into one that is gone.
template <class W, class F>
void OnClick(const std::shared_ptr<engine::Button>& b, const std::shared_ptr<W>& w, F fn, const char* name) {
    if (!b) return;
    const std::weak_ptr<W> weak = w;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(
        [weak, fn] {
            if (const auto self = weak.lock()) fn(*self);
        },
        b.get(), name);
}
int64_t LocalNow() { return util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime()); }
// True only for an inUnion value of 0 or 1. SetRight uses it to choose between the open button and
// a locked enter button, and to show the settings group.
bool Manager() {
    const auto u = Union();
    return u && (u->inUnion() == 0 || u->inUnion() == 1);
}
// A damage row: the bordlands rank row's look, ranked by the place in the damage list.
void FillRank(const std::shared_ptr<engine::GameObject>& row, const std::shared_ptr<net::PPlayerHurt>& hurt,
              const std::vector<std::shared_ptr<net::PPlayerHurt>>& list) {
    if (row) bordlands::RefreshIntergl(row).SetUnionHurt(hurt, list);
}

}  // namespace

// ---- times and keys ----

std::string Window_Unionboss::UnlockKey(uint64_t roleId, int32_t boxId) {
    // Role 42 and box 3 give "union:42:3", so each role on a device keeps its own record per box.
    return "union:" + std::to_string(roleId) + ":" + std::to_string(boxId);
}

// Both times are local epoch seconds. A missing or unreadable record counts as a first opening, so
// bad stored data replays the unlock effect instead of suppressing it.
bool Window_Unionboss::FirstOpenToday(const std::string& stored, int64_t now) {
    // The unsigned char parameter matters: isdigit is undefined for negative char values.
    if (stored.empty() || !std::all_of(stored.begin(), stored.end(), [](unsigned char c) { return std::isdigit(c); }))
        return true;
    int64_t when = 0;
    // A string made of digits alone can still be too long for 64 bits, and stoll then throws.
    try {
        when = std::stoll(stored);
    } catch (...) {
        return true;
    }
    constexpr int64_t kDay = 86400, kStart = kGameDayStartHour * 3600;
    // The game day runs from 05:00 to 05:00: shift by five hours and compare calendar days.
    const auto day = [](int64_t s) {
        // Rounds down for negative values too. One second before the start hour on day 0 gives -1,
        // and so day -1; plain division would give 0 and merge two game days.
        return (s - kStart) >= 0 ? (s - kStart) / kDay : ((s - kStart) - kDay + 1) / kDay;
    };
    // A stored time in the same or a later game day gives false, so a clock set back does not
    // replay the effect.
    return day(when) < day(now);
}

// Returns 1 for Monday to 7 for Sunday. Second 0 is day 0, index 3, result 4, a Thursday; second
// -1 is day -1, index 2, result 3, a Wednesday.
int32_t Window_Unionboss::WeekDay(int64_t localSeconds) {
    int64_t days = localSeconds / 86400;
    // Integer division rounds towards zero, so a time before 1970 that is not a whole number of
    // days needs one day less.
    if (localSeconds % 86400 < 0) --days;
    // 1970-01-01 was a Thursday (ISO day 4).
    const int64_t index = ((days + 3) % 7 + 7) % 7;
    return static_cast<int32_t>(index) + 1;
}

// Takes the day list by value because it sorts it. The result is a weekday from the list, or 0
// when the list is empty; GetNextTime rejects the 0.
int32_t Window_Unionboss::NextOpenDay(int64_t now, int32_t opentime, int8_t remaintimes, std::vector<int8_t> days) {
    if (days.empty()) return 0;
    const int32_t hour = opentime / 3600, minute = (opentime % 3600) / 60;
    // Seconds since local midnight, kept in 0 to 86399 even for a negative time.
    const int32_t ofDay = static_cast<int32_t>(((now % 86400) + 86400) % 86400);
    const int32_t nowHour = ofDay / 3600, nowMinute = (ofDay % 3600) / 60;
    int32_t d = WeekDay(now);
    // Today no longer counts once the opening minute has come or remaintimes is 1. With opentime
    // 72000 (20:00) and days 1, 3 and 5, Wednesday at 20:30 moves d from 3 to 4 and the answer is
    // 5.
    if (nowHour > hour || remaintimes == 1 || (nowHour == hour && nowMinute >= minute)) ++d;
    std::sort(days.begin(), days.end());
    // Past the last listed day the search wraps to the first one of the next week. This also
    // covers d = 8, which a Sunday past its opening time produces.
    if (d > days.back() || d < days.front()) return days.front();
    for (const int8_t day : days)
        if (day >= d) return day;
    return days.front();
}

// Hours stay unpadded, minutes get two digits and seconds are dropped: 29100 gives "8:05".
std::string UnionBossSet::TimeText(int32_t seconds) {
    const int32_t minutes = (seconds % 3600) / 60;
    return std::to_string(seconds / 3600) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

// Cuts the slider's free value down to the minute that TimeText displays: 29159.7 becomes 29100,
// which is 8:05. Saving sends this value, so the stored time matches the label.
int32_t UnionBossSet::WholeMinute(float barValue) {
    const auto seconds = static_cast<int32_t>(std::floor(barValue));
    return seconds / 60 * 60;
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Unionboss::ModuleHandlers() {
    return {UI_ME(Window_Unionboss, Module_Union)};
}

// Paths are relative to the window's root and must match the template's hierarchy.
void Window_Unionboss::Widgets(ui::WidgetBinder& b) {
    b(m_bossName, "left/bossName");
    b(m_hurtPanel, "left/bossInfo_Panel01");
    b(m_myHurt, "left/bossInfo_Panel01/personalTotalDamageNumber_Txt");
    b(m_unionHurt, "left/bossInfo_Panel01/unionTotalDamageNumber_Txt");
    b(m_introPanel, "left/bossInfo_Panel02");
    b(m_nextTime, "left/bossInfo_Panel02/nextActiceTime_Txt");
    b(m_intro, "left/bossInfo_Panel02/bossInto_Txt");
    b(m_hpBar, "left/bossHpBarFilled_Img");
    b(m_infoBtn, "left/leftBottom_Btns/info_Btn");
    b(m_rankBtn, "left/leftBottom_Btns/rank_Btn");
    b(m_iconPanel, "right/bossIcon_Panel");
    b(m_iconImg, "right/bossIcon_Panel/bossIcon_Img");
    b(m_iconDisablePanel, "right/bossIconDisable_Panel");
    b(m_iconDisableImg, "right/bossIconDisable_Panel/bossIconDisable_Img");
    b(m_diffRoot, "right/diffculttype");
    b(m_openBtn, "right/fightDisable_Btn");
    b(m_enterBtn, "right/fightAvailable_Btn");
    b(m_enterTxt, "right/fightAvailable_Btn/fightAvailable_Txt");
    b(m_tip, "right/openenter_txt");
    b(m_tipTime, "right/openenter_txt/reviveCountDown_Img/reviveCountDown_Txt");
    b(m_settingGroup, "right/rightBottom_Btn");
    b(m_settingBtn, "right/rightBottom_Btn/setting_Btn");
    b(m_preview, "preview_panel");
    b(m_previewDesc, "preview_panel/bg/active_text");
    b(m_previewGroup, "preview_panel/rewardgroup");
    b(m_getBtn, "preview_panel/get_button");
    b(m_rankPanel, "rank_Panel");
    b(m_selfRank, "rank_Panel/self_rank");
    b(m_rankList, "rank_Panel/scrollView");
    // Only the root of the settings panel is bound here. UnionBossSet::GetPath looks up the
    // controls below it each time the panel opens.
    b(m_set.m_panel, "bossActiceSetting_Panel");
    b(m_dropInfo, "dropInfo");
    b(m_rules, "dropInfo/info/inner/labyrinth_rules/Viewport/Content/rulescontent");
}

// Clears what one use of the window left behind, so that the next use of the pooled object starts
// without old boxes, countdowns or listeners' data.
void Window_Unionboss::PoolReset() {
    // The list source was built over m_hurtItems, so it goes before the items are cleared.
    m_hurtSort.reset();
    m_hurtItems->clear();
    m_rewaardShow.clear();
    m_diffcutType.clear();
    m_rewardShowList.clear();
    m_rewardObj.clear();
    m_diedEnd = m_downOpen = m_return = false;
    m_endTimeNow = m_openTimeNow = 0;
    m_tipTxt.clear();
    AnmiaDelayTimes = 1;
    // Assigned in place: the object keeps its address, which the settings listeners and the close
    // handler made in OnOpen hold as plain pointers.
    m_set = UnionBossSet{};
    // Drops unlock effects still waiting from SetAnimation, which are bound to this window and
    // would otherwise fire after it was returned to the pool.
    core::DelayEvents::RemoveAll(this);
    ui::Window::PoolReset();
}

void Window_Unionboss::OnOpen() {
    const auto self = std::static_pointer_cast<Window_Unionboss>(shared_from_this());
    OnClick(
        m_infoBtn, self,
        [](Window_Unionboss& w) {
            // Makes the next return action close the rules panel instead of the window, see
            // OnReturn.
            w.m_return = true;
            SetShown(w.m_dropInfo, true);
        },
        "SetPlayPlane");
    // The template's close buttons: each hides its panel.
    for (const auto& [path, panel] :
         {std::pair{"dropInfo/close_Btn", &m_dropInfo}, std::pair{"rank_Panel/close_Btn", &m_rankPanel},
          std::pair{"preview_panel/close_Btn", &m_preview},
          std::pair{"bossActiceSetting_Panel/close_Btn", &m_set.m_panel}}) {
        const auto go = Node(gameObject(), path);
        // Points at a member of this window. The handler runs only after the weak reference to the
        // window was locked, so the pointer is valid whenever it is used.
        auto* target = panel;
        OnClick(
            go ? go->GetComponent<engine::Button>() : nullptr, self,
            [target](Window_Unionboss& w) {
                SetShown(*target, false);
                // Only the rules panel takes part in the return handling; closing one of the
                // others must leave the flag as it is.
                if (target == &w.m_dropInfo) w.m_return = false;
            },
            "ClosePanel");
    }
    OnClick(
        m_rankBtn, self, [](Window_Unionboss& w) { w.SetRankPlane(); }, "SetRankPlane");
    OnClick(
        m_settingBtn, self, [](Window_Unionboss& w) { w.SetBossSet(); }, "SetBossSet");
    OnClick(
        m_openBtn, self,
        [](Window_Unionboss&) {
            // Opening the boss waits for the confirmation. The module is fetched again inside the
            // callback, since the answer may come much later than the click.
            ui::Window_Alert::ShowAlert(U(173), true, true, true, [] {
                if (const auto u = Union()) u->OpenBoss();
            });
        },
        "OpenBoss");
    OnClick(
        m_enterBtn, self,
        [](Window_Unionboss&) {
            if (const auto u = Union()) u->EnterBoss();
        },
        "EnterBoss");
    const auto root = gameObject();
    SetText(m_rules, ConfigText::GetDefalutString(90100, 0));
    static constexpr std::pair<const char*, int32_t> k242[] = {
        {"left/bossInfo_Panel02/nextActice_Txt", 166},
        {"right/fightDisable_Btn/fightDisable_Txt", 118},
        {"right/diffculttype/diff01_Img/diff01_Txt", 84},
        {"right/diffculttype/diff02_Img/diff02_Txt", 85},
        {"right/diffculttype/diff03_Img/diff03_Txt", 86},
        {"right/diffculttype/diff04_Img/diff04_Txt", 87},
        {"left/bossInfo_Panel01/personalTotalDamage_Txt", 89},
        {"left/leftBottom_Btns/info_Btn/info_Txt", 90},
        {"left/leftBottom_Btns/rank_Btn/rank_Txt", 91},
        {"bossActiceSetting_Panel/title_Txt", 92},
        {"bossActiceSetting_Panel/bossDiff_Txt", 93},
        {"bossActiceSetting_Panel/openAutoBeginActice_Toggle/openAutoBeginActice_Txt", 94},
        {"bossActiceSetting_Panel/canceltimeSetting_Btn/cancelJoinCondition_Txt", 102},
        {"bossActiceSetting_Panel/savetimeSetting_Btn/saveJoinCondition_Txt", 103},
        {"preview_panel/bg/equip_prop/top/equipinfo", 104},
        {"rank_Panel/bg/titleBg/title_shadow", 105},
        {"rank_Panel/bg/title", 105},
        {"rank_Panel/bg/bg_frame/paiming_text", 106},
        {"rank_Panel/bg/bg_frame/nicheng_text", 107},
        {"rank_Panel/bg/bg_frame/jifen_text", 108},
        {"dropInfo/info/title", 90},
        {"dropInfo/info/inner/rulestitle", 109},
        {"dropInfo/info/inner/rewardTitle", 110},
        {"tipsignsccced/success/signsucced/up_h/up", 111},
        {"tipsignsccced/success/signsucced/up_h/up (1)", 112},
        {"tipsignsccced/success/signsucced/up_h/up (2)", 113},
        {"tipsignsccced/success/signsucced/up_h/up (3)", 114},
    };
    // A path that the template lacks is skipped, so one missing label does not stop the rest.
    for (const auto& [path, index] : k242)
        if (const auto label = Child<engine::Text>(root, path)) SetText(label, U(index));
    // Child i has its label at "i/i_Text" and takes text 84 + i, the same four texts as the
    // difficulty images in the table above.
    for (int32_t i = 0; i < 4; ++i)
        SetText(Child<engine::Text>(root, "bossActiceSetting_Panel/bossDiff_group/" + std::to_string(i) + "/" +
                                              std::to_string(i) + "_Text"),
                U(84 + i));
    // Texts 95 to 101 in weekday order, Monday first. GetNextTime relies on the same range through
    // 94 + day.
    for (int32_t i = 0; i < 7; ++i)
        SetText(Child<engine::Text>(root, "bossActiceSetting_Panel/bossWeek_group/" + std::to_string(i) + "/" +
                                              std::to_string(i) + "_Text"),
                U(95 + i));
    SetText(Child<engine::Text>(root, "preview_panel/get_button/get"), ConfigText::GetDefalutString(223, 6));
    if (const auto next = Node(root, "left/bossInfo_Panel02/nextActice_Txt")) next->SetActive(false);
    // These three lists must be filled before the first SetLeft or SetRight, which index into them
    // without looking the children up again.
    m_rewaardShow = Children(m_hpBar ? m_hpBar->gameObject() : nullptr);
    m_diffcutType = Children(m_diffRoot);
    m_rewardShowList = Children(m_previewGroup);
    const auto u = Union();
    if (u) {
        const auto& boxes = u->m_bossReward();
        for (std::size_t i = 0; i < m_rewaardShow.size() && i < boxes.size(); ++i) {
            const auto& box = boxes[i];
            // boxPos counts from 1, so a box at position 3 uses marker 2. A position outside the
            // markers is skipped, because it would index past the list.
            if (box && box->boxPos >= 1 && box->boxPos <= static_cast<int32_t>(m_rewaardShow.size()))
                m_rewardObj[box->ID] = m_rewaardShow[static_cast<std::size_t>(box->boxPos - 1)];
        }
    }
    // Each row is drawn with the whole list at hand, because its place comes from the list and not
    // from the row itself.
    m_hurtSort = std::make_unique<ui::DataSource<std::shared_ptr<net::PPlayerHurt>>>(
        m_hurtItems, m_rankList,
        [self = std::weak_ptr<Window_Unionboss>(self)](const auto& node, const std::shared_ptr<net::PPlayerHurt>& row) {
            // Static, so that the reference passed on stays valid when the window is already gone
            // and there is no list to borrow.
            static const std::vector<std::shared_ptr<net::PPlayerHurt>> none;
            const auto w = self.lock();
            FillRank(node ? node->gameObject() : nullptr, row, w ? *w->m_hurtItems : none);
        });
}

void Window_Unionboss::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    const auto u = Union();
    // Clears the module's request flag now that the window is showing.
    if (u) u->OpenBossWindow = false;
    m_return = false;
    Module_Global::ShowGlobalLayerDefault(1, true);
    // Runs before both halves are drawn, so that they read the state it leaves behind.
    if (u && u->BossInfo()) u->SetNewBoss();
    SetLeft();
    SetRight();
}

// With the rules panel open, the first return closes only that panel and the second one leaves the
// window.
void Window_Unionboss::OnReturn() {
    if (m_return) {
        SetShown(m_dropInfo, false);
        m_return = false;
        return;
    }
    ui::Window::OnReturn();
}

// Clears the rules panel and its flag before hiding, so the window does not come back with the
// panel open or a return action swallowed.
void Window_Unionboss::GetMyUnionExit() {
    SetShown(m_dropInfo, false);
    m_return = false;
    Hide(false, false, 1.0f);
}

// ---- the left side ----

void Window_Unionboss::SetLeft() {
    const auto u = Union();
    const auto stage = u ? u->m_bossStage() : nullptr;
    const auto boss = u ? u->BossInfo() : nullptr;
    // A non-null stage or boss implies that u is set, so the code below uses u without another
    // check.
    if (!stage || !boss || u->m_bossReward().empty()) {
        core::Logger::LogError("confige is error");
        return;
    }
    SetText(m_bossName, ConfigText::GetDefalutString(stage->nameId, 0));
    // State 0 is a closed boss with a full bar and the introduction, state 1 an open one with
    // damage figures. Any other value only empties the bar and leaves the panels as they were.
    if (boss->bossstate == 0) {
        SetShown(m_hurtPanel, false);
        SetShown(m_introPanel, true);
        SetText(m_intro, ConfigText::GetDefalutString(stage->descId, 0));
        if (m_hpBar) m_hpBar->SetFillAmount(1);
    } else if (boss->bossstate == 1) {
        // Union damage is the health the boss has lost: 1000 total with 400 left gives 600, and a
        // bar at 0.4.
        const int64_t unionHurt = static_cast<int64_t>(stage->bossHP) - boss->remianblood;
        const auto only = u->m_onlyInfo();
        // Own damage can't exceed the union's total, which the two separately updated numbers
        // might otherwise suggest. The cap is written into the module's record, not just into the
        // label.
        if (only && only->hurt > unionHurt) only->hurt = static_cast<int32_t>(unionHurt);
        SetText(m_myHurt, std::to_string(only ? only->hurt : 0));
        SetText(m_unionHurt, std::to_string(unionHurt));
        SetShown(m_hurtPanel, true);
        SetShown(m_introPanel, false);
        // Without a total there is no ratio, so the bar keeps its last fill instead of dividing by
        // zero.
        if (m_hpBar && stage->bossHP != 0)
            m_hpBar->SetFillAmount(static_cast<float>(boss->remianblood) / static_cast<float>(stage->bossHP));
    } else if (m_hpBar) {
        m_hpBar->SetFillAmount(0);
    }
    // Restarts the stagger: SetBoxState below may queue one unlock effect per box, and the first
    // of them should start without delay.
    AnmiaDelayTimes = 0;
    const auto& boxes = u->m_bossReward();
    for (std::size_t i = 0; i < m_rewaardShow.size() && i < boxes.size(); ++i) {
        const auto& box = boxes[i];
        if (box && box->boxPos >= 1 && box->boxPos <= static_cast<int32_t>(m_rewaardShow.size()))
            SetBoxState(box->ID, m_rewaardShow[static_cast<std::size_t>(box->boxPos - 1)]);
    }
    // Hidden by default; only GetNextTime shows it again, and only for settings that open
    // automatically.
    SetShown(m_nextTime, false);
    // A closed boss that opens by itself tells when.
    if (boss->bossstate == 0 && u->BossSet()) GetNextTime();
}

// Redraws one marker completely, so it serves both the full pass in SetLeft and the single update
// after a reward was collected.
void Window_Unionboss::SetBoxState(int32_t boxId, const std::shared_ptr<engine::GameObject>& marker) {
    const auto u = Union();
    if (!u || !marker) return;
    const auto closed = Child<engine::Button>(marker, "chest_Btn");
    const auto open = Child<engine::Button>(marker, "chest_Btn02");
    const auto taken = Node(marker, "chest_Btn03");
    const auto lock = Node(marker, "lock");
    // Everything is switched off first, so the switch below only names what its state shows and
    // nothing remains from the previous state.
    SetShown(closed, false);
    SetShown(open, false);
    SetShown(taken, false);
    SetShown(lock, false);
    Interactable(closed, true);
    // A box without an entry is treated as Null, which falls to the default branch and shows no
    // chest at all.
    const auto it = u->m_boxStae().find(boxId);
    const EnumActiveState state = it == u->m_boxStae().end() ? EnumActiveState::Null : it->second;
    switch (state) {
        case EnumActiveState::NotPick: SetShown(closed, true); break;
        case EnumActiveState::CanPick:
            SetShown(open, true);
            // The lock image stays hidden here; SetAnimation turns it on later, and only for the
            // first time in a game day.
            SetAnimation(boxId, lock);
            break;
        case EnumActiveState::AlreadPick:
            Interactable(closed, false);
            SetShown(taken, true);
            break;
        default: break;
    }
    std::shared_ptr<BossBoxReward> box;
    for (const auto& b : u->m_bossReward())
        if (b && b->ID == boxId) box = b;
    // Without a configured reward there is neither a condition to place the marker by nor anything
    // to preview.
    if (!box) return;
    SetText(Child<engine::Text>(marker, "bossHpScale_Txt"), "hp" + std::to_string(box->condition) + "%");
    // Places the marker along the health bar by its condition, the same percentage that the label
    // shows.
    if (const auto rt = marker->rectTransform()) rt->SetAnchoredPosition({MarkerX(box->condition), 0});
    const auto self = std::static_pointer_cast<Window_Unionboss>(shared_from_this());
    OnClick(
        closed, self, [box](Window_Unionboss& w) { w.ShowBoxReward(box); }, "ShowBoxReward");
    // Collectable or not, both chests lead to the same preview, where ShowBoxReward decides
    // whether the collect button appears.
    OnClick(
        open, self, [box](Window_Unionboss& w) { w.ShowBoxReward(box); }, "ShowBoxReward");
}

// Plays the unlock effect at most once per game day for each role and box, judged by the time
// stored under UnlockKey.
void Window_Unionboss::SetAnimation(int32_t boxId, const std::shared_ptr<engine::GameObject>& lockImg) {
    if (!actived()) return;
    const std::string key = UnlockKey(OwnRoleId(), boxId);
    const int64_t now = LocalNow();
    if (!FirstOpenToday(engine::KeyValueStore::Shared().GetString(key), now)) return;
    const std::weak_ptr<engine::GameObject> lock = lockImg;
    // Bound to this window so that PoolReset can cancel it. The time is stored only when the step
    // fires, so a cancelled effect still counts as unseen.
    core::DelayEvents::Add(core::Handler::Bind(this, lockImg.get(),
                                               [lock, key] {
                                                   if (const auto l = lock.lock()) l->SetActive(true);
                                                   engine::KeyValueStore::Shared().SetString(key, std::to_string(
                                                                                                      LocalNow()));
                                               }),
                           static_cast<float>(AnmiaDelayTimes) * kUnlockSpacing);
    // Three newly collectable boxes start at 0, 1 and 2 times kUnlockSpacing. Boxes that return
    // early above take no slot.
    ++AnmiaDelayTimes;
}

void Window_Unionboss::ShowBoxReward(const std::shared_ptr<BossBoxReward>& box) {
    const auto u = Union();
    const auto stage = u ? u->m_bossStage() : nullptr;
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!box || !stage || !boss) {
        core::Logger::LogError("confige is error");
        return;
    }
    SetShown(m_preview, true);
    SetText(m_previewDesc, ConfigText::GetDefalutString(box->descID, 0));
    if (box->preview && m_previewGroup)
        m_previewGroup->GetOrAddComponent<items::AwardGetSucced>()->SetUnionAward(m_rewardShowList, *box->preview);
    // Decided from the boss's health alone. A box already collected does not get here from its
    // marker, because SetBoxState hides both of its clickable chests.
    SetShown(m_getBtn, Module_Union::BoxReached(boss->remianblood, box->condition, stage->bossHP));
    const int32_t id = box->ID;
    // Bound anew for each preview; replacing the old listener ensures that the button collects the
    // box on display and not one viewed earlier.
    OnClick(
        m_getBtn, std::static_pointer_cast<Window_Unionboss>(shared_from_this()),
        [id](Window_Unionboss&) {
            if (const auto m = Union()) m->GetBoxReward(id);
        },
        "GetBoxReward");
}

// ---- the right side ----

void Window_Unionboss::SetRight() {
    // Stops both countdowns and hides all controls first. If the data check below fails, the side
    // stays empty and OnRenderUpdate has nothing to advance.
    m_downOpen = m_diedEnd = false;
    SetShown(m_tip, false);
    SetShown(m_openBtn, false);
    SetShown(m_enterBtn, false);
    SetShown(m_iconPanel, false);
    SetShown(m_iconDisablePanel, false);
    Interactable(m_enterBtn, false);
    const auto u = Union();
    const auto stage = u ? u->m_bossStage() : nullptr;
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!stage || !boss || u->m_bossReward().empty()) {
        core::Logger::LogError("confige is error");
        return;
    }
    // Difficulty counts from 1: a value of 2 shows only the image at index 1.
    for (std::size_t i = 0; i < m_diffcutType.size(); ++i)
        SetShown(m_diffcutType[i], stage->diffcut == static_cast<int32_t>(i) + 1);
    if (m_iconImg) ui::UIDynamicImage::LoadImage(m_iconImg, stage->bossIcon, nullptr);
    if (m_iconDisableImg) ui::UIDynamicImage::LoadImage(m_iconDisableImg, stage->bossIcon, nullptr);
    if (boss->bossstate == 0) {
        SetShown(m_getBtn, false);
        SetShown(m_iconDisablePanel, true);
        // Members without the right to open see a locked enter button; managers get the open
        // button, usable only while remaintimes is 0.
        if (!Manager()) {
            SetShown(m_enterBtn, true);
            Interactable(m_enterBtn, false);
            SetText(m_enterTxt, U(193));
        } else {
            SetShown(m_openBtn, true);
            Interactable(m_openBtn, boss->remaintimes == 0);
        }
        // Here 1 means that no opening is left, in line with NextOpenDay skipping today. Both
        // buttons are locked, whichever of them is visible.
        if (boss->remaintimes == 1) {
            SetShown(m_tip, true);
            SetText(m_tip, U(174));
            Interactable(m_openBtn, false);
            Interactable(m_enterBtn, false);
        } else {
            // The prefix has to be set before CountDown, which writes the first text through
            // SetTime at once.
            m_tipTxt = U(121);
            CountDown(0);
        }
    } else if (boss->bossstate == 1) {
        SetShown(m_iconPanel, true);
        SetShown(m_enterBtn, true);
        SetText(m_enterTxt, U(119));
        const auto only = u->m_onlyInfo();
        // No own record counts as no cooldown, so the player may enter straight away.
        if (!only || only->cooltime < 1) {
            Interactable(m_enterBtn, true);
        } else {
            // Shown before CountDown on purpose: if the cooldown has already run out, CountDown
            // hides the tip again.
            SetShown(m_tip, true);
            m_tipTxt = U(122);
            CountDown(1);
        }
        // Comes last so that a dead boss locks the button whatever the cooldown branch decided.
        if (boss->remianblood < 1) Interactable(m_enterBtn, false);
    }
    SetShown(m_settingGroup, Manager());
}

void Window_Unionboss::SetTime(int32_t seconds) {
    SetText(m_tipTime, m_tipTxt + util::TimeFunctions::GetTimeMarkedFromSec(seconds, true));
}

// Type 1 starts the cooldown before entering again, any other value the wait for the opening. Both
// write the first text at once and leave later changes to OnRenderUpdate.
void Window_Unionboss::CountDown(int32_t type) {
    const auto u = Union();
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!boss) return;
    if (type == 1) {
        const auto only = u->m_onlyInfo();
        // The server's duration minus the time passed since its stamp: a cooldown of 30 with 12
        // seconds gone leaves 18.
        m_endTimeNow = (only ? only->cooltime : 0) - static_cast<int32_t>(Module_Union::BossLossTime(u->m_killTime));
        SetTime(m_endTimeNow);
        // Already over: m_diedEnd stays false, so OnRenderUpdate does not run CooldownOver for it,
        // and the button only depends on the boss being alive.
        if (m_endTimeNow < 1) {
            SetShown(m_tip, false);
            Interactable(m_enterBtn, boss->remianblood >= 1);
        } else {
            m_diedEnd = true;
        }
    } else {
        m_downOpen = true;
        m_openTimeNow = boss->opentime - static_cast<int32_t>(Module_Union::BossLossTime(u->m_openScenceTime));
        SetTime(m_openTimeNow);
        // The tip appears when 1 to 1799 seconds remain, that is less than half an hour before the
        // opening.
        SetShown(m_tip, m_openTimeNow >= 1 && m_openTimeNow <= 1799);
    }
}

// Switches to the open state locally, in the module's shared record, as soon as the countdown
// ends. The enter button is merely shown; SetRight, run on the open event, sets its text and
// whether it can be used.
void Window_Unionboss::OpeningReached() {
    m_downOpen = false;
    SetShown(m_tip, false);
    SetShown(m_openBtn, false);
    SetShown(m_enterBtn, true);
    if (const auto u = Union(); u && u->BossInfo()) u->BossInfo()->bossstate = 1;
}

void Window_Unionboss::CooldownOver() {
    const auto u = Union();
    // Without this the next SetRight would find the old cooldown and start counting again.
    if (u && u->m_onlyInfo()) u->m_onlyInfo()->cooltime = 0;
    m_diedEnd = false;
    Interactable(m_enterBtn, true);
    SetShown(m_tip, false);
    SetShown(m_openBtn, false);
    SetShown(m_enterBtn, true);
    // Overrides the enabling above, since a boss without health can't be entered.
    if (u && u->BossInfo() && u->BossInfo()->remianblood < 1) Interactable(m_enterBtn, false);
}

// Both countdowns read the seconds left from the module's stamps, so frame lengths never add up to drift.
void Window_Unionboss::OnRenderUpdate() {
    ui::Window::OnRenderUpdate();
    const auto u = Union();
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!boss) return;
    if (m_downOpen) {
        const int32_t left = boss->opentime - static_cast<int32_t>(Module_Union::BossLossTime(u->m_openScenceTime));
        // Several frames fall within one second, so the text is only rewritten when the whole
        // number changes.
        if (left != m_openTimeNow) {
            // Only a countdown that runs down to 0 opens the boss: one that began at 0 or below (no automatic
            // opening ahead) goes on below 0 and never does.
            const bool reached = m_openTimeNow > 0 && left <= 0;
            // After a stall the count may jump from 1 to -2. The text then shows 0 and the opening
            // still triggers, because only the crossing is tested.
            m_openTimeNow = reached ? 0 : left;
            SetTime(m_openTimeNow);
            if (reached) OpeningReached();
        }
    }
    if (m_diedEnd) {
        const auto only = u->m_onlyInfo();
        // Capping at 0 means that a late frame can't step past the end: the value lands on 0 and
        // CooldownOver runs, which clears m_diedEnd.
        const int32_t left =
            std::max(0, (only ? only->cooltime : 0) - static_cast<int32_t>(Module_Union::BossLossTime(u->m_killTime)));
        if (left != m_endTimeNow) {
            m_endTimeNow = left;
            SetTime(left);
            if (left == 0) CooldownOver();
        }
    }
}

// ---- ranking, settings, next opening ----

void Window_Unionboss::SetRankPlane() {
    const auto u = Union();
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!boss) {
        core::Logger::LogError("confige is error");
        return;
    }
    SetShown(m_rankPanel, true);
    // While the boss is open the ranking is requested first, and SetRankInfo follows with
    // EventBossSortHurt. Otherwise the list already held by the module is drawn at once.
    if (boss->bossstate == 1) return u->SendGetHurtSort();
    SetRankInfo();
}

// Copies the module's list into the existing vector instead of replacing the pointer, since the
// list source and its row callback read that same vector. UpdateItems then redraws the rows.
void Window_Unionboss::SetRankInfo() {
    const auto u = Union();
    if (!u || !u->m_onlyInfo()) {
        core::Logger::LogError("confige is error");
        return;
    }
    *m_hurtItems = u->m_playerHurt();
    std::shared_ptr<net::PPlayerHurt> own;
    for (const auto& h : *m_hurtItems)
        if (h && h->roleid == OwnRoleId()) own = h;
    // A player who dealt no damage gets a temporary row with 0 for the own-rank display. It is not
    // added to the list.
    if (!own) {
        own = net::PacketObject::Create<net::PPlayerHurt>();
        own->roleid = OwnRoleId();
        own->name = OwnName();
        own->hurt = 0;
    }
    FillRank(m_selfRank, own, *m_hurtItems);
    if (m_hurtSort) m_hurtSort->UpdateItems();
}

void Window_Unionboss::SetBossSet() {
    const auto u = Union();
    // The settings wait for the open boss; the locked-difficulty text would say otherwise.
    if (u && u->BossInfo() && u->BossInfo()->bossstate == 1) return Module_Global::ShowMessage(242, 203);
    SetShown(m_set.m_panel, true);
    // Loads the controls afresh at each opening, so edits abandoned by closing the panel do not
    // return.
    m_set.BossSetInfo();
}

void Window_Unionboss::GetNextTime() {
    const auto u = Union();
    const auto set = u ? u->BossSet() : nullptr;
    if (!set || !u->BossInfo()) {
        core::Logger::LogError("null");
        return;
    }
    // 0 hides the line, and a value other than 0 or 1 leaves it as it is.
    if (set->bossautomatic == 0) return SetShown(m_nextTime, false);
    if (set->bossautomatic != 1) return;
    SetShown(m_nextTime, true);
    const int32_t day = NextOpenDay(LocalNow(), set->opentime, u->BossInfo()->remaintimes, set->openday);
    // 0 comes from an empty day list; beyond 1 to 7 there is no weekday text to pick.
    if (day < 1 || day > 7) return;
    // Day 1 takes text 95. An opentime of 72300 is written as 20 and 5, with no leading zero on
    // the minutes.
    SetText(m_nextTime, U(94 + day) + std::to_string(set->opentime / 3600) + U(115) +
                            std::to_string((set->opentime % 3600) / 60) + U(116));
}

void Window_Unionboss::_ME(core::ModuleEventOf<Module_Union>& e) {
    const std::string_view name = e.moduleEvent;
    const auto u = Union();
    if (name == Module_Union::EventUnionBossOpen) {
        SetLeft();
        SetRight();
        // SetRight may just have shown the tip for a cooldown, so hiding it has to come after that
        // call.
        SetShown(m_tip, false);
    } else if (name == Module_Union::EventUnionBossClose) {
        // A close event is ignored while the window is inactive or the module is still busy with
        // EnterBossTask.
        if (!actived() || !u || u->EnterBossTask) return;
        u->SetNewBoss();
        SetLeft();
        SetRight();
    } else if (name == Module_Union::EventBossSetInfoChange) {
        // Reloads the panel with the accepted settings. It also shows the panel, which is why the
        // last step of this branch hides it again.
        SetBossSet();
        SetLeft();
        SetRight();
        SetShown(m_set.m_panel, false);
    } else if (name == Module_Union::EventBossHurtChange || name == Module_Union::EventBossBoxCanGet) {
        // Damage and box changes leave the right side alone, so a running countdown is not
        // restarted by every hit.
        SetLeft();
    } else if (name == Module_Union::EventBossSortHurt) {
        SetRankInfo();
    } else if (name == Module_Union::EventRewardGetSucced) {
        using Items = std::vector<std::shared_ptr<net::PItem2>>;
        SetShown(m_preview, false);
        // The pointer form of any_cast gives null for a missing or different payload, so such an
        // event shows no items instead of throwing.
        if (const auto* items = std::any_cast<Items>(&e.param1)) items::Window_ItemTip::Show(U(194), *items);
        // Only one marker is redrawn, so its effect should not wait behind delays counted for
        // other boxes.
        AnmiaDelayTimes = 0;
        const auto* id = std::any_cast<int32_t>(&e.param2);
        if (id)
            if (const auto it = m_rewardObj.find(*id); it != m_rewardObj.end()) SetBoxState(*id, it->second);
    } else if (name == Module_Union::EventUnionBossOver) {
        // Resumes the cooldown if the last computed value still had seconds left.
        if (m_endTimeNow > 0) m_diedEnd = true;
    } else if (name == Module_Union::EventUnionExit) {
        const auto* self = std::any_cast<int32_t>(&e.param1);
        const auto* before = std::any_cast<int32_t>(&e.param2);
        // A first parameter of 1 or a second one of 0 closes the window at once. In other cases a
        // visible window first shows a notice, and both of its callbacks lead to the same exit.
        if ((self && *self == 1) || (before && *before == 0)) return GetMyUnionExit();
        if (!actived()) return;
        // Weak, because the notice may be answered after the window is gone.
        const std::weak_ptr<Window_Unionboss> weak = std::static_pointer_cast<Window_Unionboss>(shared_from_this());
        auto leave = [weak] {
            if (const auto w = weak.lock()) w->GetMyUnionExit();
        };
        ui::Window_Alert::ShowAlertDefalut(U(210), leave, leave);
    }
}

// ---- the settings panel ----

void UnionBossSet::GetPath() {
    // Lookups start at the panel's root and give null when the panel or the path is missing, so
    // the later code checks each control before use.
    auto node = [&](std::string_view path) { return m_panel ? m_panel->Find(path) : nullptr; };
    m_diffectType = node("bossDiff_group");
    m_weekPalne = node("bossWeek_group");
    m_timeBarObj = node("timeSettingBar");
    const auto get = [&]<class C>(std::shared_ptr<C>& field, std::string_view path) {
        const auto go = node(path);
        field = go ? go->template GetComponent<C>() : nullptr;
    };
    get(m_automatic, "openAutoBeginActice_Toggle");
    get(m_weekTip, "m_weekTip");
    get(m_timeBar, "timeSettingBar");
    get(m_timeTxt, "timeSettingBar/timeSettingBarPointer_Img/timeSettingBar_Txt");
    get(m_saveBtn, "savetimeSetting_Btn");
    get(m_cancleBtn, "canceltimeSetting_Btn");
    // The panel looks its controls up at every opening; without clearing, the toggles would pile
    // up and indexes would no longer match days and levels.
    m_weekToggle.clear();
    m_diffectToggle.clear();
    for (const auto& c : Children(m_weekPalne))
        if (const auto t = c->GetComponent<engine::Toggle>()) m_weekToggle.push_back(t);
    for (const auto& c : Children(m_diffectType))
        if (const auto t = c->GetComponent<engine::Toggle>()) m_diffectToggle.push_back(t);
    if (m_weekPalne)
        if (const auto t = m_weekPalne->GetComponent<engine::Text>()) t->SetText(U(188));
}

// The order matters: GetPath finds the controls, SetInfo fills them, SetBtnclick attaches
// listeners. m_realDay keeps the loaded days as the baseline that SetUndo compares with.
void UnionBossSet::BossSetInfo() {
    const auto u = Union();
    if (!u || !u->BossSet()) return;
    m_bossSet = u->BossSet();
    m_realDay = m_bossSet->openday;
    GetPath();
    SetInfo();
    SetBtnclick();
    Interactable(m_cancleBtn, false);
}

// With all seven days loaded a tip replaces the day toggles. The test uses the loaded days, not
// the pending ones, so ticking a seventh day does not make the toggles vanish during editing.
void UnionBossSet::ShowWeek(bool automatic) {
    const bool all = m_realDay.size() > 6;
    SetShown(m_weekPalne, automatic && !all);
    SetShown(m_weekTip, automatic && all);
    SetShown(m_timeBarObj, automatic);
}

// Resets the pending values and the controls to the loaded settings. It serves the opening of the
// panel as well as the undo button.
void UnionBossSet::SetInfo() {
    if (!m_bossSet) return;
    m_openDay = m_bossSet->openday;
    m_diffcutType = m_bossSet->diffculttype;
    for (std::size_t i = 0; i < m_diffectToggle.size(); ++i)
        m_diffectToggle[i]->SetIsOnWithoutNotify(static_cast<int32_t>(i) + 1 == m_diffcutType);
    m_amtic = m_bossSet->bossautomatic;
    if (m_amtic == 1) {
        SetAutomatic();
    } else {
        if (m_automatic) m_automatic->SetIsOnWithoutNotify(false);
        ShowWeek(false);
    }
    Interactable(m_cancleBtn, false);
}

void UnionBossSet::SetAutomatic() {
    if (!m_bossSet) return;
    m_amtic = 1;
    // This method also runs from the toggle's own listener, so a notifying change here could call
    // it again.
    if (m_automatic) m_automatic->SetIsOnWithoutNotify(true);
    ShowWeek(true);
    for (const auto& t : m_weekToggle) t->SetIsOnWithoutNotify(false);
    for (const int8_t d : m_bossSet->openday) {
        // Day d uses toggle d - 1. A day outside 1 to 7, or beyond the toggles present, is logged
        // and skipped before it can index past the list.
        if (d < 1 || d > 7 || d > static_cast<int8_t>(m_weekToggle.size())) {
            core::Logger::LogError("data is error");
            continue;
        }
        m_weekToggle[static_cast<std::size_t>(d - 1)]->SetIsOnWithoutNotify(true);
    }
    if (m_timeBar) m_timeBar->SetValueWithoutNotify(static_cast<float>(m_bossSet->opentime));
    // Read back from the bar, so that the label shows what the bar really holds after being set.
    SetText(m_timeTxt, TimeText(m_timeBar ? static_cast<int32_t>(m_timeBar->value()) : m_bossSet->opentime));
}

void UnionBossSet::UpdateCancel() { Interactable(m_cancleBtn, SetUndo()); }

// Tells whether anything differs from the loaded settings. Days are compared as sorted copies:
// unticking and reticking 1 turns {1, 3} into {3, 1}, which is no change.
bool UnionBossSet::SetUndo() const {
    if (!m_bossSet) return false;
    auto pending = m_openDay, loaded = m_realDay;
    std::sort(pending.begin(), pending.end());
    std::sort(loaded.begin(), loaded.end());
    const float bar = m_timeBar ? m_timeBar->value() : static_cast<float>(m_bossSet->opentime);
    return pending != loaded || m_diffcutType != m_bossSet->diffculttype ||
           bar != static_cast<float>(m_bossSet->opentime) || m_amtic != m_bossSet->bossautomatic;
}

void UnionBossSet::SetBtnclick() {
    // The panel's controls live below the window that owns this panel, so they never outlive it.
    const auto self = this;
    if (m_automatic) {
        // Listeners are attached at every opening of the panel, so the old ones go first; the same
        // holds for each control below.
        m_automatic->onValueChanged.RemoveAllListeners();
        m_automatic->onValueChanged.AddListener(
            [self](bool on) {
                // Starts from the manual state in both cases; when switched on, SetAutomatic then
                // sets the flag back to 1 and shows the week and time controls.
                self->m_amtic = 0;
                self->ShowWeek(false);
                if (on) self->SetAutomatic();
                self->UpdateCancel();
            },
            m_automatic.get(), "SetAutomatic");
    }
    if (m_timeBar) {
        m_timeBar->onValueChanged.RemoveAllListeners();
        m_timeBar->onValueChanged.AddListener(
            [self](float v) {
                SetText(self->m_timeTxt, TimeText(static_cast<int32_t>(v)));
                self->UpdateCancel();
            },
            m_timeBar.get(), "TimeBar");
    }
    if (m_saveBtn) {
        m_saveBtn->onClick.RemoveAllListeners();
        // Only sends the request. The panel stays open until EventBossSetInfoChange reports the
        // new settings.
        m_saveBtn->onClick.AddListener(
            [self] {
                if (const auto u = Union())
                    u->ChangeBossSet(static_cast<int8_t>(self->m_diffcutType), static_cast<int8_t>(self->m_amtic),
                                     self->m_openDay, WholeMinute(self->m_timeBar ? self->m_timeBar->value() : 0.0f));
                Interactable(self->m_cancleBtn, false);
            },
            m_saveBtn.get(), "Save");
    }
    if (m_cancleBtn) {
        m_cancleBtn->onClick.RemoveAllListeners();
        m_cancleBtn->onClick.AddListener(
            [self] {
                self->SetInfo();
                Module_Global::ShowMessage(242, 204);
            },
            m_cancleBtn.get(), "Undo");
    }
    for (std::size_t i = 0; i < m_weekToggle.size(); ++i) {
        const auto day = static_cast<int8_t>(i + 1);
        m_weekToggle[i]->onValueChanged.RemoveAllListeners();
        m_weekToggle[i]->onValueChanged.AddListener(
            [self, day](bool on) {
                auto& days = self->m_openDay;
                const bool pending = std::find(days.begin(), days.end(), day) != days.end();
                // A day already pending is not added twice, and a new one only while fewer than
                // weektimes days are chosen. Without boss info the limit is 7, the whole week.
                if (on) {
                    if (pending) return;
                    const auto u = Union();
                    const int32_t most = u && u->BossInfo() ? u->BossInfo()->weektimes : 7;
                    if (static_cast<int32_t>(days.size()) < most) days.push_back(day);
                } else {
                    std::erase(days, day);
                }
                self->UpdateCancel();
            },
            m_weekToggle[i].get(), "WeekDay");
    }
    // Levels above diffcuttop are locked: with 2, the first two toggles work and the others do
    // not. Without loaded settings the limit is 0 and all are locked.
    const int32_t top = m_bossSet ? m_bossSet->diffcuttop : 0;
    for (std::size_t i = 0; i < m_diffectToggle.size(); ++i) {
        const auto level = static_cast<int32_t>(i + 1);
        m_diffectToggle[i]->SetInteractable(level <= top);
        m_diffectToggle[i]->onValueChanged.RemoveAllListeners();
        m_diffectToggle[i]->onValueChanged.AddListener(
            [self, level](bool on) {
                // The toggle being switched off reports too; only the one switched on carries the
                // new choice.
                if (!on) return;
                self->m_diffcutType = level;
                self->UpdateCancel();
            },
            m_diffectToggle[i].get(), "Difficulty");
    }
}

}  // namespace guild
