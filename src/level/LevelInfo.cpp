#include "level/LevelInfo.h"

#include "core/Game.h"
#include "core/Logger.h"
#include "core/Platform.h"

namespace level {

std::string LevelInfo::SelectMap() const {
    std::vector<const std::string*> valid;
    for (const auto& m : maps)
        if (!m.empty()) valid.push_back(&m);
    if (valid.empty()) return {};
    if (valid.size() == 1) return *valid.front();
    const int i = core::Platform::randomRange ? core::Platform::randomRange(0, static_cast<int>(valid.size())) : 0;
    return *valid[static_cast<std::size_t>(i) % valid.size()];
}

std::shared_ptr<void> LevelLoader::LoadLevel(const LevelInfo* info, bool async) {
    if (!info) return nullptr;
    const std::string map = info->SelectMap();
    if (map.empty()) {
        core::Logger::LogInfo("Could not load level [ID:{0}, name:{1}], level must have a map assigned.", info->ID, info->name);
        return nullptr;
    }
    const core::LogicClass* type = core::Game::GetType(info->script);
    if (!type) {
        core::Logger::LogInfo("Could not load level [ID:{0}, name:{1}, script:{2}], could not find level script [{2}].",
                              info->ID, info->name, info->script);
        return nullptr;
    }
    if (async) {
        if (loadAsync) return loadAsync(info->name, map, *type, info->loadingWindow, *info);
        return nullptr;
    }
    if (load) load(info->name, map, *type, info->loadingWindow, *info);
    return nullptr;
}

std::shared_ptr<void> LevelLoader::LoadLevel(int32_t levelID, bool async) {
    const LevelInfo* info = LevelInfo::findById ? LevelInfo::findById(levelID) : nullptr;
    if (!info) {
        core::Logger::LogInfo("Could not load level from id [{0}], level info config not found.", levelID);
        return nullptr;
    }
    return LoadLevel(info, async);
}

void LevelLoader::LoadLevel(std::string_view name, bool async) {
    const std::string key(name);
    const LevelInfo* info = LevelInfo::findByName ? LevelInfo::findByName(key) : nullptr;
    if (!info) {
        core::Logger::LogInfo("Could not load level from name [{0}], level info config not found.", name);
        return;
    }
    LoadLevel(info, async);
}

}  // namespace level
