#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "boot/launch/Launcher.h"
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

TEST_F(SettingsServices, TheLaunchRunsTheSettingsSteps) {
    settings::RegisterSettingsConfigTables();
    settings::CreateSettingsServices();
    ASSERT_TRUE(boot::Launcher::checkHardwareEnvironment && boot::Launcher::loadConfiguredSettings);
    boot::Launcher::checkHardwareEnvironment();
    ASSERT_TRUE(boot::Launcher::initializeSettings);
    boot::Launcher::initializeSettings();
    EXPECT_TRUE(settings::SettingsManager::initialized());
    boot::Launcher::checkHardwareEnvironment = boot::Launcher::initializeSettings = nullptr;
    boot::Launcher::loadConfiguredSettings = nullptr;
    core::Game::ResetForTests();
}

}  // namespace
