#pragma once
// The development server's state: accounts (named ones with a salted, slow hash of the password digest they are
// sent, guests by name), the login tickets the platform hands out and the roles, in one SQLite file under the
// server's data folder. A fresh folder starts empty; a second run finds what the first one stored. Safe from any
// thread: the platform answers on its HTTP threads, the game server on its own.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace devserver {

struct Account {
    uint32_t id = 0;
    std::string name;
    bool guest = false;
};

struct Role {
    uint64_t roleId = 0;
    uint32_t accountId = 0;
    std::string name;
    int32_t gender = 0;
    int32_t proto = 0;
    int32_t level = 1;
    uint32_t exp = 0;
    uint32_t coin = 0;
    uint32_t diamond = 0;
    int64_t createdAt = 0;
};

struct Stmt;

class DevStore {
public:
    enum class Result { Ok, Exists, NoAccount, WrongPassword, Failed };

    // Opens (or creates) folder/devserver.db; false with the reason in `error`.
    bool Open(const std::string& folder, std::string& error);
    ~DevStore();

    // Named accounts: the client sends the MD5 digest of the password, which is stored only as a salted hash.
    Result Register(const std::string& name, const std::string& digest);
    Result Authenticate(const std::string& name, const std::string& digest, Account& out);
    // A guest is known by its name alone (the client's random credential): made on first sight, with a random id
    // so that nobody finds a guest account by counting.
    std::optional<Account> Guest(const std::string& name);
    bool Exists(const std::string& name);
    // A named account (not a guest, whose name is its credential) by its name; none for an unknown name.
    std::optional<Account> NamedAccount(const std::string& name);
    // Turns a guest account into a named one; only with the guest's own name (its credential): NoAccount else.
    Result Bind(uint32_t accountId, const std::string& guestName, const std::string& name, const std::string& digest);

    // A new ticket for the account (random, single use, valid for ten minutes).
    std::string IssueTicket(uint32_t accountId);
    // The account the ticket was issued to, once; none for an unknown, used or stale ticket.
    std::optional<uint32_t> RedeemTicket(const std::string& ticket, uint32_t accountId);

    std::optional<Role> RoleOf(uint32_t accountId);
    Result CreateRole(Role& role);  // Exists when the name is taken or the account has a role
    // Saves the role's money and growth (level, experience, coin, diamond).
    bool UpdateRole(const Role& role);
    // Gives the role a new name: Exists when another role has it.
    Result RenameRole(uint64_t roleId, const std::string& name);

    // A feature's state for a role, as one text value under a key of the feature's own ("bag", "campaign"): none
    // when never saved. A feature keeps its records there in a form of its choosing.
    std::optional<std::string> LoadState(uint64_t roleId, const std::string& key);
    bool SaveState(uint64_t roleId, const std::string& key, const std::string& value);

    // One request's writes as one transaction: Begin holds the store for the calling thread until Commit or
    // Rollback. Commit is false, and every write since Begin undone, when any of them failed.
    void Begin();
    bool Commit();
    void Rollback();
    // A stand-in for a full disk: while false every write fails as it would there.
    void SetWritable(bool writable);

private:
    bool Exec(const char* sql);
    // Steps a write; a failure is remembered for the transaction.
    bool Write(Stmt& q, bool constraintIsFailure = true);
    std::optional<Account> FindAccount(const std::string& name, std::string* salt, std::string* hash);
    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    bool m_inRequest = false;      // between Begin and Commit or Rollback
    bool m_inTransaction = false;  // begun by the request's first write
    bool m_failed = false;
    bool m_writable = true;
};

// PBKDF2-HMAC-SHA256 of the text with the salt, hex.
std::string SlowHash(const std::string& text, const std::string& salt);
std::string RandomHex(std::size_t bytes);

}  // namespace devserver
