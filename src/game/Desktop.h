#pragma once
// This system's answers to the calls of the client's Android support class: the client runs on a desktop. Its
// album is the pictures folder of the device's home (the folder that holds the client's data folders, the
// client's --home), where a desktop keeps pictures. What a desktop has none of (an external storage folder for
// the game, a processor description, a host resolver) answers null, so the callers' own fallbacks apply as on a
// phone that has none. An answer the device gives already (a test's phone) is kept.
#include <filesystem>

namespace game {

void BindDesktopDevice();
// <home>/Pictures.
std::filesystem::path DesktopAlbum();

}  // namespace game
