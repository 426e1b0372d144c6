/*
 * Runs a background thread that reads a socket, cuts the byte stream into frames, decodes each
 * frame into a message and queues it until another thread collects the batch. Receive waits for
 * data and hands it to ProcessData, and a false result from either ends the thread. The queue and
 * its byte count are shared under m_guardWrite, the reused packet under m_guardPacket. Teardown
 * stops the thread first, then releases what it was using.
 */
#include "net/PacketReceiver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "net/NetLog.h"
#include "net/PacketRegistry.h"
#include "engine/time/BackgroundWork.h"

namespace net {

namespace {

// Gives "host:port" for IPv4 and "[host]:port" for IPv6, where brackets keep the port apart from
// the address's own colons, as in "[::1]:80". A null socket or a failed lookup gives "unknown
// peer".
std::string PeerOf(const Socket* socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (!socket || ::getpeername(socket->fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return "unknown peer";
    char host[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    return "unknown peer";
}

}  // namespace

// The peer's name is taken once here, because getpeername no longer works after the connection is
// gone and later log lines still need it.
PacketReceiver::PacketReceiver(std::shared_ptr<Socket> socket, Limits limits)
    : m_limits(limits), m_peer(PeerOf(socket.get())), m_socket(std::move(socket)), m_packet(Packet::Build(0, 100)) {
    // Both ends at -1 mean there is no wake pipe; Receive then polls with a timeout instead.
    if (::pipe2(m_wake, O_CLOEXEC) != 0) m_wake[0] = m_wake[1] = -1;
    // Started last, since the thread uses the wake descriptors at once.
    m_thread = std::thread(&PacketReceiver::StartReceive, this);
}

PacketReceiver::~PacketReceiver() { Destroy(); }

// Swapping keeps the lock short, whatever the batch size. The caller's old list becomes the new
// queue while the count restarts at zero, so batch must arrive empty for the count to be right.
void PacketReceiver::ReceivedPackets(MessageList& batch) {
    std::lock_guard lock(m_guardWrite);
    m_front.swap(batch);
    m_queuedBytes = 0;
}

void PacketReceiver::StartReceive() {
    while (m_socket && !m_stop.load(std::memory_order_acquire)) {
        // An exception leaving a thread function would terminate the process, so both handlers
        // close the socket and end the loop.
        try {
            if (!Receive()) break;
        } catch (const std::exception& e) {
            Close();
            LogException(e.what());
            break;
        } catch (...) {
            Close();
            LogException("Unknow Exception.");
            break;
        }
    }
    if (m_stop.load(std::memory_order_acquire)) LogInfo("PacketReceiver::StartReceive: Thread aborted!");
}

bool PacketReceiver::Receive() {
    if (m_stop.load(std::memory_order_acquire)) return false;
    auto room = m_cutter.PrepareReceive();
    m_bufferSize.store(m_cutter.capacity(), std::memory_order_relaxed);

    pollfd waits[2] = {{m_socket->fd(), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // With the pipe, the wait has no time limit, as Stop can interrupt it. Without it, the wait
    // ends every 100 ms so that the loop can check m_stop again.
    const int ready = ::poll(waits, m_wake[0] >= 0 ? 2 : 1, m_wake[0] >= 0 ? -1 : 100);
    if (ready < 0) {
        if (errno == EINTR) return true;
        // Saved before Close, which may overwrite errno.
        const int err = errno;
        Close();
        LogException(std::string("PacketReceiver::Receive: ") + std::strerror(err));
        return false;
    }
    if (m_stop.load(std::memory_order_acquire) || (waits[1].revents & POLLIN)) return false;
    if (ready == 0) return true;

    const ssize_t n = ::recv(m_socket->fd(), room.data(), room.size(), 0);
    if (n == 0) {  // the peer closed the connection
        Close();
        return false;
    }
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return true;
        const int err = errno;
        Close();
        LogException(std::string("PacketReceiver::Receive: ") + std::strerror(err));
        return false;
    }
    m_receivedBytes.fetch_add(n, std::memory_order_relaxed);
    m_cutter.Commit(static_cast<std::size_t>(n));
    return ProcessData();
}

bool PacketReceiver::ProcessData() {
    // One recv may bring several frames or only part of one, so this loops until the cutter needs
    // more bytes.
    while (m_cutter.available() >= static_cast<std::size_t>(Packet::headerSize) &&
           !m_stop.load(std::memory_order_acquire) && m_socket->connected()) {
        uint16_t id = 0;
        uint32_t length = 0;
        const auto result = m_cutter.Next(m_frame, id, length);
        if (result == FrameCutter::Result::NeedMore) return true;
        if (result == FrameCutter::Result::InvalidHeader) {
            LogException("PacketReceiver got invalid packet data header, header length is " + std::to_string(length) +
                         " but required " + std::to_string(Packet::headerSize));
            m_socket->Disconnect();
            return false;
        }
        std::shared_ptr<PacketObject> message;
        int64_t decoded = 0;
        bool overBudget = false;
        {
            std::lock_guard lock(m_guardPacket);
            // The id fills the low 16 bits and the length starts at bit 16: id 5 with length 3
            // gives 3 * 65536 + 5 = 196613. Widening before the shift keeps the length's upper
            // bits.
            m_packet->Set(static_cast<int64_t>(id) | static_cast<int64_t>(length) << 16, std::move(m_frame), true);
            m_packet->decodeBudget(m_limits.messageBytes);
            message = PacketObject::Create(*m_packet);
            decoded = m_packet->decodedBytes();
            overBudget = m_packet->overBudget();
            // The frame's storage comes back for the next one: a frame costs no allocation, unless it is large.
            m_frame = m_packet->TakeBytes();
            m_packet->Reset();
        }
        if (m_frame.capacity() > kKeptFrameBytes) m_frame = {};
        else m_frame.clear();
        if (overBudget) {
            LogError("PacketReceiver dropped message " + std::to_string(id) + " (" +
                     std::string(DefinedPacketName(id)) + ") from " + m_peer + ": its " + std::to_string(length) +
                     "-byte frame would decode to more than " + std::to_string(m_limits.messageBytes) + " bytes");
            // Only this message is lost; the connection stays open and the next frame is handled.
            continue;
        }
        if (!message) continue;
        bool full = false;
        {
            std::lock_guard lock(m_guardWrite);
            // The fixed overhead counts even for a message that decodes to nothing. If the queue
            // plus overhead is 900 and the limit 1000, 100 decoded bytes still fit and 101 do not.
            const int64_t queued = m_queuedBytes + decoded + kQueuedMessageOverhead;
            full = queued > m_limits.queuedBytes;
            if (!full) {
                // Moved only when it fits, so the refusal path below still owns the message and
                // can destroy it.
                m_front.push_back(std::move(message));
                m_queuedBytes = queued;
            }
        }
        if (!full) engine::AwaitedReply::Arrived();
        if (full) {
            message->Destroy();
            LogException("PacketReceiver closed the connection to " + m_peer +
                         ": its queued messages would hold more than " + std::to_string(m_limits.queuedBytes) +
                         " bytes");
            m_socket->Disconnect();
            return false;
        }
    }
    return m_socket->connected();
}

void PacketReceiver::Close() {
    if (m_socket) m_socket->Close();
}

void PacketReceiver::Stop() {
    // Only the first call does the work; a later one returns at once, without waiting for the
    // thread to finish.
    if (m_stop.exchange(true, std::memory_order_acq_rel)) return;
    if (m_wake[1] >= 0) {
        const uint8_t b = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &b, 1);
    }
    if (m_thread.joinable()) {
        // A thread cannot join itself, so a stop from the receive thread detaches instead.
        if (m_thread.get_id() == std::this_thread::get_id()) m_thread.detach();
        else m_thread.join();
    }
}

void PacketReceiver::Destroy() {
    if (m_destroyed.exchange(true, std::memory_order_acq_rel)) return;
    // Must precede the rest: joining ensures the thread no longer polls these descriptors or uses
    // the socket and cutter.
    Stop();
    for (int& fd : m_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    m_socket.reset();
    m_cutter.Reset();
    {
        std::lock_guard lock(m_guardPacket);
        if (m_packet) m_packet->Destroy();
        m_packet.reset();
    }
    // Emptied under the lock but destroyed after it, so no message's Destroy runs while
    // m_guardWrite is held.
    MessageList left;
    {
        std::lock_guard lock(m_guardWrite);
        left.swap(m_front);
    }
    for (auto& message : left)
        if (message) message->Destroy();
}

}  // namespace net
