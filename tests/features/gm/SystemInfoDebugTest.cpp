// The timing log's lines and its stopwatch on the engine's real-time clock, and the device-information text, which
// never holds the device's unique identifier.
#include <gtest/gtest.h>

#include <string>

#include "FreshProcess.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"
#include "features/gm/SystemInfoDebug.h"

namespace {

using gm::SystemInfoDebug;

// Counts matches that do not overlap, since the search resumes after the whole of each match: "aa"
// in "aaaa" gives 2. The part must not be empty, or the search would never advance.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class SystemInfoDebugTest : public ::testing::Test {
protected:
    // SetCurrent hands back the clock it replaces. TearDown puts that one back, so the engine is
    // not left pointing at a member of a destroyed fixture.
    void SetUp() override { previous = engine::Clock::SetCurrent(&clock); }
    void TearDown() override { engine::Clock::SetCurrent(previous); }
    engine::Clock clock;
    engine::Clock* previous = nullptr;
};

TEST_F(SystemInfoDebugTest, TheTimingLogStampsItsLinesAndTimesTheLastStart) {
    // Moving off zero first shows that the stamps come from this clock.
    clock.Advance(1.5f);
    SystemInfoDebug::ClearMessage();
    // Clearing does not leave the log empty: it starts again with one header line stamped with the
    // current time.
    EXPECT_EQ(SystemInfoDebug::loadInfo(), "1.5 开始加载....\n");
    // A stop before any start reports the fresh stopwatch's 0.
    SystemInfoDebug::DebugMessage("boot", false);
    EXPECT_NE(SystemInfoDebug::loadInfo().find("real time : 1.5 :stop msg:boot   duraction = 0\n\n"),
              std::string::npos);
    // Two starts: the second resets the stopwatch.
    SystemInfoDebug::DebugMessage("bundles", true);
    clock.Advance(2.0f);
    SystemInfoDebug::DebugMessage("bundles", true);
    clock.Advance(0.25f);
    SystemInfoDebug::DebugMessage("bundles", false);
    SystemInfoDebug::LogMessage("note");
    const std::string& log = SystemInfoDebug::loadInfo();
    EXPECT_NE(log.find("real time : 1.5 :start msg:bundles   \n"), std::string::npos) << log;
    EXPECT_NE(log.find("real time : 3.5 :start msg:bundles   \n"), std::string::npos) << log;
    // The clock counts seconds and the duration is in milliseconds: 3.75 - 3.5 = 0.25 s gives 250.
    // Measured from the first start it would be 2250.
    EXPECT_NE(log.find("real time : 3.75 :stop msg:bundles   duraction = 250\n\n"), std::string::npos) << log;
    EXPECT_NE(log.find("******real time : 3.75 : --- log msg:note   \n"), std::string::npos) << log;
    SystemInfoDebug::ClearMessage();
    EXPECT_EQ(SystemInfoDebug::loadInfo(), "3.75 开始加载....\n");
}

TEST_F(SystemInfoDebugTest, EachDeviceDumpAppendsTheHeaderAndFifteenLinesWithoutTheUniqueIdentifier) {
    // A recognisable value is planted so that its absence from the text at the end proves
    // something.
    engine::Platform::device().uniqueIdentifier = "device-secret-0042";
    SystemInfoDebug info;
    // Neither a list of one string nor one of three adds to the text, so the counts below come
    // from the two device dumps alone.
    info.GetMessage({"only one"});
    info.GetMessage({"a", "b", "c"});
    EXPECT_TRUE(info.info().empty());
    info.GetDeviceInfo();
    info.GetDeviceInfo();
    const std::string& text = info.info();
    EXPECT_EQ(Count(text, "设备与系统信息:\n"), 2);
    // Two dumps of one header and fifteen lines each: 2 * (1 + 15) = 32.
    EXPECT_EQ(Count(text, "\n"), 32);
    EXPECT_EQ(Count(text, "设备模型:" + engine::Platform::device().model + "\n"), 2);
    EXPECT_EQ(Count(text, "显卡是否支持多线程渲染:False\n"), 2);
    EXPECT_EQ(text.find("device-secret-0042"), std::string::npos);
}

}  // namespace
