// The development game server as a peer a client cannot take advantage of: numbers no fight produces and stored
// states that do not read back are refused with a line while the server goes on, the connections of one account
// share one role, a save that fails changes nothing and is not answered as done, a stage result counts once per
// started run, a win (of a stage, a sweep, the labyrinth, the bordlands) pays only for a fight that could have
// happened, a platform post over its form's size is refused unread, a guest is bound only with its own credential, and a client that does not read or says nothing
// holds up no one, nor does a connection over the cap.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GamePlayer.h"
#include "FreshProcess.h"
#include "StepUntil.h"
#include "devserver/AccountPlatform.h"
#include "devserver/Checked.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "features/login/PlatformRecords.h"
#include "features/login/ThirdpartyPlatform.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Group23_Pet.h"

// Each test plays a client against a real development server and judges it from three sides: the
// answers it sends, the lines it logs, and what its store holds afterwards. Tests built on the
// fixture run the server in this process over a store in a temporary folder, and move its clock by
// hand so that a fight of many seconds takes no real time. The others set up what they need
// themselves: a server process that is killed while it works, the HTTP platform, or a server that
// is never started. Usually a request is prepared, sent and answered, then a refusal is checked by
// its line and by unchanged gold, and an honest request follows to show that play goes on.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using devservertest::Player;
using devservertest::SampleStageWin;
using devservertest::TestClock;
using namespace std::chrono_literals;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr uint16_t kFirstTask = 1;  // the sample campaign's first task, open to a new role

// Gives each test its own folder, store, server and clock, so no role, log line or connection
// number carries over from one test to the next. The helpers that need no server of their own are
// static, and the kill test borrows them without the fixture.
class TrustedServer : public ::testing::Test {
public:
    // The order matters: the store must be open before the server is built on it, and the data
    // folder and the clock are set before Start lets connections in.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trusted-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in place, so the folder is read from the
        // same string afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        std::string error;
        ASSERT_TRUE(store.Open(dir.string(), error)) << error;
        server = std::make_unique<devserver::GameServer>(store);
        server->SetDataFolder((fs::path(GAME_SOURCE_DIR) / "data").string());
        clock.emplace(*server);
        ASSERT_TRUE(server->Start());
    }
    // The server is stopped before its folder is removed, so nothing still writes there. The
    // error_code form keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        server->Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Searches for a part of a line among all the lines the server still keeps. A line from an
    // earlier request of the same test matches too, so a check is only as exact as the text it
    // looks for.
    bool Logged(const std::string& text) const {
        const auto lines = server->log();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    // A result with no kills in it. It serves for losses and for refusals, but it cannot win the
    // sample stage, which is cleared only by kills; SampleStageWin is for that.
    static std::shared_ptr<net::PPveOverData> Stats(float health, float anger = 50, float seconds = 30) {
        auto d = net::PacketObject::Create<net::PPveOverData>();
        d->health = health;
        d->anger = anger;
        d->gameTime = seconds;
        return d;
    }
    // Starts the first campaign task and reports its end, the fight's time passed on `clock` when there is one;
    // the answer to the report (null: none came).
    static std::shared_ptr<net::ScChaseTaskOver> PlayTask(Player& p, int8_t state,
                                                          const std::shared_ptr<net::PPveOverData>& stats,
                                                          bool start = true, TestClock* clock = nullptr) {
        // With start false the caller has sent the start itself, or leaves it out on purpose to
        // claim a run that was never begun. A refused start gives null, the same as an end that
        // got no answer.
        if (start) {
            p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = kFirstTask; });
            const auto started = p.Next<net::ScChaseTaskStart>();
            if (!started || started->result != 0) return nullptr;
        }
        // The time passes between the start and the end, because the server compares the claimed
        // fight with the time since its grant. Without a clock only real time passes, so a claim
        // of 30 s arrives almost at once.
        if (clock && stats) clock->Pass(stats->gameTime);
        p.Send<net::CsChaseTaskOver>([&](net::CsChaseTaskOver& m) {
            m.state = state;
            m.overData = stats;
        });
        return p.Next<net::ScChaseTaskOver>();
    }
    // The gold a settled run paid: the stage's and its new stars'.
    static uint32_t Paid(const net::ScChaseTaskOver& over) {
        uint32_t coin = over.reward ? over.reward->coin : 0;
        // Stars are added apart from the stage's own reward because a first win pays for new stars
        // and a repeat does not. A missing reward or star counts as nothing, so a refused run
        // gives 0.
        for (const auto& star : over.overStarRewards) coin += star ? star->coin : 0;
        return coin;
    }
    // A ping that comes back shows that the server still reads and answers on this connection. It
    // needs no login, so a connection just opened can be asked too.
    bool Answers(Player& p) {
        p.Send<net::CsPing>([](net::CsPing&) {});
        return p.Next<net::ScPing>() != nullptr;
    }

    // A win of the first task, its fight's time passed on the server's clock.
    std::shared_ptr<net::ScChaseTaskOver> Win(Player& p, bool start = true) {
        return PlayTask(p, 0, SampleStageWin(), start, &*clock);
    }

    fs::path dir;
    // The order of these members is also a rule for their end: they are destroyed from the last to
    // the first, so the clock goes before the server it was made for, and the server before the
    // store it refers to.
    devserver::DevStore store;
    std::unique_ptr<devserver::GameServer> server;
    std::optional<TestClock> clock;
};

