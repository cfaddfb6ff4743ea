// The new-book wizard (first step, basic information, chart of accounts) and
// the basic-information window on its own.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "book_windows.h"
#include "keyboard.h"
#include "ui/accounts/account_editor.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

class WizardTest : public MainWindowFixture {
protected:
    // The new-book command after its question: an emptied book and the first step.
    NewBookWizard* startWizard() {
        openWindow(smallBook());
        session.replaceBook(Book{});
        NewBookWizard* first = showNewBookWizard(window->windows(), session, window.get());
        EXPECT_TRUE(activate(first));
        return first;
    }
    template <class Window>
    Window* next() {
        settle();
        Window* w = shownWindow<Window>();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && activate(w));
        return w;
    }
    QString writeEarlierBook() {
        Book earlier;
        earlier.info = {"前年商事", "3月期末", "2024年度"};
        earlier.accounts.assign({Account{"1010", "現金", "資産", "流動資産", "", "12,345"},
                                 Account{"3010", "資本金", "資本", "資本金", "", "1,000,000"},
                                 Account{"4010", "売上高", "収益", "売上高", "", "0"}});
        earlier.journal.insert(journalEntry("2024/04/01", "現金", "売上高", "500", "売上", earlier.accounts));
        const QString path = QDir(folder.path()).filePath(QStringLiteral("前年.tmka"));
        EXPECT_FALSE(writeBookFile(earlier, path.toStdString()));
        return path;
    }
    void typeInfo(BasicInfoDialog* info, const char* company, const char* period, const char* year) {
        fill(info->companyNameEdit, u8(company));
        fill(info->closingPeriodEdit, u8(period));
        fill(info->fiscalYearEdit, u8(year));
    }
};

TEST_F(WizardTest, ABlankBookThroughTheThreeSteps) {
    NewBookWizard* first = startWizard();
    EXPECT_TRUE(first->blankBookOption->isChecked());
    press(Qt::Key_Return);  // 次へ is the default

    BasicInfoDialog* info = next<BasicInfoDialog>();
    EXPECT_EQ(shownWindow<NewBookWizard>(), nullptr);
    EXPECT_TRUE(info->backButton->isVisible() && info->nextButton->isVisible() && info->cancelButton->isVisible());
    EXPECT_FALSE(info->changeButton->isVisible());
    EXPECT_TRUE(info->nextButton->isDefault());
    EXPECT_TRUE(info->companyNameEdit->text().isEmpty());
    typeInfo(info, "新会社", "2月20日", "2025年度");
    press(Qt::Key_Return);

    AccountEditor* editor = next<AccountEditor>();
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    EXPECT_EQ(session.book().info, (BookInfo{"新会社", "2月20日", "2025年度"}));
    EXPECT_EQ(window->companyNameLabel->text(), u8("新会社"));
    EXPECT_TRUE(editor->backButton->isVisible() && editor->finishButton->isVisible());
    EXPECT_FALSE(editor->closeButton->isVisible());
    EXPECT_EQ(editor->workingList().size(), 0u);
    fill(editor->codeEdit, u8("1010"));
    fill(editor->nameEdit, u8("現金"));
    choose(editor->categoryBox, u8("資産"));
    leaveTo(editor->sectionBox);
    fill(editor->openingBalanceEdit, u8("50000"));
    editor->addButton->click();
    editor->finishButton->click();  // 完了
    settle();

    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
    ASSERT_EQ(session.book().accounts.size(), 1u);
    EXPECT_EQ(session.book().accounts.at(0).openingBalance, "50,000");
    EXPECT_EQ(window->debitAccountBox->count(), 1);
    EXPECT_TRUE(session.book().path.empty());
}

