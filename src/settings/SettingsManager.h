#pragma once
// Temporary: replaced by the settings manager.
namespace settings {
class SettingsManager {
public:
    static void Initialize() {}
    static void CheckHardwareEnvironment() {}
    static void LoadAudioSettings() {}
    static void LoadInputSettings() {}
};
}  // namespace settings
