#pragma once
// Material records: a shader name, a keyword set and typed property maps. Nothing renders.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Object.h"
#include "engine/scene/Texture.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string shaderName = "Default");
    // A copy with all properties and keywords (a new object).
    Material(const Material& other) = default;

    std::string name;
    std::string shaderName;
    int renderQueue = -1;
    int passCount = 1;  // the shader's passes

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    void ClearKeywords() { keywords_.clear(); }

    bool HasProperty(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value) { colors_[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetVector(const std::string& property, const Vector4& value) { vectors_[property] = value; }
    Vector4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> t) { textures_[property] = std::move(t); }
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    // Offset and scale (tiling) of a named texture slot; (0, 0) and (1, 1) until set.
    void SetTextureOffset(const std::string& property, Vector2 v) { offsets_[property] = v; }
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 v) { scales_[property] = v; }
    Vector2 GetTextureScale(const std::string& property) const;
    // Takes every property and keyword of `other`; the shader stays.
    void CopyPropertiesFrom(const Material& other);

private:
    std::set<std::string> keywords_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
};

}  // namespace engine
