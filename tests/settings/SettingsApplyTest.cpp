/*
 * Runs SettingsManager against a made-up device and checks that each change reaches the store, the
 * engine state, the camera's components and the global event listeners. A test usually starts with
 * CheckDevice, which settles the recommendation and the first screen mode, then puts a MainCamera
 * into a running level and calls the setters. Screen mode switches finish over later frames, so
 * tests that change HD tick the engine before they look. An EventLog counts from its construction,
 * so where it is declared decides which events a test sees.
 */
#include <map>

#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "settings/CameraEffects.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using engine::Platform;
using settings::AudioSettings;
using settings::InputSettings;
using settings::SettingsManager;
using settings::VideoSettings;

// Counts the settings events (global listeners) in the order they come.
struct EventLog {
    std::vector<std::string> names;
    // Kept with their names so that the destructor removes the very handlers that were added.
    std::vector<std::pair<std::string, core::Handler>> handlers;
    EventLog() {
        for (const char* n : {SettingsManager::kVideoSettingsUpdate, SettingsManager::kAudioSettingsUpdate,
                              SettingsManager::kInputSettingsUpdate, SettingsManager::kResolutionChanged}) {
            std::string name = n;
            // The lambda holds this and its own copy of the name, so the log must stay at its
            // address for as long as it is registered.
            handlers.emplace_back(name, core::Handler::Bind(this, n, [this, name] { names.push_back(name); }));
            core::EventManager::AddEventListener(name, handlers.back().second);
        }
    }
    ~EventLog() {
        // The listeners are global: one left behind would push into a destroyed vector the next
        // time its event came.
        for (auto& [n, h] : handlers) core::EventManager::RemoveEventListener(n, h);
    }
    int Count(const std::string& n) const { return static_cast<int>(std::count(names.begin(), names.end(), n)); }
};

// A level's main camera with the three effect components and a profile.
struct MainCamera {
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<settings::PostProcessingBehaviour> post;
    std::shared_ptr<settings::FastMobileBloomDOF> postLow;
    std::shared_ptr<settings::ColorCorrectionLookup> lutLow;
    // The object belongs to no level yet. UseCamera or RunLevel moves it under a level's cameras
    // and tags it; a test may also pass the camera straight to ApplyVideoSettings.
    explicit MainCamera(const char* name = "Main Camera") {
        auto go = engine::GameObject::Create(name);
        camera = go->AddComponent<engine::Camera>();
        post = go->AddComponent<settings::PostProcessingBehaviour>();
        post->profile = std::make_shared<settings::PostProcessingProfile>();
        postLow = go->AddComponent<settings::FastMobileBloomDOF>();
        lutLow = go->AddComponent<settings::ColorCorrectionLookup>();
    }
};

class SettingsApplyTest : public SettingsTest {
protected:
    // A device with HDR and post effects that the check recommends `cpu` for, screen 1920x1080.
    void CheckDevice(const char* cpu = "SDM660") {
        Platform::screen().resolutions = {{1280, 720, 60}, {1920, 1080, 60}};
        Platform::screen().width = 1920;
        Platform::screen().height = 1080;
        // Everything the device reports has to be in place before CheckHardwareEnvironment runs:
        // the screen modes, this camera with its target texture, and the CPU answer.
        auto go = engine::GameObject::Create("hdrTest");
        auto cam = go->AddComponent<engine::Camera>();
        cam->targetTexture = std::make_shared<engine::RenderTexture>(4, 4, 2);
        // The lambda keeps the pointer, not the text, so cpu has to outlive the handler. String
        // literals do.
        engine::AndroidBridge::SetStaticHandler(SettingsManager::kAndroidSupportClass, "GetCPUInfo",
                                                [cpu](const engine::BridgeArgs&) {
                                                    return engine::BridgeResult::Of(std::string(cpu));
                                                });
        SettingsManager::CheckHardwareEnvironment();
        // Letting that switch finish here keeps its events out of an EventLog made after this
        // call.
        Frames(3);  // the first switch to the stored mode
    }
    // Each call builds a new level around the same camera, so a test can go from a normal level to
    // a battle and back with one set of components.
    void UseCamera(const MainCamera& main, bool battle = false) { RunLevel(main.camera, battle); }
};