// Each bad number is sent on two paths, the end of a labyrinth challenge and the end of a campaign
// task, since both carry the same statistics. Both must answer with a refusal, not fall silent,
// and the layer and gold must stay as they were.
TEST_F(TrustedServer, StatisticsNoFightProducesAreRefusedWithTheFieldAndTheServerGoesOn) {
    Player p(server->port());
    const uint64_t role = p.Enter(store, "Hale");
    ASSERT_NE(role, 0u);
    // The numbers differ in how they slip past a simple check. NaN compares false with any bound,
    // and 1e30 is finite yet far above the largest 64-bit integer, about 1.8e19, so converting it
    // to an integer would be undefined. 150 is an ordinary number that is only over the top of its
    // range.
    const struct {
        const char* what;
        std::shared_ptr<net::PPveOverData> stats;
        const char* field;
    } cases[] = {
        {"a NaN anger", Stats(80, kNaN), "overData.anger"},
        {"an infinite health", Stats(kInf), "overData.health"},
        {"a health too large for any integer", Stats(1e30f), "overData.health"},
        {"a health over the whole", Stats(150), "overData.health"},
        {"a negative fight time", Stats(80, 50, -1), "overData.gameTime"},
    };
    const uint32_t coin = store.RoleOf(p.accountId)->coin;
    for (const auto& c : cases) {
        // Every case asks for a challenge of its own, so the end is refused for its number and not
        // because no challenge was granted.
        p.Send<net::CsMazeChallenge>([](net::CsMazeChallenge&) {});
        const auto challenge = p.Next<net::ScMazeChallenge>();
        ASSERT_TRUE(challenge && challenge->result == 0) << c.what;
        p.Send<net::CsMazeChallengeOver>([&](net::CsMazeChallengeOver& m) {
            m.overState = 0;
            m.overData = c.stats;
        });
        const auto over = p.Next<net::ScMazeChallengeOver>();
        ASSERT_TRUE(over) << c.what;
        EXPECT_NE(over->result, 0) << c.what;

        // Played without the clock on purpose: one case claims -1 s, which is no time to pass, and
        // the number must be refused before its time matters.
        const auto task = PlayTask(p, 0, c.stats);
        ASSERT_TRUE(task) << c.what;
        EXPECT_NE(task->result, 0) << c.what << ": a campaign win on it";
        EXPECT_TRUE(Logged(std::string("field ") + c.field)) << c.what;
    }
    // The line names the connection and the account. It is number 1 because this player was the
    // first to connect to this test's server.
    EXPECT_TRUE(Logged("connection 1 (account " + std::to_string(p.accountId) + "): request refused"));
    EXPECT_EQ(store.RoleOf(p.accountId)->coin, coin) << "nothing paid";

    p.Send<net::CsMazeSelfInfo>([](net::CsMazeSelfInfo&) {});
    const auto self = p.Next<net::ScMazeSelfInfo>();
    ASSERT_TRUE(self);
    // An accepted NaN or infinity would show here, as the labyrinth's stored rates are read back
    // and sent to the client.
    EXPECT_TRUE(std::isfinite(self->angerRate) && std::isfinite(self->healthRate));
    EXPECT_EQ(self->mazeLayer, 0) << "no refused win raised the layer";
    Player other(server->port());
    EXPECT_TRUE(Answers(other) && Answers(p));
}

// A stage win is paid only for a fight its stage could have held in the time since its start: the instant win, the
// win claimed long before its fight could end and back-to-back start-and-win claims are refused and pay nothing.
TEST_F(TrustedServer, AStageWinNoFightCouldProduceIsRefusedAndPaysNothing) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Claimer"), 0u);
    const uint32_t coin = store.RoleOf(p.accountId)->coin;
    // Starts from a win that would be paid and lets the case spoil one thing in it, so a refusal
    // can only come from that one change.
    const auto win = [](float seconds, const std::function<void(net::PPveOverData&)>& change = {}) {
        auto d = SampleStageWin(seconds);
        if (change) change(*d);
        return d;
    };
    // Adds an entry of its own to the kill list instead of raising a count already there. The
    // server therefore has to add up the entries of one monster: the sample's 5 guards and 1 more
    // make the 6 in the expected line. The values are captured by copy because the returned
    // function outlives this call.
    const auto kill = [](uint32_t monster, uint16_t num) {
        return [=](net::PPveOverData& d) {
            auto k = net::PacketObject::Create<net::PMonsterData>();
            k->monsterId = monster;
            k->num = num;
            d.killMonsters.push_back(k);
        };
    };
    // Most rows break a single rule and keep the others. With 30 s on the clock, the claim of 0.5
    // s fits the time passed but not the 1.25 s that the kills need, and the damage of 100 falls
    // short of the 5000 health killed. The warden is taken out with pop_back, so it has to be the
    // last entry of the sample. The expected text holds the server's own figures, 1 ms being
    // 0.001000 s, and changes with the sample campaign.
    const struct {
        const char* what;
        std::shared_ptr<net::PPveOverData> stats;
        std::chrono::milliseconds wall;  // since the start
        const char* line;
    } cases[] = {
        {"no kill, no time, 2 ms after the start", Stats(100, 50, 0), 2ms,
         "a win of stage 2 without the kills that clear it"},
        {"30 s of fight 1 ms after the start", win(30), 1ms, "30.000000 s of fight 0.001000 s after the grant"},
        {"a monster the stage does not hold", win(30, kill(999, 1)), 30s, "monster 999 is not in stage 2"},
        {"more guards than it spawns", win(30, kill(111, 1)), 30s, "6 kills of monster 111, stage 2 spawns 5"},
        {"no warden, whose fall clears it", win(30, [](net::PPveOverData& d) { d.killMonsters.pop_back(); }), 30s,
         "a win of stage 2 without the kills that clear it"},
        {"less damage than their health", win(30, [](net::PPveOverData& d) { d.attack = 100; }), 30s,
         "damage 100 for kills of 5000 health"},
        {"a fight too short for their health", win(0.5f), 30s,
         "0.500000 s of fight, the kills take 1.250000 s at least"},
    };
    for (const auto& c : cases) {
        p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = kFirstTask; });
        ASSERT_TRUE(p.Next<net::ScChaseTaskStart>()) << c.what;
        // The test starts the run and passes the time itself, because the time since the start
        // differs here from the fight time claimed; PlayTask would make the two equal.
        clock->Pass(c.wall);
        const auto over = PlayTask(p, 0, c.stats, false);
        ASSERT_TRUE(over) << c.what;
        // Result 2 is the answer to a win that cannot be true. It comes without a reward, and the
        // log line tells which rule was broken.
        EXPECT_EQ(over->result, 2) << c.what;
        EXPECT_FALSE(over->reward) << c.what;
        EXPECT_TRUE(Logged(std::string("cannot be true: ") + c.line)) << c.what;
    }
    // Starts and wins sent back to back, with no time between them for a fight.
    for (int i = 0; i < 5; ++i) {
        const auto over = PlayTask(p, 0, SampleStageWin());
        ASSERT_TRUE(over);
        EXPECT_EQ(over->result, 2);
    }
    EXPECT_EQ(store.RoleOf(p.accountId)->coin, coin) << "nothing paid";
    // The same player wins after all the refusals, which shows that they left neither the role nor
    // the connection unable to play.
    const auto honest = Win(p);
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->result, 0) << "a fight of the stage's monsters, fought for its time, is paid";
    EXPECT_GT(store.RoleOf(p.accountId)->coin, coin);
}

