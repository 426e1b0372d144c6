#pragma once
// Loads every config table of the "data" bundle once, indexes each record by its class and ID, runs the
// records' load hooks and answers lookups by class and ID or by test.
//
// Table classes are registered by the subsystems that own their records (RegisterTable<Infos>()), keyed by the
// record class's name, which the bundle's config assets give as their type.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "config_xml/ConfigItem.h"
#include "core/TypeKey.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Routine.h"
#include "util/ConfigLookup.h"

namespace boot {

// Record positions by key: open addressing in one array, so a load allocates a few times, not once
// per record, and a lookup reads one or two slots.
class RecordIndex {
public:
    void clear() {
        slots_.clear();
        size_ = 0;
    }
    void reserve(std::size_t n) {
        if (n * 2 > slots_.size()) Rehash(n * 2);
    }
    std::size_t size() const { return size_; }
    // The position stored for `key`, or null.
    const std::size_t* find(int64_t key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.pos == kEmpty) return nullptr;
            if (slot.key == key) return &slot.pos;
        }
    }
    // Stores `pos` for a new key; the stored position and whether the key was new.
    std::pair<std::size_t*, bool> try_emplace(int64_t key, std::size_t pos) {
        if ((size_ + 1) * 2 > slots_.size()) Rehash((size_ + 1) * 2);
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.pos == kEmpty) {
                slot = {key, pos};
                ++size_;
                return {&slot.pos, true};
            }
            if (slot.key == key) return {&slot.pos, false};
        }
    }

private:
    static constexpr std::size_t kEmpty = ~std::size_t{0};
    struct Slot {
        int64_t key = 0;
        std::size_t pos = kEmpty;
    };
    std::size_t Home(int64_t key) const {
        // Fibonacci hashing: class keys and IDs both vary in the bits kept.
        const uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & (slots_.size() - 1);
    }
    void Rehash(std::size_t atLeast) {
        std::size_t n = 16;
        while (n < atLeast) n *= 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(n));
        size_ = 0;
        for (const Slot& slot : old)
            if (slot.pos != kEmpty) try_emplace(slot.key, slot.pos);
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// Record positions of one table by ID: a flat array over the ID range when the IDs are close together
// (the usual table), so a load writes it in order and a lookup reads one entry; open addressing otherwise.
class TableIndex {
public:
    static constexpr std::size_t kNone = ~std::size_t{0};
    const std::size_t* find(int32_t id) const {
        if (!flat_) return spread_.find(id);
        const int64_t at = int64_t{id} - first_;
        if (at < 0 || at >= static_cast<int64_t>(slots_.size())) return nullptr;
        const std::size_t& pos = slots_[static_cast<std::size_t>(at)];
        return pos == kNone ? nullptr : &pos;
    }
    // Ready for IDs from `first` to `last`, about `count` of them.
    void Prepare(int32_t first, int32_t last, std::size_t count);
    // Stores `pos` for a new ID; the stored position and whether the ID was new.
    std::pair<std::size_t*, bool> try_emplace(int32_t id, std::size_t pos);

private:
    bool flat_ = false;
    int64_t first_ = 0;
    std::vector<std::size_t> slots_;
    RecordIndex spread_;
};

class ConfigManager {
public:
    using ProgressHandler = std::function<void(const std::shared_ptr<Config>& table, int tables, int count)>;
    using TableFactory = std::function<std::shared_ptr<Config>(std::string_view text)>;

    // Registers a table class for the record class named in config assets; binds the utilities' lookups.
    template <class Table>
    static void RegisterTable() {
        using T = typename Table::ItemType;
        RegisterFactory(configxml::TypeOf<T>().simpleName, [](std::string_view text) -> std::shared_ptr<Config> {
            return configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<Table>>(0, text);
        });
        util::ConfigLookup<T>::byId.Set([](int32_t id) { return Get<T>(id); });
        util::ConfigLookup<T>::byTest.Set([](const std::function<bool(const T&)>& match) { return Find<T>(match); });
        s().unbind.push_back([] {
            util::ConfigLookup<T>::byId.Reset();
            util::ConfigLookup<T>::byTest.Reset();
        });
    }
    static void RegisterFactory(const std::string& recordClass, TableFactory factory);

    static engine::Routine Initialize();
    static engine::Routine LoadConfigs(ProgressHandler onProgress = nullptr);
    // The indexing of LoadConfigs over assets already at hand (the bundle's config assets, in bundle order).
    static void LoadTables(const std::vector<std::shared_ptr<engine::AssetObject>>& assets,
                           const ProgressHandler& onProgress = nullptr);
    // Reads one config asset into its table; none for an unregistered class or unreadable text.
    static std::shared_ptr<Config> ReadTable(const engine::AssetObject* asset);

    static int64_t KeyOf(int32_t typeKey, int32_t id) {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(typeKey)) << 32) |
                                    static_cast<uint32_t>(id));
    }

    template <class T>
    static std::shared_ptr<T> Get(int32_t id) {
        const std::size_t* table = s().tableIndexes.find(core::TypeKeyOf<T>());
        if (!table) return nullptr;
        const std::size_t* pos = s().indexes[*table].find(id);
        if (!pos) return nullptr;
        const State::Record& record = s().records[*pos];
        T* typed = dynamic_cast<T*>(record.item);
        if (!typed) return nullptr;
        return std::shared_ptr<T>(s().holders[record.holder], typed);
    }
    template <class T>
    static std::shared_ptr<ConfigOf<T>> TableOf() {
        auto it = s().tables.find(core::TypeKeyOf<T>());
        if (it == s().tables.end()) return nullptr;
        return std::dynamic_pointer_cast<ConfigOf<T>>(it->second);
    }
    template <class T>
    static std::shared_ptr<T> Find(const std::function<bool(const T&)>& match) {
        auto table = TableOf<T>();
        return table && match ? table->FindItem(match) : nullptr;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> FindAll(const std::function<bool(const T&)>& match) {
        std::vector<std::shared_ptr<T>> out;
        if (auto table = TableOf<T>(); table && match)
            for (const auto& item : table->items)
                if (item && match(*item)) out.push_back(item);
        return out;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetAll() {
        auto table = TableOf<T>();
        return table ? table->items : std::vector<std::shared_ptr<T>>{};
    }
    template <class T>
    static void Foreach(const std::function<bool(const T&)>& call) {
        if (auto table = TableOf<T>(); table && call)
            for (const auto& item : table->items)
                if (item && !call(*item)) return;
    }
    static std::string GetSource(int32_t source) { return std::to_string(source); }

    static std::size_t recordCount() { return s().records.size(); }
    static std::size_t tableCount() { return s().tables.size(); }
    static bool initialized() { return s().initialized; }
    // Forgets the tables and records (tests; registrations stay).
    static void Clear();
    // Clear, and forgets the registrations and the first load too (the process reset).
    static void Reset();

private:
    struct State {
        bool initialized = false;
        std::map<int32_t, std::shared_ptr<Config>> tables;
        // The record index, in the order keys were first added. Records are kept alive by their holders:
        // the memory blocks they share with the other records of their table, or their own allocation.
        struct Record {
            ConfigItem* item;
            std::size_t holder;
        };
        std::vector<Record> records;
        std::vector<std::shared_ptr<const void>> holders;
        RecordIndex tableIndexes;                       // by type key: the table's index in `indexes`
        std::vector<TableIndex> indexes;                // by table
        std::map<std::string, TableFactory> factories;  // by lower-case record class name
        std::vector<void (*)()> unbind;                 // unbinds the lookups of each registered table
    };
    static State& s();
};

}  // namespace boot
