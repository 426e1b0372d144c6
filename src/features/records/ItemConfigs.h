#pragma once
// The items' small tables: compose and decompose recipes, the drop sources an item's tip can open, and the
// currency tip records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "features/records/ItemAttachAttr.h"
#include "core/SmallVector.h"

namespace items {

// A recipe: `sourceNum` of `sourceTypeId` (and the prices) make the first pair of `items`; a decompose recipe
// returns every pair.
class Compound : public boot::ConfigItem {
public:
    int32_t sourceTypeId = 0;
    int32_t sourceNum = 0;
    int32_t coin = 0;
    int32_t diamond = 0;
    std::optional<std::vector<ItemPair>> items;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("sourceTypeId", sourceTypeId);
        v("sourceNum", sourceNum);
        v("coin", coin);
        v("diamond", diamond);
        v("items", items);
    }
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<Compound>(*this); }

    // The product's type ID (the first pair), 0 without one.
    int32_t ProductTypeId() const { return items && !items->empty() ? items->front().itemId : 0; }
};

// A drop source, keyed by its ID (also the tutorial function that unlocks it).
class DropWindow : public boot::ConfigItem {
public:
    std::string windowName;
    int32_t descID = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("windowName", windowName);
        v("descID", descID);
    }
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<DropWindow>(*this); }
};

#define TipInfoType_LIST(X) X(Diamond, 0) X(Token, 1) X(Gold, 2)
CORE_ENUM(TipInfoType, int32_t, TipInfoType_LIST)

class TipInfo : public boot::ConfigItem {
public:
    using TipType = TipInfoType;
    std::string icon;
    std::string msgFormat;
    std::optional<core::SmallVector<float>> color;
    TipType tipType = TipType::Diamond;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("icon", icon);
        v("msgFormat", msgFormat);
        v("color", color);
        v("tipType", tipType);
    }
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<TipInfo>(*this); }

    // Diamond, with the colour four zeros.
    static const std::shared_ptr<TipInfo>& empty();
};

class Compounds : public boot::ConfigOf<Compound> {};
class DropWindows : public boot::ConfigOf<DropWindow> {};
class TipInfos : public boot::ConfigOf<TipInfo> {};

}  // namespace items
