// Printing and saving one report from the report settings dialog and the
// result windows: what is printed or saved, which windows go or stay, and
// what a failure of the engine leaves.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "scripted_printer.h"
#include "export_fixture.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Runs reports from the settings dialog through to a recording workbook engine, with the output
// chosen there or through the result window's own button. Both ways in must end alike, so the
// print and save tests loop over both. The engine's work lands in `books`, its starts are counted
// in `started`, and what the user is told lands in `messages`. Finished windows are deleted
// through posted events, so unloadClosedWindows has to run before a window is expected to be gone.
// A small suite at the end follows the save path from the main window.
class ReportOutputTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        Book book = bookWithEntries();
        // The save dialog opens in the folder of this path, which is where the /tmp checked below
        // comes from.
        book.path = "/tmp/帳簿.tmka";
        openDialog(std::move(book));
    }
    // The window is looked up through a function and not held as a pointer, because a successful
    // output deletes it and the next pass makes a new one.
    struct Report {
        const char* item;
        std::function<ReportWindow*()> window;
        ReportKind kind;
        const char* templateName;
    };
    // The item text decides the report: 現金 is an account and gives its ledger. kept returns null
    // once a window is unloaded, and the cast to the base class keeps null as null, so window()
    // can also prove that a window is gone.
    const std::vector<Report> reports{
        {"現金", [this] { return static_cast<ReportWindow*>(kept<LedgerWindow>()); }, ReportKind::Ledger,
         "tmkaprintfile.xls"},
        {"損益計算書", [this] { return static_cast<ReportWindow*>(kept<IncomeStatementWindow>()); },
         ReportKind::IncomeStatement, "plfile.xls"},
        {"貸借対照表", [this] { return static_cast<ReportWindow*>(kept<BalanceSheetWindow>()); },
         ReportKind::BalanceSheet, "bsfile.xls"},
        {"仕訳帳", [this] { return static_cast<ReportWindow*>(kept<JournalReportWindow>()); }, ReportKind::Journal,
         "journalfile.xls"},
    };
};

TEST_F(ReportOutputTest, PrintFillsTheTemplateSavesNothingAndUnloadsTheWindow) {
    for (const Report& r : reports) {
        for (const bool fromWindow : {false, true}) {
            books.clear();
            // runReport fills the item list by moving the focus through the options, which needs
            // the dialog to be the active window again.
            activateDialog();
            (fromWindow ? dialog->showOption : dialog->printOption)->click();
            runReport(r.item);
            // The window is still found even when the run printed at once, since its deletion is
            // merely posted; the check after unloadClosedWindows is what proves it closed.
            ASSERT_NE(r.window(), nullptr);
            if (fromWindow) r.window()->printButton->click();
            unloadClosedWindows();
            EXPECT_EQ(r.window(), nullptr) << r.item << fromWindow;
            ASSERT_EQ(books.size(), 1u) << r.item;
            EXPECT_EQ(books[0]->templatePath.filename(), r.templateName);
            EXPECT_TRUE(books[0]->savedAs.empty());
            ASSERT_EQ(books[0]->printed.size(), 1u);
            // Row first, then column: the company name stands in row 4, column 1 of the printed
            // sheet.
            EXPECT_EQ(books[0]->printed[0].shown(4, 1), session.book().info.companyName) << r.item;
            EXPECT_TRUE(messages.take().empty());
            EXPECT_EQ(saveDialog(), nullptr);
        }
    }
}

TEST_F(ReportOutputTest, PrintAsksThePrinterFirstAndCancelPrintsNothingAndSaysNothing) {
    test::ScriptedPrinterChooser& printer = test::scriptedPrinter();
    for (const bool fromWindow : {false, true}) {
        printer.reset();
        books.clear();
        started = 0;
        printer.answers = {std::nullopt};
        activateDialog();
        (fromWindow ? dialog->showOption : dialog->printOption)->click();
        runReport("仕訳帳");
        if (fromWindow) kept<JournalReportWindow>()->printButton->click();
        EXPECT_EQ(printer.asked, std::vector<bool>{true}) << "a page range may be chosen";
        // The printer is asked before the engine starts, so a cancel leaves no workbook behind.
        EXPECT_EQ(started, 0) << "no engine";
        EXPECT_TRUE(messages.take().empty());
        ASSERT_NE(kept<JournalReportWindow>(), nullptr);
        EXPECT_TRUE(kept<JournalReportWindow>()->isVisible()) << "the window stays for another try";

        const PrintSettings chosen{"経理室", 2, "2-3"};
        printer.answers = {chosen};
        kept<JournalReportWindow>()->printButton->click();
        ASSERT_EQ(books.size(), 1u);
        EXPECT_EQ(books[0]->printSettings, std::vector<PrintSettings>{chosen});
    }
    // The chooser is not a member of the fixture, so its script is cleared by hand before the test
    // ends.
    printer.reset();
}

