#pragma once
// The item definition: the config record every item type ID names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "features/records/ItemAttachAttr.h"
#include "features/records/ItemTypes.h"

namespace items {

class PropItemInfo : public boot::ConfigItem {
public:
    int32_t itemNameId = 0;
    PropType itemType = PropType::None;
    int32_t subType = 0;
    std::string icon;
    uint8_t sex = 0;
    float powerCovertRate = 0;
    uint16_t stackNum = 0;
    uint16_t suite = 0;
    int32_t quality = 0;
    int32_t costType = 0;
    uint32_t itemCost = 0;
    uint32_t timeLimit = 0;
    uint32_t swallowedExpr = 0;
    std::string npcPropExp;
    int32_t desc = 0;
    std::optional<std::vector<std::string>> mesh;
    std::string previewModel;
    int32_t cameraControlId = 0;
    std::optional<std::vector<ItemAttachAttr>> attributes;
    int32_t compose = 0;
    std::optional<std::vector<CreatureVocationType>> proto;
    std::optional<std::vector<ItemPair>> previewItems;
    int32_t decompose = 0;
    bool sublimation = false;
    bool soulable = false;
    int32_t lableType = 0;
    std::optional<std::vector<std::string>> dropType;
    int32_t diamonds = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("itemNameId", itemNameId);
        v("itemType", itemType);
        v("subType", subType);
        v("icon", icon);
        v("sex", sex);
        v("powerCovertRate", powerCovertRate);
        v("stackNum", stackNum);
        v("suite", suite);
        v("quality", quality);
        v("costType", costType);
        v("itemCost", itemCost);
        v("timeLimit", timeLimit);
        v("swallowedExpr", swallowedExpr);
        v("npcPropExp", npcPropExp);
        v("desc", desc);
        v("mesh", mesh);
        v("previewModel", previewModel);
        v("cameraControlId", cameraControlId);
        v("attributes", attributes);
        v("compose", compose);
        v("proto", proto);
        v("previewItems", previewItems);
        v("decompose", decompose);
        v("sublimation", sublimation);
        v("soulable", soulable);
        v("lableType", lableType);
        v("dropType", dropType);
        v("diamonds", diamonds);
    }

    // Run-time members.
    std::string itemName;
    bool hasClassLimit = false;
    std::string classLimit;
    uint32_t ownNum = 0;
    int32_t useNum = 0;
    uint32_t gainExp() const { return swallowedExpr; }
    void set_gainExp(uint32_t) {}

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<PropItemInfo>(*this); }
    void Initialize() override;

    bool IsValidVocation(int32_t voca) const;
    static bool IsValidVocation(const PropItemInfo* info, int32_t voca) { return info && info->IsValidVocation(voca); }
    const ItemAttachAttr* GetAttributeById(uint16_t id) const;
    static const ItemAttachAttr* GetBaseAttribute(const PropItemInfo* info, uint16_t id) {
        return info ? info->GetAttributeById(id) : nullptr;
    }

    // The shared record for missing items: ID 0, no name or icon, type None, quality 1.
    static const std::shared_ptr<PropItemInfo>& empty();
    // Pseudo records of reward lists (experience 13, activity points 14), made on first use.
    static const std::shared_ptr<PropItemInfo>& exp();
    static const std::shared_ptr<PropItemInfo>& activepoint();
    // The friend-point item (record 6), cached once found.
    static std::shared_ptr<PropItemInfo> FriendPointProp();
    // Forgets the friend-point record found so far.
    static void ClearCache();
    // The config record of an item type ID, or none.
    static std::shared_ptr<PropItemInfo> Find(int32_t id);
};

// The slot of an item: Weapon, Gun for a weapon of sub-type 100; for fashion Hair (5),
// Accessory (6), Guise (11), else Cloth; None for anything else and for no record.
EquipType GetEquipTypeByItem(const PropItemInfo* info);

class PropItemInfos : public boot::ConfigOf<PropItemInfo> {};

}  // namespace items
