// The union window's panels: without a union the recommend, search, create and join panels; in a union the info
// tabs, applications, join conditions, the announcement editor, quitting, dissolving and title changes.
#include <algorithm>
#include <array>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "engine/ui/NodeLabel.h"
#include "engine/scene/GameObject.h"
#include "features/chat/Module_Chat.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/union/UnionRows.h"
#include "features/union/Window_Union.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/window/Window_Alert.h"
#include "util/Regex.h"
#include "util/TextChecks.h"
#include "util/Util.h"
#include "ui/Parts.h"
#include "features/union/UnionParts.h"

namespace guild {

namespace {

using boot::ConfigText;
using global::Module_Global;
using ui::SetShown;

using ui::SetText;
// Old listeners are removed first, so wiring the same button again replaces its action instead of
// adding a second one. OpenJionPlane depends on this, as it wires the apply button anew for each
// union it shows. The lock holds the window alive while fn runs, and a window that is gone turns
// the tap into nothing.
template <class F>
void OnClick(const std::shared_ptr<engine::Button>& b, const std::shared_ptr<Window_Union>& w, F fn, const char* name) {
    if (!b) return;
    const std::weak_ptr<Window_Union> weak = w;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(
        [weak, fn] {
            if (const auto self = weak.lock()) fn(*self);
        },
        b.get(), name);
}
// Works as OnClick does, with the new toggle state handed on as well. The handlers run for both on
// and off, so each one has to decide what it does when its toggle goes off.
template <class F>
void OnToggle(const std::shared_ptr<engine::Toggle>& t, const std::shared_ptr<Window_Union>& w, F fn,
              const char* name) {
    if (!t) return;
    const std::weak_ptr<Window_Union> weak = w;
    t->onValueChanged.RemoveAllListeners();
    t->onValueChanged.AddListener(
        [weak, fn](bool on) {
            if (const auto self = weak.lock()) fn(*self, on);
        },
        t.get(), name);
}
// With no confirm action the alert only informs, as with text 71 in QuitClick.
void Alert(int32_t text, std::function<void()> confirm = {}) {
    ui::Window_Alert::ShowAlert(U(text), true, true, true, std::move(confirm));
}
// The anchors make the whole name count: one or more ASCII letters, digits, middle dots (U+00B7)
// or Chinese characters from U+4E00 to U+9FA5. "Wolf7" passes, while "Red Wolf" fails on its
// space. The expression is built once, on first use.
const util::Regex& NamePattern() {
    static const util::Regex pattern("^[a-zA-Z0-9\\x{00B7}\\x{4e00}-\\x{9fa5}]+$");
    return pattern;
}
// Needs at least one digit and nothing else, so an empty text does not match. SearchType and
// CheckCreateName share it: a name of digits only is refused at founding, because a search for it
// would go out as an id search.
const util::Regex& Digits() {
    static const util::Regex pattern("^\\d+$");
    return pattern;
}
// A missing or null entry counts as 0, which every balance and level of zero or more meets.
// Callers that must not treat a short list as free have to check its size themselves, as
// CheckCreateName does.
uint16_t PriceAt(const std::vector<std::shared_ptr<net::PPrice>>& price, std::size_t i) {
    return i < price.size() && price[i] ? price[i]->price : 0;
}
// A null root, an unknown path and a node without a Text all end in null, so one absent label does
// not stop the others from being filled.
std::shared_ptr<engine::Text> TextAt(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<engine::Text>() : nullptr;
}
// Colour of a cost the player cannot meet, plain red when there is no default config.
engine::Color Less() {
    const auto c = boot::GeneralConfigInfo::defaultConfig();
    return c ? c->CreateUnionLess : engine::Color(1, 0, 0, 1);
}
// Colour of a cost the player can meet, plain white when there is no default config.
engine::Color Enough() {
    const auto c = boot::GeneralConfigInfo::defaultConfig();
    return c ? c->CreateUnionEnough : engine::Color(1, 1, 1, 1);
}
// Rounds down, so 12.7 counts as level 12, the same number the slider's label shows. An absent
// slider counts as 0.
int32_t Whole(const std::shared_ptr<engine::Slider>& s) { return s ? static_cast<int32_t>(std::floor(s->value())) : 0; }

}  // namespace

// ---- checks shared with the tests ----

int8_t Window_Union::SearchType(const std::string& text) { return Digits().IsMatch(text) ? 1 : 0; }

// The name is judged before the costs. Take the name "Wolves", level 9 and prices {1000, 50, 10}:
// the name passes, then 9 < 10 gives {242, 133}, whatever the balances are. At level 10 with 1000
// coins and 50 diamonds nothing is refused, since an exact amount is enough.
std::optional<Window_Union::CreateCheck> Window_Union::CheckCreateName(
    const std::string& name, int32_t level, uint32_t coin, uint32_t diamond,
    const std::vector<std::shared_ptr<net::PPrice>>& price) {
    // An empty name has its own text and nothing to clear. It must come before the pattern, which
    // would also fail on it and report the wrong reason.
    if (name.empty()) return CreateCheck{221, 6, false};
    if (util::Util::ContainsSensitiveWord(name)) return CreateCheck{227, 5, true};
    if (!NamePattern().IsMatch(name)) return CreateCheck{217, 15, true};
    // Digits alone satisfy NamePattern, so "12345" gets as far as this and needs a check of its
    // own.
    if (Digits().IsMatch(name)) return CreateCheck{242, 182, true};
    // A shorter price list is refused rather than sent unchecked. The level and the price each name their own
    // shortfall (the name refusals' entries would blame the name).
    if (price.size() < 3 || level < PriceAt(price, 2)) return CreateCheck{242, 133, false};
    // The shortfalls leave clear at false, so the player keeps the typed name and can try again
    // after earning the rest.
    if (coin < PriceAt(price, 0)) return CreateCheck{242, 134, false};
    if (diamond < PriceAt(price, 1)) return CreateCheck{200, 21, false};
    return std::nullopt;
}

// ---- wiring ----

void Window_Union::WireNoUnion() {
    // One strong pointer serves all the wiring below. OnClick and OnToggle turn it into a weak one
    // before they store it.
    const auto self = Self();
    OnToggle(
        m_reconnedBtn, self,
        [](Window_Union& w, bool on) {
            w.ShowTab(w.m_reconnedBtn, on);
            // The list is requested only when the tab goes on. Without the test, leaving the tab
            // would ask for it too.
            if (const auto u = Union(); u && on) u->RefreshUnionList();
        },
        "RefreshUnionList");
    OnToggle(
        m_selectBtn, self,
        [](Window_Union& w, bool on) {
            w.ShowTab(w.m_selectBtn, on);
            // The module's list and the window's copy are emptied together, because SendAddClick
            // uses one index for both.
            if (const auto u = Union()) u->selectUnionList.clear();
            if (w.m_selectTxt) w.m_selectTxt->SetTextWithoutNotify("");
            SetShown(w.m_selectNullPlane, false);
            w.m_selectItems->clear();
            // The view has to hear of the emptied vector at once, or it would go on working with
            // rows that no longer exist.
            if (w.m_selectData) w.m_selectData->UpdateItems();
        },
        "SearchTab");
    OnToggle(
        m_createBtn, self,
        [](Window_Union& w, bool on) {
            w.ShowTab(w.m_createBtn, on);
            // The cost rows are rebuilt on each opening, so their colours follow the player's
            // present balance and level.
            if (on) w.SetCreateUnion();
        },
        "SetCreateUnion");
    // The cancel button has no member of its own and is found by path. It hides the panel and
    // sends nothing.
    if (const auto cancel = gameObject()->Find("noGuild/joinInfo_Panel/middle/cancel_Btn"))
        OnClick(
            cancel->GetComponent<engine::Button>(), self, [](Window_Union& w) { SetShown(w.m_joinPlane, false); },
            "CloseJoin");
    OnClick(
        m_refreshBtn, self,
        [](Window_Union&) {
            if (const auto u = Union()) u->RefreshUnionList();
        },
        "RefreshUnionList");
    OnClick(
        m_fastAddBtn, self,
        [](Window_Union&) {
            const auto u = Union();
            if (!u) return;
            // With m_lossTimes at 0 no application is sent and the player gets a message instead.
            // SendAddClick makes the same test.
            if (u->m_lossTimes == 0) return Module_Global::ShowMessage(242, 60);
            // The first argument separates the two ways to apply: 1 with id 0 names no particular
            // union, while SendAddClick passes 0 with the id of the chosen one.
            u->AddUnion(1, 0);
        },
        "FastAdd");
    OnClick(
        m_slelctBtn, self, [](Window_Union& w) { w.SearchClick(); }, "SelectUnion");
    OnClick(
        m_createUnionBtn, self, [](Window_Union& w) { w.CreateClick(); }, "CreateUnion");
}

void Window_Union::WireInUnion() {
    // The tabs start switched off, so the SetIsOn(true) in the open buttons below is a real change
    // and raises the event that fills the panel.
    SetToogle();
    const auto self = Self();
    OnClick(
        m_openGuildBtn, self,
        [](Window_Union& w) {
            if (const auto u = Union()) u->m_inOtherPalne = true;
            // ManagerShow goes before the panel is shown, so the management tab already fits the
            // player's title when the tab row appears.
            w.ManagerShow();
            SetShown(w.m_guildBasePlane, true);
            // The panel's content is not filled here: switching the tab on runs its own handler,
            // which calls ShowTab and then SetBaseInfo.
            if (w.m_infoBtn && !w.m_infoBtn->isOn()) w.m_infoBtn->SetIsOn(true);
        },
        "OpenInfo");
    OnClick(
        m_unionApply, self,
        [](Window_Union& w) {
            if (const auto u = Union()) u->m_inOtherPalne = true;
            SetShown(w.m_applyPlane, true);
            w.SetApplyPlane();
        },
        "OpenApply");
    OnClick(
        m_unionManage, self,
        [](Window_Union& w) {
            if (const auto u = Union()) u->m_inOtherPalne = true;
            w.ManagerShow();
            SetShown(w.m_guildBasePlane, true);
            // Opens the same panel as the info button, but on the members tab, whose handler calls
            // SetManagerInfo.
            if (w.m_playerBtn && !w.m_playerBtn->isOn()) w.m_playerBtn->SetIsOn(true);
        },
        "OpenMembers");
    OnClick(
        m_chatBtn, self,
        [](Window_Union&) {
            // The chat type is set before the window is requested, so the choice is in place
            // however soon the window opens.
            if (const auto c = chat::Module_Chat::instance()) c->opChatType = chat::OpenWhichChat::UnionChat;
            ui::Window::ShowAsync("window_chat");
        },
        "UnionChat");
    OnClick(
        m_bossOpen, self, [](Window_Union&) { ui::Window::ShowAsync("window_unionboss"); }, "Boss");
    OnClick(
        m_bossClose, self, [](Window_Union&) { ui::Window::ShowAsync("window_unionboss"); }, "Boss");
    OnToggle(
        m_infoBtn, self,
        [](Window_Union& w, bool on) {
            w.ShowTab(w.m_infoBtn, on);
            if (on) w.SetBaseInfo();
        },
        "SetBaseInfo");
    OnToggle(
        m_playerBtn, self,
        [](Window_Union& w, bool on) {
            w.ShowTab(w.m_playerBtn, on);
            if (on) w.SetManagerInfo();
        },
        "SetManagerInfo");
    OnToggle(
        m_managerBtn, self,
        [](Window_Union& w, bool on) {
            w.ShowTab(w.m_managerBtn, on);
            // Only the management buttons are set here, by title. They need no union info, unlike
            // the other two tabs.
            if (on) w.ManagerBtnShow();
        },
        "ManagerBtnShow");
    OnClick(
        m_quitButton, self, [](Window_Union& w) { w.QuitClick(); }, "Quit");
    if (const auto cancel = gameObject()->Find("haveGuild/announcement_Panel/introud_plane/cancelAnnouncement_Btn"))
        OnClick(
            cancel->GetComponent<engine::Button>(), self,
            [](Window_Union& w) { SetShown(w.m_changeNoticePlane, false); }, "CloseNotice");
    if (const auto close = gameObject()->Find("haveGuild/characterDetails_panel/close_Btn"))
        OnClick(
            close->GetComponent<engine::Button>(), self, [](Window_Union& w) { SetShown(w.m_detailPlane, false); },
            "CloseDetail");
    OnClick(
        m_mangerJoinBtn, self,
        [](Window_Union& w) {
            const auto u = Union();
            if (u) u->m_inOtherPalne = true;
            const auto info = u ? u->UnionBaseInfo() : nullptr;
            // The panel opens through LevelSet with the stored values, so an edit left unsaved
            // earlier does not come back.
            if (info) w.LevelSet(info->minlevel, info->automaticlevel, info->automatic);
        },
        "JoinCondition");
    OnClick(
        m_mangerChangeNoticeBtn, self,
        [](Window_Union& w) {
            SetShown(w.m_changeNoticePlane, true);
            const auto u = Union();
            // The editor starts with the current announcement, so the player changes that text
            // instead of typing a new one.
            if (w.m_changeNotice && u && u->UnionBaseInfo())
                w.m_changeNotice->SetTextWithoutNotify(u->UnionBaseInfo()->announcentment);
        },
        "EditNotice");
    OnClick(
        m_mangerDissolutionBtn, self,
        [](Window_Union&) {
            // Nothing is sent until the alert is confirmed. The module is fetched again at that
            // moment and not captured, because the alert may stay open for any length of time.
            Alert(72, [] {
                if (const auto u = Union()) u->DissolutionUnion();
            });
        },
        "Dissolve");
    OnClick(
        m_managerShowApply, self,
        [](Window_Union& w) {
            const auto u = Union();
            // Without applications the panel stays closed and a message explains why.
            if (!u || u->m_unionApply().empty()) return Module_Global::ShowMessage(242, 73);
            SetShown(w.m_applyPlane, true);
            w.SetApplyPlane();
        },
        "ShowApply");
    OnClick(
        m_agreeAllBtn, self,
        [](Window_Union&) {
            // The first argument of SloveApply is the decision: 0 accepts one player
            // (CheckCanAddPlayer), 1 accepts the whole list and 3 refuses it. Agreeing leaves the
            // window's list as it is here.
            if (const auto u = Union()) u->SloveApply(1, u->ChangeApplyList());
        },
        "AgreeAll");
    OnClick(
        m_ignoreAllBtn, self,
        [](Window_Union& w) {
            const auto u = Union();
            if (!u) return;
            // The order matters. The request takes its list before ClearApplies runs, and
            // ApplySloveResult comes last because it reads the applications that remain to decide
            // what to hide.
            u->SloveApply(3, u->ChangeApplyList());
            u->ClearApplies();
            w.ApplySloveResult();
        },
        "RefuseAll");
    OnClick(
        m_changeNoticeBtn, self,
        [](Window_Union& w) {
            const std::string text = w.m_changeNotice ? w.m_changeNotice->text() : "";
            // An empty text is refused here, so an announcement cannot be removed by saving an
            // empty field.
            if (text.empty()) return Module_Global::ShowMessage(221, 6);
            if (util::Util::ContainsSensitiveWord(text)) return Module_Global::ShowMessage(227, 5);
            // The editor stays open after sending. SetAllNotice is what hides it and empties the
            // field.
            if (const auto u = Union()) u->ChangeUnionNotice(text);
        },
        "ChangeNotice");
    // The join conditions.
    auto changed = [](Window_Union& w) {
        // The comparison is made afresh at each change, so returning to the stored value counts as
        // no change. With a stored minlevel of 10, dragging to 12 enables undo and dragging back
        // to 10 disables it, if nothing else differs.
        if (w.m_joinSetReturn) w.m_joinSetReturn->SetInteractable(w.SetAmticBtn());
    };
    if (m_joinSlider) {
        const std::weak_ptr<Window_Union> weak = self;
        m_joinSlider->onValueChanged.RemoveAllListeners();
        m_joinSlider->onValueChanged.AddListener(
            [weak, changed](float v) {
                const auto w = weak.lock();
                if (!w) return;
                // The slider gives a float and the label shows its whole part, so 12.7 reads "12".
                SetText(w->m_joinLevel, std::to_string(static_cast<int32_t>(v)));
                changed(*w);
            },
            m_joinSlider.get(), "JoinLevel");
    }
    if (m_automaticSlider) {
        const std::weak_ptr<Window_Union> weak = self;
        m_automaticSlider->onValueChanged.RemoveAllListeners();
        m_automaticSlider->onValueChanged.AddListener(
            [weak, changed](float v) {
                const auto w = weak.lock();
                if (!w) return;
                // Only the label and the undo button follow the drag. Whether this level is below
                // the join level is checked when saving.
                SetText(w->m_automaticLevel, std::to_string(static_cast<int32_t>(v)));
                changed(*w);
            },
            m_automaticSlider.get(), "AutoLevel");
    }
    OnToggle(
        m_automaticState, self,
        [changed](Window_Union& w, bool on) {
            changed(w);
            const auto u = Union();
            const auto info = u ? u->UnionBaseInfo() : nullptr;
            if (on && info && w.m_automaticSlider) {
                // Switching automatic joining on starts the slider from the stored level, not from
                // where it was last dragged. A stored level of 30 with a minlevel of 10 gives 30.
                w.m_automaticSlider->SetValueWithoutNotify(static_cast<float>(info->automaticlevel));
                // Automatic joining starts at level 1 at the lowest. With automaticlevel and
                // minlevel both 0, the slider goes to 0 and then to 1. The label is written by
                // hand, since a change without notify does not run the slider's listener.
                if (info->automaticlevel < 1) {
                    w.m_automaticSlider->SetValueWithoutNotify(1);
                    SetText(w.m_automaticLevel, "1");
                }
                // The automatic level may not lie below the level needed to apply, so the slider
                // is raised to minlevel if necessary.
                if (info->automaticlevel < info->minlevel)
                    w.m_automaticSlider->SetValueWithoutNotify(static_cast<float>(info->minlevel));
            }
            SetShown(w.m_automaticSlider, on);
            // This second call is needed because the slider may have moved since the first one,
            // and its own listener was not told.
            changed(w);
        },
        "AutoJoin");
    OnClick(
        m_joinSetSave, self, [](Window_Union& w) { w.SaveJoinCondition(); }, "SaveJoinCondition");
    OnClick(
        m_joinSetReturn, self,
        [](Window_Union& w) {
            const auto u = Union();
            const auto info = u ? u->UnionBaseInfo() : nullptr;
            // Undo is the same call that opens the panel: it puts the stored values back and
            // disables the undo button again.
            if (info) w.LevelSet(info->minlevel, info->automaticlevel, info->automatic);
            Module_Global::ShowMessage(242, 204);
        },
        "UndoJoinCondition");
}

// The template has no toggle group: the window keeps one tab of a row on. Turning one on turns the others off with
// their events (the search tab clears its results on every change); a tap on the tab that is on keeps it on.
void Window_Union::ShowTab(const std::shared_ptr<engine::Toggle>& tab, bool on) {
    using Row = std::array<std::pair<std::shared_ptr<engine::Toggle>, std::shared_ptr<engine::GameObject>>, 3>;
    // Each tab stands beside the panel it controls. A toggle that is in neither row passes through
    // both loops without effect.
    const Row rows[2] = {
        {{{m_reconnedBtn, m_recommendPlane}, {m_selectBtn, m_searchPlane}, {m_createBtn, m_createPlane}}},
        {{{m_infoBtn, m_baseInfo}, {m_playerBtn, m_playerPlane}, {m_managerBtn, m_managerSetPlane}}}};
    for (const auto& row : rows) {
        const auto mine = std::find_if(row.begin(), row.end(), [&](const auto& e) { return e.first == tab; });
        if (mine == row.end()) continue;
        // Tells the two reasons for an off event apart. If another tab of the row is on, this one
        // was switched off by it; if none is on, the player tapped the active tab.
        const bool otherOn = std::any_of(row.begin(), row.end(),
                                         [&](const auto& e) { return e.first && e.first != tab && e.first->isOn(); });
        if (!on && !otherOn) {
            // Set without notify, as an event here would run the tab's handler a second time,
            // which on the recommended tab would request the list again.
            tab->SetIsOnWithoutNotify(true);
            SetShown(mine->second, true);
            return;
        }
        SetShown(mine->second, on);
        // An off event ends here, which also stops the recursion. Say info is on and members is
        // tapped: members shows its panel and switches info off, info's event calls ShowTab again,
        // finds members on, hides its own panel and returns.
        if (!on) return;
        for (const auto& [toggle, panel] : row) {
            if (toggle == tab) continue;
            // The panel is hidden directly as well, because a toggle that is already off raises no
            // event that would hide it.
            SetShown(panel, false);
            if (toggle && toggle->isOn()) toggle->SetIsOn(false);
        }
    }
}

void Window_Union::SetToogle() {
    // Done without notify, so no tab handler runs and no panel is filled during the reset.
    for (const auto& t : {m_infoBtn, m_playerBtn, m_managerBtn})
        if (t) t->SetIsOnWithoutNotify(false);
    // Clearing the toggles silently does not touch the panels, so each one has to be hidden by
    // hand.
    SetShown(m_baseInfo, false);
    SetShown(m_playerPlane, false);
    SetShown(m_managerSetPlane, false);
    SetShown(m_guildBasePlane, false);
    SetShown(m_applyPlane, false);
    SetShown(m_joinConditionPlane, false);
}

void Window_Union::SetFixedLabels() {
    const auto root = gameObject();
    // Each row is a path below the window's root and the text index for that label. Many captions
    // appear twice because a tab has one text for its normal and one for its selected state, and
    // both must carry the same index.
    static constexpr std::pair<const char*, int32_t> k242[] = {
        {"haveGuild/main_Panel/announcement_Toggle/announcementTitle_Toggle_Txt", 0},
        {"haveGuild/main_Panel/guildInfo_Btn/guildRate_Txt", 1},
        {"haveGuild/main_Panel/stage01Off_Btn/stage01Off_Txt", 2},
        {"haveGuild/main_Panel/rightBottom/apply_Btn/apply_Txt", 4},
        {"haveGuild/main_Panel/rightBottom/management_Btn/management_Txt", 5},
        {"haveGuild/main_Panel/chat_Btn/text", 6},
        {"haveGuild/main_Panel/stage01Off_Btn/stage01Off_Txt_01", 14},
        {"haveGuild/main_Panel/stage01On_Btn/stage01On_Txt_01", 14},
        {"haveGuild/main_Panel/stage01On_Btn/stage01On_Txt_02", 15},
        {"haveGuild/main_Panel/stage01On_Btn/stage01On_Img_03/stage01On_Txt_04", 161},
        {"haveGuild/main_Panel/stage01On_Btn/stage01Off_Txt_04", 192},
        {"haveGuild/main_Panel/stage01Off_Btn/stage01Off_Txt_02", 192},
        {"noGuild/checkBox_01/1/Text", 53},
        {"noGuild/checkBox_01/1/xz_Txt", 53},
        {"noGuild/checkBox_01/2/Text", 54},
        {"noGuild/checkBox_01/2/xz_Txt", 54},
        {"noGuild/checkBox_01/3/Text", 55},
        {"noGuild/checkBox_01/3/xz_Txt", 55},
        {"noGuild/recommend_Panel/autoJoin_Btn/autoJoin_Txt", 51},
        {"noGuild/recommend_Panel/refresh_Btn/refresh_Txt", 52},
        {"noGuild/search_Panel/searchID_InputField/searchIDPlaceholder_Txt", 56},
        {"noGuild/search_Panel/search_Btn/search_Txt", 57},
        {"noGuild/search_Panel/searchnull_Img/searchnull", 188},
        {"noGuild/create_Panel/createName_InputField/createNamePlaceholder_Txt", 58},
        {"noGuild/create_Panel/create_Btn/create_Txt", 59},
        {"noGuild/create_Panel/demand_01/demand_expend", 180},
        {"noGuild/create_Panel/demand_02/demand_expend", 181},
        {"noGuild/create_Panel/demand_03/demand_Txt", 62},
        {"noGuild/joinInfo_Panel/middle/guildName_Txt", 26},
        {"noGuild/joinInfo_Panel/middle/guildRate_Txt", 28},
        {"noGuild/joinInfo_Panel/middle/guildMember_Txt", 30},
        {"noGuild/joinInfo_Panel/middle/guildPresident_Txt", 29},
        {"haveGuild/guildbaseinfo_plane/checkBox_02/1/Text", 47},
        {"haveGuild/guildbaseinfo_plane/checkBox_02/1/xz_text", 47},
        {"haveGuild/guildbaseinfo_plane/checkBox_02/2/Text", 35},
        {"haveGuild/guildbaseinfo_plane/checkBox_02/2/xz_text", 35},
        {"haveGuild/guildbaseinfo_plane/checkBox_02/3/Text", 50},
        {"haveGuild/guildbaseinfo_plane/checkBox_02/3/xz_text", 50},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/title_Txt", 23},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/announcement_Panel/announcementTitle_Panel_Txt", 24},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/state_Panel/stateTitle_Panel_Txt", 25},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildName_Txt", 26},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildID_Txt", 27},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildRate_Txt", 28},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildOwner_Txt", 29},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildMember_Txt", 30},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/guildPopularityCurrent_Txt", 31},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/quit_Btn/quit_Txt", 33},
        {"haveGuild/guildbaseinfo_plane/guildInfo_Panel/details_Panel/progressRect/nextLevel_Txt", 32},
        {"haveGuild/guildbaseinfo_plane/guildMemberOnline_Panel/title_Txt", 34},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/title_Txt", 43},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/disbandGuild_Btn/disbandGuild_Txt", 44},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/modifyAnnouncement_Btn/modifyAnnouncement_Txt", 24},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/modifyAnnouncement_Btn/modifyAnnouncement_Txt_02", 45},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/joinCondition_Btn/joinCondition_Txt", 46},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/joinCondition_Btn/joinCondition_Txt_02", 189},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/applicationInfo_Btn/applicationInfo_Txt", 48},
        {"haveGuild/guildbaseinfo_plane/guildManage_Panel/applicationInfo_Btn/applicationInfo_Txt_02", 189},
        {"haveGuild/applicationInfo_Panel/title_Txt", 16},
        {"haveGuild/applicationInfo_Panel/agreeAll_Btn/agreeAll_Txt", 7},
        {"haveGuild/applicationInfo_Panel/refuseAll_Btn/refuseAll_Txt", 8},
        {"haveGuild/joinCondition_Panel/title_Txt", 17},
        {"haveGuild/joinCondition_Panel/joinConditionBar/joinCondition_Txt", 18},
        {"haveGuild/joinCondition_Panel/autoJoinConditionBar/autoJoinCondition_Txt", 20},
        {"haveGuild/joinCondition_Panel/joinConditionBar/conditionScale_01", 21},
        {"haveGuild/joinCondition_Panel/joinConditionBar/conditionScale_11", 22},
        {"haveGuild/joinCondition_Panel/autoJoinConditionBar/conditionScale_01", 21},
        {"haveGuild/joinCondition_Panel/autoJoinConditionBar/conditionScale_11", 22},
        {"haveGuild/joinCondition_Panel/openAutoJoinCondition_Toggle/openAutoJoinCondition_Txt", 11},
        {"haveGuild/joinCondition_Panel/saveJoinCondition_Btn/saveJoinCondition_Txt", 12},
        {"haveGuild/joinCondition_Panel/cancelJoinCondition_Btn/cancelJoinCondition_Txt", 13},
        {"haveGuild/announcement_Panel/bg/equip_prop/top/equipinfo", 23},
        {"haveGuild/characterDetails_panel/title_Txt", 35},
        {"haveGuild/characterDetails_panel/president_Btn/delete_text", 36},
        {"haveGuild/characterDetails_panel/vicepresident_Btn/delete_text", 37},
        {"haveGuild/characterDetails_panel/remove_Btn/delete_text", 38},
        {"haveGuild/characterDetails_panel/notfriend/add_Btn/add_text", 39},
        {"haveGuild/characterDetails_panel/isfriend/chat_Btn/chat_text", 40},
        {"haveGuild/characterDetails_panel/isfriend/compare_Btn/compare_text", 41},
        {"haveGuild/characterDetails_panel/isfriend/delete_Btn/delete_text", 42},
    };
    for (const auto& [path, index] : k242) SetText(TextAt(root, path), U(index));
    // These three labels take their text from table 200, so they stay out of the list above.
    SetText(TextAt(root, "noGuild/joinInfo_Panel/middle/cancel_Btn/join_Txt"), T(200, 5));
    SetText(TextAt(root, "haveGuild/announcement_Panel/introud_plane/sureAnnouncement_Btn/sureAnnouncement_Txt"),
            T(200, 4));
    // The label in the cancel button has the same node name as the one in the confirm button. Only
    // the parent in the path tells them apart.
    SetText(TextAt(root, "haveGuild/announcement_Panel/introud_plane/cancelAnnouncement_Btn/sureAnnouncement_Txt"),
            T(200, 5));
}

