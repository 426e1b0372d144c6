#pragma once
// Text tables as the composed client reads them: ConfigText records, one per table ID, loaded through the
// config manager (the text lookups read the loaded records). Entries hold no ';', the list separator.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"

inline void LoadTextTables(const std::map<int, std::vector<std::string>>& tables) {
    boot::ConfigTexts texts;
    texts.name = "config_configtexts";
    for (const auto& [id, rows] : tables) {
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = id;
        t->text = rows;
        texts.items.push_back(t);
    }
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                    configxml::ConfigExtendedMethods::ToXml(texts))});
}
