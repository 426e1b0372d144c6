#pragma once
// The device's secure credential storage as the login uses it: the remembered password and the guest account's
// name, kept apart from the plain key-value store. On this platform it is a store of its own in the persistent
// folder, readable by the user alone; the store follows the persistent folder and is opened on first use.
#include <memory>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace login {

class CredentialStore {
public:
    static constexpr const char* kPassword = "password";
    static constexpr const char* kGuestName = "guestName";
    static constexpr const char* kFileName = "credentials.db";

    static std::string Get(const std::string& key);
    static void Set(const std::string& key, const std::string& value);
    static void Delete(const std::string& key);
    // Closes the store (the process reset); the next use opens it again.
    static void Reset();

private:
    static engine::KeyValueStore* Open();
};

}  // namespace login
