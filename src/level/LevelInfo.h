#pragma once
// The level config record and the two level-loading entry points the game lifecycle uses.
// The config table (lookup by ID and by name) and the level loader plug in through the hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
};

}  // namespace level
