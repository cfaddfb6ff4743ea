// Unsaved changes: what the book session counts as one, the title's mark, and
// the questions of quit, new book and open while there are some.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

#include "book_windows.h"
#include "keyboard.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Three tests compare this word for word. The questions before opening and before a new book
// differ from it in their last words alone, so a mix-up between them would show.
const char* const kQuitQuestion = "帳簿に保存されていない変更があります。保存してから終了しますか？";

// The tests start either from a book that has a file or from one never saved, then add an entry to
// make a change. Each answer to a question is set before the action that asks it, and what was
// asked is read from messages afterwards.
class UnsavedChangesTest : public MainWindowFixture {
protected:
    // This builds a path and creates nothing, so it can also name a place that does not exist.
    QString inFolder(const char* name) const { return QDir(folder.path()).filePath(u8(name)); }
    // The small book saved as 帳簿.tmka and opened from there.
    void openSavedBook() {
        Book book = smallBook();
        book.path = inFolder("帳簿.tmka").toStdString();
        // The path is set before writing, and the same book then goes to the window, so the
        // session starts out equal to its file and knows where to save. ASSERT needs a function
        // returning void, which is why this helper returns nothing.
        ASSERT_FALSE(writeBookFile(book, book.path));
        openWindow(std::move(book));
    }
    void addEntry(const char* description) {
        // Going through the session makes the entry a step that can be undone, unlike an insert
        // into a journal that is not opened yet.
        session.addEntry(journalEntry("2025/05/20", "現金", "売上高", "1,000", description, session.book().accounts));
    }
    // The tests take an empty result to mean that the file has not been written.
    QByteArray autoLoadFile() const { return fileBytes(QDir(folder.path()).filePath(QStringLiteral("jidouload.dat"))); }
};

// What counts is whether the book stands where the file does, not whether anything was ever done:
// an undo clears the mark, a redo sets it, and a save moves the point that counts as unchanged.
TEST_F(UnsavedChangesTest, UndoingBackToTheSavedBookCountsAsUnchanged) {
    openSavedBook();
    EXPECT_FALSE(session.hasUnsavedChanges());
    // [*] is Qt's placeholder for the modified mark. windowTitle() returns it as it stands,
    // whether or not the mark is shown, so the mark itself is checked through isWindowModified().
    EXPECT_EQ(window->windowTitle(), u8("帳簿.tmka[*] - Morivane"));
    EXPECT_FALSE(window->isWindowModified());

    addEntry("first");
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_TRUE(window->isWindowModified());
    session.undoStack()->undo();
    EXPECT_FALSE(session.hasUnsavedChanges()) << "back where the file is";
    EXPECT_FALSE(window->isWindowModified());
    session.undoStack()->redo();
    EXPECT_TRUE(session.hasUnsavedChanges());

    // The save command asks before it writes over the file, and this answers yes.
    messages.answer(true);
    window->saveAction->trigger();
    EXPECT_FALSE(session.hasUnsavedChanges());
    EXPECT_EQ(readBack(inFolder("帳簿.tmka")).journal.size(), 1u);
    // Undo past the save differs from the file again.
    session.undoStack()->undo();
    // The book has no entries again, just as at the start, but the file now holds one. The state
    // that counted as saved before is a change now.
    EXPECT_TRUE(session.hasUnsavedChanges());

    // A book opened, or a change that changes nothing, is no change.
    messages.answer(Answer::No);
    // The undone save is still pending, so opening asks about it. No drops it, and the book comes
    // back from the file with its one entry.
    openBookAt(session, window->windows(), inFolder("帳簿.tmka").toStdString(), window.get());
    messages.take();
    EXPECT_FALSE(session.hasUnsavedChanges());
    session.setInfo(session.book().info);
    session.setAccounts(session.book().accounts);
    EXPECT_FALSE(session.hasUnsavedChanges());
    // Setting equal values must not even leave a step, since an undo that does nothing visible
    // would puzzle the user.
    EXPECT_FALSE(session.undoStack()->canUndo());
}

// What is rescued from a file cut short is in no file whole.
TEST_F(UnsavedChangesTest, ABookOpenedFromAFileCutShortCountsAsUnsaved) {
    // The session starts with an unused book, so no earlier change can be what makes the checks at
    // the end pass.
    openWindow(Book{});
    Book book = smallBook();
    for (const char* d : {"2025/05/01", "2025/05/02"})
        book.journal.insert(journalEntry(d, "現金", "売上高", "1,000", d, book.accounts));
    const QString cut = inFolder("cut.tmka");
    ASSERT_FALSE(writeBookFile(book, cut.toStdString()));
    QFile file(cut);
    // Exactly one record is cut from the end. Two entries were written, so one is left to be
    // rescued.
    ASSERT_TRUE(file.resize(file.size() - static_cast<qint64>(kRecordLength)));
    messages.answer(true);
    ASSERT_TRUE(openBookAt(session, window->windows(), cut.toStdString(), window.get()));
    messages.take();
    EXPECT_EQ(session.book().journal.size(), 1u);
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_TRUE(window->isWindowModified());
}

