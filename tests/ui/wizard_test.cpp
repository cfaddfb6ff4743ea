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
#include "ui/books/basic_info_window.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Drives the new-book wizard through its real windows and then checks the book in the shared
// session, the fields of the main window and the scripted messages. A test starts with startWizard
// or openWindow, picks up each following window by its type with next, and fills fields and
// presses buttons as a user would. A step shows or hides windows through the event loop, so the
// tests settle before they look for a window that should have come or gone. The basic information
// goes to the session when its step is passed, the accounts when the chart is finished.
class WizardTest : public MainWindowFixture {
protected:
    // The new-book command after its question: an emptied book and the first step.
    Form4* startWizard() {
        // The main window first holds the six accounts of the small book, so the empty fields
        // expected after a cancel are not just those of a window that never had a book.
        openWindow(smallBook());
        session.replaceBook(Book{});
        Form4* first = showNewBookWizard(session, window.get());
        // EXPECT rather than ASSERT: an ASSERT returns without a value, which a function returning
        // a pointer cannot do. The same holds in next and writeEarlierBook.
        EXPECT_TRUE(activate(first));
        return first;
    }
    // Lets pending events run, finds the shown window of that type and activates it, so that key
    // presses which follow go to it. A missing window is recorded as a failure and null is
    // returned.
    template <class Window>
    Window* next() {
        settle();
        Window* w = shownWindow<Window>();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && activate(w));
        return w;
    }
    // Saves a book whose every part can be told apart later: a company name, three accounts, two
    // of them with opening balances, one journal entry and a path. The folder exists as soon as
    // the fixture does, so this may run before any window is open.
    QString writeEarlierBook() {
        Book earlier;
        earlier.info = {"前年商事", "3月期末", "2024年度"};
        earlier.accounts.assign({Account{"1010", "現金", "資産", "流動資産", "", "12,345"},
                                 Account{"3010", "資本金", "資本", "資本金", "", "1,000,000"},
                                 Account{"4010", "売上高", "収益", "売上高", "", "0"}});
        // The entry is built against the account list, so the accounts have to be assigned first.
        earlier.journal.insert(journalEntry("2024/04/01", "現金", "売上高", "500", "売上", earlier.accounts));
        const QString path = QDir(folder.path()).filePath(QStringLiteral("前年.tmka"));
        // The result is true in a condition when writing failed.
        EXPECT_FALSE(writeBookFile(earlier, path.toStdString()));
        return path;
    }
    void typeInfo(Form3* info, const char* company, const char* period, const char* year) {
        fill(info->Text1, u8(company));
        fill(info->Text2, u8(period));
        fill(info->Text3, u8(year));
    }
};

TEST_F(WizardTest, ABlankBookThroughTheThreeSteps) {
    Form4* first = startWizard();
    EXPECT_EQ(first->windowTitle(), u8("新規作成"));
    EXPECT_TRUE(first->Option2->isChecked());
    press(Qt::Key_Return);  // 次へ is the default

    Form3* info = next<Form3>();
    EXPECT_EQ(shownWindow<Form4>(), nullptr);
    EXPECT_EQ(info->windowTitle(), u8("基礎情報入力"));
    // Within the wizard the window offers back, next and cancel (Command4, Command3, Command2);
    // Command1, which applies a change in the settings window, stays hidden.
    EXPECT_TRUE(info->Command4->isVisible() && info->Command3->isVisible() && info->Command2->isVisible());
    EXPECT_FALSE(info->Command1->isVisible());
    EXPECT_TRUE(info->Command3->isDefault());
    EXPECT_TRUE(info->Text1->text().isEmpty());
    typeInfo(info, "新会社", "2月20日", "2025年度");
    press(Qt::Key_Return);

    Form2* editor = next<Form2>();
    EXPECT_EQ(shownWindow<Form3>(), nullptr);
    // Passing this step has already stored the information and updated the main window, before any
    // account exists.
    EXPECT_EQ(session.book().info, (BookInfo{"新会社", "2月20日", "2025年度"}));
    EXPECT_EQ(window->Label14->text(), u8("新会社"));
    EXPECT_TRUE(editor->Command7->isVisible() && editor->Command5->isVisible());
    EXPECT_FALSE(editor->Command1->isVisible());
    EXPECT_EQ(editor->workingList().size(), 0u);
    fill(editor->Text3, u8("1010"));
    fill(editor->Text4, u8("現金"));
    choose(editor->Combo1, u8("資産"));
    leaveTo(editor->Combo2);
    fill(editor->Text1, u8("50000"));
    // Adds the typed account to the editor's working list only; Command5 below hands the list to
    // the session.
    editor->Command4->click();
    editor->Command5->click();  // 完了
    settle();

    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(shownWindow<Form2>(), nullptr);
    ASSERT_EQ(session.book().accounts.size(), 1u);
    // The amount was typed as 50000 and is stored with its thousands separator.
    EXPECT_EQ(session.book().accounts.at(0).openingBalance, "50,000");
    EXPECT_EQ(window->Combo1->count(), 1);
    EXPECT_TRUE(session.book().path.empty());
}