// The FPS setter limits 100 to 80 and 25 to 30 but leaves 45 alone. The MSAA setter brings values
// to 0, 2, 4 or 8: 3 and 5 go down to 2 and 4, 9 stops at 8, -1 becomes 0 and 1 goes up to 2.
TEST_F(SettingsApplyTest, VideoSettersClampQuantiseAndPersist) {
    CheckDevice();
    struct Case {
        int32_t set, live;
    } fps[] = {{100, 80}, {25, 30}, {45, 45}};
    for (const auto& c : fps) {
        SettingsManager::FPS(c.set);
        EXPECT_EQ(SettingsManager::FPS(), c.live);
        // The FPS sits in the low byte of the packed record. With nothing stored, the fallback of
        // -1 would give 255 here, which matches none of the cases.
        EXPECT_EQ(store().GetInt(VideoSettings::CACHE_NAME, -1) & 0xFF, c.live);
    }
    // A stored 80 reads back as 60 at the next start.
    SettingsManager::FPS(80);
    // The live range reaches 80 while the range accepted by a read ends at 60, so the live value
    // and the one after a restart can differ.
    EXPECT_EQ(VideoSettings::ReadFromCache().FPS, 60);

    struct Msaa {
        int32_t set, live;
    } msaa[] = {{3, 2}, {5, 4}, {9, 8}, {-1, 0}, {1, 2}};
    for (const auto& c : msaa) {
        SettingsManager::msaaLevel(c.set);
        EXPECT_EQ(SettingsManager::msaaLevel(), c.live);
        EXPECT_EQ(SettingsManager::current().MSAA, c.live);
    }
    // 3 against a live 2 still writes and re-applies (compared before quantising).
    EventLog events;
    // The update event needs a main camera that carries the effect components, so one is put in
    // place before the events are counted.
    MainCamera main;
    UseCamera(main);
    // The loop's last case left the live level at 2. The 3 differs from it and raises one event
    // although it ends as 2 again; the 2 that follows is equal and raises none.
    SettingsManager::msaaLevel(3);
    EXPECT_EQ(events.Count(SettingsManager::kVideoSettingsUpdate), 1);
    SettingsManager::msaaLevel(2);
    EXPECT_EQ(events.Count(SettingsManager::kVideoSettingsUpdate), 1);
    EXPECT_EQ(Platform::app().antiAliasing, 2);
}

// The target comes from both the setting and the recommendation: an FPS of 60 gives a target of 40
// on one CPU and 30 on the other, while a setting of 30 stays 30.
TEST_F(SettingsApplyTest, TargetFrameRateDependsOnTheRecommendation) {
    struct Case {
        const char* cpu;
        int32_t fps;
        int want;
    } cases[] = {{"SDM660", 60, 40}, {"SDM636", 60, 30}, {"SDM660", 30, 30}};
    for (const auto& c : cases) {
        // The recommendation is process state, so it is dropped before the next CPU is checked.
        Restart();
        CheckDevice(c.cpu);
        // Moving to another value first makes the next call a real change, whatever FPS the device
        // check left behind.
        SettingsManager::FPS(c.fps == 30 ? 40 : 30);
        SettingsManager::FPS(c.fps);
        EXPECT_EQ(engine::Clock::Current().targetFrameRate(), c.want) << c.cpu << " " << c.fps;
    }
}

// The setter only starts a switch, which completes over later frames. Of the three calls made
// without a frame between them only the last gets to finish, so the log holds one pair of events,
// with the resolution before the video settings.
TEST_F(SettingsApplyTest, HdToggleRunsOneSwitchThenAppliesTheVideoSettings) {
    CheckDevice();
    MainCamera main;
    UseCamera(main);
    ASSERT_FALSE(SettingsManager::HD());  // recommended presets run low definition
    EventLog events;
    SettingsManager::HD(true);
    SettingsManager::HD(false);
    SettingsManager::HD(true);  // each switch stops the one before
    // Nothing may be reported before a frame has run, not even for the switches that were stopped.
    EXPECT_TRUE(events.names.empty());
    Frames(2);
    ASSERT_EQ(events.names,
              (std::vector<std::string>{SettingsManager::kResolutionChanged, SettingsManager::kVideoSettingsUpdate}));
    EXPECT_EQ(Platform::screen().currentResolution(), SettingsManager::Running().HDResolution());
    EXPECT_TRUE(SettingsManager::current().HD);
    EXPECT_FALSE(SettingsManager::Running().resolutionChanging());
}

