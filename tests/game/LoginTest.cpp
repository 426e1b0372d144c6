// The composed client logs in against the development server started here on 127.0.0.1: the account platform on
// the update server's HTTP port and the stateful game server beside it. The first run of a device creates its guest
// account and role through the role-creation windows; a second run on the same device finds the same role.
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
#include "features/global/Module_Global.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/PropItemInfo.h"
#include "features/npc/Module_Npc.h"
#include "features/pet/PetInfo.h"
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
#include "boot/GeneralConfigInfo.h"
#include "combat/creature/Creature.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/window/Window.h"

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

// After login the game enters the home: the home scene with the own character on its start node and the main
// menu open on its main panel; the bond records and the pet task state arrive. Training and back lands on the
// fight panel the player left from; a stage's reopen kind is pressed on the next return and cleared.
TEST_F(LoginAgainstDevServer, EntersTheHomeWithItsMenuAndComesBackAfterAStage) {
    using home::HomeIcons;
    using home::Window_Home;
    std::string failure;
    bool created = false;
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    const auto menu = [] {
        auto w = ui::Window::GetOpenedWindow<Window_Home>();
        return w && w->actived() && !level::Level::loading ? w : nullptr;
    };
    const auto homeLevel = [] { return std::dynamic_pointer_cast<home::Level_Home>(level::Level::current); };
    ASSERT_TRUE(run.RunUntil([&] { return menu() && homeLevel() && homeLevel()->master(); }));
    EXPECT_EQ(level::Level::currentLevel(), boot::GeneralConfigInfo::shomeLevel());
    const auto master = homeLevel()->master();
    ASSERT_TRUE(master->gameObject());
    EXPECT_EQ(master->gameObject()->name(), "player");
    EXPECT_EQ(master->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    EXPECT_TRUE(master->gameObject()->activeInHierarchy());
    EXPECT_EQ(homeLevel()->cameraShowType(), home::CameraShowType::Home);
    EXPECT_FALSE(homeLevel()->HasOtherCameraShow());
    EXPECT_EQ(menu()->current(), Window_Home::Main);
    ASSERT_TRUE(run.RunUntil([] {
        auto npcs = npc::Module_Npc::instance();
        auto hub = home::Module_Home::instance();
        return npcs && npcs->allNpcs().size() == 2 && hub && hub->LocalPetInfo;
    }));
    EXPECT_EQ(npc::Module_Npc::instance()->GetTargetNpc(npc::NpcTypeID::WishNpc)->mode(), "model_hero_sword");
    // The hub's characters under the start node: an NPC wearing its bond record's outfit, which the scene keeps;
    // a screen that shows none of them, then the player alone.
    auto hub = home::Module_Home::instance();
    auto npc = hub->CreatNpc(4, {1, 0, 2}, {0, 180, 0}, "npc_wish");
    ASSERT_TRUE(npc && npc->gameObject());
    EXPECT_EQ(homeLevel()->npc(), npc);
    EXPECT_EQ(npc->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    EXPECT_FALSE(hub->CreatNpc(9, {}, {}, "nobody")) << "an NPC without a record";
    hub->HideOthers(nullptr);
    EXPECT_FALSE(master->gameObject()->activeSelf());
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_FALSE(home::Module_Home::playerVisible());
    hub->HideOthers(std::string(home::Module_Home::PLAYER_OBJECT_NAME));
    EXPECT_TRUE(master->gameObject()->activeSelf());
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_TRUE(home::Module_Home::playerVisible());
    // Pets on show (pet 60's places in the sample data): the fighting pet beside the character, kept when asked
    // for again; a pet of the pet screens whose load a screen showing the player alone stops, then shown.
    auto shownPet = std::make_shared<pet::PetInfo>();
    shownPet->CPetInfo = std::make_shared<items::PropItemInfo>();
    shownPet->CPetInfo->ID = 60;
    shownPet->upGradeRecord = std::make_shared<pet::PetUpGradeInfo>();
    auto grade = std::make_shared<pet::PetUpGradeInfo::UpGradeInfo>();
    grade->mode = grade->fightMode = "model_hero_sword";
    grade->stateMachine = grade->UIstateMachine = 1;
    shownPet->upGradeRecord->upGradeInfos.push_back(grade);
    homeLevel()->CreateFightingPet(shownPet);
    ASSERT_TRUE(run.RunUntil([&] { return homeLevel()->fightingPet() != nullptr; }));
    const auto fighting = homeLevel()->fightingPet();
    EXPECT_EQ(fighting->gameObject()->name(), "FightingPet");
    EXPECT_EQ(fighting->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    homeLevel()->CreateFightingPet(shownPet);
    EXPECT_FALSE(homeLevel()->loadingPet()) << "the same pet is shown already";
    EXPECT_EQ(homeLevel()->fightingPet(), fighting);
    homeLevel()->CreatePet(shownPet, false);
    EXPECT_TRUE(homeLevel()->loadingPet());
    hub->HideOthers(std::string(home::Module_Home::PLAYER_OBJECT_NAME));
    EXPECT_FALSE(homeLevel()->loadingPet());
    homeLevel()->CreatePet(shownPet, false);
    ASSERT_TRUE(run.RunUntil([&] { return homeLevel()->pet() != nullptr; }));
    EXPECT_EQ(homeLevel()->pet()->name(), "pet");
    EXPECT_FLOAT_EQ(homeLevel()->pet()->transform()->localScale().x, 1.5f);
    homeLevel()->DestroyFightPet();
    EXPECT_FALSE(homeLevel()->fightingPet());
    // A window lines the character up, and the hub puts it back.
    auto place = std::make_shared<ui::ShowCreatureInfo::SizeAndPos>();
    place->pos = {3, 0, 1};
    place->size = 2;
    hub->DispatchParams(home::Module_Home::EventSetMasterPosition, place);
    EXPECT_DOUBLE_EQ(master->LogicPosition().x(), 3.0);
    EXPECT_FLOAT_EQ(master->gameObject()->transform()->localScale().x, 2.0f);
    hub->ResetPlayer();
    EXPECT_DOUBLE_EQ(master->LogicPosition().x(), homeLevel()->originMasterPos().x());
    EXPECT_FLOAT_EQ(master->gameObject()->transform()->localScale().x, 1.0f);
    // A window asks for the ranking set-up: its camera and stage show, the main camera stops drawing.
    home::Module_Home::instance()->DispatchParams(home::Module_Home::EventSwitchCameraMode, home::CameraShowType::Rank);
    EXPECT_EQ(homeLevel()->cameraShowType(), home::CameraShowType::Rank);
    ASSERT_TRUE(homeLevel()->rankCamera && homeLevel()->mainCamera());
    EXPECT_TRUE(homeLevel()->rankCamera->gameObject()->activeSelf());
    EXPECT_FALSE(homeLevel()->mainCamera()->enabled());
    EXPECT_TRUE(homeLevel()->HasOtherCameraShow());
    homeLevel()->SwitchCameraByType(home::CameraShowType::Home);
    EXPECT_FALSE(homeLevel()->HasOtherCameraShow());
    // A summon on the pet stage: an egg opens with the UI held, the summon effect plays, and the hold ends with it.
    home::Module_Home::instance()->DispatchParams(home::Module_Home::EventSwitchCameraMode, home::CameraShowType::PetSummon);
    ASSERT_TRUE(homeLevel()->petCamera && homeLevel()->summonEffect);
    EXPECT_TRUE(homeLevel()->petCamera->gameObject()->activeSelf());
    home::Module_Home::instance()->DispatchParams(home::Module_Home::EventSummonSuccess);
    EXPECT_TRUE(homeLevel()->eggAnimator);
    EXPECT_TRUE(global::Module_Global::isLocked());
    ASSERT_TRUE(run.RunUntil([] { return !global::Module_Global::isLocked(); }));
    EXPECT_TRUE(homeLevel()->summonEffect->activeSelf());
    homeLevel()->SwitchCameraByType(home::CameraShowType::Home);
    // A red dot raised by a feature shows on its button: the quest's second mark only.
    home::Module_Home::instance()->UpdateIconState(HomeIcons::Quest, true, 1);
    const auto& quest = menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Quest)];
    ASSERT_TRUE(quest.mark0 && quest.mark1);
    EXPECT_FALSE(quest.mark0->activeSelf());
    EXPECT_TRUE(quest.mark1->activeSelf());
    // The dungeon panel shows the pet task that can be opened.
    menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Dungeon)].Invoke();
    EXPECT_EQ(menu()->current(), Window_Home::Dungeon);
    ASSERT_TRUE(menu()->m_petHighlight);
    EXPECT_TRUE(menu()->m_petHighlight->gameObject()->activeSelf());
    // Opening it (the task panel's confirm): the server opens it for the day and the menu shows the task panel.
    home::Module_Home::instance()->Opentask();
    ASSERT_TRUE(run.RunUntil([] { return home::Module_Home::instance()->PetTaskopen; }));
    ASSERT_TRUE(menu()->m_tips);
    EXPECT_TRUE(menu()->m_tips->activeSelf());

    // Training from the fight panel, then the settings window's leave: home again, on the fight panel.
    menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Fight)].Invoke();
    menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Train)].Invoke();
    ASSERT_TRUE(run.RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == boot::GeneralConfigInfo::sTrainLevel(); }));
    settings::Window_Settings::Services::leaveFight();
    ASSERT_TRUE(run.RunUntil([&] { return menu() && homeLevel() && homeLevel()->master(); }));
    EXPECT_EQ(menu()->current(), Window_Home::Fight);
    EXPECT_EQ(home::Module_Home::instance()->nextAction, HomeIcons::Unused);

    // A stage's reopen kind: its campaign page is pressed once on the return, then cleared.
    stage::Module_PVE::instance()->reopenPanelType(stage::PVEReOpenPanel::ChasePanel);
    EXPECT_EQ(home::Module_Home::instance()->nextAction, HomeIcons::Attack);
    level::LevelLoader::goHome();
    ASSERT_TRUE(run.RunUntil([&] { return menu() && homeLevel() && homeLevel()->master() && menu()->current() == Window_Home::Main; }));
    EXPECT_EQ(home::Module_Home::instance()->nextAction, HomeIcons::Unused);
}

}  // namespace
