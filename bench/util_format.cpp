// Util::Format with two arguments (log lines), Util::Parse<int> (config reads) and Util::Parse<double> beside
// std::from_chars reading the same texts.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "BenchRatio.h"

#include "util/Util.h"

using util::Util;

static void BM_FormatTwoArgs(benchmark::State& state) {
    const std::string name = "module_equip";
    int value = 12345;
    // The number grows by one each pass, so no two neighbouring passes format the same text.
    for (auto _ : state) {
        auto s = Util::Format("Load module [{0}] with id {1}", name, value);
        benchmark::DoNotOptimize(s);
        ++value;
    }
}
BENCHMARK(BM_FormatTwoArgs);

static void BM_FormatTwoNumbersWithSpecs(benchmark::State& state) {
    double ratio = 0.125;
    for (auto _ : state) {
        auto s = Util::Format("{0:F2} / {1:00}", ratio, 7);
        benchmark::DoNotOptimize(s);
        ratio += 0.001;
    }
}
BENCHMARK(BM_FormatTwoNumbersWithSpecs);

static void BM_ParseInt(benchmark::State& state) {
    const std::string texts[] = {"42", " 1200 ", "-7", "#1F", "100000"};
    std::size_t i = 0;
    for (auto _ : state) {
        // One text is parsed per pass, in turn (0 to 4, then 0 again), so the reported time
        // averages the five forms; the 5 must match the array's length.
        benchmark::DoNotOptimize(Util::Parse<int>(texts[i++ % 5]));
    }
}
BENCHMARK(BM_ParseInt);

// Texts both readers take: whole numbers, fractions, signs and exponents as config tables hold them.
static const std::string kDoubleTexts[] = {"0.125", "42",    "-7.5",   "1200.75", "3.14159265358979",
                                           "2.5e3", "0.001", "-0.0625"};
// Eight texts now; derived from the array, so the item counts of both double benchmarks follow
// when a text is added.
constexpr std::size_t kDoubleTextCount = sizeof(kDoubleTexts) / sizeof(kDoubleTexts[0]);

static void BM_ParseDouble(benchmark::State& state) {
    for (auto _ : state) {
        // One pass parses the whole table, so the time per iteration covers eight parses, while
        // items per second counts single ones.
        for (const auto& text : kDoubleTexts) benchmark::DoNotOptimize(Util::Parse<double>(text));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDoubleTextCount));
}
BENCHMARK(BM_ParseDouble);

static void BM_FromCharsDouble(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : kDoubleTexts) {
            double v = 0;
            // std::from_chars skips no leading space and takes no plus sign, and on failure leaves
            // v at 0 without stopping the run, so the shared texts must avoid both forms.
            std::from_chars(text.data(), text.data() + text.size(), v);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDoubleTextCount));
}
BENCHMARK(BM_FromCharsDouble);

// Both strings must match the names registered above.
BENCH_RATIO_MAIN({"BM_ParseDouble", "BM_FromCharsDouble"})
