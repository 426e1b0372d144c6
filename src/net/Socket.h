#pragma once
// A TCP stream socket shared by the session, its receive thread and its sender. The
// descriptor is released only when the last holder lets go, so a thread that still holds
// the socket never writes to a number the system has handed to someone else.
#include <netdb.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Hook.h"

namespace net {

enum class AddressFamily { IPv4, IPv6 };

class Socket {
public:
    // A TCP stream socket of the family with TCP_NODELAY on, or nothing when the system
    // refuses one.
    static std::shared_ptr<Socket> Create(AddressFamily family);
    // A listening TCP socket on 127.0.0.1 for the development servers, with the system's longest queue of pending
    // connections (many clients connect at once): `port` 0 takes an ephemeral one; `bound` gets the port; -1 when
    // the system refuses.
    static int ListenLoopback(int port, int& bound);
    // Wraps a connected descriptor (tests and servers).
    static std::shared_ptr<Socket> Adopt(int fd, AddressFamily family);

    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return m_fd; }
    AddressFamily family() const { return m_family; }
    bool connected() const { return m_connected.load(std::memory_order_acquire); }
    bool noDelay() const;

    // Blocking connect to a numeric address or host name; false with the error's text.
    // Returns early, unconnected, once `cancel` is set; the name lookup itself cannot be cut
    // short, so its caller does not wait for it.
    // The lookup is `Socket::lookup`'s provider, taken on the caller's thread; a connect thread is given one taken
    // on the thread that started it, since the main thread may rebind the hook meanwhile.
    using Resolver = std::function<int(const char* host, const char* service, const addrinfo* hints, addrinfo** found)>;
    bool Connect(const std::string& address, int port, const std::atomic<bool>& cancel, std::string& error) {
        return Connect(address, port, cancel, error, lookup.provider());
    }
    bool Connect(const std::string& address, int port, const std::atomic<bool>& cancel, std::string& error,
                 const Resolver& resolve);

    // The name lookup Connect uses: getaddrinfo unless a test stands in for a resolver that does
    // not answer; a result it gives is freed with freeaddrinfo.
    static core::Hook<int(const char* host, const char* service, const addrinfo* hints, addrinfo** found)> lookup;

    // Not connected any more (not for reuse): both directions shut down.
    void Disconnect();
    // Disconnect, and no further use of the descriptor by anyone.
    void Close();
    bool closed() const { return m_closed.load(std::memory_order_acquire); }

private:
    Socket(int fd, AddressFamily family) : m_fd(fd), m_family(family) {}

    const int m_fd;
    const AddressFamily m_family;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_closed{false};
};

}  // namespace net
