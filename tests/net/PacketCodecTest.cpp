// The wire format: byte vectors of the frame and of each field type, and the reader's
// behaviour on frames that end early.
#include <gtest/gtest.h>

#include <limits>

#include "net/LogCapture.h"
#include "net/Packet.h"
#include "net/PacketObject.h"

namespace {

using net::Packet;
using Bytes = std::vector<uint8_t>;

// A packet reading `payload` as the body of a frame of message 7.
std::shared_ptr<Packet> Reading(const Bytes& payload) {
    // The length field counts the two ID bytes and the payload, not itself: a 3-byte payload gives
    // 5. Just its lowest byte is filled in, so the payload may be at most 253 bytes.
    Bytes frame = {0, 0, 0, static_cast<uint8_t>(payload.size() + 2), 0, 7};
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The header argument holds the length above bit 16 and the ID below it, here (5 << 16) | 7
    // for 3 bytes. `true` says that the bytes begin with the six frame bytes, so reading starts
    // after them.
    return Packet::Build(7 | (static_cast<int64_t>(payload.size() + 2) << 16), frame, true);
}

// Gives the bare field bytes: without Flush no frame header is put in front. The bytes are copied
// out before Destroy, which empties the packet.
Bytes Written(const std::function<void(Packet&)>& write) {
    auto p = Packet::Build(1, 100);
    write(*p);
    Bytes out = p->bytes();
    p->Destroy();
    return out;
}

TEST(PacketCodec, EmptyMessageIsSixByteFrameAndFlushIsOnce) {
    auto p = Packet::Build(0x1234, 100);
    p->Flush();
    // A second header in front of the first would make the frame unreadable, so a repeated Flush
    // must change nothing.
    p->Flush();
    EXPECT_EQ(p->bytes(), (Bytes{0, 0, 0, 2, 0x12, 0x34}));
    EXPECT_EQ(p->dataSize(), 0);
    p->Destroy();

    p = Packet::Build(10009, 100);
    p->Write(int32_t{-2});
    p->Flush();
    // Length 6 is the ID's 2 bytes plus the integer's 4; 10009 is 0x2719, and -2 in two's
    // complement is FF FF FF FE.
    EXPECT_EQ(p->bytes(), (Bytes{0, 0, 0, 6, 0x27, 0x19, 0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(p->dataSize(), 4);
    EXPECT_EQ(p->header(), (int64_t{6} << 16) | 10009);
    p->Destroy();
}

TEST(PacketCodec, ScalarsAreBigEndian) {
    EXPECT_EQ(Written([](Packet& p) {
                  p.Write(true);
                  p.Write(false);
              }),
              (Bytes{1, 0}));
    EXPECT_EQ(Written([](Packet& p) {
                  p.Write(int8_t{-1});
                  p.Write(uint8_t{0x80});
              }),
              (Bytes{0xFF, 0x80}));
    EXPECT_EQ(Written([](Packet& p) {
                  p.Write(int16_t{-2});
                  p.Write(uint16_t{0x0102});
              }),
              (Bytes{0xFF, 0xFE, 0x01, 0x02}));
    EXPECT_EQ(Written([](Packet& p) { p.Write(uint32_t{0x01020304}); }), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Written([](Packet& p) { p.Write(int64_t{0x0102030405060708}); }), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // Floating-point values travel as their IEEE 754 bit patterns, high byte first: 1.0f is
    // 0x3F800000.
    EXPECT_EQ(Written([](Packet& p) { p.Write(1.0f); }), (Bytes{0x3F, 0x80, 0, 0}));
    EXPECT_EQ(Written([](Packet& p) { p.Write(-2.0); }), (Bytes{0xC0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PacketCodec, TextsAreZeroTerminated) {
    EXPECT_EQ(Written([](Packet& p) { p.Write("abc"); }), (Bytes{0x61, 0x62, 0x63, 0}));
    EXPECT_EQ(Written([](Packet& p) { p.Write(std::string()); }), (Bytes{0}));
    EXPECT_EQ(Written([](Packet& p) { p.Write(std::optional<std::string>()); }), (Bytes{0}));
    // The text ends at its own zero byte. Writing that byte and a terminator as well would make
    // the reader see an extra empty text and shift every later field.
    EXPECT_EQ(Written([](Packet& p) { p.Write(std::string("ab\0", 3)); }), (Bytes{0x61, 0x62, 0}));

    // Holds three texts: "a", then a valid two-byte character followed by a stray 0xFF, then "z"
    // cut off before its terminator.
    auto r = Reading({0x61, 0, 0xC3, 0xA9, 0xFF, 0, 0x7A});
    EXPECT_EQ(r->ReadString(), "a");
    EXPECT_EQ(r->ReadString(), "\xC3\xA9\xEF\xBF\xBD");  // invalid byte becomes U+FFFD
    EXPECT_EQ(r->ReadString(), "z");                     // no terminator: the rest of the frame
    EXPECT_EQ(r->ReadString(), "");
    EXPECT_EQ(r->readPos(), r->size());
}

TEST(PacketCodec, ArraysAreCountedAndCutAt65535) {
    // The count on the wire has 16 bits, so 70000 elements can't be stated; the first 65535 are
    // kept and count and contents still agree.
    std::vector<int32_t> big(70000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<int32_t>(i);
    Bytes bytes = Written([&](Packet& p) { p.Write(big); });
    ASSERT_EQ(bytes.size(), 2u + 65535u * 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    // The last kept element has index 65534 and starts at 2 + 65534 * 4 = 262138, just before the
    // end.
    EXPECT_EQ(net::ByteConverter::ToInt32(bytes, 2 + 65534 * 4), 65534);

    EXPECT_EQ(Written([](Packet& p) { p.Write(std::vector<std::string>{"a", ""}); }), (Bytes{0, 2, 0x61, 0, 0}));
    // Each bool takes a whole byte, although std::vector<bool> packs them in memory.
    EXPECT_EQ(Written([](Packet& p) { p.Write(std::vector<bool>{true, false}); }), (Bytes{0, 2, 1, 0}));
    EXPECT_EQ(Written([](Packet& p) { p.Write(std::vector<uint16_t>{}); }), (Bytes{0, 0}));
}

TEST(PacketCodec, LengthKeepsLow24BitsInReceivedHeader) {
    // Only the receiver applies the 24-bit rule; the packet takes its ID from the header.
    auto r = Packet::Build((int64_t{0x01000005} << 16) | 42, Bytes{1, 0, 0, 5, 0, 42, 9, 9, 9}, true);
    EXPECT_EQ(r->ID(), 42);
    EXPECT_EQ(r->readPos(), 6);
    // Nine bytes less the six of the frame leave 3, whatever the length field says.
    EXPECT_EQ(r->dataSize(), 3);
}

TEST(PacketCodec, ShortReadGivesZeroOneLogLineAndEndPosition) {
    nettest::LogCapture log;
    auto r = Reading({0x12, 0x34});
    // Four bytes are needed and two are left. The value is zero, not 0x1234 or 0x12340000, and the
    // leftover bytes are skipped, so later fields can't be read from the middle of this one.
    EXPECT_EQ(r->ReadInt32(), 0);
    // Counted before the reads below, so the number covers just this one short read.
    EXPECT_EQ(log.Count(net::LogLevel::Exception, "Packet length too short"), 1);
    EXPECT_EQ(r->readPos(), r->size());
    EXPECT_EQ(r->ReadByte(), 0);
    EXPECT_EQ(r->ReadString(), "");
    EXPECT_EQ(r->ReadDouble(), 0.0);
    EXPECT_TRUE(r->ReadInt16Array().empty());
}

TEST(PacketCodec, BoolAndPresenceBytes) {
    // A bool is true for the byte 1 alone; 2 reads as false. A presence byte differs, as any
    // nonzero value there means present.
    auto r = Reading({2, 1, 0});
    EXPECT_FALSE(r->ReadBoolean());
    EXPECT_TRUE(r->ReadBoolean());
    EXPECT_FALSE(r->ReadBoolean());
    EXPECT_FALSE(r->ReadBoolean());  // past the end
}

TEST(PacketCodec, ShortArrayKeepsCountWithZerosBeyondTheFrame) {
    nettest::LogCapture log;
    // Seven bytes hold three whole values and a spare 0xAB. The spare byte is not made into a
    // fourth value, and the position still goes to the end.
    auto r = Reading({0, 10, 0, 1, 0, 2, 0, 3, 0xAB});  // count 10, 7 bytes left
    auto values = r->ReadInt16Array();
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 3);
    for (size_t i = 3; i < 10; ++i) EXPECT_EQ(values[i], 0);
    EXPECT_EQ(r->readPos(), r->size());

    auto b = Reading({0, 3, 1})->ReadBooleanArray();
    EXPECT_EQ(b, (std::vector<bool>{true, false, false}));
}

TEST(PacketCodec, DecodingStopsAtItsBudget) {
    nettest::LogCapture log;
    // Within the budget a short array keeps its count with zeros.
    auto r = Reading({0, 100, 0, 1, 0, 2});
    // The charge follows the count named, not the bytes carried: 100 values of 2 bytes need
    // exactly 200, though the frame holds only two of them.
    r->decodeBudget(200);
    EXPECT_EQ(r->ReadInt16Array().size(), 100u);
    EXPECT_EQ(r->decodedBytes(), 200);
    EXPECT_FALSE(r->overBudget());
    // Past it nothing is made, and the rest of the frame reads as nothing without a line per value.
    r = Reading({0, 100, 0, 1, 0, 2, 0, 1, 'a', 0});
    // One byte less than the array needs. The charge is refused whole, so decodedBytes stays 0 and
    // no shortened array comes back.
    r->decodeBudget(199);
    EXPECT_TRUE(r->ReadInt16Array().empty());
    EXPECT_TRUE(r->overBudget());
    EXPECT_EQ(r->readPos(), r->size());
    EXPECT_EQ(r->ReadString(), "");
    EXPECT_EQ(r->ReadInt32(), 0);
    EXPECT_TRUE(r->ReadStringArray().empty());
    EXPECT_EQ(r->decodedBytes(), 0);
    EXPECT_EQ(log.Count(net::LogLevel::Exception, "Packet length too short"), 1) << "the first frame's short array";

    // `false` marks bytes without a frame header, so reading starts at the first one.
    r->Set(int64_t{1}, Bytes{0, 1}, false);
    EXPECT_FALSE(r->overBudget()) << "a new frame starts a new budget";
    EXPECT_EQ(r->ReadUInt16(), 1);
}

TEST(PacketCodec, ModesAreChecked) {
    nettest::LogCapture log;
    auto r = Reading({1, 2});
    r->Write(int32_t{5});
    EXPECT_EQ(log.Count(net::LogLevel::Exception, "Packet not writable"), 1);
    // Six frame bytes and two of payload: the refused write has added nothing.
    EXPECT_EQ(r->size(), 8);

    auto w = Packet::Build(3, 10);
    w->Write(uint16_t{1});
    // A packet built for writing refuses reads with a zero value, even though it holds two bytes
    // that would fit.
    EXPECT_EQ(w->ReadUInt16(), 0);
    EXPECT_EQ(log.Count(net::LogLevel::Exception,
                        "Packet not readable!! Packet: [ID: 3, name: Undefined], state: normal"),
              1);
    EXPECT_EQ(w->ReadByte(), 0);
    EXPECT_EQ(w->ReadString(), "");
    w->Destroy();
}

TEST(PacketCodec, SetWithShortHeaderReadsEmpty) {
    nettest::LogCapture log;
    // With `true` the six frame bytes must be there. Three are refused, and the packet is left
    // empty but in read mode.
    auto r = Packet::Build(5, Bytes{0, 0, 0}, true);
    EXPECT_EQ(log.Count(net::LogLevel::Error, "Packet::Set: Invalid header length, required: 6, current: 3"), 1);
    EXPECT_EQ(r->size(), 0);
    EXPECT_TRUE(r->readable());
}

TEST(PacketCodec, WritesInsertAtTheWritePosition) {
    auto p = Packet::Build(1, 10);
    p->Write(uint8_t{1});
    p->Write(uint8_t{3});
    // Moving the position back makes the next write push the 3 along instead of overwriting it;
    // the position then stands after the inserted byte.
    p->writePos(1);
    p->Write(uint8_t{2});
    EXPECT_EQ(p->bytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(p->writePos(), 2);
    // A negative position means the end, here 3.
    p->writePos(-1);
    EXPECT_EQ(p->writePos(), 3);
    p->Destroy();
}

TEST(PacketCodec, PoolKeepsEachPacketOnce) {
    auto& pool = Packet::pool();
    // Starts from an empty pool, so that the size and the pointer compared below can come from
    // this packet alone.
    pool.Clear();
    auto p = Packet::Build(1, 10);
    p->Destroy();
    // Pooling the packet twice would let two later Build calls share one object, each overwriting
    // the other's bytes.
    p->Destroy();
    EXPECT_EQ(pool.size(), 1);
    EXPECT_TRUE(p->destroyed());
    EXPECT_EQ(p->size(), 0);
    EXPECT_EQ(Packet::Build(2, 10).get(), p.get());
}

TEST(PacketCodec, ByteConverterForms) {
    using namespace net::ByteConverter;
    EXPECT_EQ(ToString(Bytes{0x0A, 0xFF, 0x10}), "0A-FF-10");
    // The two numbers are a start index and a length: one byte from index 1.
    EXPECT_EQ(ToString(Bytes{1, 2, 3}, 1, 1), "02");
    EXPECT_EQ(GetBytes(uint16_t{0xABCD}), (Bytes{0xAB, 0xCD}));
    // Any nonzero byte is true here, unlike in Packet::ReadBoolean, which takes 2 as false.
    EXPECT_TRUE(ToBoolean(Bytes{2}, 0));
    EXPECT_EQ(Int64BitsToDouble(DoubleToInt64Bits(1.5)), 1.5);
    Bytes list;
    WriteBytes(list, uint32_t{7});
    EXPECT_EQ(list, (Bytes{0, 0, 0, 7}));
    EXPECT_TRUE(Packet::isSupportedType<std::vector<std::string>>());
    // char is a type of its own in C++, distinct from int8_t and uint8_t, and has no wire form.
    EXPECT_FALSE(Packet::isSupportedType<char>());
}

}  // namespace
