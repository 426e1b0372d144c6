/*
 * Turns a tree of template nodes into game objects, using tables of component factories, listener
 * events and listener methods that live in function-local statics. BuildTemplateObject registers
 * the engine kinds when needed, lets Fill create objects and components from the root down, then
 * runs the object binds queued through TemplateFields. Listeners of registered kinds wait longer:
 * a ComponentData holds them until its Awake looks up both ends in the tables. Registration
 * therefore has to come before the build or the wake that relies on it.
 */
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>

#include <charconv>
#include <typeinfo>
#include <map>

#include "engine/assets/EngineComponents.h"

#include "engine/log/Console.h"
#include "engine/ui/NodeLabel.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct Kind {
    ComponentFactory factory;
    const std::type_info* type = nullptr;  // the registering C++ type; none for a plain factory
    ComponentRegistry::Reset reset = nullptr;
};
std::map<std::string, Kind>& Factories() {
    static std::map<std::string, Kind> factories;
    return factories;
}
std::vector<std::string>& Duplicates() {
    static std::vector<std::string> names;
    return names;
}
bool g_engineKinds = false;  // the engine's own kinds were registered since the last Clear

void Place(GameObject& object, const TemplateNode& node) {
    if (node.rect) {
        auto rect = object.AddComponent<RectTransform>();
        const TemplateRect& r = *node.rect;
        rect->SetAnchorMin(r.anchorMin);
        rect->SetAnchorMax(r.anchorMax);
        rect->SetPivot(r.pivot);
        rect->SetSizeDelta(r.sizeDelta);
        rect->SetAnchoredPosition3D(r.anchoredPosition);
        rect->SetLocalScale(r.scale);
        rect->SetLocalEulerAngles(r.euler);
        return;
    }
    auto transform = object.transform();
    transform->SetLocalPosition(node.transform.position);
    transform->SetLocalEulerAngles(node.transform.euler);
    transform->SetLocalScale(node.transform.scale);
}

// The caller creates the object and this fills it, then does the same for each child. The path
// joins the names from the root down, as in "Panel/Body/Ok"; it labels warnings and gives
// listeners their depth.
void Fill(const std::shared_ptr<GameObject>& object, const TemplateNode& node, const std::string& path,
          std::vector<TemplateFields::ObjectBind>& binds) {
    object->SetLayer(node.layer);
    object->SetTag(node.tag);
    Place(*object, node);
    if (!node.label.empty()) object->AddComponent<NodeLabel>()->text = node.label;
    for (const auto& data : node.components) {
        std::shared_ptr<Component> component;
        auto it = Factories().find(data.type);
        if (it != Factories().end()) {
            TemplateFields fields(data, path, &binds);
            component = it->second.factory(fields);
            for (const auto& name : fields.Unread())
                Console::Warning("Template [" + path + "]: " + data.type + " has no field '" + name + "'; skipped");
        } else {
            // listenersOnly stays false, so Awake leaves the listeners of an unknown kind as plain
            // data.
            auto kept = std::make_shared<ComponentData>();
            kept->data = data;
            component = kept;
        }
        // A factory may return null; its listeners are then dropped along with it.
        if (!component) continue;
        component->SetEnabled(data.enabled);
        if (it != Factories().end() && !data.listeners.empty()) {
            // Persistent listeners stay as data beside the component until the object wakes; placed first, they
            // are bound before the component's own first enabling.
            auto listeners = std::make_shared<ComponentData>();
            listeners->data.type = data.type;
            listeners->data.listeners = data.listeners;
            listeners->listenersOnly = true;
            // Steps from this object up to the template root: "Panel" gives 0, "Panel/Body/Ok"
            // gives 2. The count relies on node names that contain no slash.
            listeners->rootDepth = static_cast<int>(std::count(path.begin(), path.end(), '/'));
            object->AddComponent(listeners);
        }
        object->AddComponent(component);
    }
    for (const auto& childNode : node.children) {
        auto child = GameObject::CreateChild(object, childNode.name);
        Fill(child, childNode, path + "/" + childNode.name, binds);
    }
    object->SetActive(node.active);
}

}  // namespace

TemplateFields::TemplateFields(const TemplateComponent& data, std::string nodePath, std::vector<ObjectBind>* binds)
    : data_(data), nodePath_(std::move(nodePath)), binds_(binds) {}

// True means that a bind was queued, not that the object exists. Without a bind list the field
// still counts as read, but nothing is queued.
bool TemplateFields::ReadObject(const std::string& name, std::function<void(const std::shared_ptr<GameObject>&)> bind) {
    const std::string* value = Take(name);
    if (!value || !binds_) return false;
    binds_->push_back([path = *value, where = nodePath_ + "]: " + data_.type + "." + name,
                       bind = std::move(bind)](const std::shared_ptr<GameObject>& root) {
        auto target = path.empty() ? root : root->Find(path);
        if (!target) Console::Warning("Template [" + where + " = \"" + path + "\" finds no object; left empty");
        // Called even when the path found nothing, so a bind must accept null.
        bind(target);
    });
    return true;
}

