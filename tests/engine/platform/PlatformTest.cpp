#include <gtest/gtest.h>

#include <set>

#include "engine/log/Console.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

const char* kVelka = "com.quarnest.moldrin.Velka";

TEST(Platform, InfoIsSettableAndActionsAreRecorded) {
    Platform::Reset();
    // The defaults after a reset are neither mobile nor editor; isMobilePlatform follows the
    // platform field once that is set below.
    EXPECT_FALSE(Platform::app().isMobilePlatform());
    EXPECT_FALSE(Platform::app().isEditor());
    EXPECT_FALSE(Platform::device().uniqueIdentifier.empty());
    Platform::app().platform = RuntimePlatform::Android;
    Platform::screen().width = 1920;
    Platform::device().systemMemorySize = 2048;
    EXPECT_TRUE(Platform::app().isMobilePlatform());
    EXPECT_STREQ(RuntimePlatformName(Platform::app().platform), "Android");

    // Neither call acts on the host: the URL and the exit code are only recorded, so the test
    // process carries on.
    Platform::OpenURL("https://example.invalid/notice");
    Platform::Quit(3);
    EXPECT_EQ(Platform::openedUrls(), std::vector<std::string>{"https://example.invalid/notice"});
    EXPECT_TRUE(Platform::quitRequested());
    EXPECT_EQ(Platform::quitExitCode(), 3);

    Platform::Reset();
    EXPECT_EQ(Platform::screen().width, 1280);
    EXPECT_FALSE(Platform::quitRequested());
    EXPECT_TRUE(Platform::openedUrls().empty());
}

TEST(Random, SeededRangesStayInBoundsAndRepeat) {
    Random::InitState(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, giving -3 to 3, while the float range may
        // return both ends.
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        first.push_back(v);
        float f = Random::Range(0.5f, 0.75f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 0.75f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Seven integers lie from -3 to 3, and 2000 draws should have hit each of them.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The width of this range is 4294967295, more than an int can hold, so computing it in int
    // would overflow.
    int extreme = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(extreme, INT32_MAX);

    Random::InitState(42);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Random::Range(-3, 4), first[static_cast<size_t>(i)]);
        // These two results are dropped, but the calls must stay: the replay has to draw in the
        // same order as the first loop to keep the generator in step.
        Random::Range(0.5f, 0.75f);
        Random::value();
    }
}

TEST(AndroidBridge, OffAndroidEveryCallFails) {
    AndroidBridge::Reset();
    EXPECT_EQ(AndroidBridge::NewObject(kVelka), nullptr);
    auto result = AndroidBridge::CallStatic(kVelka, "GetExternalDataPath", {std::string("qorb")});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("not found"), std::string::npos);
    EXPECT_EQ(result.AsString(), std::nullopt);
    EXPECT_FALSE(AndroidBridge::CallStatic(AndroidBridge::kCurrentActivity, "doSdkLogin", {"CallbackLogin"}).ok);
    // A call that fails is still counted.
    EXPECT_EQ(AndroidBridge::CallCount(kVelka, "GetExternalDataPath"), 1);
}

TEST(AndroidBridge, InstalledAnswersAreCalledAndCounted) {
    AndroidBridge::Reset();
    AndroidBridge::SetStaticHandler(kVelka, "ValidateHost", [](const BridgeArgs& args) {
        return BridgeResult::Of("0," + std::get<std::string>(args.at(0)));
    });
    AndroidBridge::SetStaticHandler(kVelka, "SaveImageToAlbum",
                                    [](const BridgeArgs&) { return BridgeResult::Of(true); });
    AndroidBridge::SetStaticHandler(kVelka, "GetCPUInfo", [](const BridgeArgs&) {
        return BridgeResult::Fail("java.lang.RuntimeException");  // the Java side threw
    });
    AndroidBridge::SetInstanceHandler(kVelka, "getLevel", [](const BridgeArgs& args) {
        return BridgeResult::Of(std::get<int32_t>(args.at(0)) + 1);
    });

    auto velka = AndroidBridge::NewObject(kVelka);
    // Unlike in the test above, the class now has handlers, so creating an object of it succeeds.
    ASSERT_NE(velka, nullptr);
    EXPECT_EQ(velka->CallStatic("ValidateHost", {std::string("127.0.0.1")}).AsString(), "0,127.0.0.1");
    EXPECT_EQ(velka->CallStatic("SaveImageToAlbum", {std::string("/tmp/x.png")}).AsBool(), true);
    // The handler returns a bool, so reading the result as a string gives nullopt instead of a
    // converted value.
    EXPECT_EQ(velka->CallStatic("SaveImageToAlbum", {}).AsString(), std::nullopt);  // wrong result type
    EXPECT_FALSE(velka->CallStatic("GetCPUInfo").ok);
    EXPECT_EQ(velka->Call("getLevel", {7}).AsInt(), 8);
    auto missing = velka->CallStatic("NoSuchMethod");
    EXPECT_FALSE(missing.ok);
    // With the class known but the method not, the error names the missing method.
    EXPECT_NE(missing.error.find("no static method"), std::string::npos);

    EXPECT_EQ(AndroidBridge::CallCount(kVelka, "SaveImageToAlbum"), 2);
    // Six calls: ValidateHost, SaveImageToAlbum twice, GetCPUInfo, getLevel and NoSuchMethod.
    // Creating the object is not in the list, so index 3 is the failed GetCPUInfo and index 4 the
    // instance call getLevel.
    ASSERT_EQ(AndroidBridge::calls().size(), 6u);
    EXPECT_FALSE(AndroidBridge::calls()[3].ok);
    EXPECT_FALSE(AndroidBridge::calls()[4].isStatic);
}

TEST(AndroidBridge, CallbacksWaitForTheFrameAndReachTheirReceiver) {
    AndroidBridge::Reset();
    std::vector<std::string> got;
    AndroidBridge::SetCallbackReceiver("SdkManager", [&](const std::string& method, const std::string& arg) {
        got.push_back(method + "(" + arg + ")");
    });
    AndroidBridge::PostCallback("SdkManager", "CallbackLogin", "{\"uid\":1}");
    AndroidBridge::PostCallback("Nobody", "PaySuccess", "x");
    AndroidBridge::PostCallback("SdkManager", "PayFailed", "cancelled");
    EXPECT_TRUE(got.empty());
    LogCapture log;
    // Two of the three callbacks have a receiver and are counted, in posting order; the one for
    // Nobody only leaves a warning.
    EXPECT_EQ(AndroidBridge::DeliverCallbacks(), 2u);
    EXPECT_EQ(got, (std::vector<std::string>{"CallbackLogin({\"uid\":1})", "PayFailed(cancelled)"}));
    EXPECT_EQ(log.Count(LogType::Warning, "Nobody"), 1u);
    // The undeliverable callback was dropped as well, so it is not tried again.
    EXPECT_EQ(AndroidBridge::DeliverCallbacks(), 0u);
}

}  // namespace
