#pragma once
// The receive side of one connection: a thread of its own reads the socket, cuts frames,
// decodes each into a pooled message and queues it; the main thread takes the queue once a
// frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/FrameCutter.h"
#include "net/Packet.h"
#include "net/PacketObject.h"
#include "net/Socket.h"

namespace net {

using MessageList = std::vector<std::shared_ptr<PacketObject>>;

// What one connection may make the client hold. A message whose decoding would pass messageBytes is dropped; a
// queue that would pass queuedBytes (the main thread is not taking it fast enough) closes the connection. Each with
// an error line naming the peer and the figure.
struct ReceiveLimits {
    int64_t messageBytes = Packet::defaultDecodeBudget;
    int64_t queuedBytes = int64_t{256} << 20;
};

class PacketReceiver {
public:
    using Limits = ReceiveLimits;
    // What a queued message counts beyond what its decoding made (the object and its queue slot).
    static constexpr int64_t kQueuedMessageOverhead = 256;
    // The frame buffer's storage kept from one frame for the next, at most.
    static constexpr std::size_t kKeptFrameBytes = 64 * 1024;

    // Starts the receive thread on the connected socket.
    explicit PacketReceiver(std::shared_ptr<Socket> socket, Limits limits = {});
    ~PacketReceiver();
    PacketReceiver(const PacketReceiver&) = delete;
    PacketReceiver& operator=(const PacketReceiver&) = delete;

    // Hands over the messages decoded since the last call, in arrival order, by swapping
    // them into `batch` (which must be empty; its storage is reused). The caller owns them.
    void ReceivedPackets(MessageList& batch);

    // Stops and joins the thread; what it queued stays for ReceivedPackets.
    void Stop();
    // Stops and joins the thread and returns every message still queued to its pool. The
    // socket is left to its owner.
    void Destroy();

    bool destroyed() const { return m_destroyed.load(std::memory_order_acquire); }
    bool pendingDestroy() const { return false; }
    int64_t receivedBytes() const { return m_receivedBytes.load(std::memory_order_relaxed); }
    std::size_t queuedCount() const {
        std::lock_guard lock(m_guardWrite);
        return m_front.size();
    }
    int64_t queuedBytes() const {
        std::lock_guard lock(m_guardWrite);
        return m_queuedBytes;
    }
    // "address:port" of the other end, for log lines.
    const std::string& peer() const { return m_peer; }
    // The receive buffer's size (it grows only for a frame that does not fit).
    std::size_t bufferSize() const { return m_bufferSize.load(std::memory_order_relaxed); }

private:
    void StartReceive();
    // One receive and its frames; false when the connection has ended.
    bool Receive();
    // Cuts and decodes every whole frame; false when the stream is broken.
    bool ProcessData();
    void Close();

    const Limits m_limits;
    std::string m_peer;
    std::atomic<int64_t> m_receivedBytes{0};
    std::atomic<bool> m_destroyed{false};
    std::atomic<bool> m_stop{false};  // the receive thread ends
    std::atomic<std::size_t> m_bufferSize{FrameCutter::kInitialSize};
    std::shared_ptr<Socket> m_socket;
    FrameCutter m_cutter;
    std::vector<uint8_t> m_frame;
    MessageList m_front;
    int64_t m_queuedBytes = 0;  // of m_front, under m_guardWrite
    mutable std::mutex m_guardWrite;
    std::shared_ptr<Packet> m_packet;
    std::mutex m_guardPacket;
    int m_wake[2] = {-1, -1};  // written by Destroy to end a blocking wait
    std::thread m_thread;
};

}  // namespace net
