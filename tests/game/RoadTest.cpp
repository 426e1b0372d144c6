// The player's road in the built programs: the development server (apps/devserver) and the headless client
// (apps/client) as `scripts/run.sh` starts them, each a process of its own on 127.0.0.1. The client runs its road
// from a fresh account: launch, guest login, role creation, the tutorial stage, the home, campaign stage 1 played
// by the game's own auto battle through the combat window, the settlement, home again (a lost stage again from the home). The
// stage's result message, as the server received it, must tell the fight the client's watcher saw (health left, damage dealt, kills in order); the reward
// must be in the role when home; a second run must find the same role with its saved progress, and its snapshot
// must read back as an image of the fight. A play file then drives a third run through the login window's button.
// The test drives the client only through its options and a play file. With the full log, neither the road nor the
// two maps entered from the home may ask for content the sample lacks.
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "Processes.h"
#include "StepUntil.h"
#include "devserver/DevStore.h"
#include "engine/image/ImageConversion.h"

namespace {

namespace fs = std::filesystem;
using clienttest::kData;
using clienttest::MissingContent;
using clienttest::Read;

// What the client's summary line says.
struct Summary {
    bool found = false;
    std::string role;
    bool won = false;
    int attempt = 0;
    int health = 0, maxHealth = 0;
    long long dealt = 0;
    std::string kills;  // the monsters by name and count, in the order each first fell
    int rewardCoin = 0, rewardExp = 0, starCoin = 0, starExp = 0, newStars = 0;
    unsigned coin = 0, coinBefore = 0, exp = 0, expBefore = 0;
    bool created = false;
};

Summary ParseSummary(const std::string& out) {
    static const std::regex line(
        R"(client: role (\S+) \(level \d+\), stage 1 (won|lost) on attempt (\d+) in [0-9.]+ s \(health (\d+)/(\d+), )"
        R"(damage dealt (\d+), )"
        R"(kills: ([^;]+|none)\); rewards gold \+(\d+)(?: \(\+(\d+) for (\d+) new stars?\))?, exp \+(\d+)(?: \(\+(\d+) for \d+ new stars?\))?; )"
        R"(the role now has gold (\d+) \(was (\d+)\), exp (\d+) \(was (\d+)\)[^\n]*)");
    std::smatch m;
    Summary s;
    if (!std::regex_search(out, m, line)) return s;
    s.found = true;
    s.role = m[1];
    s.won = m[2] == "won";
    s.attempt = std::stoi(m[3]);
    s.health = std::stoi(m[4]);
    s.maxHealth = std::stoi(m[5]);
    s.dealt = std::stoll(m[6]);
    s.kills = m[7];
    s.rewardCoin = std::stoi(m[8]);
    s.starCoin = m[9].matched ? std::stoi(m[9]) : 0;
    s.newStars = m[10].matched ? std::stoi(m[10]) : 0;
    s.rewardExp = std::stoi(m[11]);
    s.starExp = m[12].matched ? std::stoi(m[12]) : 0;
    s.coin = static_cast<unsigned>(std::stoul(m[13]));
    s.coinBefore = static_cast<unsigned>(std::stoul(m[14]));
    s.exp = static_cast<unsigned>(std::stoul(m[15]));
    s.expBefore = static_cast<unsigned>(std::stoul(m[16]));
    s.created = m.str(0).find("a new role was created") != std::string::npos;
    return s;
}

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "road-test-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        ASSERT_TRUE(server.Start(dir, serverArgs));
        url = server.url();
    }
    void TearDown() override {
        server.Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One run of the client on the test's home; its output in `out`.
    int Client(std::vector<std::string> args, std::string& out, const std::string& name) {
        std::vector<std::string> all = {
            GAME_CLIENT_BIN,         "--server", url,         "--data", kData.string(), "--home",
            (dir / "home").string(), "--fast",   "--timeout", "900"};
        all.insert(all.end(), args.begin(), args.end());
        const fs::path log = dir / (name + ".log");
        const pid_t pid = clienttest::Spawn(all, log);
        if (pid <= 0) return -2;
        const int status = clienttest::Wait(pid, std::chrono::steady_clock::now() + std::chrono::seconds(600));
        out = Read(log);
        return status;
    }

    std::vector<std::string> serverArgs;
    fs::path dir;
    clienttest::DevServerProcess server;
    std::string url;
};

