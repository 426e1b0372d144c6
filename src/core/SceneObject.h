#pragma once
// A logic object with a body in the engine's scene: one engine object, existing or an
// instance of an asset template, linked through a SceneObjectBehaviour component. The logic
// object owns the body: destroying it hides and destroys the engine object (or hands an
// effect back to the level's pool), and destroying the engine object destroys it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Hook.h"
#include "core/LogicObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace core {

class SceneObject;

// Scene objects that draw something each frame.
class IRenderObject {
public:
    virtual ~IRenderObject() = default;
    virtual void OnRenderUpdate() = 0;
    virtual void OnPostRenderUpdate() = 0;
};

class SceneObjectBehaviour : public engine::Component {
    ENGINE_COMPONENT(SceneObjectBehaviour)

public:
    SceneObjectBehaviour() = default;
    SceneObjectBehaviour(const SceneObjectBehaviour& o) : engine::Component(o) {}

    // The bound scene object while it is live in the life it was bound in.
    std::shared_ptr<SceneObject> sceneObject() const { return m_sceneObject.get(); }
    // Binds; the component runs per frame only for scene objects with render hooks.
    void sceneObject(const std::shared_ptr<SceneObject>& obj);
    float delta() const { return m_delta; }
    float globalDelta() const { return m_globalDelta; }
    float unscaledDelta() const { return m_unscaledDelta; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}

private:
    Ref<SceneObject> m_sceneObject;
    IRenderObject* m_renderObject = nullptr;
    float m_delta = 0.0f, m_globalDelta = 0.0f, m_unscaledDelta = 0.0f;
};

class SceneObject : public LogicObject {
public:
    std::string assetName;

    // Made from the running level's preloaded template of the asset when there is one,
    // else from an asset instance; none when `type` is no scene object class.
    static std::shared_ptr<SceneObject> Create(std::string_view name, const LogicClass& type,
                                               const std::string& assetName, bool active = true);
    static std::shared_ptr<SceneObject> Create(std::string_view name, const LogicClass& type,
                                               const std::string& assetName, const engine::Vector3& position,
                                               const engine::Vector3& eulerAngles, bool active = true);
    // Bound to an existing engine object; none when it is missing or already bound to a live
    // scene object.
    static std::shared_ptr<SceneObject> Create(std::string_view name, const LogicClass& type,
                                               const std::shared_ptr<engine::GameObject>& go, bool active = true);
    // The typed forms look in the level's effect pool first.
    template <class T>
    static std::shared_ptr<T> Create(std::string_view name, const std::string& assetName, bool active = true);
    template <class T>
    static std::shared_ptr<T> Create(std::string_view name, const std::string& assetName,
                                     const engine::Vector3& position, const engine::Vector3& eulerAngles,
                                     bool active = true);
    template <class T>
    static std::shared_ptr<T> Create(std::string_view name, const std::shared_ptr<engine::GameObject>& go,
                                     bool active = true);

    // How an asset instance is loaded (the asset loader of the bundles): it calls onLoad with
    // the instance, at once or in a later frame, and returns the loader's own engine object
    // while the load is pending (null when onLoad already ran). Without one, an empty engine
    // object named like the asset stands in for the template, as for a template that does
    // not load.
    using AssetLoad =
        std::shared_ptr<engine::GameObject>(const std::string& name, const std::string& asset,
                                            std::function<void(std::shared_ptr<engine::GameObject>)> onLoad);
    static Hook<AssetLoad> assetLoader;

    void AddToScene();
    void SetName(const std::string& name);
    const std::shared_ptr<engine::GameObject>& gameObject() const { return m_gameObject; }
    const std::shared_ptr<engine::Transform>& transform() const { return m_transform; }
    engine::Vector3 position() const { return m_transform ? m_transform->position() : engine::Vector3{}; }
    void position(const engine::Vector3& p) {
        if (m_transform) m_transform->SetPosition(p);
    }
    engine::Vector3 localPosition() const { return m_transform ? m_transform->localPosition() : engine::Vector3{}; }
    void localPosition(const engine::Vector3& p) {
        if (m_transform) m_transform->SetLocalPosition(p);
    }
    engine::Vector3 eulerAngles() const { return m_transform ? m_transform->eulerAngles() : engine::Vector3{}; }
    void eulerAngles(const engine::Vector3& e) {
        if (m_transform) m_transform->SetEulerAngles(e);
    }
    engine::Vector3 localEulerAngles() const {
        return m_transform ? m_transform->localEulerAngles() : engine::Vector3{};
    }
    void localEulerAngles(const engine::Vector3& e) {
        if (m_transform) m_transform->SetLocalEulerAngles(e);
    }
    engine::Quaternion rotation() const {
        return m_transform ? m_transform->rotation() : engine::Quaternion::identity();
    }
    void rotation(const engine::Quaternion& q) {
        if (m_transform) m_transform->SetRotation(q);
    }
    engine::Quaternion localRotation() const {
        return m_transform ? m_transform->localRotation() : engine::Quaternion::identity();
    }
    void localRotation(const engine::Quaternion& q) {
        if (m_transform) m_transform->SetLocalRotation(q);
    }
    engine::Vector3 localScale() const { return m_transform ? m_transform->localScale() : engine::Vector3{1, 1, 1}; }
    void localScale(const engine::Vector3& s) {
        if (m_transform) m_transform->SetLocalScale(s);
    }
    engine::Vector3 lossyScale() const { return m_transform ? m_transform->lossyScale() : engine::Vector3{1, 1, 1}; }
    engine::Vector3 scale() const { return lossyScale(); }
    std::shared_ptr<SceneObjectBehaviour> behaviour() const { return m_baseBehaviour.lock(); }

