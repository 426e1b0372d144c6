/*
 * Runs the download and update routines against a local HTTP server and checks what ends up on
 * disk, in the stored hash lists and in the server's request counts. The shared fixture points the
 * updater at that server and at a bundles folder inside the test's own directory. A test registers
 * replies first, then either runs a whole routine or steps one operation frame by frame, so that
 * it controls how engine frame time passes.
 */
#include "boot/launch/DownloadOperation.h"

#include "LaunchFixture.h"
#include "boot/launch/HashListFile.h"
#include "engine/storage/Files.h"
#include "engine/time/BackgroundWork.h"
#include "util/Maths.h"

using boot::Updater;
using engine::LocalHttpServer;

namespace {

// Gives a bundle's content hash, and also the name of the list on the server, which is requested
// under the MD5 of its file name.
std::string Md5(const std::string& s) { return util::MathMethods::GetMD5(s); }

class Downloads : public boottest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        src.serverURL = server.Url("/assets/");
        src.downloadAssetPath = (dir / "bundles").string();
        src.assetListFileName = "assetlist";
        // The source is handed over as a function that copies src on each call, so a test can
        // still change src after this point and have the updater see it.
        Updater::services.bundleSource.Set([this] { return src; });
    }
    // Steps frames until the download has finished, bounded by wall-clock time.
    bool Finish(boot::DownloadOperation& op) {
        bool finished = false;
        return StepUntil([&] { return finished; },
                         [&] {
                             Frame();
                             finished = op.Update();
                         });
    }
    // Steps frames of 1/30 s as the fast client does, without waiting between frames except while a network
    // answer or a file save is awaited; false when `frameSeconds` of frame time pass before the routine ends.
    bool RunFast(engine::Routine routine, float frameSeconds) {
        auto handle = eng.StartRoutine(std::move(routine));
        float frameTime = 0;
        StepUntil([&] { return !handle.running() || frameTime >= frameSeconds; },
                  [&] {
                      // The wait takes wall-clock time but adds no frame time: however long it
                      // lasts, the count goes up by 1/30 s. A limit of 30 s therefore allows about
                      // 900 steps.
                      engine::AwaitBackgroundWork(std::chrono::milliseconds(33));
                      eng.Tick(1.0f / 30);
                      frameTime += 1.0f / 30;
                  });
        // Stepping stops both when the routine ends and when the frame time is used up, so the
        // handle, not the result of StepUntil, tells which it was.
        return !handle.running();
    }
    std::string Saved(const std::string& name) {
        auto b = engine::ReadFileBytes(dir / "bundles" / name);
        return b ? std::string(b->begin(), b->end()) : "<missing>";
    }
    boot::BundleUpdateSource src;
};

TEST_F(Downloads, TwoHundredFiftyFilesNeverMoreThanOneHundredAtOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 250; ++i) {
        names.push_back("f" + std::to_string(i));
        server.Serve("/assets/" + names.back(), 200, "content " + names.back());
    }
    names.push_back("f0");          // a duplicate counts once
    src.assetListFileName.clear();  // no list rewrite per file: this test is about the slots
    std::vector<std::pair<int, int>> calls;
    size_t peak = 0;
    ASSERT_TRUE(Run(Updater::DownloadAssets(names, src.serverURL, src.downloadAssetPath,
                                            [&](int done, int total) { calls.emplace_back(done, total); }),
                    0.01f, [&] { peak = std::max(peak, engine::HttpClient::Main().inFlight()); }));
    // One call with nothing done comes first, then one for each file: 1 + 250 = 251, running from
    // (0, 250) to (250, 250). The total is 250 although 251 names were given, because f0 occurs
    // twice.
    ASSERT_EQ(calls.size(), 251u);
    for (int i = 0; i <= 250; ++i) EXPECT_EQ(calls[i], std::make_pair(i, 250));
    EXPECT_LE(peak, 100u);
    EXPECT_EQ(Updater::m_downloaded, 250);
    EXPECT_EQ(Saved("f249"), "content f249");
}

