#pragma once
// Hash lists: "md5|name" lines recording the digest of every downloaded file (bundles, avatars).
//
// A list lies directly in the data folder. Lines keep the order they were first written; a newer hash replaces its
// line in place. Rewrites go through a temporary file and a rename, so a kill mid-write keeps the old list.
// A line is written only once its file is durable: a kill in between loses the line (the file is fetched again at
// the next launch), never makes a line vouch for a file that is not there.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace boot {

// Name -> hash, in first-added order.
class HashList {
public:
    void Set(const std::string& name, const std::string& hash);
    const std::string* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

class HashListFile {
public:
    // The data folder, with a final "/".
    static std::string hashListFilePath();

    static HashList ParseAssetHashListFile(const std::string& fileName);
    static HashList ParseAssetHashListData(std::string_view text);
    static std::string ParseAssetHashListData(const HashList& list);
    // Records one file's hash. A name that could leave its folder or break a line is refused with an error line.
    static bool ReplaceHashListFile(const std::string& fileName, const std::string& name, const std::string& hash);
    // Records several files' hashes (name, hash) in one rewrite; a refused name is left out with its error line.
    // False when any was refused or the list could not be written.
    static bool ReplaceHashListFile(const std::string& fileName,
                                    const std::vector<std::pair<std::string, std::string>>& lines);
    // Drops the lines of these names (a bundle deleted from its folder must not stay listed as present).
    static bool RemoveFromHashListFile(const std::string& fileName, const std::vector<std::string>& names);
    static void DeleteHashListFile(const std::string& fileName);
    // The MD5 of a file's content (lowercase hex), or "" on failure.
    static std::string GetFileHash(const std::string& path);

    // A file name from a server or a list: not empty, no folder part, no "..", no control characters, no "|".
    static bool IsSafeName(std::string_view name);
};

// Lines waiting for one rewrite of their list: the update records every file saved in a frame at the frame's end,
// one rewrite (and one fsync) per frame instead of one per file. Add only a file already saved.
class HashListBatch {
public:
    void Add(const std::string& fileName, const std::string& name, const std::string& hash);
    // Writes what waits, one rewrite per list, and empties the batch; false when a line was not recorded.
    bool Flush();
    bool empty() const { return pending_.empty(); }

private:
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> pending_;  // by list
};

}  // namespace boot
