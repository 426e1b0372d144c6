#pragma once
// The composed client with its root behaviour in the scene and an asset registry that finds packed bundles in the
// download folder (scenes, preloaded assets), a record of the load events and a bounded frame driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoggedLines.h"
#include "boot/BootFixture.h"
#include "core/CoreHost.h"
#include "core/EventManager.h"
#include "core/Platform.h"
#include "level/Level.h"

namespace leveltest {

// A scene bundle: one template named like the scene whose children are the scene's roots.
inline void WriteScene(const std::string& name, const std::string& roots) {
    boottest::WriteBundle(name, "<asset name=\"" + name + "\" kind=\"template\"><node name=\"" + name + "\">" + roots +
                                    "</node></asset>");
}
// A bundle holding one template of its own name.
inline void WriteTemplate(const std::string& name, const std::string& body = {}) {
    boottest::WriteBundle(name, "<asset name=\"" + name + "\" kind=\"template\"><node name=\"" + name + "\">" + body +
                                    "</node></asset>");
}
// The usual scene: one root with a camera and a start point at the origin.
inline const std::string kPlainRoot =
    "<node name=\"sceneRoot\"><node name=\"cameras\"><node name=\"cam\" tag=\"MainCamera\"><component type=\"Camera\"/></node></node>"
    "<node name=\"startPos\"/></node>";

class LevelTest : public boottest::BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        host = core::CoreHost::CreateInScene();
        boot::AssetManager::SetManifest(std::make_shared<engine::ManifestAsset>("manifest"));
        for (const char* name : {"OnSceneLoadStart", "OnSceneLoadProgress", "OnSceneLoadComplete"})
            core::EventManager::AddEventListener(
                name, core::Handler::BindEvent<core::Event_>(this, name, [this](core::Event_& e) {
                    std::string entry = e.name;
                    if (e.param1.has_value()) entry += " " + std::to_string(std::any_cast<float>(e.param1));
                    events.push_back(entry);
                }));
    }

    // Frames until no load runs (bounded); true when it ended.
    bool FinishLoad(int limit = 100) {
        for (int i = 0; i < limit && level::Level::loading; ++i) Frames(1);
        return !level::Level::loading;
    }
    template <class T = level::Level>
    std::shared_ptr<T> LoadNow(const std::string& name, const std::string& map, bool async = false,
                               std::shared_ptr<level::LevelInfo> info = nullptr) {
        if (async) level::Level::LoadAsync(name, map, &core::LogicClassOf<T>(), "", info);
        else level::Level::Load(name, map, &core::LogicClassOf<T>(), "", info);
        EXPECT_TRUE(FinishLoad());
        return std::dynamic_pointer_cast<T>(level::Level::current);
    }

    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }
    int CountLogged(const std::string& part) const { return CountLoggedIn(log, part); }

    std::shared_ptr<core::CoreHost> host;
    std::vector<std::string> log;
    std::vector<std::string> events;
};

}  // namespace leveltest
