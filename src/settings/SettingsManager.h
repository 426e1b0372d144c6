#pragma once
// The one component that knows what the device can do and which settings the player uses: the
// device check and recommendation at launch, the persisted video, audio and input records, the
// live values in force beside them, and their applying (anti-aliasing, frame rate, the main
// camera's HDR, multisampling and effects, the screen mode, the volumes) with an event after
// each kind of change.
//
// Setting a record (`current`, `currentAudio`, `currentInput`) stores, writes and applies it;
// setting a live value (`volume`, `touchSensitivity`, `enableBloom`, ...) applies it without
// storing it (previews), and some video setters do both.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Hook.h"
#include "core/Singleton.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Routine.h"
#include "settings/SettingsRecords.h"
#include "util/DataFiles.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace settings {

class ManagerHost;
class PostProcessingBehaviour;
class FastMobileBloomDOF;
class ColorCorrectionLookup;

// What the manager needs of the level framework; unset hooks mean no level is running.
struct SettingsLevelHooks {
    // The running level's battle flag, none when no level is live.
    static core::Hook<std::optional<bool>()> currentIsBattle;
    // The battle flag of the level that sent an event, none when the sender is not a live level.
    static core::Hook<std::optional<bool>(const core::EventDispatcher*)> senderIsBattle;
    static core::Hook<std::shared_ptr<engine::Camera>()> currentMainCamera;
    static core::Hook<std::string()> currentOrNextLevel;
};

class SettingsManager : public core::SingletonBehaviourOf<SettingsManager> {
public:
    static constexpr const char* kVideoSettingsUpdate = "OnVideoSettingsUpdate";
    static constexpr const char* kAudioSettingsUpdate = "OnAudioSettingsUpdate";
    static constexpr const char* kInputSettingsUpdate = "OnInputSettingsUpdate";
    static constexpr const char* kResolutionChanged = "OnResolutionChanged";
    static constexpr const char* kSceneCreateEnvironment = "OnSceneCreateEnvironment";
    static constexpr const char* kAndroidSupportClass = util::FileFunctions::kVelkaClass;
    static constexpr float kResolutionTimeout = 2.0f;

    void Awake() override;
    void OnEngineDestroy() override;

    // --- Launch ---
    static void CheckHardwareEnvironment();
    static void Initialize();
    static bool initialized();
    static void LoadAudioSettings();
    static void LoadInputSettings();

    // --- Records ---
    static const VideoSettings& recommend();
    static void recommend(const VideoSettings& value);
    static const VideoSettings& current();
    static void current(VideoSettings value);
    static const AudioSettings& currentAudio();
    static void currentAudio(const AudioSettings& value);
    static const InputSettings& currentInput();
    static void currentInput(const InputSettings& value);
    static const AudioSettings& recommendAudio();
    static void recommendAudio(const AudioSettings& value);
    static const InputSettings& recommendInput();
    static void recommendInput(const InputSettings& value);

    // --- Live values ---
    static bool enableHDR();
    static void enableHDR(bool value);
    static bool enablePosEffect();
    static void enablePosEffect(bool value);
    static bool enableDOF();
    static void enableDOF(bool value);
    static int32_t effectLevel();
    static void effectLevel(int32_t value);
    static int32_t FPS();
    static void FPS(int32_t value);
    static int32_t msaaLevel();
    static void msaaLevel(int32_t value);
    static bool HD();
    static void HD(bool value);
    static bool enableBloom();
    static void enableBloom(bool value);
    static bool enableColorGrading();
    static void enableColorGrading(bool value);
    static bool enableLut();
    static void enableLut(bool value);
    static float volume();
    static void volume(float value);
    static float bgmVolume();
    static void bgmVolume(float value);
    static float voiceVolume();
    static void voiceVolume(float value);
    static float soundVolume();
    static void soundVolume(float value);
    static float realVolume();
    static float realBgmVolume();
    static float realVoiceVolume();
    static float realSoundVolume();
    static int32_t movementType();
    static void movementType(int32_t value);
    static float touchSensitivity();
    static void touchSensitivity(float value);

