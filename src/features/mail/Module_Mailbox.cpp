/*
 * Keeps the player's mail list and the summary of uncollected attachments in step with the server.
 * A list or new-mail packet changes the list, then SortList orders it and has OnAddRewards rebuild
 * the summary. Requests leave through Send, and the reward and delete replies become module
 * events. A mail's isGet flag is not changed here on a successful reply: the mailbox window sets
 * it when it handles the event. Null mails are kept out wherever the list is filled, so later
 * loops may read entries unchecked.
 */
#include "features/mail/Module_Mailbox.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"

namespace mail {

namespace {

// The caller names the packet type M, and that picks one overload of _Packet; the bare method name
// would be ambiguous.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Mailbox::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Without a session nobody can take the message, so it is destroyed here instead of sent.
void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto game = net::Session::instance()) game->Send(std::move(message));
    else if (message) message->Destroy();
}

int32_t PlayerProto() {
    auto p = player::Module_Player::instance();
    return p ? p->proto() : 0;
}

std::shared_ptr<items::PropItemInfo> ItemOf(uint16_t type) {
    return boot::ConfigManager::Get<items::PropItemInfo>(type);
}

// An item without a record counts as quality 0.
int32_t QualityOf(uint16_t type) {
    const auto info = ItemOf(type);
    return info ? info->quality : 0;
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Mailbox::PacketHandlers() {
    using T = Module_Mailbox;
    return {HandlerOf<net::ScSystemMailList&>(&T::_Packet), HandlerOf<net::ScSystemMailNew&>(&T::_Packet),
            HandlerOf<net::ScSystemMailReward&>(&T::_Packet), HandlerOf<net::ScSystemMailDel&>(&T::_Packet)};
}

// ---- queries ----------------------------------------------------------------------------

Module_Mailbox::Mail Module_Mailbox::FindMail(uint64_t id) const {
    for (const auto& m : m_allMails)
        if (m && m->mailId == id) return m;
    return nullptr;
}

// A mail with attachments is finished once isGet is 1, and reading it is not enough; a mail
// without any is finished once isRead is 1.
bool Module_Mailbox::IsFinished(const net::PMail& m) { return m.attachment.empty() ? m.isRead == 1 : m.isGet == 1; }

bool Module_Mailbox::Qualifies(const net::PItem2& item) {
    const auto info = ItemOf(item.itemTypeId);
    return info && info->IsValidVocation(PlayerProto());
}

bool Module_Mailbox::NeedNotice() const {
    return std::any_of(m_allMails.begin(), m_allMails.end(), [](const Mail& m) { return m && m->isRead == 0; });
}

std::vector<uint64_t> Module_Mailbox::GetAllHaveAttachment() const {
    std::vector<uint64_t> ids;
    for (const auto& m : m_allMails)
        if (m && m->isGet == 0) ids.push_back(m->mailId);
    return ids;
}

// ---- requests ---------------------------------------------------------------------------

void Module_Mailbox::SendGetAllMail() { Send(net::PacketObject::Create<net::CsSystemMailList>()); }

void Module_Mailbox::ShowFirst() {
    if (m_allMails.empty()) return DispatchModuleEvent(NoMailsEvent);
    // The flag is set locally before the event, so the list is already drawn with this mail as
    // read. The request to the server comes later, from the window's OnClick.
    m_allMails.front()->isRead = 1;
    currentMail = m_allMails.front();
    DispatchModuleEvent(AllMailsEvent);
}

void Module_Mailbox::GetTargetMailsList() { ShowFirst(); }

// The request carries id, but the local flag is set on currentMail, so the caller must make that
// mail the current one first. With no current mail the request still goes out, without a flag
// change or an event.
void Module_Mailbox::SendReadMail(uint64_t id) {
    auto msg = net::PacketObject::Create<net::CsSystemMailRead>();
    msg->mailIds = {id};
    Send(msg);
    if (!currentMail) return;
    for (const auto& m : m_allMails)
        if (m->mailId == currentMail->mailId) m->isRead = 1;
    DispatchModuleEvent(ReadMailEvent);
}

void Module_Mailbox::AddAlreadySendDic(uint64_t id) { m_alreadySendRead.emplace(id, true); }

// The 1 left in isGetAll tells the window, when the reply comes, to treat it as a single
// collection.
void Module_Mailbox::SendGetOneAttachment(uint64_t id) {
    auto msg = net::PacketObject::Create<net::CsSystemMailReward>();
    msg->mailIds = {id};
    Send(msg);
    isGetAll = 1;
}

void Module_Mailbox::SendGetAllAttachment() {
    // This copy of the ids is the batch's checklist: each reply strikes its id off, and the window
    // ends the batch when none is left.
    mailsId = GetAllHaveAttachment();
    auto msg = net::PacketObject::Create<net::CsSystemMailReward>();
    msg->mailIds = mailsId;
    Send(msg);
    isGetAll = 2;
}

void Module_Mailbox::SendDeleteMails() {
    std::vector<uint64_t> ids;
    for (const auto& m : m_allMails)
        if (IsFinished(*m)) ids.push_back(m->mailId);
    // With nothing finished the player gets a message and no request is sent.
    if (ids.empty()) return global::Module_Global::ShowMessage(kTexts, 2);
    auto msg = net::PacketObject::Create<net::CsSystemMailDel>();
    msg->mailIds = std::move(ids);
    // The list stays as it is until the server confirms; the delete packet's handler then removes
    // the mail.
    Send(msg);
}

// ---- the list and the summary -----------------------------------------------------------

void Module_Mailbox::GetAllMails(const std::vector<Mail>& mails) {
    m_allMails.clear();
    // Only the first 100 positions of the server's list count; a skipped duplicate uses up its position.
    for (std::size_t i = 0; i < mails.size() && i < kMaxMails; ++i) {
        const auto& m = mails[i];
        if (m && !FindMail(m->mailId)) m_allMails.push_back(m);
    }
    SortList();
}

// Newest first; mails of the same time keep their order. The summary is rebuilt with each sort, so
// callers need no separate call.
void Module_Mailbox::SortList() {
    std::stable_sort(m_allMails.begin(), m_allMails.end(),
                     [](const Mail& a, const Mail& b) { return a->time > b->time; });
    OnAddRewards();
}

void Module_Mailbox::OnAddRewards() {
    if (m_allMails.empty()) return;
    m_allNoGetRewards.clear();
    noGetMailNum = 0;
    // Mails of 3 and 5 pieces of one item type give a single entry of 8, and noGetMailNum becomes
    // 2. A mail is counted even when none of its items qualifies.
    for (const auto& m : m_allMails) {
        if (m->attachment.empty() || m->isGet == 1) continue;
        for (const auto& item : m->attachment) {
            if (!item || !Qualifies(*item)) continue;
            const auto same = std::find_if(m_allNoGetRewards.begin(), m_allNoGetRewards.end(),
                                           [&](const Item& e) { return e->itemTypeId == item->itemTypeId; });
            if (same != m_allNoGetRewards.end()) (*same)->num += item->num;
            else m_allNoGetRewards.push_back(item->Clone());
        }
        ++noGetMailNum;
    }
    // Higher quality first, then the lower type id: qualities 3, 5, 5 with ids 7, 20, 12 come out
    // as 12, 20, 7.
    std::stable_sort(m_allNoGetRewards.begin(), m_allNoGetRewards.end(), [](const Item& a, const Item& b) {
        const int32_t qa = QualityOf(a->itemTypeId), qb = QualityOf(b->itemTypeId);
        return qa != qb ? qa > qb : a->itemTypeId < b->itemTypeId;
    });
}

void Module_Mailbox::OnDeleteRewards(bool isAll, uint64_t mailId) {
    if (!isAll) {
        m_allNoGetRewards.clear();
        noGetMailNum = 0;
        return;
    }
    // The mail must still be listed, as its attachments say what to subtract. An unknown mail or
    // one without attachments is logged and leaves the summary alone.
    const auto m = FindMail(mailId);
    if (!m) {
        core::Logger::LogError("Can Not Find Mail In All MailList Just Now,MailID=[{0}]", mailId);
        return;
    }
    if (m->attachment.empty()) {
        core::Logger::LogError("This MaiL Have No Rewards,But You Send GetReward Just Now! mailID=[{0}]", mailId);
        return;
    }
    for (const auto& item : m->attachment) {
        if (!item || !Qualifies(*item)) continue;
        const auto entry = std::find_if(m_allNoGetRewards.begin(), m_allNoGetRewards.end(),
                                        [&](const Item& e) { return e->itemTypeId == item->itemTypeId; });
        if (entry == m_allNoGetRewards.end()) continue;
        // A summary entry never goes below nothing, whatever the replies' order.
        (*entry)->num = (*entry)->num > item->num ? (*entry)->num - item->num : 0;
        // With 8 in the summary, taking 3 leaves 5, and taking 5 more removes the entry. The erase
        // makes the iterator invalid, so it has to be its last use.
        if ((*entry)->num == 0) m_allNoGetRewards.erase(entry);
    }
    noGetMailNum = std::max(0, noGetMailNum - 1);
}

// ---- server messages --------------------------------------------------------------------

void Module_Mailbox::_Packet(net::ScSystemMailList& p) {
    std::vector<Mail> copy;
    net::CopyArray(p.mailList, copy);
    if (copy.empty()) return;
    // Filling the list raises no event; the window gets its events when it asks through
    // GetTargetMailsList.
    GetAllMails(copy);
}

void Module_Mailbox::_Packet(net::ScSystemMailNew& p) {
    if (p.mail && !FindMail(p.mail->mailId)) m_allMails.push_back(p.mail->Clone());
    // The sort has to come before the trimming below, which takes the last entry for the oldest.
    std::stable_sort(m_allMails.begin(), m_allMails.end(),
                     [](const Mail& a, const Mail& b) { return a->time > b->time; });
    // A full mailbox gives up its oldest mail rather than the new one.
    if (m_allMails.size() > kMaxMails) {
        const auto& oldest = m_allMails.back();
        core::Logger::LogInfo("mailbox full: mail {0} leaves the list", oldest->mailId);
        // A mail that leaves the list may not stay the current one. This has to happen before the
        // resize, because oldest refers to the vector's last element.
        if (currentMail == oldest) currentMail = nullptr;
        m_allMails.resize(kMaxMails);
    }
    SortList();
}

void Module_Mailbox::_Packet(net::ScSystemMailReward& p) {
    // Only the event is raised here; the window takes the mail out of the summary and sets its
    // flags.
    if (p.result == 0) return DispatchModuleEvent(GetAttachmentSuccessEvent, p.mailId);
    // A refused mail of a collect-all is answered: the batch waits no longer for it.
    if (isGetAll == 2) std::erase(mailsId, p.mailId);
    DispatchModuleEvent(GetAttachmentFailedEvent, p.result);
}

void Module_Mailbox::_Packet(net::ScSystemMailDel& p) {
    // Finished mails add nothing to the summary, so removing one needs no rebuild. ShowFirst then
    // moves the mailbox to the newest mail left, or reports that there is none.
    std::erase_if(m_allMails, [&](const Mail& m) { return m->mailId == p.mailId; });
    m_alreadySendRead.erase(p.mailId);
    ShowFirst();
}

// ---- lifecycle --------------------------------------------------------------------------

void Module_Mailbox::Clear() {
    m_allMails.clear();
    currentMail = nullptr;
    isGetAll = 0;
    mailsId.clear();
    m_alreadySendRead.clear();
    m_allNoGetRewards.clear();
    noGetMailNum = 0;
}

void Module_Mailbox::OnGameDataReset() {
    core::ModuleOf<Module_Mailbox>::OnGameDataReset();
    Clear();
}

void Module_Mailbox::PoolReset() {
    core::ModuleOf<Module_Mailbox>::PoolReset();
    Clear();
}

}  // namespace mail
