// Typing entries into the main window: the six checks in their order, the
// amount fields' reformat, Enter as the default button, and where the entry goes.
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include "keyboard.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"
#include "ui/widgets/length_counter.h"

namespace morivane::test {
namespace {

// Types entries into the main window's fields by key presses and clicks, then checks three things:
// the messages shown, the texts left in the fields, and the entries that reached the session's
// book. The window, session and message recorder come from the shared fixture. Messages pile up in
// the recorder until take() empties it, so a test takes them before the next action whose messages
// it checks. The later fixtures open a book themselves and check the description counter and the
// list's column widths. The text here is the end of the unknown-account message; the account name
// typed goes in front of it.
const char* const kNotInList =
    "は勘定科目のリストにありません。リストに追加するか、違う勘定科目で処理してください。";

class JournalEntryTest : public MainWindowFixture {
protected:
    // The book opened here has accounts but no entries, so the journal sizes checked below count
    // only what a test added itself.
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow(smallBook());
    }
    // Filling a field moves the focus into it and leaves it there, so both amount fields have been
    // left, and reformatted, by the time the description is filled. Nothing is submitted: the
    // caller chooses how.
    void fillAll(const char* date, const char* debit, const char* debitAmount, const char* credit,
                 const char* creditAmount, const char* description) {
        fill(window->dateEdit, u8(date));
        fill(window->debitAccountBox, u8(debit));
        fill(window->debitAmountEdit, u8(debitAmount));
        fill(window->creditAccountBox, u8(credit));
        fill(window->creditAmountEdit, u8(creditAmount));
        fill(window->descriptionEdit, u8(description));
    }
};

// The later date is typed first. The entry of 2025/04/01 must still end up at index 0, which shows
// that the place comes from the date and not from the order of typing.
TEST_F(JournalEntryTest, KeyboardAloneAddsEntriesAtTheirPlaces) {
    window->dateEdit->setFocus();
    struct Typed { const char* date; const char* debit; const char* amount; const char* credit; const char* text; };
    for (const Typed& t : {Typed{"2025/4/5", "現金", "1000", "売上高", "店頭売上"},
                           Typed{"2025/04/01", "旅費交通費", "2500", "現金", "タクシー代"}}) {
        // In the second round this checks that Enter brought the focus back to the date, since
        // only the first round starts with setFocus().
        ASSERT_EQ(focused(), window->dateEdit);
        // The date of the previous entry is still in the field, so without selecting it the new
        // date would be typed onto the old one.
        window->dateEdit->selectAll();
        type(u8(t.date));
        press(Qt::Key_Tab);
        type(u8(t.debit));
        press(Qt::Key_Tab);
        type(u8(t.amount));
        press(Qt::Key_Tab);
        type(u8(t.credit));
        press(Qt::Key_Tab);
        type(u8(t.amount));
        press(Qt::Key_Tab);
        type(u8(t.text));
        press(Qt::Key_Return);
        EXPECT_TRUE(messages.take().empty());
        // Amounts, description cleared; date and accounts kept for the next line.
        EXPECT_EQ(window->debitAmountEdit->text(), QString());
        EXPECT_EQ(window->creditAmountEdit->text(), QString());
        EXPECT_EQ(window->descriptionEdit->text(), QString());
        // The field keeps the date as it was typed, 2025/4/5, although the entry is stored with
        // 2025/04/05.
        EXPECT_EQ(window->dateEdit->text(), u8(t.date));
        EXPECT_EQ(window->debitAccountBox->currentText(), u8(t.debit));
        EXPECT_EQ(window->creditAccountBox->currentText(), u8(t.credit));
    }
    const JournalList& j = session.book().journal;
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j.at(0), journalEntry("2025/04/01", "旅費交通費", "現金", "2,500", "タクシー代", session.book().accounts));
    EXPECT_EQ(j.at(1).date, "2025/04/05");
    // The key starts with the eight digits of the date, which is what puts this entry behind the
    // one of 20250401.
    EXPECT_EQ(j.at(1).sortKey, "20250405101");
    EXPECT_EQ(j.at(1).debitAmount, "1,000");
    // Row 0 of the list shows the entry typed second, so the view follows the journal's order.
    EXPECT_EQ(window->journalView->model()->index(0, 5).data().toString(), u8("タクシー代"));
}

