/*
 * Plays the server end of a TCP connection over loopback, using blocking sockets on the caller's
 * thread. The constructor listens on a port the kernel picks, and a client has to be accepted
 * before bytes can be sent or read. Messages are encoded into whole frames and written raw, which
 * lets a test also send broken or partial ones. Reads poll against a deadline, so a silent client
 * ends in false rather than a hang.
 */
#include "net/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

namespace nettest {

// The predicate runs on the caller's thread, at least once even with a zero time-out, and once
// more after the last sleep.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Bytes Frame(uint16_t id, const Bytes& payload) {
    // The length counts the ID but not its own 4 bytes: a 3-byte payload gives 5 in a frame of 9
    // bytes.
    const uint32_t length = static_cast<uint32_t>(payload.size() + 2);
    Bytes out;
    out.reserve(6 + payload.size());
    for (uint8_t b :
         {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
          static_cast<uint8_t>(length), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)})
        out.push_back(b);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes FrameOf(const net::PacketObject& message) {
    auto packet = message.BuildPacket();
    packet->Flush();
    // The bytes are copied out before Destroy gives the packet up.
    Bytes out = packet->bytes();
    packet->Destroy();
    return out;
}

ScriptedServer::ScriptedServer(bool ipv6) : m_ipv6(ipv6) {
    m_listen = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) throw std::runtime_error("socket");
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (ipv6) {
        // The port stays 0 in the zeroed address, so the kernel picks a free one, which
        // getsockname then reads back.
        sockaddr_in6 addr{};
        addr.sin6_family = AF_INET6;
        addr.sin6_addr = in6addr_loopback;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) throw std::runtime_error("bind");
        socklen_t len = sizeof(addr);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin6_port);
    } else {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) throw std::runtime_error("bind");
        socklen_t len = sizeof(addr);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ::listen(m_listen, 4);
}

ScriptedServer::~ScriptedServer() {
    CloseClient();
    if (m_listen >= 0) ::close(m_listen);
}

bool ScriptedServer::Accept(std::chrono::milliseconds timeout) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    // The previous client is closed only once a new one is waiting, so a time-out leaves the
    // current connection alone.
    CloseClient();
    m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
}

std::shared_ptr<net::Socket> ScriptedServer::ConnectClient() {
    auto socket = net::Socket::Create(m_ipv6 ? net::AddressFamily::IPv6 : net::AddressFamily::IPv4);
    std::atomic<bool> cancel{false};
    std::string error;
    // Connecting before accepting works on one thread because the kernel completes the handshake
    // in the listen queue.
    if (!socket || !socket->Connect(host(), m_port, cancel, error)) throw std::runtime_error("connect: " + error);
    if (!Accept()) throw std::runtime_error("accept");
    return socket;
}

void ScriptedServer::SendRaw(const Bytes& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

bool ScriptedServer::ReadExactly(uint8_t* out, std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t got = 0;
    while (got < count) {
        // The time left is worked out anew for each part, so slow pieces share one deadline. A
        // count of 0 succeeds at once, as an empty payload needs.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{m_client, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t n = ::recv(m_client, out + got, count - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool ScriptedServer::ReadFrame(uint16_t& id, Bytes& payload, std::chrono::milliseconds timeout) {
    uint8_t header[6];
    if (!ReadExactly(header, 6, timeout)) return false;
    const uint32_t length =
        (uint32_t{header[0]} << 24 | uint32_t{header[1]} << 16 | uint32_t{header[2]} << 8 | header[3]) & 0xFFFFFFu;
    id = static_cast<uint16_t>(header[4] << 8 | header[5]);
    // A length under 2 cannot hold the ID, and the subtraction below would wrap round.
    if (length < 2) return false;
    payload.resize(length - 2);
    return ReadExactly(payload.data(), payload.size(), timeout);
}

bool ScriptedServer::WaitPeerClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint8_t scratch[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{m_client, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t n = ::recv(m_client, scratch, sizeof(scratch), 0);
        if (n < 0 && errno == EINTR) continue;
        // Pending data is read and thrown away first, because the end of the stream shows only
        // behind it. An error such as a reset counts as closed too.
        if (n <= 0) return true;
    }
}

void ScriptedServer::CloseClient() {
    if (m_client >= 0) ::close(m_client);
    // The reset to -1 lets Accept and the destructor call this again without closing a descriptor
    // number that may be in use elsewhere by then.
    m_client = -1;
}

}  // namespace nettest
