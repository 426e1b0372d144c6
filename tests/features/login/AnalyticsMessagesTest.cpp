// The analytics reports of the stage, labyrinth, bordlands and team messages, sent by a scripted game server to the
// composed client with every module made: the library stands in for the deployment's analytics service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../ui/window/WindowFixture.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/assets/AssetObject.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/chase/Module_Chase.h"
#include "features/login/Module_TalkingData.h"
#include "net/PacketObject.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Catalogue.h"
#include "stage/Module_PVE.h"
#include "util/TextLookup.h"

namespace {

using login::AnalyticsCall;
using login::Module_TalkingData;
using login::TalkingDataManager;

// Runs the modules together on one connected session and checks, row by row, which single
// analytics line a server message produces. The fixture loads two small tables, creates the
// modules, starts the game, turns library calls into text lines and connects. Each row then sets
// module state, sends a message and compares the recorded lines with the expected one. The rows
// share the session and the modules, so what one row leaves behind is there for the next.
template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

// Looks the text up in the module's own table, so the expected lines follow that table and a row
// names only an index.
std::string Reason(int32_t index) { return util::TextLookupFunctions::GetString(Module_TalkingData::kTexts, index); }

class AnalyticsMessagesTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The tables go in before the modules are created and the game starts. In the star
        // rewards, "2-0-0-25" supplies the 25 diamonds, "1-0-0-500" belongs to the other currency,
        // and "2-0-5" has only three parts and adds nothing.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(
                 "config_propiteminfos", "PropItemInfo",
                 "<?xml version=\"1.0\" encoding=\"utf-8\" ?><config name=\"config_propiteminfos\">"
                 "<item ID=\"1\" itemType=\"Currency\" subType=\"1\" />"
                 "<item ID=\"2\" itemType=\"Currency\" subType=\"2\" /></config>"),
             std::make_shared<engine::ConfigTableAsset>(
                 "config_chaselevelstarinfos", "ChaseLevelStarInfo",
                 "<?xml version=\"1.0\" encoding=\"utf-8\" ?><config name=\"config_chaselevelstarinfos\">"
                 "<item ID=\"3\" level=\"1\" starCount=\"9\" rewards=\"2-0-0-25;1-0-0-500;2-0-5;\" />"
                 "</config>")});
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        core::Game::onGameStarted();  // the session orders its handlers by priority once the game starts
        // Joins the operation and its arguments with single spaces, for example "missionBegin 41".
        // Named values are left out of the line, so a row can only check operation and arguments.
        TalkingDataManager::library.Set([this](const AnalyticsCall& c) {
            std::string line = c.op;
            for (const auto& a : c.args) line += " " + a;
            calls.push_back(line);
        });
        session = net::Session::instance();
        ASSERT_TRUE(session);
        // The connect only begins here: the server side has to accept it, and the client side then
        // has to notice, before a test may send anything.
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Until([&] { return session->connected(); }));
    }
    // Runs even when an assertion stopped SetUp early, so the session may still be null here. The
    // connection is closed before the base fixture takes the client down.
    void TearDown() override {
        if (session) session->Disconnect();
        session.reset();
        WindowTest::TearDown();
    }
    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
    std::vector<std::string> calls;
};

