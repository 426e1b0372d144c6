// Rooms against the development room server on 127.0.0.1: a PVP duel of two clients (the second one this test
// program again, as a process of its own) whose frame digests agree and replay offline, a room dropped in the
// middle of the battle, a room that shares the game connection, and a team run with its frame actions.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "BattleFixture.h"
#include "features/global/Module_Loading.h"
#include "util/TextTables.h"
#include "OwnRole.h"
#include "StepUntil.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "net/Session.h"
#include "stage/Module_PVE.h"
#include "net/messages/Group03_Room.h"
#include "tools/RoomServer.h"

extern char** environ;

namespace {

using namespace level::battle;
const std::string kScripts = std::string(GAME_SOURCE_DIR) + "/data/devserver/";

// One client of the duel: its role and slot, the harness standing in for the PVP window (it starts the duel level's
// load on "loading") and for the player (keys after the 4th frame, released after the 17th, room over after the 20th).
class RoomTest : public BattleTest {
protected:
    void TearDown() override {
        server.Stop();
        BattleTest::TearDown();
    }

    bool StartServer(const std::string& script) {
        std::string error;
        if (!server.LoadFile(kScripts + script, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return server.Start();
    }

    void Connect(uint64_t role, int slot) {
        m_slot = slot;
        testsupport::OwnRole(1, role);
        observer.Attach();
        net::Session::instance()->Connect("127.0.0.1", server.gamePort(), nullptr);
    }

    void Frame() {
        core::ObjectManager::FrameStep(0.016f, 0.016f);
        auto session = net::Session::instance();
        auto pvp = Module_PVP::instance();
        if (!m_matched && session->connected() && m_match) {
            Module_Match::instance()->Match();
            m_matched = true;
        }
        if (m_finishLoad) {
            m_finishLoad = false;
            battle->DispatchEvent("OnSceneLoadProgress", core::Event_::Pop(1.0f), true);
            battle->DispatchEvent("OnSceneLoadProgress", core::Event_::Pop(0.2f), true);  // once at 100 it stays
        }
        if (pvp->loading && !m_loaded) LoadLevel(true);
        if (auto team = Module_Team::instance();
            team->loading && team->loadingType() == EnumPVELoadingType::Initialize && !m_loaded)
            LoadLevel(false);
        if (!battle->roomRunning()) return;
        const auto key = [&](bool fired) {
            return settings::InputManager::KeyArray{Key(3, 1, true, fired),
                                                    Key(1, m_slot == 0 ? 15 : 14, false, fired)};
        };
        if (!m_pressed && battle->roomFrame() >= 4) {
            battle->OnInputChanged(key(true), 2);
            battle->OnInputChanged({Key(1, m_slot == 0 ? 15 : 14, false, true)}, 1);  // the same word: not sent again
            m_pressed = true;
        }
        if (!m_released && battle->roomFrame() >= 17) {
            battle->OnInputChanged(key(false), 2);
            m_released = true;
        }
        if (!m_over && battle->roomFrame() >= m_lastFrame && battle->queuedFrames() == 0) {
            if (battle->isPvP()) pvp->Send(net::PacketObject::Create<net::CsRoomOver>());
            else Module_Team::instance()->SendEndRequest(PVEOverState::Success);
            m_over = true;
        }
    }

    // The duel level's load as the PVP window (or the team stage) starts it, with its progress to the end.
    void LoadLevel(bool pvp) {
        m_loaded = true;
        StartLoading(pvp);
        lockstep::MakeDuel(m_slot);
        battle->DispatchEvent("OnSceneLoadProgress", core::Event_::Pop(0.5f), true);
        battle->DispatchEvent("OnSceneLoadProgress", core::Event_::Pop(0.999f), true);
        m_finishLoad = true;  // the rest of the load in the next engine frame
    }

    bool FramesUntil(const std::function<bool()>& done) {
        return StepUntil(
            done, [this] { Frame(); }, std::chrono::seconds(30));
    }

    tools::RoomServer server;
    lockstep::Observer observer;
    int m_slot = 0;
    int32_t m_lastFrame = 20;
    bool m_match = true, m_matched = false, m_finishLoad = false, m_loaded = false, m_pressed = false,
         m_released = false, m_over = false;
};

// The second client of the duel, run by the duel test as a process of its own; skipped when run directly.
TEST_F(RoomTest, PeerPlaysTheSecondRoleOfTheDuel) {
    const char* port = std::getenv("LOCKSTEP_PEER_GAME_PORT");
    const char* out = std::getenv("LOCKSTEP_PEER_OUT");
    if (!port || !out) GTEST_SKIP() << "run by RoomTest.TwoClientsOfADuelRunTheSameFrames";
    testsupport::OwnRole(1, 102);
    observer.Attach();
    m_slot = 1;
    net::Session::instance()->Connect("127.0.0.1", std::atoi(port), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Module_PVP::instance()->ended; }));
    std::ofstream file(out);
    for (const auto& d : observer.digests) file << d << '\n';
    file << "winner " << Module_PVP::instance()->isWinner << '\n';
}

TEST_F(RoomTest, TwoClientsOfADuelRunTheSameFrames) {
    ASSERT_TRUE(StartServer("pvp_duel.script"));
    const std::string out = ::testing::TempDir() + "lockstep_peer_" + std::to_string(::getpid()) + ".txt";
    std::remove(out.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("GTEST_")) env.emplace_back(*e);
    env.push_back("LOCKSTEP_PEER_GAME_PORT=" + std::to_string(server.gamePort()));
    env.push_back("LOCKSTEP_PEER_OUT=" + out);
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=RoomTest.PeerPlaysTheSecondRoleOfTheDuel";
    argv = {self.data(), filter.data(), nullptr};
    // The peer's own output goes to a file, shown when it fails.
    const std::string peerLog = out + ".log";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, peerLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t peer = 0;
    const int spawned = posix_spawn(&peer, "/proc/self/exe", &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);

    Connect(101, 0);
    const bool ended = FramesUntil([] { return Module_PVP::instance()->ended && Module_PVP::instance()->reward(); });
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(peer, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(peer, SIGKILL);
            ::waitpid(peer, &status, 0);
            break;
        }
        Frame();
    }
    ASSERT_TRUE(ended) << ::testing::PrintToString(server.log());
    const bool peerOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!peerOk) {
        std::ifstream in(peerLog);
        ADD_FAILURE() << "the peer process failed:\n" << std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::remove(peerLog.c_str());
    EXPECT_TRUE(server.finished());
    EXPECT_EQ(server.inputs(), 4) << "each client sent its word twice: pressed and released";

    auto pvp = Module_PVP::instance();
    EXPECT_TRUE(pvp->isWinner);
    EXPECT_EQ(pvp->reward()->coin, 100);
    EXPECT_FALSE(pvp->useGameSession());
    EXPECT_TRUE(core::ObjectManager::enableUpdate()) << "room over switches the logic update back on";
    EXPECT_EQ(Module_Match::instance()->playerIndex(), 0);
    ASSERT_EQ(observer.digests.size(), 20u);
    EXPECT_NE(observer.digests[4].find("in 0:80000003 1:40000003 cr"), std::string::npos)
        << "both players' keys in the fifth frame: " << observer.digests[4];

    auto peerLines = lockstep::ReadLines(out);
    std::remove(out.c_str());
    ASSERT_FALSE(peerLines.empty());
    EXPECT_EQ(peerLines.back(), "winner 0");
    peerLines.pop_back();
    EXPECT_EQ(peerLines, observer.digests) << "both clients ran the same frames with the same inputs and draws";

    // The room as this client took it, replayed offline, runs the same frames again.
    const auto recording = observer.recording;
    const auto live = observer.digests;
    server.Stop();
    game::ResetAll();
    BattleTest::SetUp();
    StartLoading(true);
    lockstep::MakeDuel(-1);
    lockstep::Observer offline;
    offline.Attach();
    lockstep::Replay(*battle, recording);
    EXPECT_EQ(offline.digests, live);
}