// Leaving the field rounds a number and groups its digits: 12.4 becomes 12, and -5000 becomes
// -5,000 with its sign kept. A text that is no number stays as typed, and an empty field stays
// empty instead of turning into 0.
TEST_F(JournalEntryTest, AmountFieldsReformatWhenLeft) {
    struct Case { const char* typed; const char* shown; };
    for (const Case& c : {Case{"1234567", "1,234,567"}, Case{"12.4", "12"}, Case{"-5000", "-5,000"},
                          Case{"abc", "abc"}, Case{"", ""}}) {
        for (AmountField* field : {window->debitAmountEdit, window->creditAmountEdit}) {
            fill(field, u8(c.typed));
            EXPECT_EQ(field->text(), u8(c.typed)) << "reformatted while typing";
            // Tab moves the focus on, and that is what sets off the reformat; the check before it
            // shows that typing alone does not.
            press(Qt::Key_Tab);
            EXPECT_EQ(field->text(), u8(c.shown)) << c.typed;
        }
    }
}

// With the input method left on: digits and signs arrive half-width, other characters stay.
TEST_F(JournalEntryTest, FullWidthDigitsAndSignsArriveHalfWidth) {
    // Two stages are checked for each text: what the field holds while it has the focus, and what
    // it shows once left.
    struct Case { const char* typed; const char* whileTyping; const char* shown; };
    // The second case becomes -5,000.6 while typing and is rounded to -5,001 on leaving. In the
    // last two only the digits and the slash change width; neither result is a number, so leaving
    // the field changes nothing more.
    for (const Case& c : {Case{"１２３４５６７", "1234567", "1,234,567"}, Case{"－５，０００．６", "-5,000.6", "-5,001"},
                          Case{"１千円", "1千円", "1千円"}, Case{"１／２", "1/2", "1/2"}}) {
        for (AmountField* field : {window->debitAmountEdit, window->creditAmountEdit}) {
            fill(field, u8(c.typed));
            EXPECT_EQ(field->text(), u8(c.whileTyping)) << c.typed;
            press(Qt::Key_Tab);
            EXPECT_EQ(field->text(), u8(c.shown)) << c.typed;
        }
    }
}