// ---- the no-union panels ----

void Window_Union::SetColor(std::size_t index, const std::shared_ptr<engine::Text>& text) {
    const auto u = Union();
    const auto role = Role();
    if (!u || !role || !text || index >= u->createUnionInfo.size() || !u->createUnionInfo[index]) return;
    const auto& price = u->createUnionInfo;
    // The item type, not the row, picks the balance: 1 compares coins with entry 0 and 2 compares
    // diamonds with entry 1. Another type leaves the text's colour alone.
    const uint16_t type = price[index]->itemTypeId;
    bool less = false;
    if (type == 1) less = role->coin < PriceAt(price, 0);
    else if (type == 2) less = role->diamond < PriceAt(price, 1);
    else return;
    // Having exactly the price is enough. With a price of 1000, 999 coins give the Less colour and
    // 1000 the Enough colour, which agrees with CheckCreateName.
    text->SetColor(less ? Less() : Enough());
}

void Window_Union::SetCreateUnion() {
    if (m_createText) m_createText->SetTextWithoutNotify("");
    // All three rows are hidden before anything is read, so a row without a price entry cannot
    // keep showing an earlier cost.
    SetShown(m_expendDemand, false);
    SetShown(m_expendIcon, false);
    SetShown(m_expendLevel, false);
    const auto u = Union();
    if (!u || u->createUnionInfo.empty()) {
        core::Logger::LogError("No create info");
        return;
    }
    const auto& price = u->createUnionInfo;
    struct Row {
        std::shared_ptr<engine::GameObject> row;
        std::shared_ptr<engine::Image> icon;
        std::shared_ptr<engine::Text> text;
    };
    // The row order must match the price list: coins first, diamonds second. The level in entry 2
    // is no item and is handled after the loop.
    const Row rows[] = {{m_expendDemand, m_demandImg, m_demandText}, {m_expendIcon, m_iconImg, m_iconText}};
    for (std::size_t i = 0; i < 2; ++i) {
        if (i >= price.size() || !price[i]) break;
        // A cost of nothing is no requirement: its row stays hidden.
        SetShown(rows[i].row, price[i]->price > 0);
        // The amount is written even when the row is hidden, because CreateClick takes the numbers
        // for its question from these texts. A free diamond row therefore reads "0" there.
        SetText(rows[i].text, std::to_string(price[i]->price));
        SetColor(i, rows[i].text);
        const auto item = boot::ConfigManager::Get<items::PropItemInfo>(price[i]->itemTypeId);
        if (!item) return;
        if (rows[i].icon) ui::AtlasHelper::SetItemIcon(rows[i].icon, item);
        // The terminal reads the price with its currency's name, which the phone shows by its icon.
        if (rows[i].text) engine::SetShownName(*rows[i].text->gameObject(), item->itemName);
    }
    if (price.size() > 2) {
        SetShown(m_expendLevel, true);
        // Entry 2 holds a player level in its price field, so a value of 10 shows as "LV10".
        SetText(m_levelText, "LV" + std::to_string(PriceAt(price, 2)));
        const auto role = Role();
        if (m_levelText && role) m_levelText->SetColor(role->level < PriceAt(price, 2) ? Less() : Enough());
    }
}

