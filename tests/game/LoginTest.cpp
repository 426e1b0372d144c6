// The composed client logs in against the development server started here on 127.0.0.1: the account platform on
// the update server's HTTP port and the stateful game server beside it. The first run of a device creates its guest
// account and role through the role-creation windows; a second run on the same device finds the same role.
#include <algorithm>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "StepUntil.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/http/HttpRequest.h"
#include "engine/log/Console.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/scene/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Announcement.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/global/Module_Global.h"
#include "features/global/Window_Global.h"
#include "net/Packet.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group05_System.h"
#include "features/login/AutoLogin.h"
#include "features/login/CredentialStore.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "features/login/Window_Login.h"
#include "net/messages/Records.h"
#include "features/player/Module_Player.h"
#include "game/Composition.h"
#include "game/StandIns.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "net/Session.h"

namespace {

namespace fs = std::filesystem;

// One run of the client on a device whose storage survives between runs, against one server.
struct ClientRun {
    engine::Engine eng;
    game::StartScene scene;

    explicit ClientRun(const std::string& url) {
        engine::Platform::app().platform = engine::RuntimePlatform::Android;  // the engine starts as the desktop
        game::RegisterAll();
        game::Install(eng);
        game::UseServer(url);
        login::SdkManager::buildChannel = login::SdkTypeEnum::NoSDK;  // the device has no channel SDK
        scene = game::BuildStartScene();
        if (getenv("LOGIN_TEST_LOG")) engine::Console::SetEnabled(true);
    }
    ~ClientRun() { game::ResetAll(); }
    void Frame() {
        engine::HttpClient::Main().Wait(2);
        eng.Tick(1.0f / 30);
    }
    bool RunUntil(const std::function<bool()>& done) {
        return StepUntil(done, [this] { Frame(); });
    }
    // The login level up, then the auto-login until the game is entered (or it gives up).
    bool LogIn(login::AutoLogin::Options options, std::string& failure, bool& created) {
        if (!RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; })) return false;
        login::AutoLogin autoLogin(std::move(options));
        const bool ok = RunUntil([&] {
            autoLogin.Step();
            return (autoLogin.entered() && !level::Level::loading) || !autoLogin.failure().empty();
        });
        failure = autoLogin.failure();
        created = autoLogin.createdRole();
        return ok && autoLogin.entered();
    }
};

// A second player on the development server, speaking the protocol itself: its account and role made in the
// server's store, its ticket issued there. Reads never block: the composed client's frames run between them.
struct RawPlayer {
    int fd = -1;
    std::vector<uint8_t> in;
    std::deque<std::shared_ptr<net::PacketObject>> received;

    bool Connect(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawPlayer() {
        if (fd >= 0) ::close(fd);
    }
    void Send(const net::PacketObject& m) {
        auto packet = m.BuildPacket();
        packet->Flush();
        const auto bytes = packet->bytes();
        packet->Destroy();
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void Poll() {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            uint8_t buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            in.insert(in.end(), buffer, buffer + n);
        }
        while (in.size() >= 6) {
            const uint32_t length = (uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | in[3]) & 0xFFFFFFu;
            if (in.size() < length + 4) return;
            std::vector<uint8_t> frame(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length + 4));
            in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length + 4));
            const uint16_t id = static_cast<uint16_t>(frame[4] << 8 | frame[5]);
            auto packet = net::Packet::Build(static_cast<int64_t>(length) << 16 | id, std::move(frame), true);
            if (auto m = net::PacketObject::Create(*packet)) received.push_back(m);
            packet->Destroy();
        }
    }
    // The first received message of kind T, taken out; none yet.
    template <class T>
    std::shared_ptr<T> Take() {
        Poll();
        for (auto it = received.begin(); it != received.end(); ++it)
            if ((*it)->packetID() == T::kID) {
                auto m = std::static_pointer_cast<T>(*it);
                received.erase(it);
                return m;
            }
        return nullptr;
    }
};

class LoginAgainstDevServer : public ::testing::Test {
protected:
    void SetUp() override {
        home = clienttest::PrepareDevice("login");
        state = home / "server-state";
        ASSERT_FALSE(home.empty());
        std::string error;
        ASSERT_TRUE(store.Open(state.string(), error)) << error;
        game = std::make_unique<devserver::GameServer>(store);
        game->SetDataFolder(clienttest::kData.string());
        ASSERT_TRUE(game->Start());
        address.port = game->port();
        devserver::ServeAccountPlatform(server, store, address);
        ASSERT_TRUE(clienttest::ServeData(server));
        engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>((home / "prefs.db").string()));
    }
    void TearDown() override {
        game->Stop();
        server.Stop();
        engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>());
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    fs::path home, state;
    devserver::DevStore store;
    devserver::GameAddress address;
    std::unique_ptr<devserver::GameServer> game;
    engine::LocalHttpServer server;
};

