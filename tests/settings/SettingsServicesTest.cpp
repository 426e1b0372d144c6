#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "settings/SettingsServices.h"

namespace {

using SettingsServices = settingstest::SettingsTest;

// The game start reaches input and audio only through what the settings registration binds.
TEST_F(SettingsServices, TheGameStartInitialisesInputAndAudio) {
    settings::RegisterSettingsConfigTables();
    settings::CreateSettingsServices();
    core::Game::Start();
    EXPECT_TRUE(settings::InputManager::initialized());
    EXPECT_TRUE(settings::AudioManager::initialized());
    core::Game::ResetForTests();
}

}  // namespace