TEST_F(ReportOutputTest, ChooseFileHidesTheWindowAndTheSaveWritesItsRows) {
    for (const Report& r : reports) {
        for (const bool fromWindow : {false, true}) {
            books.clear();
            started = 0;
            activateDialog();
            (fromWindow ? dialog->showOption : dialog->saveOption)->click();
            runReport(r.item);
            ReportWindow* w = r.window();
            ASSERT_NE(w, nullptr);
            const ReportTable shown = w->table();
            if (fromWindow) w->saveButton->click();
            ASSERT_NE(saveDialog(), nullptr);
            // The dialog carries the kind of report and the window it came from. That window is
            // hidden but has to live on until the save, which is refused without it.
            EXPECT_EQ(saveDialog()->pendingSave().reportKind(), r.kind);
            EXPECT_EQ(saveDialog()->pendingSave().window(), w);
            EXPECT_FALSE(w->isVisible()) << r.item;
            ASSERT_NE(saveDialog(), nullptr);
            EXPECT_TRUE(saveDialog()->isVisible());
            EXPECT_EQ(saveDialog()->folder(), u8("/tmp"));
            EXPECT_EQ(started, 0) << "nothing runs before the save";

            // The typed name has no extension: the dialog adds .xls, its first file type, and the
            // book's folder, giving /tmp/出力.xls.
            saveAs(u8("出力"));
            ASSERT_EQ(books.size(), 1u);
            EXPECT_EQ(books[0]->templatePath.filename(), r.templateName);
            EXPECT_EQ(books[0]->savedAs, std::vector<std::filesystem::path>{"/tmp/出力.xls"});
            EXPECT_TRUE(books[0]->printed.empty());
            // The report's sheet alone: a single ledger has no index.
            ASSERT_EQ(books[0]->sheets.size(), 1u) << r.item;
            const RecordedSheet& sheet = books[0]->sheets.front();
            EXPECT_EQ(sheet.shown(4, 1), session.book().info.companyName);
            // The last list row lands on sheet row n + 5.
            const int last = static_cast<int>(shown.rows.size()) + 5;
            // With 3 rows shown, for example, the last is sheet row 8: it has a hairline and row 9
            // has none, so the sheet ends where the window's list ends.
            EXPECT_TRUE(sheet.hasHairline(last, 1)) << r.item;
            EXPECT_FALSE(sheet.hasHairline(last + 1, 1)) << r.item;
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
            EXPECT_EQ(messages.take(), std::vector<QString>{kSaved});
            unloadClosedWindows();
            EXPECT_EQ(r.window(), nullptr);
            EXPECT_EQ(saveDialog(), nullptr);
        }
    }
}

TEST_F(ReportOutputTest, TheLastReportToOpenTheDialogIsTheOneSaved) {
    activateDialog();
    dialog->saveOption->click();
    runReport("現金");
    WorkbookSaveDialog* first = saveDialog();
    activateDialog();
    // The save option is still selected, so this run opens the save dialog again and replaces the
    // pending ledger save.
    runReport("損益計算書");
    EXPECT_EQ(saveDialog(), first) << "the loaded dialog is reused";
    EXPECT_EQ(first->pendingSave().reportKind(), ReportKind::IncomeStatement);
    EXPECT_EQ(first->pendingSave().window(), kept<IncomeStatementWindow>());
    saveAs(u8("二つ目"));
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->templatePath.filename(), "plfile.xls");
    unloadClosedWindows();
    EXPECT_EQ(kept<IncomeStatementWindow>(), nullptr);
    // The ledger window was hidden when its save was chosen; that save was then replaced, so
    // nothing has closed the window.
    ASSERT_NE(kept<LedgerWindow>(), nullptr) << "the first report stays loaded";
    EXPECT_FALSE(kept<LedgerWindow>()->isVisible());
}

