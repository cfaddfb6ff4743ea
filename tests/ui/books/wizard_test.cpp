// The new-book wizard (first step, basic information, chart of accounts) and
// the basic-information window on its own.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <set>

#include "book_windows.h"
#include "keyboard.h"
#include "ui/accounts/account_editor.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "model/standard_chart.h"
#include "reports/book_check.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// A test starts the first step with startWizard and reaches each later window through next, which
// finds it by type and makes it active. The steps hand over to one another while the session's
// book fills, so the checks between them look at both the windows and the book.
class WizardTest : public MainWindowFixture {
protected:
    // The new-book command after its question: an emptied book and the first step.
    NewBookWizard* startWizard() {
        // A filled book is shown first and then replaced by an empty one, as the command does it.
        // Anything the window failed to let go of would still be seen in its fields.
        openWindow(smallBook());
        session.replaceBook(Book{});
        NewBookWizard* first = showNewBookWizard(window->windows(), session, window.get());
        // EXPECT is used in the helpers that return a value, because ASSERT would need a void
        // function.
        EXPECT_TRUE(activate(first));
        return first;
    }
    // The window is found by its type among those shown and made active, so that key presses reach
    // it. With none shown, the failure is recorded and null is returned.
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
        // The business year is left out, so the dates seen later are proposed from the other two
        // texts: 3月期末 and 2024年度 give 2024/04/01 to 2025/03/31.
        earlier.info = {"前年商事", "3月期末", "2024年度"};
        earlier.accounts.assign({Account{"1010", "現金", "資産", "流動資産", "", "12,345"},
                                 Account{"3010", "資本金", "資本", "資本金", "", "1,000,000"},
                                 Account{"4010", "売上高", "収益", "売上高", "", "0"}});
        // The one entry is there to be lost: it shows whether a new book started from this one has
        // dropped the journal.
        earlier.journal.insert(journalEntry("2024/04/01", "現金", "売上高", "500", "売上", earlier.accounts));
        const QString path = QDir(folder.path()).filePath(QStringLiteral("前年.tmka"));
        EXPECT_FALSE(writeBookFile(earlier, path.toStdString()));
        return path;
    }
    // The start and the end of the year are not typed. They follow from 決算期 and 年度 as proposed by
    // the window.
    void typeInfo(BasicInfoDialog* info, const char* company, const char* period, const char* year) {
        fill(info->companyNameEdit, u8(company));
        fill(info->closingPeriodEdit, u8(period));
        fill(info->fiscalYearEdit, u8(year));
    }
};

TEST_F(WizardTest, ABlankBookThroughTheThreeSteps) {
    NewBookWizard* first = startWizard();
    // A blank book is what the first step offers unless something else is chosen.
    EXPECT_TRUE(first->blankBookOption->isChecked());
    press(Qt::Key_Return);  // 次へ is the default

    BasicInfoDialog* info = next<BasicInfoDialog>();
    // One step is shown at a time, so the first has to be gone once the second is there.
    EXPECT_EQ(shownWindow<NewBookWizard>(), nullptr);
    EXPECT_TRUE(info->backButton->isVisible() && info->nextButton->isVisible() && info->cancelButton->isVisible());
    EXPECT_FALSE(info->changeButton->isVisible());
    EXPECT_TRUE(info->nextButton->isDefault());
    EXPECT_TRUE(info->companyNameEdit->text().isEmpty());
    // With a closing day within the month, the year begins on the day after it: 2月20日 and 2025年度
    // give 2025/02/21 to 2026/02/20.
    typeInfo(info, "新会社", "2月20日", "2025年度");
    press(Qt::Key_Return);

    AccountEditor* editor = next<AccountEditor>();
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    // The year as proposed from 決算期 and 年度, confirmed by 次へ.
    EXPECT_EQ(session.book().info, (BookInfo{"新会社", "2月20日", "2025年度", BusinessYear{{2025, 2, 21}, {2026, 2, 20}}}));
    EXPECT_EQ(window->companyNameLabel->text(), u8("新会社"));
    EXPECT_TRUE(editor->backButton->isVisible() && editor->finishButton->isVisible());
    EXPECT_FALSE(editor->closeButton->isVisible());
    // The editor works on a list of its own, which starts out empty for a blank book.
    EXPECT_EQ(editor->workingList().size(), 0u);
    fill(editor->codeEdit, u8("1010"));
    fill(editor->nameEdit, u8("現金"));
    choose(editor->categoryBox, u8("資産"));
    leaveTo(editor->sectionBox);
    fill(editor->openingBalanceEdit, u8("50000"));
    editor->addButton->click();
    // Up to here the account is in the editor's list alone. 完了 hands the list to the book.
    editor->finishButton->click();  // 完了
    settle();

    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
    ASSERT_EQ(session.book().accounts.size(), 1u);
    // Typed as 50000, the balance is kept with its separator.
    EXPECT_EQ(session.book().accounts.at(0).openingBalance, "50,000");
    EXPECT_EQ(window->debitAccountBox->count(), 1);
    // The wizard ends with a book that has no file yet.
    EXPECT_TRUE(session.book().path.empty());
}

