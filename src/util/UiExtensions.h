/*
 * The getters defined here test what they are given, then let the game object do the work.
 * Overloads taking a component or transform only step to its object and forward, so the liveness
 * test stays in the object overloads. GetComponentDefault may change the scene by attaching a
 * component, while GetComponent only looks. The struct holds no state; changes land in the objects
 * passed in. The raw pointers from onPressed and keyEvent carry no ownership, so fetch them again
 * rather than keeping them.
 */
#pragma once
// Null-safe shortcuts over scene objects and widgets: components fetched or added, found by
// child path, showing only live objects, buttons with hit areas and press-and-hold, new
// children at a clean placement, child lists, stretching, greying and particle switches.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Texture.h"
#include "engine/math/Color.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "util/UiStandIns.h"

namespace util {

struct UiExtensionMethods {
    using Object = std::shared_ptr<engine::GameObject>;
    using Trans = std::shared_ptr<engine::Transform>;

    template <class T>
    static std::shared_ptr<T> GetComponentDefault(const Object& obj) {
        // A shared pointer can still hold an object that has been destroyed, so a null test alone
        // would not do. A live object without a T gains one here, so this is no plain query.
        return engine::Live(obj) ? obj->GetOrAddComponent<T>() : nullptr;
    }
    // C is deduced from the argument, so a pointer to a component subclass binds without a cast
    // and only T has to be named. The constraint removes this overload for pointers to anything
    // else.
    template <class T, class C>
        requires std::is_base_of_v<engine::Component, C>
    static std::shared_ptr<T> GetComponentDefault(const std::shared_ptr<C>& c) {
        return c ? GetComponentDefault<T>(c->gameObject()) : nullptr;
    }
    // The type given as a value: null when it is missing and cannot be added (an abstract type).
    static std::shared_ptr<engine::Component> GetComponentDefault(const Object& obj,
                                                                  const engine::ComponentType& type) {
        return engine::Live(obj) ? obj->GetOrAddComponent(type) : nullptr;
    }
    static std::shared_ptr<engine::Component> GetComponentDefault(const std::shared_ptr<engine::Component>& c,
                                                                  const engine::ComponentType& type) {
        return c ? GetComponentDefault(c->gameObject(), type) : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> GetComponentDefault(const Object& obj, std::string_view path) {
        // When obj is not live, target is null and the second Live test ends the call as well. The
        // component goes onto an object that the path already finds; no child is created to
        // complete a path.
        auto target = engine::Live(obj) ? obj->Find(path) : nullptr;
        return engine::Live(target) ? target->GetOrAddComponent<T>() : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> GetComponentDefault(const Trans& t, std::string_view path) {
        return t ? GetComponentDefault<T>(t->gameObject(), path) : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> GetComponent(const Object& obj, std::string_view path) {
        // Nothing is attached on this route, so null can mean a dead object, an unmatched path or
        // a child without T, and the caller cannot tell which.
        auto target = engine::Live(obj) ? obj->Find(path) : nullptr;
        return engine::Live(target) ? target->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> GetComponent(const Trans& t, std::string_view path) {
        return t ? GetComponent<T>(t->gameObject(), path) : nullptr;
    }
    static std::shared_ptr<engine::RectTransform> rectTransform(const Object& obj) {
        return obj ? obj->rectTransform() : nullptr;
    }
    static std::shared_ptr<engine::RectTransform> rectTransform(const std::shared_ptr<engine::Component>& component) {
        return component ? rectTransform(component->gameObject()) : nullptr;
    }

    static void SafeSetActive(const std::shared_ptr<engine::Component>& target, bool enable);
    static void SafeSetActive(const Object& go, bool enable);
    static void SetInteractable(const std::shared_ptr<engine::Button>& button, bool enable);
    static bool pressed(const std::shared_ptr<engine::Button>& button);
    static void SetPressDelay(const std::shared_ptr<engine::Button>& button, float delay);
    static void SetPressEnabled(const std::shared_ptr<engine::Button>& button, bool enabled, float delay);
    // The hold event of the button's press detector, added when missing; null while the UI framework is not there.
    static PressButtonBase::ButtonPressedEvent* onPressed(const std::shared_ptr<engine::Button>& button);
    // The key table of the control's key listener, added when missing; null while the UI framework is not there.
    static InputListenerBase::KeyEvent* keyEvent(const std::shared_ptr<engine::Selectable>& sel);

    static Trans AddNewChild(const Trans& parent, const Object& templ);
    static Trans AddNewChild(const Trans& parent, const Trans& templ) {
        // The conditional has the object pointer type even for a null template, so the call picks
        // the overload above instead of coming back to this one. That overload decides what a null
        // template means.
        return AddNewChild(parent, templ ? templ->gameObject() : nullptr);
    }
    static Trans AddNewChild(const Trans& parent);
    static std::shared_ptr<engine::RectTransform> AddNewUIChild(const std::shared_ptr<engine::RectTransform>& parent);
    static void RemoveChildren(const Trans& t, bool includeInactive = true);
    // An empty optional and an empty list are different answers, so test the result before reading
    // it.
    static std::optional<std::vector<Trans>> GetChildList(const Trans& trans);
    static std::optional<std::vector<Trans>> GetChildList(const Trans& trans, int startIndex, int count);
    static void SetRectTransformAsStrench(const Trans& transform);
    static std::string GetPath(const std::shared_ptr<engine::Component>& component, std::string_view root = {});

    static void SetGray(const Trans& t, bool gray);
    static void SetSaturation(const Object& t, float saturation, bool containChild);
    static void SetSaturation(const Trans& t, float saturation, bool containChild) {
        // A null transform makes this a no-op.
        if (t) SetSaturation(t->gameObject(), saturation, containChild);
    }
    // The colour passed in stays as it was; the caller has to store the returned one.
    static engine::Color SetAlpha(const engine::Color& color, float alpha) { return color.WithAlpha(alpha); }
    static void SetKeyWord(const std::shared_ptr<engine::Material>& material, const std::string& keyword, bool enable);
    static std::shared_ptr<engine::Sprite> ToSprite(const std::shared_ptr<engine::Texture2D>& texture);

    static void PauseResumAllParticles(const Object& go, bool pause);
    static void SetSimulationSpeed(const Object& go, float speed);
    static void SetRealtimeParticle(const Object& go, bool realtime);
    static void SetRealtimeParticle(const Trans& t, bool realtime) {
        if (t) SetRealtimeParticle(t->gameObject(), realtime);
    }
};

}  // namespace util
