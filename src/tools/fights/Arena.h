#pragma once
// The combat data of the sample bundle for the replay program, the tests and the benchmarks: the config
// tables loaded (some replaced by texts of the caller's), an engine whose level pool serves every
// model, and creatures made from their records. The caller hands in the client's composition
// (game::RegisterAll and game::ResetAll), which lies above this layer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "core/CoreHost.h"
#include "core/LevelServices.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Engine.h"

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

// How a fight composes the game before it starts and gives it back after it ends.
struct Composition {
    void (*compose)() = nullptr;
    void (*decompose)() = nullptr;
};

// A registered game with an engine and the core's host, whose level pool serves every model.
class Arena {
public:
    Arena(const Composition& composition, const std::string& bundleDir,
          const std::map<std::string, std::string>& replace = {})
        : m_composition(composition) {
        if (m_composition.compose) m_composition.compose();
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        eng->Tick(0.0f);
        level::LevelServices::getPreloadObjectFromPool.Set(
            [](const std::string& model) -> std::shared_ptr<engine::GameObject> {
                return engine::GameObject::Create(model);
            });
        loaded = LoadData(bundleDir, replace);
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