void Window_Union::CreateClick() {
    const auto u = Union();
    if (!u || u->createUnionInfo.empty()) {
        core::Logger::LogError("No create info");
        return;
    }
    const auto role = Role();
    const std::string name = m_createText ? m_createText->text() : "";
    // Without role data the level and both balances count as 0, so a union that costs anything is
    // refused.
    const auto refused = CheckCreateName(name, role ? role->level : 0, role ? role->coin : 0, role ? role->diamond : 0,
                                         u->createUnionInfo);
    if (refused) {
        // Only a refusal that blames the name empties the field, and it does so without notify.
        if (refused->clear && m_createText) m_createText->SetTextWithoutNotify("");
        return Module_Global::ShowMessage(refused->table, refused->index);
    }
    // The question repeats the amounts shown on the create panel, so SetCreateUnion must have
    // filled them before this runs.
    const std::string coin = m_demandText ? m_demandText->text() : "";
    const std::string diamond = m_iconText ? m_iconText->text() : "";
    // The name that passed the checks is the one sent, whatever the field holds when the player confirms.
    ui::Window_Alert::ShowAlert(util::Util::Format(U(61), coin, diamond, name), true, true, true, [name] {
        if (const auto m = Union()) m->CreateUnion(name);
    });
}

void Window_Union::SearchClick() {
    const std::string text = m_selectTxt ? m_selectTxt->text() : "";
    if (text.empty()) return Module_Global::ShowMessage(242, 187);
    // A text like "10023" goes out as a union id and "Wolf7" as a name. The player does not choose
    // between the two.
    if (const auto u = Union()) u->SelectUnion(text, SearchType(text));
}

