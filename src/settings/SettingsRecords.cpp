/*
 * Packs the video, audio and input records into one 32-bit integer each and restores them from it,
 * so every record occupies a single key in the shared key-value store. Writing goes from ToInt to
 * the store. Reading goes from the store, or a fallback integer, through FromInt, which also
 * supplies defaults or corrects values. Reading video settings depends on the recommendation held
 * by SettingsManager, while audio and input use a negative integer to ask for their defaults. The
 * bit positions in each ToInt and FromInt pair must change together, and changing them alters the
 * meaning of values already stored on devices.
 */
#include "settings/SettingsRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/storage/KeyValueStore.h"
#include "settings/SettingsManager.h"

namespace settings {

core::Hook<int32_t()> InputDefaults::movementType{"InputDefaults::movementType"};
core::Hook<float()> InputDefaults::touchSensitivity{"InputDefaults::touchSensitivity"};
namespace {

VideoSettings Preset(PresetTypes type, int32_t fps, int32_t msaa, int32_t effect, bool post, bool hdr, bool hd,
                     bool dof) {
    // Check is not run here because it compares against the very presets being built. Arguments
    // must therefore already lie in its ranges, or the preset would not survive a save and a read.
    VideoSettings v;
    v.type = type;
    v.FPS = fps;
    v.MSAA = msaa;
    v.effectLevel = effect;
    v.postEffect = post;
    v.HDR = hdr;
    v.HD = hd;
    v.DOF = dof;
    return v;
}

// A float cut toward zero into an int without undefined behaviour (NaN gives 0).
int32_t Truncate(float value) {
    // Only NaN differs from itself. It has to be caught first, since both range comparisons below
    // are false for it and the cast would then be undefined.
    if (!(value == value)) return 0;
    // As a float this limit rounds up to 2147483648, the first value an int32 cannot hold, so
    // every float below it is fit to cast.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A volume in whole percent for one byte of the audio form. Kept to 0..100 so that a loud
// sound volume cannot set the sign bit and make the whole record read back as "nothing stored".
// The slack keeps a read-back volume on its percent: 30 reads as 0.3f, and 0.3f * 100 is just
// below 30 in single precision, which would lose a percent at every save.
constexpr float kPercentSlack = 0.001f;
uint32_t PercentByte(float volume) {
    return static_cast<uint32_t>(std::clamp(Truncate(volume * 100.0f + kPercentSlack), 0, 100));
}

// The stored integer of a key, or `fallback` when there is none. A value of another type is
// logged and read as absent.
int32_t ReadStored(const char* key, int32_t fallback) {
    auto& store = engine::KeyValueStore::Shared();
    if (!store.HasKey(key)) return fallback;
    // Probes with two different fallbacks: a real integer can equal at most one of them, so
    // getting both back means that GetInt could not read the value as a number. A stored INT32_MIN
    // or INT32_MAX still passes as valid.
    if (store.GetInt(key, INT32_MIN) == INT32_MIN && store.GetInt(key, INT32_MAX) == INT32_MAX) {
        core::Logger::LogWarning("Stored settings [{0}] are not a number, using the defaults.", key);
        return fallback;
    }
    return store.GetInt(key, fallback);
}

// The record stored under its key (read with `fallback` when absent). A stored value that the
// record cannot have written is logged with what it reads as.
template <class R>
R ReadRecord(int32_t fallback) {
    const int32_t stored = ReadStored(R::CACHE_NAME, fallback);
    R record;
    record.FromInt(stored);
    // Packing the record again shows whether FromInt had to alter anything. The key test keeps an
    // ordinary first launch quiet: the fallback -1 of audio and input never packs back to -1.
    if (engine::KeyValueStore::Shared().HasKey(R::CACHE_NAME) && record.ToInt() != stored)
        core::Logger::LogWarning("Stored settings [{0}] hold an invalid value {1}, read as [{2}].", R::CACHE_NAME,
                                 stored, record.ToString());
    return record;
}

template <class R>
void WriteRecord(const R& record) {
    engine::KeyValueStore::Shared().SetInt(R::CACHE_NAME, record.ToInt());
}

const char* kPlain = "{0}";
const char* const kColorField = "<color=#00DDFF>{0}: <color=#00FF00><b>{1}</b></color></color>";

std::string Colored(std::initializer_list<std::pair<const char*, std::string>> fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Tests the output rather than an index, so the separator appears between fields but not
        // before the first.
        if (!out.empty()) out += ", ";
        out += util::FormatFunctions::Format(kColorField, name, value);
    }
    return out;
}

std::string Text(const util::FormatArg& arg) { return util::FormatFunctions::Format(kPlain, arg); }

}  // namespace

const VideoSettings VideoSettings::low = Preset(PresetTypes::Low, 30, 0, 0, false, false, false, false);
const VideoSettings VideoSettings::medium = Preset(PresetTypes::Medium, 30, 2, 1, true, true, false, false);
const VideoSettings VideoSettings::high = Preset(PresetTypes::High, 30, 4, 2, true, true, false, true);
const VideoSettings VideoSettings::fantasic = Preset(PresetTypes::Fantasic, 60, 4, 2, true, true, true, true);

// --- Video ---

int32_t VideoSettings::ToInt() const {
    // Layout from the lowest bit: FPS 8 bits, MSAA 4, effectLevel 2, then one bit for each flag.
    // The medium preset gives 30 + 512 + 4096 + 16384 + 32768 = 53790. The type is not stored;
    // Check derives it again on reading.
    uint32_t bits = static_cast<uint32_t>(FPS) & 0xFFu;
    bits |= (static_cast<uint32_t>(MSAA) & 0xFu) << 8;
    bits |= (static_cast<uint32_t>(effectLevel) & 0x3u) << 12;
    if (postEffect) bits |= 1u << 14;
    if (HDR) bits |= 1u << 15;
    if (HD) bits |= 1u << 16;
    if (DOF) bits |= 1u << 17;
    return static_cast<int32_t>(bits);
}

void VideoSettings::FromInt(int32_t config) {
    const uint32_t bits = static_cast<uint32_t>(config);
    FPS = static_cast<int32_t>(bits & 0xFFu);
    MSAA = static_cast<int32_t>((bits >> 8) & 0xFu);
    effectLevel = static_cast<int32_t>((bits >> 12) & 0x3u);
    postEffect = (bits >> 14) & 1u;
    HDR = (bits >> 15) & 1u;
    HD = (bits >> 16) & 1u;
    DOF = (bits >> 17) & 1u;
    Check();
}

void VideoSettings::Check() {
    // Rounds down to a multiple of ten before clamping: 45 becomes 40, 25 becomes 20 and then 30,
    // and 144 ends at 60.
    FPS -= FPS % 10;
    FPS = std::clamp(FPS, 30, 60);
    MSAA = std::clamp(MSAA, 0, 8);
    effectLevel = std::clamp(effectLevel, 0, 3);
    // Must follow the corrections above, so that the type describes the final values. Presets
    // match only when every packed field agrees: high with MSAA lowered to 2 becomes Custom.
    const int32_t packed = ToInt();
    if (packed == low.ToInt()) type = PresetTypes::Low;
    else if (packed == medium.ToInt()) type = PresetTypes::Medium;
    else if (packed == high.ToInt()) type = PresetTypes::High;
    else if (packed == fantasic.ToInt()) type = PresetTypes::Fantasic;
    else type = PresetTypes::Custom;
}

void VideoSettings::WriteToCache() const { WriteRecord(*this); }

// With nothing stored, the recommendation is packed and read back through FromInt, so it must be
// set before this call and gets the same corrections as a stored value.
VideoSettings VideoSettings::ReadFromCache() { return ReadRecord<VideoSettings>(SettingsManager::recommend().ToInt()); }

std::string VideoSettings::ToString(bool color) const {
    const std::string name(core::EnumName(type));
    if (!color)
        return util::FormatFunctions::Format(
            "type: {0}, FPS: {1}, MSAA: {2}, effectLevel: {3}, postEffect: {4}, HDR: {5}, HD: {6}, DOF: {7}", name, FPS,
            MSAA, effectLevel, postEffect, HDR, HD, DOF);
    return Colored({{"type", name},
                    {"FPS", Text(FPS)},
                    {"MSAA", Text(MSAA)},
                    {"effecLevel", Text(effectLevel)},
                    {"postEffect", Text(postEffect)},
                    {"HDR", Text(HDR)},
                    {"HD", Text(HD)},
                    {"DOF", Text(DOF)}});
}

VideoSettings VideoSettings::GetFromLevel(const std::optional<std::string>& level, const VideoSettings& current) {
    // Only the exact texts "0" to "3" choose a preset. A missing level or any other text, such as
    // "4" or "01", keeps the settings passed in.
    if (!level) return current;
    if (*level == "0") return low;
    if (*level == "1") return medium;
    if (*level == "2") return high;
    if (*level == "3") return fantasic;
    return current;
}

// --- Audio ---

int32_t AudioSettings::ToInt() const {
    // One byte per volume, the master lowest. Volumes 1.0, 0.5, 0.8 and 0.3 become the bytes 100,
    // 50, 80 and 30, or 0x1E503264. The top byte never exceeds 100, so the result is never
    // negative.
    const uint32_t bits = PercentByte(volume) | (PercentByte(bgmVolume) << 8) | (PercentByte(voiceVolume) << 16) |
                          (PercentByte(soundVolume) << 24);
    return static_cast<int32_t>(bits);
}

void AudioSettings::FromInt(int32_t config) {
    // Any negative value means "use the configured defaults"; ReadFromCache passes -1 for this
    // when the key is absent.
    if (config < 0) {
        volume = boot::GeneralConfigInfo::svolume();
        bgmVolume = boot::GeneralConfigInfo::sbgmVolume();
        voiceVolume = boot::GeneralConfigInfo::svoiceVolume();
        soundVolume = boot::GeneralConfigInfo::ssoundVolume();
        return;
    }
    const uint32_t bits = static_cast<uint32_t>(config);
    volume = static_cast<float>(bits & 0xFFu) * 0.01f;
    bgmVolume = static_cast<float>((bits >> 8) & 0xFFu) * 0.01f;
    voiceVolume = static_cast<float>((bits >> 16) & 0xFFu) * 0.01f;
    soundVolume = static_cast<float>((bits >> 24) & 0xFFu) * 0.01f;
}

void AudioSettings::WriteToCache() const { WriteRecord(*this); }

AudioSettings AudioSettings::ReadFromCache() { return ReadRecord<AudioSettings>(-1); }

std::string AudioSettings::ToString(bool color) const {
    if (!color)
        return util::FormatFunctions::Format(
            "volume: {0:F2}, bgmVolume: {1:F2}, voiceVolume: {2:F2}, soundVolume: {3:F2}", volume, bgmVolume,
            voiceVolume, soundVolume);
    return Colored({{"volume", Text(volume)},
                    {"bgmVolume", Text(bgmVolume)},
                    {"voiceVolume", Text(voiceVolume)},
                    {"soundVolume", Text(soundVolume)}});
}

// --- Input ---

int32_t InputSettings::ToInt() const {
    // Type 1 with sensitivity 75 packs to 1 + 75 * 16 = 1201. Only types 0 to 15 and whole
    // sensitivities 0 to 255 read back unchanged; a fraction is dropped, so 75.9 returns as 75.
    const uint32_t bits = (static_cast<uint32_t>(movementType) & 0xFu) |
                          ((static_cast<uint32_t>(Truncate(touchSensitivity)) & 0xFFu) << 4);
    return static_cast<int32_t>(bits);
}

void InputSettings::FromInt(int32_t config) {
    if (config < 0) {
        // Each hook is tested before the call because it may be unset. The substitutes 0 and 75
        // equal the initial live values in SettingsManager.
        movementType = InputDefaults::movementType ? InputDefaults::movementType() : 0;
        touchSensitivity = InputDefaults::touchSensitivity ? InputDefaults::touchSensitivity() : 75.0f;
        return;
    }
    const uint32_t bits = static_cast<uint32_t>(config);
    movementType = static_cast<int32_t>(bits & 0xFu);
    touchSensitivity = static_cast<float>((bits >> 4) & 0xFFu);
}

void InputSettings::WriteToCache() const { WriteRecord(*this); }

InputSettings InputSettings::ReadFromCache() { return ReadRecord<InputSettings>(-1); }

std::string InputSettings::ToString(bool color) const {
    if (!color)
        return util::FormatFunctions::Format("movementType: {0}, touchSensitivity: {1:F2}", movementType,
                                             touchSensitivity);
    return Colored({{"movementType", Text(movementType)}, {"touchSensitivity", Text(touchSensitivity)}});
}

}  // namespace settings
