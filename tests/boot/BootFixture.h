#pragma once
// The composed client on a temporary data root of an Android device (the process reset runs around every test), an
// engine with the platform hooks and the asset manager installed, and helpers that write packed bundles into the
// download folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FreshProcess.h"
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
#include "game/Composition.h"
#include "util/DataFiles.h"

namespace boottest {

namespace fs = std::filesystem;

inline const fs::path& TestBase() {
    // One base per run; every test empties it.
    static const fs::path base = [] {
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
inline void WriteBundle(const std::string& name,
                        const std::string& assets = "<asset name=\"greeting\" kind=\"text\">hi</asset>") {
    WriteFile(fs::path(boot::AssetManager::downloadAssetPath()) / boot::AssetManager::FileNameOf(name),
              BundleXml(name, assets));
}
// The manifest bundle: bundle name to its direct dependencies.
inline void WriteManifest(const std::map<std::string, std::vector<std::string>>& deps) {
    std::string body;
    for (const auto& [b, list] : deps) {
        body += "<bundle name=\"" + b + "\">";
        for (const auto& d : list) body += "<dep>" + d + "</dep>";
        body += "</bundle>";
    }
    WriteBundle(boot::AssetManager::platform().value_or(""),
                "<asset name=\"manifest\" kind=\"manifest\">" + body + "</asset>");
}

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::app().platform = engine::RuntimePlatform::Android;
        TestBase();
        for (auto folder : {engine::DataFolder::Persistent, engine::DataFolder::Streaming, engine::DataFolder::Data}) {
            fs::remove_all(engine::Folders::Root(folder));
            fs::create_directories(engine::Folders::Root(folder));
        }
        engine::Resources::SetRoot(engine::Folders::Root(engine::DataFolder::Data) / "resources");
        game::RegisterAll();
        game::Install(engine_);
        boot::AssetManager::Initialize();
        boot::AssetManager::SetAssetBundleURL("http://127.0.0.1:1/assets");
    }
    // Bundles go while the engine that loaded them is still there.
    void TearDown() override { game::ResetAll(); }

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
