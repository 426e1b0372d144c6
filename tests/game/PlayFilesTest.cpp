// Every play file of data/play/ played by the built client against the development server, each a process of its
// own as scripts/run.sh starts them. A first run makes the guest's role (its login, the tutorial stage, the
// home); each play file then drives a run of its own on that role, from the login window, and must pass every
// step, with a full log that tells of no content the sample lacks and of no object made for a level already left.
// A file added to the folder is played without any change here. The role's account is a GM's for the runs; the GM
// panel's file needs a developer build's client and is left out of a player's build (GAME_DEV_TOOLS off), as
// run.sh's tour leaves it out. Each file is also played alone, on a server state and a device home of its own,
// where the client makes the role itself before the file. The pairs of data/play/duo/ are played by two clients at
// once, each on a role of its own.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ClientDevice.h"
#include "FreshProcess.h"
#include "Processes.h"
#include "StepUntil.h"
#include "features/FeatureRegistration.h"

namespace {

namespace fs = std::filesystem;
using clienttest::kData;
using clienttest::Read;

// What the server notes when a role finishes the dungeons panel's guide.
constexpr const char* kDungeonsGuideKept = "guide 2 finished by role";
// What the guide logs when a step unlocks a function no loaded button stands for: the step played away from the
// home, and the function stays locked until the next login.
constexpr const char* kUnknownUnlock = "connot finded";

class PlayFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "play-files-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        ASSERT_TRUE(server.Start(dir));
    }
    void TearDown() override {
        server.Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A run of the client on a home of the test, its output in NAME.log.
    pid_t Start(const std::vector<std::string>& args, const std::string& name, const std::string& home = "home") {
        std::vector<std::string> all = {GAME_CLIENT_BIN, "--server", server.url(),          "--data",
                                        kData.string(),  "--home",   (dir / home).string(), "--fast",
                                        "--timeout",     "600"};
        all.insert(all.end(), args.begin(), args.end());
        return clienttest::Spawn(all, dir / (name + ".log"));
    }
    // Its exit status, its output in `out`.
    int Finish(pid_t pid, const std::string& name, std::string& out) {
        const int status =
            pid <= 0 ? -2 : clienttest::Wait(pid, std::chrono::steady_clock::now() + std::chrono::seconds(600));
        out = Read(dir / (name + ".log"));
        return status;
    }
    int Client(const std::vector<std::string>& args, std::string& out, const std::string& name) {
        return Finish(Start(args, name), name, out);
    }
    ::testing::AssertionResult MakeGmRole();

    fs::path dir;
    clienttest::DevServerProcess server;
};

// The single-player play files of the folder, in the order of their names.
std::vector<fs::path> FolderPlayFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kData / "play"))
        if (entry.is_regular_file() && entry.path().extension() == ".play") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The GM panel's play file is only in a developer build.
bool LeftOut(const fs::path& file) {
    if (file.stem() != "gm" || features::HasDeveloperTools()) return false;
    std::printf("PlayFiles: %s left out: a player's build has no GM panel\n", file.filename().c_str());
    return true;
}

// The GM panel's play file needs the role's account to be a GM's, and a guest's number is known only once it has
// logged in: the role is made by a run that stops at the home, and the server is started again on the same state,
// told the account's number, which its log of that run names.
::testing::AssertionResult PlayFiles::MakeGmRole() {
    std::string out;
    if (Client({"--no-road"}, out, "role") != 0) return ::testing::AssertionFailure() << "no role made\n" << out;
    const std::string served = Read(dir / "devserver.log");
    std::smatch account;
    if (!std::regex_search(served, account, std::regex("account ([0-9]+) logged in")))
        return ::testing::AssertionFailure() << "no account logged in\n" << served;
    server.Stop();
    fs::remove(dir / "url");
    return server.Start(dir, {"--set", "gm.account-ids=" + account[1].str()});
}

TEST_F(PlayFiles, EveryPlayFileOfTheDataFolderPassesAgainstTheDevelopmentServer) {
    const std::vector<fs::path> files = FolderPlayFiles();
    ASSERT_FALSE(files.empty()) << "no play file in " << (kData / "play");

    ASSERT_TRUE(MakeGmRole()) << "the guest's role is made, a GM's";
    std::string out;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        if (LeftOut(file)) continue;
        // The dungeons panel's guide shows once per role: guide.play must show it unless the server's record of
        // the role says an earlier play (one that tapped the labyrinth) has finished it.
        const bool guideKept = Read(dir / "devserver.log").find(kDungeonsGuideKept) != std::string::npos;
        const int status = Client({"--log", "--play", file.string()}, out, file.stem().string());
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("passed"), std::string::npos) << out;
        EXPECT_EQ(clienttest::MissingContent(out), std::vector<std::string>{}) << "content the sample lacks";
        EXPECT_EQ(clienttest::StrayObjects(out), std::vector<std::string>{}) << "objects of a level already left";
        EXPECT_EQ(out.find(kUnknownUnlock), std::string::npos) << "a guide's unlock played off the home\n" << out;
        if (file.filename() != "guide.play") continue;
        if (!guideKept) {
            EXPECT_TRUE(std::regex_search(out, std::regex(R"(line [0-9]+: expect\? "The labyrinth opens)")))
                << "the guide was still to come on the role, but did not show\n"
                << out;
        }
        // The server writes its notes out a moment after it makes them.
        const bool kept =
            StepUntil([&] { return Read(dir / "devserver.log").find(kDungeonsGuideKept) != std::string::npos; },
                      [] { std::this_thread::yield(); }, std::chrono::seconds(10));
        EXPECT_TRUE(kept) << "the server keeps the guide finished\n" << Read(dir / "devserver.log");
    }
}

