// The account editor: its checks, its classification lists, deleting,
// cancelling, and handing the chart back to the book.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "book_windows.h"
#include "keyboard.h"
#include "ui/accounts/account_change_dialog.h"
#include "ui/accounts/account_editor.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Works the account editor like a user and checks its refusals, its lists, deletion, and the way
// its chart returns to the book. openEditor shows the main window with a book and the editor on
// top; enter types one Typed record in field order, because leaving a list is what fills the next
// one. Edits go to a working list inside the editor: closing with Command1 hands it to the
// session's book, while Escape drops it. Messages pile up until taken, and an answer to a question
// must be set before the click that asks it.
struct Typed {
    const char* code;
    const char* name;
    const char* category;
    const char* section;
    const char* balance;
};

class AccountEditorTest : public MainWindowFixture {
protected:
    // The main window comes first because it is the editor's parent. The book is taken by value,
    // so a test can pass a copy and keep its own for comparison.
    Form2* openEditor(Book book = smallBook()) {
        openWindow(std::move(book));
        Form2* e = showAccountEditor(session, AccountEditorMode::Settings, window.get());
        EXPECT_TRUE(activate(e));
        return e;
    }
    // Fills the fields as a user would, leaving each list for the next field.
    void enter(Form2* e, const Typed& t) {
        fill(e->Text3, u8(t.code));
        fill(e->Text4, u8(t.name));
        choose(e->Combo1, u8(t.category));
        // The sections of the chosen category exist only after this move; searching for one
        // earlier would miss it.
        leaveTo(e->Combo2);
        // A text not in the list gives index -1, which leaves nothing chosen; the case with no
        // category relies on that.
        e->Combo2->setCurrentIndex(e->Combo2->findText(u8(t.section)));
        leaveTo(e->Combo3);
        // For revenue and expense accounts the field is disabled and keeps its 0, so the record's
        // balance is not typed.
        if (e->Text1->isEnabled()) fill(e->Text1, u8(t.balance));
    }
    // Codes in list order, so one comparison checks both content and sorting.
    std::vector<std::string> codes(const AccountList& list) const {
        std::vector<std::string> out;
        for (const Account& a : list) out.push_back(a.code);
        return out;
    }
    RowId idOf(const AccountList& list, const char* code) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).code == code) return list.idAt(i);
        // Reported without stopping, as the function must return a value; the caller then works
        // with id 0.
        ADD_FAILURE() << "no account " << code;
        return 0;
    }
};

TEST_F(AccountEditorTest, AddingChecksInOrderAndRefusesDuplicates) {
    Form2* e = openEditor();
    struct Case { Typed typed; const char* message; };
    // Four records lack a code, name, category or balance, three are not plain half-width digits
    // (the full-width ７０ counts as wrong), and two repeat an existing code or name. The balance
    // cases use 資産, because for 費用 the balance would not be typed at all.
    const Case cases[] = {
        {{"", "交際費", "費用", "販売費および一般管理費", "0"}, "未入力があります。すべて入力してください。"},
        {{"7010", "", "費用", "販売費および一般管理費", "0"}, "未入力があります。すべて入力してください。"},
        {{"7010", "交際費", "", "", "0"}, "未入力があります。すべて入力してください。"},
        {{"7010", "預け金", "資産", "流動資産", ""}, "未入力があります。すべて入力してください。"},
        {{"70a", "交際費", "費用", "販売費および一般管理費", "0"}, "コードと金額は半角数字のみを使って入力してください。"},
        {{"７０", "交際費", "費用", "販売費および一般管理費", "0"}, "コードと金額は半角数字のみを使って入力してください。"},
        {{"1500", "預け金", "資産", "流動資産", "abc"}, "コードと金額は半角数字のみを使って入力してください。"},
        {{"1010", "交際費", "費用", "販売費および一般管理費", "0"}, "同じコードならびに勘定科目名は使えません。"},
        {{"7010", "現金", "資産", "流動資産", "0"}, "同じコードならびに勘定科目名は使えません。"},
    };
    for (const Case& c : cases) {
        enter(e, c.typed);
        e->Command4->click();
        ASSERT_EQ(messages.shown().size(), 1u) << c.typed.code << c.typed.name;
        EXPECT_EQ(messages.shown()[0].text, u8(c.message)) << c.typed.code << " " << c.typed.name;
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
        // Emptied for the next round, which again expects exactly one message.
        messages.take();
        // A refused account must not enter the list; six is the size of the small book.
        EXPECT_EQ(e->workingList().size(), 6u);
    }
}

