// The sample PVE stage played in the composed client, launched against the development content of data/ and the
// development server's game mode (data/devserver/pve_stage.script): the start request is granted, the level loads
// its gate with the pipeline and makes the player from the own role's class, the script places two waves of AI
// guards, carries the player to the hall (loaded beside the gate), places the AI warden and clears the stage once
// he falls; the result goes to the game server and its answer ends the battle on the settlement window. The player
// is driven through the combat window's pads, as a player's touches reach them: it walks up to the nearest monster
// and taps to swing at it, and the sample move sets' attack boxes do the rest; the window collects the statistics
// the result reports. The test stands in for the outside world (the servers, the wall clock, the login's role
// record); the campaign module hands the start answer to the stage module. Played twice, the state of every
// creature after every frame is the same.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "combat/action/StateMachineState.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "combat/levels/Level_Battle.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Game.h"
#include "core/ObjectManager.h"
#include "core/PseudoRandom.h"
#include "core/Platform.h"
#include "engine/assets/Resources.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Composition.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "net/PacketObject.h"
#include "net/messages/Catalogue.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "stage/levels/UnitSceneEventData.h"
#include "core/Module.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/player/Module_Player.h"
#include "settings/UIPads.h"
#include "ui/window/Window.h"
#include "core/PacketHandlers.h"
#include "net/Session.h"
#include "tools/DevContent.h"
#include "tools/RoomServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using combat::BattleStates;