void Window_Union::RefreshResult() {
    const auto u = Union();
    *m_refreshItems = u ? u->m_refrshList : RefreshList{};
    // The emptiness of the window's own copy decides between the list and the empty notice, so the
    // copy has to be refilled before this.
    const bool none = m_refreshItems->empty();
    SetShown(m_randomnNullList, none);
    SetShown(m_randomList, !none);
    // Runs after the list has been shown or hidden, and also for an empty result, so that old rows
    // go away.
    if (m_refreshData) m_refreshData->UpdateItems();
}

void Window_Union::SelectResult(int32_t code) {
    // Both results are hidden first, so after a failure neither the old list nor the old empty
    // notice remains.
    SetShown(m_selectListPlane, false);
    SetShown(m_selectNullPlane, false);
    // Code 0 brings results and 1 means nothing was found. Any other code leaves both panels
    // hidden and shows a message.
    if (code == 1) return SetShown(m_selectNullPlane, true);
    constexpr int32_t kSearchFailed = 212;  // a refusal other than nothing found
    if (code != 0) return Module_Global::ShowMessage(242, kSearchFailed);
    const auto u = Union();
    *m_selectItems = u ? u->selectUnionList : RefreshList{};
    SetShown(m_selectListPlane, true);
    if (m_selectData) m_selectData->UpdateItems();
}

