// The account editor: its checks, its classification lists, deleting,
// cancelling, and handing the chart back to the book.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "book_windows.h"
#include "keyboard.h"
#include "ui/accounts/account_change_dialog.h"
#include "ui/accounts/account_editor.h"
#include "model/standard_chart.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Works the account editor through its widgets over a six-account book and checks its working
// list, the messages shown and the session's book. openEditor brings up the main window and then
// the editor, enter puts one Typed row into the fields, and the results are read back from the
// working list and the table. That list is a copy, and the book takes it over when the close
// button is pressed, so tests compare the two around that click. An answer has to be queued with
// messages.answer before the click that asks, and messages.take clears the record for the next
// check.
struct Typed {
    const char* code;
    const char* name;
    const char* category;
    const char* section;
    const char* balance;
};

class AccountEditorTest : public MainWindowFixture {
protected:
    // The editor has to be the active window before a test goes on, since focus, lost-focus steps
    // and key presses depend on it. A failure is recorded with EXPECT because ASSERT needs a
    // function returning void.
    AccountEditor* openEditor(Book book = smallBook()) {
        openWindow(std::move(book));
        AccountEditor* e = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
        EXPECT_TRUE(activate(e));
        return e;
    }
    // Fills the fields as a user would, leaving each list for the next field.
    void enter(AccountEditor* e, const Typed& t) {
        fill(e->codeEdit, u8(t.code));
        fill(e->nameEdit, u8(t.name));
        choose(e->categoryBox, u8(t.category));
        // Leaving the category fills the section list, so the section can be looked up only after
        // this move.
        leaveTo(e->sectionBox);
        e->sectionBox->setCurrentIndex(e->sectionBox->findText(u8(t.section)));
        leaveTo(e->subsectionBox);
        // Once 費用 has been left the balance field is disabled at 0, so the balance of such a row
        // is not typed.
        if (e->openingBalanceEdit->isEnabled()) fill(e->openingBalanceEdit, u8(t.balance));
    }
    std::vector<std::string> codes(const AccountList& list) const {
        std::vector<std::string> out;
        for (const Account& a : list) out.push_back(a.code);
        return out;
    }
    // Turns a code into the row id that selectRow, find and replaceAccount take. An unknown code
    // records a failure and gives 0, and the test runs on.
    RowId idOf(const AccountList& list, const char* code) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).code == code) return list.idAt(i);
        ADD_FAILURE() << "no account " << code;
        return 0;
    }
};

// One editor serves all the cases, so a refused account must leave the list at six for the next
// one. The rows with an empty or non-numeric balance use 資産, because the balance field is disabled
// for 費用. Full-width ７０ is refused just like 70a.
TEST_F(AccountEditorTest, AddingChecksInOrderAndRefusesDuplicates) {
    AccountEditor* e = openEditor();
    struct Case { Typed typed; const char* message; };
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
        e->addButton->click();
        // Stops the test before shown()[0] is read from an empty record.
        ASSERT_EQ(messages.shown().size(), 1u) << c.typed.code << c.typed.name;
        EXPECT_EQ(messages.shown()[0].text, u8(c.message)) << c.typed.code << " " << c.typed.name;
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
        messages.take();
        EXPECT_EQ(e->workingList().size(), 6u);
    }
}

TEST_F(AccountEditorTest, AnAddedAccountTakesItsPlaceByCodeAndTheFieldsGetReady) {
    AccountEditor* e = openEditor();
    EXPECT_EQ(QApplication::focusWidget(), e->codeEdit) << "the window opens ready for a code";
    enter(e, {"12", "預け金", "資産", "流動資産", "2500"});
    press(Qt::Key_Return);  // 追加 is the default button
    EXPECT_TRUE(messages.take().empty());
    enter(e, {"0012", "仮払金", "資産", "流動資産", "0"});
    e->addButton->click();
    EXPECT_TRUE(messages.take().empty());

    // Codes sort as text, not as numbers: 0012 comes before 1010, and 12 falls between 1020 and
    // 2010. For the same reason 12 and 0012 are not duplicates. Adding 0012 moves 12 from index 2
    // to 3.
    EXPECT_EQ(codes(e->workingList()),
              (std::vector<std::string>{"0012", "1010", "1020", "12", "2010", "4010", "5010", "6040"}));
    const Account& added = e->workingList().at(3);
    EXPECT_EQ(added, (Account{"12", "預け金", "資産", "流動資産", "", "2,500"}));
    EXPECT_EQ(e->accountsView->rowCount(), 8);
    EXPECT_EQ(e->accountsView->item(3, 1)->text(), u8("預け金"));
    EXPECT_EQ(e->accountsView->item(3, 5)->text(), u8("2,500"));

    // An add clears the code and name and sets the balance back to 0, but keeps the category and
    // section for another account of the same kind.
    EXPECT_EQ(e->openingBalanceEdit->text(), u8("0"));
    EXPECT_TRUE(e->codeEdit->text().isEmpty());
    EXPECT_TRUE(e->nameEdit->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), e->codeEdit);
    EXPECT_EQ(e->categoryBox->currentText(), u8("資産"));
    EXPECT_EQ(e->sectionBox->currentText(), u8("流動資産"));
    EXPECT_TRUE(session.book().accounts.size() == 6u) << "nothing reaches the book before closing";
}

