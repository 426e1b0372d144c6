/*
 * Shows the mail list, the opened mail and the dialogs for collecting and deleting. Showing the
 * window asks the module for its list; the module answers with events, and _ME refills the rows
 * and opens the first mail. A click on a row makes its mail the current one and draws it, which
 * also sends the read request the first time. Collections and deletions are only requested here,
 * and the display follows when the reply arrives as an event. The module's currentMail and this
 * window's selectIndex must name the same mail, since the highlight comes from one and the
 * single-row redraws from the other.
 */
#include "features/mail/Window_Mailbox.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "net/messages/Group05_System.h"
#include "ui/Shown.h"
#include "util/TimeDate.h"
#include "util/UiText.h"

namespace mail {

namespace {

using boot::ConfigText;
using global::Module_Global;
using ui::SetShown;

std::string Text(int32_t table, int32_t index) { return ConfigText::GetDefalutString(table, index); }
bool HasTable(int32_t table) { return boot::ConfigManager::Get<ConfigText>(table) != nullptr; }

// A missing root, node or component gives null, which SetText and SetShown's callers pass on;
// SetText skips it.
template <class T>
std::shared_ptr<T> ChildOf(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) util::UiTextFunctions::SetText(t, s);
}
void Interactable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
// Remove-then-add, so that binding again never doubles a listener.
template <class F>
void OnClickOnce(const std::shared_ptr<engine::Button>& b, void* owner, const char* name, F&& f) {
    if (!b) return;
    b->onClick.RemoveListeners(owner);
    b->onClick.AddListener(std::forward<F>(f), owner, name);
}
std::shared_ptr<engine::GameObject> RowOf(const std::shared_ptr<engine::RectTransform>& node) {
    return node ? node->gameObject() : nullptr;
}
// Reuses the child at index if there is one and otherwise adds one at the end of the parent, so
// cells pile up to the largest number needed and are then reused.
std::shared_ptr<engine::GameObject> CellAt(const std::shared_ptr<engine::GameObject>& parent,
                                           const std::shared_ptr<engine::GameObject>& templ, int32_t index) {
    if (!parent) return nullptr;
    if (index < parent->childCount()) return parent->GetChild(index);
    return templ ? engine::GameObject::Instantiate(templ, parent) : nullptr;
}
// Empty parts are kept: "a--b" gives "a", "" and "b". Even an empty string gives one part, so the
// first part can be read without a check.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}
// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would find a match at every
// step.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
// Without the system settings the limit is 0, and every mail then shows no time left.
int32_t MailDaysLimit() {
    const auto g = Module_Global::instance();
    return g && g->system() ? g->system()->mailDaysLimit : 0;
}
// Counts attachment entries, not pieces: one entry of 50 pieces counts as 1.
int32_t Qualifying(const net::PMail& m) {
    return static_cast<int32_t>(std::count_if(m.attachment.begin(), m.attachment.end(), [](const auto& item) {
        return item && Module_Mailbox::Qualifies(*item);
    }));
}
// Unlike Module_Mailbox::IsFinished this ignores the read flag: an unread mail without attachments
// is done but not finished.
bool IsDone(const net::PMail& m) { return m.attachment.empty() || m.isGet == 1; }

}  // namespace

// ---- rows ----

Window_Mailbox::MailItem::MailItem(const std::shared_ptr<engine::GameObject>& row) {
    if (!row) return;
    alreadyGet = row->Find("yilingqv");
    noGet = row->Find("weilingqv");
    readTran = row->Find("yidu");
    noReadTran = row->Find("weidu");
    selectImage = row->Find("selectImage");
    title = ChildOf<engine::Text>(row, "title");
    attachment = ChildOf<engine::Text>(row, "attachment");
    remainingTime = ChildOf<engine::Text>(row, "remainingTime");
}

// A send time later than now counts as no time passed, and an expired mail gives 0 days and 0
// hours instead of negative numbers.
std::pair<int64_t, int64_t> Window_Mailbox::RemainingDaysHours(int64_t sendLocal, int64_t nowLocal, int32_t limitDays) {
    // What is left of the keeping time: whole days, then whole hours of the rest.
    const int64_t left = std::max<int64_t>(0, int64_t{limitDays} * 86400 - std::max<int64_t>(0, nowLocal - sendLocal));
    // With a limit of 30 days and a mail sent 2 days and 5 hours ago, 2401200 seconds are left: 27
    // days, and 68400 seconds over, which are 19 hours.
    return {left / 86400, left % 86400 / 3600};
}

