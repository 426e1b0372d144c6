#pragma once
// The level config record and the level loads of the game lifecycle (core::Game::LoadLevel,
// bound by level::RegisterLevel). The config table (lookup by ID and by name) and the level
// loader plug in through the hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/LogicClass.h"

namespace level {

struct LevelInfo {
    int32_t ID = 0;
    std::string name;
    std::string script;  // the level class's name in the name registry
    std::string loadingWindow;
    std::vector<std::string> maps;

    // One of the valid map names (at random among several), or "".
    std::string SelectMap() const;

    // Config lookups, set by the config tables.
    static inline std::function<const LevelInfo*(int32_t)> findById;
    static inline std::function<const LevelInfo*(const std::string&)> findByName;
};

struct LevelLoader {
    // Level::Load and Level::LoadAsync: (level object name, map, class, loading window, record).
    static inline std::function<void(const std::string&, const std::string&, const core::LogicClass&, const std::string&, const LevelInfo&)> load;
    static inline std::function<std::shared_ptr<void>(const std::string&, const std::string&, const core::LogicClass&, const std::string&,
                                                      const LevelInfo&)>
        loadAsync;

    // The game's loads: by record (one of its maps, its class from the name registry, its loading
    // window), by ID and by name through the config lookups; each logs what is missing.
    static std::shared_ptr<void> LoadLevel(const LevelInfo* info, bool async);
    static std::shared_ptr<void> LoadLevel(int32_t levelID, bool async);
    static void LoadLevel(std::string_view name, bool async);
};

}  // namespace level
