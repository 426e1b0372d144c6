/*
 * Drives the union window, which shows either the no-union view, with its recommend, search and
 * create tabs, or the in-union panels. OnOpen ties four item lists to their scroll lists and row
 * fillers; OnBecameVisible then picks the view from the player's league id and the module's data.
 * After that, module events arrive in _ME, which refreshes the affected part from the union
 * module's current state, while OnRenderUpdate counts down to the boss closing. The module's
 * m_inOtherPalne flag is shared state: while it is set, a return leads to the main panel instead
 * of following the base window.
 */
#include "features/union/Window_Union.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/ScrollRect.h"
#include "features/chat/FriendRows.h"
#include "features/chat/Module_Chat.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/union/UnionRows.h"
#include "ui/Shown.h"
#include "ui/text/Chathyperlink.h"
#include "ui/window/Window_Alert.h"
#include "util/Util.h"
#include "ui/Parts.h"
#include "features/union/UnionParts.h"

namespace guild {

namespace {

using boot::ConfigText;
using global::Module_Global;
using ui::SetShown;

using ui::SetText;
// A zero top leaves the bar as it is instead of dividing by zero. The division is done in double
// and narrowed last, so 250 of 1000 gives 0.25 where integer division would give 0.
void SetFill(const std::shared_ptr<engine::Image>& i, int64_t now, int64_t top) {
    if (i && top != 0) i->SetFillAmount(static_cast<float>(static_cast<double>(now) / static_cast<double>(top)));
}
// The ceiling for a level is read under the next level's key: level 2 reads entry 3. The key is
// capped at 5, so levels 4 and 5 both read entry 5 and the top level still has a key to look up.
std::shared_ptr<Sentiment> SentimentOf(int32_t level) {
    return boot::ConfigManager::Get<Sentiment>(std::min(level + 1, 5));
}
std::shared_ptr<engine::GameObject> RowOf(const std::shared_ptr<engine::RectTransform>& node) {
    return node ? node->gameObject() : nullptr;
}

}  // namespace

std::vector<ui::ModuleHandlerInfo> Window_Union::ModuleHandlers() {
    return {UI_ME(Window_Union, Module_Union), UI_ME(Window_Union, player::Module_Player)};
}

// shared_from_this needs the window to be owned by a shared pointer already, so this cannot be
// used in the constructor. The callbacks turn the result into a weak pointer at once.
std::shared_ptr<Window_Union> Window_Union::Self() {
    return std::static_pointer_cast<Window_Union>(shared_from_this());
}

// Binds members to nodes by path. The strings must match the layout's node names exactly, odd
// spellings, spaces and the (1) suffix included, so renaming or moving a node means changing its
// path here.
void Window_Union::Widgets(ui::WidgetBinder& b) {
    b(m_noGuild, "noGuild");
    b(m_haveGuild, "haveGuild");
    b(m_mainPlane, "haveGuild/main_Panel");
    b(m_openGuildBtn, "haveGuild/main_Panel/guildInfo_Btn");
    b(m_mainName, "haveGuild/main_Panel/guildInfo_Btn/guildName_Txt");
    b(m_mainLevel, "haveGuild/main_Panel/guildInfo_Btn/rate_Txt");
    b(m_senValueBar, "haveGuild/main_Panel/guildInfo_Btn/guildInfoProgressFilled_Img");
    b(m_mainSentiment, "haveGuild/main_Panel/guildInfo_Btn/guildPopularityCurrent_Txt");
    b(m_expendSentiment, "haveGuild/main_Panel/guildInfo_Btn/guildPopularityConsumed_Txt");
    b(m_notice, "haveGuild/main_Panel/announcement_Toggle/announcementContent_Toggle_Txt");
    b(m_unionApply, "haveGuild/main_Panel/rightBottom/apply_Btn");
    b(m_applyNum, "haveGuild/main_Panel/rightBottom/apply_Btn/content_Txt");
    b(m_unionManage, "haveGuild/main_Panel/rightBottom/management_Btn");
    b(m_playerNowTop, "haveGuild/main_Panel/rightBottom/management_Btn/content_Txt");
    b(m_chatBtn, "haveGuild/main_Panel/chat_Btn");
    b(m_mainContent, "haveGuild/main_Panel/state_ScrollView/Viewport/Content");
    // The line template sits beside Content under the viewport, not inside it, so AddLine can
    // clone it into Content without the template itself being one of the lines.
    b(m_mainObj, "haveGuild/main_Panel/state_ScrollView/Viewport/sys-img");
    b(m_bossOpen, "haveGuild/main_Panel/stage01On_Btn");
    b(m_bossOpenTime, "haveGuild/main_Panel/stage01On_Btn/stage01On_Txt_03");
    b(m_bossClose, "haveGuild/main_Panel/stage01Off_Btn");
    b(m_detailPlane, "haveGuild/characterDetails_panel");
    // The no-union view.
    b(m_reconnedBtn, "noGuild/checkBox_01/1");
    b(m_selectBtn, "noGuild/checkBox_01/2");
    b(m_createBtn, "noGuild/checkBox_01/3");
    b(m_recommendPlane, "noGuild/recommend_Panel");
    b(m_randomList, "noGuild/recommend_Panel/recommendList_ScrollView");
    b(m_randomnNullList, "noGuild/recommend_Panel/noRecommend_Txt");
    b(m_fastAddBtn, "noGuild/recommend_Panel/autoJoin_Btn");
    b(m_refreshBtn, "noGuild/recommend_Panel/refresh_Btn");
    b(m_searchPlane, "noGuild/search_Panel");
    b(m_selectTxt, "noGuild/search_Panel/searchID_InputField");
    b(m_slelctBtn, "noGuild/search_Panel/search_Btn");
    b(m_selectListPlane, "noGuild/search_Panel/searchList_ScrollView");
    b(m_selectNullPlane, "noGuild/search_Panel/searchnull_Img");
    b(m_createPlane, "noGuild/create_Panel");
    b(m_createText, "noGuild/create_Panel/createName_InputField");
    b(m_createUnionBtn, "noGuild/create_Panel/create_Btn");
    b(m_expendDemand, "noGuild/create_Panel/demand_01");
    b(m_demandImg, "noGuild/create_Panel/demand_01/demand_Img");
    b(m_demandText, "noGuild/create_Panel/demand_01/demand_Img/demand_Txt");
    b(m_expendIcon, "noGuild/create_Panel/demand_02");
    b(m_iconImg, "noGuild/create_Panel/demand_02/demand_Img");
    b(m_iconText, "noGuild/create_Panel/demand_02/demand_Img/demand_Txt");
    b(m_expendLevel, "noGuild/create_Panel/demand_03");
    b(m_levelText, "noGuild/create_Panel/demand_03/demand_Txt/demand_Txt (1)");
    b(m_joinPlane, "noGuild/joinInfo_Panel");
    b(m_addName, "noGuild/joinInfo_Panel/middle/name_Txt");
    b(m_addLevel, "noGuild/joinInfo_Panel/middle/rate_Txt");
    b(m_addNum, "noGuild/joinInfo_Panel/middle/member_Txt");
    b(m_addPrincesName, "noGuild/joinInfo_Panel/middle/president_Txt");
    b(m_addNotice, "noGuild/joinInfo_Panel/text_back/detail_viewport/detail_content");
    b(m_addApply, "noGuild/joinInfo_Panel/middle/join_Btn");
    b(m_addText, "noGuild/joinInfo_Panel/middle/join_Btn/join_Txt");
    // The in-union panels.
    b(m_guildBasePlane, "haveGuild/guildbaseinfo_plane");
    b(m_infoBtn, "haveGuild/guildbaseinfo_plane/checkBox_02/1");
    b(m_playerBtn, "haveGuild/guildbaseinfo_plane/checkBox_02/2");
    b(m_managerBtn, "haveGuild/guildbaseinfo_plane/checkBox_02/3");
    b(m_baseInfo, "haveGuild/guildbaseinfo_plane/guildInfo_Panel");
    b(m_baseNotice, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/announcement_Panel/noticeText");
    b(m_baseName, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildName_Txt/name_Txt");
    b(m_baseID, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildID_Txt/ID_Txt");
    b(m_baseLevel, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildRate_Txt/rate_Txt");
    b(m_basePresident, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildOwner_Txt/owner_Txt");
    b(m_baseNum, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildMember_Txt/member_Txt");
    b(m_baseAllSentiment,
      "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildPopularityCurrent_Txt/popularity_Txt");
    b(m_baseProgress,
      "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/progressRect/guildPopularityProgress_Txt");
    b(m_baseConsyme,
      "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/progressRect/guildPopularityConsume_Txt");
    b(m_baseProgressValue,
      "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/progressRect/guildPopularityProgress_Img");
    b(m_quitButton, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/quit_Btn");
    b(m_baseSysContent, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/state_Panel/Scroll Rect/Viewport/Content");
    b(m_baseObj, "haveGuild/guildbaseinfo_plane/guildInfo_Panel/state_Panel/Scroll Rect/Viewport/sys-img");
    b(m_playerPlane, "haveGuild/guildbaseinfo_plane/guildMemberOnline_Panel");
    b(m_playerCurrentNum, "haveGuild/guildbaseinfo_plane/guildMemberOnline_Panel/memberInfo_Panel/currentMember_Txt");
    b(m_playerIsOnline, "haveGuild/guildbaseinfo_plane/guildMemberOnline_Panel/memberInfo_Panel/onlineMember_Txt");
    b(m_memberList, "haveGuild/guildbaseinfo_plane/guildMemberOnline_Panel/memberList_ScrollView");
    b(m_managerSetPlane, "haveGuild/guildbaseinfo_plane/guildManage_Panel");
    b(m_mangerJoinBtn, "haveGuild/guildbaseinfo_plane/guildManage_Panel/joinCondition_Btn");
    b(m_mangerChangeNoticeBtn, "haveGuild/guildbaseinfo_plane/guildManage_Panel/modifyAnnouncement_Btn");
    b(m_mangerDissolutionBtn, "haveGuild/guildbaseinfo_plane/guildManage_Panel/disbandGuild_Btn");
    b(m_managerShowApply, "haveGuild/guildbaseinfo_plane/guildManage_Panel/applicationInfo_Btn");
    b(m_applyPlane, "haveGuild/applicationInfo_Panel");
    b(m_playerHave, "haveGuild/applicationInfo_Panel/currentMember_Txt");
    b(m_applyNumAll, "haveGuild/applicationInfo_Panel/applicationNumber_Txt");
    b(m_agreeAllBtn, "haveGuild/applicationInfo_Panel/agreeAll_Btn");
    b(m_ignoreAllBtn, "haveGuild/applicationInfo_Panel/refuseAll_Btn");
    b(m_applyList, "haveGuild/applicationInfo_Panel/applicationList_ScrollView");
    b(m_joinConditionPlane, "haveGuild/joinCondition_Panel");
    b(m_joinSlider, "haveGuild/joinCondition_Panel/joinConditionBar");
    b(m_joinLevel,
      "haveGuild/joinCondition_Panel/joinConditionBar/joinConditionBarPointer_Img/conditionBarPointer_Txt");
    b(m_automaticState, "haveGuild/joinCondition_Panel/openAutoJoinCondition_Toggle");
    b(m_automaticSlider, "haveGuild/joinCondition_Panel/autoJoinConditionBar");
    b(m_automaticLevel,
      "haveGuild/joinCondition_Panel/autoJoinConditionBar/autoJoinConditionBarPointer_Img/autoJoinConditionBar_Txt");
    b(m_joinSetSave, "haveGuild/joinCondition_Panel/saveJoinCondition_Btn");
    b(m_joinSetReturn, "haveGuild/joinCondition_Panel/cancelJoinCondition_Btn");
    b(m_changeNoticePlane, "haveGuild/announcement_Panel");
    b(m_changeNotice, "haveGuild/announcement_Panel/introud_plane/announcement_InputField");
    b(m_changeNoticeBtn, "haveGuild/announcement_Panel/introud_plane/sureAnnouncement_Btn");
}

// Returns the window to a blank state for reuse. The data sources go before the lists they were
// built on are emptied, m_closeEnd goes false so that no old countdown runs on, and the base reset
// comes last.
void Window_Union::PoolReset() {
    m_refreshData.reset();
    m_selectData.reset();
    m_memberData.reset();
    m_applyData.reset();
    m_refreshItems->clear();
    m_selectItems->clear();
    m_memberItems->clear();
    m_applyItems->clear();
    m_dynamicMainObj.clear();
    m_dynamicBaseObj.clear();
    m_closeEnd = false;
    m_closeTimeNow = 0;
    ui::Window::PoolReset();
}

// ---- lifecycle ----

void Window_Union::OnOpen() {
    m_dynamicMainObj.clear();
    m_dynamicBaseObj.clear();
    // The window owns the data sources and these own the callbacks, so a strong pointer captured
    // here would form a cycle and keep the window alive. A callback that needs the window locks
    // the weak pointer and does nothing when it is gone.
    const std::weak_ptr<Window_Union> weak = Self();
    auto join = [weak](const std::shared_ptr<net::PRefreshInfo>& entry, int32_t type) {
        if (const auto w = weak.lock()) w->OpenJionPlane(entry, type);
    };
    // The recommended and searched lists share the join callback and differ in the list type, 0 or
    // 1, which travels with the entry to OpenJionPlane. The row helper lives only for the length
    // of the call.
    m_refreshData = std::make_unique<ui::DataSource<std::shared_ptr<net::PRefreshInfo>>>(
        m_refreshItems, m_randomList, [join](const auto& node, const std::shared_ptr<net::PRefreshInfo>& row) {
            GuildRefreshInfo(RowOf(node)).SetInfo(row, 0, join);
        });
    m_selectData = std::make_unique<ui::DataSource<std::shared_ptr<net::PRefreshInfo>>>(
        m_selectItems, m_selectListPlane, [join](const auto& node, const std::shared_ptr<net::PRefreshInfo>& row) {
            GuildRefreshInfo(RowOf(node)).SetInfo(row, 1, join);
        });
    m_memberData = std::make_unique<ui::DataSource<std::shared_ptr<net::PUnionPlayer>>>(
        m_memberItems, m_memberList,
        [](const auto& node, const std::shared_ptr<net::PUnionPlayer>& row) {
            MangerUnionPlayer(RowOf(node)).SetPlayerInfo(row);
        },
        [weak](const auto&, const std::shared_ptr<net::PUnionPlayer>& row) {
            const auto w = weak.lock();
            const auto role = Role();
            if (!w || !row || !row->info || (role && role->roleId == row->info->roleId)) return;
            SetShown(w->m_detailPlane, true);
            PlayerDetailInfo(w->m_detailPlane).PlayerDetailsInfo(row->info, row->sentiment, row->title);
        });
    m_applyData = std::make_unique<ui::DataSource<std::shared_ptr<net::PPlayerInfo>>>(
        m_applyItems, m_applyList, [weak](const auto& node, const std::shared_ptr<net::PPlayerInfo>& applicant) {
            if (!applicant) {
                core::Logger::LogDetail("null");
                return;
            }
            const auto row = RowOf(node);
            if (!row) return;
            // The application row in its union form: agree asks the window whether the union has room.
            const auto apply = row->template GetOrAddComponent<chat::ApplyFriendInfo>();
            apply->UnionInitItem(static_cast<int64_t>(applicant->roleId), [weak](int64_t id) {
                if (const auto w = weak.lock()) w->CheckCanAddPlayer(static_cast<uint64_t>(id));
            });
            apply->SetInfo(applicant, 1);
        });
    WireNoUnion();
    WireInUnion();
    SetFixedLabels();
    if (const auto u = Union()) u->SetAllNotice();
    if (m_joinSetSave) m_joinSetSave->SetInteractable(true);
}

// Picks the view. League id 0 means no union; otherwise the union's base info and boss info must
// both be present, because SetMainInfo needs them. A league id without that data shows message 248
// and falls back to the no-union view.
void Window_Union::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    const auto u = Union();
    if (u) u->m_inOtherPalne = false;
    Module_Global::ShowGlobalLayerDefault(1, true);
    SetShown(m_detailPlane, false);
    if (const auto a = global::Module_Announcement::instance()) a->subType = -1;
    const auto role = Role();
    const uint64_t league = role ? role->leagueID : 0;
    if (league != 0 && u && u->UnionBaseInfo() && u->BossInfo()) {
        SetMainInfo();
        u->GetNewSentiment();
        // A one-shot request: the flag is cleared before the boss window is opened, so it does not
        // open again the next time this window becomes visible.
        if (u->OpenBossWindow) {
            u->OpenBossWindow = false;
            ui::Window::ShowAsync("window_unionboss");
        }
        return;
    }
    if (league != 0) Module_Global::ShowMessage(248, 4);
    SetNoGuildStart();
}

// With m_inOtherPalne set, a return stays inside this window: it goes back to the main panel and
// clears the flag, so the next return takes the base path.
void Window_Union::OnReturn() {
    const auto u = Union();
    if (u && u->m_inOtherPalne) {
        SetToogle();
        SetMainInfo();
        u->m_inOtherPalne = false;
        return;
    }
    ui::Window::OnReturn();
}

// The seconds left are taken from the boss's stamp each frame, so a long frame or a slow one never drifts the
// countdown away from the server's closing time.
void Window_Union::OnRenderUpdate() {
    ui::Window::OnRenderUpdate();
    if (!m_closeEnd) return;
    const auto u = Union();
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!boss) return;
    // Clamped at zero so that a moment past the closing time cannot show a negative value. With
    // opentime 600 and BossLossTime giving 540, 60 seconds are left.
    const int32_t left =
        std::max(0, boss->opentime - static_cast<int32_t>(Module_Union::BossLossTime(u->m_bossCloseTime)));
    if (left == m_closeTimeNow) return;
    m_closeTimeNow = left;
    SetText(m_bossOpenTime, util::TimeFunctions::GetTimeMarkedFromSec(left, true));
    // At zero the countdown switches itself off and swaps the boss buttons without waiting for the
    // close event.
    if (left == 0) {
        m_closeEnd = false;
        SetShown(m_bossOpen, false);
        SetShown(m_bossClose, true);
    }
}

// ---- the main panel ----

void Window_Union::SetMainInfo() {
    SetShown(m_haveGuild, true);
    SetShown(m_mainPlane, true);
    SetShown(m_noGuild, false);
    SetShown(m_applyPlane, false);
    SetShown(m_guildBasePlane, false);
    SetShown(m_joinConditionPlane, false);
    SetCloseTime();
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    const auto boss = u ? u->BossInfo() : nullptr;
    // OnBecameVisible has checked both before calling, but the created and joined events come here
    // unchecked, so the data may be absent. The panels have been switched by then; the texts below
    // stay as they were.
    if (!info || !boss) {
        core::Logger::LogError("have union ,but no info");
        return;
    }
    SetText(m_mainName, info->unionname);
    SetText(m_mainLevel, Module_Union::SetUnionLevelTxt(info->level));
    SetText(m_expendSentiment, util::Util::Format(U(74), u->m_expendSentiment()));
    SetText(m_notice, info->announcentment.empty() ? U(66) : info->announcentment);
    if (boss->bossstate == 0) {
        SetShown(m_bossClose, true);
        SetShown(m_bossOpen, false);
    } else if (boss->bossstate == 1) {
        SetShown(m_bossClose, false);
        SetShown(m_bossOpen, true);
    }
    ShowApplyButton();
    SetText(m_playerNowTop, Count(info->playernum, info->playertop));
    // Without a ceiling entry the popularity texts, the bar and the scroll position are left
    // alone; everything above has been filled by then.
    const auto top = SentimentOf(info->level);
    if (!top) return;
    SetSentiment(top->sentimentTop);
    SetFill(m_senValueBar, info->sentimentnow, top->sentimentTop);
    ContentSort(m_mainContent);
}

void Window_Union::ShowApplyButton() {
    const auto u = Union();
    const bool any = u && !u->m_unionApply().empty();
    SetShown(m_unionApply, any);
    if (any) SetText(m_applyNum, std::to_string(u->m_unionApply().size()) + U(75));
}

// Writes the popularity on both the main and the base panel as now over top, then from level 5 on
// overwrites both with the plain figure: 300/1000 becomes just 300. Callers pass the top they got
// from SentimentOf.
void Window_Union::SetSentiment(int64_t top) {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) return;
    const std::string now = std::to_string(info->sentimentnow);
    SetText(m_mainSentiment, util::Util::Format(U(77), now + "/" + std::to_string(top)));
    SetText(m_baseProgress, util::Util::Format(U(81), now + "/" + std::to_string(top)));
    GetAllStatiment(info->level, info->sentimentnow);
    if (info->level >= 5) {
        SetText(m_baseProgress, util::Util::Format(U(81), now));
        SetText(m_mainSentiment, util::Util::Format(U(77), now));
    }
}

// Works out the popularity gathered over all levels: the current level's amount plus the ceilings
// of those passed. At level 3 with 200 now, it adds the tops at indexes 1 and 2 to 200; at level 1
// the loop does not run and 200 is shown. The size bound and the null test cover a table that is
// short or has gaps.
void Window_Union::GetAllStatiment(int32_t level, int64_t now) {
    const auto table = Module_Union::m_UnionSentiment();
    if (table.empty()) return;
    int64_t total = now;
    for (int32_t i = 1; i <= level - 1 && i < static_cast<int32_t>(table.size()); ++i)
        if (table[static_cast<std::size_t>(i)]) total += table[static_cast<std::size_t>(i)]->sentimentTop;
    SetText(m_baseAllSentiment, std::to_string(total));
}

// Refreshes what depends on level and popularity, on both panels. The level decides the ceiling,
// so texts and bars have to change together; a missing union or ceiling entry changes nothing.
void Window_Union::SetLevelChange() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    const auto top = info ? SentimentOf(info->level) : nullptr;
    if (!top) return;
    SetText(m_mainLevel, Module_Union::SetUnionLevelTxt(info->level));
    SetSentiment(top->sentimentTop);
    SetFill(m_baseProgressValue, info->sentimentnow, top->sentimentTop);
    SetFill(m_senValueBar, info->sentimentnow, top->sentimentTop);
}

void Window_Union::SetSentimentUpdate() { SetLevelChange(); }

// Sets up the countdown that OnRenderUpdate runs. State 0 stops it and shows the closed button;
// state 1 with at least a second left shows the open button and the time. That time is kept in
// m_closeTimeNow, so the next frame redraws only if the second has changed. Other states leave
// everything as it was.
void Window_Union::SetCloseTime() {
    const auto u = Union();
    const auto boss = u ? u->BossInfo() : nullptr;
    if (!boss) {
        core::Logger::LogError("no boss info");
        return;
    }
    if (boss->bossstate == 0) {
        m_closeEnd = false;
        SetShown(m_bossOpen, false);
        SetShown(m_bossClose, true);
    } else if (boss->bossstate == 1) {
        const int32_t left = boss->opentime - static_cast<int32_t>(Module_Union::BossLossTime(u->m_bossCloseTime));
        if (left < 1) {
            m_closeEnd = false;
            m_closeTimeNow = 0;
            return;
        }
        m_closeTimeNow = left;
        SetText(m_bossOpenTime, util::TimeFunctions::GetTimeMarkedFromSec(left, true));
        SetShown(m_bossOpen, true);
        SetShown(m_bossClose, false);
        m_closeEnd = true;
    }
}

// Climbs two parents, from Content through the viewport to the object holding the ScrollRect, so
// it serves both line lists. A vertical position of 0 stands for the bottom, where the newest line
// is added.
void Window_Union::ContentSort(const std::shared_ptr<engine::GameObject>& content) {
    const auto viewport = content ? content->transform()->parent() : nullptr;
    const auto area = viewport ? viewport->parent() : nullptr;
    const auto scroll = area ? area->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    if (scroll) scroll->normalizedPosition.y = 0;
}

// Appends one line to a list whose queue, template and content belong together. The queue runs
// oldest first, so once it has grown past kMaxStateLines the front object is destroyed and its
// pointer dropped before the new line is added.
void Window_Union::AddLine(std::deque<std::shared_ptr<engine::GameObject>>& queue,
                           const std::shared_ptr<engine::GameObject>& templ,
                           const std::shared_ptr<engine::GameObject>& content, const std::string& text) {
    if (!templ || !content) return;
    if (queue.size() > kMaxStateLines) {
        if (queue.front()) engine::Destroy(queue.front());
        queue.pop_front();
    }
    auto line = engine::GameObject::Instantiate(templ);
    line->SetActive(true);
    line->transform()->SetParent(content->transform(), false);
    queue.push_back(line);
    const std::string shown = "\xE3\x80\x80\xE3\x80\x80" + text;  // two ideographic spaces
    // A short text gets a height of 33. One wider than 380 needs more than one line, so it gets
    // its own preferred height plus 8: a preferred height of 50 makes the row 58 high.
    float height = 33;
    if (const auto mes = line->Find("mes")) {
        const auto link = mes->GetOrAddComponent<ui::Chathyperlink>();
        link->gettxt = shown;
        mes->SetActive(true);
        link->SetText(shown);
        link->Set(false);
        // Reads gettxt back after Set has run instead of reusing shown, so whatever Set leaves
        // there is displayed, and the size below is measured on that text.
        link->SetText(link->gettxt);
        if (link->preferredWidth() > 380) height = link->preferredHeight() + 8;
    }
    if (const auto rt = line->rectTransform()) rt->SetSizeDelta({385, height});
    ContentSort(content);
}

// The same text goes to the main panel and the base panel. Each needs its own clone, because an
// object can have only one parent.
void Window_Union::SystemUpdate(const std::string& text) {
    AddLine(m_dynamicMainObj, m_mainObj, m_mainContent, text);
    AddLine(m_dynamicBaseObj, m_baseObj, m_baseSysContent, text);
}

// Destroys the line objects and then empties the queues. Emptying alone would leave the old lines
// on the panels, since the content nodes still hold them as children.
void Window_Union::ClearLines() {
    for (auto* queue : {&m_dynamicMainObj, &m_dynamicBaseObj}) {
        for (const auto& line : *queue)
            if (line) engine::Destroy(line);
        queue->clear();
    }
}

void Window_Union::SetNoGuildStart() {
    // Turning the recommend tab on turns the other two off (with their events) and asks for the list.
    if (m_reconnedBtn && m_reconnedBtn->isOn()) {
        // With the tab already on there is no change that would trigger the request, so the list
        // is asked for directly.
        if (const auto u = Union()) u->RefreshUnionList();
    } else if (m_reconnedBtn) {
        m_reconnedBtn->SetIsOn(true);
    }
    SetShown(m_haveGuild, false);
    SetShown(m_noGuild, true);
    SetShown(m_recommendPlane, true);
    SetShown(m_searchPlane, false);
    SetShown(m_createPlane, false);
    SetShown(m_joinPlane, false);
    // The state lines belong to the union just left and must not show up again in the next one.
    ClearLines();
}

// ---- the module's events ----

void Window_Union::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (std::string_view(e.moduleEvent) == player::Module_Player::EventPlayerCurrencyChanged && actived())
        SetCreateUnion();
}

void Window_Union::ExitView(const core::ModuleEventOf<Module_Union>& e) {
    // The pointer form of any_cast gives null when the type differs, so both values must be posted
    // as exactly int32_t; another integer type would read as absent.
    const auto* self = std::any_cast<int32_t>(&e.param1);
    const auto* before = std::any_cast<int32_t>(&e.param2);
    const bool left = self && *self != 0;
    // A non-zero first value, or a second value of 0, goes straight to the no-union view. With 0
    // and 2, an active window first shows alert 210, and both of its callbacks lead to that same
    // view.
    if (left || (before && *before == 0)) return SetNoGuildStart();
    if (!actived()) return;
    const std::weak_ptr<Window_Union> weak = Self();
    auto back = [weak] {
        if (const auto w = weak.lock()) w->SetNoGuildStart();
    };
    ui::Window_Alert::ShowAlertDefalut(U(210), back, back);
}

void Window_Union::_ME(core::ModuleEventOf<Module_Union>& e) {
    // Events are told apart by the text of their name. Many carry no data that is used here, and
    // the handlers reread the module instead, so the module has to be up to date before it sends
    // the event.
    const std::string_view name = e.moduleEvent;
    const auto u = Union();
    if (name == Module_Union::EventUnionBossClose || name == Module_Union::EventUnionBossOpen) {
        SetCloseTime();
    } else if (name == Module_Union::EventRefreshUnionList) {
        if (u) u->m_inOtherPalne = false;
        RefreshResult();
    } else if (name == Module_Union::EventSelectUnionResult) {
        const auto* code = std::any_cast<int8_t>(&e.param1);
        // A result of the wrong type, or none at all, is passed on as -1.
        SelectResult(code ? *code : -1);
    } else if (name == Module_Union::EventCreateUnionSucced) {
        SetMainInfo();
    } else if (name == Module_Union::EventAddUnionSucced) {
        SetShown(m_joinPlane, false);
        SetShown(m_noGuild, false);
        SetShown(m_haveGuild, true);
        SetMainInfo();
    } else if (name == Module_Union::EventUnionApplyNotice) {
        ShowApplyButton();
        RebindApplies();
    } else if (name == Module_Union::EventUnionApplySolveResult) {
        ApplySloveResult();
    } else if (name == Module_Union::EventUnionApplyOverdue) {
        // The counts follow the list: the application panel's, and the main panel's button, gone with the last one.
        if (u && u->UnionBaseInfo()) SetApplyPlane();
        else RebindApplies();
        ShowApplyButton();
    } else if (name == Module_Union::EventUnionRemoveSucced) {
        SetShown(m_detailPlane, false);
    } else if (name == Module_Union::EventPlayerTitleBeChange) {
        const auto* title = std::any_cast<int8_t>(&e.param1);
        const auto* role = std::any_cast<int64_t>(&e.param2);
        // Both values must be present, the title as int8_t and the role id as int64_t. The id
        // arrives signed and is cast back to the unsigned form used for role ids in this window.
        if (title && role) SelfTitleBeChange(*title, static_cast<uint64_t>(*role));
    } else if (name == Module_Union::EventPlayerAdd || name == Module_Union::EventPlayerExit) {
        SetAllPlayerNumInfo();
    } else if (name == Module_Union::EventUnionNoticeChange) {
        SetAllNotice();
    } else if (name == Module_Union::EventUnionPlayerState) {
        SetPlayerLineChange();
    } else if (name == Module_Union::EventUnionLevelChange) {
        SetLevelChange();
    } else if (name == Module_Union::EventUnionSentimntExpend) {
        SetLevelChange();
        // The popularity spent changed too: the level change alone would leave the old figure shown.
        if (u) {
            SetText(m_expendSentiment, util::Util::Format(U(74), u->m_expendSentiment()));
            SetText(m_baseConsyme, util::Util::Format(U(80), u->m_expendSentiment()));
        }
    } else if (name == Module_Union::EventUnionExit) {
        ExitView(e);
    } else if (name == Module_Union::EventUnionMinLevel) {
        SetShown(m_joinConditionPlane, false);
        if (m_joinSetReturn) m_joinSetReturn->SetInteractable(false);
    } else if (name == Module_Union::EventUnionSysUpdate) {
        if (const auto* text = std::any_cast<std::string>(&e.param1)) SystemUpdate(*text);
    } else if (name == Module_Union::EventUnionSentimentUpdate) {
        SetSentimentUpdate();
    } else if (name == Module_Union::EventUnionDissolution) {
        // Cleared because the panels a return could go back to belong to a union that no longer
        // exists.
        if (u) u->m_inOtherPalne = false;
        SetNoGuildStart();
    } else if (name == Module_Union::EventAddUnionFailed) {
        if (m_addApply) m_addApply->SetInteractable(true);
        const auto* rec = std::any_cast<int32_t>(&e.param2);
        const auto* sel = std::any_cast<int32_t>(&e.param3);
        // A list is refreshed only at an index that was posted and is not negative, so an entry
        // found in one list leaves the other alone.
        if (rec && *rec >= 0 && m_randomList) m_randomList->UpdateData(*rec);
        if (sel && *sel >= 0 && m_selectListPlane) m_selectListPlane->UpdateData(*sel);
    }
}

}  // namespace guild
