#pragma once
// The kinds of asset a bundle or the built-in resources hand out.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TemplateNode.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Texture.h"

namespace engine {

enum class AssetKind { Any, Text, Config, Template, Atlas, Texture, Manifest, AudioClip };

const char* AssetKindName(AssetKind kind);
// "text", "config", ... as written in bundle files; Any for an unknown name.
AssetKind AssetKindFromName(const std::string& name);

class AssetObject {
public:
    AssetObject(std::string name, AssetKind kind) : name(std::move(name)), kind_(kind) {}
    virtual ~AssetObject() = default;
    AssetKind kind() const { return kind_; }
    bool Is(AssetKind wanted) const { return wanted == AssetKind::Any || wanted == kind_; }
    // False once its bundle was unloaded together with its loaded objects.
    bool live() const { return !destroyed_; }
    virtual void MarkDestroyed() { destroyed_ = true; }

    std::string name;

private:
    AssetKind kind_;
    bool destroyed_ = false;
};

class TextAsset : public AssetObject {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes)
        : AssetObject(std::move(name), AssetKind::Text), bytes(std::move(bytes)) {}
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
    std::vector<uint8_t> bytes;
};

// A config table in the XML form of its records; the game parses the text.
class ConfigTableAsset : public AssetObject {
public:
    ConfigTableAsset(std::string name, std::string typeName, std::string text)
        : ConfigTableAsset(std::move(name), std::move(typeName), std::make_shared<const std::string>(std::move(text))) {
    }
    // Text read in place from bytes `owner` holds (a bundle's parsed file); the asset keeps them alive.
    ConfigTableAsset(std::string name, std::string typeName, std::string_view text, std::shared_ptr<const void> owner)
        : AssetObject(std::move(name), AssetKind::Config), typeName(std::move(typeName)), text(text),
          owner_(std::move(owner)) {}
    std::string typeName;   // the record class, e.g. "PropItemInfo"
    std::string_view text;  // valid as long as the asset

private:
    ConfigTableAsset(std::string name, std::string typeName, std::shared_ptr<const std::string> owned)
        : ConfigTableAsset(std::move(name), std::move(typeName), std::string_view(*owned), owned) {}
    std::shared_ptr<const void> owner_;
};

class TextureAsset : public AssetObject {
public:
    TextureAsset(std::string name, std::shared_ptr<Texture2D> texture)
        : AssetObject(std::move(name), AssetKind::Texture), texture(std::move(texture)) {}
    std::shared_ptr<Texture2D> texture;
};

// A sound to play on an audio source.
class AudioClipAsset : public AssetObject {
public:
    AudioClipAsset(std::string name, std::shared_ptr<AudioClip> clip)
        : AssetObject(std::move(name), AssetKind::AudioClip), clip(std::move(clip)) {}
    std::shared_ptr<AudioClip> clip;
};

class SpriteAtlasAsset : public AssetObject {
public:
    explicit SpriteAtlasAsset(std::string name) : AssetObject(std::move(name), AssetKind::Atlas) {}
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    std::shared_ptr<Texture2D> texture;
    std::vector<std::shared_ptr<Sprite>> sprites;  // in file order
};

// A scene-object tree to instance.
class TemplateAsset : public AssetObject {
public:
    TemplateAsset(std::string name, std::shared_ptr<const TemplateNode> root)
        : AssetObject(std::move(name), AssetKind::Template), root(std::move(root)) {}
    std::shared_ptr<const TemplateNode> root;

    // The template as a scene object (outside every scene), built on first use.
    std::shared_ptr<GameObject> gameObject();
    // A copy in the active scene (under `parent` when given), named like the template.
    std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& parent = nullptr,
                                            bool keepWorldPlacement = false);
    void MarkDestroyed() override;

private:
    std::shared_ptr<GameObject> object_;
};

// Which bundles each bundle needs loaded first.
class ManifestAsset : public AssetObject {
public:
    static constexpr const char* kAssetName = "manifest";  // its name inside a manifest bundle

    explicit ManifestAsset(std::string name) : AssetObject(std::move(name), AssetKind::Manifest) {}
    std::vector<std::string> GetAllAssetBundles() const { return order_; }
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    // Direct dependencies first, then theirs, breadth first; each once, never the bundle itself.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    void Add(const std::string& bundle, std::vector<std::string> dependencies);

private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<std::string>> dependencies_;
};

}  // namespace engine