TEST_F(WizardTest, StartingFromAnEarlierBookKeepsItsInformationAndChartButNotItsJournalOrPath) {
    const QString earlier = writeEarlierBook();
    NewBookWizard* first = startWizard();
    // A real click matters here: chosen by mouse, this option opens the file dialog at once, while
    // chosen by keyboard it waits for 次へ.
    QTest::mouseClick(first->earlierBookOption, Qt::LeftButton);
    EXPECT_TRUE(first->earlierBookOption->isChecked());
    BookFileDialog* files = next<BookFileDialog>();
    EXPECT_EQ(files->mode(), BookFileDialogMode::Open);
    ASSERT_EQ(files->fileList->count(), 1);
    // The folder holds one book, as checked above, so row 0 is the earlier one.
    files->fileList->setCurrentRow(0);
    files->openButton->click();
    EXPECT_TRUE(messages.take().empty()) << "no question: the company name is blank";
    // At this point the earlier book is simply open, with its path and its journal. They are
    // dropped by 次へ, not by opening.
    EXPECT_EQ(session.book().path, earlier.toStdString());
    EXPECT_EQ(session.book().journal.size(), 1u);

    ASSERT_TRUE(activate(first));
    // This step takes the path and the journal away. If the path stayed, saving the new book would
    // write over the earlier year's file.
    first->nextButton->click();
    EXPECT_TRUE(session.book().path.empty());
    EXPECT_TRUE(session.book().journal.empty());
    BasicInfoDialog* info = next<BasicInfoDialog>();
    EXPECT_EQ(info->companyNameEdit->text(), u8("前年商事"));
    EXPECT_EQ(info->fiscalYearEdit->text(), u8("2024年度"));
    // The earlier book has no year of its own, so this date is the proposal for 3月期末 and 2024年度.
    EXPECT_EQ(info->yearStartEdit->text(), u8("2024/04/01"));
    info->nextButton->click();
    AccountEditor* editor = next<AccountEditor>();
    ASSERT_EQ(editor->workingList().size(), 3u);
    // The opening balances come along unchanged. Row 1 is 資本金.
    EXPECT_EQ(editor->workingList().at(1).openingBalance, "1,000,000");
    editor->finishButton->click();
    settle();

    const Book& book = session.book();
    EXPECT_EQ(book.info, (BookInfo{"前年商事", "3月期末", "2024年度", BusinessYear{{2024, 4, 1}, {2025, 3, 31}}}));
    EXPECT_EQ(book.accounts.size(), 3u);
    EXPECT_EQ(book.accounts.at(0).openingBalance, "12,345");
    EXPECT_TRUE(book.journal.empty());
    EXPECT_TRUE(book.path.empty());
    // The main window's boxes follow the new chart as well.
    EXPECT_EQ(window->balanceAccountBox->count(), 3);

    // Without a path there is nothing to write over, so the command shows the save dialog in its
    // own mode instead. This also shows that the earlier file is no longer the target.
    overwriteSave(session, window->windows(), window.get());
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(shownWindow<BookFileDialog>(), nullptr);
    EXPECT_EQ(shownWindow<BookFileDialog>()->mode(), BookFileDialogMode::SaveFromOverwriteSave);
}

// Chosen by keyboard the earlier book opens no dialog at once; 次へ asks for
// it, and the wizard goes on with it once it is opened.
TEST_F(WizardTest, TheEarlierBookCanBeTakenByKeyboard) {
    writeEarlierBook();
    NewBookWizard* first = startWizard();
    first->earlierBookOption->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_TRUE(first->earlierBookOption->isChecked());
    // Time is given for a dialog to come up, as otherwise its absence would prove nothing.
    settle();
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
    press(Qt::Key_Return);  // 次へ
    BookFileDialog* files = next<BookFileDialog>();
    EXPECT_NE(shownWindow<NewBookWizard>(), nullptr) << "the first step waits for the book";
    files->fileList->setCurrentRow(0);
    files->openButton->click();
    // Opening the file puts the earlier book into the session, and this is what lets the second
    // Enter go on where the first one asked for a file.
    ASSERT_TRUE(session.book().inUse());
    ASSERT_TRUE(activate(first));
    // The first Enter was spent on the dialog. This one moves on and drops the journal, as the
    // click on 次へ does.
    press(Qt::Key_Return);
    BasicInfoDialog* info = next<BasicInfoDialog>();
    EXPECT_EQ(info->companyNameEdit->text(), u8("前年商事"));
    EXPECT_TRUE(session.book().journal.empty());
}

