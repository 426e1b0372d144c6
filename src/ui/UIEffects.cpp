/*
 * Keeps one named effect instance under a UI object, and plays loose effect objects under a node
 * at once or after a delay. A new name leads to a template request; its answer releases the old
 * instance, takes one from the pool or copies the template, then places, names and sorts it.
 * Answers may come after the object is gone or renamed, so the callbacks hold weak references and
 * compare names before acting. Timed plays and bundle loads run as routines on the manager's kept
 * object, so they do not depend on the node that asked.
 */
#include "ui/UIEffects.h"

#include "boot/assets/AssetManager.h"
#include "core/Game.h"
#include "core/LevelServices.h"
#include "core/Logger.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Renderer.h"
#include "util/SceneTree.h"

namespace ui {

core::Hook<void(const std::string&, std::function<void(const UIDynamicEffect::Object&)>)> UIDynamicEffect::loadEffect{
    "UIDynamicEffect::loadEffect"};

namespace {

// Local values are written after the parenting because they are relative to the parent. An
// instance that comes back from the pool with an old pose thus still lands on the node's origin at
// scale one.
void Settle(const UIDynamicEffect::Object& node, const UIDynamicEffect::Object& child) {
    util::SceneTreeFunctions::AddChild(node->transform(), child->transform(), false);
    auto t = child->transform();
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
}

}  // namespace

// --- UIDynamicEffect ---

bool UIDynamicEffect::IsPooled(const std::string& name) {
    // rfind with position 0 can match only at the start, so this is a prefix test: "eff_spark"
    // passes, "my_eff_spark" does not.
    return name.rfind("effect_", 0) == 0 || name.rfind("eff_", 0) == 0;
}

// Without the hook, done runs before this returns, so callers store their name and sorting first.
// The template handed over can be null.
void UIDynamicEffect::RequestTemplate(const std::string& name, std::function<void(const Object&)> done) {
    if (loadEffect) {
        loadEffect(name, std::move(done));
        return;
    }
    done(level::LevelServices::getPreloadObject.Or(nullptr, name, false));
}

void UIDynamicEffect::effectName(const std::string& value) {
    // Setting the same name again does not restart the running effect. With a new name the old
    // instance stays on show until the answer arrives.
    if (value == m_effectName) return;
    m_effectName = value;
    UpdateEffect();
}

void UIDynamicEffect::ApplySorting() {
    // Once the game has started only the instance is sorted; before that the whole own object is.
    // With no instance the stored values wait for UpdateEffectLayers.
    auto target = core::Game::started ? m_current : gameObject();
    if (target) util::SceneTreeFunctions::SetEffectSortingLayer(target, m_sortingLayer, m_sortingOrder);
}

void UIDynamicEffect::sortingLayer(const std::string& value) {
    if (value == m_sortingLayer) return;
    m_sortingLayer = value;
    ApplySorting();
}

void UIDynamicEffect::sortingOrder(int32_t value) {
    if (value == m_sortingOrder) return;
    m_sortingOrder = value;
    ApplySorting();
}

void UIDynamicEffect::realtime(bool value) {
    if (value == m_realtime) return;
    m_realtime = value;
    auto go = gameObject();
    if (!go) return;
    // The particle component sits on the own object, not on the instance, so it outlives a change
    // of effect.
    auto particle = go->GetOrAddComponent<util::RealtimeParticle>();
    m_realtimeParticle = particle;
    particle->SetRealtime(value);
}

void UIDynamicEffect::CallLoaded() {
    auto self = std::static_pointer_cast<UIDynamicEffect>(shared_from_this());
    // Iterates over a copy: a callback may add listeners or destroy this component, which clears
    // onLoaded, without breaking the loop. The self pointer keeps the component alive until the
    // end.
    const auto callbacks = onLoaded;
    for (const auto& cb : callbacks)
        if (cb) cb(self);
}

void UIDynamicEffect::Start() {
    auto go = gameObject();
    if (!go) return;
    // UpdateEffectLayers names each instance after the effect, so one already in place is adopted
    // here instead of being requested again. An empty name is never adopted.
    if (auto child = go->FindChild(m_effectName); child && !m_effectName.empty()) {
        m_current = child;
        UpdateEffectLayers();
        CallLoaded();
        return;
    }
    UpdateEffect();
}

// The name is copied into the request. Set "eff_a", then "eff_b" before the first answer: the
// answer for "eff_a" finds another name and does nothing. Listeners are called even if no instance
// could be made, so they must check current() for null.
void UIDynamicEffect::UpdateEffect() {
    const std::string name = m_effectName;
    std::weak_ptr<UIDynamicEffect> self = std::static_pointer_cast<UIDynamicEffect>(shared_from_this());
    RequestTemplate(name, [self, name](const Object& effectTemplate) {
        auto s = self.lock();
        if (!s || !engine::Live(s) || s->m_effectName != name) return;  // a later name, or gone: dropped
        s->UpdateEffect(effectTemplate);
        s->CallLoaded();
    });
}

void UIDynamicEffect::UpdateEffect(const Object& effectTemplate) {
    // The old instance is released before the pool is asked, so it is already back when the same
    // effect is wanted again. It goes even if no new one is found.
    BackEffect();
    // The running level's pool first (it clones its preloaded object when empty); else a copy of the template.
    Object instance = level::LevelServices::getPreloadObjectFromPool.Or(nullptr, m_effectName);
    if (!instance && engine::Live(effectTemplate)) instance = engine::GameObject::Instantiate(effectTemplate);
    m_current = instance;
    UpdateEffectLayers();
}

void UIDynamicEffect::UpdateEffectLayers() {
    auto go = gameObject();
    if (!m_current || !go) return;
    Settle(go, m_current);
    // Two other steps rely on this name: Start finds an existing child by it, and BackEffect reads
    // its prefix to choose between pool and destruction.
    m_current->SetName(m_effectName);
    m_current->SetActive(true);
    util::SceneTreeFunctions::SetEffectSortingLayer(m_current, m_sortingLayer, m_sortingOrder);
    auto particle = m_realtimeParticle.lock();
    // The component is made only when realtime is wanted, but one that exists is also told false,
    // so an earlier setting does not linger.
    if (m_realtime && !particle) {
        particle = go->GetComponent<util::RealtimeParticle>();
        if (!particle) particle = go->AddComponent<util::RealtimeParticle>();
        m_realtimeParticle = particle;
    }
    if (particle) particle->SetRealtime(m_realtime);
}

void UIDynamicEffect::BackEffect() {
    if (!m_current) return;
    // m_current is emptied before the release, so a nested call finds nothing and cannot release
    // the same instance twice.
    auto instance = std::move(m_current);
    m_current = nullptr;
    if (!engine::Live(instance)) return;
    // By the instance's own name: the component's name may already be the next effect's.
    if (IsPooled(instance->name()) && level::LevelServices::backEffect.Or(false, instance)) return;
    engine::DestroyImmediate(instance);
}

void UIDynamicEffect::OnDestroy() {
    BackEffect();
    m_realtimeParticle.reset();
    onLoaded.clear();
}

// Writes the fields directly, since the setters would start a request of their own. The
// component's onLoaded list is not called, only the callback given here. A null layer keeps the
// current sorting and ignores order.
void UIDynamicEffect::LoadOne(const Object& target, const std::string& name, const std::string* layer, int32_t order,
                              OnLoaded onLoaded) {
    if (!engine::Live(target)) {
        if (onLoaded) onLoaded(nullptr, nullptr);
        return;
    }
    auto component = target->GetOrAddComponent<UIDynamicEffect>();
    component->m_effectName = name;
    if (layer) {
        component->m_sortingLayer = *layer;
        component->m_sortingOrder = order;
    }
    std::weak_ptr<UIDynamicEffect> weak = component;
    RequestTemplate(name, [weak, name, onLoaded](const Object& effectTemplate) {
        auto c = weak.lock();
        if (c && engine::Live(c) && c->m_effectName == name) c->UpdateEffect(effectTemplate);
        // The callback runs even when the effect was not applied: its component is null if the
        // target died, and after a rename it is the live component with the newer name.
        if (onLoaded) onLoaded(c && engine::Live(c) ? c : nullptr, effectTemplate);
    });
}

void UIDynamicEffect::LoadMany(const std::vector<Object>& targets, const std::string& name, const std::string* layer,
                               int32_t order, std::function<void(const Object&)> onLoaded) {
    if (targets.empty()) {
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    std::vector<std::weak_ptr<engine::GameObject>> weakTargets;
    for (const auto& t : targets) {
        if (!engine::Live(t)) continue;
        auto c = t->GetOrAddComponent<UIDynamicEffect>();
        c->m_effectName = name;
        if (layer) {
            c->m_sortingLayer = *layer;
            c->m_sortingOrder = order;
        }
        weakTargets.push_back(t);
    }
    // One request serves the whole list, and each target still alive and still waiting for this
    // name gets its own instance. The callback runs once, after the last target.
    RequestTemplate(name, [weakTargets, name, onLoaded](const Object& effectTemplate) {
        for (const auto& w : weakTargets) {
            auto t = w.lock();
            auto c = engine::Live(t) ? t->GetComponent<UIDynamicEffect>() : nullptr;
            if (c && c->m_effectName == name) c->UpdateEffect(effectTemplate);
        }
        if (onLoaded) onLoaded(effectTemplate);
    });
}

void UIDynamicEffect::LoadEffect(const Object& target, const std::string& name, OnLoaded onLoaded) {
    LoadOne(target, name, nullptr, 0, std::move(onLoaded));
}
void UIDynamicEffect::LoadEffect(const Object& target, const std::string& name, const std::string& layer, int32_t order,
                                 OnLoaded onLoaded) {
    // The pointer to layer is read before LoadOne returns and is not captured by its callback, so
    // a temporary string will do.
    LoadOne(target, name, &layer, order, std::move(onLoaded));
}
void UIDynamicEffect::LoadEffect(const std::vector<Object>& targets, const std::string& name,
                                 std::function<void(const Object&)> onLoaded) {
    LoadMany(targets, name, nullptr, 0, std::move(onLoaded));
}
void UIDynamicEffect::LoadEffect(const std::vector<Object>& targets, const std::string& name, const std::string& layer,
                                 int32_t order, std::function<void(const Object&)> onLoaded) {
    LoadMany(targets, name, &layer, order, std::move(onLoaded));
}

// --- UIEffectManager ---

std::shared_ptr<UIEffectManager> UIEffectManager::Instance() {
    // A weak reference does not keep a destroyed manager in use; the next call builds a new one.
    static std::weak_ptr<UIEffectManager> instance;
    auto kept = instance.lock();
    if (engine::Live(kept)) return kept;
    auto go = engine::GameObject::Create("UIEffectManager");
    engine::DontDestroyOnLoad(go);
    kept = go->AddComponent<UIEffectManager>();
    instance = kept;
    return kept;
}

void UIEffectManager::PlayEffect(const UIDynamicEffect::Object& node, const UIDynamicEffect::Object& effect,
                                 float delay, std::function<void(const UIDynamicEffect::Object&)> onPlay) {
    if (!engine::Live(node) || !engine::Live(effect)) return;
    if (delay > 0.0f) {
        // The routine takes weak references, so waiting keeps neither object alive.
        Instance()->StartRoutine(DelayedPlay(node, effect, delay, std::move(onPlay)), "PlayEffect");
        return;
    }
    effect->SetActive(true);
    Settle(node, effect);
    if (onPlay) onPlay(effect);
}

engine::Routine UIEffectManager::DelayedPlay(std::weak_ptr<engine::GameObject> node,
                                             std::weak_ptr<engine::GameObject> effect, float delay,
                                             std::function<void(const UIDynamicEffect::Object&)> onPlay) {
    co_await engine::WaitForSeconds(delay);
    auto n = node.lock();
    auto e = effect.lock();
    // A delay of 0 takes the immediate branch. PlayEffect checks both objects again, as a
    // successful lock does not show that the engine object is still live.
    if (n && e) PlayEffect(n, e, 0.0f, onPlay);
}

void UIEffectManager::PlayEffectAsync(const UIDynamicEffect::Object& node, const std::string& effect,
                                      const std::string& name, float delay,
                                      std::function<void(const UIDynamicEffect::Object&)> onLoaded) {
    if (!engine::Live(node)) return;
    Instance()->StartRoutine(LoadAndPlay(node, effect, name, delay, std::move(onLoaded)), "PlayEffectAsync");
}

// Strings are taken by value because the routine runs on after the caller's arguments are gone.
engine::Routine UIEffectManager::LoadAndPlay(std::weak_ptr<engine::GameObject> node, std::string effect,
                                             std::string name, float delay,
                                             std::function<void(const UIDynamicEffect::Object&)> onLoaded) {
    const std::string shownName = name.empty() ? effect : name;
    if (auto clone = level::LevelServices::getPreloadObject.Or(nullptr, effect, true)) {
        // Hidden until PlayEffect activates it, or it would show during the delay.
        clone->SetActive(false);
        clone->SetName(shownName);
        if (auto n = node.lock()) PlayEffect(n, clone, delay, onLoaded);
        co_return;
    }
    // Loading time counts towards the delay. With a delay of 2.0 and a load of 0.5, PlayEffect
    // gets 1.5; a load of 3.0 gives -1.0, which plays at once.
    const float started = engine::Engine::Current().clock().time();
    auto op = boot::AssetManager::LoadAssetAsync(effect, effect, engine::AssetKind::Template);
    if (op) co_await engine::Wait(op);
    std::shared_ptr<engine::GameObject> instance;
    if (op)
        if (auto tpl = op->GetAsset<engine::TemplateAsset>()) instance = tpl->Instantiate();
    if (!instance) {
        core::Logger::LogWarning(
            "UIEffectManager::PlayEffectAsync: Play effect {0} failed, could not load asset bundle [{1}]", name,
            effect);
        co_return;
    }
    // Unloaded only after the copy is made, since the template comes out of this bundle.
    boot::AssetManager::UnloadAssetBundle(effect);
    auto n = node.lock();
    if (!engine::Live(n)) {
        // The instance has no parent yet, so nothing else would remove it.
        engine::DestroyImmediate(instance);
        co_return;
    }
    instance->SetActive(false);
    instance->SetName(shownName);
    PlayEffect(n, instance, delay - (engine::Engine::Current().clock().time() - started), onLoaded);
}

}  // namespace ui
