// The client as apps/client composes it, launched against the development content of data/ on 127.0.0.1: every
// service the composition binds is checked through the running client, not through a test-bound hook. The test
// stands in only for the outside world: the device (its storage and CPU), the update server, the game server and
// the wall clock.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/camera/ImageEffects.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "core/SceneObject.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "engine/time/WallClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group01_Login.h"
#include "settings/UISoundEffect.h"
#include "features/records/PropItemInfo.h"
#include "game/Composition.h"
#include "game/StandIns.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "net/PacketRegistry.h"
#include "net/Session.h"
#include "net/messages/Catalogue.h"
#include "settings/CameraEffects.h"
#include "settings/UIAudio.h"
#include "settings/Window_Settings.h"
#include "combat/action/CombatConfig.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window_DefaultLoading.h"
#include "ui/window/WindowServices.h"
#include "settings/SettingsManager.h"
#include "tools/DevContent.h"
#include "ui/UIManager.h"
#include "ui/window/Window.h"
#include "features/items/RecordShortcuts.h"
#include "util/Util.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using clienttest::kData;

// Records of the wire, as far as the item shortcuts read them.
struct PEquipAttr {
    uint8_t strength = 0;
    uint32_t strengthExpr = 0;
    uint8_t advance = 0;
    std::vector<std::shared_ptr<struct PAttr>> fixedAttrs;
};
struct PAttr {
    uint16_t id = 0;
    double value = 0;
};
struct PGrowAttr {
    std::shared_ptr<PEquipAttr> equipAttr;
    uint32_t suitId = 0;
};
struct PItem {
    uint16_t itemTypeId = 0;
    std::shared_ptr<PGrowAttr> growAttr;
};
struct PFashion {
    uint16_t weapon = 0;
};
struct PPlayer {
    uint8_t roleProto = 0;
    std::shared_ptr<PFashion> fashion;
};

class ComposedClient : public ::testing::Test {
protected:
    void SetUp() override {
        home = clienttest::PrepareDevice("composed");
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(clienttest::ServeData(server));

        game::RegisterAll();
        game::Install(eng);
        game::UseServer(server.Url("/"));
        core::Platform::log.Set([this](core::LogSeverity severity, const std::string& line) {
            if (severity != core::LogSeverity::Info) problems.push_back(line);
        });
        scene = game::BuildStartScene();
    }
    void TearDown() override {
        game::ResetAll();
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    void Frame() {
        engine::HttpClient::Main().Wait(2);
        eng.Tick(1.0f / 30);
    }
    // Runs frames until `done` holds or 60 s of real time pass.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!done() && Clock::now() < deadline) Frame();
        return done();
    }
    // The launch, up to the login level loaded and in force.
    bool Launch() {
        return RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; });
    }

    fs::path home;
    engine::LocalHttpServer server;
    engine::Engine eng;
    game::StartScene scene;
    std::vector<std::string> problems;  // warning and error lines of the game log
};

// Every subsystem's component kinds together: no name is registered by two kinds (one would shadow the other).
TEST_F(ComposedClient, EachComponentNameBelongsToOneKind) {
    std::string names;
    for (const auto& name : engine::ComponentRegistry::duplicates()) names += name + " ";
    EXPECT_EQ(names, "");
}

