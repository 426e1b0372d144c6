// The chat server of the development server. By default it rides on the game connection: entering announces the
// game server's own address, so the client's chat shares its game session. Served apart (`ServeChatApart`),
// entering announces the chat listener's port, and the client opens a chat connection of its own there.
//
// The world-session handshake is taken only from a connection that speaks for a role entered in the game: on the
// game connection, the role that entered on it; on a chat connection, a role whose game connection has entered
// and that has no other chat connection, which the chat connection then speaks for until either closes. A role id
// proves nothing by itself. Once accepted, the connection's world-room, union and private lines are relayed to
// the other accepted connections, each line stamped with the sender's name, gender, avatar, frame and class from
// the sender's session (whatever tag the sender wrote). Private lines are kept per role ("chat": the latest
// kKeptLines). A line to a role that is not online waits as a left line ("chat_left", the latest kLeftLines),
// handed over once after the role's next history, as the offline lines, and kept in its history from then on.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Records.h"
#include "util/Util.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kStateKey = "chat";
constexpr const char* kLeftKey = "chat_left";
constexpr std::size_t kKeptLines = 200;     // a role's private lines
constexpr std::size_t kLeftLines = 100;     // lines left for a role while it was offline
constexpr std::size_t kMaxLineUnits = 200;  // UTF-16 units of one line
constexpr std::size_t kRecentContacts = 10;
const std::vector<uint64_t> kRooms = {1, 2, 3};
// Handshake answers: 0 accepted, 1 try again (logged in on this game connection, not yet entered), 2 refused.
constexpr int8_t kAccepted = 0, kRetry = 1, kRefused = 2;

// A line a client may post: text (0) or an emoji name (1), of a bounded length, or a voice line (2), which
// carries no content.
bool ValidLine(Client& c, int8_t type, const std::string& content) {
    if (type < 0 || type > 2) {
        c.Refuse("chat line of type " + std::to_string(type));
        return false;
    }
    if (type == 2 ? !content.empty() : content.empty() || util::Utf16Length(content) > kMaxLineUnits) {
        c.Refuse("chat line of type " + std::to_string(type) + " and " + std::to_string(content.size()) + " bytes");
        return false;
    }
    return true;
}

class Chat {
public:
    explicit Chat(GameServer& server) : m_server(server) {}

    void Announce(Client& c) {
        auto info = Make<net::ScWorldServerInfo>();
        info->roleId = c.role->roleId;
        info->host = "127.0.0.1";
        const int apart = m_server.chatPort();
        info->port = static_cast<uint16_t>(apart ? apart : m_server.port());
        c.Send(*info);
    }

    // The chat served apart was dropped: the role's game connection is told where the chat is again.
    void AnnounceAgain(uint64_t roleId) {
        if (Client* game = m_server.EnteredClient(roleId)) Announce(*game);
    }

    void Handshake(Client& c, const net::CsWorldSession& m) {
        if (c.chatLink) return LinkHandshake(c, m);
        auto r = Make<net::ScWorldSession>();
        if (m_server.chatPort()) {
            c.Refuse("world session on the game connection; the chat is served on its own listener");
            r->code = kRefused;
        } else if (m.roleId == 0 || !c.role || c.role->roleId != m.roleId) {
            c.Refuse("world session for role " + std::to_string(m.roleId) + ", not the role of this connection");
            r->code = kRefused;
        } else if (!c.entered) {
            r->code = kRetry;
        } else {
            m_ready[c.number] = {c.role->roleId, kRooms.front()};
            r->code = kAccepted;
        }
        c.Send(*r);
    }

    // A chat connection speaks for the role it names only while that role's game connection is in the game, and
    // only one chat connection speaks for a role.
    void LinkHandshake(Client& c, const net::CsWorldSession& m) {
        auto r = Make<net::ScWorldSession>();
        r->code = kRefused;
        Client* game = m.roleId ? m_server.EnteredClient(m.roleId) : nullptr;
        if (c.entered) {
            if (c.role->roleId == m.roleId) r->code = kAccepted;
            else c.Refuse("world session for role " + std::to_string(m.roleId) + " on a chat connection of another");
        } else if (!game) {
            c.Refuse("world session for role " + std::to_string(m.roleId) + ", which no game connection entered");
        } else if (m_server.ChatClient(m.roleId) != game) {
            c.Refuse("world session for role " + std::to_string(m.roleId) + ", which has a chat connection already");
        } else {
            c.account = game->account;
            c.role = game->role;
            c.entered = true;
            m_ready[c.number] = {c.role->roleId, kRooms.front()};
            m_server.Note(c.Name() + " speaks for role " + std::to_string(c.role->roleId));
            r->code = kAccepted;
        }
        c.Send(*r);
    }

    // Chat connections whose role's game connection has gone are closed.
    void Tick() {
        for (Client* link : m_server.ChatLinks()) {
            if (m_server.EnteredClient(link->role->roleId)) continue;
            m_server.Note(link->Name() + ": role " + std::to_string(link->role->roleId) +
                          " left the game; the chat connection is closed");
            link->Close();
        }
    }

