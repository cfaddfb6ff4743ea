// The journal search: the list narrows as conditions are typed, the commands
// act on the entries found, and a new entry stays listed and selected.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "keyboard.h"
#include "ui/accounts/account_selector.h"
#include "ui/journal/correction_dialog.h"
#include "ui/journal/journal_filter_proxy.h"
#include "ui/journal/journal_search_bar.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Opens a book with five entries and checks which of them the journal list shows while conditions
// are typed into the search bar. The conditions work together and only limit what the view lists;
// the session's journal stays whole, so a row number in the view is not a row number in the
// journal. A test calls openSearch() first, fills fields of the bar, reads the rows with listed(),
// and may select one with selectListed() before running a command on it. lastDialog() then finds
// the dialog the command opened. The descriptions all differ, so each one identifies its entry.
class JournalSearchTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        // This refers into book, so the entries are built with it before book is moved into the
        // window.
        const AccountList& a = book.accounts;
        for (const JournalEntry& e : {journalEntry("2025/04/01", "現金", "売上高", "1,000", "店頭売上", a),
                                      journalEntry("2025/04/10", "仕入高", "買掛金", "30,000", "北村商店 仕入", a),
                                      journalEntry("2025/05/02", "旅費交通費", "現金", "2,500", "タクシー代", a),
                                      journalEntry("2025/05/20", "普通預金", "売上高", "50,000", "北村商店 売上", a),
                                      journalEntry("2025/06/30", "買掛金", "普通預金", "30,000", "北村商店 支払", a)})
            book.journal.insert(e);
        openWindow(std::move(book));
        bar = window->searchBar;
    }
    // Reads the model set on the view and not the session's, so these are the rows left after
    // filtering, in the order shown.
    std::vector<QString> listed() const {
        std::vector<QString> out;
        const QAbstractItemModel* m = window->journalView->model();
        for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, 5).data().toString());
        return out;
    }
    // Ctrl+F shows the bar and puts the focus on its first date. The helper returns void because
    // the ASSERT macros need that of the function they stand in.
    void openSearch() {
        press(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(focused(), bar->dateFrom);
    }
    // Looks among the listed rows only; a description that is filtered out selects nothing.
    void selectListed(const char* description) {
        const QAbstractItemModel* m = window->journalView->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 5).data().toString() == u8(description)) window->journalView->selectRow(r);
    }
    // The newest dialog comes last among the window's children. Null if there is none.
    CorrectionDialog* lastDialog() const {
        const auto dialogs = window->findChildren<CorrectionDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.back();
    }

    // Belongs to the window and is set in SetUp() once the window is open.
    JournalSearchBar* bar = nullptr;
};

TEST_F(JournalSearchTest, ConditionsNarrowTheListAsTyped) {
    window->dateEdit->setFocus();
    EXPECT_FALSE(bar->isVisible());
    openSearch();
    EXPECT_EQ(bar->count->text(), u8("5 件 / 全 5 件"));

    struct Case {
        const char* name;
        QWidget* field;
        const char* typed;
        std::vector<const char*> shown;
    };
    // The conditions add up, since no field is cleared between steps, and the rows go from 5 to 4,
    // 3, 2 and 1. The first date drops the entry of 04/01, the second that of 06/30, the amount
    // drops the 2,500 of タクシー代, and the text leaves only the sale.
    const std::vector<Case> steps = {
        {"date from", bar->dateFrom, "2025/4/5", {"北村商店 仕入", "タクシー代", "北村商店 売上", "北村商店 支払"}},
        {"and date to", bar->dateTo, "2025/05/31", {"北村商店 仕入", "タクシー代", "北村商店 売上"}},
        {"and an amount range", bar->amountFrom, "10,000", {"北村商店 仕入", "北村商店 売上"}},
        {"and the description", bar->text, "売上", {"北村商店 売上"}},
    };
    for (const Case& c : steps) {
        fill(c.field, u8(c.typed));
        std::vector<QString> expected;
        for (const char* d : c.shown) expected.push_back(u8(d));
        EXPECT_EQ(listed(), expected) << c.name;
        // The first number follows the rows listed, while the total stays at 5.
        EXPECT_EQ(bar->count->text(), u8("%1 件 / 全 5 件").arg(expected.size())) << c.name;
    }

    // The clear button empties every field and keeps the bar.
    bar->clearButton->click();
    EXPECT_EQ(listed().size(), 5u);
    EXPECT_TRUE(bar->dateFrom->text().isEmpty());
    EXPECT_TRUE(bar->amountFrom->text().isEmpty());
    EXPECT_TRUE(bar->isVisible());

    // A half-typed bound sets no condition yet, and shows it is not read.
    fill(bar->dateTo, u8("2025/05/"));
    EXPECT_EQ(listed().size(), 5u);
    EXPECT_FALSE(bar->dateTo->styleSheet().isEmpty());
    // Typing goes on in the same field and completes 2025/05/19, which keeps 04/01, 04/10 and
    // 05/02 and leaves out 05/20 and 06/30.
    type(u8("19"));
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_TRUE(bar->dateTo->styleSheet().isEmpty());
    // Dates and amounts are read as in the entry fields, era forms and
    // full-width digits included.
    fill(bar->dateFrom, u8("R7/5/1"));
    EXPECT_EQ(listed(), std::vector<QString>{u8("タクシー代")});
    // The one entry left is over 2,500, above the limit of 2,000, so nothing remains.
    fill(bar->amountTo, u8("２，０００"));
    EXPECT_TRUE(listed().empty());
}

