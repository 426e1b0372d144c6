/*
 * Runs the player's chat: it opens a connection to the chat server or borrows the game session,
 * keeps the histories of the channels, and reports changes through module events. An
 * ScWorldServerInfo packet leads to Connect, whose OnConnected sends the handshake; once that is
 * accepted, the stored private messages and recent contacts are requested. Chat lines leave
 * through Send, which picks the route by m_useGameSession. Private history rests on friend_Id_key
 * and friend_chat_record, which have to name the same parties, while past_mes feeds the mark on
 * the friend icon.
 */
#include "features/chat/Module_Chat.h"

#include <algorithm>
#include <stdexcept>

#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/TypeName.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/player/Module_Player.h"
#include "features/team/Module_AwakeMatch.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group13_World.h"
#include "features/chat/ChatParts.h"

namespace chat {

// The last source LatePlayerInfo asks for a role's record, after the recent contacts.
core::Hook<std::shared_ptr<net::PPlayerInfo>(uint64_t roleId)> Module_Chat::unionMember{"Module_Chat::unionMember"};

namespace {

// All handlers are overloads of _Packet, so the explicit message type M is what selects the right
// one in PacketHandlers.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Chat::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

constexpr std::size_t kPrivateLimit = 199;   // a party's history: more than this, the oldest goes first
constexpr std::size_t kReceivedLimit = 199;  // received world and union lines, system lines
constexpr std::size_t kOwnLineLimit = 200;   // own world and union lines, union notices
constexpr std::size_t kRecentContacts = 10;

template <class Q>
void DropOldestAbove(Q& queue, std::size_t limit) {
    // Removes at most one line and is called before the push. With limit 199, a queue of 200
    // shrinks to 199 and the new line makes it 200 again, so it settles at one above the limit.
    if (queue.size() > limit) queue.pop_front();
}

// A known id keeps its place; it is not moved to the end.
void AddOnce(std::vector<uint64_t>& ids, uint64_t id) {
    if (!Contains(ids, id)) ids.push_back(id);
}

// A received world or union line carries the server's sender tag: name, gender, avatar, frame and class.
bool ValidTag(const std::string& tag) { return std::count(tag.begin(), tag.end(), '/') >= 4; }

}  // namespace

Module_Chat::Module_Chat() : Session(true) {
    // A throw here leaves s_instance alone, and the destructor does not run for the object that
    // failed to construct.
    if (s_instance) throw std::runtime_error("Can not create " + core::ShortTypeName<Module_Chat>() + " twice.");
    s_instance = this;
    pingInterval(20.0f);
    // The chat server's own connection carries the chat lines only.
    AcceptMessageGroups({13});
}

Module_Chat::~Module_Chat() {
    // Another instance may be registered by now, so only the own registration is cleared.
    if (s_instance == this) s_instance = nullptr;
}

// Hands out shared ownership, so the module cannot be freed while a caller uses the result.
// Callers must expect null before creation and after OnDestroy.
std::shared_ptr<Module_Chat> Module_Chat::instance() {
    if (!s_instance || !core::IsLive(s_instance)) return nullptr;
    return std::static_pointer_cast<Module_Chat>(s_instance->shared_from_this());
}

core::ModuleEventType Module_Chat::moduleEventType() const { return core::ModuleEventTypeOf<Module_Chat>(); }

std::vector<core::PacketHandlerInfo> Module_Chat::PacketHandlers() {
    using T = Module_Chat;
    return {HandlerOf<net::ScWorldServerInfo&>(&T::_Packet),
            HandlerOf<net::ScWorldSession&>(&T::_Packet),
            HandlerOf<net::ScPing&>(&T::_Packet),
            HandlerOf<net::ScChatRooms&>(&T::_Packet),
            HandlerOf<net::ScChatRoomChange&>(&T::_Packet),
            HandlerOf<net::ScChatRoomMessage&>(&T::_Packet),
            HandlerOf<net::ScChatGroup&>(&T::_Packet),
            HandlerOf<net::ScChatPrivate&>(&T::_Packet),
            HandlerOf<net::ScChatAllMessage&>(&T::_Packet),
            HandlerOf<net::ScChatLeaveMessage&>(&T::_Packet),
            HandlerOf<net::ScChatRecent&>(&T::_Packet),
            HandlerOf<net::ScRoleDetailView&>(&T::_Packet)};
}

// Gives 0 while there is no player module; own lines are then recorded with sender 0.
uint64_t Module_Chat::OwnRoleId() {
    const auto player = player::Module_Player::instance();
    return player ? player->id_() : 0;
}

// ---- the connection ---------------------------------------------------------------------

void Module_Chat::OnModuleCreated() {
    if (!s_instance) s_instance = this;  // a pooled instance taken again
    // PoolReset released the old object, and the constructor does not run again for a pooled
    // instance.
    m_server = net::PacketObject::Create<net::ScWorldServerInfo>();
    Session::OnModuleCreated();
}

void Module_Chat::_Packet(net::ScWorldServerInfo& p) {
    // Cleared before the check, so after a packet with role 0 WorldSession cannot go on using the
    // previous role.
    m_serverRoleId = 0;
    if (p.roleId == 0) {
        // No role to prove: no handshake is sent for role 0.
        core::Logger::LogError("roleid is {0}", p.roleId);
        return;
    }
    // Must precede Connect: on a shared game session Connect calls OnConnected at once, and
    // WorldSession reads this id.
    m_serverRoleId = p.roleId;
    Connect(&p);
}

// Uses the game session when it already goes to the same host and port, and otherwise opens the
// own connection. The address is copied into m_server, so the caller's object is not kept.
void Module_Chat::Connect(const net::ScWorldServerInfo* server) {
    if (!server) {
        core::Logger::LogError("Module_Chat::Connect: Invalid server!");
        return;
    }
    if (!m_server) m_server = net::PacketObject::Create<net::ScWorldServerInfo>();
    m_server->roleId = server->roleId;
    m_server->host = server->host;
    m_server->port = server->port;
    UpdateServer(server->host, server->port);
    // Undoes the choice of an earlier Connect before a new one is made, so a loss of the game
    // session is no longer reported if the own connection is used now.
    ListenGameSessionLoss(false);
    m_useGameSession = false;
    const auto game = net::Session::instance();
    if (game && game->host() == server->host && game->port() == static_cast<int32_t>(server->port)) {
        // The flag has to be set before OnConnected, because the handshake goes out through Send,
        // which reads it.
        m_useGameSession = true;
        ListenGameSessionLoss(true);
        OnConnected();
        return;
    }
    Session::Connect(server->host, server->port, nullptr);
}

void Module_Chat::OnConnected() {
    core::Logger::LogChat("Connected to chat server [{0}:{1}], use game session: {2}", host(), port(),
                          m_useGameSession);
    WorldSession();
    // The ping is for the own connection; none is started while the lines travel over the game
    // session.
    if (!m_useGameSession) SendPing();
}

void Module_Chat::WorldSession() {
    if (m_serverRoleId == 0) {
        core::Logger::LogError("Module_Chat: no role for the chat server; the world session is not sent.");
        return;
    }
    auto msg = net::PacketObject::Create<net::CsWorldSession>();
    msg->roleId = m_serverRoleId;
    Send(msg);
}

// Routes a message to the game session or the own connection. If the shared session is gone the
// message is dropped, and destroyed here unless dontDestroyOnSend leaves it to its owner.
void Module_Chat::Send(std::shared_ptr<net::PacketObject> message) {
    if (!message) return;
    if (m_useGameSession) {
        if (auto game = net::Session::instance()) {
            game->Send(std::move(message));
            return;
        }
        if (!message->dontDestroyOnSend) message->Destroy();
        return;
    }
    Session::Send(std::move(message));
}

// Answer to the handshake: code 0 accepts, code 1 asks for another try, and other codes end it
// without a retry.
void Module_Chat::_Packet(net::ScWorldSession& p) {
    if (p.code == 0) {
        // Success starts the count afresh and cancels a pending retry, which would otherwise
        // repeat the handshake.
        m_chatContentTimes = 0;
        core::DelayEvents::Remove(kRetryDelayName);
        GetServerMes();
        GetLateInfo();
        return;
    }
    if (p.code != 1) {
        core::Logger::LogError("link info is error");
        return;
    }
    ++m_chatContentTimes;
    // The count is raised first, so the refusal numbered kGiveUpAfter is the one that stops the
    // retries.
    if (m_chatContentTimes >= kGiveUpAfter) {
        core::DelayEvents::Remove(kRetryDelayName);
        core::Logger::LogError("chat packet can not content !!");
        return;
    }
    // Refusals 1 to kFastRetries wait 1 before the next try, later ones 60.
    const float delay = m_chatContentTimes <= kFastRetries ? 1.0f : 60.0f;
    core::DelayEvents::Add(core::Handler::Bind(this, &m_retryKey, [this] { WorldSession(); }), delay, kRetryDelayName);
}

// Lets only type 3 through and hands the base class a type 1 packet with the same timestamp.
void Module_Chat::_Packet(net::ScPing& p) {
    if (p.type != 3) return;
    // The own connection's answer: the round trip, and the next ping after the interval.
    net::ScPing answer;
    answer.type = 1;
    answer.timestamp = p.timestamp;
    Session::_Packet(answer);
}

// Runs for the own connection and, through the listener, for the game session. The state is reset
// before the event goes out, so a listener that calls Connect at once does not have its new route
// overwritten.
void Module_Chat::OnLostConnection() {
    m_useGameSession = false;
    ListenGameSessionLoss(false);
    DispatchModuleEvent(EventChatLostConnection);
}

void Module_Chat::ListenGameSessionLoss(bool listen) {
    auto game = net::Session::instance();
    if (!game) return;
    const auto handler = core::Handler::Bind(this, &m_lostKey, [this] { OnLostConnection(); });
    // Removing first keeps repeated calls from registering the handler twice, and with listen
    // false it is the whole job.
    game->RemoveEventListener("OnSessionLostConnection", handler);
    if (listen) game->AddEventListener("OnSessionLostConnection", handler);
}

void Module_Chat::OnGameDataReset() {
    Session::OnGameDataReset();
    // Only the own connection is closed; a borrowed game session stays open for its other users.
    if (!m_useGameSession) Disconnect();
    m_chatContentTimes = 0;
    core::DelayEvents::Remove(kRetryDelayName);
}

void Module_Chat::OnDestroy() {
    // The retry and the loss listener both capture this, so they have to go before the module
    // does.
    core::DelayEvents::Remove(kRetryDelayName);
    ListenGameSessionLoss(false);
    Session::OnDestroy();
    if (s_instance == this) s_instance = nullptr;
}

// Returns the members to their starting state for the next use of a pooled instance. A new field
// needs its reset here too, or it carries over from the last use.
void Module_Chat::PoolReset() {
    word_chat_mes.clear();
    sys_chat_mes.clear();
    m_unionChat.clear();
    team_chat_record.clear();
    friend_chat_record.clear();
    friend_Id_key.clear();
    past_mes.clear();
    late_ListAllInfo.clear();
    chat_list.clear();
    my_chat_id = 0;
    word_chat_num = 1;
    localMessage.reset();
    word_play_details.reset();
    m_newWordMes = m_newSysMes = m_newUnionMes = is_pat_mes = m_haveStrangeMes = friend_chat_change = false;
    can_chat_word = false;
    opChatType = OpenWhichChat::WorldChat;
    m_server.reset();
    m_serverRoleId = 0;
    m_useGameSession = false;
    m_chatContentTimes = 0;
    Session::PoolReset();
}

// ---- the channels -----------------------------------------------------------------------

void Module_Chat::OnEnterGame() {
    Session::OnEnterGame();
    word_chat_mes.clear();
    sys_chat_mes.clear();
    friend_chat_record.clear();
    friend_Id_key.clear();
    past_mes.clear();
    late_ListAllInfo.clear();
    chat_list.clear();
    friend_chat_change = false;
    m_haveStrangeMes = false;
    can_chat_word = true;
}

void Module_Chat::SendChatRoomList() { Send(net::PacketObject::Create<net::CsChatRooms>()); }

void Module_Chat::SendChangeRoom(uint64_t roomId) {
    auto msg = net::PacketObject::Create<net::CsChatRoomChange>();
    msg->roomId = roomId;
    Send(msg);
}

// word_chat_num is the 1-based position of the current room. With rooms 7, 12, 30 and my_chat_id
// 12, the match at i = 1 gives 2; a room that is not listed gives 1.
void Module_Chat::_Packet(net::ScChatRooms& p) {
    chat_list.clear();
    word_chat_num = 1;
    for (std::size_t i = 0; i < p.rooms.size(); ++i) {
        chat_list.push_back(p.rooms[i]);
        if (p.rooms[i] == my_chat_id) word_chat_num = static_cast<int32_t>(i + 1);
    }
    DispatchModuleEvent(EventChatRoomList);
}

void Module_Chat::_Packet(net::ScChatRoomChange& p) {
    if (p.result == 0) {
        my_chat_id = p.roomId;
        // The lines belong to the room just left.
        word_chat_mes.clear();
        // The room's position follows the move, or the room left would count as the one the chat is in.
        const auto at = std::find(chat_list.begin(), chat_list.end(), my_chat_id);
        word_chat_num = at == chat_list.end() ? 1 : static_cast<int32_t>(at - chat_list.begin()) + 1;
    }
    // Sent for a refused move as well, so listeners have to look at the result.
    DispatchModuleEvent(EventChangeRoomResult, p.result);
}

// Joins name, gender, avatar, frame and class with four slashes, the least ValidTag accepts.
std::string Module_Chat::ChatTag() const {
    const auto player = player::Module_Player::instance();
    // Empty fields, but still four slashes, so the tag passes ValidTag.
    if (!player) return "////";
    return player->name_() + "/" + std::to_string(player->gender()) + "/" + player->avatar() + "/" +
           std::to_string(player->avatarBox()) + "/" + std::to_string(player->proto());
}

// Records the own line at once, in the same message type as received lines so one queue holds
// both, then sends it with the same tag. No event is dispatched for the own line, and a type other
// than world or union does nothing.
void Module_Chat::SendWordMessage(const std::string& content, int32_t sysType, OpenWhichChat type) {
    // The message field holds 8 bits, so a larger value wraps: 130 becomes -126.
    const auto lineType = static_cast<int8_t>(sysType);
    if (type == OpenWhichChat::WorldChat) {
        auto local = net::PacketObject::Create<net::ScChatRoomMessage>();
        local->sendId = OwnRoleId();
        local->type = lineType;
        local->tag = ChatTag();
        local->content = content;
        DropOldestAbove(word_chat_mes, kOwnLineLimit);
        word_chat_mes.push_back(local);
        auto msg = net::PacketObject::Create<net::CsChatRoomMessage>();
        msg->type = lineType;
        msg->tag = local->tag;
        msg->content = content;
        Send(msg);
    } else if (type == OpenWhichChat::UnionChat) {
        auto local = net::PacketObject::Create<net::ScChatGroup>();
        local->sendId = OwnRoleId();
        local->type = lineType;
        local->tag = ChatTag();
        local->content = content;
        DropOldestAbove(m_unionChat, kOwnLineLimit);
        m_unionChat.push_back(local);
        auto msg = net::PacketObject::Create<net::CsChatGroup>();
        const auto player = player::Module_Player::instance();
        // Without a player or role info the group is 0, and the message is still sent.
        msg->groupId = player && player->roleInfo() ? player->roleInfo()->leagueID : 0;
        msg->type = lineType;
        msg->tag = local->tag;
        msg->content = content;
        Send(msg);
    }
}

void Module_Chat::_Packet(net::ScChatRoomMessage& p) {
    if (!ValidTag(p.tag)) {
        core::Logger::LogError("chat mes error");
        return;
    }
    // The queue and the listeners share this clone; the packet itself is only lent to the handler.
    auto copy = p.Clone();
    m_newWordMes = true;
    DropOldestAbove(word_chat_mes, kReceivedLimit);
    word_chat_mes.push_back(copy);
    DispatchModuleEvent(EventRecWordMes, Msg(copy));
}

void Module_Chat::_Packet(net::ScChatGroup& p) {
    if (!ValidTag(p.tag)) {
        core::Logger::LogError("chat mes error");
        return;
    }
    auto copy = p.Clone();
    m_newUnionMes = true;
    DropOldestAbove(m_unionChat, kReceivedLimit);
    m_unionChat.push_back(copy);
    DispatchModuleEvent(EventRecUnionMes, Msg(copy));
}

// Wraps plain text in a line with the system sender, which the other overload requires.
void Module_Chat::SysChatMes(const std::string& content) {
    auto info = net::PacketObject::Create<net::ScChatRoomMessage>();
    info->sendId = kSystemSender;
    info->type = 0;
    info->content = content;
    SysChatMes(info);
}

void Module_Chat::SysChatMes(const std::shared_ptr<net::ScChatRoomMessage>& info) {
    if (!info || info->sendId != kSystemSender) return;
    m_newSysMes = true;
    DropOldestAbove(sys_chat_mes, kReceivedLimit);
    // Changes the caller's object, which both queues then share, so passing the same line in twice
    // would convert its text twice.
    info->content = global::Module_Global::TobeString(info->content);
    word_chat_mes.push_back(info);
    sys_chat_mes.push_back(info);
    DispatchModuleEvent(EventRecSysMes, info->content);
}

void Module_Chat::AddChatList(const std::string& str, bool addChat) {
    auto notice = net::PacketObject::Create<net::ScChatGroup>();
    // A notice carries no tag; it goes straight into the queue and so does not meet the ValidTag
    // check for received lines.
    notice->sendId = kUnionNoticeSender;
    notice->type = 0;
    notice->content = str;
    DropOldestAbove(m_unionChat, kOwnLineLimit);
    if (!addChat) return;
    m_unionChat.push_back(notice);
    DispatchModuleEvent(EventRecUnionMes, Msg(notice));
}

// Replays the stored lines for a view that has just opened. The loops run over copies, so a
// listener that adds or clears lines does not invalidate the iteration. System lines sit in both
// queues and are therefore sent through both events.
void Module_Chat::AddWorldScence() {
    for (const auto& line : std::deque(word_chat_mes)) DispatchModuleEvent(EventAddWordScence, Msg(line));
    for (const auto& line : std::deque(sys_chat_mes)) DispatchModuleEvent(EventAddSysScence, Msg(line));
}

void Module_Chat::AddUnionScence() {
    // Stored lines use the same event as newly received ones, so listeners cannot tell a replay
    // from a new line.
    for (const auto& line : std::deque(m_unionChat)) {
        if (!line) core::Logger::LogError("info is null");
        DispatchModuleEvent(EventRecUnionMes, Msg(line));
    }
}

// The tag decides where an own line is recorded: 2 only in the team record, 1 in both the team
// record and the private history, others only in the private history. All of these are sent to
// playerid.
void Module_Chat::SendFriendMessage(const std::string& content, int32_t type, uint64_t playerid, int32_t tag) {
    const auto team = team::Module_AwakeMatch::instance();
    const bool inTeam = team && team->IsInTeam();
    auto msg = net::PacketObject::Create<net::CsChatPrivate>();
    msg->recvId = playerid;
    msg->type = static_cast<int8_t>(type);
    msg->tag = std::to_string(tag);
    msg->content = content;
    // Id 0 addresses no single player: in a team the line is recorded and announced locally, and
    // nothing goes to the server. The unsent message has to be destroyed here, which is why a
    // clone is kept.
    if (playerid == 0) {
        if (!inTeam) {
            core::Logger::LogError("target playerid is 0");
            msg->Destroy();
            return;
        }
        auto copy = msg->Clone();
        DispatchModuleEvent(EventSendTeamMes, Msg(copy));
        team_chat_record.push_back(copy);
        msg->Destroy();
        return;
    }
    if (tag != 2) {
        // The id and the queue made by AddSelfChat belong together: ChatJilu drops a line whose
        // party is listed but has no queue.
        AddOnce(friend_Id_key, playerid);
        Late_reset(playerid);
        AddSelfChat(type, content, playerid);
    }
    // Only team-stage lines belong to the team record: a private line to a friend stays private in a team room.
    if (tag == 1 || tag == 2) {
        auto copy = msg->Clone();
        DispatchModuleEvent(EventSendTeamMes, Msg(copy));
        team_chat_record.push_back(copy);
    }
    Send(msg);
}

std::shared_ptr<net::ScChatPrivate> Module_Chat::SetPrivate(uint64_t id, int8_t type, const std::string& cont,
                                                            const std::string& tag) {
    auto line = net::PacketObject::Create<net::ScChatPrivate>();
    line->sendId = id;
    line->type = type;
    line->tag = tag;
    line->content = cont;
    return line;
}

// Appends to a listed party's queue, or lists the party and starts its queue with this line. Here
// cc is the other party, whoever wrote the line.
void Module_Chat::ChatJilu(uint64_t cc, const std::shared_ptr<net::ScChatPrivate>& p) {
    if (!p) return;
    if (Contains(friend_Id_key, cc)) {
        const auto it = friend_chat_record.find(cc);
        if (it == friend_chat_record.end()) return;
        DropOldestAbove(it->second, kPrivateLimit);
        it->second.push_back(p);
        return;
    }
    friend_Id_key.push_back(cc);
    friend_chat_record[cc] = {p};
}

void Module_Chat::AddSelfChat(int32_t type, const std::string& content, uint64_t chatId) {
    // Filed under the other party while the line names the own role as sender, so both sides of a
    // conversation share one queue. The subscript creates the queue for a first line.
    auto& queue = friend_chat_record[chatId];
    DropOldestAbove(queue, kPrivateLimit);
    queue.push_back(SetPrivate(OwnRoleId(), static_cast<int8_t>(type), content, "0"));
}

void Module_Chat::_Packet(net::ScChatPrivate& p) {
    auto copy = p.Clone();
    // Team lines stop here: they touch neither the private history nor the friend mark. The event
    // is sent even when the sender is not in the team and the line is not recorded.
    if (p.tag == "2") {
        const auto team = team::Module_AwakeMatch::instance();
        if (team && team->IsTeamMember(p.sendId)) team_chat_record.push_back(copy);
        DispatchModuleEvent(EventRecTeamFriendMes, Msg(copy));
        return;
    }
    MarkFriendIcon(true);
    is_pat_mes = true;
    // History and contacts are updated before the event, so its listeners already find the new
    // line there.
    ChatJilu(p.sendId, copy);
    Late_reset(p.sendId);
    AddOnce(past_mes, p.sendId);
    const auto friends = Module_Friend::instance();
    // Without the friend module every sender counts as a stranger.
    if (!friends || !friends->IsFriend(p.sendId)) m_haveStrangeMes = true;
    DispatchModuleEvent(EventRecFriendMes, Msg(copy));
}

void Module_Chat::GetServerMes() { Send(net::PacketObject::Create<net::CsChatAllMessage>()); }

void Module_Chat::_Packet(net::ScChatAllMessage& p) {
    localMessage = p.Clone();
    if (localMessage) GetChatjilu();
}

// The other side of a message. For own role 7, both 7 to 12 and 12 to 7 give 12.
uint64_t Module_Chat::PartyOf(const net::PMessage& m) const { return m.from == OwnRoleId() ? m.to : m.from; }

// Rebuilds the private history from the server's list, discarding what was recorded before, own
// lines included.
void Module_Chat::GetChatjilu() {
    friend_chat_record.clear();
    friend_Id_key.clear();
    past_mes.clear();
    if (!localMessage) return;
    for (const auto& message : localMessage->messages) {
        // Team lines have no place in the private history.
        if (!message || message->tag == "2") continue;
        const uint64_t party = PartyOf(*message);
        if (message->leave) {
            Islevel(*message);
            continue;
        }
        auto line = SetPrivate(message->from, message->type, message->content, "0");
        std::deque<std::shared_ptr<net::ScChatPrivate>> queue;
        if (const auto it = friend_chat_record.find(party); it != friend_chat_record.end()) {
            // The queue is taken out and put back so that its party moves to the end of
            // friend_Id_key: messages with A, B, A leave the order B, A. Messages marked leave go
            // through Islevel, which does not reorder.
            queue = std::move(it->second);
            friend_chat_record.erase(it);
            std::erase(friend_Id_key, party);
        }
        DropOldestAbove(queue, kPrivateLimit);
        queue.push_back(line);
        friend_chat_record[party] = std::move(queue);
        friend_Id_key.push_back(party);
    }
}

// Files a message marked leave under its party and raises the friend mark. The check matters for
// ScChatLeaveMessage, whose handler passes messages on without testing the flag.
void Module_Chat::Islevel(const net::PMessage& mess) {
    if (!mess.leave) return;
    const uint64_t party = PartyOf(mess);
    MarkFriendIcon(true);
    is_pat_mes = true;
    auto line = SetPrivate(party, mess.type, mess.content, "0");
    AddOnce(past_mes, party);
    if (!Contains(friend_Id_key, party)) {
        friend_chat_record[party] = {line};
        friend_Id_key.push_back(party);
        return;
    }
    const auto it = friend_chat_record.find(party);
    if (it == friend_chat_record.end()) return;
    DropOldestAbove(it->second, kPrivateLimit);
    it->second.push_back(line);
}

void Module_Chat::_Packet(net::ScChatLeaveMessage& p) {
    const auto friends = Module_Friend::instance();
    for (const auto& message : p.messages) {
        if (!message) continue;
        // Messages from others are skipped, and without the friend module so are all.
        if (friends && friends->IsFriend(PartyOf(*message))) Islevel(*message);
    }
}

// Replays one party's history while friend_chat_change is true, so listeners can recognise the
// replay, then works out the friend mark again. It does not remove the id from past_mes; a party
// still listed there keeps the mark on.
void Module_Chat::Change_friend(uint64_t ids) {
    friend_chat_change = true;
    if (const auto it = friend_chat_record.find(ids); it != friend_chat_record.end())
        for (const auto& line : std::deque(it->second))
            DispatchModuleEvent(EventFriendChange, line, static_cast<int64_t>(ids));
    friend_chat_change = false;
    SetHoneFriend();
}

// Sets the mark or clears it: it stays on while past_mes, the friend applications or
// AllFriendPoint holds an entry.
void Module_Chat::SetHoneFriend() {
    const auto friends = Module_Friend::instance();
    const bool mark =
        !past_mes.empty() || (friends && (!friends->apply_playerList.empty() || !friends->AllFriendPoint.empty()));
    MarkFriendIcon(mark);
}

void Module_Chat::GetLateInfo() { Send(net::PacketObject::Create<net::CsChatRecent>()); }

void Module_Chat::_Packet(net::ScChatRecent& p) {
    late_ListAllInfo.clear();
    for (const auto& info : p.recentList)
        if (info) late_ListAllInfo.push_back(info->Clone());
}

// Moves a contact to the front of the recent list, adding it if a record can be found.
void Module_Chat::Late_reset(uint64_t lastid) {
    const auto found = std::find_if(late_ListAllInfo.begin(), late_ListAllInfo.end(),
                                    [&](const auto& info) { return info && info->roleId == lastid; });
    std::shared_ptr<net::PPlayerInfo> record;
    if (const auto friends = Module_Friend::instance()) record = friends->GetFriendInfo(lastid);
    // Has to run before the erase below, because the entry in the list may be the only record of
    // this role.
    if (!record) record = LatePlayerInfo(lastid);
    if (found != late_ListAllInfo.end()) late_ListAllInfo.erase(found);
    if (!record) return;
    late_ListAllInfo.insert(late_ListAllInfo.begin(), record);
    // The insert can make 11 entries; erasing index 10 removes the oldest and leaves 10.
    if (late_ListAllInfo.size() > kRecentContacts) late_ListAllInfo.erase(late_ListAllInfo.begin() + kRecentContacts);
}

std::shared_ptr<net::PPlayerInfo> Module_Chat::LatePlayerInfo(uint64_t lateId) const {
    for (const auto& info : late_ListAllInfo)
        if (info && info->roleId == lateId) return info;
    return unionMember(lateId);
}

void Module_Chat::Show_word_details(uint64_t playId) {
    auto msg = net::PacketObject::Create<net::CsRoleDetailView>();
    msg->roleId = playId;
    // Goes to the game session directly, whichever route the chat lines use; without one the
    // request is destroyed unsent.
    if (auto game = net::Session::instance()) game->Send(msg);
    else msg->Destroy();
}

void Module_Chat::_Packet(net::ScRoleDetailView& p) {
    word_play_details = p.info ? p.info->Clone() : nullptr;
    const auto friends = Module_Friend::instance();
    const int32_t isFriend = word_play_details && friends && friends->IsFriend(word_play_details->roleId) ? 1 : 0;
    // Also sent when the answer held no info, so listeners must accept null details, which come
    // with isFriend 0.
    DispatchModuleEvent(EventWordDetails, word_play_details, isFriend);
}

void Module_Chat::HideChatWindow() { DispatchModuleEvent(EventChatWindowHide); }

}  // namespace chat
