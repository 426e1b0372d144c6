/*
 * Keeps one process-wide table of loaded bundles, a queue of pending load operations and, per
 * bundle, the dependency list it was requested with. A request joins the pending operation of the
 * same name or queues a new one, with dependencies ahead of the bundle. Update steps the queue
 * once a frame, and ProcessFinishedOperation turns a finished operation into a counted record. A
 * release goes to the record if there is one, else to the pending operation. Initialize fills the
 * folders and platform that lookups and server addresses use, and the manifest must be set before
 * a bundle's dependencies can be found.
 */
#include "boot/assets/AssetManager.h"

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>

#include "core/Logger.h"
#include "core/TimeWatcher.h"
#include "core/text/Format.h"
#include "engine/assets/Resources.h"
#include "engine/storage/Files.h"
#include "util/DataFiles.h"
#include "util/Maths.h"

namespace boot {

core::Hook<bool()> AssetManager::levelLoading{"AssetManager::levelLoading"};
core::Hook<std::optional<std::string>(const std::string& fileName)> AssetManager::expectedHash{
    "AssetManager::expectedHash"};

using core::Logger;
using util::FormatFunctions;

// The local hash list of downloaded bundles: a fixed name of 32 hex digits.
const std::string AssetManager::hashFileName = "6c3a5b0e8d2f4a1b9c7e5d3f1a2b4c6d";
// LoadAssets loads these in the order written, one after the other. The last one is the bundle
// GetLoadedGlobalAsset reads, and the short list below leaves it out, so a simple load alone does
// not make global assets available.
const std::vector<std::string> AssetManager::m_baseAssets = {"data", "loadinginfo", "updater", "global_assets"};
const std::vector<std::string> AssetManager::m_preloadAssets = {"data", "updater"};

// A function-local static is built at first use, so a call made during the start-up of other
// statics already finds a constructed state.
AssetManager::State& AssetManager::s() {
    static State state;
    return state;
}

// Installing again must not step the queue twice a frame, so the earlier hook is taken out first.
// The engine is remembered by serial, not by pointer: if Live finds no such engine any more, there
// is nothing to unhook.
void AssetManager::Install(engine::Engine& engine) {
    auto& st = s();
    if (auto* old = st.installed ? engine::Engine::Live(st.engine) : nullptr) old->RemoveHook(st.hook);
    st.installed = true;
    st.engine = engine.serial();
    st.hook = engine.AddHook(engine::FramePhase::Update, [] { Update(); });
}

// Records are destroyed whatever their count, so holders must not release afterwards. The fresh
// State also clears the installed flag, which turns the log gates off until the next Install.
void AssetManager::Reset() {
    auto& st = s();
    if (auto* old = st.installed ? engine::Engine::Live(st.engine) : nullptr) old->RemoveHook(st.hook);
    for (auto& [name, record] : st.assets) record->Destroy();
    st = State{};
}

namespace {
// Gives paths one form so that they can be joined with "/" and compared as text: "C:\a\" becomes
// "C:/a", while a lone "/" keeps its slash.
std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Both lists grow by one for each asset node, an absent attribute adding an empty string, so index
// i of one belongs to index i of the other. A missing or unreadable list yields no built-in
// bundles and start-up goes on.
InternalAssetList ReadInternalAssetList() {
    // <internal_assetlist><asset file="digest" hash="digest"/>...</internal_assetlist>
    InternalAssetList list;
    auto text = engine::Resources::Load<engine::TextAsset>("internal_assetlist");
    if (!text) return list;
    pugi::xml_document doc;
    const auto bytes = text->bytes;
    if (!doc.load_buffer(bytes.data(), bytes.size())) {
        Logger::LogError("AssetManager: internal_assetlist is not readable, no built-in bundles.");
        return list;
    }
    for (auto node : doc.document_element().children("asset")) {
        list.assets.emplace_back(node.attribute("file").as_string());
        list.hashList.emplace_back(node.attribute("hash").as_string());
    }
    return list;
}
}  // namespace

std::string AssetManager::GetStreamingAssetsPath(bool isUri) {
    std::string path = Slashed(engine::Folders::Root(engine::DataFolder::Streaming).string());
    return isUri ? "file://" + path : path;
}

bool AssetManager::IsOwnFolderURI(const std::string& uri) {
    if (uri.find("..") != std::string::npos) return false;
    for (const std::string& own : {GetStreamingAssetsPath(true), GetDownloadAssetbundlePath(true)}) {
        const std::string folder = own.empty() || own.back() == '/' ? own : own + "/";
        if (folder.size() > 7 && uri.compare(0, folder.size(), folder) == 0) return true;
    }
    return false;
}

std::string AssetManager::GetDownloadAssetbundlePath(bool isUri) {
    std::string path = Slashed(util::FileFunctions::GetDataPath()) + "/DownloadAssets";
    return isUri ? "file://" + path : path;
}

// Computed on first request and then kept, until Initialize or the setter replaces it.
const std::string& AssetManager::downloadAssetPath() {
    if (s().downloadAssetPath.empty()) s().downloadAssetPath = GetDownloadAssetbundlePath(false);
    return s().downloadAssetPath;
}

// Replaces folder paths set earlier through the setters, so overrides belong after this call.
// SetAssetBundleURL and SetAssetBundleDirectory read the values filled here and therefore also
// come later.
void AssetManager::Initialize() {
    auto& st = s();
    st.platform = util::FileFunctions::GetPlatformName();
    st.platformAssetPath = st.platform;
    st.streamingAssetURI = GetStreamingAssetsPath(true);
    st.downloadAssetURI = GetDownloadAssetbundlePath(true);
    st.streamingAssetPath = GetStreamingAssetsPath(false);
    st.downloadAssetPath = GetDownloadAssetbundlePath(false);
    st.internal = ReadInternalAssetList();
    if (st.internal.hashList.size() != st.internal.assets.size())
        st.internal.hashList.resize(st.internal.assets.size());
}

// Operations append to this address, so it is kept with a closing slash; an empty or one-character
// value is stored as it is. Operations already queued were given the former address.
void AssetManager::serverURL(const std::string& value) {
    std::string v = value;
    if (v.size() >= 2 && v.back() != '/') v += '/';
    if (v != s().serverUrl) s().serverUrl = v;
}

void AssetManager::SetAssetBundleURL(const std::string& absolutePath) {
    std::string base = absolutePath;
    if (base.empty() || base.back() != '/') base += '/';
    serverURL(base + s().platformAssetPath.value_or("") + "/");
}

void AssetManager::SetAssetBundleDirectory(const std::string& relativePath) {
    serverURL(s().streamingAssetURI + relativePath);
}

void AssetManager::SetDevelopmentAssetBundleServer() { SetAssetBundleURL(developmentServerUrl); }

std::string AssetManager::FileNameOf(const std::string& name) { return util::MathMethods::GetMD5(name, false); }

// A downloaded copy wins over the packaged one, so an updated bundle replaces what the application
// shipped with. No value means that neither folder holds the file. The error_code form of
// is_regular_file reports a file system error as "no file" instead of throwing.
std::optional<std::string> AssetManager::GetAssetPath(const std::string& asset) {
    if (asset.empty()) return std::nullopt;
    const std::string file = FileNameOf(asset);
    std::error_code ec;
    const std::string downloaded = s().downloadAssetPath + "/" + file;
    if (!s().downloadAssetPath.empty() && std::filesystem::is_regular_file(downloaded, ec)) return downloaded;
    // A bundle the package lists but does not hold (a client that ships none) is fetched as one it never listed.
    const std::string shipped = s().streamingAssetPath + "/" + file;
    if (HasInternalAsset(asset) && std::filesystem::is_regular_file(shipped, ec)) return shipped;
    return std::nullopt;
}

// The list holds digest-form names, so the plain bundle name has to be converted before the
// search.
bool AssetManager::HasInternalAsset(const std::string& asset) {
    const std::string file = FileNameOf(asset);
    const auto& list = s().internal.assets;
    return std::find(list.begin(), list.end(), file) != list.end();
}

// The line goes in as an argument, not as the format, so braces inside a bundle or asset name are
// not taken for placeholders.
void AssetManager::LogGated(const std::string& line) {
    if (!enableLog()) return;
    const bool loading = levelLoading();
    if (loading && !enableLoadingLog()) return;
    Logger::LogDetail("{0}", line);
}

// ---- requests

std::shared_ptr<AssetLoadOperation> AssetManager::FindPending(const std::string& name) {
    for (const auto& op : s().operations)
        if (op->name() == name) return op;
    return nullptr;
}

std::shared_ptr<AssetLoadOperation> AssetManager::PendingOperation(const std::string& name) {
    return FindPending(name);
}

// A bundle that already has a record still gets an operation; ProcessFinishedOperation settles
// that case through fromCache. Joining a pending load adds one holder and one set of dependency
// holdings, so each caller's later UnloadAssetBundle has something to give back.
std::shared_ptr<AssetLoadOperation> AssetManager::LoadAssetAsync(const std::string& name) {
    if (name.empty()) return nullptr;
    LogGated(FormatFunctions::Format("AssetManager: Loading asset bundle {0}", name));
    if (auto op = FindPending(name)) {
        op->refCount += 1;
        op->dependencyHolders += 1;
        LoadDependencies(name);
        return op;
    }
    auto op = std::make_shared<AssetLoadOperation>(name, s().serverUrl, LoadType::Load);
    op->dependencyHolders = 1;
    _AddOperation(op);
    return op;
}

std::shared_ptr<AssetLoadOperation> AssetManager::LoadAssetAsync(const std::string& name, engine::AssetKind type) {
    return LoadAssetAsync(name, std::nullopt, type);
}

// When the request joins a pending operation, that operation keeps the asset name and kind of its
// first request; the ones passed here appear in the log line only.
std::shared_ptr<AssetLoadOperation> AssetManager::LoadAssetAsync(const std::string& name,
                                                                 const std::optional<std::string>& assetName,
                                                                 engine::AssetKind type) {
    if (name.empty()) return nullptr;
    LogGated(FormatFunctions::Format("AssetManager: Loading {0} [{1}] from bundle {2}",
                                     assetName && !assetName->empty() ? *assetName : std::string("all"),
                                     engine::AssetKindName(type), name));
    if (auto op = FindPending(name)) {
        op->refCount += 1;
        op->dependencyHolders += 1;
        LoadDependencies(name);  // the new holder holds the dependencies too
        return op;
    }
    auto op = std::make_shared<AssetLoadOperation>(name, s().serverUrl, assetName, type);
    op->dependencyHolders = 1;
    _AddOperation(op);
    return op;
}

// Bypasses _AddOperation, because looking up dependencies needs the manifest this call is about to
// fetch. The bundle is named after the platform, so Initialize has to come first.
std::shared_ptr<AssetLoadOperation> AssetManager::LoadManifest() {
    Logger::LogDetail("AssetManager: Loading manifest file...");
    auto op = std::make_shared<AssetLoadOperation>(s().platform.value_or(""), s().serverUrl,
                                                   std::string(engine::ManifestAsset::kAssetName),
                                                   engine::AssetKind::Manifest);
    s().operations.push_back(op);
    return op;
}

// Dependencies are queued before the bundle itself, so Update steps them earlier in the same
// frame.
void AssetManager::_AddOperation(const std::shared_ptr<AssetLoadOperation>& op) {
    LoadDependencies(op->name());
    s().operations.push_back(op);
}

// Takes one holding of each dependency for one new holder of the bundle, so it runs once per
// request, joined requests included. Without a manifest it only logs, and the bundle loads with no
// dependencies recorded.
void AssetManager::LoadDependencies(const std::string& name) {
    auto& st = s();
    if (!st.manifest) {
        Logger::LogError("AssetManager: The manifest must first be initialised through AssetManager::LoadAssets.");
        return;
    }
    auto deps = st.manifest->GetAllDependencies(name);
    if (deps.empty()) return;
    st.dependencies[name] = deps;
    // Walks the list backwards: for dependencies {a, b} of c the queue becomes b, a, c. The
    // manifest's list must already include indirect dependencies, as LoadAssetBundleInternal looks
    // up none itself.
    for (auto it = deps.rbegin(); it != deps.rend(); ++it) LoadAssetBundleInternal(*it);
}

// Takes a single holding on the record, else on the pending operation, else by queueing a load. It
// leaves dependencyHolders alone, since a bundle held as a dependency takes no holdings of its own
// dependencies. Returns false only when a new load was queued.
bool AssetManager::LoadAssetBundleInternal(const std::string& name) {
    auto& st = s();
    if (auto it = st.assets.find(name); it != st.assets.end()) {
        it->second->refCount += 1;
        return true;
    }
    if (auto op = FindPending(name)) {
        op->refCount += 1;
        return true;
    }
    st.operations.push_back(std::make_shared<AssetLoadOperation>(name, st.serverUrl, LoadType::Load));
    return false;
}

// Loads from local files within the call, without waiting for a frame. The manifest is required
// even for a bundle without dependencies. The caller becomes a holder, as with the asynchronous
// requests.
std::shared_ptr<engine::AssetObject> AssetManager::LoadAsset(const std::string& name, const std::string& assetName,
                                                             engine::AssetKind type) {
    auto& st = s();
    if (name.empty() || assetName.empty() || !st.manifest) return nullptr;
    if (auto record = GetLoadedAssetBundle(name)) {
        // A new holder of `name` holds its dependencies too: its release gives one holding of each back.
        record->refCount += 1;
        // GetLoadedAssetBundle gave a record only because each listed dependency is in the table,
        // so the lookup below cannot insert an empty entry.
        if (auto it = st.dependencies.find(name); it != st.dependencies.end())
            for (const auto& dep : it->second) st.assets[dep]->refCount += 1;
        return record->GetAsset(assetName, type);
    }
    AssetBundleLoadFromFileOperation main(name);
    if (!main.bundle) return nullptr;
    // Reached only once the main file has loaded, so a failure there leaves no counts or list
    // entries behind.
    auto deps = st.manifest->GetAllDependencies(name);
    if (!deps.empty()) {
        // Dependencies loaded here are held by this holder of `name` and released with it.
        st.dependencies[name] = deps;
        for (const auto& dep : deps) {
            if (st.assets.count(dep)) {
                st.assets[dep]->refCount += 1;
                continue;
            }
            if (auto pending = FindPending(dep)) {
                // Loading already: the holding passes to the record that load files.
                pending->refCount += 1;
                continue;
            }
            AssetBundleLoadFromFileOperation d(dep);
            if (d.bundle) st.assets[dep] = Asset::Create(d.bundle);
        }
    }
    auto record = Asset::Create(main.bundle);
    st.assets[name] = record;
    return record->GetAsset(assetName, type);
}

// ---- queries

std::shared_ptr<Asset> AssetManager::GetLoadedAssetBundle(const std::string& name) {
    // A record whose dependencies are not all registered counts as not loaded, so callers never
    // get assets from a half-ready bundle. RefCountOf reads the table directly and does not apply
    // this test.
    if (name.empty()) return nullptr;
    auto it = s().assets.find(name);
    if (it == s().assets.end() || !CheckDependencies(name)) return nullptr;
    return it->second;
}

bool AssetManager::Loaded(const std::string& name) { return GetLoadedAssetBundle(name) != nullptr; }

// Speaks of the dependencies only: a name with no recorded list gives true even if the bundle
// itself was never requested.
bool AssetManager::CheckDependencies(const std::string& name) {
    if (name.empty()) return true;
    auto it = s().dependencies.find(name);
    if (it == s().dependencies.end()) return true;
    for (const auto& dep : it->second)
        if (!s().assets.count(dep)) return false;
    return true;
}

// Tells "wait" from "give up". While a dependency is still queued, CheckDependencies is false and
// this returns nothing; once its load has failed it is in neither place and its name comes back.
std::optional<std::string> AssetManager::MissingDependency(const std::string& name) {
    auto it = s().dependencies.find(name);
    if (it == s().dependencies.end()) return std::nullopt;
    for (const auto& dep : it->second)
        if (!s().assets.count(dep) && !FindPending(dep)) return dep;
    return std::nullopt;
}

int32_t AssetManager::RefCountOf(const std::string& name) {
    auto it = s().assets.find(name);
    return it == s().assets.end() ? 0 : it->second->refCount;
}

std::vector<std::shared_ptr<engine::AssetObject>> AssetManager::GetLoadedAssets(const std::string& name,
                                                                                engine::AssetKind kind) {
    auto record = GetLoadedAssetBundle(name);
    if (!record) return {};
    return record->GetAssets(kind);
}

namespace {
std::shared_ptr<engine::AssetObject> CloneAsset(const std::shared_ptr<engine::AssetObject>& asset,
                                                const std::string& name) {
    // A template hands out a fresh instance; other kinds are shared data.
    if (auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(asset))
        return std::make_shared<engine::TemplateAsset>(name, tpl->root);
    return asset;
}
}  // namespace

namespace {
std::shared_ptr<engine::AssetObject> AssetOfBundle(const std::shared_ptr<Asset>& record, const std::string& name,
                                                   bool clone) {
    auto asset = record ? record->GetAsset(name) : nullptr;
    if (!asset) return nullptr;
    return clone ? CloneAsset(asset, name) : asset;
}
}  // namespace

// The bundle and the asset inside it share one name here; GetLoadedGlobalAsset instead looks the
// name up inside the global bundle.
std::shared_ptr<engine::AssetObject> AssetManager::GetLoadedAsset(const std::string& name, bool clone) {
    return AssetOfBundle(GetLoadedAssetBundle(name), name, clone);
}

std::shared_ptr<engine::AssetObject> AssetManager::GetLoadedGlobalAsset(const std::string& name, bool clone) {
    return AssetOfBundle(GetLoadedAssetBundle(GLOBAL_ASSETS_NAME), name, clone);
}

// ---- releasing

bool AssetManager::UnloadAssetBundleInternal(const std::string& name) {
    auto& st = s();
    auto it = st.assets.find(name);
    if (it == st.assets.end()) {
        // A release while the load is pending passes to the operation, so it is not lost.
        if (auto op = FindPending(name)) {
            op->refCount -= 1;
            return true;
        }
        return false;
    }
    // The local pointer keeps the record alive after the erase, so the table no longer hands it
    // out when Destroy runs.
    auto record = it->second;
    record->refCount -= 1;
    if (record->refCount > 0) return true;
    st.assets.erase(it);
    record->Destroy();
    LogGated(FormatFunctions::Format("AssetManager: {0} has been unloaded successfully", name));
    return true;
}

// Releases one set of dependency holdings, matching what one LoadDependencies call took.
void AssetManager::UnloadDependencies(const std::string& name) {
    auto it = s().dependencies.find(name);
    if (it == s().dependencies.end()) return;
    const auto deps = it->second;
    for (const auto& dep : deps) UnloadAssetBundleInternal(dep);
    // The list stays while another holder of `name` remains.
    if (!s().assets.count(name) && !FindPending(name)) s().dependencies.erase(name);
}

// Gives back the sets taken by the requests of a failed load. The count passed in is the smaller
// of dependencyHolders and refCount, because refCount also includes holders that wanted the bundle
// as a dependency: refCount 3 with dependencyHolders 2 gives two rounds.
void AssetManager::ReleaseHoldings(const std::string& name, int32_t count) {
    auto it = s().dependencies.find(name);
    if (it == s().dependencies.end()) return;
    const auto deps = it->second;
    for (int32_t i = 0; i < count; ++i)
        for (const auto& dep : deps) UnloadAssetBundleInternal(dep);
    if (!s().assets.count(name) && !FindPending(name)) s().dependencies.erase(name);
}

void AssetManager::UnloadAssetBundle(const std::string& name) {
    if (name.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
    // Each holder of `name` holds its dependencies once; they go with its release.
    auto pending = s().assets.count(name) ? nullptr : FindPending(name);
    // The pending operation is looked up before this release and only when no record exists, so it
    // is the very one the release lands on. If nothing was held, the dependencies must stay
    // untouched.
    if (!UnloadAssetBundleInternal(name)) return;
    // Keeps a later failure from giving the same set back twice: with dependencyHolders 2, one
    // release leaves 1, and ReleaseHoldings then returns just the remaining set.
    if (pending) pending->dependencyHolders -= 1;
    UnloadDependencies(name);
}

// ---- frame step

void AssetManager::Update() {
    auto& ops = s().operations;
    // The length is fixed at the start, so operations queued during this pass wait for the next
    // frame. The second test in the loop covers a queue that shrank meanwhile.
    std::size_t n = ops.size();
    std::size_t i = 0;
    while (i < n && i < ops.size()) {
        // A copy of the pointer, since a step may append to the queue and move its storage.
        auto op = ops[i];
        // True means still working. A finished operation is erased without advancing i, because
        // the next one slides into its place.
        if (op->Update()) {
            ++i;
            continue;
        }
        op->Complete();
        // Leaves the queue before it is processed, so FindPending no longer finds it and a failed
        // load can drop its dependency list.
        ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(i));
        --n;
        ProcessFinishedOperation(op);
    }
}

// Settles the holders gathered while the operation ran: they are added to an existing record,
// become the count of a new record, or are dropped after a failure.
void AssetManager::ProcessFinishedOperation(const std::shared_ptr<AssetLoadOperation>& op) {
    auto& st = s();
    const std::string& name = op->name();
    if (op->fromCache()) {
        // The first step took one holding on the record; the holders that joined take the rest.
        auto it = st.assets.find(name);
        if (it != st.assets.end()) {
            // With refCount 3 this adds 2 to the one already taken; with 0, after all holders
            // left, it takes that one back, which may free the record.
            it->second->refCount += op->refCount - 1;
            if (it->second->refCount <= 0) {
                auto record = it->second;
                st.assets.erase(it);
                record->Destroy();
            }
        }
        return;
    }
    if (op->asset()) {
        if (op->refCount <= 0) {
            // Every holder released while it loaded.
            op->asset()->Unload(false);
            return;
        }
        // A record around another bundle is destroyed before being replaced; one around this same
        // bundle is not, as the new record goes on using it.
        if (auto old = st.assets.find(name); old != st.assets.end() && old->second->assetBundle != op->asset())
            old->second->Destroy();
        auto record = Asset::Create(op->asset());
        record->refCount = op->refCount;
        st.assets[name] = record;
        return;
    }
    // A failed load: its holders' counts vanish with it, and so do the dependency holdings its requests took.
    ReleaseHoldings(name, std::max(std::min(op->dependencyHolders, op->refCount), 0));
}

// Routines run on the engine the manager is installed in, and on the current one if that engine is
// no longer live.
engine::RoutineHandle AssetManager::StartRoutine(engine::Routine routine, std::string name) {
    engine::Engine* installed = engine::Engine::Live(s().engine);
    engine::Engine& e = installed ? *installed : engine::Engine::Current();
    return e.StartRoutine(std::move(routine), std::move(name));
}

// ---- base load

engine::Routine AssetManager::LoadAssets(bool simple, LoadHandler onProgress, LoadHandler onComplete) {
    auto watch = core::TimeWatcher::Watch("AssetManager.LoadAssets");
    auto manifestOp = LoadManifest();
    co_await engine::Wait(manifestOp);
    watch->CheckPoint("LoadManifest");
    // Has to be set before the loop, whose requests read it in LoadDependencies.
    s().manifest = manifestOp->GetAsset<engine::ManifestAsset>();
    const auto& list = simple ? m_preloadAssets : m_baseAssets;
    // The extra step is the manifest, already counted by current starting at 1. The short list of
    // 2 gives total 3, with progress calls at 2 and 3, each made before the wait for that bundle.
    const int total = static_cast<int>(list.size()) + 1;
    int current = 1;
    for (const auto& name : list) {
        auto op = LoadAssetAsync(name, engine::AssetKind::Any);
        current += 1;
        if (onProgress) onProgress(name, 0, total, current);
        if (op) co_await engine::Wait(op);
        watch->CheckPoint(FormatFunctions::Format("Load {0}", name));
    }
    if (onComplete) onComplete("", 1, total, total);
    watch->CheckPoint("Load Assets");
    watch->UnWatch();
    Logger::LogDetail("Assets load complete! {0} assets loaded.", static_cast<int32_t>(s().assets.size()));
}

}  // namespace boot
