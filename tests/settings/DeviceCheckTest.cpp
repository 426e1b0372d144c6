/*
 * Feeds faked processor texts, graphics limits and screen lists to the device check and compares
 * the preset, HDR flags and resolutions that come out. The inputs are set on shared static state
 * before CheckHardwareEnvironment runs, and the results are read from SettingsManager and the log
 * afterwards. Tests that try several devices call Restart before each one and only then add the
 * camera and the processor text. The log checks include the colour markup, so a change to it fails
 * them too.
 */
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using engine::Platform;
using engine::Resolution;
using settings::PresetTypes;
using settings::SettingsManager;

class DeviceCheckTest : public SettingsTest {
protected:
    // The launch scene's HDR test camera, rendering into a small floating-point target.
    std::shared_ptr<engine::Camera> AddHdrTestCamera() {
        auto go = engine::GameObject::Create("hdrTest");
        auto camera = go->AddComponent<engine::Camera>();
        camera->targetTexture = std::make_shared<engine::RenderTexture>(4, 4, 2);
        // The camera starts disabled; the probe test counts exactly one render and expects the
        // camera to be disabled again afterwards.
        camera->SetEnabled(false);
        return camera;
    }
    // Fakes the platform call that supplies the processor text. The handler keeps its own copy of
    // the string because it runs later, inside the check, when the caller's argument may be gone.
    static void AnswerCpu(const std::string& text) {
        engine::AndroidBridge::SetStaticHandler(SettingsManager::kAndroidSupportClass, "GetCPUInfo",
                                                [text](const engine::BridgeArgs&) {
                                                    return engine::BridgeResult::Of(text);
                                                });
    }
    // A full device check on a fresh manager with this CPU text.
    PresetTypes CheckWith(const std::string& cpu) {
        Restart();
        AddHdrTestCamera();
        AnswerCpu(cpu);
        SettingsManager::CheckHardwareEnvironment();
        return SettingsManager::recommend().type;
    }
};

// Rows are paired around the limits: SDM660 gives High and SDM636 Medium, Kirin 970 High and Kirin
// 960 Medium, universal8895 High and universal7420 Medium. Both MT rows give Medium, even with
// spaces and a dash before the number. A text that names no processor, such as "unknow", gives
// High.
TEST_F(DeviceCheckTest, RecommendationFollowsTheProcessorRules) {
    struct Case {
        const char* cpu;
        PresetTypes want;
    } cases[] = {
        {"Qualcomm Technologies, Inc SDM660", PresetTypes::High},
        {"Qualcomm Technologies, Inc SDM636", PresetTypes::Medium},
        {"msm8996", PresetTypes::High},
        {"Qualcomm MSM8953", PresetTypes::Medium},
        {"HiSilicon Kirin 970", PresetTypes::High},
        {"HiSilicon Kirin 960", PresetTypes::Medium},
        {"hi3660", PresetTypes::Medium},
        {"Samsung\tuniversal8895", PresetTypes::High},
        {"universal7420", PresetTypes::Medium},
        {"MT6771", PresetTypes::Medium},
        {"MT - 6799", PresetTypes::Medium},
        {"unknow", PresetTypes::High},
        // The earlier rule decides; digits too long for 32 bits read as 0.
        {"MSM8953 MT6799", PresetTypes::Medium},
        {"SDM99999999999", PresetTypes::Medium},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckWith(c.cpu), c.want) << c.cpu;
}

TEST_F(DeviceCheckTest, WithoutHdrOrPostEffectsEveryDeviceGetsMedium) {
    struct Case {
        const char* name;
        std::function<void()> limit;
    } cases[] = {
        {"no half-float targets", [] { Platform::device().unsupportedRenderTextureFormats = {2}; }},
        {"no image effects", [] { Platform::device().supportsImageEffects = false; }},
        {"broken HDR rendering", [] { Platform::device().hdrRenderWorks = false; }},
    };
    // The row with hdrRenderWorks off stands last because the checks after the loop read the state
    // it leaves behind. The processor is the same in each row, so the rows differ only in their
    // limit.
    for (const auto& c : cases) {
        Restart();
        AddHdrTestCamera();
        AnswerCpu("SDM845");
        c.limit();
        SettingsManager::CheckHardwareEnvironment();
        EXPECT_EQ(SettingsManager::recommend().type, PresetTypes::Medium) << c.name;
    }
    // The failed HDR probe lowers the tier for the rest of the run.
    EXPECT_EQ(Platform::device().graphicsTier, engine::GraphicsTier::Tier1);
    EXPECT_FALSE(SettingsManager::Running().supportHDR());
}

