/*
 * Drives visual effects on scene objects by writing to their materials or by switching nodes on
 * and off. The fade starts one tween run per matching material and counts them down to a single
 * completion; a play requested before its dynamic effect has loaded is remembered and started from
 * the load callback. The two scrollers add speed times frame time to a texture offset on update.
 * The level switch applies the video setting in Awake and again when the settings event brings a
 * different level.
 */
#include "combat/view/EffectComponents.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/time/Clock.h"
#include "settings/SettingsManager.h"
#include "ui/UIEffects.h"

namespace view {

// --- TweenAlphaParticle ---

void TweenAlphaParticle::Awake() {
    if (auto o = gameObject()) m_de = o->GetComponent<ui::UIDynamicEffect>();
}

void TweenAlphaParticle::OnDestroy() {
    TweenBase::OnDestroy();
    m_de.reset();
    m_particles.clear();
}

template <class F>
void TweenAlphaParticle::ForEachAlphaMaterial(F&& f) {
    // Particle systems are held weakly, so ones destroyed since they were collected are skipped
    // here. A material used by two of the systems is visited twice, and the writes go to the
    // shared material rather than to a copy.
    for (auto& w : m_particles) {
        auto p = w.lock();
        if (!engine::Live(p)) continue;
        auto o = p->gameObject();
        auto r = o ? o->GetComponent<engine::Renderer>() : nullptr;
        if (!r) continue;
        for (auto& m : r->sharedMaterials)
            if (m && m->HasProperty(kAlpha)) f(m);
    }
}

std::shared_ptr<engine::Tween> TweenAlphaParticle::OnTween() {
    auto de = m_de.lock();
    if (de && !engine::Live(de->current())) {
        m_waitAction = m_forward ? 0 : 1;
        // Registered once: every later load replays the last waiting direction.
        if (!m_loadedRegistered) {
            m_loadedRegistered = true;
            // The callback holds a weak pointer, so the effect's listener list does not keep this
            // component alive after its destruction.
            std::weak_ptr<engine::Component> self = shared_from_this();
            de->onLoaded.push_back([self](const std::shared_ptr<ui::UIDynamicEffect>&) {
                if (auto c = self.lock()) static_cast<TweenAlphaParticle&>(*c).OnDynamicEffectLoaded();
            });
        }
        return nullptr;
    }
    auto o = gameObject();
    if (startVisible && o) o->SetActive(true);
    const float end = m_forward ? to : from;
    const float start = m_forward ? from : to;
    if (m_particles.empty() && o)
        for (auto& p : o->GetComponentsInChildren<engine::ParticleSystem>(true)) m_particles.push_back(p);

    // A new play replaces the runs of the last one, so one group never completes twice.
    for (auto& run : m_runs) run->Kill(false);
    m_runs.clear();
    m_tweenCount = 0;
    ForEachAlphaMaterial([&](const std::shared_ptr<engine::Material>& m) {
        // The start value is written before it is read back, so s equals start unless
        // currentAsFrom asks to continue from the present alpha.
        if (!currentAsFrom) m->SetFloat(kAlpha, start);
        const float s = m->GetFloat(kAlpha);
        std::weak_ptr<engine::Material> weak = m;
        auto run = MakeRun([weak, s, end](float p) {
            if (auto mat = weak.lock()) mat->SetFloat(kAlpha, ui::TweenLerp(s, end, p));
        });
        // Only runs that SetTweener accepts are counted, because OnComplete waits for exactly this
        // number.
        if (SetTweener(run)) {
            m_runs.push_back(run);
            ++m_tweenCount;
        }
    });
    return nullptr;
}

void TweenAlphaParticle::OnDynamicEffectLoaded() {
    if (m_waitAction >= 0) Play(m_waitAction == 0);
}

void TweenAlphaParticle::OnReset() {
    TweenBase::OnReset();
    ForEachAlphaMaterial([&](const std::shared_ptr<engine::Material>& m) { m->SetFloat(kAlpha, from); });
}

void TweenAlphaParticle::OnComplete() {
    // With three runs the count goes 2, 1, 0, and only the third call reaches the base completion.
    if (--m_tweenCount <= 0) TweenBase::OnComplete();
}

// --- UVAnimation ---

void UVAnimation::Awake() {
    auto o = gameObject();
    if (auto r = o ? o->GetComponent<engine::Renderer>() : nullptr) _renderer = r;
    else SetEnabled(false);
    if (_renderer && _renderer->sharedMaterial()) _renderer->material()->SetColor("_TintColor", matDefaultColor);
}

void UVAnimation::Start() {
    if (!_renderer) return;
    _mat = _renderer->material();
    m_offset = uvDefaultOffset;
    m_tiling = uvDefaultTiling;
    if (_mat) {
        _mat->SetTextureOffset("_MainTex", m_offset);
        _mat->SetTextureScale("_MainTex", m_tiling);
    }
}

namespace {
// Takes off one whole unit, which looks the same on a repeating texture: 1.05 becomes 0.05 and
// -1.05 becomes -0.05. Exactly 1 or -1 is left as it is.
float WrapUnit(float v) {
    if (v > 1.0f) return v - 1.0f;
    if (v < -1.0f) return v + 1.0f;
    return v;
}
}  // namespace

void UVAnimation::Update() {
    if (uvOffsetSpeed.x == 0.0f && uvOffsetSpeed.y == 0.0f) return;
    const float dt = pauseTimer ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    m_offset.x = WrapUnit(m_offset.x + uvOffsetSpeed.x * dt);
    m_offset.y = WrapUnit(m_offset.y + uvOffsetSpeed.y * dt);
    if (_mat) _mat->SetTextureOffset("_MainTex", m_offset);
}

// --- UVScrollerAndAnimator ---

void UVScrollerAndAnimator::Start() {
    if (auto o = gameObject()) m_renderer = o->GetComponent<engine::Renderer>();
}

void UVScrollerAndAnimator::Update() {
    const float dt = engine::Time::deltaTime();
    m_timeWentY += dt * speedY;
    m_timeWentX += dt * speedX;
    auto r = m_renderer.lock();
    if (!engine::Live(r)) return;
    auto m = r->material();
    if (!m) return;
    m->SetTextureOffset(UVName, {m_timeWentX, m_timeWentY});
    // The scale is the reciprocal of the tile count, so the default tileX of 24 gives about 0.042
    // and tileY of 1 gives 1.
    m->SetTextureScale(UVName, {1.0f / tileX, 1.0f / tileY});
}

// --- LevelEffect ---

void LevelEffect::Awake() {
    auto o = gameObject();
    for (int i = 0; i < 4; ++i) m_nodes[i] = o ? o->FindChild(std::to_string(i)) : nullptr;
    // Must be set before Apply, which returns early without it. The same flag makes the level
    // setter store its value without touching nodes before Awake and after OnDestroy.
    m_hasNodes = true;
    m_effectLevel = settings::SettingsManager::instance()
                        ? static_cast<EffectLevel>(settings::SettingsManager::effectLevel())
                        : EffectLevel::Low;
    Apply();
    core::EventManager::AddEventListener(settings::SettingsManager::kVideoSettingsUpdate,
                                         core::Handler(this, &LevelEffect::OnVideoSettingsUpdate));
}

void LevelEffect::OnDestroy() {
    m_hasNodes = false;
    for (auto& n : m_nodes) n.reset();
    core::EventManager::RemoveEventListener(this);
}

void LevelEffect::Apply() {
    if (!m_hasNodes) return;
    // Count (4) is clamped to 3. Level 1 turns nodes 0 and 1 on and nodes 2 and 3 off; a child
    // that was not found is skipped.
    const int level = std::clamp(static_cast<int>(m_effectLevel), 0, 3);
    for (int i = 0; i < 4; ++i)
        if (auto n = m_nodes[i].lock(); engine::Live(n)) n->SetActive(i <= level);
}

void LevelEffect::OnVideoSettingsUpdate() {
    const auto level = static_cast<EffectLevel>(settings::SettingsManager::effectLevel());
    if (level != m_effectLevel) {
        m_effectLevel = level;
        Apply();
    }
}

void RegisterEffectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::RegisterOnce<PauseResumParticles>({});
    ComponentRegistry::RegisterOnce<RealtimeParticle>();
    ComponentRegistry::RegisterOnce<TweenAlphaParticle>();
    ComponentRegistry::RegisterOnce<UVAnimation>();
    ComponentRegistry::RegisterOnce<UVScrollerAndAnimator>();
    ComponentRegistry::RegisterOnce<LevelEffect>();
}

}  // namespace view
