// The main window over a journal of 100,000 entries: opening it from the book
// file (target at most 1 s), adding one entry from pressing 追加 to the
// journal list repainted (target at most 5 ms, also with a search on, and
// while the recovery copy of the book is taken and written), and a
// search from a typed condition to the list repainted (target at most 50 ms),
// and an account given a new name and code with the 4,000 entries naming it
// following, to the list repainted (target at most 200 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include "model/book_file.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/books/book_session.h"
#include "ui/journal/journal_search_bar.h"
#include "ui/books/recovery_copy.h"
#include "ui/journal/main_window.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/window_font.h"

namespace {

using namespace morivane;

Book longBook(std::size_t entries) {
    Book book;
    book.info = {"ベンチ商事", "3月期末", "2025年度"};
    std::vector<Account> accounts;
    const char* categories[] = {"資産", "負債", "資本", "収益", "費用"};
    for (int i = 0; i < 50; ++i) {
        Account a;
        a.code = std::to_string(1000 + i * 100);
        a.name = "勘定科目" + std::to_string(i);
        a.category = categories[i % 5];
        a.openingBalance = "0";
        accounts.push_back(a);
    }
    book.accounts.assign(accounts);
    std::vector<JournalEntry> rows;
    rows.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const int dayOfYear = static_cast<int>(i * 365 / entries);
        const int month = dayOfYear / 31 % 12 + 1, day = dayOfYear % 28 + 1;
        char date[11];
        std::snprintf(date, sizeof date, "2025/%02d/%02d", month, day);
        JournalEntry e;
        e.date = date;
        e.debitAccount = accounts[i % 50].name;
        e.creditAccount = accounts[(i + 7) % 50].name;
        e.debitAmount = e.creditAmount = "12,345";
        e.description = "ベンチマーク用の仕訳 " + std::to_string(i % 1000);
        e.sortKey = std::string(date, 4) + std::string(date + 5, 2) + std::string(date + 8, 2) +
                    accounts[i % 50].code.substr(0, 3);
        rows.push_back(std::move(e));
    }
    book.journal.assign(std::move(rows));
    return book;
}

std::string& bookFile() {
    static QTemporaryDir dir;
    static std::string path = [] {
        const std::string p = QDir(dir.path()).filePath(QStringLiteral("long.tmka")).toStdString();
        if (writeBookFile(longBook(100000), p)) std::fprintf(stderr, "could not write the book\n");
        return p;
    }();
    return path;
}

