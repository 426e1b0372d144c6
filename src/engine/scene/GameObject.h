#pragma once
// Scene objects: a name, a tag, a layer, an own active flag, a place in the tree and an
// ordered list of components whose first entry is always the transform.
//
// Objects made with Create live in the active scene (as roots until parented). Templates
// (CreateTemplate: loaded assets) live outside every scene: they never run their lifecycle
// and are only copied from. Parents own their children; roots are owned by their scene.
// Destruction (Destroy: at the end of the frame; DestroyImmediate: now) detaches the object
// and marks it and its components destroyed for good; held references stay valid memory.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;
class Transform;
class RectTransform;
class ComponentType;

class GameObject : public Object, public std::enable_shared_from_this<GameObject> {
public:
    // A new empty object, a root of the active scene, with a plain transform.
    static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
    // A new empty object under `parent` (a root when parent is null), reset local placement.
    static std::shared_ptr<GameObject> CreateChild(const std::shared_ptr<GameObject>& parent, std::string name);
    // A template (asset): outside every scene, positive instance IDs.
    static std::shared_ptr<GameObject> CreateTemplate(std::string name);

    // A deep copy of `original` and its subtree with every component and setting, named
    // original's name + "(Clone)". With a parent, the copy becomes its last child: with
    // keepWorldPlacement false the original's local placement is used under the parent,
    // with true the original's world placement is kept. Without a parent the copy is a root
    // of the active scene with the original's world placement. Null when original is not live.
    static std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original,
                                                   const std::shared_ptr<GameObject>& parent = nullptr,
                                                   bool keepWorldPlacement = false);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // 0..31; anything else is refused with an error.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // In a scene (not a template, not destroyed).
    bool inScene() const;
    // In a scene and active in the hierarchy: the object's components run.
    bool running() const;
    Scene* scene() const;
    bool isTemplate() const { return isTemplate_; }
    bool pendingDestroy() const { return pendingDestroy_; }
    // Kept across scene loads (roots only; a child's mark is taken by its root).
    bool dontDestroyOnLoad() const;

    std::shared_ptr<Transform> transform() const;
    // The transform when it is a rectangle transform, else null.
    std::shared_ptr<RectTransform> rectTransform() const;

    // Tree.
    std::shared_ptr<GameObject> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<GameObject> GetChild(int index) const;
    // Moves under `parent` (null: to the root list of the object's scene), as the last child.
    // worldPositionStays keeps the world placement; else the local values are kept.
    // Refused (error logged) when parent is this object or one of its descendants.
    void SetParent(const std::shared_ptr<GameObject>& parent, bool worldPositionStays = true);
    // Position among the siblings (roots: among the roots of the scene).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    std::shared_ptr<GameObject> root() const;
    // True when this object is `ancestor` or below it.
    bool IsChildOf(const GameObject& ancestor) const;

    // A direct child with exactly this name, inactive ones included; null if none.
    std::shared_ptr<GameObject> FindChild(std::string_view name) const;
    // Path of exact child names "a/b/c" below this object, inactive included; "" is this
    // object; any missing step (or an empty step) gives null.
    std::shared_ptr<GameObject> Find(std::string_view path) const;
    // Depth-first (pre-order) search of the descendants by exact name, inactive included.
    std::shared_ptr<GameObject> FindInDescendants(std::string_view name) const;
    // Depth-first walk of this object and its descendants; return false to stop.
    bool Walk(const std::function<bool(const std::shared_ptr<GameObject>&)>& visit, bool includeInactive = true);

    // Components.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    std::shared_ptr<T> AddComponent();
    // Attaches a new, unattached component; returns what is attached (an existing transform
    // of the kind when a transform is added twice), or null when refused.
    std::shared_ptr<Component> AddComponent(std::shared_ptr<Component> component);
    template <class T>
    std::shared_ptr<T> GetComponent() const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const;
    template <class T>
    std::shared_ptr<T> GetOrAddComponent();
    template <class T>
    bool HasComponent() const {
        return GetComponent<T>() != nullptr;
    }
    // The same with the type given as a value (ComponentType.h); adding gives null when the
    // type cannot be added.
    std::shared_ptr<Component> GetComponent(const ComponentType& type) const;
    std::shared_ptr<Component> GetOrAddComponent(const ComponentType& type);
    // This object first, then its descendants depth-first; inactive objects (and what is
    // below them) only with includeInactive.
    template <class T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors; inactive ones only with includeInactive.
    template <class T>
    std::shared_ptr<T> GetComponentInParent(bool includeInactive = false) const;

private:
    explicit GameObject(std::string name);
    struct Key {};

public:
    GameObject(Key, std::string name) : GameObject(std::move(name)) {}

private:
    void AttachAsRoot(Scene* scene);
    void DetachFromParentOrScene();
    std::vector<std::shared_ptr<GameObject>>* SiblingList() const;
    bool ParentChainActive() const;
    void CollectInChildren(const std::function<void(const std::shared_ptr<Component>&)>& visit,
                           bool includeInactive) const;
    static std::shared_ptr<GameObject> CopyTree(const GameObject& original, CloneMap& map, bool asTemplate);
    void LinkParent(const std::shared_ptr<GameObject>& parent);
    const GameObject& RootNode() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;  // roots only
    std::weak_ptr<GameObject> parent_;
    // The same parent, for the per-frame walk, which climbs to the root for every component and must not count
    // references to do it; cleared when the parent goes.
    GameObject* parentRaw_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;

    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend void DontDestroyOnLoad(const std::shared_ptr<GameObject>& object);
};

// Destroys at the end of the frame: until then the object stays in the tree, is counted
// and stays live. Safe on null and on already destroyed objects.
void Destroy(const std::shared_ptr<GameObject>& object);
void Destroy(const std::shared_ptr<Component>& component);
// Destroys now (disable and destroy calls, detaching, routines stopped).
void DestroyImmediate(const std::shared_ptr<GameObject>& object);
void DestroyImmediate(const std::shared_ptr<Component>& component);
// Keeps a root object (the root of `object`) across scene loads.
void DontDestroyOnLoad(const std::shared_ptr<GameObject>& object);

// --- templates ---

template <class T>
std::shared_ptr<T> GameObject::AddComponent() {
    return std::dynamic_pointer_cast<T>(AddComponent(std::static_pointer_cast<Component>(std::make_shared<T>())));
}

template <class T>
std::shared_ptr<T> GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponents() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : components_) {
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
    }
    return out;
}

template <class T>
std::shared_ptr<T> GameObject::GetOrAddComponent() {
    if (auto existing = GetComponent<T>()) return existing;
    return AddComponent<T>();
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::shared_ptr<T> found;
    CollectInChildren(
        [&](const std::shared_ptr<Component>& c) {
            if (!found) found = std::dynamic_pointer_cast<T>(c);
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<std::shared_ptr<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<T>> out;
    CollectInChildren(
        [&](const std::shared_ptr<Component>& c) {
            if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
        },
        includeInactive);
    return out;
}

template <class T>
std::shared_ptr<T> GameObject::GetComponentInParent(bool includeInactive) const {
    for (auto node = std::const_pointer_cast<GameObject>(shared_from_this()); node; node = node->parent()) {
        if (!includeInactive && !node->activeInHierarchy()) continue;
        if (auto t = node->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> Component::GetComponent() const {
    auto go = gameObject();
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace engine
