#include "core/Hook.h"
#pragma once
// One attribute entry of an item or of a growth table row, and an item-count pair.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace items {

struct ItemAttachAttr {
    uint16_t id = 0;   // attribute ID
    uint8_t type = 0;  // 1 a fixed value, 2 a ratio of a base value
    double value = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("value", value);
    }

    // Whether attribute `id` is a percentage attribute; bound by the global constants.
    static core::Hook<bool(uint16_t id)> isPercentAttribute;

    static double CalculateAttributeValue(const ItemAttachAttr* ori, const ItemAttachAttr* tar);
    static std::shared_ptr<ItemAttachAttr> CalculateAttribute(const ItemAttachAttr* ori, const ItemAttachAttr* tar);
    static bool CanCalculateAttribute(const ItemAttachAttr* ori, const ItemAttachAttr* tar);
    // a += b when both have equal ID and type; the result is always a.
    static std::shared_ptr<ItemAttachAttr> Add(const std::shared_ptr<ItemAttachAttr>& a, const ItemAttachAttr* b);
    std::shared_ptr<ItemAttachAttr> CalcGrow(const ItemAttachAttr* attr) const;
};

struct ItemPair {
    int32_t itemId = 0;
    int32_t count = 0;

    template <class V>
    void Fields(V& v) {
        v("itemId", itemId);
        v("count", count);
    }
};

}  // namespace items