void Window_Union::OpenJionPlane(const std::shared_ptr<net::PRefreshInfo>& entry, int32_t listType) {
    SetShown(m_joinPlane, true);
    if (!entry || !entry->refreshinfo) {
        core::Logger::LogError("info is null");
        return;
    }
    const auto& info = *entry->refreshinfo;
    SetText(m_addName, info.unionname);
    SetText(m_addPrincesName, info.presidentname);
    SetText(m_addLevel, Module_Union::SetUnionLevelTxt(info.level));
    SetText(m_addNum, Count(info.playernum, info.playertop));
    // A union without an announcement shows text 66 in its place.
    SetText(m_addNotice, info.announcentment.empty() ? U(66) : info.announcentment);
    const auto u = Union();
    // The window looks the id up in ApplyUnionList, so a union applied to earlier opens with a
    // disabled button and text 68, even if its list entry says nothing about it.
    const bool applied =
        u && std::find(u->ApplyUnionList.begin(), u->ApplyUnionList.end(), info.id) != u->ApplyUnionList.end();
    SetText(m_addText, U(applied ? 68 : 67));
    if (m_addApply) m_addApply->SetInteractable(!applied);
    // The id is copied out, so the tap does not depend on the entry, which a refresh may replace
    // while the panel is open.
    const int64_t id = info.id;
    // Wired on each opening, because the action carries the id. OnClick drops the previous
    // listener, so a tap does not also apply to a union viewed before.
    OnClick(
        m_addApply, Self(), [id, listType](Window_Union& w) { w.SendAddClick(id, listType); }, "SendAddClick");
}

