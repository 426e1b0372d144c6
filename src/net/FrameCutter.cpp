/*
 * Turns received bytes into whole frames: the caller fills the span from PrepareReceive, reports
 * the count with Commit, then calls Next until it stops returning Frame. Unread bytes lie between
 * m_rpos and m_wpos, and m_rpos <= m_wpos <= buffer size must hold.
 */
#include "net/FrameCutter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/ByteConverter.h"
#include "net/NetLog.h"
#include "net/Packet.h"

namespace net {

std::span<uint8_t> FrameCutter::PrepareReceive() {
    if (m_wpos == m_buffer.size()) {
        if (m_rpos > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_rpos, m_wpos - m_rpos);
            m_wpos -= m_rpos;
            m_rpos = 0;
        } else {
            m_buffer.resize(std::max<std::size_t>(m_buffer.size() * 2, kInitialSize));
            LogDetail("Buffer is full, increase to " + std::to_string(m_buffer.size()) + " ");
        }
    }
    // The span is good until the next PrepareReceive or Reset, either of which can move or
    // overwrite the bytes.
    return {m_buffer.data() + m_wpos, m_buffer.size() - m_wpos};
}

void FrameCutter::Append(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        auto room = PrepareReceive();
        const std::size_t n = std::min(room.size(), bytes.size());
        std::memcpy(room.data(), bytes.data(), n);
        Commit(n);
        bytes = bytes.subspan(n);
    }
}

FrameCutter::Result FrameCutter::Next(std::vector<uint8_t>& frame, uint16_t& id, uint32_t& length) {
    const std::size_t available = m_wpos - m_rpos;
    if (available < static_cast<std::size_t>(Packet::headerSize)) return Result::NeedMore;
    const uint8_t* at = m_buffer.data() + m_rpos;
    // The length field counts the ID and the payload; only its low 24 bits are read.
    length = (ByteConverter::Load<uint32_t>(at) & 0xFFFFFFu) + 4;
    // A length field of 1 gives 5, less than a header. m_rpos stays put, so calling Next again
    // gives the same result until Reset.
    if (length < static_cast<uint32_t>(Packet::headerSize)) return Result::InvalidHeader;
    if (available < length) return Result::NeedMore;
    id = ByteConverter::Load<uint16_t>(at + 4);
    frame.assign(at, at + length);
    m_rpos += length;
    return Result::Frame;
}

void FrameCutter::Reset() {
    m_buffer.assign(kInitialSize, 0);
    m_rpos = 0;
    m_wpos = 0;
}

}  // namespace net
