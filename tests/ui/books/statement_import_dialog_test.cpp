// 明細の取り込み: a statement previewed and mapped, rows given their accounts,
// duplicates left out unless ticked, and the import one step of undo.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>

#include "model/cp932.h"
#include "ui/books/statement_import_dialog.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

using Dialog = StatementImportDialog;

const std::string kStatement =
    "口座番号,1234567\r\n"
    "日付,摘要,お引出し,お預入れ,残高\r\n"
    "2025/04/01,ｼｲﾚ ﾏﾙﾔ,\"3,000\",,97000\r\n"
    "2025/04/02,ｼｲﾚ ﾏﾙﾔ,\"3,000\",,94000\r\n"
    "2025/04/03,ﾀｸｼｰ,1200,,92800\r\n"
    "2025/04/04,ｶ)ｻﾝﾌﾟﾙ,,\"50,000\",142800\r\n";

class StatementImportDialogTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        book.journal.insert(journalEntry("2025/04/01", "仕入高", "普通預金", "3,000", "ｼｲﾚ ﾏﾙﾔ", book.accounts));
        openWindow(std::move(book));
        write("torikomi-rules.tsv", "ｼｲﾚ\t仕入高\nｻﾝﾌﾟﾙ\t売上高\n");
    }
    QString write(const char* name, const std::string& bytes) {
        QFile f(folder.filePath(u8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return f.fileName();
    }
    std::string read(const char* name) {
        QFile f(folder.filePath(u8(name)));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }
    Dialog* open() {
        window->importStatementAction->trigger();
        auto* d = window->findChild<Dialog*>();
        EXPECT_TRUE(d);
        return d;
    }
    static void settle() { QCoreApplication::processEvents(); }
    QString cell(Dialog* d, int row, int column) const {
        auto* item = d->preview->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(StatementImportDialogTest, PreviewMarksDuplicatesAndRowsWithoutARule) {
    Dialog* d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->openStatement(write("s.csv", *utf8ToCp932(kStatement))));
    EXPECT_EQ(d->columnBoxes[0]->currentIndex(), 1);  // 日付 in the first column
    EXPECT_EQ(d->columnBoxes[3]->currentIndex(), 4);  // お預入れ in the fourth
    EXPECT_EQ(d->accountBox->currentText(), u8("普通預金"));
    ASSERT_EQ(d->preview->rowCount(), 4);
    EXPECT_EQ(cell(d, 0, Dialog::Line), "3");
    EXPECT_EQ(d->preview->item(0, Dialog::Take)->checkState(), Qt::Unchecked);
    EXPECT_EQ(cell(d, 0, Dialog::State), u8("重複（仕訳帳にあります）"));
    EXPECT_EQ(d->preview->item(1, Dialog::Take)->checkState(), Qt::Checked);
    EXPECT_EQ(cell(d, 1, Dialog::Counter), u8("仕入高"));
    EXPECT_EQ(cell(d, 2, Dialog::State), u8("ルールなし：相手科目を入れてください"));
    EXPECT_EQ(cell(d, 3, Dialog::Deposit), u8("50,000"));
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 3　重複 1　ルールなし 1　読めない行 0"));
    EXPECT_FALSE(d->importButton->isEnabled());

    // Nothing is added while a row lacks its account.
    EXPECT_FALSE(d->importRows());
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("明細の 5 行目: 摘要「ﾀｸｼｰ」に当てはまるルールがありません。")});
    EXPECT_EQ(session.book().journal.size(), 1u);
}

