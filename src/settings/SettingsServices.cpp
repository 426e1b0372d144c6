#include "settings/SettingsServices.h"

#include "boot/assets/AssetManager.h"
#include "engine/assets/AssetObject.h"
#include "settings/AudioManager.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"

namespace settings {
namespace {

// A clip load through the bundle registry: done with its operation, holding the clip when the
// bundle has an audio asset of that name.
class BundleClipRequest : public AudioClipRequest {
public:
    explicit BundleClipRequest(std::shared_ptr<boot::AssetLoadOperation> operation)
        : m_operation(std::move(operation)) {}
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
    AudioHooks::loadClip.Set(
        [](const std::string& bundle, const std::string& clip) -> std::shared_ptr<AudioClipRequest> {
            auto operation = boot::AssetManager::LoadAssetAsync(bundle, clip, engine::AssetKind::AudioClip);
            if (!operation) return nullptr;
            return std::make_shared<BundleClipRequest>(std::move(operation));
        });
    AudioHooks::releaseBundle.Set([](const std::string& bundle) { boot::AssetManager::UnloadAssetBundle(bundle); });
}

}  // namespace

void CreateSettingsServices() {
    SettingsManager::Running();
    InputManager::Running();
    if (!AudioManager::instance()) AudioManager::CreateInScene();
    LoadClipsFromBundles();
}

}  // namespace settings