    // --- Applying ---
    static void UpdateCurrent(bool force);
    static void UpdateCurrentAudio();
    static void UpdateCurrentInput();
    static void UpdateSettings();
    static void UpdateAudioSettings();
    static void UpdateInputSettings();
    static void SetResolution(int32_t width, int32_t height, bool fullscreen);
    static void SetResolution(int32_t width, int32_t height, int32_t refreshrate, bool fullscreen);
    // HDR, multisampling and post effects on a camera other than the main one.
    static void ApplyVideoSettings(const std::shared_ptr<engine::Camera>& camera);

    // --- Device capabilities (after the check) ---
    bool supportHDR() const { return m_supportHDR; }
    bool supportPostEffect() const { return m_supportPostEffect; }
    int32_t HDRFormat() const { return m_HDRFormat; }
    float deviceAspectRatio() const { return m_deviceAspectRatio; }
    const engine::Resolution& OriginResolution() const { return m_originResolution; }
    const engine::Resolution& HDResolution() const { return m_HDResolution; }
    const engine::Resolution& LDResolution() const { return m_LDResolution; }
    bool resolutionChanging() const { return m_changeResolution.running(); }

    // --- Instance forms ---
    void _CheckHardwareEnvironment();
    void _CheckRenderTextureSupport();
    void _CheckHDRSupport();
    bool _CheckHDRSupportWithTier(const std::shared_ptr<engine::Camera>& camera, engine::GraphicsTier tier);
    void _CheckRecommendSettings();
    void _CheckResolutionSupport();
    void _UpdateCurrent(bool force);
    void _UpdateVideoSettings();
    void _UpdateVideoSettings(bool canUseDOF);
    void _UpdateAudioSettings();
    void _UpdateInputSettings();
    void _SetResolution(int32_t width, int32_t height, int32_t refreshrate, bool fullscreen, bool dispatchEvent);
    bool ValidateResolution() const;
    bool CheckCamera();
    void OnSceneCreateEnvironment(core::Event_& e);

    // Class-level state and the instance back to their start (tests only).
    static void Reset();

private:
    template <class T>
    static void StoreVideo(T SettingsManager::*live, T VideoSettings::*field, T value, bool switchMode);
    template <class T>
    static void SetLive(T SettingsManager::*live, T value, void (SettingsManager::*update)());
    engine::Routine _UpdateCurrentDelay();
    void CopyCurrentToLive();
    void _ApplyVideoSettings(const std::shared_ptr<engine::Camera>& camera);
    std::shared_ptr<ManagerHost> host();

    // Device capabilities.
    bool m_supportHDR = false;
    bool m_supportPostEffect = false;
    int32_t m_HDRFormat = -1;
    float m_deviceAspectRatio = 0;
    engine::Resolution m_HDResolution;
    engine::Resolution m_originResolution;
    engine::Resolution m_LDResolution;

    // Live values.
    bool m_enableHDR = true;
    bool m_enablePosEffect = true;
    bool m_enableBloom = true;
    bool m_enableColorGrading = true;
    bool m_enableLut = true;
    bool m_enableDOF = true;
    bool m_HD = true;
    int32_t m_msaaLevel = 2;
    int32_t m_effectLevel = 1;
    int32_t m_FPS = 60;
    float m_volume = 1.0f, m_bgmVolume = 1.0f, m_voiceVolume = 1.0f, m_soundVolume = 1.0f;
    float m_realVolume = 1.0f, m_realBgmVolume = 1.0f, m_realVoiceVolume = 1.0f, m_realSoundVolume = 1.0f;
    int32_t m_movementType = 0;
    float m_touchSensitivity = 75.0f;

    // The camera the settings were last applied to and its effects (not owned).
    std::weak_ptr<engine::Camera> m_mainCamera;
    std::weak_ptr<PostProcessingBehaviour> m_post;
    std::weak_ptr<engine::Component> m_postLow;  // the light bloom: the image effect, or the start scene's switch
    std::weak_ptr<ColorCorrectionLookup> m_lutLow;
    engine::RoutineHandle m_changeResolution;
    float m_resChangeStartTime = -1.0f;
    std::weak_ptr<ManagerHost> m_host;
    bool m_listening = false;
};

}  // namespace settings