// The pet copy's stage starts as a campaign task and its end is held to the same check.
TEST_F(TrustedServer, APetCopyWinNoFightCouldProduceIsRefusedAndAnHonestOneIsPaid) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Tamer"), 0u);
    const uint32_t coin = store.RoleOf(p.accountId)->coin;
    // Runs the stage from its start to the pet copy's end, with the time between them chosen apart
    // from the fight time claimed. The empty pointer is spelled with its type because both returns
    // of the lambda must have the same one.
    const auto end = [&](const std::shared_ptr<net::PPveOverData>& stats, std::chrono::milliseconds wall) {
        p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = kFirstTask; });
        const auto started = p.Next<net::ScChaseTaskStart>();
        if (!started || started->result != 0) return std::shared_ptr<net::ScSpriteTaskOver>();
        clock->Pass(wall);
        p.Send<net::CsSpriteTaskOver>([&](net::CsSpriteTaskOver& m) {
            m.overState = 0;
            m.overdata = stats;
        });
        return p.Next<net::ScSpriteTaskOver>();
    };
    const auto sudden = end(SampleStageWin(), 2ms);
    ASSERT_TRUE(sudden);
    EXPECT_EQ(sudden->result, 2);
    EXPECT_FALSE(sudden->reward);
    EXPECT_TRUE(Logged("cannot be true: 30.000000 s of fight 0.002000 s after the grant"));
    // Here the clock agrees with the claim, 30 s for 30 s, so only the missing kills can be the
    // reason for the refusal.
    const auto empty = end(Stats(100, 50, 30), 30s);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->result, 2);
    EXPECT_TRUE(Logged("cannot be true: a win of stage 2 without the kills that clear it"));
    EXPECT_EQ(store.RoleOf(p.accountId)->coin, coin) << "nothing paid";
    const auto honest = end(SampleStageWin(), 30s);
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->result, 0);
    ASSERT_TRUE(honest->reward);
    EXPECT_GT(store.RoleOf(p.accountId)->coin, coin);
}

TEST_F(TrustedServer, ASweepNeedsTheStageWonNotOnlyPlayed) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Sweeper"), 0u);
    // Returns the result of one sweep, or -1 when no answer came, so that silence is not taken for
    // a result the server sent.
    const auto sweep = [&] {
        p.Send<net::CsChaseMoppingUp>([](net::CsChaseMoppingUp& m) {
            m.taskId = kFirstTask;
            m.times = 1;
        });
        const auto r = p.Next<net::ScChaseMoppingUp>();
        return r ? r->result : -1;
    };
    // State 2 reports a loss. The report is accepted with result 0, so the campaign now knows the
    // task as played, and the sweep must look at whether it was won.
    const auto lost = PlayTask(p, 2, Stats(0, 0, 20), true, &*clock);
    ASSERT_TRUE(lost && lost->result == 0);
    EXPECT_EQ(sweep(), 1) << "a stage played and lost is not swept";
    EXPECT_TRUE(Logged("a sweep of task 1, not won as its stage asks"));
    ASSERT_TRUE(Win(p));
    // Checks only that the refusal for a stage not won is gone, not that the sweep went through.
    EXPECT_NE(sweep(), 1) << "once won it may be";
}

// The labyrinth's challenge and a bordlands fight pay a win only for a fight their stage could have held.
TEST_F(TrustedServer, ALabyrinthOrBordlandsWinNoFightCouldProduceIsRefused) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Roamer"), 0u);
    // Asks for a challenge, lets exactly the claimed fight time pass, then claims the win. A
    // refused challenge and a missing answer both give -1, which no check here expects.
    const auto challenge = [&](const std::shared_ptr<net::PPveOverData>& stats) {
        p.Send<net::CsMazeChallenge>([](net::CsMazeChallenge&) {});
        const auto granted = p.Next<net::ScMazeChallenge>();
        if (!granted || granted->result != 0) return -1;
        clock->Pass(stats->gameTime);
        p.Send<net::CsMazeChallengeOver>([&](net::CsMazeChallengeOver& m) {
            m.overState = 0;
            m.overData = stats;
        });
        const auto r = p.Next<net::ScMazeChallengeOver>();
        return r ? int{r->result} : -1;
    };
    EXPECT_EQ(challenge(Stats(100, 50, 0)), 3) << "an instant win with no kill";
    EXPECT_TRUE(Logged("the labyrinth win cannot be true"));
    EXPECT_EQ(challenge(SampleStageWin(30)), 0) << "the challenge still stands, and a fight for it is paid";

    p.Send<net::CsNmlEnterScene>([](net::CsNmlEnterScene&) {});
    const auto monsters = p.Next<net::ScNmlSceneMonster>();
    ASSERT_TRUE(monsters && !monsters->monsterList.empty());
    const uint64_t uid = monsters->monsterList[0]->uid;
    // Unlike the challenge above, the time that passes is given apart from the claim, so that a
    // fight of 30 s can be claimed after 1 ms. Both calls fight the same monster, so the second
    // one also shows that a refused win did not remove it.
    const auto fight = [&](const std::shared_ptr<net::PPveOverData>& stats, std::chrono::milliseconds wall) {
        p.Send<net::CsNmlSceneFightMonster>([&](net::CsNmlSceneFightMonster& m) { m.uid = uid; });
        const auto granted = p.Next<net::ScNmlSceneFightMonster>();
        if (!granted) return -1;
        clock->Pass(wall);
        p.Send<net::CsNmlSceneFightWin>([&](net::CsNmlSceneFightWin& m) { m.overData = stats; });
        const auto r = p.Next<net::ScNmlSceneFightWin>();
        return r ? int{r->result} : -1;
    };
    EXPECT_EQ(fight(SampleStageWin(30), 1ms), 1) << "30 s of fight 1 ms after the grant";
    EXPECT_TRUE(Logged("the bordlands win cannot be true"));
    EXPECT_EQ(fight(SampleStageWin(30), 30s), 0) << "the fight still stands, and a win fought for its time is paid";
    p.Send<net::CsMazeSelfInfo>([](net::CsMazeSelfInfo&) {});
    const auto self = p.Next<net::ScMazeSelfInfo>();
    ASSERT_TRUE(self);
    // Two labyrinth wins were claimed and one was paid, so the layer rises from 0 by exactly one.
    EXPECT_EQ(self->mazeLayer, 1) << "only the win fought for raised the layer";
}

