// The book file dialog and the open, save and overwrite-save commands.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "book_windows.h"
#include "keyboard.h"
#include "model/book_file.h"
#include "ui/accounts/account_selector.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/folder_list.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Runs the file dialog and the save and open commands against real files in the fixture's folder,
// then checks the session, the main window, the disk and the messages shown. A test opens the main
// window on a book, shows the dialog, sets its widgets and clicks or presses Return. The reply to
// a question is set with messages.answer before the step that raises it, because the question is
// asked and answered inside that step. Messages pile up until take() empties them, so a test takes
// the old ones before it counts new ones.
class BookFileDialogTest : public MainWindowFixture {
protected:
    // Gives the QString form that widgets and Qt file calls use; pathOf gives the same path as the
    // std::string that the session's book holds.
    QString inFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }
    std::string pathOf(const char* name) const { return inFolder(QString::fromUtf8(name)).toStdString(); }

    // Activates the dialog because the tests go on to press Return and to read the focus widget,
    // and both depend on the active window. Activation is an EXPECT, so the dialog is returned
    // even when it fails.
    BookFileDialog* showDialog(BookFileDialogMode mode) {
        BookFileDialog* dialog = showBookFileDialog(window->windows(), session, mode, window.get());
        EXPECT_TRUE(activate(dialog));
        return dialog;
    }
    // A book on disk with one entry, different from smallBook's in every part.
    QString writeOtherBook(const char* name) {
        // Two accounts and one entry, against six accounts and no entries in smallBook, so counts
        // alone tell which book is loaded.
        Book other;
        other.info = {"別会社", "12月期末", "2024年度"};
        other.accounts.assign({account("100", "小口現金", "資産", "300"), account("500", "雑費", "費用")});
        // The entry is built against other.accounts, so the accounts have to be assigned first.
        other.journal.insert(journalEntry("2024/05/01", "雑費", "小口現金", "100", "切手", other.accounts));
        const QString path = inFolder(QString::fromUtf8(name));
        // The result of writeBookFile tests true on failure, hence EXPECT_FALSE for a good write.
        EXPECT_FALSE(writeBookFile(other, path.toStdString()));
        return path;
    }
};

// Runs the three modes one after another and cancels in between, so that a dialog left over from
// one mode can't be taken for the next.
TEST_F(BookFileDialogTest, ModesSetCaptionButtonsAndTheDefault) {
    openWindow(smallBook());
    // Enabled and default are separate columns because they part ways in the last case: saving is
    // possible there, yet the default is the disabled open button, so Return does nothing.
    struct Case { BookFileDialogMode mode; const char* caption; bool saveEnabled, openEnabled, saveDefault, openDefault; };
    const Case cases[] = {
        {BookFileDialogMode::Open, "ファイルを開く", false, true, false, true},
        {BookFileDialogMode::Save, "名前をつけて保存", true, false, true, false},
        {BookFileDialogMode::SaveFromOverwriteSave, "名前をつけて保存", true, false, false, true},
    };
    for (const Case& c : cases) {
        BookFileDialog* dialog = showDialog(c.mode);
        EXPECT_EQ(dialog->windowTitle(), u8(c.caption));
        EXPECT_EQ(dialog->saveButton->isEnabled(), c.saveEnabled);
        EXPECT_EQ(dialog->openButton->isEnabled(), c.openEnabled);
        EXPECT_EQ(dialog->saveButton->isDefault(), c.saveDefault);
        EXPECT_EQ(dialog->openButton->isDefault(), c.openDefault);
        dialog->cancelButton->click();
        settle();
        EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
    }
}

