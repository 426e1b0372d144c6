#include "level/LevelRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/Mathd.h"
#include "core/ObjectManager.h"
#include "level/Level.h"
#include "level/LevelInfo.h"

namespace level {

void RegisterLevel() {
    using core::Mathd;
    boot::ConfigManager::RegisterTable<LevelInfos>();
    LevelInfo::findById.Set([](int32_t id) -> const LevelInfo* { return boot::ConfigManager::Get<LevelInfo>(id).get(); });
    LevelInfo::findByName.Set([](const std::string& name) -> const LevelInfo* {
        return boot::ConfigManager::Find<LevelInfo>([&name](const LevelInfo& info) { return info.name == name; }).get();
    });
    core::ObjectManager::advanceRealTime.Set([](int32_t ms) { Level::realTime = Mathd::AddWrapped(Level::realTime, ms); });
    core::ObjectManager::advanceLevelTime.Set([](int32_t ms) { Level::levelTime = Mathd::AddWrapped(Level::levelTime, ms); });
    core::Game::loadLevelByRecord.Set([](const LevelInfo* info, bool async) { return LevelLoader::LoadLevel(info, async); });
    core::Game::loadLevelById.Set([](int32_t id, bool async) { return LevelLoader::LoadLevel(id, async); });
    core::Game::loadLevelByName.Set([](std::string_view name, bool async) { LevelLoader::LoadLevel(name, async); });
    core::Game::currentLevel.Set([] { return Level::currentLevel; });
}

void ResetLevel() {
    Level::realTime = 0;
    Level::levelTime = 0;
    Level::currentLevel = -1;
    LevelInfo::findById.Reset();
    LevelInfo::findByName.Reset();
    LevelLoader::load.Reset();
    LevelLoader::loadAsync.Reset();
}

}  // namespace level
