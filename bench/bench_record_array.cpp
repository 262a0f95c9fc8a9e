// The record array against std::vector of the same records, 10^6 records of 32 bytes (the size of
// the bulletin index record): appending, inserting and removing at random places, and looking up.
// The array trades slower lookups (a walk of the block chain) for insertions and removals that copy
// one block instead of the rest of the table.
#include "core/RecordArray.h"
#include "bench/BenchRatio.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kRecords = 1000000;
constexpr WORD kRecordSize = 32;
constexpr int kOpsPerIteration = 64;

struct Record {
    BYTE bytes[kRecordSize];
};

void FillTable(CRecordArray& table, int count)
{
    for (int i = 0; i < count; ++i)
        std::memcpy(table.Add(), &i, sizeof i);
}

std::vector<Record> FilledVector(int count)
{
    std::vector<Record> v(size_t(count), Record{});
    for (int i = 0; i < count; ++i)
        std::memcpy(v[size_t(i)].bytes, &i, sizeof i);
    return v;
}

void Append_ours(benchmark::State& state)
{
    for (auto _ : state) {
        CRecordArray table(kRecordSize);
        FillTable(table, kRecords);
        benchmark::DoNotOptimize(table.GetAt(kRecords - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void Append_baseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<Record> v;
        for (int i = 0; i < kRecords; ++i) {
            v.emplace_back();
            std::memcpy(v.back().bytes, &i, sizeof i);
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void Insert_ours(benchmark::State& state)
{
    CRecordArray table(kRecordSize);
    FillTable(table, kRecords);
    std::mt19937 rng(1);
    for (auto _ : state)
        for (int k = 0; k < kOpsPerIteration; ++k)
            std::memcpy(table.InsertAt(LONG(rng() % DWORD(table.GetCount() + 1))), &k, sizeof k);
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void Insert_baseline(benchmark::State& state)
{
    std::vector<Record> v = FilledVector(kRecords);
    std::mt19937 rng(1);
    for (auto _ : state)
        for (int k = 0; k < kOpsPerIteration; ++k) {
            auto at = v.insert(v.begin() + long(rng() % (v.size() + 1)), Record{});
            std::memcpy(at->bytes, &k, sizeof k);
        }
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void Remove_ours(benchmark::State& state)
{
    CRecordArray table(kRecordSize);
    FillTable(table, kRecords);
    std::mt19937 rng(2);
    for (auto _ : state)
        for (int k = 0; k < kOpsPerIteration; ++k)
            table.RemoveAt(LONG(rng() % DWORD(table.GetCount())));
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

void Remove_baseline(benchmark::State& state)
{
    std::vector<Record> v = FilledVector(kRecords);
    std::mt19937 rng(2);
    for (auto _ : state)
        for (int k = 0; k < kOpsPerIteration; ++k)
            v.erase(v.begin() + long(rng() % v.size()));
    state.SetItemsProcessed(state.iterations() * kOpsPerIteration);
}

// Random lookups in a table a few splits away from packed, as tables are between compactions.
void Lookup_ours(benchmark::State& state)
{
    CRecordArray table(kRecordSize);
    FillTable(table, kRecords);
    std::mt19937 rng(3);
    for (int k = 0; k < 10; ++k)
        table.InsertAt(LONG(rng() % DWORD(table.GetCount())));
    for (auto _ : state)
        for (int k = 0; k < 1000; ++k)
            benchmark::DoNotOptimize(table.GetAt(LONG(rng() % DWORD(kRecords))));
    state.SetItemsProcessed(state.iterations() * 1000);
}

void Lookup_baseline(benchmark::State& state)
{
    std::vector<Record> v = FilledVector(kRecords);
    std::mt19937 rng(3);
    for (auto _ : state)
        for (int k = 0; k < 1000; ++k)
            benchmark::DoNotOptimize(&v[rng() % DWORD(kRecords)]);
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

// Short minimum times keep the whole run to a few seconds; the ratios are stable at that length.
BENCHMARK(Append_ours)->Name("Append/ours")->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(Append_baseline)->Name("Append/baseline")->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(Insert_ours)->Name("Insert/ours")->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Insert_baseline)->Name("Insert/baseline")->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Remove_ours)->Name("Remove/ours")->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Remove_baseline)->Name("Remove/baseline")->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Lookup_ours)->Name("Lookup/ours")->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Lookup_baseline)->Name("Lookup/baseline")->Unit(benchmark::kMicrosecond)->MinTime(0.2);

QVX_BENCHMARK_RATIO_MAIN()
