#pragma once
// Components: the behaviour and data attached to scene objects.
//
// Lifecycle, in this order (each call only while the object is in a scene):
//   Awake      once, when the object is first active in the hierarchy (at once when added
//              to an active object), even if the component itself is disabled
//   OnEnable   each time the component becomes enabled and active in the hierarchy
//   Start      once, before the component's first Update, in the next update phase
//   Update, LateUpdate   each frame while enabled and active
//   OnDisable  on deactivation, on disabling, and before destruction (when enabled)
//   OnDestroy  on destruction, when Awake ran
// Every call is guarded: an exception is logged and the frame goes on.
//
// Every concrete component type names itself and can copy itself for instancing with
// ENGINE_COMPONENT(Type) in its class body. The copy constructor copies the settings; the
// engine sets identity and lifecycle afresh. References to objects inside the copied tree
// are re-pointed at the copies in OnCloned.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class FrameStepped;

class GameObject;
class Transform;
class Component;

// Original -> copy, for the objects and components of one instancing.
class CloneMap {
public:
    void Add(const Object* original, std::shared_ptr<Object> copy) { map_[original] = std::move(copy); }
    std::shared_ptr<Object> Find(const Object* original) const;

    // Re-points `ref` at the copy when it refers into the copied tree; else leaves it.
    template <class T>
    void Remap(std::weak_ptr<T>& ref) const {
        auto p = ref.lock();
        if (!p) return;
        if (auto copy = std::dynamic_pointer_cast<T>(Find(p.get()))) ref = copy;
    }
    template <class T>
    void Remap(std::shared_ptr<T>& ref) const {
        if (!ref) return;
        if (auto copy = std::dynamic_pointer_cast<T>(Find(ref.get()))) ref = copy;
    }

private:
    std::unordered_map<const Object*, std::shared_ptr<Object>> map_;
};

#define ENGINE_COMPONENT(Type)                                                                                \
public:                                                                                                       \
    static constexpr const char* StaticTypeName() { return #Type; }                                           \
    const char* TypeName() const override { return StaticTypeName(); }                                        \
                                                                                                              \
protected:                                                                                                    \
    std::shared_ptr<::engine::Component> CloneSelf() const override { return std::make_shared<Type>(*this); } \
                                                                                                              \
public:

class Component : public Object, public std::enable_shared_from_this<Component> {
public:
    ~Component() override = default;

    virtual const char* TypeName() const = 0;

    // The object it is attached to; null once that object is gone.
    std::shared_ptr<GameObject> gameObject() const { return gameObject_.lock(); }
    std::shared_ptr<Transform> transform() const;
    // The object's name ("" when detached).
    std::string name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, attached, live and active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    std::shared_ptr<T> GetComponent() const;

    // Routines hosted by this component (see Routine.h). Refused, with an error logged,
    // while the object is not active in a scene.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application life events, delivered to every running component.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    Component(const Component& o) : Object(o), std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual std::shared_ptr<Component> CloneSelf() const = 0;
    // After a whole tree was copied: re-point references into it (see CloneMap).
    virtual void OnCloned(const CloneMap& /*map*/) {}
    // Components without an enabled switch (transforms) ignore SetEnabled.
    virtual bool HasEnabledSwitch() const { return true; }

private:
    // Not destroyed, and its object runs (in a scene, active in the hierarchy).
    bool OwnerRunning() const;

    std::weak_ptr<GameObject> gameObject_;
    GameObject* ownerRaw_ = nullptr;   // the same owner for the per-frame walk; cleared when it goes
    FrameStepped* stepped_ = nullptr;  // this, when it steps itself each frame (found once, when registered)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable not yet
    bool started_ = false;
    bool destroying_ = false;

    friend class GameObject;
    friend class Engine;
};

}  // namespace engine
