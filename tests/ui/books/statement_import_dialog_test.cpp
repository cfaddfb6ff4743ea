// 明細の取り込み: a statement previewed and mapped, rows given their accounts,
// duplicates left out unless ticked, the lines that are no transaction shown
// greyed and left out, and the import one step of undo.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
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
    // The dialog, with the statement's account chosen as the user would choose it.
    Dialog* open(bool chooseAccount = true) {
        window->importStatementAction->trigger();
        auto* d = window->findChild<Dialog*>();
        EXPECT_TRUE(d);
        if (d && chooseAccount) d->accountBox->setCurrentIndex(d->accountBox->findText(u8("普通預金")));
        return d;
    }
    static void settle() { QCoreApplication::processEvents(); }
    QString cell(Dialog* d, int row, int column) const {
        auto* item = d->preview->item(row, column);
        return item ? item->text() : QString();
    }
    // Shown for what it is and never taken: no cell of the row can be used.
    static bool greyed(Dialog* d, int row) {
        for (int c = 0; c < Dialog::PreviewColumns; ++c)
            if (auto* item = d->preview->item(row, c); !item || item->flags() & (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable))
                return false;
        return true;
    }
    struct ShownRow {
        const char* line;
        const char* state;
        bool greyed;
    };
    void expectRows(Dialog* d, const std::vector<ShownRow>& rows) {
        ASSERT_EQ(d->preview->rowCount(), static_cast<int>(rows.size()));
        for (int r = 0; r < d->preview->rowCount(); ++r) {
            const ShownRow& want = rows[static_cast<std::size_t>(r)];
            SCOPED_TRACE(want.line);
            EXPECT_EQ(cell(d, r, Dialog::Line), u8(want.line));
            EXPECT_EQ(cell(d, r, Dialog::State), u8(want.state));
            EXPECT_EQ(greyed(d, r), want.greyed);
        }
    }
};

TEST_F(StatementImportDialogTest, PreviewMarksDuplicatesAndRowsWithoutARule) {
    Dialog* d = open(false);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->openStatement(write("s.csv", *utf8ToCp932(kStatement))));
    EXPECT_EQ(d->columnBoxes[0]->currentIndex(), 1);  // 日付 in the first column
    EXPECT_EQ(d->columnBoxes[3]->currentIndex(), 4);  // お預入れ in the fourth
    // The statement's account is chosen, not assumed: nothing is read until it is.
    EXPECT_EQ(d->accountBox->currentText(), QString());
    EXPECT_EQ(d->preview->rowCount(), 0);
    EXPECT_EQ(d->summaryLabel->text(), u8("明細の勘定科目を選んでください。"));
    d->accountBox->setCurrentIndex(d->accountBox->findText(u8("普通預金")));
    expectRows(d, {{"1", "先頭の取引でない行", true},
                   {"2", "見出しの行", true},
                   {"3", "重複（仕訳帳にあります）", false},
                   {"4", "", false},
                   {"5", "ルールなし：相手科目を入れてください", false},
                   {"6", "", false}});
    EXPECT_EQ(cell(d, 0, Dialog::Description), u8("口座番号,1234567"));
    EXPECT_EQ(d->preview->item(2, Dialog::Take)->checkState(), Qt::Unchecked);
    // Beside the entry it stands for.
    EXPECT_EQ(cell(d, 2, Dialog::Match), u8("1 行目　2025/04/01　仕入高 / 普通預金　3,000　ｼｲﾚ ﾏﾙﾔ"));
    EXPECT_EQ(cell(d, 3, Dialog::Match), QString());
    EXPECT_EQ(d->preview->item(3, Dialog::Take)->checkState(), Qt::Checked);
    EXPECT_EQ(cell(d, 3, Dialog::Counter), u8("仕入高"));
    EXPECT_EQ(cell(d, 5, Dialog::Deposit), u8("50,000"));
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 3　重複 1　ルールなし 1　読めない行 0\n先頭の取引でない行 1"));
    EXPECT_FALSE(d->importButton->isEnabled());

    // Nothing is added while a row lacks its account.
    EXPECT_FALSE(d->importRows());
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("明細の 5 行目: 摘要「ﾀｸｼｰ」に当てはまるルールがありません。")});
    EXPECT_EQ(session.book().journal.size(), 1u);
}