// States saved wrong (by an older server, by hand, or with a number that JSON writes as null) read back field by
// field: the wrong ones take their defaults with a line, and the role's next requests are answered.
TEST_F(TrustedServer, AStoredStateThatDoesNotReadBackIsNotedAndNeverStopsTheServer) {
    Player p(server->port());
    const uint64_t role = p.Enter(store, "Wren");
    ASSERT_NE(role, 0u);
    // The states are written straight to the store while the server runs, and the requests below
    // make it read them. Nearly every field is wrong in a way of its own: null, text for a number,
    // 300 for a layer, a key that is no number, a negative count. Of the three reports only
    // [7,3,2] is a list of numbers throughout, so one report of type 7 is left.
    ASSERT_TRUE(store.SaveState(role, "labyrinth",
                                R"({"anger":null,"hp":"full","layer":300,"traps":{"x":1,"2":"a"},)"
                                R"("props":{"501":-4},"reports":[[1,"x"],{"a":1},[7,3,2]],"sneak":-1})"));
    ASSERT_TRUE(store.SaveState(role, "bordlands", R"({"score":-5,"fight":null,"monsters":[{"uid":"x"},7]})"));

    p.Send<net::CsMazeSelfInfo>([](net::CsMazeSelfInfo&) {});
    const auto self = p.Next<net::ScMazeSelfInfo>();
    ASSERT_TRUE(self);
    // The defaults differ by field: anger starts at 0 but health at 100, so a bad health value
    // does not leave the role with none.
    EXPECT_EQ(self->angerRate, 0.0f);
    EXPECT_EQ(self->healthRate, 100.0f);
    EXPECT_EQ(self->mazeLayer, 0);
    EXPECT_TRUE(self->trapProps.empty());
    p.Send<net::CsMazeBattleReport>([](net::CsMazeBattleReport&) {});
    const auto reports = p.Next<net::ScMazeBattleReport>();
    ASSERT_TRUE(reports);
    ASSERT_EQ(reports->reports.size(), 1u) << "only the report that reads";
    EXPECT_EQ(reports->reports[0]->reportType, 7);
    p.Send<net::CsNmlEnterScene>([](net::CsNmlEnterScene&) {});
    EXPECT_TRUE(p.Next<net::ScNmlEnterScene>());
    EXPECT_TRUE(Logged("stored labyrinth state: anger does not read back"));
    EXPECT_TRUE(Logged("stored bordlands state: score does not read back"));
    EXPECT_TRUE(Answers(p));
}

TEST_F(TrustedServer, TwoConnectionsOfOneAccountShareTheRoleSoNoWinIsLost) {
    Player a(server->port());
    ASSERT_NE(a.Enter(store, "Tamsin"), 0u);
    Player b(server->port());
    ASSERT_TRUE(b.Rejoin(store, a.accountId));
    // A copy of the role, not a view of it, so the wins below cannot change what they are compared
    // with.
    const auto before = *store.RoleOf(a.accountId);
    uint32_t paid = 0;
    // The connections take turns on purpose. If each kept a role of its own, b would save gold
    // counted without a's win, and a's next save would drop b's; the sum at the end would then
    // fall short.
    for (Player* p : {&a, &b, &a, &b}) {
        const auto over = Win(*p);
        ASSERT_TRUE(over && over->result == 0 && over->reward);
        paid += Paid(*over);
    }
    const auto after = *store.RoleOf(a.accountId);
    EXPECT_EQ(after.coin, before.coin + paid) << "each connection's wins counted";
    // A rise in level may bring the experience below its old value, so either of the two growing
    // is enough.
    EXPECT_TRUE(after.level > before.level || after.exp > before.exp);
    // A third login reads the role afresh and must see the same gold as the store.
    Player c(server->port());
    const auto seen = c.Rejoin(store, a.accountId);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->coin, after.coin);
}

