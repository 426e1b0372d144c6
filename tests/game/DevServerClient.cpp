#include "DevServerClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "core/Platform.h"
#include "engine/http/HttpRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/BackgroundWork.h"
#include "engine/ui/Selectable.h"
#include "boot/GeneralConfigInfo.h"
#include "features/global/Module_Global.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/overlay/Window_Global.h"
#include "features/player/Module_Player.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "game/Composition.h"
#include "level/Level.h"
#include "net/Session.h"
#include "tools/client/Navigation.h"
#include "tools/client/PlayFile.h"
#include "tools/client/Touches.h"
#include "tools/client/Tutorial.h"

namespace clienttest {

namespace {

// The phone's random source, seeded afresh for every test: a fight outside a room draws from a generator the
// device seeds, so a case plays the same fight on every run (the runs of one test go on with the same sequence).
constexpr uint32_t kDeviceSeed = 20261229;

// Read by a server's clock on its own thread.
std::atomic<int64_t> playedNanoseconds{0};

std::mt19937& DeviceRandom() {
    static std::mt19937 random(kDeviceSeed);
    return random;
}

// The phone's preferences, kept by the test's DevServerTest: the engine's reset at the end of a run would otherwise
// leave the next run an empty store in memory.
std::shared_ptr<engine::KeyValueStore>& DevicePrefs() {
    static std::shared_ptr<engine::KeyValueStore> prefs;
    return prefs;
}

}  // namespace

ClientRun::ClientRun(const std::string& url) {
    engine::Platform::app().platform = engine::RuntimePlatform::Android;  // the engine starts as the desktop
    game::RegisterAll();
    core::Platform::randomRange.Set([](int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(DeviceRandom());
    });
    game::Install(eng);
    game::UseServer(url);
    login::SdkManager::buildChannel = login::SdkTypeEnum::NoSDK;  // the phone has no channel SDK
    login::SdkManager::platformPayments = true;                   // it pays on the development platform
    scene = game::BuildStartScene();
}

ClientRun::~ClientRun() {
    game::ResetAll();
    if (DevicePrefs()) engine::KeyValueStore::SetShared(DevicePrefs());
}

void ClientRun::Frame() {
    // A reply the game awaits from its server keeps the frames to real time until it comes, as a fast client run
    // keeps them.
    if (engine::AwaitedReply::pending() > 0) engine::AwaitBackgroundWork(std::chrono::milliseconds(33));
    else if (tools::LobbyKeepsRealTime()) std::this_thread::sleep_for(std::chrono::milliseconds(33));
    else engine::HttpClient::Main().Wait(2);
    eng.Tick(1.0f / 30);
    playedNanoseconds.fetch_add(1'000'000'000 / 30);
}

bool ClientRun::AnswersIn(std::chrono::steady_clock::duration limit) {
    const auto session = net::Session::instance();
    if (!session || !session->connected() || session->pingInterval() <= 0) return true;
    // An answer sets the wait for the next ping back to the interval, and frames count it down: sent once the
    // session's own ping is answered (its answer would be taken for this one) and a few frames have counted, this
    // one's answer is the wait going up.
    constexpr float kFramesCounted = 0.1f;
    if (!RunUntil(
            [&] {
                return !session->connected() ||
                       (session->waitPing() > 0 && session->waitPing() < session->pingInterval() - kFramesCounted);
            },
            limit))
        return false;
    if (!session->connected()) return true;
    session->SendPing();
    const float sent = session->waitPing();
    const engine::AwaitedReply held;  // the frames wait for it rather than run ahead
    return RunUntil([&] { return !session->connected() || session->waitPing() > sent; }, limit);
}

std::chrono::nanoseconds ClientRun::PlayedTime() { return std::chrono::nanoseconds(playedNanoseconds.load()); }

bool ClientRun::RunUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration limit) {
    if (StepUntil(
            done, [this] { Frame(); }, limit))
        return true;
    // What a wait that ran out left on the screen: a failure on a busy machine can then be read from its log.
    std::string shown;
    for (const auto& w : ui::Window::windows())
        if (w && w->actived()) shown += " " + w->name + (w->animating() ? " (animating)" : "");
    std::string stack;
    for (const auto& e : ui::Window::GetWindowStack()) stack += " " + e->windowName;
    const auto current = ui::Window::current();
    // A forced guide's step holds every other finger under its mask.
    std::string guided;
    if (const auto guide = guide::Module_Guide::instance(); guide && guide->currentGuide())
        guided = ", guide " + std::to_string(guide->currentGuide()->ID) + " at step " +
                 std::to_string(guide->guideIndex()) +
                 (tools::GuideAsks() ? " asking for a tap on " + tools::PathOf(tools::GuideAsks()) : "");
    std::fprintf(stderr,
                 "client run: the wait ran out; level %d%s, current window %s, shown:%s, stack:%s, %d replies "
                 "awaited%s\n",
                 level::Level::currentLevel(), level::Level::loading ? " (loading)" : "",
                 current ? current->name.c_str() : "none", shown.c_str(), stack.c_str(),
                 engine::AwaitedReply::pending(), guided.c_str());
    return false;
}

bool ClientRun::LogIn(login::AutoLogin::Options options, std::string& failure, bool& created) {
    if (!RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; })) return false;
    login::AutoLogin autoLogin(std::move(options));
    tutorial = false;
    // A whole stage: a longer bound than a single answer's.
    const bool ok = RunUntil(
        [&] {
            autoLogin.Step();
            const bool inTutorial = autoLogin.entered() && tools::StepTutorialStage();
            tutorial = tutorial || inTutorial;
            // In: the home's menu is up, so a window opened next is not covered by the home's late show.
            return (autoLogin.entered() && !level::Level::loading && !inTutorial && !tools::TutorialAhead() &&
                    Menu()) ||
                   !autoLogin.failure().empty();
        },
        std::chrono::seconds(240));
    failure = autoLogin.failure();
    created = autoLogin.createdRole();
    return ok && autoLogin.entered();
}

