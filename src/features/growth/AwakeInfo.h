#pragma once
// Awakening star chart nodes and the attribute base record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "features/items/ItemAttachAttr.h"
#include "features/npc/NpcTypeID.h"

namespace growth {

#define AwakeType_LIST(X) X(None, 0) X(Heart, 1) X(Skill, 2) X(Energy, 3) X(Accompany, 4)
CORE_ENUM(AwakeType, int32_t, AwakeType_LIST)

class AwakeInfo : public boot::ConfigItem {
public:
    int32_t protoId = 0, name = 0, desc = 0;
    std::optional<std::string> icon, lockEffect, unlockEffect;
    int32_t dependId = 0, dependlv = 0;
    AwakeType type = AwakeType::None;
    npc::NpcTypeID npcId = npc::NpcTypeID::None;
    int32_t layer = 0, index = 0, reduceSoul = 0;
    std::optional<std::string> statesString;
    std::optional<std::vector<action::StateLevel>> states;
    double damageMul = 0, additionTime = 0;
    std::optional<std::vector<items::ItemAttachAttr>> attributes, awakeAttributes;

    template <class V>
    void Fields(V& v) {
        v("protoId", protoId);
        v("name", name);
        v("desc", desc);
        v("icon", icon);
        v("lockEffect", lockEffect);
        v("unlockEffect", unlockEffect);
        v("dependId", dependId);
        v("dependlv", dependlv);
        v("type", type);
        v("npcId", npcId);
        v("layer", layer);
        v("index", index);
        v("reduceSoul", reduceSoul);
        v("statesString", statesString);
        v("states", states);
        v("damageMul", damageMul);
        v("additionTime", additionTime);
        v("attributes", attributes);
        v("awakeAttributes", awakeAttributes);
        ConfigItem::Fields(v);
    }
};

class BaseAttribute {
public:
    virtual ~BaseAttribute() = default;
    std::optional<std::vector<items::ItemAttachAttr>> attributes;
    template <class V>
    void Fields(V& v) {
        v("attributes", attributes);
    }
};

class AwakeInfos : public boot::ConfigOf<AwakeInfo> {};

}  // namespace growth