// A statement as banks give them: lines about the account above the headings,
// a carried-over balance without a movement, totals and the balance below.
TEST_F(StatementImportDialogTest, LinesThatAreNoTransactionAreShownGreyedAndLeftOut) {
    const std::string statement =
        "照会日時,2025年4月30日 10:15\r\n"
        "口座,普通 1234567\r\n"
        "お取引日,お取引内容,お引出し,お預入れ,差引残高\r\n"
        "2025/04/01,前月繰越,,,\"100,000\"\r\n"
        "2025/04/02,ｼｲﾚ ﾏﾙﾔ,\"3,000\",0,\"97,000\"\r\n"
        "2025/04/03,ｶ)ｻﾝﾌﾟﾙ,,\"50,000\",\"147,000\"\r\n"
        "合計,,\"3,000\",\"50,000\",\r\n"
        "残高,,,,\"147,000\"\r\n";
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("bank.csv", *utf8ToCp932(statement))));
    expectRows(d, {{"1", "先頭の取引でない行", true},
                   {"2", "先頭の取引でない行", true},
                   {"3", "見出しの行", true},
                   {"4", "金額が 0 か空の行", true},
                   {"5", "", false},
                   {"6", "", false},
                   {"7", "末尾の取引でない行", true},
                   {"8", "末尾の取引でない行", true}});
    EXPECT_EQ(cell(d, 3, Dialog::Day), u8("2025/04/01"));
    EXPECT_EQ(cell(d, 3, Dialog::Description), u8("前月繰越"));
    EXPECT_EQ(cell(d, 6, Dialog::Description), u8("合計,,3,000,50,000,"));
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 2　重複 0　ルールなし 0　読めない行 0\n"
                                          "先頭の取引でない行 2　末尾の取引でない行 2　金額が 0 か空の行 1"));
    ASSERT_TRUE(d->importButton->isEnabled());
    ASSERT_TRUE(d->importRows());
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("2 件の仕訳を取り込みました。")});
    EXPECT_EQ(session.book().journal.size(), 3u);
}

// More lines above the headings than are looked through: the user skips them,
// and the profile keeps the number for the next statement of the bank.
TEST_F(StatementImportDialogTest, LinesSkippedFromTheTopAreKeptInTheProfile) {
    std::string statement;
    for (int i = 1; i <= 12; ++i) statement += "ご案内," + std::to_string(i) + "\r\n";
    statement += "取引日,摘要,出金金額,入金金額\r\n2025/04/02,ｼｲﾚ ﾏﾙﾔ,1500,\r\n";
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("many.csv", statement)));
    EXPECT_EQ(d->summaryLabel->text(), u8("日付、摘要と、出金・入金（または金額）の列を割り当ててください。"));
    d->skipLinesBox->setValue(12);
    EXPECT_EQ(d->columnBoxes[0]->currentIndex(), 1) << "the headings are found below the lines skipped";
    ASSERT_EQ(d->preview->rowCount(), 14);
    EXPECT_EQ(cell(d, 0, Dialog::State), u8("読み飛ばす行"));
    EXPECT_TRUE(greyed(d, 11));
    EXPECT_EQ(cell(d, 12, Dialog::State), u8("見出しの行"));
    EXPECT_EQ(cell(d, 13, Dialog::Counter), u8("仕入高"));
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 1　重複 0　ルールなし 0　読めない行 0"));

    d->profileBox->setEditText(u8("ながれ銀行"));
    d->saveProfileButton->click();
    EXPECT_EQ(read("torikomi-profiles.tsv"),
              "ながれ銀行\tauto\tdate=1,description=2,withdrawal=3,deposit=4\t普通預金\t12\n");
    d->close();
    settle();
    Dialog* next = open();
    ASSERT_TRUE(next->openStatement(write("many.csv", statement)));
    ASSERT_EQ(next->profileBox->itemText(1), u8("ながれ銀行"));
    emit next->profileBox->activated(1);
    EXPECT_EQ(next->skipLinesBox->value(), 12);
    EXPECT_TRUE(next->importButton->isEnabled());
}

// What the book keeps is what is shown: a long description cut, and marked.
TEST_F(StatementImportDialogTest, ALongDescriptionIsShownAsTheBookKeepsIt) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "仕";  // 80 bytes in the book's code
    const std::string statement = "日付,摘要,金額\n2025/04/05," + longText + ",-800\n";
    write("torikomi-rules.tsv", "仕\t仕入高\n");
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("long.csv", statement)));
    ASSERT_EQ(d->preview->rowCount(), 2);
    const QString shown = cell(d, 1, Dialog::Description);
    EXPECT_EQ(shown, u8(longText.c_str()).left(35));
    EXPECT_EQ(cell(d, 1, Dialog::State), u8("摘要は帳簿に入る 70 バイトまでに切ります"));
    EXPECT_EQ(d->preview->item(1, Dialog::Description)->toolTip(), u8("明細の摘要：") + u8(longText.c_str()));
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 1　重複 0　ルールなし 0　読めない行 0\n摘要を切った行 1"));
    ASSERT_TRUE(d->importRows());
    messages.take();
    EXPECT_EQ(QString::fromStdString(session.book().journal.at(1).description), shown);
}

