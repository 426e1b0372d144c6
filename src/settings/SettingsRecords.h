#pragma once
// The player's device settings as three small value records, each packed into one 32-bit
// integer kept in the persisted key-value store under its own key.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Hook.h"
#include "core/EnumNames.h"

namespace settings {

#define PresetTypes_LIST(X) X(Low, 0) X(Medium, 1) X(High, 2) X(Fantasic, 3) X(Custom, 4)
CORE_ENUM(PresetTypes, int32_t, PresetTypes_LIST)

struct VideoSettings {
    static constexpr const char* CACHE_NAME = "cache_settings_video";

    PresetTypes type = PresetTypes::Low;  // recomputed by Check, never stored
    int32_t FPS = 0;
    int32_t MSAA = 0;
    int32_t effectLevel = 0;
    bool postEffect = false;
    bool HDR = false;
    bool HD = false;
    bool DOF = false;

    static const VideoSettings low, medium, high, fantasic;

    int32_t ToInt() const;
    void FromInt(int32_t config);
    // FPS to a multiple of 10 in 30..60, MSAA 0..8, effect level 0..3, then the preset it equals.
    void Check();
    void WriteToCache() const;
    // The stored record; a device without one starts on the settings manager's recommendation.
    static VideoSettings ReadFromCache();
    bool EqualsTo(const VideoSettings& other) const { return ToInt() == other.ToInt(); }
    std::string ToString(bool color = false) const;
    // The preset for "0".."3", else `current` unchanged.
    static VideoSettings GetFromLevel(const std::optional<std::string>& level, const VideoSettings& current);

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("FPS", FPS);
        v("MSAA", MSAA);
        v("effectLevel", effectLevel);
        v("postEffect", postEffect);
        v("HDR", HDR);
        v("HD", HD);
        v("DOF", DOF);
    }
};

struct AudioSettings {
    static constexpr const char* CACHE_NAME = "cache_settings_audio";

    float volume = 0;
    float bgmVolume = 0;
    float voiceVolume = 0;
    float soundVolume = 0;

    int32_t ToInt() const;
    // Negative: the configured default volumes.
    void FromInt(int32_t config);
    void WriteToCache() const;
    static AudioSettings ReadFromCache();
    bool EqualsTo(const AudioSettings& other) const { return ToInt() == other.ToInt(); }
    std::string ToString(bool color = false) const;

    template <class V>
    void Fields(V& v) {
        v("volume", volume);
        v("bgmVolume", bgmVolume);
        v("voiceVolume", voiceVolume);
        v("soundVolume", soundVolume);
    }
};

struct InputSettings {
    static constexpr const char* CACHE_NAME = "cache_settings_input";

    int32_t movementType = 0;
    float touchSensitivity = 0;

    int32_t ToInt() const;
    // Negative: the configured default movement type and touch sensitivity.
    void FromInt(int32_t config);
    void WriteToCache() const;
    static InputSettings ReadFromCache();
    bool EqualsTo(const InputSettings& other) const { return ToInt() == other.ToInt(); }
    std::string ToString(bool color = false) const;

    template <class V>
    void Fields(V& v) {
        v("movementType", movementType);
        v("touchSensitivity", touchSensitivity);
    }
};

// Where the configured input defaults come from (the combat constants); unset: movement type 0
// and a touch sensitivity of 75.
struct InputDefaults {
    static core::Hook<int32_t()> movementType;
    static core::Hook<float()> touchSensitivity;
};

}  // namespace settings