// Nine files and one folder are made and four names are expected. c.TMKA drops out because the
// extension is matched with its case, notes.txt for its extension, and three fukugen names as
// recovery copies.
TEST_F(BookFileDialogTest, ListsTheBookFilesOfTheCurrentBooksFolderSortedByName) {
    QDir(folder.path()).mkdir(QStringLiteral("books"));
    // The recovery copies are never listed among the books; one set aside with its time is.
    for (const char* name : {"b.tmka", "A.tmka", "a2.tmka", "c.TMKA", "notes.txt", "fukugen.tmka", "fukugen-123.tmka",
                             "fukugen-123_2.tmka", "fukugen-123-20250520-093000.tmka"}) {
        QFile f(inFolder(QStringLiteral("books/") + QString::fromUtf8(name)));
        // Opening for writing is enough to create the file. The books stay empty, which shows that
        // listing goes by name and not by content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name ends like a book file must not appear among the files.
    QDir(folder.path()).mkdir(QStringLiteral("books/sub.tmka"));
    Book book = smallBook();
    // The dialog starts in the folder of the current book's path, here books, and not in the
    // folder above it.
    book.path = inFolder(QStringLiteral("books/b.tmka")).toStdString();
    openWindow(std::move(book));

    BookFileDialog* dialog = showDialog(BookFileDialogMode::Open);
    EXPECT_EQ(dialog->folder(), inFolder(QStringLiteral("books")));
    QStringList listed;
    for (int i = 0; i < dialog->fileList->count(); ++i) listed << dialog->fileList->item(i)->text();
    // The order is the same whether or not case counts: A.tmka comes before a2.tmka either way,
    // since a full stop sorts before the digit 2.
    EXPECT_EQ(listed, (QStringList{"A.tmka", "a2.tmka", "b.tmka", "fukugen-123-20250520-093000.tmka"}));
    BookFileDialog* saving = showDialog(BookFileDialogMode::Save);
    // The Save list leaves out the recovery copy too, so a user can't pick it there as a name to
    // save under.
    EXPECT_FALSE(saving->fileList->findItems(QStringLiteral("fukugen.tmka"), Qt::MatchExactly).size() > 0);
    saving->cancelButton->click();
    settle();
    // The pointer is taken afresh, since another dialog has been shown since the first one.
    dialog = showDialog(BookFileDialogMode::Open);

    // Going up a folder lists that folder's books instead.
    dialog->folderList->setPath(folder.path());
    // The upper folder holds books as a subfolder but no book file of its own, so the file list
    // empties.
    EXPECT_EQ(dialog->fileList->count(), 0);
}

// Goes from saving to opening in one session, so the discard question, the path label and the
// account boxes are all checked on a window that already showed another book.
TEST_F(BookFileDialogTest, SaveUnderANameThenOpenItAgain) {
    openWindow(smallBook());
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Save);
    // The name is typed without its extension, which the save adds: 帳簿 becomes 帳簿.tmka in the
    // path, in the label and on disk.
    fill(dialog->fileNameEdit, u8("帳簿"));
    press(Qt::Key_Return);  // the save button is the default
    settle();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("保存に成功しました。")});
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
    EXPECT_EQ(session.book().path, pathOf("帳簿.tmka"));
    EXPECT_EQ(window->bookPathLabel->text(), inFolder(u8("帳簿.tmka")));
    EXPECT_EQ(readBack(inFolder(u8("帳簿.tmka"))).accounts.size(), 6u);

    writeOtherBook("別.tmka");
    dialog = showDialog(BookFileDialogMode::Open);
    ASSERT_EQ(dialog->fileList->count(), 2);
    dialog->fileList->setCurrentRow(0);  // 別.tmka sorts before 帳簿.tmka
    ASSERT_EQ(dialog->fileList->currentItem()->text(), u8("別.tmka"));
    fill(dialog->fileNameEdit, u8("帳簿"));  // the selected file wins over the typed name
    // Yes to the discard question, which comes up because smallBook is still in use.
    messages.answer(true);
    press(Qt::Key_Return);  // open is the default
    settle();
    // Asserted and not just expected, because the lines after it index into the list.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("編集中のファイルの内容が破棄されますがよろしいでしょうか？"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    // Throwing away the current book needs a deliberate Yes, so the default button must be No.
    EXPECT_FALSE(messages.shown()[0].yesIsDefault);
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
    EXPECT_EQ(session.book().info.companyName, "別会社");
    EXPECT_EQ(session.book().path, pathOf("別.tmka"));
    EXPECT_EQ(session.book().journal.size(), 1u);
    // The boxes are refilled from the opened book: two accounts instead of six, with 雑費 second at
    // index 1.
    EXPECT_EQ(window->debitAccountBox->count(), 2);
    EXPECT_EQ(window->balanceAccountBox->itemText(1), u8("雑費"));
}