TEST_F(AccountEditorTest, ClassificationListsFollowTheFieldsLeft) {
    AccountEditor* e = openEditor();
    EXPECT_EQ(e->categoryBox->count(), 5);
    EXPECT_EQ(e->categoryBox->currentIndex(), -1);
    EXPECT_FALSE(e->categoryBox->isEditable());

    choose(e->categoryBox, u8("資本"));
    leaveTo(e->sectionBox);
    EXPECT_EQ(e->sectionBox->count(), 5);
    // Filling a list also picks its first entry, here 資本金 and below 利益準備金, without any choice by
    // the user.
    EXPECT_EQ(e->sectionBox->currentText(), u8("資本金"));
    e->sectionBox->setCurrentIndex(e->sectionBox->findText(u8("利益剰余金")));
    leaveTo(e->subsectionBox);
    ASSERT_EQ(e->subsectionBox->count(), 3);
    EXPECT_EQ(e->subsectionBox->currentText(), u8("利益準備金"));
    EXPECT_EQ(e->subsectionBox->itemText(2), u8("繰越利益"));

    // The first section of 負債 has no subsections, so the three left over from 利益剰余金 must go.
    choose(e->categoryBox, u8("負債"));
    leaveTo(e->sectionBox);
    leaveTo(e->subsectionBox);
    EXPECT_EQ(e->sectionBox->currentText(), u8("流動負債"));
    EXPECT_EQ(e->subsectionBox->count(), 0);
    EXPECT_TRUE(e->subsectionBox->currentText().isEmpty());

    fill(e->openingBalanceEdit, u8("3000"));
    choose(e->categoryBox, u8("費用"));
    leaveTo(e->sectionBox);
    // Leaving 費用 replaces the 3000 with 0. Going back to 資産 enables the field again but does not
    // bring the 3000 back.
    EXPECT_EQ(e->openingBalanceEdit->text(), u8("0"));
    EXPECT_FALSE(e->openingBalanceEdit->isEnabled());
    choose(e->categoryBox, u8("資産"));
    leaveTo(e->sectionBox);
    EXPECT_TRUE(e->openingBalanceEdit->isEnabled());
    EXPECT_EQ(e->openingBalanceEdit->text(), u8("0"));

    // Leaving the category with nothing chosen empties the sections only.
    e->sectionBox->setCurrentIndex(e->sectionBox->findText(u8("固定資産")));
    leaveTo(e->subsectionBox);
    choose(e->categoryBox, QString());
    leaveTo(e->nameEdit);
    EXPECT_EQ(e->sectionBox->count(), 0);
    // These three belong to 固定資産. They stay because the section list itself was not left again
    // after the category was emptied.
    EXPECT_EQ(e->subsectionBox->count(), 3);
}

// Enter in the category list presses 追加 before the list is left.
TEST_F(AccountEditorTest, RevenueAndExpenseAccountsAlwaysOpenAtZero) {
    AccountEditor* e = openEditor();
    enter(e, {"7010", "交際費", "資産", "流動資産", "5000"});
    // The focus stays in the category list, so the lost-focus step that zeroes the balance has not
    // run and the field still holds the 5000. The expected 0 has to come from the add itself.
    choose(e->categoryBox, u8("費用"));
    press(Qt::Key_Return);
    EXPECT_TRUE(messages.take().empty());
    const Account* added = e->workingList().findByName("交際費");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->category, "費用");
    EXPECT_EQ(added->openingBalance, "0");
}

TEST_F(AccountEditorTest, DeletingAsksAndRefusesAccountsTheJournalUses) {
    Book book = smallBook();
    book.journal.insert(journalEntry("2025/04/01", "仕入高", "普通預金", "1,000", "仕入", book.accounts));
    AccountEditor* e = openEditor(std::move(book));

    e->deleteButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("リストから削除したいアイテムを選択してください。")});

    // Used on either side: refused after the question.
    for (const char* code : {"5010", "1020"}) {
        e->selectRow(idOf(e->workingList(), code));
        messages.answer(true);
        e->deleteButton->click();
        // Looked up after the click, so this also relies on the refused account still being in the
        // list.
        const std::string name = e->workingList().find(idOf(e->workingList(), code))->name;
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[0].text, u8(name.c_str()) + u8("を削除してもよろしいでしょうか"));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
        EXPECT_TRUE(messages.shown()[0].yesIsDefault);
        EXPECT_EQ(messages.shown()[1].text, u8(name.c_str()) + u8("は仕訳で使用されているので削除できません"));
        EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Error);
        messages.take();
        EXPECT_EQ(e->workingList().size(), 6u);
    }

    // No entry uses 6040. After the No, the second click comes without a new selectRow, so the
    // selection has to survive the refusal.
    e->selectRow(idOf(e->workingList(), "6040"));
    messages.answer(false);
    e->deleteButton->click();
    EXPECT_EQ(e->workingList().size(), 6u);
    messages.take();
    messages.answer(true);
    e->deleteButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("旅費交通費を削除してもよろしいでしょうか")});
    EXPECT_EQ(e->workingList().findByName("旅費交通費"), nullptr);
    EXPECT_EQ(e->accountsView->rowCount(), 5);
}

