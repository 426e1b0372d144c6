/*
 * Copies one config table's records into another of the same type and finds unused record IDs;
 * both work on the list that GetItemsBase returns.
 */
#include "boot/Config.h"

#include <climits>

namespace boot {

// Does nothing for a null target or one of another exact class. With merge, a target record stays
// when nothing already in the list shares its ___source.
void Config::CopyTo(const std::shared_ptr<Config>& target, bool merge) const {
    if (!target || typeid(*target) != typeid(*this)) return;
    ConfigItemList list = GetItemsBase();
    if (merge) {
        for (const auto& theirs : target->GetItemsBase()) {
            if (!theirs) continue;
            bool sameSource = std::any_of(list.begin(), list.end(), [&](const std::shared_ptr<ConfigItem>& mine) {
                return mine && mine->___source == theirs->___source;
            });
            if (!sameSource) list.push_back(theirs);
        }
    }
    target->name = name;
    // Null entries sort as ID 0; on equal IDs the stable sort keeps this table's records ahead of
    // the target's.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        int32_t ia = a ? a->ID : 0, ib = b ? b->ID : 0;
        return ia < ib;
    });
    target->SetItems(list);
}

// IDs 1, 2, 2, 4 give 3: the repeated 2 is passed over and 4 ends the search. Without positive IDs
// the result is 1.
int32_t Config::GetFreeID() const {
    // One pass over the IDs in use instead of a lookup per candidate.
    std::vector<int32_t> used;
    for (const auto& item : GetItemsBase())
        if (item && item->ID > 0) used.push_back(item->ID);
    std::sort(used.begin(), used.end());
    int32_t candidate = 1;
    for (int32_t id : used) {
        if (id == candidate) {
            if (candidate == INT_MAX - 1) return -1;
            ++candidate;
        } else if (id > candidate) {
            break;
        }
    }
    return candidate;
}

}  // namespace boot
