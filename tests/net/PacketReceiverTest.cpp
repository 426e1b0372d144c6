// The receive thread and the send path over loopback against a scripted server.
#include <gtest/gtest.h>

#include <thread>

#include "net/LogCapture.h"
#include "net/PacketReceiver.h"
#include "net/PacketSender.h"
#include "net/ScriptedServer.h"
#include "net/TestMessages.h"

namespace {

using namespace net;
using namespace nettest;

// Each test gets a fresh loopback connection whose client end is read by the receiver's own
// thread. Members are destroyed in reverse order, so the receiver goes before the socket, server
// and log capture.
class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestMessages();
        socket = server.ConnectClient();
        receiver = std::make_unique<PacketReceiver>(socket);
    }
    void TearDown() override { receiver->Destroy(); }

    // Waits until `count` messages in all have been handed over.
    MessageList Take(std::size_t count) {
        MessageList all, batch;
        // The wait's result is ignored, so after a time-out the list is shorter than `count`;
        // callers check its size before they index it. It can also be longer, because whole
        // batches are added.
        WaitUntil([&] {
            receiver->ReceivedPackets(batch);
            for (auto& m : batch) all.push_back(std::move(m));
            batch.clear();
            return all.size() >= count;
        });
        return all;
    }

    // `unknown` holds a frame of an unregistered ID: it is skipped and the known frame after it arrives.
    void ExpectSkippedThenKnown(Bytes unknown) {
        // Both frames go out in one SendRaw, so the known one is found only if the receiver steps
        // over exactly the unknown frame's length.
        Bytes known = FrameOf(*PacketObject::Create<TestEmpty>());
        unknown.insert(unknown.end(), known.begin(), known.end());
        server.SendRaw(unknown);
        auto got = Take(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]->packetID(), TestEmpty::kID);
        EXPECT_TRUE(socket->connected());
    }

    std::shared_ptr<TestScalars> Scalars(int32_t i32, std::string text = {}) {
        auto m = PacketObject::Create<TestScalars>();
        m->i32 = i32;
        m->text = std::move(text);
        return m;
    }

    LogCapture log;
    ScriptedServer server;
    std::shared_ptr<Socket> socket;
    std::unique_ptr<PacketReceiver> receiver;
};

TEST_F(ReceiverTest, CoalescedAndSplitFramesAreDecodedInOrder) {
    Bytes two = FrameOf(*Scalars(1));
    Bytes second = FrameOf(*Scalars(2));
    two.insert(two.end(), second.begin(), second.end());
    server.SendRaw(two);
    auto got = Take(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<TestScalars>(got[0])->i32, 1);
    EXPECT_EQ(std::static_pointer_cast<TestScalars>(got[1])->i32, 2);

    Bytes split = FrameOf(*Scalars(3, "split over two receives"));
    const int64_t before = receiver->receivedBytes();
    server.SendRaw(Bytes(split.begin(), split.begin() + 9));
    // Waiting until the first 9 bytes (the header and 3 of payload) have been read keeps the two
    // sends from arriving as one piece, which would leave the split untested.
    ASSERT_TRUE(WaitUntil([&] { return receiver->receivedBytes() == before + 9; }));
    MessageList none;
    receiver->ReceivedPackets(none);
    EXPECT_TRUE(none.empty());
    server.SendRaw(Bytes(split.begin() + 9, split.end()));
    got = Take(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<TestScalars>(got[0])->text, "split over two receives");

    MessageList again;
    receiver->ReceivedPackets(again);
    EXPECT_TRUE(again.empty());
}

