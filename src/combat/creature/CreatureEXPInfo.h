#pragma once
// The experience table: each record's ID is a level and `exp` the total experience at which that
// level starts. Loading builds the start and span of every level below the top one, from which a
// level and a total experience give the progress within the level.
#include <cstdint>
#include <memory>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace combat {

class CreatureEXPInfo : public boot::ConfigItem {
public:
    uint32_t exp = 0;

    // Sorts the table's records by level, highest first, and builds the level spans.
    void InitializeOnce() override;
    static void Build(std::vector<std::shared_ptr<CreatureEXPInfo>>& records);

    // 0..1; 1 outside the table's levels and for a level without a span.
    static float GetExpGrogress(int32_t level, uint32_t exp);
    // 0..100 by the same rules.
    static int32_t GetExpGrogressInt(int32_t level, uint32_t exp);

    template <class V>
    void Fields(V& v) {
        v("exp", exp);
        ConfigItem::Fields(v);
    }
};

class CreatureEXPInfos : public boot::ConfigOf<CreatureEXPInfo> {};

}  // namespace combat