TEST_F(Road, FromAFreshAccountToTheSettlementAndHomeThenOnFromTheSavedRole) {
    std::string out;
    ASSERT_EQ(Client({}, out, "first"), 0) << out;
    const Summary first = ParseSummary(out);
    ASSERT_TRUE(first.found) << out;
    EXPECT_TRUE(first.created);
    EXPECT_TRUE(first.won);
    // Into a file the screen writes its level and top window as they change: the fight, then home again.
    const size_t fight = out.find("[screen] level 3 level_pve_gate, window_combat");
    EXPECT_NE(fight, std::string::npos) << out;
    // The new role played the tutorial stage first and came home from it before the campaign.
    const size_t tutorial = out.find("[screen] level 10 level_pve_tutorial");
    ASSERT_NE(tutorial, std::string::npos) << out;
    EXPECT_LT(out.find("[screen] level 1 level_home", tutorial), fight) << out;
    EXPECT_NE(out.find("[screen] level 1 level_home, window_home", fight), std::string::npos) << out;
    // The log keeps the fighters as the fight left them: the player marked, its enemies by name.
    EXPECT_NE(out.find("[fight] * " + first.role), std::string::npos) << out;
    EXPECT_NE(out.find("[fight]   Gate guard"), std::string::npos) << out;
    // The server heard the won result (its log follows within a moment); a lost attempt reported its fall and then
    // its end, and the won one comes last.
    const std::regex data(R"(chase over data health (\d+) combo \d+ hits \d+ attack (\d+) kills([ 0-9x]*))");
    const std::string won = "chase over with state 0\ndevserver: game: chase over data";
    std::string served;
    EXPECT_TRUE(StepUntil([&] { return (served = Read(dir / "devserver.log")).find(won) != std::string::npos; },
                          [] { std::this_thread::yield(); }, std::chrono::seconds(10)))
        << served;
    // The role is the one the server made.
    EXPECT_NE(served.find("role " + first.role + " entered the game"), std::string::npos) << served;
    // The result message of the last attempt (a lost stage is tried again) tells the fight the watcher saw: the
    // health left (in hundredths), the damage the player dealt and the kills in the order the monsters first fell.
    std::smatch m;
    for (auto it = std::sregex_iterator(served.begin(), served.end(), data); it != std::sregex_iterator(); ++it)
        m = *it;
    ASSERT_FALSE(m.empty()) << served;
    ASSERT_GT(first.maxHealth, 0);
    EXPECT_NEAR(std::stoi(m[1]), 100.0 * first.health / first.maxHealth, 1.0);
    EXPECT_EQ(std::stoll(m[2]), first.dealt);
    EXPECT_GT(first.dealt, 0);
    // The summary names them as the sample's monster table does.
    const std::regex killed(R"( (\d+)x(\d+))");
    const std::string serverKills = m.str(3);
    std::string kills;
    for (auto it = std::sregex_iterator(serverKills.begin(), serverKills.end(), killed); it != std::sregex_iterator();
         ++it) {
        const std::string id = (*it)[1];
        const std::string name = id == "111" ? "Gate guard" : id == "112" ? "Hall warden" : "monster " + id;
        kills += (kills.empty() ? "" : ", ") + name + " x" + (*it)[2].str();
    }
    EXPECT_EQ(first.kills, kills) << out;
    EXPECT_NE(kills.find(", "), std::string::npos) << serverKills;  // two kinds of monster fell
    // The reward of the settlement is in the role once home; a fresh role starts with nothing.
    EXPECT_GT(first.rewardCoin, 0);
    EXPECT_GT(first.rewardExp, 0);
    // Beside the stage's reward, each star earned for the first time pays its own gold and experience: the summary
    // accounts for every coin and every point of experience the role gained.
    EXPECT_GT(first.newStars, 0) << out;
    EXPECT_GT(first.starCoin, 0) << out;
    EXPECT_GT(first.starExp, 0) << out;
    EXPECT_EQ(first.coin, first.coinBefore + static_cast<unsigned>(first.rewardCoin + first.starCoin)) << out;
    EXPECT_EQ(first.exp, first.expBefore + static_cast<unsigned>(first.rewardExp + first.starExp)) << out;
    EXPECT_EQ(out.find("gold from elsewhere"), std::string::npos) << out;

    // The second run logs in to the same role, which kept its gold and experience, and writes a snapshot.
    const fs::path png = dir / "fight.png";
    ASSERT_EQ(Client({"--snapshot", png.string()}, out, "second"), 0) << out;
    const Summary second = ParseSummary(out);
    ASSERT_TRUE(second.found) << out;
    EXPECT_FALSE(second.created);
    EXPECT_EQ(out.find("level_pve_tutorial"), std::string::npos) << "the second login goes home";
    EXPECT_EQ(second.role, first.role);
    EXPECT_EQ(second.coinBefore, first.coin);
    EXPECT_EQ(second.expBefore, first.exp);
    EXPECT_EQ(second.coin, second.coinBefore + static_cast<unsigned>(second.rewardCoin + second.starCoin)) << out;
    EXPECT_NE(out.find("[snapshot] 3 s into the fight"), std::string::npos) << out;
    // The image holds the battle camera's view and the colliders' outlines (green, as the game draws them).
    const std::string bytes = Read(png);
    std::string error;
    const auto image =
        engine::DecodeImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                            &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 360);
    int view = 0, outline = 0, ground = 0, own = 0;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
        const uint8_t* p = &image->rgba[i];
        view += p[0] == 255 && p[1] == 220 && p[2] == 64 ? 1 : 0;
        outline += p[0] == 0 && p[1] == 255 && p[2] == 0 ? 1 : 0;
        ground += p[0] == 150 && p[1] == 110 && p[2] == 70 ? 1 : 0;
        own += p[0] == 90 && p[1] == 200 && p[2] == 255 ? 1 : 0;
    }
    EXPECT_GT(view, 640);
    EXPECT_GT(outline, 20);
    // The ground across it, and the player's name beside its legend's swatch (10 x 10).
    EXPECT_GT(ground, 320);
    EXPECT_GT(own, 100);

    // A play file drives the third run: the login window's guest button, the home, the role's name shown.
    const fs::path play = dir / "login.play";
    std::ofstream(play) << "deadline 120\n"
                           "wait level 0\n"
                           "tap window_login/loginPanel/center/visitorBtn\n"
                           "wait event EventLoginAuth\n"
                           "wait level 1\n"
                           "wait window window_home\n"
                           "expect "
                        << first.role << "\n";
    EXPECT_EQ(Client({"--play", play.string()}, out, "play"), 0) << out;
    EXPECT_NE(out.find("passed"), std::string::npos) << out;
    // A step that cannot happen fails the run with its line.
    std::ofstream(play) << "wait level 0\ntap window_login/no/such/button 2\n";
    EXPECT_EQ(Client({"--play", play.string()}, out, "play-fails"), 1) << out;
    EXPECT_NE(out.find("line 2: 'tap window_login/no/such/button 2' did not happen within 2 s"), std::string::npos)
        << out;
}

