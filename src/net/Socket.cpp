/*
 * Wraps POSIX TCP descriptors for connecting and shutting down. A socket from Create starts
 * unconnected and goes through Connect, which resolves the address and then waits for the
 * handshake while watching the caller's cancel flag; one from Adopt skips that step. Disconnect
 * and Close only set atomic flags and shut the stream down, leaving the release of the descriptor
 * to the destructor.
 */
#include "net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace net {

core::Hook<int(const char* host, const char* service, const addrinfo* hints, addrinfo** found)> Socket::lookup{
    "Socket::lookup", [](const char* host, const char* service, const addrinfo* hints, addrinfo** found) {
        return ::getaddrinfo(host, service, hints, found);
    }};

std::shared_ptr<Socket> Socket::Create(AddressFamily family) {
    const int fd =
        ::socket(family == AddressFamily::IPv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return nullptr;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<Socket>(new Socket(fd, family));
}

std::shared_ptr<Socket> Socket::Adopt(int fd, AddressFamily family) {
    auto socket = std::shared_ptr<Socket>(new Socket(fd, family));
    // A negative descriptor still yields an object, but one that reports itself unconnected.
    socket->m_connected.store(fd >= 0, std::memory_order_release);
    return socket;
}

Socket::~Socket() {
    if (m_fd >= 0) ::close(m_fd);
}

bool Socket::noDelay() const {
    int on = 0;
    socklen_t len = sizeof(on);
    return ::getsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, &len) == 0 && on != 0;
}

bool Socket::Connect(const std::string& address, int port, const std::atomic<bool>& cancel, std::string& error,
                     const Resolver& resolve) {
    // Nothing clears m_closed, so a socket once closed can't connect again.
    if (closed()) {
        error = "socket closed";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = m_family == AddressFamily::IPv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (!resolve) {
        error = "no name lookup";
        return false;
    }
    const int looked = resolve(address.c_str(), service.c_str(), &hints, &found);
    // Lookup codes are not errno values, hence gai_strerror; success with an empty list also
    // counts as failure.
    if (looked != 0 || !found) {
        error = looked != 0 ? ::gai_strerror(looked) : "no address";
        return false;
    }
    if (cancel.load(std::memory_order_acquire)) {  // given up while the lookup ran
        ::freeaddrinfo(found);
        error = "cancelled";
        return false;
    }
    // Non-blocking mode makes connect return at once with EINPROGRESS, so the loop below can watch
    // `cancel`. The saved flags are put back on each way out.
    const int flags = ::fcntl(m_fd, F_GETFL, 0);
    ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(m_fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    int err = rc == 0 ? 0 : errno;
    if (err == EINPROGRESS) {
        // Wait in short slices so that a cancelled attempt ends soon; the time-out is the
        // socket layer's own.
        for (;;) {
            if (cancel.load(std::memory_order_acquire)) {
                ::fcntl(m_fd, F_SETFL, flags);
                error = "cancelled";
                return false;
            }
            pollfd p{m_fd, POLLOUT, 0};
            // Wakes at least every 50 ms to look at `cancel` again; a signal (EINTR) just starts
            // another slice.
            int ready = ::poll(&p, 1, 50);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) {
                err = errno;
                break;
            }
            if (ready == 0) continue;
            // A refused handshake ends the poll too, so SO_ERROR decides: 0 means connected, while
            // ECONNREFUSED, say, lands in `err` and becomes the error text.
            socklen_t len = sizeof(err);
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            break;
        }
    }
    ::fcntl(m_fd, F_SETFL, flags);
    if (err != 0) {
        error = std::strerror(err);
        return false;
    }
    m_connected.store(true, std::memory_order_release);
    return true;
}

void Socket::Disconnect() {
    m_connected.store(false, std::memory_order_release);
    // Shutdown wakes a thread blocked reading this socket, yet keeps the descriptor number
    // reserved.
    if (!closed()) ::shutdown(m_fd, SHUT_RDWR);
}

void Socket::Close() {
    // Must come before m_closed is set, since Disconnect skips the shutdown on a closed socket.
    Disconnect();
    m_closed.store(true, std::memory_order_release);
}

int Socket::ListenLoopback(int port, int& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // getsockname overwrites `a` with the real address, so a requested port 0 comes back as the
    // chosen one. On failure `bound` stays untouched; on success the caller owns the descriptor.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    bound = ntohs(a.sin_port);
    return fd;
}

}  // namespace net
