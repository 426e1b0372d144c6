/*
 * Checks how the video, audio and input records are packed into one integer each, stored, and read
 * back. The layout is tested through ToInt and FromInt, while absent, damaged and out-of-range
 * values go through the store and ReadFromCache. Records compare by their packed form, so a
 * difference lost in packing does not count. With nothing usable stored, audio falls back to the
 * general config, input to the combat config and video to the current recommendation, so a test
 * sets these before it reads.
 */
#include <cstdint>

#include "combat/action/CombatConfig.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsRecords.h"

namespace settingstest {
namespace {

using settings::AudioSettings;
using settings::InputSettings;
using settings::PresetTypes;
using settings::VideoSettings;

// Each byte is widened before it is shifted. A plain uint8_t would be promoted to int, and a b3 of
// 128 or more would then run into the sign bit.
uint32_t Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return uint32_t{b0} | (uint32_t{b1} << 8) | (uint32_t{b2} << 16) | (uint32_t{b3} << 24);
}

class SettingsRecordsTest : public SettingsTest {};

// Fractions of a percent are dropped, not rounded: 0.999 is 99.9 percent and packs as 99, and
// 0.005 packs as 0.
TEST_F(SettingsRecordsTest, AudioPacksWholePercentsLowestByteFirstAndReadsBack) {
    struct Case {
        AudioSettings in;
        uint32_t packed;
    } cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, Bytes(100, 100, 100, 100)},
        {{0.8f, 0.5f, 1.0f, 0.3f}, Bytes(80, 50, 100, 30)},
        {{0.005f, 0.0f, 0.999f, 0.0f}, Bytes(0, 0, 99, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(c.in.ToInt()), c.packed);
        AudioSettings back;
        back.FromInt(c.in.ToInt());
        // Holds for 0.999 too, although it reads back as 0.99, because both pack to 99.
        EXPECT_TRUE(back.EqualsTo(c.in));
        EXPECT_FLOAT_EQ(back.voiceVolume, static_cast<float>((c.packed >> 16) & 0xFF) * 0.01f);
    }
}

TEST_F(SettingsRecordsTest, LoudOrNegativeVolumesStayInTheirByteAndNeverResetTheRecord) {
    // A sound volume of 1.5 would set the sign bit and read back as "nothing stored".
    AudioSettings loud{0.2f, -0.5f, 3.0f, 1.5f};
    // Each volume is limited to 0 to 100 percent before packing. Unlimited, the 1.5 would put 150
    // in the top byte, whose highest bit is the sign of the stored integer.
    EXPECT_EQ(static_cast<uint32_t>(loud.ToInt()), Bytes(20, 0, 100, 100));
    loud.WriteToCache();
    const auto back = AudioSettings::ReadFromCache();
    EXPECT_FLOAT_EQ(back.volume, 0.2f);
    EXPECT_FLOAT_EQ(back.soundVolume, 1.0f);
}

TEST_F(SettingsRecordsTest, AbsentNegativeAndGarbageStoredAudioGiveTheConfiguredDefaults) {
    auto config = boot::GeneralConfigInfo::BuiltIn();
    // Four different values, so a default that lands in the wrong field is noticed.
    config->volume = 0.9f;
    config->bgmVolume = 0.6f;
    config->voiceVolume = 0.7f;
    config->soundVolume = 0.8f;
    boot::GeneralConfigInfo::defaultConfig() = config;
    auto expectDefaults = [](const AudioSettings& a) {
        EXPECT_FLOAT_EQ(a.volume, 0.9f);
        EXPECT_FLOAT_EQ(a.bgmVolume, 0.6f);
        EXPECT_FLOAT_EQ(a.voiceVolume, 0.7f);
        EXPECT_FLOAT_EQ(a.soundVolume, 0.8f);
    };
    expectDefaults(AudioSettings::ReadFromCache());
    // An absent record is the normal first start and is read silently. The two damaged ones below
    // are logged.
    EXPECT_TRUE(log.empty());

    store().SetInt(AudioSettings::CACHE_NAME, -1);
    expectDefaults(AudioSettings::ReadFromCache());
    EXPECT_TRUE(Logged("Stored settings [cache_settings_audio] hold an invalid value -1"));

    // Cleared so that the check below can only match a line from the next read.
    log.clear();
    store().SetString(AudioSettings::CACHE_NAME, "loud");
    expectDefaults(AudioSettings::ReadFromCache());
    EXPECT_TRUE(Logged("Stored settings [cache_settings_audio] are not a number, using the defaults."));
}