TEST_F(RoomTest, LosingTheRoomConnectionEndsTheBattleWithoutAHang) {
    ASSERT_TRUE(StartServer("pvp_drop.script"));
    Connect(101, 0);
    auto pvp = Module_PVP::instance();
    const char* refused = "Module_Battle: message [ScFrameUpdate] did not come from the room in use; refused.";
    ASSERT_TRUE(FramesUntil([&] { return server.finished() && pvp->progress() == 1 && LoggedIn(log, refused); }))
        << ::testing::PrintToString(server.log());
    EXPECT_FALSE(pvp->entered);
    EXPECT_FALSE(pvp->loading);
    EXPECT_TRUE(core::ObjectManager::enableUpdate());
    EXPECT_FALSE(battle->roomRunning());
    EXPECT_EQ(battle->queuedFrames(), 0u);
    EXPECT_TRUE(Logged("Session: message [ScMatchInfo] from [127.0.0.1:")) << "the room carries no matching";
    EXPECT_EQ(pvp->room().host, "127.0.0.1") << "no announcement moved the room";
    const int32_t ran = battle->roomFrame();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(battle->roomFrame(), ran) << "no frame of the lost room runs afterwards";
}

// A room that floods the client with frames: the queue stops at its bound, the room is dropped as a lost
// connection with a line naming it, and the frames it queued are given back.
TEST_F(RoomTest, ARoomThatFloodsFramesIsDroppedAtTheQueuesBound) {
    std::string frames = "frames";
    for (int i = 0; i < 2000; ++i) frames += " 255";  // 16,000 slices of 33 ms from 14 kB on the wire
    std::string error;
    ASSERT_TRUE(
        server.Load("mode pvp\nroles 101\nseed 7\nawait-match\nawait-enter\nstart-loading\nawait-loaded\n"
                    "start\n" +
                        frames + "\n",
                    error))
        << error;
    ASSERT_TRUE(server.Start());
    Connect(101, 0);
    auto pvp = Module_PVP::instance();
    // The whole flood is on the wire before the client steps on: how many frames a fast client ran while it
    // arrived must not decide whether the queue reaches its bound.
    const auto started = [&] {
        const auto log = server.log();
        return std::find(log.begin(), log.end(), "room started with seed 7") != log.end();
    };
    ASSERT_TRUE(FramesUntil(started)) << ::testing::PrintToString(server.log());
    ASSERT_TRUE(StepUntil([&] { return server.finished(); },
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, std::chrono::seconds(10)));
    ASSERT_TRUE(FramesUntil([&] { return server.finished() && pvp->progress() == 1 && !pvp->connected(); }))
        << ::testing::PrintToString(server.log());
    EXPECT_TRUE(
        Logged("Module_Battle: the PVP room [127.0.0.1:" + std::to_string(server.roomPort()) + "] queued 9001 frames"));
    EXPECT_TRUE(Logged("dropped as a lost connection."));
    EXPECT_FALSE(pvp->entered);
    EXPECT_TRUE(core::ObjectManager::enableUpdate());
    EXPECT_FALSE(battle->roomRunning());
    EXPECT_EQ(battle->pooledFrames(), 0u);
    EXPECT_LT(battle->roomFrame(), 9000) << "the frames it flooded never ran";
}

