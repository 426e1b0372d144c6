#pragma once
// The client's registry of asset bundles: finds a bundle's local file (download folder first,
// then the built-in copy), fetches it from the update server when neither exists, loads it with
// the bundles the manifest lists for it, counts its holders and unloads it at the last release.
//
// Holdings: every successful request makes the caller a holder who calls UnloadAssetBundle once.
// A holder of a bundle also holds one holding of each of its dependencies, released with it, so a
// dependency stays loaded while any holder of a bundle that needs it remains.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "boot/assets/AssetLoadOperation.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"

namespace boot {

// The bundles built into the application: digest-form file names and their content digests, index-aligned.
struct InternalAssetList {
    std::vector<std::string> assets;
    std::vector<std::string> hashList;
};

class AssetManager {
public:
    using LoadHandler = std::function<void(const std::string& asset, float progress, int total, int current)>;

    static constexpr const char* GLOBAL_ASSETS_NAME = "global_assets";
    static const std::string hashFileName;
    static const std::vector<std::string> m_baseAssets;
    static const std::vector<std::string> m_preloadAssets;

    // Set-up. Install hooks the frame step into the engine (the one manager instance); Initialize
    // fills the platform, the folders and the built-in file list.
    static void Install(engine::Engine& engine);
    static void Initialize();
    static void SetAssetBundleURL(const std::string& absolutePath);
    static void SetAssetBundleDirectory(const std::string& relativePath);
    static void SetDevelopmentAssetBundleServer();
    static inline std::string developmentServerUrl = "http://127.0.0.1:8080/assets";

    static const std::string& serverURL() { return s().serverUrl; }
    static void serverURL(const std::string& value);
    static const std::optional<std::string>& platform() { return s().platform; }
    static const std::optional<std::string>& platformAssetPath() { return s().platformAssetPath; }
    static const std::string& streamingAssetPath() { return s().streamingAssetPath; }
    // Known before Initialize too: the version check's cache purge runs first and must find the folder.
    static const std::string& downloadAssetPath();
    static const std::string& downloadAssetURI() { return s().downloadAssetURI; }
    static const std::string& streamingAssetURI() { return s().streamingAssetURI; }
    static void downloadAssetPath(std::string path) { s().downloadAssetPath = std::move(path); }
    static void streamingAssetPath(std::string path) { s().streamingAssetPath = std::move(path); }
    static const std::vector<std::string>& internalAssets() { return s().internal.assets; }
    static const std::vector<std::string>& internalHashList() { return s().internal.hashList; }

    static std::string GetStreamingAssetsPath(bool isUri = true);
    static std::string GetDownloadAssetbundlePath(bool isUri = true);
    // A file:// address inside the client's own bundle folders (the package's or the downloaded ones).
    static bool IsOwnFolderURI(const std::string& uri);
    // The digest-form file name of a bundle: 32 lowercase hex digits of the MD5 of its name.
    static std::string FileNameOf(const std::string& name);
    static std::optional<std::string> GetAssetPath(const std::string& asset);
    static bool HasInternalAsset(const std::string& asset);

    static bool enableLog() { return s().installed && s().enableLog; }
    static void enableLog(bool on) {
        if (s().installed) s().enableLog = on;
    }
    static bool enableLoadingLog() { return s().installed && s().enableLoadingLog; }
    static void enableLoadingLog(bool on) {
        if (s().installed) s().enableLoadingLog = on;
    }
    // True while a level loads (gates the detail lines with enableLoadingLog); bound by the level framework.
    static core::Hook<bool()> levelLoading;
    // The digest the update server lists for a downloaded file name, when one is known; a download whose
    // content does not match it fails. Bound by the bundle update from the server's hash list.
    static core::Hook<std::optional<std::string>(const std::string& fileName)> expectedHash;

