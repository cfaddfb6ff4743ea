// The spreadsheet output's cost: the engine's start and stop alone, and the
// save of a 2,000-row ledger with them (target: at most 5 s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "export/office_engine.h"
#include "export/report_export.h"

namespace morivane {
namespace {

// Builds the table that BM_SaveLedger saves, in blocks of 170 rows: 169 postings that each raise
// the balance by 1,234, then a total row that leaves it unchanged. For 2,000 rows that makes 11
// full blocks and 130 postings of a twelfth, with no total after them.
ReportTable ledgerOf(int rows) {
    ReportTable t{"現金", {}, {}, "111"};
    const auto fig = [](long yen) { return ReportCell::ofAmount(Amount::fromYen(yen)); };
    long balance = 0;
    for (int i = 0; i < rows; ++i) {
        // Row 170 gets month 2, day 3; days stop at 28, so every month has them.
        const int month = i / 170 % 12 + 1, day = i % 28 + 1;
        if (i % 170 == 169) {
            t.rows.push_back({"", "", "", fig(1234000), fig(0), fig(balance)});
            continue;
        }
        balance += 1234;
        char date[16];
        std::snprintf(date, sizeof date, "2024/%02d/%02d", month, day);
        t.rows.push_back({date, "売上", "店頭売上 第" + std::to_string(i) + "号", fig(1234), "", fig(balance)});
    }
    return t;
}

void BM_EngineStartStop(benchmark::State& state) {
    for (auto _ : state) {
        // Destroyed at the end of each pass, so the stop is timed too.
        OfficeEngine engine;
        benchmark::DoNotOptimize(engine.processId());
    }
}
BENCHMARK(BM_EngineStartStop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SaveLedger(benchmark::State& state) {
    const ReportTable table = ledgerOf(static_cast<int>(state.range(0)));
    const BookInfo info{"森商事株式会社", "3月", "2024年度"};
    const auto target = std::filesystem::temp_directory_path() / ("morivane-bench-" + std::to_string(::getpid()) + ".xls");
    // Later passes save to the same path; building the table and removing the file stay outside
    // the timing.
    for (auto _ : state) saveReport(ReportKind::Ledger, {table, info}, target);
    std::filesystem::remove(target);
}
BENCHMARK(BM_SaveLedger)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace morivane

BENCHMARK_MAIN();
