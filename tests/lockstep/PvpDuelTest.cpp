// A PVP duel of two composed clients, each a process of its own (the second is this test program again), through
// the development room server on 127.0.0.1: matched on the game server, the duel level loaded by the level
// pipeline with both room players made from their class records and each one's pet (the room's pet item, made by
// the pet module from the pet tables) under the AI, then the room's recorded input stream
// (data/samples/replay/duel.inputs) played as frames with every slot's word. After every room frame each client
// writes the fight's state line (the generator, the level, every creature: position, facing, health, rage, state,
// buffs, AI); the two streams must be identical. The second client is the slow one: it runs an engine frame only
// once the room has sent it a batch of frames, so it catches up by several room frames at once, and it pauses the
// game for a stretch of the fight, which a room's fight does not heed. The test stands in for the outside world (the
// servers, the login's role record) and for the PVP window that is not built yet (it starts the duel level's load
// when the room says so).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ClientDevice.h"
#include "FreshProcess.h"
#include "StepUntil.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/monster/PetCreature.h"
#include "combat/levels/Level_PVP.h"
#include "core/Game.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Graphic.h"
#include "features/battleui/Window_Combat.h"
#include "features/player/Module_Player.h"
#include "game/Composition.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/PacketObject.h"
#include "net/PacketReceiver.h"
#include "net/Session.h"
#include "net/messages/Catalogue.h"
#include "tools/BattleDigest.h"
#include "tools/RoomServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using level::battle::Module_Battle;
using level::battle::Module_PVP;

constexpr int32_t kDuelLevel = 2;                   // "level_duel" of the sample content, a PVP level
constexpr int32_t kPet = 2001;                      // the sample pet, which every room player brings
constexpr int32_t kPauseFrom = 60, kPauseTo = 180;  // room frames the slow client keeps the game paused
constexpr std::size_t kBatch = 12;  // room messages the slow client lets gather before each engine frame

std::string Script() {
    return "mode pvp\nroles 101 102\nproto 1\npet " + std::to_string(kPet) +
           "\nseed 20261228\ntime-limit 20000\nawait-match\nawait-enter\nstart-loading\nawait-loaded\nstart\nplay " +
           (clienttest::kData / "samples/replay/duel.inputs").string() + " 2\nawait-over\nover 101 0\n";
}

class PvpDuel : public ::testing::Test {
protected:
    void TearDown() override {
        if (eng) {
            ::game::ResetAll();
            scene = {};
            http.reset();
            eng.reset();
            std::error_code ec;
            fs::remove_all(home, ec);
        }
    }