    // The accepted connection's place in the chat, or none (the request is then refused).
    struct Place {
        uint64_t roleId = 0;
        uint64_t room = 0;
    };
    Place* Ready(Client& c) {
        const auto it = m_ready.find(c.number);
        if (it == m_ready.end() || !c.entered || !c.role || it->second.roleId != c.role->roleId ||
            (c.chatLink && !m_server.EnteredClient(c.role->roleId))) {
            c.Refuse("chat request before the world session");
            return nullptr;
        }
        return &it->second;
    }

    void Rooms(Client& c) {
        if (!Ready(c)) return;
        auto r = Make<net::ScChatRooms>();
        r->rooms = kRooms;
        c.Send(*r);
    }

    void ChangeRoom(Client& c, const net::CsChatRoomChange& m) {
        Place* place = Ready(c);
        if (!place) return;
        auto r = Make<net::ScChatRoomChange>();
        r->roomId = m.roomId;
        r->result = std::find(kRooms.begin(), kRooms.end(), m.roomId) != kRooms.end() ? 0 : 1;
        if (r->result == 0) place->room = m.roomId;
        c.Send(*r);
    }

    void World(Client& c, const net::CsChatRoomMessage& m) {
        const Place* place = Ready(c);
        if (!place || !ValidLine(c, m.type, m.content)) return;
        auto line = Make<net::ScChatRoomMessage>();
        line->sendId = c.role->roleId;
        line->type = m.type;
        line->tag = Stamp(c);
        line->content = m.content;
        const uint64_t room = place->room;
        ForEachReady([&](Client& to, const Place& p) {
            if (&to != &c && p.room == room) to.Send(*line);
        });
    }

    void Union(Client& c, const net::CsChatGroup& m) {
        if (!Ready(c) || !ValidLine(c, m.type, m.content)) return;
        // The sender's own union as the union answers keep it; the group id the client names is not taken.
        const auto& unionOf = UnionOfRole();
        const uint64_t group = unionOf ? unionOf(m_server, c.role->roleId) : 0;
        if (group == 0) return c.Refuse("union line outside a union");
        auto line = Make<net::ScChatGroup>();
        line->sendId = c.role->roleId;
        line->type = m.type;
        line->tag = Stamp(c);
        line->content = m.content;
        ForEachReady([&](Client& to, const Place& p) {
            if (&to != &c && unionOf(m_server, p.roleId) == group) to.Send(*line);
        });
    }

    // The game's relay has passed the line on to a receiver online; here it is kept for both sides.
    void KeepPrivate(Client& c, const net::CsChatPrivate& m) {
        if (!c.entered || !c.role || m.tag == "2") return;  // team lines live with their room only
        if (m.recvId == c.role->roleId || !PlayerCard(m_server, m.recvId))
            return c.Refuse("private line to an unknown role");
        if (!ValidLine(c, m.type, m.content)) return;
        json line = {{"from", c.role->roleId},
                     {"to", m.recvId},
                     {"type", m.type},
                     {"tag", m.tag},
                     {"content", m.content},
                     {"time", std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count()}};
        line["leave"] = false;
        Keep(c.role->roleId, kStateKey, kKeptLines, line);
        if (m_server.EnteredClient(m.recvId)) return Keep(m.recvId, kStateKey, kKeptLines, line);
        line["leave"] = true;
        Keep(m.recvId, kLeftKey, kLeftLines, line);
    }

    // The role's kept lines; then the lines left for it while it was offline, once, which its history keeps from
    // then on. They come after the history, which the client rebuilds its private lines from.
    void History(Client& c) {
        if (!Ready(c)) return;
        const uint64_t role = c.role->roleId;
        auto r = Make<net::ScChatAllMessage>();
        json lines = Load(role, kStateKey);
        for (const auto& l : lines) {
            r->messages.push_back(Message(l));
            r->messages.back()->leave = false;  // read: a left line is handed over once, below
        }
        c.Send(*r);
        json left = Load(role, kLeftKey);
        if (left.empty()) return;
        auto leave = Make<net::ScChatLeaveMessage>();
        for (auto& l : left) {
            leave->messages.push_back(Message(l));
            leave->messages.back()->leave = true;
            l["leave"] = false;
            lines.push_back(l);
        }
        while (lines.size() > kKeptLines) lines.erase(lines.begin());
        Save(role, kStateKey, lines);
        Save(role, kLeftKey, json::array());
        c.Send(*leave);
    }