// Each single-player play file alone, as a person runs one on a new device against a new server: its own server
// state and device home, and the client's one run makes the role (its creation and the tutorial) before the file
// plays from the login. A test of its own for each file (a CTest entry each), so that the files play at once on
// the machine's cores and each keeps well within the per-test timeout.
class PlayFileAlone : public PlayFiles, public ::testing::WithParamInterface<fs::path> {};

TEST_P(PlayFileAlone, PassesOnAFreshServerStateFromANewDevice) {
    const fs::path& file = GetParam();
    if (LeftOut(file)) GTEST_SKIP() << "a player's build has no GM panel";
    const bool gm = file.stem() == "gm";
    if (gm) {
        ASSERT_TRUE(MakeGmRole()) << "the guest's role is made, a GM's";
    }
    std::string out;
    EXPECT_EQ(Client({"--log", "--play", file.string()}, out, file.stem().string()), 0) << out;
    EXPECT_NE(out.find("passed"), std::string::npos) << out;
    if (!gm) {
        EXPECT_NE(out.find("this account has no role yet; making one before the play file"), std::string::npos) << out;
        EXPECT_NE(out.find("new role created"), std::string::npos) << out;
    }
    EXPECT_EQ(clienttest::MissingContent(out), std::vector<std::string>{}) << "content the sample lacks";
    EXPECT_EQ(clienttest::StrayObjects(out), std::vector<std::string>{}) << "objects of a level already left";
    EXPECT_EQ(out.find(kUnknownUnlock), std::string::npos) << "a guide's unlock played off the home\n" << out;
    // A new role has the first home guide to come, followed on the home: its quests, then its mask, after which
    // the same run opens the collection the guide unlocked.
    if (file.filename() == "guide.play") {
        EXPECT_NE(out.find("the guide asks for a tap on ui/window_home/main/top_left/icons/mission"), std::string::npos)
            << out;
        EXPECT_NE(out.find("the guide asks for a tap on ui/window_global/force_guide_panel/mask"), std::string::npos)
            << out;
    }
    // A new role has the dungeons panel's guide to come.
    if (file.filename() == "guide.play") {
        EXPECT_TRUE(std::regex_search(out, std::regex(R"(line [0-9]+: expect\? "The labyrinth opens)"))) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Folder, PlayFileAlone, ::testing::ValuesIn(FolderPlayFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); });

}  // namespace

// The two-player areas: each pair AREA.a.play and AREA.b.play of data/play/duo/ is played at once by two clients on
// two roles against the one server, in the order of the files' names (the chat's private line goes to the friend
// the friends area made). The clients meet only through what their screens show; both must pass, with full logs
// that tell of no content the sample lacks, and the server must let the claims of their lock-step fights stand.
TEST_F(PlayFiles, TwoClientsPlayEveryPairOfTheDuoFolderTogether) {
    std::vector<fs::path> pairs;
    for (const auto& entry : fs::directory_iterator(kData / "play" / "duo")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && name.ends_with(".a.play")) pairs.push_back(entry.path());
    }
    std::sort(pairs.begin(), pairs.end());
    ASSERT_FALSE(pairs.empty());
    // Two players meet each other however far one runs ahead: no stand-in partner for the team stage.
    server.Stop();
    fs::remove(dir / "url");
    ASSERT_TRUE(server.Start(dir, {"--stand-in-after", "0"}));

    std::string outA, outB;
    const pid_t a = Start({"--no-road"}, "role-a", "home-a");
    const pid_t b = Start({"--no-road"}, "role-b", "home-b");
    ASSERT_EQ(Finish(a, "role-a", outA), 0) << "the first role is made\n" << outA;
    ASSERT_EQ(Finish(b, "role-b", outB), 0) << "the second role is made\n" << outB;
    for (const auto& fileA : pairs) {
        std::string area = fileA.filename().string();
        area.resize(area.size() - 7);
        SCOPED_TRACE(area);
        const fs::path fileB = fileA.parent_path() / (area + ".b.play");
        ASSERT_TRUE(fs::exists(fileB)) << fileB;
        const pid_t pa = Start({"--log", "--play", fileA.string()}, area + ".a", "home-a");
        const pid_t pb = Start({"--log", "--play", fileB.string()}, area + ".b", "home-b");
        const int statusA = Finish(pa, area + ".a", outA);
        const int statusB = Finish(pb, area + ".b", outB);
        EXPECT_EQ(statusA, 0) << outA;
        EXPECT_EQ(statusB, 0) << outB;
        for (const auto* out : {&outA, &outB}) {
            EXPECT_NE(out->find("passed"), std::string::npos) << *out;
            EXPECT_EQ(clienttest::MissingContent(*out), std::vector<std::string>{}) << "content the sample lacks";
            EXPECT_EQ(clienttest::StrayObjects(*out), std::vector<std::string>{}) << "objects of a level already left";
            EXPECT_EQ(out->find(kUnknownUnlock), std::string::npos) << "a guide's unlock played off the home\n" << *out;
        }
        // A lock-step fight (the team stage, the duel) ran the same on both clients: the server let their claims
        // stand.
        const std::string served = Read(dir / "devserver.log");
        EXPECT_EQ(served.find("claims disagree"), std::string::npos) << served;
        EXPECT_EQ(served.find("claims refused"), std::string::npos) << served;
        if (statusA != 0 || statusB != 0) {
            // What the server saw of the two tells which side stopped meeting the other.
            ADD_FAILURE() << "the server's last lines:\n"
                          << served.substr(served.size() - std::min<size_t>(served.size(), 8000));
            break;  // a later area builds on this one
        }
    }
}
