// Util::Format with two arguments (log lines) and Util::Parse<int> (config reads).
#include <benchmark/benchmark.h>

#include <string>

#include "util/Util.h"

using util::Util;

static void BM_FormatTwoArgs(benchmark::State& state) {
    const std::string name = "module_equip";
    int value = 12345;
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
        benchmark::DoNotOptimize(Util::Parse<int>(texts[i++ % 5]));
    }
}
BENCHMARK(BM_ParseInt);
