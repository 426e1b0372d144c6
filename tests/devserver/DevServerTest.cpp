// The development server's state and answers: accounts and roles survive a restart on the same folder, passwords
// are kept only as salted hashes, tickets are single-use, and the platform answers in the shapes the client reads.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

#include "FreshProcess.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "features/login/PlatformRecords.h"
#include "features/login/ThirdpartyPlatform.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "devstore-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string kDigest = "5ebe2294ecd0e0f08eab7690d2a6ee69";  // MD5 of "secret"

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
        ASSERT_EQ(store.CreateRole(role), devserver::DevStore::Result::Ok);
        devserver::Role again;
        again.accountId = id + 100;
        again.name = "Ada";
        EXPECT_EQ(store.CreateRole(again), devserver::DevStore::Result::Exists) << "a taken name";
        role.coin = 77;
        role.level = 3;
        EXPECT_TRUE(store.UpdateRole(role));
        EXPECT_TRUE(store.SaveState(role.roleId, "bag", "first"));
        EXPECT_TRUE(store.SaveState(role.roleId, "bag", "it's second"));
        EXPECT_FALSE(store.LoadState(role.roleId, "campaign")) << "never saved";
    }
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.path.string(), error)) << error;
    devserver::Account a;
    EXPECT_EQ(store.Authenticate("alice01", "00000000000000000000000000000000", a), devserver::DevStore::Result::WrongPassword);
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
    EXPECT_EQ(store.RedeemTicket(second, guest->id), guest->id);
    EXPECT_FALSE(store.RedeemTicket(second, guest->id)) << "used once";
    EXPECT_FALSE(store.Guest("g1") == std::nullopt);
}

TEST(AccountPlatform, AnswersInTheShapesTheClientReadsStrictly) {
    TempDir dir;
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.path.string(), error)) << error;
    engine::LocalHttpServer server;
    devserver::GameAddress game{"127.0.0.1", 4242};
    devserver::ServeAccountPlatform(server, store, game);
    ASSERT_TRUE(server.Start());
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
    EXPECT_EQ(login::ReadReply(post("/user", R"({"name":"bob0001","password":")" + kDigest + R"("})"), readError)->code, 1103);

    auto auth = login::ReadAccountReply(post("/user/auth", R"({"name":"bob0001","password":")" + kDigest + R"("})"), readError);
    ASSERT_TRUE(auth) << readError;
    ASSERT_EQ(auth->code, 0);
    ASSERT_TRUE(auth->data);
    EXPECT_EQ(auth->data->acc_name, "bob0001");
    EXPECT_EQ(auth->data->server.port, 4242);
    EXPECT_EQ(store.RedeemTicket(auth->data->tick, auth->data->acc_id), auth->data->acc_id);

    auto wrong = login::ReadAccountReply(post("/user/auth", R"({"name":"bob0001","password":"00000000000000000000000000000000"})"), readError);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->code, 1101);
    EXPECT_FALSE(wrong->data);
    auto exists = login::ReadBoolReply(post("/user/exist", R"({"name":"bob0001"})"), readError);
    ASSERT_TRUE(exists && exists->data);
    EXPECT_TRUE(*exists->data);
    EXPECT_EQ(login::ReadReply(post("/user/auth", "not json"), readError)->code, 1201);
}

}  // namespace
