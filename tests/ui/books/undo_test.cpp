// Undo and redo of the book's changes, from the edit menu and its keys.
#include <QTableView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

#include "book_windows.h"
#include "keyboard.h"
#include "ui/accounts/account_editor.h"
#include "ui/accounts/account_selector.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_commands.h"
#include "ui/journal/journal_table_model.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Entries are changed either through session directly or through the window's fields, and each
// step is then looked at from several sides: the order of the journal, the texts of the two
// actions, and whether the actions are enabled.
class UndoTest : public MainWindowFixture {
protected:
    // The accounts and the amount are fixed, so entries differ by date and description alone and
    // can be told apart by description. The chart is the session's current one, so call this after
    // openWindow has put the book there.
    JournalEntry entry(const char* date, const char* description) const {
        return journalEntry(date, "現金", "売上高", "1,000", description, session.book().accounts);
    }
    QString undoText() const { return window->undoAction->text(); }
    QString redoText() const { return window->redoAction->text(); }
};

TEST_F(UndoTest, EntryStepsGoBackAndForthKeepingTheEntriesPlaceAndIdentity) {
    Book book = smallBook();
    // These go straight into the journal before the window opens, so they are no steps to undo,
    // and entry() cannot build them because the session does not hold this book yet. All three
    // share one date, so they keep the order in which they were inserted.
    for (const char* d : {"a", "b", "c"}) book.journal.insert(journalEntry("2025/05/01", "現金", "売上高", "1", d, book.accounts));
    openWindow(std::move(book));
    EXPECT_EQ(undoText(), u8("元に戻す"));
    EXPECT_FALSE(window->undoAction->isEnabled());
    EXPECT_FALSE(window->redoAction->isEnabled());

    // The id is taken while b stands at index 1. It names the same entry through all the moves
    // below, which an index would not.
    const RowId b = session.book().journal.idAt(1);
    session.replaceEntry(b, entry("2025/05/01", "b changed"));  // goes behind its equals
    // The change left the order a, c, b changed, so index 0 is a. Removing it leaves c, b changed,
    // and the entry added next goes in front, because April comes before May.
    session.removeEntry(session.book().journal.idAt(0));
    session.addEntry(entry("2025/04/01", "added"));
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"added", "c", "b changed"}));

    // Each row is the state after one more undo, the latest step first. The undo text names the
    // step that would go next and the redo text the one just taken back. In the last row no step
    // is left, so the undo text stands without a name.
    const struct {
        const char* undo;
        const char* redo;
        std::vector<std::string> journal;
    } back[] = {
        {"元に戻す（仕訳の削除）", "やり直し（仕訳の追加）", {"c", "b changed"}},
        {"元に戻す（仕訳の変更）", "やり直し（仕訳の削除）", {"a", "c", "b changed"}},
        {"元に戻す", "やり直し（仕訳の変更）", {"a", "b", "c"}},
    };
    EXPECT_EQ(undoText(), u8("元に戻す（仕訳の追加）"));
    for (const auto& step : back) {
        window->undoAction->trigger();
        EXPECT_EQ(journalDescriptions(), step.journal);
        EXPECT_EQ(undoText(), u8(step.undo));
        EXPECT_EQ(redoText(), u8(step.redo));
    }
    // The change had moved the entry behind c, to index 2. Looking it up by id shows that the undo
    // brought back the same entry at index 1, and not a new one with the old text.
    EXPECT_EQ(*session.book().journal.positionOf(b), 1u) << "back in its place among its equals";
    // Three undos lead back to the book as it was opened, which counts as unchanged even though
    // three steps can still be redone.
    EXPECT_FALSE(session.hasUnsavedChanges());

    for (int i = 0; i < 3; ++i) window->redoAction->trigger();
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"added", "c", "b changed"}));
    EXPECT_EQ(session.book().journal.find(b)->description, "b changed");
    EXPECT_FALSE(window->redoAction->isEnabled());
    // The table's model has to follow every undo and redo, not just the journal behind it.
    EXPECT_EQ(session.journalModel()->rowCount(), 3);
}