void Window_Mailbox::OnSetItemInfo(const std::shared_ptr<engine::GameObject>& row,
                                   const std::shared_ptr<net::PMail>& mail) {
    if (!row || !mail) return;
    MailItem item(row);
    // From 201 on, the mail's type is also the number of a text table, and its entry 1 is the
    // title; lower types bring their title from the server.
    if (mail->type >= 201) {
        if (HasTable(mail->type)) SetText(item.title, Text(mail->type, 1));
    } else {
        SetText(item.title, mail->title);
    }
    const bool done = IsDone(*mail);
    const bool read = mail->isRead == 1;
    SetShown(item.readTran, read);
    SetShown(item.noReadTran, !read);
    // A read mail with attachments to collect shows readTran, noGet and the attachment count. Once
    // it is collected, alreadyGet takes the place of noGet and the count goes. An unread mail
    // shows noGet even if it has no attachments.
    SetShown(item.alreadyGet, read && done);
    SetShown(item.noGet, !read || !done);
    SetShown(item.attachment, !done);
    if (!done && item.attachment)
        SetText(item.attachment, util::FormatFunctions::Format(Text(kLabyrinthTexts, 2), Qualifying(*mail)));
    // Both times go through the same conversion to seconds, so that their difference is the mail's
    // age.
    const int64_t sent = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetDateTime(mail->time, true));
    const int64_t now = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime());
    const auto [days, hours] = RemainingDaysHours(sent, now, MailDaysLimit());
    SetText(item.remainingTime, util::FormatFunctions::Format(Text(kLabyrinthTexts, 3), days, hours));
    const auto m = Module_Mailbox::instance();
    if (item.selectImage && m && m->currentMail) SetShown(item.selectImage, mail->mailId == m->currentMail->mailId);
}

void Window_Mailbox::OnMailClick(const std::shared_ptr<net::PMail>& mail) {
    const auto m = Module_Mailbox::instance();
    if (!m || !mail) return;
    // This has to come before OnClick: the read request sent there sets the read flag on the
    // current mail, and the highlight of the rows compares with it too.
    m->currentMail = mail;
    const int32_t old = selectIndex;
    const auto& list = m->allMails();
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x->mailId == mail->mailId; });
    if (at != list.end()) selectIndex = static_cast<int32_t>(at - list.begin());
    if (dataSource) {
        // The old row is redrawn to lose its highlight and the new one to gain it; the other rows
        // don't change.
        if (old != selectIndex) dataSource->UpdateItem(old);
        dataSource->UpdateItem(selectIndex);
    }
    OnClick(mail);
}

// ---- the shown mail ----

std::optional<std::string> Window_Mailbox::LabyrinthBody(const std::string& content) {
    // The content is four parts joined by '-': a labyrinth id, a value for the body, a code that
    // picks the closing line, and another value for the body.
    const auto parts = Split(content, '-');
    // Outside the format: the server's text as it came.
    if (parts.size() < 4) return content;
    int32_t id = 0;
    // stoi throws on text that is no number or is out of range, and it stops quietly at the first
    // odd character. Comparing used with the length therefore turns down an id such as "12x".
    try {
        std::size_t used = 0;
        id = std::stoi(parts[0], &used);
        if (used != parts[0].size()) return content;
    } catch (...) {
        return content;
    }
    using labyrinth::LabyrinthInfo;
    const auto info = boot::ConfigManager::Get<LabyrinthInfo>(id);
    // Null, unlike the returned content above, makes OnClick stop before it changes the title, the
    // body or the buttons.
    if (!info) {
        core::Logger::LogError("LabyrinthInfo config id=={0} is null", parts[0]);
        return std::nullopt;
    }
    const auto all = boot::ConfigManager::GetAll<LabyrinthInfo>();
    // The first and last records in GetAll's order are taken as the ends of the labyrinth. The ids
    // are compared as text with the mail's first part.
    const std::string last = all.empty() ? "0" : std::to_string(all.back()->ID);
    const std::string first = all.empty() ? "0" : std::to_string(all.front()->ID);
    const auto nameOf = [](int32_t other) {
        const auto r = boot::ConfigManager::Get<LabyrinthInfo>(other);
        return r ? std::optional<std::string>(r->labyrinthName()) : std::nullopt;
    };
    // For id 12 between 1 and 20, up names labyrinth 13 and down names 11. At the last labyrinth
    // up is a fixed text, and at the first down names the labyrinth itself. If a neighbour has no
    // record, its line stays empty.
    std::string up, down;
    if (parts[0] == last) up = Text(kLabyrinthTexts, 10);
    else if (const auto n = nameOf(id + 1)) up = util::FormatFunctions::Format(Text(kLabyrinthTexts, 7), *n);
    if (parts[0] == first) down = util::FormatFunctions::Format(Text(kLabyrinthTexts, 9), info->labyrinthName());
    else if (const auto n = nameOf(id - 1)) down = util::FormatFunctions::Format(Text(kLabyrinthTexts, 9), *n);
    // Code "1" picks up, "2" the fixed text 8, and anything else down.
    const std::string& line = parts[2] == "1" ? up : parts[2] == "2" ? Text(kLabyrinthTexts, 8) : down;
    // The text table holds line breaks and tabs as a backslash and a letter. They are turned into
    // real characters before the formatting, so the inserted values are not touched.
    const std::string body = ReplaceAll(ReplaceAll(Text(kLabyrinthTexts, 5), "\\n", "\n"), "\\t", "\t");
    return util::FormatFunctions::Format(body, info->labyrinthName(), parts[1], parts[3], line);
}

