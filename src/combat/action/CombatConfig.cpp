/*
 * Builds the fallback combat settings, mends loaded rows and keeps the one shared pointer that the
 * static accessors read. Initialize replaces that pointer when the row has ID 0, and ResetDefault
 * puts a fresh built-in config back.
 */
#include "combat/action/CombatConfig.h"

namespace action {

namespace {

std::shared_ptr<CombatConfig>& Current() {
    // Built on first use, so a call during static start-up in another source file finds it ready.
    static std::shared_ptr<CombatConfig> config = CombatConfig::BuiltIn();
    return config;
}

// A curve that holds the value 1 from time 0 to time 1.
std::shared_ptr<engine::AnimationCurve> ConstantOne() {
    return std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 1, 1, 1));
}

}  // namespace

std::shared_ptr<CombatConfig> CombatConfig::BuiltIn() {
    auto c = std::make_shared<CombatConfig>();
    c->groundSmooth = 0.1f;
    c->jumpSmooth = 0.2f;
    c->fallSmooth = 0.2f;
    c->jumpFollowHeight = 1.5f;
    c->fixedFollowHeight = 0.88f;
    c->darkFadeDuration = 0.25f;
    c->maskFadeDuration = 0.2f;
    c->hitShakeFrames = 2;
    c->hitShakeDistance = 0.01f;
    c->deadComboLimit = 5;
    c->blendFromPassive = 0.1f;
    c->standardRunSpeed = static_cast<double>(46.46f);
    c->slowMotionDuration = 2000;
    c->prepareDuration = 2000;
    c->defaultSelfShadow = "character_shadow_self";
    c->defaultPrepareEffect = "";
    // The built-in defeat music names an asset; the field's own name is no asset.
    c->defaultHellMusic = "audio_bgm_battle_fail";
    c->screenFadeIn = {0.3f, 1};
    c->screenFadeOut = {0.3f, 0};
    c->endWindowDelay = -1;
    c->endWindowFadeInSpeed = 2.5f;
    c->movementTypeOffset = {0, -20, 20};
    c->__slowMotionCurve = ConstantOne();
    c->ID = 0;
    return c;
}

std::shared_ptr<CombatConfig>& CombatConfig::defaultConfig() { return Current(); }

void CombatConfig::ResetDefault() { Current() = BuiltIn(); }

// The repairs come before the copy at the end, so the default config receives the mended values.
void CombatConfig::Initialize() {
    if (!__slowMotionCurve || __slowMotionCurve->length() == 0) __slowMotionCurve = ConstantOne();
    if (endWindowFadeInSpeed <= 0) endWindowFadeInSpeed = 2.5f;
    if (touchSensitivityRange.x < 0) touchSensitivityRange.x = 0;
    // Keeps the upper bound above the lower: {150, 100} becomes {150, 200}, and {-5, -1} becomes
    // {0, 50}.
    if (touchSensitivityRange.y < 0 || touchSensitivityRange.y <= touchSensitivityRange.x)
        touchSensitivityRange.y = touchSensitivityRange.x + 50;
    // Records never change after loading, so a copy reads the same as the row.
    if (ID == 0) Current() = std::make_shared<CombatConfig>(*this);
}

}  // namespace action