TEST_F(SettingsApplyTest, AScreenThatNeverReportsTheModeGoesOnAfterTwoSeconds) {
    CheckDevice();
    // The low mode gets the high mode's refresh rate; a screen that never takes it times out.
    Platform::screen().applyResolutionRequests = false;
    EventLog events;
    SettingsManager::HD(true);
    Frames(55);  // 1.83 s
    EXPECT_EQ(events.Count(SettingsManager::kResolutionChanged), 0);
    // That makes 61 frames of 1/30 s, or 2.03 s, just past the limit.
    Frames(6);
    EXPECT_EQ(events.Count(SettingsManager::kResolutionChanged), 1);
    // Another 2.33 s, longer than the limit itself, would bring out a second report if the wait
    // were started again.
    Frames(70);
    EXPECT_EQ(events.Count(SettingsManager::kResolutionChanged), 1);
    const auto& last = Platform::resolutionRequests().back();
    EXPECT_EQ(last.refreshRate, SettingsManager::Running().HDResolution().refreshRate);
    EXPECT_TRUE(last.fullScreen);
}

TEST_F(SettingsApplyTest, MainCameraEffectsFollowHdrAndTheLevelKind) {
    CheckDevice();
    MainCamera main;
    UseCamera(main);
    SettingsManager::UpdateSettings();
    // With HDR: the stack with full bloom and colour grading; no lightweight effects.
    EXPECT_TRUE(main.camera->allowHDR);
    EXPECT_TRUE(main.post->enabled());
    EXPECT_FALSE(main.postLow->enabled());
    // This refers to the profile object itself, so the checks below follow flags that are changed
    // in place. They would not follow a profile swapped for another one.
    const auto& p = *main.post->profile;
    EXPECT_TRUE(p.bloom.enabled);
    EXPECT_FALSE(p.bloomMedium.enabled);
    EXPECT_TRUE(p.colorGrading.enabled);
    EXPECT_FALSE(p.userLut.enabled);
    EXPECT_TRUE(p.depthOfField.enabled);  // the high preset has depth of field
    // A battle level switches depth of field off whatever the setting says. The setting itself is
    // kept, so the effect returns with the next normal level.
    UseCamera(main, true);
    SettingsManager::UpdateSettings();
    EXPECT_FALSE(p.depthOfField.enabled);
    UseCamera(main);
    SettingsManager::UpdateSettings();
    EXPECT_TRUE(p.depthOfField.enabled);

    // Without HDR: medium bloom and the lookup texture.
    SettingsManager::enableHDR(false);
    // There is no UpdateSettings call here: the setter applies the change to the running level's
    // camera and also stores it, as the last check shows.
    EXPECT_FALSE(main.camera->allowHDR);
    EXPECT_FALSE(p.bloom.enabled);
    EXPECT_TRUE(p.bloomMedium.enabled);
    EXPECT_TRUE(p.userLut.enabled);
    EXPECT_FALSE(VideoSettings::ReadFromCache().HDR);
}

