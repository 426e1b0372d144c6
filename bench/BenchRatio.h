#pragma once
// A benchmark main that also prints, after the usual table, each measured benchmark's time as
// a multiple of its anchor's time in the same run (CPU time per iteration; with
// --benchmark_repetitions=N the ratio of the fastest runs and of the medians; with
// --benchmark_report_aggregates_only, of the medians alone).
//
//     BENCH_RATIO_MAIN({"BM_Encode", "BM_MemcpySameBytes"}, {"BM_Decode", "BM_MemcpySameBytes"})
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

struct Pair {
    const char* measured;
    const char* anchor;
    // The measured benchmark does `scale` times the anchor's work per iteration: the ratio is per unit of work
    // (a benchmark's own figure at 16,000 objects against its figure at 1,000: scale 16).
    double scale = 1;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            else if (run.aggregate_name == "median") m_medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Pair& pair : m_pairs) {
            auto measured = m_times.find(pair.measured);
            auto anchor = m_times.find(pair.anchor);
            if (measured == m_times.end() || anchor == m_times.end()) {
                // --benchmark_report_aggregates_only hands over the aggregates alone: the medians still compare.
                auto m = m_medians.find(pair.measured), a = m_medians.find(pair.anchor);
                if (m != m_medians.end() && a != m_medians.end())
                    std::printf("%-28s %6.2fx %s%s (median of the repetitions)\n", pair.measured,
                                m->second / pair.scale / a->second, pair.anchor, PerUnit(pair).c_str());
                continue;
            }
            std::printf("%-28s %6.2fx %s%s (fastest)  %6.2fx (median) over %zu run(s)\n", pair.measured,
                        Min(measured->second) / pair.scale / Min(anchor->second), pair.anchor, PerUnit(pair).c_str(),
                        Median(measured->second) / pair.scale / Median(anchor->second), measured->second.size());
        }
        std::fflush(stdout);
    }

private:
    static std::string PerUnit(const Pair& pair) {
        if (pair.scale == 1) return {};
        char text[48];
        std::snprintf(text, sizeof text, " per unit of work (%gx the work)", pair.scale);
        return text;
    }
    static double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::vector<Pair> m_pairs;
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;
};

inline int Main(int argc, char** argv, std::initializer_list<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter{std::vector<Pair>(pairs)};
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchratio

#define BENCH_RATIO_MAIN(...) \
    int main(int argc, char** argv) { return benchratio::Main(argc, argv, {__VA_ARGS__}); }