// Ctrl+Z and Ctrl+Y undo and redo a text field's typing while it has any,
// and the book's steps otherwise; the menu's items are always the book's.
TEST_F(UndoTest, TheKeysUndoTheTypingFirstThenTheAddedEntry) {
    openWindow(smallBook());
    fill(window->dateEdit, u8("2025/05/20"));
    choose(window->debitAccountBox, u8("現金"));
    fill(window->debitAmountEdit, u8("500"));
    choose(window->creditAccountBox, u8("売上高"));
    fill(window->creditAmountEdit, u8("500"));
    fill(window->descriptionEdit, u8("売上"));
    window->addButton->click();
    ASSERT_EQ(session.book().journal.size(), 1u);
    EXPECT_EQ(undoText(), u8("元に戻す（仕訳の追加）"));

    // Typed with keys: a text set by the program has no undo.
    fill(window->descriptionEdit, u8("typo"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.book().journal.size(), 1u) << "the typing, not the entry";
    EXPECT_EQ(window->descriptionEdit->text(), QString());
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->descriptionEdit->text(), u8("typo"));
    EXPECT_EQ(session.book().journal.size(), 1u);

    // The menu's item acts on the book, typing or not.
    window->undoAction->trigger();
    // The journal is emptied while the typed text stays, so the two histories are separate. The
    // redo below puts the entry back, so that the key presses after it start with one entry and
    // one piece of typing.
    EXPECT_TRUE(session.book().journal.empty());
    EXPECT_EQ(window->descriptionEdit->text(), u8("typo"));
    window->redoAction->trigger();
    ASSERT_EQ(session.book().journal.size(), 1u);

    // With the typing undone, the keys go to the book.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->descriptionEdit->text(), QString());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(session.book().journal.empty());
    // The field's redo comes first again, then the book's.
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->descriptionEdit->text(), u8("typo"));
    EXPECT_TRUE(session.book().journal.empty());
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(session.book().journal.size(), 1u);
    EXPECT_TRUE(messages.take().empty());
}

// After 追加 the fields start the next entry: nothing of the last one to undo
// there, so the keys take the entry back from any of them.
TEST_F(UndoTest, AfterAnAddedEntryTheKeysUndoItFromEveryEntryField) {
    openWindow(smallBook());
    // The window is opened once for all rounds, so these pointers hold throughout. The names serve
    // the failure trace.
    const struct {
        const char* name;
        QWidget* field;
    } fields[] = {
        {"date", window->dateEdit},
        {"debit account", window->debitAccountBox},
        {"debit amount", window->debitAmountEdit},
        {"credit account", window->creditAccountBox},
        {"credit amount", window->creditAmountEdit},
        {"description", window->descriptionEdit},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        // All six fields are filled again in each round, because the undo at the end of the round
        // before took the entry away and Enter has to add a whole one.
        fill(window->dateEdit, u8("2025/05/20"));
        fill(window->debitAccountBox, u8("現金"));
        fill(window->debitAmountEdit, u8("500"));
        fill(window->creditAccountBox, u8("売上高"));
        fill(window->creditAmountEdit, u8("500"));
        fill(window->descriptionEdit, u8("売上"));
        press(Qt::Key_Return);
        ASSERT_EQ(session.book().journal.size(), 1u);
        // The key press goes to the focused widget, so the focus moves to the field under test as
        // Tab would move it.
        f.field->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(session.book().journal.empty());
        // The date stays for the next entry. If Ctrl+Z had gone to the date field's own text
        // instead of the book, this would no longer hold.
        EXPECT_EQ(window->dateEdit->text(), u8("2025/05/20"));
    }
    EXPECT_TRUE(messages.take().empty());
}

