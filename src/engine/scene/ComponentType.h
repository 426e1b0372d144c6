#pragma once
// A component type given as a value, for callers that hold the type at run time rather than
// as a template argument. It tests whether a component is of the type (derived types match,
// as GetComponent<T> matches them) and makes a new one when the type can be added (a
// concrete type with a default constructor). One descriptor per type: compare by address.
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

class ComponentType {
public:
    template <class T>
        requires std::is_base_of_v<Component, T>
    static const ComponentType& Of() {
        static const ComponentType type(NameOf<T>(), &Is<T>, MakerOf<T>());
        return type;
    }

    const char* name() const { return name_; }
    bool Matches(const Component& c) const { return matches_(c); }
    bool canAdd() const { return make_ != nullptr; }
    // A new, unattached component; null when the type cannot be added.
    std::shared_ptr<Component> Make() const { return make_ ? make_() : nullptr; }

    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

private:
    using Test = bool (*)(const Component&);
    using Maker = std::shared_ptr<Component> (*)();
    ComponentType(const char* name, Test matches, Maker make) : name_(name), matches_(matches), make_(make) {}

    template <class T>
    static bool Is(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class T>
    static const char* NameOf() {
        if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
        else return typeid(T).name();
    }
    template <class T>
    static Maker MakerOf() {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            return [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        else return nullptr;
    }

    const char* name_;
    Test matches_;
    Maker make_;
};

}  // namespace engine
