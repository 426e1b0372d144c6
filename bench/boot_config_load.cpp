// Loading a generated data bundle of 50 config tables x 2,000 records (bundle read, table texts parsed into
// records, records indexed with their hooks), next to pugixml alone parsing the same 50 table texts. That anchor
// is given the texts in memory while the load also reads the bundle file, so a second, like-for-like anchor has
// pugixml read the same bundle file and then the same texts.
// The bundle read alone, the table texts read alone and the same records built without text show where the
// load's time goes.
//
// Where the time goes (perf, the optimised build, the table texts alone): the row scan and its records' making some
// 35%, the values' conversion some 35% (short numbers and texts, a branch per character: a branch-free read of eight
// digits at a time measured slower on a table's columns), the heap some 17% (one list per record: allocated, freed
// with the previous load and merged by glibc when the next table's block is asked for), the rows' number checks 4%
// and the count of rows ahead 3%. The whole load adds the previous load's teardown (some 12%), the index and the load
// hooks (9%) and the bundle read (4%: a byte search finds each inline text's end and the parser reads only the index
// around them, checked to parse as the file would, else the whole file is parsed as before).
// The reader takes each row's attributes in the order the last row had them and reads a plain value (a short
// number, a list of them, a text) into its field on the way, so a value is not scanned twice and a row read whole
// takes no second pass; any other value is read by its field's own read, in the row's order of reads. A text's '&'
// is looked for in the scan's own search for its end: a library search per short text cost more than the scan.
// Measured pinned to one core (medians of 7, three runs, CPU time): the load from 2.9-3.0x to 2.45-2.6x pugixml,
// and from 1.9-2.0x to 1.7x the like-for-like anchor; the texts alone from 2.45-2.6x to 2.2-2.35x. Short of 2x: what
// the data model costs by itself (the records built without text, 0.9x, their lists' allocation above all), with the
// teardown, the index and the hooks, leaves less time for the scan and the conversions than pugixml's parse takes.
// The index no longer reads the records again for their IDs, InitializeOnce finds each table's first record without
// a pass over them all, and a hook a record class leaves as the base's empty one is not called: cachegrind counts
// the load's first-level data misses down a third (6.5 to 4.4 million reads over the run) and, with the short number
// reads in line, its instructions down 5%: the load runs 1.9x pugixml's instructions and 1.4x its misses. Pinned, on
// a noisy machine, the hook and integer changes took the load from 3.05-3.13x to 2.75-2.77x pugixml (like-for-like
// from 1.96-2.05x to 1.65-1.81x), the two builds run in turn.
// The next step was in the data model: a record's short number list (core::SmallVector) holds its first 16 bytes of
// values in itself, so a list of a few numbers is no allocation at load and no free at the next. With it: a list's
// members read straight into it (through a buffer, its 16-byte reload waited on the four stores before it), a
// decimal read that takes the point out of the digit loop, no call of UnusableField for a class that does not
// override it, no number check for a row the scan read whole when its only numbers are plain decimals (always
// finite), texts copied without assign's overlap checks, a table without OnLoad taken into the index as soon as it
// is read (its records still in the cache), and g++ clearing a new record with vector stores rather than rep stos.
// callgrind counts the load at 845 million instructions against pugixml's 583 (1.45x, from 1.92x); pinned on a quiet
// machine the load runs 1.71-1.76x pugixml's parse (from 2.70-2.78x; medians 1.57-1.76x), 1.11-1.16x the
// like-for-like anchor, the texts alone 1.31x. What is left over the texts (some 0.45x) is the bundle read (0.1x),
// the previous load's teardown (its records destroyed, each table's pointers released) and the index.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
#include "core/SmallVector.h"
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
    std::optional<core::SmallVector<int32_t>> rewards;  // the usual form of a record's number list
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
        item->rewards = core::SmallVector<int32_t>{i, i + 1, i + 2};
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
                item->rewards = core::SmallVector<int32_t>{i, i + 1, i + 2};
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
