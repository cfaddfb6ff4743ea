// The account change dialog: its fields, the lists rebuilt as the focus
// moves, and its hold on the row it was opened for.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "book_windows.h"
#include "keyboard.h"
#include "model/classification.h"
#include "ui/accounts/account_change_dialog.h"
#include "ui/accounts/account_editor.h"
#include "ui/widgets/amount_field.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Checks how the account change dialog edits one row of the open editor's working list. The
// fixture opens a prepared book and the editor through the main window's window registry, and
// changeRow brings up the dialog for a given code. Much of the behaviour hangs on focus: entering
// a classification list rebuilds it and leaving it fills or empties the next, so the tests walk
// the fields with leaveTo and activate windows explicitly. Results are read from the editor and
// not from the dialog, which is gone after a successful change or a cancel.
class AccountChangeDialogTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        // Every account in the first section of its category.
        std::vector<Account> rows = book.accounts.rows();
        // Overwrites each row's section, so 1510 is inserted only afterwards: this loop would turn
        // its 固定資産 into 流動資産.
        for (Account& a : rows) a.section = std::string(sectionsOf(a.category).front());
        book.accounts.assign(rows);
        book.accounts.insert(
            Account{"1510", "建物", "資産", "固定資産", "有形固定資産", "1,200,000"});
        openWindow(std::move(book));
        editor = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
        // Without an active editor the focus moves in the tests would mean nothing, so a failure
        // here ends the test before its body.
        ASSERT_TRUE(activate(editor));
    }
    // Codes may repeat, and then the first row wins. Tests call this again after edits instead of
    // assuming that a position still holds.
    RowId idOf(const char* code) const {
        const AccountList& list = editor->workingList();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).code == code) return list.idAt(i);
        ADD_FAILURE() << "no account " << code;
        return 0;
    }
    AccountChangeDialog* changeRow(const char* code) {
        // The button works on the selected row, so selecting has to come first.
        editor->selectRow(idOf(code));
        editor->changeButton->click();
        AccountChangeDialog* d = editor->changeDialog();
        EXPECT_NE(d, nullptr);
        // The null check comes first, so a dialog that did not open is reported as a failure and
        // not passed to activate.
        EXPECT_TRUE(d && activate(d));
        return d;
    }

    AccountEditor* editor = nullptr;
};

TEST_F(AccountChangeDialogTest, OpensWithTheRowAndChangingAtOnceKeepsItAsItWas) {
    const AccountList before = editor->workingList();
    AccountChangeDialog* d = changeRow("1510");
    EXPECT_EQ(d->codeEdit->text(), u8("1510"));
    EXPECT_EQ(d->nameEdit->text(), u8("建物"));
    EXPECT_EQ(d->openingBalanceEdit->text(), u8("1,200,000"));
    // Only the first element names std::pair; the other two take their type from it.
    for (auto [list, text] :
         {std::pair{d->categoryBox, "資産"}, {d->sectionBox, "固定資産"}, {d->subsectionBox, "有形固定資産"}}) {
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentText(), u8(text));
        EXPECT_FALSE(list->isEditable());
    }
    press(Qt::Key_Return);  // 変更 is the default
    settle();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(editor->changeDialog(), nullptr);
    EXPECT_EQ(editor->workingList().rows(), before.rows());
    // Saving an unchanged code must leave the row in its place as well as keep its contents.
    EXPECT_EQ(editor->workingList().positionOf(idOf("1510")), before.positionOf(idOf("1510")));

    d = changeRow("4010");
    EXPECT_EQ(d->openingBalanceEdit->text(), u8("0"));
    // The field is locked from the start for this account, with no need to pass through the
    // category.
    EXPECT_FALSE(d->openingBalanceEdit->isEnabled());
}

