#pragma once
// The --snapshot of the headless client: the game's own debug drawing switched on (each collider's outline, drawn
// by its DebugCollider) and one frame of it, with the battle camera's view, written as a PNG.
#include <filesystem>
#include <string>

namespace tools {

// Gives every collider of the collision world its outline (once; the outline then follows the collider).
void ShowColliderOutlines();
// Writes the frame as it is now; false with the reason in `error`.
bool WriteSnapshot(const std::filesystem::path& file, std::string& error, int width = 640, int height = 360);

}  // namespace tools
