// The development server's state and answers: accounts and roles survive a restart on the same folder, passwords
// are kept only as salted hashes, tickets are single-use, the platform answers in the shapes the client reads, and
// a hostile game client neither stops the server nor harms its store.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FreshProcess.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "net/Packet.h"
#include "net/messages/Group01_Login.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "features/login/PlatformRecords.h"
#include "features/login/ThirdpartyPlatform.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with its contents at the end. The tests declare it before
// their stores and servers, so it is destroyed after them and the folder is not pulled away from
// under a store still in use.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer
        // of its own.
        std::string pattern = (fs::temp_directory_path() / "devstore-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The tests hand over this digest wherever a password is asked for; the plain word is not sent.
const std::string kDigest = "5eb65d433a752f20d1da4eb86c784c8a";  // MD5 of "secret"

// Two stores are opened in turn on one folder. The first is destroyed at the end of the inner
// block, so whatever the second one knows must have come from disk.
TEST(DevStore, AccountsRolesAndTheirStateSurviveARestartAndPasswordsAreNotStoredInTheClear) {
    TempDir dir;
    uint32_t id = 0;
    {
        devserver::DevStore store;
        std::string error;
        ASSERT_TRUE(store.Open(dir.path.string(), error)) << error;
        EXPECT_EQ(store.Register("alice01", kDigest), devserver::DevStore::Result::Ok);
        EXPECT_EQ(store.Register("alice01", kDigest), devserver::DevStore::Result::Exists);
        devserver::Account a;
        ASSERT_EQ(store.Authenticate("alice01", kDigest, a), devserver::DevStore::Result::Ok);
        id = a.id;
        devserver::Role role;
        role.accountId = id;
        role.name = "Ada";
        // CreateRole also fills in role.roleId, which the update and the saved states below depend
        // on.
        ASSERT_EQ(store.CreateRole(role), devserver::DevStore::Result::Ok);
        devserver::Role again;
        // A different account asks for the name, so the refusal is about the name and not about an
        // account that already has a role.
        again.accountId = id + 100;
        again.name = "Ada";
        EXPECT_EQ(store.CreateRole(again), devserver::DevStore::Result::Exists) << "a taken name";
        role.coin = 77;
        role.level = 3;
        EXPECT_TRUE(store.UpdateRole(role));
        EXPECT_TRUE(store.SaveState(role.roleId, "bag", "first"));
        // The same role and key a second time: this value must replace the first, and its
        // apostrophe must come back as written.
        EXPECT_TRUE(store.SaveState(role.roleId, "bag", "it's second"));
        EXPECT_FALSE(store.LoadState(role.roleId, "campaign")) << "never saved";
    }
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.path.string(), error)) << error;
    devserver::Account a;
    // The wrong digest has the full 32 digits, so the mismatch is what gets it refused and not its
    // length.
    EXPECT_EQ(store.Authenticate("alice01", "00000000000000000000000000000000", a),
              devserver::DevStore::Result::WrongPassword);
    EXPECT_EQ(store.Authenticate("nobody", kDigest, a), devserver::DevStore::Result::NoAccount);
    ASSERT_EQ(store.Authenticate("alice01", kDigest, a), devserver::DevStore::Result::Ok);
    EXPECT_EQ(a.id, id);
    auto role = store.RoleOf(id);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->name, "Ada");
    EXPECT_EQ(role->coin, 77u);
    EXPECT_EQ(role->level, 3);
    EXPECT_EQ(store.LoadState(role->roleId, "bag").value_or(""), "it's second") << "the last save wins";
    EXPECT_FALSE(store.LoadState(role->roleId + 1, "bag")) << "another role's state";

    std::ifstream file(dir.path / "devserver.db", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.find(kDigest), std::string::npos) << "the digest is a password-equivalent";
}

// The first ticket is tried with the wrong account and a second one is issued for the right
// account. The test therefore leaves open whether a failed try uses a ticket up.
TEST(DevStore, TicketsAreSingleUseAndBoundToTheirAccount) {
    TempDir dir;
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.path.string(), error)) << error;
    auto guest = store.Guest("g1");
    ASSERT_TRUE(guest);
    const std::string ticket = store.IssueTicket(guest->id);
    EXPECT_EQ(ticket.size(), 48u);
    EXPECT_FALSE(store.RedeemTicket(ticket, guest->id + 1)) << "another account's ticket";
    const std::string second = store.IssueTicket(guest->id);
    // A redeemed ticket yields the account's ID; a refused one yields an empty optional.
    EXPECT_EQ(store.RedeemTicket(second, guest->id), guest->id);
    EXPECT_FALSE(store.RedeemTicket(second, guest->id)) << "used once";
    // Asking for a known guest name yields an account again, where Register answers Exists for a
    // name already taken.
    EXPECT_FALSE(store.Guest("g1") == std::nullopt);
}

