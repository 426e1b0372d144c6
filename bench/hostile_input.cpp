// Readers of outside input on texts built to be hard for them: the time per byte (or per entry) must not grow
// with the size. Each benchmark reports its fitted complexity; O(N) is the target, O(N^2) the fault it guards.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/log/Console.h"
#include "util/TextChecks.h"

namespace {

void BM_RichTextMarkup(benchmark::State& state, std::string unit) {
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += unit;
    for (auto _ : state) benchmark::DoNotOptimize(util::TextCheckFunctions::ParseStringTags(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK_CAPTURE(BM_RichTextMarkup, ColourEnds, std::string("[-]"))
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity();
BENCHMARK_CAPTURE(BM_RichTextMarkup, SizeTags, std::string("[s7]"))
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity();

void BM_BundleIndex(benchmark::State& state) {
    std::string index = "<bundle name=\"big\" format=\"1\">";
    for (int64_t i = 0; i < state.range(0); ++i)
        index += "<asset name=\"t" + std::to_string(i) + "\" kind=\"text\">x</asset>";
    index += "</bundle>";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(index.data()), index.size());
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromMemory(bytes);
        if (bundle) bundle->Unload(false);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BundleIndex)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    engine::Console::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
