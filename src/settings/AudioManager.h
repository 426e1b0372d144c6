#pragma once
// Sound holders and the audio-settings listener. Until the audio framework lands,
// initialisation only records that it ran (once per run).
namespace settings {

class AudioManager {
public:
    static void Initialize() {
        if (initialized) return;
        initialized = true;
    }
    static inline bool initialized = false;
};

}  // namespace settings