void Window_Mailbox::OnClick(const std::shared_ptr<net::PMail>& mail) {
    const auto m = Module_Mailbox::instance();
    if (!m || !mail) return;
    if (mail->type == 201) {
        if (HasTable(kLabyrinthTexts)) {
            const auto body = LabyrinthBody(mail->content);
            if (!body) return;
            SetText(mailTitle, Text(kLabyrinthTexts, 1));
            SetText(mailSender, Text(kLabyrinthTexts, 0));
            SetText(mailContent, *body);
        }
    } else {
        SetText(mailTitle, mail->title);
        SetText(mailContent, mail->content);
        const std::string sender = Text(kPublicTexts, 32);
        if (!sender.empty()) SetText(mailSender, util::FormatFunctions::Format(sender, mail->name));
    }
    const auto date = util::TimeFunctions::GetDateTime(mail->time, true);
    SetText(mailTitleTime, util::FormatFunctions::Format(Text(kLabyrinthTexts, 4), date.year, date.month, date.day));
    // Nothing to collect: the cells and the button of the mail shown before must go.
    if (mail->isGet != 0 || mail->attachment.empty()) {
        SetShown(awardGoods, false);
        SetShown(getBtn, false);
    } else {
        SetShown(awardGoods, true);
        SetShown(getBtn, true);
        // The cells are reused from mail to mail, so all are hidden first; otherwise a mail with 2
        // items would still show the third cell of the one before.
        if (awardGoods)
            for (int i = 0; i < awardGoods->childCount(); ++i) awardGoods->GetChild(i)->SetActive(false);
        for (std::size_t i = 0; i < mail->attachment.size(); ++i) {
            const auto& item = mail->attachment[i];
            if (!item || !Module_Mailbox::Qualifies(*item)) continue;
            // The cell index is the attachment's own, not a running count. With three cells at
            // hand and a second item the class can't use, cells 0 and 2 show and cell 1 stays
            // hidden.
            const auto cell = CellAt(awardGoods, itemObj, static_cast<int32_t>(i));
            if (!cell) continue;
            cell->SetActive(true);
            const auto info = boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId);
            util::ItemCellFunctions::SetItemInfo(cell, info.get(), 0, static_cast<int32_t>(item->num), false);
        }
        // The mail is looked up at the press and not captured, so the button collects whatever the
        // module has as current.
        OnClickOnce(getBtn, this, "OnGetGoods", [this] {
            if (const auto mm = Module_Mailbox::instance()) OnGetGoods(mm->currentMail);
        });
    }
    // isRead can't tell whether the server knows, as the module sets it locally on the first mail
    // before any request. The separate record of sent ids decides, and opening a mail again sends
    // nothing.
    if (!m->alreadySendRead().count(mail->mailId)) {
        m->AddAlreadySendDic(mail->mailId);
        m->SendReadMail(mail->mailId);
    }
    SetButtonEnable();
}

