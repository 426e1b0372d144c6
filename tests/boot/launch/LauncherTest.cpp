#include "boot/launch/Launcher.h"

#include <nlohmann/json.hpp>

#include "LaunchFixture.h"
#include "engine/scene/GameObject.h"

using boot::Launcher;
using boot::Updater;

namespace {

TEST(LaunchTexts, NineNonEmptyLinesOrTheBuiltInOnes) {
    std::string nine, eight, ten;
    for (int i = 0; i < 9; ++i) nine += "t" + std::to_string(i) + (i % 3 == 0 ? "\r\n\r\n\n" : "\n");
    for (int i = 0; i < 8; ++i) eight += "t\n";
    ten = eight + "t\nt\n";
    auto got = Launcher::LoadInternalTexts(&nine);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0], "t0");
    EXPECT_EQ(got[8], "t8");
    EXPECT_EQ(Launcher::LoadInternalTexts(&eight), Launcher::builtInTexts());
    EXPECT_EQ(Launcher::LoadInternalTexts(&ten), Launcher::builtInTexts());
    EXPECT_EQ(Launcher::LoadInternalTexts(nullptr), Launcher::builtInTexts());
}

class LaunchRun : public boottest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        Launcher::services = {};
        Launcher::services.loadAssets = [this](bool simple, std::function<void(const std::string&, float, int, int)> h) {
            return LoadAssets(simple, std::move(h));
        };
        Launcher::services.loadConfigs = [this](std::function<void(const std::string&, int, int)> h) {
            return LoadConfigs(std::move(h));
        };
        Launcher::services.startGame = [this] { started = true; };
        auto parent = engine::GameObject::Create("launch");
        launcher = engine::GameObject::CreateChild(parent, "launcher")->AddComponent<Launcher>();
        launcher->progress = [this](float v) { bar.push_back(v); };
        launcher->info = [this](const std::string& t) { lines.push_back(t); };
        keep = parent;
    }
    engine::Routine LoadAssets(bool simple, std::function<void(const std::string&, float, int, int)> h) {
        simpleSet = simple;
        const int total = simple ? 3 : 5;  // the manifest and the bundles
        for (int current = 2; current <= total; ++current) {
            h("b", 0, total, current);  // as the asset manager reports: at the start of each bundle
            co_await engine::NextFrame();
        }
    }
    engine::Routine LoadConfigs(std::function<void(const std::string&, int, int)> h) {
        for (int i = 1; i <= 4; ++i) {
            h("t", 4, i);
            co_await engine::NextFrame();
        }
    }
    bool RunLaunch() {
        for (int i = 0; i < 3000 && !launcher->finished(); ++i) {
            engine::HttpClient::Main().Wait(2);
            eng.Tick(0.1f);
        }
        return launcher->finished();
    }
    std::shared_ptr<engine::GameObject> keep;
    std::shared_ptr<Launcher> launcher;
    std::vector<float> bar;
    std::vector<std::string> lines;
    bool started = false;
    bool simpleSet = false;
};

TEST_F(LaunchRun, UnreachableServerLoadsTheReducedSetAndDoesNotEnter) {
    server.Serve("/res/update_info", 500, "down");
    ASSERT_TRUE(RunLaunch());
    EXPECT_FALSE(Updater::passed);
    EXPECT_TRUE(simpleSet);
    EXPECT_EQ(server.RequestCount("/beta/version"), 0u) << "no version check";
    EXPECT_FALSE(started);
    EXPECT_TRUE(engine::Platform::quitRequested());
    for (float v : bar) EXPECT_LE(v, 0.85f + 1e-6f);
    EXPECT_NEAR(bar.back(), 0.85f, 1e-6f);
}

TEST_F(LaunchRun, OpenServerRunsEveryStepAndEntersWithProgressBelowSevenTenthsWhileBundlesLoad) {
    nlohmann::json data = {{"status", 0}, {"white", false}};
    server.Serve("/res/update_info", 200, nlohmann::json{{"code", 0}, {"data", data}}.dump());
    server.Serve("/beta/version", 200, "1.2.13.514");
    ASSERT_TRUE(RunLaunch());
    EXPECT_TRUE(started);
    EXPECT_FALSE(simpleSet);
    ASSERT_GE(bar.size(), 9u);
    for (size_t i = 0; i + 4 < bar.size(); ++i) EXPECT_LT(bar[i], 0.7f) << i;
    EXPECT_NEAR(bar.back(), 0.85f, 1e-6f);
    EXPECT_EQ(lines.back(), Launcher::builtInTexts()[8]);
}

TEST_F(LaunchRun, VersionUpdateOffStillPurgesAnOutdatedCache) {
    boot::BundleUpdateSource src;
    src.downloadAssetPath = (dir / "bundles").string();
    Updater::services.bundleSource = [src] { return src; };
    std::filesystem::create_directories(dir / "bundles");
    engine::KeyValueStore::Shared().SetString("cache_version", "1.0.0.1");
    launcher->enableVersionUpdate = false;
    server.Serve("/res/update_info", 200, R"({"code":0,"data":{"status":0}})");
    ASSERT_TRUE(RunLaunch());
    EXPECT_FALSE(std::filesystem::exists(dir / "bundles"));
    EXPECT_EQ(server.RequestCount("/beta/version"), 0u);
}

}  // namespace