// Both windows hand over their edits when they are closed or confirmed, so two deletions in the
// chart make one step and the changed name another. Two undos therefore bring everything back.
TEST_F(UndoTest, TheChartAndTheBasicInformationAreOneStepEach) {
    openWindow(smallBook());
    AccountEditor* editor = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
    ASSERT_TRUE(activate(editor));
    for (const char* code : {"6040", "5010"}) {
        // The row is searched anew for each code, since the first deletion may shift the indexes
        // of the rows after it.
        for (std::size_t i = 0; i < editor->workingList().size(); ++i)
            if (editor->workingList().at(i).code == code) editor->selectRow(editor->workingList().idAt(i));
        // The answer has to be set before the click, because the question is asked while the click
        // is being handled.
        messages.answer(true);
        editor->deleteButton->click();
    }
    editor->closeButton->click();  // 閉じる hands the chart over
    settle();
    // Two of the six accounts are gone, and the account box of the main window follows the book.
    EXPECT_EQ(session.book().accounts.size(), 4u);
    EXPECT_EQ(window->debitAccountBox->count(), 4);
    EXPECT_EQ(undoText(), u8("元に戻す（勘定科目の変更）"));

    BasicInfoDialog* info = showBasicInfoDialog(window->windows(), session, BasicInfoMode::Settings, window.get());
    ASSERT_TRUE(activate(info));
    fill(info->companyNameEdit, u8("新商事"));
    info->changeButton->click();
    settle();
    EXPECT_EQ(window->companyNameLabel->text(), u8("新商事"));
    EXPECT_EQ(undoText(), u8("元に戻す（基礎情報の変更）"));

    window->undoAction->trigger();
    EXPECT_EQ(window->companyNameLabel->text(), u8("テスト商事"));
    window->undoAction->trigger();
    EXPECT_EQ(session.book().accounts.size(), 6u) << "both deletions at once";
    EXPECT_EQ(window->debitAccountBox->count(), 6);
    // Nothing is left to undo after two undos, so the two deletions did not leave a step each.
    EXPECT_FALSE(window->undoAction->isEnabled());
    messages.take();
}

TEST_F(UndoTest, ManyEntriesAddedAsOneStepGoBackTogether) {
    openWindow(smallBook());
    std::vector<JournalEntry> many;
    // The date doubles as the description, so the order of the journal can be read from the
    // descriptions. The dates are out of order on purpose.
    for (const char* d : {"2025/06/01", "2025/04/01", "2025/05/01"}) many.push_back(entry(d, d));
    // The ids come back in the order the entries were given, not in journal order: ids[0] is the
    // June entry, which the journal lists last.
    const std::vector<RowId> ids = session.addEntries(std::move(many), u8("明細の取込"));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(session.book().journal.find(ids[0])->description, "2025/06/01");
    EXPECT_EQ(undoText(), u8("元に戻す（明細の取込）"));
    window->undoAction->trigger();
    EXPECT_TRUE(session.book().journal.empty());
    window->redoAction->trigger();
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"2025/04/01", "2025/05/01", "2025/06/01"}));

    // Steps of any kind between beginStep and endStep are one as well.
    session.beginStep(u8("まとめて"));
    // This is the April entry, given second but first in the journal. Its id still finds it after
    // the undo and redo above.
    session.removeEntry(ids[1]);
    session.addEntry(entry("2025/07/01", "july"));
    session.endStep();
    EXPECT_EQ(undoText(), u8("元に戻す（まとめて）"));
    // One undo has to do both halves: drop the July entry and put the April one back at the front.
    window->undoAction->trigger();
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"2025/04/01", "2025/05/01", "2025/06/01"}));
}

// A step belongs to the book it was made on. If it outlived that book, an undo would apply it to
// another one.
TEST_F(UndoTest, OpeningABookOrStartingANewOneClearsTheSteps) {
    const QString path = QDir(folder.path()).filePath(QStringLiteral("b.tmka"));
    Book saved = smallBook();
    // The result of writeBookFile is true in a condition when writing failed, hence ASSERT_FALSE.
    ASSERT_FALSE(writeBookFile(saved, path.toStdString()));
    openWindow(smallBook());
    session.addEntry(entry("2025/05/01", "x"));
    // The added entry is an unsaved change, so opening asks first. No gives it up and goes on.
    messages.answer(Answer::No);
    ASSERT_TRUE(openBookAt(session, window->windows(), path.toStdString(), window.get()));
    EXPECT_FALSE(window->undoAction->isEnabled());
    EXPECT_EQ(undoText(), u8("元に戻す"));

    // The opened book gets a step of its own, so that the new-book command also has something to
    // clear.
    session.addEntry(entry("2025/05/01", "y"));
    messages.answer(Answer::No);
    window->newAction->trigger();
    settle();
    EXPECT_FALSE(session.undoStack()->canUndo());
    EXPECT_FALSE(session.undoStack()->canRedo());
    messages.take();
    // The new-book command leaves a window of its own open. Whatever is still visible besides the
    // main window is closed before the test ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window.get() && w->isVisible()) w->close();
    settle();
}

}  // namespace
}  // namespace morivane::test