TEST_F(SettingsRecordsTest, StoredVideoValuesAreBroughtIntoRange) {
    // The FPS takes the low byte and the MSAA the bits from 8 up. The remaining fields stay 0,
    // which is valid for them.
    auto stored = [](int32_t fps, int32_t msaa) { return fps | (msaa << 8); };
    struct Case {
        int32_t fps, msaa;
        int32_t wantFps, wantMsaa;
    } cases[] = {{45, 2, 40, 2}, {25, 0, 30, 0}, {255, 4, 60, 4}, {30, 15, 30, 8}, {60, 8, 60, 8}};
    // A read is stricter than the live setter: 45 becomes 40 here, while the setter keeps it. 25
    // rises to 30, 255 drops to 60 and an MSAA of 15 drops to 8.
    for (const auto& c : cases) {
        // The count below is per read, so lines from the case before must go.
        log.clear();
        store().SetInt(VideoSettings::CACHE_NAME, stored(c.fps, c.msaa));
        const auto v = VideoSettings::ReadFromCache();
        EXPECT_EQ(v.FPS, c.wantFps) << c.fps;
        EXPECT_EQ(v.MSAA, c.wantMsaa) << c.msaa;
        // A value the record could not have written is logged.
        EXPECT_EQ(CountLogged("Stored settings [cache_settings_video] hold an invalid value"),
                  c.fps == c.wantFps && c.msaa == c.wantMsaa ? 0 : 1);
    }
}

TEST_F(SettingsRecordsTest, CheckNamesThePresetFromThePackedForm) {
    VideoSettings v = VideoSettings::high;
    // A deliberately wrong name: Check has to work it out from the fields and ignore what was
    // there.
    v.type = PresetTypes::Custom;
    v.Check();
    EXPECT_EQ(v.type, PresetTypes::High);
    // No preset has an MSAA of 3, so the record can no longer carry a preset's name.
    v.MSAA = 3;
    v.Check();
    EXPECT_EQ(v.type, PresetTypes::Custom);

    VideoSettings m;
    m.FromInt(VideoSettings::medium.ToInt());
    EXPECT_EQ(m.type, PresetTypes::Medium);
    EXPECT_TRUE(m.EqualsTo(VideoSettings::medium));
    // 30 in the low byte, MSAA 2 from bit 8, effect level 1 from bit 12, then bits 14 and 15 for
    // the two flags that medium has on, post effect and HDR.
    EXPECT_EQ(m.ToInt(), 30 | (2 << 8) | (1 << 12) | (1 << 14) | (1 << 15));
    // Nothing is set from bit 18 up, so the packed value cannot be negative either.
    EXPECT_EQ(VideoSettings::fantasic.ToInt() >> 18, 0);
}

TEST_F(SettingsRecordsTest, GetFromLevelPicksPresetsByExactText) {
    VideoSettings current = VideoSettings::medium;
    // Makes the current settings differ from every preset, so a fallback to them cannot be
    // mistaken for a preset.
    current.MSAA = 8;
    current.Check();
    ASSERT_EQ(current.type, PresetTypes::Custom);
    struct Case {
        std::optional<std::string> text;
        const VideoSettings* want;
    } cases[] = {{"0", &VideoSettings::low},
                 {"1", &VideoSettings::medium},
                 {"2", &VideoSettings::high},
                 {"3", &VideoSettings::fantasic},
                 {"4", &current},
                 {" 1", &current},
                 {std::nullopt, &current}};
    // The text is not trimmed or parsed loosely: " 1" with its space, the unknown "4" and an
    // absent text all keep the current settings.
    for (const auto& c : cases) {
        const auto got = VideoSettings::GetFromLevel(c.text, current);
        EXPECT_EQ(got.ToInt(), c.want->ToInt()) << c.text.value_or("<none>");
        EXPECT_EQ(got.type, c.want->type);
    }
}

