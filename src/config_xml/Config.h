#pragma once
// Config tables: one table per record class, holding its records in asset order (namespace boot,
// below the launch's config manager with the record base, config_xml/ConfigItem.h).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "config_xml/ConfigItem.h"
#include "config_xml/TypeDesc.h"
#include "core/TypeKey.h"

namespace boot {

using ConfigItemList = std::vector<std::shared_ptr<ConfigItem>>;

class Config {
public:
    using ConfigTableMarker = Config;  // lets type descriptions recognise tables

    virtual ~Config() = default;

    std::string name;  // the asset's name

    int32_t orderID() const { return orderID_; }
    virtual int32_t hash() const = 0;
    virtual const configxml::TypeDesc& itemType() const = 0;
    virtual std::shared_ptr<ConfigItem> FindItemBase(int32_t id) const = 0;
    virtual std::shared_ptr<ConfigItem> FindItemBase(const std::function<bool(const ConfigItem&)>& match) const = 0;
    virtual ConfigItemList GetItemsBase() const = 0;
    // Replaces the items; an element that is not of the item class becomes an empty entry.
    virtual void SetItems(const ConfigItemList& items) = 0;
    virtual void ForEach(const std::function<void(const std::shared_ptr<ConfigItem>&)>& action) const = 0;
    // Copies this table into `target` (same table class only), merging target records of
    // another origin when `merge`, sorted by ID.
    virtual void CopyTo(const std::shared_ptr<Config>& target, bool merge) const;

    // The smallest unused ID from 1 up, or -1 when every ID is used.
    int32_t GetFreeID() const;

    template <class V>
    void Fields(V&) {}

protected:
    int32_t orderID_ = 0;
};

// The load order of a record class: records declare  static constexpr int32_t kConfigSortOrder = 1;
template <class T>
constexpr int32_t ConfigSortOrderOf() {
    if constexpr (requires { T::kConfigSortOrder; }) return T::kConfigSortOrder;
    else return 0;
}

template <class T>
class ConfigOf : public Config {
public:
    using ItemType = T;

    ConfigOf() {
        orderID_ = ConfigSortOrderOf<T>();
        (void)configxml::TypeOf<T>();  // makes the item class known for dispatch by dynamic type
    }

    std::vector<std::shared_ptr<T>> items;

    int32_t hash() const override { return core::TypeKeyOf<T>(); }
    const configxml::TypeDesc& itemType() const override { return configxml::TypeOf<T>(); }

    std::shared_ptr<T> FindItem(int32_t id) const {
        for (const auto& item : items)
            if (item && item->ID == id) return item;
        return nullptr;
    }
    std::shared_ptr<T> FindItem(const std::function<bool(const T&)>& match) const {
        for (const auto& item : items)
            if (item && match(*item)) return item;
        return nullptr;
    }
    std::shared_ptr<ConfigItem> FindItemBase(int32_t id) const override { return FindItem(id); }
    std::shared_ptr<ConfigItem> FindItemBase(const std::function<bool(const ConfigItem&)>& match) const override {
        for (const auto& item : items)
            if (item && match(*item)) return item;
        return nullptr;
    }
    std::vector<std::shared_ptr<T>>& GetItems() { return items; }
    ConfigItemList GetItemsBase() const override { return ConfigItemList(items.begin(), items.end()); }
    void SetItems(const ConfigItemList& list) override {
        items.clear();
        for (const auto& item : list) items.push_back(std::dynamic_pointer_cast<T>(item));
    }
    void ForEach(const std::function<void(const std::shared_ptr<ConfigItem>&)>& action) const override {
        for (const auto& item : items) action(item);
    }

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }
};

}  // namespace boot
