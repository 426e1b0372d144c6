#pragma once
// The composed client on a temporary data folder (the process reset runs around every test), an engine with its
// platform hooks and the asset manager installed, a root with an interface object, and a local HTTP peer on
// 127.0.0.1 that stands in for the account platform and the update server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <string>

#include "boot/BootFixture.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/launch/Launcher.h"
#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/URLs.h"
#include "boot/launch/Updater.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/platform/EngineHooks.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "core/Game.h"
#include "core/Root.h"
#include "engine/assets/AssetRequest.h"
#include "game/Composition.h"
#include "util/DataFiles.h"
#include "StepUntil.h"

namespace boottest {

class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "boot-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Folders::SetBase(dir);
        game::RegisterAll();
        game::Install(eng);
        ASSERT_TRUE(server.Start());
        boot::ServerConfigInfo::LoadServerInfos("1 http://127.0.0.1:" + std::to_string(server.port()) + "/ beta\n");
        boot::URLs::SetBaseAddress(server.Url("/"));
        boot::AssetManager::Initialize();
        ui = engine::GameObject::Create("ui");
        core::Root::Running().ui = ui;
    }
    // Downloads stop and bundles go while the engine that runs them is still there.
    void TearDown() override {
        game::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Steps frames of `dt` seconds until the routine ends, bounded by wall-clock time. While a request is in
    // flight a frame waits up to `dt` for it, so frame time never runs ahead of the server.
    bool Run(engine::Routine routine, float dt = 0.05f, const std::function<void()>& each = {}) {
        auto handle = eng.StartRoutine(std::move(routine));
        return StepUntil([&] { return !handle.running(); },
                         [&] {
                             Frame(dt);
                             if (each) each();
                         });
    }
    void Frame(float dt = 0.05f) {
        engine::HttpClient::Main().Wait(std::max(2, static_cast<int>(dt * 1000)));
        eng.Tick(dt);
    }

    // The update dialog of the client's own content.
    static void WriteUpdaterBundle() {
        std::ifstream in(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/updater/bundle.xml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteFile(std::filesystem::path(boot::AssetManager::downloadAssetPath()) /
                      boot::AssetManager::FileNameOf("updater"),
                  text);
    }
    // A "data" bundle with one text table of these records (ID, ";"-separated texts).
    static void WriteTextTable(const std::vector<std::pair<int, std::string>>& records) {
        std::string items;
        for (const auto& [id, text] : records)
            items += "<item ID=\"" + std::to_string(id) + "\" text=\"" + text + "\" />";
        WriteBundle(
            "data",
            "<asset name=\"config_configtexts\" kind=\"config\" type=\"ConfigText\"><![CDATA[<config name=\"config_configtexts\">" +
                items + "</config>]]></asset>");
    }

    std::filesystem::path dir;
    std::shared_ptr<engine::GameObject> ui;
    engine::Engine eng;
    engine::LocalHttpServer server;
};

}  // namespace boottest
