/*
 * Runs whole-file reads, writes, listings and deletions under a set of root folders. A relative
 * name given to FileRoot passes through ResolveInside, which gives a full path under the root, or
 * logs a reason and gives none. Calls that change files ask Writable first, so a read-only root
 * refuses before the name is resolved. WriteFileAtomic fills a temporary beside the target and
 * renames it over, and RemoveStaleTemporaries finds leftovers by that name pattern. The roots sit
 * in one process-wide table without a lock, so set them before other threads use them.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/log/Console.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Before a home is set (a test, a tool), the folders are the process's own under the temporary folder, never the
// working folder (which may be the project's); whatever they hold goes when the process ends.
struct DefaultBase {
    fs::path path;
    pid_t owner = ::getpid();
    DefaultBase() {
        std::error_code ec;
        path = fs::temp_directory_path(ec) / ("qorb-appdata-" + std::to_string(owner));
    }
    ~DefaultBase() {
        std::error_code ec;
        // A forked child that exits normally runs this destructor too; the process id kept at
        // construction stops it from deleting the folder its parent still uses.
        if (::getpid() == owner) fs::remove_all(path, ec);
    }
};

// The entries must follow the order of DataFolder, whose value is the index: Persistent is 0, Data
// is 3. The base is made before the roots that are built from it, and stays when SetRoot replaces
// them.
std::array<fs::path, 4>& Roots() {
    static DefaultBase base;
    static std::array<fs::path, 4> roots = {base.path / "persistent", base.path / "streaming", base.path / "external",
                                            base.path / "data"};
    return roots;
}

// Compares whole pieces, not characters, so /data/apple is not inside /data/app although the text
// begins the same. Both paths must already be resolved, as links are not followed here.
bool IsInside(const fs::path& root, const fs::path& path) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the empty last piece of a root written with a trailing "/"
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

// Keeps a name with a line break on one log line: byte 0x0a is written as \x0a. The bytes are
// taken as unsigned because UTF-8 bytes above 0x7f could otherwise be negative and count as below
// 0x20.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Refuse(std::string_view relative, const char* reason) {
    Console::Error("Files: refused path [" + Printable(relative) + "]: " + reason);
}

fs::path NormalRoot(const fs::path& root) {
    fs::path base = root.lexically_normal();
    if (!base.has_filename() && base.has_parent_path()) base = base.parent_path();  // drop a trailing "/"
    return base;
}

std::string ErrnoText() { return std::strerror(errno); }

// A write may take fewer bytes than asked: if 4 of 10 are taken, the next call gets 6 from offset
// 4. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

const fs::path& Folders::Root(DataFolder folder) { return Roots()[static_cast<size_t>(folder)]; }

void Folders::SetRoot(DataFolder folder, fs::path root) { Roots()[static_cast<size_t>(folder)] = std::move(root); }

void Folders::SetBase(const fs::path& base) {
    SetRoot(DataFolder::Persistent, base / "persistent");
    SetRoot(DataFolder::Streaming, base / "streaming");
    SetRoot(DataFolder::External, base / "external");
    SetRoot(DataFolder::Data, base / "data");
}

size_t Folders::RemoveStaleTemporaries() {
    size_t removed = 0;
    for (DataFolder folder : {DataFolder::Persistent, DataFolder::External, DataFolder::Data})
        removed += engine::RemoveStaleTemporaries(Root(folder));
    return removed;
}

bool IsAtomicWriteTemporary(std::string_view name) {
    static constexpr std::string_view kMark = ".tmp";
    constexpr size_t kRandom = 6;  // mkstemp's XXXXXX
    // At least one character must precede the mark. For a.txt.tmpAb12Cd the size is 15, so the
    // mark must start at 15 - 6 - 4 = 5; a bare .tmpAb12Cd has size 10 and does not match.
    if (name.size() <= kMark.size() + kRandom) return false;
    const size_t mark = name.size() - kRandom - kMark.size();
    if (name.substr(mark, kMark.size()) != kMark) return false;
    return std::all_of(name.end() - kRandom, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

size_t RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    // Paths are gathered first and deleted after the walk, so the iterator does not run over
    // folders this function is changing.
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsAtomicWriteTemporary(it->path().filename().string()))
            stale.push_back(it->path());
    }
    size_t removed = 0;
    for (const auto& path : stale)
        if (fs::remove(path, ec)) ++removed;
    if (removed > 0)
        Console::Warning("Files: removed " + std::to_string(removed) + " unfinished write(s) left in " +
                         folder.string());
    return removed;
}

std::optional<fs::path> ResolveInside(const fs::path& root, std::string_view relative) {
    for (unsigned char c : relative) {
        if (c < 0x20 || c == 0x7f) return Refuse(relative, "control character"), std::nullopt;
        if (c == '\\') return Refuse(relative, "backslash"), std::nullopt;
    }
    if (!relative.empty() && relative.front() == '/') return Refuse(relative, "absolute path"), std::nullopt;
    fs::path base = NormalRoot(root);
    fs::path full = base;
    size_t start = 0;
    // The <= gives an empty name or a trailing slash one last, empty piece. For a/b.txt the pieces
    // start at 0 and 2; then start is 8, past the size of 7, and the loop ends.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view piece = relative.substr(start, end - start);
        if (piece == "..") return Refuse(relative, "parent folder (..)"), std::nullopt;
        if (!piece.empty() && piece != ".") full /= fs::path(std::string(piece));
        start = end + 1;
    }
    // Symlinks: the deepest part of the path that exists must resolve to a place inside the root.
    std::error_code ec;
    // The root may itself lie behind a link, so it is resolved too; compared with the unresolved
    // base, names inside it would be refused.
    fs::path rootReal = fs::weakly_canonical(base, ec);
    if (ec) return Refuse(relative, "root folder cannot be resolved"), std::nullopt;
    fs::path existing = full;
    // The walk goes up to the deepest part that exists: with only a present, a/b/c.txt ends at a.
    // symlink_status looks at the link itself, so a dangling link stops the walk and canonical
    // then fails on it. Following links here would step past it to the parent and accept the name.
    while (!fs::exists(fs::symlink_status(existing, ec)) && existing.has_relative_path() && existing != base)
        existing = existing.parent_path();
    if (fs::exists(fs::symlink_status(existing, ec))) {
        fs::path real = fs::canonical(existing, ec);
        if (ec) return Refuse(relative, "broken symbolic link"), std::nullopt;
        if (!IsInside(rootReal, real)) return Refuse(relative, "symbolic link leads out of its folder"), std::nullopt;
    }
    return full;
}

bool WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    fs::path folder = path.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Console::Error("Files: cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    // The temporary shares the target's folder because rename cannot cross file systems. mkstemp
    // writes the chosen name into temp, which is used from here on. IsAtomicWriteTemporary matches
    // this pattern, so change both together.
    std::string temp = path.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Console::Error("Files: cannot create " + temp + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    std::string failure = ok ? "" : "write: " + ErrnoText();
    // The data must reach the disk before the rename, or a power cut could leave the new name on a
    // file with missing contents.
    if (ok && ::fsync(fd) != 0) ok = false, failure = "fsync: " + ErrnoText();
    if (::close(fd) != 0 && ok) ok = false, failure = "close: " + ErrnoText();
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, failure = "rename: " + ErrnoText();
    if (!ok) {
        ::unlink(temp.c_str());
        Console::Error("Files: writing " + path.string() + " failed (" + failure + "); the old file is kept");
        return false;
    }
    // The rename itself is made durable by syncing the folder.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

WholeRead ReadWholeFile(const fs::path& path, const std::function<char*(std::size_t size)>& storageFor) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return WholeRead::CannotOpen;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        const auto n = static_cast<std::size_t>(size);
        char* into = storageFor(n);
        // One more byte asked for than the size said: a file that grew since is a failed read, not a cut one.
        char extra = 0;
        // A file said to hold 10 bytes must give exactly 10 and then end; fewer means it shrank.
        // For size 0 the first read is skipped, because the storage pointer may be null.
        ok = (n == 0 || std::fread(into, 1, n, file) == n) && std::fread(&extra, 1, 1, file) == 0 && !std::ferror(file);
    }
    std::fclose(file);
    return ok ? WholeRead::Done : WholeRead::Failed;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::vector<uint8_t> bytes;
    const WholeRead read = ReadWholeFile(path, [&bytes](std::size_t size) {
        bytes.resize(size);
        return reinterpret_cast<char*>(bytes.data());
    });
    if (read == WholeRead::CannotOpen) {
        Console::Error("Files: cannot open " + path.string());
        return std::nullopt;
    }
    if (read == WholeRead::Failed) {
        Console::Error("Files: reading " + path.string() + " failed");
        return std::nullopt;
    }
    return bytes;
}

FileRoot::FileRoot(fs::path root, bool readOnly) : root_(std::move(root)), readOnly_(readOnly) {}

// The root is copied as it is now, so a later SetRoot does not reach a FileRoot made before it.
FileRoot FileRoot::Of(DataFolder folder) { return FileRoot(Folders::Root(folder), folder == DataFolder::Streaming); }

std::optional<fs::path> FileRoot::FullPath(std::string_view relative) const { return ResolveInside(root_, relative); }

bool FileRoot::Exists(std::string_view relative) const {
    auto path = FullPath(relative);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

bool FileRoot::IsFolder(std::string_view relative) const {
    auto path = FullPath(relative);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

std::optional<std::vector<uint8_t>> FileRoot::ReadBytes(std::string_view relative) const {
    auto path = FullPath(relative);
    if (!path) return std::nullopt;
    return ReadFileBytes(*path);
}

std::optional<std::string> FileRoot::ReadText(std::string_view relative) const {
    auto bytes = ReadBytes(relative);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileRoot::Writable(std::string_view relative) const {
    if (!readOnly_) return true;
    Console::Error("Files: [" + Printable(relative) + "] is in the read-only folder " + root_.string());
    return false;
}

bool FileRoot::WriteBytes(std::string_view relative, std::span<const uint8_t> bytes) const {
    if (!Writable(relative)) return false;
    auto path = FullPath(relative);
    if (!path) return false;
    // An empty name or "." resolves to the root itself, which is a folder. The trailing slash is
    // tested on the name because ResolveInside drops it, and saves/ would become a file called
    // saves. An empty name ends at the first test, so back() is not called on it.
    if (*path == NormalRoot(root_) || relative.back() == '/') {
        Refuse(relative, "no file name");
        return false;
    }
    return WriteFileAtomic(*path, bytes);
}

bool FileRoot::WriteText(std::string_view relative, std::string_view text) const {
    return WriteBytes(relative, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileRoot::Delete(std::string_view relative) const {
    if (!Writable(relative)) return false;
    auto path = FullPath(relative);
    if (!path) return false;
    if (*path == NormalRoot(root_)) {
        Refuse(relative, "the folder itself cannot be deleted");
        return false;
    }
    std::error_code ec;
    // remove_all does not treat a missing path as an error, so deleting twice gives true both
    // times. A link is removed itself, not its target.
    fs::remove_all(*path, ec);
    if (ec) Console::Error("Files: cannot delete " + path->string() + ": " + ec.message());
    return !ec;
}

bool FileRoot::CreateFolder(std::string_view relative) const {
    if (!Writable(relative)) return false;
    auto path = FullPath(relative);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(*path, ec);
    if (ec) Console::Error("Files: cannot create folder " + path->string() + ": " + ec.message());
    return fs::is_directory(*path, ec);
}

std::vector<std::string> FileRoot::List(std::string_view relativeFolder, std::string_view extension) const {
    std::vector<std::string> names;
    auto path = FullPath(relativeFolder);
    std::error_code ec;
    if (!path || !fs::is_directory(*path, ec)) return names;
    for (const auto& entry : fs::directory_iterator(*path, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string name = entry.path().filename().string();
        // A plain, case-sensitive comparison of the name's end, so the dot belongs in extension:
        // "json" would also take ajson. The size test keeps the subtraction from wrapping.
        if (name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension.data(), extension.size()) == 0)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
