#pragma once
// The chat: a session of the game protocol with the chat server, or the game session itself when the chat server
// is the game server (same host and port). It proves the role with the world-session handshake (retried on a
// fixed schedule), keeps its own ping, and keeps the lines of five channels in bounded queues: world rooms,
// system lines, union lines and notices, private lines per party with unread marks and recent contacts, and the
// team record of a team-stage room. Every change is a module event of this module.
//
// Lines are kept as the server stamped them: the sender's name, avatar, frame and class in a received line's tag
// come from the chat server, which fills them from the sender's session.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/PacketHandlers.h"
#include "net/Session.h"
#include "net/messages/Records.h"

namespace net {
struct ScWorldServerInfo;
struct ScWorldSession;
struct ScPing;
struct ScChatRooms;
struct ScChatRoomChange;
struct ScChatRoomMessage;
struct ScChatGroup;
struct ScChatPrivate;
struct ScChatAllMessage;
struct ScChatLeaveMessage;
struct ScChatRecent;
struct ScRoleDetailView;
}  // namespace net

namespace chat {

#define OpenWhichChat_LIST(X) X(None, 0) X(WorldChat, 1) X(SysChat, 2) X(UnionChat, 3) X(TeamChat, 4)
CORE_ENUM(OpenWhichChat, int32_t, OpenWhichChat_LIST)

class Module_Chat : public net::Session {
public:
    static constexpr const char* EventChatLostConnection = "EventChatLostConnection";
    static constexpr const char* EventChatRoomList = "EventChatRoomList";
    static constexpr const char* EventChangeRoomResult = "EventChangeRoomResult";
    static constexpr const char* EventRecWordMes = "EventRecWordMes";
    static constexpr const char* EventRecSysMes = "EventRecSysMes";
    static constexpr const char* EventRecUnionMes = "EventRecUnionMes";
    static constexpr const char* EventAddWordScence = "EventAddWordScence";
    static constexpr const char* EventAddSysScence = "EventAddSysScence";
    static constexpr const char* EventWordDetails = "EventWordDetails";
    static constexpr const char* EventChatWindowHide = "EventChatWindowHide";
    static constexpr const char* EventRecFriendMes = "EventRecFriendMes";
    static constexpr const char* EventFriendChange = "EventFriendChange";
    static constexpr const char* EventSendTeamMes = "EventSendTeamMes";
    static constexpr const char* EventRecTeamFriendMes = "EventRecTeamFriendMes";
    static constexpr const char* EventSeeTeamMsg = "EventSeeTeamMsg";

    // Sender ids of the lines made here: a system line, a union notice.
    static constexpr uint64_t kSystemSender = 110;
    static constexpr uint64_t kUnionNoticeSender = 111;
    // Handshake retries: after 1 s up to this many failures, then after 60 s, and none from kGiveUpAfter on.
    static constexpr int32_t kFastRetries = 6;
    static constexpr int32_t kGiveUpAfter = 16;
    static constexpr const char* kRetryDelayName = "chat_content";

    // The union member with this role id (the union module); unbound, none.
    static core::Hook<std::shared_ptr<net::PPlayerInfo>(uint64_t roleId)> unionMember;

    // The one chat; a second one fails with "Can not create Module_Chat twice.".
    Module_Chat();
    ~Module_Chat() override;
    static std::shared_ptr<Module_Chat> instance();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();
    core::ModuleEventType moduleEventType() const override;

    // --- the connection ---
    // Shares the game session when the server is the game server, else opens a connection of its own.
    void Connect(const net::ScWorldServerInfo* server);
    // Sends the handshake with the announced role id; never for role 0.
    void WorldSession();
    // Through the game session when shared, else over the own connection (dropped while not connected).
    void Send(std::shared_ptr<net::PacketObject> message) override;
    bool useGameSession() const { return m_useGameSession; }
    uint64_t serverRoleId() const { return m_serverRoleId; }
    int32_t chatContentTimes() const { return m_chatContentTimes; }
    const std::shared_ptr<net::ScWorldServerInfo>& server() const { return m_server; }

