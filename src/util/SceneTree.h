#pragma once
// Small operations on the scene tree: attaching with a chosen placement, searching, copying
// and moving children, switching and destroying children, layers of whole subtrees, sorting
// layers of renderers and live cameras by name. Names compare exactly.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace util {

using Node = std::shared_ptr<engine::Transform>;
using SceneObject = std::shared_ptr<engine::GameObject>;

struct SceneTreeFunctions {
    static Node AddChild(const Node& parent, const Node& child, bool worldPositionStays = false);
    static Node AddChildStayLocal(const Node& parent, const Node& child);
    static Node AddChildAt(const Node& parent, const Node& child, int index, bool worldPositionStays = false);
    // Note the order: position, scale, rotation.
    static Node AddChild(const Node& parent, const Node& child, const engine::Vector3& position,
                         const engine::Vector3& scale, const engine::Vector3& rotation);
    static Node FindChild(const Node& node, std::string_view name, bool includeInactive = false);
    static Node FindChild(const Node& node, const std::function<bool(const Node&)>& test, bool includeInactive = false);
    static Node FindSelfChild(const Node& node, std::string_view name, bool includeInactive = false);
    // positionType 1 keeps the world placement, 2 keeps it and then writes back the old local
    // values, anything else keeps the local values.
    static void CopyChilren(const Node& src, const Node& dst, int positionType = 0, bool clearSrc = false);
    static void MoveChilren(const Node& src, const Node& dst, int positionType = 0);
    static void DisableAllChildren(const Node& node);
    static void DisableAllChildren(const Node& node, char prefix, bool withPrefix);
    static void DisableAllChildren(const Node& node, std::string_view exclude, bool showExclude = false);
    static void DisableAllChildren(const Node& node, const std::vector<std::string>* excludes, bool showExclude = true);
    static void ClearChildren(const Node& root, const std::vector<std::string>* excludes = nullptr);
    static void ClearChildrenImmediate(const Node& root, const std::vector<std::string>* excludes = nullptr);
    // Default exclusions: the list "Bip001".
    static void SetLayer(const SceneObject& o, int layer, const std::vector<std::string>* excludes = nullptr);
    static void SetLayer(const Node& node, int layer, const std::vector<std::string>* excludes = nullptr);
    static void SetEffectSortingLayer(const SceneObject& effect, const std::string& sortingLayer, int sortingOrder);
    static std::shared_ptr<engine::Camera> FindActivedCamera(std::string_view name);

    static const std::vector<std::string>& defaultLayerExcludes();
};

}  // namespace util
