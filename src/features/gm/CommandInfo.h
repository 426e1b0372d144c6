#pragma once
// The console's help table: one record per command word; record 0 holds the unknown-command message's format.
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace gm {

class CommandInfo : public boot::ConfigItem {
public:
    std::string command;
    std::string comment;
    std::string usage;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("command", command);
        v("comment", comment);
        v("usage", usage);
    }
    void OnLoad() override {
        if (usage.rfind("Usage:", 0) != 0) usage = "Usage: " + usage;
    }

    // The loaded table's records in table order, or the built-in rows when the data has none.
    static std::vector<CommandInfo> Table();
};

class CommandInfos : public boot::ConfigOf<CommandInfo> {};

}  // namespace gm
