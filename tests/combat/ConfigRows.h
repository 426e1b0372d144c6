#pragma once
// Loads config rows written in their XML form through the config manager, so the records run
// their real load hooks. Each table: its asset name ("config_attackinfos"), record class and items.
#include <memory>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "engine/assets/AssetObject.h"

namespace testsupport {

struct ConfigRows {
    std::string name, type, items;
};

inline void LoadConfigRows(const std::vector<ConfigRows>& tables) {
    std::vector<std::shared_ptr<engine::AssetObject>> assets;
    for (const ConfigRows& t : tables)
        assets.push_back(
            std::make_shared<engine::ConfigTableAsset>(t.name, t.type,
                                                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" +
                                                           t.name + "\">" + t.items + "</config>"));
    boot::ConfigManager::Clear();
    boot::ConfigManager::LoadTables(assets);
}

}  // namespace testsupport
