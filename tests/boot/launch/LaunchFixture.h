#pragma once
// A temporary data folder, an engine with its platform hooks, and a local HTTP peer on 127.0.0.1 that stands in
// for the account platform and the update server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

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
#include "util/DataFiles.h"

namespace boottest {

class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "boot-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Folders::SetBase(dir);
        util::FileFunctions::ResetForTests();
        engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>());
        engine::Platform::Reset();
        engine::InstallPlatformHooks(eng);
        boot::Updater::ResetForTests();
        boot::Updater::services = {};
        ASSERT_TRUE(server.Start());
        boot::ServerConfigInfo::InstallRootHook();
        boot::ServerConfigInfo::LoadServerInfos("1 http://127.0.0.1:" + std::to_string(server.port()) + "/ beta\n");
        boot::URLs::SetBaseAddress(server.Url("/"));
    }
    void TearDown() override {
        engine::HttpClient::Main().AbortAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Steps frames of `dt` seconds until the routine ends; bounded by frames and by real time.
    bool Run(engine::Routine routine, float dt = 0.05f, int maxFrames = 4000, const std::function<void()>& each = {}) {
        auto handle = eng.StartRoutine(std::move(routine));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int i = 0; i < maxFrames && handle.running(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) break;
            engine::HttpClient::Main().Wait(2);
            eng.Tick(dt);
            if (each) each();
        }
        return !handle.running();
    }

    std::filesystem::path dir;
    engine::Engine eng;
    engine::LocalHttpServer server;
};

}  // namespace boottest