TEST_F(LoginAgainstDevServer, GuestCreatesItsRoleOnceAndFindsItOnTheNextRun) {
    std::string failure;
    bool created = false;
    uint64_t roleId = 0;
    std::string roleName;
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_TRUE(created) << "a new guest has no role: the role-creation windows ran";
        auto player = player::Module_Player::instance();
        ASSERT_TRUE(player && player->roleInfo());
        roleId = player->roleInfo()->roleId;
        roleName = player->roleInfo()->roleName;
        EXPECT_NE(roleId, 0u);
        EXPECT_FALSE(roleName.empty());
        EXPECT_NE(level::Level::currentLevel(), 0) << "the home level replaced the login level";
        EXPECT_FALSE(login::CredentialStore::Get(login::CredentialStore::kGuestName).empty());
        EXPECT_EQ(engine::KeyValueStore::Shared().GetString(engine::Platform::device().uniqueIdentifier), "")
            << "the guest credential is not in the plain store";
        // Entering the game asks for the bulletins; the server's notice arrives in its seven parts.
        ASSERT_TRUE(run.RunUntil([] {
            auto a = global::Module_Announcement::instance();
            return a && !a->NoticeList().empty();
        }));
        const auto& notice = global::Module_Announcement::instance()->NoticeList().front();
        EXPECT_EQ(notice.menuTitle, "Welcome");
        EXPECT_EQ(notice.subTitle, "Development server");
        EXPECT_EQ(notice.activeyTitle, "Welcome");
    }
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_FALSE(created);
        auto player = player::Module_Player::instance();
        ASSERT_TRUE(player && player->roleInfo());
        EXPECT_EQ(player->roleInfo()->roleId, roleId);
        EXPECT_EQ(player->roleInfo()->roleName, roleName);
    }
}

TEST_F(LoginAgainstDevServer, NamedAccountIsRegisteredThenLogsInAndAWrongPasswordIsRefused) {
    std::string failure;
    bool created = false;
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({false, "player01", "secret99"}, failure, created)) << failure;
        EXPECT_TRUE(created);
        EXPECT_EQ(login::Window_Login::RememberedName(), "player01");
    }
    {
        ClientRun run(server.Url("/"));
        EXPECT_FALSE(run.LogIn({false, "player01", "wrong999"}, failure, created));
        EXPECT_NE(failure.find("1101"), std::string::npos) << failure;
        EXPECT_FALSE(net::Session::instance()->connected()) << "a refused authentication never reaches the game server";
    }
}

TEST_F(LoginAgainstDevServer, TheBagFillsFromTheServerAndItsRequestsLast) {
    std::string failure;
    bool created = false;
    using items::Module_Equip;
    const auto bag = [] { return Module_Equip::instance(); };
    uint64_t weaponId = 0, roleId = 0;
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        // A new role's bag: a weapon of its class worn, emblems, strengthen stones and debris.
        ASSERT_TRUE(run.RunUntil([&] { return bag()->weapon() && bag()->GetPropCount(3) == 20; }));
        auto player = player::Module_Player::instance();
        const auto weapon = bag()->weapon();
        weaponId = weapon->itemId;
        EXPECT_EQ(bag()->weaponID(), player->proto()) << "the weapon fits the class";
        EXPECT_EQ(player->GetCount(3), 20u);
        EXPECT_EQ(bag()->GetPropCount(10101), 10);
        ASSERT_TRUE(items::Module_Cangku::instance()->GetItemByGUID(weaponId));

        // Strengthen with two stones (100 experience): level 1 for 500 gold, answered by the item's new record.
        bag()->InitIntenAndEvoDic();
        const auto stones = bag()->GetProp(10101);
        ASSERT_TRUE(stones);
        const uint32_t gold = player->coinCount();
        bag()->SendIntentiEquip(weapon, {{stones, 2}});
        // Records are looked up afresh: a later bag list replaces them.
        const auto strength = [&] {
            const auto w = bag()->GetProp(weaponId);
            return w && w->growAttr && w->growAttr->equipAttr ? w->growAttr->equipAttr->strength : -1;
        };
        ASSERT_TRUE(run.RunUntil([&] { return strength() == 1; }));
        EXPECT_EQ(bag()->GetPropCount(10101), 8);
        ASSERT_TRUE(run.RunUntil([&] { return player->coinCount() == gold - 500; }));
        EXPECT_EQ(bag()->lastOperateType(), items::EnumOperateEquipType::None);

        // Compose five debris into a katana.
        bag()->Compose_ID(1);
        bag()->SendComposeAnyOne();
        ASSERT_TRUE(run.RunUntil([&] { return bag()->GetPropCount(12001) == 1 && bag()->GetPropFromBag(1002); }));

        // The lock shows once the server confirms it.
        const uint64_t emblem = bag()->ChangeToItemID(3);
        items::Module_Cangku::instance()->SetLock(emblem, 1);
        EXPECT_EQ(bag()->GetProp(emblem)->isLock, 0);
        ASSERT_TRUE(run.RunUntil([&] { return bag()->GetProp(emblem) && bag()->GetProp(emblem)->isLock == 1; }));
    }
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_FALSE(created);
        ASSERT_TRUE(run.RunUntil([&] { return bag()->weapon() && bag()->GetPropCount(3) == 20; }));
        EXPECT_EQ(bag()->weapon()->itemId, weaponId);
        EXPECT_EQ(bag()->weapon()->growAttr->equipAttr->strength, 1) << "the server kept the growth";
        EXPECT_EQ(bag()->GetProp(3)->isLock, 1);
        EXPECT_EQ(bag()->GetPropCount(12001), 1);
        EXPECT_TRUE(bag()->GetPropFromBag(1002));
        roleId = player::Module_Player::instance()->id_();
    }
    // A stored bag that does not read is noted and starts again rather than failing the login.
    ASSERT_TRUE(store.SaveState(roleId, "bag", "not a bag"));
    {
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        ASSERT_TRUE(run.RunUntil([&] { return bag()->weapon() && bag()->GetPropCount(3) == 20; }));
        EXPECT_EQ(bag()->GetPropCount(12001), 6);
        const auto log = game->log();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("did not read") != std::string::npos; }));
    }
}

