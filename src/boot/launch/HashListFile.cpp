/*
 * Keeps text lists that pair a file's hash with its name, one "hash|name" line each, and computes
 * the hash of a file on disk. Reading turns a list into a HashList in which the last line for a
 * name wins. Changes load the old text, rebuild it in memory and write it back whole through an
 * atomic write. ReadHashLine decides for reading, replacing and removing alike what counts as an
 * entry. HashListBatch gathers lines so that many changes to one list cost a single rewrite at
 * Flush.
 */
#include "boot/launch/HashListFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>

#include "core/Logger.h"
#include "engine/storage/Files.h"
#include "util/DataFiles.h"
#include "util/Maths.h"

namespace fs = std::filesystem;

namespace boot {

using core::Logger;

// A known name keeps its place and takes the new hash: setting a, b and then a again leaves a
// first with its latest hash. index_ holds positions in entries_, so entries must not be moved or
// erased without updating it.
void HashList::Set(const std::string& name, const std::string& hash) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        entries_[it->second].second = hash;
        return;
    }
    index_.emplace(name, entries_.size());
    entries_.emplace_back(name, hash);
}

// The pointer leads into entries_ and may dangle once a later Set adds a name, so use it before
// changing the list.
const std::string* HashList::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// Ends in a slash so that callers can append a file name directly.
std::string HashListFile::hashListFilePath() {
    std::string path = util::FileFunctions::dataPath();
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Accepts a single path component only. Two dots are refused anywhere, so "a..b" fails as well,
// and "|" is refused because it would split the line in the list.
bool HashListFile::IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    // Reading the bytes as unsigned matters: as negative values, the bytes of non-ASCII names
    // would fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '|') return false;
    return true;
}

namespace {

// The hash and name the reader takes from one line: split at "|" with empty pieces dropped, exactly two pieces.
bool ReadHashLine(std::string_view line, std::string_view& hash, std::string_view& name) {
    std::string_view pieces[2];
    size_t count = 0;
    // "ab||f" gives the two pieces "ab" and "f", while "ab", "ab|" and "ab|f|x" are not entries.
    // The loop runs up to and including the size, and ends because the last piece moves start one
    // past it.
    for (size_t start = 0; start <= line.size();) {
        size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) bar = line.size();
        if (bar > start) {
            if (count == 2) return false;
            pieces[count++] = line.substr(start, bar - start);
        }
        start = bar + 1;
    }
    if (count != 2) return false;
    hash = pieces[0];
    name = pieces[1];
    return true;
}

}  // namespace

// Lines that are not entries are skipped without a message, so a damaged line costs just its own
// entry.
HashList HashListFile::ParseAssetHashListData(std::string_view text) {
    HashList list;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view hash, name;
        if (ReadHashLine(text.substr(start, end - start), hash, name)) list.Set(std::string(name), std::string(hash));
        start = end + 1;
    }
    return list;
}

// Puts the hash before the name, the reverse of how an entry is stored, because that is the order
// ReadHashLine expects.
std::string HashListFile::ParseAssetHashListData(const HashList& list) {
    std::string text;
    for (const auto& [name, hash] : list.entries()) text += hash + "|" + name + "\n";
    return text;
}

HashList HashListFile::ParseAssetHashListFile(const std::string& fileName) {
    if (fileName.empty()) return {};
    const std::string path = hashListFilePath() + fileName;
    std::error_code ec;
    // A list that does not exist yet is normal and gives an empty result silently; only an
    // existing file that cannot be read is logged. The caller gets an empty list in both cases.
    if (!fs::is_regular_file(path, ec)) return {};
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        Logger::LogException("HashListFile::ParseAssetHashListFile: Load hash list file [{0}] failed.", path);
        return {};
    }
    return ParseAssetHashListData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool HashListFile::ReplaceHashListFile(const std::string& fileName, const std::string& name, const std::string& hash) {
    return ReplaceHashListFile(fileName, {{name, hash}});
}

