// Working through the main window by keyboard: a refused entry leaves the
// focus on the field to correct, an added one is shown and the date is ready
// to be typed over; a book opens at its latest entries; a larger window gives
// the journal the room.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "keyboard.h"
#include "ui/accounts/account_selector.h"
#include "ui/journal/correction_dialog.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Checks how the main window guides someone entering data: where focus and selection go after a
// refused or added entry, which journal rows are in view, and what grows with the window. Each
// test opens the window on its own book, either without entries or filled with a given number of
// them in May 2025. Long journals are needed where scrolling matters, since the first and the last
// row must not fit in view together. Entries are typed and sent with Return, and the outcome is
// read from the widgets and the recorded messages.
Book bookWithEntries(int count) {
    Book book = smallBook();
    for (int i = 0; i < count; ++i) {
        // Days run from 01 to 28 and then start again, so every date exists: i = 8 gives 09, i = 9
        // gives 10 and i = 28 gives 01 once more.
        const std::string date = "2025/05/" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1);
        const std::string text = "仕訳" + std::to_string(i);
        book.journal.insert(journalEntry(date.c_str(), "現金", "売上高", "1,000", text.c_str(), book.accounts));
    }
    return book;
}

class EntryFlowTest : public MainWindowFixture {
protected:
    // True only if the row's first cell lies wholly inside the viewport; a row cut off at the edge
    // counts as out of view. The rect is in viewport coordinates, and an index that does not exist
    // gives an invalid one.
    bool rowInView(int row) const {
        const QTableView* v = window->journalView;
        const QRect r = v->visualRect(v->model()->index(row, 0));
        return r.isValid() && v->viewport()->rect().contains(r);
    }
    int lastRow() const { return window->journalView->model()->rowCount() - 1; }
};

TEST_F(EntryFlowTest, ARefusedEntryFocusesTheFieldAtFault) {
    openWindow(smallBook());
    struct Case {
        const char* name;
        const char* fields[6];  // date, debit, amount, credit, amount, description
        int atFault;            // in the same order
    };
    // Each row expects one message and the focus on one field. With two empty fields the earlier
    // one wins, so index 2 and not 5; when the amounts differ, the credit amount is the one to
    // correct.
    const Case cases[] = {
        {"unknown debit account", {"2025/04/01", "現金X", "100", "売上高", "100", "a"}, 1},
        {"unknown credit account", {"2025/04/01", "現金", "100", "売上高X", "100", "a"}, 3},
        {"debit amount not a number", {"2025/04/01", "現金", "abc", "売上高", "100", "a"}, 2},
        {"credit amount not a number", {"2025/04/01", "現金", "100", "売上高", "1-0", "a"}, 4},
        {"first of two empty fields", {"2025/04/01", "現金", "", "売上高", "100", ""}, 2},
        {"empty description", {"2025/04/01", "現金", "100", "売上高", "100", ""}, 5},
        {"no such day", {"2025/02/30", "現金", "100", "売上高", "100", "a"}, 0},
        {"unequal amounts", {"2025/04/01", "現金", "100", "売上高", "200", "a"}, 4},
    };
    // Must keep the order of Case::fields, because atFault is an index into this array.
    QWidget* const fields[] = {window->dateEdit,         window->debitAccountBox,  window->debitAmountEdit,
                               window->creditAccountBox, window->creditAmountEdit, window->descriptionEdit};
    for (const Case& c : cases) {
        const auto& t = c.fields;
        typeEntry(t[0], t[1], t[2], t[3], t[4], t[5]);
        press(Qt::Key_Return);
        EXPECT_EQ(messages.take().size(), 1u) << c.name;
        EXPECT_EQ(focused(), fields[c.atFault]) << c.name;
        // The cast gives null for the account boxes at 1 and 3, whose text and selection belong to
        // the line edit inside them.
        auto* edit = qobject_cast<QLineEdit*>(fields[c.atFault]);
        if (!edit) edit = static_cast<QComboBox*>(fields[c.atFault])->lineEdit();
        // Typing replaces what was wrong.
        EXPECT_EQ(edit->selectedText(), edit->text()) << c.name;
    }
    EXPECT_TRUE(session.book().journal.empty());
}

TEST_F(EntryFlowTest, TheCorrectionDialogFocusesTheFieldAtFaultToo) {
    openWindow(bookWithEntries(1));
    window->journalView->selectRow(0);
    window->correctButton->click();
    auto* f = window->findChild<CorrectionDialog*>();
    ASSERT_TRUE(f);
    // Focus is reported for the active window, so the dialog has to be activated before its focus
    // can be checked.
    QApplication::setActiveWindow(f);
    // The debit side still holds 1,000, so the two amounts no longer agree.
    f->creditAmountEdit->setText(u8("2,000"));
    f->changeButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("借方と貸方の金額が異なります。")});
    EXPECT_EQ(focused(), f->creditAmountEdit);
    EXPECT_EQ(f->creditAmountEdit->selectedText(), u8("2,000"));
    f->close();
}

TEST_F(EntryFlowTest, AnAddedEntryIsSelectedInViewAndTheDateReadyToBeTypedOver) {
    openWindow(bookWithEntries(200));
    // Row 0 has to be out of view beforehand, or finding it in view later would prove nothing.
    ASSERT_FALSE(rowInView(0));
    typeEntry("2025/04/01", "旅費交通費", "700", "現金", "700", "バス代");
    press(Qt::Key_Return);
    ASSERT_TRUE(messages.take().empty());
    // The earliest date: the first row, far above what was in view.
    const QModelIndexList selected = window->journalView->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
    EXPECT_EQ(selected.front().sibling(0, 5).data().toString(), u8("バス代"));
    EXPECT_TRUE(rowInView(0));

    EXPECT_EQ(focused(), window->dateEdit);
    EXPECT_EQ(window->dateEdit->selectedText(), u8("2025/04/01"));
    // Typed without clearing the field first: the new date replaces the old one only because that
    // is selected.
    type(u8("2025/04/02"));
    EXPECT_EQ(window->dateEdit->text(), u8("2025/04/02"));
}

TEST_F(EntryFlowTest, ABookOpensAtItsLatestEntries) {
    openWindow(bookWithEntries(200));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowInView(lastRow()));
    EXPECT_FALSE(rowInView(0));

    // Moves away from the end, so the second book must scroll there by itself and cannot just
    // inherit the position.
    window->journalView->scrollToTop();
    session.replaceBook(bookWithEntries(150));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowInView(lastRow()));
    EXPECT_EQ(window->journalView->verticalScrollBar()->value(), window->journalView->verticalScrollBar()->maximum());
}

TEST_F(EntryFlowTest, ALargerWindowGivesTheJournalTheRoom) {
    openWindow(smallBook());
    QWidget* entry = window->dateEdit->parentWidget();
    const QRect entryAtFirst = entry->geometry();
    const int pathAtFirst = window->bookPathLabel->y();
    const QSize list = window->journalView->size();

    window->resize(window->size() + QSize(300, 200));
    QCoreApplication::processEvents();
    // The journal takes the whole gain of 300 by 200. The entry box keeps its place and size, and
    // the path label below the journal moves down by the added height.
    EXPECT_EQ(window->journalView->size(), list + QSize(300, 200));
    EXPECT_EQ(entry->geometry(), entryAtFirst);
    EXPECT_EQ(window->bookPathLabel->y(), pathAtFirst + 200);
}

}  // namespace
}  // namespace morivane::test
