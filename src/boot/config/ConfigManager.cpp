#include "boot/config/ConfigManager.h"

#include <algorithm>
#include <exception>

#include "boot/assets/AssetManager.h"
#include "core/Logger.h"
#include "core/Root.h"

namespace boot {

namespace {

// A failing hook leaves its record as it stands and the load goes on; the failure is logged once. The hook is a
// template argument so that each call is a plain virtual call, in line.
template <void (ConfigItem::*Method)()>
inline void RunHook(ConfigItem& record, const char* hook) {
    try {
        (record.*Method)();
    } catch (const std::exception& e) {
        core::Logger::LogException("ConfigManager: {0} of config item [{1}] failed: {2}", hook, record.ID, e.what());
    } catch (...) {
        core::Logger::LogException("ConfigManager: {0} of config item [{1}] failed.", hook, record.ID);
    }
}

}  // namespace

using core::Logger;

void TableIndex::Prepare(int32_t first, int32_t last, std::size_t count) {
    const int64_t range = int64_t{last} - first + 1;
    flat_ = range > 0 && range <= static_cast<int64_t>(2 * count + 64);
    first_ = first;
    slots_.clear();
    spread_.clear();
    if (flat_) slots_.assign(static_cast<std::size_t>(range), kNone);
    else spread_.reserve(count);
}

std::pair<std::size_t*, bool> TableIndex::try_emplace(int32_t id, std::size_t pos) {
    if (!flat_) return spread_.try_emplace(id, pos);
    const int64_t at = int64_t{id} - first_;
    if (at < 0 || at >= static_cast<int64_t>(slots_.size())) {
        // Outside the prepared range: every ID so far moves to open addressing.
        RecordIndex spread;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] != kNone) spread.try_emplace(first_ + static_cast<int64_t>(i), slots_[i]);
        spread_ = std::move(spread);
        slots_.clear();
        flat_ = false;
        return spread_.try_emplace(id, pos);
    }
    std::size_t& slot = slots_[static_cast<std::size_t>(at)];
    if (slot != kNone) return {&slot, false};
    slot = pos;
    return {&slot, true};
}