// Two transactions that share the first 30 bytes of a description: only the
// one in the journal is its duplicate.
TEST_F(StatementImportDialogTest, ADuplicateIsTheWholeDescriptionsAndStandsBesideItsEntry) {
    const std::string head = "ﾌﾘｺﾐ ｶ)ﾓﾘｶﾞﾈｼｮｳｼﾞ ｼﾃﾝ ﾊﾞﾝｺﾞｳ ";
    Book book = smallBook();
    book.journal.insert(journalEntry("2025/04/10", "普通預金", "売上高", "1,980", (head + "0001").c_str(), book.accounts));
    openWindow(std::move(book));
    write("torikomi-rules.tsv", "ﾌﾘｺﾐ\t売上高\n");
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("s.csv", "日付,摘要,出金,入金\n2025/04/10," + head + "0001,,1980\n2025/04/10," +
                                                   head + "0002,,1980\n")));
    ASSERT_EQ(d->preview->rowCount(), 3);
    EXPECT_EQ(cell(d, 1, Dialog::State), u8("重複（仕訳帳にあります）"));
    EXPECT_EQ(cell(d, 1, Dialog::Match), u8("1 行目　2025/04/10　普通預金 / 売上高　1,980　") + u8((head + "0001").c_str()));
    EXPECT_EQ(cell(d, 2, Dialog::State), QString());
    EXPECT_EQ(d->preview->item(2, Dialog::Take)->checkState(), Qt::Checked);
    ASSERT_TRUE(d->importRows());
    messages.take();
    EXPECT_EQ(session.book().journal.at(1).description, head + "0002");
}

TEST_F(StatementImportDialogTest, TheImportIsOneStepOfUndoAndLeavesTheBookUnsaved) {
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("s.csv", "\xEF\xBB\xBF" + kStatement)));
    d->preview->item(4, Dialog::Counter)->setText(u8("旅費交通費"));
    settle();
    d->preview->item(2, Dialog::Take)->setCheckState(Qt::Checked);  // the duplicate, taken on purpose
    settle();
    EXPECT_EQ(d->summaryLabel->text(), u8("取り込む行 4　重複 1　ルールなし 0　読めない行 0\n先頭の取引でない行 1"));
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

// A UTF-8 statement with one stray byte is not read as Shift_JIS: the
// preview names the line until an encoding is chosen. Control characters are
// taken out and the rows they were on say so.
TEST_F(StatementImportDialogTest, AStatementNotValidInItsEncodingWaitsForOneToBeChosen) {
    Dialog* d = open();
    std::string statement = kStatement;
    statement.insert(statement.find("ﾀｸｼｰ") + std::string("ﾀｸｼｰ").size(), "\x1B[2J");
    statement += "2025/04/05,ｶ)ｻﾝﾌﾟﾙ\x82,,1,1\r\n";  // a stray byte on line 7
    ASSERT_TRUE(d->openStatement(write("s.csv", statement)));
    EXPECT_EQ(d->summaryLabel->text(),
              u8("明細の 7 行目に、UTF-8 として読めないバイトがあります。文字コードを選んでください。"));
    EXPECT_EQ(d->preview->rowCount(), 0);
    EXPECT_FALSE(d->importButton->isEnabled());

    d->encodingBox->setCurrentIndex(2);  // UTF-8, chosen
    ASSERT_EQ(d->preview->rowCount(), 7);  // the line above the headings and the headings too
    EXPECT_EQ(cell(d, 4, Dialog::Description), u8("ﾀｸｼｰ[2J"));
    EXPECT_EQ(cell(d, 4, Dialog::State), u8("ルールなし：相手科目を入れてください　制御文字を取り除きました"));
    EXPECT_EQ(cell(d, 3, Dialog::State), u8("")) << "only the row it was on";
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
    EXPECT_EQ(cell(d, 4, Dialog::Counter), u8("旅費交通費"));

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

namespace morivane::test {
namespace {

// Rows dated outside the business year are marked and left out unless ticked.
TEST_F(StatementImportDialogTest, RowsOutsideTheBusinessYearAreMarkedAndLeftOut) {
    Book book = session.book();
    book.info.year = BusinessYear{{2025, 4, 3}, {2026, 3, 31}};
    session.replaceBook(std::move(book));
    Dialog* d = open();
    ASSERT_TRUE(d->openStatement(write("s.csv", "\xEF\xBB\xBF" + kStatement)));
    ASSERT_EQ(d->preview->rowCount(), 6);
    // 2025/04/02 lies before the year; 2025/04/01 is a duplicate as before.
    EXPECT_EQ(cell(d, 3, Dialog::State), u8("会計期間の外（取り込むときはチェック）"));
    EXPECT_EQ(cell(d, 3, Dialog::Match), QString());
    EXPECT_EQ(d->preview->item(3, Dialog::Take)->checkState(), Qt::Unchecked);
    EXPECT_EQ(cell(d, 2, Dialog::State), u8("重複（仕訳帳にあります）"));
    d->preview->item(4, Dialog::Counter)->setText(u8("旅費交通費"));
    settle();
    EXPECT_EQ(d->summaryLabel->text(),
              u8("取り込む行 2　重複 1　ルールなし 0　読めない行 0\n先頭の取引でない行 1　会計期間の外の行 1"));
    d->preview->item(3, Dialog::Take)->setCheckState(Qt::Checked);  // taken on purpose
    settle();
    EXPECT_EQ(d->summaryLabel->text(),
              u8("取り込む行 3　重複 1　ルールなし 0　読めない行 0\n先頭の取引でない行 1　会計期間の外の行 1"));
}

}  // namespace
}  // namespace morivane::test
