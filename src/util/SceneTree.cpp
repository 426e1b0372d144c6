/*
 * Edits and searches the scene tree through parent and child links, game objects and their active
 * flags. The public operations first check that their nodes are alive and otherwise do nothing,
 * handing back the child or null where they return a node. Those that change the tree or call back
 * mostly loop over a copied child list, so that shifting indices cannot skip a child. No state is
 * kept between calls except the default exclusion list and a reused camera buffer.
 */
#include "util/SceneTree.h"

#include <algorithm>

#include "engine/scene/Renderer.h"

namespace util {

namespace {

// The null test comes first because the later ones dereference the node; a node whose game object
// is gone counts as absent too.
bool Present(const Node& n) { return n && engine::Live(n) && engine::Live(n->gameObject()); }

// A null list contains nothing, so callers can pass their optional exclusions straight through.
bool Listed(const std::vector<std::string>* names, const std::string& name) {
    return names && std::find(names->begin(), names->end(), name) != names->end();
}

// A snapshot in sibling order, which stays valid while the loop over it moves, disables or
// destroys children.
std::vector<Node> Children(const Node& n) {
    std::vector<Node> out;
    for (int i = 0; i < n->childCount(); ++i) out.push_back(n->GetChild(i));
    return out;
}

void Place(const Node& parent, const Node& child, int positionType) {
    if (positionType == 1) {
        child->SetParent(parent, true);
    } else if (positionType == 2) {
        // These have to be read before SetParent, which recomputes the local values to keep the
        // world placement. With unrotated, unscaled parents, a child at local x 1 under a parent
        // at 10 moves to a parent at 20: SetParent makes its local x -9, and writing back 1 puts
        // it at world 21. Type 1 would leave it at world 11.
        const auto pos = child->localPosition();
        const auto euler = child->localEulerAngles();
        const auto scale = child->localScale();
        child->SetParent(parent, true);
        child->SetLocalPosition(pos);
        child->SetLocalEulerAngles(euler);
        child->SetLocalScale(scale);
    } else {
        child->SetParent(parent, false);
    }
}

// Reads the node's own flag only, so a node under an inactive parent can still count as active.
bool SelfActive(const Node& n) { return n->gameObject()->activeSelf(); }

}  // namespace

// The list is static because SetLayer keeps a pointer to it throughout its recursion.
const std::vector<std::string>& SceneTreeFunctions::defaultLayerExcludes() {
    static const std::vector<std::string> names = {"Bip001"};
    return names;
}

Node SceneTreeFunctions::AddChild(const Node& parent, const Node& child, bool worldPositionStays) {
    if (!Present(parent) || !Present(child)) return child;
    child->SetParent(parent, worldPositionStays);
    // Without the world placement the child is reset to the parent's origin with unit scale,
    // whereas AddChildStayLocal leaves its local values as they were.
    if (!worldPositionStays) {
        child->SetLocalPosition(engine::Vector3::zero());
        child->SetLocalEulerAngles(engine::Vector3::zero());
        child->SetLocalScale(engine::Vector3::one());
    }
    return child;
}

Node SceneTreeFunctions::AddChildStayLocal(const Node& parent, const Node& child) {
    if (!Present(parent) || !Present(child)) return child;
    child->SetParent(parent, false);
    return child;
}

Node SceneTreeFunctions::AddChildAt(const Node& parent, const Node& child, int index, bool worldPositionStays) {
    if (!Present(parent) || !Present(child)) return child;
    // An index out of range is clamped, so a negative one puts the child first and a large one
    // puts it last.
    index = std::clamp(index, 0, parent->childCount());
    std::vector<Node> taken;
    // Inserting relies on SetParent appending at the end: the siblings from the index on are
    // detached, the child is added, and they follow in their old order. With A, B, C and index 1,
    // B and C come off, leaving A, child, B, C. The index stays the same in the loop because the
    // next sibling moves into it.
    while (parent->childCount() > index) {
        auto c = parent->GetChild(index);
        taken.push_back(c);
        c->SetParent(nullptr, true);
    }
    AddChild(parent, child, worldPositionStays);
    // The child may itself have been among the detached siblings; AddChild has already placed it,
    // and attaching it again would disturb the order. The others keep their world placement
    // throughout.
    for (auto& c : taken)
        if (c != child) c->SetParent(parent, true);
    return child;
}

Node SceneTreeFunctions::AddChild(const Node& parent, const Node& child, const engine::Vector3& position,
                                  const engine::Vector3& scale, const engine::Vector3& rotation) {
    if (!Present(parent) || !Present(child)) return child;
    // The placement kept here does not last, since position, rotation and scale are all
    // overwritten next.
    child->SetParent(parent, true);
    child->SetLocalPosition(position);
    child->SetLocalEulerAngles(rotation);
    child->SetLocalScale(scale);
    return child;
}

// The finds walk the children in place (they change nothing): a creature's bind node is looked up on every hit.
Node SceneTreeFunctions::FindChild(const Node& node, std::string_view name, bool includeInactive) {
    if (!Present(node) || name.empty()) return nullptr;
    for (int i = 0; i < node->childCount(); ++i) {
        const auto c = node->GetChild(i);
        // Depth first: a child is tested before its own subtree, and that subtree before the next
        // sibling. An inactive child is only refused as a result; the search still goes down into
        // it.
        if (c->name() == name && (includeInactive || SelfActive(c))) return c;
        if (auto found = FindChild(c, name, includeInactive)) return found;
    }
    return nullptr;
}

Node SceneTreeFunctions::FindChild(const Node& node, const std::function<bool(const Node&)>& test,
                                   bool includeInactive) {
    if (!Present(node) || !test) return nullptr;
    for (const auto& c : Children(node)) {
        // Unlike the search by name, this one skips an inactive child together with its whole
        // subtree.
        if (!includeInactive && !SelfActive(c)) continue;
        if (test(c)) return c;
        if (auto found = FindChild(c, test, includeInactive)) return found;
    }
    return nullptr;
}

// Looks at direct children only. An inactive child of the right name is passed over in favor of a
// later active one, unless inactive ones are included.
Node SceneTreeFunctions::FindSelfChild(const Node& node, std::string_view name, bool includeInactive) {
    if (!Present(node) || name.empty()) return nullptr;
    for (int i = 0; i < node->childCount(); ++i)
        if (auto c = node->GetChild(i); c->name() == name && (includeInactive || SelfActive(c))) return c;
    return nullptr;
}

void SceneTreeFunctions::CopyChilren(const Node& src, const Node& dst, int positionType, bool clearSrc) {
    if (!Present(src) || !Present(dst) || src == dst || src->childCount() == 0) return;
    for (const auto& c : Children(src)) {
        auto copy = engine::GameObject::Instantiate(c->gameObject());
        if (!copy) continue;
        // The copy takes the original's name so that lookups by name find it under the new parent.
        copy->SetName(c->name());
        Place(dst, copy->transform(), positionType);
        // Reached only when the copy succeeded, so a child that could not be copied stays in the
        // source.
        if (clearSrc) engine::Destroy(c->gameObject());
    }
}

void SceneTreeFunctions::MoveChilren(const Node& src, const Node& dst, int positionType) {
    if (!Present(src) || !Present(dst) || src == dst) return;
    // A child that cannot move (dst lies under it) stays; stop rather than retry it forever.
    for (int n = src->childCount(); n > 0; n = src->childCount()) {
        // Taking the first child each time keeps their order. If it does not leave, the children
        // behind it stay as well.
        Place(dst, src->GetChild(0), positionType);
        if (src->childCount() >= n) return;
    }
}

void SceneTreeFunctions::DisableAllChildren(const Node& node) {
    if (!Present(node)) return;
    for (const auto& c : Children(node)) c->gameObject()->SetActive(false);
}

void SceneTreeFunctions::DisableAllChildren(const Node& node, char prefix, bool withPrefix) {
    if (!Present(node)) return;
    for (const auto& c : Children(node)) {
        const std::string n = c->name();
        const bool has = !n.empty() && n[0] == prefix;
        // With prefix '_' and withPrefix true, "_a" is switched off and "b" is left alone; with
        // false it is the reverse. An empty name counts as having no prefix, and nothing is ever
        // switched on.
        if (has == withPrefix) c->gameObject()->SetActive(false);
    }
}

void SceneTreeFunctions::DisableAllChildren(const Node& node, std::string_view exclude, bool showExclude) {
    if (!Present(node)) return;
    for (const auto& c : Children(node)) {
        if (c->name() != exclude) c->gameObject()->SetActive(false);
        else if (showExclude) c->gameObject()->SetActive(true);
    }
}

void SceneTreeFunctions::DisableAllChildren(const Node& node, const std::vector<std::string>* excludes,
                                            bool showExclude) {
    if (!Present(node)) return;
    for (const auto& c : Children(node)) {
        // A null list excludes nothing, so every direct child is switched off.
        if (!Listed(excludes, c->name())) c->gameObject()->SetActive(false);
        else if (showExclude) c->gameObject()->SetActive(true);
    }
}

void SceneTreeFunctions::ClearChildren(const Node& root, const std::vector<std::string>* excludes) {
    if (!Present(root)) return;
    auto children = Children(root);
    // Exclusions are compared with the direct children's names only, and the last child goes
    // first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!Listed(excludes, (*it)->name())) engine::Destroy((*it)->gameObject());
}

void SceneTreeFunctions::ClearChildrenImmediate(const Node& root, const std::vector<std::string>* excludes) {
    if (!Present(root)) return;
    auto children = Children(root);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!Listed(excludes, (*it)->name())) engine::DestroyImmediate((*it)->gameObject());
}

