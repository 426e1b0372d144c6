/*
 * Holds shader properties in one map per kind, keyed by property name, with getters that fall back
 * to a default and never insert an entry for an absent name.
 */
#include "engine/scene/Material.h"

namespace engine {

Material::Material(std::string shader) : shaderName(std::move(shader)) {}

// A texture offset or scale alone does not make a property count as present.
bool Material::HasProperty(const std::string& p) const {
    return floats_.count(p) || colors_.count(p) || vectors_.count(p) || textures_.count(p);
}

float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::white() : it->second;
}

Vector4 Material::GetVector(const std::string& p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4() : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}

// Replaces whole maps instead of merging, so properties that only this material had are lost. The
// shader name stays as it was, and textures are shared with the other material, not duplicated.
void Material::CopyPropertiesFrom(const Material& other) {
    keywords_ = other.keywords_;
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    offsets_ = other.offsets_;
    scales_ = other.scales_;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{0.0f, 0.0f} : it->second;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = scales_.find(property);
    return it == scales_.end() ? Vector2{1.0f, 1.0f} : it->second;
}

}  // namespace engine
