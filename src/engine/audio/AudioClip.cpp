/*
 * Works out how long a RIFF/WAVE file plays by walking its chunk headers, without decoding any
 * sample.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

namespace engine {
namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWave(std::string name, std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    uint32_t byteRate = 0;
    bool haveData = false;
    uint64_t dataSize = 0;
    // Chunks: a four-letter id, a little-endian size, the body padded to an even length.
    for (size_t at = 12; at + 8 <= bytes.size() && !haveData;) {
        const uint8_t* chunk = bytes.data() + at;
        const uint64_t size = Le32(chunk + 4);
        const uint64_t left = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The byte rate lies in bytes 8 to 11 of the body, so the test on `left` keeps the
            // read inside the buffer.
            if (size < 16 || left < 16) return fail("format chunk too short");
            byteRate = Le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come first; this also keeps the division at the end from dividing by
            // zero.
            if (byteRate == 0) return fail("data before a format with a byte rate");
            haveData = true;
            dataSize = size < left ? size : left;  // a writer that never patched the size, or a cut file
        }
        // An odd body has one padding byte: size 5 moves on by 8 + 6. A size beyond the end is cut
        // to what is left, so `at` never passes the end.
        at += 8 + static_cast<size_t>(size < left ? size + (size & 1) : left);
    }
    if (!haveData) return fail(byteRate == 0 ? "no format chunk" : "no data chunk");
    // For example, 176400 data bytes at 88200 bytes per second give 2 seconds.
    return std::make_shared<AudioClip>(std::move(name), static_cast<float>(static_cast<double>(dataSize) / byteRate));
}

}  // namespace engine
