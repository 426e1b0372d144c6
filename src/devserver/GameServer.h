#pragma once
// The development game server: the game protocol on TCP on 127.0.0.1, stateful, backed by the DevStore. It logs
// a client in with the account platform's ticket, lists and creates its role (with the server's name checks),
// enters the game with the role's first data, and handles logout and a lost connection. One thread runs every
// connection; a message without a handler is noted and passed over.
//
// Each message is one request: its writes to the store are one transaction and its answers go out only when that
// commits. A request that throws or whose save fails is rolled back, its answers dropped and the connection closed
// (the client reconnects and reads the store as it was), with a line naming the connection. Every connection of an
// account shares one role state. Answers queue per connection and go out without blocking; a connection whose
// queue passes kMaxQueuedBytes, or that stays silent too long, is closed.
//
// The session's own answers (login, roles, entering, logout) are in GameServer.cpp. A feature answers in a file of
// its own, src/devserver/<Feature>Answers.cpp, with `void Register<Feature>Answers(GameServer&)` and one line in
// src/devserver/Answers.def:
//     server.On<net::CsSomething>([&server](Client& c, net::CsSomething& m) { auto r = Make<net::ScSomething>(); ...; c.Send(*r); });
// Its state per role goes to the store (`LoadState`/`SaveState`); what the client needs on entering the game is
// sent by an `OnEnter` sender.
//
// The chat may be served apart, on a listener of its own (`ServeChatApart`): a connection accepted there is a chat
// connection, which takes the pings and the world group's messages only and speaks for the role whose game
// connection its world-session handshake names (ChatAnswers.cpp binds it).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "devserver/DevStore.h"
#include "net/PacketObject.h"
#include "net/ServerFrames.h"

namespace net {
struct ScRoleInfo;
}

namespace devserver {

template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

class GameServer {
public:
    struct Client {
        uint64_t number = 0;  // the connection's number in the log
        int fd = -1;
        net::ServerFrames in;
        std::optional<uint32_t> account;  // logged in
        std::shared_ptr<Role> role;       // shared by every connection of the account
        bool entered = false;
        GameServer* server = nullptr;
        std::vector<uint8_t> out;      // answers not yet taken by the socket
        std::vector<uint8_t> pending;  // answers of the running request, out when it commits
        std::chrono::steady_clock::time_point heard;
        bool closing = false;   // closed by the running request: once its answers are out
        bool chatLink = false;  // accepted on the chat listener; entered once its handshake binds it to a role
        bool open() const { return fd >= 0 && !closing; }
        void Send(const net::PacketObject& message);
        void Close();
        // "connection N" ("chat connection N"; and the account once logged in), for log lines.
        std::string Name() const;
        // Notes a refused request naming the connection and what was wrong with it.
        void Refuse(const std::string& what);
        // Sends what the socket takes now; false when the connection failed.
        bool Flush();
    };
    using Handler = std::function<void(Client&, net::PacketObject&)>;

    explicit GameServer(DevStore& store) : m_store(store) {}
    ~GameServer();

    // Listens on 127.0.0.1 (0: an ephemeral port) and serves on a thread of its own.
    bool Start(int port = 0);
    void Stop();
    int port() const { return m_port; }
    // What the server did, one line each (no secrets).
    std::vector<std::string> log() const;

    template <class T>
    void On(std::function<void(Client&, T&)> handler) {
        m_handlers[T::kID] = [handler](Client& c, net::PacketObject& m) { handler(c, static_cast<T&>(m)); };
    }

    // Adds a handler that runs after the message's present one: for messages that two kinds of room share, each
    // passing over what is not its own room's.
    template <class T>
    void Also(std::function<void(Client&, T&)> handler) {
        auto before = m_handlers[T::kID];
        m_handlers[T::kID] = [before, handler](Client& c, net::PacketObject& m) {
            if (before) before(c, m);
            handler(c, static_cast<T&>(m));
        };
    }

    // Runs when the client enters the game, after its role record and before the entering answer, in the order
    // added.
    void OnEnter(std::function<void(Client&)> sender) { m_onEnter.push_back(std::move(sender)); }
    // Runs on the server's thread after every pass over the connections, at least every kTickMs: for answers that
    // keep time of their own (a live room's frame clock, the answers' timers).
    void OnTick(std::function<void()> ticker) { m_onTick.push_back(std::move(ticker)); }
    // Adds a feature's part of the role message that entering sends (the attributes), in the order added.
    void OnRoleInfo(std::function<void(Client&, net::ScRoleInfo&)> filler) {
        m_onRoleInfo.push_back(std::move(filler));
    }