// A room start after the room is over neither reseeds the battle nor switches the logic update off again.
TEST_F(RoomTest, ARoomStartAfterTheRoomIsOverIsRefused) {
    std::string error;
    ASSERT_TRUE(
        server.Load("mode pvp\nroles 101\nseed 7\nawait-match\nawait-enter\nstart-loading\nawait-loaded\n"
                    "start\nframes 33\nover 0 0\nstart\nframes 33\n",
                    error))
        << error;
    ASSERT_TRUE(server.Start());
    m_lastFrame = 1000;  // the harness sends no room over of its own
    Connect(101, 0);
    auto pvp = Module_PVP::instance();
    ASSERT_TRUE(FramesUntil([&] {
        return server.finished() && Logged("ScFrameUpdate outside a running room refused");
    })) << ::testing::PrintToString(server.log());
    EXPECT_TRUE(pvp->ended);
    EXPECT_TRUE(Logged("Module_Battle: room start (PVP) after the room is over refused."));
    EXPECT_TRUE(Logged("Module_PVP: room start after the room is over refused."));
    EXPECT_TRUE(core::ObjectManager::enableUpdate()) << "the ended room's logic update stays on";
    EXPECT_FALSE(battle->roomRunning());
    EXPECT_EQ(CountLoggedIn(log, "Set random seed to"), 1);
}

// A key held while the room connection is not up yet: the word reaches the room once it is, and only once.
TEST_F(RoomTest, AWordTheRoomConnectionDroppedIsSentOnceItIsUp) {
    std::string error;
    ASSERT_TRUE(server.Load("mode pvp\nroles 101\nawait-enter\nawait-inputs 1\n", error)) << error;
    ASSERT_TRUE(server.Start());
    testsupport::OwnRole(1, 101);
    StartLoading(true);
    lockstep::MakeDuel(0);
    battle->OnInputChanged({Key(1, 15, false, true)}, 1);
    const int32_t word = battle->state();
    ASSERT_NE(word, 0);
    EXPECT_TRUE(battle->inputUnsent()) << "no room connection yet";

    net::PRoomInfo room;
    room.room_key = server.roomKey();
    room.host = "127.0.0.1";
    room.port = static_cast<uint16_t>(server.roomPort());
    auto pvp = Module_PVP::instance();
    pvp->Connect(&room);
    ASSERT_TRUE(
        StepUntil([&] { return battle->teamInputs()[0] == word; }, [this] { Frame(); }, std::chrono::seconds(10)))
        << ::testing::PrintToString(server.log());
    EXPECT_FALSE(battle->inputUnsent());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(server.inputs(), 1) << "sent once";
}

