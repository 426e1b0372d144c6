#pragma once
// A node's readable label from its layout (the node's `label`): what a button without a text does ("Add power"),
// or the word a number is shown with ("combo"). Only the terminal and the widget list read it; the phone draws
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
};

// The object's layout label, "" when its layout gives none.
inline std::string LabelOf(const GameObject& object) {
    const auto label = object.GetComponent<NodeLabel>();
    return label ? label->text : std::string();
}

}  // namespace engine
