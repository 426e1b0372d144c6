/*
 * Shows bulletins in two tabbed lists beside a detail pane, while Module_Announcement holds the
 * lists, the selection and the ids that still carry a hint. OnOpen wires the tabs and builds a
 * data source for each list, which draws rows through SetAllInfo and reports taps to Onclick.
 * TabShown picks the first bulletin of a list and Onclick the tapped one; both go through
 * ChangeList, which updates the module, then the rows, the detail pane and the hints. Module
 * events arrive in _ME and refresh the sources.
 */
#include "features/global/Window_Announcement.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "engine/scene/RectTransform.h"
#include "features/global/Module_Global.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"
#include "util/Parse.h"
#include "util/UiText.h"
#include "ui/Shown.h"
#include "features/global/GlobalParts.h"

namespace global {

namespace {

using util::UiTextFunctions;

using ui::SetShown;

// The pieces of `text` between the separators, empty ones dropped.
std::vector<std::string> SplitNonEmpty(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // The separator must not be empty, or the position would never advance. A text that ends in a
    // separator leaves the position equal to the size, which substr still accepts and turns into
    // an empty, dropped piece. Dropping shifts indexes: "a]b" split at "]" gives "a" and "b", but
    // "]b" gives "b" at index 0.
    while (at <= text.size()) {
        const std::size_t next = text.find(sep, at);
        const std::string piece = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (!piece.empty()) out.push_back(piece);
        if (next == std::string::npos) break;
        at = next + sep.size();
    }
    return out;
}

}  // namespace

void Window_Announcement::Widgets(ui::WidgetBinder& b) {
    b(m_title, "title");
    b(m_activeTab, "tabs/active");
    b(m_activeLabel, "tabs/active/Label");
    b(m_activeHint, "tabs/active/hint");
    b(m_noticeTab, "tabs/notice");
    b(m_noticeLabel, "tabs/notice/Label");
    b(m_noticeHint, "tabs/notice/hint");
    b(m_activeView, "activeList");
    b(m_noticeView, "noticeList");
    b(m_detail, "detail");
    b(m_content, "detail/content");
    b(m_titleImg, "detail/content/titleImg");
    b(m_caption, "detail/content/titleImg/caption");
    b(m_titleText, "detail/content/title");
    b(m_body1, "detail/content/body1");
    b(m_bodyImg, "detail/content/bodyImg");
    // The same node is bound twice: m_bodyImg is shown, hidden and given its sprite, and
    // m_bodyImgBtn takes the tap.
    b(m_bodyImgBtn, "detail/content/bodyImg");
    b(m_body2, "detail/content/body2");
    b(m_goBtn, "detail/go");
    b(m_goText, "detail/go/Text");
}

void Window_Announcement::OnOpen() {
    auto texts = boot::ConfigManager::Get<boot::ConfigText>(kTexts);
    if (!texts) core::Logger::LogError("this id can not");
    // Without the text config every label becomes empty instead of a null pointer being read.
    const auto text = [&texts](int32_t i) { return texts ? (*texts)[i] : std::string(); };
    UiTextFunctions::SetText(m_title, text(0));
    UiTextFunctions::SetText(m_noticeLabel, text(0));
    UiTextFunctions::SetText(m_activeLabel, text(1));
    UiTextFunctions::SetText(m_goText, text(2));

    // Only the addresses matter: two separate objects give the two listeners different keys
    // although the values are equal.
    static const int kActive = 0, kNotice = 0;
    if (m_activeTab) {
        // Cleared first, so opening the window again does not stack a second listener on the tab.
        m_activeTab->onValueChanged.RemoveAllListeners();
        m_activeTab->onValueChanged.AddListener(
            [this](bool on) {
                // The toggle's value changes in both directions; only switching on selects a list.
                if (on) ActiveBtnClick();
            },
            &kActive, "ActiveBtnClick");
    }
    if (m_noticeTab) {
        m_noticeTab->onValueChanged.RemoveAllListeners();
        m_noticeTab->onValueChanged.AddListener(
            [this](bool on) {
                if (on) NoticeBtnClick();
            },
            &kNotice, "NoticeBtnClick");
    }

    auto m = Module_Announcement::instance();
    const auto fill = [this](const ui::DataSource<Nooo>::Node& row, const Nooo& n) { SetAllInfo(row, n); };
    const auto tap = [this](const ui::DataSource<Nooo>::Node& row, const Nooo& n) { Onclick(row, n); };
    // Without the module the source starts with a null list. The fill and tap callbacks capture
    // this window, so the sources must not outlive it.
    m_activeSource = std::make_unique<ui::DataSource<Nooo>>(m ? m->activeListRef() : nullptr, m_activeView, fill, tap);
    m_noticeSource = std::make_unique<ui::DataSource<Nooo>>(m ? m->noticeListRef() : nullptr, m_noticeView, fill, tap);
    HintShow();
}

void Window_Announcement::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    Module_Global::ShowGlobalLayerDefault(1, true);
    // A missing tab, or one already on, is handled by a direct call. Otherwise switching it on
    // reaches ActiveBtnClick through the listener, so OnOpen has to come first.
    if (!m_activeTab || m_activeTab->isOn()) ActiveBtnClick();
    else m_activeTab->SetIsOn(true);
}