TEST_F(WizardTest, TheStandardChartStartsTheBookWithItsAccounts) {
    NewBookWizard* first = startWizard();
    first->standardChartOption->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(first->standardChartOption->isChecked());
    press(Qt::Key_Return);
    BasicInfoDialog* info = next<BasicInfoDialog>();
    typeInfo(info, "新会社", "3月期末", "2025年度");
    press(Qt::Key_Return);
    AccountEditor* editor = next<AccountEditor>();
    // The chart is in the editor's list when the step opens, so accounts can still be changed
    // before 完了.
    EXPECT_EQ(editor->workingList().size(), standardChart().size()) << "shown for changes";
    editor->finishButton->click();
    settle();
    // Finishing without a change must leave whole rows equal to the standard chart, not just as
    // many of them. The book check then has nothing to say about that chart.
    EXPECT_TRUE(session.book().accounts.rows() == standardChart().rows());
    EXPECT_TRUE(checkBook(session.book(), CheckOrder::Listed).empty());
}

// Every key of the first step reaches one control: none shared.
TEST_F(WizardTest, TheFirstStepsMnemonicsAreTheirOwn) {
    NewBookWizard* first = startWizard();
    std::set<QChar> keys;
    // findChildren goes through all levels, so buttons inside groups and frames are counted too.
    for (const QAbstractButton* b : first->findChildren<QAbstractButton*>()) {
        const int at = b->text().indexOf(u'&');
        // A button without a mnemonic is passed over, and so is a text that ends with the & and
        // names no key.
        if (at < 0 || at + 1 >= b->text().size()) continue;
        // The letter is raised to upper case because n and N are one key. insert() reports false
        // for a letter already in the set, and the text then names the second button.
        EXPECT_TRUE(keys.insert(b->text().at(at + 1).toUpper()).second) << b->text().toStdString();
    }
    // The count keeps the test from passing when no mnemonics are found at all.
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(WizardTest, CancellingTheFirstStepLeavesAnEmptyBookWithABlankPath) {
    writeEarlierBook();
    NewBookWizard* first = startWizard();
    QTest::mouseClick(first->earlierBookOption, Qt::LeftButton);
    BookFileDialog* files = next<BookFileDialog>();
    files->fileList->setCurrentRow(0);
    files->openButton->click();
    // The book has to be in use here, or the empty book after the cancel would show nothing.
    ASSERT_TRUE(session.book().inUse());

    ASSERT_TRUE(activate(first));
    press(Qt::Key_Escape);  // キャンセル answers Esc
    settle();
    EXPECT_EQ(shownWindow<NewBookWizard>(), nullptr);
    // Cancelling throws out the opened book too, although it was opened by a dialog of its own and
    // not by a later step.
    EXPECT_FALSE(session.book().inUse());
    EXPECT_TRUE(session.book().accounts.empty());
    EXPECT_TRUE(session.book().journal.empty());
    EXPECT_TRUE(session.book().path.empty());
    EXPECT_EQ(window->debitAccountBox->count(), 0);
    // The path label must not go on naming a file that the session no longer holds.
    EXPECT_TRUE(window->bookPathLabel->text().isEmpty());
}

// Wherever the wizard is cancelled, nothing of the earlier book stays.
TEST_F(WizardTest, CancellingALaterStepAlsoLeavesAnEmptyBook) {
    const QString earlier = writeEarlierBook();
    // The first round cancels at the basic information, the second one step later at the chart.
    // Both have to end with the same empty book.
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
        // The balance labels are filled by hand, as if a balance had been looked up. Otherwise
        // they might be empty from the start, and the checks below would not show that they were
        // cleared.
        window->balanceAccountLabel->setText(u8("現金"));
        window->balanceLabel->setText(u8("1,000"));
        if (atTheChart) {
            info->nextButton->click();
            // The editor is looked up by next just for its cancel button, since nothing else of it
            // is needed.
            next<AccountEditor>()->cancelButton->click();  // キャンセル
        } else {
            info->cancelButton->click();
        }
        settle();
        EXPECT_FALSE(session.book().inUse());
        // The whole information is compared with a fresh one, so a year left behind would be
        // noticed too.
        EXPECT_EQ(session.book().info, BookInfo{});
        EXPECT_TRUE(session.book().accounts.empty());
        EXPECT_TRUE(session.book().path.empty());
        EXPECT_EQ(window->debitAccountBox->count(), 0);
        EXPECT_TRUE(window->companyNameLabel->text().isEmpty());
        EXPECT_TRUE(window->balanceAccountLabel->text().isEmpty());
        EXPECT_TRUE(window->balanceLabel->text().isEmpty());
        // An emptied book is not a change, so no question about saving will follow from a
        // cancelled wizard.
        EXPECT_FALSE(session.hasUnsavedChanges());
        messages.take();
        // The window goes at the end of the round, since startWizard opens another.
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
    // The window is hidden and not closed, because the typed text lives nowhere but in its fields.
    EXPECT_TRUE(info->isHidden());
    EXPECT_FALSE(session.book().inUse()) << "going back takes nothing";
    again->nextButton->click();
    // The very same window comes back. A new one would start from the book, which has taken
    // nothing yet.
    EXPECT_EQ(next<BasicInfoDialog>(), info);
    EXPECT_EQ(info->companyNameEdit->text(), u8("途中商事"));

    info->nextButton->click();
    AccountEditor* editor = next<AccountEditor>();
    fill(editor->codeEdit, u8("1010"));
    fill(editor->nameEdit, u8("現金"));
    choose(editor->categoryBox, u8("資産"));
    leaveTo(editor->sectionBox);
    editor->addButton->click();
    // The added account is in the editor's list alone, and going back hands nothing over.
    editor->backButton->click();  // 戻る
    BasicInfoDialog* back = next<BasicInfoDialog>();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(back->companyNameEdit->text(), u8("途中商事"));
    // The mode is checked because the same class also serves as the settings window, with other
    // buttons.
    EXPECT_EQ(back->mode(), BasicInfoMode::Wizard);
    back->nextButton->click();
    EXPECT_EQ(next<AccountEditor>(), editor);
    EXPECT_EQ(editor->workingList().size(), 1u) << "the hidden editor kept its copy";
    // The book gets its accounts from 完了 alone, however often the steps were passed.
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
    // This leaves a hidden editor with one account in its list, which the cancel below has to get
    // rid of.
    editor->backButton->click();
    info = next<BasicInfoDialog>();
    // Something is typed before the cancel, so that it would be seen if it reached the book.
    typeInfo(info, "取消商事", "", "");
    info->cancelButton->click();  // キャンセル
    settle();
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    EXPECT_TRUE(session.book().info.companyName.empty());

    // The chart editor of the ended wizard does not come back later.
    AccountEditor* settings = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
    // If the hidden editor had been taken up again, its account would be listed here and the size
    // would be 1.
    EXPECT_EQ(settings->workingList().size(), 0u);
}

TEST_F(WizardTest, TheSettingsWindowShowsAndChangesTheCurrentInformation) {
    openWindow(smallBook());
    BasicInfoDialog* info = showBasicInfoDialog(window->windows(), session, BasicInfoMode::Settings, window.get());
    ASSERT_TRUE(activate(info));
    EXPECT_EQ(info->companyNameEdit->text(), u8("テスト商事"));
    EXPECT_EQ(info->closingPeriodEdit->text(), u8("3月期末"));
    EXPECT_EQ(info->fiscalYearEdit->text(), u8("2025年度"));
    // In the settings 変更 takes the place of the wizard's buttons and is the default, so Enter
    // presses it below.
    EXPECT_TRUE(info->changeButton->isVisible() && info->changeButton->isDefault());
    EXPECT_FALSE(info->nextButton->isVisible() || info->backButton->isVisible());

    // A blank company name is accepted. It also matters further down, where opening another book
    // looks at the name to decide what to ask.
    fill(info->companyNameEdit, QString());
    fill(info->fiscalYearEdit, u8("2026年度"));
    press(Qt::Key_Return);  // 変更
    settle();
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    // The year follows the 年度 typed, as it was only proposed.
    EXPECT_EQ(session.book().info, (BookInfo{"", "3月期末", "2026年度", BusinessYear{{2026, 4, 1}, {2027, 3, 31}}}));
    EXPECT_EQ(window->fiscalYearLabel->text(), u8("2026年度"));

    // With the company name blank, opening another book asks nothing but
    // whether to save the change just made.
    const QString earlier = writeEarlierBook();
    // The change of the information is unsaved, so one question is expected. No lets the other
    // book open without saving.
    messages.answer(Answer::No);
    EXPECT_TRUE(openBookAt(session, window->windows(), earlier.toStdString(), window.get()));
    EXPECT_EQ(messages.take(),
              std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから開きますか？")});

    // The window is opened again on the new book. Its old name has to be the one that stays after
    // a text is typed and cancelled.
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
    // The editor holds the six accounts of the old book, while the one to be opened has three.
    // Left open, it could hand the old chart to the new book.
    ASSERT_EQ(editor->workingList().size(), 6u);
    messages.answer(true);
    ASSERT_TRUE(openBookAt(session, window->windows(), earlier.toStdString(), window.get()));
    settle();
    // Both windows have to go, the editor as well as the information.
    EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
    EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
    EXPECT_EQ(session.book().accounts.size(), 3u);
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

// The start and the end of the business year are tried in the settings window, once with a year
// the book already has and otherwise with none.
class BusinessYearFieldsTest : public MainWindowFixture {
protected:
    // The year is set before the window opens, so it belongs to the book as opened and is no
    // change. With nullopt the book has no year of its own, and the window may propose one.
    BasicInfoDialog* openSettings(std::optional<BusinessYear> year) {
        Book book = smallBook();
        book.info.year = year;
        openWindow(std::move(book));
        BasicInfoDialog* info = showBasicInfoDialog(window->windows(), session, BasicInfoMode::Settings, window.get());
        EXPECT_TRUE(activate(info));
        return info;
    }
};

TEST_F(BusinessYearFieldsTest, AKeptYearStaysUntilChangedByHand) {
    // The calendar year does not fit the 3月期末 of the small book, for which 2025年度 would propose
    // 2025/04/01. A proposal put over it would therefore show at once.
    const BusinessYear kept{{2025, 1, 1}, {2025, 12, 31}};
    BasicInfoDialog* info = openSettings(kept);
    EXPECT_EQ(info->yearStartEdit->text(), u8("2025/01/01"));
    EXPECT_EQ(info->yearEndEdit->text(), u8("2025/12/31"));
    // Other texts change; the kept year is not proposed over.
    fill(info->companyNameEdit, u8("新商事"));
    // On a book without a year of its own this would propose 2030/04/01 to 2031/03/31.
    fill(info->fiscalYearEdit, u8("2030年度"));
    info->changeButton->click();
    settle();
    EXPECT_EQ(session.book().info.companyName, "新商事");
    // The name is taken and the year is not touched, although both went through the same button.
    EXPECT_EQ(session.book().info.year, kept);
}

TEST_F(BusinessYearFieldsTest, TheYearIsCheckedBeforeItIsTaken) {
    // The first case shows that months and days need no leading zero and that era years are read:
    // 令和8年 is 2026. Two blank fields mean no year. The others fail on a day that February does not
    // have, on text that is no date, and on a start after the end.
    const struct {
        const char* start;
        const char* end;
        const char* message;  // nothing: taken
        std::optional<BusinessYear> year;
    } cases[] = {
        {"2025/4/1", "令和8年3月31日", nullptr, BusinessYear{{2025, 4, 1}, {2026, 3, 31}}},
        {"", "", nullptr, std::nullopt},
        {"2025/04/01", "2026/02/30", "正しい日付を入力してください。", std::nullopt},
        {"四月", "2026/03/31", "正しい日付を入力してください。", std::nullopt},
        {"2026/04/01", "2025/03/31", "開始日が終了日より後になっています。", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Each round starts from a book without a year, so a refused input that got through would
        // be seen as a year where there should be none.
        BasicInfoDialog* info = openSettings(std::nullopt);
        // The blank case is typed too, so that it replaces whatever the fields were showing.
        fill(info->yearStartEdit, u8(c.start));
        fill(info->yearEndEdit, u8(c.end));
        info->changeButton->click();
        settle();
        if (c.message) {
            EXPECT_EQ(messages.take(), std::vector<QString>{u8(c.message)});
            EXPECT_NE(shownWindow<BasicInfoDialog>(), nullptr) << "the window stays with what was typed";
            // The refused window must not have changed the book, not even with the one date of the
            // two that was valid.
            EXPECT_EQ(session.book().info.year, std::nullopt);
            // The window stayed open after the refusal, so it is closed here before the next round
            // opens another.
            info->cancelButton->click();
            settle();
        } else {
            EXPECT_TRUE(messages.take().empty());
            EXPECT_EQ(shownWindow<BasicInfoDialog>(), nullptr);
            // The two blank fields are taken as well and leave the book without a year.
            EXPECT_EQ(session.book().info.year, c.year);
        }
    }
}

}  // namespace
}  // namespace morivane::test