TEST_F(WizardTest, StartingFromAnEarlierBookKeepsItsInformationAndChartButNotItsJournalOrPath) {
    const QString earlier = writeEarlierBook();
    Form4* first = startWizard();
    // A real mouse click, because choosing this option by mouse opens the file dialog while
    // choosing it by keyboard does not.
    QTest::mouseClick(first->Option1, Qt::LeftButton);
    EXPECT_TRUE(first->Option1->isChecked());
    Form14* files = next<Form14>();
    EXPECT_EQ(files->mode(), BookFileDialogMode::Open);
    // Asserted, since selecting row 0 below needs a row to be there.
    ASSERT_EQ(files->File1->count(), 1);
    files->File1->setCurrentRow(0);
    files->Command2->click();
    EXPECT_TRUE(messages.take().empty()) << "no question: the company name is blank";
    // At this point the earlier book is opened whole, with its path and its one entry. They are
    // dropped only when the first step is passed.
    EXPECT_EQ(session.book().path, earlier.toStdString());
    EXPECT_EQ(session.book().journal.size(), 1u);

    ASSERT_TRUE(activate(first));
    first->Command2->click();
    EXPECT_TRUE(session.book().path.empty());
    EXPECT_TRUE(session.book().journal.empty());
    Form3* info = next<Form3>();
    EXPECT_EQ(info->Text1->text(), u8("前年商事"));
    EXPECT_EQ(info->Text3->text(), u8("2024年度"));
    info->Command3->click();
    Form2* editor = next<Form2>();
    ASSERT_EQ(editor->workingList().size(), 3u);
    EXPECT_EQ(editor->workingList().at(1).openingBalance, "1,000,000");
    editor->Command5->click();
    settle();

    const Book& book = session.book();
    EXPECT_EQ(book.info, (BookInfo{"前年商事", "3月期末", "2024年度"}));
    EXPECT_EQ(book.accounts.size(), 3u);
    EXPECT_EQ(book.accounts.at(0).openingBalance, "12,345");
    EXPECT_TRUE(book.journal.empty());
    EXPECT_TRUE(book.path.empty());
    EXPECT_EQ(window->Combo3->count(), 3);

    // With a blank path there is no file to overwrite, so the command has to ask for one. Had the
    // earlier path stayed, this save would have gone to last year's file.
    overwriteSave(session, window.get());
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(shownWindow<Form14>(), nullptr);
    EXPECT_EQ(shownWindow<Form14>()->mode(), BookFileDialogMode::SaveFromOverwriteSave);
}

TEST_F(WizardTest, ChoosingTheEarlierBookByKeyboardOpensNoDialog) {
    Form4* first = startWizard();
    first->Option1->setFocus(Qt::TabFocusReason);
    // Space checks the focused option, so the choice is made without a mouse event.
    press(Qt::Key_Space);
    EXPECT_TRUE(first->Option1->isChecked());
    settle();
    EXPECT_EQ(shownWindow<Form14>(), nullptr);
    first->Command2->click();
    Form3* info = next<Form3>();
    EXPECT_TRUE(info->Text1->text().isEmpty());
    // No file was chosen, so the wizard carries on with the emptied book, as it does for a blank
    // one.
    EXPECT_FALSE(session.book().inUse());
}

