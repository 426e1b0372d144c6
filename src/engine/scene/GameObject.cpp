/*
 * Keeps the object tree: creating, moving, searching, copying and destroying objects, and
 * attaching components to them. Owners hold children and components by shared pointer, while raw
 * pointers lead back up and are cleared when the owner goes. Just the root of a tree carries
 * scene_, so an object's scene and run state come from walking up. Changes that may start or stop
 * an object pass through Engine::RunStateChanged, or through OnAttached for a new component, and
 * the engine then makes the callbacks.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <typeinfo>

#include "engine/log/Console.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

std::shared_ptr<Object> CloneMap::Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components held elsewhere can outlive this object; their raw pointers must not
    // lead to freed memory.
    for (auto& child : children_) child->parentRaw_ = nullptr;
    for (auto& c : components_) c->ownerRaw_ = nullptr;
}

// SiblingList goes through parent() and the upward walks through parentRaw_, so the two links must
// change together.
void GameObject::LinkParent(const std::shared_ptr<GameObject>& parent) {
    parent_ = parent;
    parentRaw_ = parent.get();
}

const GameObject& GameObject::RootNode() const {
    const GameObject* node = this;
    while (node->parentRaw_) node = node->parentRaw_;
    return *node;
}

// True when the object and its ancestors are active and the root lies in a scene. A template has
// no scene, so its components get no Awake however active it is.
bool GameObject::running() const {
    if (!activeSelf_ || destroyed()) return false;
    const GameObject* node = this;
    while (node->parentRaw_) {
        node = node->parentRaw_;
        if (!node->activeSelf_) return false;
    }
    return node->scene_ != nullptr;
}

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    auto go = std::make_shared<GameObject>(Key{}, std::move(name));
    go->AttachAsRoot(&Engine::Current().scenes().activeScene());
    go->AddComponent(std::make_shared<Transform>());
    return go;
}

std::shared_ptr<GameObject> GameObject::CreateChild(const std::shared_ptr<GameObject>& parent, std::string name) {
    auto go = std::make_shared<GameObject>(Key{}, std::move(name));
    if (parent && parent->isTemplate_) {
        go->isTemplate_ = true;
        go->MarkAsset();
    }
    if (Live(parent)) {
        go->LinkParent(parent);
        parent->children_.push_back(go);
    } else {
        if (parent) Console::Error("CreateChild: the parent is destroyed; the object is made a root");
        go->AttachAsRoot(&Engine::Current().scenes().activeScene());
    }
    // The transform is added last so that its lifecycle sees the final place in the tree.
    go->AddComponent(std::make_shared<Transform>());
    return go;
}

std::shared_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    auto go = std::make_shared<GameObject>(Key{}, std::move(name));
    go->isTemplate_ = true;
    go->MarkAsset();
    go->AddComponent(std::make_shared<Transform>());
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Console::Error("A layer must be 0..31; " + std::to_string(layer) + " refused for '" + name_ + "'");
        return;
    }
    layer_ = layer;
}

bool GameObject::ParentChainActive() const {
    for (const GameObject* p = parentRaw_; p; p = p->parentRaw_) {
        if (!p->activeSelf_) return false;
    }
    return true;
}

bool GameObject::activeInHierarchy() const { return activeSelf_ && !destroyed() && ParentChainActive(); }

bool GameObject::inScene() const { return !destroyed() && RootNode().scene_ != nullptr; }

Scene* GameObject::scene() const { return destroyed() ? nullptr : RootNode().scene_; }

bool GameObject::dontDestroyOnLoad() const {
    Scene* s = scene();
    return s != nullptr && s == &Engine::Current().scenes().keptScene();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed()) return;
    // Taken before the flag changes, since the engine compares the two states. Below an inactive
    // parent both are false and just the flag changes.
    const bool wasRunning = running();
    activeSelf_ = active;
    Engine::Current().RunStateChanged(*this, wasRunning);
}

std::shared_ptr<Transform> GameObject::transform() const {
    if (components_.empty()) return nullptr;
    // The static cast rests on AddComponent putting a transform first and the engine refusing to
    // destroy it alone.
    return std::static_pointer_cast<Transform>(components_.front());
}

std::shared_ptr<RectTransform> GameObject::rectTransform() const {
    if (components_.empty()) return nullptr;
    return std::dynamic_pointer_cast<RectTransform>(components_.front());
}

std::shared_ptr<GameObject> GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

std::shared_ptr<GameObject> GameObject::root() const {
    return std::const_pointer_cast<GameObject>(RootNode().shared_from_this());
}

// Also true when the ancestor is the object itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* node = this; node;) {
        if (node == &ancestor) return true;
        node = node->parentRaw_;
    }
    return false;
}

// Expects an object already detached from its former parent or scene. With a null scene it enters
// no list of roots and stays outside the scenes.
void GameObject::AttachAsRoot(Scene* scene) {
    scene_ = scene;
    if (scene) scene->roots_.push_back(shared_from_this());
}

// The list that holds this object: its parent's children or the scene's roots. Null for a root
// outside a scene, such as a template.
std::vector<std::shared_ptr<GameObject>>* GameObject::SiblingList() const {
    if (auto p = parent()) return &p->children_;
    if (scene_) return &scene_->roots_;
    return nullptr;
}

void GameObject::DetachFromParentOrScene() {
    auto self = shared_from_this();  // keeps this alive while it leaves its owner's list
    if (auto* list = SiblingList()) {
        auto it = std::find(list->begin(), list->end(), self);
        if (it != list->end()) list->erase(it);
    }
    LinkParent(nullptr);
    scene_ = nullptr;
}

// Moves the object to the end of its new siblings, also when the parent stays the same. With
// worldPositionStays the local values are recomputed to keep the world placement; otherwise they
// stay as they are and the object may jump.
void GameObject::SetParent(const std::shared_ptr<GameObject>& newParent, bool worldPositionStays) {
    if (destroyed()) return;
    // A loop in the parent chain would make the upward walks endless.
    if (newParent && (newParent.get() == this || newParent->IsChildOf(*this))) {
        Console::Error("SetParent: '" + name_ + "' cannot become a child of itself or of its own descendant");
        return;
    }
    if (newParent && newParent->destroyed()) {
        Console::Error("SetParent: the new parent of '" + name_ + "' is destroyed");
        return;
    }
    auto self = shared_from_this();
    const bool wasRunning = running();
    auto t = transform();
    // World values and the scene depend on the old parent chain, so they are read before
    // detaching.
    const Vector3 worldPos = t->position();
    const Quaternion worldRot = t->rotation();
    const Vector3 worldScale = t->lossyScale();
    Scene* oldScene = scene();

    DetachFromParentOrScene();
    if (newParent) {
        LinkParent(newParent);
        newParent->children_.push_back(self);
    } else {
        AttachAsRoot(oldScene);
    }
    if (worldPositionStays) {
        t->SetRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->transform()->lossyScale() : Vector3::one();
        // Local scale is world scale over parent scale: 2 under a parent of 4 gives 0.5. A parent
        // axis of 0 gives 0 instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        t->SetLocalScale(
            {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)});
        t->SetPosition(worldPos);
    }
    Engine::Current().ObjectMoved();
    Engine::Current().RunStateChanged(*this, wasRunning);
}

int GameObject::GetSiblingIndex() const {
    const auto* list = SiblingList();
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// The index counts positions after the object has been taken out. In A, B, C, moving A to 2 leaves
// B, C and inserts at the end, giving B, C, A. An index of -5 clamps to the front and 99 to the
// end.
void GameObject::SetSiblingIndex(int index) {
    auto* list = SiblingList();
    if (!list || list->empty()) return;
    auto self = shared_from_this();
    auto it = std::find(list->begin(), list->end(), self);
    if (it == list->end()) return;
    list->erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + clamped, self);
}

void GameObject::SetAsLastSibling() {
    const auto* list = SiblingList();
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

std::shared_ptr<GameObject> GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

// Follows direct children step by step, so "a/b" finds child a and then its child b. An empty path
// gives the object itself; an empty step, as in "/a", "a//b" or "a/", gives null.
std::shared_ptr<GameObject> GameObject::Find(std::string_view path) const {
    auto node = std::const_pointer_cast<GameObject>(shared_from_this());
    if (path.empty()) return node;
    size_t start = 0;
    while (node) {
        const size_t slash = path.find('/', start);
        const std::string_view step = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (step.empty()) return nullptr;
        node = node->FindChild(step);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return node;
}

// Depth first: the first child's whole subtree is searched before the second child, so a deep
// match there wins over a shallow one later.
std::shared_ptr<GameObject> GameObject::FindInDescendants(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c;
        if (auto found = c->FindInDescendants(name)) return found;
    }
    return nullptr;
}

// Visits parents before children. False from visit ends the whole walk, while a skipped inactive
// subtree returns true so that its siblings are still visited.
bool GameObject::Walk(const std::function<bool(const std::shared_ptr<GameObject>&)>& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(shared_from_this())) return false;
    const auto snapshot = children_;
    for (const auto& c : snapshot) {
        if (!c->Walk(visit, includeInactive)) return false;
    }
    return true;
}

void GameObject::CollectInChildren(const std::function<void(const std::shared_ptr<Component>&)>& visit,
                                   bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    // These are the live lists, so visit must not add or remove components or children.
    for (const auto& c : components_) visit(c);
    for (const auto& child : children_) child->CollectInChildren(visit, includeInactive);
}

std::shared_ptr<Component> GameObject::GetComponent(const ComponentType& type) const {
    for (const auto& c : components_)
        if (type.Matches(*c)) return c;
    return nullptr;
}

std::shared_ptr<Component> GameObject::GetOrAddComponent(const ComponentType& type) {
    if (auto existing = GetComponent(type)) return existing;
    return AddComponent(type.Make());
}

std::shared_ptr<Component> GameObject::AddComponent(std::shared_ptr<Component> component) {
    if (!component) return nullptr;
    if (destroyed()) {
        Console::Error(std::string("AddComponent: '") + name_ + "' is destroyed; " + component->TypeName() +
                       " not added");
        return nullptr;
    }
    // A component serves one object once: one that has an owner, is destroyed or has been woken is
    // refused, since its lifecycle flags would not fit a new start.
    if (!component->gameObject_.expired() || component->destroyed() || component->awoken_) {
        Console::Error(std::string("AddComponent: this ") + component->TypeName() + " already belongs to an object");
        return nullptr;
    }
    auto self = shared_from_this();
    // Transforms take this path and return before OnAttached, so they are not registered with the
    // engine and get no Awake or frame calls from it.
    if (auto asTransform = std::dynamic_pointer_cast<Transform>(component)) {
        if (!components_.empty()) {
            auto current = transform();
            const bool upgrade = dynamic_cast<RectTransform*>(asTransform.get()) != nullptr &&
                                 dynamic_cast<RectTransform*>(current.get()) == nullptr;
            if (!upgrade) return current;  // it already has a transform of that kind
            // A rectangle transform replaces the plain one, keeping the local placement.
            asTransform->SetLocalPosition(current->localPosition());
            asTransform->SetLocalRotation(current->localRotation());
            asTransform->SetLocalScale(current->localScale());
            asTransform->gameObject_ = self;
            asTransform->ownerRaw_ = this;
            if (isTemplate_) asTransform->MarkAsset();
            current->MarkDestroyed();
            current->ownerRaw_ = nullptr;
            components_.front() = asTransform;
            return asTransform;
        }
        component->gameObject_ = self;
        component->ownerRaw_ = this;
        if (isTemplate_) component->MarkAsset();
        components_.push_back(component);
        return component;
    }
    if (components_.empty()) {
        // Every object starts with its transform.
        AddComponent(std::make_shared<Transform>());
    }
    component->gameObject_ = self;
    component->ownerRaw_ = this;
    if (isTemplate_) component->MarkAsset();
    components_.push_back(component);
    // Comes last because Awake and OnEnable may run inside and need the component in place with
    // its owner set.
    Engine::Current().OnAttached(component);
    return component;
}

// Copies depth first into a tree without parent or scene, filling components_ directly so that no
// lifecycle call goes out yet. The copy is a template only if asTemplate says so, whatever the
// original is.
std::shared_ptr<GameObject> GameObject::CopyTree(const GameObject& original, CloneMap& map, bool asTemplate) {
    auto copy = std::make_shared<GameObject>(Key{}, original.name_);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    if (asTemplate) {
        copy->isTemplate_ = true;
        copy->MarkAsset();
    }
    map.Add(&original, copy);
    for (const auto& c : original.components_) {
        auto cc = c->CloneSelf();
        if (!cc) {
            Console::Error(std::string("Instantiate: ") + c->TypeName() + " cannot be copied; left out");
            continue;
        }
        cc->gameObject_ = copy;
        cc->ownerRaw_ = copy.get();
        if (asTemplate) cc->MarkAsset();
        map.Add(c.get(), cc);
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : original.children_) {
        if (child->destroyed()) continue;
        auto cc = CopyTree(*child, map, asTemplate);
        cc->LinkParent(copy);
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

std::shared_ptr<GameObject> GameObject::Instantiate(const std::shared_ptr<GameObject>& original,
                                                    const std::shared_ptr<GameObject>& parent,
                                                    bool keepWorldPlacement) {
    if (!Live(original)) {
        Console::Error("Instantiate: the original is missing or destroyed");
        return nullptr;
    }
    if (parent && parent->destroyed()) {
        Console::Error("Instantiate: the parent is destroyed");
        return nullptr;
    }
    CloneMap map;
    auto copy = CopyTree(*original, map, false);
    copy->name_ += "(Clone)";
    // OnCloned waits until the tree and map are complete, so a component can look up the copy of
    // one that comes later in the tree.
    copy->Walk([&](const std::shared_ptr<GameObject>& node) {
        for (const auto& c : node->components_) c->OnCloned(map);
        return true;
    });

    auto src = original->transform();
    auto dst = copy->transform();
    const Vector3 worldPos = src->position();
    const Quaternion worldRot = src->rotation();
    const Vector3 worldScale = src->lossyScale();
    if (parent) {
        copy->LinkParent(parent);
        parent->children_.push_back(copy);
        if (keepWorldPlacement) {
            dst->SetRotation(worldRot);
            const Vector3 ps = parent->transform()->lossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            dst->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
            dst->SetPosition(worldPos);
        }
    } else {
        // Without a parent, the world placement of the original becomes the local one, since a
        // root has nothing above it.
        copy->AttachAsRoot(&Engine::Current().scenes().activeScene());
        dst->SetLocalRotation(worldRot);
        dst->SetLocalScale(worldScale);
        dst->SetLocalPosition(worldPos);
    }
    Engine& engine = Engine::Current();
    copy->Walk([&](const std::shared_ptr<GameObject>& node) {
        // Starts at 1 to skip the transform, as AddComponent does not register it either.
        // Registering the whole copy before the first Awake keeps its components in tree order,
        // ahead of those an Awake adds.
        for (size_t i = 1; i < node->components_.size(); ++i) engine.Register(node->components_[i]);
        return true;
    });
    // The copy was not running before, hence false. If it runs now, Awake and OnEnable go out
    // here; otherwise they wait until it starts running.
    engine.RunStateChanged(*copy, false);
    return copy;
}

void Destroy(const std::shared_ptr<GameObject>& object) {
    if (!Live(object)) return;
    // Queued until the Cleanup phase, so the object stays usable for the rest of the frame.
    Engine::Current().DeferDestroy(object);
}

void Destroy(const std::shared_ptr<Component>& component) {
    if (!Live(component)) return;
    Engine::Current().DeferDestroy(component);
}

void DestroyImmediate(const std::shared_ptr<GameObject>& object) {
    if (!Live(object)) return;
    Engine::Current().DestroyObjectNow(*object);
}

void DestroyImmediate(const std::shared_ptr<Component>& component) {
    if (!Live(component)) return;
    Engine::Current().DestroyComponentNow(*component);
}

void DontDestroyOnLoad(const std::shared_ptr<GameObject>& object) {
    if (!Live(object)) return;
    auto r = object->root();
    Scene& kept = Engine::Current().scenes().keptScene();
    // An object outside a scene, such as a template, is left alone, and so is a tree already in
    // the kept scene.
    if (!r->scene_ || r->scene_ == &kept) return;
    // The whole tree moves from one scene to another, so its run state stays as it was and no
    // callback is due.
    r->DetachFromParentOrScene();
    r->AttachAsRoot(&kept);
}

}  // namespace engine
