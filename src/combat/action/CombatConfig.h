/*
 * Defines one config record with its field defaults, its list of visited fields and a static read
 * interface. An accessor calls d(), which fetches the current default config, and hands the caller
 * a value. A few accessors replace unusable numbers while reading, whereas Initialize mends others
 * once at load.
 */
#pragma once
// The global combat tunables. Only the row with ID 0 is read, through the static accessors, which
// read whichever config is the default at the moment of the call; until that row loads a built-in
// config serves (row defaults with the built-in values written over them).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/Vector.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace action {

// An object made by default has the initialisers below, not the built-in numbers: BuiltIn writes
// its values on top, and a loaded row of ID 0 replaces that config whole instead of merging with
// it. A field that the row leaves alone thus changes value when the row takes over, as
// groundSmooth does from 0.1 to 0.
class CombatConfig : public boot::ConfigItem {
public:
    // Default settings of the text shown when a skill state is entered; copied on read.
    struct ShowText {
        float delay = 0;
        // Optional, so no value at all can be told from an empty string.
        std::optional<std::string> assets;
        int32_t showTextId = 0;
        bool showSkillName = false;
        engine::Vector2 offset;
        ShowText Clone() const { return *this; }
        template <class V>
        void Fields(V& v) {
            v("delay", delay);
            v("assets", assets);
            v("showTextId", showTextId);
            v("showSkillName", showSkillName);
            v("offset", offset);
        }
    };

