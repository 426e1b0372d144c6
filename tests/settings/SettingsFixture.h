#pragma once
// A fresh engine, an in-memory persisted store, default device info, the built-in global
// constants and a captured game log for each test of the settings, input and audio services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
#include "settings/AudioManager.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"

namespace settingstest {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        core::Platform::ResetDefaults();  // the capture points at this fixture
    }

    void Reset() {
        settings::AudioManager::ResetForTests();
        settings::InputManager::ResetForTests();
        settings::SettingsManager::ResetForTests();
        settings::SettingsLevelHooks::currentIsBattle = nullptr;
        settings::SettingsLevelHooks::senderIsBattle = nullptr;
        settings::SettingsLevelHooks::currentMainCamera = nullptr;
        settings::SettingsLevelHooks::currentOrNextLevel = nullptr;
        settings::InputDefaults::movementType = nullptr;
        settings::InputDefaults::touchSensitivity = nullptr;
        core::Game::started = false;
        core::Logger::ResetForTests();
        core::Platform::ResetDefaults();
        engine::Platform::Reset();
        engine::AndroidBridge::Reset();
        engine::AudioListener::SetVolume(1.0f);
        engine::RenderTexture::SetActive(nullptr);
        engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>());
        engine::Clock::Current().SetTargetFrameRate(-1);
        boot::ConfigManager::Clear();
        boot::GeneralConfigInfo::defaultConfig() = boot::GeneralConfigInfo::BuiltIn();
        log.clear();
        core::Platform::log = [this](core::LogSeverity, const std::string& line) { log.push_back(line); };
    }

    void Frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) engine_.Tick(dt);
    }

    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }
    int CountLogged(const std::string& part) const { return CountLoggedIn(log, part); }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }

    engine::Engine engine_;
    std::vector<std::string> log;
};

}  // namespace settingstest
