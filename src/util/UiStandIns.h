#pragma once
// What the scene-object extensions drive of components that live above the utilities: the UI framework's
// press-and-hold detector and key listener (through their bases), and the combat view's particle speed and
// real-time switches (components of effect assets, kept here so the extensions can reach them).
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
#include "engine/scene/ComponentFields.h"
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
    PressButtonBase(const PressButtonBase& o) : Component(o) { engine::CopyOwnFields(*this, o); }

public:
    template <class V>
    static void Fields(V& v) {
        v("pressDelay", &PressButtonBase::pressDelay);
    }

protected:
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
    static core::Hook<const engine::ComponentType*()> pressButton;
    static core::Hook<const engine::ComponentType*()> inputListener;
};

// Pause and speed of every particle system and animator under an object. The lists are collected once, when
// the component is created; before that nothing is applied.
class PauseResumParticles : public engine::Component {
    ENGINE_COMPONENT(PauseResumParticles)
public:
    PauseResumParticles() = default;
    PauseResumParticles(const PauseResumParticles& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("m_paused", &PauseResumParticles::m_paused, engine::kNotInTemplate);
        v("m_speed", &PauseResumParticles::m_speed, engine::kNotInTemplate);
    }

    bool paused() const { return m_paused; }
    void paused(bool value) {
        if (value == m_paused) return;
        m_paused = value;
        Apply();
    }
    float speed() const { return m_speed; }
    void speed(float value) {
        if (value == m_speed) return;
        m_speed = value;
        Apply();
    }
    void PauseResum(bool pause) { paused(pause); }
    void UpdateSpeed(float value) { speed(value); }
    void Initialize(bool pause, float value) {
        m_paused = pause;
        m_speed = value;
        Apply();
    }

protected:
    void Awake() override;

private:
    void Apply();

    bool m_collected = false;
    std::vector<std::weak_ptr<engine::ParticleSystem>> m_particles;
    std::vector<std::weak_ptr<engine::Animator>> m_animators;
    bool m_paused = false;
    float m_speed = 1.0f;
};

// Steps the particle systems under the object on unscaled time itself (their own speed held at 0), so they
// keep playing while the game is paused; animators below switch to unscaled updates.
class RealtimeParticle : public engine::Component {
    ENGINE_COMPONENT(RealtimeParticle)
public:
    RealtimeParticle() = default;
    RealtimeParticle(const RealtimeParticle& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("m_realtime", &RealtimeParticle::m_realtime, [](RealtimeParticle& c, bool on) { c.realtime(on); });
    }

    bool realtime() const { return m_realtime; }
    void realtime(bool value) {
        if (value == m_realtime) return;
        SetRealtime(value);
    }
    void SetRealtime(bool value);

protected:
    void Awake() override { SetRealtime(m_realtime); }
    void Update() override;

private:
    bool m_realtime = true;
    std::vector<std::weak_ptr<engine::ParticleSystem>> m_particles;
};

}  // namespace util
