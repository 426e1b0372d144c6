/*
 * Row types for equipment growth costs and effects, each listing its members by name to a visitor
 * through Fields and then passing on to ConfigItem for the base members. A new member is not
 * visited until it is added to its Fields.
 */
#pragma once
// Equipment evolving materials, suits and souls with their costs.
#include <cstdint>
#include <optional>
#include <vector>

#include "boot/ConfigItem.h"
#include "features/items/ItemAttachAttr.h"

namespace forging {

class EvolveEquipInfo : public boot::ConfigItem {
public:
    struct EvolveMaterial {
        int32_t propId = 0;
        uint32_t num = 0;
        template <class V>
        void Fields(V& v) {
            v("propId", propId);
            v("num", num);
        }
    };

    // A plain vector, unlike the optional lists below, so a row without materials is just empty.
    std::vector<EvolveMaterial> materials;

    template <class V>
    void Fields(V& v) {
        v("materials", materials);
        ConfigItem::Fields(v);
    }
};

class SuitInfo : public boot::ConfigItem {
public:
    struct SkillEffect {
        int32_t skillId = 0;
        double addtion = 0;
        template <class V>
        void Fields(V& v) {
            v("skillId", skillId);
            // The key repeats the member's spelling letter for letter.
            v("addtion", addtion);
        }
    };

    std::optional<std::vector<SkillEffect>> skillEffects;

    template <class V>
    void Fields(V& v) {
        v("skillEffects", skillEffects);
        ConfigItem::Fields(v);
    }
};

class SoulInfo : public boot::ConfigItem {
public:
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
    }
};

class SoulCost : public boot::ConfigItem {
public:
    std::optional<std::vector<items::ItemPair>> costs;

    template <class V>
    void Fields(V& v) {
        v("costs", costs);
        ConfigItem::Fields(v);
    }
};

}  // namespace forging
