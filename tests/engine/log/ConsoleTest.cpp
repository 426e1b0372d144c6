/*
 * Checks that log messages go to one current sink and that switching output off drops them. Each
 * test installs its own sink with SetSink, which returns the one it replaced, and puts that back
 * at the end because the sink is shared state that outlives the test.
 */
#include <gtest/gtest.h>

#include "engine/log/Console.h"

using namespace engine;

TEST(Console, CaptureSeesEverySeverityAndRestoresPreviousSink) {
    std::vector<std::string> outer;
    LogSink before = Console::SetSink([&](LogType, std::string_view t) { outer.emplace_back(t); });
    {
        LogCapture cap;
        Console::Log("a");
        Console::Warning("b warn");
        Console::Error("c err");
        ASSERT_EQ(cap.entries().size(), 3u);
        EXPECT_EQ(cap.entries()[1].type, LogType::Warning);
        EXPECT_EQ(cap.Count(LogType::Error, "err"), 1u);
        EXPECT_EQ(cap.Count(LogType::Error, "warn"), 0u);
        EXPECT_TRUE(cap.Contains("b w"));
        // The capture takes the place of the outer sink instead of forwarding to it, so none of
        // the three messages got here.
        EXPECT_TRUE(outer.empty());
    }
    Console::Log("after");
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
    Console::SetSink(std::move(before));
}

TEST(Console, DisabledOutputReachesNoSink) {
    std::vector<std::string> seen;
    LogSink before = Console::SetSink([&](LogType, std::string_view t) { seen.emplace_back(t); });
    Console::SetEnabled(false);
    Console::Error("hidden");
    Console::SetEnabled(true);
    Console::Error("shown");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "shown");
    Console::SetSink(std::move(before));
}
