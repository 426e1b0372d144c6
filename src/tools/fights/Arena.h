#pragma once
// The combat data of the sample bundle for the replay program, the tests and the benchmarks: the config
// tables loaded (some replaced by texts of the caller's), an engine with a plain current level that has
// preloaded the models of the creature and monster records, and creatures made from their records. The
// caller hands in the composition, which lies above this layer: the client's (game::RegisterAll and
// game::ResetAll), or the fight's logic alone (game::RegisterLogic and game::ResetLogic, the replay program's).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "core/CoreHost.h"
#include "core/Logger.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Engine.h"
#include "level/Level.h"
#include "stage/StageInfo.h"

namespace tools {

// FNV-1a over the 64-bit words of a frame's logic state.
inline uint64_t Digest(const std::vector<int64_t>& words) {
    uint64_t h = 1469598103934665603ull;
    for (int64_t w : words)
        for (int i = 0; i < 8; ++i) {
            h ^= (static_cast<uint64_t>(w) >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    return h;
}

// The bundle's config tables, with the tables named in `replace` read from the given texts instead.
inline bool LoadData(const std::string& bundleDir, const std::map<std::string, std::string>& replace = {}) {
    auto bundle = engine::AssetBundle::LoadFromFile(bundleDir);
    if (!bundle) return false;
    auto assets = bundle->LoadAllAssets(engine::AssetKind::Config);
    for (auto& a : assets) {
        auto it = replace.find(a->name);
        if (it == replace.end()) continue;
        auto table = std::dynamic_pointer_cast<engine::ConfigTableAsset>(a);
        if (table) a = std::make_shared<engine::ConfigTableAsset>(a->name, table->typeName, it->second);
    }
    boot::ConfigManager::LoadTables(assets);
    bundle->Unload(false);
    return true;
}

// A template named `name` in the level's preloads: a bare node, or one holding the children and components
// `body` gives in the template form. Its scene object, or none when the body does not read.
inline std::shared_ptr<engine::GameObject> PreloadTemplate(level::Level& level, const std::string& name,
                                                           const std::string& body = {}) {
    std::string error;
    auto node = engine::ParseTemplate("<node name=\"" + name + "\">" + body + "</node>", &error);
    if (!node) {
        core::Logger::LogError("Arena: template {0} does not read: {1}", name, error);
        return nullptr;
    }
    auto asset = std::make_shared<engine::TemplateAsset>(name, node);
    level.AppednPreloadObject(name, asset);
    return asset->gameObject();
}

// The models the creature and monster records name, each a bare template in the level's preloads.
inline void PreloadRecordModels(level::Level& level) {
    const auto add = [&level](const std::optional<std::vector<std::string>>& models) {
        if (!models) return;
        for (const auto& model : *models)
            if (!model.empty() && !level.FindPreloadObject(model)) PreloadTemplate(level, model);
    };
    for (const auto& info : boot::ConfigManager::GetAll<combat::CreatureInfo>()) add(info->models);
    for (const auto& info : boot::ConfigManager::GetAll<stage::MonsterInfo>()) add(info->models);
}

// How a fight composes the game before it starts and gives it back after it ends.
struct Composition {
    void (*compose)() = nullptr;
    void (*decompose)() = nullptr;
};

// A registered game with an engine, the core's host and a current level whose pool serves the records'
// models.
class Arena {
public:
    Arena(const Composition& composition, const std::string& bundleDir,
          const std::map<std::string, std::string>& replace = {})
        : m_composition(composition) {
        if (m_composition.compose) m_composition.compose();
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        eng->Tick(0.0f);
        loaded = LoadData(bundleDir, replace);
        level::Level::current = core::LogicObject::_Create<level::Level>("level_arena");
        PreloadRecordModels(*level::Level::current);
    }
    ~Arena() {
        if (m_composition.decompose) m_composition.decompose();
        host.reset();
        eng.reset();
    }

    // A fighting creature made from its record, at x facing forward.
    std::shared_ptr<combat::Creature> Fighter(int32_t configID, double x = 0, bool player = false) {
        auto c = combat::Creature::Create(configID, engine::Vector3{static_cast<float>(x), 0, 0},
                                          engine::Vector3{0, 90, 0}, false, "", "", false, false, true);
        if (c && player) c->isPlayer(true);
        return c;
    }

    bool loaded = false;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<core::CoreHost> host;

private:
    Composition m_composition;
};

}  // namespace tools