// Every date form is stored as the book writes dates, typed half- or full-width.
TEST_F(JournalEntryTest, DatesInEveryFormAreStoredSlashed) {
    // An era year counts from 1, written 元 in its first year: R7 is 2018 + 7 = 2025 and 平成16年 is
    // 1988 + 16 = 2004. The era must also fit the day. Heisei ended on 2019/04/30, so 平成31年12月31日
    // is refused, and Reiwa began the day after, so R1/4/30 is too. Dots are read in an era date,
    // as in R7.5.20, but not in 2025.05.20.
    const struct {
        const char* typed;
        const char* stored;  // nullptr: not a date
    } cases[] = {
        {"20250520", "2025/05/20"},          {"R7/5/20", "2025/05/20"},
        {"R7.5.20", "2025/05/20"},           {"令和7年5月20日", "2025/05/20"},
        {"令和元年5月1日", "2019/05/01"},    {"H31/4/30", "2019/04/30"},
        {"平成16年12月31日", "2004/12/31"},  {"２０２５／５／２０", "2025/05/20"},
        {"令和７年５月２０日", "2025/05/20"}, {"平成31年12月31日", nullptr},
        {"R1/4/30", nullptr},                {"2025.05.20", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh book for each case keeps the entry under test at index 0. It has to come before
        // fillAll(), because replacing the book sets the entry date anew.
        session.replaceBook(smallBook());
        fillAll(c.typed, "現金", "1", "売上高", "1", "d");
        window->addButton->click();
        if (!c.stored) {
            EXPECT_EQ(messages.take(), std::vector<QString>{u8("正しい日付を入力してください。")}) << c.typed;
            continue;
        }
        EXPECT_TRUE(messages.take().empty()) << c.typed;
        // ASSERT rather than EXPECT, so that at(0) is not reached with an empty journal.
        ASSERT_EQ(session.book().journal.size(), 1u) << c.typed;
        EXPECT_EQ(session.book().journal.at(0).date, c.stored) << c.typed;
    }
}

// Enter leaves the focus in the field; the typed amount still counts as the
// number it is, and the stored texts are formatted alike.
TEST_F(JournalEntryTest, EnterInAnUnleftAmountFieldComparesFormattedTexts) {
    // The pointers to members let the same steps run with either amount field filled last.
    struct Case {
        const char* name;
        AmountField* MainWindow::*first;
        AmountField* MainWindow::*last;
    };
    for (const Case& c : {Case{"credit last", &MainWindow::debitAmountEdit, &MainWindow::creditAmountEdit},
                          Case{"debit last", &MainWindow::creditAmountEdit, &MainWindow::debitAmountEdit}}) {
        fill(window->dateEdit, u8("2025/05/01"));
        fill(window->debitAccountBox, u8("現金"));
        fill(window->creditAccountBox, u8("売上高"));
        fill(window->descriptionEdit, u8("売上"));
        // get() supplies the raw pointer that ->* is applied to. Filling the second amount field
        // leaves this one, so it already reads 1,000.
        fill(window.get()->*c.first, u8("1000"));
        // This field still has the focus when Enter is pressed and so still reads 1000. Comparing
        // the two raw texts, 1,000 and 1000, would wrongly report unequal amounts.
        fill(window.get()->*c.last, u8("1000"));
        press(Qt::Key_Return);
        EXPECT_TRUE(messages.take().empty()) << c.name;
    }
    ASSERT_EQ(session.book().journal.size(), 2u);
    for (const JournalEntry& e : session.book().journal) {
        EXPECT_EQ(e.debitAmount, "1,000");
        EXPECT_EQ(e.creditAmount, "1,000");
    }
}

TEST_F(JournalEntryTest, ChecksRunInOrderAndStopAtTheFirstFailure) {
    // One set of inputs, the single message it must bring, and what the two account boxes hold
    // afterwards.
    struct Case {
        const char* name;
        const char* fields[6];  // date, debit, debit amount, credit, credit amount, description
        const char* message;
        MessageIcon icon;
        const char* debitAfter;
        const char* creditAfter;
    };
    // Most rows also carry a fault that a later check would report, so the message shows which
    // check ran first. The order is: empty fields, debit account, credit account, amounts that are
    // no numbers, the date, unequal amounts. For example, 2025/02/30 with amounts 1 and 2 reports
    // the date. Accounts must match exactly, so a trailing blank or half-width kana makes 現金
    // unknown. An unknown account is cleared from its own box only; in the trailing-blank row the
    // credit box keeps 売上, which was not checked yet.
    const Case cases[] = {
        {"description empty", {"2025/04/01", "現金", "1,000", "売上高", "1,000", ""},
         "適用を入力してください。", MessageIcon::None, "現金", "売上高"},
        {"all empty but a bad date: the first empty field is named", {"xx", "", "", "", "", ""},
         "借方を入力してください。", MessageIcon::None, "", ""},
        {"the debit amount empty", {"2025/04/01", "現金", "", "売上高", "1,000", "d"},
         "借方金額を入力してください。", MessageIcon::None, "現金", "売上高"},
        {"debit with a trailing blank", {"xx", "現金 ", "abc", "売上", "2", "d"},
         "現金 \x01", MessageIcon::Error, "", "売上"},
        {"debit in another width", {"2025/04/01", "ｹﾞﾝｷﾝ", "1", "売上高", "1", "d"},
         "ｹﾞﾝｷﾝ\x01", MessageIcon::Error, "", "売上高"},
        {"credit unknown", {"xx", "現金", "abc", "売上", "2", "d"},
         "売上\x01", MessageIcon::Error, "現金", ""},
        {"amount not a number before a bad date", {"xx", "現金", "1,000", "売上高", "1千", "d"},
         "金額は半角数字で入力してください。", MessageIcon::None, "現金", "売上高"},
        {"bad date before unequal amounts", {"2025/02/30", "現金", "1", "売上高", "2", "d"},
         "正しい日付を入力してください。", MessageIcon::None, "現金", "売上高"},
        {"unequal amounts", {"2025/04/01", "現金", "1,000", "売上高", "1,001", "d"},
         "借方と貸方の金額が異なります。", MessageIcon::Error, "現金", "売上高"},
    };
    for (const Case& c : cases) {
        fillAll(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5]);
        window->addButton->click();
        // Exactly one message, even where several fields are wrong: the checks stop at the first
        // failure.
        ASSERT_EQ(messages.shown().size(), 1u) << c.name;
        QString expected = u8(c.message);
        // The character \x01 in the table stands for the long ending, so 売上\x01 becomes 売上
        // followed by kNotInList.
        expected.replace(QChar(1), u8(kNotInList));
        EXPECT_EQ(messages.shown()[0].text, expected) << c.name;
        EXPECT_EQ(messages.shown()[0].icon, c.icon) << c.name;
        EXPECT_EQ(window->debitAccountBox->currentText(), u8(c.debitAfter)) << c.name;
        EXPECT_EQ(window->creditAccountBox->currentText(), u8(c.creditAfter)) << c.name;
        // A refused entry keeps its description, unlike an added one, whose description is
        // cleared.
        EXPECT_EQ(window->descriptionEdit->text(), u8(c.fields[5])) << c.name;
        // Empties the recorder, or the next case would count two messages.
        messages.take();
    }
    EXPECT_TRUE(session.book().journal.empty());
}