    // --- the channels ---
    void SendChatRoomList();
    void SendChangeRoom(uint64_t roomId);
    void SendWordMessage(const std::string& content, int32_t sysType, OpenWhichChat type);
    // A system line (`content` as the global services post it).
    void SysChatMes(const std::string& content);
    void SysChatMes(const std::shared_ptr<net::ScChatRoomMessage>& info);
    // A union notice; kept and announced when `addChat`.
    void AddChatList(const std::string& str, bool addChat);
    void AddWorldScence();
    void AddUnionScence();
    // A private line (tag 0, 3), a team-stage invitation (1) or a team line (2).
    void SendFriendMessage(const std::string& content, int32_t type, uint64_t playerid, int32_t tag);
    static std::shared_ptr<net::ScChatPrivate> SetPrivate(uint64_t id, int8_t type, const std::string& cont,
                                                          const std::string& tag);
    void ChatJilu(uint64_t cc, const std::shared_ptr<net::ScChatPrivate>& p);
    void AddSelfChat(int32_t type, const std::string& content, uint64_t chatId);
    void GetServerMes();
    void GetChatjilu();
    void Islevel(const net::PMessage& mess);
    void Change_friend(uint64_t ids);
    void SetHoneFriend();
    void GetLateInfo();
    void Late_reset(uint64_t lastid);
    std::shared_ptr<net::PPlayerInfo> LatePlayerInfo(uint64_t lateId) const;
    void Show_word_details(uint64_t playId);
    void HideChatWindow();
    // "name/gender/avatar/frame/class" of the own role.
    std::string ChatTag() const;
    // The team record forgotten with the team-stage room.
    void ClearTeamChat() { team_chat_record.clear(); }

    // --- the stores ---
    std::deque<std::shared_ptr<net::ScChatRoomMessage>> word_chat_mes;
    std::deque<std::shared_ptr<net::ScChatRoomMessage>> sys_chat_mes;
    std::deque<std::shared_ptr<net::ScChatGroup>> m_unionChat;
    std::deque<std::shared_ptr<net::PacketObject>> team_chat_record;
    std::map<uint64_t, std::deque<std::shared_ptr<net::ScChatPrivate>>> friend_chat_record;
    std::vector<uint64_t> friend_Id_key;
    std::vector<uint64_t> past_mes;
    std::vector<std::shared_ptr<net::PPlayerInfo>> late_ListAllInfo;
    std::vector<uint64_t> chat_list;
    uint64_t my_chat_id = 0;
    int32_t word_chat_num = 1;
    std::shared_ptr<net::ScChatAllMessage> localMessage;
    std::shared_ptr<net::PPlayerInfo> word_play_details;
    bool m_newWordMes = false;
    bool m_newSysMes = false;
    bool m_newUnionMes = false;
    bool is_pat_mes = false;
    bool m_haveStrangeMes = false;
    bool friend_chat_change = false;
    bool can_chat_word = false;
    OpenWhichChat opChatType = OpenWhichChat::WorldChat;

    void _Packet(net::ScWorldServerInfo& p);
    void _Packet(net::ScWorldSession& p);
    void _Packet(net::ScPing& p);
    void _Packet(net::ScChatRooms& p);
    void _Packet(net::ScChatRoomChange& p);
    void _Packet(net::ScChatRoomMessage& p);
    void _Packet(net::ScChatGroup& p);
    void _Packet(net::ScChatPrivate& p);
    void _Packet(net::ScChatAllMessage& p);
    void _Packet(net::ScChatLeaveMessage& p);
    void _Packet(net::ScChatRecent& p);
    void _Packet(net::ScRoleDetailView& p);

    void OnModuleCreated() override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void OnDestroy() override;
    void PoolReset() override;

protected:
    void OnConnected() override;
    void OnLostConnection() override;

private:
    void ListenGameSessionLoss(bool listen);
    // The party of a stored private line: the sender, or the receiver of an own line.
    uint64_t PartyOf(const net::PMessage& m) const;
    static uint64_t OwnRoleId();

    std::shared_ptr<net::ScWorldServerInfo> m_server;
    uint64_t m_serverRoleId = 0;
    bool m_useGameSession = false;
    int32_t m_chatContentTimes = 0;
    int m_lostKey = 0;
    int m_retryKey = 0;
    static inline Module_Chat* s_instance = nullptr;
};

}  // namespace chat
