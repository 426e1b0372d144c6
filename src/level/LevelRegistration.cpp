#include "level/LevelRegistration.h"

#include "core/Game.h"
#include "core/Mathd.h"
#include "core/ObjectManager.h"
#include "level/Level.h"
#include "level/LevelInfo.h"

namespace level {

void RegisterLevel() {
    using core::Mathd;
    core::ObjectManager::advanceRealTime = [](int32_t ms) { Level::realTime = Mathd::AddWrapped(Level::realTime, ms); };
    core::ObjectManager::advanceLevelTime = [](int32_t ms) { Level::levelTime = Mathd::AddWrapped(Level::levelTime, ms); };
    core::Game::loadLevelByRecord = [](const LevelInfo* info, bool async) { return LevelLoader::LoadLevel(info, async); };
    core::Game::loadLevelById = [](int32_t id, bool async) { return LevelLoader::LoadLevel(id, async); };
    core::Game::loadLevelByName = [](std::string_view name, bool async) { LevelLoader::LoadLevel(name, async); };
    core::Game::currentLevel = [] { return Level::currentLevel; };
}

}  // namespace level