// Requests go over real HTTP and the answers through the client's own readers, so a change of
// shape on either side fails here.
TEST(AccountPlatform, AnswersInTheShapesTheClientReadsStrictly) {
    TempDir dir;
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.path.string(), error)) << error;
    engine::LocalHttpServer server;
    // No game server runs in this test; the address only has to come back in the login reply.
    devserver::GameAddress game{"127.0.0.1", 4242};
    devserver::ServeAccountPlatform(server, store, game);
    ASSERT_TRUE(server.Start());
    // Escapes the JSON with the client's own routine, sends it as raw bytes and blocks until the
    // answer is there. The timeout keeps a silent server from hanging the test.
    const auto post = [&](const char* path, const std::string& json) {
        const std::string body = login::ThirdpartyPlatform::EscapeBody(json);
        auto r = engine::HttpRequest::PostRaw(server.Url(path), std::vector<uint8_t>(body.begin(), body.end()));
        r->timeoutSeconds = 10;
        engine::HttpClient::SendBlocking(r);
        return r->text();
    };
    std::string readError;
    auto bare = login::ReadReply(post("/user", R"({"name":"bob0001","password":")" + kDigest + R"("})"), readError);
    ASSERT_TRUE(bare) << readError;
    EXPECT_EQ(bare->code, 0);
    EXPECT_EQ(login::ReadReply(post("/user", R"({"name":"bob0001","password":")" + kDigest + R"("})"), readError)->code,
              1103);

    auto auth =
        login::ReadAccountReply(post("/user/auth", R"({"name":"bob0001","password":")" + kDigest + R"("})"), readError);
    ASSERT_TRUE(auth) << readError;
    ASSERT_EQ(auth->code, 0);
    ASSERT_TRUE(auth->data);
    EXPECT_EQ(auth->data->acc_name, "bob0001");
    EXPECT_EQ(auth->data->server.port, 4242);
    // The ticket from the HTTP reply is redeemed in the store directly, which shows that the
    // platform issues tickets from the same store the game server is given.
    EXPECT_EQ(store.RedeemTicket(auth->data->tick, auth->data->acc_id), auth->data->acc_id);

    auto wrong = login::ReadAccountReply(post("/user/auth",
                                              R"({"name":"bob0001","password":"00000000000000000000000000000000"})"),
                                         readError);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->code, 1101);
    // A refusal still parses as a reply: it has a code but no data, so data must be tested before
    // it is used.
    EXPECT_FALSE(wrong->data);
    auto exists = login::ReadBoolReply(post("/user/exist", R"({"name":"bob0001"})"), readError);
    ASSERT_TRUE(exists && exists->data);
    EXPECT_TRUE(*exists->data);
    EXPECT_EQ(login::ReadReply(post("/user/auth", "not json"), readError)->code, 1201);
}

// A raw connection to the game server on 127.0.0.1.
struct RawClient {
    int fd = -1;
    explicit RawClient(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect leaves fd at -1, which the callers can check.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
    }
    ~RawClient() { Close(); }
    // May be called twice: resetting fd keeps the destructor from closing a number that the
    // server, running in this same process, may have been given since.
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing to a closed
    // connection into an error return; otherwise SIGPIPE would kill the test process.
    bool Write(const std::vector<uint8_t>& bytes) const {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The ID of the next whole frame, or -1 when none comes within the deadline or the connection ends.
    int ReadFrameId(std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        std::vector<uint8_t> in;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            // Waits in slices of 50 ms so that the deadline is looked at even when nothing
            // arrives.
            if (::poll(&p, 1, 50) <= 0) continue;
            uint8_t buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return -1;
            in.insert(in.end(), buffer, buffer + n);
            // The header is four bytes of length and two of ID, high byte first: 0x27 and 0x19 in
            // the last two give 0x27 << 8 | 0x19 = 10009.
            if (in.size() >= 6) return in[4] << 8 | in[5];
        }
        return -1;
    }
};

// Takes the length as given instead of counting the body, so a test can announce a false one. An
// honest length covers the two ID bytes and the body: Frame(4, 65000, {1, 2}) gives 00 00 00 04 FD
// E8 01 02.
std::vector<uint8_t> Frame(uint32_t length, uint16_t id, std::vector<uint8_t> body = {}) {
    std::vector<uint8_t> f = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(length >> 8),  static_cast<uint8_t>(length),
                              static_cast<uint8_t>(id >> 8),      static_cast<uint8_t>(id)};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

