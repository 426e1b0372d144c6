#pragma once
// Whether this client may enter: the server status, the allowed versions, the cache purge, the bundle and avatar
// updates, and the decision shown at the end of the launch. State is class-wide; the routines run in the launch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "boot/launch/ServerStatus.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class GameObject;
}

namespace boot {

// What the bundle update needs of the asset manager.
struct BundleUpdateSource {
    std::string serverURL;                      // asset address + platform folder + "/"
    std::string downloadAssetPath;              // folder of downloaded bundles
    std::string assetListFileName;              // the local asset hash list
    std::vector<std::string> internalAssets;    // bundles shipped in the package
    std::vector<std::string> internalHashList;  // their hashes, same positions
};

enum class VersionState { Unchecked, Known, Unknown };

class Updater {
public:
    static inline std::string currentVersion = "1.2.13.514";
    static inline std::string serverVersion;
    static inline std::string minVersion;
    static inline bool passed = true;
    static inline bool canUpdate = false;
    static inline bool needUpdate = false;
    static inline bool isLatestVersion = true;
    // Unknown when the version text could not be fetched: then neither "latest" nor "update needed" is claimed.
    static inline VersionState versionState = VersionState::Unchecked;
    static inline ServerStatus serverStatus;
    static inline int m_downloaded = 0;

    static const std::string& buildVersion();
    static int build();

    static engine::Routine CheckServerStatus();
    static engine::Routine CheckVersionUpdate();
    // 1: a is older, -1: a is newer, 0: equal (a newer build number alone counts as equal).
    static int CompareVersion(const std::string& a, const std::string& b);
    // The pieces of a version text ("min-latest"), each trimmed; an error text when one is no dotted numbers.
    static std::string ReadVersionText(const std::string& text, std::vector<std::string>& pieces);
    static void DeleteAllCachedAssets(bool checkCachedVersion);

    static engine::Routine CheckBundleUpdate(std::function<void(int, int)> onProgress);
    static engine::Routine CheckAvatarUpdate();
    // `expected` (may be empty) gives the hash each download must have.
    static engine::Routine DownloadAssets(std::vector<std::string> list, std::string source, std::string path,
                                          std::function<void(int, int)> onProgress,
                                          std::function<std::string(const std::string&)> expected = {});

    // The end of the launch: the dialog, the download page, or entering at once.
    enum class Outcome { EnterAtOnce, Dialog, DownloadPage };
    static Outcome Show(std::function<void()> onEnterGame);
    static bool updateOffered();
    static void GotoDownload(bool quit);
    static void TryEnterGame();
    static void Quit();

    // Where the bundle update reads and writes: the asset manager's addresses and folders unless a test
    // replaces them.
    struct Services {
        static core::Hook<BundleUpdateSource()> bundleSource;
    };
    static inline Services services;
    static BundleUpdateSource bundleSource();

    static constexpr int32_t kDialogTexts = 30;  // the text table of the dialog
    static constexpr const char* kAvatarListFileName = "6b1f5cfc41f7e9b4ac4ecd8e4a5c6ae0";
    // Replies the server gives that are read whole; a longer one fails its request ("Response body larger than ...").
    static constexpr size_t kMaxVersionTextBytes = 4096;           // one line
    static constexpr size_t kMaxHashListBytes = size_t{16} << 20;  // 100,000 bundles take about 7 MB
    static std::string avatarFolder();                             // data folder + "Avatars/"

    // The launch's results and plug points back to their built-in values.
    static void Reset();

private:
    static inline int m_checkCount = 0;
    static inline std::function<void()> m_onEnterGame;
    friend class UpdaterDialog;
};

// The dialog's component on the copy of the "updater" template.
class UpdaterDialog : public engine::Component {
public:
    ENGINE_COMPONENT(UpdaterDialog)
    void Awake() override;
    void SwitchType(int type);
    void QuitOrEnter();
    void Ok();
    int type() const { return m_type; }

private:
    int m_type = -1;
};

}  // namespace boot
