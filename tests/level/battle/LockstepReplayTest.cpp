// The state digest of every replayed frame, and a recorded room replayed offline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "BattleFixture.h"

namespace {

// Feeds recorded room messages to the battle module without a connection and compares the digest
// line of each frame that ran. ReplayOffline starts a room battle, creates the two creatures and
// attaches the observer before the first message, because digests are collected while frames run.
// A test that replays twice calls game::ResetAll and SetUp in between, so that nothing of the
// first run reaches the second.
const std::string kData = std::string(GAME_SOURCE_DIR) + "/tests/level/battle/data/";

class LockstepReplay : public BattleTest {
protected:
    std::vector<std::string> ReplayOffline(const std::vector<std::string>& recording, lockstep::Observer& observer) {
        StartLoading(true);
        // With -1 there is no local player, so the input words come from the recording alone.
        lockstep::MakeDuel(-1);
        observer.Attach();
        lockstep::Replay(*battle, recording);
        return observer.digests;
    }
};

TEST_F(LockstepReplay, TheCheckedInRecordingReplaysToItsDigestStream) {
    const auto recording = lockstep::ReadLines(kData + "duel.rec");
    lockstep::Observer observer;
    const auto digests = ReplayOffline(recording, observer);
    // With this variable set, the expected file is rewritten from the current run before the
    // comparison, which then proves nothing about the old digests. The stream closes at the end of
    // the block, before the file is read back.
    if (std::getenv("LOCKSTEP_WRITE_DIGESTS")) {
        std::ofstream out(kData + "duel.digest");
        out << "# The state digest of each frame of duel.rec: room frame, length, action, generator state and draws,\n"
               "# the non-zero input words (slot:hex), the two creatures' position, health and hits.\n";
        for (const auto& d : digests) out << d << '\n';
    }
    EXPECT_EQ(digests, lockstep::ReadLines(kData + "duel.digest"));
    EXPECT_EQ(observer.recording, recording) << "the recording reads back as it was written";
    EXPECT_EQ(digests.size(), 17u) << "1 + 1 + 2 + 4 + 8 + 1 frames run; the last 33 was still queued at room over";
    EXPECT_EQ(battle->queuedFrames(), 0u);
}

// A hostile room of two: inputs for slots it does not have, a frame naming too many, a second start after its
// end. The recording keeps what the battle accepted and the room's size, so the replay runs the same frames.
TEST_F(LockstepReplay, AHostileRoomsRecordingReplaysAsTheLiveRun) {
    const std::vector<std::string> live = {"input 0 5",     "input 7 9", "frameinput 33 0:1 5:3",
                                           "frame 40",      "step",      "frameinput 10 0:1 1:2 0:3",
                                           "step",          "step",      "over",
                                           "seed 9 size 2", "frame 33",  "step"};
    StartLoading(true);
    lockstep::MakeDuel(-1);
    battle->roomSize(2);
    lockstep::Observer observer;
    observer.Attach();
    auto start = net::PacketObject::Create<net::ScRoomStart>();
    start->seed = 20261228;
    battle->Receive(*start);
    start->Destroy();
    lockstep::Replay(*battle, live);
    const auto liveDigests = observer.digests;
    // Slot 7 is refused, the 33 ms message queues one frame and the 40 ms one queues 33 and 7. The
    // three steps before "over" run these; the seed and the frame after it are refused, so the
    // last step finds an empty queue.
    ASSERT_EQ(liveDigests.size(), 3u);
    EXPECT_TRUE(Logged("Module_Battle: room start (PVP) after the room is over refused."));
    for (const auto& line : observer.recording) {
        EXPECT_EQ(line.find("input 7"), std::string::npos) << "a refused message is not recorded";
        EXPECT_NE(line, "frameinput 10 0:1 1:2 0:3");
        EXPECT_NE(line, "seed 9 size 2");
    }
    EXPECT_EQ(observer.recording.front(), "seed 20261228 size 2");

    const auto recording = observer.recording;
    game::ResetAll();
    SetUp();
    lockstep::Observer replay;
    EXPECT_EQ(ReplayOffline(recording, replay), liveDigests);
}

TEST_F(LockstepReplay, ADigestStreamTellsDifferentInputsApart) {
    auto recording = lockstep::ReadLines(kData + "duel.rec");
    lockstep::Observer a;
    const auto expected = ReplayOffline(recording, a);
    game::ResetAll();
    SetUp();
    // The words are 0x40000011 and 0x40000012: direction bit 30 stays and the lowest instant key
    // changes from 1 to 2. The duel creature acts alike on both, so the digests differ by the
    // input word they list.
    for (auto& line : recording)
        if (line == "input 1 1073741841") line = "input 1 1073741842";
    lockstep::Observer b;
    const auto changed = ReplayOffline(recording, b);
    ASSERT_EQ(changed.size(), expected.size());
    EXPECT_EQ(changed[3], expected[3]) << "the frames before the change agree";
    EXPECT_NE(changed[4], expected[4]);
}

}  // namespace