std::vector<uint8_t> PingFrame() {
    auto ping = net::PacketObject::Create<net::CsPing>();
    auto packet = ping->BuildPacket();
    packet->Flush();
    auto bytes = packet->bytes();
    packet->Destroy();
    ping->Destroy();
    return bytes;
}

// Bad frames, unknown and unreadable messages, a flood from a client that never reads its answers, and kills in
// the middle of a frame: the server goes on answering a well-behaved client, and its store keeps what it held.
TEST(DevGameServer, AHostileClientNeitherStopsTheServerNorHarmsItsStore) {
    TempDir dir;
    // Store and server are held by pointer so that the test can end them itself, the server first
    // because it works on the store.
    auto store = std::make_unique<devserver::DevStore>();
    std::string error;
    ASSERT_TRUE(store->Open(dir.path.string(), error)) << error;
    ASSERT_EQ(store->Register("carol01", kDigest), devserver::DevStore::Result::Ok);
    auto server = std::make_unique<devserver::GameServer>(*store);
    ASSERT_TRUE(server->Start());
    const int port = server->port();
    // Opens a new connection for each check, so it proves that the server still accepts clients as
    // well as answers them. A ping needs no login.
    const auto answered = [&] {
        RawClient good(port);
        return good.Write(PingFrame()) && good.ReadFrameId(std::chrono::seconds(10)) == net::ScPing::kID;
    };
    ASSERT_TRUE(answered());

    // A length of 1 cannot even cover the two ID bytes. The last case announces 200 bytes and
    // sends 5 of them, the ID and three of the body, so the server is left waiting for the rest
    // when the connection dies.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } hostile[] = {
        {"a frame too short for its ID", Frame(1, 10009)},
        {"a frame longer than any message", Frame(0xFFFFFF, 10009)},
        {"a message the server does not know", Frame(4, 65000, {1, 2})},
        {"a login cut short", Frame(3, net::CsLogin::kID, {0xFF})},
        {"half a frame, then the connection killed", Frame(200, net::CsLogin::kID, {1, 2, 3})},
    };
    for (const auto& h : hostile) {
        RawClient bad(port);
        ASSERT_GE(bad.fd, 0) << h.what;
        // The result is ignored on purpose: the server may already have closed on a bad frame.
        bad.Write(h.bytes);
        linger hard{1, 0};  // a reset rather than an orderly close
        ::setsockopt(bad.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        bad.Close();
        EXPECT_TRUE(answered()) << h.what;
    }

    // Pings without ever reading the answers, until the server has taken none for a second (it is stuck sending
    // to this client) or has closed the connection.
    RawClient flood(port);
    ::fcntl(flood.fd, F_SETFL, ::fcntl(flood.fd, F_GETFL) | O_NONBLOCK);
    std::vector<uint8_t> burst;
    for (int i = 0; i < 4096; ++i) {
        const auto ping = PingFrame();
        burst.insert(burst.end(), ping.begin(), ping.end());
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto taken = std::chrono::steady_clock::now();
    std::size_t offset = 0;
    // The loop also ends after 60 seconds in all, in case the server goes on taking pings. `taken`
    // moves only when bytes were accepted.
    while (std::chrono::steady_clock::now() < giveUp &&
           std::chrono::steady_clock::now() - taken < std::chrono::seconds(1)) {
        const ssize_t n = ::send(flood.fd, burst.data() + offset, burst.size() - offset, MSG_NOSIGNAL);
        if (n > 0) {
            // Goes on from the exact byte where the last send stopped and wraps at the end of the
            // burst. Restarting at a frame's beginning after a partial send would garble the
            // stream, and the server would meet a bad frame instead of a flood.
            offset = (offset + static_cast<std::size_t>(n)) % burst.size();
            taken = std::chrono::steady_clock::now();
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            break;  // closed by the server
        } else {
            // The socket's buffer is full; waits briefly for room instead of spinning.
            pollfd p{flood.fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
    // Asked while the flooding connection is still open, since closing it first would free the
    // server.
    EXPECT_TRUE(answered()) << "a client that never reads its answers holds up no other";
    flood.Close();

    server->Stop();
    server.reset();
    store.reset();
    // A new store on the same folder must still know the account registered before the bad clients
    // came.
    devserver::DevStore again;
    ASSERT_TRUE(again.Open(dir.path.string(), error)) << error;
    devserver::Account a;
    EXPECT_EQ(again.Authenticate("carol01", kDigest, a), devserver::DevStore::Result::Ok);
}

}  // namespace
