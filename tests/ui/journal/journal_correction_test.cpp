// CorrectionDialog changes or deletes the entry it was opened for, whatever happened to
// the journal around it meanwhile.
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "keyboard.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/journal/correction_dialog.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Checks that a correction dialog stays tied to its own entry rather than to a row, while entries
// are added, changed or deleted elsewhere or another book is opened. The window starts with three
// entries dated 1 to 3 April 2025. A dialog is opened by selecting a row and clicking the correct
// button, and several can be open at once because they are not modal. Answers to a yes/no question
// are set before the click that raises it. Closed dialogs are deleted later, so tests run settle
// before checking that one is gone.
class JournalCorrectionTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        // The date doubles as the description. It lets the tests find an entry by its text and see
        // at once which ones are left, even after its date has been changed.
        for (const char* d : {"2025/04/01", "2025/04/02", "2025/04/03"})
            book.journal.insert(journalEntry(d, "現金", "売上高", "1,000", d, book.accounts));
        openWindow(std::move(book));
    }
    // Opens the dialog for the entry of that description, as a user would.
    CorrectionDialog* openFor(const char* description) {
        // Column 5 holds the description. If no row matches, the selection stays as it was, so the
        // text passed in has to be in the journal.
        for (int r = 0; r < window->journalView->model()->rowCount(); ++r)
            if (window->journalView->model()->index(r, 5).data().toString() == u8(description))
                window->journalView->selectRow(r);
        // Other dialogs may already be open, so the new one is recognised as the one missing from
        // this list.
        const auto before = window->findChildren<CorrectionDialog*>();
        window->correctButton->click();
        for (CorrectionDialog* f : window->findChildren<CorrectionDialog*>())
            if (!before.contains(f)) {
                // The offscreen platform has no window manager to activate it.
                QApplication::setActiveWindow(f);
                return f;
            }
        ADD_FAILURE() << "no dialog for " << description;
        return nullptr;
    }
    // Carries out the pending deferred deletions at once. Without it a closed dialog would still
    // be found among the window's children and a QPointer to it would not yet be null, as a test
    // body does not return to an event loop.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(JournalCorrectionTest, OpensWithTheEntryAndItsOwnAccountsFirst) {
    session.replaceEntry(session.book().journal.idAt(1),
                         journalEntry("2025/04/02", "旧科目", "売上高", "1,000", "2025/04/02", session.book().accounts));
    CorrectionDialog* f = openFor("2025/04/02");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->dateEdit->text(), u8("2025/04/02"));
    EXPECT_EQ(f->debitAccountBox->currentText(), u8("旧科目"));
    EXPECT_EQ(f->creditAccountBox->currentText(), u8("売上高"));
    // The entry's own account is put on top of the account list, without being taken out of it:
    // 売上高 stands at 0 and again at its usual place, now 4. In the debit box the list likewise
    // starts at 1, with 現金.
    ASSERT_EQ(f->creditAccountBox->count(), 7);
    EXPECT_EQ(f->creditAccountBox->itemText(0), u8("売上高"));
    EXPECT_EQ(f->creditAccountBox->itemText(4), u8("売上高"));
    EXPECT_EQ(f->debitAccountBox->itemText(1), u8("現金"));
    EXPECT_EQ(f->debitAmountEdit->text(), u8("1,000"));

    // With nothing selected the button opens no dialog and asks for a selection instead.
    window->journalView->clearSelection();
    window->correctButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("リストから変更したいアイテムを選択してください。")});
}

TEST_F(JournalCorrectionTest, ChangeMovesTheEntry) {
    CorrectionDialog* f = openFor("2025/04/03");
    // Date and amounts are typed in loose form and stored in the journal's own: 2025/3/31 becomes
    // 2025/03/31 and 2000 becomes 2,000. Both amounts are changed, since unequal ones would be
    // refused.
    fill(f->dateEdit, u8("2025/3/31"));
    fill(f->debitAccountBox, u8("旅費交通費"));
    fill(f->debitAmountEdit, u8("2000"));
    fill(f->creditAmountEdit, u8("2000"));
    press(Qt::Key_Return);  // 変更 is the dialog's default button
    EXPECT_TRUE(messages.take().empty());
    settle();
    EXPECT_TRUE(window->findChildren<CorrectionDialog*>().isEmpty());
    // 31 March comes before 1 April, so the entry moves from the last place to the first. Its sort
    // key has to follow the change and begins with the new date, 20250331; a stale key would leave
    // the entry in its old place.
    const JournalEntry& first = session.book().journal.at(0);
    EXPECT_EQ(first.description, "2025/04/03");
    EXPECT_EQ(first.date, "2025/03/31");
    EXPECT_EQ(first.debitAccount, "旅費交通費");
    EXPECT_EQ(first.debitAmount, "2,000");
    EXPECT_EQ(first.sortKey, "20250331604");
    EXPECT_EQ(session.book().journal.size(), 3u);
}

TEST_F(JournalCorrectionTest, EnterInADropDownListPressesChange) {
    // The dialog deletes itself after a successful change. QPointer turns null when that happens,
    // where a plain pointer would dangle.
    QPointer<CorrectionDialog> f = openFor("2025/04/02");
    fill(f->creditAccountBox, u8("普通預金"));
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(session.book().journal.at(1).creditAccount, "普通預金");
}

