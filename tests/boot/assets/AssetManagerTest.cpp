/*
 * Runs the asset manager against real bundle files in a temporary data root and checks who holds a
 * bundle, for how long, and where its bytes may come from. A typical test writes the manifest and
 * bundles, calls LoadManifestNow, requests bundles and then steps frames until the operations are
 * done. While a load is pending its holders are counted in the operation's refCount; once it has
 * ended, RefCountOf reads the count from the registry. The two download tests use a loopback
 * server and must let the HTTP client wait as well as tick frames, since frames alone leave the
 * network no time.
 */
#include <chrono>

#include "boot/BootFixture.h"
#include "boot/launch/HashListFile.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/time/Clock.h"
#include "util/Maths.h"

namespace boottest {
namespace {

using boot::AssetManager;
using engine::AssetKind;

class AssetManagerTest : public BootTest {};

TEST_F(AssetManagerTest, JoinedRequestsShareOneOperationAndCount) {
    WriteManifest({});
    WriteBundle("b");
    LoadManifestNow();
    auto first = AssetManager::LoadAssetAsync("b");
    // This request names an asset, but it joins the operation the first one opened and adds a
    // holder to it. The operation keeps the form of the first request, a load of the bundle alone,
    // which is why GetAsset gives null below.
    auto second = AssetManager::LoadAssetAsync("b", std::string("greeting"), AssetKind::Text);
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->refCount, 2);
    Finish(first);
    EXPECT_EQ(AssetManager::RefCountOf("b"), 2);
    EXPECT_EQ(first->GetAsset(), nullptr);  // a bundle-only load never loads an asset
    // Two requests need two releases: the first takes the count from 2 to 1 and the bundle stays,
    // the second takes it to 0 and the bundle goes.
    AssetManager::UnloadAssetBundle("b");
    EXPECT_TRUE(AssetManager::Loaded("b"));
    AssetManager::UnloadAssetBundle("b");
    EXPECT_FALSE(AssetManager::Loaded("b"));
    EXPECT_EQ(AssetManager::assetCount(), 1u);  // the manifest bundle stays
}

TEST_F(AssetManagerTest, DependencyStaysWhileAnyHolderOfItsBundleRemains) {
    WriteManifest({{"a", {"d"}}});
    WriteBundle("a");
    WriteBundle("d");
    LoadManifestNow();
    auto op = AssetManager::LoadAssetAsync("a");
    // The returned operation is not kept, but the request still counts. Each of the two requests
    // of a also holds d, so both bundles end at 2, although d was not asked for by name.
    AssetManager::LoadAssetAsync("a");
    Finish(op);
    EXPECT_EQ(AssetManager::RefCountOf("a"), 2);
    EXPECT_EQ(AssetManager::RefCountOf("d"), 2);
    // A release of a gives back one holding of a and one of d together, so the two counts step
    // down in pairs: 2 and 2, then 1 and 1.
    AssetManager::UnloadAssetBundle("a");
    EXPECT_EQ(AssetManager::RefCountOf("a"), 1);
    EXPECT_EQ(AssetManager::RefCountOf("d"), 1);
    EXPECT_TRUE(AssetManager::Loaded("a"));
    // A further request of the held bundle is served from the registry, not refused as already loaded.
    auto again = AssetManager::LoadAssetAsync("a", std::string("greeting"), AssetKind::Text);
    Finish(again);
    EXPECT_FALSE(again->isError());
    EXPECT_TRUE(again->fromCache());
    ASSERT_NE(again->GetAsset<engine::TextAsset>(), nullptr);
    // A request answered from the registry is a holder like any other: a goes from 1 back to 2 and
    // takes one more holding of d with it. Hence the two releases that follow.
    EXPECT_EQ(AssetManager::RefCountOf("a"), 2);
    EXPECT_EQ(AssetManager::RefCountOf("d"), 2);
    for (int i = 0; i < 2; ++i) AssetManager::UnloadAssetBundle("a");
    EXPECT_EQ(AssetManager::RefCountOf("a"), 0);
    EXPECT_EQ(AssetManager::RefCountOf("d"), 0);

    // A synchronous load of the registered bundle holds the dependency as well.
    Finish(AssetManager::LoadAssetAsync("a"));
    // The synchronous load adds a holder too. The asynchronous load before it left d at 1, this
    // call makes it 2, and so a survives the first of the two releases.
    ASSERT_NE(AssetManager::LoadAsset("a", "greeting"), nullptr);
    EXPECT_EQ(AssetManager::RefCountOf("d"), 2);
    AssetManager::UnloadAssetBundle("a");
    EXPECT_TRUE(AssetManager::Loaded("a"));
    AssetManager::UnloadAssetBundle("a");
    EXPECT_EQ(AssetManager::RefCountOf("d"), 0);
}

TEST_F(AssetManagerTest, ReleaseWhilePendingIsNotLost) {
    WriteManifest({});
    WriteBundle("b");
    LoadManifestNow();
    auto op = AssetManager::LoadAssetAsync("b");
    // Released before a frame has run, so the count falls from 1 to 0 while the load is still
    // under way. The operation still runs to its end, but with no holder left the bundle must not
    // stay registered.
    AssetManager::UnloadAssetBundle("b");
    EXPECT_EQ(op->refCount, 0);
    Finish(op);
    EXPECT_FALSE(AssetManager::Loaded("b"));
    // The bundle's name is free again.
    auto next = AssetManager::LoadAssetAsync("b");
    Finish(next);
    EXPECT_FALSE(next->isError());
    EXPECT_EQ(AssetManager::RefCountOf("b"), 1);
}

TEST_F(AssetManagerTest, FailedDependencyEndsTheLoadWithAnError) {
    WriteManifest({{"a", {"d"}}});
    WriteBundle("a");
    WriteBundle("d");
    LoadManifestNow();
    // The failure is set by bundle name and before the request, so a's own file is fine and its
    // load can fail through d alone.
    engine::AssetRequests::SetFailure("d", true);
    auto op = AssetManager::LoadAssetAsync("a");
    Finish(op, 20);
    EXPECT_TRUE(op->isError());
    EXPECT_FALSE(AssetManager::Loaded("a"));
    EXPECT_EQ(AssetManager::RefCountOf("d"), 0);
    // Without this the second request would meet the same set failure, and the test could not tell
    // a leftover of the first load from a new error.
    engine::AssetRequests::SetFailure("d", false);
    auto again = AssetManager::LoadAssetAsync("a");  // nothing of the failed load is left behind
    Finish(again);
    EXPECT_FALSE(again->isError());
}

// d is requested twice itself and once as a's dependency; when it fails, each of its own requests gives its
// holding of e back (and a's load, failing with it, gives back its own), so e stays for b, which holds it too.
TEST_F(AssetManagerTest, AFailedLoadGivesBackTheDependencyHoldingsOfItsRequests) {
    WriteManifest({{"a", {"d"}}, {"d", {"e"}}, {"b", {"e"}}});
    for (const char* name : {"a", "b", "d", "e"}) WriteBundle(name);
    LoadManifestNow();
    // b is finished first, so e is registered with a count of 1 before anything fails. That 1 is
    // the baseline: after the failing loads have given back what they took, e must stand at 1
    // again.
    Finish(AssetManager::LoadAssetAsync("b"));
    engine::AssetRequests::SetFailure("d", true);
    auto d = AssetManager::LoadAssetAsync("d");
    AssetManager::LoadAssetAsync("d");
    auto a = AssetManager::LoadAssetAsync("a");
    // Both the joined request and the use as a dependency raise the one pending operation of d, so
    // the count is 3 although only two calls named it.
    EXPECT_EQ(d->refCount, 3);
    Finish(d);
    Finish(a);
    EXPECT_TRUE(d->isError());
    EXPECT_TRUE(a->isError());
    EXPECT_EQ(AssetManager::RefCountOf("e"), 1);
    EXPECT_TRUE(AssetManager::Loaded("b"));
    AssetManager::UnloadAssetBundle("d");  // the failed request's release finds nothing to give back
    EXPECT_EQ(AssetManager::RefCountOf("e"), 1);
}

TEST_F(AssetManagerTest, MissingAssetIsNoErrorAndEmptyNamesAreNothing) {
    WriteManifest({});
    WriteBundle("b");
    LoadManifestNow();
    // The bundle loads and its asset is absent, so the operation ends as a success: no error,
    // progress 1, a null asset. The request keeps its holding of b, as the count of 1 at the end
    // shows.
    auto op = AssetManager::LoadAssetAsync("b", std::string("nothere"), AssetKind::Text);
    Finish(op);
    EXPECT_FALSE(op->isError());
    EXPECT_EQ(op->GetAsset(), nullptr);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(AssetManager::LoadAssetAsync(""), nullptr);
    EXPECT_TRUE(AssetManager::CheckDependencies(""));
    EXPECT_EQ(AssetManager::GetLoadedAssetBundle(""), nullptr);
    EXPECT_FALSE(AssetManager::GetAssetPath("").has_value());
    // A name of blanks is treated like an empty one: the release does nothing and b keeps its
    // holder.
    AssetManager::UnloadAssetBundle("  ");
    EXPECT_EQ(AssetManager::RefCountOf("b"), 1);
}

TEST_F(AssetManagerTest, ServerUrlRules) {
    // serverURL with an argument sets the address, without one it reads it. A missing final slash
    // is added, as in "ab" to "ab/", and one already there is not doubled. The empty string and
    // the single character "x" are kept as they are.
    struct Case {
        std::string in, out;
    } cases[] = {{"x", "x"}, {"ab", "ab/"}, {"http://h/a/", "http://h/a/"}, {"", ""}};
    for (const auto& c : cases) {
        AssetManager::serverURL(c.in);
        EXPECT_EQ(AssetManager::serverURL(), c.out) << c.in;
    }
    AssetManager::SetAssetBundleURL("http://h/assets");
    // SetAssetBundleURL adds the platform's name as a folder. It is Android here because the
    // fixture sets that platform before each test.
    EXPECT_EQ(AssetManager::serverURL(), "http://h/assets/Android/");
}

// Bundles load over file:// only from the client's own folders; an address from a server never opens a local file.
TEST_F(AssetManagerTest, OnlyTheOwnBundleFoldersAreLocalFileAddresses) {
    const std::string streaming = AssetManager::GetStreamingAssetsPath(true);
    const std::string downloaded = AssetManager::GetDownloadAssetbundlePath(true);
    // The first two addresses lie in the own folders. The third begins with the download folder
    // but climbs out of it through "..", and the fourth is a sibling whose name merely begins with
    // the same text, so a plain comparison of prefixes would let both pass. An http address is not
    // own even when its path looks like a bundle's.
    struct Case {
        std::string uri;
        bool own;
    } cases[] = {
        {streaming + "/Android/b", true},
        {downloaded + "/b", true},
        {downloaded + "/../../etc/passwd", false},
        {downloaded + "x/b", false},
        {"file:///etc/passwd", false},
        {"http://h/assets/Android/b", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetManager::IsOwnFolderURI(c.uri), c.own) << c.uri;
}

TEST_F(AssetManagerTest, DownloadFolderWinsOverBuiltInCopyAndAListedCopyThePackageLacksIsNone) {
    const std::string file = AssetManager::FileNameOf("b");
    WriteFile(engine::Folders::Root(engine::DataFolder::Data) / "resources" / "internal_assetlist.xml",
              "<internal_assetlist><asset file=\"" + file + "\" hash=\"00\"/></internal_assetlist>");
    // The fixture has already initialized the manager, at a time when this list did not exist. The
    // second call makes the manager take up the file just written; without it HasInternalAsset
    // would not know b.
    AssetManager::Initialize();
    ASSERT_TRUE(AssetManager::HasInternalAsset("b"));
    // Listed, but not in the package: no local file, so a load fetches it from the server.
    EXPECT_FALSE(AssetManager::GetAssetPath("b").has_value());
    // The built-in copy now exists and is found. As soon as WriteBundle puts a file of the same
    // digest name in the download folder, that path is given instead.
    WriteFile(fs::path(AssetManager::streamingAssetPath()) / file, BundleXml("b", ""));
    EXPECT_EQ(*AssetManager::GetAssetPath("b"), AssetManager::streamingAssetPath() + "/" + file);
    WriteBundle("b");
    EXPECT_EQ(*AssetManager::GetAssetPath("b"), AssetManager::downloadAssetPath() + "/" + file);
}

TEST_F(AssetManagerTest, BaseLoadReportsProgressOverFiveItems) {
    WriteManifest({});
    for (const auto& name : AssetManager::m_baseAssets) WriteBundle(name);
    std::vector<std::tuple<std::string, float, int, int>> calls;
    auto record = [&](const std::string& n, float p, int total, int current) {
        calls.emplace_back(n, p, total, current);
    };
    // No LoadManifestNow is needed here, since this routine loads the manifest itself as the first
    // of its items. The same recorder serves both callbacks, so calls holds their calls in one
    // sequence.
    auto handle = engine_.StartRoutine(AssetManager::LoadAssets(false, record, record));
    for (int i = 0; i < 50 && handle.running(); ++i) Frames(1);
    ASSERT_FALSE(handle.running());
    ASSERT_EQ(calls.size(), 5u);
    // The total of 5 is the manifest plus four base bundles. The manifest is item 1 and makes no
    // call of its own, so the bundle at i = 0 reports current 2 and the one at i = 3 reports 5.
    // The closing call has an empty name and progress 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[i], std::make_tuple(AssetManager::m_baseAssets[i], 0.0f, 5, i + 2));
    EXPECT_EQ(calls[4], std::make_tuple(std::string(), 1.0f, 5, 5));
    EXPECT_NE(AssetManager::manifest(), nullptr);
    EXPECT_EQ(AssetManager::assetCount(), 5u);
}

// Downloads from a loopback server: a bundle that matches its listed digest is saved and recorded; one that
// does not, and an HTTP error, fail without a file.
TEST_F(AssetManagerTest, DownloadsAreCheckedSavedAndRecorded) {
    WriteManifest({});
    LoadManifestNow();
    engine::LocalHttpServer server;
    ASSERT_TRUE(server.Start());
    AssetManager::SetAssetBundleURL(server.Url("/assets"));
    const std::string good = BundleXml("good", "<asset name=\"greeting\" kind=\"text\">hi</asset>");
    const std::string bad = BundleXml("bad", "<asset name=\"greeting\" kind=\"text\">tampered</asset>");
    server.Serve("/assets/Android/" + AssetManager::FileNameOf("good"),
                 engine::LocalHttpServer::Reply::Text(200, good));
    server.Serve("/assets/Android/" + AssetManager::FileNameOf("bad"), engine::LocalHttpServer::Reply::Text(200, bad));
    // A reply that is no 200 is no bundle file, even with a readable body and no listed digest.
    server.Serve("/assets/Android/" + AssetManager::FileNameOf("proxied"),
                 engine::LocalHttpServer::Reply::Text(203, BundleXml("proxied", "")));
    // good is listed with the digest of the very text the server sends, bad with the digest of
    // another text. missing and proxied are not listed, so the hook gives nullopt for them and
    // their failures must come from the reply's status.
    std::map<std::string, std::string> listed = {{AssetManager::FileNameOf("good"), util::MathMethods::GetMD5(good)},
                                                 {AssetManager::FileNameOf("bad"),
                                                  util::MathMethods::GetMD5(std::string("other"))}};
    AssetManager::expectedHash.Set([&](const std::string& f) -> std::optional<std::string> {
        auto it = listed.find(f);
        if (it == listed.end()) return std::nullopt;
        return it->second;
    });
    // Parses the hash list file anew at each call, so the loop below can poll it and the last
    // check sees what is on disk, not a remembered state.
    auto recorded = [] {
        std::map<std::string, std::string> m;
        const auto list = boot::HashListFile::ParseAssetHashListFile(AssetManager::hashFileName);
        for (const auto& [f, h] : list.entries()) m[f] = h;
        return m;
    };

    auto ok = AssetManager::LoadAssetAsync("good", std::string("greeting"), AssetKind::Text);
    auto tampered = AssetManager::LoadAssetAsync("bad");
    auto missing = AssetManager::LoadAssetAsync("missing");
    auto proxied = AssetManager::LoadAssetAsync("proxied");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Network replies take real time, so the loop is bounded by a steady clock and not by a number
    // of frames. It also waits until a record is in the hash list, because the four operations
    // being done does not by itself show that the list has been written.
    while (std::chrono::steady_clock::now() < deadline &&
           (!ok->isDone() || !tampered->isDone() || !missing->isDone() || !proxied->isDone() || recorded().empty())) {
        engine::HttpClient::Main().Wait(20);
        Frames(1);
    }
    ASSERT_TRUE(ok->isDone() && tampered->isDone() && missing->isDone() && proxied->isDone());
    EXPECT_EQ(proxied->error(), "203:Invalid response code");
    EXPECT_FALSE(AssetManager::Loaded("proxied"));
    EXPECT_FALSE(ok->isError()) << ok->error();
    ASSERT_NE(ok->GetAsset<engine::TextAsset>(), nullptr);
    EXPECT_EQ(ok->GetAsset<engine::TextAsset>()->text(), "hi");
    EXPECT_TRUE(tampered->isError());
    EXPECT_FALSE(AssetManager::Loaded("bad"));
    // rfind with position 0 can match at the start alone, so a result of 0 means that the message
    // begins with "404:".
    EXPECT_EQ(missing->error().rfind("404:", 0), 0u) << missing->error();
    EXPECT_EQ(recorded(), (std::map<std::string, std::string>{
                              {AssetManager::FileNameOf("good"), util::MathMethods::GetMD5(good)}}));
    EXPECT_TRUE(fs::is_regular_file(fs::path(AssetManager::downloadAssetPath()) / AssetManager::FileNameOf("good")));
    EXPECT_FALSE(fs::exists(fs::path(AssetManager::downloadAssetPath()) / AssetManager::FileNameOf("bad")));
    EXPECT_FALSE(fs::exists(fs::path(AssetManager::downloadAssetPath()) / AssetManager::FileNameOf("missing")));
    EXPECT_FALSE(fs::exists(fs::path(AssetManager::downloadAssetPath()) / AssetManager::FileNameOf("proxied")));
}

// A bundle download that stops sending ends in an error after 15 s of frame time, not in a wait without end.
TEST_F(AssetManagerTest, AStalledDownloadFails) {
    WriteManifest({});
    LoadManifestNow();
    engine::LocalHttpServer server;
    ASSERT_TRUE(server.Start());
    AssetManager::SetAssetBundleURL(server.Url("/assets"));
    // The server announces a body of 4000 bytes, sends 100 and then holds the rest back. The
    // connection stays open, so the end has to come from the time limit and not from a closed
    // socket.
    auto stall = engine::LocalHttpServer::Reply::Text(200, std::string(4000, 'x'));
    stall.fault = engine::LocalHttpServer::Fault::StallMidBody;
    stall.faultAfterBytes = 100;
    server.Serve("/assets/Android/" + AssetManager::FileNameOf("slow"), stall);
    auto op = AssetManager::LoadAssetAsync("slow");
    const float start = engine::Time::realtimeSinceStartup();
    for (int i = 0; i < 200 && !op->isDone(); ++i) {
        engine::HttpClient::Main().Wait(5);
        // The first 20 turns add no frame time. After that each turn adds 0.5 s, so 15 s are
        // reached after 30 more turns, well inside the limit of 200.
        engine_.Tick(i < 20 ? 0.0f : 0.5f);  // the first bytes arrive while frame time stands still
    }
    // Comes before the assertions because a failed ASSERT leaves the test at once, and the server
    // would then be torn down with a reply still held.
    server.ReleaseStalls();
    ASSERT_TRUE(op->isDone());
    EXPECT_NE(op->error().find("download aborted"), std::string::npos) << op->error();
    EXPECT_GE(engine::Time::realtimeSinceStartup() - start, 15.0f);
    EXPECT_FALSE(AssetManager::Loaded("slow"));
}

}  // namespace
}  // namespace boottest