// A description of 30 double-byte characters, typed, saved and opened again, is whole.
TEST_F(BookFileDialogTest, AFullLengthDescriptionSurvivesSaveAndOpen) {
    openWindow(smallBook());
    const QString description = u8("売掛金の回収・三月分の残り、振込手数料差し引き後の金額で入金");
    // Guards the test's own data: a shorter text would pass without reaching the limit of the
    // field.
    ASSERT_EQ(description.size(), 30);
    fill(window->dateEdit, u8("2025/04/01"));
    fill(window->debitAccountBox, u8("現金"));
    fill(window->debitAmountEdit, u8("1000"));
    fill(window->creditAccountBox, u8("売上高"));
    fill(window->creditAmountEdit, u8("1000"));
    fill(window->descriptionEdit, description);
    EXPECT_EQ(window->descriptionEdit->text(), description) << "the field takes all 30";
    window->addButton->click();
    // No message means that the entry was accepted. A refused entry would otherwise show up later
    // as a puzzling empty journal.
    ASSERT_TRUE(messages.take().empty());
    const std::string path = pathOf("摘要.tmka");
    ASSERT_TRUE(saveBookAs(session, window->windows(), path, window.get()));
    // Drops the message of the save, so that the last check sees just what opening says.
    messages.take();
    // Empties the session so that the description can come from nowhere but the file. It also
    // keeps the discard question away, as no book is in use.
    session.replaceBook(Book{});
    ASSERT_TRUE(openBookAt(session, window->windows(), path, window.get()));
    ASSERT_EQ(session.book().journal.size(), 1u);
    EXPECT_EQ(QString::fromStdString(session.book().journal.at(0).description), description);
    EXPECT_TRUE(messages.take().empty());
}

// The same double click has two meanings: in Save mode it fills in the name and waits, in Open
// mode it opens the book at once.
TEST_F(BookFileDialogTest, ADoubleClickOpensTheBookOrNamesTheFileToSave) {
    openWindow(Book{});
    writeOtherBook("別.tmka");
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Save);
    ASSERT_EQ(dialog->fileList->count(), 1);
    emit dialog->fileList->itemDoubleClicked(dialog->fileList->item(0));
    EXPECT_EQ(dialog->fileNameEdit->text(), u8("別.tmka"));
    EXPECT_EQ(shownWindow<BookFileDialog>(), dialog);
    // The session still holds the empty book, so naming a file to save under has not loaded it.
    EXPECT_FALSE(session.book().inUse());

    // The Save dialog is still up at this point. The null check further down therefore covers both
    // dialogs.
    dialog = showDialog(BookFileDialogMode::Open);
    emit dialog->fileList->itemDoubleClicked(dialog->fileList->item(0));
    settle();
    // With no book in use there is nothing to discard, so opening asks nothing.
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
    EXPECT_EQ(session.book().path, pathOf("別.tmka"));
}

TEST_F(BookFileDialogTest, NoToTheDiscardQuestionKeepsTheBook) {
    openWindow(smallBook());
    writeOtherBook("別.tmka");
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Open);
    fill(dialog->fileNameEdit, u8("別"));
    messages.answer(false);
    dialog->openButton->click();
    settle();
    // Just the question: a No ends the command with no further message, and the dialog closes all
    // the same.
    EXPECT_EQ(messages.take().size(), 1u);
    EXPECT_EQ(session.book().info.companyName, "テスト商事");
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
}

// The ending is compared with its case. done.tmka stays as it is, while book.TMKA and x.tmk both
// get .tmka added, giving book.TMKA.tmka and x.tmk.tmka.
TEST_F(BookFileDialogTest, TheExtensionIsAppendedUnlessTheNameEndsExactlyWithIt) {
    openWindow(smallBook());
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain.tmka"}, {"done.tmka", "done.tmka"}, {"book.TMKA", "book.TMKA.tmka"}, {"x.tmk", "x.tmk.tmka"}};
    for (auto [typed, written] : cases) {
        BookFileDialog* dialog = showDialog(BookFileDialogMode::Save);
        fill(dialog->fileNameEdit, u8(typed));
        dialog->saveButton->click();
        settle();
        EXPECT_TRUE(QFile::exists(inFolder(u8(written)))) << typed;
        EXPECT_EQ(session.book().path, pathOf(written));
        // Clears the success message before the next name is saved. None of the four written names
        // repeats, so no overwrite question arises.
        messages.take();
    }
    // Opening applies the same test: book.TMKA means book.TMKA.tmka.
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Open);
    // A selected file wins over the typed name, so a selection left in the list would open some
    // other book.
    dialog->fileList->clearSelection();
    fill(dialog->fileNameEdit, u8("book.TMKA"));
    messages.answer(true);
    dialog->openButton->click();
    EXPECT_EQ(session.book().path, pathOf("book.TMKA.tmka"));
}

