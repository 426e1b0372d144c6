#pragma once
// The player's system mail as the game server last sent it: at most 100 mails, each id once, newest first, the
// mail the mailbox shows, and a summary of the attachments still to collect (one entry per item type, only items
// the player's class may use). Reads, collections and deletions go to the server; the replies become module
// events for the mailbox window. A collected mail stays listed with its flags changed.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "net/messages/Records.h"

namespace net {
struct ScSystemMailList;
struct ScSystemMailNew;
struct ScSystemMailReward;
struct ScSystemMailDel;
}  // namespace net

namespace mail {

class Module_Mailbox : public core::ModuleOf<Module_Mailbox> {
public:
    static constexpr const char* AllMailsEvent = "AllMailsEvent";
    static constexpr const char* NoMailsEvent = "NoMailsEvent";
    static constexpr const char* ReadMailEvent = "ReadMailEvent";
    static constexpr const char* GetAttachmentSuccessEvent = "GetAttachmentSuccessEvent";  // param1: mail id
    static constexpr const char* GetAttachmentFailedEvent = "GetAttachmentFailedEvent";    // param1: result (int8)

    static constexpr std::size_t kMaxMails = 100;
    static constexpr int32_t kTexts = 206;  // the mail texts

    using Mail = std::shared_ptr<net::PMail>;
    using Item = std::shared_ptr<net::PItem2>;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::vector<Mail>& allMails() const { return m_allMails; }
    const std::map<uint64_t, bool>& alreadySendRead() const { return m_alreadySendRead; }
    const std::vector<Item>& allNoGetRewards() const { return m_allNoGetRewards; }

    Mail currentMail;
    int32_t isGetAll = 0;           // collection in flight: 0 none, 1 one mail, 2 all mails
    std::vector<uint64_t> mailsId;  // the ids of the last collect-all still unanswered
    int32_t noGetMailNum = 0;

    void SendGetAllMail();
    void GetTargetMailsList();
    void SendReadMail(uint64_t id);
    void AddAlreadySendDic(uint64_t id);
    void SendGetOneAttachment(uint64_t id);
    void SendGetAllAttachment();
    std::vector<uint64_t> GetAllHaveAttachment() const;
    void SendDeleteMails();
    void OnAddRewards();
    // True takes one mail's attachments out of the summary; false clears it.
    void OnDeleteRewards(bool isAll, uint64_t mailId);
    void SortList();
    void GetAllMails(const std::vector<Mail>& mails);
    bool NeedNotice() const;

    Mail FindMail(uint64_t id) const;
    // Collected, or nothing to collect and read: what "delete finished mails" takes.
    static bool IsFinished(const net::PMail& m);
    // The attached item counts in the summary and in the mail's cells: its record exists and the class may use it.
    static bool Qualifies(const net::PItem2& item);

    void _Packet(net::ScSystemMailList& p);
    void _Packet(net::ScSystemMailNew& p);
    void _Packet(net::ScSystemMailReward& p);
    void _Packet(net::ScSystemMailDel& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void ShowFirst();
    void Clear();

    std::vector<Mail> m_allMails;
    std::map<uint64_t, bool> m_alreadySendRead;
    std::vector<Item> m_allNoGetRewards;
};

}  // namespace mail