    // Loading.
    static engine::Routine LoadAssets(bool simple, LoadHandler onProgress = nullptr, LoadHandler onComplete = nullptr);
    static std::shared_ptr<AssetLoadOperation> LoadManifest();
    static std::shared_ptr<AssetLoadOperation> LoadAssetAsync(const std::string& name);
    static std::shared_ptr<AssetLoadOperation> LoadAssetAsync(const std::string& name, engine::AssetKind type);
    static std::shared_ptr<AssetLoadOperation> LoadAssetAsync(const std::string& name,
                                                              const std::optional<std::string>& assetName,
                                                              engine::AssetKind type);
    static std::shared_ptr<engine::AssetObject> LoadAsset(const std::string& name, const std::string& assetName,
                                                          engine::AssetKind type = engine::AssetKind::Any);
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& name, const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, assetName));
    }

    // Queries; none changes a count.
    static std::shared_ptr<Asset> GetLoadedAssetBundle(const std::string& name);
    static bool Loaded(const std::string& name);
    static bool CheckDependencies(const std::string& name);
    // A dependency of `name` that is neither registered nor loading: its load failed, so `name` cannot finish.
    static std::optional<std::string> MissingDependency(const std::string& name);
    static std::vector<std::shared_ptr<engine::AssetObject>> GetLoadedAssets(
        const std::string& name, engine::AssetKind kind = engine::AssetKind::Any);
    static std::shared_ptr<engine::AssetObject> GetLoadedAsset(const std::string& name, bool clone = true);
    static std::shared_ptr<engine::AssetObject> GetLoadedGlobalAsset(const std::string& name, bool clone = true);
    static std::shared_ptr<engine::ManifestAsset> manifest() { return s().manifest; }
    static void SetManifest(std::shared_ptr<engine::ManifestAsset> manifest) { s().manifest = std::move(manifest); }
    static int32_t RefCountOf(const std::string& name);  // the record's count, 0 without one
    static std::shared_ptr<AssetLoadOperation> PendingOperation(const std::string& name);
    static std::size_t assetCount() { return s().assets.size(); }
    static std::size_t operationCount() { return s().operations.size(); }

    // Releasing.
    static void UnloadAssetBundle(const std::string& name);

    // The frame step: steps every pending operation, files the finished ones.
    static void Update();
    static void ProcessFinishedOperation(const std::shared_ptr<AssetLoadOperation>& operation);
    // Starts a routine on the manager (saves of downloads).
    static engine::RoutineHandle StartRoutine(engine::Routine routine, std::string name = {});

    // Detail line through the manager's gate.
    static void LogGated(const std::string& line);
    // Forgets everything (tests).
    static void Reset();

private:
    struct State {
        bool installed = false;
        uint64_t engine = 0;  // the serial of the engine the frame step is hooked into
        engine::Engine::HookId hook = 0;
        bool enableLog = true;
        bool enableLoadingLog = true;
        std::string serverUrl;
        std::shared_ptr<engine::ManifestAsset> manifest;
        std::map<std::string, std::shared_ptr<Asset>> assets;
        std::vector<std::shared_ptr<AssetLoadOperation>> operations;
        std::map<std::string, std::vector<std::string>> dependencies;
        std::optional<std::string> platform, platformAssetPath;
        std::string streamingAssetPath, downloadAssetPath, downloadAssetURI, streamingAssetURI;
        InternalAssetList internal;
    };
    static State& s();
    static void _AddOperation(const std::shared_ptr<AssetLoadOperation>& op);
    static void LoadDependencies(const std::string& name);
    static bool LoadAssetBundleInternal(const std::string& name);
    // Releases one holding of `name`: of its record, else of its pending operation. False when it held none.
    static bool UnloadAssetBundleInternal(const std::string& name);
    static void UnloadDependencies(const std::string& name);
    static void ReleaseHoldings(const std::string& name, int32_t count);
    static std::shared_ptr<AssetLoadOperation> FindPending(const std::string& name);
    friend class AssetLoadOperation;
};

}  // namespace boot
