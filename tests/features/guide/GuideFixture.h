/*
 * Sets up a running client for guide tests and gives them short builders for guides, conditions
 * and steps. A test builds its guides, passes them to LoadTables, and then feeds server messages
 * straight into the player and guide handlers. The guide module reacts to them, and its events are
 * gathered in one list that the test reads back through small query helpers. SetUp has to create
 * the modules before their instances can be taken, and the tables must be loaded before a test
 * expects any guide from them.
 */
#pragma once
// The composed client with the guide module, its tables built in the test, the global and home windows from the
// data bundles and the guide panel template, and a base level that preloads nothing.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/assets/AssetObject.h"
#include "features/global/Module_Global.h"
#include "features/guide/GuideInfo.h"
#include "features/guide/Module_Guide.h"
#include "features/guide/UnlockFunctionInfo.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group17_Daily.h"
#include "net/messages/Group21_Guide.h"
#include "net/messages/Records.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "ui/window/WindowFixture.h"

namespace guidetest {

using guide::EnumGuideContitionType;
using guide::EnumGuideType;
using guide::GuideInfo;
using guide::Module_Guide;
using CT = guide::EnumGuideContitionType;

// Builds one condition of a guide. Empty parameters are left unset instead of being stored as
// empty lists or strings, so the record looks like one whose table row does not mention them.
inline std::shared_ptr<GuideInfo::GuideConfigCondition> Cond(CT type, std::vector<int32_t> ints = {},
                                                             std::string str = {}) {
    auto c = std::make_shared<GuideInfo::GuideConfigCondition>();
    c->type = type;
    if (!ints.empty()) c->intParames = ints;
    if (!str.empty()) c->strParames = str;
    return c;
}

// A bare step with no hot area, which is enough where a test cares about when a guide starts and
// not where it points.
inline std::shared_ptr<GuideInfo::GuideItem> Step(EnumGuideType type = EnumGuideType::NormalGuide) {
    auto s = std::make_shared<GuideInfo::GuideItem>();
    s->type = type;
    return s;
}

// A step pointing at the object at `path` (names, each searched below the previous) of `window`.
inline std::shared_ptr<GuideInfo::GuideItem> HotStep(EnumGuideType type, const std::string& window,
                                                     std::vector<std::string> path) {
    // Starts from a bare step and adds the target. The path is a list of names, so an object can
    // be found without spelling out each parent between two of them.
    auto s = Step(type);
    s->hotAreaData = std::make_shared<GuideInfo::HotAreaData>();
    s->hotAreaData->hotWindow = window;
    s->hotAreaData->hotArea = std::move(path);
    return s;
}

// Builds a whole guide. Without conditions the field stays unset, and without steps the guide gets
// one normal step, so Guide(5, {}) is already a guide with something to run.
inline std::shared_ptr<GuideInfo> Guide(int32_t id, std::vector<std::shared_ptr<GuideInfo::GuideConfigCondition>> conds,
                                        std::vector<std::shared_ptr<GuideInfo::GuideItem>> steps = {}) {
    auto g = std::make_shared<GuideInfo>();
    g->ID = id;
    if (!conds.empty()) g->conditions = conds;
    if (steps.empty()) steps.push_back(Step());
    g->guideItems = steps;
    return g;
}

// The base fixture supplies the windows; this class adds the guide module with its neighbours and
// the record of its events. The tables are not loaded in SetUp, because each test chooses its own
// guides, unlocks and default guides.
class GuideTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/guidepanel", "guidepanel");
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_global", "window_global");
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_home", "window_home");
        // The bundles are in place before the game is initialised and the modules are created. The
        // three instances taken below exist only after CreateModules, and the assertion stops the
        // test early if one is missing.
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        player = player::Module_Player::instance();
        global = global::Module_Global::instance();
        guide = Module_Guide::instance();
        ASSERT_TRUE(player && global && guide);
        guide->OnWillEnterGame();
        // Writes down the name of each event the guide module raises, in order. The listener is
        // added after OnWillEnterGame, so the record begins with what the test itself sets off.
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<Module_Guide>>(
                this, &events, [this](core::ModuleEventOf<Module_Guide>& e) { events.push_back(e.moduleEvent); }));
    }
    // The fixture shares ownership of the modules, so it lets go of them before the base class
    // takes the client down. Otherwise they would outlive that step.
    void TearDown() override {
        guide.reset();
        player.reset();
        global.reset();
        WindowTest::TearDown();
    }

    // The guide, unlock, text and stage tables; stage 1 starts the default operate guides listed.
    void LoadTables(std::vector<std::shared_ptr<GuideInfo>> guides,
                    std::vector<std::shared_ptr<guide::UnlockFunctionInfo>> unlocks = {},
                    std::vector<int32_t> defaultGuides = {10}) {
        using CEM = configxml::ConfigExtendedMethods;
        guide::GuideInfos g;
        g.name = "config_guideinfos";
        g.items = std::move(guides);
        guide::UnlockFunctionInfos u;
        u.name = "config_unlockfunctioninfos";
        u.items = std::move(unlocks);
        stage::StageInfos s;
        s.name = "config_stageinfos";
        auto st = std::make_shared<stage::StageInfo>();
        st->ID = 1;
        // Stage 1 points at scene event 1, built below. The two IDs have to agree, or the default
        // guides are never found through the stage.
        st->sceneEventId = 1;
        s.items = {st};
        stage::SceneEventInfos e;
        e.name = "config_sceneeventinfos";
        auto ev = std::make_shared<stage::SceneEventInfo>();
        ev->ID = 1;
        stage::SceneEventInfo::SceneEvent event;
        // The list of behaviours is optional and must exist before anything is added. With no
        // default guides it stays present but empty.
        event.behaviours.emplace();
        // Each default guide becomes one StartGuide behaviour with the guide's ID as its
        // parameter. With the default argument that is a single behaviour for guide 10.
        for (int32_t id : defaultGuides) {
            stage::SceneEventInfo::SceneBehaviour b;
            b.sceneBehaviorType = stage::SceneEventInfo::SceneBehaviouType::StartGuide;
            b.parameters = std::vector<int32_t>{id};
            event.behaviours->push_back(b);
        }
        ev->sceneEvents.push_back(event);
        e.items = {ev};
        boot::ConfigTexts t;
        t.name = "config_configtexts";
        auto text = std::make_shared<boot::ConfigText>();
        text->ID = 900;
        text->text = std::vector<std::string>{"Tap here"};
        t.items = {text};
        // The records go through XML like real tables, so the module works on parsed copies. A
        // field that the XML does not carry is lost, and changing a guide object after this call
        // does not reach the module.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(g.name, "GuideInfo", CEM::ToXml(g)),
             std::make_shared<engine::ConfigTableAsset>(u.name, "UnlockFunctionInfo", CEM::ToXml(u)),
             std::make_shared<engine::ConfigTableAsset>(s.name, "StageInfo", CEM::ToXml(s)),
             std::make_shared<engine::ConfigTableAsset>(e.name, "SceneEventInfo", CEM::ToXml(e)),
             std::make_shared<engine::ConfigTableAsset>(t.name, "ConfigText", CEM::ToXml(t))});
    }
    // One row of the unlock table: the window and button that a function opens, and the way its
    // unlocking is animated.
    static std::shared_ptr<guide::UnlockFunctionInfo> Unlock(int32_t id, const std::string& window,
                                                             const std::string& button,
                                                             guide::EnumUnlockTweenType type) {
        auto r = std::make_shared<guide::UnlockFunctionInfo>();
        r->ID = id;
        r->windowName = window;
        r->buttonName = button;
        r->unlockTweenType = type;
        return r;
    }
    // Hands the same role message to the player's handler first and then to the guide's, without
    // the network in between. The level is narrowed to one byte, so it has to stay within 255.
    void Role(int32_t level, uint32_t pvpTimes = 0, uint8_t proto = 1) {
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleId = 7;
        role->role->level = static_cast<uint8_t>(level);
        role->role->pvpTimes = pvpTimes;
        role->role->roleProto = proto;
        player->_Packet_999(*role);
        guide->_Packet(*role);
    }
    // The finished guides arrive (a default operate guide among them unless told otherwise).
    void Finished(std::vector<int32_t> ids) {
        // The given IDs are the whole list of finished guides; nothing is added, so a test that
        // wants a default guide finished has to name it.
        auto m = net::PacketObject::Create<net::ScGuideInfo>();
        m->finishGuides = std::move(ids);
        guide->_Packet_999(*m);
    }
    // The five server sources other than the guide answer: the role, the two open times, the chase and the dailies.
    void OtherServerSources() {
        // This sets the role to level 3. A test that needs another level calls Role again
        // afterwards. The other four messages are sent empty, since their arrival is what counts
        // here.
        Role(3);
        guide->_Packet(*net::PacketObject::Create<net::ScMazeOpenTime>());
        guide->_Packet(*net::PacketObject::Create<net::ScNmlOpenTime>());
        guide->_Packet(*net::PacketObject::Create<net::ScChaseInfo>());
        guide->_Packet(*net::PacketObject::Create<net::ScDailyTaskInfo>());
    }
    // The IDs in the order the module keeps its guides, so a comparison checks the sorting along
    // with the contents.
    std::vector<int32_t> TableIds() const {
        std::vector<int32_t> ids;
        for (const auto& g : guide->tableGuides()) ids.push_back(g->ID);
        return ids;
    }
    // Gives 0 when no guide is running, so guides in these tests need an ID other than 0.
    int32_t Running() const { return guide->currentGuide() ? guide->currentGuide()->ID : 0; }
    // Tells whether an event came at least once since SetUp; use Count where a repeated event
    // would matter.
    bool Raised(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    std::shared_ptr<player::Module_Player> player;
    std::shared_ptr<global::Module_Global> global;
    std::shared_ptr<Module_Guide> guide;
    // Nothing in the fixture empties this list during a test. To look at a later part alone, a
    // test clears it or compares counts from before and after.
    std::vector<std::string> events;
};

}  // namespace guidetest
