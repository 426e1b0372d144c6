#pragma once
// Turning template node trees into scene objects.
//
// Components are made by type name through the registry: the engine registers its kinds, each subsystem its own
// (from its one registration function at start-up). A factory reads the fields it knows through TemplateFields
// (a kind's field list, ComponentFields.h, unless it brings a reader of its own);
// fields it leaves unread are logged and skipped. A type nobody registered is kept as data (ComponentData), so a
// later reader still finds its type, fields and listeners. The listeners of a registered kind are kept the same
// way, in a ComponentData beside it holding only the type and the listeners.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/TemplateNode.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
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
    ComponentData(const ComponentData& o)
        : Component(o), data(o.data), rootDepth(o.rootDepth), listenersOnly(o.listenersOnly) {}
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
        RegisterEvent(T::StaticTypeName(), event,
                      [binder](Component& c, Call call) { binder(static_cast<T&>(c), std::move(call)); });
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

// Reads a component's field list (ComponentFields.h) from its template fields.
template <class Obj>
class TemplateFieldReader {
public:
    TemplateFieldReader(Obj& obj, TemplateFields& fields) : obj_(obj), fields_(fields) {}

    template <class M, class C, class... Options>
    void operator()(const char* name, M C::*member, Options... options) {
        if constexpr ((std::is_same_v<Options, NotInTemplate> || ...)) {
            return;
        } else if constexpr ((IsReader<Options>::value || ...)) {
            (CallReader(name, options), ...);
        } else {
            M value = obj_.*member;
            if (!ReadValue(name, value, options...)) return;
            bool stored = false;
            (Store(value, options, stored), ...);
            if (!stored) obj_.*member = std::move(value);
        }
    }

private:
    template <class O>
    struct IsReader : std::false_type {};
    template <class F>
    struct IsReader<FieldReader<F>> : std::true_type {};

    template <class O>
    void CallReader(const char* name, const O& option) {
        if constexpr (IsReader<O>::value) option.read(obj_, fields_, name);
    }
    template <class M, class... Options>
    bool ReadValue(const char* name, M& value, Options... options) {
        if constexpr (std::is_enum_v<M> || std::is_same_v<M, int>) {
            int number = static_cast<int>(value);
            if (!fields_.Read(name, number)) return false;
            bool inside = true;
            (CheckRange(number, options, inside), ...);
            static_assert(!std::is_enum_v<M> || (std::is_same_v<Options, FieldRange> || ...),
                          "an enum setting needs a FieldRange");
            if (!inside) return false;
            value = static_cast<M>(number);
            return true;
        } else {
            return fields_.Read(name, value);
        }
    }
    template <class O>
    static void CheckRange(int number, const O& option, bool& inside) {
        if constexpr (std::is_same_v<O, FieldRange>) inside = inside && number >= option.min && number <= option.max;
    }
    template <class M, class O>
    void Store(M& value, const O& option, bool& stored) {
        if constexpr (std::is_invocable_v<const O&, Obj&, M&&>) {
            std::invoke(option, obj_, std::move(value));
            stored = true;
        }
    }

    Obj& obj_;
    TemplateFields& fields_;
};

template <HasFieldList T>
void ReadFields(T& obj, TemplateFields& fields) {
    TemplateFieldReader<T> reader(obj, fields);
    T::Fields(reader);
}

using ComponentFactory = std::function<std::shared_ptr<Component>(TemplateFields& fields)>;

// Kinds by type name. A name belongs to one C++ type: registering it again for the same type replaces nothing,
// for another type (or a second plain factory) is an error, logged, that keeps the first. The engine's own kinds
// are defaults a game's kind of the same name replaces silently (RegisterDefault).
class ComponentRegistry {
public:
    using Reset = void (*)(Component&);
    static void Register(const std::string& typeName, ComponentFactory factory) {
        Add(typeName, std::move(factory), nullptr, nullptr, false);
    }
    // T made with its default constructor; its field list (when it has one) is read, then `apply` reads more.
    template <class T>
    static void Register(std::function<void(T&, TemplateFields&)> apply = {}) {
        Add(T::StaticTypeName(), Factory<T>(std::move(apply)), &typeid(T), ResetOf<T>(), false);
    }
    // The same; a repeat for the same type (a registration run twice) is no error and keeps the first.
    template <class T>
    static void RegisterOnce(std::function<void(T&, TemplateFields&)> apply = {}) {
        Add(T::StaticTypeName(), Factory<T>(std::move(apply)), &typeid(T), ResetOf<T>(), true);
    }
    // An engine kind: kept out when the name is registered already.
    template <class T>
    static void RegisterDefault(std::function<void(T&, TemplateFields&)> apply = {}) {
        if (!Has(T::StaticTypeName())) RegisterOnce<T>(std::move(apply));
    }
    static void Unregister(const std::string& typeName);
    static bool Has(const std::string& typeName);
    // Sets a component's listed settings back to a fresh one's (a pool's reset); false when its kind lists none.
    static bool ResetFields(Component& component);
    // The names registered twice since the last Clear (each logged as an error when it happened).
    static const std::vector<std::string>& duplicates();
    // Forgets every kind, the engine's own too (they come back at the next template build).
    static void Clear();

private:
    static void Add(const std::string& typeName, ComponentFactory factory, const std::type_info* type, Reset reset,
                    bool once);
    template <class T>
    static ComponentFactory Factory(std::function<void(T&, TemplateFields&)> apply) {
        return [apply = std::move(apply)](TemplateFields& fields) -> std::shared_ptr<Component> {
            auto component = std::make_shared<T>();
            if constexpr (HasFieldList<T>) ReadFields(*component, fields);
            if (apply) apply(*component, fields);
            return component;
        };
    }
    template <class T>
    static Reset ResetOf() {
        if constexpr (HasFieldList<T>) return [](Component& c) { engine::ResetFields(static_cast<T&>(c)); };
        else return nullptr;
    }
};

// Builds a template object tree (outside every scene) from a node tree; instance it with GameObject::Instantiate.
// The engine's own kinds are registered on first use after start-up or Clear (RegisterEngineComponents).
std::shared_ptr<GameObject> BuildTemplateObject(const TemplateNode& root);

}  // namespace engine