void Window_Mailbox::OnGetGoods(const std::shared_ptr<net::PMail>& mail) {
    if (const auto m = Module_Mailbox::instance(); m && mail) m->SendGetOneAttachment(mail->mailId);
}

// Both buttons depend on the whole list, not on the shown mail: one uncollected mail enables
// getAll and one finished mail enables deleteRead. Call it after any change to the mails' flags.
void Window_Mailbox::SetButtonEnable() {
    const auto m = Module_Mailbox::instance();
    bool collectable = false, finished = false;
    if (m)
        for (const auto& mail : m->allMails()) {
            collectable = collectable || (!mail->attachment.empty() && mail->isGet == 0);
            finished = finished || Module_Mailbox::IsFinished(*mail);
        }
    Interactable(getAll, collectable);
    Interactable(deleteRead, finished);
}

// ---- collect all, delete ----

void Window_Mailbox::OnClickGetAllBtn() {
    const auto m = Module_Mailbox::instance();
    if (!m) return;
    // This press only opens the dialog with the mail count and the summed items; the request is
    // sent by the dialog's getSureBtn.
    SetShown(noticeTip, true);
    SetText(getAllNum, util::FormatFunctions::Format(Text(kMailTexts, 17), m->noGetMailNum));
    *m_items = m->allNoGetRewards();
    if (data) data->UpdateItems();
}

void Window_Mailbox::OnSetItems(const std::shared_ptr<engine::GameObject>& cell,
                                const std::shared_ptr<net::PItem2>& item) {
    if (!cell || !item) return;
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId);
    if (!info) {
        core::Logger::LogError("propItemInfo do not have prop id={0}", item->itemTypeId);
        return;
    }
    if (!Module_Mailbox::Qualifies(*item)) return;
    // Only runes show their level; other items are drawn with 0.
    const int32_t level = info->itemType == items::PropType::Rune ? item->level : 0;
    util::ItemCellFunctions::SetItemInfo(cell, info.get(), level, static_cast<int32_t>(item->num), false);
}

void Window_Mailbox::OnDeleteAllRead() {
    if (const auto m = Module_Mailbox::instance()) m->SendDeleteMails();
    // The dialog closes at once, whatever the request leads to; the rows change when the delete
    // replies arrive.
    SetShown(deleteTip, false);
}

// ---- the window ----

void Window_Mailbox::Widgets(ui::WidgetBinder& b) {
    // Many of these paths appear again in IniteText with their text child added, so a node that is
    // renamed has to be changed in both places.
    b(nothing, "mail/left/nothing");
    b(view, "mail/left/scrollView");
    b(mailTitle, "mail/center/title/title_text");
    b(mailTitleTime, "mail/center/title/time_text");
    b(mailSender, "mail/center/title/sender");
    b(mailContent, "mail/center/content/Text");
    b(awardGoods, "mail/center/goods/content");
    b(itemObj, "mail/center/goods/item");
    b(getBtn, "mail/center/get");
    b(deleteTip, "mail/center/deleteTip");
    b(sureBtn, "mail/center/deleteTip/sure");
    b(unsureBtn, "mail/center/deleteTip/unsure");
    b(getAll, "mail/bottomLeft/getAll");
    b(deleteRead, "mail/bottomLeft/deleteRead");
    b(mailNumber, "mail/bottomLeft/readText/Text");
    b(noticeTip, "mail/center/noticeTip");
    b(getSureBtn, "mail/center/noticeTip/bottom/getBtn");
    b(noGetBtn, "mail/center/noticeTip/bottom/cancelBtn");
    b(closeBtn, "mail/center/noticeTip/top/global_tip_button");
    b(getAllNum, "mail/center/noticeTip/Text");
    b(itemList, "mail/center/noticeTip/itemList/scrollView");
}

