#pragma once
// Start-up of the settings, input and audio services: their config tables (the key table and
// the combo table) and their persistent scene objects.
namespace settings {

// Once, before the config tables load: the settings tables, the settings steps of the launch
// (boot::Launcher) and the input and audio initialisation of the game start (core::Game).
void RegisterSettingsConfigTables();
// Once, in the launch scene: the settings manager, the input manager and the audio manager on
// root objects kept across scene loads, the audio manager loading its clips from the asset
// bundles (boot::AssetManager). Managers that exist already are kept.
void CreateSettingsServices();

}  // namespace settings