    void PoolReset() override;

    // Routines on the bound component; refused with a warning while the object is inactive.
    engine::RoutineHandle StartRoutine(engine::Routine routine, std::string name = {});
    void StopRoutine(const engine::RoutineHandle& handle);
    void StopRoutine(std::string_view methodName);
    void StopAllRoutines();

    // The component of the type on the child at the path; none without such a child.
    std::shared_ptr<engine::Component> GetComponent(const engine::ComponentType& type, std::string_view path) const {
        auto go = At(path);
        return go ? go->GetComponent(type) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetComponent(std::string_view path = {}) const {
        auto go = At(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetComponentDefault(std::string_view path = {}) const {
        auto go = At(path);
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }

protected:
    // The component to bind with; subtypes name their own SceneObjectBehaviour type.
    virtual std::shared_ptr<SceneObjectBehaviour> BindBehaviour(engine::GameObject& go) {
        return go.GetOrAddComponent<SceneObjectBehaviour>();
    }
    virtual void OnAddedToScene() {}
    void OnDestroy() override;

public:
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    std::shared_ptr<engine::GameObject> At(std::string_view path) const;
    static std::shared_ptr<SceneObject> Make(std::string_view name, const LogicClass& type);
    static bool AlreadyLinked(const std::shared_ptr<engine::GameObject>& go);
    void BindExisting(const std::shared_ptr<engine::GameObject>& go, bool active);
    void LoadAsset(const std::string& asset, const engine::Vector3& position, const engine::Vector3& euler,
                   bool active);
    void Place(const engine::Vector3& position, const engine::Vector3& euler);
    bool BindFromLevel(const std::shared_ptr<engine::GameObject>& go, const engine::Vector3* position,
                       const engine::Vector3* euler, bool active);

    std::weak_ptr<SceneObjectBehaviour> m_baseBehaviour;
    std::shared_ptr<engine::GameObject> m_loader;
    std::shared_ptr<engine::GameObject> m_gameObject;
    std::shared_ptr<engine::Transform> m_transform;

    friend class SceneObjectBehaviour;

protected:
    static std::shared_ptr<engine::GameObject> FromLevelPool(const std::string& asset, bool clonePreloadToo);
    bool BindPooled(const std::shared_ptr<engine::GameObject>& go, const engine::Vector3* position,
                    const engine::Vector3* euler, bool active) {
        return BindFromLevel(go, position, euler, active);
    }
    void LoadAssetAt(const std::string& asset, const engine::Vector3& position, const engine::Vector3& euler,
                     bool active) {
        LoadAsset(asset, position, euler, active);
    }
};

template <class T>
std::shared_ptr<T> SceneObject::Create(std::string_view name, const std::shared_ptr<engine::GameObject>& go,
                                       bool active) {
    return std::static_pointer_cast<T>(Create(name, LogicClassOf<T>(), go, active));
}

template <class T>
std::shared_ptr<T> SceneObject::Create(std::string_view name, const std::string& asset, bool active) {
    auto obj = std::static_pointer_cast<T>(Make(name, LogicClassOf<T>()));
    if (!obj) return nullptr;
    SceneObject& s = *obj;
    if (auto go = FromLevelPool(asset, false); go && s.BindPooled(go, nullptr, nullptr, active)) return obj;
    const engine::Vector3 zero{};
    if (auto go = FromLevelPool(asset, true); go && s.BindPooled(go, &zero, &zero, active)) {
        s.SetName(std::string(name));
        return obj;
    }
    s.LoadAssetAt(asset, zero, zero, active);
    s.SetName(std::string(name));
    return obj;
}

template <class T>
std::shared_ptr<T> SceneObject::Create(std::string_view name, const std::string& asset, const engine::Vector3& position,
                                       const engine::Vector3& eulerAngles, bool active) {
    auto obj = std::static_pointer_cast<T>(Make(name, LogicClassOf<T>()));
    if (!obj) return nullptr;
    SceneObject& s = *obj;
    if (auto go = FromLevelPool(asset, true); go && s.BindPooled(go, &position, &eulerAngles, active)) return obj;
    s.LoadAssetAt(asset, position, eulerAngles, active);
    return obj;
}

// Destroys its engine object after `delay` logic milliseconds (logic time: it follows the
// global time scale and stands still while logic updates are off).
class AutoDestroy : public engine::Component {
    ENGINE_COMPONENT(AutoDestroy)

public:
    AutoDestroy() = default;
    AutoDestroy(const AutoDestroy& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("delay", &AutoDestroy::delay);
        v("enabled", &AutoDestroy::m_enabled, [](AutoDestroy& a, bool on) { a.enabled(on); });
    }

    int32_t delay = 1500;
    bool enabled() const { return m_enabled; }
    void enabled(bool value);

    void Awake() override;
    void OnDestroy() override;

private:
    void LogicUpdate(int32_t diff);
    void Subscribe();
    void Unsubscribe();
    bool m_enabled = true;
    bool m_subscribed = false;
};

}  // namespace core