void Window_Union::SendAddClick(int64_t unionId, int32_t listType) {
    const auto u = Union();
    if (!u) return;
    // Checked again at the tap, since the panel can be open while the count changes.
    if (u->m_lossTimes == 0) {
        Module_Global::ShowMessage(242, 60);
        return SetShown(m_joinPlane, false);
    }
    u->AddUnion(0, unionId);
    // The button changes to text 68 and locks as soon as the request is sent, which prevents a
    // second tap for the same union.
    SetText(m_addText, U(68));
    if (m_addApply) m_addApply->SetInteractable(false);
    if (listType != 0 && listType != 1) return SetShown(m_joinPlane, false);
    // A reference, so the state set below lands in the module's own list and survives the next
    // copy into the window.
    auto& list = listType == 1 ? u->selectUnionList : u->m_refrshList;
    // Gives the union's position in the module's list, or a negative number if it is not there. It
    // has to be tested before it is used as an index.
    const int32_t index = Module_Union::UpdateInfo(unionId, list);
    if (index < 0) return;
    list[static_cast<std::size_t>(index)]->state = 1;
    auto& shown = listType == 1 ? *m_selectItems : *m_refreshItems;
    // The window's copy may be shorter than the module's list if that has grown since the last
    // copy, hence the separate range check.
    if (index < static_cast<int32_t>(shown.size()))
        shown[static_cast<std::size_t>(index)] = list[static_cast<std::size_t>(index)];
    // One row has changed, so only that row is redrawn, not the whole list.
    if (const auto view = listType == 1 ? m_selectListPlane : m_randomList) view->UpdateData(index);
    SetShown(m_joinPlane, false);
}