TEST_F(SettingsApplyTest, SceneEnvironmentAppliesToEachLevelsCamera) {
    CheckDevice();
    MainCamera battleCamera("battle camera");
    auto battle = RunLevel(battleCamera.camera, true);
    // Created after the level, so the count starts with the event dispatched by hand below.
    EventLog events;
    // This goes to the level's own listeners. What the log counts is the global update raised once
    // the settings have been applied to the camera.
    battle->DispatchEvent(SettingsManager::kSceneCreateEnvironment);
    EXPECT_EQ(events.Count(SettingsManager::kVideoSettingsUpdate), 1);
    EXPECT_FALSE(battleCamera.post->profile->depthOfField.enabled);
    EXPECT_TRUE(battleCamera.post->profile->bloom.enabled);

    // A camera lacking a component: frame rate and anti-aliasing only, no event.
    auto bare = engine::GameObject::Create("bare")->AddComponent<engine::Camera>();
    // A level's own main camera always carries them: this one stands in for such a camera.
    settings::SettingsLevelHooks::currentMainCamera.Set([bare] { return bare; });
    // No MSAA level is ever -1, so finding the live level here afterwards proves that it was
    // applied again even though no event was raised.
    Platform::app().antiAliasing = -1;
    battle->DispatchEvent(SettingsManager::kSceneCreateEnvironment);
    EXPECT_EQ(events.Count(SettingsManager::kVideoSettingsUpdate), 1);
    EXPECT_EQ(Platform::app().antiAliasing, SettingsManager::msaaLevel());

    // No camera at all after the game started is logged.
    settings::SettingsLevelHooks::currentMainCamera.Reset();
    // With the hook back on its default and no level running there is nowhere to take a camera
    // from, and the message gives the level as -1.
    level::Level::current.reset();
    core::Game::started = true;
    SettingsManager::UpdateSettings();
    EXPECT_TRUE(Logged("SettingsManager::CheckCamera: Current level <b>[-1]</b> missing main camera."));
}

TEST_F(SettingsApplyTest, ExtraCamerasAndTheLowRecommendation) {
    CheckDevice();
    MainCamera preview("preview");
    SettingsManager::enablePosEffect(false);
    // The camera is passed in directly, so it needs no level. With post effects off, both the full
    // stack and the lightweight components have to be disabled.
    SettingsManager::ApplyVideoSettings(preview.camera);
    EXPECT_FALSE(preview.post->enabled());
    EXPECT_FALSE(preview.postLow->enabled());
    EXPECT_FALSE(preview.lutLow->enabled());

    SettingsManager::enablePosEffect(true);
    SettingsManager::enableHDR(false);
    // Kept so that it can be put back below: the two applies then differ in the recommendation
    // alone. With HDR off, a low one selects the lightweight components, and the device's own
    // selects the stack with medium bloom.
    auto rec = SettingsManager::recommend();
    SettingsManager::recommend(VideoSettings{});  // Low: as before the device check
    SettingsManager::ApplyVideoSettings(preview.camera);
    EXPECT_FALSE(preview.post->enabled());
    EXPECT_TRUE(preview.postLow->enabled());
    EXPECT_TRUE(preview.lutLow->enabled());
    SettingsManager::recommend(rec);
    SettingsManager::ApplyVideoSettings(preview.camera);
    EXPECT_TRUE(preview.post->enabled());
    EXPECT_TRUE(preview.post->profile->bloomMedium.enabled);
    EXPECT_FALSE(preview.postLow->enabled());
    SettingsManager::ApplyVideoSettings(nullptr);  // ignored
}

