#pragma once
// Persisted key-value store of strings, integers and floats (the settings and small client states).
//
// Writes change the in-memory view at once; Save() writes every change since the last save in one SQLite
// transaction (WAL journal, synchronous commits), so a killed process loses at most its unsaved changes and
// never leaves a half-written store. Each key holds one value type; reading it as another type gives the default.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // An empty path or ":memory:" keeps the store in memory only (tests); Save() then succeeds without writing.
    explicit KeyValueStore(std::string path = {});
    ~KeyValueStore();  // saves pending changes, as the application does on quit
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& path() const { return path_; }
    bool persistent() const { return db_ != nullptr; }

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes all pending changes in one transaction; false (changes kept pending) when the write failed.
    bool Save();
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    // The process-wide store the game uses; an in-memory store until the client opens its file.
    static KeyValueStore& Shared();
    static void SetShared(std::shared_ptr<KeyValueStore> store);

private:
    using Value = std::variant<std::string, int32_t, float>;
    bool OpenDatabase();
    bool LoadAll();
    void CloseDatabase();
    void Put(const std::string& key, Value value);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool clearAll_ = false;
};

}  // namespace engine
