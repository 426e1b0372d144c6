/*
 * Fills the bordlands rank window: two toggles switch between a personal page and a union page,
 * which share one fixed own row and the name header. RefreshIntergl binds to a row object and
 * writes a record into it, for the list cells and the own row alike. Both lists live in shared
 * vectors handed to the data sources, so a refresh assigns new contents into the vector and then
 * calls UpdateItems. Answers that arrive later come in through _ME for the personal page and
 * OnUnionIntegrals for the union page, and each acts only while its own toggle is on.
 */
#include "features/bordlands/Window_Bordrank.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/guide/Module_Guide.h"
#include "features/home/HomeIcons.h"
#include "features/player/Module_Player.h"
#include "ui/AtlasHelper.h"
#include "ui/widgets/Listeners.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/bordlands/BordlandsParts.h"

namespace bordlands {

namespace {

using boot::ConfigText;
constexpr int32_t kRankText = Module_Bordlands::kRankText;

std::string RankText(int32_t row) { return ConfigText::GetDefalutString(kRankText, row); }
using ui::ChildOf;
using ui::SetShown;
using ui::SetText;
// Gives null for a null node, so the row callbacks can pass on whatever the scroll view hands
// them.
std::shared_ptr<engine::GameObject> RowOf(const std::shared_ptr<engine::RectTransform>& node) {
    return node ? node->gameObject() : nullptr;
}
std::vector<std::shared_ptr<net::PUnionIntegralInfo>> UnionIntegrals() {
    return Window_Bordlands::Services::allIntegrals();
}

}  // namespace

// ---- rows ----

void RefreshIntergl::Get(const std::shared_ptr<engine::GameObject>& row) {
    // The children are looked up again at each binding, so a row object must keep these names; the
    // fixed own row needs the same ones as the list cells.
    m_name = ChildOf<engine::Text>(row, "name_text");
    m_intergl = ChildOf<engine::Text>(row, "integral_text");
    m_icon = ChildOf<engine::Text>(row, "coin_text");
    m_dataNormal = ChildOf<engine::Text>(row, "rank_txt");
    m_dataBefor = ChildOf<engine::Image>(row, "rank_img");
    m_dataNo = ChildOf<engine::Text>(row, "unrank");
    // The unranked note gets its text here, whatever the rank; ShowRank only decides whether it is
    // seen.
    SetText(m_dataNo, RankText(5));
}

void RefreshIntergl::SetPersonInfo(const std::shared_ptr<BorderRankData>& info) {
    if (!info) return;
    SetText(m_name, info->name());
    SetText(m_intergl, std::to_string(info->score()));
    SetText(m_icon, std::to_string(info->money()));
    // The record's rank counts from 1 while ShowRank takes an index from 0: rank 1 becomes 0 and
    // shows the first icon, rank 4 becomes 3 and prints "4", and rank 0 becomes -1 and shows the
    // unranked note.
    ShowRank(info->rank() - 1);
}

void RefreshIntergl::SetUnionInfo(const std::shared_ptr<net::PUnionIntegralInfo>& info,
                                  const std::vector<std::shared_ptr<net::PUnionIntegralInfo>>& list) {
    if (!info) return;
    SetText(m_name, info->unionname);
    SetText(m_intergl, std::to_string(info->intergl));
    SetText(m_icon, std::to_string(info->bounty));
    // A union's rank is its position in the list, so the list must already be in rank order. The
    // loop runs to the end, so with a duplicate id the last place counts; a union not found keeps
    // -1 and shows as unranked.
    int32_t index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->unionId == info->unionId) index = static_cast<int32_t>(i);
    ShowRank(index);
}

void RefreshIntergl::SetUnionHurt(const std::shared_ptr<net::PPlayerHurt>& info,
                                  const std::vector<std::shared_ptr<net::PPlayerHurt>>& list) {
    if (!info) return;
    SetText(m_name, info->name);
    SetText(m_intergl, std::to_string(info->hurt));
    int32_t index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->roleid == info->roleid) index = static_cast<int32_t>(i);
    ShowRank(index);
}