// Marks the name before the lookup, so a malformed value still counts as read and Unread does not
// report it again.
const std::string* TemplateFields::Take(const std::string& name) {
    read_.insert(name);
    return data_.Field(name);
}

bool TemplateFields::Bad(const std::string& name, const std::string& value, const char* expected) {
    Console::Warning("Template [" + nodePath_ + "]: " + data_.type + "." + name + " = \"" + value + "\" is not " +
                     expected + "; kept the default");
    return false;
}

bool TemplateFields::Read(const std::string& name, std::string& out) {
    const std::string* value = Take(name);
    if (!value) return false;
    out = *value;
    return true;
}

bool TemplateFields::Read(const std::string& name, bool& out) {
    const std::string* value = Take(name);
    if (!value) return false;
    // The match is exact, so "True" is refused. The comma operator returns success whatever was
    // assigned; without it, reading "false" would look like a failed read.
    if (*value == "true" || *value == "1") return out = true, true;
    if (*value == "false" || *value == "0") return out = false, true;
    return Bad(name, *value, "a bool");
}

bool TemplateFields::Read(const std::string& name, int& out) {
    const std::string* value = Take(name);
    if (!value) return false;
    int parsed = 0;
    // The number must fill the whole text: "12" passes, while "12px", "1.5", "+12", empty text and
    // values too large for int are refused. The local keeps the target unchanged until then.
    auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), parsed);
    if (ec != std::errc() || end != value->data() + value->size()) return Bad(name, *value, "an integer");
    out = parsed;
    return true;
}

// Callers pass a scratch array and copy it out only on true, so nothing from a failed parse
// reaches the setting.
bool TemplateFields::ReadNumbers(const std::string& name, float* out, int count, const char* expected) {
    const std::string* value = Take(name);
    if (!value) return false;
    return ParseFloats(*value, out, count) || Bad(name, *value, expected);
}

bool TemplateFields::Read(const std::string& name, float& out) {
    float f[1];
    return ReadNumbers(name, f, 1, "a number") && (out = f[0], true);
}

// Keys gather in a local list, so one malformed key rejects the whole curve. "0 0; 1 1 0 2;" gives
// two keys, the second with tangents, and the last separator adds none.
bool TemplateFields::Read(const std::string& name, AnimationCurve& out) {
    const std::string* value = Take(name);
    if (!value) return false;
    std::vector<Keyframe> keys;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        std::string_view key = rest.substr(0, end);
        // The last key may have no separator after it. npos + 1 wraps to 0, so without this case
        // the rest would never shrink and the loop would not end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
        while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
        if (key.empty()) continue;
        float f[4] = {};
        if (ParseFloats(key, f, 4)) keys.emplace_back(f[0], f[1], f[2], f[3]);
        else if (ParseFloats(key, f, 2)) keys.emplace_back(f[0], f[1]);
        else return Bad(name, *value, "a curve (\"time value [in out]; ...\")");
    }
    out.SetKeys(std::move(keys));
    return true;
}

bool TemplateFields::Read(const std::string& name, Vector2& out) {
    float f[2];
    return ReadNumbers(name, f, 2, "\"x y\"") && (out = {f[0], f[1]}, true);
}

bool TemplateFields::Read(const std::string& name, Vector3& out) {
    float f[3];
    return ReadNumbers(name, f, 3, "\"x y z\"") && (out = {f[0], f[1], f[2]}, true);
}

bool TemplateFields::Read(const std::string& name, Color& out) {
    float f[4];
    return ReadNumbers(name, f, 4, "\"r g b a\"") && (out = {f[0], f[1], f[2], f[3]}, true);
}

std::vector<std::string> TemplateFields::List(const std::string& name) {
    read_.insert(name);
    std::vector<std::string> values;
    for (const auto& [key, value] : data_.fields)
        if (key == name) values.push_back(value);
    return values;
}

std::vector<std::string> TemplateFields::Unread() const {
    std::vector<std::string> unread;
    for (const auto& [key, value] : data_.fields)
        if (!read_.count(key) && (unread.empty() || unread.back() != key)) unread.push_back(key);
    return unread;
}

// A new name is stored. For a name already present, the same C++ type with once set keeps the
// stored kind, the same type without it takes the new factory, and anything else is an error that
// keeps the first. Plain factories have no type to compare, so two of them count as different.
void ComponentRegistry::Add(const std::string& typeName, ComponentFactory factory, const std::type_info* type,
                            Reset reset, bool once) {
    auto [it, added] = Factories().try_emplace(typeName);
    if (!added) {
        const bool sameType = type && it->second.type && *type == *it->second.type;
        if (sameType && once) return;
        if (!sameType) {
            Duplicates().push_back(typeName);
            Console::Error("ComponentRegistry: the component name '" + typeName +
                           "' is registered twice, by two different kinds; the first stays");
            return;
        }
    }
    it->second = Kind{std::move(factory), type, reset};
}

bool ComponentRegistry::ResetFields(Component& component) {
    auto it = Factories().find(component.TypeName());
    // The exact dynamic type must match, because the reset casts down to it unchecked. Only typed
    // registrations supply a reset, so testing it first also ensures that the type pointer is not
    // null.
    if (it == Factories().end() || !it->second.reset || typeid(component) != *it->second.type) return false;
    it->second.reset(component);
    return true;
}

