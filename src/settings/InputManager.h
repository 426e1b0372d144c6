#pragma once
// The virtual input keys. Until the input framework lands, initialisation only records that
// it ran (once per run).
namespace settings {

class InputManager {
public:
    static void Initialize() {
        if (initialized) return;
        initialized = true;
    }
    static inline bool initialized = false;
};

}  // namespace settings
