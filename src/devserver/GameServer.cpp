/*
 * Serves all connections from one poll loop: Run accepts sockets, Read looks up a handler by
 * message id, and Guarded runs that handler inside a store transaction. While m_inRequest is set,
 * Client::Send and Client::Close merely record their effect and list the client in m_touched;
 * Guarded applies or discards it once the outcome is known. The client list, the handlers and the
 * shared roles have no lock, so handlers are registered before the thread starts and Stop joins it
 * before touching the clients. The log has a mutex, and the stop flag and chat listener are
 * atomics, because other threads may use them.
 */
#include "devserver/GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>

#include "core/text/Utf16.h"
#include "devserver/Answers.h"
#include "net/Socket.h"
#include "net/Packet.h"
#include "net/PacketObject.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The role's first data as the client's role record carries it.
std::shared_ptr<net::PRoleInfo> RoleRecord(const Role& r) {
    auto p = Make<net::PRoleInfo>();
    p->roleName = r.name;
    p->roleId = r.roleId;
    // The casts keep the low eight bits, so a level of 255 arrives intact and 256 would arrive as
    // 0.
    p->roleProto = static_cast<uint8_t>(r.proto);
    p->gender = static_cast<uint8_t>(r.gender);
    p->level = static_cast<uint8_t>(r.level);
    p->expr = r.exp;
    p->coin = r.coin;
    p->diamond = r.diamond;
    p->fatigue = 100;
    p->createAt = static_cast<uint32_t>(r.createdAt);
    return p;
}

}  // namespace

bool GameServer::ValidRoleName(const std::string& name) {
    // Counts UTF-16 units, not bytes: a Chinese character of three UTF-8 bytes counts as one, and
    // an emoji outside the basic plane as two, so five such emoji fit in 11 units and six do not.
    const auto n = static_cast<int32_t>(util::Utf16Length(name));
    if (n < GameServer::kMinNameLength || n > GameServer::kMaxNameLength) return false;
    // The bytes are read as unsigned char so that those of multi-byte characters, 0x80 and up,
    // pass. As signed values they would be negative and fail the test against 0x21.
    for (unsigned char c : name)
        if (c < 0x21 || c == 0x7F) return false;
    return true;
}

void GameServer::Client::Send(const net::PacketObject& message) {
    // A client closed earlier in the same request is no longer open, so later answers to it are
    // dropped; a handler must send before it closes.
    if (!open()) return;
    auto packet = message.BuildPacket();
    packet->Flush();
    const auto bytes = packet->bytes();
    packet->Destroy();
    // An empty pending and an unset closing flag mean the client is not listed yet, so the first
    // answer lists it and later ones just extend pending.
    if (server && server->m_inRequest) {
        // Held until the request's writes are in the store.
        if (pending.empty() && !closing) server->m_touched.push_back(this);
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        return;
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    Flush();
}

bool GameServer::Client::Flush() {
    if (fd < 0) return false;
    std::size_t sent = 0;
    while (sent < out.size()) {
        // MSG_NOSIGNAL turns a write to a vanished peer into an error; without it SIGPIPE could
        // end the process. MSG_DONTWAIT keeps one full socket from stalling the single server
        // thread.
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // What the socket did not take stays in out, and Run then polls this connection for
        // POLLOUT to continue.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            if (server) server->Note(Name() + ": an answer could not be sent; the connection is closed");
            // Close empties out, so the return must come before the erase below, which counts on
            // the bytes still being there.
            Close();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sent));
    // Checked after sending, so the limit applies to the backlog alone: a large answer the socket
    // takes at once does not count, and a backlog of exactly 4194304 bytes still passes.
    if (out.size() > kMaxQueuedBytes) {
        // A client that does not read its answers: its queue is bounded, and the other clients are not held up.
        if (server) server->Note(Name() + " does not read its answers; the connection is closed");
        Close();
        return false;
    }
    return true;
}