TEST_F(WizardTest, CancellingTheFirstStepLeavesAnEmptyBookWithABlankPath) {
    writeEarlierBook();
    Form4* first = startWizard();
    QTest::mouseClick(first->Option1, Qt::LeftButton);
    Form14* files = next<Form14>();
    files->File1->setCurrentRow(0);
    files->Command2->click();
    // Makes sure there is an opened book to discard; otherwise the checks after the cancel would
    // pass on a book that was empty all along.
    ASSERT_TRUE(session.book().inUse());

    ASSERT_TRUE(activate(first));
    press(Qt::Key_Escape);  // キャンセル answers Esc
    settle();
    EXPECT_EQ(shownWindow<Form4>(), nullptr);
    EXPECT_FALSE(session.book().inUse());
    EXPECT_TRUE(session.book().accounts.empty());
    EXPECT_TRUE(session.book().journal.empty());
    EXPECT_TRUE(session.book().path.empty());
    EXPECT_EQ(window->Combo1->count(), 0);
    EXPECT_TRUE(window->Label23->text().isEmpty());
}

// Wherever the wizard is cancelled, nothing of the earlier book stays.
TEST_F(WizardTest, CancellingALaterStepAlsoLeavesAnEmptyBook) {
    const QString earlier = writeEarlierBook();
    for (const bool atTheChart : {false, true}) {
        SCOPED_TRACE(atTheChart ? "at the chart" : "at the basic information");
        Form4* first = startWizard();
        QTest::mouseClick(first->Option1, Qt::LeftButton);
        Form14* files = next<Form14>();
        files->File1->setCurrentRow(0);
        files->Command2->click();
        ASSERT_TRUE(activate(first));
        first->Command2->click();
        Form3* info = next<Form3>();
        ASSERT_EQ(info->Text1->text(), u8("前年商事"));
        // Set by hand so that both labels hold text before the cancel; the blank labels checked
        // below then show that it cleared them.
        window->Label12->setText(u8("現金"));
        window->Label9->setText(u8("1,000"));
        if (atTheChart) {
            info->Command3->click();
            next<Form2>()->Command2->click();  // キャンセル
        } else {
            info->Command2->click();
        }
        settle();
        EXPECT_FALSE(session.book().inUse());
        EXPECT_EQ(session.book().info, BookInfo{});
        EXPECT_TRUE(session.book().accounts.empty());
        EXPECT_TRUE(session.book().path.empty());
        EXPECT_EQ(window->Combo1->count(), 0);
        EXPECT_TRUE(window->Label14->text().isEmpty());
        EXPECT_TRUE(window->Label12->text().isEmpty());
        EXPECT_TRUE(window->Label9->text().isEmpty());
        // The emptied book counts as unchanged, although a book was opened and dropped on the way.
        EXPECT_FALSE(session.hasUnsavedChanges());
        // Messages and main window are dropped so that the second round starts with neither. The
        // session lives on, and the checks above have shown it to be empty.
        messages.take();
        window.reset();
    }
}

TEST_F(WizardTest, GoingBackAndForthKeepsWhatWasTyped) {
    Form4* first = startWizard();
    first->Command2->click();
    Form3* info = next<Form3>();
    typeInfo(info, "途中商事", "3月期末", "2025年度");
    info->Command4->click();  // 戻る
    Form4* again = next<Form4>();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->Option2->isChecked());
    // Going back hides the window instead of closing it, which is why the same object, with its
    // text, returns when the step is passed again.
    EXPECT_TRUE(info->isHidden());
    EXPECT_FALSE(session.book().inUse()) << "going back takes nothing";
    again->Command2->click();
    EXPECT_EQ(next<Form3>(), info);
    EXPECT_EQ(info->Text1->text(), u8("途中商事"));

    info->Command3->click();
    Form2* editor = next<Form2>();
    fill(editor->Text3, u8("1010"));
    fill(editor->Text4, u8("現金"));
    choose(editor->Combo1, u8("資産"));
    leaveTo(editor->Combo2);
    editor->Command4->click();
    editor->Command7->click();  // 戻る
    Form3* back = next<Form3>();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(back->Text1->text(), u8("途中商事"));
    EXPECT_EQ(back->mode(), BasicInfoMode::Wizard);
    back->Command3->click();
    EXPECT_EQ(next<Form2>(), editor);
    EXPECT_EQ(editor->workingList().size(), 1u) << "the hidden editor kept its copy";
    // The account exists only in the editor's working copy until the chart is finished.
    EXPECT_TRUE(session.book().accounts.empty());
}