// A full disk: the request's writes are undone together, its answer is not sent as done, the connection ends (the
// client reconnects), and once the disk has room the role is as it was and is played on.
TEST_F(TrustedServer, ASaveThatFailsIsLoggedChangesNothingAndIsNotAnsweredAsDone) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Orrin"), 0u);
    const auto role = *store.RoleOf(p.accountId);
    p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = kFirstTask; });
    ASSERT_TRUE(p.Next<net::ScChaseTaskStart>());
    // Taken after the start, so the state compared later is the one of a run begun and not yet
    // ended.
    const auto campaign = store.LoadState(role.roleId, "campaign");
    ASSERT_TRUE(campaign);

    // The store refuses writes only from here. The start is already saved and 30 s pass for a
    // fight of 30 s, so the win itself is in order and the failed save is the only thing that can
    // stop it.
    store.SetWritable(false);
    clock->Pass(30.0f);
    p.Send<net::CsChaseTaskOver>([](net::CsChaseTaskOver& m) {
        m.state = 0;
        m.overData = SampleStageWin();
    });
    // Waits a full 2 s, since an answer sent in spite of the failed save might come a moment late.
    EXPECT_FALSE(p.Next<net::ScChaseTaskOver>(2s)) << "a win the store did not keep is not answered";
    EXPECT_TRUE(p.ClosedWithin(5s));
    EXPECT_TRUE(Logged("its changes could not be saved"));
    // Writing has to work again before the next login and win, which save to the same store.
    store.SetWritable(true);

    const auto kept = *store.RoleOf(p.accountId);
    EXPECT_EQ(kept.coin, role.coin);
    EXPECT_EQ(kept.exp, role.exp);
    // The campaign is compared whole, not only the gold: a run marked as used or a try counted
    // without its pay would show here.
    EXPECT_EQ(store.LoadState(role.roleId, "campaign"), campaign);
    Player again(server->port());
    const auto seen = again.Rejoin(store, p.accountId);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->coin, role.coin);
    const auto won = Win(again);
    ASSERT_TRUE(won && won->result == 0);
    EXPECT_GT(store.RoleOf(p.accountId)->coin, role.coin);
}

TEST_F(TrustedServer, AStageResultCountsOncePerStartedRunWithinTheTimeARunTakes) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Pell"), 0u);
    const uint32_t coin = store.RoleOf(p.accountId)->coin;
    const auto unstarted = Win(p, false);
    ASSERT_TRUE(unstarted);
    EXPECT_NE(unstarted->result, 0) << "a win never started";
    const auto won = Win(p);
    ASSERT_TRUE(won && won->result == 0 && won->reward);
    // The clock moves on another 30 s, so the claim does not fail for want of time; it fails
    // because the paid win used up the run.
    const auto again = Win(p, false);
    ASSERT_TRUE(again);
    EXPECT_NE(again->result, 0) << "the same run claimed twice";

    // A result that comes after longer than any run takes.
    p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = kFirstTask; });
    ASSERT_TRUE(p.Next<net::ScChaseTaskStart>());
    // A minute past the longest run. The result is then sent without a start, as the run begun
    // above must still be the one it belongs to.
    clock->Pass(std::chrono::seconds(devserver::kMaxStageSeconds + 60));
    const auto late = PlayTask(p, 0, SampleStageWin(), false);
    ASSERT_TRUE(late);
    EXPECT_NE(late->result, 0) << "a result after its run's time";
    EXPECT_TRUE(Logged("came after its run's time"));
    // Four results were sent and one was good, so the gold has grown by exactly that one payment.
    EXPECT_EQ(store.RoleOf(p.accountId)->coin, coin + Paid(*won));
}

// Strengthening with one material listed several times: counted once per its real use, so refused whole.
TEST_F(TrustedServer, AMaterialListedTwiceIsRefusedAndNothingIsTaken) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Brisk"), 0u);
    p.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo&) {});
    const auto bag = p.Next<net::ScRoleBagInfo>();
    // One request for the bag brings two answers, the bag and then the worn items. The
    // strengthening needs both: a piece to raise and a stack to spend.
    const auto worn = p.Next<net::ScRoleEquipedItems>();
    ASSERT_TRUE(bag && worn && !worn->itemInfo.empty());
    std::shared_ptr<net::PItem> stone;
    for (const auto& i : bag->itemInfo)
        if (i && i->itemTypeId == 10101) stone = i;
    ASSERT_TRUE(stone);
    // Builds one entry for each number given, all naming the same stack, so {1, 1} is the stack
    // listed twice. Gives -1 when no answer came.
    const auto strengthen = [&](std::vector<uint16_t> nums) {
        p.Send<net::CsEquipStrength>([&](net::CsEquipStrength& m) {
            m.equipUid = worn->itemInfo[0]->itemId;
            for (const uint16_t n : nums) {
                auto mat = net::PacketObject::Create<net::PMaterial>();
                mat->uid = stone->itemId;
                mat->num = n;
                m.materials.push_back(mat);
            }
        });
        const auto r = p.Next<net::ScEquipStrength>();
        return r ? r->result : -1;
    };
    const auto held = static_cast<uint16_t>(stone->num);
    // Each entry alone asks for no more than the stack holds, and only both together ask for twice
    // that. A check of entry by entry would let this pass.
    EXPECT_NE(strengthen({held, held}), 0);
    EXPECT_NE(strengthen({1, 1, 1, 1, 1}), 0);
    EXPECT_TRUE(Logged("is listed more than once"));
    p.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo&) {});
    const auto after = p.Next<net::ScRoleBagInfo>();
    ASSERT_TRUE(after);
    // Starts at 0, so a stack that has vanished from the bag counts as taken and fails the
    // comparison.
    uint32_t left = 0;
    for (const auto& i : after->itemInfo)
        if (i && i->itemId == stone->itemId) left = i->num;
    EXPECT_EQ(left, stone->num) << "nothing taken";
    EXPECT_EQ(strengthen({1}), 0) << "listed once it is used";
}

// The development server as a process of its own on a state folder: its game port once it has printed it.
struct ServerProcess {
    pid_t pid = -1;
    int port = 0;
    // Starts the server with its output going to a file, then reads that file again every 10 ms
    // until it names the port. False means that it could not be started or did not print the port
    // in time.
    bool Start(const fs::path& state, const fs::path& output) {
        std::vector<std::string> args = {GAME_DEVSERVER_BIN, "--data", (fs::path(GAME_SOURCE_DIR) / "data").string(),
                                         "--state", state.string()};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must stay unchanged until the spawn
        // is done. The list has to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Truncating the file drops the lines of the previous round, whose port is no longer
        // served. The actions run in the order added, so standard output is opened first and the
        // errors then follow it to the same file.
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const bool spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&files);
        if (!spawned) return false;
        const std::string mark = "game server on 127.0.0.1:";
        return StepUntil(
            [&] {
                std::ifstream in(output);
                const std::string text{std::istreambuf_iterator<char>(in), {}};
                const auto at = text.find(mark);
                // Waits for the comma after the port as well. The file may be read while a line is
                // half written, and 42 could be the beginning of 4242.
                if (at == std::string::npos || text.find(',', at) == std::string::npos) return false;
                port = std::stoi(text.substr(at + mark.size()));
                return true;
            },
            [] { std::this_thread::sleep_for(10ms); });
    }
    // SIGKILL cannot be caught, so the server gets no chance to finish or save anything. The wait
    // then reaps the process. Without the test on pid, a kill of -1 would go to every process this
    // user may signal. Setting it back to -1 makes a second call, such as the destructor's, do
    // nothing.
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~ServerProcess() { Kill(); }
};