TEST_F(ComposedClient, LaunchReachesTheLoginLevelThroughTheLevelTable) {
    ASSERT_TRUE(Launch());
    // Level 0 loaded through the pipeline: its scene from its bundle, its environment, its windows.
    auto login = std::dynamic_pointer_cast<level::Level_Login>(level::Level::current);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->name, "level_login");
    EXPECT_EQ(login->map, "level_login");
    EXPECT_EQ(eng.scenes().activeScene().name(), "level_login");
    ASSERT_TRUE(login->root());
    EXPECT_EQ(login->root()->name(), "levelRoot");
    ASSERT_TRUE(login->mainCamera());
    EXPECT_EQ(login->mainCamera()->gameObject()->name(), "main");
    EXPECT_FLOAT_EQ(login->mainCamera()->fieldOfView, 30.0f);
    ASSERT_TRUE(login->directionalLight());
    EXPECT_EQ(login->directionalLight()->gameObject()->name(), "sun");
    EXPECT_EQ(login->edge(), (engine::Vector3{1, 0, 0.5f})) << "the edge component of the combat layer";
    EXPECT_TRUE(RunUntil([] { return ui::Window::GetOpenedWindow("window_login") != nullptr; }))
        << "the login level opens its window";
    // A resolution change refits the cameras under "cameras", inactive ones too, and no other.
    const engine::Rect odd{0.1f, 0.1f, 0.5f, 0.5f};
    auto hidden = engine::GameObject::CreateChild(login->root()->FindChild("cameras"), "hidden");
    auto hiddenCamera = hidden->AddComponent<engine::Camera>();
    hidden->SetActive(false);
    auto other = engine::GameObject::CreateChild(login->objects(), "other")->AddComponent<engine::Camera>();
    for (const auto& c : {login->mainCamera(), hiddenCamera, other}) c->rect = odd;
    settings::SettingsManager::instance()->DispatchEvent(settings::SettingsManager::kResolutionChanged);
    EXPECT_NE(login->mainCamera()->rect, odd);
    EXPECT_EQ(hiddenCamera->rect, login->mainCamera()->rect);
    EXPECT_EQ(other->rect, odd);

    auto loading = ui::Window::GetOpenedWindow("window_defaultLoading");
    ASSERT_TRUE(loading) << "the default loading window followed the load";
    EXPECT_TRUE(loading->markedGlobal);
    EXPECT_TRUE(core::Game::started);
    EXPECT_EQ(problems, std::vector<std::string>{}) << "the launch reads every sample table without a warning";

    // Every table of the data bundle has its registered class.
    size_t tables = 0;
    for (const auto& entry : fs::directory_iterator(kData / "bundles/data"))
        tables += entry.path().filename().string().starts_with("config_");
    EXPECT_EQ(boot::ConfigManager::tableCount(), tables);

    // The modules that exist, in the fixed creation order, and the whole message registry.
    std::vector<std::string> modules;
    // The GM module exists in a developer build only.
    for (const auto& m : core::ObjectManager::GetAll<core::Module>())
        if (m->name != "module_gm") modules.push_back(m->name);
    EXPECT_EQ(modules,
              (std::vector<std::string>{"session", "module_active", "module_ai", "module_announcement",
                                        "module_answerOption", "module_assist", "module_attribute", "module_avatar",
                                        "module_awake", "module_awakeMatch", "module_battle", "module_bordlands",
                                        "module_cangku", "module_charge", "module_chase", "module_chat",
                                        "module_collection", "module_equip", "module_forging", "module_friend",
                                        "module_furnace", "module_gift", "module_global", "module_guide", "module_home",
                                        "module_labyrinth", "module_loading", "module_login", "module_mailbox",
                                        "module_match", "module_npc", "module_pet", "module_player", "module_pve",
                                        "module_pveEvent", "module_pvp", "module_rune", "module_sdk", "module_set",
                                        "module_shop", "module_skill", "module_story", "module_talkingData",
                                        "module_task", "module_team", "module_union", "module_welfare", "module_wish",
                                        // Modules the creation table does not name come after it.
                                        "module_datingEventItemConfig", "module_datingNextEvent"}));
    EXPECT_TRUE(net::Session::instance());
    EXPECT_TRUE(global::Module_Global::instance());
    EXPECT_EQ(net::PacketRegistry::Global().size(), net::CatalogueTypes().size());
}

