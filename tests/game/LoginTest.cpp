// The composed client logs in against the development server started here on 127.0.0.1: the account platform on
// the update server's HTTP port and the stateful game server beside it. The first run of a device creates its guest
// account and role through the role-creation windows; a second run on the same device finds the same role. In the
// game, the client asks for the sample campaign stage, plays it through the combat window's pads, sees the result
// the server answered on the settlement and goes home from it, as `client --fight` does.
#include <algorithm>
#include <chrono>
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
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Settlement.h"
#include "features/login/AutoLogin.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window.h"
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

class LoginAgainstDevServer : public ::testing::Test {
protected:
    void SetUp() override {
        home = clienttest::PrepareDevice("login");
        state = home / "server-state";
        ASSERT_FALSE(home.empty());
        std::string error;
        ASSERT_TRUE(store.Open(state.string(), error)) << error;
        game = std::make_unique<devserver::GameServer>(store);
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

TEST_F(LoginAgainstDevServer, AStageIsPlayedThroughTheCombatWindowAndLeftFromItsSettlement) {
    std::string failure;
    bool created = false;
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    battleui::AutoFight fight({});
    std::vector<std::string> seen;
    bool won = false;
    std::string gold;
    // A whole fight: a longer bound than a single answer's.
    ASSERT_TRUE(StepUntil([&] {
        fight.Step();
        for (auto& line : fight.TakeLines()) seen.push_back(std::move(line));
        if (auto w = ui::Window::GetOpenedWindow<battleui::Window_Settlement>(); w && w->actived() && w->win_Panel) {
            won = won || w->win_Panel->activeSelf();
            if (w->win_goldAddText && !w->win_goldAddText->text().empty()) gold = w->win_goldAddText->text();
        }
        return fight.done();
    }, [&run] { run.Frame(); }, std::chrono::seconds(240))) << (seen.empty() ? std::string() : seen.back());
    EXPECT_TRUE(won);
    EXPECT_EQ(gold, "+100") << "the server's reward";
    EXPECT_TRUE(stage::Module_PVE::instance()->isSendWin);
    EXPECT_EQ(stage::Module_PVE::instance()->settlementStar, 3);
    const auto served = game->log();
    EXPECT_NE(std::find(served.begin(), served.end(), "chase over with state 0"), served.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "back home"), seen.end());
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

}  // namespace
