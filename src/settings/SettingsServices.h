#pragma once
// The persistent scene objects of the settings, input and audio services.
namespace settings {

// Once, in the launch scene: the settings manager, the input manager and the audio manager on
// root objects kept across scene loads (the settings' registration has the audio manager load its
// clips from the asset bundles). Managers that exist already are kept.
void CreateSettingsServices();

}  // namespace settings
