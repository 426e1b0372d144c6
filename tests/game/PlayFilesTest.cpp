// Every play file of data/play/ played by the built client against the development server, each a process of its
// own as scripts/run.sh starts them. A first run makes the guest's role (its login, the tutorial stage, the
// home); each play file then drives a run of its own on that role, from the login window, and must pass every
// step, with a full log that tells of no content the sample lacks and of no object made for a level already left.
// A file added to the folder is played without any change here. The role's account is a GM's for the runs (the test
// builds are developer builds).
#include <stdlib.h>

#include <algorithm>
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

    // One run of the client on the test's home; its exit status, its output in `out`.
    int Client(const std::vector<std::string>& args, std::string& out, const std::string& name) {
        std::vector<std::string> all = {
            GAME_CLIENT_BIN,         "--server", server.url(), "--data", kData.string(), "--home",
            (dir / "home").string(), "--fast",   "--timeout",  "600"};
        all.insert(all.end(), args.begin(), args.end());
        const fs::path log = dir / (name + ".log");
        const pid_t pid = clienttest::Spawn(all, log);
        if (pid <= 0) return -2;
        const int status = clienttest::Wait(pid, std::chrono::steady_clock::now() + std::chrono::seconds(600));
        out = Read(log);
        return status;
    }

    fs::path dir;
    clienttest::DevServerProcess server;
};

TEST_F(PlayFiles, EveryPlayFileOfTheDataFolderPassesAgainstTheDevelopmentServer) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kData / "play"))
        if (entry.is_regular_file() && entry.path().extension() == ".play") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no play file in " << (kData / "play");

    std::string out;
    ASSERT_EQ(Client({"--no-road"}, out, "role"), 0) << "the guest's role is made\n" << out;
    // The GM panel's play file needs the role's account to be a GM's: the server is started again on the same
    // state, told the account's number, which its log of the role run names.
    const std::string served = Read(dir / "devserver.log");
    std::smatch account;
    ASSERT_TRUE(std::regex_search(served, account, std::regex("account ([0-9]+) logged in"))) << served;
    server.Stop();
    fs::remove(dir / "url");
    ASSERT_TRUE(server.Start(dir, {"--set", "gm.account-ids=" + account[1].str()}));
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const int status = Client({"--log", "--play", file.string()}, out, file.stem().string());
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("passed"), std::string::npos) << out;
        EXPECT_EQ(clienttest::MissingContent(out), std::vector<std::string>{}) << "content the sample lacks";
        EXPECT_EQ(clienttest::StrayObjects(out), std::vector<std::string>{}) << "objects of a level already left";
    }
}

}  // namespace