void Window_Mailbox::IniteText() {
    // Fixed labels as node path, text table and entry. The two template rows of the list are among
    // them.
    static constexpr struct {
        const char* path;
        int32_t table, index;
    } kFixed[] = {{"mail/center/get/Text", kMailTexts, 4},
                  {"mail/bottomLeft/getAll/Text", kMailTexts, 5},
                  {"mail/bottomLeft/deleteRead/Text", kMailTexts, 6},
                  {"mail/center/deleteTip/Text", kMailTexts, 8},
                  {"mail/left/nothing/Text", kMailTexts, 9},
                  {"title", kMailTexts, 10},
                  {"mail/left/scrollView/template/0/yidu/text", kMailTexts, 11},
                  {"mail/left/scrollView/template/0/weidu/text", kMailTexts, 12},
                  {"mail/center/noticeTip/top/equipinfo", kMailTexts, 14},
                  {"mail/center/noticeTip/bottom/cancelBtn/Text", kMailTexts, 15},
                  {"mail/center/noticeTip/bottom/getBtn/Text", kMailTexts, 16},
                  {"mail/center/deleteTip/sure/Text", kPublicTexts, 1},
                  {"mail/center/deleteTip/cancel/Text", kPublicTexts, 2},
                  {"mail/center/deleteTip/bg/equip_prop/top/equipinfo", kPublicTexts, 6}};
    // A path that leads nowhere gives null and is skipped, so one missing label doesn't stop the
    // rest.
    for (const auto& f : kFixed) SetText(ChildOf<engine::Text>(gameObject(), f.path), Text(f.table, f.index));
}

void Window_Mailbox::OnOpen() {
    OnClickOnce(getAll, this, "OnClickGetAllBtn", [this] { OnClickGetAllBtn(); });
    OnClickOnce(deleteRead, this, "OnDeleteRead", [this] {
        SetShown(deleteTip, true);
        // The answer buttons are bound each time the dialog opens; without the removal in
        // OnClickOnce a second opening would run the deletion twice.
        OnClickOnce(sureBtn, this, "OnDeleteAllRead", [this] { OnDeleteAllRead(); });
        OnClickOnce(unsureBtn, this, "HideDeleteTip", [this] { SetShown(deleteTip, false); });
    });
    // The dialog stays open after the request; OnCollected hides it when the last mail of the
    // batch has been answered.
    OnClickOnce(getSureBtn, this, "SendGetAllAttachment", [] {
        if (const auto m = Module_Mailbox::instance()) m->SendGetAllAttachment();
    });
    OnClickOnce(noGetBtn, this, "HideNoticeTip", [this] { SetShown(noticeTip, false); });
    OnClickOnce(closeBtn, this, "HideNoticeTip", [this] { SetShown(noticeTip, false); });
    // The data source is given m_mails itself, and Refill later changes that vector's contents.
    // Replacing the pointer instead would leave the source with the old list.
    dataSource = std::make_unique<ui::DataSource<std::shared_ptr<net::PMail>>>(
        m_mails, view,
        [this](const auto& node, const std::shared_ptr<net::PMail>& mail) { OnSetItemInfo(RowOf(node), mail); },
        [this](const auto&, const std::shared_ptr<net::PMail>& mail) { OnMailClick(mail); });
    // The summary's source gets no click callback, unlike the mail list's.
    data = std::make_unique<ui::DataSource<std::shared_ptr<net::PItem2>>>(
        m_items, itemList,
        [this](const auto& node, const std::shared_ptr<net::PItem2>& item) { OnSetItems(RowOf(node), item); });
    IniteText();
}

void Window_Mailbox::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    // Each showing starts over at the first mail: the module makes it the current one and raises
    // AllMailsEvent, or NoMailsEvent for an empty list.
    if (const auto m = Module_Mailbox::instance()) m->GetTargetMailsList();
    Module_Global::ShowGlobalLayerDefault(1, false);
    if (const auto home = home::Module_Home::instance()) home->UpdateIconState(home::HomeIcons::Mail, false, 0);
    if (view) view->SetProgress(0);
}

void Window_Mailbox::OnReturn() {
    // With no current mail, a single collection answered after the window was left brings up no
    // item tip.
    if (const auto m = Module_Mailbox::instance()) m->currentMail = nullptr;
    Hide(false, false);
}

// The rows are a copy of the list but share the mail objects. A changed flag therefore needs only
// a redraw, while added or removed mails need this refill.
void Window_Mailbox::Refill() {
    const auto m = Module_Mailbox::instance();
    *m_mails = m ? m->allMails() : std::vector<std::shared_ptr<net::PMail>>{};
    if (dataSource) dataSource->UpdateItems();
}

