#pragma once
// The receive buffer of one connection and the cutting of whole frames out of its bytes.
// It starts at 2048 bytes, is compacted in place when full, and doubles only when one
// incomplete frame fills all of it. Only 24 bits of the length field count, so no frame is
// longer than 16,777,219 bytes and the buffer never grows past 32 MiB.
#include <cstdint>
#include <span>
#include <vector>

namespace net {

class FrameCutter {
public:
    static constexpr std::size_t kInitialSize = 2048;

    enum class Result {
        NeedMore,       // no whole frame yet
        Frame,          // `frame` holds one whole frame, header included
        InvalidHeader,  // the length field gives a frame under 6 bytes
    };

    explicit FrameCutter(std::size_t initialSize = kInitialSize) : m_buffer(initialSize) {}

    // The free room at the end of the buffer, after making room as described above.
    std::span<uint8_t> PrepareReceive();
    // `count` bytes were received into the room PrepareReceive gave.
    void Commit(std::size_t count) { m_wpos += count; }
    // Copies bytes in (PrepareReceive and Commit in a loop); for tests and the fuzzer.
    void Append(std::span<const uint8_t> bytes);

    // Cuts the next frame. `length` is the whole frame's size as the header gives it.
    Result Next(std::vector<uint8_t>& frame, uint16_t& id, uint32_t& length);

    std::size_t available() const { return m_wpos - m_rpos; }
    std::size_t capacity() const { return m_buffer.size(); }
    std::size_t readPos() const { return m_rpos; }
    void Reset();

private:
    std::vector<uint8_t> m_buffer;
    std::size_t m_rpos = 0;
    std::size_t m_wpos = 0;
};

}  // namespace net
