/*
 * Resolves the two data folders, reads and writes whole files below them, and passes calls on to
 * the Android support class. Loading and saving both split the path into its parts first and then
 * work through an engine::FileRoot, which refuses names that leave the folder. Text and image
 * loading build on the byte form, and the external folder on mobile comes from the Android class.
 * The folders and the class handle are cached in one shared state until Reset. Failures come back
 * as an empty result, not as an exception from the file calls inside the try blocks.
 */
#include "util/DataFiles.h"

#include <filesystem>
#include <system_error>

#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "engine/storage/Files.h"
#include "util/Parse.h"
#include "util/TextLookup.h"
#include "util/UtilLog.h"

namespace util {

core::Hook<void(const std::string& message, float duration)> ToastSink::show{"ToastSink::show"};

namespace fs = std::filesystem;

namespace {

// An unset path means "not worked out yet". A null handle means "not made yet", so a failed
// creation is tried again on the next use.
struct State {
    std::optional<std::string> dataPath;
    std::optional<std::string> externalPath;
    std::shared_ptr<engine::AndroidObject> velka;
};

// A function-local static is built on the first call, so it doesn't depend on the initialisation
// order of other globals.
State& S() {
    static State state;
    return state;
}

std::string FolderText(const fs::path& p) {
    std::string s = p.generic_string();
    // On POSIX systems generic_string leaves a backslash alone, since it is an ordinary character
    // there, hence the pass by hand.
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

// Builds a new string rather than replacing in place (g++ 12 at -O3 misreads the in-place form).
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern matches at `start` without moving it on, so the loop below would never end.
    if (from.empty()) return s;
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0, pos;
    while ((pos = s.find(from, start)) != std::string::npos) {
        out.append(s, start, pos - start);
        out += to;
        // The search goes on after the match and never looks at the replaced text again: "///"
        // with "//" to "/" gives "//", not "/".
        start = pos + from.size();
    }
    out.append(s, start);
    return out;
}

struct PathParts {
    std::string normal;  // relative, normalised
    std::string folder;  // directory part, "" for a bare name
    std::string file;    // file name
    std::string stem;    // file name without extension
    std::string ext;     // extension with the dot
};

// Works on the normalised path: "cap\shot.tar.gz" gives folder "cap", file "shot.tar.gz", stem
// "shot.tar" and ext ".gz". A path ending in "/" has an empty file name, which the callers test
// for.
PathParts Split(std::string_view path) {
    PathParts p;
    p.normal = FileFunctions::NormalizePath(path);
    const auto slash = p.normal.rfind('/');
    p.folder = slash == std::string::npos ? std::string() : p.normal.substr(0, slash);
    p.file = slash == std::string::npos ? p.normal : p.normal.substr(slash + 1);
    const auto dot = p.file.rfind('.');
    // A dot in first place doesn't start an extension: ".cfg" is all stem, so a series suffix
    // makes ".cfg_0".
    p.stem = dot == std::string::npos || dot == 0 ? p.file : p.file.substr(0, dot);
    p.ext = dot == std::string::npos || dot == 0 ? std::string() : p.file.substr(dot);
    return p;
}

// A bare name must not gain a leading "/", which would make it an absolute path.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// The highest N among folder/stem_N.ext; 0 when there is none.
int LastSeriesNumber(const engine::FileRoot& root, const PathParts& p) {
    // Numbers are compared as integers, so 10 beats 9. The 0 for an empty series is also the first
    // number SaveFile tries, so LoadFile then looks for stem_0.
    int best = 0;
    const std::string prefix = p.stem + "_";
    for (const auto& name : root.List(p.folder, p.ext)) {
        std::string stem = name.substr(0, name.size() - p.ext.size());
        if (stem.rfind(prefix, 0) != 0) continue;
        // For stem "shot" and ext ".png", "shot_12.png" has lost its extension by now, and
        // dropping "shot_" leaves "12".
        const int n = ParseFunctions::Parse<int>(ReplaceAll(stem, prefix, ""));
        if (n > best) best = n;
    }
    return best;
}

}  // namespace

// Backslashes go first, so that a doubled one becomes "//" and is then folded: "\a\\b" turns into
// "/a//b", "/a/b" and at last "a/b".
std::string FileFunctions::NormalizePath(std::string_view path) {
    std::string s = ReplaceAll(std::string(path), "\\", "/");
    s = ReplaceAll(std::move(s), "//", "/");
    if (!s.empty() && s[0] == '/') s.erase(0, 1);
    return s;
}

std::optional<std::string> FileFunctions::GetPlatformForAssetBundles(engine::RuntimePlatform platform) {
    using P = engine::RuntimePlatform;
    switch (platform) {
        case P::OSXPlayer: return "OSX";
        case P::WindowsPlayer: return "Windows";
        case P::IPhonePlayer: return "iOS";
        case P::Android: return "Android";
        case P::WebGL: return "WebGL";
        // Any platform not listed above has no bundle name, and GetPlatformName passes that on as
        // none.
        default: return std::nullopt;
    }
}

std::optional<std::string> FileFunctions::GetPlatformName() {
    return GetPlatformForAssetBundles(engine::Platform::app().platform);
}

// The returned reference points into the shared state: copy the string if it has to outlive a
// Reset. In the editor the root is the working directory, and that test comes before the mobile
// one.
const std::string& FileFunctions::GetDataPath() {
    auto& s = S();
    if (!s.dataPath) {
        const auto& app = engine::Platform::app();
        std::error_code ec;
        fs::path root = app.isEditor()           ? fs::current_path(ec)
                        : app.isMobilePlatform() ? engine::Folders::Root(engine::DataFolder::Persistent)
                                                 : engine::Folders::Root(engine::DataFolder::Data);
        s.dataPath = FolderText(root);
        log::Info(FormatFunctions::Format("Data path set to: <color=#00DDFF><b>{0}</b></color>", *s.dataPath));
    }
    return *s.dataPath;
}

const std::string& FileFunctions::GetExternalDataPath() {
    auto& s = S();
    if (!s.externalPath) {
        const auto& app = engine::Platform::app();
        std::string path;
        if (app.isEditor()) {
            path = dataPath();
        } else if (app.isMobilePlatform()) {
            // A failed call and an empty answer look the same here, and both lead to the
            // persistent folder. That fallback is cached too, so the class isn't asked again
            // before Reset.
            path = CallVelkaString("GetExternalDataPath", {std::string("qorb")});
            if (path.empty()) path = engine::Folders::Root(engine::DataFolder::Persistent).generic_string();
        } else {
            path = engine::Folders::Root(engine::DataFolder::Data).generic_string();
        }
        s.externalPath = FolderText(path);
        log::Info(
            FormatFunctions::Format("External data path set to: <color=#00DDFF><b>{0}</b></color>", *s.externalPath));
    }
    return *s.externalPath;
}

// Bad paths, refused paths and failed reads give none, and so does a file that isn't there. A
// caller can't tell these apart by the result.
std::optional<std::vector<uint8_t>> FileFunctions::LoadFile(std::string_view path, bool useLastAutoIncrease,
                                                            bool external) {
    const PathParts p = Split(path);
    if (IsWhiteSpace(path) || IsWhiteSpace(p.normal)) {
        log::Error(
            FormatFunctions::Format("Util::LoadFile: Invalid path [{0}], path can not be null or empty or whitespace",
                                    path));
        return std::nullopt;
    }
    const engine::FileRoot root(external ? externalDataPath() : dataPath());
    // A missing folder is an ordinary miss and isn't logged here, unlike an unusable path.
    if (!root.IsFolder(p.folder)) return std::nullopt;
    if (p.file.empty()) {
        log::Error(
            FormatFunctions::Format("Util::LoadFile: Invalid path [{0}], file name can not be null or empty", path));
        return std::nullopt;
    }
    std::string target = p.normal;
    // With shot_0.png and shot_3.png in "cap", asking for "cap/shot.png" reads "cap/shot_3.png".
    // The plain "cap/shot.png" is not tried in this mode.
    if (useLastAutoIncrease) target = Join(p.folder, p.stem + "_" + std::to_string(LastSeriesNumber(root, p)) + p.ext);
    if (!root.FullPath(target)) return std::nullopt;  // refused: it would leave the folder (logged there)
    try {
        if (!root.Exists(target) || root.IsFolder(target)) return std::nullopt;
        auto bytes = root.ReadBytes(target);
        // The file was found just above, so a failed read is worth a log line where a missing file
        // was not.
        if (!bytes) log::Exception(FormatFunctions::Format("Util::LoadFile: could not read [{0}]", target));
        return bytes;
    } catch (const std::exception& e) {
        log::Exception(e.what());
        return std::nullopt;
    }
}

// The bytes are taken as they are, without any change of encoding. An empty file and a failed load
// both give "", so use LoadFile where the difference matters.
std::string FileFunctions::LoadTextFile(std::string_view path, bool useLastAutoIncrease, bool external) {
    auto bytes = LoadFile(path, useLastAutoIncrease, external);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::optional<std::string> FileFunctions::SaveFile(std::string_view path, std::span<const uint8_t> data,
                                                   bool autoIncreaseSuffix, bool external) {
    const PathParts p = Split(path);
    if (IsWhiteSpace(path) || IsWhiteSpace(p.normal)) {
        log::Error(
            FormatFunctions::Format("Util::SaveFile: Invalid path [{0}], path can not be null or empty or whitespace",
                                    path));
        return std::nullopt;
    }
    if (p.file.empty()) {
        log::Error(
            FormatFunctions::Format("Util::SaveFile: Invalid path [{0}], file name can not be null or empty", path));
        return std::nullopt;
    }
    const engine::FileRoot root(external ? externalDataPath() : dataPath());
    try {
        // Comes before the folder is created, so a refused path leaves no new folder behind.
        if (!root.FullPath(p.normal)) return std::nullopt;  // refused: it would leave the folder (logged there)
        if (!p.folder.empty() && !root.IsFolder(p.folder) && !root.CreateFolder(p.folder)) {
            log::Exception(FormatFunctions::Format("Util::SaveFile: could not create folder [{0}]", p.folder));
            return std::nullopt;
        }
        std::string target = p.normal;
        if (autoIncreaseSuffix) {
            // Takes the first free number, not the highest plus one: with shot_0 and shot_1
            // present it writes shot_2, and with shot_0 and shot_2 it fills in shot_1.
            for (int n = 0;; ++n) {
                target = Join(p.folder, p.stem + "_" + std::to_string(n) + p.ext);
                if (!root.Exists(target)) break;
            }
        }
        if (!root.WriteBytes(target, data)) {
            log::Exception(FormatFunctions::Format("Util::SaveFile: could not write [{0}]", target));
            return std::nullopt;
        }
        // Relies on the FullPath test above: the series suffix changes just the file name, so the
        // target stays in the folder already accepted.
        return root.FullPath(target)->generic_string();
    } catch (const std::exception& e) {
        log::Exception(e.what());
        return std::nullopt;
    }
}

std::optional<std::string> FileFunctions::SaveFile(std::string_view path, std::string_view data,
                                                   bool autoIncreaseSuffix, bool external) {
    // Views the characters as bytes without copying them; no terminator is written.
    return SaveFile(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()),
                    autoIncreaseSuffix, external);
}

// Null means that the file could not be loaded. A picture that fails to decode still returns a
// texture, so a non-null result doesn't prove a good image.
std::shared_ptr<engine::Texture2D> FileFunctions::LoadImage(std::string_view path, bool external) {
    auto bytes = LoadFile(path, false, external);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    engine::LoadImage(*texture, *bytes, /*markNonReadable=*/true);  // a failed decode leaves the 1x1 texture
    texture->name = Split(path).stem;
    return texture;
}

std::shared_ptr<engine::AndroidObject> FileFunctions::velka() {
    auto& s = S();
    if (!s.velka) s.velka = engine::AndroidBridge::NewObject(kVelkaClass);
    return s.velka;
}

// None covers both a missing class and a failed call; the log tells them apart, as information for
// the first and as an exception for the second.
std::optional<engine::BridgeValue> FileFunctions::CallVelka(const std::string& method, const engine::BridgeArgs& args) {
    auto handle = velka();
    if (!handle) {
        // Off the device the class is missing by design: the caller's fallback follows.
        log::Info(FormatFunctions::Format("Util::CallVelka: class {0} is not available ({1})", kVelkaClass, method));
        return std::nullopt;
    }
    auto result = handle->CallStatic(method, args);
    if (!result.ok) {
        log::Exception(FormatFunctions::Format("Util::CallVelka: {0} failed: {1}", method, result.error));
        return std::nullopt;
    }
    return result.value;
}

bool FileFunctions::CallVelkaBool(const std::string& method, const engine::BridgeArgs& args) {
    auto v = CallVelka(method, args);
    if (!v) return false;
    // An answer of another type counts as false, just like a failed call; the string form below
    // treats it as "" in the same way.
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    return false;
}

std::string FileFunctions::CallVelkaString(const std::string& method, const engine::BridgeArgs& args) {
    auto v = CallVelka(method, args);
    if (!v) return {};
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
    return {};
}

std::string FileFunctions::GetCPUInfo() {
    std::string info = CallVelkaString("GetCPUInfo");
    return info.empty() ? "unknow" : info;
}

std::string FileFunctions::GetValidHost(const std::string& host) {
    std::string answer = CallVelkaString("ValidateHost", {host});
    // With no answer the host itself comes back behind "0,": "play" becomes "0,play".
    return answer.empty() ? "0," + host : answer;
}

// Ends the life of the strings that GetDataPath and GetExternalDataPath handed out by reference.
// Handles already given out stay alive through their own shared pointers.
void FileFunctions::Reset() { S() = State{}; }

// Takes the path as it stands, not relative to a data folder, so the absolute path returned by
// SaveFile fits. If there is no such file it returns false without a toast.
bool FileFunctions::SaveImageToPhotoLibrary(const std::string& path, std::string message) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    if (message.empty()) message = TextLookupFunctions::GetString(9005, 3, std::filesystem::path(path).stem().string());
    const bool saved = CallVelkaBool("SaveImageToAlbum", {path});
    auto& toast = ToastSink::show;
    // The hook may still be unbound, so it is tested first; the result is returned either way. The
    // caller's message is shown on success alone, a failure has its own text.
    if (toast) toast(saved ? message : TextLookupFunctions::GetString(9005, 1), -1.0f);
    return saved;
}

}  // namespace util
