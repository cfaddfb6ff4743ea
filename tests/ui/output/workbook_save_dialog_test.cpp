// WorkbookSaveDialog: where it opens, what it lists, the name it saves under, and what
// its buttons leave behind.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "export_fixture.h"
#include "keyboard.h"
#include "reports/ledger.h"
#include "ui/books/folder_list.h"
#include "ui/output/ledger_workbook_dialog.h"

namespace morivane::test {
namespace {

// Drives the save dialog directly, opened through `output` over a ledger window with one row, and
// checks its folder, its listing, the name it saves under and what is left after a save, a refusal
// or a cancel. The book's folder and the process's current directory are two different temporary
// folders, so a path built from the wrong one shows up. Answers to the overwrite question are
// queued before the click that asks it. The last two tests use a save of the ledger workbook,
// which writes nothing here but leads on to a second dialog.
class WorkbookSaveDialogTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(elsewhere.isValid());
        // The current directory belongs to the whole process, so the old one is remembered here
        // and put back in TearDown, which runs before the member folders are destroyed and
        // `elsewhere` is removed.
        previous = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        Book book = bookWithEntries();
        // The book file itself is not created; its folder is what the dialog uses.
        book.path = inFolder("帳簿.tmka");
        session.replaceBook(std::move(book));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        ExportFixture::TearDown();
    }
    std::string inFolder(const char* name) const {
        return QDir(folder.path()).filePath(QString::fromUtf8(name)).toStdString();
    }
    void touch(const char* name) const {
        QFile f(QString::fromStdString(inFolder(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The ledger window with one row, its save dialog open.
    void chooseFileForLedger() {
        showReport<LedgerWindow>({"現金", ledgerColumns(), {{"2004/04/01", "売上高", "売上", "3,000", "", "13,000"}}});
        output.chooseFile(ReportKind::Ledger, kept<LedgerWindow>()->table(), kept<LedgerWindow>());
        ASSERT_NE(saveDialog(), nullptr);
    }
    // The texts come in display order, so comparing them checks the sorting too.
    static QStringList listed(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }

    QTemporaryDir folder, elsewhere;
    QString previous;
};

TEST_F(WorkbookSaveDialogTest, OpensInTheBookFolderListingItsWorkbooks) {
    touch("b.xls");
    touch("a.xls");
    touch("memo.txt");
    touch("OLD.XLS");
    // Neither OLD.XLS nor this folder may be listed: the extension is matched in its exact case,
    // and directories are left out even when their name fits. b.xls was made before a.xls to show
    // that the list is sorted.
    QDir(folder.path()).mkdir(QStringLiteral("sub.xls"));
    chooseFileForLedger();
    WorkbookSaveDialog* d = saveDialog();
    EXPECT_FALSE(d->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_NE(d->minimumSize(), d->maximumSize()) << "sizeable";
    EXPECT_TRUE(d->saveButton->isDefault());
    EXPECT_EQ(d->fileNameEdit->maxLength(), QLineEdit().maxLength()) << "no length limit";
    EXPECT_EQ(d->folder(), folder.path());
    EXPECT_EQ(d->folderList->path(), folder.path());
    EXPECT_EQ(listed(d->fileList), (QStringList{u8("a.xls"), u8("b.xls")}));
}

TEST_F(WorkbookSaveDialogTest, TheFileTypeListStartsAtXlsAndChoosesWhatIsListed) {
    touch("a.xls");
    touch("b.xlsx");
    touch("c.pdf");
    chooseFileForLedger();
    WorkbookSaveDialog* d = saveDialog();
    QStringList types;
    for (int i = 0; i < d->fileTypeBox->count(); ++i) types << d->fileTypeBox->itemText(i);
    EXPECT_EQ(types, (QStringList{u8("Excel 97-2003 ブック (*.xls)"), u8("Excel ブック (*.xlsx)"),
                                  u8("OpenDocument スプレッドシート (*.ods)"), u8("PDF (*.pdf)")}));
    EXPECT_EQ(d->fileType(), FileType::Xls);
    // The list follows the box at once, without the dialog being opened again.
    d->fileTypeBox->setCurrentIndex(1);
    EXPECT_EQ(listed(d->fileList), QStringList{u8("b.xlsx")});
    d->fileTypeBox->setCurrentIndex(3);
    EXPECT_EQ(listed(d->fileList), QStringList{u8("c.pdf")});
}

TEST_F(WorkbookSaveDialogTest, WithoutABookFolderItOpensInTheWorkingFolder) {
    // First no path at all, then a path whose folder `gone` does not exist; both fall back to the
    // working folder.
    for (const std::string& path : {std::string(), inFolder("gone/帳簿.tmka")}) {
        session.setPath(path);
        chooseFileForLedger();
        EXPECT_EQ(saveDialog()->folder(), windows.workingFolder()) << path;
        EXPECT_NE(QDir::currentPath(), windows.workingFolder()) << "not where the process stands";
        // Deleted so that the next pass starts with a dialog made for its own path.
        delete saveDialog();
    }
}

// The ending is compared exactly, case included: with row 0, report becomes report.xls and
// report.xls stays, but REPORT.XLS becomes REPORT.XLS.xls. With row 1, report.xls does not count
// as complete and becomes report.xls.xlsx.
TEST_F(WorkbookSaveDialogTest, NameGetsTheChosenTypesExtensionUnlessItEndsInExactlyThat) {
    struct Case {
        const char* typed;
        int type;  // the file type box's row
        const char* saved;
    };
    const Case cases[] = {
        {"report", 0, "report.xls"},     {"report.xls", 0, "report.xls"},     {"REPORT.XLS", 0, "REPORT.XLS.xls"},
        {"元帳 4月", 0, "元帳 4月.xls"}, {"report", 1, "report.xlsx"},        {"report.xls", 1, "report.xls.xlsx"},
        {"report.ods", 2, "report.ods"}, {"report.PDF", 3, "report.PDF.pdf"},
    };
    for (const auto& [typed, type, saved] : cases) {
        books.clear();
        chooseFileForLedger();
        WorkbookSaveDialog* d = saveDialog();
        d->fileTypeBox->setCurrentIndex(type);
        d->fileNameEdit->setText(u8(typed));
        d->saveButton->click();
        ASSERT_EQ(books.size(), 1u) << typed;
        EXPECT_EQ(books[0]->savedAs, std::vector<std::filesystem::path>{inFolder(saved)});
        EXPECT_EQ(messages.take(), std::vector<QString>{kSaved});
        // The finished save has closed the dialog and the ledger window; deleting them here gives
        // the next pass new ones.
        unloadClosedWindows();
    }
}

TEST_F(WorkbookSaveDialogTest, SelectedFileWinsOverTheTypedNameAndIsReplacedAfterAQuestion) {
    touch("a.xls");
    touch("b.xls");
    chooseFileForLedger();
    WorkbookSaveDialog* d = saveDialog();
    d->fileList->setCurrentRow(1);
    d->fileNameEdit->setText(u8("typed"));
    // Before the save, targetPath follows the typed text as it stands, without an extension. The
    // selected row 1, b.xls, takes over in the click.
    EXPECT_EQ(d->targetPath(), inFolder("typed"));
    // The answer is queued first because the question is asked inside the click.
    messages.answer(true);
    d->saveButton->click();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->savedAs, std::vector<std::filesystem::path>{inFolder("b.xls")});
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(messages.shown()[0].question);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    // No is the default, so pressing Enter at the question keeps the old file.
    EXPECT_FALSE(messages.shown()[0].yesIsDefault);
    EXPECT_EQ(messages.take(), (std::vector<QString>{u8("同じファイル名が存在しますが上書きしますか？"), kSaved}));
    EXPECT_FALSE(messages.answersLeft());
}

// No keeps the file and the dialog, for another name; a new name saves without asking.
TEST_F(WorkbookSaveDialogTest, NoToReplacingSavesNothing) {
    touch("元帳.xls");
    chooseFileForLedger();
    messages.answer(false);
    // The typed name has no extension, yet the question comes: the check for an existing file
    // looks at the completed name, 元帳.xls.
    saveAs(u8("元帳"));
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("同じファイル名が存在しますが上書きしますか？")});
    EXPECT_EQ(started, 0);
    unloadClosedWindows();
    ASSERT_NE(saveDialog(), nullptr);
    EXPECT_TRUE(saveDialog()->isVisible());
    EXPECT_EQ(saveDialog()->focusWidget(), saveDialog()->fileNameEdit);

    // No answer is queued for this name, and the single message below shows that no question was
    // asked.
    saveAs(u8("新しい元帳"));
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->savedAs, std::vector<std::filesystem::path>{inFolder("新しい元帳.xls")});
    EXPECT_EQ(messages.take(), std::vector<QString>{kSaved});
}

TEST_F(WorkbookSaveDialogTest, EmptyNameIsRefusedAndTheDialogStays) {
    chooseFileForLedger();
    // The text has to be tested as typed, since with the extension added it would no longer be
    // empty.
    saveAs(QString());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("ファイル名を入力してください。")});
    EXPECT_EQ(started, 0);
    unloadClosedWindows();
    ASSERT_NE(saveDialog(), nullptr);
    EXPECT_TRUE(saveDialog()->isVisible());
    EXPECT_NE(kept<LedgerWindow>(), nullptr);
}