void GameServer::Client::Close() {
    if (fd < 0) return;
    // Inside a request the descriptor stays open so that answers sent before the close can still
    // go out on commit. open() is already false from here on.
    if (server && server->m_inRequest) {
        if (!closing && pending.empty()) server->m_touched.push_back(this);
        closing = true;
        return;
    }
    ::close(fd);
    // A descriptor of -1 marks the client for removal at the end of Run's pass; the object itself
    // lives on until then, so callers may still hold a reference to it.
    fd = -1;
    closing = false;
    out.clear();
    pending.clear();
}

std::string GameServer::Client::Name() const {
    return (chatLink ? "chat connection " : "connection ") + std::to_string(number) +
           (account ? " (account " + std::to_string(*account) + ")" : "");
}

// Only writes the log line: the connection stays open, and any answer to the client is the
// handler's own task.
void GameServer::Client::Refuse(const std::string& what) {
    if (server) server->Note(Name() + ": request refused: " + what);
}

// Destroying a std::thread that is still joinable terminates the process, so the thread is joined
// first.
GameServer::~GameServer() { Stop(); }

void GameServer::RegisterHandlers() {
    On<net::CsPing>([](Client& c, net::CsPing&) {
        auto r = Make<net::ScPing>();
        // The game's answer carries the server's time, which the client's sale windows and card days read; the
        // chat server's is type 3.
        r->type = c.chatLink ? 3 : 1;
        r->timestamp = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        c.Send(*r);
    });
    On<net::CsLogin>([this](Client& c, net::CsLogin& m) {
        auto r = Make<net::ScLogin>();
        const auto account = m_store.RedeemTicket(m.tick, m.accId);
        if (!account) {
            Note("login of account " + std::to_string(m.accId) + " refused: unknown or used ticket");
            r->result = 2;
            c.Send(*r);
            return;
        }
        c.account = *account;
        // A second login on the same connection must not keep the role of the account before it.
        c.role = nullptr;
        // Another connection of the account holds the role already: this one shares its state.
        for (auto& other : m_clients)
            if (other.get() != &c && other->open() && other->account == account && other->role) c.role = other->role;
        // The store is read only when no open connection holds the role. Two separate copies would
        // drift apart, as a change made through one connection would not show in the other.
        if (!c.role)
            if (auto stored = m_store.RoleOf(*account)) c.role = std::make_shared<Role>(*stored);
        r->result = c.role ? 0 : 1;
        Note("account " + std::to_string(*account) +
             (c.role ? " logged in with role " + c.role->name : " logged in without a role"));
        c.Send(*r);
    });
    On<net::CsCreateRole>([this](Client& c, net::CsCreateRole& m) {
        auto r = Make<net::ScCreateRole>();
        if (!c.account || c.role) {
            r->result = 3;
        } else if (!ValidRoleName(m.roleName)) {
            r->result = 1;
        } else {
            Role role;
            role.accountId = *c.account;
            role.name = m.roleName;
            role.gender = m.gender;
            role.proto = m.roleProto;
            role.coin = 5000;  // enough for every play file's purchases on one role, one after another
            role.diamond = 100;
            const auto result = m_store.CreateRole(role);
            // Results: 0 created, 1 name not valid, 2 the store reports Exists, 3 no login, a role
            // already present or another store failure.
            r->result = result == DevStore::Result::Ok ? 0 : result == DevStore::Result::Exists ? 2 : 3;
            if (result == DevStore::Result::Ok) c.role = std::make_shared<Role>(role);
        }
        Note("role creation for account " + std::to_string(c.account.value_or(0)) + ": " + std::to_string(r->result));
        c.Send(*r);
    });
    On<net::CsEnterGame>([this](Client& c, net::CsEnterGame&) {
        if (!c.account || !c.role) {
            Note("entering refused: no role");
            return;
        }
        auto info = Make<net::ScRoleInfo>();
        info->role = RoleRecord(*c.role);
        for (auto& fill : m_onRoleInfo) fill(c, *info);
        c.Send(*info);
        for (auto& send : m_onEnter) send(c);
        c.Send(*Make<net::ScEnterGame>());
        // Set last, so on a first entry EnteredClient does not find this client while the senders
        // above are still running.
        c.entered = true;
        Note("role " + c.role->name + " entered the game");
    });
    On<net::CsLogout>([this](Client& c, net::CsLogout&) {
        auto r = Make<net::ScLogout>();
        r->result = 0;
        c.Send(*r);
        Note("account " + std::to_string(c.account.value_or(0)) + " logged out");
        c.Close();
    });
// Each ANSWERS line becomes a call: ANSWERS(Chat) would give RegisterChatAnswers(*this). These run
// after the handlers above, so a feature that calls On for the same message replaces the handler
// here, while Also chains to it.
#define ANSWERS(Feature) Register##Feature##Answers(*this);
#include "devserver/Answers.def"
#undef ANSWERS
}

