#pragma once
// Config tables: one table per record class, holding its records in asset order (namespace boot,
// below the launch's config manager with the record base, config_xml/ConfigItem.h).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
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
    virtual std::size_t ItemCount() const = 0;  // entries, empty ones too
    // Replaces the items; an element that is not of the item class becomes an empty entry.
    virtual void SetItems(const ConfigItemList& items) = 0;
    virtual void ForEach(const std::function<void(const std::shared_ptr<ConfigItem>&)>& action) const = 0;
    // Each present record with what keeps it alive, so an index can hold records without a reference
    // count each: first every memory block the records share (numbered from 0 in call order), then each
    // record with its block's number, or with its own holder when it has an allocation of its own.
    class RecordSink {
    public:
        virtual void Block(const std::shared_ptr<const void>& block) = 0;
        virtual void Record(ConfigItem& record, std::size_t block) = 0;
        virtual void OwnRecord(ConfigItem& record, std::shared_ptr<const void> holder) = 0;

    protected:
        ~RecordSink() = default;
    };
    virtual void VisitRecords(RecordSink& sink) const = 0;
    // The load hooks of the item class itself, a bit each: the records in blocks are of exactly that class, so a
    // hook it leaves as the base's empty one need not be called on them.
    enum LoadHook : unsigned { kOnLoad = 1, kInitializeOnce = 2, kInitialize = 4, kEveryHook = 7 };
    virtual unsigned BlockRecordHooks() const = 0;
    // The reader's record storage. BeginItems empties the table and makes room for about
    // `capacity` records in one memory block (when the class allows; the block grows by further
    // blocks, and a hint above kFirstBlock is not trusted, so a text that promises more records
    // than it holds costs nothing); AddItem appends a record with constructor values and gives its
    // most-derived object, or appends an empty entry and gives null when the class cannot be made;
    // DropLastItem empties the last entry; RemoveLastItem takes the entry AddItem just made out again, and its
    // record with it (one made ahead of a row that is then read another way).
    static constexpr std::size_t kFirstBlock = 8192;
    virtual void BeginItems(std::size_t capacity) = 0;
    virtual void* AddItem() = 0;
    virtual void DropLastItem() = 0;
    virtual void RemoveLastItem() = 0;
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

namespace detail {

// Records of one table read together: one allocation and one reference count for all of them;
// each record is handed out as a pointer that shares the block.
template <class T>
class RecordBlock {
public:
    explicit RecordBlock(std::size_t capacity)
        : data_(static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t(alignof(T))))),
          capacity_(capacity) {}
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;
    ~RecordBlock() {
        for (std::size_t i = size_; i-- > 0;) data_[i].~T();
        ::operator delete(data_, std::align_val_t(alignof(T)));
    }
    // A new record, or null when the block is full.
    T* Add() {
        if (size_ == capacity_) return nullptr;
        T* record = new (data_ + size_) T();
        ++size_;
        return record;
    }
    // Destroys the record Add gave last, when `record` is it, so that its place is given again.
    void RemoveLast(T* record) {
        if (size_ == 0 || record != data_ + size_ - 1) return;
        record->~T();
        --size_;
    }

private:
    T* data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

// Records that hand out references to themselves keep an allocation each.
template <class T>
constexpr bool kBlockAllocated = std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !requires(T & t) {
    t.weak_from_this();
};

}  // namespace detail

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
    std::size_t ItemCount() const override { return items.size(); }
    void SetItems(const ConfigItemList& list) override {
        items.clear();
        block_.reset();
        blocks_.clear();
        for (const auto& item : list) items.push_back(std::dynamic_pointer_cast<T>(item));
    }
    void ForEach(const std::function<void(const std::shared_ptr<ConfigItem>&)>& action) const override {
        for (const auto& item : items) action(item);
    }
    void VisitRecords(RecordSink& sink) const override {
        for (const auto& block : blocks_) sink.Block(block);
        std::size_t b = 0;  // records of one block usually follow each other
        for (const auto& item : items) {
            if (!item) continue;
            if (b < blocks_.size() && SameOwner(item, blocks_[b])) {
                sink.Record(*item, b);
                continue;
            }
            b = 0;
            while (b < blocks_.size() && !SameOwner(item, blocks_[b])) ++b;
            if (b < blocks_.size()) {
                sink.Record(*item, b);
            } else {
                b = 0;
                sink.OwnRecord(*item, item);
            }
        }
    }
    unsigned BlockRecordHooks() const override {
        if constexpr (std::is_base_of_v<ConfigItem, T>) {
            // &T::Hook names ConfigItem's own member unless T or a class between declares the hook.
            using BaseHook = void (ConfigItem::*)();
            return (std::is_same_v<decltype(&T::OnLoad), BaseHook> ? 0u : kOnLoad) |
                   (std::is_same_v<decltype(&T::InitializeOnce), BaseHook> ? 0u : kInitializeOnce) |
                   (std::is_same_v<decltype(&T::Initialize), BaseHook> ? 0u : kInitialize);
        } else {
            return kEveryHook;
        }
    }
    void BeginItems(std::size_t capacity) override {
        capacity = std::min(capacity, kFirstBlock);
        items.clear();
        items.reserve(capacity);
        block_.reset();
        blocks_.clear();
        if constexpr (detail::kBlockAllocated<T>)
            if (capacity > 0) NewBlock(capacity);
    }
    void* AddItem() override {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if constexpr (detail::kBlockAllocated<T>) {
                T* record = block_ ? block_->Add() : nullptr;
                if (!record) {
                    // Full: the next block holds as many again as the table has (records of
                    // earlier blocks keep their block through their pointers).
                    NewBlock(std::max<std::size_t>(16, items.size()));
                    record = block_->Add();
                }
                items.emplace_back(block_, record);
                return record;
            }
            items.push_back(std::make_shared<T>());
            return items.back().get();
        } else {
            items.emplace_back();
            return nullptr;
        }
    }
    void DropLastItem() override {
        if (!items.empty()) items.back().reset();
    }
    void RemoveLastItem() override {
        if (items.empty()) return;
        T* record = items.back().get();
        items.pop_back();
        if constexpr (detail::kBlockAllocated<T>)
            if (block_ && record) block_->RemoveLast(record);
    }

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }

private:
    template <class A, class B>
    static bool SameOwner(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }
    void NewBlock(std::size_t capacity) {
        block_ = std::make_shared<detail::RecordBlock<T>>(capacity);
        blocks_.push_back(block_);
    }

    std::shared_ptr<detail::RecordBlock<T>> block_;    // the block records are added to
    std::vector<std::shared_ptr<const void>> blocks_;  // every block of the records read, while the table holds them
};

}  // namespace boot