TEST_F(JournalSearchTest, AccountOnEitherSideOrOne) {
    openSearch();
    struct Case { int side; std::vector<const char*> shown; };
    // Side 0 finds the account on either side, 1 on the debit side, 2 on the credit side. 買掛金 is
    // credited by the purchase and debited by the payment.
    for (const Case& c : {Case{0, {"北村商店 仕入", "北村商店 支払"}}, Case{1, {"北村商店 支払"}},
                          Case{2, {"北村商店 仕入"}}}) {
        fill(bar->account, u8("買掛金"));
        bar->side->setCurrentIndex(c.side);
        std::vector<QString> expected;
        for (const char* d : c.shown) expected.push_back(u8(d));
        EXPECT_EQ(listed(), expected) << bar->side->currentText().toStdString();
    }
    // A part of a name is no account: nothing is listed until the name is whole.
    fill(bar->account, u8("買掛"));
    // Unlike a half-typed date, which sets no condition, an incomplete account name does and
    // matches nothing.
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(bar->count->text(), u8("0 件 / 全 5 件"));
}

TEST_F(JournalSearchTest, EscapeShowsEverythingAgainAndEnterAddsNothing) {
    openSearch();
    fill(bar->text, u8("北村"));
    // If Enter reached the add button, it would bring either an entry or a message; neither may
    // appear.
    press(Qt::Key_Return);
    EXPECT_EQ(session.book().journal.size(), 5u);
    EXPECT_TRUE(messages.take().empty());
    selectListed("北村商店 売上");
    // Esc in the correction dialog closes the dialog only.
    window->correctButton->click();
    CorrectionDialog* dialog = lastDialog();
    ASSERT_TRUE(dialog);
    // Makes the dialog the active window, so that Escape goes to it and not to the main window.
    QApplication::setActiveWindow(dialog);
    dialog->descriptionEdit->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The condition is still there, so the dialog's Escape did not also clear the search.
    EXPECT_EQ(bar->text->text(), u8("北村"));
    QApplication::setActiveWindow(window.get());
    // From the list, where the user went to look at what was found.
    window->journalView->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(bar->text->text().isEmpty());
    EXPECT_EQ(listed().size(), 5u);
    // The entry selected while searching is still the one selected.
    const QModelIndexList rows = window->journalView->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    // The entry is compared by its description because its row changes: it was row 1 among those
    // found and is row 3 of the full list.
    EXPECT_EQ(rows.front().sibling(rows.front().row(), 5).data().toString(), u8("北村商店 売上"));
}

TEST_F(JournalSearchTest, CorrectionAndDeletionActOnTheEntryFound) {
    openSearch();
    fill(bar->text, u8("北村商店"));
    // The second row found is the fourth of the journal.
    selectListed("北村商店 売上");
    // Row 1 of the journal itself is 北村商店 仕入. A command that took the view's row for a journal row
    // would open that one.
    ASSERT_EQ(window->journalView->selectionModel()->selectedRows().front().row(), 1);
    window->correctButton->click();
    CorrectionDialog* change = lastDialog();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->descriptionEdit->text(), u8("北村商店 売上"));
    change->close();
    // A closed dialog is deleted by a posted event. Sending it here makes sure lastDialog() below
    // cannot return the old dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Row 2 of those found is the fifth entry of the journal, 北村商店 支払. Emitting the signal stands
    // for the double click that opens its dialog.
    const QModelIndex found = window->journalView->model()->index(2, 0);
    window->journalView->selectRow(2);
    emit window->journalView->doubleClicked(found);
    CorrectionDialog* removal = lastDialog();
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->descriptionEdit->text(), u8("北村商店 支払"));
    // The answer has to be ready before the click, because deleting asks for confirmation.
    messages.answer(true);
    removal->deleteButton->click();
    messages.take();
    std::vector<std::string> expected = {"店頭売上", "北村商店 仕入", "タクシー代", "北村商店 売上"};
    // Taken from the whole journal, so it also shows that the entries not listed were left alone.
    EXPECT_EQ(journalDescriptions(), expected);
    // Both numbers go down, from 3 of 5 to 2 of 4.
    EXPECT_EQ(bar->count->text(), u8("2 件 / 全 4 件"));
}

TEST_F(JournalSearchTest, NewEntryStaysListedAndSelectedUntilTheConditionsChange) {
    openSearch();
    fill(bar->account, u8("買掛金"));
    ASSERT_EQ(listed().size(), 2u);
    // Neither side of this entry is 買掛金, so the condition alone would hide it.
    typeEntry("2025/05/15", "旅費交通費", "800", "現金", "800", "電車代");
    window->addButton->click();
    ASSERT_TRUE(messages.take().empty());
    std::vector<QString> expected = {u8("北村商店 仕入"), u8("電車代"), u8("北村商店 支払")};
    // The new entry is listed by its date, between 04/10 and 06/30, in spite of the condition.
    EXPECT_EQ(listed(), expected);
    const QModelIndexList rows = window->journalView->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().row(), 1);
    // The entry shown as an exception counts among those found: two matches and the new one.
    EXPECT_EQ(bar->count->text(), u8("3 件 / 全 6 件"));

    // Changing the side applies the conditions to every entry again. The new one drops out, and so
    // does the purchase, which has 買掛金 on the credit side.
    bar->side->setCurrentIndex(1);
    expected = {u8("北村商店 支払")};
    EXPECT_EQ(listed(), expected);
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

// The count of a journal of 100,000 entries shows whole: six digits on both sides.
TEST_F(JournalSearchTest, TheCountHasRoomForSixDigits) {
    // The bar has to be visible first, so that the label has been given its width.
    openSearch();
    // The text is set directly, which tests the width without building a journal of that size.
    bar->count->setText(QString::fromUtf8("200000 件 / 全 200000 件"));
    EXPECT_GE(bar->count->width(), bar->count->fontMetrics().horizontalAdvance(bar->count->text()));
}

}  // namespace
}  // namespace morivane::test