namespace {
std::string Lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

ConfigManager::State& ConfigManager::s() {
    static State state;
    return state;
}

void ConfigManager::RegisterFactory(const std::string& recordClass, TableFactory factory) {
    s().factories[Lower(recordClass)] = std::move(factory);
}

void ConfigManager::Clear() {
    s().tables.clear();
    s().records.clear();
    s().holders.clear();
    s().tableIndexes.clear();
    s().indexes.clear();
}

void ConfigManager::Reset() {
    for (auto unbind : s().unbind) unbind();
    s() = State{};
}

engine::Routine ConfigManager::Initialize() {
    if (!s().initialized) {
        s().initialized = true;
        Clear();
        Logger::LogDetail("ConfigManager initialized.");
    }
    co_return;
}

std::shared_ptr<Config> ConfigManager::ReadTable(const engine::AssetObject* asset) {
    auto config = dynamic_cast<const engine::ConfigTableAsset*>(asset);
    if (!config || !config->live()) return nullptr;
    auto it = s().factories.find(Lower(config->typeName));
    if (it == s().factories.end()) return nullptr;
    try {
        return it->second(config->text);
    } catch (...) {
        return nullptr;
    }
}

engine::Routine ConfigManager::LoadConfigs(ProgressHandler onProgress) {
    Clear();
    if (!AssetManager::Loaded("data")) {
        auto op = AssetManager::LoadAssetAsync("data", engine::AssetKind::Config);
        if (op) co_await engine::Wait(op);
    }
    if (!AssetManager::Loaded("data")) {
        Logger::LogError("Failed to load config data.");
        co_return;
    }
    LoadTables(AssetManager::GetLoadedAssets("data", engine::AssetKind::Config), onProgress);
}

void ConfigManager::LoadTables(const std::vector<std::shared_ptr<engine::AssetObject>>& assets,
                               const ProgressHandler& onProgress) {
    auto& st = s();
    Clear();
    // A table's records are taken in order with their holders (their table's blocks go into the holders
    // once each) and their load hooks run; then its index is built over the IDs they ended their hooks with, taken
    // with the records so that the index is built without reading the records again.
    struct Taken {
        ConfigItem* record;
        std::size_t holder;
        int32_t id;
        bool onLoad;  // OnLoad is still to run (then the ID is taken again)
    };
    struct Indexer final : Config::RecordSink {
        State& st;
        int32_t hash = 0;
        std::size_t firstBlock = 0;
        unsigned blockHooks = 0;  // the hooks of the table's block records (all of one class)
        bool ownRecords = false;  // records of any class derived from the table's
        bool deferOnLoad = false;
        std::vector<Taken>* taken = nullptr;
        explicit Indexer(State& state) : st(state) {}
        void Block(const std::shared_ptr<const void>& block) override { st.holders.push_back(block); }
        void Record(ConfigItem& record, std::size_t block) override {
            Take(record, firstBlock + block, blockHooks & Config::kOnLoad);
        }
        void OwnRecord(ConfigItem& record, std::shared_ptr<const void> holder) override {
            st.holders.push_back(std::move(holder));
            ownRecords = true;
            Take(record, st.holders.size() - 1, true);
        }
        void Take(ConfigItem& record, std::size_t holder, bool onLoad) {
            record.set_hash(hash);
            if (onLoad && !deferOnLoad) RunHook<&ConfigItem::OnLoad>(record, "OnLoad");
            taken->push_back({&record, holder, record.ID, onLoad && deferOnLoad});
        }
        void Visit(const Config& table, std::vector<Taken>& into, bool defer) {
            hash = table.hash();
            firstBlock = st.holders.size();
            blockHooks = table.BlockRecordHooks();
            ownRecords = false;
            deferOnLoad = defer;
            taken = &into;
            into.reserve(table.ItemCount());
            table.VisitRecords(*this);
        }
    } indexer(st);
    struct Read {
        std::shared_ptr<Config> table;
        std::vector<Taken> taken;
        bool visited = false;  // taken as it was read
        bool ownRecords = false;
    };
    std::vector<Read> list;
    for (const auto& asset : assets) {
        auto table = ReadTable(asset.get());
        if (!table || st.tables.count(table->hash())) {
            Logger::LogError("ConfigManager::LoadConfigs: Asset bundle [data] has invalid config asset [{0}], ignore.",
                             asset ? asset->name : std::string("null"));
            continue;
        }
        st.tables[table->hash()] = table;
        Read& read = list.emplace_back(Read{table, {}, false, false});
        // A table whose records have no OnLoad is taken now, while its records are still in the cache; a record of a
        // derived class keeps its OnLoad for the table's turn, in table order as every other.
        if (!(table->BlockRecordHooks() & Config::kOnLoad)) {
            indexer.Visit(*table, read.taken, true);
            read.visited = true;
            read.ownRecords = indexer.ownRecords;
        }
    }
    // Tables of one order keep their bundle order.
    std::stable_sort(list.begin(), list.end(),
                     [](const Read& a, const Read& b) { return a.table->orderID() < b.table->orderID(); });
    if (st.tables.empty()) Logger::LogWarning("Could not find any config assets!");

    std::size_t total = 0;
    for (const Read& read : list) total += read.table->ItemCount();
    st.records.reserve(total);
    st.tableIndexes.reserve(list.size());
    st.indexes.reserve(list.size());
    const int tables = static_cast<int>(st.tables.size());
    // Each table's records in the index, from its first (the one InitializeOnce is called on), with the load hooks
    // its records may have (every hook when any record is not in a block, so may be of a derived class).
    struct TableRecords {
        std::size_t start, end;
        unsigned hooks;
    };
    std::vector<TableRecords> tableRecords;
    tableRecords.reserve(list.size());
    int count = 0;
    for (Read& read : list) {
        ++count;
        const Config& table = *read.table;
        if (!read.visited) {
            indexer.Visit(table, read.taken, false);
            read.ownRecords = indexer.ownRecords;
        } else {
            for (Taken& t : read.taken)
                if (t.onLoad) {
                    RunHook<&ConfigItem::OnLoad>(*t.record, "OnLoad");
                    t.id = t.record->ID;
                }
        }
        const std::vector<Taken>& taken = read.taken;
        if (!taken.empty()) {
            int32_t first = taken.front().id, last = first;
            for (const Taken& t : taken) {
                first = std::min(first, t.id);
                last = std::max(last, t.id);
            }
            auto [slot, added] = st.tableIndexes.try_emplace(table.hash(), st.indexes.size());
            if (added) st.indexes.emplace_back();
            TableIndex& index = st.indexes[*slot];
            index.Prepare(first, last, taken.size());
            const std::size_t start = st.records.size();
            for (const Taken& t : taken) {
                auto [pos, fresh] = index.try_emplace(t.id, st.records.size());
                if (fresh) st.records.push_back({t.record, t.holder});
                else st.records[*pos] = {t.record, t.holder};
            }
            tableRecords.push_back(
                {start, st.records.size(), read.ownRecords ? Config::kEveryHook : table.BlockRecordHooks()});
        }
        // The records' places are kept; the list of them is not needed again.
        std::vector<Taken>().swap(read.taken);
        if (onProgress) onProgress(read.table, tables, count);
    }
    for (const TableRecords& t : tableRecords)
        if (t.hooks & Config::kInitializeOnce)
            RunHook<&ConfigItem::InitializeOnce>(*st.records[t.start].item, "InitializeOnce");
    for (const TableRecords& t : tableRecords)
        if (t.hooks & Config::kInitialize)
            for (std::size_t i = t.start; i < t.end; ++i)
                RunHook<&ConfigItem::Initialize>(*st.records[i].item, "Initialize");
    Logger::LogDetail("Config load complete! {0} config items loaded.", static_cast<int32_t>(st.records.size()));
    core::Root::Running().DispatchEvent("OnConfigLoaded");
}

}  // namespace boot
