/*
 * Holds config entries that pair an index with a list of placements, each a size, a position and a
 * rotation. Each data type hands its members to a visitor under fixed keys, so a renamed key no
 * longer matches existing data.
 */
#pragma once
// Where creatures and NPCs stand, and how large, on the screens that show them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Vector.h"

namespace ui {

class ShowCreatureInfo : public boot::ConfigItem {
public:
    class SizeAndPos {
    public:
        float size = 0;
        engine::Vector3 pos, rotation;
        template <class V>
        void Fields(V& v) {
            v("size", size);
            v("pos", pos);
            v("rotation", rotation);
        }
    };
    class CreatureOrNpcData {
    public:
        int32_t index = 0;
        // May hold no value at all, which differs from an empty list, so test it before reading.
        std::optional<std::vector<std::shared_ptr<SizeAndPos>>> data;
        template <class V>
        void Fields(V& v) {
            v("index", index);
            v("data", data);
        }
    };

    std::vector<std::shared_ptr<CreatureOrNpcData>> forData;

    // The first entry with that index, or none.
    std::shared_ptr<CreatureOrNpcData> GetDataByIndex(int32_t index) const {
        // Null entries are skipped. With indexes 5, 7, 5, asking for 5 gives the first entry and
        // asking for 9 gives null.
        for (const auto& entry : forData)
            if (entry && entry->index == index) return entry;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("forData", forData);
        ConfigItem::Fields(v);
    }
};

class ShowCreatureInfos : public boot::ConfigOf<ShowCreatureInfo> {};

}  // namespace ui
