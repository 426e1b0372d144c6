#pragma once
// The send side of one connection. Frames go out whole and in the order of the Send calls,
// from whichever thread calls; a frame the socket cannot take at once waits in a queue that
// the next Send or Pump continues, so no caller waits for the network.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "net/Packet.h"
#include "net/Socket.h"

namespace net {

class PacketSender {
public:
    explicit PacketSender(std::shared_ptr<Socket> socket) : m_socket(std::move(socket)) {}
    ~PacketSender() { Destroy(); }
    PacketSender(const PacketSender&) = delete;
    PacketSender& operator=(const PacketSender&) = delete;

    // Takes the packet: frames it, starts sending it, and returns it to its pool once sent
    // (at once when it cannot be sent).
    void Send(std::shared_ptr<Packet> packet);
    // Continues the frames waiting for room in the socket.
    void Pump();
    // Forgets the socket; later sends and waiting frames are released unsent.
    void Destroy();

    bool destroyed() const { return m_destroyed.load(std::memory_order_acquire); }
    bool pendingDestroy() const { return false; }
    int64_t sendedBytes() const { return m_sendedBytes.load(std::memory_order_relaxed); }
    std::size_t queuedFrames() const;

private:
    struct Pending {
        std::shared_ptr<Packet> packet;
        std::size_t offset = 0;
    };
    void FlushLocked();
    void ReleaseLocked();

    std::atomic<int64_t> m_sendedBytes{0};
    std::atomic<bool> m_destroyed{false};
    mutable std::mutex m_mutex;
    std::shared_ptr<Socket> m_socket;
    std::deque<Pending> m_queue;
};

}  // namespace net
