#pragma once
// Base of every config record: its key within its class and its origin tag. With the table base
// (config_xml/Config.h) it sits below the launch's config manager, which loads every table through
// the XML form that describes these bases.
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "core/Fields.h"

namespace boot {

class ConfigItem {
public:
    using ConfigItemMarker = ConfigItem;  // lets type descriptions recognise config items

    ConfigItem() = default;
    ConfigItem(const ConfigItem&) = default;
    ConfigItem& operator=(const ConfigItem&) = default;
    virtual ~ConfigItem() = default;

    int32_t ___source = -1;  // origin of the record; -1 when constructed
    int32_t ID = 0;

    int32_t hash() const { return hash_; }
    void set_hash(int32_t h) { hash_ = h; }

    // Load hooks, called by the config manager; nothing in the base.
    virtual void OnLoad() {}
    virtual void InitializeOnce() {}
    virtual void Initialize() {}
    // The field whose value is out of the range its meaning allows (a negative health or size), or empty: the
    // table reader refuses such a row with a warning naming the field.
    virtual const char* UnusableField() const { return nullptr; }

    // A member-by-member copy (references shared). Record classes that need their own
    // members copied override it; Clone<T> copies any class exactly.
    virtual std::shared_ptr<ConfigItem> Clone() const { return std::make_shared<ConfigItem>(*this); }

    // A copy when the record's class is exactly T, else null.
    template <class T>
    std::shared_ptr<T> Clone() const {
        if (typeid(*this) != typeid(T)) return nullptr;
        return std::make_shared<T>(static_cast<const T&>(*this));
    }

    template <class V>
    void Fields(V& v) {
        v("___source", ___source);
        v("hash", hash_, core::kFieldPrivate);
        v("ID", ID);
    }

private:
    int32_t hash_ = 0;  // type key of the table's item class, set when loaded
};

// True when the record reference is present.
inline bool IsPresent(const std::shared_ptr<ConfigItem>& item) { return item != nullptr; }

}  // namespace boot
