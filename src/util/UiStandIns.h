#pragma once
// The least of the UI framework's and the combat view's components that the scene-object
// extensions drive: a press-and-hold state on a button, a key-event table on a widget, and
// the particle speed and real-time switches. Their owners' full versions replace these.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/UIEvent.h"

namespace util {

// A held press becomes `pressed` after pressDelay seconds; onPressed(true) then, onPressed(false)
// on release. The UI framework's pointer handling drives Press/Hold/Release.
class UIPressButton : public engine::Component {
    ENGINE_COMPONENT(UIPressButton)
public:
    using ButtonPressedEvent = engine::UIEvent<bool>;
    float pressDelay = 0.5f;
    bool pressed = false;
    ButtonPressedEvent onPressed;

    void Press() {
        pressed = false;
        held_ = 0;
        down_ = true;
    }
    void Hold(float seconds) {
        if (!down_ || pressed) return;
        held_ += seconds;
        if (held_ >= pressDelay) {
            pressed = true;
            onPressed.Invoke(true);
        }
    }
    void Release() {
        down_ = false;
        if (pressed) {
            pressed = false;
            onPressed.Invoke(false);
        }
    }

private:
    float held_ = 0;
    bool down_ = false;
};

// Key events of a widget by key code.
class UIInputListener : public engine::Component {
    ENGINE_COMPONENT(UIInputListener)
public:
    using KeyEvent = engine::UIEvent<int>;
    std::map<int, std::shared_ptr<KeyEvent>> keyEvent;
};

// Pause and speed of every particle system and animator under an object.
class PauseResumParticles : public engine::Component {
    ENGINE_COMPONENT(PauseResumParticles)
public:
    bool paused() const { return paused_; }
    float speed() const { return speed_; }
    void PauseResum(bool pause) {
        if (pause == paused_) return;
        paused_ = pause;
        Apply();
    }
    void UpdateSpeed(float speed) {
        if (speed == speed_) return;
        speed_ = speed;
        Apply();
    }

private:
    void Apply() {
        auto o = gameObject();
        if (!o) return;
        const float s = paused_ ? 0.0f : speed_;
        for (auto& p : o->GetComponentsInChildren<engine::ParticleSystem>(true))
            if (engine::Live(p)) p->simulationSpeed = s;
        for (auto& a : o->GetComponentsInChildren<engine::Animator>(true))
            if (engine::Live(a)) a->speed = s;
    }
    bool paused_ = false;
    float speed_ = 1.0f;
};

// Effects under the object run on unscaled time while on.
class RealtimeParticle : public engine::Component {
    ENGINE_COMPONENT(RealtimeParticle)
public:
    bool realtime() const { return realtime_; }
    void SetRealtime(bool value) {
        if (value == realtime_) return;
        realtime_ = value;
        auto o = gameObject();
        if (!o) return;
        auto systems = o->GetComponentsInChildren<engine::ParticleSystem>(true);
        for (auto& p : systems)
            if (engine::Live(p)) p->useUnscaledTime = value;
        for (auto& a : o->GetComponentsInChildren<engine::Animator>(true))
            if (engine::Live(a)) a->updateMode = value ? engine::Animator::UpdateMode::UnscaledTime : engine::Animator::UpdateMode::Normal;
        SetEnabled(value && !systems.empty());
    }

private:
    bool realtime_ = false;
};

}  // namespace util
