// An account renamed or given a new code in the change dialog carries its
// entries with it once the editor hands the chart back, as one step of undo.
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

#include <variant>

#include "book_windows.h"
#include "keyboard.h"
#include "model/classification.h"
#include "reports/report_period.h"
#include "reports/trial_balance.h"
#include "ui/accounts/account_change_dialog.h"
#include "ui/accounts/account_editor.h"
#include "ui/accounts/account_selector.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

const char* const kQuestion2 = "この勘定科目を使っている仕訳 2 件の科目名も変更します。よろしいですか？";

class AccountRenameTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        book.accounts.insert(account("3010", "資本金", "資本", "5,000"));
        // Each account in the first section of its category, as the change dialog needs one.
        std::vector<Account> rows = book.accounts.rows();
        for (Account& a : rows) a.section = std::string(sectionsOf(a.category).front());
        book.accounts.assign(rows);
        const AccountList& a = book.accounts;
        book.journal.insert(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", a));
        book.journal.insert(journalEntry("2025/04/02", "仕入高", "現金", "400", "仕入", a));
        book.journal.insert(journalEntry("2025/04/02", "普通預金", "売上高", "300", "振込", a));
        openWindow(std::move(book));
        editor = showAccountEditor(window->windows(), session, AccountEditorMode::Settings, window.get());
        ASSERT_TRUE(activate(editor));
    }
    // Opens the change dialog for the account, types the code and name, presses 変更.
    void change(const char* code, const char* newCode, const char* newName) {
        const AccountList& list = editor->workingList();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).code == code) editor->selectRow(list.idAt(i));
        editor->changeButton->click();
        AccountChangeDialog* d = editor->changeDialog();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(activate(d));
        fill(d->codeEdit, u8(newCode));
        fill(d->nameEdit, u8(newName));
        d->changeButton->click();
        settle();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const JournalEntry& e : session.book().journal)
            out.push_back(e.description + " " + e.debitAccount + "/" + e.creditAccount + " " + e.sortKey);
        return out;
    }
    bool trialBalanceAgrees() const {
        const auto range = std::get<PeriodRange>(resolvePeriod(session.book().journal, {}));
        const auto table = trialBalance(session.book(), range);
        const auto& rows = std::get<ReportTable>(table).rows;
        return rows.empty() || !isTrialBalanceDifference(rows.back());
    }

    AccountEditor* editor = nullptr;
};

TEST_F(AccountRenameTest, TheEntriesTakeTheNewNameAsOneStepAfterTheQuestion) {
    const std::vector<std::string> before = lines();
    messages.answer(true);
    change("1010", "1010", "現金預金");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8(kQuestion2));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    EXPECT_TRUE(messages.shown()[0].yesIsDefault);
    messages.take();
    // Nothing moves until the editor hands its chart back.
    EXPECT_EQ(lines(), before);
    editor->closeButton->click();
    settle();

    EXPECT_EQ(lines(), (std::vector<std::string>{"売上 現金預金/売上高 20250401101", "振込 普通預金/売上高 20250402102",
                                                  "仕入 仕入高/現金預金 20250402501"}));
    EXPECT_TRUE(trialBalanceAgrees());
    EXPECT_EQ(window->debitAccountBox->findText(u8("現金預金")), 0);

    // One step takes back the chart and the entries together.
    ASSERT_EQ(session.undoStack()->count(), 1);
    session.undoStack()->undo();
    EXPECT_EQ(lines(), before);
    EXPECT_NE(session.book().accounts.findByName("現金"), nullptr);
    session.undoStack()->redo();
    EXPECT_EQ(session.book().journal.at(0).debitAccount, "現金預金");
}

TEST_F(AccountRenameTest, NoKeepsTheDialogAndTheChartAsTheyWere) {
    const AccountList working = editor->workingList();
    messages.answer(false);
    change("1010", "1010", "現金預金");
    EXPECT_EQ(messages.take(), std::vector<QString>{u8(kQuestion2)});
    ASSERT_NE(editor->changeDialog(), nullptr) << "the dialog stays for another name or キャンセル";
    EXPECT_EQ(editor->changeDialog()->nameEdit->text(), u8("現金預金"));
    EXPECT_EQ(editor->workingList().rows(), working.rows());
}

TEST_F(AccountRenameTest, NoQuestionWithoutEntriesOrWithoutANewName) {
    // No entry uses 旅費交通費.
    change("6040", "6040", "交通費");
    EXPECT_TRUE(messages.take().empty());
    // A new code alone re-keys the entries that debit the account, without a
    // question: 仕入 now comes first on its day.
    change("5010", "0010", "仕入高");
    EXPECT_TRUE(messages.take().empty());
    editor->closeButton->click();
    settle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"売上 現金/売上高 20250401101", "仕入 仕入高/現金 20250402001",
                                                  "振込 普通預金/売上高 20250402102"}));
    EXPECT_NE(session.book().accounts.findByName("交通費"), nullptr);
}

// Renamed back before the editor closes: nothing for the entries to follow.
TEST_F(AccountRenameTest, ANameChangedBackAsksNothingAndChangesNoEntry) {
    messages.answer(true);
    change("1010", "1010", "現金預金");
    messages.take();
    change("1010", "1010", "現金");
    EXPECT_TRUE(messages.take().empty());
    const std::vector<std::string> before = lines();
    editor->closeButton->click();
    settle();
    EXPECT_EQ(lines(), before);
}

TEST_F(AccountRenameTest, CancellingTheEditorLeavesTheEntries) {
    const std::vector<std::string> before = lines();
    messages.answer(true);
    change("1010", "1010", "現金預金");
    messages.take();
    editor->cancelButton->click();
    settle();
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(session.undoStack()->count(), 0);
}

}  // namespace
}  // namespace morivane::test
