#pragma once
// The outside world of a composed client under test: an Android phone with storage of its own (a fresh folder
// under the temporary directory) and a CPU the settings know, and the update server of data/ on 127.0.0.1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"
#include "settings/SettingsManager.h"
#include "tools/DevContent.h"

namespace clienttest {

inline const std::filesystem::path kData = std::filesystem::path(GAME_SOURCE_DIR) / "data";

// The phone; its storage folder is returned (empty when it could not be made).
inline std::filesystem::path PrepareDevice(std::string prefix) {
    std::replace(prefix.begin(), prefix.end(), '/', '-');  // a parameterised suite's name: "Cases/Suite"
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    engine::Platform::app().platform = engine::RuntimePlatform::Android;
    engine::Folders::SetBase(pattern);
    engine::Resources::SetRoot(kData / "resources");
    engine::AndroidBridge::SetStaticHandler(settings::SettingsManager::kAndroidSupportClass, "GetCPUInfo",
                                            [](const engine::BridgeArgs&) {
                                                return engine::BridgeResult::Of(std::string("SDM660"));
                                            });
    return pattern;
}

// The update server: the development content of data/.
inline ::testing::AssertionResult ServeData(engine::LocalHttpServer& server) {
    tools::DevContent content;
    content.data = kData;
    std::string error;
    if (!tools::ServeDevContent(server, content, error)) return ::testing::AssertionFailure() << error;
    if (!server.Start()) return ::testing::AssertionFailure() << "the update server did not start";
    return ::testing::AssertionSuccess();
}

}  // namespace clienttest