const std::vector<std::string>& ComponentRegistry::duplicates() { return Duplicates(); }

void ComponentRegistry::Unregister(const std::string& typeName) { Factories().erase(typeName); }

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }

// Dropping the flag makes the next BuildTemplateObject register the engine's kinds and listeners
// again. Other kinds return only when their own registration runs again.
void ComponentRegistry::Clear() {
    Factories().clear();
    Duplicates().clear();
    ListenerRegistry::Clear();
    g_engineKinds = false;
}

namespace {
using EventKey = std::pair<std::string, std::string>;
std::map<EventKey, ListenerRegistry::EventBinder>& Events() {
    static std::map<EventKey, ListenerRegistry::EventBinder> events;
    return events;
}
std::map<EventKey, ListenerRegistry::Method>& Methods() {
    static std::map<EventKey, ListenerRegistry::Method> methods;
    return methods;
}
}  // namespace

// A second registration under the same pair replaces the first, unlike a clash of component kinds,
// where the first stays.
void ListenerRegistry::RegisterEvent(const std::string& type, const std::string& event, EventBinder binder) {
    Events()[{type, event}] = std::move(binder);
}
void ListenerRegistry::RegisterMethod(const std::string& type, const std::string& method, Method m) {
    Methods()[{type, method}] = std::move(m);
}
const ListenerRegistry::EventBinder* ListenerRegistry::FindEvent(const std::string& type, const std::string& event) {
    auto it = Events().find({type, event});
    return it == Events().end() ? nullptr : &it->second;
}
const ListenerRegistry::Method* ListenerRegistry::FindMethod(const std::string& type, const std::string& method) {
    auto it = Methods().find({type, method});
    return it == Methods().end() ? nullptr : &it->second;
}
void ListenerRegistry::Clear() {
    Events().clear();
    Methods().clear();
}

// woke_ is set before any lookup, so an instance tries to bind only once. The copy constructor
// leaves woke_ and bound_ at their defaults, which lets each copy bind for itself.
void ComponentData::Awake() {
    if (!listenersOnly || woke_) return;
    woke_ = true;
    auto self = gameObject();
    if (!self) return;
    std::shared_ptr<Component> source;
    for (const auto& c : self->GetComponents<Component>())
        if (c.get() != this && data.type == c->TypeName()) source = c;
    auto root = self;
    // Climbs by count and not to the topmost parent, because an instance may hang below scene
    // objects that are not part of the template. With rootDepth 2, "Ok" in "Panel/Body/Ok" climbs
    // to Body and then to Panel.
    for (int i = 0; i < rootDepth && root->parent(); ++i) root = root->parent();
    const std::string where = "Template listener on [" + self->name() + "] " + data.type + ".";
    for (const auto& l : data.listeners) {
        const auto* event = source ? ListenerRegistry::FindEvent(data.type, l.event) : nullptr;
        const auto* method = ListenerRegistry::FindMethod(l.component, l.method);
        auto target = l.target.empty() ? root : root->Find(l.target);
        std::shared_ptr<Component> component;
        if (target && l.component != "GameObject")
            for (const auto& c : target->GetComponents<Component>())
                if (l.component == c->TypeName()) {
                    component = c;
                    break;
                }
        // Only the name "GameObject" may pass without a component, since it means the target
        // itself. A listener that fails here does not stop the ones after it.
        if (!event || !method || !target || (l.component != "GameObject" && !component)) {
            Console::Warning(where + l.event + " -> " + l.target + ":" + l.component + "." + l.method +
                             " cannot be bound; skipped");
            continue;
        }
        // Weak pointers keep the event from holding its target alive. onObject records that no
        // component was wanted, because an expired component and an absent one both lock to null.
        std::weak_ptr<GameObject> weakTarget = target;
        std::weak_ptr<Component> weakComponent = component;
        const bool onObject = !component;
        (*event)(*source, [m = *method, weakTarget, weakComponent, onObject,
                           argument = l.argument](const std::optional<std::string>& value) {
            auto t = weakTarget.lock();
            auto c = weakComponent.lock();
            if (!t || (!onObject && !c)) return;  // the target is gone: nothing late
            // The listener's own argument wins over the event's value. For a toggle switched on,
            // an empty argument passes "true" and the argument "Hi" passes "Hi"; with neither, the
            // method gets empty text.
            m(*t, c.get(), argument.empty() && value ? *value : argument);
        });
        ++bound_;
    }
}

// A game's own type under an engine kind's name has to be registered before the first build;
// afterwards the engine's type holds the name and Add treats the newcomer as a clash.
std::shared_ptr<GameObject> BuildTemplateObject(const TemplateNode& root) {
    if (!g_engineKinds) {
        g_engineKinds = true;
        RegisterEngineComponents();
    }
    auto object = GameObject::CreateTemplate(root.name);
    std::vector<TemplateFields::ObjectBind> binds;
    Fill(object, root, root.name, binds);
    for (const auto& bind : binds) bind(object);
    return object;
}

}  // namespace engine
