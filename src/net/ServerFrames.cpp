/*
 * Does one recv per Read, then cuts, decodes and hands on frames until the cutter needs more
 * bytes, the handler stops or a length is bad. An incomplete frame stays in the cutter for the
 * next call.
 */
#include "net/ServerFrames.h"

#include <sys/socket.h>

#include <cerrno>

#include <vector>

#include "net/Packet.h"
#include "net/PacketObject.h"

namespace net {

ServerFrames::Status ServerFrames::Read(int fd, const std::function<bool(uint16_t, PacketObject*)>& handle) {
    const auto room = m_cutter.PrepareReceive();
    const ssize_t n = ::recv(fd, room.data(), room.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Status::Open;  // nothing yet
    if (n <= 0) return Status::PeerClosed;
    m_cutter.Commit(static_cast<std::size_t>(n));
    std::vector<uint8_t> frame;
    for (;;) {
        uint16_t id = 0;
        uint32_t length = 0;  // the whole frame, header included; 0 while its header is not in
        const auto result = m_cutter.Next(frame, id, length);
        // length includes 4 header bytes that the limit leaves out: 70004 gives 70000, which is
        // over 65536.
        if (result == FrameCutter::Result::InvalidHeader || (length > 0 && length - 4 > kFloodLimit)) {
            m_badLength = length - 4;
            return Status::BadLength;
        }
        if (result == FrameCutter::Result::NeedMore) return Status::Open;
        // Widened before the shift, since 65540 << 16 does not fit in 32 bits.
        auto packet = Packet::Build(static_cast<int64_t>(length) << 16 | id, std::move(frame), true);
        frame = {};
        auto message = PacketObject::Create(*packet);
        packet->Destroy();
        const bool more = handle(id, message.get());
        // Released as soon as handle returns, so the handler must not keep the pointer.
        if (message) message->Destroy();
        if (!more) return Status::Open;
    }
}

}  // namespace net
