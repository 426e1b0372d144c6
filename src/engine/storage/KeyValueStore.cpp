/*
 * Holds typed settings in a map and carries the changes over to one SQLite table. The constructor
 * loads the table into values_, and from then on getters and setters touch only memory. A change
 * leaves its key in dirty_, or sets clearAll_ for a full wipe; Save turns these marks into one
 * transaction and drops them after the commit. A null db_ means memory only. Neither the map nor
 * the connection is locked, so a call that changes a store must not overlap with another thread's
 * call on it.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/log/Console.h"

namespace engine {
namespace {

// These numbers are stored in the type column, so changing one would make existing files read
// wrongly.
enum ValueType : int { kString = 0, kInt = 1, kFloat = 2 };

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    // sqlite3_close refuses to close while a statement is left, so each must be finalized first.
    // After a failed prepare the pointer is null, and finalizing null does nothing.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return stmt_; }
    void BindText(int index, const std::string& text) {
        // The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite
        // take its own copy, so the string need not outlive this call.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Console::Error(std::string("KeyValueStore: ") + sql + " failed: " + (message ? message : "unknown error"));
    sqlite3_free(message);
    return false;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

std::shared_ptr<KeyValueStore>& SharedSlot() {
    static std::shared_ptr<KeyValueStore> store = std::make_shared<KeyValueStore>();
    return store;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (path_.empty() || path_ == ":memory:") return;
    if (OpenDatabase() && LoadAll()) return;
    // An unreadable file (not a database, or damaged) is moved aside so the game keeps working with fresh settings.
    CloseDatabase();
    values_.clear();
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        std::string aside = path_ + ".corrupt";
        std::filesystem::rename(path_, aside, ec);
        // These journal files belong to the database at the old name; a fresh one created there
        // must not start with them.
        std::filesystem::remove(path_ + "-wal", ec);
        std::filesystem::remove(path_ + "-shm", ec);
        Console::Error("KeyValueStore: " + path_ + " could not be read; moved aside to " + aside);
    }
    if (!OpenDatabase() || !LoadAll()) {
        CloseDatabase();
        values_.clear();
        Console::Error("KeyValueStore: " + path_ + " could not be opened; values are kept in memory only");
    }
}

KeyValueStore::~KeyValueStore() {
    Save();
    CloseDatabase();
}

bool KeyValueStore::OpenDatabase() {
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Console::Error("KeyValueStore: cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        return false;
    }
    // Set before the statements below, so they wait up to 2 seconds for another connection's lock.
    // SQLite opens a file without reading it, so one that is not a database fails at these
    // statements, not at the open above.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full synchronous commits: a committed Save survives a killed process and a power cut.
    return Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=FULL") &&
           Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
}

bool KeyValueStore::LoadAll() {
    Statement select(db_, "SELECT key, type, value FROM kv");
    if (!select.ok()) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        switch (sqlite3_column_int(select.get(), 1)) {
            // Rows go straight into values_, not through Put, so loading marks nothing as unsaved.
            case kInt: values_[key] = static_cast<int32_t>(sqlite3_column_int(select.get(), 2)); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(select.get(), 2)); break;
            case kString: values_[key] = ColumnText(select.get(), 2); break;
            default: Console::Warning("KeyValueStore: key of unknown value type skipped"); break;
        }
    }
    if (rc != SQLITE_DONE) {
        Console::Error("KeyValueStore: reading " + path_ + " failed: " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

void KeyValueStore::CloseDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Nothing is converted: get_if gives null for another type, so a key set to the integer 3
    // reads here as defaultValue, not as the text 3.
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::Put(const std::string& key, Value value) {
    values_[key] = std::move(value);
    // Only the key is noted; Save looks up the value it has by then, so three sets of one key make
    // one write.
    dirty_.insert(key);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void KeyValueStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Put(key, value); }

void KeyValueStore::DeleteKey(const std::string& key) {
    // A key in dirty_ with no entry in values_ is how Save knows to erase the row.
    if (values_.erase(key) != 0) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // The wipe covers the earlier marks. Keys set afterwards are marked anew and written after it:
    // DeleteAll followed by setting a to 1 saves a table holding just a.
    dirty_.clear();
    clearAll_ = true;
}

bool KeyValueStore::Save() {
    if (!db_) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (!HasUnsavedChanges()) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = !clearAll_ || Exec(db_, "DELETE FROM kv");
    Statement upsert(db_, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)");
    Statement erase(db_, "DELETE FROM kv WHERE key = ?1");
    ok = ok && upsert.ok() && erase.ok();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        auto found = values_.find(*it);
        sqlite3_stmt* stmt = found == values_.end() ? erase.get() : upsert.get();
        // The same two statements serve every key, and a stepped statement must be reset before it
        // can be bound again.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        (found == values_.end() ? erase : upsert).BindText(1, *it);
        if (found != values_.end()) {
            const Value& value = found->second;
            if (const auto* s = std::get_if<std::string>(&value)) {
                sqlite3_bind_int(stmt, 2, kString);
                upsert.BindText(3, *s);
            } else if (const auto* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(stmt, 2, kInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else {
                sqlite3_bind_int(stmt, 2, kFloat);
                sqlite3_bind_double(stmt, 3, static_cast<double>(std::get<float>(value)));
            }
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok) Console::Error(std::string("KeyValueStore: write failed: ") + sqlite3_errmsg(db_));
    }
    if (ok && Exec(db_, "COMMIT")) {
        // The marks go only after the commit, so after a failure the next Save tries the same keys
        // again.
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    Exec(db_, "ROLLBACK");
    Console::Error("KeyValueStore: save to " + path_ + " failed; changes stay pending");
    return false;
}

KeyValueStore& KeyValueStore::Shared() { return *SharedSlot(); }

void KeyValueStore::SetShared(std::shared_ptr<KeyValueStore> store) {
    // Null puts in a fresh memory store, so Shared has an object to return. The old store is
    // released and, without another owner, saves and closes itself, so do not keep references from
    // earlier Shared calls.
    SharedSlot() = store ? std::move(store) : std::make_shared<KeyValueStore>();
}

}  // namespace engine