// An empty name is refused in both modes before anything is read or written, and the dialog stays
// up for another try.
TEST_F(BookFileDialogTest, AnEmptyNameIsAskedForAndTheDialogStays) {
    openWindow(smallBook());
    for (auto mode : {BookFileDialogMode::Open, BookFileDialogMode::Save}) {
        BookFileDialog* dialog = showDialog(mode);
        (mode == BookFileDialogMode::Open ? dialog->openButton : dialog->saveButton)->click();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u8("ファイル名を入力してください。"));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
        messages.take();
        EXPECT_TRUE(dialog->isVisible());
        dialog->cancelButton->click();
        settle();
    }
}

// Answers No, then Yes to the same dialog, and last saves under a name that differs in case alone.
// The listed names are compared exactly, so OLD.tmka beside old.tmka counts as a new file and
// raises no question.
TEST_F(BookFileDialogTest, SavingOverAListedFileAsksFirstUnlessOnlyTheCaseMatches) {
    openWindow(smallBook());
    const QString old = writeOtherBook("old.tmka");
    // Whole bytes are kept, so that even a partial write after the No would be noticed.
    const QByteArray before = fileBytes(old);

    BookFileDialog* dialog = showDialog(BookFileDialogMode::Save);
    fill(dialog->fileNameEdit, u8("old"));
    messages.answer(false);
    dialog->saveButton->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("同じファイル名が存在しますが上書きしますか？"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    EXPECT_FALSE(messages.shown()[0].yesIsDefault);
    messages.take();
    EXPECT_TRUE(dialog->isVisible());
    // The focus goes back to the name, ready to be changed after the No.
    EXPECT_EQ(QApplication::focusWidget(), dialog->fileNameEdit);
    EXPECT_EQ(fileBytes(old), before);
    // smallBook has no path, and a refused save must not give it one.
    EXPECT_TRUE(session.book().path.empty());

    messages.answer(true);
    dialog->saveButton->click();
    settle();
    // Both texts are compared in order: the question has to come before the write.
    EXPECT_EQ(messages.take(), (std::vector<QString>{u8("同じファイル名が存在しますが上書きしますか？"), u8("保存に成功しました。")}));
    EXPECT_EQ(readBack(old).info.companyName, "テスト商事");

    dialog = showDialog(BookFileDialogMode::Save);
    fill(dialog->fileNameEdit, u8("OLD.tmka"));
    dialog->saveButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("保存に成功しました。")});
    EXPECT_EQ(session.book().path, pathOf("OLD.tmka"));
}

// The path is set but no file is put there. The question is asked even so, and the missing file
// afterwards proves that No wrote nothing.
TEST_F(BookFileDialogTest, OverwriteSaveAsksThenWritesToTheCurrentPath) {
    const QString path = inFolder(QStringLiteral("current.tmka"));
    Book book = smallBook();
    book.path = path.toStdString();
    openWindow(std::move(book));

    messages.answer(false);
    overwriteSave(session, window->windows(), window.get());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("上書き保存しますよろしいでしょうか？"));
    // Here Yes is the default, unlike the question about overwriting a file picked in the dialog,
    // because saving in place is what the user asked for.
    EXPECT_TRUE(messages.shown()[0].yesIsDefault);
    EXPECT_FALSE(QFile::exists(path));
    messages.take();

    messages.answer(true);
    overwriteSave(session, window->windows(), window.get());
    // One question and one result; the first was taken above, so the count starts from zero.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, u8("保存に成功しました。"));
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Information);
    EXPECT_EQ(readBack(path).info, session.book().info);
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
}

// With no current path there is nothing to overwrite, so the command asks no question and falls
// back to the dialog in a mode of its own.
TEST_F(BookFileDialogTest, OverwriteSaveWithoutAPathShowsTheSaveDialogWhereEnterPressesNothing) {
    openWindow(smallBook());
    overwriteSave(session, window->windows(), window.get());
    EXPECT_TRUE(messages.take().empty());
    BookFileDialog* dialog = shownWindow<BookFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mode(), BookFileDialogMode::SaveFromOverwriteSave);
    // The command showed this dialog, not showDialog, so it has to be activated here before the
    // focus and the Return key mean anything.
    ASSERT_TRUE(activate(dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog->fileNameEdit) << "the dialog opens ready for a name";

    fill(dialog->fileNameEdit, u8("new"));
    // The default button is the disabled open button, so Return must neither save nor close. A
    // click on the save button then works with the same typed name.
    press(Qt::Key_Return);
    EXPECT_TRUE(messages.take().empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("new.tmka"))));

    dialog->saveButton->click();
    settle();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("保存に成功しました。")});
    EXPECT_EQ(session.book().path, pathOf("new.tmka"));
}