TEST_F(ComposedClient, SettingsStartFromTheSampleConstantsAndReachTheCameras) {
    ASSERT_TRUE(Launch());
    // The first run is not muted: the sample constants' volumes, not the built-in zeros.
    EXPECT_FLOAT_EQ(settings::SettingsManager::currentAudio().volume, 1.0f);
    EXPECT_FLOAT_EQ(settings::SettingsManager::currentAudio().bgmVolume, 0.8f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    // The input defaults are the sample combat constants.
    EXPECT_EQ(settings::SettingsManager::currentInput().movementType, 1);
    EXPECT_FLOAT_EQ(settings::SettingsManager::currentInput().touchSensitivity, 80.0f);

    // The video step reached the login level's main camera: with HDR and post effects the full stack runs, the
    // light ones not.
    auto camera = level::Level::currentMainCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->allowHDR, settings::SettingsManager::enableHDR());
    EXPECT_EQ(camera->allowMSAA, settings::SettingsManager::msaaLevel() > 0);
    auto go = camera->gameObject();
    EXPECT_TRUE(go->GetComponent<settings::PostProcessingBehaviour>()->enabled());
    // The scene's light bloom is the presentation's image effect, not the settings' switch.
    ASSERT_TRUE(go->GetComponent<view::FastMobileBloomDOF>());
    EXPECT_FALSE(go->GetComponent<view::FastMobileBloomDOF>()->enabled());
    EXPECT_FALSE(go->GetComponent<settings::FastMobileBloomDOF>());
    EXPECT_FALSE(go->GetComponent<settings::ColorCorrectionLookup>()->enabled());

    // The interface root draws with its own camera, keeps the fix camera and locks presses on its event system.
    EXPECT_EQ(ui::UIManager::worldCamera(), scene.uiCamera);
    EXPECT_EQ(ui::UIManager::fixCamera(), scene.fixCamera);
    EXPECT_TRUE(scene.uiCamera->enabled());
    EXPECT_TRUE(ui::UIManager::inputState());
    ui::UIManager::inputState(false);
    EXPECT_TRUE(scene.eventSystem->currentInputModule()->disableDownEvent);
    ui::UIManager::inputState(true);
    EXPECT_FALSE(scene.eventSystem->currentInputModule()->disableDownEvent);
}

TEST_F(ComposedClient, WindowsHangUnderTheInterfaceRootWithTheirServices) {
    ASSERT_TRUE(Launch());
    // The level load showed the default loading screen from its bundle, under the interface root, with its sounds.
    auto loading = ui::Window::GetOpenedWindow<ui::Window_DefaultLoading>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->gameObject()->parent(), scene.ui);
    EXPECT_TRUE(loading->gameObject()->GetComponent<settings::UIAudio>());
    // The UI lock and the return callbacks of the global module.
    ui::WindowServices::lockUI(std::string(), 0.0f, 0.0f, 0, 7);
    EXPECT_TRUE(global::Module_Global::isLocked());
    ui::WindowServices::unlockUI();
    EXPECT_FALSE(global::Module_Global::isLocked());
    int returns = 0;
    const auto handler = core::Handler::Bind(&returns, &returns, [&returns] { ++returns; });
    ui::WindowServices::addReturnCallback(handler);
    ui::WindowServices::addReturnCallback(handler);
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_EQ(returns, 1) << "registered once";
    ui::WindowServices::removeReturnCallback(handler);
    // The settings window's sensitivity range is the combat constants'.
    const auto range = settings::Window_Settings::Services::touchSensitivityRange.Or(engine::Vector2{-1.0f, -1.0f});
    EXPECT_EQ(range.x, action::CombatConfig::stouchSensitivityRange().x);
    EXPECT_EQ(range.y, action::CombatConfig::stouchSensitivityRange().y);

    // The role's messages reach the player module first, then the profile module; the UI sounds read the role
    // from there.
    auto session = net::Session::instance();
    const auto roleInfo = session->HandlerNames(10004);
    ASSERT_GE(roleInfo.size(), 2u);
    EXPECT_EQ(roleInfo.front(), "Module_Player::_Packet_999");
    EXPECT_EQ(session->HandlerNames(10472), std::vector<std::string>{"Module_Set::_Packet"});
    auto role = net::PacketObject::Create<net::ScRoleInfo>();
    role->role = net::PacketObject::Create<net::PRoleInfo>();
    role->role->roleName = "Aria";
    role->role->roleProto = 2;
    player::Module_Player::instance()->_Packet_999(*role);
    EXPECT_EQ(player::Module_Player::instance()->name_(), "Aria");
    EXPECT_EQ(settings::UISoundEffect::playerClass(), std::optional<int32_t>(2));
}

