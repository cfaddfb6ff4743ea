// The ledger window showing a ledger of 20,000 rows (target at most 0.5 s):
// from pressing the run button of the report settings dialog to the list
// painted, and the window alone given the computed rows.
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "reports/ledger.h"
#include "ui/books/book_session.h"
#include "ui/reports/ledger_window.h"
#include "ui/widgets/messenger.h"
#include "ui/reports/report_settings_dialog.h"
#include "ui/widgets/window_registry.h"
#include "ui/widgets/window_font.h"

namespace {

using namespace morivane;

// Times the ledger window on a generated cash book whose ledger length is known in advance. Both
// benchmarks share the book and the painting step: one goes through the settings dialog and finds
// the window in the registry, the other computes the table once and hands a copy to a new window
// each time. Only the span between the two clock readings is reported, so building the book and
// deleting the window stay outside it.
constexpr int kLedgerRows = 20000;

// 現金 posts in every entry, across the twelve months of one year: with the
// three closing rows of eleven months and the opening row, 20,000 rows.
Book cashBook() {
    Book book;
    book.info = {"ベンチ商事", "3月期末", "2025年度"};
    const char* names[] = {"現金", "売上高", "仕入高", "普通預金"};
    const char* categories[] = {"資産", "収益", "費用", "資産"};
    std::vector<Account> accounts;
    for (int i = 0; i < 4; ++i) {
        Account a;
        a.code = std::to_string(1000 + i * 1000);
        a.name = names[i];
        a.category = categories[i];
        a.openingBalance = i == 0 ? "1,000,000" : "0";
        accounts.push_back(a);
    }
    book.accounts.assign(accounts);
    // This leaves 20,000 - 1 - 33 = 19,966 entries, each giving 現金 one row; the sum holds only
    // while the entries reach all twelve months.
    const int postings = kLedgerRows - 1 - 11 * 3;
    std::vector<JournalEntry> rows;
    rows.reserve(static_cast<std::size_t>(postings));
    for (int i = 0; i < postings; ++i) {
        // Multiplying before dividing spreads the entries evenly: i = 0 gives month 1, and i =
        // 19,965 gives 239,580 / 19,966 + 1 = 12. Days stop at 28 so that every month has them.
        const int month = i * 12 / postings + 1, day = i % 28 + 1;
        char date[11];
        std::snprintf(date, sizeof date, "2025/%02d/%02d", month, day);
        JournalEntry e;
        e.date = date;
        const bool in = i % 3 != 0;
        // One entry in three pays cash out, to 仕入高 when i is even and to 普通預金 when it is odd, so
        // 現金 stands on exactly one side of each entry.
        e.debitAccount = in ? "現金" : names[2 + i % 2];
        e.creditAccount = in ? "売上高" : "現金";
        e.debitAmount = e.creditAmount = std::to_string(1 + i % 97) + ",000";
        e.description = "ベンチマーク用の仕訳 第" + std::to_string(i) + "号";
        // Drops the slashes: 2025/03/14 becomes 20250314.
        e.sortKey = std::string(date, 4) + std::string(date + 5, 2) + std::string(date + 8, 2);
        rows.push_back(std::move(e));
    }
    book.journal.assign(std::move(rows));
    return book;
}

void paint(LedgerWindow* window) {
    // repaint() draws before it returns, where update() would only queue the drawing; the events
    // still pending are then handled within the measured time.
    window->tableView->viewport()->repaint();
    QApplication::processEvents();
}

void BM_RunButtonToLedgerWindowPainted(benchmark::State& state) {
    BookSession session;
    session.replaceBook(cashBook());
    WindowRegistry windows{QString()};
    ReportSettingsDialog dialog(session, windows);
    dialog.show();
    QApplication::processEvents();
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dialog.runButton->click();
        LedgerWindow* window = windows.find<LedgerWindow>();
        if (!window) {
            state.SkipWithError("no ledger window");
            return;
        }
        paint(window);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        rows = window->tableView->model()->rowCount();
        delete window;  // each run opens the window afresh
    }
    // A ledger of another length would make the timing incomparable, so the run is reported as an
    // error.
    if (rows != kLedgerRows) state.SkipWithError(("the ledger has " + std::to_string(rows) + " rows").c_str());
}
BENCHMARK(BM_RunButtonToLedgerWindowPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_LedgerWindowShowsComputedRows(benchmark::State& state) {
    const Book book = cashBook();
    const PeriodRange all = std::get<PeriodRange>(resolvePeriod(book.journal, {}));
    const ReportTable table = std::get<ReportTable>(ledger(book, "現金", all));
    for (auto _ : state) {
        // The table is moved into the window, so each iteration needs its own copy, made before
        // the clock starts.
        ReportTable copy = table;
        const auto start = std::chrono::steady_clock::now();
        auto* window = new LedgerWindow(nullptr);
        window->showTable(std::move(copy));
        paint(window);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        delete window;
    }
}
BENCHMARK(BM_LedgerWindowShowsComputedRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
