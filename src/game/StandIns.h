#pragma once
// The stand-ins of the neighbour subsystems that are not built yet, in one place. Each is named after the service
// it stands in for and does the least its callers need; the composition registers them, so the running client
// and the tests use the same ones, and building the real service replaces one binding here.
//
//   Module_Global::ShowGlobalNotice  the back key's notice: the text's first entry raised on the global module as
//                                    "EventGlobalShowGlobalNotice" (text, stay, fade); the overlay window is not built
//   SdkManager::SDK_QuitGame         the back key's quit: the headless client has no channel quit flow (false), so
//                                    the game quits the application itself
//   Module_Player::id_               the role of the purchase counters: 0 until the player module knows the role
//   Module_Global::LockUI/UnLockUI   the UI lock of window loads: the priority rule kept, delays not (the windows
//                                    pass none); "EventUILockStateChanged" (locked, info, mask type) raised on the
//                                    global module; UILocked() tells the state
//   Module_Global::AddReturnCallback, RemoveReturnCallback, OnGlobalReturnButton
//                                    the return callbacks: a handler is registered once (moved to the end when added
//                                    again) and the return button calls them in registration order
//   the level framework              one stand-in class under every level name of the registry; a level load is
//                                    recorded (LastLevelRequest) and logged instead of loading a scene; the main
//                                    camera of the running scene serves the video settings
#include <cstdint>
#include <optional>
#include <string>

#include "core/Handler.h"
#include "core/LogicClass.h"
#include "core/LogicObject.h"

namespace game {

void RegisterStandIns();
void ResetStandIns();

void ShowGlobalNotice(int32_t text, float stay, float fade);
bool SDK_QuitGame();
uint64_t PlayerId();

void LockUI(const std::string& info, float delay, float delayUnlock, int32_t priority, int32_t maskType);
void UnLockUI(int32_t priority = 0);
bool UILocked();
void AddReturnCallback(const core::Handler& handler);
void RemoveReturnCallback(const core::Handler& handler);
// The global overlay's return button.
void OnGlobalReturnButton();

// Stands for every level controller class until the level framework exists; never made.
class LevelStandIn : public core::LogicObject {};

// What a level load asked for.
struct LevelRequest {
    int32_t id = 0;
    std::string name;
    std::string map;
    std::string loadingWindow;
    const core::LogicClass* type = nullptr;
    bool async = false;
};
// The latest level load since the start (or the last reset), none before the first.
const std::optional<LevelRequest>& LastLevelRequest();

}  // namespace game