// Runs for each successful reply. isGetAll says whether it belongs to a single collection or a
// batch; the flags and buttons are brought up to date in either case.
void Window_Mailbox::OnCollected(uint64_t mailId) {
    const auto m = Module_Mailbox::instance();
    if (!m) return;
    if (m->isGetAll == 1) {
        // The tip lists the current mail's attachments, not those of the mail the reply names.
        if (m->currentMail) items::Window_ItemTip::Show(Text(kMailTexts, 13), m->currentMail->attachment);
        m->OnDeleteRewards(true, mailId);
        m->isGetAll = 0;
    } else if (m->isGetAll == 2) {
        // Each mail of the batch is answered by itself: its attachments leave the summary as its reply comes, and
        // the batch ends with the last of them.
        if (std::find(m->mailsId.begin(), m->mailsId.end(), mailId) != m->mailsId.end()) {
            m->OnDeleteRewards(true, mailId);
            std::erase(m->mailsId, mailId);
        }
        // With ids 5 and 8 waiting, the reply for 8 leaves 5, and the reply for 5 empties the
        // list, closes the dialog and ends the batch.
        if (m->mailsId.empty()) {
            SetShown(noticeTip, false);
            Module_Global::ShowMessage(kMailTexts, 0);
            m->isGetAll = 0;
        }
    }
    if (const auto mail = m->FindMail(mailId)) {
        // The flags have to change before SetButtonEnable and the redraw, because both read them.
        // Collecting also counts as reading.
        mail->isRead = 1;
        mail->isGet = 1;
    }
    SetButtonEnable();
    SetShown(getBtn, false);
    SetShown(awardGoods, false);
    Interactable(deleteRead, true);
    if (dataSource) dataSource->UpdateItems();
}

void Window_Mailbox::_ME(core::ModuleEventOf<Module_Mailbox>& e) {
    const auto m = Module_Mailbox::instance();
    if (!m) return;
    const auto& name = e.moduleEvent;
    if (name == Module_Mailbox::NoMailsEvent) {
        // If mails are listed again by the time the event is handled, the empty view would be
        // wrong, so the event is dropped.
        if (!m->allMails().empty()) return;
        SetShown(nothing, true);
        SetText(mailTitle, "");
        SetText(mailSender, "");
        SetText(mailTitleTime, "");
        SetText(mailContent, "");
        Interactable(getAll, false);
        Interactable(deleteRead, false);
        SetShown(getBtn, false);
        SetText(mailNumber, "0/100");
        selectIndex = 0;
        m_mails->clear();
        if (dataSource) dataSource->UpdateItems();
        return SetButtonEnable();
    }
    if (name == Module_Mailbox::AllMailsEvent) {
        // The index and the rows come before OnClick, whose read request raises ReadMailEvent, and
        // that redraws the row at selectIndex.
        selectIndex = 0;
        SetShown(nothing, false);
        Refill();
        // The module raises this event only with a mail in its list, so there is a front to open.
        OnClick(m->allMails().front());
        SetText(mailNumber, util::FormatFunctions::Format("{0}/100", m->allMails().size()));
        return SetButtonEnable();
    }
    if (name == Module_Mailbox::ReadMailEvent) {
        // SendReadMail sets the flag on the current mail alone, so its row is the only one to
        // redraw.
        if (dataSource) dataSource->UpdateItem(selectIndex);
        return;
    }
    if (name == Module_Mailbox::GetAttachmentSuccessEvent) {
        // The pointer form of any_cast gives null for another type instead of throwing. The module
        // must therefore send exactly a uint64_t here and an int8_t for a failure, or the event
        // has no effect or no message.
        if (const auto* id = std::any_cast<uint64_t>(&e.param1)) OnCollected(*id);
        return;
    }
    if (name == Module_Mailbox::GetAttachmentFailedEvent) {
        const auto* result = std::any_cast<int8_t>(&e.param1);
        // Results 1 and 2 have their own messages; any other result is passed over without one.
        if (result && *result == 1) Module_Global::ShowMessage(kMailTexts, 2);
        else if (result && *result == 2) Module_Global::ShowMessage(kMailTexts, 3);
        Interactable(getAll, true);
    }
}

void Window_Mailbox::PoolReset() {
    // The sources go before the vectors they were built on are emptied. OnOpen creates them again,
    // and the code in between checks them for null.
    dataSource.reset();
    data.reset();
    m_mails->clear();
    m_items->clear();
    selectIndex = 0;
    ui::Window::PoolReset();
}

}  // namespace mail
