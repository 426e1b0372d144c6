// Feeds arbitrary byte streams to the frame cutter and every cut frame to message creation,
// then checks that a decoded message encodes and decodes back to the same values (the same encoding).
//
// Input: byte 0 picks the mode. Even: the rest is a received byte stream, handed to the
// cutter in chunks whose sizes come from byte 1. Odd: bytes 1-2 are a message ID and the
// rest is that message's payload, decoded directly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/FrameCutter.h"
#include "net/NetLog.h"
#include "net/PacketObject.h"
#include "net/TestMessages.h"
#include "net/messages/Catalogue.h"

namespace {

std::vector<uint8_t> Encode(const net::PacketObject& message) {
    auto out = message.BuildPacket();
    out->Flush();
    std::vector<uint8_t> frame = out->bytes();
    out->Destroy();
    return frame;
}

// The encoding of the decoded message decodes to a message with the same encoding: the bytes stand for the
// values, and comparing them costs far less than comparing log texts of long arrays.
void CheckRoundTrip(const std::shared_ptr<net::PacketObject>& message) {
    std::vector<uint8_t> frame = Encode(*message);
    const int64_t header = message->packetID() | static_cast<int64_t>(frame.size() - 4) << 16;
    auto in = net::Packet::Build(header, frame, true);
    auto again = net::PacketObject::Create(*in);
    if (!again || in->readPos() != in->size() || Encode(*again) != frame) __builtin_trap();
    in->Destroy();
    again->Destroy();
}

void Decode(net::Packet& packet) {
    auto message = net::PacketObject::Create(packet);
    if (!message) return;
    CheckRoundTrip(message);
    message->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    net::SetLogSink([](net::LogLevel, std::string_view) {});  // the short-read lines are expected
    net::PacketObject::CollectAllRegisteredPackets();
    nettest::RegisterTestMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    if (mode & 1) {
        const uint16_t id = static_cast<uint16_t>(data[1] << 8 | (size > 2 ? data[2] : 0));
        std::vector<uint8_t> payload(data + std::min<size_t>(size, 3), data + size);
        auto packet = net::Packet::Build(id, std::move(payload), false);
        Decode(*packet);
        packet->Destroy();
        return 0;
    }
    const size_t chunk = 1 + data[1] % 64;
    std::span<const uint8_t> stream(data + 2, size - 2);
    net::FrameCutter cutter(mode & 2 ? 16 : net::FrameCutter::kInitialSize);
    auto packet = net::Packet::Build(0, 100);
    std::vector<uint8_t> frame;
    while (!stream.empty()) {
        const size_t n = std::min(chunk, stream.size());
        cutter.Append(stream.first(n));
        stream = stream.subspan(n);
        for (;;) {
            uint16_t id = 0;
            uint32_t length = 0;
            const auto result = cutter.Next(frame, id, length);
            if (result == net::FrameCutter::Result::NeedMore) break;
            if (result != net::FrameCutter::Result::Frame) return 0;  // the connection would close here
            if (frame.size() != length) __builtin_trap();
            packet->Set(static_cast<int64_t>(id) | static_cast<int64_t>(length) << 16, std::move(frame), true);
            Decode(*packet);
            packet->Reset();
            frame.clear();
        }
    }
    packet->Destroy();
    return 0;
}