// Refused lines are logged and left out while the rest are still written, so false can also mean
// that only part of the lines went in.
bool HashListFile::ReplaceHashListFile(const std::string& fileName,
                                       const std::vector<std::pair<std::string, std::string>>& lines) {
    const std::string path = hashListFilePath() + fileName;
    bool all = true;
    // The new line of each name, in first-given order; a name given twice keeps its last hash.
    std::vector<std::string> newLines;
    // The keys are views into the strings of lines, which outlive this call's work; newLines may
    // therefore grow freely.
    std::unordered_map<std::string_view, size_t> byName;
    std::vector<bool> placed;
    for (const auto& [name, hash] : lines) {
        if (!IsSafeName(fileName) || !IsSafeName(name) || !IsSafeName(hash)) {
            Logger::LogError("HashListFile::ReplaceHashListFile: Save hash list file [{0}] failed: refused name [{1}]",
                             path, name);
            all = false;
            continue;
        }
        // The size is taken before the push and so is the index of the line about to be added. For
        // a repeated name emplace returns the earlier index instead.
        auto [it, added] = byName.emplace(name, newLines.size());
        if (added) newLines.push_back(hash + "|" + name);
        else newLines[it->second] = hash + "|" + name;
    }
    // Leaves the file untouched when nothing remains to write: true for an empty request, false
    // when every line was refused.
    if (newLines.empty()) return all;
    placed.assign(newLines.size(), false);
    std::string text;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        auto bytes = engine::ReadFileBytes(path);
        // Going on without the old text would replace the whole list with just the new lines and
        // lose the other entries.
        if (!bytes) {
            Logger::LogException("HashListFile::ReplaceHashListFile: Save hash list file [{0}] failed", path);
            return false;
        }
        const std::string old(bytes->begin(), bytes->end());
        size_t start = 0;
        while (start < old.size()) {
            size_t end = old.find('\n', start);
            const bool hasEnd = end != std::string::npos;
            if (!hasEnd) end = old.size();
            std::string_view line(old.data() + start, end - start);
            // Every line the reader would take for a name, whatever its hash looks like: a stale one left behind
            // would win over the new line, as the reader takes the last.
            std::string_view lineHash, lineName;
            // A line that is not an entry finds no match and is copied as it stands.
            auto it = ReadHashLine(line, lineHash, lineName) ? byName.find(lineName) : byName.end();
            if (it != byName.end()) {
                // Replaced in place: "h1|a", "h2|b" with a new h9 for b becomes "h1|a", "h9|b". If
                // the old text lists the name twice, both lines get the new hash.
                text += newLines[it->second];
                placed[it->second] = true;
            } else {
                text += line;
            }
            if (hasEnd) text += '\n';
            start = end + 1;
        }
        // A list whose last line lacks its line feed would otherwise run into the new lines.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    // Names the old text did not have go to the end in the order given; with no old file that is
    // all of them.
    for (size_t i = 0; i < newLines.size(); ++i)
        if (!placed[i]) text += newLines[i] + "\n";
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!engine::WriteFileAtomic(path, bytes)) {
        Logger::LogException("HashListFile::ReplaceHashListFile: Save hash list file [{0}] failed", path);
        return false;
    }
    return all;
}

// True also covers having nothing to do: no names, a refused list name or no such file. False
// means that reading or writing failed.
bool HashListFile::RemoveFromHashListFile(const std::string& fileName, const std::vector<std::string>& names) {
    const std::string path = hashListFilePath() + fileName;
    std::error_code ec;
    if (names.empty() || !IsSafeName(fileName) || !fs::is_regular_file(path, ec)) return true;
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        Logger::LogException("HashListFile::RemoveFromHashListFile: Save hash list file [{0}] failed", path);
        return false;
    }
    const std::string old(bytes->begin(), bytes->end());
    std::string text;
    for (size_t start = 0; start < old.size();) {
        size_t end = old.find('\n', start);
        if (end == std::string::npos) end = old.size();
        std::string_view line(old.data() + start, end - start);
        std::string_view lineHash, lineName;
        const bool drop =
            ReadHashLine(line, lineHash, lineName) && std::find(names.begin(), names.end(), lineName) != names.end();
        if (!drop) {
            // Each kept line gets a line feed, so a last line that lacked one gains it.
            text += line;
            text += '\n';
        }
        start = end + 1;
    }
    std::span<const uint8_t> out(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!engine::WriteFileAtomic(path, out)) {
        Logger::LogException("HashListFile::RemoveFromHashListFile: Save hash list file [{0}] failed", path);
        return false;
    }
    return true;
}

void HashListFile::DeleteHashListFile(const std::string& fileName) {
    const std::string folder = hashListFilePath();
    const std::string path = folder + fileName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The conditions stop at the first failure, so an error from creating the folder is still in
    // ec for the log line. A file that is not there is no error.
    if (!ec && IsSafeName(fileName) && fs::exists(path, ec)) fs::remove(path, ec);
    if (ec) Logger::LogException("HashListFile::DeleteHashListFile: Delete hash list file [{0}] failed", path);
}

std::string HashListFile::GetFileHash(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    if (fs::is_regular_file(path, ec)) in.open(path, std::ios::binary);  // a folder opens too, then reads nothing
    if (!in.is_open() || !in) {
        Logger::LogException("HashListFile::GetFileHash: Get file [{0}] hash failed.", path);
        return {};
    }
    std::string hash = util::MathMethods::GetMD5(in);
    // A read error midway would leave a hash of only part of the content, so it is reported as a
    // failure with an empty result.
    if (in.bad()) {
        Logger::LogException("HashListFile::GetFileHash: Get file [{0}] hash failed.", path);
        return {};
    }
    return hash;
}

// Lines are grouped by list file and stay in the order added, which lets ReplaceHashListFile keep
// the last hash of a repeated name.
void HashListBatch::Add(const std::string& fileName, const std::string& name, const std::string& hash) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == fileName; });
    if (it == pending_.end()) it = pending_.insert(pending_.end(), {fileName, {}});
    it->second.emplace_back(name, hash);
}

// One rewrite per list file, and a failure in one does not stop the others. The pending lines are
// cleared either way, so a caller that gets false has to add them again to retry.
bool HashListBatch::Flush() {
    bool all = true;
    for (const auto& [fileName, lines] : pending_)
        if (!HashListFile::ReplaceHashListFile(fileName, lines)) all = false;
    pending_.clear();
    return all;
}

}  // namespace boot