namespace {
void LayerAll(const Node& n, int layer, const std::vector<std::string>* excludes) {
    if (!Listed(excludes, n->name())) n->gameObject()->SetLayer(layer);
    for (const auto& c : Children(n)) LayerAll(c, layer, excludes);
}
}  // namespace

void SceneTreeFunctions::SetLayer(const SceneObject& o, int layer, const std::vector<std::string>* excludes) {
    if (!engine::Live(o)) return;
    // Null means the default exclusions; to exclude nothing, pass an empty list.
    if (!excludes) excludes = &defaultLayerExcludes();
    if (!Listed(excludes, o->name())) o->SetLayer(layer);
    LayerAll(o->transform(), layer, excludes);  // an excluded node does not protect its subtree
}

// For Root > Bip001 > Hand with the defaults, this overload leaves Hand alone, while the one
// taking a scene object changes it.
void SceneTreeFunctions::SetLayer(const Node& node, int layer, const std::vector<std::string>* excludes) {
    if (!Present(node)) return;
    if (!excludes) excludes = &defaultLayerExcludes();
    if (Listed(excludes, node->name())) return;  // the whole excluded subtree keeps its layer
    node->gameObject()->SetLayer(layer);
    for (const auto& c : Children(node)) SetLayer(c, layer, excludes);
}

