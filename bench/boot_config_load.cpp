// Loading a generated data bundle of 50 config tables x 2,000 records (bundle read, table texts parsed into
// records, records indexed with their hooks), next to pugixml alone parsing the same 50 table texts. That anchor
// is given the texts in memory while the load also reads the bundle file (itself mostly pugixml scanning the
// texts' CDATA), so a second, like-for-like anchor has pugixml read the same bundle file and then the same texts.
// The bundle read alone, the table texts read alone and the same records built without text show where the
// load's time goes.
//
// Profiled in the optimised build (perf, the whole load): the item scan with the attributes matched to their fields
// is about a third (31%), the values' conversion 14% (integer lists 7%, decimals 4%, integers 2.5%), the heap 11%
// (a quarter of it glibc merging the previous load's freed lists when the next table's block is asked for), the
// bundle's parse by pugixml 9% with the kernel's copy of the file 2%, the index and the load hooks 7%, the
// bad-number checks 3% and the count of rows ahead of the read 2-4%. The scan is bound by latency: each value's end
// is searched from the one before. Counting the rows 64 characters at a time and checking finite decimals in line
// took the table texts from 2.76x to 2.69x; a 64-character mask of stops and blanks for the row scan made it slower
// (3.0x: two or three mask loads a row, where the eight-character steps find most values' ends in one or two) and
// was dropped, and so was a sixteen-character step for those searches (no gain beyond the machine's noise).
// Measured pinned to one core on a machine shared with builds (medians of 3, CPU time), before and after: the load
// 4.04x and 3.91x pugixml (31-33 ms against 8.0-9.0), and after them 2.53x the like-for-like anchor (12.2-12.9 ms);
// the table texts alone 2.76x and 2.69x, the bundle read 0.53x and 0.52x, the records built without text 0.88x and
// 0.94x. Within 2x of the texts-in-memory anchor the whole load would have about 17 ms: the bundle read (4.4) and the
// index, hooks and freeing of the previous load (about 5) leave some 8 ms for the texts, whose records alone (their
// lists' allocation, construction and freeing) take about 5: out of reach for the reader alone, without a bundle
// read that does not scan the texts twice or records that do not allocate a list each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <unistd.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchRatio.h"

#include "boot/config/ConfigManager.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/Logger.h"
#include "engine/assets/AssetBundle.h"
#include "engine/log/Console.h"

namespace bench {

constexpr int kTables = 50;
constexpr int kRecords = 2000;

template <int N>
class BenchInfo : public boot::ConfigItem {
public:
    std::string name;
    int32_t level = 0;
    float rate = 0;
    std::vector<int32_t> rewards;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("level", level);
        v("rate", rate);
        v("rewards", rewards);
        ConfigItem::Fields(v);
    }
};
template <int N>
class BenchInfos : public boot::ConfigOf<BenchInfo<N>> {};

}  // namespace bench

