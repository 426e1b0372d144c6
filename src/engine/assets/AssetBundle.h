#pragma once
// Asset bundles on disk (the format is in docs/asset-format.md).
//
// A bundle is a folder holding bundle.xml (written by hand) or one packed XML file (for download, hashing and
// loading from memory). Bundle names are unique among the loaded bundles: a second load of a loaded name is
// refused. Assets are read on first request and kept, so the same object comes back for the same name; asset
// names compare without ASCII case. Asynchronous loads are requests that the frame loop finishes over frames
// (AssetRequests::Update).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/assets/AssetRequest.h"

namespace engine {

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr const char* kIndexFile = "bundle.xml";

    // Sync loads: none (with a log line) for a missing or unreadable bundle, bad XML, or a name already loaded.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);  // folder or packed file
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes);
    static std::shared_ptr<BundleRequest> LoadFromFileAsync(std::filesystem::path path);
    static std::shared_ptr<BundleRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // Unloads every loaded bundle.
    static void UnloadAllAssetBundles(bool unloadAllLoadedObjects);

    // The packed single-file form of a bundle folder (all files inlined, binary ones in base64).
    static std::optional<std::string> Pack(const std::filesystem::path& folder);

    ~AssetBundle();
    const std::string& name() const;
    bool loaded() const;
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;

    // None when the bundle holds no such asset of that kind, or it cannot be read (logged).
    std::shared_ptr<AssetObject> LoadAsset(const std::string& assetName, AssetKind kind = AssetKind::Any);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, AssetKind::Any));
    }
    // Every asset of the kind, in file order; unreadable ones are logged and left out.
    std::vector<std::shared_ptr<AssetObject>> LoadAllAssets(AssetKind kind = AssetKind::Any);
    std::shared_ptr<AssetLoadRequest> LoadAssetAsync(const std::string& assetName, AssetKind kind = AssetKind::Any);
    std::shared_ptr<AssetLoadRequest> LoadAllAssetsAsync(AssetKind kind = AssetKind::Any);

    // Frees the bundle's name for a new load. With unloadAllLoadedObjects the objects already handed out are
    // marked destroyed (live() turns false); without it they stay usable.
    void Unload(bool unloadAllLoadedObjects);

    struct Impl;

private:
    explicit AssetBundle(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
