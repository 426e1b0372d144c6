/*
 * Keeps accounts, tickets, roles and per-role state in one SQLite file behind a single recursive
 * mutex. A request runs between Begin and Commit or Rollback, holding the mutex throughout. Write
 * opens the transaction at the first change and records failures in m_failed, which makes Commit
 * roll the whole request back. Outside a request SQLite commits each write by itself. Open must
 * succeed before any call that touches the tables.
 */
#include "devserver/DevStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace devserver {

namespace {

// The count is not stored with an account, so changing it makes the existing hashes stop matching.
constexpr int kIterations = 20000;
constexpr int64_t kTicketSeconds = 600;

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Hex(const unsigned char* p, std::size_t n) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += kHex[p[i] >> 4], out += kHex[p[i] & 15];
    return out;
}

}  // namespace

// One prepared statement, finalised on scope exit.
struct Stmt {
    // Null when the SQL does not prepare; Step then gives SQLITE_ERROR, which Write counts as a
    // failure. Pass a Stmt by reference, since a copy would finalise the same handle again.
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    // Parameters count from 1, columns from 0. SQLITE_TRANSIENT has SQLite copy the text, so a
    // temporary such as the result of SlowHash can be bound.
    Stmt& Text(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Int(int i, int64_t v) {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    int Step() { return s ? sqlite3_step(s) : SQLITE_ERROR; }
    std::string Col(int i) {
        const auto* t = sqlite3_column_text(s, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    int64_t ColInt(int i) { return sqlite3_column_int64(s, i); }
};

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) return {};
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

// The salt goes in as its hex text, not decoded, and the result is 64 hex characters, or empty on
// failure.
std::string SlowHash(const std::string& text, const std::string& salt) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kIterations, EVP_sha256(), sizeof out, out) != 1)
        return {};
    return Hex(out, sizeof out);
}

DevStore::~DevStore() {
    if (m_db) sqlite3_close(m_db);
}

bool DevStore::Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Returns true only when the statement ran to its end. With constraintIsFailure false, a broken
// UNIQUE rule is an answer for the caller to read and leaves the request able to commit; other
// errors set m_failed.
bool DevStore::Write(Stmt& q, bool constraintIsFailure) {
    // The transaction begins with its first write: a request that only reads costs the store nothing.
    if (m_inRequest && !m_inTransaction) {
        m_inTransaction = Exec("BEGIN IMMEDIATE");
        if (!m_inTransaction) {
            m_failed = true;
            return false;
        }
    }
    // While the store is set not writable the statement is not run, and SQLITE_FULL stands in as
    // its result, so the request fails as on a full disk.
    const int rc = m_writable ? q.Step() : SQLITE_FULL;
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_CONSTRAINT || constraintIsFailure) m_failed = true;
    return false;
}

// The mutex stays locked until Commit or Rollback, which must follow on the same thread. Being
// recursive, it lets the other methods lock it again within the request.
void DevStore::Begin() {
    m_mutex.lock();
    m_inRequest = true;
    m_failed = false;
}

// A request that wrote nothing and failed nothing returns true without touching the database.
// Otherwise one failure recorded by Write undoes the other writes, even if its caller ignored the
// result.
bool DevStore::Commit() {
    bool ok = !m_failed;
    if (m_inTransaction) {
        if (ok) ok = m_writable && Exec("COMMIT");
        // A COMMIT that fails can leave the transaction open; without this the next BEGIN would
        // fail.
        if (!ok) Exec("ROLLBACK");
    }
    m_inRequest = m_inTransaction = m_failed = false;
    m_mutex.unlock();
    return ok;
}

void DevStore::Rollback() {
    if (m_inTransaction) Exec("ROLLBACK");
    m_inRequest = m_inTransaction = m_failed = false;
    m_mutex.unlock();
}

void DevStore::SetWritable(bool writable) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_writable = writable;
}

bool DevStore::Open(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the state folder " + folder + ": " + ec.message();
        return false;
    }
    const std::string path = (std::filesystem::path(folder) / "devserver.db").string();
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
        error = "cannot open " + path;
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    // The chain stops at the first statement that fails, so sqlite3_errmsg below describes that
    // one. The tables are made only if absent, so an existing file keeps its rows.
    const bool ok =
        Exec("PRAGMA journal_mode=WAL") &&
        // A commit reaches the log without waiting for the disk: a killed server loses nothing, and the store stays
        // whole even on a power cut (which may take back the last commits).
        Exec("PRAGMA synchronous=NORMAL") &&
        Exec(
            "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL,"
            " guest INTEGER NOT NULL, salt TEXT NOT NULL, hash TEXT NOT NULL)") &&
        Exec(
            "CREATE TABLE IF NOT EXISTS tickets (ticket TEXT PRIMARY KEY, account INTEGER NOT NULL, expires INTEGER NOT NULL)") &&
        Exec(
            "CREATE TABLE IF NOT EXISTS roles (id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER UNIQUE NOT NULL,"
            " name TEXT UNIQUE NOT NULL, gender INTEGER, proto INTEGER, level INTEGER, exp INTEGER, coin INTEGER,"
            " diamond INTEGER, created INTEGER)") &&
        Exec(
            "CREATE TABLE IF NOT EXISTS role_state (role INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
            " PRIMARY KEY (role, key))");
    if (!ok) error = std::string("cannot set up ") + path + ": " + sqlite3_errmsg(m_db);
    return ok;
}

