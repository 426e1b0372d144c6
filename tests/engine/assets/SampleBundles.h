#pragma once
// The sample asset bundles the asset tests read.
#include <filesystem>

inline const std::filesystem::path kSampleBundles = std::filesystem::path(GAME_SOURCE_DIR) / "data/samples/bundles";
