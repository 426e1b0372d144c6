#include "engine/assets/ComponentRegistry.h"

#include <charconv>
#include <map>

#include "engine/assets/EngineComponents.h"

#include "engine/log/Console.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::map<std::string, ComponentFactory>& Factories() {
    static std::map<std::string, ComponentFactory> factories;
    return factories;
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

void Fill(const std::shared_ptr<GameObject>& object, const TemplateNode& node, const std::string& path) {
    object->SetLayer(node.layer);
    object->SetTag(node.tag);
    Place(*object, node);
    for (const auto& data : node.components) {
        std::shared_ptr<Component> component;
        auto it = Factories().find(data.type);
        if (it != Factories().end()) {
            TemplateFields fields(data, path);
            component = it->second(fields);
            for (const auto& name : fields.Unread())
                Console::Warning("Template [" + path + "]: " + data.type + " has no field '" + name + "'; skipped");
        } else {
            auto kept = std::make_shared<ComponentData>();
            kept->data = data;
            component = kept;
        }
        if (!component) continue;
        component->SetEnabled(data.enabled);
        object->AddComponent(component);
        if (it != Factories().end() && !data.listeners.empty()) {
            // Persistent listeners stay as data beside the component until the event system binds them.
            auto listeners = std::make_shared<ComponentData>();
            listeners->data.type = data.type;
            listeners->data.listeners = data.listeners;
            object->AddComponent(listeners);
        }
    }
    for (const auto& childNode : node.children) {
        auto child = GameObject::CreateChild(object, childNode.name);
        Fill(child, childNode, path + "/" + childNode.name);
    }
    object->SetActive(node.active);
}

}  // namespace

TemplateFields::TemplateFields(const TemplateComponent& data, std::string nodePath)
    : data_(data), nodePath_(std::move(nodePath)) {}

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
    if (*value == "true" || *value == "1") return out = true, true;
    if (*value == "false" || *value == "0") return out = false, true;
    return Bad(name, *value, "a bool");
}

bool TemplateFields::Read(const std::string& name, int& out) {
    const std::string* value = Take(name);
    if (!value) return false;
    int parsed = 0;
    auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), parsed);
    if (ec != std::errc() || end != value->data() + value->size()) return Bad(name, *value, "an integer");
    out = parsed;
    return true;
}

bool TemplateFields::ReadNumbers(const std::string& name, float* out, int count, const char* expected) {
    const std::string* value = Take(name);
    if (!value) return false;
    return ParseFloats(*value, out, count) || Bad(name, *value, expected);
}

bool TemplateFields::Read(const std::string& name, float& out) {
    float f[1];
    return ReadNumbers(name, f, 1, "a number") && (out = f[0], true);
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

void ComponentRegistry::Register(const std::string& typeName, ComponentFactory factory) {
    Factories()[typeName] = std::move(factory);
}

void ComponentRegistry::Unregister(const std::string& typeName) { Factories().erase(typeName); }

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }

void ComponentRegistry::Clear() {
    Factories().clear();
    g_engineKinds = false;
}

std::shared_ptr<GameObject> BuildTemplateObject(const TemplateNode& root) {
    if (!g_engineKinds) {
        g_engineKinds = true;
        RegisterEngineComponents();
    }
    auto object = GameObject::CreateTemplate(root.name);
    Fill(object, root, root.name);
    return object;
}

}  // namespace engine
