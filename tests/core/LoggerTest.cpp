/*
 * Checks the lines and severities that core::Logger hands to the platform log hook. The fixture
 * installs a hook that stores each delivered line, so tests compare the exact markup or count what
 * got through. A separate test logs from a running thread while a child process exits, and the
 * last one checks FormatArg's default text without the logger.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FreshProcess.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "engine/log/Console.h"
#include "engine/time/Clock.h"

namespace {

struct Captured {
    core::LogSeverity severity;
    std::string line;
};

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook keeps a pointer to this fixture, so TearDown has to reset it before the fixture
        // is destroyed; a later log line would otherwise write into a dead vector.
        core::Platform::log.Set([this](core::LogSeverity s, const std::string& l) { lines.push_back({s, l}); });
    }
    void TearDown() override { core::Platform::log.Reset(); }
    // Holds delivered lines in order. A suppressed line adds nothing, so the size shows whether a
    // message was dropped.
    std::vector<Captured> lines;
};

TEST_F(LoggerTest, LineFormatAndSeverities) {
    core::Logger::LogError("bad {0} of {1}", 3, "x");
    core::Logger::LogWarning("w");
    core::Logger::LogDetail("d");
    // Category 3 and type 42 have no registered names, so the prefix falls back to CAT_3 and
    // TYPE_42, in white and with Info severity.
    core::Logger::Log(3, 42, "odd");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, "<color=red><b>GAME::ERR: </b>bad 3 of x</color>");
    EXPECT_EQ(lines[0].severity, core::LogSeverity::Error);
    EXPECT_EQ(lines[1].severity, core::LogSeverity::Warning);
    EXPECT_EQ(lines[2].line, "<color=orange><b>GAME::DET: </b>d</color>");
    EXPECT_EQ(lines[2].severity, core::LogSeverity::Info);
    EXPECT_EQ(lines[3].line, "<color=white><b>CAT_3::TYPE_42: </b>odd</color>");
    EXPECT_EQ(lines[3].severity, core::LogSeverity::Info);
}

TEST_F(LoggerTest, SwitchesPerTypeAndAll) {
    // Type 6 is the one LogDetail uses, so only the LogInfo line arrives.
    core::Logger::SetLogState(6, false);
    core::Logger::LogDetail("dropped");
    core::Logger::LogInfo("kept");
    EXPECT_EQ(lines.size(), 1u);

    // -1 switches the built-in types 0 to 9 together. Type 10 lies outside that range and still
    // logs, which makes two lines with the earlier "kept".
    core::Logger::SetLogState(-1, false);
    for (int t = 0; t <= 9; ++t) core::Logger::Log(0, t, "x");
    core::Logger::Log(0, 10, "custom");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].line.find("TYPE_10"), std::string::npos);

    // Switching all on also clears the separate switch-off of type 6 made above.
    core::Logger::SetLogState(-1, true);
    core::Logger::LogDetail("back");
    EXPECT_EQ(lines.size(), 3u);

    // This flag overrides the per-type states: the types were just switched on, yet the error is
    // dropped.
    core::Logger::enabled = false;
    core::Logger::LogError("nothing");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(LoggerTest, CustomTypesAndRefusals) {
    core::Logger::SetLogType(10, "TT", "#123456");
    core::Logger::Log(0, 10, "t");
    EXPECT_EQ(lines.back().line, "<color=#123456><b>GAME::TT: </b>t</color>");
    // Types up to 9 are reserved. The refusal is itself logged as an error, so it is read back
    // from the captured lines.
    core::Logger::SetLogType(9, "X", "blue");
    EXPECT_EQ(lines.back().line, "<color=red><b>GAME::ERR: </b>Custom log category must > 9. [9, X, blue]</color>");
    core::Logger::SetLogCategory(0, "Z");
    EXPECT_EQ(lines.back().line, "<color=red><b>GAME::ERR: </b>Custom log category must > 0. [0, Z]</color>");
}

TEST_F(LoggerTest, ExceptionsAndMalformedFormats) {
    // The cast picks the pointer overload; a null exception still yields an error line with a
    // fixed text.
    core::Logger::LogException(static_cast<const std::exception*>(nullptr));
    EXPECT_EQ(lines.back().line, "<color=red><b>GAME::EXC: </b>Unknow Exception.</color>");
    EXPECT_EQ(lines.back().severity, core::LogSeverity::Error);
    // The line carries the exception's type name before its message, and braces in the message
    // come out unchanged.
    core::Logger::LogException(std::runtime_error("x {broken}"));
    EXPECT_EQ(lines.back().line, "<color=red><b>GAME::EXC: </b>std::runtime_error: x {broken}</color>");
    // Index 1 has no argument here, so the message keeps its raw text but still gets the usual
    // prefix.
    core::Logger::LogInfo("{1} only", 5);
    EXPECT_EQ(lines.back().line, "<color=lime><b>GAME::INF: </b>{1} only</color>");
    core::Logger::LogInfo("{0:F2}|{1,4}", 1.234, 7);
    EXPECT_EQ(lines.back().line, "<color=lime><b>GAME::INF: </b>1.23|   7</color>");
}

TEST_F(LoggerTest, HexKeepsTheIntegerWidth) {
    // Each negative value prints at its own width: int16_t -2 gives FFFE, not FFFFFFFE. The
    // unsigned AB gets no leading zeros.
    core::Logger::LogInfo("{0:X}|{1:X}|{2:x}|{3:X}|{4:X}", int32_t{-1}, int16_t{-2}, int8_t{-1}, int64_t{-1},
                          uint32_t{0xABu});
    EXPECT_EQ(lines.back().line, "<color=lime><b>GAME::INF: </b>FFFFFFFF|FFFE|ff|FFFFFFFFFFFFFFFF|AB</color>");
    EXPECT_EQ(core::FormatArg(int16_t{-2}).bits(), 16);
    // A floating-point argument reports a width of 0 bits.
    EXPECT_EQ(core::FormatArg(1.5).bits(), 0);
}

TEST_F(LoggerTest, TimedLinesCarryEngineTime) {
    engine::Clock::Current().Advance(1.5f);
    // NLog puts the engine time straight before the message with no separator, hence "1.5go 1".
    core::Logger::NLog("go {0}", 1);
    EXPECT_EQ(lines.back().line, "<color=lime><b>GAME::INF: </b>1.5go 1</color>");
}

// A thread still logging while the program exits (its statics going away) finds the console's services alive.
TEST(LoggerAtExit, ALineLoggedDuringTheProgramsExitIsSafe) {
    // The statement runs in a child process, so its exit and the endless thread don't touch the
    // other tests.
    EXPECT_EXIT(
        {
            core::Platform::log.Reset();
            engine::Console::SetEnabled(false);
            static std::atomic<bool> started{false};
            std::thread([] {
                // The loop never ends and the thread is detached, so it can still be logging while
                // std::exit destroys the statics.
                for (;;) {
                    core::Logger::NLog("still here {0}", 1);
                    // Set only after a line has been logged, so the exit can't begin before the
                    // thread has used the logger.
                    started = true;
                }
            }).detach();
            while (!started) std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FormatArg, DefaultTexts) {
    EXPECT_EQ(core::FormatArg(true).ToString(), "True");
    EXPECT_EQ(core::FormatArg(0.1f).ToString(), "0.1");
    EXPECT_EQ(core::FormatArg(1e20).ToString(), "1E+20");
    // A uint8_t prints as a number, not as the character with that code.
    EXPECT_EQ(core::FormatArg(static_cast<uint8_t>(7)).ToString(), "7");
}

}  // namespace
