/*
 * Shows a projectile whose flight is decided elsewhere in the logic. Attach puts the component on
 * the projectile's root, and two paths then drive it: logic frames play sounds and camera shakes
 * by the projectile's age, and engine frames move the root smoothly in between. Each row list has
 * an index that only moves forward, so a row is handled at most once and the rows must be sorted
 * by start frame.
 */
#include "combat/view/effects/FlyingEffectDrawing.h"

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/view/camera/CameraShakeInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/effects/Effect.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "settings/AudioManager.h"

namespace view {

std::shared_ptr<FlyingEffectDrawing> FlyingEffectDrawing::Attach(combat::FlyingEffect& f) {
    const auto& root = f.root();
    if (!root) return nullptr;
    auto drawing = root->AddComponent<FlyingEffectDrawing>();
    // Kept as a Ref, so Update can tell when the projectile has ended.
    drawing->m_effect = std::static_pointer_cast<combat::FlyingEffect>(f.shared_from_this());
    return drawing;
}

void FlyingEffectDrawing::OnAddedToScene(combat::FlyingEffect& f) {
    if (auto go = f.gameObject()) Effect::Prepare(*go, static_cast<float>(f.localTimeScale()), false, f.inverted());
}

void FlyingEffectDrawing::OnLogicFrame(combat::FlyingEffect& f) {
    if (!f.effectInfo) return;
    PlaySounds(f);
    PlayShakes(f);
}

void FlyingEffectDrawing::PlaySounds(combat::FlyingEffect& f) {
    const auto& list = f.effectInfo->soundEffects;
    while (m_curSoundEffectIdx < static_cast<int32_t>(list.size())) {
        const auto& record = list[static_cast<std::size_t>(m_curSoundEffectIdx)];
        if (record && f.time() < record->startFrame) return;
        // Advanced before the checks below, so a skipped row is not tried again.
        ++m_curSoundEffectIdx;
        if (!record || record->isEmpty()) continue;
        auto owner = f.source();
        // A non-global sound plays only for a player's projectile or one without an owner.
        if (!record->global && owner && !owner->isPlayer()) continue;
        // Heard only here: the engine's random source, not the battle's.
        if (engine::Random::value() > record->rate) continue;
        const auto& sound = record->SelectSound(0, 1);
        if (sound.isEmpty() || !sound.sound) return;
        const auto type = record->isVoice || sound.isVoice ? settings::AudioTypes::Voice : settings::AudioTypes::Sound;
        settings::AudioManager::PlayAudio(*sound.sound, type, false, record->overrideType);
        return;
    }
}

void FlyingEffectDrawing::PlayShakes(combat::FlyingEffect& f) {
    const auto& list = f.effectInfo->cameraShakes;
    // Unlike sounds, all shakes that are due start in the same frame.
    while (m_curShakeIdx < static_cast<int32_t>(list.size()) &&
           f.time() >= list[static_cast<std::size_t>(m_curShakeIdx)].startFrame) {
        // The index moves on even when no shake has this id, so an unknown id cannot block later
        // rows.
        const int32_t id = list[static_cast<std::size_t>(m_curShakeIdx++)].shakeID;
        if (auto shake = boot::ConfigManager::Get<CameraShakeInfo>(id))
            Camera_Combat::Shake(shake->intensity, static_cast<float>(shake->duration * 0.001), shake->range,
                                 f.position(), f.source());
    }
}

void FlyingEffectDrawing::Update() {
    auto f = m_effect.get();
    // A projectile that no longer updates must not drift on in the picture.
    if (!f || !f->enableUpdate) return;
    const double dt = static_cast<double>(engine::Time::smoothDeltaTime()) * 1000.0;
    m_renderTime += dt;
    auto t = transform();
    // Distance is the speed at the present age times the frame time, all in milliseconds. With
    // velocity 0.01, acceleration 0.00001, age 100 and a frame of 16, the speed is 0.011 and the
    // root moves 0.176.
    core::Vector3_ p =
        core::Vector3_::FromEngine(t->position()) + f->direction * (f->velocity + f->acceleration * m_renderTime) * dt;
    // The ground is at height 0, and the picture must not sink below it before the logic reacts.
    if (p.y() < 0) p.y(0);
    t->SetPosition(p.ToEngine());
}

}  // namespace view