void Window_Announcement::OnReturn() {
    if (auto m = Module_Announcement::instance()) m->Noticehint();
    Hide(true, false, 1.0f);
}

void Window_Announcement::ScrollDetailToTop() {
    if (auto rt = m_content ? m_content->rectTransform() : nullptr) rt->SetAnchoredPosition({0.0f, 0.0f});
}

void Window_Announcement::TabShown(bool activities) {
    ScrollDetailToTop();
    // Shown again each time, because an earlier empty list may have hidden it.
    SetShown(m_detail, true);
    SetShown(m_activeView, activities);
    SetShown(m_noticeView, !activities);
    auto m = Module_Announcement::instance();
    const std::vector<Nooo>* list = m ? (activities ? &m->ActiveList() : &m->NoticeList()) : nullptr;
    // An empty list, or no module, gives a message and no detail pane, and the module's selection
    // is left as it was.
    if (!list || list->empty()) {
        constexpr int32_t kNothingPosted = 4;
        Module_Global::ShowMessage(kTexts, kNothingPosted);
        SetShown(m_detail, false);
        return;
    }
    ChangeList(&list->front());
}

void Window_Announcement::HintShow() {
    auto m = Module_Announcement::instance();
    bool active = false, notice = false;
    // Each id is looked up in both lists, so an id found only among the notices lights only that
    // tab's hint, and an id in neither lights none.
    if (m)
        for (int32_t id : m->NotClick()) {
            const auto has = [id](const std::vector<Nooo>& l) {
                return std::any_of(l.begin(), l.end(), [id](const Nooo& n) { return n.id == id; });
            };
            active = active || has(m->ActiveList());
            notice = notice || has(m->NoticeList());
        }
    SetShown(m_activeHint, active);
    SetShown(m_noticeHint, notice);
}

void Window_Announcement::SetAllInfo(const ui::DataSource<Nooo>::Node& row, const Nooo& n) {
    auto go = row ? row->gameObject() : nullptr;
    if (!go) return;
    auto m = Module_Announcement::instance();
    const auto text = [&go](const char* path) {
        auto t = go->Find(path);
        return t ? t->GetComponent<engine::Text>() : nullptr;
    };
    UiTextFunctions::SetText(text("txt/TXT"), n.menuTitle);
    auto second = text("txt/TXT2");
    UiTextFunctions::SetText(second, n.subTitle);
    // Shown or hidden explicitly on every fill, as are the marks below, so a row drawn earlier for
    // another bulletin keeps nothing of it.
    SetShown(second, !n.subTitle.empty());
    SetShown(go->Find("new_img"), m && Contains(m->NotClick(), n.id));
    const Nooo* selected = m ? m->PInfo() : nullptr;
    // Compared by id, not by address, since the selected bulletin and the row's may be different
    // objects.
    SetShown(go->Find("selectbox"), selected && selected->id == n.id);
}

void Window_Announcement::Onclick(const ui::DataSource<Nooo>::Node& row, const Nooo& n) {
    ScrollDetailToTop();
    if (auto go = row ? row->gameObject() : nullptr) SetShown(go->Find("selectbox"), false);
    ChangeList(&n);
}

void Window_Announcement::RefreshRow(bool activities, int32_t id) {
    auto m = Module_Announcement::instance();
    auto& source = activities ? m_activeSource : m_noticeSource;
    if (!m || !source) return;
    const auto& list = activities ? m->ActiveList() : m->NoticeList();
    const auto it = std::find_if(list.begin(), list.end(), [id](const Nooo& n) { return n.id == id; });
    // The index is the position in the module's list, so the source has to show that same list in
    // the same order. An id that is not in the list changes nothing, which lets ChangeList try
    // both lists for one id.
    if (it != list.end()) source->UpdateItem(static_cast<int>(it - list.begin()));
}

void Window_Announcement::ChangeList(const Nooo* bulletin) {
    auto m = Module_Announcement::instance();
    if (!bulletin || !m) return;
    const Nooo chosen = *bulletin;  // the list may move under the reference
    // The id is copied before the module's selection changes, because the old row must be found
    // afterwards to lose its select box.
    const std::optional<int32_t> previous = m->PInfo() ? std::optional<int32_t>(m->PInfo()->id) : std::nullopt;
    m->ChangeList(chosen);
    // Type 0 belongs to the activity list, other types to the notices. Rows are redrawn only after
    // the module has the new selection, since SetAllInfo reads it from there. With 3 selected and
    // 5 chosen, row 5 is redrawn first, then row 3 in whichever list has it.
    RefreshRow(chosen.type == 0, chosen.id);
    if (previous) {
        RefreshRow(true, *previous);
        RefreshRow(false, *previous);
    }
    SetInfo(chosen);
    HintShow();
}

