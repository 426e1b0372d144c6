#pragma once
// A temporary data root with the platform set, an engine with the platform hooks and the asset manager
// installed, and helpers that write packed bundles into the download folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "boot/assets/AssetManager.h"
#include "core/Logger.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetRequest.h"
#include "engine/assets/Resources.h"
#include "engine/log/Console.h"
#include "engine/platform/EngineHooks.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "util/DataFiles.h"

namespace boottest {

namespace fs = std::filesystem;

inline const fs::path& TestBase() {
    // The data path is fixed once per run, so every test shares one base and empties it.
    static const fs::path base = [] {
        engine::Platform::app().platform = engine::RuntimePlatform::Android;
        fs::path p = fs::temp_directory_path() / ("boot_tests_" + std::to_string(::getpid()));
        fs::remove_all(p);
        engine::Folders::SetBase(p);
        return p;
    }();
    return base;
}

// Bundle files as the asset manager finds them.
inline std::string BundleXml(const std::string& name, const std::string& assets) {
    return "<bundle name=\"" + name + "\" format=\"1\">" + assets + "</bundle>";
}
inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
// A packed bundle in the download folder, under its digest name.
inline void WriteBundle(const std::string& name, const std::string& assets = "<asset name=\"greeting\" kind=\"text\">hi</asset>") {
    WriteFile(fs::path(boot::AssetManager::downloadAssetPath()) / boot::AssetManager::FileNameOf(name), BundleXml(name, assets));
}
// The manifest bundle: bundle name to its direct dependencies.
inline void WriteManifest(const std::map<std::string, std::vector<std::string>>& deps) {
    std::string body;
    for (const auto& [b, list] : deps) {
        body += "<bundle name=\"" + b + "\">";
        for (const auto& d : list) body += "<dep>" + d + "</dep>";
        body += "</bundle>";
    }
    WriteBundle(boot::AssetManager::platform().value_or(""), "<asset name=\"manifest\" kind=\"manifest\">" + body + "</asset>");
}

// A fresh bundle registry whose frame step, and the asset requests' one, run in `engine`'s frames.
inline void InstallFreshAssets(engine::Engine& engine) {
    engine::AssetBundle::UnloadAllAssetBundles(false);
    engine::AssetRequests::Reset();
    boot::AssetManager::Reset();
    engine::InstallPlatformHooks(engine);
    boot::AssetManager::Install(engine);
    boot::AssetManager::Initialize();
}
inline void DropAssets() {
    boot::AssetManager::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(false);
    engine::AssetRequests::Reset();
}

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestBase();
        for (auto folder : {engine::DataFolder::Persistent, engine::DataFolder::Streaming, engine::DataFolder::Data}) {
            fs::remove_all(engine::Folders::Root(folder));
            fs::create_directories(engine::Folders::Root(folder));
        }
        engine::Resources::Clear();
        engine::Resources::SetRoot(engine::Folders::Root(engine::DataFolder::Data) / "resources");
        InstallFreshAssets(engine_);
        boot::AssetManager::SetAssetBundleURL("http://127.0.0.1:1/assets");
    }
    void TearDown() override { DropAssets(); }

    // Runs the manifest load through the base load's first step.
    void LoadManifestNow() {
        auto op = boot::AssetManager::LoadManifest();
        Frames(3);
        ASSERT_TRUE(op->isDone());
        boot::AssetManager::SetManifest(op->GetAsset<engine::ManifestAsset>());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Tick(1.0f / 30);
    }
    // Steps frames until the operation is done (bounded).
    void Finish(const std::shared_ptr<boot::AssetLoadOperation>& op, int limit = 50) {
        for (int i = 0; i < limit && op && !op->isDone(); ++i) Frames(1);
        ASSERT_TRUE(op && op->isDone());
    }

    engine::Engine engine_;
};

}  // namespace boottest