// ---- the in-union panels ----

void Window_Union::ManagerShow() {
    const auto u = Union();
    // Without a module the title becomes -1, which matches no rank and hides everything reserved
    // for managers.
    const int32_t title = u ? u->inUnion() : -1;
    SetShown(m_managerBtn, title == 0 || title == 1);
}

void Window_Union::ManagerBtnShow() {
    const auto u = Union();
    const int32_t title = u ? u->inUnion() : -1;
    const bool manager = title == 0 || title == 1;
    SetShown(m_mangerJoinBtn, manager);
    SetShown(m_mangerChangeNoticeBtn, manager);
    SetShown(m_managerShowApply, manager);
    // Dissolving is for title 0 alone, while the three buttons above are shown for title 1 too.
    SetShown(m_mangerDissolutionBtn, title == 0);
}

void Window_Union::SetBaseInfo() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) {
        core::Logger::LogError("have union ,but no info");
        return;
    }
    SetText(m_baseNotice, info->announcentment.empty() ? U(66) : info->announcentment);
    SetText(m_baseName, info->unionname);
    SetText(m_baseID, std::to_string(info->id));
    SetText(m_baseLevel, Module_Union::SetUnionLevelTxt(info->level));
    SetText(m_basePresident, info->presidentname);
    SetText(m_baseNum, Count(info->playernum, info->playertop));
    SetText(m_baseConsyme, util::Util::Format(U(80), u->m_expendSentiment()));
    GetAllStatiment(info->level, info->sentimentnow);
    // The progress aims at the next level's entry, and the highest level aims at its own. Level 2
    // reads entry 3; level 5 would read 6 but is held at 5.
    const auto top = boot::ConfigManager::Get<Sentiment>(std::min(info->level + 1, 5));
    if (!top) return;
    SetSentiment(top->sentimentTop);
    // A top of 0 would mean dividing by zero, so the bar keeps its fill. Dividing as double keeps
    // the fraction: 250 of 1000 fills 0.25 of the bar.
    if (m_baseProgressValue && top->sentimentTop != 0)
        m_baseProgressValue->SetFillAmount(
            static_cast<float>(static_cast<double>(info->sentimentnow) / static_cast<double>(top->sentimentTop)));
    // Comes last, after the texts have changed.
    ContentSort(m_baseSysContent);
}

void Window_Union::RebindMembers() {
    const auto u = Union();
    *m_memberItems = u ? u->m_unionPlayer() : Module_Union::PlayerList{};
    // Needed after the refill above, which replaces all rows at once and empties the list when
    // there is no module.
    if (m_memberData) m_memberData->UpdateItems();
}

void Window_Union::CountTexts() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) return;
    int32_t online = 0;
    // A member is online when state is 1, and entries without info are skipped. The total shown
    // beside it comes from playernum, not from the length of this list.
    for (const auto& m : u->m_unionPlayer())
        if (m && m->info && m->info->state == 1) ++online;
    SetText(m_playerCurrentNum, util::Util::Format(U(82), Count(info->playernum, info->playertop)));
    SetText(m_playerIsOnline, util::Util::Format(U(83), online));
}

void Window_Union::SetManagerInfo() {
    const auto u = Union();
    if (!u || !u->UnionBaseInfo()) {
        core::Logger::LogError("have union ,but no info");
        return;
    }
    // The rows are refilled in full each time the tab opens, so the view does not depend on
    // earlier updates having arrived.
    RebindMembers();
    CountTexts();
}

void Window_Union::QuitClick() {
    const auto u = Union();
    if (!u) return;
    // The last member cannot leave an empty union behind, so quitting dissolves it. This must be
    // tested before the title: a sole member with title 0 would otherwise end at text 71 and have
    // no way out here.
    if (u->m_unionPlayer().size() == 1)
        return Alert(70, [] {
            if (const auto m = Union()) m->DissolutionUnion();
        });
    // Anyone but title 0 may leave after confirming. The question is the same text 70 as for the
    // last member, though the request differs.
    if (u->inUnion() != 0)
        return Alert(70, [] {
            if (const auto m = Union()) m->ExitUnion();
        });
    // Title 0 with other members still in the union gets a notice and no request.
    Alert(71);
}

void Window_Union::RebindApplies() {
    const auto u = Union();
    *m_applyItems = u ? u->m_unionApply() : std::vector<std::shared_ptr<net::PPlayerInfo>>{};
    if (m_applyData) m_applyData->UpdateItems();
}

void Window_Union::SetApplyPlane() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) {
        core::Logger::LogError("have union ,but no info");
        return;
    }
    SetText(m_playerHave, util::Util::Format(U(65), Count(info->playernum, info->playertop)));
    // Counts the module's list, which RebindApplies copies into the window right after, so number
    // and rows agree.
    SetText(m_applyNumAll, util::Util::Format(U(78), u->m_unionApply().size()));
    RebindApplies();
}