TEST_F(StatementImportDialogTest, TheImportIsOneStepOfUndoAndLeavesTheBookUnsaved) {
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("s.csv", "\xEF\xBB\xBF" + kStatement)));
    d->preview->item(2, Dialog::Counter)->setText(u8("旅費交通費"));
    settle();
    d->preview->item(0, Dialog::Take)->setCheckState(Qt::Checked);  // the duplicate, taken on purpose
    settle();
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 4　重複 1　ルールなし 0　読めない行 0"));
    const int steps = session.undoStack()->count();
    ASSERT_TRUE(d->importRows());
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("4 件の仕訳を取り込みました。")});
    EXPECT_EQ(session.book().journal.size(), 5u);
    EXPECT_EQ(session.undoStack()->count(), steps + 1);
    EXPECT_EQ(session.undoStack()->undoText(), u8("明細の取り込み"));
    EXPECT_TRUE(session.hasUnsavedChanges());
    const JournalEntry& taxi = session.book().journal.at(3);
    EXPECT_EQ(taxi.debitAccount, "旅費交通費");
    EXPECT_EQ(taxi.creditAccount, "普通預金");
    EXPECT_EQ(taxi.debitAmount, "1,200");
    EXPECT_EQ(session.book().journal.at(4).debitAccount, "普通預金");

    session.undoStack()->undo();
    EXPECT_EQ(session.book().journal.size(), 1u);
}

TEST_F(StatementImportDialogTest, EncodingOverrideAndColumnsByHand) {
    Dialog* d = open();
    // A statement without a header row: the columns are the user's to set.
    const std::string rows = kStatement.substr(kStatement.find("2025/04/02"));
    ASSERT_TRUE(d->openStatement(write("s.csv", *utf8ToCp932(rows))));
    EXPECT_EQ(d->preview->rowCount(), 0);
    EXPECT_EQ(d->summaryLabel->text(), u8("日付、摘要と、出金・入金（または金額）の列を割り当ててください。"));
    for (int role = 0; role < 4; ++role) d->columnBoxes[role]->setCurrentIndex(role + 1);
    ASSERT_EQ(d->preview->rowCount(), 3);
    EXPECT_EQ(cell(d, 0, Dialog::Description), u8("ｼｲﾚ ﾏﾙﾔ"));
    d->encodingBox->setCurrentIndex(2);  // UTF-8 over Shift_JIS bytes: the text goes wrong, the mapping stays to be set
    EXPECT_EQ(d->preview->rowCount(), 0);
    d->encodingBox->setCurrentIndex(1);
    for (int role = 0; role < 4; ++role) d->columnBoxes[role]->setCurrentIndex(role + 1);
    EXPECT_EQ(cell(d, 0, Dialog::Description), u8("ｼｲﾚ ﾏﾙﾔ"));
}

TEST_F(StatementImportDialogTest, RulesAndProfilesAreKeptInTheWorkingFolder) {
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("s.csv", kStatement)));
    ASSERT_EQ(d->rulesTable->rowCount(), 2);
    d->addRuleButton->click();
    d->rulesTable->item(2, 0)->setText(u8("ﾀｸｼｰ"));
    d->rulesTable->item(2, 1)->setText(u8("旅費交通費"));
    settle();
    EXPECT_EQ(read("torikomi-rules.tsv"), "ｼｲﾚ\t仕入高\nｻﾝﾌﾟﾙ\t売上高\nﾀｸｼｰ\t旅費交通費\n");
    EXPECT_EQ(cell(d, 2, Dialog::Counter), u8("旅費交通費"));

    d->encodingBox->setCurrentIndex(2);
    d->profileBox->setEditText(u8("みどり銀行"));
    d->saveProfileButton->click();
    EXPECT_EQ(read("torikomi-profiles.tsv"), "みどり銀行\tutf-8\tdate=1,description=2,withdrawal=3,deposit=4\t普通預金\n");
    d->close();
    settle();

    // The next statement of that bank, without its header, takes the profile.
    Dialog* next = open();
    ASSERT_TRUE(next->openStatement(write("t.csv", kStatement.substr(kStatement.find("2025/04/03")))));
    ASSERT_EQ(next->profileBox->itemText(1), u8("みどり銀行"));
    emit next->profileBox->activated(1);
    EXPECT_EQ(next->encodingBox->currentIndex(), 2);
    ASSERT_EQ(next->preview->rowCount(), 2);
    EXPECT_EQ(cell(next, 0, Dialog::Counter), u8("旅費交通費"));
    EXPECT_TRUE(next->importButton->isEnabled());
}

}  // namespace
}  // namespace morivane::test
