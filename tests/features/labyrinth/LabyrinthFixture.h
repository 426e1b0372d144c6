/*
 * Builds a logged-in client around the labyrinth module and records both what it raises and what
 * it sends. SetUp loads the tables, makes the modules, hands in the own role, starts recording and
 * then connects to the scripted server; TearDown closes the connection before the base fixture
 * goes. Server answers are put straight into the module by helpers such as SelfInfo and Players,
 * while its requests travel over the connection and are read back at the server's end. EnterWith
 * sets the maze settings that the area split works with, so it has to run before Players.
 */
#pragma once
// The composed client with its modules made, the sample tables of data/ (items, texts, labyrinths), the own role,
// and a scripted game server that sees the labyrinth's requests. Server messages go to the module's handlers as
// the session's dispatch would hand them; module events and toasts are recorded.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../ui/window/WindowFixture.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Handler.h"
#include "core/LogicObject.h"
#include "engine/assets/AssetObject.h"
#include "features/global/Module_Global.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "net/PacketObject.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Catalogue.h"

namespace labyrinthtest {

using labyrinth::EnumLabyrinthArea;
using labyrinth::EnumLabyrinthTimeStep;
using labyrinth::Module_Labyrinth;
namespace fs = std::filesystem;

// Differs from the IDs the tests give to other players (1 to 5), because the module tells the own
// record by it.
constexpr uint64_t kOwnRole = 7;

using windowtest::ReadData;

template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

// The time is the arrival on the layer: of two players on one layer, the one with the smaller
// value stands ahead. The empty fashion record spares its readers a null.
inline std::shared_ptr<net::PMazePlayer> Player(uint64_t id, uint8_t layer, int32_t time, uint8_t state = 1) {
    auto p = Make<net::PMazePlayer>();
    p->roleId = id;
    p->roleName = "p" + std::to_string(id);
    p->mazeLayer = layer;
    p->layerTime = time;
    p->mazeState = state;
    p->fashion = Make<net::PFashion>();
    return p;
}

class LabyrinthTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Entering before the opening time shows the countdown window, so its bundle has to be
        // present along with the labyrinth's own.
        for (const char* b : {"window_labyrinth", "window_countdown"})
            Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        // Loaded before the modules are made, so a lookup during their start finds its rows.
        LoadTables(ReadData("config_labyrinthinfos.xml"));
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        module = Module_Labyrinth::instance();
        ASSERT_TRUE(module && player::Module_Player::instance());
        auto role = Make<net::ScRoleInfo>();
        role->role = Make<net::PRoleInfo>();
        role->role->roleId = kOwnRole;
        role->role->roleName = "me";
        role->role->roleProto = 1;
        role->role->level = 1;
        // Handed to the player module directly, before there is a connection. The ID and the name
        // set here are what a made-up own maze record carries later.
        player::Module_Player::instance()->_Packet_999(*role);
        Record<Module_Labyrinth>();
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &toasts, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      // The pointer form of any_cast gives null for a
                                                      // parameter of another type instead of throwing,
                                                      // which matters because it runs for each global
                                                      // event, before the name is checked.
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts.push_back(text ? *text : "");
                                                  }));
        session = net::Session::instance();
        ASSERT_TRUE(session);
        // The callback can stay empty, as the wait below polls connected().
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Until([&] { return session->connected(); }));
    }
    void TearDown() override {
        // The session is null when an assertion stopped SetUp early, and TearDown runs even then.
        if (session) session->Disconnect();
        session.reset();
        module.reset();
        WindowTest::TearDown();
    }

    // The labyrinth table comes in as text so that a test can swap it, for example for one without
    // records, and keep the other two.
    static void LoadTables(const std::string& labyrinths) {
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>("config_propiteminfos", "PropItemInfo",
                                                        ReadData("config_propiteminfos.xml")),
             std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                        ReadData("config_configtexts.xml")),
             std::make_shared<engine::ConfigTableAsset>("config_labyrinthinfos", "LabyrinthInfo", labyrinths)});
        boot::ConfigText::BindTextSource();
    }

    template <class M>
    void Record() {
        // A repeated event adds another entry to events but overwrites its arguments in last.
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<M>>(this, &events, [this](core::ModuleEventOf<M>& e) {
                events.push_back(e.moduleEvent);
                last[e.moduleEvent] = {e.param1, e.param2, e.param3};
            }));
    }

    // The next request the client sent, pings left out; 0 when none came.
    uint16_t NextRequest(nettest::Bytes* payload = nullptr) {
        uint16_t id = 0;
        nettest::Bytes bytes;
        // Each read waits up to two seconds, so a result of 0 costs at least that long. Where
        // silence is expected, RequestsUntilMarker is quicker.
        while (server.ReadFrame(id, bytes, std::chrono::milliseconds(2000)))
            if (id != net::CsPing::kID) {
                if (payload) *payload = bytes;
                return id;
            }
        return 0;
    }
    // The requests sent before a marker request (one nothing else sends), in order.
    std::vector<uint16_t> RequestsUntilMarker() {
        // Requests arrive in the order they were sent, so once the marker is read nothing earlier
        // can still be on its way. The marker itself is taken off the stream and left out of the
        // result.
        module->SendLabyrinthPlayers();
        std::vector<uint16_t> ids;
        for (uint16_t id = NextRequest(); id != 0 && id != net::CsMazeScenePlayer::kID; id = NextRequest())
            ids.push_back(id);
        return ids;
    }
    // The payload a request with these fields has.
    template <class M, class Fill>
    static nettest::Bytes Request(Fill&& fill) {
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        auto frame = nettest::FrameOf(*m);
        // Leaves out the first 6 bytes of the frame, because ReadFrame hands over the payload
        // without them.
        return nettest::Bytes(frame.begin() + 6, frame.end());
    }
    // Sets the settings directly, without an enter answer, so neither the rewards nor the
    // labyrinth record are filled. rise and keep are the places in the promotion and the keep
    // area.
    void EnterWith(uint8_t level, uint8_t rise, uint8_t keep, uint8_t maxLayer = 5) {
        auto info = Make<net::PMazeInfo>();
        info->mazeLevel = level;
        info->riseNum = rise;
        info->keepNum = keep;
        info->mazeMaxLayer = maxLayer;
        module->pmazeInfo = info;
    }
    void SelfInfo(uint8_t layer, float hp = 100, uint8_t state = 2) {
        auto self = Make<net::ScMazeSelfInfo>();
        self->mazeLayer = layer;
        self->healthRate = hp;
        self->mazeState = state;
        module->_Packet(*self);
    }
    // Runs the module's own merge and area split, so players from an earlier call stay unless
    // InitLabyrinthData is called in between.
    void Players(std::vector<std::shared_ptr<net::PMazePlayer>> list) {
        auto m = Make<net::ScMazeScenePlayer>();
        m->playerList = std::move(list);
        module->_Packet(*m);
    }
    std::vector<uint64_t> Area(EnumLabyrinthArea area) const {
        std::vector<uint64_t> ids;
        // An area without an entry gives an empty list.
        if (const auto* list = module->areaPlayerDic.Find(area))
            for (const auto& p : *list) ids.push_back(p->roleId);
        return ids;
    }
    std::vector<std::string> Since(std::size_t from) const {
        // The clamp covers a start index taken before events was cleared.
        return {events.begin() + static_cast<std::ptrdiff_t>(std::min(from, events.size())), events.end()};
    }

    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<Module_Labyrinth> module;
    std::vector<std::string> toasts;
    std::vector<std::string> events;
    std::map<std::string, std::vector<std::any>> last;
};

}  // namespace labyrinthtest
