#pragma once
// The sample bundle's combat data for tests and benchmarks (tools/fights/Arena.h), on the client's composition.
#include <map>
#include <string>
#include <vector>

#include "ConfigRows.h"
#include "engine/assets/AssetBundle.h"
#include "game/Composition.h"
#include "tools/fights/Arena.h"

namespace combattest {

using tools::Digest;
using tools::LoadData;

inline constexpr tools::Composition kComposition{&game::RegisterAll, &game::ResetAll};

class Arena : public tools::Arena {
public:
    explicit Arena(const std::string& bundleDir, const std::map<std::string, std::string>& replace = {})
        : tools::Arena(kComposition, bundleDir, replace) {}
};

// The bundle's config tables again, with tables of the test's own rows, each in place of the bundle's of its name.
inline bool LoadDataWith(const std::string& bundleDir, const std::vector<testsupport::ConfigRows>& added) {
    auto bundle = engine::AssetBundle::LoadFromFile(bundleDir);
    if (!bundle) return false;
    auto assets = bundle->LoadAllAssets(engine::AssetKind::Config);
    for (const auto& t : added) {
        std::erase_if(assets, [&](const auto& a) { return a && a->name == t.name; });
        assets.push_back(
            std::make_shared<engine::ConfigTableAsset>(t.name, t.type,
                                                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" +
                                                           t.name + "\">" + t.items + "</config>"));
    }
    boot::ConfigManager::LoadTables(assets);
    bundle->Unload(false);
    return true;
}

}  // namespace combattest
