/*
 * Describes a config record through Fields templates that pass each member to a visitor under its
 * name, so the strings are the keys the visitor sees.
 */
#pragma once
// A projectile effect and its timed hit sections.
#include <cstdint>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace view {

class FlyingEffectInfo : public boot::ConfigItem {
public:
    struct Section {
        int32_t startTime = 0;
        int32_t endTime = 0;
        action::StateMachineInfo::AttackBox attackBox;
        template <class V>
        void Fields(V& v) {
            v("startTime", startTime);
            v("endTime", endTime);
            v("attackBox", attackBox);
        }
    };

    std::vector<Section> sections;

    template <class V>
    void Fields(V& v) {
        // The record's own sections are visited before the inherited ConfigItem fields.
        v("sections", sections);
        ConfigItem::Fields(v);
    }
};

class FlyingEffectInfos : public boot::ConfigOf<FlyingEffectInfo> {};

}  // namespace view
