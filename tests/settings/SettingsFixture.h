#pragma once
// The composed client around each test of the settings, input and audio services (the process reset runs around
// every test: a fresh engine state, an in-memory store, default device info, the built-in global constants), a
// running engine and a captured game log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/Composition.h"
#include "level/Level.h"
#include "settings/AudioManager.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"

namespace settingstest {

// A level that sets up its environment in a scene made here rather than a loaded map.
struct SceneLevel : level::Level {
    void Enter(engine::Scene& scene) { RecreateEnvironments(scene); }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterAll();
        game::Install(engine_);
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
    }
    // As if the client started again on the same device: the process state and the log from the start.
    void Restart() {
        game::ResetAll();
        log.clear();
        SetUp();
    }
    // While the fixture is still there: what its tests made may call back into it as it goes.
    void TearDown() override { game::ResetAll(); }

    void Frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) engine_.Tick(dt);
    }

    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }
    int CountLogged(const std::string& part) const { return CountLoggedIn(log, part); }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }

    // The running level, whose main camera is `camera`'s (a new one when none is given); a battle level is a PVE
    // stage.
    std::shared_ptr<level::Level> RunLevel(std::shared_ptr<engine::Camera> camera = nullptr, bool battle = false) {
        auto& scene = engine_.scenes().AddEmptyScene("map_settings_" + std::to_string(++levels), true);
        auto cameras = engine::GameObject::CreateChild(engine::GameObject::Create("sceneRoot"), "cameras");
        if (!camera) camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
        camera->gameObject()->SetParent(cameras, false);
        camera->gameObject()->SetTag("MainCamera");
        auto lv = std::make_shared<SceneLevel>();
        lv->map = scene.name();
        auto info = std::make_shared<level::LevelInfo>();
        info->ID = levels;
        info->type = battle ? level::LevelInfo::LevelType::PVE : level::LevelInfo::LevelType::Normal;
        lv->levelInfo(info);
        lv->Enter(scene);
        level::Level::current = lv;
        return lv;
    }
    int levels = 0;

    engine::Engine engine_;
    std::vector<std::string> log;
};

}  // namespace settingstest
