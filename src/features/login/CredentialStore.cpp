/*
 * Keeps a single lazily opened key-value store behind static calls. Open is the way in for Get,
 * Set and Delete, and it reopens the store when the persistent folder's path has changed.
 */
#include "features/login/CredentialStore.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/Logger.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

namespace login {

namespace {

struct Opened {
    std::filesystem::path path;
    std::unique_ptr<engine::KeyValueStore> store;
};

Opened& State() {
    static Opened opened;
    return opened;
}

}  // namespace

engine::KeyValueStore* CredentialStore::Open() {
    auto& s = State();
    const auto root = engine::Folders::Root(engine::DataFolder::Persistent);
    const auto path = root.empty() ? std::filesystem::path() : root / kFileName;
    // The path is remembered for the fallback too, so a store in memory keeps its values while the
    // path stays the same.
    if (s.store && s.path == path) return s.store.get();
    s.store.reset();
    s.path = path;
    std::error_code ec;
    if (!path.empty()) std::filesystem::create_directories(root, ec);
    if (path.empty() || ec) {
        core::Logger::LogWarning("CredentialStore: no persistent folder; credentials are kept for this run only");
        s.store = std::make_unique<engine::KeyValueStore>();
        return s.store.get();
    }
    // Owner-only from its creation on: the umask covers the files SQLite makes beside it.
    const mode_t old = ::umask(077);
    s.store = std::make_unique<engine::KeyValueStore>(path.string());
    ::umask(old);
    ::chmod(path.c_str(), 0600);
    return s.store.get();
}

std::string CredentialStore::Get(const std::string& key) { return Open()->GetString(key); }

void CredentialStore::Set(const std::string& key, const std::string& value) {
    auto* store = Open();
    store->SetString(key, value);
    // Saved with each change, so nothing waits for a later flush or for Reset.
    store->Save();
}

void CredentialStore::Delete(const std::string& key) {
    auto* store = Open();
    store->DeleteKey(key);
    store->Save();
}

void CredentialStore::Reset() {
    State().store.reset();
    // Path and store are cleared together, leaving the state as it was before first use.
    State().path.clear();
}

}  // namespace login
