/*
 * Combines attribute entries that share an id: two fixed values add up, while a fixed value and a
 * ratio multiply, in either order. Two ratios have no base to act on, so only Add, which sums
 * equal types in place, accepts them.
 */
#include "features/records/ItemAttachAttr.h"

namespace items {

core::Hook<bool(uint16_t id)> ItemAttachAttr::isPercentAttribute{"ItemAttachAttr::isPercentAttribute"};

double ItemAttachAttr::CalculateAttributeValue(const ItemAttachAttr* ori, const ItemAttachAttr* tar) {
    if (!ori && tar && tar->type == 1) return tar->value;
    if (!ori || !tar) return 0;
    if (ori->id != tar->id || (ori->type == 2 && tar->type == 2)) return 0;
    if (ori->type == tar->type) return tar->value + ori->value;
    // Reached only when one entry is fixed and the other a ratio: 200 with 0.1 gives 20, or 2000
    // for a percentage attribute.
    const bool percent = isPercentAttribute(ori->id);
    return tar->value * ori->value * (percent ? 100.0 : 1.0);
}

std::shared_ptr<ItemAttachAttr> ItemAttachAttr::CalculateAttribute(const ItemAttachAttr* ori,
                                                                   const ItemAttachAttr* tar) {
    if (!ori && tar && tar->type == 1) return std::make_shared<ItemAttachAttr>(ItemAttachAttr{tar->id, 1, tar->value});
    if (!CanCalculateAttribute(ori, tar)) return nullptr;
    const double v = ori->type == tar->type ? tar->value + ori->value : tar->value * ori->value;
    return std::make_shared<ItemAttachAttr>(ItemAttachAttr{ori->id, 1, v});
}

bool ItemAttachAttr::CanCalculateAttribute(const ItemAttachAttr* ori, const ItemAttachAttr* tar) {
    return ori && tar && ori->id == tar->id && !(ori->type == 2 && tar->type == 2);
}

// Writes into the shared object, so other holders of `a` see the new sum too.
std::shared_ptr<ItemAttachAttr> ItemAttachAttr::Add(const std::shared_ptr<ItemAttachAttr>& a, const ItemAttachAttr* b) {
    if (a && b && a->id == b->id && a->type == b->type) a->value += b->value;
    return a;
}

std::shared_ptr<ItemAttachAttr> ItemAttachAttr::CalcGrow(const ItemAttachAttr* attr) const {
    if (!attr || attr->id != id) return nullptr;
    // The result is the growth alone, without the base: value 200 gives 20 for a ratio of 0.1.
    return std::make_shared<ItemAttachAttr>(ItemAttachAttr{id, 1, attr->type == 2 ? value * attr->value : attr->value});
}

}  // namespace items