bool GameServer::Start(int port) {
    net::PacketObject::CollectAllRegisteredPackets();
    RegisterHandlers();
    m_listen = net::Socket::ListenLoopback(port, m_port);
    if (m_listen < 0) return false;
    // Non-blocking, so that a pass takes every queued connection: a connect over the listener's queue waits a
    // second to be tried again.
    ::fcntl(m_listen, F_SETFL, ::fcntl(m_listen, F_GETFL) | O_NONBLOCK);
    // Cleared before the thread starts; a flag left from an earlier Stop would make Run return at
    // once.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void GameServer::Stop() {
    m_stop = true;
    // Waits for the running pass to end, after which nothing else uses the clients. Must be called
    // from another thread, since a thread cannot join itself. A repeated call finds nothing to
    // join.
    if (m_thread.joinable()) m_thread.join();
    for (auto& c : m_clients) c->Close();
    m_clients.clear();
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
    if (const int chat = m_chatListen.exchange(-1); chat >= 0) ::close(chat);
    m_chatPort = 0;
}

bool GameServer::ServeChatApart(int port) {
    if (m_chatListen >= 0) return true;
    int bound = 0;
    const int fd = net::Socket::ListenLoopback(port, bound);
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // The port is stored before the listener, so whoever sees the listener also sees its port. Run
    // loads the listener on each pass, which lets a running server pick it up.
    m_chatPort = bound;
    m_chatListen = fd;
    Note("the chat is served apart on port " + std::to_string(bound));
    return true;
}

// With several entered connections for one role, the earliest accepted wins. The pointer must not
// be kept past the pass, because Run then removes closed clients.
GameServer::Client* GameServer::EnteredClient(uint64_t roleId) {
    for (auto& c : m_clients)
        if (c->open() && c->entered && !c->chatLink && c->role && c->role->roleId == roleId) return c.get();
    return nullptr;
}

std::vector<GameServer::Client*> GameServer::EnteredClients() {
    std::vector<Client*> out;
    for (auto& c : m_clients)
        if (c->open() && c->entered && !c->chatLink && c->role) out.push_back(c.get());
    return out;
}

std::vector<GameServer::Client*> GameServer::ChatLinks() {
    std::vector<Client*> out;
    for (auto& c : m_clients)
        if (c->open() && c->entered && c->chatLink && c->role) out.push_back(c.get());
    return out;
}

GameServer::Client* GameServer::ChatClient(uint64_t roleId) {
    for (Client* link : ChatLinks())
        if (link->role->roleId == roleId) return link;
    return EnteredClient(roleId);
}

void GameServer::DropChatLinks() {
    Guarded(nullptr, "dropping the chat connections", [this] {
        std::vector<uint64_t> dropped;
        for (auto& c : m_clients) {
            if (!c->chatLink || !c->open()) continue;
            Note(c->Name() + ": the chat connection is dropped by the server");
            if (c->entered && c->role) dropped.push_back(c->role->roleId);
            c->Close();
        }
        // Told after all links are marked closing, so ChatClient called from here already falls
        // back to the role's game connection.
        for (const uint64_t role : dropped)
            for (auto& told : m_onChatDropped) told(role);
    });
}