TEST_F(ReceiverTest, BufferDoublesOnlyForAFrameThatDoesNotFit) {
    // Small frames: the consumed bytes are compacted away, the buffer keeps its size.
    Bytes stream;
    // The texts alone come to 5,000 bytes, more than twice the 2048-byte buffer, so they pass
    // without growth only if the room of decoded frames is used again.
    for (int i = 0; i < 5; ++i) {
        Bytes f = FrameOf(*Scalars(i, std::string(1000, 'a')));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    server.SendRaw(stream);
    EXPECT_EQ(Take(5).size(), 5u);
    EXPECT_EQ(receiver->bufferSize(), 2048u);
    EXPECT_EQ(log.Count(LogLevel::Detail, "Buffer is full"), 0);

    // 2,951 characters of text cannot fit in 2048 bytes, while one doubling gives 4096, hence a
    // single log line.
    server.SendMessage(*Scalars(9, std::string(3000 - 6 - 43, 'b')));
    auto got = Take(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(receiver->bufferSize(), 4096u);
    EXPECT_EQ(log.Count(LogLevel::Detail, "Buffer is full, increase to 4096 "), 1);
}

// If the top length byte counted, the length would be 0x01000005, or 16,777,221. The receiver
// would then wait for bytes that never come, and Take would time out with an empty list.
TEST_F(ReceiverTest, UnknownIdIsSkippedAndLengthKeepsLow24Bits) {
    // Length bytes 01 00 00 05 read as 5: a 9-byte frame of an unknown ID, then a known one.
    ExpectSkippedThenKnown({0x01, 0x00, 0x00, 0x05, 0xEA, 0x5F, 1, 2, 3});
}

TEST_F(ReceiverTest, InvalidHeaderDisconnects) {
    // A length of 1 gives a frame of 4 + 1 = 5 bytes, too short for the 6-byte header. The last
    // six bytes are a well-formed frame of ID 60002, which must not be delivered after the refused
    // header.
    server.SendRaw({0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0xEA, 0x62});
    ASSERT_TRUE(WaitUntil([&] { return !socket->connected(); }));
    EXPECT_EQ(log.Count(LogLevel::Exception,
                        "PacketReceiver got invalid packet data header, header length is 5 but required 6"),
              1);
    EXPECT_TRUE(server.WaitPeerClosed());
    MessageList none;
    receiver->ReceivedPackets(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ReceiverTest, LongestFrameTheHeaderCanGiveIsRead) {
    // Length field FFFFFF (the top byte ignored): a frame of 16,777,219 bytes of an unknown ID.
    Bytes stream(16777219u, 0);
    stream[0] = 0xFF, stream[1] = 0xFF, stream[2] = 0xFF, stream[3] = 0xFF, stream[4] = 0xEA, stream[5] = 0x5F;
    ExpectSkippedThenKnown(std::move(stream));
    EXPECT_EQ(receiver->bufferSize(), 33554432u);  // 2048 doubled 14 times, and no more
}

// A frame naming 65535 ints it does not carry: 12 bytes on the wire, 256 KiB decoded.
Bytes ShortIntsFrame() { return Frame(TestArrays::kID, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}); }

TEST_F(ReceiverTest, AMessageOverTheDecodeBudgetIsDroppedNamingThePeer) {
    // The fixture's receiver must stop first, or two threads would read from the same socket and
    // split the stream between them.
    receiver->Destroy();
    // 65,535 four-byte ints need 262,140 bytes, nearly four times this budget of 65,536, although
    // the frame has only 6 + 12 = 18 bytes.
    receiver = std::make_unique<PacketReceiver>(socket, ReceiveLimits{.messageBytes = 64 * 1024});
    Bytes stream = ShortIntsFrame();
    Bytes next = FrameOf(*Scalars(5));
    stream.insert(stream.end(), next.begin(), next.end());
    server.SendRaw(stream);
    auto got = Take(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<TestScalars>(got[0])->i32, 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "PacketReceiver dropped message 60004 (TestArrays) from 127.0.0.1:"), 1);
    EXPECT_TRUE(log.Contains("its 18-byte frame would decode to more than 65536 bytes")) << [&] {
        std::string all;
        for (const auto& line : log.lines()) all += line.text + "\n";
        return all;
    }();
    EXPECT_TRUE(socket->connected());
}

TEST_F(ReceiverTest, AQueueOverItsBudgetClosesTheConnection) {
    receiver->Destroy();
    // Three messages of 262,140 bytes of ints make 786,420, within the 1,048,576 allowed. Four
    // make 1,048,560, still 16 bytes under, so refusing the fourth relies on a message counting
    // for more than its ints.
    receiver = std::make_unique<PacketReceiver>(socket, ReceiveLimits{.queuedBytes = 1 << 20});
    Bytes three;
    for (int i = 0; i < 3; ++i) {
        Bytes f = ShortIntsFrame();
        three.insert(three.end(), f.begin(), f.end());
    }
    // Taken in time, the queue never passes its budget.
    for (int round = 0; round < 2; ++round) {
        server.SendRaw(three);
        // Six messages pass in the two rounds, more than the budget holds at once, so taking them
        // must give their bytes back.
        EXPECT_EQ(Take(3).size(), 3u);
    }
    EXPECT_TRUE(socket->connected());
    // Untaken, the fourth would pass it.
    server.SendRaw(three);
    server.SendRaw(three);
    ASSERT_TRUE(WaitUntil([&] { return !socket->connected(); }));
    EXPECT_EQ(receiver->queuedCount(), 3u);
    EXPECT_LE(receiver->queuedBytes(), 1 << 20);
    EXPECT_EQ(log.Count(LogLevel::Exception, "PacketReceiver closed the connection to 127.0.0.1:"), 1);
    EXPECT_TRUE(log.Contains("its queued messages would hold more than 1048576 bytes"));
    EXPECT_TRUE(server.WaitPeerClosed());
}

TEST_F(ReceiverTest, PeerCloseEndsTheConnection) {
    // With 'G' as the ignored top byte, the length is 0x455420, so the receiver waits for a frame
    // of 4,543,524 bytes. The close has to end that wait.
    server.SendRaw({'G', 'E', 'T', ' ', '/', ' '});  // garbage that claims a big frame, then silence
    server.CloseClient();
    ASSERT_TRUE(WaitUntil([&] { return !socket->connected(); }));
    MessageList none;
    receiver->ReceivedPackets(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ReceiverTest, DestroyJoinsABlockedThreadAndReturnsQueuedMessages) {
    auto& pool = PacketObjectOf<TestScalars>::pool();
    // Emptied first, so that the size of 1 below is the queued message given back by Destroy.
    pool.Clear();
    server.SendMessage(*Scalars(1));
    // The message waits in the queue, untaken; the thread blocks in its wait for bytes.
    ASSERT_TRUE(WaitUntil([&] { return receiver->queuedCount() == 1; }));
    receiver->Destroy();
    EXPECT_EQ(pool.size(), 1);
    receiver->Destroy();
    EXPECT_TRUE(receiver->destroyed());
    EXPECT_EQ(log.Count(LogLevel::Info, "PacketReceiver::StartReceive: Thread aborted!"), 1);
    MessageList none;
    receiver->ReceivedPackets(none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(socket->connected());  // the socket is its owner's to close
}

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestMessages();
        socket = server.ConnectClient();
        sender = std::make_unique<PacketSender>(socket);
    }
    LogCapture log;
    ScriptedServer server;
    std::shared_ptr<Socket> socket;
    std::unique_ptr<PacketSender> sender;
};

// A packet of `frameSize` bytes in all, header included.
std::shared_ptr<Packet> PacketOfSize(std::size_t frameSize) {
    auto p = Packet::Build(TestEmpty::kID, 100);
    // `frameSize` must be at least 6, the header's size, or the unsigned subtraction wraps round
    // to a huge payload.
    std::vector<uint8_t> payload(frameSize - 6, 0x5A);
    p->PutBytes(payload.data(), payload.size());
    return p;
}

TEST_F(SenderTest, FramesArriveWholeAndInOrderFromSeveralThreads) {
    constexpr int kThreads = 4, kEach = 150;
    std::atomic<int> received{0};
    std::vector<int> lastSeq(kThreads, -1);
    bool ordered = true;
    // The server end is read while the senders run, so that full socket buffers do not hold the
    // frames back.
    std::thread reader([&] {
        uint16_t id;
        Bytes payload;
        while (received < kThreads * kEach && server.ReadFrame(id, payload)) {
            auto in = Packet::Build(id, payload, false);
            const int thread = in->ReadInt32();
            const int seq = in->ReadInt32();
            // The range check comes first because it guards the index into lastSeq. Order is
            // checked per sending thread; frames of different threads may mix.
            if (thread < 0 || thread >= kThreads || seq != lastSeq[thread] + 1) ordered = false;
            else lastSeq[thread] = seq;
            ++received;
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                auto p = Packet::Build(TestScalars::kID, 100);
                p->Write(int32_t{t});
                p->Write(int32_t{i});
                p->Write(std::string(std::size_t(i * 7 % 3000), 'x'));
                sender->Send(p);
            }
        });
    }
    for (auto& s : senders) s.join();
    WaitUntil([&] {
        sender->Pump();
        return sender->queuedFrames() == 0;
    });
    // `ordered` is a plain bool written by the reader thread, so it may be read only after this
    // join.
    reader.join();
    EXPECT_EQ(received, kThreads * kEach);
    EXPECT_TRUE(ordered);
    EXPECT_GT(sender->sendedBytes(), 0);
}

