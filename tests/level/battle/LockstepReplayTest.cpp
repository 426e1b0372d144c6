// The state digest of every replayed frame, and a recorded room replayed offline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "BattleFixture.h"

namespace {

const std::string kData = std::string(GAME_SOURCE_DIR) + "/tests/level/battle/data/";

class LockstepReplay : public BattleTest {
protected:
    std::vector<std::string> ReplayOffline(const std::vector<std::string>& recording, lockstep::Observer& observer) {
        StartLoading(true);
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

TEST_F(LockstepReplay, ADigestStreamTellsDifferentInputsApart) {
    auto recording = lockstep::ReadLines(kData + "duel.rec");
    lockstep::Observer a;
    const auto expected = ReplayOffline(recording, a);
    game::ResetAll();
    SetUp();
    for (auto& line : recording)
        if (line == "input 1 1073741841") line = "input 1 1073741842";
    lockstep::Observer b;
    const auto changed = ReplayOffline(recording, b);
    ASSERT_EQ(changed.size(), expected.size());
    EXPECT_EQ(changed[3], expected[3]) << "the frames before the change agree";
    EXPECT_NE(changed[4], expected[4]);
}

}  // namespace
