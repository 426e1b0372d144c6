#pragma once
// The composed client against the development server, as a feature's tests meet it: the phone of ClientDevice.h,
// the development game server with its account platform and the update server on 127.0.0.1, and runs of the client
// on them. A test that runs the client more than once (a role made in one run, changed on the server, met in the
// next) takes DevServerTest and makes its ClientRuns; one run for the whole test is DevServerClient.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "StepUntil.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/scene/Engine.h"
#include "features/login/AutoLogin.h"
#include "game/StartScene.h"
#include "ui/window/Window.h"

namespace engine {
class Button;
}
namespace home {
class Window_Home;
}

namespace clienttest {

// One run of the composed client on the phone against the servers at `url`; the phone's storage outlives it.
class ClientRun {
public:
    explicit ClientRun(const std::string& url);
    ~ClientRun();
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // One frame: the finished transfers' callbacks, then the engine's tick.
    void Frame();
    // Frames until `done` holds, or false once `limit` of wall-clock time has passed.
    bool RunUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration limit = kBackgroundWorkLimit);
    // Until every answer to what the game has sent so far has come and been handled: a ping of the game session
    // goes out, and the server, which answers one connection's messages in order, answers it after them. True at
    // once without a connected session; false once `limit` has passed.
    bool AnswersIn(std::chrono::steady_clock::duration limit = kBackgroundWorkLimit);
    // The login level, then the auto-login until the game is entered and no level loads, or until it gives up
    // (its reason in `failure`); a role created in this run (`created`) first plays its tutorial stage, which
    // sends it home.
    bool LogIn(login::AutoLogin::Options options, std::string& failure, bool& created);
    // The guest's login, which must not fail.
    bool LogIn();
    // Taps the button at `path` below the window's root once it is shown and can be pressed.
    bool Tap(const std::shared_ptr<ui::Window>& window, const char* path);
    // A finger's tap on a shown object, once it takes one.
    bool TapOn(const std::shared_ptr<engine::GameObject>& object);
    // The first home guide of a new role followed as a player follows it, whose mask holds every other finger: a
    // tap on what each step asks for, and the overlay's return for the quests its first step opens. True once the
    // guide is behind the role (at once for a role past it).
    bool FollowTheFirstGuide();
    static void Press(const std::shared_ptr<engine::Button>& button);
    // The window of type W once it is shown; none when it is not shown within the limit.
    template <class W>
    std::shared_ptr<W> Shown() {
        std::shared_ptr<W> w;
        RunUntil([&] { return (w = ui::Window::GetOpenedWindow<W>()) && w->actived(); });
        return w && w->actived() ? w : nullptr;
    }
    // The home menu, shown and idle; none elsewhere.
    static std::shared_ptr<home::Window_Home> Menu();
    // The overlay's return button closes the window; the home menu is then shown again.
    bool Close(const std::shared_ptr<ui::Window>& window);
    // The toasts (the overlay's messages) shown from now on, heard on behalf of `owner`.
    static std::shared_ptr<std::vector<std::string>> Toasts(const void* owner);
    // The time the phone has lived through in all the runs of this process, a frame's length each frame.
    static std::chrono::nanoseconds PlayedTime();

    engine::Engine eng;
    game::StartScene scene;
    bool tutorial = false;  // the last login went through the tutorial stage
};

// The development game server and the update server on 127.0.0.1, on a phone whose storage is a fresh folder.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's log holds `line`.
    bool Served(const std::string& line) const;
    // The server's lines that start with `prefix`, one a line, for a failure's message.
    std::string ServedLog(const std::string& prefix = {}) const;
    // The server's clock runs with the phone's frames, not the wall's: frames stepped faster than real time then
    // leave no countdown the server keeps (a skill point's, a rest's) running ahead of its answer.
    void ServerKeepsThePlayersTime();
    // A first run of the client makes the guest's role; the server's record of it is then changed by `change`. The
    // role's id, 0 when no role was made.
    uint64_t MakeRole(const std::function<void(devserver::Role&)>& change);

    std::filesystem::path home;
    devserver::DevStore store;
    devserver::GameAddress address;
    std::unique_ptr<devserver::GameServer> game;
    engine::LocalHttpServer server;
};

// The servers and one run of the client on them for the whole test.
class DevServerClient : public DevServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frame() { client->Frame(); }
    bool RunUntil(const std::function<bool()>& done) { return client->RunUntil(done); }
    bool LogIn() { return client->LogIn(); }
    bool Tap(const std::shared_ptr<ui::Window>& window, const char* path) { return client->Tap(window, path); }
    bool TapOn(const std::shared_ptr<engine::GameObject>& object) { return client->TapOn(object); }
    bool FollowTheFirstGuide() { return client->FollowTheFirstGuide(); }
    static void Press(const std::shared_ptr<engine::Button>& button) { ClientRun::Press(button); }
    template <class W>
    std::shared_ptr<W> Shown() {
        return client->Shown<W>();
    }
    static std::shared_ptr<home::Window_Home> Menu() { return ClientRun::Menu(); }
    // Drop sources open once the guide that introduces them is finished: the server holds it finished and the
    // client has heard so.
    bool FinishDropSourcesGuide();
    // The overlay's drop-source panel for the item, as the item tip's drop button opens it, and its first row that
    // can be taken; none when no row can be taken within the limit.
    std::shared_ptr<engine::Button> OpenDropSource(int32_t itemTypeId);

    std::optional<ClientRun> client;
};

}  // namespace clienttest