TEST_F(AnalyticsMessagesTest, StageBeginsEndsAndPurchasesOfTheBuiltModulesAreReported) {
    auto chase = chase::Module_Chase::instance();
    auto pve = stage::Module_PVE::instance();
    auto bord = bordlands::Module_Bordlands::instance();
    auto td = Module_TalkingData::instance();
    ASSERT_TRUE(chase && pve && bord && td);

    auto info = Make<net::ScChaseInfo>();
    // These numbers give the first row its price: with one purchase made, buyNum 1 picks the
    // second cost, 100, and 100 / 30 is the 3.3333333333333335 expected. The first cost would give
    // 3.
    info->fatigue = 30;
    info->fatigueBuyCost = {90, 100};
    info->fatigueBuyNum = 1;
    server.SendMessage(*info);
    // The rows rely on the stored record, so the test goes on only once the client has handled the
    // message.
    ASSERT_TRUE(Until([&] { return chase->chaseInfo && chase->chaseInfo->fatigue == 30; }));
    core::Game::onEnterGame();  // the campaign indexes its tables, the star chests among them

    // One row: local state to prepare, the message to send, and the only line that may be reported
    // for it. The message is a function, so it is built when its row runs.
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<std::shared_ptr<net::PacketObject>()> message;
        std::string report;
    };
    // Each message type declares its own result, so the template sets it on the concrete type and
    // then returns the base pointer that all rows share. Result 0 is the success the reports
    // depend on.
    const auto result0 = []<class T>(std::shared_ptr<T> m) {
        m->result = 0;
        return std::static_pointer_cast<net::PacketObject>(m);
    };
    // The order matters where state carries over: the pending reset price of 30 is used again
    // after the loop. For the labyrinth and pet results, isSendWin decides between missionFailed
    // and missionCompleted.
    const std::vector<Case> cases = {
        {"fatigue bought: the count before the purchase, the price of this purchase, in full", [] {},
         [&] { return result0(Make<net::ScRoleBuyFatigue>()); }, "purchase 15 30 3.3333333333333335"},
        {"star reward: the diamonds of its well-formed texts", [&] { chase->currentGetRewardID = 3; },
         [&] { return result0(Make<net::ScChaseStarRewardDraw>()); }, "reward 25 " + Reason(16)},
        {"revival bought at the current revival's price",
         [&] {
             auto cost = Make<net::PItem2>();
             cost->num = 40;
             // With no revival used yet, the first cost in the list, 40, is the price expected in
             // the report.
             pve->RefreshRebornData(2, {cost});
             pve->currentReviveTimes = 0;
         },
         [&] { return result0(Make<net::ScChaseRoleReborn>()); }, "purchase " + Reason(10) + " 1 40"},
        {"difficulty reset at its pending price", [&] { td->resetDiffCost = 30; },
         [&] { return result0(Make<net::ScChaseResetOverTimes>()); }, "purchase " + Reason(11) + " 1 30"},
        {"team stage loading", [] {},
         [&] {
             auto m = Make<net::ScTeamStartLoading>();
             m->stage = 41;
             return std::static_pointer_cast<net::PacketObject>(m);
         },
         "missionBegin 41"},
        {"labyrinth challenge", [] {},
         [&] {
             // Written out instead of using result0 because the stage has to be filled in as well
             // as the result.
             auto m = Make<net::ScMazeChallenge>();
             m->result = 0;
             m->stageId = 9;
             return std::static_pointer_cast<net::PacketObject>(m);
         },
         "missionBegin 9"},
        {"labyrinth challenge lost", [&] { pve->isSendWin = false; },
         [&] { return result0(Make<net::ScMazeChallengeOver>()); }, "missionFailed 0 " + Reason(8)},
        {"pet task won", [&] { pve->isSendWin = true; }, [&] { return result0(Make<net::ScSpriteTaskOver>()); },
         "missionCompleted 0"},
        {"bordlands fight started: the stage asked for", [&] { bord->SendEnterStage(77, 5); },
         [&] { return result0(Make<net::ScNmlSceneFightMonster>()); }, "missionBegin 5"},
        {"bordlands fight won", [] {}, [&] { return result0(Make<net::ScNmlSceneFightWin>()); }, "missionCompleted 0"},
        {"bordlands fight lost", [] {}, [&] { return result0(Make<net::ScNmlSceneFightFail>()); },
         "missionFailed 0 " + Reason(8)},
        {"bordlands detection at the price of this detection",
         [&] {
             // Two different costs show which one is picked: after one detection the index is 1,
             // so the report must say 20 and not 10.
             auto first = Make<net::PItem2>(), second = Make<net::PItem2>();
             first->num = 10;
             second->num = 20;
             bord->InitDetectCostDic({first, second});
             bord->currentDetectTimes = 1;
         },
         [&] { return result0(Make<net::ScNmlSceneBoss>()); }, "purchase " + Reason(20) + " 1 20"},
    };
    for (const auto& c : cases) {
        // The preparation runs before the list is cleared, so anything it reports itself, such as
        // while asking to enter a stage, is not counted for the row.
        c.before();
        calls.clear();
        server.SendMessage(*c.message());
        EXPECT_TRUE(Until([&] { return !calls.empty(); })) << c.what;
        // Comparing the whole list also fails the row when an extra line was recorded along with
        // the expected one.
        EXPECT_EQ(calls, std::vector<std::string>{c.report}) << c.what;
    }

    // A refused purchase reports nothing.
    calls.clear();
    auto refused = Make<net::ScRoleBuyFatigue>();
    refused->result = 1;
    server.SendMessage(*refused);
    // A successful message follows on the same connection as a marker. Messages arrive in order,
    // so once its report is seen the refused one has been handled, and a list of one line shows
    // that the refusal added nothing.
    server.SendMessage(*result0(Make<net::ScChaseResetOverTimes>()));
    ASSERT_TRUE(Until([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"purchase " + Reason(11) + " 1 30"});
}

}  // namespace