bool ClientRun::LogIn() {
    std::string failure;
    bool created = false;
    const bool in = LogIn({}, failure, created);
    EXPECT_TRUE(failure.empty()) << failure;
    return in;
}

bool ClientRun::Tap(const std::shared_ptr<ui::Window>& window, const char* path) {
    const auto go = window ? window->gameObject()->Find(path) : nullptr;
    const auto button = go ? go->GetComponent<engine::Button>() : nullptr;
    return RunUntil([&] { return button && go->activeInHierarchy() && button->interactable() && button->Click(); });
}

bool ClientRun::TapOn(const std::shared_ptr<engine::GameObject>& object) {
    return RunUntil([&] { return object && object->activeInHierarchy() && tools::TouchObject(object); });
}

bool ClientRun::FollowTheFirstGuide() {
    constexpr int32_t kFirstGuide = 1;
    const auto guide = guide::Module_Guide::instance();
    if (!guide) return false;
    // The guide knows where the role stands: its step begins, or it is finished.
    if (!RunUntil([&] {
            return !guide->resumePending() && !guide->loadingGuide() &&
                   (guide->currentGuide() || guide->HasFinishGuide(kFirstGuide));
        }))
        return false;
    return RunUntil([&] {
        const auto top = ui::Window::current();
        if (!guide->currentGuide()) {
            // Finished, its panel faded out (the mask no longer holds the finger), and the home on top again.
            const auto panel = guide->guidePanel(guide::EnumGuideType::NormalGuide);
            const bool faded = !panel || !panel->active();
            if (guide->HasFinishGuide(kFirstGuide) && faded && top && top == Menu()) return true;
        } else if (const auto asks = tools::GuideAsks()) {
            tools::TouchObject(asks);
            return false;
        }
        // The quests its first step opens, shown over the home (its panel waits meanwhile): closed as a player
        // closes them.
        if (top && top != Menu() && top->actived() && !top->animating() && !level::Level::loading)
            global::Module_Global::OnGlobalReturnButton();
        return false;
    });
}

void ClientRun::Press(const std::shared_ptr<engine::Button>& button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->Click());
}

std::shared_ptr<home::Window_Home> ClientRun::Menu() {
    auto w = ui::Window::GetOpenedWindow<home::Window_Home>();
    return w && w->actived() && !level::Level::loading ? w : nullptr;
}

std::shared_ptr<std::vector<std::string>> ClientRun::Toasts(const void* owner) {
    auto toasts = std::make_shared<std::vector<std::string>>();
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              owner, toasts.get(),
                                              [toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                  const auto* text = std::any_cast<std::string>(&e.param1);
                                                  if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                      toasts->push_back(text ? *text : "");
                                              }));
    return toasts;
}