TEST_F(SettingsApplyTest, AudioLoadPreviewAndRestore) {
    auto config = boot::GeneralConfigInfo::BuiltIn();
    config->volume = config->bgmVolume = config->voiceVolume = config->soundVolume = 1.0f;
    config->maxBgmVolume = 0.8f;
    boot::GeneralConfigInfo::defaultConfig() = config;
    // Written before the load, so the current record differs from the configured defaults of 1 and
    // the two log lines can be told apart.
    AudioSettings{0.9f, 0.5f, 1.0f, 0.3f}.WriteToCache();
    // A device without audio only causes a warning. The load still goes on to apply the volumes
    // and raise its event.
    Platform::device().supportsAudio = false;
    EventLog events;
    SettingsManager::LoadAudioSettings();
    EXPECT_TRUE(Logged("Current device does not support audio..."));
    EXPECT_TRUE(Logged("Def audio settings: [<color=#00DDFF>volume: <color=#00FF00><b>1</b></color></color>"));
    EXPECT_TRUE(Logged("Cur audio settings: [<color=#00DDFF>volume: <color=#00FF00><b>0.9</b></color></color>"));
    // The stored 0.5 is scaled by the configured maximum of 0.8. The master volume is not part of
    // it, or the result would be 0.36.
    EXPECT_FLOAT_EQ(SettingsManager::realBgmVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.9f);
    EXPECT_EQ(events.Count(SettingsManager::kAudioSettingsUpdate), 1);

    SettingsManager::volume(0.3f);  // a preview
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    // The preview reaches the listener but leaves the saved record alone, which is what
    // UpdateCurrentAudio goes back to.
    EXPECT_FLOAT_EQ(SettingsManager::currentAudio().volume, 0.9f);
    SettingsManager::UpdateCurrentAudio();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.9f);
    // One event each from the load, the preview and the restore.
    EXPECT_EQ(events.Count(SettingsManager::kAudioSettingsUpdate), 3);

    // Saving an equal record changes nothing; a different one is stored and applied.
    SettingsManager::currentAudio(AudioSettings{0.901f, 0.5f, 1.0f, 0.3f});
    // 0.901 and the saved 0.9 pack to the same whole percent, so the save counts as equal and
    // raises nothing.
    EXPECT_EQ(events.Count(SettingsManager::kAudioSettingsUpdate), 3);
    SettingsManager::currentAudio(AudioSettings{0.2f, 0.5f, 1.0f, 0.3f});
    EXPECT_EQ(events.Count(SettingsManager::kAudioSettingsUpdate), 4);
    EXPECT_FLOAT_EQ(AudioSettings::ReadFromCache().volume, 0.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.2f);
}

TEST_F(SettingsApplyTest, AudioOnADeviceWithAudioWarnsNothing) {
    SettingsManager::LoadAudioSettings();
    EXPECT_FALSE(Logged("does not support audio"));
    // Shows that the load really ran. The missing warning alone would also pass if nothing had
    // happened.
    EXPECT_TRUE(Logged("Cur audio settings: ["));
}

TEST_F(SettingsApplyTest, InputLoadAndLiveValues) {
    InputSettings{2, 60.0f}.WriteToCache();
    EventLog events;
    SettingsManager::LoadInputSettings();
    // The defaults are logged apart from the stored record, so they show 0 and 75 although 2 and
    // 60 are in force.
    EXPECT_TRUE(
        Logged("Def input settings: [<color=#00DDFF>movementType: <color=#00FF00><b>0</b></color></color>, "
               "<color=#00DDFF>touchSensitivity: <color=#00FF00><b>75</b></color></color>]"));
    EXPECT_TRUE(Logged("Cur input settings: [<color=#00DDFF>movementType: <color=#00FF00><b>2</b></color></color>"));
    EXPECT_EQ(SettingsManager::movementType(), 2);
    EXPECT_FLOAT_EQ(SettingsManager::touchSensitivity(), 60.0f);
    EXPECT_EQ(events.Count(SettingsManager::kInputSettingsUpdate), 1);

    SettingsManager::touchSensitivity(60.0f);  // unchanged: nothing
    SettingsManager::touchSensitivity(30.0f);
    EXPECT_EQ(events.Count(SettingsManager::kInputSettingsUpdate), 2);
    // The setter changes only the live value. The saved record keeps its 60 until a whole record
    // is assigned.
    EXPECT_FLOAT_EQ(SettingsManager::currentInput().touchSensitivity, 60.0f);
    // The comparison is with the saved record and not with the live 30: 60.4 loses its fraction
    // and becomes 60, and the movement type is still 2.
    SettingsManager::currentInput(InputSettings{2, 60.4f});  // equal when packed
    EXPECT_EQ(events.Count(SettingsManager::kInputSettingsUpdate), 2);
    SettingsManager::currentInput(InputSettings{1, 60.0f});
    EXPECT_EQ(events.Count(SettingsManager::kInputSettingsUpdate), 3);
    EXPECT_EQ(InputSettings::ReadFromCache().movementType, 1);
}

TEST_F(SettingsApplyTest, InitializeOnlyMarksTheManager) {
    EXPECT_FALSE(SettingsManager::initialized());
    SettingsManager::Initialize();
    SettingsManager::Initialize();
    EXPECT_TRUE(SettingsManager::initialized());
    // Loading audio or input settings writes log lines, so an empty log shows that neither call
    // loaded them.
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace settingstest
