#pragma once
// The persistent scene objects of the settings, input and audio services.
namespace settings {

// Once, in the launch scene: the settings manager, the input manager and the audio manager on
// root objects kept across scene loads, the audio manager loading its clips from the asset
// bundles (boot::AssetManager). Managers that exist already are kept.
void CreateSettingsServices();

}  // namespace settings