// Takes no lock itself: its callers hold the mutex. salt and hash may be null and are written only
// when the account exists.
std::optional<Account> DevStore::FindAccount(const std::string& name, std::string* salt, std::string* hash) {
    Stmt q(m_db, "SELECT id, guest, salt, hash FROM accounts WHERE name = ?");
    q.Text(1, name);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    Account a{static_cast<uint32_t>(q.ColInt(0)), name, q.ColInt(1) != 0};
    if (salt) *salt = q.Col(2);
    if (hash) *hash = q.Col(3);
    return a;
}

std::optional<Account> DevStore::NamedAccount(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto account = FindAccount(name, nullptr, nullptr);
    if (account && account->guest) return std::nullopt;
    return account;
}

DevStore::Result DevStore::Register(const std::string& name, const std::string& digest) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The name is looked up first because a clash inside Write would mark the whole request as
    // failed.
    if (FindAccount(name, nullptr, nullptr)) return Result::Exists;
    const std::string salt = RandomHex(16);
    Stmt q(m_db, "INSERT INTO accounts (name, guest, salt, hash) VALUES (?, 0, ?, ?)");
    q.Text(1, name).Text(2, salt).Text(3, SlowHash(digest, salt));
    return Write(q) ? Result::Ok : Result::Failed;
}

// out is set only on Ok. A guest answers as NoAccount, since its salt and hash are empty.
DevStore::Result DevStore::Authenticate(const std::string& name, const std::string& digest, Account& out) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string salt, hash;
    auto a = FindAccount(name, &salt, &hash);
    if (!a || a->guest) return Result::NoAccount;
    const std::string given = SlowHash(digest, salt);
    // CRYPTO_memcmp takes the same time wherever the texts differ, but it reads hash.size() bytes
    // from both, so the lengths must be compared first.
    if (given.size() != hash.size() || CRYPTO_memcmp(given.data(), hash.data(), hash.size()) != 0)
        return Result::WrongPassword;
    out = *a;
    return Result::Ok;
}

std::optional<Account> DevStore::Guest(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (auto a = FindAccount(name, nullptr, nullptr)) return a->guest ? a : std::nullopt;
    for (int tries = 0; tries < 8; ++tries) {
        const std::string hex = RandomHex(4);
        // std::stoul throws on an empty string. As an example, 00000005 becomes 0x01000005, or
        // 16777221.
        if (hex.empty()) return std::nullopt;
        // 2^24 to 2^31: apart from the named accounts' counted ids, and positive in every client's integer.
        const auto id = static_cast<uint32_t>((std::stoul(hex, nullptr, 16) & 0x7FFFFFFFu) | 0x1000000u);
        Stmt q(m_db, "INSERT INTO accounts (id, name, guest, salt, hash) VALUES (?, ?, 1, '', '')");
        q.Int(1, id).Text(2, name);
        // A random id already in use breaks the primary key; passing false keeps that from failing
        // the request, and the loop draws another.
        if (Write(q, false)) return Account{id, name, true};
        if (FindAccount(name, nullptr, nullptr)) return std::nullopt;  // taken meanwhile
    }
    return std::nullopt;
}

bool DevStore::Exists(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return FindAccount(name, nullptr, nullptr).has_value();
}

// The guest's row is changed in place and keeps its id, so roles and tickets tied to that id stay
// with the account.
DevStore::Result DevStore::Bind(uint32_t accountId, const std::string& guestName, const std::string& name,
                                const std::string& digest) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto guest = FindAccount(guestName, nullptr, nullptr);
    if (guestName.empty() || !guest || !guest->guest || guest->id != accountId) return Result::NoAccount;
    if (FindAccount(name, nullptr, nullptr)) return Result::Exists;
    const std::string salt = RandomHex(16);
    Stmt q(m_db, "UPDATE accounts SET name = ?, guest = 0, salt = ?, hash = ? WHERE id = ? AND guest = 1");
    q.Text(1, name).Text(2, salt).Text(3, SlowHash(digest, salt)).Int(4, accountId);
    if (!Write(q)) return Result::Failed;
    return sqlite3_changes(m_db) == 1 ? Result::Ok : Result::NoAccount;
}

