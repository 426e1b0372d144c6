#include "settings/SettingsServices.h"

#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/launch/Launcher.h"
#include "core/Game.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "settings/AudioManager.h"
#include "settings/ComboInputInfo.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"
#include "settings/UIAudio.h"
#include "settings/UIPads.h"
#include "settings/UISoundEffect.h"
#include "settings/forms/Forms.h"
#include "ui/UIManager.h"

namespace settings {
namespace {

// A clip load through the bundle registry: done with its operation, holding the clip when the
// bundle has an audio asset of that name.
class BundleClipRequest : public AudioClipRequest {
public:
    explicit BundleClipRequest(std::shared_ptr<boot::AssetLoadOperation> operation) : m_operation(std::move(operation)) {}
    bool KeepWaiting() override {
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
    AudioHooks::loadClip = [](const std::string& bundle, const std::string& clip) -> std::shared_ptr<AudioClipRequest> {
        auto operation = boot::AssetManager::LoadAssetAsync(bundle, clip, engine::AssetKind::AudioClip);
        if (!operation) return nullptr;
        return std::make_shared<BundleClipRequest>(std::move(operation));
    };
    AudioHooks::releaseBundle = [](const std::string& bundle) { boot::AssetManager::UnloadAssetBundle(bundle); };
}

// The UI root's event hook plays the UI sounds of the target's record.
void BindUISounds() {
    ui::UISoundHooks::find = [](const std::shared_ptr<engine::GameObject>& target,
                                engine::EventInterfaceTypes kind) -> std::optional<ui::UISoundHooks::Sound> {
        const auto record = UISoundEffect::GetSound(target);
        const auto* list = record->ListOf(kind);
        if (!list) return std::nullopt;
        auto name = UISoundEffect::GetSound(*list);
        if (!name) return std::nullopt;
        return ui::UISoundHooks::Sound{std::move(*name), static_cast<int32_t>(record->type), record->override};
    };
    ui::UISoundHooks::play = [](const std::string& name, int32_t type) {
        if (type == AudioManager::SOUND) AudioManager::PlaySound(name);
        else if (type == AudioManager::VOICE) AudioManager::PlayVoice(name);
        else AudioManager::PlayMusic(name, false, nullptr, {}, true, -1);
    };
    ui::UISoundHooks::stop = [](const std::string& name) { AudioManager::Stop(name); };
    ui::UISoundHooks::isInPlayListOrLoading = [](const std::string& name) { return AudioManager::IsInPlayListOrLoading(name); };
}

void RegisterUIAudioAndPads() {
    using engine::ComponentRegistry;
    if (!ComponentRegistry::Has(UIAudio::StaticTypeName())) ComponentRegistry::Register<UIAudio>();
    if (!ComponentRegistry::Has(UIAudioSimple::StaticTypeName())) ComponentRegistry::Register<UIAudioSimple>();
    if (!ComponentRegistry::Has(UIMovementPad::StaticTypeName()))
        ComponentRegistry::Register<UIMovementPad>([](UIMovementPad& pad, engine::TemplateFields& f) {
            f.Read("simpleMoveSpeed", pad.simpleMoveSpeed);
            f.Read("LockX", pad.LockX);
            f.Read("LockY", pad.LockY);
        });
    if (!ComponentRegistry::Has(UITouchPad::StaticTypeName()))
        ComponentRegistry::Register<UITouchPad>([](UITouchPad& pad, engine::TemplateFields& f) {
            f.Read("lockX", pad.lockX);
            f.Read("lockY", pad.lockY);
            f.Read("moveFix", pad.moveFix);
        });
}

}  // namespace

void RegisterSettingsConfigTables() {
    boot::ConfigManager::RegisterTable<InputKeyInfos>();
    boot::ConfigManager::RegisterTable<ComboInputInfos>();
    boot::ConfigManager::RegisterTable<UISoundEffects>();
    boot::ConfigManager::RegisterTable<AudioInLogicInfos>();
    configxml::forms::RegisterComboInputForms();
    core::Game::initializeInput = [] { InputManager::Initialize(); };
    core::Game::initializeAudio = [] { AudioManager::Initialize(); };
    boot::Launcher::checkHardwareEnvironment = [] { SettingsManager::CheckHardwareEnvironment(); };
    boot::Launcher::initializeSettings = [] { SettingsManager::Initialize(); };
    boot::Launcher::loadConfiguredSettings = [] {
        SettingsManager::LoadAudioSettings();
        SettingsManager::LoadInputSettings();
    };
    BindUISounds();
    RegisterUIAudioAndPads();
}

void CreateSettingsServices() {
    SettingsManager::Running();
    InputManager::Running();
    if (!AudioManager::instance()) AudioManager::CreateInScene();
    LoadClipsFromBundles();
}

}  // namespace settings