namespace {

namespace fs = std::filesystem;

// The generated bundle file is removed when the program ends.
struct TempFile {
    fs::path path;
    TempFile() = default;
    TempFile(TempFile&& other) noexcept : path(std::exchange(other.path, {})) {}
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile() {
        std::error_code ec;
        if (!path.empty()) fs::remove(path, ec);
    }
};

struct Data {
    TempFile bundle;
    std::vector<std::string> texts;
    std::vector<boot::ConfigManager::TableFactory> readers;  // by table, as registered
};

template <int N>
std::string TableText() {
    bench::BenchInfos<N> table;
    table.name = "config_benchinfos";
    for (int i = 0; i < bench::kRecords; ++i) {
        auto item = std::make_shared<bench::BenchInfo<N>>();
        item->ID = i + 1;
        item->name = "record " + std::to_string(i);
        item->level = i % 90;
        item->rate = static_cast<float>(i) / 8.0f;
        item->rewards = {i, i + 1, i + 2};
        table.items.push_back(item);
    }
    return configxml::ConfigExtendedMethods::ToXml(table);
}

template <int... N>
void Generate(Data& data, std::integer_sequence<int, N...>) {
    (data.readers.push_back([](std::string_view text) -> std::shared_ptr<boot::Config> {
        return configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<bench::BenchInfos<N>>>(0, text);
    }),
     ...);
    for (int i = 0; i < bench::kTables; ++i)
        boot::ConfigManager::RegisterFactory("BenchInfo" + std::to_string(i),
                                             data.readers[static_cast<std::size_t>(i)]);
    (data.texts.push_back(TableText<N>()), ...);
}

const Data& TestData() {
    static const Data data = [] {
        Data d;
        Generate(d, std::make_integer_sequence<int, bench::kTables>{});
        std::string doc = "<bundle name=\"data\" format=\"1\">";
        for (int i = 0; i < bench::kTables; ++i)
            doc += "<asset name=\"config_" + std::to_string(i) + "\" kind=\"config\" type=\"BenchInfo" +
                   std::to_string(i) + "\"><![CDATA[" + d.texts[static_cast<std::size_t>(i)] + "]]></asset>";
        doc += "</bundle>";
        d.bundle.path = fs::temp_directory_path() / ("bench_boot_data_" + std::to_string(::getpid()));
        std::ofstream(d.bundle.path, std::ios::binary) << doc;
        core::Logger::enabled = false;
        engine::Console::SetEnabled(false);
        return d;
    }();
    return data;
}

void BM_ConfigLoad(benchmark::State& state) {
    const auto& data = TestData();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(data.bundle.path);
        boot::ConfigManager::LoadTables(bundle->LoadAllAssets(engine::AssetKind::Config));
        if (boot::ConfigManager::recordCount() != static_cast<std::size_t>(bench::kTables * bench::kRecords))
            state.SkipWithError("records missing");
        bundle->Unload(false);
    }
    state.counters["records"] = static_cast<double>(boot::ConfigManager::recordCount());
    boot::ConfigManager::Clear();
}
BENCHMARK(BM_ConfigLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BundleReadOnly(benchmark::State& state) {
    const auto& data = TestData();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(data.bundle.path);
        auto assets = bundle->LoadAllAssets(engine::AssetKind::Config);
        benchmark::DoNotOptimize(assets.data());
        bundle->Unload(false);
    }
}
BENCHMARK(BM_BundleReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TableTextsReadOnly(benchmark::State& state) {
    const auto& data = TestData();
    for (auto _ : state) {
        for (std::size_t i = 0; i < data.texts.size(); ++i) {
            auto table = data.readers[i](data.texts[i]);
            benchmark::DoNotOptimize(table.get());
        }
    }
}
BENCHMARK(BM_TableTextsReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same records built with no text at all: what the data model costs by itself.
void BM_RecordsBuiltOnly(benchmark::State& state) {
    (void)TestData();
    for (auto _ : state) {
        for (int t = 0; t < bench::kTables; ++t) {
            auto table = std::make_shared<bench::BenchInfos<0>>();
            table->BeginItems(bench::kRecords);
            for (int i = 0; i < bench::kRecords; ++i) {
                auto* item = static_cast<bench::BenchInfo<0>*>(table->AddItem());
                item->ID = i + 1;
                item->name = "record " + std::to_string(i);
                item->level = i % 90;
                item->rate = static_cast<float>(i) / 8.0f;
                item->rewards = {i, i + 1, i + 2};
            }
            benchmark::DoNotOptimize(table.get());
        }
    }
}
BENCHMARK(BM_RecordsBuiltOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PugixmlParseOnly(benchmark::State& state) {
    const auto& data = TestData();
    for (auto _ : state) {
        for (const auto& text : data.texts) {
            pugi::xml_document doc;
            auto ok = doc.load_buffer(text.data(), text.size());
            benchmark::DoNotOptimize(ok);
        }
    }
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The like-for-like anchor of the whole load: pugixml reading the same bundle file too, then each table text.
void BM_PugixmlBundleAndTexts(benchmark::State& state) {
    const auto& data = TestData();
    for (auto _ : state) {
        pugi::xml_document bundle;
        if (!bundle.load_file(data.bundle.path.c_str())) state.SkipWithError("bundle unread");
        for (pugi::xml_node asset : bundle.document_element().children("asset")) {
            const std::string_view text = asset.text().get();
            pugi::xml_document doc;
            auto ok = doc.load_buffer(text.data(), text.size());
            benchmark::DoNotOptimize(ok);
        }
    }
}
BENCHMARK(BM_PugixmlBundleAndTexts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCH_RATIO_MAIN({"BM_ConfigLoad", "BM_PugixmlParseOnly"}, {"BM_ConfigLoad", "BM_PugixmlBundleAndTexts"},
                 {"BM_BundleReadOnly", "BM_PugixmlParseOnly"}, {"BM_TableTextsReadOnly", "BM_PugixmlParseOnly"},
                 {"BM_RecordsBuiltOnly", "BM_PugixmlParseOnly"})
