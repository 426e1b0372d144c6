#pragma once
// Scene-object templates as data: the node tree that a template asset holds and that instancing turns into scene
// objects. Values stay in their invariant text form ("x y z", "r g b a") until a component reads them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/math/Vector.h"

namespace engine {

struct TemplateListener {
    std::string event;      // "onClick"
    std::string target;     // path from the template root
    std::string component;  // component type on the target
    std::string method;
    std::string argument;
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    std::vector<std::pair<std::string, std::string>> fields;  // in file order; a list repeats its name
    std::vector<TemplateListener> listeners;

    // The first value of a field, or none.
    const std::string* Field(std::string_view name) const;
};

struct TemplateTransform {
    Vector3 position;
    Vector3 euler;  // degrees
    Vector3 scale = {1.0f, 1.0f, 1.0f};
};

struct TemplateRect {
    Vector2 anchorMin = {0.5f, 0.5f};
    Vector2 anchorMax = {0.5f, 0.5f};
    Vector2 pivot = {0.5f, 0.5f};
    Vector3 anchoredPosition;
    Vector2 sizeDelta = {100.0f, 100.0f};
    Vector3 scale = {1.0f, 1.0f, 1.0f};
    Vector3 euler;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    std::string label;                 // a readable label for a terminal (engine::NodeLabel); empty: none
    TemplateTransform transform;       // used when there is no rect
    std::optional<TemplateRect> rect;  // a UI node
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    // A node at a path of child names ("a/b"); the empty path is this node.
    const TemplateNode* Find(std::string_view path) const;
};

// Reads a <node> element and everything below it. None, with a reason naming the node, on a bad element or value.
std::shared_ptr<TemplateNode> ParseTemplateNode(const pugi::xml_node& element, std::string* error);
// Reads a whole document whose root element is <node>.
std::shared_ptr<TemplateNode> ParseTemplate(std::string_view xml, std::string* error);

// Invariant number lists: "1 2.5 -3" into exactly N floats (or doubles); false on anything else.
bool ParseFloats(std::string_view text, float* out, int count);
bool ParseDoubles(std::string_view text, double* out, int count);

}  // namespace engine