// The road, then the labyrinth and the bordlands entered from the home, each with the full log: no line tells of
// content the sample lacks, and the road follows the first home guide.
TEST_F(Road, TheRoadAndTheMapsFindAllTheirContent) {
    std::string out;
    ASSERT_EQ(Client({"--log"}, out, "road"), 0) << out;
    EXPECT_EQ(MissingContent(out), std::vector<std::string>{}) << "the road";
    // The new role's first home guide holds the home under its mask: the road follows it as a finger does (its
    // quests, their window closed, its mask) before it goes to the campaign, and the function the guide unlocks
    // then finds its button on the home.
    const size_t quests = out.find("[road] the guide asks for a tap on ui/window_home/main/top_left/icons/mission");
    const size_t closed = out.find("[road] the guide waits on window_home: closed window_active", quests);
    const size_t mask = out.find("[road] the guide asks for a tap on ui/window_global/force_guide_panel/mask", closed);
    ASSERT_NE(quests, std::string::npos) << out;
    ASSERT_NE(closed, std::string::npos) << out;
    ASSERT_NE(mask, std::string::npos) << out;
    EXPECT_LT(mask, out.find("[road] pressed the home's campaign button")) << out;
    EXPECT_EQ(out.find("unlock function id array"), std::string::npos) << out;
    for (const char* map : {"labyrinth", "bordlands"}) {
        const fs::path play = dir / (std::string(map) + ".play");
        std::ofstream(play) << "deadline 120\n"
                               "wait level 0\n"
                               "tap window_login/loginPanel/center/visitorBtn\n"
                               "wait level 1\n"
                               "wait window window_home\n"
                               "tap window_home/main/middle_right/dungeons_btn\n"
                               "tap window_home/dungeons/"
                            << map << "\nwait window window_" << map << "\nhold Right 4\n";
        ASSERT_EQ(Client({"--log", "--play", play.string()}, out, map), 0) << out;
        EXPECT_EQ(MissingContent(out), std::vector<std::string>{}) << map;
    }
}