TEST_F(AccountChangeDialogTest, EnteringTheCategoryClearsItAndLeavingItEmptyIsRefused) {
    AccountChangeDialog* d = changeRow("1020");
    leaveTo(d->categoryBox);
    EXPECT_EQ(d->categoryBox->count(), 5);
    EXPECT_EQ(d->categoryBox->currentIndex(), -1);
    leaveTo(d->openingBalanceEdit);
    // With no category there are no sections to offer, and this gap makes the change below fail.
    EXPECT_EQ(d->sectionBox->count(), 0);
    d->changeButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("未入力があります。すべて入力してください。")});
    EXPECT_TRUE(d->isVisible());
    // The refusal left the working list alone: the row still has the category it was opened with.
    EXPECT_EQ(editor->workingList().find(idOf("1020"))->category, "資産");
}

TEST_F(AccountChangeDialogTest, PassingThroughASectionListResetsItToItsFirstItem) {
    AccountChangeDialog* d = changeRow("1510");
    leaveTo(d->sectionBox);  // entering rebuilds the sections of 資産
    ASSERT_EQ(d->sectionBox->count(), 3);
    EXPECT_EQ(d->sectionBox->currentText(), u8("流動資産"));
    // The choice only takes effect for subsectionBox once sectionBox is left, on the next line.
    d->sectionBox->setCurrentIndex(1);  // 固定資産
    leaveTo(d->subsectionBox);
    EXPECT_EQ(d->subsectionBox->count(), 3);
    d->subsectionBox->setCurrentIndex(2);  // 投資等
    leaveTo(d->openingBalanceEdit);
    leaveTo(d->subsectionBox);
    // Choosing the third item did not last: entering the list again put it back to the first.
    EXPECT_EQ(d->subsectionBox->currentText(), u8("有形固定資産"));
    leaveTo(d->sectionBox);
    EXPECT_EQ(d->sectionBox->currentText(), u8("流動資産"));
    leaveTo(d->subsectionBox);
    // Re-entering sectionBox had returned it to 流動資産, which has no subsections, so leaving it
    // clears the list.
    EXPECT_EQ(d->subsectionBox->count(), 0);
}

// A click into the dialog from the editor moves the focus as a Tab would;
// the trip to the other window alone moves nothing.
TEST_F(AccountChangeDialogTest, FocusMovesCountAcrossATripToAnotherWindow) {
    AccountChangeDialog* d = changeRow("1510");
    leaveTo(d->nameEdit);
    ASSERT_TRUE(activate(editor));
    ASSERT_TRUE(activate(d));
    // A rebuilt list would hold three sections; one item shows that the round trip did not count
    // as entering.
    EXPECT_EQ(d->sectionBox->count(), 1) << "coming back to the same field is no move";

    ASSERT_TRUE(activate(editor));
    d->sectionBox->setFocus(Qt::MouseFocusReason);  // clicked while the editor is active
    // Only now does the dialog handle the focus set while it was inactive, which rebuilds the
    // sections.
    ASSERT_TRUE(activate(d));
    EXPECT_EQ(QApplication::focusWidget(), d->sectionBox);
    ASSERT_EQ(d->sectionBox->count(), 3);
    EXPECT_EQ(d->sectionBox->currentText(), u8("流動資産"));

    d->sectionBox->setCurrentIndex(1);
    ASSERT_TRUE(activate(editor));
    // The pending move leads away from sectionBox, so on activation its new choice 固定資産 must fill
    // the subsections.
    d->openingBalanceEdit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(activate(d));
    EXPECT_EQ(d->subsectionBox->count(), 3) << "leaving the section filled the subsections of 固定資産";
}

TEST_F(AccountChangeDialogTest, RevenueFixesTheOpeningBalanceAsSoonAsTheCategoryIsLeft) {
    AccountChangeDialog* d = changeRow("1020");
    // Typed before the category is changed, to show that an existing amount is replaced.
    fill(d->openingBalanceEdit, u8("700"));
    choose(d->categoryBox, u8("収益"));
    leaveTo(d->sectionBox);
    EXPECT_EQ(d->openingBalanceEdit->text(), u8("0"));
    EXPECT_FALSE(d->openingBalanceEdit->isEnabled());
    EXPECT_EQ(d->sectionBox->currentText(), u8("売上高"));
    // No subsection was entered, yet the change is accepted: 売上高 leaves it empty.
    d->changeButton->click();
    const Account* changed = editor->workingList().find(idOf("1020"));
    EXPECT_EQ(*changed, (Account{"1020", "普通預金", "収益", "売上高", "", "0"}));
}

