#pragma once
// One load of an asset bundle (download, bundle load, asset load), the registry record of a
// loaded bundle, the synchronous load from a local file and the save of a downloaded bundle.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetObject.h"
#include "engine/http/HttpRequest.h"
#include "engine/scene/Routine.h"
#include "engine/storage/FileWriteRequest.h"

namespace boot {

enum class LoadType : int32_t { Download = 0, Load = 1, LoadAsset = 2 };
enum class LoadState : int32_t { Preparing = 0, Downloading = 1, DownloadingDep = 2, Loading = 3, Processing = 4 };

class AssetBundleSaveOperation;

class AssetLoadOperation : public engine::CustomYield, public std::enable_shared_from_this<AssetLoadOperation> {
public:
    // A download that receives no byte for this long (frame clock, real time) fails instead of waiting for ever.
    static constexpr float kStallSeconds = 15.0f;

    AssetLoadOperation(std::string name, const std::string& uri, LoadType type);
    AssetLoadOperation(std::string name, const std::string& uri, std::optional<std::string> assetName,
                       engine::AssetKind assetType);

    int32_t refCount = 1;  // holders sharing this operation
    // Of those, the requests of this bundle itself, which also hold its manifest dependencies (a load made as
    // another bundle's dependency holds none); a failed load gives back that many dependency holdings.
    int32_t dependencyHolders = 0;

    LoadType type() const { return type_; }
    LoadState state() const { return state_; }
    bool isDone() const { return isDone_; }
    bool fromCache() const { return fromCache_; }
    const std::shared_ptr<engine::AssetBundle>& asset() const { return asset_; }
    const std::string& source() const { return source_; }
    const std::string& name() const { return name_; }
    float progress() const { return progress_; }
    void progress(float p) { progress_ = p; }
    const std::string& error() const { return error_; }
    bool isError() const { return !error_.empty(); }
    bool KeepWaiting() override { return !isDone_; }
    bool keepWaiting() { return KeepWaiting(); }

    // One step; true while it must be stepped again. The manager's frame step calls it.
    bool Update();
    // Finishes once, logging the error if any.
    void Complete();

    std::shared_ptr<engine::AssetObject> GetAsset() const;
    std::vector<std::shared_ptr<engine::AssetObject>> GetAssets() const;
    template <class T>
    std::shared_ptr<T> GetAsset() const {
        return std::dynamic_pointer_cast<T>(GetAsset());
    }

private:
    void Request();
    void RequestDownload();
    void RequestLoad();
    bool UpdateDownload();
    bool UpdateLoad();
    bool UpdateLoadAsset();
    void OnDownloadComplete();
    void OnLoadComplete();
    void DropSave();

    LoadType type_;
    LoadState state_ = LoadState::Preparing;
    bool isDone_ = false;
    bool fromCache_ = false;
    std::shared_ptr<engine::AssetBundle> asset_;
    std::string source_;
    std::string name_;
    float progress_ = 0;
    std::string error_;
    std::shared_ptr<AssetBundleSaveOperation> save_;
    std::shared_ptr<engine::HttpRequest> request_;
    float stallSince_ = 0;
    uint64_t stallBytes_ = 0;
    std::shared_ptr<engine::BundleRequest> load_;
    std::optional<std::string> assetName_;
    std::shared_ptr<engine::AssetLoadRequest> process_;
    engine::AssetKind assetType_ = engine::AssetKind::Any;
};

// The registry record of a loaded bundle and its holder count.
class Asset {
public:
    static std::shared_ptr<Asset> Create(std::shared_ptr<engine::AssetBundle> bundle);
    ~Asset();

    std::shared_ptr<engine::AssetBundle> assetBundle;
    int32_t refCount = 0;
    std::vector<std::function<void()>> onUnload;

    std::optional<std::string> name() const;
    std::shared_ptr<engine::AssetObject> GetAsset(const std::string& assetName,
                                                  engine::AssetKind kind = engine::AssetKind::Any) const;
    template <class T>
    std::shared_ptr<T> GetAsset(const std::string& assetName) const {
        return std::dynamic_pointer_cast<T>(GetAsset(assetName));
    }
    std::vector<std::shared_ptr<engine::AssetObject>> GetAssets(engine::AssetKind kind = engine::AssetKind::Any) const;
    // Unloads the bundle (objects already loaded from it stay usable), then runs onUnload.
    void Destroy();

private:
    bool destroyed_ = false;
};

// A bundle loaded at once from its local file; never downloads.
class AssetBundleLoadFromFileOperation {
public:
    explicit AssetBundleLoadFromFileOperation(const std::string& name);
    std::shared_ptr<engine::AssetBundle> bundle;
};

// Writes a downloaded bundle into the download folder and records its digest in the local hash list.
class AssetBundleSaveOperation {
public:
    AssetBundleSaveOperation(const std::string& folder, const std::string& name,
                             std::shared_ptr<engine::HttpRequest> request);
    engine::Routine DoSave(std::shared_ptr<AssetBundleSaveOperation> self);
    bool isDone() const { return write_ && write_->isDone(); }
    bool canDispose() const { return dispose; }
    bool succeeded() const { return write_ && write_->succeeded(); }
    const std::string& path() const { return path_; }

    bool dispose = false;

private:
    std::shared_ptr<engine::HttpRequest> request_;
    std::string path_;
    std::string fileName_;
    std::shared_ptr<engine::FileWriteRequest> write_;
};

}  // namespace boot