// A stage the role cannot win: the hall's warden fells the hero at a blow. Every try is lost, and the road ends on
// what happened (not on the run's time limit, which covers every try).
class LostRoad : public Road {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lost-road-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        content = pattern;
        fs::copy(kData, content, fs::copy_options::recursive);
        const fs::path table = content / "bundles/data/config_monsterattriubuteinfos.xml";
        std::string text = Read(table);
        const std::string warden = R"(level="2" health="2000" attack=")";
        const size_t at = text.find(warden);
        ASSERT_NE(at, std::string::npos) << text;
        text.insert(at + warden.size(), "99999");  // a five-digit attack before the sample's own
        std::ofstream(table, std::ios::trunc) << text;
        serverArgs = {"--data", content.string()};
        Road::SetUp();
    }
    void TearDown() override {
        Road::TearDown();
        std::error_code ec;
        fs::remove_all(content, ec);
    }
    fs::path content;
};

TEST_F(LostRoad, EveryTryLostIsReportedAsALostStage) {
    std::string out;
    EXPECT_EQ(Client({"--attempts", "2", "--timeout", "120"}, out, "lost"), 1) << out;
    const Summary s = ParseSummary(out);
    ASSERT_TRUE(s.found) << out;
    EXPECT_FALSE(s.won);
    EXPECT_EQ(s.attempt, 2);
    EXPECT_EQ(s.health, 0);
    EXPECT_NE(out.find("client: stage 1 lost 2 times"), std::string::npos) << out;
    EXPECT_EQ(out.find("did not end"), std::string::npos) << out;
}

// A start the game refuses: the road buys what the start lacks through the panel the game opens, while the role
// can pay, and otherwise stops at once (well within the run's time limit) with what the game showed and how to
// go on, its last line.
struct RefusedStartCase {
    const char* name;
    int32_t fatigue;       // the role's fatigue; -1 leaves it as the server keeps it
    int64_t diamonds;      // -1 leaves a new role's
    const char* campaign;  // lines added to the role's campaign state (a later line of a task wins)
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> shown;  // in the client's output, in this order
};

void PrintTo(const RefusedStartCase& c, std::ostream* os) { *os << c.name; }

class RefusedStart : public Road, public ::testing::WithParamInterface<RefusedStartCase> {};

