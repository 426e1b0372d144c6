/*
 * Drives one bundle load as a state machine stepped by the manager, and saves a downloaded bundle
 * beside it. Update takes the bundle from the registry, a local file or a download, then loads the
 * asset, crossing several states in one call when nothing has to wait. True asks for another step;
 * false means finished, with error_ filled on failure. The response is shared with the save
 * routine, which holds it until DropSave sets the dispose flag. Asset is the counted record of a
 * loaded bundle.
 */
#include "boot/assets/AssetLoadOperation.h"

#include <filesystem>
#include <system_error>

#include "boot/assets/AssetManager.h"
#include "boot/launch/HashListFile.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/time/Clock.h"
#include "util/Maths.h"

namespace boot {

using core::Logger;
using util::FormatFunctions;

// The header declares source_ before name_, so FileNameOf reads name before it is moved from.
// Swapping those two members would build the source from an emptied string.
AssetLoadOperation::AssetLoadOperation(std::string name, const std::string& uri, LoadType type)
    : type_(type), source_(uri + AssetManager::FileNameOf(name)), name_(std::move(name)) {}

AssetLoadOperation::AssetLoadOperation(std::string name, const std::string& uri, std::optional<std::string> assetName,
                                       engine::AssetKind assetType)
    : type_(LoadType::LoadAsset), source_(uri + AssetManager::FileNameOf(name)), name_(std::move(name)),
      assetName_(std::move(assetName)), assetType_(assetType) {}

// The state checks are plain ifs in order, not a switch, so a state set by one block is handled by
// the next in the same call. It never sets isDone_; the caller has to call Complete once this
// returns false.
bool AssetLoadOperation::Update() {
    if (state_ == LoadState::Preparing) Request();
    if (state_ == LoadState::Downloading) {
        if (UpdateDownload()) return true;
        if (type_ == LoadType::Download || isError()) {
            request_.reset();
            DropSave();
            return false;
        }
        state_ = LoadState::Loading;
        // request_ stays held while the memory load runs and is released no earlier than the end
        // of the Loading step.
        load_ = engine::AssetBundle::LoadFromMemoryAsync(request_->data());
    }
    if (state_ == LoadState::Loading) {
        if (UpdateLoad()) return true;
        // The bundle load is over here, whether it worked or not, so the save routine may let go
        // of the response once its write ends.
        DropSave();
        if (type_ == LoadType::Download || type_ == LoadType::Load || isError()) {
            request_.reset();
            return false;
        }
        state_ = LoadState::Processing;
        if (asset_)
            process_ = assetName_ && !assetName_->empty() ? asset_->LoadAssetAsync(*assetName_, assetType_)
                                                          : asset_->LoadAllAssetsAsync(assetType_);
    }
    if (state_ == LoadState::Processing) return UpdateLoadAsset();
    return false;
}

void AssetLoadOperation::Request() {
    if (type_ == LoadType::Download) RequestDownload();
    else RequestLoad();
}

void AssetLoadOperation::RequestDownload() {
    state_ = LoadState::Downloading;
    request_ = engine::HttpRequest::Get(source_);
    request_->allowLocalFile = AssetManager::IsOwnFolderURI(source_);
    engine::HttpClient::Main().Send(request_);
    // The stall clock starts with the send, so a server that never answers is timed out just like
    // one that stops halfway.
    stallSince_ = engine::Time::realtimeSinceStartup();
    stallBytes_ = 0;
    AssetManager::LogGated(FormatFunctions::Format("AssetManager: Downloading {0} from {1}", name_, source_));
}

void AssetLoadOperation::RequestLoad() {
    // Sources are tried from cheapest to dearest: the registered bundle, then a file on disk, then
    // the network. With a registered bundle asset_ is set at once, so UpdateLoad finishes in the
    // same Update call without load_.
    if (auto record = AssetManager::GetLoadedAssetBundle(name_)) {
        // One holding keeps the bundle while this operation uses it; the frame step settles the rest.
        record->refCount += 1;
        fromCache_ = true;
        progress_ = 1;
        state_ = LoadState::Loading;
        asset_ = record->assetBundle;
        return;
    }
    auto path = AssetManager::GetAssetPath(name_);
    if (!path) {
        RequestDownload();
        return;
    }
    state_ = LoadState::Loading;
    load_ = engine::AssetBundle::LoadFromFileAsync(*path);
    AssetManager::LogGated(FormatFunctions::Format("AssetManager: Load {0} from file {1}", name_, *path));
}

// Returns true only while bytes are still awaited. False covers both success and failure, so the
// caller must look at isError. Errors begin with the response code and a colon, or with 0 where
// there is no response to quote.
bool AssetLoadOperation::UpdateDownload() {
    if (!request_) {
        error_ = "0:no request";
        return false;
    }
    if (request_->isDone() && request_->isError()) {
        error_ = std::to_string(request_->responseCode()) + ":" + request_->error();
        return false;
    }
    // The enum value plus one is the number of stages, so a download that is half done reports 0.5
    // for Download, 0.25 for Load and about 0.17 for LoadAsset. Renumbering LoadType would break
    // this.
    const float kinds = static_cast<float>(static_cast<int32_t>(type_) + 1);
    if (!request_->isDone()) {
        progress_ = request_->downloadProgress() / kinds;
        const float now = engine::Time::realtimeSinceStartup();
        // Any new byte restarts the wait, so a slow but moving download is never cut off. If the
        // last byte came at 100 s, the first step at or after 115 s aborts.
        if (request_->downloadedBytes() > stallBytes_) {
            stallBytes_ = request_->downloadedBytes();
            stallSince_ = now;
        } else if (now - stallSince_ >= kStallSeconds) {
            request_->Abort();
            error_ = FormatFunctions::Format("0:no data for {0} s, download aborted", kStallSeconds);
            return false;
        }
        return true;
    }
    progress_ = type_ == LoadType::Download ? 1.0f : type_ == LoadType::Load ? 0.5f : 0.33f;
    // As the update path: only a 200 is the file (a 204, a redirect left unfollowed or a partial reply is not).
    // A local file has no response code.
    const bool local = source_.compare(0, 7, "file://") == 0;
    if (!local && request_->responseCode() != 200) {
        error_ = FormatFunctions::Format("{0}:Invalid response code", request_->responseCode());
        return false;
    }
    const auto& data = request_->data();
    if (data.empty()) {
        error_ = FormatFunctions::Format("{0}:empty body", request_->responseCode());
        return false;
    }
    // A download that does not match the digest the server lists is a failed attempt: never saved or loaded.
    const std::string fileName = AssetManager::FileNameOf(name_);
    if (auto expected = AssetManager::expectedHash(fileName)) {
        std::string got = util::MathMethods::GetMD5(data, false, 0, -1);
        if (got != *expected) {
            error_ = FormatFunctions::Format("{0}:content digest {1} does not match the listed {2}",
                                             request_->responseCode(), got, *expected);
            return false;
        }
    }
    // Reached only after the status, size and digest checks, so a rejected body never gets to the
    // disk.
    OnDownloadComplete();
    return false;
}

void AssetLoadOperation::OnDownloadComplete() {
    save_ = std::make_shared<AssetBundleSaveOperation>(AssetManager::downloadAssetPath(), name_, request_);
    // DoSave receives its own shared pointer, which lives in the coroutine frame. The save
    // therefore survives DropSave resetting save_, and even the end of this operation.
    AssetManager::StartRoutine(save_->DoSave(save_), "AssetBundleSaveOperation");
}

bool AssetLoadOperation::UpdateLoad() {
    if (asset_) return false;
    if (!load_) {
        error_ = FormatFunctions::Format("AssetManager: Could not load asset {0} from memory cache. source: {1}", name_,
                                         source_);
        return false;
    }
    // For LoadAsset the bundle load moves progress from 0.33 to 0.66, and for Load from 0.5 to 1.
    // A load from a local file starts at the same points, as if its download were done.
    const float scale = type_ == LoadType::LoadAsset ? 0.66f : 1.0f;
    if (!load_->isDone()) {
        progress_ = (0.5f + 0.5f * load_->progress()) * scale;
        return true;
    }
    // The bundle itself is ready, but it is not handed over until its dependencies are. load_ is
    // kept meanwhile, so each step comes back to this check.
    if (!AssetManager::CheckDependencies(name_)) {
        // A dependency that failed never registers: end with an error rather than wait for ever.
        if (auto missing = AssetManager::MissingDependency(name_)) {
            error_ =
                FormatFunctions::Format("AssetManager: Dependency {0} of {1} could not be loaded.", *missing, name_);
            // This bundle never reached asset_, so it has to be unloaded here, before load_ and
            // the way to it are dropped.
            if (auto bundle = load_->bundle()) bundle->Unload(false);
            load_.reset();
            return false;
        }
        return true;
    }
    progress_ = type_ == LoadType::LoadAsset ? 0.66f : 1.0f;
    OnLoadComplete();
    return false;
}

void AssetLoadOperation::OnLoadComplete() {
    asset_ = load_->bundle();
    load_.reset();
    // A null bundle becomes an error, which stops Update before the asset step would use asset_.
    if (!asset_) error_ = FormatFunctions::Format("Asset bundle [{0}] already loaded.", name_);
}

// Covers the last third of the progress, 0.66 to 0.99, then 1. The result itself is not inspected,
// so a caller must still test what GetAsset returns for null.
bool AssetLoadOperation::UpdateLoadAsset() {
    if (!process_) {
        error_ = FormatFunctions::Format("AssetManager: Could not load asset type {0} from assetbundle. source: {1}",
                                         name_, source_);
        return false;
    }
    if (!process_->isDone()) {
        progress_ = 0.66f + 0.33f * process_->progress();
        return true;
    }
    progress_ = 1;
    return false;
}

// Setting dispose does not cancel a running write; it only lets DoSave finish after it. Calling
// this again, or with no save started, does nothing.
void AssetLoadOperation::DropSave() {
    if (save_) save_->dispose = true;
    save_.reset();
}

void AssetLoadOperation::Complete() {
    if (isDone_) return;
    isDone_ = true;
    if (!error_.empty()) Logger::LogError("AssetManager: Load asset {0} from {1} failed. {2}", name_, source_, error_);
}

// Only LoadAsset operations ever create process_, so the other types give null here even after
// success.
std::shared_ptr<engine::AssetObject> AssetLoadOperation::GetAsset() const {
    return process_ && process_->isDone() ? process_->asset() : nullptr;
}

std::vector<std::shared_ptr<engine::AssetObject>> AssetLoadOperation::GetAssets() const {
    if (process_ && process_->isDone()) return process_->allAssets();
    return {};
}

// ---- Asset

std::shared_ptr<Asset> Asset::Create(std::shared_ptr<engine::AssetBundle> bundle) {
    auto a = std::make_shared<Asset>();
    a->assetBundle = std::move(bundle);
    // The creator owns the first holding.
    a->refCount = 1;
    return a;
}

Asset::~Asset() = default;

std::optional<std::string> Asset::name() const {
    if (!assetBundle) return std::nullopt;
    return assetBundle->name();
}

std::shared_ptr<engine::AssetObject> Asset::GetAsset(const std::string& assetName, engine::AssetKind kind) const {
    if (assetName.empty() || !assetBundle) return nullptr;
    return assetBundle->LoadAsset(assetName, kind);
}

std::vector<std::shared_ptr<engine::AssetObject>> Asset::GetAssets(engine::AssetKind kind) const {
    if (!assetBundle) return {};
    return assetBundle->LoadAllAssets(kind);
}

void Asset::Destroy() {
    if (destroyed_) return;
    // Set before the callbacks run, so one that calls Destroy again returns at once. The list is
    // moved to a local for a similar reason: a callback may change onUnload without upsetting the
    // loop.
    destroyed_ = true;
    if (assetBundle) assetBundle->Unload(false);
    auto callbacks = std::move(onUnload);
    onUnload.clear();
    for (auto& cb : callbacks)
        if (cb) cb();
    assetBundle.reset();
    refCount = 0;
}

// ---- synchronous load

AssetBundleLoadFromFileOperation::AssetBundleLoadFromFileOperation(const std::string& name) {
    // With no local path, bundle stays null, so callers must test it after construction.
    auto path = AssetManager::GetAssetPath(name);
    if (!path) {
        Logger::LogWarning("AssetManager: Could not find asset [{0}]", name);
        return;
    }
    bundle = engine::AssetBundle::LoadFromFile(*path);
    AssetManager::LogGated(FormatFunctions::Format("AssetManager: Load {0} from {1}", name, *path));
}

// ---- save

AssetBundleSaveOperation::AssetBundleSaveOperation(const std::string& folder, const std::string& name,
                                                   std::shared_ptr<engine::HttpRequest> request)
    : request_(std::move(request)), fileName_(AssetManager::FileNameOf(name)) {
    namespace fs = std::filesystem;
    path_ = folder + "/" + fileName_;
    std::error_code ec;
    // An old file or directory at the target is cleared before the write. Its existence proves the
    // folder is there, so the folder steps are skipped.
    if (fs::exists(path_, ec)) {
        fs::remove_all(path_, ec);
        return;
    }
    // A plain file in the folder's place would make create_directories fail. The error_code
    // overloads do not throw, so a folder that cannot be made shows up later as a failed write.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) fs::remove(folder, ec);
    fs::create_directories(folder, ec);
}

engine::Routine AssetBundleSaveOperation::DoSave(std::shared_ptr<AssetBundleSaveOperation> self) {
    const auto& data = request_->data();
    const std::string hash = util::MathMethods::GetMD5(data, false, 0, -1);
    // The write is atomic (temp file and rename) and ends, failed or not, so this wait always ends.
    write_ = engine::FileWriteRequest::Start(path_, std::vector<uint8_t>(data.begin(), data.end()));
    while (!isDone()) co_await engine::NextFrame();
    if (succeeded()) {
        AssetManager::LogGated(FormatFunctions::Format("AssetManager: File saved to {0}", path_));
        // The digest is recorded only after the write succeeded, and it comes from the same bytes,
        // so a failed save adds no entry to the list.
        HashListFile::ReplaceHashListFile(AssetManager::hashFileName, fileName_, hash);
    } else {
        Logger::LogError("AssetManager: Could not save {0}.", path_);
    }
    while (!canDispose()) co_await engine::NextFrame();
    request_.reset();
    (void)self;
}

}  // namespace boot
