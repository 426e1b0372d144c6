#pragma once
// Particle effects inside the interface: UIDynamicEffect keeps one effect instance, named by its asset name, as a
// child of its object, drawn at a sorting layer and order; UIEffectManager plays a ready effect object under a UI
// node now or after a delay, loading it first when asked.
//
// Instances named "effect_..." or "eff_..." go back to the running level's effect pool when released; any other
// instance is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "util/UiStandIns.h"

namespace ui {

class UIDynamicEffect : public engine::Component {
    ENGINE_COMPONENT(UIDynamicEffect)
public:
    using Object = std::shared_ptr<engine::GameObject>;
    using OnLoaded = std::function<void(const std::shared_ptr<UIDynamicEffect>&, const Object& effectTemplate)>;

    UIDynamicEffect() = default;
    UIDynamicEffect(const UIDynamicEffect& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    // Templates store the settings without loading or applying anything.
    template <class V>
    static void Fields(V& v) {
        v("effectName", &UIDynamicEffect::m_effectName);
        v("sortingLayer", &UIDynamicEffect::m_sortingLayer);
        v("sortingOrder", &UIDynamicEffect::m_sortingOrder);
        v("realtime", &UIDynamicEffect::m_realtime);
    }

    // The running level's template of an effect, handed to the callback (now or later); unbound: the level's
    // preloaded object of that name, or none.
    static core::Hook<void(const std::string&, std::function<void(const Object&)>)> loadEffect;
    static void RequestTemplate(const std::string& name, std::function<void(const Object&)> done);
    static bool IsPooled(const std::string& name);

    std::vector<std::function<void(const std::shared_ptr<UIDynamicEffect>&)>> onLoaded;

    const std::string& effectName() const { return m_effectName; }
    void effectName(const std::string& value);
    const std::string& sortingLayer() const { return m_sortingLayer; }
    void sortingLayer(const std::string& value);
    int32_t sortingOrder() const { return m_sortingOrder; }
    void sortingOrder(int32_t value);
    bool realtime() const { return m_realtime; }
    void realtime(bool value);
    const Object& current() const { return m_current; }

    // All four settings, stored without loading or applying anything.
    void Configure(std::string name, std::string layer, int32_t order, bool realtime) {
        m_effectName = std::move(name);
        m_sortingLayer = std::move(layer);
        m_sortingOrder = order;
        m_realtime = realtime;
    }
    void UpdateEffect();
    void UpdateEffect(const Object& effectTemplate);
    void UpdateEffectLayers();
    void BackEffect();

    static void LoadEffect(const Object& target, const std::string& name, OnLoaded onLoaded);
    static void LoadEffect(const Object& target, const std::string& name, const std::string& layer, int32_t order,
                           OnLoaded onLoaded);
    static void LoadEffect(const std::vector<Object>& targets, const std::string& name,
                           std::function<void(const Object&)> onLoaded);
    static void LoadEffect(const std::vector<Object>& targets, const std::string& name, const std::string& layer,
                           int32_t order, std::function<void(const Object&)> onLoaded);

    void Start() override;
    void OnDestroy() override;

private:
    static void LoadOne(const Object& target, const std::string& name, const std::string* layer, int32_t order,
                        OnLoaded onLoaded);
    static void LoadMany(const std::vector<Object>& targets, const std::string& name, const std::string* layer,
                         int32_t order, std::function<void(const Object&)> onLoaded);
    void ApplySorting();
    void CallLoaded();

    std::string m_effectName;
    std::string m_sortingLayer = "Default";
    int32_t m_sortingOrder = 1;
    bool m_realtime = false;
    Object m_current;
    std::weak_ptr<util::RealtimeParticle> m_realtimeParticle;
};

class UIEffectManager : public engine::Component {
    ENGINE_COMPONENT(UIEffectManager)
public:
    UIEffectManager() = default;
    UIEffectManager(const UIEffectManager& o) : Component(o) {}

    // The one instance, made on a kept root object when missing.
    static std::shared_ptr<UIEffectManager> Instance();
    static void PlayEffect(const UIDynamicEffect::Object& node, const UIDynamicEffect::Object& effect, float delay,
                           std::function<void(const UIDynamicEffect::Object&)> onPlay);
    static void PlayEffectAsync(const UIDynamicEffect::Object& node, const std::string& effect, const std::string& name,
                                float delay, std::function<void(const UIDynamicEffect::Object&)> onLoaded);

private:
    static engine::Routine DelayedPlay(std::weak_ptr<engine::GameObject> node, std::weak_ptr<engine::GameObject> effect,
                                       float delay, std::function<void(const UIDynamicEffect::Object&)> onPlay);
    static engine::Routine LoadAndPlay(std::weak_ptr<engine::GameObject> node, std::string effect, std::string name,
                                       float delay, std::function<void(const UIDynamicEffect::Object&)> onLoaded);
};

}  // namespace ui
