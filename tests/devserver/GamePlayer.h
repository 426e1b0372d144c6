#pragma once
// A player's game connection to the development server for the server's own tests and benchmarks: raw protocol
// messages out, the server's answers in, as a client would see them.
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "net/FrameCutter.h"
#include "net/Packet.h"
#include "net/PacketObject.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace devservertest {

using namespace std::chrono_literals;

// A player's game connection: it sends messages and takes the server's, one kind at a time.
class Player {
public:
    explicit Player(int port) {
        net::PacketObject::CollectAllRegisteredPackets();  // the answers' kinds, also without a server in process
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) m_fd = -1;
    }
    ~Player() {
        if (m_fd >= 0) ::close(m_fd);
    }
    template <class M, class Fill>
    void Send(Fill&& fill) {
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        auto packet = m->BuildPacket();
        packet->Flush();
        const auto bytes = packet->bytes();
        packet->Destroy();
        m->Destroy();
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
    // The next message of that kind (those of other kinds before it are passed over); null when none comes.
    template <class M>
    std::shared_ptr<M> Next(std::chrono::milliseconds within = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            while (!m_in.empty()) {
                auto m = m_in.front();
                m_in.pop_front();
                if (m && m->packetID() == M::kID) return std::static_pointer_cast<M>(m);
            }
            if (std::chrono::steady_clock::now() >= deadline) return nullptr;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const auto room = m_cutter.PrepareReceive();
            const ssize_t n = ::recv(m_fd, room.data(), room.size(), 0);
            if (n <= 0) return nullptr;
            m_cutter.Commit(static_cast<std::size_t>(n));
            std::vector<uint8_t> frame;
            uint16_t id = 0;
            uint32_t length = 0;
            while (m_cutter.Next(frame, id, length) == net::FrameCutter::Result::Frame) {
                auto packet = net::Packet::Build(static_cast<int64_t>(length) << 16 | id, std::move(frame), true);
                frame = {};
                m_in.push_back(net::PacketObject::Create(*packet));
                packet->Destroy();
            }
        }
    }
    // Logs a new guest in, makes its role and enters the game; its role id.
    uint64_t Enter(devserver::DevStore& store, const std::string& name) {
        const auto account = store.Guest(name);
        if (!account) return 0;
        accountId = account->id;
        const std::string ticket = store.IssueTicket(account->id);
        Send<net::CsLogin>([&](net::CsLogin& m) {
            m.accId = account->id;
            m.tick = ticket;
        });
        if (!Next<net::ScLogin>()) return 0;
        Send<net::CsCreateRole>([&](net::CsCreateRole& m) {
            m.roleName = name;
            m.roleProto = 1;
        });
        if (!Next<net::ScCreateRole>()) return 0;
        Send<net::CsEnterGame>([](net::CsEnterGame&) {});
        const auto info = Next<net::ScRoleInfo>();
        if (!info || !info->role || !Next<net::ScEnterGame>()) return 0;
        return info->role->roleId;
    }

    // Logs the guest of a role made before in again and enters the game; the role message entering sends, or null.
    std::shared_ptr<net::ScRoleInfo> EnterAgain(devserver::DevStore& store, const std::string& name) {
        const auto account = store.Guest(name);
        if (!account) return nullptr;
        const std::string ticket = store.IssueTicket(account->id);
        Send<net::CsLogin>([&](net::CsLogin& m) {
            m.accId = account->id;
            m.tick = ticket;
        });
        const auto login = Next<net::ScLogin>();
        if (!login || login->result != 0) return nullptr;
        Send<net::CsEnterGame>([](net::CsEnterGame&) {});
        auto info = Next<net::ScRoleInfo>();
        return info && info->role && Next<net::ScEnterGame>() ? info : nullptr;
    }
    // Logs the account in again on this connection (its role made already) and enters the game; the role.
    std::shared_ptr<net::PRoleInfo> Rejoin(devserver::DevStore& store, uint32_t account) {
        accountId = account;
        const std::string ticket = store.IssueTicket(account);
        Send<net::CsLogin>([&](net::CsLogin& m) {
            m.accId = account;
            m.tick = ticket;
        });
        const auto login = Next<net::ScLogin>();
        if (!login || login->result != 0) return nullptr;
        Send<net::CsEnterGame>([](net::CsEnterGame&) {});
        const auto info = Next<net::ScRoleInfo>();
        return info && Next<net::ScEnterGame>() ? info->role : nullptr;
    }
    // Whether the server closed the connection within the time (what came before is passed over).
    bool ClosedWithin(std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            uint8_t buffer[4096];
            if (::recv(m_fd, buffer, sizeof buffer, 0) <= 0) return true;
        }
        return false;
    }
    int fd() const { return m_fd; }
    uint32_t accountId = 0;

private:
    int m_fd = -1;
    net::FrameCutter m_cutter;
    std::deque<std::shared_ptr<net::PacketObject>> m_in;
};

// The server's clock, moved on by the test alone: a fight lasts as long as the test says, whatever the machine.
class TestClock {
public:
    explicit TestClock(devserver::GameServer& server) {
        server.SetClock([at = m_at, base = std::chrono::steady_clock::now()] {
            return base + std::chrono::milliseconds(at->load());
        });
    }
    void Pass(std::chrono::milliseconds d) { *m_at += d.count(); }
    void Pass(float seconds) { Pass(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0f))); }

private:
    // Shared with the server, which may read it until it stops.
    std::shared_ptr<std::atomic<int64_t>> m_at = std::make_shared<std::atomic<int64_t>>(0);
};

// The statistics of a win of the sample campaign stage as a role fights it: the gate's four guards, the hall's
// guard and its warden killed, with the damage their health takes, in `seconds` of fight.
inline std::shared_ptr<net::PPveOverData> SampleStageWin(float seconds = 30) {
    auto d = net::PacketObject::Create<net::PPveOverData>();
    d->health = 80;
    d->anger = 50;
    d->gameTime = seconds;
    d->attack = 5400;
    for (const auto& [monster, num] : {std::pair<uint32_t, uint16_t>{111, 5}, {112, 1}}) {
        auto k = net::PacketObject::Create<net::PMonsterData>();
        k->monsterId = monster;
        k->num = num;
        d->killMonsters.push_back(k);
    }
    return d;
}

}  // namespace devservertest
