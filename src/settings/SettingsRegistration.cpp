/*
 * Connects the settings, input and audio services to the layers that call them, by filling hooks
 * and registering config tables, component types and a window. RegisterSettings is the entry: it
 * runs the three registration helpers above it, and most of what it installs are small lambdas
 * that run when a hook is called, not at registration. A UI sound passes through two of them: the
 * find hook turns an object and an event kind into a clip name and a channel, and the play hook
 * hands that name to the audio manager. ResetSettings clears the state gathered in between.
 */
#include "settings/SettingsRegistration.h"

#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/launch/Launcher.h"
#include "core/Game.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "settings/AudioManager.h"
#include "settings/CameraEffects.h"
#include "settings/ComboInputInfo.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/LevelMusic.h"
#include "settings/NewInputFile.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsRecords.h"
#include "settings/UIAudio.h"
#include "settings/UIPads.h"
#include "settings/Window_Settings.h"
#include "settings/UISoundEffect.h"
#include "settings/forms/SettingsForms.h"
#include "ui/UIManager.h"
#include "ui/preview/PreviewServices.h"
#include "ui/window/WindowServices.h"

namespace settings {

namespace {

// A clip load through the bundle registry: done with its operation, holding the clip when the
// bundle has an audio asset of that name.
class BundleClipRequest : public AudioClipRequest {
public:
    explicit BundleClipRequest(std::shared_ptr<boot::AssetLoadOperation> operation)
        : m_operation(std::move(operation)) {}
    bool KeepWaiting() override {
        // The asset is fetched once, at the first poll after the operation ends. A bundle without
        // such an audio asset still ends the wait, with clip left as it was, so done alone does
        // not mean that there is a clip.
        if (!done && m_operation->isDone()) {
            done = true;
            if (auto asset = m_operation->GetAsset<engine::AudioClipAsset>()) clip = asset->clip;
        }
        return !done;
    }

private:
    std::shared_ptr<boot::AssetLoadOperation> m_operation;
};

// Each load makes the audio manager a holder of the bundle; it gives the holding back after the load.
void LoadClipsFromBundles() {
    AudioHooks::loadClip.Set(
        [](const std::string& bundle, const std::string& clip) -> std::shared_ptr<AudioClipRequest> {
            auto operation = boot::AssetManager::LoadAssetAsync(bundle, clip, engine::AssetKind::AudioClip);
            // BundleClipRequest dereferences its operation at the first poll, so a missing
            // operation is passed on as a null request instead of being wrapped.
            if (!operation) return nullptr;
            return std::make_shared<BundleClipRequest>(std::move(operation));
        });
    AudioHooks::releaseBundle.Set([](const std::string& bundle) { boot::AssetManager::UnloadAssetBundle(bundle); });
}

// The UI root's event hook plays the UI sounds of the target's record.
void BindUISounds() {
    ui::UISoundHooks::find.Set([](const std::shared_ptr<engine::GameObject>& target,
                                  engine::EventInterfaceTypes kind) -> std::optional<ui::UISoundHooks::Sound> {
        // Two overloads work together: the first finds the target's record, the second picks one
        // name from a list of that record. A failed lookup gives the shared empty record, not
        // null, so the record is used unchecked. No sound results when the kind has no list, the
        // list is empty, or a list of several names has no entry for the player's class.
        const auto record = UISoundEffect::GetSound(target);
        const auto* list = record->ListOf(kind);
        if (!list) return std::nullopt;
        auto name = UISoundEffect::GetSound(*list);
        if (!name) return std::nullopt;
        return ui::UISoundHooks::Sound{std::move(*name), static_cast<int32_t>(record->type), record->override};
    });
    ui::UISoundHooks::play.Set([](const std::string& name, int32_t type) {
        // The number is the record's type as the find hook cast it; a value that is neither SOUND
        // nor VOICE ends up as music.
        if (type == AudioManager::SOUND) AudioManager::PlaySound(name);
        else if (type == AudioManager::VOICE) AudioManager::PlayVoice(name);
        else AudioManager::PlayMusic(name, false, nullptr, {}, true, -1);
    });
    ui::UISoundHooks::stop.Set([](const std::string& name) { AudioManager::Stop(name); });
    ui::UISoundHooks::isInPlayListOrLoading.Set(
        [](const std::string& name) { return AudioManager::IsInPlayListOrLoading(name); });
    // The level is read at each call, so a later change of the setting reaches the previews
    // without a new registration.
    ui::PreviewServices::msaaLevel.Set([] { return SettingsManager::msaaLevel(); });
    // A window's root plays its show and hide sounds.
    ui::WindowServices::objectSounds.Set([](const std::shared_ptr<engine::GameObject>& go) {
        if (go) go->GetOrAddComponent<UIAudio>();
    });
}

void RegisterUIAudioAndPads() {
    using engine::ComponentRegistry;
    // The checks leave a type that is already registered as it is, so running this again does not
    // register it twice.
    if (!ComponentRegistry::Has(UIAudio::StaticTypeName())) ComponentRegistry::Register<UIAudio>();
    if (!ComponentRegistry::Has(UIAudioSimple::StaticTypeName())) ComponentRegistry::Register<UIAudioSimple>();
    if (!ComponentRegistry::Has(UIMovementPad::StaticTypeName())) ComponentRegistry::Register<UIMovementPad>();
    if (!ComponentRegistry::Has(UITouchPad::StaticTypeName())) ComponentRegistry::Register<UITouchPad>();
    ComponentRegistry::RegisterOnce<NewInputFile>();
}

}  // namespace

void RegisterSettings() {
    boot::ConfigManager::RegisterTable<InputKeyInfos>();
    boot::ConfigManager::RegisterTable<ComboInputInfos>();
    boot::ConfigManager::RegisterTable<UISoundEffects>();
    boot::ConfigManager::RegisterTable<AudioInLogicInfos>();
    configxml::forms::RegisterComboInputForms();
    // A scene's camera carries the post effects the video settings switch.
    engine::ComponentRegistry::RegisterOnce<PostProcessingBehaviour>(
        [](PostProcessingBehaviour& post, engine::TemplateFields&) {
            // Each component gets a profile of its own; with a shared one, switching an effect on
            // one camera would switch it on the others.
            post.profile = std::make_shared<PostProcessingProfile>();
        });
    engine::ComponentRegistry::RegisterOnce<ColorCorrectionLookup>({});
    // The level music and its zones, as the scenes carry them.
    engine::ComponentRegistry::RegisterOnce<AudioHelper>();
    engine::ComponentRegistry::RegisterOnce<AudioBGMTrigger>();
    engine::ComponentRegistry::RegisterOnce<AudioListenerHelper>({});
    SetMusicZoneLayers();
    // These lambdas only forward. The managers are first touched when the game start or the launch
    // calls the hook, so registration itself needs no manager to exist.
    core::Game::initializeInput.Set([] { InputManager::Initialize(); });
    core::Game::initializeAudio.Set([] { AudioManager::Initialize(); });
    boot::Launcher::checkHardwareEnvironment.Set([] { SettingsManager::CheckHardwareEnvironment(); });
    boot::Launcher::initializeSettings.Set([] { SettingsManager::Initialize(); });
    boot::Launcher::loadConfiguredSettings.Set([] {
        SettingsManager::LoadAudioSettings();
        SettingsManager::LoadInputSettings();
    });
    LoadClipsFromBundles();
    BindUISounds();
    RegisterUIAudioAndPads();
    ui::RegisterWindow<Window_Settings>(Window_Settings::kName);
}

// Besides the managers, this drops the sound records and the audio constants that were taken from
// the config tables. Until their InitializeOnce runs again, lookups see the built-in defaults.
// Component types are not unregistered here.
void ResetSettings() {
    AudioManager::Reset();
    InputManager::Reset();
    SettingsManager::Reset();
    UISoundEffect::Reset();
    AudioInLogicInfo::Reset();
}

}  // namespace settings
