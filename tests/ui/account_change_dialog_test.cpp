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

// Runs the account change dialog on top of a live account editor and checks what reaches the
// editor's working list. SetUp prepares a book, opens the main window and then the editor;
// changeRow selects a row there and returns the dialog opened for it. The tests move the focus
// from field to field, because entering or leaving a list is what rebuilds it, then press Command1
// or Escape and look the row up again by its id. A successful change or a cancel closes the
// dialog, so its pointer is not used after that.
class AccountChangeDialogTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        // Every account in the first section of its category.
        std::vector<Account> rows = book.accounts.rows();
        // Tests that change only a code, a name or an amount rely on the row's classification
        // being filled in already.
        for (Account& a : rows) a.section = std::string(sectionsOf(a.category).front());
        book.accounts.assign(rows);
        // Inserted after the loop, which would otherwise have replaced 固定資産 by the first section,
        // 流動資産.
        book.accounts.insert(
            Account{"1510", "建物", "資産", "固定資産", "有形固定資産", "1,200,000"});
        openWindow(std::move(book));
        editor = showAccountEditor(session, AccountEditorMode::Settings, window.get());
        // Focus events reach only the active window. A failed ASSERT in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(activate(editor));
    }
    // Finds the id by code, taking the first match when a code occurs twice. A missing code fails
    // the test but still returns 0, so the caller goes on.
    RowId idOf(const char* code) const {
        const AccountList& list = editor->workingList();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).code == code) return list.idAt(i);
        ADD_FAILURE() << "no account " << code;
        return 0;
    }
    // The row must be selected before the click, since Command3 acts on the selection. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value; the result may
    // therefore be null.
    Form8* changeRow(const char* code) {
        editor->selectRow(idOf(code));
        editor->Command3->click();
        Form8* d = editor->changeDialog();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(d && activate(d));
        return d;
    }

    Form2* editor = nullptr;
};

TEST_F(AccountChangeDialogTest, OpensWithTheRowAndChangingAtOnceKeepsItAsItWas) {
    // A copy, so later changes in the editor do not reach it.
    const AccountList before = editor->workingList();
    Form8* d = changeRow("1510");
    EXPECT_EQ(d->windowTitle(), u8("勘定科目変更"));
    EXPECT_EQ(d->Text3->text(), u8("1510"));
    EXPECT_EQ(d->Text4->text(), u8("建物"));
    EXPECT_EQ(d->Text1->text(), u8("1,200,000"));
    for (auto [list, text] : {std::pair{d->Combo1, "資産"}, {d->Combo2, "固定資産"}, {d->Combo3, "有形固定資産"}}) {
        // Until a list is entered it holds nothing but the row's own value.
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentText(), u8(text));
        EXPECT_FALSE(list->isEditable());
    }
    press(Qt::Key_Return);  // 変更 is the default
    settle();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(editor->changeDialog(), nullptr);
    EXPECT_EQ(editor->workingList().rows(), before.rows());
    // The contents could match even if the row had moved, so its position is compared too.
    EXPECT_EQ(editor->workingList().positionOf(idOf("1510")), before.positionOf(idOf("1510")));

    d = changeRow("4010");
    // For this account the balance is fixed at 0 on opening, before any focus move.
    EXPECT_EQ(d->Text1->text(), u8("0"));
    EXPECT_FALSE(d->Text1->isEnabled());
}

TEST_F(AccountChangeDialogTest, EnteringTheCategoryClearsItAndLeavingItEmptyIsRefused) {
    Form8* d = changeRow("1020");
    // Entering offers all five categories with none chosen, so the row's former 資産 is no longer
    // selected in the dialog.
    leaveTo(d->Combo1);
    EXPECT_EQ(d->Combo1->count(), 5);
    EXPECT_EQ(d->Combo1->currentIndex(), -1);
    leaveTo(d->Text1);
    // Leaving with no category chosen empties the sections, and the change is then refused: the
    // dialog stays open and the row keeps its category.
    EXPECT_EQ(d->Combo2->count(), 0);
    d->Command1->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("未入力があります。すべて入力してください。")});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(editor->workingList().find(idOf("1020"))->category, "資産");
}

TEST_F(AccountChangeDialogTest, PassingThroughASectionListResetsItToItsFirstItem) {
    Form8* d = changeRow("1510");
    leaveTo(d->Combo2);  // entering rebuilds the sections of 資産
    ASSERT_EQ(d->Combo2->count(), 3);
    EXPECT_EQ(d->Combo2->currentText(), u8("流動資産"));
    d->Combo2->setCurrentIndex(1);  // 固定資産
    leaveTo(d->Combo3);
    EXPECT_EQ(d->Combo3->count(), 3);
    d->Combo3->setCurrentIndex(2);  // 投資等
    // Leaving keeps the choice; coming back rebuilds the list, so 投資等 gives way to the first item,
    // 有形固定資産.
    leaveTo(d->Text1);
    leaveTo(d->Combo3);
    EXPECT_EQ(d->Combo3->currentText(), u8("有形固定資産"));
    leaveTo(d->Combo2);
    EXPECT_EQ(d->Combo2->currentText(), u8("流動資産"));
    leaveTo(d->Combo3);
    // The way back through Combo2 chose 流動資産 again, which has no subsections, so the three of 固定資産
    // are gone.
    EXPECT_EQ(d->Combo3->count(), 0);
}

