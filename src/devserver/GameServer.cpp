#include "devserver/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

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
    const auto n = static_cast<int32_t>(util::Utf16Length(name));
    if (n < GameServer::kMinNameLength || n > GameServer::kMaxNameLength) return false;
    for (unsigned char c : name)
        if (c < 0x21 || c == 0x7F) return false;
    return true;
}

void GameServer::Client::Send(const net::PacketObject& message) {
    if (fd < 0) return;
    auto packet = message.BuildPacket();
    packet->Flush();
    const auto bytes = packet->bytes();
    packet->Destroy();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            // Also a client that stopped reading: its send time-out ran out, and one thread serves every client.
            if (server) server->Note("an answer could not be sent; the connection is closed");
            Close();
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

void GameServer::Client::Close() {
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
}

GameServer::~GameServer() { Stop(); }

void GameServer::RegisterHandlers() {
    On<net::CsPing>([](Client& c, net::CsPing&) {
        auto r = Make<net::ScPing>();
        r->type = 0;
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
        c.role = m_store.RoleOf(*account);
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
            role.coin = 1000;
            role.diamond = 100;
            const auto result = m_store.CreateRole(role);
            r->result = result == DevStore::Result::Ok ? 0 : result == DevStore::Result::Exists ? 2 : 3;
            if (result == DevStore::Result::Ok) c.role = role;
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
#define ANSWERS(Feature) Register##Feature##Answers(*this);
#include "devserver/Answers.def"
#undef ANSWERS
}

bool GameServer::Start(int port) {
    net::PacketObject::CollectAllRegisteredPackets();
    RegisterHandlers();
    m_listen = net::Socket::ListenLoopback(port, m_port);
    if (m_listen < 0) return false;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void GameServer::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (auto& c : m_clients) c->Close();
    m_clients.clear();
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
}

GameServer::Client* GameServer::EnteredClient(uint64_t roleId) {
    for (auto& c : m_clients)
        if (c->fd >= 0 && c->entered && c->role && c->role->roleId == roleId) return c.get();
    return nullptr;
}

std::vector<GameServer::Client*> GameServer::EnteredClients() {
    std::vector<Client*> out;
    for (auto& c : m_clients)
        if (c->fd >= 0 && c->entered && c->role) out.push_back(c.get());
    return out;
}

void GameServer::Note(const std::string& line) {
    std::lock_guard lock(m_logMutex);
    // A flood of bad messages notes a line each: the oldest go, so the log cannot grow without bound.
    if (m_log.size() >= kMaxLogLines) m_log.erase(m_log.begin(), m_log.begin() + kMaxLogLines / 2);
    m_log.push_back(line);
}

std::vector<std::string> GameServer::log() const {
    std::lock_guard lock(m_logMutex);
    return m_log;
}

void GameServer::Run() {
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_listen, POLLIN, 0});
        for (auto& c : m_clients) fds.push_back({c->fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), m_onTick.empty() ? 50 : kTickMs) > 0) {
            if (fds[0].revents & POLLIN) Accept();
            for (std::size_t i = 1; i < fds.size() && i - 1 < m_clients.size(); ++i)
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Read(*m_clients[i - 1]);
        }
        for (auto& tick : m_onTick) tick();
        std::erase_if(m_clients, [](const auto& c) { return c->fd < 0; });
    }
}

void GameServer::Accept() {
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A client that never reads its answers must not hold up the one thread that serves them all.
    timeval sendTimeout{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    auto c = std::make_unique<Client>();
    c->fd = fd;
    c->server = this;
    m_clients.push_back(std::move(c));
    Note("connection accepted");
}

void GameServer::Read(Client& c) {
    const auto status = c.in.Read(c.fd, [&](uint16_t id, net::PacketObject* message) {
        if (!message) {
            Note("message " + std::to_string(id) + " could not be read; passed over");
            return true;
        }
        auto it = m_handlers.find(id);
        if (it != m_handlers.end()) it->second(c, *message);
        else Note("message " + std::to_string(id) + " has no answer here; passed over");
        return c.fd >= 0;
    });
    if (status == net::ServerFrames::Status::PeerClosed) {
        Note("connection of account " + std::to_string(c.account.value_or(0)) + " lost");
        c.Close();
    } else if (status == net::ServerFrames::Status::BadLength) {
        Note("a frame of length " + std::to_string(c.in.badLength()) + " closes the connection");
        c.Close();
    }
}

}  // namespace devserver