// Zero and negative amounts are accepted as long as both sides are equal.
TEST_F(JournalEntryTest, ZeroAndNegativeAmountsAndAnEmptyChart) {
    fillAll("2025/04/01", "現金", "0", "売上高", "0", "ゼロ");
    window->addButton->click();
    fillAll("2025/04/01", "現金", "-100", "売上高", "-100", "マイナス");
    window->addButton->click();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(session.book().journal.size(), 2u);

    // With no accounts left even 現金 is unknown. Only the debit side is reported, though the credit
    // account is missing as well.
    session.setAccounts(AccountList{});
    fillAll("2025/04/01", "現金", "1", "売上高", "1", "d");
    window->addButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("現金") + u8(kNotInList)});
}

// The text げ must stay exactly as typed, neither completed nor exchanged for an account.
TEST_F(JournalEntryTest, SelectorsCompareExactTextsAndKeepTypedTextsOutOfTheList) {
    const int count = window->debitAccountBox->count();
    fill(window->debitAccountBox, u8("げ"));
    EXPECT_EQ(window->debitAccountBox->currentText(), u8("げ")) << "completed";
    // By default an editable QComboBox adds its text to the list on Enter, so this is where the
    // count would grow.
    press(Qt::Key_Return);
    EXPECT_EQ(window->debitAccountBox->count(), count);
    EXPECT_EQ(window->debitAccountBox->indexOfExact(u8("現金")), 0);
    // The blank is not trimmed, which is why the trailing-blank case of the order test ends in the
    // unknown-account message.
    EXPECT_EQ(window->debitAccountBox->indexOfExact(u8("現金 ")), -1);
}

// Enter in the entry fields presses 追加, in the balance query's fields 表示.
TEST_F(JournalEntryTest, EnterPressesTheButtonOfItsGroupAndAFocusedButtonPressesItself) {
    QSignalSpy add(window->addButton, &QPushButton::clicked);
    QSignalSpy edit(window->correctButton, &QPushButton::clicked);
    QSignalSpy query(window->showBalanceButton, &QPushButton::clicked);
    // The journal list and the add button itself are included: with the focus on either of them
    // Enter has to press the add button too, and only once.
    QWidget* fields[] = {window->dateEdit,         window->debitAccountBox,  window->debitAmountEdit,
                         window->creditAccountBox, window->creditAmountEdit, window->descriptionEdit,
                         window->journalView,      window->addButton};
    for (QWidget* field : fields) {
        add.clear();
        field->setFocus();
        ASSERT_EQ(focused(), field) << field->metaObject()->className();
        press(Qt::Key_Return);
        EXPECT_EQ(add.size(), 1) << field->metaObject()->className();
    }
    // The keypad's Enter is a key code of its own. The focus is still on the add button and the
    // spy still holds the loop's last click, so the total is 2.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(add.size(), 2) << "keypad Enter";
    EXPECT_EQ(query.size(), 0);
    // The description was empty during the loop, so each press was refused with a message; they
    // are dropped here together.
    messages.take();
    // With an entry filled in, Enter in the balance query adds nothing.
    typeEntry("2025/04/01", "現金", "100", "売上高", "100", "残高確認のつもり");
    // The complete entry typed just before would be accepted if Enter reached the wrong button, so
    // a misrouted key would show as a larger journal.
    const std::size_t entries = session.book().journal.size();
    for (QWidget* field : {static_cast<QWidget*>(window->balanceAccountBox), static_cast<QWidget*>(window->balanceDateEdit)}) {
        query.clear();
        field->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(query.size(), 1) << field->metaObject()->className();
        messages.take();
    }
    EXPECT_EQ(session.book().journal.size(), entries);
    // From here on the spy counts for the last check, that neither focused button passes its Enter
    // on to the add button.
    add.clear();

    window->correctButton->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(edit.size(), 1);
    // No row is selected in the list, so the correct button answers with a request to select one.
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("リストから変更したいアイテムを選択してください。")});
    query.clear();
    window->showBalanceButton->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(query.size(), 1);
    EXPECT_EQ(add.size(), 0);
}