// Invitations between two players on the development server: the composed client is invited by a second player
// and answers from the overlay's box; an unanswered box closes after 15 s of game time and sends nothing; a player
// who cannot take an invitation refuses it unseen.
TEST_F(LoginAgainstDevServer, AFriendMatchInvitationIsRefusedAcceptedOrLeftToExpire) {
    auto guest = store.Guest("inviter-device");
    ASSERT_TRUE(guest);
    devserver::Role inviterRole;
    inviterRole.accountId = guest->id;
    inviterRole.name = "Inviter";
    ASSERT_EQ(store.CreateRole(inviterRole), devserver::DevStore::Result::Ok);
    std::string failure;
    bool created = false;
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    const uint64_t invitee = player::Module_Player::instance()->roleInfo()->roleId;

    RawPlayer inviter;
    ASSERT_TRUE(inviter.Connect(game->port()));
    const auto await = [&]<class T>(std::shared_ptr<T>& out) { return run.RunUntil([&] { return (out = inviter.template Take<T>()) != nullptr; }); };
    {
        auto login = net::PacketObject::Create<net::CsLogin>();
        login->accId = guest->id;
        login->tick = store.IssueTicket(guest->id);
        inviter.Send(*login);
        std::shared_ptr<net::ScLogin> answer;
        ASSERT_TRUE(await(answer));
        ASSERT_EQ(answer->result, 0);
        inviter.Send(*net::PacketObject::Create<net::CsEnterGame>());
        std::shared_ptr<net::ScEnterGame> entered;
        ASSERT_TRUE(await(entered));
    }
    const auto invite = [&] {
        auto m = net::PacketObject::Create<net::CsMatchInvite>();
        m->targetId = invitee;
        m->pvpType = 1;
        inviter.Send(*m);
        std::shared_ptr<net::ScMatchInvite> sent;
        EXPECT_TRUE(await(sent));
        EXPECT_EQ(sent ? sent->result : -1, 0);
    };
    auto overlay = global::Module_Global::instance()->globalWindow();
    ASSERT_TRUE(overlay && overlay->mesbox && overlay->m_closeInvate && overlay->const_ok);
    const auto boxShown = [&] { return run.RunUntil([&] { return overlay->mesbox->activeSelf(); }); };

    // The box's close button refuses, with the one-space reason.
    invite();
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(overlay->Invate_Id->text(), std::to_string(inviterRole.roleId));
    overlay->m_closeInvate->Click();
    std::shared_ptr<net::ScRefuseInvite> refused;
    ASSERT_TRUE(await(refused));
    EXPECT_EQ(refused->roleId, invitee);
    EXPECT_EQ(refused->reason, " ");

    // Left alone, the box closes after 15 s of game time and nothing is sent.
    invite();
    ASSERT_TRUE(boxShown());
    for (int i = 0; i < 14 * 30; ++i) run.eng.Tick(1.0f / 30);
    EXPECT_TRUE(overlay->mesbox->activeSelf()) << "still open before the limit";
    for (int i = 0; i < 2 * 30; ++i) run.eng.Tick(1.0f / 30);
    EXPECT_FALSE(overlay->mesbox->activeSelf());

    // Accepting pairs both players.
    invite();
    ASSERT_TRUE(boxShown());
    overlay->const_ok->Click();
    std::shared_ptr<net::ScMatchInviteSuccess> paired;
    ASSERT_TRUE(await(paired));
    ASSERT_EQ(paired->infoList.size(), 2u);
    EXPECT_EQ(paired->infoList[1]->roleId, invitee);
    EXPECT_FALSE(inviter.Take<net::ScRefuseInvite>()) << "the expired invitation was never answered";

    // A player who cannot take invitations (the fight function still locked) refuses at once and sees nothing.
    global::Module_Global::Services::isActiveFunction.Set([](int32_t function) { return function != 14; });
    invite();
    ASSERT_TRUE(await(refused));
    EXPECT_EQ(refused->reason, " ");
    EXPECT_FALSE(overlay->mesbox->activeSelf());
}

}  // namespace
