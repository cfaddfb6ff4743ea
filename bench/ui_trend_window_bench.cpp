// The monthly trend window with its chart on 500 accounts and 100,000 entries
// over thirteen months (target at most 0.5 s): from the report settings
// dialog's run of the trend to the table and the chart painted.
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QChartView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "model/date.h"
#include "ui/books/book_session.h"
#include "ui/reports/monthly_trend_window.h"
#include "ui/reports/report_settings_dialog.h"
#include "ui/widgets/window_registry.h"

namespace {

using namespace morivane;

constexpr int kAccounts = 500;
constexpr int kEntries = 100000;

// A fifth of the accounts are revenue, a fifth expenses; every entry moves
// one of them against cash, from April 2024 to April 2025.
Book trendBook() {
    Book book;
    book.info = {"ベンチ商事", "3月期末", "2024年度"};
    std::vector<Account> accounts;
    const char* kinds[][2] = {{"資産", "流動資産"}, {"負債", "流動負債"}, {"資本", "資本金"},
                              {"収益", "売上高"},   {"費用", "売上原価"}};
    for (int i = 0; i < kAccounts; ++i) {
        const auto& k = kinds[i % 5];
        accounts.push_back({std::to_string(1000 + i), i == 0 ? "現金" : "科目" + std::to_string(i), k[0], k[1], "",
                            i % 5 < 3 ? "1,000" : "0"});
    }
    book.accounts.assign(accounts);
    std::vector<JournalEntry> rows;
    rows.reserve(kEntries);
    for (int j = 0; j < kEntries; ++j) {
        const int month = j * 13 / kEntries;  // 0..12
        const Date d{2024 + (month + 3) / 12, (month + 3) % 12 + 1, j % 28 + 1};
        const Account& other = accounts[static_cast<std::size_t>(3 + (j % 200) * 5 / 2 % (kAccounts - 5))];
        const bool revenue = other.category == "収益";
        const std::string amount = std::to_string(1 + j % 97) + ",000";
        const std::string& debit = revenue ? accounts[0].name : other.name;
        const std::string& credit = revenue ? other.name : accounts[0].name;
        rows.push_back({d.slashed(), debit, amount, credit, amount, "摘要", buildSortKey(d.compact(), debit, book.accounts)});
    }
    book.journal.assign(std::move(rows));
    return book;
}

void BM_TrendWindowWithChartPainted(benchmark::State& state) {
    BookSession session;
    session.replaceBook(trendBook());
    WindowRegistry windows{QString()};
    ReportSettingsDialog dialog(session, windows);
    dialog.show();
    QApplication::processEvents();
    int months = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dialog.showReport(ReportKind::MonthlyTrend, QString());
        MonthlyTrendWindow* window = windows.find<MonthlyTrendWindow>();
        if (!window) {
            state.SkipWithError("no trend window");
            return;
        }
        window->tableView->viewport()->repaint();
        window->chartView->viewport()->repaint();
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        months = window->tableView->model()->columnCount() - 2;
        delete window;  // each run opens the window afresh
    }
    if (months != 13) state.SkipWithError(("the trend has " + std::to_string(months) + " months").c_str());
}
BENCHMARK(BM_TrendWindowWithChartPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
