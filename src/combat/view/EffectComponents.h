#pragma once
// Small components carried by effect and scene assets: the alpha fade of particle materials, texture scrolling
// and the effect-level switch of scene nodes. (Particle pause, speed and real-time stepping live with the
// utilities' scene extensions, util/UiStandIns.h, which drive them.)
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Renderer.h"
#include "ui/tween/TweenBase.h"
#include "util/UiStandIns.h"

namespace core {
class Event_;
}
namespace ui {
class UIDynamicEffect;
}

namespace view {

using util::PauseResumParticles;
using util::RealtimeParticle;

// Fades "_AlphaChannel" of every particle material below between `from` and `to`; the group of runs completes
// once, after the last of them.
class TweenAlphaParticle : public ui::TweenBase {
    ENGINE_COMPONENT(TweenAlphaParticle)
public:
    static constexpr const char* kAlpha = "_AlphaChannel";

    TweenAlphaParticle() = default;
    TweenAlphaParticle(const TweenAlphaParticle& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenAlphaParticle::from);
        v("to", &TweenAlphaParticle::to);
        v("startVisible", &TweenAlphaParticle::startVisible);
    }

    float from = 0.0f;
    float to = 1.0f;
    bool startVisible = true;

    int32_t tweenCount() const { return m_tweenCount; }
    int32_t waitAction() const { return m_waitAction; }

protected:
    void Awake() override;
    void OnDestroy() override;
    std::shared_ptr<engine::Tween> OnTween() override;
    void OnComplete() override;
    void OnReset() override;

private:
    void OnDynamicEffectLoaded();
    template <class F>
    void ForEachAlphaMaterial(F&& f);

    std::vector<std::weak_ptr<engine::ParticleSystem>> m_particles;
    std::vector<std::shared_ptr<engine::Tween>> m_runs;
    int32_t m_waitAction = -1;  // -1 nothing waits; 0 a forward play; 1 a backward play
    int32_t m_tweenCount = 0;
    std::weak_ptr<ui::UIDynamicEffect> m_de;
    bool m_loadedRegistered = false;
};

// Scrolls the main texture of one renderer, wrapping the offset into -1 … 1.
class UVAnimation : public engine::Component {
    ENGINE_COMPONENT(UVAnimation)
public:
    UVAnimation() = default;
    UVAnimation(const UVAnimation& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("pauseTimer", &UVAnimation::pauseTimer);
        v("uvDefaultTiling", &UVAnimation::uvDefaultTiling);
        v("uvDefaultOffset", &UVAnimation::uvDefaultOffset);
        v("uvOffsetSpeed", &UVAnimation::uvOffsetSpeed);
        v("matDefaultColor", &UVAnimation::matDefaultColor);
        v("_renderer", &UVAnimation::_renderer, engine::kNotInTemplate);
    }

    bool pauseTimer = false;  // true: game time (stops while paused); false: unscaled time
    engine::Vector2 uvDefaultTiling{1.0f, 1.0f};
    engine::Vector2 uvDefaultOffset{0.0f, 0.0f};
    engine::Vector2 uvOffsetSpeed{0.0f, 0.0f};  // texture units per second
    engine::Color matDefaultColor = engine::Color::white();
    std::shared_ptr<engine::Renderer> _renderer;

    const std::shared_ptr<engine::Material>& material() const { return _mat; }
    engine::Vector2 offset() const { return m_offset; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { _mat.reset(); }

private:
    std::shared_ptr<engine::Material> _mat;
    engine::Vector2 m_offset;
    engine::Vector2 m_tiling;
};

// Scrolls and tiles a named texture of the object's renderer on game time (no wrapping).
class UVScrollerAndAnimator : public engine::Component {
    ENGINE_COMPONENT(UVScrollerAndAnimator)
public:
    UVScrollerAndAnimator() = default;
    UVScrollerAndAnimator(const UVScrollerAndAnimator& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("speedX", &UVScrollerAndAnimator::speedX);
        v("speedY", &UVScrollerAndAnimator::speedY);
        v("tileX", &UVScrollerAndAnimator::tileX);
        v("tileY", &UVScrollerAndAnimator::tileY);
        v("UVName", &UVScrollerAndAnimator::UVName);
    }

    float speedX = 0.0f;
    float speedY = 0.5f;
    float tileX = 24.0f;
    float tileY = 1.0f;
    std::string UVName = "_MainTex";

protected:
    void Start() override;
    void Update() override;

private:
    float m_timeWentX = 0.0f;
    float m_timeWentY = 0.0f;
    std::weak_ptr<engine::Renderer> m_renderer;
};

// Shows the children "0" … "3" of its node up to the effect level of the video settings.
class LevelEffect : public engine::Component {
    ENGINE_COMPONENT(LevelEffect)
public:
    enum class EffectLevel : int32_t { Low = 0, Medium = 1, High = 2, Fantasic = 3, Count = 4 };

    LevelEffect() = default;
    LevelEffect(const LevelEffect& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("effectLevel", &LevelEffect::m_effectLevel, engine::kNotInTemplate);
    }

    EffectLevel effectLevel() const { return m_effectLevel; }
    void effectLevel(EffectLevel value) {
        if (value == m_effectLevel) return;
        m_effectLevel = value;
        Apply();
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();
    void OnVideoSettingsUpdate();

    EffectLevel m_effectLevel = EffectLevel::Medium;
    bool m_hasNodes = false;
    std::array<std::weak_ptr<engine::GameObject>, 4> m_nodes;
};

// Enters these kinds (and the particle switches) in the template component registry with their asset fields.
void RegisterEffectComponents();

}  // namespace view
