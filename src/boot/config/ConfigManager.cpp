#include "boot/config/ConfigManager.h"

#include <algorithm>
#include <exception>

#include "boot/assets/AssetManager.h"
#include "core/Logger.h"
#include "core/Root.h"

namespace boot {

namespace {

// A failing hook leaves its record as it stands and the load goes on; the failure is logged once.
void RunHook(ConfigItem& record, const char* hook, void (ConfigItem::*method)()) {
    try {
        (record.*method)();
    } catch (const std::exception& e) {
        core::Logger::LogException("ConfigManager: {0} of config item [{1}] failed: {2}", hook, record.ID, e.what());
    } catch (...) {
        core::Logger::LogException("ConfigManager: {0} of config item [{1}] failed.", hook, record.ID);
    }
}

}  // namespace

using core::Logger;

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
    s().index.clear();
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

void ConfigManager::LoadTables(const std::vector<std::shared_ptr<engine::AssetObject>>& assets, const ProgressHandler& onProgress) {
    auto& st = s();
    Clear();
    std::vector<std::shared_ptr<Config>> list;
    for (const auto& asset : assets) {
        auto table = ReadTable(asset.get());
        if (!table || st.tables.count(table->hash())) {
            Logger::LogError("ConfigManager::LoadConfigs: Asset bundle [data] has invalid config asset [{0}], ignore.",
                             asset ? asset->name : std::string("null"));
            continue;
        }
        st.tables[table->hash()] = table;
        list.push_back(table);
    }
    // Tables of one order keep their bundle order.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->orderID() < b->orderID(); });
    if (st.tables.empty()) Logger::LogWarning("Could not find any config assets!");

    std::size_t total = 0;
    for (const auto& table : list) total += table->ItemCount();
    st.records.reserve(total);
    st.index.reserve(total);
    const int tables = static_cast<int>(st.tables.size());
    int count = 0;
    for (const auto& table : list) {
        ++count;
        const int32_t hash = table->hash();
        table->ForEach([&](const std::shared_ptr<ConfigItem>& item) {
            if (!item) return;
            item->set_hash(hash);
            RunHook(*item, "OnLoad", &ConfigItem::OnLoad);
            const int64_t key = KeyOf(hash, item->ID);
            auto [pos, added] = st.index.try_emplace(key, st.records.size());
            if (added) st.records.push_back(item);
            else st.records[*pos] = item;
        });
        if (onProgress) onProgress(table, tables, count);
    }
    for (std::size_t i = 0; i < st.records.size(); ++i) {
        if (i == 0 || st.records[i]->hash() != st.records[i - 1]->hash()) {
            RunHook(*st.records[i], "InitializeOnce", &ConfigItem::InitializeOnce);
        }
    }
    for (const auto& record : st.records) {
        RunHook(*record, "Initialize", &ConfigItem::Initialize);
    }
    Logger::LogDetail("Config load complete! {0} config items loaded.", static_cast<int32_t>(st.records.size()));
    core::Root::Running().DispatchEvent("OnConfigLoaded");
}

}  // namespace boot
