#pragma once
// Helpers the item files share: an item's record, and the empty list a missing collection reads as.
#include <memory>

#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"

namespace items {

inline std::shared_ptr<PropItemInfo> Def(const PItemPtr& item) {
    return item ? PropItemInfo::Find(item->itemTypeId) : nullptr;
}
inline const ItemList kEmptyList;

}  // namespace items
