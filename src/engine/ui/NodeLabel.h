#pragma once
// A node's readable label from its layout (the node's `label`): what a button without a text does ("Add power"),
// or the word a number is shown with ("combo"); or the name of what its picture shows, which its code gives. Only the terminal and the widget list read it; the phone draws
// pictures instead.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class NodeLabel : public Component {
    ENGINE_COMPONENT(NodeLabel)
public:
    NodeLabel() = default;
    NodeLabel(const NodeLabel&) = default;
    std::string text;
    // What the node's picture shows now, named by the code that shows it (the item of an item cell): read before
    // the layout's word, which names the place ("Reward 1").
    std::string shown;
};

// The object's label: what its picture shows, else its layout's; "" when neither is given.
inline std::string LabelOf(const GameObject& object) {
    const auto label = object.GetComponent<NodeLabel>();
    return !label ? std::string() : label->shown.empty() ? label->text : label->shown;
}

// Names what the object's picture shows now ("" for nothing).
inline void SetShownName(GameObject& object, const std::string& name) {
    auto label = object.GetComponent<NodeLabel>();
    if (!label && name.empty()) return;
    if (!label) label = object.AddComponent<NodeLabel>();
    label->shown = name;
}

}  // namespace engine
