#include "boot/launch/Updater.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/launch/DownloadOperation.h"
#include "boot/launch/HashListFile.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/URLs.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "core/text/Format.h"
#include "engine/assets/AssetObject.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"
#include "util/DataFiles.h"
#include "util/Maths.h"
#include "util/Parse.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "util/UiText.h"

namespace fs = std::filesystem;

namespace boot {

core::Hook<BundleUpdateSource()> Updater::Services::bundleSource{"Updater::Services::bundleSource"};

using core::Logger;

namespace {

std::string& BuildVersionText() {
    static std::string text;
    return text;
}
int g_build = 1;

std::vector<int32_t> Numbers(const std::string& version) {
    return util::ParseFunctions::ParseString<int32_t>(version, false, ".");
}

// A version piece without the white space around it, or "" when it is not dotted decimal numbers.
std::string TrimmedVersion(std::string_view piece) {
    const auto first = piece.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    piece = piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
    const bool dotted = piece.find_first_not_of("0123456789.") == std::string_view::npos &&
                        piece.find_first_of("0123456789") != std::string_view::npos;
    return dotted ? std::string(piece) : std::string();
}

std::string Stamp() { return std::to_string(util::TimeFunctions::GetTimeStamp()); }

// The error text of a finished hash-list or version request, "" when it answered 200.
std::string RequestError(const engine::HttpRequest& r, const char* unknown) {
    if (r.isNetworkError()) return r.error().empty() ? std::string(unknown) : r.error();
    if (r.responseCode() != 200) return "Invalid response code: " + std::to_string(r.responseCode()) + "\n" + r.text();
    return {};
}

std::shared_ptr<engine::HttpRequest> Fetch(const std::string& url, double timeout, size_t maxBytes) {
    auto request = engine::HttpRequest::Get(url);
    request->timeoutSeconds = timeout;
    request->maxBodyBytes = maxBytes;
    engine::HttpClient::Main().Send(request);
    return request;
}

}  // namespace

const std::string& Updater::buildVersion() {
    auto& text = BuildVersionText();
    if (text.empty()) {
        auto n = Numbers(currentVersion);
        auto at = [&](size_t i) { return i < n.size() ? n[i] : 0; };
        g_build = n.size() >= 4 ? n.back() : 1;
        if (g_build < 1) g_build = 1;
        text = "v" + std::to_string(at(0)) + "." + std::to_string(at(1)) + "." + std::to_string(at(2)) + " build " +
               std::to_string(g_build);
    }
    return text;
}

int Updater::build() {
    buildVersion();  // fixes the build number
    return g_build;
}

engine::Routine Updater::CheckServerStatus() {
    Logger::LogInfo("Checking server status from [{0}]...",
                    ServerStatusRequest::PlatformApiUrl(ServerStatusRequest::kApi));
    auto request = ServerStatusRequest::GetServerStatus();
    co_await engine::Wait(request);
    const auto& reply = request->reply();
    if (reply.code != 0 || !reply.data) serverStatus.status = -1;  // a reply without a record counts as a failed fetch
    else serverStatus = *reply.data;
    const int status = serverStatus.status;
    canUpdate = status == 0 || (status >= 1 && serverStatus.white);
    passed = canUpdate || status == 2;
    if (status < 0) {
        if (++m_checkCount <= 4) {
            co_await engine::WaitForSeconds(static_cast<float>(m_checkCount));
            co_await CheckServerStatus();
            co_return;
        }
    } else {
        URLs::OverrideUrls(serverStatus.download_server, serverStatus.asset_server);
    }
    Logger::LogInfo(
        "Server status:[<color=#00DDFF><b>{0}</b></color>], WhitList:[<color=#00DDFF><b>{1}</b></color>], "
        "Version:[<color=#00DDFF><b>{2}->{3}</b></color>], Can update:[<color=#00DDFF><b>{5}</b></color>], "
        "Message:[<color=#00DDFF><b>{4}</b></color>]",
        status, serverStatus.white, serverStatus.lowest_version, serverStatus.latest_version, serverStatus.message,
        canUpdate);
    Logger::LogInfo("Download Server:[<color=#00DDFF><b>{0}</b></color>]", serverStatus.download_server);
    Logger::LogInfo("Asset Server:[<color=#00DDFF><b>{0}</b></color>]", serverStatus.asset_server);
    m_checkCount = 0;
}

engine::Routine Updater::CheckVersionUpdate() {
    const std::string url = URLs::version() + "version?v=" + Stamp();
    Logger::LogInfo("Checking new version from [{0}]...", url);
    auto request = Fetch(url, 2, kMaxVersionTextBytes);
    co_await engine::Wait(request);
    std::string error = RequestError(*request, "Unknow error.");
    std::vector<std::string> pieces;
    if (error.empty()) error = ReadVersionText(request->text(), pieces);
    const bool fetched = error.empty();
    if (!fetched) pieces.clear();
    request.reset();
    if (!fetched) {
        if (++m_checkCount <= 4) {
            co_await engine::WaitForSeconds(static_cast<float>(m_checkCount));
            co_await CheckVersionUpdate();
            co_return;
        }
        Logger::LogError("Updater::CheckUpdate: Url = {0}, errMsg = {1}", url, error);
    }
    if (pieces.empty()) {
        minVersion = serverVersion = currentVersion;
    } else {
        minVersion = pieces[0];
        serverVersion = pieces.size() > 1 ? pieces[1] : pieces[0];
    }
    if (fetched) {
        versionState = VersionState::Known;
        needUpdate =
            CompareVersion(currentVersion, minVersion) > 0 || CompareVersion(currentVersion, serverVersion) < 0;
        isLatestVersion = CompareVersion(currentVersion, serverVersion) == 0;
        passed = passed && !needUpdate;
    } else {
        // Not known to be latest: no update is forced, none is claimed unneeded either.
        versionState = VersionState::Unknown;
        needUpdate = false;
        isLatestVersion = false;
        Logger::LogWarning("Updater: version unknown, the version check failed; going on without it.");
    }
    Logger::LogInfo(
        "Current version:[<color=#00DDFF><b>{0}</b></color>], New version:[<color=#00DDFF><b>{1}-{2}</b></color>], "
        "Needupdate:[<color={3}><b>{4}</b></color>]",
        currentVersion, minVersion, serverVersion, needUpdate ? "#F00000" : "#00DDFF", needUpdate);
    m_checkCount = 0;
}

std::string Updater::ReadVersionText(const std::string& text, std::vector<std::string>& pieces) {
    pieces = util::ParseFunctions::ParseString<std::string>(text, false, "-");
    // The pieces name a package file and a download address later: only dotted numbers are a version.
    std::string error;
    for (auto& piece : pieces) {
        piece = TrimmedVersion(piece);
        if (piece.empty()) error = "Invalid version text: " + text;
    }
    return error;
}

int Updater::CompareVersion(const std::string& a, const std::string& b) {
    if (a == b) return 0;
    const auto x = Numbers(a), y = Numbers(b);
    const size_t shared = std::min(x.size(), y.size());
    for (size_t i = 0; i < shared; ++i) {
        if (x[i] == y[i]) continue;
        if (x[i] < y[i]) return 1;
        return i < 3 ? -1 : 0;
    }
    if (x.size() < y.size()) return 1;
    if (x.size() > y.size()) return -1;
    return 0;
}

void Updater::DeleteAllCachedAssets(bool checkCachedVersion) {
    auto& store = engine::KeyValueStore::Shared();
    const std::string cached = store.GetString("cache_version");
    if (checkCachedVersion && cached == currentVersion) return;
    const BundleUpdateSource source = bundleSource();
    if (!source.downloadAssetPath.empty()) {
        std::error_code ec;
        if (fs::exists(source.downloadAssetPath, ec)) fs::remove_all(source.downloadAssetPath, ec);
        if (ec) Logger::LogException("Updater::CheckVersionUpdate: Clear avatars or bundles failed. {0}", ec.message());
    }
    if (!source.assetListFileName.empty()) HashListFile::DeleteHashListFile(source.assetListFileName);
    store.SetString("cache_version", currentVersion);
    store.Save();
    Logger::LogDetail(
        "Updater: Delete all cached assers. Update version from <color=#00DDFF><b>[{0}]</b></color> to "
        "<color=#00FF00><b>[{1}]</b></color>",
        cached.empty() ? std::string("0.0.0") : cached, currentVersion);
}

engine::Routine Updater::CheckBundleUpdate(std::function<void(int, int)> onProgress) {
    const BundleUpdateSource source = bundleSource();
    const bool logging = AssetManager::enableLog();
    const std::string url = source.serverURL + util::MathMethods::GetMD5(source.assetListFileName) + "?v=" + Stamp();
    Logger::LogInfo("Checking asset hash list from [{0}]...", url);
    auto request = Fetch(url, 2, kMaxHashListBytes);
    co_await engine::Wait(request);
    std::vector<std::string> updates;
    HashList newList;
    std::string error = RequestError(*request, "Unkndow error.");
    if (error.empty()) {
        newList = HashListFile::ParseAssetHashListData(request->text());
        // Applied, a list without a single bundle would delete every downloaded one.
        if (newList.empty()) error = "the asset hash list has no bundle; refused, the downloaded bundles are kept";
    }
    if (!error.empty()) {
        Logger::LogError("Updater::CheckBundleUpdate: Url = {0}, errMsg = {1}", url, error);
    } else {
        // Bundles fetched later on demand are held to the same digests.
        AssetManager::expectedHash.Set([listed = std::make_shared<const HashList>(newList)](const std::string& file) {
            const std::string* h = listed->Find(file);
            return h ? std::optional<std::string>(*h) : std::nullopt;
        });
        const HashList oldList = HashListFile::ParseAssetHashListFile(source.assetListFileName);
        std::vector<std::string> dropped;
        for (const auto& [name, hash] : oldList.entries()) {
            const std::string* now = newList.Find(name);
            if (!HashListFile::IsSafeName(name)) continue;  // never a path outside the bundle folder
            std::error_code ec;
            const fs::path file = fs::path(source.downloadAssetPath) / name;
            if (now && (*now != hash || !fs::is_regular_file(file, ec))) {
                // A listed file that is gone (deleted, or a crash before its save) is fetched again too.
                if (logging)
                    Logger::LogDetail("Add file to update list: name: {0}, hash: {1}, newHash: {2}", name, hash, *now);
                updates.push_back(name);
            } else if (!now) {
                fs::remove(file, ec);
                dropped.push_back(name);
            }
        }
        // The line goes with its file: a line kept for a deleted bundle would claim it up to date for ever.
        HashListFile::RemoveFromHashListFile(source.assetListFileName, dropped);
        for (size_t i = 0; i < source.internalAssets.size(); ++i) {
            const std::string& name = source.internalAssets[i];
            if (oldList.Contains(name)) continue;
            const std::string* now = newList.Find(name);
            const std::string shipped = i < source.internalHashList.size() ? source.internalHashList[i] : std::string();
            if (now && *now != shipped) updates.push_back(name);
        }
        Logger::LogInfo("Downloading new assets, new asset count: {0}.", updates.size());
        co_await DownloadAssets(updates, source.serverURL, source.downloadAssetPath, onProgress,
                                [&newList](const std::string& name) {
                                    const std::string* h = newList.Find(name);
                                    return h ? *h : std::string();
                                });
    }
    request.reset();
    // Duplicates were dropped by the download, so count the distinct names.
    std::vector<std::string> distinct;
    for (const auto& n : updates)
        if (std::find(distinct.begin(), distinct.end(), n) == distinct.end()) distinct.push_back(n);
    const int failed = static_cast<int>(distinct.size()) - m_downloaded;
    Logger::LogInfo(
        "Asset update complete, {0} assets downloaded, <color={2}><b><color=#00DDFF>{1}</color> failed</b></color>",
        m_downloaded, failed, failed < 1 ? "#00FF00" : "#FF0000");
}

BundleUpdateSource Updater::bundleSource() {
    if (services.bundleSource) return services.bundleSource();
    BundleUpdateSource s;
    s.serverURL = AssetManager::serverURL();
    s.downloadAssetPath = AssetManager::downloadAssetPath();
    s.assetListFileName = AssetManager::hashFileName;
    s.internalAssets = AssetManager::internalAssets();
    s.internalHashList = AssetManager::internalHashList();
    return s;
}

std::string Updater::avatarFolder() { return HashListFile::hashListFilePath() + "Avatars/"; }

engine::Routine Updater::CheckAvatarUpdate() {
    const std::string url = URLs::avatar() + kAvatarListFileName + "?v=" + Stamp();
    Logger::LogInfo("Checking avatar hash list from [{0}]...", url);
    auto request = Fetch(url, 2, kMaxHashListBytes);
    co_await engine::Wait(request);
    int deleted = 0;
    if (std::string error = RequestError(*request, "Unkndow error."); !error.empty()) {
        Logger::LogError("Updater::CheckAvatarUpdate: Url = {0}, errMsg = {1}", url, error);
    } else {
        const HashList newList = HashListFile::ParseAssetHashListData(request->text());
        const HashList oldList = HashListFile::ParseAssetHashListFile(kAvatarListFileName);
        for (const auto& [name, hash] : oldList.entries()) {
            const std::string* now = newList.Find(name);
            if (now && *now == hash) continue;
            if (!HashListFile::IsSafeName(name)) continue;  // never a path outside the avatar folder
            std::error_code ec;
            if (fs::remove(avatarFolder() + name + ".avatar", ec)) ++deleted;
        }
    }
    request.reset();
    Logger::LogInfo("Avatar update complete, deleted avatars count: {0}.", deleted);
}

engine::Routine Updater::DownloadAssets(std::vector<std::string> list, std::string source, std::string path,
                                        std::function<void(int, int)> onProgress,
                                        std::function<std::string(const std::string&)> expected) {
    constexpr size_t kMaxRunning = 100;
    std::vector<std::string> names;
    for (auto& n : list)
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    const BundleUpdateSource bundles = bundleSource();
    size_t next = 0;
    // The lines of the files saved in a frame, written in one rewrite of the list at the frame's end. A stop before
    // that loses only lines, whose files the next launch fetches again.
    HashListBatch lines;
    auto make = [&](const std::string& name) {
        auto op = std::make_unique<DownloadOperation>(source, path, name, expected ? expected(name) : std::string());
        op->hashListFileName = bundles.assetListFileName;
        op->hashListBatch = &lines;
        return op;
    };
    std::vector<std::unique_ptr<DownloadOperation>> running;
    while (next < names.size() && running.size() < kMaxRunning) {
        running.push_back(make(names[next++]));
        running.back()->Request();
    }
    m_downloaded = 0;
    const int total = static_cast<int>(names.size());
    int finished = 0;
    if (total >= 1 && onProgress) onProgress(0, total);
    while (!running.empty()) {
        for (size_t i = 0; i < running.size();) {
            if (!running[i]->Update()) {
                ++i;
                continue;
            }
            ++finished;
            if (onProgress) onProgress(finished, total);
            if (!running[i]->isError()) ++m_downloaded;
            if (next < names.size()) running[i] = make(names[next++]);
            else running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        lines.Flush();
        if (running.empty()) break;
        co_await engine::NextFrame();
    }
}

bool Updater::updateOffered() {
    if (needUpdate && canUpdate) return true;
    if (passed) return versionState != VersionState::Unknown && !isLatestVersion;
    return false;
}

Updater::Outcome Updater::Show(std::function<void()> onEnterGame) {
    const bool offer = updateOffered();
    if (!passed && serverStatus.message.empty())
        serverStatus.message = util::TextLookupFunctions::GetString(kDialogTexts, serverStatus.status >= 0 ? 9 : 8);
    if (offer || !serverStatus.message.empty()) {
        auto asset = std::dynamic_pointer_cast<engine::TemplateAsset>(AssetManager::GetLoadedAsset("updater", false));
        if (auto dialog = asset ? asset->Instantiate() : nullptr) {
            m_onEnterGame = std::move(onEnterGame);
            if (auto ui = core::Root::uiRoot()) dialog->SetParent(ui, false);
            if (!dialog->GetComponent<UpdaterDialog>()) dialog->AddComponent<UpdaterDialog>();
            dialog->SetActive(true);
            return Outcome::Dialog;
        }
    }
    if (offer) {
        GotoDownload(false);
        return Outcome::DownloadPage;
    }
    m_onEnterGame = std::move(onEnterGame);
    TryEnterGame();
    return Outcome::EnterAtOnce;
}

void Updater::GotoDownload(bool quit) {
    const bool ios = engine::Platform::app().platform == engine::RuntimePlatform::IPhonePlayer;
    const std::string& alias = ServerConfigInfo::selected().alias;
    const std::string package = "qorb_" + serverVersion + (alias.empty() ? "" : "_" + alias) + (ios ? ".ipa" : ".apk");
    engine::Platform::OpenURL(URLs::download() + package);
    if (quit) Quit();
}

void Updater::TryEnterGame() {
    if (!passed) {
        Quit();
        return;
    }
    if (m_onEnterGame) m_onEnterGame();
    else core::Game::Start();
}

void Updater::Quit() { engine::Platform::Quit(0); }

void Updater::Reset() {
    serverVersion.clear();
    minVersion.clear();
    passed = true;
    canUpdate = false;
    needUpdate = false;
    isLatestVersion = true;
    versionState = VersionState::Unchecked;
    serverStatus = ServerStatus{};
    m_downloaded = 0;
    m_checkCount = 0;
    m_onEnterGame = nullptr;
    BuildVersionText().clear();
    g_build = 1;
}

void UpdaterDialog::Awake() {
    auto self = gameObject();
    auto node = [&self](const char* path) { return self->Find(path); };
    using util::UiTextFunctions;
    if (auto texts = ConfigManager::Get<ConfigText>(Updater::kDialogTexts)) {
        const ConfigText& t = *texts;
        const bool passed = Updater::passed;
        UiTextFunctions::SetText(node("panel/update/inner/title/label"), t[0]);
        UiTextFunctions::SetText(node("panel/update/inner/update/label"), t[1]);
        UiTextFunctions::SetText(node("panel/update/inner/quit/label"), t[passed ? 2 : 3]);
        UiTextFunctions::SetText(node("panel/update/inner/content/text"), t[passed ? 4 : 5], Updater::currentVersion,
                                 Updater::serverVersion);
        UiTextFunctions::SetText(node("panel/message/inner/title/label"), t[6]);
        UiTextFunctions::SetText(node("panel/message/inner/ok/label"), t[passed ? 7 : 3]);
    }
    UiTextFunctions::SetText(node("panel/message/inner/content/text"),
                             util::TextCheckFunctions::ParseStringTags(Updater::serverStatus.message));

    auto button = [&node](const char* path) {
        auto o = node(path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    };
    if (auto update = button("panel/update/inner/update"))
        update->onClick.AddListener([] { Updater::GotoDownload(false); });
    std::weak_ptr<UpdaterDialog> weak = std::static_pointer_cast<UpdaterDialog>(shared_from_this());
    if (auto quit = button("panel/update/inner/quit"))
        quit->onClick.AddListener([weak] {
            if (auto d = weak.lock()) d->QuitOrEnter();
        });
    if (auto ok = button("panel/message/inner/ok"))
        ok->onClick.AddListener([weak] {
            if (auto d = weak.lock()) d->Ok();
        });

    if (Updater::needUpdate && Updater::canUpdate) SwitchType(0);
    else if (Updater::passed)
        SwitchType(Updater::isLatestVersion || Updater::versionState == VersionState::Unknown ? 1 : 0);
    else SwitchType(1);
}

void UpdaterDialog::SwitchType(int type) {
    m_type = type;
    auto self = gameObject();
    if (!self) return;
    if (auto update = self->Find("panel/update")) update->SetActive(type == 0);
    if (auto message = self->Find("panel/message")) message->SetActive(type == 1);
}

void UpdaterDialog::QuitOrEnter() {
    if (!Updater::passed) {
        Updater::Quit();
        return;
    }
    SwitchType(1);
    if (auto self = gameObject()) {
        self->SetActive(false);
        self->SetActive(true);
    }
}

void UpdaterDialog::Ok() {
    if (auto self = gameObject()) engine::Destroy(self);
    Updater::TryEnterGame();
}

}  // namespace boot
