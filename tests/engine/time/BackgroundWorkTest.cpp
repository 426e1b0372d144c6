#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/time/BackgroundWork.h"

using namespace std::chrono_literals;

namespace {

// A reply awaited on a connection of the game's own is background work: the wait ends when a message arrives, and
// lasts its whole limit when none does; nothing held, nothing is waited for.
TEST(BackgroundWork, AnAwaitedReplyIsWaitedForUntilAMessageArrives) {
    using Clock = std::chrono::steady_clock;
    EXPECT_EQ(engine::AwaitedReply::pending(), 0);
    EXPECT_FALSE(engine::AwaitBackgroundWork(5s)) << "nothing is due";

    std::optional<engine::AwaitedReply> reply;
    reply.emplace();
    EXPECT_EQ(engine::AwaitedReply::pending(), 1);
    auto start = Clock::now();
    EXPECT_TRUE(engine::AwaitBackgroundWork(50ms));
    EXPECT_GE(Clock::now() - start, 50ms) << "no message: the whole limit";

    // A connection's thread reports messages until the wait has seen one.
    std::atomic<bool> seen{false};
    std::thread receiver([&seen] {
        while (!seen) {
            engine::AwaitedReply::Arrived();
            std::this_thread::yield();
        }
    });
    start = Clock::now();
    EXPECT_TRUE(engine::AwaitBackgroundWork(60s));
    seen = true;
    EXPECT_LT(Clock::now() - start, 30s) << "the message ended the wait";
    receiver.join();
    reply.reset();
    EXPECT_EQ(engine::AwaitedReply::pending(), 0);
}

}  // namespace