// The earlier file stays whole and the current path stays where it was.
TEST_F(BookFileDialogTest, AFailedSaveSaysSoAndChangesNothing) {
    // The current path points at a file that holds a different book, so an overwrite that began
    // and then failed would change its bytes.
    const QString earlier = writeOtherBook("earlier.tmka");
    const QByteArray before = fileBytes(earlier);
    Book book = smallBook();
    book.path = earlier.toStdString();
    book.info.companyName = "絵文字😀商事";  // code page 932 cannot hold it
    openWindow(std::move(book));

    messages.answer(true);
    overwriteSave(session, window->windows(), window.get());
    ASSERT_EQ(messages.shown().size(), 2u);
    // Index 0 is the overwrite question, index 1 the outcome.
    const QString failed = messages.shown()[1].text;
    EXPECT_TRUE(failed.startsWith(u8("保存に失敗しました。\n"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(u8("😀"))) << "the message names what cannot be saved";
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Error);
    EXPECT_EQ(fileBytes(earlier), before);
    messages.take();

    // A folder that is not there cannot be written to, whoever runs the test.
    BookInfo info = session.book().info;
    // Puts back a name that can be encoded, so that the missing folder is the sole cause of the
    // second failure.
    info.companyName = "テスト商事";
    session.setInfo(info);
    QDir(folder.path()).mkdir(QStringLiteral("gone"));
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Save);
    // The folder exists while the list is pointed at it and is removed right after, which leaves
    // the dialog on a folder that has gone.
    dialog->folderList->setPath(inFolder(QStringLiteral("gone")));
    QDir(folder.path()).rmdir(QStringLiteral("gone"));
    fill(dialog->fileNameEdit, u8("book"));
    dialog->saveButton->click();
    settle();
    // A single message, since no listed file has that name and no overwrite question comes first.
    // Its text names the folder, not book.tmka.
    ASSERT_EQ(messages.shown().size(), 1u);
    // With what the system said, as the command line gives it.
    EXPECT_EQ(messages.shown()[0].text,
              u8("保存に失敗しました。\n") + inFolder(QStringLiteral("gone")) + u8(" を開けませんでした（No such file or directory）"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    // The path must not move to the failed target: it changes on success alone, and the label in
    // the window follows it.
    EXPECT_EQ(session.book().path, earlier.toStdString());
    EXPECT_EQ(window->bookPathLabel->text(), earlier);
    EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr);
}

// One account over the limit: the loop makes 991, with the codes 1000 to 1990, and they replace
// the six of smallBook. The refusal has to leave no file behind and no path in the session.
TEST_F(BookFileDialogTest, MoreThan990AccountsAreRefusedBeforeWriting) {
    Book book = smallBook();
    std::vector<Account> many;
    for (int i = 0; i < 991; ++i) {
        const std::string code = std::to_string(1000 + i);
        many.push_back(account(code.c_str(), ("科目" + code).c_str(), "資産"));
    }
    book.accounts.assign(many);
    openWindow(std::move(book));
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Save);
    fill(dialog->fileNameEdit, u8("many"));
    dialog->saveButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("勘定科目数が多いので削除してから保存してください。")});
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("many.tmka"))));
    EXPECT_TRUE(session.book().path.empty());
}