TEST_F(Downloads, NotFoundIsTriedThreeTimesThenCountedAsFailed) {
    server.Serve("/assets/gone", 404, "no");
    std::vector<std::pair<int, int>> calls;
    ASSERT_TRUE(Run(Updater::DownloadAssets({"gone"}, src.serverURL, src.downloadAssetPath,
                                            [&](int d, int t) { calls.emplace_back(d, t); })));
    EXPECT_EQ(server.RequestCount("/assets/gone"), 3u);
    // Progress and m_downloaded count different things. A failed file still moves progress on to
    // (1, 1), or the total would never be reached, while m_downloaded stays at 0 and no list line
    // is written.
    EXPECT_EQ(Updater::m_downloaded, 0);
    EXPECT_EQ(calls.back(), std::make_pair(1, 1));
    EXPECT_TRUE(boot::HashListFile::ParseAssetHashListFile("assetlist").empty());

    calls.clear();
    ASSERT_TRUE(Run(Updater::DownloadAssets({}, src.serverURL, src.downloadAssetPath,
                                            [&](int d, int t) { calls.emplace_back(d, t); })));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Downloads, ContentThatDoesNotMatchItsListedHashIsNeverSaved) {
    server.Serve("/assets/b", 200, "tampered");
    boot::DownloadOperation op(src.serverURL, src.downloadAssetPath, "b", Md5("genuine"));
    // With a list named, a successful save could add a line, so the empty list at the end shows
    // that the mismatch stopped that too.
    op.hashListFileName = "assetlist";
    ASSERT_TRUE(Finish(op));
    // A mismatch is retried like a 404: three requests, then the error.
    EXPECT_EQ(server.RequestCount("/assets/b"), 3u);
    EXPECT_NE(op.error().find("Hash mismatch"), std::string::npos);
    EXPECT_EQ(Saved("b"), "<missing>");
    EXPECT_TRUE(boot::HashListFile::ParseAssetHashListFile("assetlist").empty());
}

TEST_F(Downloads, RefusedNamesAndEmptyBodiesEndInAnError) {
    server.Serve("/assets/empty", 200, "");
    for (std::string name : {"../evil", "empty"}) {
        boot::DownloadOperation op(src.serverURL, src.downloadAssetPath, name);
        EXPECT_TRUE(Finish(op)) << name;
        EXPECT_TRUE(op.isError()) << name;
    }
    // No request reaches the server, so the name is turned down before anything is sent. Joined to
    // the bundles folder it would have pointed at dir/evil, hence the next check.
    EXPECT_EQ(server.RequestCount("/assets/../evil"), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
}

TEST_F(Downloads, AStallOfFifteenSecondsOfFrameTimeIsAborted) {
    LocalHttpServer::Reply stall = LocalHttpServer::Reply::Text(200, std::string(4000, 'x'));
    stall.fault = LocalHttpServer::Fault::StallMidBody;
    stall.faultAfterBytes = 100;
    stall.headers = {{"Content-Length", "4000"}};
    server.Serve("/assets/slow", stall);
    boot::DownloadOperation op(src.serverURL, src.downloadAssetPath, "slow");
    op.retryCount = 0;
    // Progress arrives once, then stops; the abort comes 15 s of frame time later, not before.
    bool finished = false;
    const bool gotBytes = StepUntil([&] { return finished || op.progress() > 0; },
                                    [&] {
                                        Frame(0.0f);  // frame time stands still while the first bytes arrive
                                        finished = op.Update();
                                    });
    ASSERT_TRUE(gotBytes && !finished) << op.error();
    float abortedAt = -1;
    // 40 ticks of 0.5 s are 20 s of frame time, enough to pass the 15 s limit. Because the clock
    // stood still before, its reading at the abort can be compared directly with 15 and 16.
    for (int i = 0; i < 40 && abortedAt < 0; ++i) {  // frame time only: the stalled server sends nothing more
        engine::HttpClient::Main().Wait(5);
        eng.Tick(0.5f);
        if (op.Update()) abortedAt = engine::Time::realtimeSinceStartup();
    }
    // Released before the assertions, since a failing ASSERT leaves the test at once and the
    // server would still be holding the stalled reply.
    server.ReleaseStalls();
    ASSERT_GE(abortedAt, 0);
    EXPECT_GE(abortedAt, 15.0f);
    EXPECT_LE(abortedAt, 16.0f);
    EXPECT_NE(op.error().find("Download freezed at"), std::string::npos) << op.error();
}

TEST_F(Downloads, BundleUpdateComparesListsAndDeletesWhatTheServerDropped) {
    const std::string a1 = Md5("a1"), a2 = Md5("a2"), same = Md5("same");
    boot::HashListFile::ReplaceHashListFile("assetlist", "a", a1);
    boot::HashListFile::ReplaceHashListFile("assetlist", "same", same);
    boot::HashListFile::ReplaceHashListFile("assetlist", "dropped", a1);
    // Appended by hand, because ReplaceHashListFile refuses such a name. The server does not list
    // it either, so it looks like a dropped bundle, and deleting it relative to the bundles folder
    // would hit dir/victim.
    std::ofstream(dir / "data" / "assetlist", std::ios::app) << a1 << "|../victim\n";  // never a path outside
    boottest::WriteFile(dir / "victim", "");
    engine::WriteFileAtomic(dir / "bundles" / "dropped", std::span<const uint8_t>());
    // The file is empty and does not match its hash, yet same is not requested below: an existing
    // file is judged by its line in the list, not by hashing its content.
    engine::WriteFileAtomic(dir / "bundles" / "same", std::span<const uint8_t>());
    src.internalAssets = {"shipped", "a"};
    // Hashes pair with names by position: shipped has a1 and a has a2. The server wants a2 for
    // both, and both are downloaded, so for a the stored line with a1 counts more than the
    // built-in a2.
    src.internalHashList = {a1, a2};
    server.Serve("/assets/" + Md5("assetlist"), 200, a2 + "|a\n" + same + "|same\n" + a2 + "|shipped\n");
    server.Serve("/assets/a", 200, "a2");
    server.Serve("/assets/shipped", 200, "a2");
    ASSERT_TRUE(Run(Updater::CheckBundleUpdate({})));
    EXPECT_EQ(Saved("a"), "a2");
    EXPECT_EQ(Saved("shipped"), "a2");
    EXPECT_EQ(server.RequestCount("/assets/same"), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "bundles" / "dropped"));
    EXPECT_TRUE(std::filesystem::exists(dir / "bundles" / "same"));
    EXPECT_TRUE(std::filesystem::exists(dir / "victim"));
    EXPECT_EQ(Updater::m_downloaded, 2);
}

