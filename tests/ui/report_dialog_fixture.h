// The report settings dialog over a book, shown and active, with scripted
// messages and an exporter that records what it is handed.
#pragma once

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "scripted_messenger.h"
#include "ui/reports/balance_sheet_window.h"
#include "ui/books/book_session.h"
#include "ui/reports/income_statement_window.h"
#include "ui/reports/journal_report_window.h"
#include "ui/reports/ledger_window.h"
#include "ui/output/report_export_hook.h"
#include "ui/reports/report_settings_dialog.h"
#include "ui_fixture.h"

namespace morivane::test {

struct ExportCall {
    ReportKind kind;
    bool print;  // false: choose a file
    ReportTable table;
    QWidget* window;
};

class RecordingExporter : public ReportExporter {
public:
    void print(ReportKind kind, const ReportTable& table, QWidget* window) override {
        calls.push_back({kind, true, table, window});
    }
    void chooseFile(ReportKind kind, const ReportTable& table, QWidget* window) override {
        calls.push_back({kind, false, table, window});
    }
    void prepare() override { ++prepared; }
    std::vector<ExportCall> calls;
    int prepared = 0;
};

class ReportDialogFixture : public ::testing::Test {
protected:
    void TearDown() override {
        setReportExporter(nullptr);
        delete kept<ReportSettingsDialog>();
        delete kept<LedgerWindow>();
        delete kept<IncomeStatementWindow>();
        delete kept<BalanceSheetWindow>();
        delete kept<JournalReportWindow>();
    }

    // The menu command: the dialog opens, or the open one comes to the front.
    ReportSettingsDialog* showDialog() {
        return windows.show<ReportSettingsDialog>([this] { return new ReportSettingsDialog(session, windows, nullptr); });
    }
    void openDialog(Book book) {
        session.replaceBook(std::move(book));
        dialog = showDialog();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // Back to the dialog after a result window took the front.
    void activateDialog() {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // The list of the two statements, or of the accounts, as the focus
    // passing through the target options fills it.
    void listStatements() {
        focusOn(dialog->statementOption);
        focusOn(dialog->runButton);
    }
    void listAccounts() {
        focusOn(dialog->accountOption);
        focusOn(dialog->runButton);
    }
    // Runs with the item text typed into the list of its kind.
    void runReport(const char* item) {
        const bool statement = item == std::string("損益計算書") || item == std::string("貸借対照表") ||
                               item == std::string("仕訳帳");
        statement ? listStatements() : listAccounts();
        runWith(item);
    }
    // The focus moves as a click or Tab would move it.
    static void focusOn(QWidget* w) { w->setFocus(Qt::TabFocusReason); }
    static void unloadClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QString u8(const char* text) { return QString::fromUtf8(text); }
    static std::vector<QString> items(const QComboBox* combo) {
        std::vector<QString> out;
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i));
        return out;
    }
    // Runs with the item text typed into the list.
    void runWith(const char* item) {
        dialog->itemBox->setEditText(u8(item));
        dialog->runButton->click();
    }

    // The window of that kind the registry keeps, if any.
    template <class W>
    W* kept() const {
        return windows.find<W>();
    }

    ScriptedMessenger messages;
    BookSession session;
    QTemporaryDir workingFolder;
    WindowRegistry windows{workingFolder.path()};
    ReportSettingsDialog* dialog = nullptr;
};

// smallBook with a few entries in April and May 2004.
inline Book bookWithEntries() {
    Book book = smallBook();
    const AccountList& a = book.accounts;
    book.journal.insert(journalEntry("2004/04/01", "現金", "売上高", "3,000", "売上", a));
    book.journal.insert(journalEntry("2004/04/10", "仕入高", "現金", "1,000", "仕入", a));
    book.journal.insert(journalEntry("2004/05/02", "買掛金", "現金", "2,000", "支払", a));
    return book;
}

}  // namespace morivane::test
