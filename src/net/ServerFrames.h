#pragma once
// The receive side of one connection of the development servers (the game server, the room server): what the
// socket holds goes into a frame cutter, and every whole frame comes out as its message. A client's length field
// is at most 64 KiB (the flood limit, checked as soon as a frame's header is in, so a flood never grows the buffer);
// a frame shorter than its header or longer than that ends the read, as does the peer's close.
#include <cstdint>
#include <functional>

#include "net/FrameCutter.h"

namespace net {

class PacketObject;

class ServerFrames {
public:
    static constexpr uint32_t kFloodLimit = 65536;  // the longest length field (ID and payload) a client may send

    enum class Status {
        Open,        // every whole frame was handed on, or the handler stopped
        PeerClosed,  // the peer closed the connection or the socket failed
        BadLength,   // a length field under 2 or over the flood limit: `badLength()` gives it
    };

    // Receives once from `fd` and hands each whole frame to `handle` with its ID and message (null: it could not
    // be read); `handle` returns false to stop (it closed the connection).
    Status Read(int fd, const std::function<bool(uint16_t id, PacketObject* message)>& handle);

    uint32_t badLength() const { return m_badLength; }

private:
    FrameCutter m_cutter;
    uint32_t m_badLength = 0;
};

}  // namespace net