void SceneTreeFunctions::SetEffectSortingLayer(const SceneObject& effect, const std::string& sortingLayer,
                                               int sortingOrder) {
    if (!engine::Live(effect)) return;
    // The renderers found all get the same order, so any differences between their previous orders
    // are lost.
    for (auto& r : effect->GetComponentsInChildren<engine::Renderer>(true)) {
        r->sortingLayerName = sortingLayer;
        r->sortingOrder = sortingOrder;
    }
}

std::shared_ptr<engine::Camera> SceneTreeFunctions::FindActivedCamera(std::string_view name) {
    static std::vector<std::shared_ptr<engine::Camera>> cameras(20);  // reused; more than 20 are not looked at
    // The count is capped at the buffer's size, because it bounds the indexing below.
    const int n = std::min<int>(engine::Camera::GetAllCameras(cameras), static_cast<int>(cameras.size()));
    std::shared_ptr<engine::Camera> found;
    for (int i = 0; i < n && !found; ++i)
        if (engine::Live(cameras[static_cast<std::size_t>(i)]) && cameras[static_cast<std::size_t>(i)]->name() == name)
            found = cameras[static_cast<std::size_t>(i)];
    // The buffer outlives the call, so it is emptied to avoid keeping cameras alive; the result
    // holds its own reference.
    std::fill(cameras.begin(), cameras.end(), nullptr);
    return found;
}

}  // namespace util