// An empty reply is refused; a bundle the server dropped loses its file and its line; a listed file that is
// missing (left so by an older client) is fetched again, so a bad reply never keeps later launches from updating.
TEST_F(Downloads, ABadListReplyNeverLeavesAListedBundleMissing) {
    engine::LogCapture log;
    const std::string ha = Md5("a"), hb = Md5("b");
    boot::HashListFile::ReplaceHashListFile("assetlist", "a", ha);
    boot::HashListFile::ReplaceHashListFile("assetlist", "b", hb);
    boottest::WriteFile(dir / "bundles" / "a", "a");
    boottest::WriteFile(dir / "bundles" / "b", "b");
    auto listed = [&] {
        auto list = engine::ReadFileBytes(dir / "data" / "assetlist");
        return list ? std::string(list->begin(), list->end()) : std::string("<missing>");
    };
    // Three replies without a single usable line: nothing, blank lines, and text with no bar.
    // After each one both files and both lines must be untouched.
    for (const char* reply : {"", "\n\n", "not a list\n"}) {
        server.Serve("/assets/" + Md5("assetlist"), 200, reply);
        ASSERT_TRUE(Run(Updater::CheckBundleUpdate({})));
        EXPECT_EQ(Saved("a"), "a") << reply;
        EXPECT_EQ(Saved("b"), "b") << reply;
        EXPECT_EQ(listed(), ha + "|a\n" + hb + "|b\n") << reply;
    }
    EXPECT_TRUE(log.Contains("the asset hash list has no bundle; refused, the downloaded bundles are kept"));

    server.Serve("/assets/" + Md5("assetlist"), 200, ha + "|a\n");
    ASSERT_TRUE(Run(Updater::CheckBundleUpdate({})));
    EXPECT_EQ(Saved("b"), "<missing>");
    EXPECT_EQ(listed(), ha + "|a\n") << "the dropped bundle's line goes with its file";

    // The line returns but the file does not, and the hash equals the server's, so the missing
    // file is the sole reason to download b.
    boot::HashListFile::ReplaceHashListFile("assetlist", "b", hb);  // as an older client left it
    server.Serve("/assets/" + Md5("assetlist"), 200, ha + "|a\n" + hb + "|b\n");
    server.Serve("/assets/b", 200, "b");
    ASSERT_TRUE(Run(Updater::CheckBundleUpdate({})));
    EXPECT_EQ(Saved("b"), "b") << "a listed file that is missing is fetched again";
    EXPECT_EQ(server.RequestCount("/assets/a"), 0u);
}

