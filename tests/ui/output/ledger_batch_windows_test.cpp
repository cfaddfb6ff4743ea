// LedgerWorkbookDialog and the runs over every account from the windows, on the recording
// engine: the dialog's states, its checks, what is saved or printed and which
// windows go or stay.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "scripted_printer.h"
#include "export_fixture.h"
#include "model/date.h"
#include "reports/ledger.h"
#include "ui/output/ledger_batch_output.h"
#include "ui/output/ledger_workbook_dialog.h"

namespace morivane::test {
namespace {

// Drives the run over every account twice: through LedgerWorkbookDialog, which writes a workbook,
// and through runPrintAllLedgers, which prints. Both work on the same session book and recording
// engine, so a test acts on the widgets, then reads books, messages and started to see what the
// engine was asked to do. The workbook path needs two dialogs in order: WorkbookSaveDialog takes
// the file name, then LedgerWorkbookDialog takes the period and starts the run. The
// LedgerBatchMenus tests enter the same two runs from MainWindow's actions.
class LedgerBatchWindows : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        Book book = bookWithEntries();
        // The folder of the book's path is where the workbook is expected: the name 総勘定元帳 typed in
        // the save dialog ends as /tmp/総勘定元帳.xls.
        book.path = "/tmp/帳簿.tmka";
        session.replaceBook(std::move(book));
    }
    void TearDown() override {
        delete kept<LedgerWorkbookDialog>();
        ExportFixture::TearDown();
    }
    // The menu's way in: WorkbookSaveDialog for the ledger workbook, a name saved there, LedgerWorkbookDialog in front.
    LedgerWorkbookDialog* openLedgerWorkbookDialog() {
        output.openSaveDialog(PendingSave::ledgerWorkbook(), nullptr);
        saveAs(u8("総勘定元帳"));
        LedgerWorkbookDialog* d = kept<LedgerWorkbookDialog>();
        // An ASSERT failing inside saveAs leaves only saveAs, and ASSERT cannot be used here
        // because this method returns a value. So null is handed back and each caller asserts on
        // it.
        if (!d) return nullptr;
        // A widget reports hasFocus() only in the active window, so the focus checks depend on
        // this activation and the wait after it.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return d;
    }
    // click() emits clicked() as a user's press does; setChecked() would emit only toggled().
    static void choose(QRadioButton* option) { option->click(); }
};

TEST_F(LedgerBatchWindows, TheSaveDialogsSaveShowsTheLedgerWorkbookDialogInItsStartState) {
    LedgerWorkbookDialog* d = openLedgerWorkbookDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    ASSERT_NE(saveDialog(), nullptr) << "WorkbookSaveDialog stays loaded for its path";
    EXPECT_FALSE(saveDialog()->isVisible());
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(d->saveButton->isDefault());
    EXPECT_TRUE(d->allOption->isChecked());
    const QString today = QString::fromStdString(todayText());
    EXPECT_EQ(d->fromDateEdit->text(), today);
    EXPECT_EQ(d->toDateEdit->text(), today);

    struct State {
        QRadioButton* option;
        bool fromEnabled, toEnabled;
    };
    // The dialog starts with allOption checked, so that option comes last: each click then really
    // changes the selection.
    for (const State& s : {State{d->anyPeriodOption, true, true}, State{d->fromStartOption, false, true},
                           State{d->allOption, false, false}}) {
        choose(s.option);
        EXPECT_EQ(d->fromDateEdit->isEnabled(), s.fromEnabled) << s.option->text().toStdString();
        EXPECT_EQ(d->toDateEdit->isEnabled(), s.toEnabled) << s.option->text().toStdString();
    }
}

TEST_F(LedgerBatchWindows, SaveWritesTheWorkbookAndKeepsThePeriodForNextTime) {
    // Without a ledger window open beforehand, the check below that none is left would pass on its
    // own.
    showReport<LedgerWindow>({"現金", ledgerColumns(), {}});  // a ledger the user left open
    LedgerWorkbookDialog* d = openLedgerWorkbookDialog();
    ASSERT_NE(d, nullptr);
    choose(d->fromStartOption);
    d->toDateEdit->setText(u8("2004/04/30"));
    d->saveButton->click();
    // Has to come before the kept<>() checks below, which tell the windows that were unloaded from
    // the dialog that stays.
    unloadClosedWindows();

    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->savedAs, std::vector<std::filesystem::path>{"/tmp/総勘定元帳.xls"});
    ASSERT_EQ(books[0]->sheets.size(), 7u);
    EXPECT_EQ(books[0]->sheets[1].name, "現金");
    // 期首から 2004/04/30: the May payment is not on the cash sheet.
    EXPECT_EQ(books[0]->sheets[1].shown(8, 4), "仕入");
    // Row 8 holds the last entry inside the period, so an empty row 9 shows that the end date cut
    // the list.
    EXPECT_FALSE(books[0]->sheets[1].at(9, 4));
    EXPECT_EQ(messages.take(), std::vector<QString>{kSaved});
    EXPECT_EQ(saveDialog(), nullptr);
    EXPECT_EQ(kept<LedgerWindow>(), nullptr) << "the ledger window goes with the run";
    ASSERT_EQ(kept<LedgerWorkbookDialog>(), d) << "LedgerWorkbookDialog stays loaded";
    EXPECT_FALSE(d->isVisible());

    // The same object comes back, and the option and end date set before the first run are still
    // in it.
    ASSERT_EQ(openLedgerWorkbookDialog(), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->fromStartOption->isChecked());
    EXPECT_EQ(d->toDateEdit->text(), u8("2004/04/30"));
    EXPECT_FALSE(d->fromDateEdit->isEnabled());
}