TEST_F(ReportOutputTest, EngineFailureIsToldAndLeavesTheWindowsForAnotherTry) {
    struct Case {
        const char* what;
        // Points at the fixture's switch for one step: a text makes the step fail with it, an
        // empty optional lets it work.
        std::optional<std::string>* failure;
        bool save;
    };
    const Case cases[] = {
        {"start, print", &failStart, false},
        {"start, save", &failStart, true},
        {"print", &failPrint, false},
        {"save", &failSave, true},
    };
    for (const Case& c : cases) {
        failStart = failPrint = failSave = std::nullopt;
        *c.failure = std::string("エンジンの失敗: ") + c.what;
        books.clear();
        activateDialog();
        (c.save ? dialog->saveOption : dialog->printOption)->click();
        runReport("貸借対照表");
        if (c.save) saveAs(u8("失敗"));
        unloadClosedWindows();
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
        // The engine's text must reach the user unchanged, in the first case エンジンの失敗: start,
        // print. One star follows the pointer, the other opens the optional.
        EXPECT_EQ(messages.take(), std::vector<QString>{QString::fromStdString(**c.failure)});
        for (const auto& b : books) EXPECT_TRUE(b->savedAs.empty() && b->printed.empty()) << c.what;
        ASSERT_NE(kept<BalanceSheetWindow>(), nullptr) << c.what;
        // After a failed print the report is still on screen; after a failed save it stays hidden
        // while the save dialog remains in front.
        EXPECT_EQ(kept<BalanceSheetWindow>()->isVisible(), !c.save) << c.what;
        if (c.save) {
            ASSERT_NE(saveDialog(), nullptr);
            EXPECT_TRUE(saveDialog()->isVisible());
            // The completed name has been written back to the box. The second try keeps it as
            // 失敗.xls, because a name already ending in the type's extension gets no second one.
            EXPECT_EQ(saveDialog()->fileNameEdit->text(), u8("失敗.xls"));
        }

        // The same windows do it once the engine works.
        *c.failure = std::nullopt;
        if (c.save)
            saveDialog()->saveButton->click();
        else
            kept<BalanceSheetWindow>()->printButton->click();
        EXPECT_EQ(messages.take(), c.save ? std::vector<QString>{kSaved} : std::vector<QString>{});
        unloadClosedWindows();
        EXPECT_EQ(kept<BalanceSheetWindow>(), nullptr);
        EXPECT_EQ(saveDialog(), nullptr);
    }
}

TEST_F(ReportOutputTest, SavingAReportWhoseWindowWasClosedWritesNothing) {
    activateDialog();
    dialog->saveOption->click();
    runReport("現金");
    // Shown again by a run with 表示, then closed by the user.
    activateDialog();
    dialog->showOption->click();
    // The registry keeps one ledger window, so this run brings back the hidden one that the
    // pending save refers to.
    runReport("現金");
    ASSERT_TRUE(kept<LedgerWindow>()->isVisible());
    kept<LedgerWindow>()->closeButton->click();
    unloadClosedWindows();
    ASSERT_EQ(kept<LedgerWindow>(), nullptr);

    saveAs(u8("空"));
    EXPECT_EQ(started, 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.take(), std::vector<QString>{u8(kReportWindowGoneMessage)});
    EXPECT_TRUE(saveDialog()->isVisible());

    // A later window of the same report is not the one the save was chosen for.
    activateDialog();
    // 表示 is still selected, so this run makes a new window without touching the pending save.
    runReport("現金");
    ASSERT_NE(kept<LedgerWindow>(), nullptr);
    saveAs(u8("空"));
    // Looking the window up by its type would find the new one and write it; the save stays bound
    // to the window it was chosen for.
    EXPECT_EQ(started, 0);
    EXPECT_EQ(messages.take(), std::vector<QString>{u8(kReportWindowGoneMessage)});
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

class MainWindowOutputTest : public MainWindowFixture {
protected:
    // Both windows go before the base class tears down its own. Deleting a null pointer does
    // nothing, so a test that opened neither is covered too.
    void TearDown() override {
        delete kept<WorkbookSaveDialog>();
        delete kept<LedgerWindow>();
        MainWindowFixture::TearDown();
    }
};

TEST_F(MainWindowOutputTest, ResultWindowsOfTheProgramSaveThroughTheSaveDialog) {
    openWindow(smallBook());
    LedgerWindow* w = window->windows().findOrMake<LedgerWindow>([this] { return new LedgerWindow(window.get()); });
    w->showTable({"現金", {}, {{"", "", "前期繰越", "10,000", "", "10,000"}}});
    w->saveButton->click();
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(kept<WorkbookSaveDialog>(), nullptr);
    EXPECT_TRUE(kept<WorkbookSaveDialog>()->isVisible());
    // Addresses are compared: the dialog must work on the main window's own report output and not
    // on another instance.
    EXPECT_EQ(&kept<WorkbookSaveDialog>()->output(), &window->reportOutput());
    EXPECT_EQ(kept<WorkbookSaveDialog>()->pendingSave().reportKind(), ReportKind::Ledger);
    EXPECT_EQ(kept<WorkbookSaveDialog>()->pendingSave().window(), w);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace morivane::test