// Every list of the sample windows can show its rows under the interface root: its template is a row of cells
// "0", "1", ... (a list binds only those), and the list has a width there (a list of width 0 makes no rows).
TEST_F(ComposedClient, EveryListOfTheSampleWindowsShowsRows) {
    ASSERT_TRUE(Launch());
    std::vector<std::string> faults;
    size_t lists = 0;
    for (const auto& entry : fs::directory_iterator(kData / "bundles")) {
        const std::string name = entry.path().filename().string();
        std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(entry.path());
        const bool ours = bundle != nullptr;
        if (!bundle)
            for (const auto& loaded : engine::AssetBundle::GetAllLoadedAssetBundles())
                if (loaded->name() == name) bundle = loaded;
        if (!bundle) continue;
        for (const auto& asset : bundle->LoadAllAssets(engine::AssetKind::Template)) {
            const auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
            const auto go = tpl ? tpl->Instantiate() : nullptr;
            if (!go) continue;
            go->SetParent(scene.ui, false);
            for (const auto& list : go->GetComponentsInChildren<ui::ScrollView>(true)) {
                ++lists;
                const std::string where = name + ": " + list->gameObject()->name();
                // A list under an inactive panel has not woken yet: its template is found by its path.
                const auto row = list->templateRect();
                const auto rowObject = row ? row->gameObject() : list->gameObject()->Find(list->templatePath);
                if (!rowObject) {
                    faults.push_back(where + " has no template");
                    continue;
                }
                const auto cells = rowObject->childCount();
                bool named = cells > 0;
                for (int i = 0; i < cells; ++i) named = named && rowObject->Find(std::to_string(i));
                if (!named) faults.push_back(where + "'s row is not cells 0 to " + std::to_string(cells - 1));
                const auto view = list->viewRect();
                if (!view || view->rect().width < 1.0f) faults.push_back(where + " has no width");
            }
            engine::Destroy(go);
        }
        if (ours) bundle->Unload(true);
    }
    EXPECT_GT(lists, 10u);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(ComposedClient, BackKeyShowsTheNoticeThenQuits) {
    login::SdkManager::buildChannel = login::SdkTypeEnum::NoSDK;  // a device without the channel's SDK
    ASSERT_TRUE(Launch());
    struct Notice {
        std::string text;
        float stay = 0, fade = 0;
    };
    std::vector<Notice> notices;
    core::EventManager::AddModuleListener("EventGlobalShowGlobalNotice",
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              this, &notices, [&](core::ModuleEventOf<global::Module_Global>& e) {
                                                  notices.push_back({std::any_cast<std::string>(e.param1),
                                                                     std::any_cast<float>(e.param2),
                                                                     std::any_cast<float>(e.param3)});
                                              }));
    eng.input().InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Press back again to quit the game.");
    EXPECT_FLOAT_EQ(notices[0].stay, 3.0f * 0.65f);  // the sample constants wait 3 s
    EXPECT_FLOAT_EQ(notices[0].fade, 3.0f * 0.35f);
    EXPECT_FALSE(engine::Platform::quitRequested());

    // Within the wait a second press quits: no channel quit flow, so the application itself.
    eng.input().InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    EXPECT_TRUE(engine::Platform::quitRequested());
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ComposedClient, UtilitiesAnswerFromTheLoadedTables) {
    ASSERT_TRUE(Launch());
    // Sensitive words: the sample list, replaced with the constants' "**".
    EXPECT_EQ(util::Util::ValidateSensitiveWords("xbadwordx"), "x**x");
    EXPECT_TRUE(util::Util::ContainsSensitiveWord("一个敏感词"));

    // Items: the record, the strengthening row of its slot and level, the role type of a worn weapon.
    auto item = std::make_shared<PItem>();
    item->itemTypeId = 1001;
    item->growAttr = std::make_shared<PGrowAttr>();
    item->growAttr->equipAttr = std::make_shared<PEquipAttr>();
    item->growAttr->equipAttr->strength = 2;
    item->growAttr->equipAttr->strengthExpr = 5;
    EXPECT_EQ(util::RecordMethods::GetPropItem(item)->ID, 1001);
    EXPECT_EQ(util::RecordMethods::GetCurrentTotalExp(item), 5 + 200);
    auto player = std::make_shared<PPlayer>();
    player->fashion = std::make_shared<PFashion>(PFashion{1001});
    EXPECT_EQ(util::RecordMethods::GetProto(player), 1);
    // A robot's weapon item gives its move set from the item records.
    EXPECT_EQ(combat::RobotCreature::itemSubType(1001),
              std::optional<int32_t>(items::PropItemInfo::Find(1001)->subType));
    EXPECT_EQ(combat::RobotCreature::itemSubType(424242), std::nullopt);

    // Another level of the table loads by name through the same pipeline, synchronously: the duel with its
    // preloaded effect and the effect's pool copies; the login level goes.
    auto login = level::Level::current;
    core::Game::LoadLevel("level_duel", false);
    ASSERT_TRUE(RunUntil([] { return !level::Level::loading; }));
    ASSERT_EQ(level::Level::currentLevel(), 2);
    EXPECT_TRUE(level::Level::current->isPvP());
    EXPECT_FALSE(*login) << "destroyed by the load";
    EXPECT_TRUE(level::Level::current->GetPreloadObject("effect_hit", false));
    EXPECT_EQ(level::Level::current->effectPool().size(),
              static_cast<size_t>(action::CombatConfig::sdefaultEffectPoolCount()));

    // A scene object from an asset: the loader brings in the template of the bundle of that name.
    auto loading = core::SceneObject::Create<core::SceneObject>("loading", "loadinginfo");
    ASSERT_TRUE(RunUntil([&] { return loading->gameObject() && loading->gameObject()->Find("progress"); }));
    EXPECT_EQ(loading->gameObject()->name(), "loading");
    EXPECT_TRUE(loading->gameObject()->Find("progress")->GetComponent<engine::Slider>());
    loading->Destroy();
}