TEST_F(WizardTest, CancellingTheBasicInformationTakesNothingAndDropsTheHiddenEditor) {
    Form4* first = startWizard();
    first->Command2->click();
    Form3* info = next<Form3>();
    info->Command3->click();
    Form2* editor = next<Form2>();
    fill(editor->Text3, u8("1010"));
    fill(editor->Text4, u8("現金"));
    choose(editor->Combo1, u8("資産"));
    leaveTo(editor->Combo2);
    editor->Command4->click();
    editor->Command7->click();
    info = next<Form3>();
    // The step was passed once with blank fields, so the session holds a blank name. The name
    // typed now must not replace it.
    typeInfo(info, "取消商事", "", "");
    info->Command2->click();  // キャンセル
    settle();
    EXPECT_EQ(shownWindow<Form3>(), nullptr);
    EXPECT_TRUE(session.book().info.companyName.empty());

    // The chart editor of the ended wizard does not come back later.
    Form2* settings = showAccountEditor(session, AccountEditorMode::Settings, window.get());
    // A leftover editor would still list the one account added above; an empty list shows that
    // this one started from the session's book.
    EXPECT_EQ(settings->workingList().size(), 0u);
}

TEST_F(WizardTest, TheSettingsWindowShowsAndChangesTheCurrentInformation) {
    openWindow(smallBook());
    Form3* info = showBasicInfoWindow(session, BasicInfoMode::Settings, window.get());
    ASSERT_TRUE(activate(info));
    EXPECT_EQ(info->Text1->text(), u8("テスト商事"));
    EXPECT_EQ(info->Text2->text(), u8("3月期末"));
    EXPECT_EQ(info->Text3->text(), u8("2025年度"));
    // The reverse of the wizard's buttons: the change button is shown and is the default, while
    // next and back are hidden.
    EXPECT_TRUE(info->Command1->isVisible() && info->Command1->isDefault());
    EXPECT_FALSE(info->Command3->isVisible() || info->Command4->isVisible());

    fill(info->Text1, QString());
    fill(info->Text3, u8("2026年度"));
    press(Qt::Key_Return);  // 変更
    settle();
    EXPECT_EQ(shownWindow<Form3>(), nullptr);
    // A blank company name is accepted, and the period, which was not touched, is kept.
    EXPECT_EQ(session.book().info, (BookInfo{"", "3月期末", "2026年度"}));
    EXPECT_EQ(window->Label18->text(), u8("2026年度"));

    // With the company name blank, opening another book asks nothing but
    // whether to save the change just made.
    const QString earlier = writeEarlierBook();
    // The answer is queued before the call, because the question is asked while the book is being
    // opened.
    messages.answer(Answer::No);
    EXPECT_TRUE(openBookAt(session, earlier.toStdString(), window.get()));
    // Comparing the whole list also proves that no second question was asked.
    EXPECT_EQ(messages.take(),
              std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから開きますか？")});

    info = showBasicInfoWindow(session, BasicInfoMode::Settings, window.get());
    ASSERT_TRUE(activate(info));
    fill(info->Text1, u8("捨てる"));
    info->Command2->click();
    settle();
    // The name is that of the book just opened; the text typed before the cancel went nowhere.
    EXPECT_EQ(session.book().info.companyName, "前年商事");
}

// Their copies belong to the book that was discarded.
TEST_F(WizardTest, OpeningABookClosesTheWindowsEditingTheOldOne) {
    openWindow(smallBook());
    const QString earlier = writeEarlierBook();
    Form2* editor = showAccountEditor(session, AccountEditorMode::Settings, window.get());
    showBasicInfoWindow(session, BasicInfoMode::Settings, window.get());
    // Six accounts from the small book against three in the earlier one, so the count at the end
    // tells which book is open.
    ASSERT_EQ(editor->workingList().size(), 6u);
    messages.answer(true);
    ASSERT_TRUE(openBookAt(session, earlier.toStdString(), window.get()));
    settle();
    EXPECT_EQ(shownWindow<Form2>(), nullptr);
    EXPECT_EQ(shownWindow<Form3>(), nullptr);
    EXPECT_EQ(session.book().accounts.size(), 3u);
}

}  // namespace
}  // namespace morivane::test