void Window_Union::CheckCanAddPlayer(uint64_t roleId) {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) return;
    // A full union is stopped before the request: 30 of 30 shows the message, 29 of 30 goes on.
    if (info->playernum >= info->playertop) return Module_Global::ShowMessage(242, 79);
    // The accept request takes a list of signed ids, so the single role id is converted and sent
    // as a list of one.
    u->SloveApply(0, {static_cast<int64_t>(roleId)});
}

void Window_Union::ApplySloveResult() {
    // Texts and rows are brought up to date first. The lines below then decide by what is left
    // whether the panel and its button stay.
    SetApplyPlane();
    const auto u = Union();
    const bool any = u && !u->m_unionApply().empty();
    SetShown(m_unionApply, any);
    // The panel follows the remaining applications in both directions: the last one handled closes
    // it, and while some remain it is shown. Calling this with applications waiting therefore
    // opens the panel.
    SetShown(m_applyPlane, any);
    if (any) SetText(m_applyNum, std::to_string(u->m_unionApply().size()) + U(75));
    else if (u) u->m_inOtherPalne = false;
}

void Window_Union::LevelSet(int32_t minlevel, int32_t automaticlevel, int32_t automatic) {
    SetShown(m_joinConditionPlane, true);
    // The controls are set without notify, so their listeners do not run. That is why the labels
    // and the undo button are also set here by hand.
    if (m_joinSlider) m_joinSlider->SetValueWithoutNotify(static_cast<float>(minlevel));
    SetText(m_joinLevel, std::to_string(minlevel));
    if (m_automaticSlider)
        m_automaticSlider->SetValueWithoutNotify(static_cast<float>(std::max(automaticlevel, minlevel)));
    SetText(m_automaticLevel, std::to_string(automaticlevel));
    // The stored flag is inverted, so 0 switches the toggle on and shows the second slider.
    if (m_automaticState) m_automaticState->SetIsOnWithoutNotify(automatic == 0);
    SetShown(m_automaticSlider, automatic == 0);
    if (m_joinSetReturn) m_joinSetReturn->SetInteractable(false);
}

bool Window_Union::SetAmticBtn() const {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    // Without stored conditions there is nothing to compare with or to restore, so the answer is
    // no change.
    if (!info) return false;
    const bool on = m_automaticState && m_automaticState->isOn();
    // One difference is enough. The flag is compared as a boolean, so any automatic value other
    // than 0 equals a switch that is off.
    return Whole(m_joinSlider) != info->minlevel || Whole(m_automaticSlider) != info->automaticlevel ||
           on != (info->automatic == 0);
}

void Window_Union::SaveJoinCondition() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) return;
    const bool on = m_automaticState && m_automaticState->isOn();
    const int32_t join = Whole(m_joinSlider), automatic = Whole(m_automaticSlider);
    const bool slidersSame = join == info->minlevel && automatic == info->automaticlevel;
    // Saving without a change sends nothing and shows a message.
    if (slidersSame && on == (info->automatic == 0)) return Module_Global::ShowMessage(242, 69);
    // While automatic joining is on, its level may not be lower than the level for applying.
    // Moving the sliders to join 20 and automatic 15 is refused; 20 and 20 is sent.
    if (!slidersSame && on && automatic < join) return Module_Global::ShowMessage(242, 190);
    // The second argument is the same inverted flag, 0 for on. With the switch off the automatic
    // level is sent as 0 and the slider's position is dropped.
    if (on) u->SetUnionLevel(join, 0, automatic);
    else u->SetUnionLevel(join, 1, 0);
}

void Window_Union::SelfTitleBeChange(int32_t title, uint64_t roleId) {
    const auto role = Role();
    const auto u = Union();
    if (role && role->roleId == roleId) {
        // The dissolve button is hidden first and returns only for title 0, so a player who loses
        // that title loses the button too.
        SetShown(m_mangerDissolutionBtn, false);
        // Must run before the test for title 2, which hides the applications button whatever this
        // call decided.
        ShowApplyButton();
        if (title == 2) {
            SetShown(m_unionApply, false);
            SetShown(m_managerBtn, false);
        } else if (title == 0) {
            if (u && u->UnionBaseInfo()) SetText(m_basePresident, u->UnionBaseInfo()->presidentname);
            SetShown(m_mangerDissolutionBtn, true);
        }
    }
    // Runs for any player's change, not just one's own, since the open detail panel may be showing
    // that player.
    if (m_detailPlane) PlayerDetailInfo(m_detailPlane).SetTitleNormal(roleId, title);
    for (std::size_t i = 0; i < m_memberItems->size(); ++i) {
        const auto& m = (*m_memberItems)[i];
        // The window's own copy is searched because its positions are the ones the list view uses.
        // Only matching rows are redrawn.
        if (m && m->info && m->info->roleId == roleId && m_memberList) m_memberList->UpdateData(static_cast<int>(i));
    }
}

void Window_Union::SetAllPlayerNumInfo() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) {
        core::Logger::LogError("have union ,but no info");
        return;
    }
    RebindMembers();
    // Formatted once and used for all four labels, so the main panel, info tab, members tab and
    // applications show the same count.
    const std::string count = Count(info->playernum, info->playertop);
    SetText(m_playerNowTop, count);
    SetText(m_playerHave, util::Util::Format(U(65), count));
    SetText(m_playerCurrentNum, util::Util::Format(U(82), count));
    SetText(m_baseNum, count);
}

void Window_Union::SetAllNotice() {
    // Closing and clearing come before the info test, so the editor goes away even when there is
    // no union info to show.
    SetShown(m_changeNoticePlane, false);
    if (m_changeNotice) m_changeNotice->SetTextWithoutNotify("");
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) return;
    // The announcement stands on the main panel and on the info tab, and both are updated,
    // whichever is in view.
    SetText(m_notice, info->announcentment);
    SetText(m_baseNotice, info->announcentment);
}

void Window_Union::SetPlayerLineChange() {
    const auto u = Union();
    const auto info = u ? u->UnionBaseInfo() : nullptr;
    if (!info) {
        core::Logger::LogError("baseinfo is null");
        return;
    }
    RebindMembers();
    SetText(m_playerNowTop, Count(info->playernum, info->playertop));
    // Unlike SetAllPlayerNumInfo, this also recounts the members online, which it takes from the
    // module's list.
    CountTexts();
}

}  // namespace guild