TEST_F(WizardTest, StartingFromAnEarlierBookKeepsItsInformationAndChartButNotItsJournalOrPath) {
    const QString earlier = writeEarlierBook();
    NewBookWizard* first = startWizard();
    QTest::mouseClick(first->earlierBookOption, Qt::LeftButton);
    EXPECT_TRUE(first->earlierBookOption->isChecked());
    BookFileDialog* files = next<BookFileDialog>();
    EXPECT_EQ(files->mode(), BookFileDialogMode::Open);
    ASSERT_EQ(files->fileList->count(), 1);
    files->fileList->setCurrentRow(0);
    files->openButton->click();
    EXPECT_TRUE(messages.take().empty()) << "no question: the company name is blank";
    EXPECT_EQ(session.book().path, earlier.toStdString());
    EXPECT_EQ(session.book().journal.size(), 1u);

    ASSERT_TRUE(activate(first));
    first->nextButton->click();
    EXPECT_TRUE(session.book().path.empty());
    EXPECT_TRUE(session.book().journal.empty());
    BasicInfoDialog* info = next<BasicInfoDialog>();
    EXPECT_EQ(info->companyNameEdit->text(), u8("前年商事"));
    EXPECT_EQ(info->fiscalYearEdit->text(), u8("2024年度"));
    info->nextButton->click();
    AccountEditor* editor = next<AccountEditor>();
    ASSERT_EQ(editor->workingList().size(), 3u);
    EXPECT_EQ(editor->workingList().at(1).openingBalance, "1,000,000");
    editor->finishButton->click();
    settle();

    const Book& book = session.book();
    EXPECT_EQ(book.info, (BookInfo{"前年商事", "3月期末", "2024年度"}));
    EXPECT_EQ(book.accounts.size(), 3u);
    EXPECT_EQ(book.accounts.at(0).openingBalance, "12,345");
    EXPECT_TRUE(book.journal.empty());
    EXPECT_TRUE(book.path.empty());
    EXPECT_EQ(window->balanceAccountBox->count(), 3);

    overwriteSave(session, window->windows(), window.get());
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(shownWindow<BookFileDialog>(), nullptr);
    EXPECT_EQ(shownWindow<BookFileDialog>()->mode(), BookFileDialogMode::SaveFromOverwriteSave);
}

TEST_F(WizardTest, ChoosingTheEarlierBookByKeyboardOpensNoDialog) {
    NewBookWizard* first = startWizard();
    first->earlierBookOption->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_TRUE(first->earlierBookOption->isChecked());
    settle();
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
    first->nextButton->click();
    BasicInfoDialog* info = next<BasicInfoDialog>();
    EXPECT_TRUE(info->companyNameEdit->text().isEmpty());
    EXPECT_FALSE(session.book().inUse());
}

TEST_F(WizardTest, CancellingTheFirstStepLeavesAnEmptyBookWithABlankPath) {
    writeEarlierBook();
    NewBookWizard* first = startWizard();
    QTest::mouseClick(first->earlierBookOption, Qt::LeftButton);
    BookFileDialog* files = next<BookFileDialog>();
    files->fileList->setCurrentRow(0);
    files->openButton->click();
    ASSERT_TRUE(session.book().inUse());

    ASSERT_TRUE(activate(first));
    press(Qt::Key_Escape);  // キャンセル answers Esc
    settle();
    EXPECT_EQ(shownWindow<NewBookWizard>(), nullptr);
    EXPECT_FALSE(session.book().inUse());
    EXPECT_TRUE(session.book().accounts.empty());
    EXPECT_TRUE(session.book().journal.empty());
    EXPECT_TRUE(session.book().path.empty());
    EXPECT_EQ(window->debitAccountBox->count(), 0);
    EXPECT_TRUE(window->bookPathLabel->text().isEmpty());
}

// Wherever the wizard is cancelled, nothing of the earlier book stays.
TEST_F(WizardTest, CancellingALaterStepAlsoLeavesAnEmptyBook) {
    const QString earlier = writeEarlierBook();
    for (const bool atTheChart : {false, true}) {
        SCOPED_TRACE(atTheChart ? "at the chart" : "at the basic information");
        NewBookWizard* first = startWizard();
        QTest::mouseClick(first->earlierBookOption, Qt::LeftButton);
        BookFileDialog* files = next<BookFileDialog>();
        files->fileList->setCurrentRow(0);
        files->openButton->click();
        ASSERT_TRUE(activate(first));
        first->nextButton->click();
        BasicInfoDialog* info = next<BasicInfoDialog>();
        ASSERT_EQ(info->companyNameEdit->text(), u8("前年商事"));
        window->balanceAccountLabel->setText(u8("現金"));
        window->balanceLabel->setText(u8("1,000"));
        if (atTheChart) {
            info->nextButton->click();
            next<AccountEditor>()->cancelButton->click();  // キャンセル
        } else {
            info->cancelButton->click();
        }
        settle();
        EXPECT_FALSE(session.book().inUse());
        EXPECT_EQ(session.book().info, BookInfo{});
        EXPECT_TRUE(session.book().accounts.empty());
        EXPECT_TRUE(session.book().path.empty());
        EXPECT_EQ(window->debitAccountBox->count(), 0);
        EXPECT_TRUE(window->companyNameLabel->text().isEmpty());
        EXPECT_TRUE(window->balanceAccountLabel->text().isEmpty());
        EXPECT_TRUE(window->balanceLabel->text().isEmpty());
        EXPECT_FALSE(session.hasUnsavedChanges());
        messages.take();
        window.reset();
    }
}