void BM_OpenMainWindowWith100kEntries(benchmark::State& state) {
    const std::string& path = bookFile();
    for (auto _ : state) {
        QTemporaryDir working;
        BookSession session;
        MainWindow window(session, working.path());
        auto read = readBookFile(path);
        session.replaceBook(std::move(std::get<Book>(read)));
        window.show();
        window.journalView->viewport()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.journalView->model()->rowCount());
    }
}
BENCHMARK(BM_OpenMainWindowWith100kEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

// Presses 追加 once an iteration, timed to the journal list repainted; a
// search given is typed into the shown bar first. With the recovery copy on,
// the program starts in a working folder of its own, the time runs on to the
// events after the press handled (a copy taken then, of the rows' pointers on
// this thread, counts), and the user pauses 10 ms between entries while the
// copy is encoded and written on its own thread; "slowest_ms" is the worst.
void addEntriesTo100kJournal(benchmark::State& state, const char* search, bool recoveryCopy = false) {
    QTemporaryDir working;
    BookSession session;
    MainWindow window(session, working.path());
    if (recoveryCopy) window.startUp();
    session.replaceBook(longBook(100000));
    window.show();
    if (search) {
        window.showSearch();
        window.searchBar->text->setText(QString::fromUtf8(search));
    }
    QApplication::processEvents();
    window.dateEdit->setText(QStringLiteral("2025/07/15"));
    window.debitAccountBox->setEditText(QString::fromUtf8("勘定科目3"));
    window.creditAccountBox->setEditText(QString::fromUtf8("勘定科目8"));
    const int listedBefore = window.journalView->model()->rowCount();
    double slowest = 0;
    for (auto _ : state) {
        window.debitAmountEdit->setText(QStringLiteral("1,000"));
        window.creditAmountEdit->setText(QStringLiteral("1,000"));
        window.descriptionEdit->setText(QString::fromUtf8("追加"));
        const auto start = std::chrono::steady_clock::now();
        window.addButton->click();
        window.journalView->viewport()->repaint();
        if (recoveryCopy) QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
        if (recoveryCopy) {
            QThread::msleep(10);
            QApplication::processEvents();
        }
    }
    state.counters["slowest_ms"] = slowest * 1000;
    const auto added = static_cast<int>(state.iterations());
    if (session.book().journal.size() != 100000 + static_cast<std::size_t>(added))
        state.SkipWithError("entries were not added");
    // Each new entry is listed, matching the search or not.
    if (window.journalView->model()->rowCount() != listedBefore + added)
        state.SkipWithError("the new entries were not all listed");
    if (recoveryCopy) {
        window.recoveryCopy().waitIdle();
        const RecoveryCopyFiles copy = window.recoveryCopy().files();
        if (copy.bookFile.empty() || !QFile::exists(QString::fromStdString(copy.copyPath())))
            state.SkipWithError("no recovery copy was written");
    }
}

void BM_AddOneEntryTo100kJournal(benchmark::State& state) { addEntriesTo100kJournal(state, nullptr); }
BENCHMARK(BM_AddOneEntryTo100kJournal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// With the search bar shown and a condition the new entries do not meet
// (1,100 entries of the journal do).
void BM_AddOneEntryTo100kJournalWhileSearching(benchmark::State& state) {
    addEntriesTo100kJournal(state, "仕訳 12");
}
BENCHMARK(BM_AddOneEntryTo100kJournalWhileSearching)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// One condition typed into the bar, from the key to the list repainted; the
// conditions take turns so each iteration searches the whole journal anew.
void BM_Search100kJournal(benchmark::State& state) {
    QTemporaryDir working;
    BookSession session;
    MainWindow window(session, working.path());
    session.replaceBook(longBook(100000));
    window.show();
    window.showSearch();
    QApplication::processEvents();
    struct Condition { QLineEdit* field; const char* text; };
    const Condition conditions[] = {{window.searchBar->text, "仕訳 12"},
                                    {window.searchBar->amountFrom, "12,345"},
                                    {window.searchBar->dateFrom, "2025/06/01"}};
    std::size_t turn = 0;
    for (auto _ : state) {
        const Condition& c = conditions[turn++ % std::size(conditions)];
        const auto start = std::chrono::steady_clock::now();
        c.field->setText(QString::fromUtf8(c.text));
        window.journalView->viewport()->repaint();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        window.searchBar->clear();
    }
}
BENCHMARK(BM_Search100kJournal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// As the first add with the recovery copy on (above).
void BM_AddOneEntryTo100kJournalWithRecoveryCopy(benchmark::State& state) {
    addEntriesTo100kJournal(state, nullptr, true);
}
BENCHMARK(BM_AddOneEntryTo100kJournalWithRecoveryCopy)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

// The part of the copy taken on the window's thread.
void BM_RecoverySnapshotOf100kBook(benchmark::State& state) {
    const Book book = longBook(100000);
    for (auto _ : state) {
        Book copy = book;
        benchmark::DoNotOptimize(copy.journal.size());
    }
}
BENCHMARK(BM_RecoverySnapshotOf100kBook)->Unit(benchmark::kMillisecond);

// The chart handed back with one account renamed and re-coded: the entries
// that name it take the name and the entries it debits new keys and places,
// as one step, to the list repainted; the step is undone between iterations.
void BM_RenameAccountUsedBy100kJournal(benchmark::State& state) {
    QTemporaryDir working;
    BookSession session;
    MainWindow window(session, working.path());
    session.replaceBook(longBook(100000));
    window.show();
    AccountList renamed = session.book().accounts;
    Account changed = renamed.at(3);
    changed.name = "改名した勘定科目";
    changed.code = "9900";
    renamed.replace(renamed.idAt(3), changed);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.setAccounts(renamed);
        window.journalView->viewport()->repaint();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (session.book().journal.at(session.book().journal.size() - 1).debitAccount != changed.name)
            state.SkipWithError("the entries did not follow the account");
        session.undoStack()->undo();
    }
}
BENCHMARK(BM_RenameAccountUsedBy100kJournal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