    // The latest parties of the role's private lines, most recent first.
    void Recent(Client& c) {
        if (!Ready(c)) return;
        const json lines = Load(c.role->roleId, kStateKey);
        auto r = Make<net::ScChatRecent>();
        std::set<uint64_t> seen;
        for (auto it = lines.rbegin(); it != lines.rend() && r->recentList.size() < kRecentContacts; ++it) {
            const uint64_t from = StoredNumber<uint64_t>(m_server, kStateKey, *it, "from", 0);
            const uint64_t to = StoredNumber<uint64_t>(m_server, kStateKey, *it, "to", 0);
            const uint64_t party = from == c.role->roleId ? to : from;
            if (party == 0 || !seen.insert(party).second) continue;
            if (auto card = PlayerCard(m_server, party)) r->recentList.push_back(card);
        }
        c.Send(*r);
    }

private:
    std::string Stamp(Client& c) const {
        return c.role->name + "/" + std::to_string(c.role->gender) + "//" +
               std::to_string(HeadFrame(m_server, c.role->roleId)) + "/" + std::to_string(c.role->proto);
    }

    // Every accepted connection still online (a chat connection while its role is in the game); the places of
    // connections gone are forgotten.
    void ForEachReady(const std::function<void(Client&, const Place&)>& visit) {
        std::set<uint64_t> live;
        std::vector<Client*> ready = m_server.EnteredClients();
        for (Client* link : m_server.ChatLinks())
            if (m_server.EnteredClient(link->role->roleId)) ready.push_back(link);
        for (Client* to : ready) {
            live.insert(to->number);
            const auto it = m_ready.find(to->number);
            if (it != m_ready.end() && it->second.roleId == to->role->roleId) visit(*to, it->second);
        }
        std::erase_if(m_ready, [&](const auto& e) { return !live.count(e.first); });
    }

    json Load(uint64_t roleId, const char* key) {
        json in = json::parse(m_server.store().LoadState(roleId, key).value_or("[]"), nullptr, false);
        if (in.is_discarded() || !in.is_array()) {
            m_server.Note(std::string("stored ") + key + " of role " + std::to_string(roleId) +
                          " does not read back; it starts afresh");
            return json::array();
        }
        json out = json::array();
        for (const auto& l : in)
            if (l.is_object()) out.push_back(l);
        return out;
    }
    void Save(uint64_t roleId, const char* key, const json& lines) {
        m_server.store().SaveState(roleId, key, lines.dump());
    }
    // Appends a line to one of the role's lists, the oldest dropped beyond `limit`.
    void Keep(uint64_t roleId, const char* key, std::size_t limit, const json& line) {
        json lines = Load(roleId, key);
        lines.push_back(line);
        while (lines.size() > limit) lines.erase(lines.begin());
        Save(roleId, key, lines);
    }

    std::shared_ptr<net::PMessage> Message(const json& l) const {
        auto m = Make<net::PMessage>();
        m->from = StoredNumber<uint64_t>(m_server, kStateKey, l, "from", 0);
        m->to = StoredNumber<uint64_t>(m_server, kStateKey, l, "to", 0);
        m->type = StoredNumber<int8_t>(m_server, kStateKey, l, "type", 0, 0, 2);
        m->time = StoredNumber<uint32_t>(m_server, kStateKey, l, "time", 0);
        const auto text = [&](const char* key) {
            const auto it = l.find(key);
            return it != l.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        m->tag = text("tag");
        m->content = text("content");
        const auto leave = l.find("leave");
        m->leave = leave != l.end() && leave->is_boolean() && leave->get<bool>();
        return m;
    }

    GameServer& m_server;
    std::map<uint64_t, Place> m_ready;  // by connection number
};

}  // namespace

std::function<uint64_t(GameServer&, uint64_t)>& UnionOfRole() {
    static std::function<uint64_t(GameServer&, uint64_t)> unionOf;
    return unionOf;
}

void RegisterChatAnswers(GameServer& server) {
    auto chat = std::make_shared<Chat>(server);
    server.OnEnter([chat](Client& c) { chat->Announce(c); });
    server.OnTick([chat] { chat->Tick(); });
    server.OnChatDropped([chat](uint64_t roleId) { chat->AnnounceAgain(roleId); });
    server.On<net::CsWorldSession>([chat](Client& c, net::CsWorldSession& m) { chat->Handshake(c, m); });
    server.On<net::CsChatRooms>([chat](Client& c, net::CsChatRooms&) { chat->Rooms(c); });
    server.On<net::CsChatRoomChange>([chat](Client& c, net::CsChatRoomChange& m) { chat->ChangeRoom(c, m); });
    server.On<net::CsChatRoomMessage>([chat](Client& c, net::CsChatRoomMessage& m) { chat->World(c, m); });
    server.On<net::CsChatGroup>([chat](Client& c, net::CsChatGroup& m) { chat->Union(c, m); });
    server.On<net::CsChatAllMessage>([chat](Client& c, net::CsChatAllMessage&) { chat->History(c); });
    server.On<net::CsChatRecent>([chat](Client& c, net::CsChatRecent&) { chat->Recent(c); });
    // The team answers relay private and team lines (their invitations ride on them); the chat keeps them.
    server.Also<net::CsChatPrivate>([chat](Client& c, net::CsChatPrivate& m) { chat->KeepPrivate(c, m); });
}

}  // namespace devserver