void GameServer::Note(const std::string& line) {
    std::lock_guard lock(m_logMutex);
    // A flood of bad messages notes a line each: the oldest go, so the log cannot grow without bound.
    if (m_log.size() >= kMaxLogLines) {
        // Dropping half at a time makes the costly shift rare: at 20000 lines the oldest 10000 go
        // and m_logFirst rises by 10000, so line numbers stay valid.
        m_log.erase(m_log.begin(), m_log.begin() + kMaxLogLines / 2);
        m_logFirst += kMaxLogLines / 2;
    }
    m_log.push_back(line);
}

std::vector<std::string> GameServer::log() const {
    std::lock_guard lock(m_logMutex);
    return m_log;
}

std::vector<std::string> GameServer::LogFrom(std::size_t& next) const {
    std::lock_guard lock(m_logMutex);
    // With m_logFirst at 10000 and 10001 lines held, a reader at 9990 resumes at 10000 and leaves
    // with 20001. The number passed in must be 0 or one returned earlier; one beyond the log's end
    // would start past the vector.
    next = std::max(next, m_logFirst);  // lines gone before they were read are passed over
    std::vector<std::string> lines(m_log.begin() + static_cast<std::ptrdiff_t>(next - m_logFirst), m_log.end());
    next = m_logFirst + m_log.size();
    return lines;
}

// Must not be nested: an inner call would clear m_touched and end m_inRequest for the outer one.
bool GameServer::Guarded(Client* c, const std::string& what, const std::function<void()>& request) {
    m_store.Begin();
    m_inRequest = true;
    m_touched.clear();
    std::string failure;
    try {
        request();
    } catch (const std::exception& e) {
        failure = std::string("it could not be handled (") + e.what() + ")";
    } catch (...) {
        failure = "it could not be handled";
    }
    // Cleared before the answers are handed over, so that Flush and Close below act on the sockets
    // at once instead of being deferred again.
    m_inRequest = false;
    if (failure.empty()) {
        if (m_store.Commit()) {
            for (Client* t : m_touched) {
                t->out.insert(t->out.end(), t->pending.begin(), t->pending.end());
                t->pending.clear();
                // A false Flush means the client has already been closed, so the deferred close is
                // needed only after a true one.
                if (t->Flush() && t->closing) {
                    t->closing = false;
                    t->Close();
                }
            }
            m_touched.clear();
            return true;
        }
        failure = "its changes could not be saved; the store keeps what it held";
    } else {
        m_store.Rollback();
    }
    // Nothing of the request stands: its answers go unsent, the roles read back from the store, and the client
    // learns of the failure by its connection's end.
    for (Client* t : m_touched) {
        t->pending.clear();
        if (t->closing) t->closing = false, t->Close();
    }
    m_touched.clear();
    for (auto& other : m_clients) {
        if (!other->role) continue;
        // Assigns into the existing object rather than replacing the pointer, so all connections
        // sharing the role see the restored values.
        if (auto stored = m_store.RoleOf(other->role->accountId)) *other->role = *stored;
    }
    Note((c ? c->Name() : std::string("the server")) + ": " + what + " failed: " + failure);
    if (c) c->Close();
    return false;
}

void GameServer::DropIdle() {
    const auto now = std::chrono::steady_clock::now();
    for (auto& c : m_clients) {
        if (c->fd < 0) continue;
        const int limit = c->account ? m_silentSeconds : m_loginSeconds;
        // The limit itself already counts as too long: with the default 30 seconds, a connection
        // without a login is closed at exactly 30. The steady clock is used directly, so a clock
        // set by SetClock has no effect here.
        if (now - c->heard < std::chrono::seconds(limit)) continue;
        Note(c->Name() + (c->account ? " was silent too long" : " did not log in in time") +
             "; the connection is closed");
        c->Close();
    }
}