// One creature's logic state: its monster id (0 for others), position, facing, health and state.
uint64_t FrameDigest() {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int64_t w) {
        for (int i = 0; i < 8; ++i) {
            h ^= (static_cast<uint64_t>(w) >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    const auto bits = [](double d) {
        int64_t v;
        std::memcpy(&v, &d, sizeof v);
        return v;
    };
    core::ObjectManager::Foreach<combat::Creature>([&](const std::shared_ptr<combat::Creature>& c) {
        auto* m = dynamic_cast<combat::MonsterCreature*>(c.get());
        mix(m ? m->monsterId : 0);
        mix(bits(c->LogicPosition().x()));
        mix(bits(c->LogicPosition().y()));
        mix(static_cast<int64_t>(c->direction()));
        mix(c->health());
        mix(c->currentState() ? c->currentState()->ID() : -1);
        return true;
    });
    return h;
}

// One line a frame: its index and its digest in hex.
void WriteDigests(const char* path, const std::vector<uint64_t>& digests) {
    std::ofstream out(path);
    char line[40];
    for (size_t i = 0; i < digests.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu %016llx\n", i, static_cast<unsigned long long>(digests[i]));
        out << line;
    }
    ASSERT_TRUE(out.flush()) << "cannot write " << path;
}

class PveStage : public ::testing::Test {
protected:
    // A fresh client process: its device, the update server, the composition and the start scene.
    void Boot() {
        eng = std::make_unique<engine::Engine>();
        home = clienttest::PrepareDevice("pve-stage");
        ASSERT_FALSE(home.empty());
        server = std::make_unique<engine::LocalHttpServer>();
        ASSERT_TRUE(clienttest::ServeData(*server));
        ::game::RegisterAll();
        ::game::Install(*eng);
        ::game::UseServer(server->Url("/"));
        core::Platform::log.Set([this](core::LogSeverity severity, const std::string& line) {
            if (severity == core::LogSeverity::Error) errors.push_back(line);
        });
        scene = ::game::BuildStartScene();
        // The game server of the development server's game mode, run by its PVE script.
        game = std::make_unique<tools::RoomServer>();
        std::string error;
        ASSERT_TRUE(game->LoadFile((clienttest::kData / "devserver/pve_stage.script").string(), error)) << error;
        ASSERT_TRUE(game->Start());
    }
    void ShutDown() {
        game->Stop();
        ::game::ResetAll();
        scene = {};
        server.reset();
        eng.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    void TearDown() override {
        if (eng) ShutDown();
    }
    void Frame() {
        engine::HttpClient::Main().Wait(2);
        AwaitResultAnswer();
        eng->Tick(1.0f / 30);
    }
    // On a device the game server answers the result within a frame; frames run back to back here, and on a busy
    // machine the answer could come hundreds of frames late and stretch the stage's end. Once the result is out,
    // the next frame waits for a message to arrive, so every run ends after the same frames.
    void AwaitResultAnswer() {
        const auto s = Stage();
        const auto session = net::Session::instance();
        if (answerLate || !s || !s->isPVEFinish() || s->recvOverMsg() || s->IsState(BattleStates::Ended) || !session)
            return;
        const auto* receiver = session->receiver();
        if (!receiver) return;
        answerLate = !StepUntil([receiver] { return receiver->queuedCount() > 0; }, [] { std::this_thread::yield(); },
                                std::chrono::seconds(10));
    }
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!done() && Clock::now() < deadline) {
            Frame();
            if (each) each();
        }
        return done();
    }
    static std::shared_ptr<stage::Level_PVE> Stage() {
        return std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
    }

    // One play of the campaign's sample stage from the start answer to the battle's end: the frames' digests, the sub-scenes entered.
    struct Play {
        std::vector<uint64_t> digests;
        std::vector<std::string> scenes;
        int monsters = 0, bars = 0;  // monsters placed, and those among them with a health bar
        int fallen = 0;              // monsters that fell
        int coloured = 0;            // bars whose fill shows the monster's camp colour
        bool ended = false;
        std::shared_ptr<combat::Creature> player;
        int32_t playerWeapon = 0;
        // Monster-frames under AI and out of their idle state; frames the player walked, and swung.
        int32_t underAI = 0, acting = 0, walked = 0, swung = 0;
        int32_t attacked = 0;              // frames the player spent in an attack state
        int32_t lowestHealth = INT32_MAX;  // the player's, over the fight
        int32_t slot = -1;                 // the battle module's local input slot once the fight began
        bool slotIsPlayer = false;         // the battle module's local creature is the stage's player
        // Until the result went out: the damage the player dealt, the hits it took, its highest combo; and the
        // monsters as they fell, by ID.
        int64_t dealt = 0;
        int32_t hitsTaken = 0, maxCombo = 0;
        std::vector<int32_t> killed;
        // Frames the combat window drove the player; its highest combo after the end; it showed the player on the
        // left.
        int32_t hudFrames = 0, hudMaxCombo = -1;
        bool hudPlayer = false, settled = false, autoBattleOffered = false;
        // The won fight's victory shot: the player in its victory state, the combat camera on the shot's point.
        bool victoryState = false, cameraOnShot = false;
    };
    Play PlayStage() {
        Play play;
        answerLate = false;
        auto session = net::Session::instance();
        // A replay meets a new game server: the connection to the last one goes first.
        if (session->connected() || session->connecting()) session->Disconnect();
        const int32_t port = game->gamePort();
        session->Connect("127.0.0.1", port, nullptr);
        if (!RunUntil([&session, port] { return session->connected() && session->port() == port; })) return play;
        // The login's role record: a sword fighter.
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleName = "tester";
        role->role->roleProto = 1;
        role->role->level = 1;
        player::Module_Player::instance()->_Packet_999(*role);
        // The campaign window's start request.
        auto request = net::PacketObject::Create<net::CsChaseTaskStart>();
        request->taskId = 1;
        session->Send(request);
        const auto inFight = [] {
            auto s = Stage();
            return s && !level::Level::loading && s->IsState(BattleStates::Fighting) && s->currentUnitSceneEvent();
        };
        if (!RunUntil(inFight)) return play;
        play.player = Stage()->player();
        if (!play.player) return play;
        play.playerWeapon = play.player->weaponID();
        const auto fighting = [] { return Stage() && !Stage()->isPVEFinish(); };
        auto& hero = *play.player;
        hero.AddEventListener("OnCreatureDealDamage",
                              core::Handler::BindEvent<core::Event_>(this, "dealt", [&play, fighting](core::Event_& e) {
                                  const auto* d = std::any_cast<std::shared_ptr<combat::DamageInfo>>(&e.param2);
                                  if (d && *d && fighting()) play.dealt += (*d)->finalDamage;
                              }));
        hero.AddEventListener("OnCreatureAttacked",
                              core::Handler::BindEvent<core::Event_>(this, "hit", [&play, fighting](core::Event_&) {
                                  if (fighting()) ++play.hitsTaken;
                              }));
        hero.AddEventListener("OnCreatureAttack", core::Handler::BindEvent<core::Event_>(
                                                      this, "combo", [&play, &hero, fighting](core::Event_&) {
                                                          if (fighting())
                                                              play.maxCombo = std::max(play.maxCombo, hero.comboCount);
                                                      }));
        core::EventManager::AddEventListener(
            "OnCreatureDead", core::Handler::BindEvent<core::Event_>(this, "fell", [&play](core::Event_& e) {
                if (auto* m = dynamic_cast<combat::MonsterCreature*>(e.sender)) play.killed.push_back(m->monsterId);
            }));
        // The player's input goes through the virtual keys, as the combat window's pads and buttons push it: walk up
        // to the nearest hostile monster, then swing.
        held = {};
        if (auto battle = level::battle::Module_Battle::instance()) {
            play.slot = battle->teamIndex();
            play.slotIsPlayer = battle->current() == play.player;
        }
        // A stage outside a room draws from a generator seeded by the device; a replay needs the same draws.
        random.seed(7);
        combat::BattleRandom::draw.Set([this] { return random.NextRange(); });
        // The monsters standing, watched until they fall (a fallen one leaves the stage's groups).
        std::map<combat::MonsterCreature*, std::weak_ptr<combat::MonsterCreature>> standing;
        const auto steer = [this, &play, &standing] {
            auto s = Stage();
            if (!s) return;
            play.digests.push_back(FrameDigest());
            if (const auto& unit = s->currentUnitSceneEvent();
                unit && (play.scenes.empty() || play.scenes.back() != unit->levelMap))
                play.scenes.push_back(unit->levelMap);
            const auto& hero = s->player();
            if (const auto* st = hero ? hero->currentState() : nullptr; st && !st->isIdle && !st->isRun && !st->isDie)
                ++play.attacked;
            if (hero) play.lowestHealth = std::min(play.lowestHealth, hero->health());
            if (const auto* st = hero ? hero->currentState() : nullptr; st && st->isVictory) play.victoryState = true;
            if (const auto camera = combat::BattleLevelServices::cameraNode())
                if (const auto mount = camera->parent(); mount && mount->name() == "camera_point")
                    play.cameraOnShot = true;
            for (auto it = standing.begin(); it != standing.end();) {
                const auto m = it->second.lock();
                if (m && !m->isDead) {
                    ++it;
                    continue;
                }
                play.fallen += m ? 1 : 0;
                it = standing.erase(it);  // a pooled monster comes back as a new one
            }
            auto ai = combat::Module_AI::instance();
            for (const auto& m : s->GetTargetGroupMonsters(-1, -1)) {
                if (ai && ai->Contains(m)) ++play.underAI;
                if (const auto* st = m->currentState(); st && !st->isIdle && !st->isDie) ++play.acting;
                if (m->isDead) continue;
                if (standing.emplace(m.get(), m).second) {
                    ++play.monsters;
                    play.bars += m->healthBarParent() && m->monsterHealthSlider ? 1 : 0;
                    auto fill = m->monsterHealthSlider ? m->monsterHealthSlider->fillRect.lock() : nullptr;
                    auto image = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr;
                    const auto campColour = m->creatureCamp == combat::CreatureCamp::MonsterCamp
                                                ? boot::GeneralConfigInfo::monsterHealthColor()
                                                : boot::GeneralConfigInfo::playerHealthColor();
                    play.coloured += image && image->color() == campColour ? 1 : 0;
                }
            }
            // The combat window's pads, as a finger on them reports: a walk toward the nearest monster on the
            // movement pad, a tap on the touch pad once it is in reach.
            auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            if (!hud) return;
            ++play.hudFrames;
            const auto touch = battleui::AutoFight::DrivePads(*hud, *s, held);
            play.autoBattleOffered = play.autoBattleOffered || touch.autoBattleOff;
            play.walked += touch.walk >= 0 ? 1 : 0;
            play.swung += touch.swing ? 1 : 0;
        };
        play.ended = RunUntil([] { return Stage() && Stage()->IsState(BattleStates::Ended); }, steer);
        if (auto p = play.player) p->RemoveEventListener(this);
        core::EventManager::RemoveEventListener(this);
        held.Lift();
        if (auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>()) {
            play.hudMaxCombo = hud->maxCombo();
            play.hudPlayer = hud->player() == play.player && hud->hero1() == play.player;
        }
        // The battle ends on the settlement, which shows the stage won.
        play.settled = RunUntil([] {
            auto w = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            return w && w->actived() && w->win_Panel && w->win_Panel->activeSelf();
        });
        return play;
    }

    fs::path home;
    std::unique_ptr<engine::LocalHttpServer> server;
    std::unique_ptr<engine::Engine> eng;
    ::game::StartScene scene;
    std::vector<std::string> errors;
    std::unique_ptr<tools::RoomServer> game;
    battleui::AutoFight::Thumbs held;  // the thumbs on the combat window's pads
    bool answerLate = false;           // no answer to the result came: frames run on without waiting
    core::PseudoRandom random{7};
};

TEST_F(PveStage, TheSampleStagePlaysFromItsStartToItsResultTheSameWayTwice) {
    std::vector<Play> plays;
    std::string error;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Boot();
        ASSERT_TRUE(RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; }));
        errors.clear();
        plays.push_back(PlayStage());
        const Play& play = plays.back();
        if (!play.ended) {
            std::string all;
            for (auto& e : errors) all += e + "\n";
            std::string served;
            for (auto& l : game->log()) served += l + "\n";
            FAIL() << "level " << level::Level::currentLevel() << " frames " << play.digests.size() << "\n"
                   << all << served;
        }
        // The server marks its script done on its own thread just after its last answer went out.
        EXPECT_TRUE(StepUntil([this] { return game->finished() || game->failed(); }, [] { std::this_thread::yield(); },
                              std::chrono::seconds(10)) &&
                    !game->failed());
        const auto served = game->log();
        EXPECT_EQ(std::count(served.begin(), served.end(), "chase over with state 0"), 1) << "Success, once";
        // The result reports the fight: the health left, the highest combo, the hits taken, the damage dealt and the
        // kills in the order the monsters first fell.
        ASSERT_TRUE(play.player);
        std::vector<std::pair<int32_t, int32_t>> kills;
        for (int32_t id : play.killed) {
            auto it = std::find_if(kills.begin(), kills.end(), [id](const auto& k) { return k.first == id; });
            if (it == kills.end()) kills.emplace_back(id, 1);
            else ++it->second;
        }
        std::string want = "chase over data health " +
                           std::to_string(static_cast<int>(std::nearbyint(
                               static_cast<double>(static_cast<float>(play.player->healthRate()) * 100.0f)))) +
                           " combo " + std::to_string(play.maxCombo) + " hits " + std::to_string(play.hitsTaken) +
                           " attack " + std::to_string(play.dealt) + " kills";
        for (const auto& [id, n] : kills) want += " " + std::to_string(id) + "x" + std::to_string(n);
        EXPECT_EQ(std::count(served.begin(), served.end(), want), 1) << want;
        // The combat window showed the player and drove the fight; the result window closed it.
        EXPECT_GT(play.hudFrames, 0);
        EXPECT_TRUE(play.hudPlayer);
        // The combat window's highest combo went out with the result (its statistic is the result's combo) and
        // was set back to 0 then.
        EXPECT_GT(play.maxCombo, 0);
        EXPECT_EQ(play.hudMaxCombo, 0);
        EXPECT_TRUE(play.settled);
        EXPECT_TRUE(play.victoryState) << "the victory shot played";
        EXPECT_TRUE(play.cameraOnShot);
        EXPECT_TRUE(play.autoBattleOffered);
        EXPECT_LT(play.player->healthRate(), 1.0);
        EXPECT_GT(play.dealt, 0);
        EXPECT_GT(play.hitsTaken, 0);
        EXPECT_GE(kills.size(), 2u);
        EXPECT_EQ(stage::Module_PVE::instance()->settlementStar, 3);
        EXPECT_EQ(play.scenes, (std::vector<std::string>{"level_pve_gate", "level_pve_hall"}));
        EXPECT_TRUE(stage::Module_PVE::instance()->isSendWin);
        // Every monster wears a copy of the stage's preloaded health bar. The player's swings felled the gate's four
        // guards and the warden; the monsters' swings hit back.
        EXPECT_GE(play.monsters, 6);
        EXPECT_GE(play.fallen, 5);
        EXPECT_EQ(play.bars, play.monsters);
        EXPECT_EQ(play.coloured, play.monsters);
        // The player is the role's class with its weapon; the monsters fought under AI.
        ASSERT_TRUE(play.player);
        EXPECT_EQ(play.player->roleProto, 1);
        EXPECT_EQ(play.playerWeapon, 1);
        EXPECT_FALSE(play.player->isDead);
        EXPECT_LT(play.lowestHealth, play.player->maxHealth());
        // The player's creature took the local input slot of the battle module, which it reads its words from.
        EXPECT_TRUE(play.slotIsPlayer);
        EXPECT_EQ(play.slot, play.player->teamIndex);
        EXPECT_GE(play.slot, 0);
        EXPECT_GT(play.underAI, 0);
        EXPECT_GT(play.acting, 0);
        EXPECT_GT(play.walked, 0);
        EXPECT_GT(play.swung, 0);
        EXPECT_GT(play.attacked, 0);
        // The sample sword's model and effects, and both move sets' weapon animators, come from the sample bundles.
        for (const auto& e : errors)
            EXPECT_TRUE(e.find("weapon model") == std::string::npos && e.find("weapon effect") == std::string::npos &&
                        e.find("weapon animator") == std::string::npos)
                << e;
        if (run == 1) {
            // Played again in the same client: the monsters come out of their class's pool alive, and the stage
            // runs as it did in a fresh one.
            game->Stop();
            game = std::make_unique<tools::RoomServer>();
            ASSERT_TRUE(
                game->Load("mode pvp\nroles 1\nawait-chase-start\nchase-start 2\nawait-chase-over\nchase-over 0 3\n",
                           error));
            ASSERT_TRUE(game->Start());
            plays.push_back(PlayStage());
            EXPECT_TRUE(plays.back().ended);
        }
        ShutDown();
    }
    EXPECT_GT(plays[0].digests.size(), 30u);
    // The determinism check compares this stream across the compilers and optimisation levels.
    if (const char* path = std::getenv("PVE_STAGE_DIGESTS")) WriteDigests(path, plays[0].digests);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].digests, plays[1].digests);
    EXPECT_EQ(plays[2].digests, plays[0].digests);
}

}  // namespace
