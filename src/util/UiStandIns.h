#pragma once
// What the scene-object extensions drive of components that live above the utilities: the UI framework's
// press-and-hold detector and key listener (through their bases), and the combat view's particle speed and
// real-time switches (stand-ins until the combat view's full versions replace them).
#include <map>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "core/Hook.h"
#include "engine/input/Input.h"
#include "engine/scene/Animator.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/UIEvent.h"

namespace util {

// The UI framework's hold detector and key listener (ui::UIPressButton, ui::UIInputListener) as the extensions
// see them. The framework's registration names the concrete types through UiComponentTypes; unbound, the
// extensions find and add none.
class PressButtonBase : public engine::Component {
public:
    using ButtonPressedEvent = engine::UIEvent<bool>;
    float pressDelay = 0.5f;  // seconds a press is held before it counts
    bool pressed() const { return m_pressed; }
    void pressed(bool value) { m_pressed = value; }
    // True when a hold starts, false when it ends.
    ButtonPressedEvent& onPressed() { return m_onPressed; }

protected:
    PressButtonBase() = default;
    PressButtonBase(const PressButtonBase& o) : Component(o), pressDelay(o.pressDelay) {}
    bool m_pressed = false;
    bool m_pointerDown = false;
    ButtonPressedEvent m_onPressed;
};

class InputListenerBase : public engine::Component {
public:
    // Handlers by key; Invoke raises the event of every registered key that went down this frame.
    class KeyEvent {
    public:
        using _KeyEvent = engine::UIEvent<engine::KeyCode>;
        using Token = _KeyEvent::Token;
        Token AddListener(engine::KeyCode key, _KeyEvent::Fn handler, const void* receiver = nullptr,
                          std::string method = {});
        bool RemoveListener(engine::KeyCode key, Token handler);
        bool RemoveListener(engine::KeyCode key, const void* receiver, std::string_view method);
        void RemoveAllListener(engine::KeyCode key);
        void RemoveAllListener() { m_events.clear(); }
        void Invoke() const;
        bool Has(engine::KeyCode key) const { return m_events.count(key) != 0; }
        int listenerCount(engine::KeyCode key) const;

    private:
        std::map<engine::KeyCode, std::shared_ptr<_KeyEvent>> m_events;
    };

    bool focused() const { return m_focused; }
    KeyEvent& keyEvent() { return m_keyEvent; }

protected:
    InputListenerBase() = default;
    InputListenerBase(const InputListenerBase& o) : Component(o) {}
    bool m_focused = false;
    KeyEvent m_keyEvent;
};

struct UiComponentTypes {
    static inline core::Hook<const engine::ComponentType*()> pressButton;
    static inline core::Hook<const engine::ComponentType*()> inputListener;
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
