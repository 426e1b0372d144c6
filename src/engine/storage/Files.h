#pragma once
// Data folders and whole-file operations kept inside their folder.
//
// Every name that may come from outside (servers, configs, hash lists) is joined to its folder with ResolveInside,
// which refuses "..", absolute names, backslashes, control characters and symlinks leading out of the folder.
// Writes are atomic (temp file, fsync, rename): a crash leaves the old file or the new one, never a part.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DataFolder {
    Persistent,  // per-user writable data (settings, caches)
    Streaming,   // read-only data built into the application
    External,    // the external storage folder (downloaded bundles, screenshots)
    Data,        // the application's own data folder
};

// The folder roots; every one is settable (temp folders in tests, the command line in the client).
class Folders {
public:
    static const std::filesystem::path& Root(DataFolder folder);
    static void SetRoot(DataFolder folder, std::filesystem::path root);
    // All four under one base: base/persistent, base/streaming, base/external, base/data.
    static void SetBase(const std::filesystem::path& base);
    // Removes what atomic writes killed mid-way left behind in the writable folders; call at start, before
    // anything writes. Returns how many files went.
    static size_t RemoveStaleTemporaries();
};

// Whether a file name is that of an atomic write's temporary ("<name>.tmp" and six letters or digits).
bool IsAtomicWriteTemporary(std::string_view fileName);
// Removes such temporaries anywhere under `folder` (symbolic links are not followed); returns the count.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// Joins root and a relative name ("a/b.txt"). Empty pieces and "." are skipped; an empty name is the root.
// Returns none, with a log line naming the reason, when the name could leave the root.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative);

// Writes bytes to a trusted full path atomically, creating missing parent folders.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);
// A file read whole, in one read of its size, into the storage `storageFor(size)` gives (so a large file is neither
// zeroed first nor read in pieces). No log line: the caller says what failed.
enum class WholeRead { Done, CannotOpen, Failed };
WholeRead ReadWholeFile(const std::filesystem::path& path, const std::function<char*(std::size_t size)>& storageFor);

// Whole-file operations under one root, by relative names.
class FileRoot {
public:
    explicit FileRoot(std::filesystem::path root, bool readOnly = false);
    static FileRoot Of(DataFolder folder);

    const std::filesystem::path& root() const { return root_; }
    bool readOnly() const { return readOnly_; }
    std::optional<std::filesystem::path> FullPath(std::string_view relative) const;

    bool Exists(std::string_view relative) const;  // a file or a folder
    bool IsFolder(std::string_view relative) const;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view relative) const;  // none when missing
    std::optional<std::string> ReadText(std::string_view relative) const;
    bool WriteBytes(std::string_view relative, std::span<const uint8_t> bytes) const;
    bool WriteText(std::string_view relative, std::string_view text) const;
    bool Delete(std::string_view relative) const;  // a file, or a folder with all it holds; true when gone
    bool CreateFolder(std::string_view relative) const;
    // Names of the plain files in a folder ending with `extension` (all when empty), sorted.
    std::vector<std::string> List(std::string_view relativeFolder, std::string_view extension = {}) const;

private:
    bool Writable(std::string_view relative) const;
    std::filesystem::path root_;
    bool readOnly_;
};

}  // namespace engine