// Each answer to the quit question, for a book with a file.
TEST_F(UnsavedChangesTest, QuitWithUnsavedChangesAsksWhetherToSaveFirst) {
    // entriesInFile is what the file holds afterwards. The file is written without entries, so 1
    // means that the new entry was saved.
    struct Case {
        const char* name;
        Answer answer;
        bool quits;
        std::size_t entriesInFile;
    };
    const Case cases[] = {
        {"yes saves without more words and quits", Answer::Yes, true, 1},
        {"no quits without saving", Answer::No, true, 0},
        {"cancel does nothing", Answer::Cancel, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Quitting writes this file. Left over from the rounds that quit, it would make the cancel
        // round look as if it had quit too.
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("jidouload.dat")));
        // The file is written anew without entries in each round. Otherwise the entry saved by the
        // yes round would still be there when the no round expects 0.
        openSavedBook();
        addEntry("today");
        messages.answer(c.answer);
        window->quitAction->trigger();
        // One message in all: on yes the save reports no success, since the window goes away at
        // once.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u8(kQuitQuestion));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
        EXPECT_TRUE(messages.shown()[0].cancellable);
        EXPECT_EQ(messages.shown()[0].defaultAnswer, Answer::Yes) << "Enter saves";
        messages.take();
        EXPECT_EQ(window->isVisible(), !c.quits);
        EXPECT_EQ(readBack(inFolder("帳簿.tmka")).journal.size(), c.entriesInFile);
        // The file is written on every way out, with no as well as with yes, and left alone when
        // quitting is cancelled.
        EXPECT_EQ(autoLoadFile().isEmpty(), !c.quits);
        // Dropping the window here lets the next round open a new one, also after cancel, where
        // this one is still visible.
        window.reset();
    }
}

// If the window closed in spite of a failed save, the entry would be lost. The failure has to call
// off the quitting and leave the change marked as unsaved.
TEST_F(UnsavedChangesTest, AFailedSaveBeforeQuittingIsToldAndTheProgramStays) {
    openSavedBook();
    addEntry("today");
    // The folder gone was never created, so the save fails in the file system. The book's first
    // file is not touched by this.
    session.setPath(inFolder("gone/帳簿.tmka").toStdString());
    messages.answer(Answer::Yes);
    window->close();
    const auto told = messages.take();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], u8(kQuitQuestion));
    // The beginning and the end are compared and what stands between them is left open. The whole
    // text is printed if the check fails.
    EXPECT_TRUE(told[1].startsWith(u8("保存に失敗しました。\n"))) << told[1].toStdString();
    EXPECT_TRUE(told[1].endsWith(u8("（No such file or directory）"))) << "the system's reason";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(session.hasUnsavedChanges());
}

// A book never saved is named in the save dialog; the program ends once that saved.
TEST_F(UnsavedChangesTest, YesWithoutAFileShowsTheSaveDialogAndQuitsAfterTheSave) {
    openWindow(smallBook());
    addEntry("today");
    messages.answer(Answer::Yes);
    window->close();
    QCoreApplication::processEvents();
    BookFileDialog* dialog = shownWindow<BookFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mode(), BookFileDialogMode::Save);
    // The close is put off until the dialog has its result. Once the save is done the window goes
    // by itself, without a second close().
    EXPECT_TRUE(window->isVisible());
    // The name is typed without its ending. The save adds .tmka, as the file read back below
    // shows.
    fill(dialog->fileNameEdit, u8("新しい帳簿"));
    dialog->saveButton->click();
    settle();
    EXPECT_EQ(messages.take(), (std::vector<QString>{u8(kQuitQuestion), u8("保存に成功しました。")}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(readBack(inFolder("新しい帳簿.tmka")).journal.size(), 1u);
    // The file holds the path in quotes, as UTF-8, with CR and LF after it. It names the file just
    // saved, although the book had no path when the quitting began.
    EXPECT_EQ(autoLoadFile(), "\"" + inFolder("新しい帳簿.tmka").toUtf8() + "\"\r\n");

    // Cancelling the dialog instead leaves the program running.
    openWindow(smallBook());
    addEntry("today");
    messages.answer(Answer::Yes);
    window->close();
    QCoreApplication::processEvents();
    ASSERT_NE(shownWindow<BookFileDialog>(), nullptr);
    shownWindow<BookFileDialog>()->cancelButton->click();
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(session.hasUnsavedChanges());
    messages.take();
}

// Opening with a book never saved: named and saved first, then the other opens.
TEST_F(UnsavedChangesTest, YesBeforeOpeningWithoutAFileSavesThroughTheDialogThenOpens) {
    Book other = smallBook();
    other.info.companyName = "別会社";
    const QString otherPath = inFolder("別.tmka");
    ASSERT_FALSE(writeBookFile(other, otherPath.toStdString()));
    openWindow(smallBook());
    addEntry("today");
    BookFileDialog* opening = showBookFileDialog(window->windows(), session, BookFileDialogMode::Open, window.get());
    opening->fileNameEdit->setText(u8("別"));
    messages.answer(Answer::Yes);
    opening->openButton->click();
    settle();
    QCoreApplication::processEvents();
    // The opening waits for the save and does not happen beside it. Until then the session must
    // keep the old book, or the wrong one would be saved.
    EXPECT_EQ(session.book().info.companyName, "テスト商事") << "not yet";
    BookFileDialog* saving = shownWindow<BookFileDialog>();
    ASSERT_NE(saving, nullptr);
    // The open and the save dialog are one class, and shownWindow looks by type, so the mode tells
    // which of the two was found.
    EXPECT_EQ(saving->mode(), BookFileDialogMode::Save);
    saving->fileNameEdit->setText(u8("今日"));
    saving->saveButton->click();
    settle();
    EXPECT_EQ(messages.take(), (std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから開きますか？"),
                                                     u8("保存に成功しました。")}));
    EXPECT_EQ(readBack(inFolder("今日.tmka")).journal.size(), 1u);
    EXPECT_EQ(session.book().info.companyName, "別会社");
    // The path is that of the book opened, not of 今日.tmka, which was the session's file for a
    // moment in between.
    EXPECT_EQ(session.book().path, otherPath.toStdString());
}