// A fight of 0.2 s, where a new role needs 1.25 s for the same kills. It stands only for a role
// raised to level 10.
std::shared_ptr<net::PPveOverData> QuickWinAtLevelTen() { return SampleStageWin(0.2f); }

// Killed while it settles wins, the server leaves a store where every counted win is paid and no payment lacks its
// win: the campaign's tries and the role's gold agree after each kill.
TEST(DevStoreKilled, EveryCountedWinIsPaidWhereverTheKillFalls) {
    const fs::path dir = fs::temp_directory_path() / ("killed-" + devserver::RandomHex(6));
    fs::create_directories(dir);
    // These live across the rounds: the same account plays all eight, and its gold is always
    // reckoned from the first round's start.
    uint32_t account = 0, firstPaid = 0, laterPaid = 0, startCoin = 0;
    // Each round starts a new server on the state the last kill left, so a loss in one round would
    // also show in those after it.
    for (int kill = 0; kill < 8; ++kill) {
        ServerProcess server;
        ASSERT_TRUE(server.Start(dir / "state", dir / "devserver.log"));
        // The test opens the same folder as the server process does, to log players in and to read
        // afterwards what the kill left behind.
        devserver::DevStore store;
        std::string error;
        ASSERT_TRUE(store.Open((dir / "state").string(), error)) << error;
        Player p(server.port);
        if (kill == 0) {
            const auto entered = p.Enter(store, "Kestrel");
            ASSERT_NE(entered, 0u);
            account = p.accountId;
            // A role of level 10 may clear the sample stage within the clock's slack, so wins sent at once stand.
            auto raised = *store.RoleOf(account);
            raised.level = 10;
            ASSERT_TRUE(store.UpdateRole(raised));
            // The level was changed in the store and not by the server, so the account logs in
            // again before it sends a win that needs it.
            ASSERT_TRUE(p.Rejoin(store, account));
            startCoin = store.RoleOf(account)->coin;
            const auto first = TrustedServer::PlayTask(p, 0, QuickWinAtLevelTen());
            // Two wins are played because they pay differently: the first also pays for its new
            // stars. The second gives the amount for every win after it.
            const auto second = TrustedServer::PlayTask(p, 0, QuickWinAtLevelTen());
            ASSERT_TRUE(first && second && first->result == 0 && second->result == 0);
            firstPaid = TrustedServer::Paid(*first);
            laterPaid = TrustedServer::Paid(*second);
        } else {
            ASSERT_TRUE(p.Rejoin(store, account));
        }
        // Starts and wins sent without waiting, then the kill while they are being settled: after a number of
        // answers that differs from kill to kill.
        for (int i = 0; i < 1000; ++i) {
            p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = kFirstTask; });
            p.Send<net::CsChaseTaskOver>([](net::CsChaseTaskOver& m) {
                m.state = 0;
                m.overData = QuickWinAtLevelTen();
            });
        }
        // The number of answers awaited goes from 3 in the first round to 3 + 17 * 7 = 122 in the
        // last, far below the 1000 runs sent, so the server should still be at work when the kill
        // comes. Next has to pass over the answers to the starts that lie between.
        for (int answers = 0; answers < 3 + 17 * kill; ++answers) ASSERT_TRUE(p.Next<net::ScChaseTaskOver>(10s));
        // Answers go out as a request ends: a kill just after one would always fall between requests. A spin of a
        // length that differs from kill to kill moves it into them.
        std::atomic<uint64_t> spin{0};
        // The factor kill * 7 % 11 + 1 runs through 1, 8, 4, 11, 7, 3, 10 and 6, so no two rounds
        // spin equally long, and the length does not simply grow with the number of answers.
        while (spin.fetch_add(1, std::memory_order_relaxed) < 40000ull * static_cast<uint64_t>(kill * 7 % 11 + 1)) {
        }
        server.Kill();

        const auto role = store.RoleOf(account);
        const auto campaign = store.LoadState(role->roleId, "campaign");
        ASSERT_TRUE(role && campaign);
        int times = -1;
        // The saved campaign is text with the task's state and its count of wins after the task's
        // number. The space at the end of the search text keeps it from matching task 10.
        const auto at = campaign->find("task 1 ");
        ASSERT_NE(at, std::string::npos);
        int state = 0;
        ASSERT_EQ(std::sscanf(campaign->c_str() + at, "task 1 %d %d", &state, &times), 2);
        // Both wins of the first round were answered before any kill, so they must be in the store
        // in every round.
        ASSERT_GE(times, 2);
        // The count comes from the store and not from the answers, since a win may be settled and
        // the kill fall before its answer arrives. With 5 wins counted the gold must be the start,
        // the first payment and 4 later ones. One payment more or less means that the count and
        // the gold were not saved together.
        EXPECT_EQ(role->coin, startCoin + firstPaid + static_cast<uint32_t>(times - 1) * laterPaid)
            << "after kill " << kill << " with " << times << " wins counted";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(GuestBinding, NeedsTheGuestsOwnNameAndGuestIdsAreNotCounted) {
    const fs::path dir = fs::temp_directory_path() / ("binding-" + devserver::RandomHex(6));
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.string(), error)) << error;
    engine::LocalHttpServer http;
    devserver::GameAddress game{"127.0.0.1", 4242};
    devserver::ServeAccountPlatform(http, store, game);
    ASSERT_TRUE(http.Start());
    // Sends the form escaped as the client sends it, waits for the reply and returns the code in
    // it. A reply that does not read gives the code of a default reply.
    const auto post = [&](const char* path, const std::string& json) {
        const std::string body = login::ThirdpartyPlatform::EscapeBody(json);
        auto r = engine::HttpRequest::PostRaw(http.Url(path), std::vector<uint8_t>(body.begin(), body.end()));
        r->timeoutSeconds = 10;
        engine::HttpClient::SendBlocking(r);
        std::string readError;
        return login::ReadReply(r->text(), readError).value_or(login::PlatformReply{}).code;
    };
    const std::string guest = "0123456789abcdef0123456789abcdef";
    const auto first = store.Guest(guest), second = store.Guest("fedcba9876543210fedcba9876543210");
    ASSERT_TRUE(first && second);
    // Ids begin at 2 to the 24th, 16777216, or above, and the next guest's is not simply one more,
    // so knowing one id does not give the next.
    EXPECT_GE(first->id, 1u << 24);
    EXPECT_NE(second->id, first->id + 1) << "ids count up";
    const std::string digest = "5ebe2294ecd0e0f08eab7690d2a6ee69";
    // An empty name leaves the field out of the form altogether, which is a different request from
    // one with a wrong name.
    const auto bind = [&](const std::string& name) {
        std::string body =
            R"({"account":)" + std::to_string(first->id) + R"(,"new_name":"taken01","password":")" + digest + "\"";
        if (!name.empty()) body += R"(,"name":")" + name + "\"";
        return post("/user/bind", body + "}");
    };
    // The refused tries come first, while the guest is not yet bound, so the name is what decides.
    // The same form with the guest's own name is then accepted.
    EXPECT_EQ(bind(""), 1102) << "the account id alone";
    EXPECT_EQ(bind("fedcba9876543210fedcba9876543210"), 1102) << "another guest's name";
    EXPECT_EQ(bind(guest), 0);
    devserver::Account named;
    EXPECT_EQ(store.Authenticate("taken01", digest, named), devserver::DevStore::Result::Ok);
    // The new name leads to the same account id, so binding keeps the guest's account and does not
    // make another.
    EXPECT_EQ(named.id, first->id);
    http.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A client that sends without reading queues its answers and loses none of them, while another is answered.
