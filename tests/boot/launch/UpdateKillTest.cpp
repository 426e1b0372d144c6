// A launch killed at any point of its bundle update loses nothing and tears nothing: the launch after it ends with
// every bundle saved and listed.
//
// This program counts its fsyncs (it defines fsync and passes it on to the kernel), so that a child process can be
// killed right before each of them in turn: every step of the update (a file synced, renamed, its folder synced,
// the list rewritten) is a point where a phone may lose power or the system may end the game.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <regex>

#include "LaunchFixture.h"
#include "boot/launch/HashListFile.h"
#include "engine/storage/Files.h"
#include "util/Maths.h"

namespace {
std::atomic<long> g_fsyncs{0};
std::atomic<long> g_killAt{0};  // the count at which the process kills itself; 0: never
}  // namespace

extern "C" int fsync(int fd) {
    const long n = g_fsyncs.fetch_add(1) + 1;
    if (n == g_killAt.load()) ::raise(SIGKILL);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

using boot::Updater;

std::string Md5(const std::string& s) { return util::MathMethods::GetMD5(s); }

class UpdateKill : public boottest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // The client's own download folder, which the sweep at start clears of unfinished writes.
        src.downloadAssetPath = boot::AssetManager::downloadAssetPath();
        bundles = src.downloadAssetPath;
        src.assetListFileName = "assetlist";
        Updater::services.bundleSource.Set([this] { return src; });
    }
    std::string Read(const std::filesystem::path& p) {
        auto b = engine::ReadFileBytes(p);
        return b ? std::string(b->begin(), b->end()) : "<missing>";
    }
    // Runs `body` in a child process, with the update server of `routes` started there; returns its wait status.
    // The child never returns into the test. Nothing but this thread runs in the test process while it forks: a
    // fork copies only the calling thread, and a server thread could hold a lock (the allocator's) at that moment.
    template <class Body>
    int InChild(Body body) {
        server.Stop();
        size_t threads = 0;
        for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
        if (threads != 1) return -2;  // another thread still runs
        const pid_t child = ::fork();
        if (child == 0) {
            engine::LocalHttpServer own;
            for (const auto& [path, reply] : routes) own.Serve(path, 200, reply);
            if (!own.Start()) ::_exit(3);
            src.serverURL = own.Url("/assets/");
            body();
            ::_exit(0);
        }
        int status = -1;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return status;
    }
    std::map<std::string, std::string> routes;
    boot::BundleUpdateSource src;
    std::filesystem::path bundles;
};

TEST_F(UpdateKill, AKillBeforeAnyFsyncOfTheUpdateLosesAndTearsNothing) {
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    std::string oldList, newList;
    std::map<std::string, std::string> fresh;
    for (const auto& n : names) {
        fresh[n] = "new " + n + std::string(1000, 'x');
        oldList += Md5("old " + n) + "|" + n + "\n";
        newList += Md5(fresh[n]) + "|" + n + "\n";
        routes["/assets/" + n] = fresh[n];
    }
    routes["/assets/" + Md5("assetlist")] = newList;
    const auto listPath = dir / "data" / "assetlist";
    const std::regex wholeLine("[0-9a-f]{32}\\|[a-d]");

    bool ranToTheEnd = false;
    for (long point = 1; point <= 100 && !ranToTheEnd; ++point) {
        SCOPED_TRACE("killed before fsync " + std::to_string(point));
        std::filesystem::remove_all(bundles);
        for (const auto& n : names) boottest::WriteFile(bundles / n, "old " + n);
        boottest::WriteFile(listPath, oldList);

        const int status = InChild([&] {
            g_killAt = g_fsyncs.load() + point;
            Run(Updater::CheckBundleUpdate({}));
        });
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        ranToTheEnd = WIFEXITED(status);

        // Each file is whole, old or new; each line is whole, and a line with the new hash has its new file.
        const auto list = boot::HashListFile::ParseAssetHashListFile("assetlist");
        const std::string listText = Read(listPath);
        for (size_t start = 0; start < listText.size();) {
            const size_t end = listText.find('\n', start);
            ASSERT_NE(end, std::string::npos) << "a torn last line: " << listText;
            EXPECT_TRUE(std::regex_match(listText.substr(start, end - start), wholeLine)) << listText;
            start = end + 1;
        }
        for (const auto& n : names) {
            const std::string saved = Read(bundles / n);
            EXPECT_TRUE(saved == "old " + n || saved == fresh[n]) << n << ": " << saved.substr(0, 20);
            const std::string* listed = list.Find(n);
            ASSERT_NE(listed, nullptr) << n << " lost its line";
            if (*listed == Md5(fresh[n])) {
                EXPECT_EQ(saved, fresh[n]) << n << " is listed before its file is saved";
            }
        }

        // The next launch: it clears what the kill left half-made and completes the update.
        engine::Folders::RemoveStaleTemporaries();
        ASSERT_EQ(InChild([&] { Run(Updater::CheckBundleUpdate({})); }), 0);
        EXPECT_EQ(Read(listPath), newList);
        for (const auto& n : names) EXPECT_EQ(Read(bundles / n), fresh[n]) << n;
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(bundles)) ++files;
        EXPECT_EQ(files, names.size()) << "a temporary was left";
    }
    EXPECT_TRUE(ranToTheEnd) << "the update did not end within the points tried";
}

}  // namespace