TEST_F(RoomTest, ARoomOnTheGameServersPortSharesTheGameConnection) {
    ASSERT_TRUE(StartServer("pvp_shared.script"));
    m_lastFrame = 2;
    Connect(101, 0);
    auto pvp = Module_PVP::instance();
    ASSERT_TRUE(FramesUntil([&] { return pvp->ended; })) << ::testing::PrintToString(server.log());
    EXPECT_TRUE(pvp->useGameSession());
    EXPECT_FALSE(pvp->connected()) << "no connection of its own";
    EXPECT_EQ(observer.digests.size(), 2u) << "66 ms in two slices";
    EXPECT_TRUE(pvp->isWinner) << "winner 0 counts as a win";
    for (const auto& line : server.log()) EXPECT_EQ(line.find("room connection accepted"), std::string::npos);
    EXPECT_FALSE(Logged("did not come from the room"));
    // 0.5 and 0.999 in one engine frame send one 99; then 100, after which nothing changes.
    EXPECT_EQ(CountLoggedIn(log, "Player 0's loading progress update to: "), 2);
    EXPECT_TRUE(Logged("Player 0's loading progress update to: 99"));
    EXPECT_TRUE(Logged("Player 0's loading progress update to: 100"));
}

TEST_F(RoomTest, ATeamRunTakesItsFrameActionsFromTheRoom) {
    ASSERT_TRUE(StartServer("team_run.script"));
    m_match = false;
    m_lastFrame = 6;
    stage::Module_PVE::instance()->isTeamMode = true;  // the stage module runs a team stage
    Connect(201, 0);
    std::vector<std::pair<Module_Battle::FrameAction, std::optional<std::vector<int32_t>>>> actions;
    auto team = Module_Team::instance();
    // The loading screen's waiting line (text 8), as the loading module announces it.
    LoadTextTables({{8, {"waiting for the others"}}});
    int waitingTexts = 0;
    core::EventManager::AddModuleListener(global::Module_Loading::EventChangeLoadingText,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Loading>>(
                                              this, &waitingTexts,
                                              [&waitingTexts](core::ModuleEventOf<global::Module_Loading>& e) {
                                                  waitingTexts +=
                                                      std::any_cast<std::string>(e.param1) == "waiting for the others";
                                              }));
    ASSERT_TRUE(global::Module_Loading::instance());
    // The team stage's part: the transport frames start and finish the transport, whose load reports its progress.
    Module_Battle::frameRun.Set([&](const Module_Battle&, const Module_Battle::FrameData& f) {
        actions.emplace_back(f.action, f.parameters);
        if (f.action == Module_Battle::FrameAction::StartTransport) {
            team->HandleStartTransportFrameEvent();
            m_finishLoad = true;
        } else if (f.action == Module_Battle::FrameAction::TransportOver) {
            team->TransportOver();
        }
    });
    ASSERT_TRUE(FramesUntil([&] { return team->ended; })) << ::testing::PrintToString(server.log());
    EXPECT_FALSE(team->useGameSession());
    EXPECT_EQ(team->stage, 3);
    ASSERT_EQ(team->members().size(), 1u);
    EXPECT_EQ(team->playerIndex(), 0);
    EXPECT_EQ(team->result, 0);
    EXPECT_TRUE(team->sendTeamEnd);
    EXPECT_TRUE(core::ObjectManager::enableUpdate());
    using A = Module_Battle::FrameAction;
    const decltype(actions) expected = {{A::None, std::nullopt},
                                        {A::StartTransport, std::nullopt},
                                        {A::TransportOver, std::nullopt},
                                        {A::StoryChangeStep, std::vector<int32_t>{10, 1, 2}},
                                        {A::None, std::nullopt},
                                        {A::MemberQuit, std::vector<int32_t>{0, 1}}};
    EXPECT_EQ(actions, expected);
    EXPECT_TRUE(Logged("Team member [1] cannot be finded")) << "the quit names a member the run does not have";
    EXPECT_TRUE(Logged("Player 0's loading progress update to: 100 type is 1"));
    EXPECT_TRUE(Logged("Player 0's loading progress update to: 100 type is 2")) << "the transport's load";
    EXPECT_EQ(waitingTexts, 2) << "each load that reached 100 set the waiting text";
    EXPECT_EQ(team->loadingType(), EnumPVELoadingType::None);
    EXPECT_EQ(team->onlineMembers.size(), 1u);
    EXPECT_TRUE(Logged("Module_Team: message [ScTeamRoom] did not come from the game server; refused."));
    EXPECT_EQ(team->room().port, server.roomPort()) << "the announcement over the room connection moved nothing";
}

}  // namespace