    // One composed client as role `role` against the game server on `port`, played to the room's end.
    void Play(uint64_t role, int port, bool slow) {
        eng = std::make_unique<engine::Engine>();
        home = clienttest::PrepareDevice("pvp-duel-" + std::to_string(role));
        ASSERT_FALSE(home.empty());
        http = std::make_unique<engine::LocalHttpServer>();
        ASSERT_TRUE(clienttest::ServeData(*http));
        ::game::RegisterAll();
        ::game::Install(*eng);
        ::game::UseServer(http->Url("/"));
        core::Platform::log.Set([this](core::LogSeverity severity, const std::string& line) {
            if (severity == core::LogSeverity::Error) errors.push_back(line);
        });
        scene = ::game::BuildStartScene();
        ASSERT_TRUE(RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; }));

        // The login's role record: a sword fighter.
        auto info = net::PacketObject::Create<net::ScRoleInfo>();
        info->role = net::PacketObject::Create<net::PRoleInfo>();
        info->role->roleId = role;
        info->role->roleName = "role" + std::to_string(role);
        info->role->roleProto = 1;
        info->role->level = 1;
        player::Module_Player::instance()->_Packet_999(*info);

        // The fight's frames up to the one that decided it (a death or the time-out): a room's last frames reach
        // each client at its own pace, and the room's end drops those a client has not run yet.
        Module_Battle::frameRun.Set([this](const Module_Battle& b, const Module_Battle::FrameData&) {
            auto level = std::dynamic_pointer_cast<combat::Level_PVP>(level::Level::current);
            if (decided) return;
            states.push_back(tools::BattleDigest::StateLine(b.roomFrame()));
            if (!level) return;
            for (const auto& c : level->players()) {
                lowestHealth = std::min(lowestHealth, c->health());
                if (const auto pet = c->Pet.get()) {
                    const auto [start, fresh] = petStarts.emplace(c->name, pet->LogicPosition());
                    petsActed = petsActed || (!fresh && !(start->second == pet->LogicPosition()));
                }
            }
            decided = level->isEnding();
        });
        auto session = net::Session::instance();
        session->Connect("127.0.0.1", port, nullptr);
        ASSERT_TRUE(RunUntil([&] { return session->connected(); }));
        level::battle::Module_Match::instance()->Match();

        bool loadStarted = false;
        const auto each = [&] {
            auto pvp = Module_PVP::instance();
            // The PVP window's part: the room's start of loading loads the duel level.
            if (pvp->loading && !loadStarted) {
                loadStarted = true;
                core::Game::LoadLevel(kDuelLevel, true);
            }
            if (!slow) return;
            const int32_t frame = Module_Battle::instance()->roomFrame();
            core::Game::paused(frame >= kPauseFrom && frame < kPauseTo);
            // Behind the room: the next engine frame waits for a batch of the room's messages (or its end).
            if (const auto* receiver = pvp->receiver();
                receiver && Module_Battle::instance()->roomRunning() && !decided)
                StepUntil([&] { return receiver->queuedCount() >= kBatch || !pvp->connected(); },
                          [] { std::this_thread::yield(); }, std::chrono::seconds(2));
        };
        ASSERT_TRUE(RunUntil([] { return Module_PVP::instance()->ended; }, each)) << Errors();
        core::Game::paused(false);
    }

    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        return StepUntil(
            done,
            [&] {
                engine::HttpClient::Main().Wait(2);
                eng->Tick(1.0f / 30);
                if (each) each();
            },
            std::chrono::seconds(90));
    }

    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }

    fs::path home;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::LocalHttpServer> http;
    ::game::StartScene scene;
    std::vector<std::string> errors;
    std::vector<std::string> states;
    int32_t lowestHealth = INT32_MAX;
    std::map<std::string, core::Vector3_> petStarts;  // by owner
    bool petsActed = false;
    bool decided = false;
};

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The second client, run by the duel test as a process of its own; skipped when run directly.
TEST_F(PvpDuel, PeerPlaysTheSecondRoleSlowlyAndPausing) {
    const char* port = std::getenv("PVP_DUEL_PEER_PORT");
    const char* out = std::getenv("PVP_DUEL_PEER_OUT");
    if (!port || !out) GTEST_SKIP() << "run by PvpDuel.TwoClientsFightTheSameFightFrameByFrame";
    Play(102, std::atoi(port), true);
    std::ofstream file(out);
    for (const auto& line : states) file << line << '\n';
    ASSERT_TRUE(file.flush());
}