TEST_F(AccountEditorTest, AnAddedAccountTakesItsPlaceByCodeAndTheFieldsGetReady) {
    Form2* e = openEditor();
    EXPECT_EQ(QApplication::focusWidget(), e->Text3) << "the window opens ready for a code";
    enter(e, {"12", "預け金", "資産", "流動資産", "2500"});
    press(Qt::Key_Return);  // 追加 is the default button
    EXPECT_TRUE(messages.take().empty());
    // Codes are compared as text, so "0012" is no duplicate of the "12" added before.
    enter(e, {"0012", "仮払金", "資産", "流動資産", "0"});
    e->Command4->click();
    EXPECT_TRUE(messages.take().empty());

    // Sorted as text, not by value: "12" follows "1020" because its second character 2 is greater
    // than 0, and "0012" comes first.
    EXPECT_EQ(codes(e->workingList()),
              (std::vector<std::string>{"0012", "1010", "1020", "12", "2010", "4010", "5010", "6040"}));
    const Account& added = e->workingList().at(3);
    // The typed 2500 is stored with a thousands separator, and the subsection is empty because
    // 流動資産 has none.
    EXPECT_EQ(added, (Account{"12", "預け金", "資産", "流動資産", "", "2,500"}));
    EXPECT_EQ(e->ListView1->rowCount(), 8);
    EXPECT_EQ(e->ListView1->item(3, 1)->text(), u8("預け金"));
    EXPECT_EQ(e->ListView1->item(3, 5)->text(), u8("2,500"));

    // Balance, code and name start over, but category and section stay, so similar accounts can be
    // entered in a row.
    EXPECT_EQ(e->Text1->text(), u8("0"));
    EXPECT_TRUE(e->Text3->text().isEmpty());
    EXPECT_TRUE(e->Text4->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), e->Text3);
    EXPECT_EQ(e->Combo1->currentText(), u8("資産"));
    EXPECT_EQ(e->Combo2->currentText(), u8("流動資産"));
    EXPECT_TRUE(session.book().accounts.size() == 6u) << "nothing reaches the book before closing";
}

TEST_F(AccountEditorTest, ClassificationListsFollowTheFieldsLeft) {
    Form2* e = openEditor();
    EXPECT_EQ(e->Combo1->count(), 5);
    // Nothing is chosen at first, so a category left out is noticed as missing.
    EXPECT_EQ(e->Combo1->currentIndex(), -1);
    EXPECT_FALSE(e->Combo1->isEditable());

    choose(e->Combo1, u8("資本"));
    leaveTo(e->Combo2);
    EXPECT_EQ(e->Combo2->count(), 5);
    // Filling a list also chooses its first item.
    EXPECT_EQ(e->Combo2->currentText(), u8("資本金"));
    e->Combo2->setCurrentIndex(e->Combo2->findText(u8("利益剰余金")));
    leaveTo(e->Combo3);
    ASSERT_EQ(e->Combo3->count(), 3);
    EXPECT_EQ(e->Combo3->currentText(), u8("利益準備金"));
    EXPECT_EQ(e->Combo3->itemText(2), u8("繰越利益"));

    choose(e->Combo1, u8("負債"));
    leaveTo(e->Combo2);
    leaveTo(e->Combo3);
    EXPECT_EQ(e->Combo2->currentText(), u8("流動負債"));
    // 流動負債 has no subsections, so the three left from 利益剰余金 must disappear.
    EXPECT_EQ(e->Combo3->count(), 0);
    EXPECT_TRUE(e->Combo3->currentText().isEmpty());

    fill(e->Text1, u8("3000"));
    choose(e->Combo1, u8("費用"));
    leaveTo(e->Combo2);
    // The 3000 is lost for good: going back to 資産 enables the field again but leaves it at 0.
    EXPECT_EQ(e->Text1->text(), u8("0"));
    EXPECT_FALSE(e->Text1->isEnabled());
    choose(e->Combo1, u8("資産"));
    leaveTo(e->Combo2);
    EXPECT_TRUE(e->Text1->isEnabled());
    EXPECT_EQ(e->Text1->text(), u8("0"));

    // Leaving the category with nothing chosen empties the sections only.
    e->Combo2->setCurrentIndex(e->Combo2->findText(u8("固定資産")));
    leaveTo(e->Combo3);
    choose(e->Combo1, QString());
    leaveTo(e->Text4);
    EXPECT_EQ(e->Combo2->count(), 0);
    // Still the three subsections of 固定資産, since only Combo2 depends directly on the category.
    EXPECT_EQ(e->Combo3->count(), 3);
}

// Enter in the category list presses 追加 before the list is left.
TEST_F(AccountEditorTest, RevenueAndExpenseAccountsAlwaysOpenAtZero) {
    Form2* e = openEditor();
    enter(e, {"7010", "交際費", "資産", "流動資産", "5000"});
    choose(e->Combo1, u8("費用"));
    // Combo1 has not been left, so Text1 was not reset and still holds 5000. The account must be
    // stored with 0 all the same, which means the rule applies on adding too.
    press(Qt::Key_Return);
    EXPECT_TRUE(messages.take().empty());
    const Account* added = e->workingList().findByName("交際費");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->category, "費用");
    EXPECT_EQ(added->openingBalance, "0");
}

