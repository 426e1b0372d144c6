#pragma once
// Turning template node trees into scene objects.
//
// Components are made by type name through the registry: the engine registers its kinds, each subsystem its own
// (from its one registration function at start-up). A factory reads the fields it knows through TemplateFields;
// fields it leaves unread are logged and skipped. A type nobody registered is kept as data (ComponentData), so a
// later reader still finds its type, fields and listeners. The listeners of a registered kind are kept the same
// way, in a ComponentData beside it holding only the type and the listeners.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/TemplateNode.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Typed reads of a component's fields. A bad value is logged and leaves the target unchanged.
class TemplateFields {
public:
    // A deferred bind: called with the template's root once the whole tree is built.
    using ObjectBind = std::function<void(const std::shared_ptr<GameObject>& root)>;
    TemplateFields(const TemplateComponent& data, std::string nodePath, std::vector<ObjectBind>* binds = nullptr);
    const TemplateComponent& data() const { return data_; }
    bool Has(const std::string& name) const { return data_.Field(name) != nullptr; }

    bool Read(const std::string& name, std::string& out);
    bool Read(const std::string& name, bool& out);
    bool Read(const std::string& name, int& out);
    bool Read(const std::string& name, float& out);
    bool Read(const std::string& name, Vector2& out);
    bool Read(const std::string& name, Vector3& out);
    bool Read(const std::string& name, Color& out);
    // A curve: keys "time value" or "time value inTangent outTangent", separated by ";" (empty: no keys).
    bool Read(const std::string& name, AnimationCurve& out);
    std::vector<std::string> List(const std::string& name);  // every value of a repeated field
    // An object reference: a path from the template root ("" is the root), resolved after the tree is built; `bind`
    // gets the object found. A path that finds nothing is logged and bound to nothing.
    bool ReadObject(const std::string& name, std::function<void(const std::shared_ptr<GameObject>&)> bind);

    std::vector<std::string> Unread() const;

private:
    const std::string* Take(const std::string& name);
    bool Bad(const std::string& name, const std::string& value, const char* expected);
    bool ReadNumbers(const std::string& name, float* out, int count, const char* expected);
    const TemplateComponent& data_;
    std::string nodePath_;
    std::vector<ObjectBind>* binds_;
    std::set<std::string> read_;
};

// A component type that no registered factory knows, kept as its data; or the persistent listeners of a registered
// kind beside it. Those are bound when the object first wakes (each copy binds its own): the event of the component
// of `data.type` on this object calls the method on the target below the template's root (`rootDepth` levels up).
class ComponentData : public Component {
    ENGINE_COMPONENT(ComponentData)
public:
    ComponentData() = default;
    ComponentData(const ComponentData& o) : Component(o), data(o.data), rootDepth(o.rootDepth), listenersOnly(o.listenersOnly) {}
    TemplateComponent data;
    int rootDepth = 0;
    bool listenersOnly = false;
    int boundListeners() const { return bound_; }

    void Awake() override;

private:
    int bound_ = 0;
    bool woke_ = false;
};

// What persistent listeners may use: the events of a component kind and the methods a listener may call. An event
// binder adds a call to the source's event; the call gets the event's value as text, when it has one. A method
// takes the target object, its component of the listener's kind (none for "GameObject") and the argument: the
// listener's own, or the event's value when the listener gives none.
class ListenerRegistry {
public:
    using Call = std::function<void(const std::optional<std::string>& value)>;
    using EventBinder = std::function<void(Component& source, Call call)>;
    using Method = std::function<void(GameObject& target, Component* component, const std::string& argument)>;

    static void RegisterEvent(const std::string& type, const std::string& event, EventBinder binder);
    template <class T>
    static void RegisterEvent(const std::string& event, std::function<void(T&, Call)> binder) {
        RegisterEvent(T::StaticTypeName(), event, [binder](Component& c, Call call) { binder(static_cast<T&>(c), std::move(call)); });
    }
    static void RegisterMethod(const std::string& type, const std::string& method, Method m);
    template <class T>
    static void RegisterMethod(const std::string& method, std::function<void(T&, const std::string&)> m) {
        RegisterMethod(T::StaticTypeName(), method, [m](GameObject&, Component* c, const std::string& a) {
            if (c) m(static_cast<T&>(*c), a);
        });
    }
    static const EventBinder* FindEvent(const std::string& type, const std::string& event);
    static const Method* FindMethod(const std::string& type, const std::string& method);
    static void Clear();
};

using ComponentFactory = std::function<std::shared_ptr<Component>(TemplateFields& fields)>;

class ComponentRegistry {
public:
    static void Register(const std::string& typeName, ComponentFactory factory);
    // T made with its default constructor, then `apply` reads the fields into it.
    template <class T>
    static void Register(std::function<void(T&, TemplateFields&)> apply = {}) {
        Register(T::StaticTypeName(), [apply](TemplateFields& fields) -> std::shared_ptr<Component> {
            auto component = std::make_shared<T>();
            if (apply) apply(*component, fields);
            return component;
        });
    }
    // The same, unless the type name is registered already.
    template <class T>
    static void RegisterOnce(std::function<void(T&, TemplateFields&)> apply = {}) {
        if (!Has(T::StaticTypeName())) Register<T>(std::move(apply));
    }
    static void Unregister(const std::string& typeName);
    static bool Has(const std::string& typeName);
    // Forgets every kind, the engine's own too (they come back at the next template build).
    static void Clear();
};

// Builds a template object tree (outside every scene) from a node tree; instance it with GameObject::Instantiate.
// The engine's own kinds are registered on first use after start-up or Clear (RegisterEngineComponents).
std::shared_ptr<GameObject> BuildTemplateObject(const TemplateNode& root);

}  // namespace engine