TEST_F(LedgerBatchWindows, FailedChecksKeepTheDialogAndFocusTheBoxAtFault) {
    struct Case {
        const char *from, *to;
        const char* message;
        MessageIcon icon;
        bool focusFrom, focusTo;
    };
    // In order: a month 13 in the first box, an empty second box, a valid period without entries,
    // and a period whose start is after its end. Only the third has the Error icon and leaves both
    // boxes without focus.
    const Case cases[] = {
        {"2004/13/01", "2004/04/30", "正しい日付を入力してください。", MessageIcon::None, true, false},
        {"2004/04/01", "", "正しい日付を入力してください。", MessageIcon::None, false, true},
        {"2004/06/01", "2004/06/30", "集計対象がありません。", MessageIcon::Error, false, false},
        {"2004/05/01", "2004/04/30", "日付を正しく設定してください。", MessageIcon::None, true, false},
    };
    LedgerWorkbookDialog* d = openLedgerWorkbookDialog();
    ASSERT_NE(d, nullptr);
    choose(d->anyPeriodOption);
    for (const Case& c : cases) {
        // Moves the focus off the date boxes, so that a box found focused was focused by this
        // round's check. Otherwise the second case would leave toDateEdit focused and the third,
        // which expects neither box, would fail.
        d->cancelButton->setFocus();
        d->fromDateEdit->setText(u8(c.from));
        d->toDateEdit->setText(u8(c.to));
        d->saveButton->click();
        ASSERT_EQ(messages.shown().size(), 1u) << c.message;
        EXPECT_EQ(messages.shown()[0].text, u8(c.message));
        EXPECT_EQ(messages.shown()[0].icon, c.icon) << c.message;
        // Empties the record, so that the count of exactly one message holds in the next round
        // too.
        messages.take();
        EXPECT_EQ(d->fromDateEdit->hasFocus(), c.focusFrom) << c.message;
        EXPECT_EQ(d->toDateEdit->hasFocus(), c.focusTo) << c.message;
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(saveDialog(), nullptr);
        EXPECT_EQ(started, 0) << c.message;
    }

    // An account name that cannot be a sheet name, told before anything starts.
    Book book = bookWithEntries();
    // A slash is not allowed in an Excel sheet name.
    book.accounts.insert(account("9000", "仮払/立替", "資産"));
    session.replaceBook(std::move(book));
    // The boxes still hold the reversed period of the last case, 2004/05/01 to 2004/04/30. With
    // all entries chosen the period plays no part, and the account name is what stops the run.
    choose(d->allOption);
    d->saveButton->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains(u8("科目「仮払/立替」")));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(LedgerBatchWindows, EmptyJournalComesFirstAndCancelUnloadsBothDialogs) {
    Book book = smallBook();
    session.replaceBook(std::move(book));
    LedgerWorkbookDialog* d = openLedgerWorkbookDialog();
    ASSERT_NE(d, nullptr);
    choose(d->anyPeriodOption);
    // Two things are wrong at once, the date and the empty journal; the single message shows which
    // check runs first.
    d->fromDateEdit->setText(u8("not a date"));
    d->saveButton->click();
    const auto shown = messages.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u8("仕訳がないので集計できません"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);

    // Cancel drops LedgerWorkbookDialog as well, whereas a successful save keeps it loaded with
    // its period.
    d->cancelButton->click();
    unloadClosedWindows();
    EXPECT_EQ(kept<LedgerWorkbookDialog>(), nullptr);
    EXPECT_EQ(saveDialog(), nullptr);
}

TEST_F(LedgerBatchWindows, EngineFailureIsToldAndTheDialogCanRunAgain) {
    failSave = "保存できませんでした。";
    LedgerWorkbookDialog* d = openLedgerWorkbookDialog();
    ASSERT_NE(d, nullptr);
    d->saveButton->click();
    unloadClosedWindows();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("保存できませんでした。"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    messages.take();
    // Lifts the scripted failure, so the second run through the same dialog can succeed.
    failSave.reset();
    ASSERT_EQ(openLedgerWorkbookDialog(), d);
    d->saveButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{kSaved});
}