// A click into the dialog from the editor moves the focus as a Tab would;
// the trip to the other window alone moves nothing.
TEST_F(AccountChangeDialogTest, FocusMovesCountAcrossATripToAnotherWindow) {
    Form8* d = changeRow("1510");
    leaveTo(d->Text4);
    ASSERT_TRUE(activate(editor));
    ASSERT_TRUE(activate(d));
    // One item means that Combo2 still shows only the row's value and was not rebuilt.
    EXPECT_EQ(d->Combo2->count(), 1) << "coming back to the same field is no move";

    ASSERT_TRUE(activate(editor));
    // In an inactive window this only notes which widget is to have the focus; the move takes
    // effect when the dialog is activated.
    d->Combo2->setFocus(Qt::MouseFocusReason);  // clicked while the editor is active
    ASSERT_TRUE(activate(d));
    EXPECT_EQ(QApplication::focusWidget(), d->Combo2);
    ASSERT_EQ(d->Combo2->count(), 3);
    EXPECT_EQ(d->Combo2->currentText(), u8("流動資産"));

    d->Combo2->setCurrentIndex(1);
    ASSERT_TRUE(activate(editor));
    // Here the move is from Combo2 to Text1, so activating the dialog must also count as leaving
    // Combo2.
    d->Text1->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(activate(d));
    EXPECT_EQ(d->Combo3->count(), 3) << "leaving the section filled the subsections of 固定資産";
}

TEST_F(AccountChangeDialogTest, RevenueFixesTheOpeningBalanceAsSoonAsTheCategoryIsLeft) {
    Form8* d = changeRow("1020");
    // This amount is thrown away: leaving Combo1 with 収益 sets the field to 0 and disables it.
    fill(d->Text1, u8("700"));
    choose(d->Combo1, u8("収益"));
    leaveTo(d->Combo2);
    EXPECT_EQ(d->Text1->text(), u8("0"));
    EXPECT_FALSE(d->Text1->isEnabled());
    EXPECT_EQ(d->Combo2->currentText(), u8("売上高"));
    d->Command1->click();
    const Account* changed = editor->workingList().find(idOf("1020"));
    // Compares the whole account: the section is the first of 収益, taken on entering Combo2, and
    // the subsection is empty.
    EXPECT_EQ(*changed, (Account{"1020", "普通預金", "収益", "売上高", "", "0"}));
}

TEST_F(AccountChangeDialogTest, CodeAndAmountMustBeNumbersButMayRepeatOthers) {
    Form8* d = changeRow("1020");
    fill(d->Text3, u8("1a"));
    d->Command1->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("コードは半角数字のみを使って入力してください。")});
    fill(d->Text3, u8("1020"));
    fill(d->Text1, u8("x"));
    d->Command1->click();
    // A bad amount is answered with the same text as a bad code.
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("コードは半角数字のみを使って入力してください。")});

    fill(d->Text1, u8("0"));
    // Code and name now equal those of another account, which is accepted here, while adding such
    // an account in the editor is refused.
    fill(d->Text3, u8("1010"));
    fill(d->Text4, u8("現金"));
    d->Command1->click();
    EXPECT_TRUE(messages.take().empty());
    // Read by position, because idOf would find only the first of the two rows with code 1010.
    EXPECT_EQ(editor->workingList().at(0).name, "現金");
    EXPECT_EQ(editor->workingList().at(1).name, "現金");
}

TEST_F(AccountChangeDialogTest, KeepsToItsRowWhileTheEditorsListChanges) {
    Form8* d = changeRow("2010");
    // The editor stays usable: a row added before it and one removed before it.
    ASSERT_TRUE(activate(editor));
    editor->ListView1->clearSelection();
    fill(editor->Text3, u8("1500"));
    fill(editor->Text4, u8("前払金"));
    choose(editor->Combo1, u8("資産"));
    leaveTo(editor->Combo2);
    editor->Command4->click();
    editor->selectRow(idOf("1020"));
    // The answer is set before the click, as the question is asked and answered within it.
    messages.answer(true);
    editor->Command6->click();
    messages.take();

    ASSERT_TRUE(activate(d));
    fill(d->Text4, u8("未払金"));
    d->Command1->click();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(editor->workingList().find(idOf("2010"))->name, "未払金");
    EXPECT_NE(editor->workingList().findByName("前払金"), nullptr);
    EXPECT_EQ(editor->workingList().findByName("買掛金"), nullptr);
    // Six accounts of the small book and 1510 make seven; one was added and one deleted.
    EXPECT_EQ(editor->workingList().size(), 7u);
}

TEST_F(AccountChangeDialogTest, ARowDeletedMeanwhileIsReportedAndNothingChanges) {
    Form8* d = changeRow("6040");
    editor->selectRow(idOf("6040"));
    messages.answer(true);
    editor->Command6->click();
    messages.take();
    // Copied after the deletion, so the comparison shows that the late change did not bring the
    // row back.
    const AccountList before = editor->workingList();

    ASSERT_TRUE(activate(d));
    d->Command1->click();
    settle();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("この勘定科目は一覧から削除されているため変更できません。"));
    EXPECT_EQ(editor->workingList().rows(), before.rows());
    // The dialog closes as well, since its row no longer exists.
    EXPECT_EQ(editor->changeDialog(), nullptr);
}

TEST_F(AccountChangeDialogTest, CancelLeavesTheWorkingListAsItWas) {
    const AccountList before = editor->workingList();
    Form8* d = changeRow("1010");
    // An edit is needed here, as cancelling an untouched dialog would prove nothing.
    fill(d->Text4, u8("別名"));
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(editor->changeDialog(), nullptr);
    EXPECT_EQ(editor->workingList().rows(), before.rows());
}

}  // namespace
}  // namespace morivane::test