// The three rank widgets exclude each other, and cells may be bound again to another record, so
// all are hidden before one is shown. Index 0 to 2 picks an icon from kRankSprites, -1 the note,
// and index 3 prints "4".
void RefreshIntergl::ShowRank(int32_t index) {
    SetShown(m_dataNormal, false);
    SetShown(m_dataBefor, false);
    SetShown(m_dataNo, false);
    if (index >= 0 && index < 3) {
        SetShown(m_dataBefor, true);
        if (m_dataBefor) ui::AtlasHelper::SetShared(m_dataBefor, kRankSprites[index]);
    } else if (index == -1) {
        SetShown(m_dataNo, true);
    } else {
        SetShown(m_dataNormal, true);
        SetText(m_dataNormal, std::to_string(index + 1));
    }
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Bordrank::ModuleHandlers() {
    return {UI_ME(Window_Bordrank, Module_Bordlands)};
}

void Window_Bordrank::Widgets(ui::WidgetBinder& b) {
    b(m_closeBtn, "close_btn");
    b(m_personBtn, "checkBox/personal");
    b(m_unionBtn, "checkBox/union");
    b(m_nameTxt, "bg/bg_frame/nicheng_text");
    b(m_selfdataObj, "data_Panel/myunion_rank");
    b(m_selfdataNull, "data_Panel/myunion_null");
    b(m_unionPlane, "data_Panel/union_scroll");
    b(m_personPlane, "data_Panel/person_scroll");
    b(m_unionScroll, "data_Panel/union_scroll");
    b(m_personScroll, "data_Panel/person_scroll");
}

// The data sources go first and OnOpen builds new ones. The vectors are emptied in place instead
// of dropping their pointers, because the refresh methods dereference them without a null check.
void Window_Bordrank::PoolReset() {
    m_personData.reset();
    m_unionData.reset();
    m_personItems->clear();
    m_unionItems->clear();
    ui::Window::PoolReset();
}

void Window_Bordrank::OnOpen() {
    isFullScreen = false;
    // The callbacks hold the window weakly: they neither keep it alive nor touch it once it is
    // gone.
    const std::weak_ptr<Window_Bordrank> weak = std::static_pointer_cast<Window_Bordrank>(shared_from_this());
    if (m_closeBtn) {
        m_closeBtn->onClick.RemoveListeners(this);
        m_closeBtn->onClick.AddListener(
            [weak] {
                if (auto w = weak.lock()) w->Hide(true, false, 1.0f);
            },
            this, "OnClose");
    }
    if (const auto m = Module_Bordlands::instance()) m->QuestRankList();
    if (m_personBtn)
        m_personBtn->onValueChanged.AddListener(
            [weak](bool on) {
                // A toggle reports being switched off as well as on; acting only on `on` keeps the
                // page being left from drawing itself over the new one.
                if (auto w = weak.lock(); w && on) w->SetPersonNormal();
            },
            this, "SetPersonNormal");
    if (m_unionBtn)
        m_unionBtn->onValueChanged.AddListener(
            [weak](bool on) {
                if (auto w = weak.lock(); w && on) w->SetUnionNormal();
            },
            this, "SetUnionNormal");
    // The source gets the same vector that RefreshPersonList assigns into, so replacing the
    // m_personItems pointer later would cut the list off from its data.
    m_personData = std::make_unique<ui::DataSource<std::shared_ptr<BorderRankData>>>(
        m_personItems, m_personScroll, [](const auto& node, const std::shared_ptr<BorderRankData>& row) {
            RefreshIntergl(RowOf(node)).SetPersonInfo(row);
        });
    m_unionData = std::make_unique<ui::DataSource<std::shared_ptr<net::PUnionIntegralInfo>>>(
        m_unionItems, m_unionScroll, [weak](const auto& node, const std::shared_ptr<net::PUnionIntegralInfo>& row) {
            const auto w = weak.lock();
            // The row ranks itself within the very list being shown, so its number matches its
            // place there; the service's list stands in only when the window is already gone.
            RefreshIntergl(RowOf(node)).SetUnionInfo(row, w ? *w->m_unionItems : UnionIntegrals());
        });
    Window_Bordlands::Services::listenIntegrals(core::TargetOf(this), [weak](bool all) {
        if (auto w = weak.lock()) w->OnUnionIntegrals(all);
    });
    InitializeText();
}

void Window_Bordrank::InitializeText() {
    // Without the text table the captions keep what the layout gave them.
    if (!boot::ConfigManager::Get<ConfigText>(kRankText)) return;
    const auto root = gameObject();
    // Each pair is a child path and its row in the rank text table. A row may serve two paths: the
    // title and its shadow, or the two captions of one toggle.
    static constexpr std::pair<const char*, int32_t> kTexts[] = {
        {"bg/bg_frame/paiming_text", 0},
        {"bg/bg_frame/jifen_text", 2},
        {"bg/bg_frame/shangjin_text", 3},
        {"bg/titleBg/title_shadow", 4},
        {"bg/title", 4},
        {"data_Panel/myunion_null", 7},
        {"checkBox/personal/xz/personal_text", 8},
        {"checkBox/personal/Text", 8},
        {"checkBox/union/Text", 9},
        {"checkBox/union/xz/union_text", 9},
        {"data_Panel/union_scroll/union_tip", 10},
        {"data_Panel/person_scroll/person_tip", 12},
    };
    for (const auto& [path, row] : kTexts) SetText(ChildOf<engine::Text>(root, path), RankText(row));
}

void Window_Bordrank::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    // Each time the window becomes visible it starts again on the personal page, whichever page
    // was left open.
    SetNormal();
}