TEST_F(LedgerBatchWindows, PrintAllPrintsEveryAccountAndClosesTheLedgerWindow) {
    showReport<LedgerWindow>({"現金", ledgerColumns(), {}});
    EXPECT_EQ(runPrintAllLedgers(session, windows, nullptr, output.engine()), BatchOutcome::Done);
    unloadClosedWindows();
    ASSERT_EQ(books.size(), 1u) << "one job, a fresh form for every account";
    // One entry means one print job, and its value is the number of accounts in it.
    EXPECT_EQ(books[0]->printJobs, std::vector<int>{static_cast<int>(session.book().accounts.size())});
    ASSERT_EQ(books[0]->printed.size(), session.book().accounts.size());
    EXPECT_EQ(books[0]->printed[5].shown(4, 5), "旅費交通費");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("すべて印刷しました。")});
    EXPECT_EQ(kept<LedgerWindow>(), nullptr);

    // The messages of the first run were taken above, so the failure text must be the only one
    // here.
    failPrint = "印刷できませんでした。";
    EXPECT_EQ(runPrintAllLedgers(session, windows, nullptr, output.engine()), BatchOutcome::Failed);
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("印刷できませんでした。")});
}

TEST_F(LedgerBatchWindows, PrintAllGoesToThePrinterChosenAndCancelStartsNothing) {
    test::ScriptedPrinterChooser& printer = test::scriptedPrinter();
    // The chooser is one object shared by the whole test program, as main() installs it. It is
    // reset before and after, so that scripted answers neither arrive from another test nor leak
    // into one.
    printer.reset();
    // One answer for each run: no value cancels the first, the settings go to the second.
    printer.answers = {std::nullopt, PrintSettings{"経理室", 3, ""}};
    EXPECT_EQ(runPrintAllLedgers(session, windows, nullptr, output.engine()), BatchOutcome::Cancelled);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(runPrintAllLedgers(session, windows, nullptr, output.engine()), BatchOutcome::Done);
    EXPECT_EQ(printer.asked, (std::vector<bool>{false, false})) << "no page range: a job holds many accounts";
    // The loop below would pass without checking anything if no workbook had been opened.
    ASSERT_FALSE(books.empty());
    for (const auto& b : books) EXPECT_EQ(b->printSettings, (std::vector<PrintSettings>{{"経理室", 3, ""}}));
    messages.take();
    printer.reset();
}

// The main window's two menu items, through MainWindow's own output.
class LedgerBatchMenus : public MainWindowFixture, protected RecordedOutputs {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow(bookWithEntries());
        sheetNames = {"目次", "元帳"};
        // Needs the window from openWindow(). From here the menu items run on the recording
        // engine.
        window->reportOutput().setEngine(factory());
    }
    void TearDown() override {
        // Both dialogs go before the base class takes down its own fixture.
        delete kept<LedgerWorkbookDialog>();
        delete kept<WorkbookSaveDialog>();
        MainWindowFixture::TearDown();
    }
};

TEST_F(LedgerBatchMenus, PrintAllAsksFirstWithNoAsTheDefault) {
    messages.answer(false);
    window->printAllLedgersAction->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    const ShownMessage question = messages.shown()[0];
    EXPECT_TRUE(question.question);
    EXPECT_FALSE(question.yesIsDefault);
    EXPECT_EQ(question.icon, MessageIcon::Warning);
    EXPECT_EQ(question.text, QString::fromUtf8(kPrintAllQuestion));
    EXPECT_TRUE(books.empty());
    // The refused question is cleared, so the two messages counted below are the second question
    // and the closing notice.
    messages.take();

    messages.answer(true);
    window->printAllLedgersAction->trigger();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->printed.size(), session.book().accounts.size());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, u8("すべて印刷しました。"));
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Information);
}

TEST_F(LedgerBatchMenus, LedgerWorkbookGoesThroughTheSaveDialogThenThePeriod) {
    window->ledgerWorkbookAction->trigger();
    WorkbookSaveDialog* files = kept<WorkbookSaveDialog>();
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->pendingSave().isLedgerWorkbook());
    EXPECT_TRUE(files->isVisible());
    files->fileNameEdit->setText(u8("元帳"));
    files->saveButton->click();
    LedgerWorkbookDialog* period = kept<LedgerWorkbookDialog>();
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(period->isVisible());
    EXPECT_FALSE(files->isVisible());
    // Saving in the first dialog only settles the file name; no workbook is opened until the
    // period is confirmed.
    EXPECT_TRUE(books.empty());
    period->saveButton->click();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->savedAs,
              std::vector<std::filesystem::path>{QDir(folder.path()).filePath(u8("元帳.xls")).toStdString()});
    EXPECT_EQ(messages.take(), std::vector<QString>{kSaved});
}

}  // namespace
}  // namespace morivane::test
