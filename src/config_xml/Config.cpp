#include "config_xml/Config.h"

#include <climits>
#include <unordered_set>

namespace boot {

void Config::CopyTo(const std::shared_ptr<Config>& target, bool merge) const {
    if (!target) return;
    const Config& other = *target;
    if (typeid(other) != typeid(*this)) return;
    ConfigItemList list = GetItemsBase();
    const std::size_t own = list.size();
    if (merge) {
        // A target record joins when no record already in the list has its origin.
        std::unordered_set<int32_t> sources;
        sources.reserve(list.size());
        for (const auto& mine : list)
            if (mine) sources.insert(mine->___source);
        for (const auto& theirs : target->GetItemsBase())
            if (theirs && sources.insert(theirs->___source).second) list.push_back(theirs);
    }
    target->name = name;
    auto byID = [](const std::shared_ptr<ConfigItem>& a, const std::shared_ptr<ConfigItem>& b) {
        return (a ? a->ID : 0) < (b ? b->ID : 0);
    };
    // Tables are usually in ID order already: two sorted runs merge in one pass, stably.
    const auto middle = list.begin() + static_cast<std::ptrdiff_t>(own);
    if (std::is_sorted(list.begin(), middle, byID) && std::is_sorted(middle, list.end(), byID))
        std::inplace_merge(list.begin(), middle, list.end(), byID);
    else std::stable_sort(list.begin(), list.end(), byID);
    target->SetItems(list);
}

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
