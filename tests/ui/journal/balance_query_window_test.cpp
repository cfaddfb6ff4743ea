// The balance query of the main window: its lookup, messages and labels.
#include <QLabel>
#include <QPushButton>

#include "keyboard.h"
#include "ui/accounts/account_selector.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Drives the balance query through the main window's own widgets and checks what the user then
// sees: messages, focus and result labels. The window opens on a book with five entries from 1 to
// 3 April 2004, one of them debiting and crediting the same account. The query helper types an
// account and a date and clicks the button, and the tests read the labels and recorded messages
// afterwards. Taking the messages also empties the record, so a later check sees just what came
// since.
class BalanceQueryTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        const AccountList& a = book.accounts;
        book.journal.insert(journalEntry("2004/04/01", "現金", "売上高", "3,000", "x", a));
        book.journal.insert(journalEntry("2004/04/02", "仕入高", "現金", "1,000", "x", a));
        book.journal.insert(journalEntry("2004/04/02", "売上高", "売上高", "700", "両側", a));
        book.journal.insert(journalEntry("2004/04/03", "現金", "売上高", "500", "x", a));
        book.journal.insert(journalEntry("2004/04/03", "買掛金", "現金", "2,000", "x", a));
        openWindow(std::move(book));
    }
    void query(const char* account, const char* date) {
        window->balanceAccountBox->setEditText(u8(account));
        window->balanceDateEdit->setText(u8(date));
        window->showBalanceButton->click();
    }
};

TEST_F(BalanceQueryTest, BalancesSignedByCategoryUpToTheDay) {
    struct Case { const char* account; const char* date; const char* balance; };
    // Cash opens at 10,000, gains 3,000 on 1 April and pays out 1,000 on 2 April: 13,000, then
    // 12,000. Sales count credits as positive, 3,000 + 700 - 700 + 500 = 3,500. Heisei 16 is 2004,
    // so H16.4.1 names the same day as 2004/4/1.
    const Case cases[] = {
        {"現金", "2004/03/31", "10,000"},  // before the first entry: the opening balance
        {"現金", "2004/4/1", "13,000"},
        {"現金", "H16.4.1", "13,000"},
        {"現金", "2004/04/02", "12,000"},
        {"売上高", "2004/04/03", "3,500"},  // the entry on both sides cancels out
        {"買掛金", "2004/12/31", "3,000"},
        {"普通預金", "2004/12/31", "0"},
    };
    for (const Case& c : cases) {
        query(c.account, c.date);
        EXPECT_TRUE(messages.take().empty()) << c.account << c.date;
        EXPECT_EQ(window->balanceAccountLabel->text(), u8(c.account));
        EXPECT_EQ(window->balanceDateLabel->text(), u8(c.date)) << "shown as typed";
        EXPECT_EQ(window->balanceLabel->text(), u8(c.balance)) << c.account << " " << c.date;
    }
}

TEST_F(BalanceQueryTest, UnknownAccountAndBadDate) {
    query("現金", "2004/04/01");
    // The trailing space makes this a different name: the lookup does not trim it, and the message
    // repeats it as typed.
    query("現金 ", "2004/04/01");
    EXPECT_EQ(messages.shown().at(0).text, u8("現金 は勘定科目のリストにありません。"));
    EXPECT_EQ(messages.shown().at(0).icon, MessageIcon::Error);
    EXPECT_EQ(window->balanceAccountBox->currentText(), QString());
    EXPECT_EQ(window->balanceLabel->text(), u8("13,000")) << "the last result stays";
    messages.take();

    // Focus starts elsewhere, so finding it in the query's date field afterwards proves that the
    // refusal moved it there.
    window->dateEdit->setFocus();
    // April ends on the 30th. Unlike an unknown account, a bad date leaves the account in its box.
    query("売上高", "2004/04/31");
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("正しい日付を入力してください。")});
    EXPECT_EQ(window->balanceAccountBox->currentText(), u8("売上高"));
    EXPECT_EQ(focused(), window->balanceDateEdit);
    EXPECT_EQ(window->balanceAccountLabel->text(), u8("現金"));
}

TEST_F(BalanceQueryTest, AValueThatIsNoNumberIsNamedNotCounted) {
    Book book = smallBook();
    book.journal.insert(journalEntry("2004/04/01", "現金", "売上高", "3,000", "x", book.accounts));
    book.journal.insert(journalEntry("2004/04/02", "現金", "売上高", "三千円", "x", book.accounts));
    session.replaceBook(std::move(book));
    // The end of April takes in both entries. Skipping the unreadable amount would give 13,000, so
    // the empty label shows that no partial total is offered.
    query("現金", "2004/04/30");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_NE(messages.shown()[0].text.indexOf(u8("三千円")), -1) << messages.shown()[0].text.toStdString();
    EXPECT_EQ(window->balanceLabel->text(), QString());
}

// At the window's own size every line of the result shows whole, so
// 492,500 does not lose the tail of its comma.
TEST_F(BalanceQueryTest, TheResultIsNeverClipped) {
    query("現金", "2004/04/03");
    QApplication::processEvents();  // the layout takes the shown texts in
    for (QWidget* w : {static_cast<QWidget*>(window->balanceAccountLabel),
                       static_cast<QWidget*>(window->balanceDateLabel), static_cast<QWidget*>(window->balanceLabel)}) {
        EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString();
        // A widget's geometry is in its parent's coordinates, which the parent's rect uses too, so
        // the two compare directly.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
    }
    QWidget* resultBox = window->balanceLabel->parentWidget();
    EXPECT_TRUE(resultBox->parentWidget()->rect().contains(resultBox->geometry()));
    QWidget* entryBox = window->dateEdit->parentWidget();
    EXPECT_GE(entryBox->height(), entryBox->minimumSizeHint().height());
    EXPECT_LE(entryBox->geometry().bottom(), window->balanceLabel->parentWidget()->parentWidget()->geometry().top());
}

}  // namespace
}  // namespace morivane::test