TEST_F(WizardTest, GoingBackAndForthKeepsWhatWasTyped) {
    NewBookWizard* first = startWizard();
    first->nextButton->click();
    BasicInfoDialog* info = next<BasicInfoDialog>();
    typeInfo(info, "途中商事", "3月期末", "2025年度");
    info->backButton->click();  // 戻る
    NewBookWizard* again = next<NewBookWizard>();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->blankBookOption->isChecked());
    EXPECT_TRUE(info->isHidden());
    EXPECT_FALSE(session.book().inUse()) << "going back takes nothing";
    again->nextButton->click();
    EXPECT_EQ(next<BasicInfoDialog>(), info);
    EXPECT_EQ(info->companyNameEdit->text(), u8("途中商事"));

    info->nextButton->click();
    AccountEditor* editor = next<AccountEditor>();
    fill(editor->codeEdit, u8("1010"));
    fill(editor->nameEdit, u8("現金"));
    choose(editor->categoryBox, u8("資産"));
    leaveTo(editor->sectionBox);
    editor->addButton->click();
    editor->backButton->click();  // 戻る
    BasicInfoDialog* back = next<BasicInfoDialog>();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(back->companyNameEdit->text(), u8("途中商事"));
    EXPECT_EQ(back->mode(), BasicInfoMode::Wizard);
    back->nextButton->click();
    EXPECT_EQ(next<AccountEditor>(), editor);
    EXPECT_EQ(editor->workingList().size(), 1u) << "the hidden editor kept its copy";
    EXPECT_TRUE(session.book().accounts.empty());
}

TEST_F(WizardTest, CancellingTheBasicInformationTakesNothingAndDropsTheHiddenEditor) {
    NewBookWizard* first = startWizard();
    first->nextButton->click();
    BasicInfoDialog* info = next<BasicInfoDialog>();
    info->nextButton->click();
    AccountEditor* editor = next<AccountEditor>();
    fill(editor->codeEdit, u8("1010"));
    fill(editor->nameEdit, u8("現金"));
    choose(editor->categoryBox, u8("資産"));
    leaveTo(editor->sectionBox);
    editor->addButton->click();
    editor->backButton->click();
    info = next<BasicInfoDialog>();
    typeInfo(info, "取消商事", "", "");
    info->cancelButton->click();  // キャンセル
    settle();
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    EXPECT_TRUE(session.book().info.companyName.empty());

    // The chart editor of the ended wizard does not come back later.
    AccountEditor* settings = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
    EXPECT_EQ(settings->workingList().size(), 0u);
}

TEST_F(WizardTest, TheSettingsWindowShowsAndChangesTheCurrentInformation) {
    openWindow(smallBook());
    BasicInfoDialog* info = showBasicInfoDialog(window->windows(), session, BasicInfoMode::Settings, window.get());
    ASSERT_TRUE(activate(info));
    EXPECT_EQ(info->companyNameEdit->text(), u8("テスト商事"));
    EXPECT_EQ(info->closingPeriodEdit->text(), u8("3月期末"));
    EXPECT_EQ(info->fiscalYearEdit->text(), u8("2025年度"));
    EXPECT_TRUE(info->changeButton->isVisible() && info->changeButton->isDefault());
    EXPECT_FALSE(info->nextButton->isVisible() || info->backButton->isVisible());

    fill(info->companyNameEdit, QString());
    fill(info->fiscalYearEdit, u8("2026年度"));
    press(Qt::Key_Return);  // 変更
    settle();
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    EXPECT_EQ(session.book().info, (BookInfo{"", "3月期末", "2026年度"}));
    EXPECT_EQ(window->fiscalYearLabel->text(), u8("2026年度"));

    // With the company name blank, opening another book asks nothing but
    // whether to save the change just made.
    const QString earlier = writeEarlierBook();
    messages.answer(Answer::No);
    EXPECT_TRUE(openBookAt(session, window->windows(), earlier.toStdString(), window.get()));
    EXPECT_EQ(messages.take(),
              std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから開きますか？")});

    info = showBasicInfoDialog(window->windows(), session, BasicInfoMode::Settings, window.get());
    ASSERT_TRUE(activate(info));
    fill(info->companyNameEdit, u8("捨てる"));
    info->cancelButton->click();
    settle();
    EXPECT_EQ(session.book().info.companyName, "前年商事");
}

// Their copies belong to the book that was discarded.
TEST_F(WizardTest, OpeningABookClosesTheWindowsEditingTheOldOne) {
    openWindow(smallBook());
    const QString earlier = writeEarlierBook();
    AccountEditor* editor = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
    showBasicInfoDialog(window->windows(), session, BasicInfoMode::Settings, window.get());
    ASSERT_EQ(editor->workingList().size(), 6u);
    messages.answer(true);
    ASSERT_TRUE(openBookAt(session, window->windows(), earlier.toStdString(), window.get()));
    settle();
    EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    EXPECT_EQ(session.book().accounts.size(), 3u);
}

}  // namespace
}  // namespace morivane::test