// A second run after the content changed: the stored bundle is replaced in place. Frames that do not wait for
// the save on its worker thread used up the launch's frame time before it ended.
TEST_F(Downloads, AStaleStoredBundleIsReplacedWithinTheFastClientsFrameTime) {
    const std::string fresh(4 << 20, 'n');  // large enough that its save outlasts many idle frames
    boot::HashListFile::ReplaceHashListFile("assetlist", "data", Md5("stale"));
    boot::HashListFile::ReplaceHashListFile("assetlist", "same", Md5("same"));
    boottest::WriteFile(dir / "bundles" / "data", "stale");
    boottest::WriteFile(dir / "bundles" / "same", "same");
    server.Serve("/assets/" + Md5("assetlist"), 200, Md5(fresh) + "|data\n" + Md5("same") + "|same\n");
    server.Serve("/assets/data", 200, fresh);
    std::vector<std::pair<int, int>> calls;
    ASSERT_TRUE(RunFast(Updater::CheckBundleUpdate([&](int d, int t) { calls.emplace_back(d, t); }), 30));
    // The total is 1, not 2, because same is already current and is not counted.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(Updater::m_downloaded, 1);
    EXPECT_EQ(Md5(Saved("data")), Md5(fresh));
    EXPECT_EQ(server.RequestCount("/assets/same"), 0u);
    auto list = engine::ReadFileBytes(dir / "data" / "assetlist");
    ASSERT_TRUE(list);
    EXPECT_EQ(std::string(list->begin(), list->end()), Md5(fresh) + "|data\n" + Md5("same") + "|same\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "bundles")) ++files;
    EXPECT_EQ(files, 2u);  // no temporary left behind
}

TEST_F(Downloads, AHashListOverItsCapIsAFailedCheck) {
    engine::LogCapture log;
    boot::HashListFile::ReplaceHashListFile("assetlist", "a", Md5("old"));
    std::string list = Md5("a") + "|a\n";
    // One byte over the limit. The text is otherwise a valid list, and its hash for a differs from
    // the stored one, so if it were accepted a would be requested; the zero count shows that size
    // alone stops it.
    list.resize(Updater::kMaxHashListBytes + 1, '\n');  // blank lines: the reader skips them
    server.Serve("/assets/" + Md5("assetlist"), 200, list);
    server.Serve("/assets/a", 200, "a");
    ASSERT_TRUE(Run(Updater::CheckBundleUpdate({})));
    EXPECT_EQ(server.RequestCount("/assets/a"), 0u);
    EXPECT_TRUE(log.Contains("Response body larger than " + std::to_string(Updater::kMaxHashListBytes) + " bytes"));
}

TEST_F(Downloads, AvatarUpdateDeletesChangedAndDroppedImages) {
    const std::string h1 = Md5("1"), h2 = Md5("2");
    for (std::string n : {"kept", "changed", "gone"}) {
        boot::HashListFile::ReplaceHashListFile(Updater::kAvatarListFileName, n, h1);
        // The images are empty while their lines say h1, so the outcome rests on comparing lists:
        // kept agrees, changed has h2 on the server and gone is absent there.
        engine::WriteFileAtomic(dir / "data" / "Avatars" / (n + ".avatar"), std::span<const uint8_t>());
    }
    // A list line naming a file outside the avatar folder never leads to a deletion there.
    std::ofstream(dir / "data" / Updater::kAvatarListFileName, std::ios::app) << h1 << "|../outside\n";
    boottest::WriteFile(dir / "data" / "outside.avatar", "not an avatar");
    Updater::buildVersion();
    server.Serve("/beta/514/assets/Avatars/" + std::string(Updater::kAvatarListFileName), 200,
                 h1 + "|kept\n" + h2 + "|changed\n");
    ASSERT_TRUE(Run(Updater::CheckAvatarUpdate()));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "outside.avatar"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Avatars" / "kept.avatar"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Avatars" / "changed.avatar"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Avatars" / "gone.avatar"));
}

}  // namespace

namespace {

class CachePurgeBeforeInitialize : public boottest::LaunchFixture {};

// The version check purges the downloads before the asset manager is initialised; it still finds the folder.
TEST_F(CachePurgeBeforeInitialize, DeletesTheDownloadedBundles) {
    boot::AssetManager::Reset();
    const auto folder = std::filesystem::path(boot::AssetManager::GetDownloadAssetbundlePath(false));
    boottest::WriteFile(folder / boot::AssetManager::FileNameOf("data"), "old bundle");
    // An old value is stored so that the change to currentVersion can be seen. The folder path is
    // taken beforehand, and the folder itself has to be gone, not just its files.
    engine::KeyValueStore::Shared().SetString("cache_version", "1.0.0.1");
    Updater::DeleteAllCachedAssets(true);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(engine::KeyValueStore::Shared().GetString("cache_version"), Updater::currentVersion);
}

}  // namespace
