// The development servers' receive side over a socket pair: frames cut across reads, the length checks that end a
// connection (a flood is refused from its header, before its bytes come), and the peer's close.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FreshProcess.h"
#include "net/PacketObject.h"
#include "net/ScriptedServer.h"
#include "net/ServerFrames.h"
#include "net/TestMessages.h"

namespace {

using net::ServerFrames;
using nettest::Bytes;

class ServerFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::RegisterTestMessages();
        Reopen();
    }
    void TearDown() override { Close(); }
    void Close() {
        for (int& fd : fds) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }
    // A new connection with nothing received yet.
    void Reopen() {
        Close();
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        frames = ServerFrames();
        got.clear();
    }
    void Write(const Bytes& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ServerFrames::Status Read() {
        return frames.Read(fds[0], [this](uint16_t id, net::PacketObject* m) {
            got.push_back(std::to_string(id) + (m ? "" : "?"));
            return true;
        });
    }

    int fds[2] = {-1, -1};
    ServerFrames frames;
    std::vector<std::string> got;
};

TEST_F(ServerFramesTest, WholeFramesAreHandedOnAcrossReads) {
    const Bytes one = nettest::FrameOf(*net::PacketObject::Create<net::TestEmpty>());
    Bytes two = one;
    two.insert(two.end(), one.begin(), one.begin() + 3);  // a frame and the start of the next
    Write(two);
    EXPECT_EQ(Read(), ServerFrames::Status::Open);
    EXPECT_EQ(got, std::vector<std::string>{"60002"});
    Write(Bytes(one.begin() + 3, one.end()));
    Write(nettest::Frame(60999, {1, 2}));  // an ID no message has: handed on without one
    EXPECT_EQ(Read(), ServerFrames::Status::Open);
    EXPECT_EQ(got, (std::vector<std::string>{"60002", "60002", "60999?"}));

    ::close(fds[1]);
    fds[1] = -1;
    EXPECT_EQ(Read(), ServerFrames::Status::PeerClosed);
}

TEST_F(ServerFramesTest, ALengthUnderTheIdOrOverTheFloodLimitEndsTheRead) {
    const struct {
        uint32_t field;
        bool bad;
    } cases[] = {{1, true},
                 {2, false},
                 {ServerFrames::kFloodLimit, false},
                 {ServerFrames::kFloodLimit + 1, true},
                 {0xFFFFFF, true}};
    for (const auto& c : cases) {
        Reopen();
        // The header alone: a bad length is refused before any of the payload comes.
        Write({static_cast<uint8_t>(c.field >> 24), static_cast<uint8_t>(c.field >> 16),
               static_cast<uint8_t>(c.field >> 8), static_cast<uint8_t>(c.field), 0xEA, 0x62});
        const auto status = Read();
        EXPECT_EQ(status, c.bad ? ServerFrames::Status::BadLength : ServerFrames::Status::Open) << c.field;
        if (c.bad) EXPECT_EQ(frames.badLength(), c.field);
        else EXPECT_EQ(got, std::vector<std::string>(c.field == 2 ? 1 : 0, "60002")) << c.field;
    }
}

}  // namespace
