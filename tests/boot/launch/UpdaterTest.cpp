/*
 * Tests the updater's steps one at a time: the version check, the server status check, the choice
 * between dialog, download page and entry, and the purge of cached bundles. Each step leaves its
 * result in static fields of Updater, which the next one reads, so the tests either run a check
 * and inspect those fields or set them by hand and call Show. Where one test goes through several
 * cases, Updater::Reset comes between them to keep one result from leaking into the next.
 */
#include "boot/launch/Updater.h"

#include <nlohmann/json.hpp>

#include "LaunchFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

using boot::Updater;
using engine::LocalHttpServer;

namespace {

class UpdaterCheck : public boottest::LaunchFixture {
protected:
    // The reply always carries code 0, so only the status and the white flag decide the result.
    // The empty server addresses leave the default ones in place.
    void ServeStatus(int status, bool white, std::string message = {}) {
        nlohmann::json data = {{"status", status},        {"white", white},          {"message", message},
                               {"lowest_version", "1.0"}, {"latest_version", "1.2"}, {"download_server", ""},
                               {"asset_server", ""}};
        server.Serve("/res/update_info", 200, nlohmann::json{{"code", 0}, {"data", data}}.dump());
    }
};

TEST_F(UpdaterCheck, BuildVersionAndComparison) {
    EXPECT_EQ(Updater::buildVersion(), "v1.2.13 build 514");
    EXPECT_EQ(Updater::build(), 514);
    struct {
        const char *a, *b;
        int want;
    } cases[] = {
        {"1.2.13.514", "1.2.14.0", 1},   {"1.2.14.0", "1.2.13.514", -1}, {"1.2.13.514", "1.2.13.500", 0},
        {"1.2.13.500", "1.2.13.514", 1}, {"1.2.13.514", "1.2.13", -1},   {"1.2", "1.2", 0},
    };
    // 1 means that the second version is newer, -1 that it is older. A second version that is
    // behind only in the build part counts as equal: 514 against 500 gives 0, yet 500 against 514
    // gives 1, so swapping the arguments does not simply flip the sign.
    for (const auto& c : cases) EXPECT_EQ(Updater::CompareVersion(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST_F(UpdaterCheck, VersionTextCases) {
    struct {
        std::string text;
        bool needUpdate, latest;
        std::string min, latestVersion;
    } cases[] = {
        {"1.2.13.500-1.2.14.0", false, false, "1.2.13.500", "1.2.14.0"},
        {"1.3.0.0-1.3.0.0", true, false, "1.3.0.0", "1.3.0.0"},
        {"1.0.0.0-1.2.12.0", true, false, "1.0.0.0", "1.2.12.0"},
        {"1.0.0.0-1.2.13.100", false, true, "1.0.0.0", "1.2.13.100"},
        {"", false, true, "1.2.13.514", "1.2.13.514"},
        {"1.2.13.514", false, true, "1.2.13.514", "1.2.13.514"},
    };
    for (const auto& c : cases) {
        Updater::Reset();
        server.Serve("/beta/version", 200, c.text);
        ASSERT_TRUE(Run(Updater::CheckVersionUpdate()));
        EXPECT_EQ(Updater::needUpdate, c.needUpdate) << c.text;
        EXPECT_EQ(Updater::isLatestVersion, c.latest) << c.text;
        EXPECT_EQ(Updater::minVersion, c.min) << c.text;
        EXPECT_EQ(Updater::serverVersion, c.latestVersion) << c.text;
        EXPECT_EQ(Updater::passed, !c.needUpdate) << c.text;
        EXPECT_EQ(Updater::versionState, boot::VersionState::Known);
    }
}

TEST_F(UpdaterCheck, AFailedOrMalformedVersionCheckIsUnknownNotLatest) {
    // A body that is not dotted numbers (a portal's page, a path) is no version: it would name the package.
    for (auto [code, body] : {std::pair{500, "oops"}, {200, "<html>1.2</html>"}, {200, "1.2.14.0/../../x-1.2.14.0"}}) {
        Updater::Reset();
        // The server's count runs on across the rounds, so only the difference belongs to this
        // one.
        const size_t before = server.RequestCount("/beta/version");
        server.Serve("/beta/version", code, body);
        // Longer frames let the waits between attempts pass in fewer steps.
        ASSERT_TRUE(Run(Updater::CheckVersionUpdate(), 0.25f));
        // A malformed body under code 200 is tried again just like a 500 reply, five requests in
        // all.
        EXPECT_EQ(server.RequestCount("/beta/version") - before, 5u) << body;
        EXPECT_EQ(Updater::versionState, boot::VersionState::Unknown) << body;
        EXPECT_FALSE(Updater::isLatestVersion) << body;
        EXPECT_FALSE(Updater::needUpdate) << body;
        EXPECT_EQ(Updater::serverVersion, Updater::currentVersion) << body;
        EXPECT_TRUE(Updater::passed) << "the launch goes on";
        EXPECT_FALSE(Updater::updateOffered()) << "no download page offered on a guess";
    }
    Updater::Reset();
    server.Serve("/beta/version", 200, "1.2.13.500 - 1.2.14.0\n");
    ASSERT_TRUE(Run(Updater::CheckVersionUpdate()));
    EXPECT_EQ(Updater::minVersion, "1.2.13.500");
    EXPECT_EQ(Updater::serverVersion, "1.2.14.0") << "white space around the pieces is not part of them";
}

TEST_F(UpdaterCheck, AVersionTextLongerThanALineIsRefused) {
    engine::LogCapture log;
    // The 19 characters in front are a valid text and white space around versions is trimmed, so
    // only the length, 19 bytes over the limit, can be the cause of the refusal.
    server.Serve("/beta/version", 200, "1.2.13.500-1.2.14.0" + std::string(Updater::kMaxVersionTextBytes, ' '));
    ASSERT_TRUE(Run(Updater::CheckVersionUpdate(), 0.25f));
    EXPECT_EQ(Updater::versionState, boot::VersionState::Unknown);
    EXPECT_TRUE(log.Contains("Response body larger than 4096 bytes"));
}

TEST_F(UpdaterCheck, StatusRetriesWaitOneToFourSecondsThenGiveUp) {
    std::vector<double> at;
    server.Route("/res/update_info",
                 [](const LocalHttpServer::Request&) { return LocalHttpServer::Reply::Text(500, "down"); });
    size_t seen = 0;
    // After every frame the callback compares the request count and notes the engine time of each
    // new request. That time moves with the frames, not with the wall clock.
    ASSERT_TRUE(Run(Updater::CheckServerStatus(), 0.05f, [&] {
        if (server.RequestCount("/res/update_info") > seen) {
            seen = server.RequestCount("/res/update_info");
            at.push_back(engine::Time::time());
        }
    }));
    ASSERT_EQ(at.size(), 5u);
    // Five requests leave four gaps of about 1, 2, 3 and 4 seconds. The tolerance of 0.3 takes in
    // the frame length and the time a reply needs.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], static_cast<double>(i), 0.3) << i;
    EXPECT_EQ(Updater::serverStatus.status, -1);
    EXPECT_FALSE(Updater::passed);
    EXPECT_FALSE(Updater::canUpdate);
    EXPECT_EQ(boot::URLs::download(), server.Url("/download/")) << "no override after a failure";
}

TEST_F(UpdaterCheck, StatusRequestSendsTheVersionAndOverridesAddresses) {
    nlohmann::json data = {{"status", 0},
                           {"white", false},
                           {"message", ""},
                           {"lowest_version", ""},
                           {"latest_version", ""},
                           {"download_server", "http://dl.example"},
                           {"asset_server", "http://as.example/"}};
    server.Serve("/res/update_info", 200, nlohmann::json{{"code", 0}, {"data", data}}.dump());
    ASSERT_TRUE(Run(Updater::CheckServerStatus()));
    EXPECT_EQ(server.requests().back().body, "%7b%22clientVersion%22%3a%221.2.13.514%22%7d");
    EXPECT_TRUE(Updater::passed);
    EXPECT_TRUE(Updater::canUpdate);
    EXPECT_EQ(boot::URLs::download(), "http://dl.example/");
    EXPECT_EQ(boot::URLs::asset(), "http://as.example/beta/514//assets/");
    // The asset server given by the reply replaces the base of the version address too, not just
    // that of the assets.
    EXPECT_EQ(boot::URLs::version(), "http://as.example/beta/514/");
}

TEST_F(UpdaterCheck, StatusTwoPassesWithoutUpdatesAndABadReplyIsAFailure) {
    // Status 2 lets the player in but switches updates off, so passed and canUpdate have to be
    // read separately.
    ServeStatus(2, false);
    ASSERT_TRUE(Run(Updater::CheckServerStatus()));
    EXPECT_TRUE(Updater::passed);
    EXPECT_FALSE(Updater::canUpdate);

    std::string error;
    // A status of the wrong type voids the whole reply; it is not replaced by a default.
    EXPECT_FALSE(boot::ServerStatusRequest::ReadReply(R"({"code":0,"data":{"status":"x"}})", error));
    EXPECT_FALSE(boot::ServerStatusRequest::ReadReply("not json", error));
}

TEST_F(UpdaterCheck, ShowOutcomes) {
    WriteUpdaterBundle();
    WriteTextTable({{30, "t0;t1;t2;t3;t4 {0} {1};t5 {0} {1};t6;t7;t8;t9"}});
    boottest::WriteManifest({});
    // The bundles come first because the text table that LoadConfigs reads lies in the "data"
    // bundle.
    ASSERT_TRUE(Run(boot::AssetManager::LoadAssets(true)));
    ASSERT_TRUE(Run(boot::ConfigManager::LoadConfigs()));
    struct Case {
        const char* what;
        bool passed, canUpdate, needUpdate, latest;
        int status;
        std::string message;
        Updater::Outcome outcome;
        int panel;    // -1: no dialog
        bool enters;  // without a dialog
    } cases[] = {
        {"open, fine", true, true, false, true, 0, "", Updater::Outcome::EnterAtOnce, -1, true},
        {"open, message", true, true, false, true, 0, "hi", Updater::Outcome::Dialog, 1, false},
        {"newer offered", true, true, false, false, 0, "", Updater::Outcome::Dialog, 0, false},
        {"update needed", false, true, true, false, 0, "", Updater::Outcome::Dialog, 0, false},
        {"not passed", false, false, false, true, -1, "", Updater::Outcome::Dialog, 1, false},
    };
    // The fields that the two checks would have filled are set by hand, so each row tests the
    // decision of Show alone. Panel 0 is the update offer and panel 1 the message.
    for (const auto& c : cases) {
        Updater::Reset();
        Updater::passed = c.passed;
        Updater::canUpdate = c.canUpdate;
        Updater::needUpdate = c.needUpdate;
        Updater::isLatestVersion = c.latest;
        Updater::serverStatus.status = c.status;
        Updater::serverStatus.message = c.message;
        bool entered = false;
        EXPECT_EQ(Updater::Show([&] { entered = true; }), c.outcome) << c.what;
        // With a dialog open the callback must not have run yet; it waits for the player's click.
        EXPECT_EQ(entered, c.enters) << c.what;
        if (c.panel >= 0) {
            ASSERT_EQ(ui->childCount(), 1) << c.what;
            auto dialog = ui->GetChild(0)->GetComponent<boot::UpdaterDialog>();
            ASSERT_TRUE(dialog) << c.what;
            EXPECT_EQ(dialog->type(), c.panel) << c.what;
            auto root = ui->GetChild(0);
            auto label = [&root](const char* path) { return root->Find(path)->GetComponent<engine::Text>()->text(); };
            auto click = [&root](const char* path) {
                root->Find(path)->GetComponent<engine::Button>()->onClick.Invoke();
            };
            EXPECT_EQ(label("panel/update/inner/title/label"), "t0") << c.what;
            // The same button reads t2 when the player may go on without updating and t3 when it
            // closes the application.
            EXPECT_EQ(label("panel/update/inner/quit/label"), c.passed ? "t2" : "t3") << c.what;
            // Texts 4 and 5 hold the places {0} and {1}, filled with the client's version and then
            // the server's.
            EXPECT_EQ(label("panel/update/inner/content/text"),
                      std::string(c.passed ? "t4 " : "t5 ") + Updater::currentVersion + " " + Updater::serverVersion)
                << c.what;
            EXPECT_EQ(label("panel/message/inner/ok/label"), c.passed ? "t7" : "t3") << c.what;
            EXPECT_EQ(label("panel/message/inner/content/text"), Updater::serverStatus.message) << c.what;
            // The click is invoked directly, so it also works in the rows where the message panel
            // is the one showing.
            click("panel/update/inner/quit");
            EXPECT_EQ(engine::Platform::quitRequested(), !c.passed) << c.what;
            if (c.passed) {
                EXPECT_EQ(dialog->type(), 1) << c.what << ": quitting the offer leads to the message";
                click("panel/message/inner/ok");
                EXPECT_TRUE(entered) << c.what;
            }
            // The next row expects exactly one child under ui, so a dialog that is still there has
            // to go now.
            if (ui->childCount() > 0) engine::DestroyImmediate(ui->GetChild(0));
        }
        // Clears the quit request of a row that did not pass, which would otherwise make a later
        // row's check fail.
        engine::Platform::Reset();
    }
    // The last row left the message empty with status -1, and Show filled in entry 8 of record 30.
    EXPECT_EQ(Updater::serverStatus.message, "t8") << "a failed status gets the table's message";
    // Without its bundle the dialog cannot be built, so a newer version leads to the download page
    // instead. The package name is put together from the server's version and the alias "beta".
    boot::AssetManager::UnloadAssetBundle("updater");
    Updater::Reset();
    Updater::isLatestVersion = false;
    Updater::serverVersion = "1.2.14.0";
    EXPECT_EQ(Updater::Show({}), Updater::Outcome::DownloadPage);
    EXPECT_EQ(engine::Platform::openedUrls().back(), server.Url("/download/qorb_1.2.14.0_beta.apk"));
}

TEST_F(UpdaterCheck, CachePurgeFollowsTheStoredVersion) {
    boot::BundleUpdateSource src;
    src.downloadAssetPath = (dir / "bundles").string();
    src.assetListFileName = "assetlist";
    // The lambda holds its own copy of src, so the service does not depend on this local variable.
    Updater::services.bundleSource.Set([src] { return src; });
    std::filesystem::create_directories(dir / "bundles");
    auto& store = engine::KeyValueStore::Shared();
    store.SetString("cache_version", Updater::currentVersion);
    Updater::DeleteAllCachedAssets(true);
    EXPECT_TRUE(std::filesystem::exists(dir / "bundles"));
    // A missing version counts as a different one: the folder goes and the current version is
    // stored, so that the next purge would find a match and keep the files.
    store.DeleteKey("cache_version");
    Updater::DeleteAllCachedAssets(true);
    EXPECT_FALSE(std::filesystem::exists(dir / "bundles"));
    EXPECT_EQ(store.GetString("cache_version"), Updater::currentVersion);
}

}  // namespace