TEST_F(SenderTest, FrameOverTheLimitIsDiscarded) {
    sender->Send(PacketOfSize(Packet::maxSize + 1));
    EXPECT_EQ(log.Count(LogLevel::Exception,
                        "PacketSender::Send: Toooooooooo large packet size, discard!! Packet: "
                        "[ID: 60002, curSize: 16777217]"),
              1);
    EXPECT_EQ(sender->queuedFrames(), 0u);

    std::atomic<bool> got{false};
    std::thread reader([&] {
        uint16_t id;
        Bytes payload;
        // A frame at the limit has a length field of 16,777,212, which still fits the 24 bits
        // ReadFrame keeps.
        got = server.ReadFrame(id, payload, 20000ms) && payload.size() == Packet::maxSize - 6u;
    });
    sender->Send(PacketOfSize(Packet::maxSize));
    WaitUntil(
        [&] {
            sender->Pump();
            return sender->queuedFrames() == 0;
        },
        20000ms);
    reader.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(sender->sendedBytes(), Packet::maxSize);
}

TEST_F(SenderTest, SendAfterDestroyReleasesThePacket) {
    sender->Destroy();
    sender->Destroy();
    // Send takes care of the packet even when it cannot send it: the packet ends up destroyed and
    // no bytes are counted.
    auto p = Packet::Build(TestEmpty::kID, 10);
    sender->Send(p);
    EXPECT_TRUE(p->destroyed());
    EXPECT_EQ(sender->sendedBytes(), 0);
}

}  // namespace

namespace {

TEST(ReceiverIPv6, FramesArriveOverIPv6Loopback) {
    std::unique_ptr<nettest::ScriptedServer> server;
    // The server's constructor throws when the IPv6 socket or bind fails. GTEST_SKIP then leaves
    // the test, so the pointer is set in the code below.
    try {
        server = std::make_unique<nettest::ScriptedServer>(true);
    } catch (const std::exception&) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    nettest::RegisterTestMessages();
    auto socket = server->ConnectClient();
    EXPECT_EQ(socket->family(), net::AddressFamily::IPv6);
    EXPECT_TRUE(socket->noDelay());
    net::PacketReceiver receiver(socket);
    server->SendMessage(*net::PacketObject::Create<net::TestEmpty>());
    net::MessageList batch;
    ASSERT_TRUE(nettest::WaitUntil([&] {
        receiver.ReceivedPackets(batch);
        return !batch.empty();
    }));
    EXPECT_EQ(batch[0]->packetID(), net::TestEmpty::kID);
    receiver.Destroy();
}

}  // namespace