TEST_F(TrustedServer, ASlowReaderHoldsUpNobodyAndLosesNoAnswer) {
    Player slow(server->port());
    ::fcntl(slow.fd(), F_SETFL, ::fcntl(slow.fd(), F_GETFL) | O_NONBLOCK);
    constexpr int kPings = 100000;
    std::vector<uint8_t> burst;
    {
        auto ping = net::PacketObject::Create<net::CsPing>();
        auto packet = ping->BuildPacket();
        packet->Flush();
        // The bytes of one ping are copied out before the packet and the message are destroyed,
        // then repeated to make the whole burst.
        const auto one = packet->bytes();
        packet->Destroy();
        ping->Destroy();
        for (int i = 0; i < kPings; ++i) burst.insert(burst.end(), one.begin(), one.end());
    }
    std::size_t sent = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The socket does not block here, so a server that stopped reading would show as a burst not
    // fully sent when the 60 s are over, and not as a test that hangs. A send may take only a
    // part, so the next one goes on from where it ended. When nothing can be sent, poll waits up
    // to 10 ms for room.
    while (sent < burst.size() && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = ::send(slow.fd(), burst.data() + sent, burst.size() - sent, MSG_NOSIGNAL);
        if (n > 0) sent += static_cast<std::size_t>(n);
        else {
            pollfd w{slow.fd(), POLLOUT, 0};
            ::poll(&w, 1, 10);
        }
    }
    ASSERT_EQ(sent, burst.size()) << "the server stopped taking requests";
    Player other(server->port());
    EXPECT_TRUE(Answers(other));
    ::fcntl(slow.fd(), F_SETFL, ::fcntl(slow.fd(), F_GETFL) & ~O_NONBLOCK);
    // Only now are the answers read, with the socket blocking again. The count stops at the first
    // answer that fails to come within 10 s.
    int answered = 0;
    while (answered < kPings && slow.Next<net::ScPing>(10s)) ++answered;
    EXPECT_EQ(answered, kPings) << "every answer kept for the slow reader";
}

TEST_F(TrustedServer, ConnectionsThatNeverLogInOrGoSilentAreClosed) {
    // Short limits, set before either connection opens, keep the test quick. The two cases have
    // separate lines: the first player never logs in, while the second does and then sends nothing
    // more.
    server->SetIdleLimits(1, 2);
    Player silent(server->port());
    EXPECT_TRUE(silent.ClosedWithin(20s));
    EXPECT_TRUE(Logged("did not log in in time"));
    Player quiet(server->port());
    ASSERT_NE(quiet.Enter(store, "Quill"), 0u);
    EXPECT_TRUE(quiet.ClosedWithin(20s));
    EXPECT_TRUE(Logged("was silent too long"));
}