    float groundSmooth = 0, jumpSmooth = 0, fallSmooth = 0, jumpFollowHeight = 0, fixedFollowHeight = 0;
    float darkFadeDuration = 0, maskFadeDuration = 0;
    int32_t hitShakeFrames = 0;
    float hitShakeDistance = 0;
    int32_t deadComboLimit = 0;
    // A fresh row has 0.15 for blendFromPassive, the built-in config 0.1; blendToIdle is 0.1 in
    // both.
    float blendFromIdle = 0, blendToIdle = 0.1f, blendDefault = 0, blendFromPassive = 0.15f, blendToPassive = 0,
          blendPassive = 0;
    double standardRunSpeed = 0;
    core::Vector2_ pvpStart{-2, 2};
    int32_t slowMotionDuration = 0, prepareDuration = 0;
    engine::Vector2 awakeButtonState{1, 0.3f};
    std::string defaultSelfShadow = "mat_character_shadow_self";
    std::string defaultPrepareEffect;
    std::string defaultWindow = "window_combat";
    std::string defaultEndWindow = "window_settlement";
    std::string defaultUltimateWindow = "window_ultimatemask";
    std::string defaultHeavenMusic = "audio_bgm_battle_victory";
    std::string defaultHellMusic = "audio_bgm_battle_fail";
    int32_t defaultTimeLimit = 180000;
    float defaultBurstButtonRage = 33;
    int32_t defaultEffectPoolCount = 2;
    // Values below 1 are kept here as loaded and replaced on reading, in sdefaultComboInterval.
    int32_t comboInterval = 2000;
    double pveTransportIn = 1.0, pveTransportOut = 0.5;
    double pveBossAnimWhiteAhead = 0, pveBossAnimWhiteFadeIn = 1.5, pveBossAnimWhiteFadeOut = 1.0;
    float healthBarTween = 0.2f, healthBarDelayTween = 0.35f, healthDelayStart = 1, rageBarTween = 0.2f;
    engine::Vector2 screenFadeIn{0, 0}, screenFadeOut{0, 0};
    // The speed's 0 does not survive loading: Initialize turns 0 or less into 2.5. The delay is
    // not touched and may be negative, as the built-in -1 is.
    float endWindowDelay = 0, endWindowFadeInSpeed = 0;
    engine::Color colorInvincible{0, 0, 0, 0}, colorTough{0, 0, 0, 0}, colorBoth{0, 0, 0, 0};
    float rimIntensityInvincible = 1.1f, rimIntensityTough = 1.1f, rimIntensityBoth = 1.2f;
    int32_t defaultMovementType = 0;
    float defaultTouchSensitivity = 75;
    // Lower bound in x, upper in y. Initialize raises a negative lower bound to 0 and rebuilds an
    // upper bound that is not above it as lower plus 50; 25 and 150 pass unchanged.
    engine::Vector2 touchSensitivityRange{25, 150};
    engine::Vector3 movementTypeOffset{0, -30, 50};
    float touchSplitRatio = 1;
    ShowText showText;
    // Null in a fresh row until Initialize puts in a constant curve, which it also does for a
    // curve of length 0. Copying a config copies the pointer, so clones share one curve object.
    std::shared_ptr<engine::AnimationCurve> __slowMotionCurve;

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<CombatConfig>(*this); }
    // The row with ID 0, as mended, becomes the default config.
    void Initialize() override;

    // The config the accessors read: the built-in one until a row of ID 0 loads.
    static std::shared_ptr<CombatConfig>& defaultConfig();
    // Back to the built-in config (a new load starts from it).
    static void ResetDefault();
    // A new object on each call, with ID 0. It does not go through Initialize, so the values
    // written there have to be usable as they stand.
    static std::shared_ptr<CombatConfig> BuiltIn();

    // The accessors return by value: a result already taken does not change when another config
    // becomes the default, and the next call reads the new one.
    static float sgroundSmooth() { return d().groundSmooth; }
    static float sjumpSmooth() { return d().jumpSmooth; }
    static float sfallSmooth() { return d().fallSmooth; }
    static float sjumpFollowHeight() { return d().jumpFollowHeight; }
    static float sfixedFollowHeight() { return d().fixedFollowHeight; }
    static float sdarkFadeDuration() { return d().darkFadeDuration; }
    static float smaskFadeDuration() { return d().maskFadeDuration; }
    static int32_t shitShakeFrames() { return d().hitShakeFrames; }
    static float shitShakeDistance() { return d().hitShakeDistance; }
    static int32_t sdeadComboLimit() { return d().deadComboLimit; }
    static float sblendFromIdle() { return d().blendFromIdle; }
    static float sblendToIdle() { return d().blendToIdle; }
    static float sblendDefault() { return d().blendDefault; }
    static float sblendFromPassive() { return d().blendFromPassive; }
    static float sblendToPassive() { return d().blendToPassive; }
    static float sblendPassive() { return d().blendPassive; }
    // In logic units: the table gives tenths.
    static double sstandardRunSpeed() { return d().standardRunSpeed * 0.1; }
    static core::Vector2_ spvpStart() { return d().pvpStart; }
    static int32_t sslowMotionDuration() { return d().slowMotionDuration; }
    static int32_t sprepareDuration() { return d().prepareDuration; }
    static engine::Vector2 sawakeButtonState() { return d().awakeButtonState; }
    static std::string sdefaultSelfShadow() { return d().defaultSelfShadow; }
    static std::string sdefaultPrepareEffect() { return d().defaultPrepareEffect; }
    static std::string sdefaultWindow() { return d().defaultWindow; }
    static std::string sdefaultEndWindow() { return d().defaultEndWindow; }
    // Reads defaultUltimateWindow; the row has no field under the accessor's longer name.
    static std::string sdefaultUltimateMaskWindow() { return d().defaultUltimateWindow; }
    static std::string sdefaultHeavenMusic() { return d().defaultHeavenMusic; }
    static std::string sdefaultHellMusic() { return d().defaultHellMusic; }
    static int32_t sdefaultTimeLimit() { return d().defaultTimeLimit; }
    static float sdefaultBurstButtonRage() { return d().defaultBurstButtonRage; }
    static int32_t sdefaultEffectPoolCount() { return d().defaultEffectPoolCount; }
    // 0 and negative intervals read as 2000, 1 and above as given.
    static int32_t sdefaultComboInterval() { return d().comboInterval < 1 ? 2000 : d().comboInterval; }
    // The fallback is not the field's initialiser: a row that sets 0 reads as 0.5, one that leaves
    // the field alone as 1.0.
    static double spveTransportInTime() { return d().pveTransportIn <= 0 ? 0.5 : d().pveTransportIn; }
    static double spveTransportOutTime() { return d().pveTransportOut <= 0 ? 0.5 : d().pveTransportOut; }
    // Here 0 is a valid value and stays; only a negative one is raised to 0.
    static double spveBossAnimWhiteAhead() { return d().pveBossAnimWhiteAhead < 0 ? 0 : d().pveBossAnimWhiteAhead; }
    static double spveBossAnimWhiteFadeIn() { return d().pveBossAnimWhiteFadeIn <= 0 ? 1 : d().pveBossAnimWhiteFadeIn; }
    static double spveBossAnimWhiteFadeOut() {
        return d().pveBossAnimWhiteFadeOut <= 0 ? 0.5 : d().pveBossAnimWhiteFadeOut;
    }
    static float shealthBarTween() { return d().healthBarTween; }
    static float shealthBarDelayTween() { return d().healthBarDelayTween; }
    static float shealthDelayStart() { return d().healthDelayStart; }
    static float srageBarTween() { return d().rageBarTween; }
    static engine::Vector2 sscreenFadeIn() { return d().screenFadeIn; }
    static float screenFadeInAlpha() { return d().screenFadeIn.x; }
    static float screenFadeInDuration() { return d().screenFadeIn.y; }
    static engine::Vector2 sscreenFadeOut() { return d().screenFadeOut; }
    static float screenFadeOutAlpha() { return d().screenFadeOut.x; }
    static float screenFadeOutDuration() { return d().screenFadeOut.y; }
    // Passed on without a clamp, so callers must accept a negative delay such as the built-in -1.
    static float sendWindowDelay() { return d().endWindowDelay; }
    static float sendWindowFadeInSpeed() { return d().endWindowFadeInSpeed; }
    static engine::Color scolorInvincible() { return d().colorInvincible; }
    static engine::Color scolorTough() { return d().colorTough; }
    static engine::Color scolorBoth() { return d().colorBoth; }
    static float srimIntensityInvincible() { return d().rimIntensityInvincible; }
    static float srimIntensityTough() { return d().rimIntensityTough; }
    static float srimIntensityBoth() { return d().rimIntensityBoth; }
    static int32_t sdefaultMovementType() { return d().defaultMovementType; }
    static float sdefaultTouchSensitivity() { return d().defaultTouchSensitivity; }
    // For a default set by Initialize, x is at least 0 and y is above x.
    static engine::Vector2 stouchSensitivityRange() { return d().touchSensitivityRange; }
    static engine::Vector3 smovementTypeOffset() { return d().movementTypeOffset; }
    static float stouchSplitRatio() { return d().touchSplitRatio; }
    static ShowText sshowText() { return d().showText.Clone(); }
    // Hands out the shared pointer, not a copy of the curve: a caller that edits the curve changes
    // it for every holder.
    static std::shared_ptr<engine::AnimationCurve> sslowMotionCurve() { return d().__slowMotionCurve; }

    // The visitor gets a key and the member itself for each field listed. The keys are separate
    // strings: renaming a member needs no new key, but changing a key cuts the link with rows that
    // use the old one. A field missing from this list is never shown to the visitor and so stays
    // at its initialiser after loading.
    template <class V>
    void Fields(V& v) {
        v("groundSmooth", groundSmooth);
        v("jumpSmooth", jumpSmooth);
        v("fallSmooth", fallSmooth);
        v("jumpFollowHeight", jumpFollowHeight);
        v("fixedFollowHeight", fixedFollowHeight);
        v("darkFadeDuration", darkFadeDuration);
        v("maskFadeDuration", maskFadeDuration);
        v("hitShakeFrames", hitShakeFrames);
        v("hitShakeDistance", hitShakeDistance);
        v("deadComboLimit", deadComboLimit);
        v("blendFromIdle", blendFromIdle);
        v("blendToIdle", blendToIdle);
        v("blendDefault", blendDefault);
        v("blendFromPassive", blendFromPassive);
        v("blendToPassive", blendToPassive);
        v("blendPassive", blendPassive);
        v("standardRunSpeed", standardRunSpeed);
        v("pvpStart", pvpStart);
        v("slowMotionDuration", slowMotionDuration);
        v("prepareDuration", prepareDuration);
        v("awakeButtonState", awakeButtonState);
        v("defaultSelfShadow", defaultSelfShadow);
        v("defaultPrepareEffect", defaultPrepareEffect);
        v("defaultWindow", defaultWindow);
        v("defaultEndWindow", defaultEndWindow);
        v("defaultUltimateWindow", defaultUltimateWindow);
        v("defaultHeavenMusic", defaultHeavenMusic);
        v("defaultHellMusic", defaultHellMusic);
        v("defaultTimeLimit", defaultTimeLimit);
        v("defaultBurstButtonRage", defaultBurstButtonRage);
        v("defaultEffectPoolCount", defaultEffectPoolCount);
        v("comboInterval", comboInterval);
        v("pveTransportIn", pveTransportIn);
        v("pveTransportOut", pveTransportOut);
        v("pveBossAnimWhiteAhead", pveBossAnimWhiteAhead);
        v("pveBossAnimWhiteFadeIn", pveBossAnimWhiteFadeIn);
        v("pveBossAnimWhiteFadeOut", pveBossAnimWhiteFadeOut);
        v("healthBarTween", healthBarTween);
        v("healthBarDelayTween", healthBarDelayTween);
        v("healthDelayStart", healthDelayStart);
        v("rageBarTween", rageBarTween);
        v("screenFadeIn", screenFadeIn);
        v("screenFadeOut", screenFadeOut);
        v("endWindowDelay", endWindowDelay);
        v("endWindowFadeInSpeed", endWindowFadeInSpeed);
        v("colorInvincible", colorInvincible);
        v("colorTough", colorTough);
        v("colorBoth", colorBoth);
        v("rimIntensityInvincible", rimIntensityInvincible);
        v("rimIntensityTough", rimIntensityTough);
        v("rimIntensityBoth", rimIntensityBoth);
        v("defaultMovementType", defaultMovementType);
        v("defaultTouchSensitivity", defaultTouchSensitivity);
        v("touchSensitivityRange", touchSensitivityRange);
        v("movementTypeOffset", movementTypeOffset);
        v("touchSplitRatio", touchSplitRatio);
        v("showText", showText);
        // Visited like the others, so a row may bring its own curve; Initialize steps in when it
        // does not.
        v("__slowMotionCurve", __slowMotionCurve);
        ConfigItem::Fields(v);
    }

private:
    // Refills the slot when it holds null, which a caller can cause because defaultConfig()
    // returns it by mutable reference. The returned reference points into the object the slot
    // owns, so it must not be kept past a swap; the accessors copy out at once.
    static const CombatConfig& d() {
        if (!defaultConfig()) defaultConfig() = BuiltIn();
        return *defaultConfig();
    }
};

class CombatConfigs : public boot::ConfigOf<CombatConfig> {};

}  // namespace action