TEST_F(AccountEditorTest, DeletingAsksAndRefusesAccountsTheJournalUses) {
    Book book = smallBook();
    // One entry uses both accounts, one on each side, so the loop below covers both.
    book.journal.insert(journalEntry("2025/04/01", "仕入高", "普通預金", "1,000", "仕入", book.accounts));
    Form2* e = openEditor(std::move(book));

    // With no row selected there is only a hint and no question.
    e->Command6->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("リストから削除したいアイテムを選択してください。")});

    // Used on either side: refused after the question.
    for (const char* code : {"5010", "1020"}) {
        e->selectRow(idOf(e->workingList(), code));
        messages.answer(true);
        e->Command6->click();
        const std::string name = e->workingList().find(idOf(e->workingList(), code))->name;
        // The question comes first even for an account in use; the refusal follows after a yes.
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[0].text, u8(name.c_str()) + u8("を削除してもよろしいでしょうか"));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
        EXPECT_TRUE(messages.shown()[0].yesIsDefault);
        EXPECT_EQ(messages.shown()[1].text, u8(name.c_str()) + u8("は仕訳で使用されているので削除できません"));
        EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Error);
        messages.take();
        EXPECT_EQ(e->workingList().size(), 6u);
    }

    e->selectRow(idOf(e->workingList(), "6040"));
    // A no keeps the row, although the journal does not use this account.
    messages.answer(false);
    e->Command6->click();
    EXPECT_EQ(e->workingList().size(), 6u);
    messages.take();
    messages.answer(true);
    e->Command6->click();
    // Only the question appears: a deletion that succeeds adds no message.
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("旅費交通費を削除してもよろしいでしょうか")});
    EXPECT_EQ(e->workingList().findByName("旅費交通費"), nullptr);
    EXPECT_EQ(e->ListView1->rowCount(), 5);
}

TEST_F(AccountEditorTest, ChangeNeedsASelectedRowAndADoubleClickOpensTheDialogForIt) {
    Form2* e = openEditor();
    e->Command3->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("リストから変更したいアイテムを選択してください。")});
    EXPECT_EQ(e->changeDialog(), nullptr);

    QTableWidget* list = e->ListView1;
    // An item view takes mouse events on its viewport, whose coordinates visualRect gives. Row 2
    // of the small book is account 2010.
    const QRect cell = list->visualRect(list->model()->index(2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(e->changeDialog(), nullptr);
    EXPECT_EQ(e->changeDialog()->row(), idOf(e->workingList(), "2010"));
    EXPECT_EQ(e->changeDialog()->Text4->text(), u8("買掛金"));
}

TEST_F(AccountEditorTest, CancelDropsEveryChange) {
    Book book = smallBook();
    // Passes a copy, so book stays as the untouched original for the comparisons below.
    Form2* e = openEditor(book);
    // An addition, a deletion and a change follow, so that cancelling has one of each kind to
    // undo.
    enter(e, {"7010", "交際費", "費用", "販売費および一般管理費", "0"});
    e->Command4->click();
    e->selectRow(idOf(e->workingList(), "1020"));
    messages.answer(true);
    e->Command6->click();
    ASSERT_TRUE(e->replaceAccount(idOf(e->workingList(), "1010"), account("1010", "手元現金", "資産")));
    messages.take();

    press(Qt::Key_Escape);  // キャンセル answers Esc
    settle();
    EXPECT_EQ(shownWindow<Form2>(), nullptr);
    EXPECT_EQ(session.book().accounts.rows(), book.accounts.rows());
    // The main window's selectors must not have seen the working list either.
    EXPECT_EQ(window->Combo1->count(), 6);
    EXPECT_EQ(window->Combo1->itemText(0), u8("現金"));

    // The next opening copies the chart afresh.
    e = showAccountEditor(session, AccountEditorMode::Settings, window.get());
    EXPECT_EQ(e->workingList().rows(), book.accounts.rows());
}

TEST_F(AccountEditorTest, ClosingHandsTheChartToTheBookAndRefillsTheSelectorsOnce) {
    Form2* e = openEditor();
    // In Settings mode only Command1 of these three buttons is shown.
    EXPECT_TRUE(e->Command1->isVisible());
    EXPECT_FALSE(e->Command5->isVisible());
    EXPECT_FALSE(e->Command7->isVisible());
    // The second round shows that the selectors are refilled and not appended to: they hold 7
    // names after the first closing and 8 after the second.
    for (int round = 0; round < 2; ++round) {
        const std::string code = std::to_string(7010 + round);
        const std::string name = "交際費" + std::to_string(round);
        // Typed keeps only pointers, so both strings must outlive this call.
        enter(e, {code.c_str(), name.c_str(), "費用", "販売費および一般管理費", "0"});
        e->Command4->click();
        // Copied before closing, because the editor does not survive the click.
        const AccountList expected = e->workingList();
        e->Command1->click();
        settle();
        EXPECT_EQ(shownWindow<Form2>(), nullptr);
        EXPECT_EQ(session.book().accounts.rows(), expected.rows());
        for (AccountSelector* c : {window->Combo1, window->Combo2, window->Combo3}) {
            ASSERT_EQ(c->count(), static_cast<int>(expected.size()));
            // The selectors list the names in the order of the chart.
            for (int i = 0; i < c->count(); ++i) EXPECT_EQ(c->itemText(i).toStdString(), expected.at(i).name);
        }
        e = showAccountEditor(session, AccountEditorMode::Settings, window.get());
        ASSERT_TRUE(activate(e));
    }
}

}  // namespace
}  // namespace morivane::test
