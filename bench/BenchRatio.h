/*
 * Gathers the real time of each measured run while the usual console table is printed, then joins
 * the times by name into a table of ratios. The reporter handed to the library fills its map as
 * results arrive, so the ratios can be printed only after the benchmarks have run, the order main
 * keeps. A name whose partner did not run, as under a filter, gets no row.
 */
#pragma once
// A benchmark main that runs every benchmark and then prints, for each pair "<name>/ours" and
// "<name>/baseline", both times and their ratio, so targets read as ratios against a baseline of
// the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as the mean of repetitions are left out, and a repeated name keeps its
        // last run. Times are in each run's own unit, so both sides of a pair must use the same
        // one.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const
    {
        std::printf("\n%-40s %14s %14s %8s\n", "benchmark", "ours", "baseline", "ratio");
        for (const auto& [name, ours] : m_times) {
            auto slash = name.rfind("/ours");
            if (slash == std::string::npos)
                continue;
            // Whatever follows the five characters of "/ours" is carried over:
            // "Import100k/ours/iterations:2" looks for "Import100k/baseline/iterations:2".
            std::string base = name.substr(0, slash) + "/baseline" + name.substr(slash + 5);
            auto it = m_times.find(base);
            if (it == m_times.end())
                continue;
            std::printf("%-40s %14.1f %14.1f %8.2f\n", name.substr(0, slash).c_str(), ours, it->second,
                        ours / it->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

#define QVX_BENCHMARK_RATIO_MAIN()                                                                           \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        RatioReporter reporter;                                                                              \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                        \
        reporter.PrintRatios();                                                                              \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