TEST_F(JournalEntryTest, EnterInAnOpenDropDownListPicksTheItem) {
    QSignalSpy add(window->addButton, &QPushButton::clicked);
    window->creditAccountBox->setFocus();
    window->creditAccountBox->showPopup();
    QWidget* list = window->creditAccountBox->view();
    ASSERT_TRUE(list->isVisible());
    // The open list is a window of its own and has to be active before it can take the focus.
    QApplication::setActiveWindow(list->window());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // Return belongs to the open list: it picks the item Down moved to and must not also press the
    // add button.
    EXPECT_EQ(add.size(), 0);
    EXPECT_EQ(window->creditAccountBox->currentText(), u8("普通預金"));
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

class DescriptionCounterTest : public MainWindowFixture {};

// The count beside 適用 shows the limit before typing past it is lost.
TEST_F(DescriptionCounterTest, CountsTowardsTheLimitAndTurnsRedAtIt) {
    openWindow(smallBook());
    LengthCounter* counter = window->descriptionCounter;
    EXPECT_EQ(counter->text(), u8("0 / 30"));
    const struct {
        int typed;
        const char* shown;
        bool red;
    } cases[] = {{28, "28 / 30", false}, {30, "30 / 30", true}, {35, "30 / 30", true}};
    // The limit is 30: at 28 the counter is plain, at 30 it is already red, and of 35 characters
    // the last five are not taken, so it still shows 30.
    for (const auto& c : cases) {
        // Clearing starts each case from zero; otherwise the 28 characters of the first case would
        // count in the second.
        window->descriptionEdit->clear();
        window->descriptionEdit->setFocus();
        for (int i = 0; i < c.typed; ++i) window->descriptionEdit->insert(u8("青"));  // as typing does
        EXPECT_EQ(counter->text(), u8(c.shown)) << c.typed;
        EXPECT_EQ(counter->atLimit(), c.red) << c.typed;
        EXPECT_EQ(counter->styleSheet().contains(QStringLiteral("color")), c.red) << c.typed;
    }
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

class JournalColumnsTest : public MainWindowFixture {};

// The account columns fit the chart's longest name, the description takes the
// room of a wider window, and the sort key is no clipped column of its own.
TEST_F(JournalColumnsTest, TheListUsesItsWidthForWhatItShows) {
    // The long account name goes into the chart before the window opens, because the column widths
    // are checked as they are right after opening.
    Book book = smallBook();
    std::vector<Account> accounts = book.accounts.rows();
    accounts.push_back(account("2050", "クレジットカード未払金", "負債"));
    book.accounts.assign(accounts);
    openWindow(std::move(book));
    const QTableView* view = window->journalView;
    EXPECT_TRUE(view->isColumnHidden(6));
    // Measured in the view's own font. The columns must be wider than the bare text, as a cell
    // needs some margin around it.
    const int name = QFontMetrics(view->font()).horizontalAdvance(u8("クレジットカード未払金"));
    EXPECT_GT(view->columnWidth(1), name);
    EXPECT_GT(view->columnWidth(3), name);
    const int before = view->columnWidth(5);
    window->resize(window->width() + 300, window->height());
    // The new window size reaches the columns through events, so these are handled before the
    // width is read again.
    QCoreApplication::processEvents();
    EXPECT_GT(view->columnWidth(5), before) << "the description takes the extra room";
}

}  // namespace
}  // namespace morivane::test
