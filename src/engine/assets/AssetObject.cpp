/*
 * Maps asset kinds to their names and back, and holds the out-of-line behaviour of atlas, template
 * and manifest assets. A template builds one prototype object on demand and makes its copies from
 * that; marking the asset destroyed destroys the prototype too. The manifest stores direct
 * dependencies as bundles are added and works out indirect ones at each query.
 */
#include "engine/assets/AssetObject.h"

#include <algorithm>
#include <set>

#include "engine/assets/ComponentRegistry.h"

namespace engine {
namespace {

struct KindName {
    AssetKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {{AssetKind::Any, "any"},           {AssetKind::Text, "text"},
                                   {AssetKind::Config, "config"},     {AssetKind::Template, "template"},
                                   {AssetKind::Atlas, "atlas"},       {AssetKind::Texture, "texture"},
                                   {AssetKind::Manifest, "manifest"}, {AssetKind::AudioClip, "audio"}};

}  // namespace

const char* AssetKindName(AssetKind kind) {
    for (const auto& entry : kKindNames)
        if (entry.kind == kind) return entry.name;
    return "any";
}

// The match is exact and case-sensitive; unknown text gives the same result as "any".
AssetKind AssetKindFromName(const std::string& name) {
    for (const auto& entry : kKindNames)
        if (name == entry.name) return entry.kind;
    return AssetKind::Any;
}

std::shared_ptr<Sprite> SpriteAtlasAsset::GetSprite(const std::string& spriteName) const {
    for (const auto& sprite : sprites)
        if (sprite->name == spriteName) return sprite;
    return nullptr;
}

std::shared_ptr<GameObject> TemplateAsset::gameObject() {
    if (!live() || !root) return nullptr;
    if (!object_) object_ = BuildTemplateObject(*root);
    return object_;
}

std::shared_ptr<GameObject> TemplateAsset::Instantiate(const std::shared_ptr<GameObject>& parent,
                                                       bool keepWorldPlacement) {
    auto copy = GameObject::Instantiate(gameObject(), parent, keepWorldPlacement);
    if (copy) copy->SetName(root->name);
    return copy;
}

void TemplateAsset::MarkDestroyed() {
    // Clearing live() first makes gameObject() return null, so the prototype is neither handed out
    // again nor rebuilt.
    AssetObject::MarkDestroyed();
    DestroyImmediate(object_);
}

void ManifestAsset::Add(const std::string& bundle, std::vector<std::string> dependencies) {
    // Tested before operator[] creates the key; a bundle added again keeps its place and gets the
    // new list.
    if (!dependencies_.count(bundle)) order_.push_back(bundle);
    dependencies_[bundle] = std::move(dependencies);
}

std::vector<std::string> ManifestAsset::GetDirectDependencies(const std::string& bundle) const {
    auto it = dependencies_.find(bundle);
    return it == dependencies_.end() ? std::vector<std::string>() : it->second;
}

std::vector<std::string> ManifestAsset::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> queue{bundle};
    std::set<std::string> seen{bundle};
    // Indexed because push_back may reallocate the queue. Seeding seen with the bundle itself
    // keeps cycles finite: if A needs B and C, and B needs D and A, the result is B, C, D.
    for (size_t i = 0; i < queue.size(); ++i)
        for (const auto& dependency : GetDirectDependencies(queue[i]))
            if (seen.insert(dependency).second) queue.push_back(dependency);
    return {queue.begin() + 1, queue.end()};
}

}  // namespace engine
