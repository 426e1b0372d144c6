#pragma once
// The points of the awakening trees and the attribute base record. A point sits on a layer of its tree at an index
// (its bit in the layer's 16-bit mask), may depend on one earlier point and costs an amount of one item.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/Hook.h"
#include "features/records/ItemAttachAttr.h"
#include "features/npc/NpcTypeID.h"

namespace growth {

#define AwakeType_LIST(X) X(None, 0) X(Heart, 1) X(Skill, 2) X(Energy, 3) X(Accompany, 4) X(Max, 5)
CORE_ENUM(AwakeType, int32_t, AwakeType_LIST)

class AwakeInfo : public boot::ConfigItem {
public:
    // The highest index a layer's 16-bit mask can hold.
    static constexpr int32_t kMaxIndex = 15;
    // The display name and value text of an attribute (the attribute display values); unbound, the attribute ID and
    // the plain value.
    static core::Hook<std::pair<std::string, std::string>(const items::ItemAttachAttr& attr)> attributeText;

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
    items::ItemPair cost;  // itemId 0: no price
    // Derived when the table loads (not fields of the row).
    // The points that depend on this one, in table order (weak: the rows of a table hold each other).
    std::vector<std::weak_ptr<AwakeInfo>> nextInfoList;
    std::string NameString, DescString;

    bool hasCost() const { return cost.itemId != 0; }
    // A point whose layer or index does not fit the masks is dropped from the table when it loads.
    bool Fits() const { return layer >= 0 && index >= 0 && index <= kMaxIndex; }

    // Once per table: the state index is rebuilt from the whole table.
    void InitializeOnce() override;
    void Initialize() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<AwakeInfo>(*this); }

    // The IDs of the points whose states name the state of this animator hash, in table order; none when no point does.
    static const std::vector<int32_t>* GetSkillIDList(int32_t key);
    static void ClearStateIndex();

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
        v("cost", cost);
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