// A new book with a book never saved: named and saved first, then the wizard,
// with nothing left to discard and so no second question.
TEST_F(UnsavedChangesTest, YesBeforeANewBookWithoutAFileSavesThroughTheDialogThenStartsTheWizard) {
    openWindow(smallBook());
    addEntry("today");
    messages.answer(Answer::Yes);
    window->newAction->trigger();
    QCoreApplication::processEvents();
    // shown() leaves the messages where they are, so the question is still in the list that take()
    // compares after the save.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].defaultAnswer, Answer::Yes) << "Enter saves";
    BookFileDialog* saving = shownWindow<BookFileDialog>();
    ASSERT_NE(saving, nullptr);
    EXPECT_EQ(saving->mode(), BookFileDialogMode::Save);
    EXPECT_EQ(shownWindow<NewBookWizard>(), nullptr) << "not before the save";
    fill(saving->fileNameEdit, u8("今日"));
    saving->saveButton->click();
    settle();
    EXPECT_EQ(messages.take(), (std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから新規作成しますか？"),
                                                     u8("保存に成功しました。")}));
    EXPECT_EQ(readBack(inFolder("今日.tmka")).journal.size(), 1u);
    EXPECT_FALSE(session.book().inUse());
    EXPECT_NE(shownWindow<NewBookWizard>(), nullptr);
}

// New book and open ask in place of their discard questions, with their own words.
TEST_F(UnsavedChangesTest, NewBookAndOpenAskWithTheirOwnWordsInsteadOfDiscarding) {
    openSavedBook();
    Book other = smallBook();
    // The company name tells which of the two books the session holds.
    other.info.companyName = "別会社";
    const QString otherPath = inFolder("別.tmka");
    ASSERT_FALSE(writeBookFile(other, otherPath.toStdString()));

    addEntry("today");
    // Cancel gives up the whole command: the entry stays and no wizard comes up.
    messages.answer(Answer::Cancel);
    window->newAction->trigger();
    EXPECT_EQ(messages.take(),
              std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから新規作成しますか？")});
    EXPECT_EQ(session.book().journal.size(), 1u);
    EXPECT_EQ(shownWindow<NewBookWizard>(), nullptr);

    // The entry is still unsaved after the cancel, so opening asks again, with its own words and
    // just once.
    messages.answer(Answer::No);
    EXPECT_TRUE(openBookAt(session, window->windows(), otherPath.toStdString(), window.get()));
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから開きますか？")});
    EXPECT_EQ(session.book().info.companyName, "別会社");
    EXPECT_EQ(readBack(inFolder("帳簿.tmka")).journal.size(), 0u) << "no keeps the file as it was";

    // The session now holds the other book, whose path is known. Yes therefore writes straight to
    // 別.tmka, without a dialog and without a message of success.
    addEntry("in the other");
    messages.answer(Answer::Yes);
    window->newAction->trigger();
    settle();
    EXPECT_EQ(messages.take(),
              std::vector<QString>{u8("帳簿に保存されていない変更があります。保存してから新規作成しますか？")});
    EXPECT_EQ(readBack(otherPath).journal.size(), 1u) << "yes saved first";
    EXPECT_FALSE(session.book().inUse());
    EXPECT_NE(shownWindow<NewBookWizard>(), nullptr);
}

}  // namespace
}  // namespace morivane::test