TEST_F(SettingsRecordsTest, VideoWithoutStoredValueStartsOnTheRecommendation) {
    VideoSettings rec = VideoSettings::high;
    rec.type = PresetTypes::Low;  // recomputed by the read
    settings::SettingsManager::recommend(rec);
    const auto v = VideoSettings::ReadFromCache();
    EXPECT_EQ(v.ToInt(), VideoSettings::high.ToInt());
    EXPECT_EQ(v.type, PresetTypes::High);
}

TEST_F(SettingsRecordsTest, InputStoresWholeSensitivityAndDefaultsWhenAbsent) {
    InputSettings a{2, 75.9f}, b{2, 75.0f};
    // The movement type takes the low four bits and the sensitivity the bits above, without its
    // fraction: 2 + 75 * 16 = 1202.
    EXPECT_EQ(a.ToInt(), 2 | (75 << 4));
    EXPECT_TRUE(a.EqualsTo(b));
    a.WriteToCache();
    const auto back = InputSettings::ReadFromCache();
    EXPECT_EQ(back.movementType, 2);
    EXPECT_FLOAT_EQ(back.touchSensitivity, 75.0f);

    store().DeleteKey(InputSettings::CACHE_NAME);
    // With nothing stored the combat constants in force give the defaults.
    auto combat = action::CombatConfig::BuiltIn();
    // Both differ from the built-in 0 and 75, so the read must have used the config that is in
    // force now.
    combat->defaultMovementType = 1;
    combat->defaultTouchSensitivity = 40.0f;
    action::CombatConfig::defaultConfig() = combat;
    const auto defaults = InputSettings::ReadFromCache();
    EXPECT_EQ(defaults.movementType, 1);
    EXPECT_FLOAT_EQ(defaults.touchSensitivity, 40.0f);
}

TEST_F(SettingsRecordsTest, TextForms) {
    EXPECT_EQ(VideoSettings::medium.ToString(),
              "type: Medium, FPS: 30, MSAA: 2, effectLevel: 1, postEffect: True, HDR: True, HD: False, DOF: False");
    EXPECT_EQ(VideoSettings::medium.ToString(false), VideoSettings::medium.ToString());
    EXPECT_EQ((AudioSettings{0.8f, 0.5f, 1.0f, 0.3f}.ToString()),
              "volume: 0.80, bgmVolume: 0.50, voiceVolume: 1.00, soundVolume: 0.30");
    EXPECT_EQ((InputSettings{1, 75.0f}.ToString()), "movementType: 1, touchSensitivity: 75.00");
    // The rich form, which the load messages use, writes 75.5 as it is, where the plain form has
    // two fixed decimals.
    EXPECT_EQ((InputSettings{1, 75.5f}.ToString(true)),
              "<color=#00DDFF>movementType: <color=#00FF00><b>1</b></color></color>, <color=#00DDFF>touchSensitivity: "
              "<color=#00FF00><b>75.5</b></color></color>");
    const auto video = VideoSettings::low.ToString(true);
    EXPECT_EQ(video.rfind("<color=#00DDFF>type: <color=#00FF00><b>Low</b></color></color>, ", 0), 0u);
    EXPECT_NE(video.find("<color=#00DDFF>effecLevel: <color=#00FF00><b>0</b></color></color>"), std::string::npos);
}

}  // namespace
}  // namespace settingstest