TEST_P(RefusedStart, TheRoadBuysWhatTheStartLacksOrStopsWithWhatTheGameShowed) {
    const RefusedStartCase& c = GetParam();
    const std::vector<std::string> account = {"--account", "roadie", "--password", "road-secret"};
    std::string out;
    std::vector<std::string> make = account;
    make.push_back("--no-road");
    ASSERT_EQ(Client(make, out, "make"), 0) << out;
    {
        devserver::DevStore store;
        std::string error;
        ASSERT_TRUE(store.Open((dir / "state").string(), error)) << error;
        const auto named = store.NamedAccount("roadie");
        ASSERT_TRUE(named);
        auto role = store.RoleOf(named->id);
        ASSERT_TRUE(role);
        if (c.diamonds >= 0) {
            role->diamond = static_cast<uint32_t>(c.diamonds);
            ASSERT_TRUE(store.UpdateRole(*role));
        }
        std::string campaign = store.LoadState(role->roleId, "campaign").value_or("");
        campaign += c.campaign;
        // The fatigue of today (the server fills it up on a new day).
        const auto today =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count() /
            (24 * 60 * 60);
        if (c.fatigue >= 0)
            campaign += "fatigue " + std::to_string(c.fatigue) + "\nbought " + std::to_string(today) + " 0\n";
        ASSERT_TRUE(store.SaveState(role->roleId, "campaign", campaign));
    }
    std::vector<std::string> args = account;
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--timeout", "120"});
    EXPECT_EQ(Client(args, out, c.name), c.exit) << out;
    size_t at = 0;
    for (const auto& text : c.shown) {
        const size_t found = out.find(text, at);
        ASSERT_NE(found, std::string::npos) << "'" << text << "' after " << at << " in:\n" << out;
        at = found + text.size();
    }
    if (c.exit == 0) return;
    // The road stopped before any fight, on the game's refusal, which its last line says.
    EXPECT_EQ(out.find("the combat window is up"), std::string::npos) << out;
    EXPECT_EQ(out.find("did not finish"), std::string::npos) << out;
    const std::string said =
        "client: campaign stage " + std::string(c.args.empty() ? "1" : c.args[1]) + " did not start";
    const size_t last = out.find_last_of('\n', out.size() - 2);
    EXPECT_EQ(out.compare(last + 1, said.size(), said), 0) << out;
}

// Stage 11 is the hard stage of level 1 (three tries a day, the first two purchases of tries 10 and 20 diamonds);
// a role that has won stage 1 may play it.
constexpr const char* kHardTriesUsed = "task 1 2 1 0 0 7\ntask 11 1 0 3 0 0\n";

INSTANTIATE_TEST_SUITE_P(
    Road, RefusedStart,
    ::testing::Values(
        RefusedStartCase{
            "FatigueBought",
            0,
            -1,
            "",
            {},
            0,
            {"[road] the stage wants more vitality: \"Buy vitality | Not enough vitality. | Purchases left: 5 | "
             "Vitality 0/120 | \u00D710 | \u00D760\"; pressed the panel's buy button",
             "[road] the game says \"Vitality bought.\"", "[road] the combat window is up",
             "stage 1 won on attempt 1"}},
        RefusedStartCase{"FatigueUnpaid",
                         0,
                         5,
                         "",
                         {},
                         1,
                         {"client: campaign stage 1 did not start: the game opened the vitality purchase panel, \"Buy "
                          "vitality | Not enough vitality. | Purchases left: 5 | Vitality 0/120 | \u00D710 | "
                          "\u00D760\", whose buy button takes no press (the role has 5 diamonds); run.sh --fresh "
                          "starts over with a new role\n"}},
        RefusedStartCase{"LockedStage",
                         -1,
                         -1,
                         "",
                         {"--stage", "3"},
                         1,
                         {"client: campaign stage 3 did not start: after it chose level 2, the game says \"First pass: "
                          "Story 1-2\"; play what it names first, or another --stage\n"}},
        RefusedStartCase{"HardTriesBought",
                         -1,
                         -1,
                         kHardTriesUsed,
                         {"--stage", "11"},
                         0,
                         {"[road] chose the hard part",
                          "[road] the stage wants more tries: \"Buy more tries: 10 Diamond | Purchases left today: 2 | "
                          "10 (you have 100)\"; pressed the panel's buy button",
                          "[road] the game says \"The tries are reset.\"", "[road] the combat window is up",
                          "stage 11 won on attempt 1"}},
        RefusedStartCase{"HardTriesUnpaid",
                         -1,
                         5,
                         kHardTriesUsed,
                         {"--stage", "11"},
                         1,
                         {"client: campaign stage 11 did not start: the game opened the try purchase panel, \"Buy more "
                          "tries: 10 Diamond | Purchases left today: 2 | 10 (you have 5)\", whose buy button takes no "
                          "press (the role has 5 diamonds); run.sh --fresh starts over with a new role\n"}}),
    [](const ::testing::TestParamInfo<RefusedStartCase>& info) { return std::string(info.param.name); });

}  // namespace
