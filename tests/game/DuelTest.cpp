// The two-client duel in the built programs, as `scripts/run.sh --pvp` runs it: one development server and two
// headless clients, each a process of its own with a home (and so a guest role) of its own. Both open the PVP
// lobby and ask for a free match; the server pairs them into a live room on its frame clock, both fight by the
// game's AI in the room's frames, and the server decides the duel from their two claims. Both clients' digest
// streams must be identical, and their results must be the server's. The team stage is played by two clients the
// same way.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "Processes.h"

namespace {

namespace fs = std::filesystem;
using clienttest::kData;
using clienttest::Read;
using clienttest::Spawn;
using clienttest::Wait;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Two client processes in one mode ("--pvp" or "--team") against one development server, each with a home of its
// own, run to their ends; what they printed and wrote, and the server's log.
struct TwoClients {
    int status[2] = {-1, -1};
    std::string out[2];
    std::string served;
    std::vector<std::string> digests[2];
};

TwoClients RunTwoClients(const char* mode, const char* folder, const std::vector<std::string>& serverArguments = {}) {
    TwoClients run;
    std::string pattern = (fs::temp_directory_path() / folder).string() + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return run;
    const fs::path dir = pattern;
    clienttest::DevServerProcess server;
    if (!server.Start(dir, serverArguments)) return run;
    const std::string url = server.url();
    pid_t clients[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        clients[i] =
            Spawn({GAME_CLIENT_BIN, "--server", url, "--data", kData.string(), "--home", (dir / ("home-" + n)).string(),
                   "--fast", "--timeout", "900", mode, "--digest", (dir / ("digest-" + n)).string()},
                  dir / ("client-" + n + ".log"));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    for (int i = 0; i < 2; ++i) run.status[i] = clients[i] > 0 ? Wait(clients[i], deadline) : -1;
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        run.out[i] = Read(dir / ("client-" + n + ".log"));
        run.digests[i] = Lines(Read(dir / ("digest-" + n)));
    }
    server.Stop();
    run.served = Read(dir / "devserver.log");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run;
}

TEST(Duel, TwoClientsArePairedAndFightTheSameDuelOnTheServersFrameClock) {
    const auto run = RunTwoClients("--pvp", "duel-test");
    const auto& out = run.out;
    const auto& served = run.served;
    const auto digests = std::make_pair(run.digests[0], run.digests[1]);
    ASSERT_EQ(run.status[0], 0) << out[0] << "\n" << served;
    ASSERT_EQ(run.status[1], 0) << out[1] << "\n" << served;

    // The server paired the two into one room and decided the fight from both claims.
    EXPECT_NE(served.find("into a duel room"), std::string::npos) << served;
    std::smatch over;
    ASSERT_TRUE(std::regex_search(served, over, std::regex(R"(duel room over: winner (\d+), reason 0, (\d+) frames)")))
        << served;
    // Each client's summary tells the server's result: one won, the other lost (a draw: both won).
    const std::regex summary(R"(client: role (\S+) (won|lost) the duel against (\S+) in (\d+) room frames)");
    std::smatch s[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(std::regex_search(out[i], s[i], summary)) << out[i];
    EXPECT_EQ(s[0][1], s[1][3]);
    EXPECT_EQ(s[1][1], s[0][3]);
    if (over[1] != "0") EXPECT_NE(s[0][2], s[1][2]) << out[0] << out[1];
    else EXPECT_EQ(s[0][2], "won");

    // Both fought the same fight, frame by frame, up to the frame that decided it.
    ASSERT_FALSE(digests.first.empty());
    EXPECT_GT(digests.first.size(), 30u) << "the fight lasted beyond its first second";
    EXPECT_EQ(digests.first, digests.second);
    EXPECT_EQ(s[0][4], std::to_string(digests.first.size()));
    EXPECT_LE(digests.first.size(), std::stoul(over[2])) << "no client ran a frame the room did not cut";
}

// The team stage the same way (`client --team`): both clients ask to join a room for the newest normal team stage,
// the server pairs them (it gives no stand-in partner here), the member readies, the captain
// starts, and the stage is played in the live run by the game's AI for both characters. The server judges both
// claims; both digest streams must be identical up to the frame that finished the stage.
TEST(TeamStage, TwoClientsArePairedAndPlayTheSameTeamStageOnTheServersFrameClock) {
    // However far one client runs ahead of the other, it waits for the other and never gets a stand-in.
    const auto run = RunTwoClients("--team", "team-stage-test", {"--stand-in-after", "0"});
    const auto& out = run.out;
    const auto& served = run.served;
    const auto digests = std::make_pair(run.digests[0], run.digests[1]);
    ASSERT_EQ(run.status[0], 0) << out[0] << "\n" << served;
    ASSERT_EQ(run.status[1], 0) << out[1] << "\n" << served;

    // The server paired the two, ran the stage and let the agreeing claims stand.
    EXPECT_NE(served.find("two players matched for stage 41"), std::string::npos) << served;
    EXPECT_EQ(served.find("stand-in"), std::string::npos) << served;
    std::smatch over;
    ASSERT_TRUE(std::regex_search(served, over, std::regex(R"(team run \d+ over: (won|lost), (\d+) frames)")))
        << served;
    EXPECT_EQ(over[1], "won") << "the characters fought the stage through";
    const std::regex summary(
        R"(client: role (\S+) (won|lost) team stage 41 with (\S+) as (captain|member) in (\d+) room frames \((\d+) characters\); the task is (passed|not passed).*; (\d+) taps on dialogues, (\d+) story steps relayed)");
    std::smatch s[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(std::regex_search(out[i], s[i], summary)) << out[i];
    EXPECT_EQ(s[0][1], s[1][3]) << "each played with the other";
    EXPECT_EQ(s[1][1], s[0][3]);
    EXPECT_NE(s[0][4], s[1][4]) << "one captain, one member";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s[i][2], over[1]) << "the server's result";
        EXPECT_EQ(s[i][6], "2");
        EXPECT_EQ(s[i][7], over[1] == "won" ? "passed" : "not passed");
    }

    // Both played the same run, frame by frame, up to the frame that finished the stage.
    ASSERT_FALSE(digests.first.empty());
    EXPECT_GT(digests.first.size(), 30u) << "the run lasted beyond its first second";
    EXPECT_EQ(digests.first, digests.second);
    EXPECT_EQ(s[0][5], std::to_string(digests.first.size()));
    EXPECT_LE(digests.first.size(), std::stoul(over[2])) << "no client ran a frame the run did not cut";

    // The gate's challenge stopped the fight on both; both tapped on it, only the leader's (the captain's) steps
    // went to the room, which relayed them all, and each came to both in the same room frame and put both
    // dialogues on the same line and step: the member's followed the leader's, whatever its own taps did.
    EXPECT_EQ(served.find("not the leader"), std::string::npos) << served;
    const std::regex relay(R"(story step (2003 \d+ \d+) relayed)");
    std::vector<std::string> relayed;
    for (auto it = std::sregex_iterator(served.begin(), served.end(), relay); it != std::sregex_iterator(); ++it)
        relayed.push_back((*it)[1]);
    ASSERT_FALSE(relayed.empty()) << served;
    EXPECT_EQ(relayed.back(), "2003 1 3") << "the last line's end";
    const std::regex received(R"(\[team\] (story step \[2003 .*))");
    std::vector<std::string> lines[2];
    for (int i = 0; i < 2; ++i) {
        for (auto it = std::sregex_iterator(out[i].begin(), out[i].end(), received); it != std::sregex_iterator(); ++it)
            lines[i].push_back((*it)[1]);
        EXPECT_GT(std::stoi(s[i][8]), 0) << "client " << i << " tapped on the dialogue";
        EXPECT_EQ(std::stoul(s[i][9]), relayed.size());
        ASSERT_EQ(lines[i].size(), relayed.size()) << out[i];
        EXPECT_NE(lines[i].back().find("the dialogue is over"), std::string::npos) << lines[i].back();
    }
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
