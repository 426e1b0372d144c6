// The labyrinth played in the composed client against the development server: a guest logs in, the server's time
// step arrives on entering the game, the labyrinth is entered (its map level loads with its window and the
// walkers of the server's players), the own walker walks by the window's pad, a prop is used through the prop
// panel and the use confirmation, outcomes the server did not grant are refused, and the exit leaves for home.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "StepUntil.h"
#include "combat/creature/Creature.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/login/AutoLogin.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "game/Composition.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group11_Labyrinth.h"
#include "ui/window/Window.h"

namespace {

namespace fs = std::filesystem;
using labyrinth::Module_Labyrinth;

class LabyrinthAgainstDevServer : public ::testing::Test {
protected:
    void SetUp() override {
        home = clienttest::PrepareDevice("labyrinth");
        ASSERT_FALSE(home.empty());
        std::string error;
        ASSERT_TRUE(store.Open((home / "server-state").string(), error)) << error;
        game = std::make_unique<devserver::GameServer>(store);
        game->SetDataFolder(clienttest::kData.string());
        ASSERT_TRUE(game->Start());
        address.port = game->port();
        devserver::ServeAccountPlatform(server, store, address);
        ASSERT_TRUE(clienttest::ServeData(server));
        engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>((home / "prefs.db").string()));
        engine::Platform::app().platform = engine::RuntimePlatform::Android;
        game::RegisterAll();
        game::Install(eng);
        game::UseServer(server.Url("/"));
        login::SdkManager::buildChannel = login::SdkTypeEnum::NoSDK;
        scene = game::BuildStartScene();
    }
    void TearDown() override {
        game::ResetAll();
        game->Stop();
        server.Stop();
        engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>());
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    void Frame() {
        engine::HttpClient::Main().Wait(2);
        eng.Tick(1.0f / 30);
    }
    bool RunUntil(const std::function<bool()>& done) {
        return StepUntil(done, [this] { Frame(); });
    }
    bool Served(const std::string& line) const {
        const auto log = game->log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LogIn() {
        if (!RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; })) return false;
        login::AutoLogin autoLogin({});
        return RunUntil([&] {
                   autoLogin.Step();
                   return (autoLogin.entered() && !level::Level::loading) || !autoLogin.failure().empty();
               }) &&
               autoLogin.entered();
    }

    fs::path home;
    devserver::DevStore store;
    devserver::GameAddress address;
    std::unique_ptr<devserver::GameServer> game;
    engine::LocalHttpServer server;
    engine::Engine eng;
    game::StartScene scene;
};

TEST_F(LabyrinthAgainstDevServer, EnteredWalkedAPropUsedAndLeft) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }))
        << "the time step arrives on entering the game";

    // The home's labyrinth button, through the window router.
    std::shared_ptr<ui::Window> home;
    ASSERT_TRUE(RunUntil([&] { return (home = ui::Window::GetOpenedWindow(home::Window_Home::kName)) != nullptr; }));
    const auto tap = [&](const char* path) {
        auto go = home->gameObject()->Find(path);
        auto button = go ? go->GetComponent<engine::Button>() : nullptr;
        return RunUntil([&] { return button && go->activeInHierarchy() && button->interactable() && button->Click(); });
    };
    ASSERT_TRUE(tap("main/middle_right/dungeons_btn")) << "the dungeons panel";
    ASSERT_TRUE(tap("dungeons/labyrinth")) << "its labyrinth button";
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(RunUntil([&] {
        map = std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current);
        window = ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>();
        return map && !level::Level::loading && window && window->actived() && map->selfWalker() &&
               m->labyrinthSelfInfo();
    })) << "the map, its window, the own walker and the own state";
    EXPECT_EQ(m->areaPlayerDic.All().size(), 5u) << "the own role and four others";
    ASSERT_TRUE(RunUntil([&] { return map->m_players.size() == 4; })) << "one walker a frame for the others";
    // A new list of the same players creates no walker again.
    const auto before = m->GetTargetPlayer(9000002);
    m->SendLabyrinthPlayers();
    ASSERT_TRUE(RunUntil([&] { return m->GetTargetPlayer(9000002) != before; }));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(map->m_players.size(), 4u);

    // Walk right with the pad for a second.
    const auto hero = std::dynamic_pointer_cast<combat::Creature>(map->m_hero);
    ASSERT_TRUE(hero);
    const float startX = hero->position().x;
    for (int i = 0; i < 30; ++i) {
        window->OnMovementPadMove({1, 0}, {});
        Frame();
    }
    window->OnMovementPadStop({});
    EXPECT_GT(hero->position().x, startX + 0.1f);
    const std::string own = std::to_string(hero->roleId);
    ASSERT_TRUE(RunUntil([&] { return Served("labyrinth position of role " + own); })) << "reported within 3 s";

    // The map follows the module: a robot entering a stage is hidden, hiding others hides the rest.
    const auto robot = std::find_if(map->m_players.begin(), map->m_players.end(),
                                    [](const auto& w) { return w->roleInfo()->roleId == 9000001; });
    ASSERT_NE(robot, map->m_players.end());
    auto state = net::PacketObject::Create<net::ScMazePlayerState>();
    auto entry = net::PacketObject::Create<net::PMazePlayerState>();
    entry->roleId = 9000001;
    entry->state = 34;
    state->state.push_back(entry);
    m->_Packet(*state);
    EXPECT_EQ((*robot)->playerType(), labyrinth::LabyrinthCreature::LabyrinthCreatureType::InPveBattle);
    EXPECT_FALSE((*robot)->gameObject()->activeSelf());
    window->OnHidePlayerClick();
    for (const auto& w : map->m_players) EXPECT_FALSE(w->liveCreature()->gameObject()->activeSelf());
    EXPECT_TRUE(hero->gameObject()->activeSelf()) << "the own avatar stays";
    window->OnShowPlayerClick();

    // The bell protects the own role: the prop list, then its confirmation.
    window->OnPropBtnClick();
    ASSERT_TRUE(RunUntil([&] { return m->m_labyrinthPropDic.count(503) && window->m_propPanel->enable(); }));
    window->m_userPropPanel->ShowUserPropPanel(503, items::LabyrinthPropSubType::ProtectedProp, nullptr);
    window->m_userPropPanel->OnConfirmClick();
    ASSERT_TRUE(RunUntil([&] { return m->m_labyrinthPropDic.count(503) == 0; })) << "the last bell was used";
    EXPECT_TRUE(Served("labyrinth entered by role " + std::to_string(hero->roleId)));

    // Outcomes the server did not grant are refused.
    m->SendLabyrinthSneakOver(stage::PVEOverState::Success);
    m->SendChallengeLabyrinthOver(100, 100, stage::PVEOverState::Success);
    ASSERT_TRUE(RunUntil([&] { return Served("labyrinth challenge result refused"); }));
    EXPECT_TRUE(Served("labyrinth sneak result refused: no duel was granted"));

    window->OnExitCallback();
    ASSERT_TRUE(RunUntil([&] {
        return !level::Level::loading &&
               !std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current) &&
               Served("labyrinth left by role " +
                      std::to_string(player::Module_Player::instance()->roleInfo()->roleId));
    }));
    EXPECT_FALSE(m->pmazeInfo);
}

}  // namespace
