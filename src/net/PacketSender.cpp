/*
 * Frames packets, queues them and writes the queue to the socket without blocking, from the front.
 * Send, Pump and Destroy take the mutex before calling the Locked helpers, which rely on it being
 * held. A packet taken by Send ends in Destroy, whether it was sent, refused or dropped with the
 * connection.
 */
#include "net/PacketSender.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "net/NetLog.h"

namespace net {

void PacketSender::Send(std::shared_ptr<Packet> packet) {
    if (!packet) return;
    std::lock_guard lock(m_mutex);
    if (destroyed() || !m_socket || !m_socket->connected()) {
        packet->Destroy();
        return;
    }
    packet->Flush();
    const std::size_t size = packet->data().size();
    if (size > static_cast<std::size_t>(Packet::maxSize)) {
        LogException("PacketSender::Send: Toooooooooo large packet size, discard!! Packet: [ID: " +
                     std::to_string(packet->ID()) + ", curSize: " + std::to_string(size) + "]");
        packet->Destroy();
        return;
    }
    // Joins the back even when the socket has room, so it cannot cut into a frame that is half
    // sent.
    m_queue.push_back({std::move(packet), 0});
    FlushLocked();
}

void PacketSender::Pump() {
    std::lock_guard lock(m_mutex);
    if (!destroyed()) FlushLocked();
}

void PacketSender::FlushLocked() {
    while (!m_queue.empty() && m_socket) {
        Pending& front = m_queue.front();
        const auto bytes = front.packet->data();
        // MSG_NOSIGNAL makes a closed peer an error return here instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(m_socket->fd(), bytes.data() + front.offset, bytes.size() - front.offset,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // the rest goes at the next Send or Pump
            // The connection is gone; the session sees it through the socket's state.
            LogException(std::string("PacketSender::Send: ") + std::strerror(errno));
            m_socket->Disconnect();
            ReleaseLocked();
            return;
        }
        // send may take part of a frame: if 600 of 1000 bytes go, offset becomes 600 and the next
        // pass sends the remaining 400.
        front.offset += static_cast<std::size_t>(n);
        if (front.offset == bytes.size()) {
            m_sendedBytes.fetch_add(static_cast<int64_t>(bytes.size()), std::memory_order_relaxed);
            front.packet->Destroy();
            m_queue.pop_front();
        }
    }
}

void PacketSender::ReleaseLocked() {
    for (auto& pending : m_queue) pending.packet->Destroy();
    m_queue.clear();
}

void PacketSender::Destroy() {
    std::lock_guard lock(m_mutex);
    // A repeated call, such as the destructor's after an explicit Destroy, ends here.
    if (m_destroyed.exchange(true, std::memory_order_acq_rel)) return;
    ReleaseLocked();
    m_socket.reset();
}

std::size_t PacketSender::queuedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

}  // namespace net