TEST_F(JournalCorrectionTest, ChecksInOrder) {
    CorrectionDialog* f = openFor("2025/04/02");
    struct Case {
        const char* date; const char* debit; const char* debitAmount; const char* credit; const char* creditAmount;
        const char* desc; const char* message; MessageIcon icon;
    };
    // The account names as the entry window checks them: after the empty
    // fields, before the amounts, the debit side first.
    const Case cases[] = {
        {"xx", "雑費", "abc", "売上高", "1", "", "適用を入力してください。", MessageIcon::None},
        {"xx", "雑費", "abc", "売上", "1", "d", "雑費\x01", MessageIcon::Error},
        {"xx", "現金 ", "abc", "売上高", "1", "d", "現金 \x01", MessageIcon::Error},
        {"xx", "現金", "abc", "売上", "1", "d", "売上\x01", MessageIcon::Error},
        {"xx", "現金", "abc", "売上高", "1", "d", "金額は半角数字で入力してください。", MessageIcon::None},
        {"2025/13/01", "現金", "1", "売上高", "2", "d", "正しい日付を入力してください。", MessageIcon::None},
        {"2025/04/01", "現金", "1", "売上高", "2", "d", "借方と貸方の金額が異なります。", MessageIcon::Error},
    };
    for (const Case& c : cases) {
        f->debitAccountBox->setEditText(u8(c.debit));
        f->creditAccountBox->setEditText(u8(c.credit));
        f->dateEdit->setText(u8(c.date));
        f->debitAmountEdit->setText(u8(c.debitAmount));
        f->creditAmountEdit->setText(u8(c.creditAmount));
        f->descriptionEdit->setText(u8(c.desc));
        f->changeButton->click();
        QString expected = u8(c.message);
        // The character \x01 in the table stands for this ending, which the messages about
        // unlisted accounts share; the other messages contain none and stay unchanged.
        expected.replace(QChar(1), u8("は勘定科目のリストにありません。リストに追加するか、違う勘定科目で処理してください。"));
        ASSERT_EQ(messages.shown().size(), 1u) << c.message;
        EXPECT_EQ(messages.shown()[0].text, expected);
        EXPECT_EQ(messages.shown()[0].icon, c.icon) << c.message;
        messages.take();
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"2025/04/01", "2025/04/02", "2025/04/03"}));
}

TEST_F(JournalCorrectionTest, KeepsHoldOfItsEntryWhileTheJournalChangesAround) {
    QPointer<CorrectionDialog> second = openFor("2025/04/02");
    QPointer<CorrectionDialog> third = openFor("2025/04/03");
    QPointer<CorrectionDialog> first = openFor("2025/04/01");
    // Earlier entry added in the main window; the first one deleted in its dialog.
    session.addEntry(journalEntry("2025/03/01", "現金", "売上高", "500", "前", session.book().accounts));
    messages.answer(true);
    first->deleteButton->click();
    // The entry the dialog holds is named, not the one now at its former row.
    EXPECT_EQ(messages.shown().at(0).text,
              u8("選択項目を削除してもよろしいでしょうか\n2025/04/01　借方 現金　貸方 売上高　1,000　2025/04/01"));
    EXPECT_TRUE(messages.shown().at(0).yesIsDefault);
    messages.take();

    second->descriptionEdit->setText(u8("訂正済み"));
    second->changeButton->click();
    messages.answer(true);
    third->deleteButton->click();
    messages.take();
    // The entries of 1 and 3 April were deleted in their dialogs, and the one between them was
    // changed in its own, although its row had shifted twice.
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"前", "訂正済み"}));
    EXPECT_EQ(session.book().journal.at(1).date, "2025/04/02");
}

TEST_F(JournalCorrectionTest, AGoneEntryIsSaidSoAndTheDialogCloses) {
    // Two dialogs hold the same entry, so deleting it in one leaves the other without an entry to
    // change.
    QPointer<CorrectionDialog> a = openFor("2025/04/02");
    QPointer<CorrectionDialog> b = openFor("2025/04/02");
    QPointer<CorrectionDialog> c = openFor("2025/04/01");
    messages.answer(true);
    a->deleteButton->click();
    messages.take();

    b->changeButton->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.indexOf(u8("削除されて")), -1);
    messages.take();
    settle();
    EXPECT_TRUE(b.isNull());

    // A book opened meanwhile has other entries, whatever their identities.
    session.replaceBook(smallBook());
    // The entry belonged to the book that was replaced. One message is expected, then the dialog
    // closes as it did for the deleted entry.
    c->deleteButton->click();
    EXPECT_EQ(messages.take().size(), 1u);
    settle();
    EXPECT_TRUE(c.isNull());
}

TEST_F(JournalCorrectionTest, NoToTheDeletionKeepsEntryAndDialogAndCancelCloses) {
    QPointer<CorrectionDialog> f = openFor("2025/04/02");
    messages.answer(false);
    f->deleteButton->click();
    messages.take();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(session.book().journal.size(), 3u);
    // This text is never confirmed with the change button, so it must not reach the journal when
    // Escape closes the dialog.
    f->descriptionEdit->setText(u8("捨てる"));
    f->descriptionEdit->setFocus();
    press(Qt::Key_Escape);
    settle();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(journalDescriptions(), (std::vector<std::string>{"2025/04/01", "2025/04/02", "2025/04/03"}));
}

}  // namespace
}  // namespace morivane::test