bool ClientRun::Close(const std::shared_ptr<ui::Window>& window) {
    if (!window) return false;
    // A press the interface did not take leaves the window up (seen on busy machines, cause not found): a player
    // presses again.
    // The home may open a window of its own on the way back (the day's first sign-in, when its answer came late): a
    // player closes that too.
    auto pressed = std::chrono::steady_clock::time_point{};
    return RunUntil([&] {
        const bool closed = !window->actived();
        if (closed && Menu()) return true;
        if (const auto now = std::chrono::steady_clock::now();
            (closed ? !level::Level::loading : !window->animating()) && now - pressed > std::chrono::seconds(3)) {
            global::Module_Global::OnGlobalReturnButton();
            pressed = now;
        }
        return false;
    });
}

void DevServerTest::SetUp() {
    DeviceRandom().seed(kDeviceSeed);
    engine::Random::InitState(kDeviceSeed);
    home = PrepareDevice(::testing::UnitTest::GetInstance()->current_test_suite()->name());
    ASSERT_FALSE(home.empty());
    std::string error;
    ASSERT_TRUE(store.Open((home / "server-state").string(), error)) << error;
    game = std::make_unique<devserver::GameServer>(store);
    game->SetDataFolder(kData.string());
    ASSERT_TRUE(game->Start());
    address.port = game->port();
    devserver::ServeAccountPlatform(server, store, address);
    ASSERT_TRUE(ServeData(server));
    DevicePrefs() = std::make_shared<engine::KeyValueStore>((home / "prefs.db").string());
    engine::KeyValueStore::SetShared(DevicePrefs());
}

void DevServerTest::TearDown() {
    if (game) game->Stop();
    server.Stop();
    DevicePrefs().reset();
    engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>());
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
}

void DevServerTest::ServerKeepsThePlayersTime() {
    game->SetClock([base = std::chrono::steady_clock::now(), start = ClientRun::PlayedTime()] {
        return base + (ClientRun::PlayedTime() - start);
    });
}

uint64_t DevServerTest::MakeRole(const std::function<void(devserver::Role&)>& change) {
    uint32_t accountId = 0;
    {
        ClientRun run(server.Url("/"));
        EXPECT_TRUE(run.LogIn());
        accountId = login::Module_Login::instance()->account.acc_id;
    }
    auto role = store.RoleOf(accountId);
    EXPECT_TRUE(role);
    if (!role) return 0;
    change(*role);
    EXPECT_TRUE(store.UpdateRole(*role));
    return role->roleId;
}

bool DevServerTest::Served(const std::string& line) const {
    const auto log = game->log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

std::string DevServerTest::ServedLog(const std::string& prefix) const {
    std::string out;
    for (const auto& line : game->log())
        if (line.rfind(prefix, 0) == 0) out += line + "\n";
    return out;
}

void DevServerClient::SetUp() {
    DevServerTest::SetUp();
    if (HasFatalFailure()) return;
    client.emplace(server.Url("/"));
}

void DevServerClient::TearDown() {
    client.reset();
    DevServerTest::TearDown();
}

bool DevServerClient::FinishDropSourcesGuide() {
    const int32_t gate = boot::GeneralConfigInfo::defaultConfig()->dropOpenID;
    const auto guide = guide::Module_Guide::instance();
    const auto player = player::Module_Player::instance();
    if (!guide || !player || !player->roleInfo()) return false;
    if (!store.SaveState(player->id_(), "guide.finished", std::to_string(gate) + ";")) return false;
    guide->RequestGuideInfo();
    return RunUntil([&] { return guide->HasFinishGuide(gate); });
}

std::shared_ptr<engine::Button> DevServerClient::OpenDropSource(int32_t itemTypeId) {
    const auto overlay =
        std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    if (!overlay || !overlay->m_dropView) return nullptr;
    overlay->SetjumpInfo(itemTypeId);
    std::shared_ptr<engine::Button> source;
    RunUntil([&] {
        // A row of the list (the template row the list copies answers nothing).
        for (const auto& b : overlay->m_dropView->gameObject()->GetComponentsInChildren<engine::Button>())
            if (b->interactable() && b->onClick.listenerCount() > 0) source = b;
        return source != nullptr;
    });
    return source;
}

}  // namespace clienttest
