/*
 * Calls CreateSettingsServices and checks that the game start and the launch steps then reach the
 * input, audio and settings managers.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "boot/launch/Launcher.h"
#include "settings/SettingsServices.h"

namespace {

using SettingsServices = settingstest::SettingsTest;

// The game start reaches input and audio only through what the settings registration binds.
TEST_F(SettingsServices, TheGameStartInitialisesInputAndAudio) {
    settings::CreateSettingsServices();
    core::Game::Start();
    EXPECT_TRUE(settings::InputManager::initialized());
    EXPECT_TRUE(settings::AudioManager::initialized());
}

TEST_F(SettingsServices, TheLaunchRunsTheSettingsSteps) {
    settings::CreateSettingsServices();
    // The steps are hooks that may be empty, so the test stops here and does not call an unset
    // one.
    ASSERT_TRUE(boot::Launcher::checkHardwareEnvironment && boot::Launcher::loadConfiguredSettings);
    boot::Launcher::checkHardwareEnvironment();
    ASSERT_TRUE(boot::Launcher::initializeSettings);
    boot::Launcher::initializeSettings();
    EXPECT_TRUE(settings::SettingsManager::initialized());
}

}  // namespace
