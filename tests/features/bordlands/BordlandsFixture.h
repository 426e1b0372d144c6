/*
 * Starts the client for a bordlands test and then works it from two sides. On the way in, helpers
 * such as OpenTime and RankList build a message and call the module's handler directly, so its
 * effect is there when the call returns. On the way out, the module's requests travel over a real
 * session, and Requests reads them back from the socket. In between, two listeners note the
 * module's events and the toast texts in the order they are raised. The helpers use the module
 * pointer unchecked, so they depend on SetUp having run to its end.
 */
#pragma once
// The composed client with its modules made, the sample tables of data/ (items, texts, monsters, stages), the own
// role, and a scripted game server that sees the bordlands' requests. Server messages go to the module's handlers
// as the session's dispatch would hand them; module events are recorded.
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
#include "features/bordlands/Module_Bordlands.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "net/PacketObject.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Catalogue.h"

namespace bordlandstest {

using bordlands::Module_Bordlands;
namespace fs = std::filesystem;

constexpr uint64_t kOwnRole = 7;

using windowtest::ReadData;

template <class T>
std::shared_ptr<T> Make() {
    // The static type of the result is T, so tests can fill its fields without a cast.
    return net::PacketObject::Create<T>();
}

class BordlandsTest : public windowtest::WindowTest {
protected:
    // The tables are loaded and the text source bound before the modules are made, and the own
    // role is handed over before a test touches the module. A failed ASSERT here ends SetUp early;
    // gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* b : {"window_bordlands", "window_bordrank", "window_alert"})
            Download(fs::path(GAME_SOURCE_DIR) / "data/bundles" / b, b);
        std::vector<std::shared_ptr<engine::AssetObject>> tables;
        for (const auto& [file, type] :
             std::vector<std::pair<std::string, std::string>>{{"config_propiteminfos", "PropItemInfo"},
                                                              {"config_configtexts", "ConfigText"},
                                                              {"config_monsterinfos", "MonsterInfo"},
                                                              {"config_stageinfos", "StageInfo"}})
            tables.push_back(std::make_shared<engine::ConfigTableAsset>(file, type, ReadData(file + ".xml")));
        boot::ConfigManager::LoadTables(tables);
        boot::ConfigText::BindTextSource();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        module = Module_Bordlands::instance();
        ASSERT_TRUE(module && player::Module_Player::instance());
        auto role = Make<net::ScRoleInfo>();
        role->role = Make<net::PRoleInfo>();
        role->role->roleId = kOwnRole;
        role->role->roleName = "me";
        role->role->roleProto = 1;
        role->role->level = 1;
        // The window tests count on this sum: 150 pays a price of 100 but not one of 300.
        role->role->coin = 150;
        player::Module_Player::instance()->_Packet_999(*role);
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Bordlands>>(
                                                  this, &events, [this](core::ModuleEventOf<Module_Bordlands>& e) {
                                                      events.push_back(e.moduleEvent);
                                                      // Keeps just the latest parameter for an event name,
                                                      // while the events list grows with repeats too.
                                                      last[e.moduleEvent] = e.param1;
                                                  }));
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &toasts, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      // The pointer form of any_cast gives null for a
                                                      // parameter that is no string instead of throwing;
                                                      // such a message is recorded as an empty toast.
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts.push_back(text ? *text : "");
                                                  }));
        session = net::Session::instance();
        ASSERT_TRUE(session);
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Until([&] { return session->connected(); }));
    }
    // The session may be null when SetUp stopped before making it, hence the test. The fixture's
    // own references go before the base class tears the client down.
    void TearDown() override {
        if (session) session->Disconnect();
        session.reset();
        module.reset();
        WindowTest::TearDown();
    }

    // The requests sent before a marker request (one nothing else sends here), in order, pings left out.
    std::vector<uint16_t> Requests() {
        // The marker spares a wait for silence: an empty result means the marker was the first
        // request to arrive, not that time ran out. After one Enter in the open time the frames
        // are CsNmlEnterScene, then CsNmlSceneMonster, and the result is the first alone. Frames
        // read here are gone, so a second call reports just what was sent since. A failed read
        // ends the loop too and returns what had come by then.
        module->SendQuestMonster();
        std::vector<uint16_t> ids;
        uint16_t id = 0;
        nettest::Bytes bytes;
        while (server.ReadFrame(id, bytes, std::chrono::milliseconds(2000))) {
            if (id == net::CsNmlSceneMonster::kID) break;
            if (id != net::CsPing::kID) ids.push_back(id);
        }
        return ids;
    }
    // The server time given here is the base of the module's clock estimate, which then runs on
    // with the frames. The third parameter hides the scripted server member of the same name
    // inside this body.
    void OpenTime(uint32_t start, uint32_t end, uint32_t server) {
        auto p = Make<net::ScNmlOpenTime>();
        p->startTime = start;
        p->endTime = end;
        p->serverTime = server;
        module->_Packet_999(*p);
    }
    // The type decides how the module treats the record: 2 counts as a boss for isHasAnyBoss, 1
    // and 3 do not. The uid is the key under which the module stores it.
    static std::shared_ptr<net::PNmlMonster> Monster(uint64_t uid, int8_t type, uint16_t id = 111) {
        auto m = Make<net::PNmlMonster>();
        m->uid = uid;
        m->type = type;
        m->monster = id;
        m->stageId = 1;
        m->state = 1;
        m->mesh = "monster_dummy";
        return m;
    }
    // Carries no rank of its own: the module derives it from the position in the list given to
    // RankList.
    static std::shared_ptr<net::PNmlRankPlayer> Ranked(uint64_t id, uint32_t score) {
        auto p = Make<net::PNmlRankPlayer>();
        p->roleId = id;
        p->name = "p" + std::to_string(id);
        p->rankData = Make<net::PNmlRankData>();
        p->rankData->score = score;
        return p;
    }
    void RankList(std::vector<std::shared_ptr<net::PNmlRankPlayer>> list) {
        auto m = Make<net::ScNmlRankInfo>();
        m->rankInfos = std::move(list);
        module->_Packet(*m);
    }

    // Declared before the session, so it is destroyed after it.
    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<Module_Bordlands> module;
    std::vector<std::string> events, toasts;
    std::map<std::string, std::any> last;
};

}  // namespace bordlandstest