std::string DevStore::IssueTicket(uint32_t accountId) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::string ticket = RandomHex(24);
    if (ticket.empty()) return {};
    Stmt clean(m_db, "DELETE FROM tickets WHERE expires < ?");
    clean.Int(1, Now());
    Write(clean);
    Stmt q(m_db, "INSERT INTO tickets (ticket, account, expires) VALUES (?, ?, ?)");
    q.Text(1, ticket).Int(2, accountId).Int(3, Now() + kTicketSeconds);
    return Write(q) ? ticket : std::string();
}

std::optional<uint32_t> DevStore::RedeemTicket(const std::string& ticket, uint32_t accountId) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Stmt q(m_db, "SELECT account, expires FROM tickets WHERE ticket = ?");
    q.Text(1, ticket);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    const auto account = static_cast<uint32_t>(q.ColInt(0));
    const int64_t expires = q.ColInt(1);
    // Deleted before the checks below, so a ticket is used up even when it is expired or shown for
    // another account. A rollback of the request brings it back.
    Stmt del(m_db, "DELETE FROM tickets WHERE ticket = ?");
    del.Text(1, ticket);
    if (!Write(del)) return std::nullopt;  // a ticket that cannot be used up is not honoured
    // A ticket issued at 1000 expires at 1600: it is still taken at 1600, but not at 1601.
    if (expires < Now() || account != accountId) return std::nullopt;
    return account;
}

// The account column is UNIQUE, so there is at most one row. The ColInt and Col indexes follow the
// SELECT's order; change both together.
std::optional<Role> DevStore::RoleOf(uint32_t accountId) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Stmt q(m_db, "SELECT id, name, gender, proto, level, exp, coin, diamond, created FROM roles WHERE account = ?");
    q.Int(1, accountId);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    Role r;
    r.roleId = static_cast<uint64_t>(q.ColInt(0));
    r.accountId = accountId;
    r.name = q.Col(1);
    r.gender = static_cast<int32_t>(q.ColInt(2));
    r.proto = static_cast<int32_t>(q.ColInt(3));
    r.level = static_cast<int32_t>(q.ColInt(4));
    r.exp = static_cast<uint32_t>(q.ColInt(5));
    r.coin = static_cast<uint32_t>(q.ColInt(6));
    r.diamond = static_cast<uint32_t>(q.ColInt(7));
    r.createdAt = q.ColInt(8);
    return r;
}

DevStore::Result DevStore::CreateRole(Role& role) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    role.createdAt = Now();
    Stmt q(
        m_db,
        "INSERT INTO roles (account, name, gender, proto, level, exp, coin, diamond, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.Int(1, role.accountId)
        .Text(2, role.name)
        .Int(3, role.gender)
        .Int(4, role.proto)
        .Int(5, role.level)
        .Int(6, role.exp);
    q.Int(7, role.coin).Int(8, role.diamond).Int(9, role.createdAt);
    // A constraint leaves m_failed as it was, and Exists then means the name is taken or the
    // account already has a role. A flag newly set here means another error.
    const bool failedBefore = m_failed;
    if (!Write(q, false)) return m_failed && !failedBefore ? Result::Failed : Result::Exists;
    role.roleId = static_cast<uint64_t>(sqlite3_last_insert_rowid(m_db));
    return Result::Ok;
}

// Writes just these four columns. SQLite counts matched rows even when the values are unchanged,
// so false means a failed write or an unknown id.
bool DevStore::UpdateRole(const Role& role) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Stmt q(m_db, "UPDATE roles SET level = ?, exp = ?, coin = ?, diamond = ? WHERE id = ?");
    q.Int(1, role.level)
        .Int(2, role.exp)
        .Int(3, role.coin)
        .Int(4, role.diamond)
        .Int(5, static_cast<int64_t>(role.roleId));
    return Write(q) && sqlite3_changes(m_db) == 1;
}

DevStore::Result DevStore::RenameRole(uint64_t roleId, const std::string& name) {
    std::lock_guard lock(m_mutex);
    Stmt q(m_db, "UPDATE roles SET name = ? WHERE id = ?");
    q.Text(1, name).Int(2, static_cast<int64_t>(roleId));
    const int rc = q.Step();
    if (rc == SQLITE_CONSTRAINT) return Result::Exists;
    return rc == SQLITE_DONE && sqlite3_changes(m_db) == 1 ? Result::Ok : Result::Failed;
}

std::optional<std::string> DevStore::LoadState(uint64_t roleId, const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Stmt q(m_db, "SELECT value FROM role_state WHERE role = ? AND key = ?");
    q.Int(1, static_cast<int64_t>(roleId)).Text(2, key);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return q.Col(0);
}

// The primary key on role and key allows one row, so a second save replaces the whole value.
bool DevStore::SaveState(uint64_t roleId, const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Stmt q(
        m_db,
        "INSERT INTO role_state (role, key, value) VALUES (?, ?, ?) ON CONFLICT (role, key) DO UPDATE SET value = excluded.value");
    q.Int(1, static_cast<int64_t>(roleId)).Text(2, key).Text(3, value);
    return Write(q);
}

}  // namespace devserver