// A game server that takes the connection and says nothing: the client's session is connected.
class SilentServer {
public:
    SilentServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(m_fd, 1) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST_F(ComposedClient, TheServerClockReachesTheTimeFunctions) {
    engine::WallClock::SetSource([] { return int64_t(1000) * 1000; });  // the device's clock: 1000 s
    core::Game::Initialize();
    core::Game::Start();
    auto session = net::Session::instance();
    ASSERT_TRUE(session);
    session->serverTimeZoneDiff(3600);
    // Universal dates move by the server's zone difference once a session exists.
    EXPECT_EQ(util::Util::GetDateTime(0, true), (util::DateTime{1970, 1, 1, 1, 0, 0}));
    EXPECT_EQ(util::Util::GetDateTime(0, false), (util::DateTime{1970, 1, 1, 0, 0, 0}));
    // Not connected: the device's clock.
    EXPECT_EQ(util::Util::GetTimeStamp(false, true), 1000);

    SilentServer game;
    ASSERT_NE(game.port(), 0);
    session->Connect("127.0.0.1", game.port(), [](net::Session&) {});
    ASSERT_TRUE(RunUntil([&] { return session->connected(); }));
    net::ScPing ping;
    ping.type = 1;
    ping.timestamp = 1700000000;
    session->_Packet(ping);
    EXPECT_EQ(util::Util::GetTimeStamp(false, true), 1700000000);
    EXPECT_EQ(util::Util::GetTimeStamp(false, false), 1700000000 + 3600);
    EXPECT_EQ(util::Util::GetTimeStamp(true, true), 1000) << "the device's own clock on request";
    session->Disconnect();
}

}  // namespace