void Window_Bordrank::SetNormal() {
    // The toggles are set without notifying, so no page is drawn from their listeners; the
    // SetPersonNormal call at the end draws it once.
    if (m_personBtn) m_personBtn->SetIsOnWithoutNotify(true);
    if (m_unionBtn) m_unionBtn->SetIsOnWithoutNotify(false);
    SetShown(m_selfdataObj, false);
    const auto guide = guide::Module_Guide::instance();
    // The union toggle is hidden only when the guide module exists and reports the guild function
    // as inactive.
    if (guide && !guide->IsActiveFunction(static_cast<int32_t>(home::HomeIcons::Guild))) SetShown(m_unionBtn, false);
    SetPersonNormal();
}

// With no module the list becomes empty instead of keeping old rows.
void Window_Bordrank::RefreshPersonList() {
    const auto m = Module_Bordlands::instance();
    *m_personItems = m ? m->rankList : std::vector<std::shared_ptr<BorderRankData>>{};
    if (m_personData) m_personData->UpdateItems();
}

void Window_Bordrank::SetPersonNormal() {
    SetShown(m_personPlane, true);
    SetShown(m_unionPlane, false);
    SetShown(m_selfdataNull, false);
    SetShown(m_selfdataObj, true);
    SetText(m_nameTxt, RankText(1));
    if (const auto m = Module_Bordlands::instance(); m && m_selfdataObj)
        RefreshIntergl(m_selfdataObj).SetPersonInfo(m->selfData);
    RefreshPersonList();
}

void Window_Bordrank::SetUnionNormal() {
    SetShown(m_personPlane, false);
    SetShown(m_unionPlane, true);
    SetShown(m_selfdataObj, false);
    SetShown(m_selfdataNull, false);
    SetText(m_nameTxt, RankText(6));
    // A league id of zero shows the note in place of the own row and leaves the list contents
    // untouched.
    if (LeagueId() == 0) {
        SetShown(m_selfdataNull, true);
        return;
    }
    const auto self = Window_Bordlands::Services::selfIntegral();
    // Without an own record neither the own row nor the list is filled here; OnUnionIntegrals
    // fills them when answers arrive while this page is open.
    if (!self) return;
    SetShown(m_selfdataObj, true);
    *m_unionItems = UnionIntegrals();
    // The own rank is searched in m_unionItems, so the vector has to be refreshed before this
    // call.
    if (m_selfdataObj) RefreshIntergl(m_selfdataObj).SetUnionInfo(self, *m_unionItems);
    if (m_unionData) m_unionData->UpdateItems();
}

void Window_Bordrank::_ME(core::ModuleEventOf<Module_Bordlands>& e) {
    const std::string_view name = e.moduleEvent;
    const bool personal = m_personBtn && m_personBtn->isOn();
    // Events are dropped while the union page is open. Nothing is lost, since SetPersonNormal
    // reads selfData and rankList from the module again on switching back.
    if (!personal) return;
    if (name == Module_Bordlands::EventRefreshSelfRank) {
        SetShown(m_selfdataObj, true);
        SetShown(m_selfdataNull, false);
        if (const auto m = Module_Bordlands::instance(); m && m_selfdataObj)
            RefreshIntergl(m_selfdataObj).SetPersonInfo(m->selfData);
    } else if (name == Module_Bordlands::EventRefreshRankList) {
        RefreshPersonList();
    }
}

// Only while the union page is shown; the personal page keeps its own rows.
void Window_Bordrank::OnUnionIntegrals(bool all) {
    if (!m_unionBtn || !m_unionBtn->isOn()) return;
    if (all) {
        *m_unionItems = UnionIntegrals();
        if (m_unionData) m_unionData->UpdateItems();
        return;
    }
    const auto self = Window_Bordlands::Services::selfIntegral();
    if (!self) return;
    SetShown(m_selfdataObj, true);
    SetShown(m_selfdataNull, false);
    // This branch does not refresh m_unionItems, so the own rank is looked up in the service's
    // current list instead.
    if (m_selfdataObj) RefreshIntergl(m_selfdataObj).SetUnionInfo(self, UnionIntegrals());
}

}  // namespace bordlands