// At the cap a new connection is closed at once with a line, not left waiting in the listener's queue; those
// served go on, and a freed place is taken again.
TEST_F(TrustedServer, AConnectionOverTheCapIsRefusedWithALineAndTheOthersAreServed) {
    constexpr std::size_t kCap = devserver::GameServer::kMaxConnections;
    // The server accepts and drops connections in its own time, so a line is waited for, up to 30
    // s, instead of looked up once.
    const auto noted = [&](const std::string& text) {
        return StepUntil([&] { return Logged(text); }, [] { std::this_thread::sleep_for(5ms); }, 30s);
    };
    Player served(server->port());
    ASSERT_NE(served.Enter(store, "Capstan"), 0u);
    std::vector<std::unique_ptr<Player>> idle;
    // Counts from 1 because the logged-in player already holds a place; together they fill the cap
    // exactly.
    for (std::size_t i = 1; i < kCap; ++i) {
        idle.push_back(std::make_unique<Player>(server->port()));
        ASSERT_GE(idle.back()->fd(), 0) << "connection " << i + 1;
    }
    // A connect succeeds as soon as the system has queued it, before the server takes it. Without
    // this wait the next connection might come while places are still free.
    ASSERT_TRUE(noted("connection " + std::to_string(kCap) + " accepted"));

    Player over(server->port());
    // The connect itself still works at the cap, for the same reason; the refusal shows only as
    // the close that follows.
    ASSERT_GE(over.fd(), 0);
    EXPECT_TRUE(over.ClosedWithin(10s)) << "the connection over the cap is closed, not kept waiting";
    EXPECT_TRUE(noted("a new connection is refused: " + std::to_string(kCap) + " connections are served already"));
    EXPECT_FALSE(Logged("connection " + std::to_string(kCap + 1) + " accepted"));
    EXPECT_TRUE(Answers(served));
    const auto won = Win(served);
    EXPECT_TRUE(won && won->result == 0) << "a logged-in player is served at the cap";

    idle.pop_back();
    // Destroying the last idle player closes its connection, but its place is free only when the
    // server has noticed. Connecting before this line appears could meet the cap again.
    ASSERT_TRUE(noted("connection " + std::to_string(kCap) + " lost"));
    Player next(server->port());
    EXPECT_TRUE(Answers(next)) << "a freed place is taken again";
}

TEST(DevGameServerLog, AReaderKeepsItsPlaceWhileTheOldestLinesGo) {
    devserver::DevStore store;
    // Never started: writing and reading the log needs neither a port nor a connection.
    devserver::GameServer server(store);
    std::size_t next = 0;
    std::vector<std::string> read;
    // More than three times what the log keeps, so the oldest lines are dropped several times over
    // while the reader goes on.
    const std::size_t total = devserver::GameServer::kMaxLogLines * 3 + 7;
    for (std::size_t i = 0; i < total; ++i) {
        server.Note("line " + std::to_string(i));
        // The reader passes its own position, which LogFrom moves forward past the lines it
        // returns. It reads after every 1000 lines and so gets each one before it is dropped; the
        // call after the loop fetches the rest.
        if (i % 1000 == 999)
            for (auto& l : server.LogFrom(next)) read.push_back(std::move(l));
    }
    for (auto& l : server.LogFrom(next)) read.push_back(std::move(l));
    // Equal numbers mean that no line was skipped or given twice, although the position had to
    // stay right while lines before it were dropped.
    ASSERT_EQ(read.size(), total);
    EXPECT_EQ(read.back(), "line " + std::to_string(total - 1));
    EXPECT_LE(server.log().size(), devserver::GameServer::kMaxLogLines);
}

// A platform post over the size of any form is answered from its headers: the server does not wait for the body,
// so it never holds it, and keeps the request without it.
TEST(LocalHttpServerMemory, APlatformPostOverItsLimitIsRefusedBeforeItsBodyIsRead) {
    const fs::path dir = fs::temp_directory_path() / ("oversized-" + devserver::RandomHex(6));
    devserver::DevStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir.string(), error)) << error;
    engine::LocalHttpServer http;
    devserver::GameAddress game{"127.0.0.1", 4242};
    devserver::ServeAccountPlatform(http, store, game);
    ASSERT_TRUE(http.Start());

    // A plain socket, because the test has to announce a body and then not send all of it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(http.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A mebibyte announced, a kilobyte sent: a server that read the body would wait for the rest.
    const std::string head =
        "POST /user/guest HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
        "Content-Length: 1048576\r\n\r\n" +
        std::string(1024, 'x');
    ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Reads until the status line is complete, the server closes, or 10 s are over. A server that
    // waited for the missing bytes would leave the answer empty, and the comparison below would
    // fail.
    while (answer.find("\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd r{fd, POLLIN, 0};
        if (::poll(&r, 1, 20) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 413 Payload Too Large");
    // The refused request is still noted with its path, so it can be seen that it came.
    const auto kept = http.requests();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().path, "/user/guest");
    EXPECT_TRUE(kept.back().body.empty()) << "the body is not kept";

    // A form of its usual size is served.
    const std::string body = login::ThirdpartyPlatform::EscapeBody(R"({"name":"someone"})");
    auto r = engine::HttpRequest::PostRaw(http.Url("/user/exist"), std::vector<uint8_t>(body.begin(), body.end()));
    r->timeoutSeconds = 10;
    engine::HttpClient::SendBlocking(r);
    EXPECT_EQ(r->responseCode(), 200);
    // The name was never registered in this new store, so the reply is a success that says no such
    // name exists.
    EXPECT_EQ(r->text(), R"({"code":0,"data":false})");
    http.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(LocalHttpServerMemory, KeepsABoundedWindowOfRequestsAndCountsThemAll) {
    engine::LocalHttpServer http;
    http.Serve("/a", 200, "ok");
    ASSERT_TRUE(http.Start());
    // 200 requests more than are kept, so the oldest must be dropped while the totals go on
    // counting.
    const std::size_t n = engine::LocalHttpServer::kKeptRequests + 200;
    for (std::size_t i = 0; i < n; ++i) {
        // Odd turns ask for the served path and even ones for a path that is not served. Both
        // kinds are kept and counted in the total.
        auto r = engine::HttpRequest::Get(http.Url(i % 2 ? "/a" : "/unknown"));
        r->timeoutSeconds = 10;
        engine::HttpClient::SendBlocking(r);
    }
    EXPECT_EQ(http.requests().size(), engine::LocalHttpServer::kKeptRequests);
    EXPECT_EQ(http.requestTotal(), n);
    // There are n / 2 odd numbers below n, also when n is odd: for 5 they are 1 and 3. The count
    // includes requests already dropped from the kept list.
    EXPECT_EQ(http.RequestCount("/a"), n / 2);
}

}  // namespace