TEST_F(AccountEditorTest, ChangeNeedsASelectedRowAndADoubleClickOpensTheDialogForIt) {
    AccountEditor* e = openEditor();
    e->changeButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("リストから変更したいアイテムを選択してください。")});
    EXPECT_EQ(e->changeDialog(), nullptr);

    QTableWidget* list = e->accountsView;
    // The viewport receives the mouse events, and visualRect gives positions in its coordinates.
    // Row 2 is 2010, after 1010 and 1020.
    const QRect cell = list->visualRect(list->model()->index(2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(e->changeDialog(), nullptr);
    EXPECT_EQ(e->changeDialog()->row(), idOf(e->workingList(), "2010"));
    EXPECT_EQ(e->changeDialog()->nameEdit->text(), u8("買掛金"));
}

TEST_F(AccountEditorTest, CancelDropsEveryChange) {
    Book book = smallBook();
    // The editor gets a copy, so the local book stays as the chart to compare with after an add, a
    // deletion and a replacement.
    AccountEditor* e = openEditor(book);
    enter(e, {"7010", "交際費", "費用", "販売費および一般管理費", "0"});
    e->addButton->click();
    e->selectRow(idOf(e->workingList(), "1020"));
    messages.answer(true);
    e->deleteButton->click();
    ASSERT_TRUE(e->replaceAccount(idOf(e->workingList(), "1010"), account("1010", "手元現金", "資産")));
    messages.take();

    press(Qt::Key_Escape);  // キャンセル answers Esc
    // The closed editor is deleted here, so e must not be used again until it is assigned anew.
    settle();
    EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
    EXPECT_EQ(session.book().accounts.rows(), book.accounts.rows());
    EXPECT_EQ(window->debitAccountBox->count(), 6);
    EXPECT_EQ(window->debitAccountBox->itemText(0), u8("現金"));

    // The next opening copies the chart afresh.
    e = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
    EXPECT_EQ(e->workingList().rows(), book.accounts.rows());
}

TEST_F(AccountEditorTest, ClosingHandsTheChartToTheBookAndRefillsTheSelectorsOnce) {
    AccountEditor* e = openEditor();
    EXPECT_TRUE(e->closeButton->isVisible());
    EXPECT_FALSE(e->finishButton->isVisible());
    EXPECT_FALSE(e->backButton->isVisible());
    // The second round shows that the selectors are refilled and not appended to: they hold seven
    // accounts after 7010 and eight after 7011.
    for (int round = 0; round < 2; ++round) {
        const std::string code = std::to_string(7010 + round);
        const std::string name = "交際費" + std::to_string(round);
        enter(e, {code.c_str(), name.c_str(), "費用", "販売費および一般管理費", "0"});
        e->addButton->click();
        // Copied before the close, because the editor and its list are gone after settle.
        const AccountList expected = e->workingList();
        e->closeButton->click();
        settle();
        EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
        EXPECT_EQ(session.book().accounts.rows(), expected.rows());
        for (AccountSelector* c : {window->debitAccountBox, window->creditAccountBox, window->balanceAccountBox}) {
            ASSERT_EQ(c->count(), static_cast<int>(expected.size()));
            for (int i = 0; i < c->count(); ++i) EXPECT_EQ(c->itemText(i).toStdString(), expected.at(i).name);
        }
        e = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
        ASSERT_TRUE(activate(e));
    }
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

// The list shows every text whole while it has room: 販売費および一般管理費,
// the subsections and the names of the standard chart.
TEST_F(AccountEditorTest, TheListShowsItsTextsWholeUnderItsOwnTitle) {
    Book book = smallBook();
    book.accounts = standardChart();
    AccountEditor* editor = openEditor(std::move(book));
    EXPECT_EQ(editor->listGroup->title(), QStringLiteral("勘定科目一覧"));
    const QTableWidget* view = editor->accountsView;
    const QFontMetrics metrics(view->font());
    for (int r = 0; r < view->rowCount(); ++r)
        for (int c = 0; c < view->columnCount(); ++c) {
            // Each cell needs an item, even where the account has no text for the column, since
            // the pointer is used unchecked.
            const QString text = view->item(r, c)->text();
            EXPECT_LE(metrics.horizontalAdvance(text), view->columnWidth(c)) << text.toStdString();
        }
}

}  // namespace
}  // namespace morivane::test