TEST_F(PvpDuel, TwoClientsFightTheSameFightFrameByFrame) {
    tools::RoomServer server;
    std::string error;
    ASSERT_TRUE(server.Load(Script(), error)) << error;
    ASSERT_TRUE(server.Start());

    const std::string out = ::testing::TempDir() + "pvp_duel_peer_" + std::to_string(::getpid()) + ".txt";
    const std::string peerLog = out + ".log";
    std::remove(out.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("GTEST_")) env.emplace_back(*e);
    env.push_back("PVP_DUEL_PEER_PORT=" + std::to_string(server.gamePort()));
    env.push_back("PVP_DUEL_PEER_OUT=" + out);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=PvpDuel.PeerPlaysTheSecondRoleSlowlyAndPausing";
    std::vector<char*> argv = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, peerLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t peer = 0;
    const int spawned = posix_spawn(&peer, self.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);

    Play(101, server.gamePort(), false);
    int status = -1;
    const bool peerDone = StepUntil([&] { return ::waitpid(peer, &status, WNOHANG) != 0; },
                                    [] { std::this_thread::yield(); }, std::chrono::seconds(120));
    if (!peerDone) {
        ::kill(peer, SIGKILL);
        ::waitpid(peer, &status, 0);
    }
    const auto served = server.log();
    server.Stop();
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::ifstream in(peerLog);
        ADD_FAILURE() << "the peer process failed:\n" << std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::remove(peerLog.c_str());
    const auto peerStates = ReadLines(out);
    std::remove(out.c_str());
    ASSERT_FALSE(HasFatalFailure());

    // Both room players fought with real creatures of their class, and the room's stream reached every frame.
    ASSERT_FALSE(states.empty()) << ::testing::PrintToString(served);
    EXPECT_TRUE(decided) << "the fight ended in the room's frames";
    EXPECT_GT(states.size(), static_cast<std::size_t>(kPauseTo)) << "the fight outlasted the slow client's pause";
    auto level = std::dynamic_pointer_cast<combat::Level_PVP>(level::Level::current);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->players().size(), 2u) << Errors();
    EXPECT_EQ(level->player(), level->players()[0]);
    EXPECT_LT(lowestHealth, level->players()[0]->maxHealth()) << "the fighters hit each other";
    // Each fighter's pet, made by the pet module from its pet item and the pet tables, fought under the AI.
    const auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai);
    for (const auto& c : level->players()) {
        const auto pet = c->Pet.get();
        ASSERT_TRUE(pet) << c->name << "\n" << Errors();
        EXPECT_EQ(pet->petInfo ? pet->petInfo->ID : 0, kPet);
        EXPECT_TRUE(ai->Contains(pet));
    }
    EXPECT_TRUE(petsActed) << "the pets moved in the fight";
    // The combat window shows each fighter's pet in its cell: the pet's quality and its grade's icon.
    const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
    ASSERT_TRUE(hud && hud->gameObject());
    for (const char* side : {"left", "right"}) {
        const auto cell = hud->gameObject()->Find(std::string(side) + "/pet");
        ASSERT_TRUE(cell) << side;
        EXPECT_TRUE(cell->activeSelf()) << side;
        const auto quality = cell->Find("quality/1");
        EXPECT_TRUE(quality && quality->activeSelf()) << side << ": the sample pet is of quality 1";
        const auto icon = cell->Find("icon");
        const auto image = icon ? icon->GetComponent<engine::Image>() : nullptr;
        ASSERT_TRUE(image);
        EXPECT_TRUE(RunUntil([&] { return image->sprite() && image->sprite()->name == "icon_pet_dummy"; }))
            << side << ": its grade's icon";
    }
    EXPECT_NE(states.back().find(".name=pet "), std::string::npos) << "the digest covers the pets";
    EXPECT_GT(Module_Battle::instance()->random().count(), 0u) << "the fight drew from the room's generator";

    EXPECT_EQ(peerStates.size(), states.size());
    const std::string difference = tools::BattleDigest::FirstDifference(states, peerStates);
    EXPECT_EQ(difference, "") << "the two clients left the lock-step";

    // The determinism check compares this stream across the compilers and optimisation levels.
    if (const char* path = std::getenv("PVP_DUEL_DIGESTS")) {
        std::ofstream digests(path);
        for (std::size_t i = 0; i < states.size(); ++i)
            digests << tools::BattleDigest::DigestLine(i, states[i]) << '\n';
        ASSERT_TRUE(digests.flush()) << "cannot write " << path;
    }
    if (const char* path = std::getenv("PVP_DUEL_STATES")) {
        std::ofstream lines(path);
        for (const auto& line : states) lines << line << '\n';
    }
}

// The dump names the first frame, creature and field where two streams part.
TEST(BattleDigest, TheFirstDifferenceNamesFrameCreatureAndField) {
    const std::vector<std::string> a = {"frame=1 room.draws=3 c5.name=0:101 c5.health=900",
                                        "frame=2 room.draws=4 c5.name=0:101 c5.health=880 c5.buff0=7:10/300"};
    struct Case {
        std::vector<std::string> b;
        std::string expected;
    } cases[] = {
        {a, ""},
        {{a[0], "frame=2 room.draws=4 c5.name=0:101 c5.health=870 c5.buff0=7:10/300"},
         "line 2 (frame 2), creature c5 (0:101), field health: 880 vs 870"},
        {{a[0], "frame=2 room.draws=5 c5.name=0:101 c5.health=880 c5.buff0=7:10/300"},
         "line 2 (frame 2), field room.draws: 4 vs 5"},
        {{a[0], "frame=2 room.draws=4 c5.name=0:101 c5.health=880"},
         "line 2 (frame 2), creature c5 (0:101), field buff0: 7:10/300 vs missing"},
        {{a[0]}, "line 2: one stream ends (2 vs 1 lines)"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::BattleDigest::FirstDifference(a, c.b), c.expected);
}

}  // namespace
