// The reports on a generated book of 500 accounts and 100,000 entries over one
// business year: the income statement, the balance sheet, one ledger (a
// typical account and the cash account that a third of the entries name), and
// the ledgers of all 500 accounts as the print of all ledgers builds them.
//   reports_bench [benchmark flags]
// Also the trial balance, the monthly trend and the book check.
// Aims: statements 50 ms each, one ledger 20 ms, all ledgers 2 s; trial
// balance, monthly trend and book check 50 ms each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/book.h"
#include "model/date.h"
#include "reports/balance_sheet.h"
#include "reports/book_check.h"
#include "reports/income_statement.h"
#include "reports/ledger.h"
#include "reports/monthly_trend.h"
#include "reports/posting_index.h"
#include "reports/report_period.h"
#include "reports/trial_balance.h"

using namespace morivane;

namespace {

constexpr int kAccounts = 500;
constexpr int kEntries = 100000;

const Book& book() {
    static const Book b = [] {
        static const char* const kClasses[][3] = {
            {"資産", "流動資産", ""},         {"資産", "固定資産", "有形固定資産"}, {"負債", "流動負債", ""},
            {"資本", "利益剰余金", "繰越利益"}, {"収益", "売上高", ""},              {"収益", "営業外収益", ""},
            {"費用", "売上原価", ""},         {"費用", "販売費および一般管理費", ""}, {"費用", "営業外費用", ""},
            {"費用", "特別損失", ""},
        };
        Book out;
        out.info = {"株式会社サンプル商事", "3月期末", "平成16年度"};
        std::vector<Account> accounts;
        for (int i = 0; i < kAccounts; ++i) {
            const auto& c = kClasses[i % 10];
            const bool fixedAtZero = std::string(c[0]) == "収益" || std::string(c[0]) == "費用";
            accounts.push_back({std::to_string(1000 + i), i == 0 ? "現金" : "勘定科目" + std::to_string(i), c[0], c[1],
                                c[2], fixedAtZero ? "0" : "1,234,567"});
        }
        out.accounts.assign(accounts);

        std::vector<JournalEntry> journal;
        journal.reserve(kEntries);
        unsigned seed = 12345;
        const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
        for (int j = 0; j < kEntries; ++j) {
            // April 2004 to March 2005.
            const int m = static_cast<int>(next() % 12);
            const Date date{m < 9 ? 2004 : 2005, (m + 3) % 12 + 1, static_cast<int>(next() % 28) + 1};
            const bool cash = next() % 3 == 0;
            const std::string debit = accounts[next() % kAccounts].name;
            const std::string credit = cash ? "現金" : accounts[next() % kAccounts].name;
            const std::string amount = std::to_string(1 + next() % 999) + "," + std::to_string(100 + next() % 900);
            journal.push_back({date.slashed(), debit, amount, credit, amount, "摘要 第" + std::to_string(j) + "号",
                               buildSortKey(date.compact(), debit, out.accounts)});
        }
        out.journal.assign(std::move(journal));
        // As a book read from its file holds them: rows allocated in journal order.
        out.journal.assign(out.journal.rows());
        return out;
    }();
    return b;
}

PeriodRange range(const ReportPeriod& period) { return std::get<PeriodRange>(resolvePeriod(book().journal, period)); }

void check(benchmark::State& state, bool ok) {
    if (!ok) state.SkipWithError("the report failed");
}

void BM_IncomeStatement(benchmark::State& state) {
    book();
    for (auto _ : state) {
        const auto result = incomeStatement(book(), range({}));
        check(state, std::holds_alternative<ReportTable>(result));
        benchmark::DoNotOptimize(result);
    }
}

void BM_BalanceSheet(benchmark::State& state) {
    book();
    for (auto _ : state) {
        const auto result = balanceSheet(book(), range({}));
        check(state, std::holds_alternative<ReportTable>(result));
        benchmark::DoNotOptimize(result);
    }
}

// Arg 0: a typical account; arg 1: 現金, some 36,000 rows.
void BM_Ledger(benchmark::State& state) {
    const std::string name = state.range(0) == 0 ? "勘定科目7" : "現金";
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto result = ledger(book(), name, range({}));
        check(state, std::holds_alternative<ReportTable>(result));
        rows = std::get<ReportTable>(result).rows.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// 任意の期間 from October: the walk before the period, then the period.
void BM_LedgerAnyPeriod(benchmark::State& state) {
    for (auto _ : state) {
        const auto result = ledger(book(), "現金", range({ReportPeriod::Kind::AnyPeriod, "2004/10/01", "2004/12/31"}));
        check(state, std::holds_alternative<ReportTable>(result));
        benchmark::DoNotOptimize(result);
    }
}

void BM_AllLedgers(benchmark::State& state) {
    book();
    for (auto _ : state) {
        const PeriodRange whole = std::get<PeriodRange>(wholeJournal(book().journal));
        const PostingIndex index(book().journal);
        std::size_t rows = 0;
        for (const Account& a : book().accounts) {
            const auto result = ledger(book(), a, whole, {.openingRowWheneverNotZero = true, .postings = &index});
            check(state, std::holds_alternative<ReportTable>(result));
            rows += std::get<ReportTable>(result).rows.size();
        }
        benchmark::DoNotOptimize(rows);
    }
}

}  // namespace

void BM_TrialBalance(benchmark::State& state) {
    book();
    for (auto _ : state) {
        const auto result = trialBalance(book(), range({}));
        check(state, std::holds_alternative<ReportTable>(result));
        benchmark::DoNotOptimize(result);
    }
}

void BM_MonthlyTrend(benchmark::State& state) {
    book();
    for (auto _ : state) {
        const auto result = monthlyTrend(book());
        check(state, std::holds_alternative<MonthlyTrend>(result));
        benchmark::DoNotOptimize(result);
    }
}

// In the file's order, as the command line checks a book just read.
void BM_BookCheck(benchmark::State& state) {
    book();
    for (auto _ : state) {
        const auto findings = checkBook(book(), CheckOrder::Stored);
        check(state, findings.size() < 1000);
        benchmark::DoNotOptimize(findings);
    }
}

BENCHMARK(BM_IncomeStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ledger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerAnyPeriod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllLedgers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyTrend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookCheck)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