TEST_F(DeviceCheckTest, AWorkingProbeLeavesTheTestCameraDisabledAndPicksTheTierFormat) {
    auto camera = AddHdrTestCamera();
    AnswerCpu("SDM845");
    SettingsManager::CheckHardwareEnvironment();
    auto& m = SettingsManager::Running();
    EXPECT_TRUE(m.supportHDR());
    EXPECT_TRUE(m.supportPostEffect());
    EXPECT_EQ(m.HDRFormat(), 2);  // probed at tier 2
    // One render shows that the probe really drew; the Tier1 test expects 0 because the check
    // gives up before drawing.
    EXPECT_EQ(camera->renderCount, 1);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(camera->cullingMask, 0);
    EXPECT_TRUE(Logged(
        "HDR Render Format [<color=#00DDFF><b>RGBAHalf</b></color>] is [<color=#00FF00><b>Supported</b></color>]"));
    EXPECT_TRUE(Logged(
        "HDR: <color=#00FF00><b>passed</b></color>, Post Effect: <color=#00FF00><b>passed</b></color>, HDR Format: "
        "<color=#00FF00><b>RGBAHalf</b></color>, Final Tier: <color=#00FF00><b>Tier2</b></color>"));
    EXPECT_TRUE(Logged("CPU Hardware: <color=#00DDFF>SDM845</color>"));
}

// Covers two ways to lose HDR without a failed render. No processor text is set, and an unknown
// processor gives High when HDR works, so the Medium expected here comes from the missing HDR.
TEST_F(DeviceCheckTest, LowestTierOrMissingTestCameraTurnHdrOff) {
    Platform::device().graphicsTier = engine::GraphicsTier::Tier1;
    auto camera = AddHdrTestCamera();
    SettingsManager::CheckHardwareEnvironment();
    EXPECT_FALSE(SettingsManager::Running().supportHDR());
    EXPECT_FALSE(SettingsManager::Running().supportPostEffect());
    EXPECT_EQ(camera->renderCount, 0);
    EXPECT_EQ(SettingsManager::recommend().type, PresetTypes::Medium);
    EXPECT_TRUE(Logged("Disable hdr and post effect support on old devices..."));

    Restart();
    // Disabling the camera would not be enough, since the check normally works with a disabled
    // one. The test still holds a pointer to it, so the check has to treat a destroyed object as
    // missing.
    engine::DestroyImmediate(camera->gameObject());
    SettingsManager::CheckHardwareEnvironment();
    EXPECT_TRUE(Logged("SettingsManager::CheckHDRSupport: Missing or invalid test camera, HDR support is disabled..."));
    EXPECT_FALSE(SettingsManager::Running().supportHDR());
    EXPECT_EQ(SettingsManager::recommend().type, PresetTypes::Medium);
}

TEST_F(DeviceCheckTest, FailingCpuProbeIsLoggedAndReadsAsUnknown) {
    // This machine's answer: no description.
    AddHdrTestCamera();
    SettingsManager::CheckHardwareEnvironment();
    EXPECT_TRUE(Logged("CPU Hardware: <color=#00DDFF>unknow</color>"));
    EXPECT_EQ(SettingsManager::recommend().type, PresetTypes::High);
    // A device whose probe fails.
    Restart();
    AddHdrTestCamera();
    engine::AndroidBridge::SetStaticHandler(SettingsManager::kAndroidSupportClass, "GetCPUInfo",
                                            [](const engine::BridgeArgs&) {
                                                // The failure text must reach the log, yet the check
                                                // goes on with the same fallback as for a missing
                                                // description.
                                                return engine::BridgeResult::Fail("the processor cannot be read");
                                            });
    SettingsManager::CheckHardwareEnvironment();
    EXPECT_TRUE(Logged("the processor cannot be read"));
    EXPECT_TRUE(Logged("CPU Hardware: <color=#00DDFF>unknow</color>"));
    EXPECT_EQ(SettingsManager::recommend().type, PresetTypes::High);
}