// Tries a damaged file and a missing one against a book with an entry and a path, so that a
// partial load into any part of it would show.
TEST_F(BookFileDialogTest, AFailedOpenSaysSoAndLeavesTheBookAsItWas) {
    Book book = smallBook();
    // Nothing is read from this path. It is there to be compared after the failures.
    book.path = "/somewhere/current.tmka";
    book.journal.insert(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", book.accounts));
    // Passed as a copy, because the original is what the session is compared with below.
    openWindow(book);
    {
        // The inner block closes the file at its end, so its bytes are on disk before the dialog
        // reads them.
        QFile corrupt(inFolder(QStringLiteral("corrupt.tmka")));
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        // 773 bytes of one letter: wrong in content, and not a whole multiple of 252 either.
        corrupt.write(QByteArray(252 * 3 + 17, 'Z'));
    }
    struct Case { const char* name; const char* message; };
    for (const Case c : {Case{"corrupt", "ファイルを開けませんでした。"},
                         Case{"missing", "ファイルが存在しません。ファイル名を確認してください。"}}) {
        BookFileDialog* dialog = showDialog(BookFileDialogMode::Open);
        fill(dialog->fileNameEdit, u8(c.name));
        messages.answer(true);
        dialog->openButton->click();
        settle();
        // The discard question comes before the file is looked at, so even the missing file gives
        // two messages.
        ASSERT_EQ(messages.shown().size(), 2u) << c.name;
        EXPECT_EQ(messages.shown()[1].text, u8(c.message));
        EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Error);
        messages.take();
        EXPECT_EQ(shownWindow<BookFileDialog>(), nullptr) << "the dialog closes whatever the outcome";
        EXPECT_EQ(session.book().info, book.info);
        EXPECT_EQ(session.book().accounts.rows(), book.accounts.rows());
        EXPECT_EQ(session.book().journal.rows(), book.journal.rows());
        EXPECT_EQ(session.book().path, book.path);
        EXPECT_EQ(window->debitAccountBox->count(), 6);
    }
}

// A file cut short offers what it still holds, as a book without a path.
TEST_F(BookFileDialogTest, ABookFileCutShortOffersWhatItHolds) {
    openWindow(Book{});  // no book in use: no question before the offer
    Book whole = smallBook();
    // The date doubles as the description, so the list of descriptions shows which entries
    // survived the cut.
    for (const char* d : {"2025/04/01", "2025/04/02", "2025/04/03", "2025/04/04", "2025/04/05"})
        whole.journal.insert(journalEntry(d, "現金", "売上高", "1,000", d, whole.accounts));
    const std::string path = pathOf("cut.tmka");
    ASSERT_FALSE(writeBookFile(whole, path));
    // Leaves 252,604 bytes: 1002 full stretches of 252 and 100 bytes of the next, which is too
    // little for the third entry.
    std::filesystem::resize_file(path, 1002 * 252 + 100);  // two entries and part of the third
    const QString question = u8("帳簿ファイルが途中で切れています。\n"
                                "勘定科目は 6 件中 6 件、仕訳は 5 件中 2 件が残っています。\n"
                                "残っている分だけを開きますか？（開いた帳簿は、元のファイルに上書き保存されないよう、"
                                "ファイル名の無い帳簿になります）");
    // No goes first because it leaves the session empty. After a Yes a book would be in use, and
    // the second round would meet the discard question as well.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        messages.answer(yes);
        // The return value tells whether a book was opened, so here it equals the answer.
        EXPECT_EQ(openBookAt(session, window->windows(), path, window.get()), yes);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, question);
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
        EXPECT_FALSE(messages.shown()[0].yesIsDefault);
        messages.take();
        if (!yes) {
            EXPECT_FALSE(session.book().inUse());
        }
    }
    // With an empty path an overwrite save goes to the dialog and can't replace the cut file.
    EXPECT_EQ(session.book().path, "");
    EXPECT_EQ(session.book().accounts.size(), 6u);
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"2025/04/01", "2025/04/02"}));
}

// A drive that can't be read must leave both the selection and the folder as they were, so both
// are noted beforehand.
TEST_F(BookFileDialogTest, AnUnreadableDriveSaysSoAndTheListGoesBack) {
    openWindow(smallBook());
    BookFileDialog* dialog = showDialog(BookFileDialogMode::Open);
    const int shown = dialog->driveList->currentIndex();
    const QString folderShown = dialog->folder();
    // The second argument is the item's data, which holds the root of the drive. Adding an item to
    // a filled box does not change the selection.
    dialog->driveList->addItem(QStringLiteral("/no-such-medium"), QStringLiteral("/no-such-medium"));
    dialog->driveList->setCurrentIndex(dialog->driveList->count() - 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("エラーが発生しました。デバイスを確認してください。"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialog->driveList->currentIndex(), shown);
    EXPECT_EQ(dialog->folder(), folderShown);

    // A readable drive shows its root.
    messages.take();
    // An ordinary folder stands in for a readable drive. Its label and its root differ, so the
    // check shows that the root is what gets opened.
    QDir(folder.path()).mkdir(QStringLiteral("medium"));
    dialog->driveList->addItem(QStringLiteral("medium"), inFolder(QStringLiteral("medium")));
    dialog->driveList->setCurrentIndex(dialog->driveList->count() - 1);
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(dialog->folder(), inFolder(QStringLiteral("medium")));
}

}  // namespace
}  // namespace morivane::test
