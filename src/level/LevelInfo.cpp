/*
 * Turns a level config record into a load request and supplies loading-screen tips. OnLoad derives
 * validMaps and fills in an empty script, so it has to run before LoadLevel can pick a map. The
 * loads by ID and by name both end in the record form, which resolves map and class and hands them
 * to the load or loadAsync hook. The tips share one default record, set by Initialize and dropped
 * by ResetDefault.
 */
#include "level/LevelInfo.h"

#include "core/Game.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "core/text/Utf16.h"

namespace level {

core::Hook<const LevelInfo*(int32_t id)> LevelInfo::findById{"LevelInfo::findById"};
core::Hook<const LevelInfo*(const std::string& name)> LevelInfo::findByName{"LevelInfo::findByName"};
core::Hook<void(const std::string&, const std::string&, const core::LogicClass&, const std::string&, const LevelInfo&)>
    LevelLoader::load{"LevelLoader::load"};
core::Hook<void()> LevelLoader::goHome{"LevelLoader::goHome"};
core::Hook<std::shared_ptr<void>(const std::string&, const std::string&, const core::LogicClass&, const std::string&,
                                 const LevelInfo&)>
    LevelLoader::loadAsync{"LevelLoader::loadAsync"};

// Clearing first keeps a second run from listing maps twice. Blank names are dropped: maps of {"
// ", "a"} leave {"a"}, while {" "} or absent maps leave nothing and bring in the fallback.
void LevelInfo::OnLoad() {
    validMaps.clear();
    if (maps)
        for (const auto& m : *maps)
            if (!util::IsWhiteSpace(m)) validMaps.push_back(m);
    if (validMaps.empty()) {
        const char* fallback = ID == 0 ? "level_login" : "level_home";
        core::Logger::LogWarning("Level config [{0}:{1}] dose not have a valid map assigned, use {2}.", ID, name,
                                 fallback);
        validMaps.emplace_back(fallback);
    }
    if (script.empty()) {
        core::Logger::LogWarning("Level config [{0}:{1}] dose not have a script assigned, use default.", ID, name);
        script = "level";
    }
}

namespace {

std::shared_ptr<LoadingInfo>& DefaultTips() {
    static std::shared_ptr<LoadingInfo> tips;
    return tips;
}

}  // namespace

void LoadingInfo::Initialize() {
    if (!infos) infos = std::vector<std::string>{std::string()};
    // Copied after infos is filled, so the default has a list even when the record came without
    // one.
    if (ID == 0) DefaultTips() = std::make_shared<LoadingInfo>(*this);
}

std::string LoadingInfo::RandomInfo() const {
    if (!infos || infos->empty()) return {};
    const int i = core::Platform::randomRange(0, static_cast<int>(infos->size()));
    return (*infos)[static_cast<std::size_t>(i) % infos->size()];
}

std::string LoadingInfo::SelectRandomInfo() { return defaultInfo().RandomInfo(); }

// The reference points into the shared record: don't keep it across ResetDefault or the Initialize
// of an ID 0 record, which can free it.
const LoadingInfo& LoadingInfo::defaultInfo() {
    auto& tips = DefaultTips();
    if (!tips) {
        tips = std::make_shared<LoadingInfo>();
        tips->infos = std::vector<std::string>{std::string()};
    }
    return *tips;
}

void LoadingInfo::ResetDefault() { DefaultTips().reset(); }

std::string LevelInfo::SelectMap() const {
    if (validMaps.empty()) return {};
    if (validMaps.size() == 1) return validMaps.front();
    const int i = core::Platform::randomRange(0, static_cast<int>(validMaps.size()));
    // The remainder keeps the index inside the list even if the draw equals the size: with 3 maps,
    // 3 gives 0.
    return validMaps[static_cast<std::size_t>(i) % validMaps.size()];
}

// A null result doesn't by itself mean failure, since a synchronous load that went through returns
// null too.
std::shared_ptr<void> LevelLoader::LoadLevel(const LevelInfo* info, bool async) {
    if (!info) return nullptr;
    const std::string map = info->SelectMap();
    if (map.empty()) {
        core::Logger::LogInfo("Could not load level [ID:{0}, name:{1}], level must have a map assigned.", info->ID,
                              info->name);
        return nullptr;
    }
    const core::LogicClass* type = core::Game::GetType(info->script);
    if (!type) {
        core::Logger::LogInfo("Could not load level [ID:{0}, name:{1}, script:{2}], could not find level script [{2}].",
                              info->ID, info->name, info->script);
        return nullptr;
    }
    core::Logger::LogInfo("Loading level [ID:{0}, name:{1}] on map [{2}].", info->ID, info->name, map);
    if (async) return loadAsync(info->name, map, *type, info->loadingWindow, *info);
    load(info->name, map, *type, info->loadingWindow, *info);
    return nullptr;
}

std::shared_ptr<void> LevelLoader::LoadLevel(int32_t levelID, bool async) {
    const LevelInfo* info = LevelInfo::findById(levelID);
    if (!info) {
        core::Logger::LogInfo("Could not load level from id [{0}], level info config not found.", levelID);
        return nullptr;
    }
    return LoadLevel(info, async);
}

void LevelLoader::LoadLevel(std::string_view name, bool async) {
    const std::string key(name);
    const LevelInfo* info = LevelInfo::findByName(key);
    if (!info) {
        core::Logger::LogInfo("Could not load level from name [{0}], level info config not found.", name);
        return;
    }
    // The result is dropped, so a caller that needs the async handle has to use the ID or record
    // form.
    LoadLevel(info, async);
}

}  // namespace level