void GameServer::Run() {
    while (!m_stop) {
        std::vector<pollfd> fds;
        // At the cap the listener is still taken: a connection over it is closed at once, not left waiting.
        const bool accepting = std::chrono::steady_clock::now() >= m_acceptPausedUntil;
        const int chatListen = m_chatListen;
        // poll ignores a negative descriptor, so a resting or absent listener keeps its slot and
        // client i stays at index i + 2.
        fds.push_back({accepting ? m_listen : -1, POLLIN, 0});
        fds.push_back({accepting ? chatListen : -1, POLLIN, 0});
        constexpr std::size_t kListeners = 2;
        // POLLOUT is asked for only with bytes queued; an idle socket is nearly always writable
        // and would make poll return at once, spinning the loop.
        for (auto& c : m_clients)
            fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
        if (::poll(fds.data(), fds.size(), m_onTick.empty() ? 50 : kTickMs) > 0) {
            for (std::size_t l = 0; l < kListeners; ++l)
                if (fds[l].revents & POLLIN)
                    for (int n = 0; n < kAcceptsPerPass; ++n)
                        if (!Accept(fds[l].fd, l == 1)) break;
            // Clients accepted just above have no entry in fds and wait for the next pass. None
            // are removed during the loop, so the indexes still match.
            for (std::size_t i = kListeners; i < fds.size() && i - kListeners < m_clients.size(); ++i) {
                Client& c = *m_clients[i - kListeners];
                if (fds[i].revents & POLLOUT) c.Flush();
                if (c.fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) Read(c);
            }
        }
        if (!m_onTick.empty())
            Guarded(nullptr, "a timer pass", [this] {
                for (auto& tick : m_onTick) tick();
            });
        if (m_dropChat.exchange(false)) DropChatLinks();
        DropIdle();
        // Removal waits until the loops and requests are done, since they hold indexes, references
        // and pointers to clients.
        std::erase_if(m_clients, [](const auto& c) { return c->fd < 0; });
    }
}

bool GameServer::Accept(int listener, bool chatLink) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        // Out of descriptors: the listener stays readable, so it rests instead of spinning.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            m_acceptPausedUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            Note("no descriptor for a new connection; accepting rests a moment");
        }
        return false;
    }
    if (m_clients.size() >= kMaxConnections) {
        ::close(fd);
        Note("a new connection is refused: " + std::to_string(kMaxConnections) + " connections are served already");
        // True although nothing was added, so the caller goes on emptying the listener's queue.
        return true;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Client>();
    c->number = ++m_connections;
    c->fd = fd;
    c->server = this;
    c->chatLink = chatLink;
    // Without this the idle check would measure from the clock's epoch and could close the
    // connection on its first pass.
    c->heard = std::chrono::steady_clock::now();
    Note(c->Name() + (chatLink ? " accepted on the chat listener" : " accepted"));
    // The vector owns pointers, so a Client keeps its address when the vector grows and those held
    // elsewhere stay valid.
    m_clients.push_back(std::move(c));
    return true;
}

void GameServer::Read(Client& c) {
    const auto status = c.in.Read(c.fd, [&](uint16_t id, net::PacketObject* message) {
        if (!message) {
            Note(c.Name() + ": message " + std::to_string(id) + " could not be read; passed over");
            return true;
        }
        // Set after the check for unreadable messages, so these do not keep a silent connection
        // alive, while a readable message without a handler does.
        c.heard = std::chrono::steady_clock::now();
        // A chat connection speaks the chat only: nothing of the game (a login, a purchase) is taken on it.
        if (c.chatLink && id != net::CsPing::kID && message->packetGroup() != kChatGroup) {
            Note(c.Name() + ": message " + std::to_string(id) + " is not served on a chat connection; passed over");
            return true;
        }
        auto it = m_handlers.find(id);
        if (it != m_handlers.end()) Guarded(&c, "message " + std::to_string(id), [&] { it->second(c, *message); });
        else Note("message " + std::to_string(id) + " has no answer here; passed over");
        return c.open();
    });
    if (status == net::ServerFrames::Status::PeerClosed) {
        Note(c.Name() + " lost");
        c.Close();
    } else if (status == net::ServerFrames::Status::BadLength) {
        Note(c.Name() + ": a frame of length " + std::to_string(c.in.badLength()) + " closes the connection");
        c.Close();
    }
}

}  // namespace devserver
