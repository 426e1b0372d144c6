#pragma once
// The GM panel's item browser: the item records filtered by name or ID and by the type, sub-type, gender, quality
// and class choices (bit masks of the selected options, option 0 standing for all), five property toggles and four
// word or number lists; one request grants an item through the GM module, capped at twenty stacks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/records/PropItemInfo.h"

namespace gm {

class ItemBrowser {
public:
    static constexpr int32_t kTypeCount = 20;

    uint32_t type = 1, subType = 1, gender = 1, quality = 1, vocation = 1;
    bool compose = false, decompose = false, upgrade = false, enchant = false, set = false;
    std::string icon, mesh, field, drop;
    bool subTypeInteractable = false;
    std::vector<std::string> subTypeOptions;
    int32_t m_searched = 0;
    std::vector<std::shared_ptr<items::PropItemInfo>> m_cachedItems;
    std::shared_ptr<items::PropItemInfo> m_selectedItem;

    // The sub-type options of the only selected type; without one the sub-type choice is off.
    void OnFilterItemType();
    // Every choice back to all, every toggle off, every list empty; the search again once one has run.
    void OnResetItemFilters(const std::string& searchText);
    void SearchItems(std::string s);
    bool FilterItem(const items::PropItemInfo* item) const;
    // The count a request grants: at most twenty stacks, at least 1.
    static int32_t RequestCount(const items::PropItemInfo& item, int32_t count);
    void OnRequestItem(int32_t id, int32_t count) const;

    static std::string GetItemTypeName(int32_t type);
    static std::string GetItemSubTypeNames(int32_t type, int32_t subType);
    static std::string GetItemSubTypeTypeName(int32_t type, int32_t subType);
    // The index of the only selected option; -1 for none or several.
    static int32_t Unique(uint32_t mask);
};

}  // namespace gm