    DevStore& store() { return m_store; }
    // The sample content (data/) whose config tables some answers follow; set before Start. Empty: none, and
    // those answers refuse what needs a table.
    void SetDataFolder(std::string folder) { m_data = std::move(folder); }
    const std::string& dataFolder() const { return m_data; }
    // Named settings of the answers (a labyrinth's time steps, ...): empty when not set. May be changed while the
    // server runs; an answer reads its setting when it needs it.
    void SetAnswerSetting(const std::string& name, std::string value) {
        std::lock_guard lock(m_settingsMutex);
        m_settings[name] = std::move(value);
    }
    std::string answerSetting(const std::string& name) const {
        std::lock_guard lock(m_settingsMutex);
        const auto it = m_settings.find(name);
        return it == m_settings.end() ? std::string() : it->second;
    }
    // Seconds a player waits alone for a team room before a stand-in partner joins it; 0: never, for clients that
    // must meet each other whatever their pace.
    void SetStandInAfter(int seconds) { m_standInAfter = seconds; }
    int standInAfter() const { return m_standInAfter; }
    // Serves the chat on a listener of its own on 127.0.0.1 (0: an ephemeral port), before or after Start;
    // false when it cannot listen. Without it the chat rides on the game connection.
    bool ServeChatApart(int port = 0);
    // The chat listener's port; 0 while the chat rides on the game connection.
    int chatPort() const { return m_chatPort; }
    // Closes every chat connection on the server's next pass; each role whose game connection stays is told
    // (`OnChatDropped`) so that it can be announced the chat again.
    void DropChatConnections() { m_dropChat = true; }
    void OnChatDropped(std::function<void(uint64_t roleId)> told) { m_onChatDropped.push_back(std::move(told)); }

    // The connected client that entered the game with this role; null when it is not online. For answers that
    // reach another player (an invitation); valid only inside a handler, on the server's thread. Game connections
    // only: a chat connection is never the entered client.
    Client* EnteredClient(uint64_t roleId);
    std::vector<Client*> EnteredClients();
    // The chat connections bound to a role, still open.
    std::vector<Client*> ChatLinks();
    // Where the role hears its chat: its bound chat connection, else its entered game connection; null offline.
    Client* ChatClient(uint64_t roleId);
    // Adds a line to the server's log.
    void Note(const std::string& line);
    // The log's lines from number `next` on (numbers count every line ever noted, so a reader keeps its place
    // while the oldest lines go); `next` becomes the number after the last.
    std::vector<std::string> LogFrom(std::size_t& next) const;
    // The answers' and the timers' clock; a test may stand in its own while the server runs. The clock is kept
    // shared: one read on the server's thread goes on with it while a test sets another.
    using ClockFunction = std::function<std::chrono::steady_clock::time_point()>;
    std::chrono::steady_clock::time_point Now() const {
        std::shared_ptr<const ClockFunction> clock;
        {
            std::lock_guard lock(m_clockMutex);
            clock = m_clock;
        }
        return clock ? (*clock)() : std::chrono::steady_clock::now();
    }
    void SetClock(ClockFunction clock) {
        auto shared = clock ? std::make_shared<const ClockFunction>(std::move(clock)) : nullptr;
        std::lock_guard lock(m_clockMutex);
        m_clock = std::move(shared);
    }
    // Seconds a connection may take to log in, and stay silent once logged in, before it is closed.
    void SetIdleLimits(int loginSeconds, int silentSeconds) {
        m_loginSeconds = loginSeconds;
        m_silentSeconds = silentSeconds;
    }

    // A name the server takes for a role: kMinNameLength to kMaxNameLength UTF-16 units, no control characters or
    // spaces.
    static bool ValidRoleName(const std::string& name);
    static constexpr int32_t kMinNameLength = 2;
    static constexpr int32_t kMaxNameLength = 11;
    static constexpr int kTickMs = 5;
    static constexpr std::size_t kMaxQueuedBytes = 4u << 20;  // then a client that does not read is dropped
    static constexpr std::size_t kMaxConnections = 512;       // a connection beyond them is closed with a line
    static constexpr std::size_t kMaxLogLines = 20000;        // the newest kept
    static constexpr int kAcceptsPerPass = 64;                // a flood of connects still lets the others be served
    static constexpr uint8_t kChatGroup = 13;                 // the world group: what a chat connection takes

private:
    void RegisterHandlers();
    void Run();
    // Takes one queued connection; false when none was waiting (or no descriptor was free).
    bool Accept(int listener, bool chatLink);
    void DropChatLinks();
    void Read(Client& c);
    // Runs one request (a message's handler, the timers' pass) as one transaction; false when it was rolled back.
    bool Guarded(Client* c, const std::string& what, const std::function<void()>& request);
    void DropIdle();

    DevStore& m_store;
    std::string m_data;
    int m_standInAfter = 3;
    mutable std::mutex m_settingsMutex;
    std::unordered_map<std::string, std::string> m_settings;
    int m_loginSeconds = 30, m_silentSeconds = 600;
    mutable std::mutex m_clockMutex;
    std::shared_ptr<const ClockFunction> m_clock;
    uint64_t m_connections = 0;
    bool m_inRequest = false;
    std::vector<Client*> m_touched;  // clients with answers of the running request
    std::chrono::steady_clock::time_point m_acceptPausedUntil;
    std::unordered_map<uint16_t, Handler> m_handlers;
    std::vector<std::function<void(Client&)>> m_onEnter;
    std::vector<std::function<void(Client&, net::ScRoleInfo&)>> m_onRoleInfo;
    std::vector<std::function<void()>> m_onTick;
    std::vector<std::function<void(uint64_t)>> m_onChatDropped;
    std::vector<std::unique_ptr<Client>> m_clients;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_chatListen{-1};
    std::atomic<int> m_chatPort{0};
    std::atomic<bool> m_dropChat{false};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::size_t m_logFirst = 0;  // the number of m_log's first line
};

}  // namespace devserver