// HD mode is three quarters of the original size, so 1920x1080 gives 1440x810, but 1280x720 stays
// as it is. LD mode depends on the recommendation: 1920x1080 drops to two thirds, 1280x720, with
// SDM660 and to half, 960x540, with SDM636. A 1280x720 screen with SDM660 goes to 1024x576, four
// fifths. Sizes are whole numbers, so two thirds of 2560, about 1706.67, becomes 1706.
TEST_F(DeviceCheckTest, ResolutionModesFromTheScreenList) {
    struct Case {
        std::vector<Resolution> list;
        const char* cpu;  // decides the recommendation
        Resolution origin, hd, ld;
        float aspect;
    } cases[] = {
        {{{1280, 720, 60}, {1920, 1080, 60}}, "SDM636", {1920, 1080, 60}, {1440, 810, 60}, {960, 540, 60}, 1.7777778f},
        {{{1280, 720, 60}, {1920, 1080, 60}}, "SDM660", {1920, 1080, 60}, {1440, 810, 60}, {1280, 720, 60}, 1.7777778f},
        {{{1280, 720, 60}}, "SDM660", {1280, 720, 60}, {1280, 720, 60}, {1024, 576, 60}, 1.7777778f},
        {{{2340, 1080, 60}}, "SDM660", {2340, 1080, 60}, {1755, 810, 60}, {1560, 720, 60}, 2.1666667f},
        {{{2340, 1080, 60}}, "SDM636", {2340, 1080, 60}, {1755, 810, 60}, {1170, 540, 60}, 2.1666667f},
        {{{2560, 1440, 60}}, "SDM660", {2560, 1440, 60}, {1920, 1080, 60}, {1706, 960, 60}, 1.7777778f},
        {{{2560, 1440, 60}}, "SDM636", {2560, 1440, 60}, {1920, 1080, 60}, {1279, 720, 60}, 1.7777778f},
        // An empty list stands for the current screen.
        {{}, "SDM660", {1280, 720, 60}, {1280, 720, 60}, {1024, 576, 60}, 1.7777778f},
    };
    for (const auto& c : cases) {
        Restart();
        Platform::screen().resolutions = c.list;
        AddHdrTestCamera();
        AnswerCpu(c.cpu);
        SettingsManager::CheckHardwareEnvironment();
        const auto& m = SettingsManager::Running();
        EXPECT_EQ(m.OriginResolution(), c.origin) << c.origin.width << " " << c.cpu;
        EXPECT_EQ(m.HDResolution(), c.hd) << c.origin.width << " " << c.cpu;
        EXPECT_EQ(m.LDResolution(), c.ld)
            << c.origin.width << " " << c.cpu << ": " << m.LDResolution().width << "x" << m.LDResolution().height;
        EXPECT_FLOAT_EQ(m.deviceAspectRatio(), c.aspect);
    }
    // These values match the last row, whose empty list falls back to the 1280x720 screen at 60
    // Hz. The ratio 1.7777778 is printed with two decimals.
    EXPECT_TRUE(Logged(
        "Resolution Info: <color=#00DDFF>AspectRatio: <color=#00FF00><b>[1.78]</b></color>, Original: "
        "<color=#00FF00><b>[1280x720@60Hz]</b></color>, HD mode: <color=#00FF00><b>[1280x720@60Hz]</b></color>, LD mode: "
        "<color=#00FF00><b>[1024x576@60Hz]</b></color></color>"));
}

TEST_F(DeviceCheckTest, DoesNothingOnceTheGameHasStarted) {
    AddHdrTestCamera();
    // The camera is in place, yet with this flag set the check must leave no log line, no
    // recommendation and no resolution request.
    core::Game::started = true;
    SettingsManager::CheckHardwareEnvironment();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SettingsManager::recommend().ToInt(), 0);
    EXPECT_TRUE(Platform::resolutionRequests().empty());
}

TEST_F(DeviceCheckTest, LoadsTheStoredVideoSettingsAndSwitchesToTheirMode) {
    Platform::screen().resolutions = {{1280, 720, 60}, {1920, 1080, 60}};
    Platform::screen().width = 1920;
    Platform::screen().height = 1080;
    AddHdrTestCamera();
    AnswerCpu("SDM660");
    settings::VideoSettings stored = settings::VideoSettings::fantasic;
    // The record must be written before the check, which loads it. The recommendation remains High
    // while the current settings become Fantasic, so the stored choice wins over the recommended
    // one.
    stored.WriteToCache();
    SettingsManager::CheckHardwareEnvironment();
    EXPECT_EQ(SettingsManager::current().type, PresetTypes::Fantasic);
    EXPECT_TRUE(Logged("Rec video settings: [<color=#00DDFF>type: <color=#00FF00><b>High</b></color></color>"));
    EXPECT_TRUE(Logged("Cur video settings: [<color=#00DDFF>type: <color=#00FF00><b>Fantasic</b></color></color>"));
    // The stored record asks for the high-definition mode.
    ASSERT_EQ(Platform::resolutionRequests().size(), 1u);
    EXPECT_EQ(Platform::resolutionRequests()[0].width, 1440);
    EXPECT_EQ(Platform::resolutionRequests()[0].height, 810);
    EXPECT_TRUE(SettingsManager::HD());
}

}  // namespace
}  // namespace settingstest