TEST_F(AccountChangeDialogTest, CodeAndAmountMustBeNumbersButMayRepeatOthers) {
    AccountChangeDialog* d = changeRow("1020");
    fill(d->codeEdit, u8("1a"));
    d->changeButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("コードは半角数字のみを使って入力してください。")});
    fill(d->codeEdit, u8("1020"));
    // The code is valid again, so this refusal can only come from the amount.
    fill(d->openingBalanceEdit, u8("x"));
    d->changeButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("コードは半角数字のみを使って入力してください。")});

    fill(d->openingBalanceEdit, u8("0"));
    // Takes over code and name of the first account. The duplicate check made on adding does not
    // apply to a change.
    fill(d->codeEdit, u8("1010"));
    fill(d->nameEdit, u8("現金"));
    d->changeButton->click();
    EXPECT_TRUE(messages.take().empty());
    // Both rows now have the same code and name, so positions are the plain way to tell them
    // apart.
    EXPECT_EQ(editor->workingList().at(0).name, "現金");
    EXPECT_EQ(editor->workingList().at(1).name, "現金");
}

TEST_F(AccountChangeDialogTest, KeepsToItsRowWhileTheEditorsListChanges) {
    AccountChangeDialog* d = changeRow("2010");
    // The editor stays usable: a row added before it and one removed before it.
    ASSERT_TRUE(activate(editor));
    editor->accountsView->clearSelection();
    fill(editor->codeEdit, u8("1500"));
    fill(editor->nameEdit, u8("前払金"));
    choose(editor->categoryBox, u8("資産"));
    leaveTo(editor->sectionBox);
    editor->addButton->click();
    editor->selectRow(idOf("1020"));
    // Set beforehand, since the click does not return until the question has been answered.
    messages.answer(true);
    editor->deleteButton->click();
    // Drops the deletion's question, so that the later check sees only messages of the dialog.
    messages.take();

    ASSERT_TRUE(activate(d));
    fill(d->nameEdit, u8("未払金"));
    d->changeButton->click();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(editor->workingList().find(idOf("2010"))->name, "未払金");
    EXPECT_NE(editor->workingList().findByName("前払金"), nullptr);
    EXPECT_EQ(editor->workingList().findByName("買掛金"), nullptr);
    // Seven accounts at the start, plus 1500 and minus 1020, are seven again.
    EXPECT_EQ(editor->workingList().size(), 7u);
}

TEST_F(AccountChangeDialogTest, ARowDeletedMeanwhileIsReportedAndNothingChanges) {
    AccountChangeDialog* d = changeRow("6040");
    editor->selectRow(idOf("6040"));
    messages.answer(true);
    editor->deleteButton->click();
    messages.take();
    // Taken after the deletion, so equality below means that the dialog did not put the row back.
    const AccountList before = editor->workingList();

    ASSERT_TRUE(activate(d));
    d->changeButton->click();
    settle();
    // Exactly one message, as those of the deletion were taken above.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("この勘定科目は一覧から削除されているため変更できません。"));
    EXPECT_EQ(editor->workingList().rows(), before.rows());
    EXPECT_EQ(editor->changeDialog(), nullptr);
}

TEST_F(AccountChangeDialogTest, CancelLeavesTheWorkingListAsItWas) {
    const AccountList before = editor->workingList();
    AccountChangeDialog* d = changeRow("1010");
    // Gives the cancel something to discard; the row must keep its old name.
    fill(d->nameEdit, u8("別名"));
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(editor->changeDialog(), nullptr);
    EXPECT_EQ(editor->workingList().rows(), before.rows());
}

}  // namespace
}  // namespace morivane::test
