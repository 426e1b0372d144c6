/*
 * Brings up the three managers in one call; the instance check keeps a repeated call from creating
 * a second audio manager.
 */
#include "settings/SettingsServices.h"

#include "settings/AudioManager.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"

namespace settings {

void CreateSettingsServices() {
    SettingsManager::Running();
    InputManager::Running();
    if (!AudioManager::instance()) AudioManager::CreateInScene();
}

}  // namespace settings