TEST_F(WorkbookSaveDialogTest, CancelUnloadsTheDialogAndLeavesTheReportHidden) {
    for (const bool escape : {false, true}) {
        chooseFileForLedger();
        WorkbookSaveDialog* d = saveDialog();
        if (escape) {
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            d->cancelButton->click();
        }
        unloadClosedWindows();
        EXPECT_EQ(saveDialog(), nullptr) << escape;
        ASSERT_NE(kept<LedgerWindow>(), nullptr);
        EXPECT_FALSE(kept<LedgerWindow>()->isVisible());
    }
    EXPECT_EQ(started, 0);
}

TEST_F(WorkbookSaveDialogTest, LedgerWorkbookOverAnExistingFileAsksFirst) {
    touch("総勘定元帳.xls");
    // This kind of save belongs to no report window, hence the null.
    output.openSaveDialog(PendingSave::ledgerWorkbook(), nullptr);
    messages.answer(false);
    saveAs(u8("総勘定元帳"));
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("同じファイル名が存在しますが上書きしますか？")});
    EXPECT_EQ(kept<LedgerWorkbookDialog>(), nullptr);
    messages.answer(true);
    saveAs(u8("総勘定元帳"));
    // Yes leads on to the next dialog and nothing has been written yet, so no message about a
    // finished save follows the question.
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("同じファイル名が存在しますが上書きしますか？")});
    ASSERT_NE(kept<LedgerWorkbookDialog>(), nullptr);
    EXPECT_TRUE(kept<LedgerWorkbookDialog>()->isVisible());
}

TEST_F(WorkbookSaveDialogTest, LedgerWorkbookHidesTheDialogBehindThePeriodDialogWhichReadsItsTargetPath) {
    output.openSaveDialog(PendingSave::ledgerWorkbook(), nullptr);
    saveAs(u8("総勘定元帳"));
    // Running the posted deletions shows that the dialog was hidden and not closed.
    unloadClosedWindows();
    ASSERT_NE(kept<LedgerWorkbookDialog>(), nullptr);
    EXPECT_TRUE(kept<LedgerWorkbookDialog>()->isVisible());
    ASSERT_NE(saveDialog(), nullptr) << "stays loaded for the workbook's own dialog";
    EXPECT_FALSE(saveDialog()->isVisible());
    // After the click targetPath includes the added .xls; before a save it gives the typed text as
    // it is.
    EXPECT_EQ(saveDialog()->targetPath(), inFolder("総勘定元帳.xls"));
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(messages.take().empty());
}

}  // namespace
}  // namespace morivane::test