void Window_Announcement::SetInfo(const Nooo& n) {
    if (m_titleImg) {
        // The caption is a child of this image and is hidden here too, so the SetShown for it
        // further down must stay after this loop.
        for (const auto& child : m_titleImg->children()) child->SetActive(false);
        // The module has dropped a picture name that could reach a path; an empty one loads nothing.
        if (!n.ActivetyImg.empty()) ui::UIDynamicImage::LoadImage(m_titleImg, n.ActivetyImg, nullptr, true);
    }
    UiTextFunctions::SetText(m_titleText, "\xE3\x80\x80" + n.activeyTitle);
    UiTextFunctions::SetText(m_caption, n.ActivetyTxt);
    SetShown(m_caption, !n.ActivetyTxt.empty());

    // The content carries one picture mark between two texts. "Hello[sprit=icon:120]Bye" splits
    // into "Hello" and "icon:120]Bye"; the second piece splits at "]" into the spec "icon:120" and
    // the closing text "Bye". The spec then gives sprite "icon" and item 120.
    const auto pieces = SplitNonEmpty(n.activetiyContent, "[sprit=");
    if (pieces.size() >= 2) {
        UiTextFunctions::SetText(m_body1, pieces[0]);
        const auto parts = SplitNonEmpty(pieces[1], "]");
        if (parts.size() >= 2) UiTextFunctions::SetText(m_body2, parts[1]);
        const std::string spec = parts.empty() ? std::string() : parts[0];
        m_pictureItem = 0;
        // Removed before the spec is read, so a picture without an item does not open the tip of
        // the bulletin shown before.
        if (m_bodyImgBtn) m_bodyImgBtn->onClick.RemoveAllListeners();
        // A spec of "0" means no picture: the node is hidden and has no tap listener.
        if (spec == "0") {
            SetShown(m_bodyImg, false);
        } else {
            const auto colon = spec.find(':');
            // Without a colon the position is npos and the whole spec is the sprite name.
            const std::string sprite = spec.substr(0, colon);
            SetShown(m_bodyImg, true);
            // A sprite name from the server reaches the atlas only when it is a plain name.
            if (Module_Announcement::IsSafeAssetName(sprite)) ui::AtlasHelper::SetIcons(m_bodyImg, sprite);
            else
                core::Logger::LogWarning("Window_Announcement: bulletin {0} names an unsafe sprite; none is shown.",
                                         n.id);
            if (colon != std::string::npos && m_bodyImgBtn) {
                m_pictureItem = util::ParseFunctions::Parse<uint16_t>(spec.substr(colon + 1));
                static const int kKey = 0;
                m_bodyImgBtn->onClick.AddListener(
                    [item = m_pictureItem] {
                        if (auto g = Module_Global::instance()) g->UpdateGlobalTip(item, true, true);
                    },
                    &kKey, "ShowPictureItem");
            }
        }
    }

    m_go = Module_Announcement::GoTarget(n.activeBtn);
    // A dash in activeBtn is enough to show the button, whatever target was parsed; without one
    // the target's first number must be above 0.
    const bool showGo = n.activeBtn.find('-') != std::string::npos || m_go.first > 0;
    SetShown(m_goBtn, showGo);
    if (m_goBtn) {
        m_goBtn->onClick.RemoveAllListeners();
        static const int kGo = 0;
        m_goBtn->onClick.AddListener(
            [target = m_go] {
                if (auto m = Module_Announcement::instance()) m->OpenWindow(target.first, target.second);
            },
            &kGo, "Go");
    }
}

void Window_Announcement::_ME(core::ModuleEventOf<Module_Announcement>& e) {
    const std::string& name = e.moduleEvent;
    auto m = Module_Announcement::instance();
    // Here the sources are handed the module's lists anew; the other two events only redraw the
    // lists they already hold.
    if (name == Module_Announcement::EventAllInfo) {
        if (m && m_activeSource) m_activeSource->SetItems(m->activeListRef());
        if (m && m_noticeSource) m_noticeSource->SetItems(m->noticeListRef());
    } else if (name == Module_Announcement::EventNewNotice) {
        // The module has added the row to its list, which the source shows: a refresh adds it once.
        if (m_activeSource) m_activeSource->UpdateItems();
        if (m_noticeSource) m_noticeSource->UpdateItems();
        HintShow();
    } else if (name == Module_Announcement::EventNoticeClose) {
        if (m_activeSource) m_activeSource->UpdateItems();
        if (m_noticeSource) m_noticeSource->UpdateItems();
        HintShow();
    }
}

void Window_Announcement::PoolReset() {
    // The sources go before the base class resets, as they hold the list views and callbacks into
    // this window; OnOpen builds new ones.
    m_activeSource.reset();
    m_noticeSource.reset();
    m_go = {0, -1};
    m_pictureItem = 0;
    ui::Window::PoolReset();
}

}  // namespace global
