// The trial balance, monthly trend and book check windows reached from the
// report settings dialog, and the dialog that makes the next year's book.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "report_dialog_fixture.h"
#include "ui/books/carry_forward_dialog.h"
#include "ui/reports/book_check_window.h"
#include "ui/reports/monthly_trend_window.h"
#include "ui/reports/trial_balance_window.h"
#include "ui/widgets/twips.h"

namespace morivane::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test runs a report from the settings dialog and then reads its window through kept(), which
// gives a null pointer while no such window exists. The helpers turn a report's table into plain
// strings, so that whole rows can be compared at once.
class ClosingWindowsTest : public ReportDialogFixture {
protected:
    void TearDown() override {
        // The report windows stay open after the run, so they are deleted here before the base
        // class takes down the rest. Deleting a null pointer does nothing, so a test need not have
        // opened all three.
        delete kept<TrialBalanceWindow>();
        delete kept<MonthlyTrendWindow>();
        delete kept<BookCheckWindow>();
        ReportDialogFixture::TearDown();
    }
    void runClosingReport(const char* item) {
        // The closing reports stand in the statements list, so the list has to be switched before
        // the item is run. While it holds the accounts, the name would be refused as not in the
        // list.
        listStatements();
        runWith(item);
    }
    static Rows listed(const ReportWindow* w) {
        // data() without a role gives the display text, so amounts are compared as formatted, such
        // as "5,000". A model without rows gives an empty result, which has no back().
        const QAbstractItemModel* m = w->tableView->model();
        Rows rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < m->columnCount(); ++c) cells.push_back(m->index(r, c).data().toString().toStdString());
            rows.push_back(cells);
        }
        return rows;
    }
    static bool red(const ReportWindow* w, int row) {
        // Column 2 holds the label of the line, such as 貸借差額. A cell that sets no foreground gives
        // an invalid colour, which differs from red and so counts as not red.
        return w->tableView->model()->index(row, 2).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
    }
};

TEST_F(ClosingWindowsTest, TheStatementsListOffersTheClosingReports) {
    openDialog(bookWithEntries());
    listStatements();
    const auto offered = items(dialog->itemBox);
    for (const char* item : {"合計残高試算表", "月次推移", "帳簿の点検"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), u8(item)), offered.end()) << item;
}

TEST_F(ClosingWindowsTest, TrialBalanceShowsADifferenceInRedWithItsExplanation) {
    // 現金 10,000 against 買掛金 5,000: the openings do not balance.
    openDialog(bookWithEntries());
    runClosingReport("合計残高試算表");
    TrialBalanceWindow* w = kept<TrialBalanceWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tableGroup->title(), u8("2004/05/02現在"));
    const Rows rows = listed(w);
    ASSERT_FALSE(rows.empty());
    // What the debit openings have over the credit openings, 10,000 - 5,000 = 5,000, stands in the
    // last column of an extra closing row.
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"", "", "貸借差額", "", "5,000"}));
    EXPECT_TRUE(red(w, static_cast<int>(rows.size()) - 1));
    // The row above must keep its normal colour, so the red has to be set for the row and not for
    // the whole table.
    EXPECT_FALSE(red(w, static_cast<int>(rows.size()) - 2));
    EXPECT_FALSE(w->differenceNote->isHidden());

    // Balanced openings: no difference line, no note.
    Book balanced = bookWithEntries();
    std::vector<Account> accounts = balanced.accounts.rows();
    // Index 0 is 現金. At 5,000 it matches 買掛金, and the journal cannot upset that, since an entry
    // debits and credits the same amount.
    accounts[0].openingBalance = "5,000";
    balanced.accounts.assign(accounts);
    session.replaceBook(balanced);
    activateDialog();
    // The window is not fetched again: the checks below need this run to refill the one already
    // open. A replacement would leave w with the old figures or dangling.
    runClosingReport("合計残高試算表");
    EXPECT_EQ(listed(w).back()[2], "合計");
    EXPECT_FALSE(red(w, static_cast<int>(listed(w).size()) - 1));
    EXPECT_TRUE(w->differenceNote->isHidden());
}

TEST_F(ClosingWindowsTest, TrendShowsTheTableUnderAChartOfTheThreeTotals) {
    Book book = bookWithEntries();
    // This entry stretches the period to January. May to December have no profit but still get
    // their columns, so the last row reads 2,000 for April, eight zeros, 500 for January and the
    // total 2,500.
    book.journal.insert(journalEntry("2005/01/20", "現金", "売上高", "500", "売上", book.accounts));
    openDialog(std::move(book));
    runClosingReport("月次推移");
    MonthlyTrendWindow* w = kept<MonthlyTrendWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tableGroup->title(), u8("月次推移（2004/04〜2005/01）"));
    EXPECT_EQ(listed(w).back(),
              (std::vector<std::string>{"利益", "2,000", "0", "0", "0", "0", "0", "0", "0", "0", "500", "2,500"}));
    const QChart* chart = w->chartView->chart();
    // Income and expenses are two bar sets of one series, and the profit is a series of its own.
    // The sizes are asserted because the indexing below would otherwise run past the end.
    ASSERT_EQ(chart->series().size(), 2);
    const auto* bars = qobject_cast<const QBarSeries*>(chart->series()[0]);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), u8("収益"));
    // Index 0 is April and index 9 the tenth month, January. April's income of 3,000 against the
    // profit of 2,000 in the table leaves 1,000 of expenses.
    EXPECT_EQ(bars->barSets()[0]->at(0), 3000.0);
    EXPECT_EQ(bars->barSets()[0]->at(9), 500.0);
    EXPECT_EQ(bars->barSets()[1]->label(), u8("費用"));
    EXPECT_EQ(chart->series()[1]->name(), u8("利益"));
    const auto axes = chart->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    // The month, with the year on the first and where it changes.
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(axes[0])->categories(),
              (QStringList{u8("2004年4月"), u8("5月"), u8("6月"), u8("7月"), u8("8月"), u8("9月"), u8("10月"),
                           u8("11月"), u8("12月"), u8("2005年1月")}));
    // The chart's last pixel row is y + height - 1, so the table may begin right below it but must
    // not overlap it.
    EXPECT_GT(w->tableView->y(), w->chartView->y() + w->chartView->height() - 1);
}

// The trend window is wider than the room beside the dialog in the middle of
// a 1600 px screen: it stands there narrowed, clear of the dialog, whole.
TEST_F(ClosingWindowsTest, TheTrendWindowStandsClearOfTheDialog) {
    openDialog(bookWithEntries());
    const QRect screen = dialog->screen()->availableGeometry();
    // How far the window is narrowed depends on the room left beside the dialog, so the
    // expectations hold for this width. The skip leaves the test before a report is run.
    if (screen.width() != 1600) GTEST_SKIP() << "made for the tests' 1600 px screen, not " << screen.width();
    runClosingReport("月次推移");
    MonthlyTrendWindow* w = kept<MonthlyTrendWindow>();
    ASSERT_NE(w, nullptr);
    // frameGeometry() takes in the title bar and the borders, so not even the decorations may
    // overlap. width(), used further down, leaves them out.
    const QRect frame = w->frameGeometry();
    EXPECT_FALSE(frame.intersects(dialog->frameGeometry()));
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_LT(w->width(), twips(13500)) << "narrowed to the room";
    // Its parts laid out anew for the width it has.
    for (const QWidget* part : {static_cast<const QWidget*>(w->chartView), static_cast<const QWidget*>(w->tableView)})
        EXPECT_LE(part->geometry().right(), w->tableGroup->width()) << part->objectName().toStdString();
    // geometry() counts from the parent's corner. That is why the chart and the table are held
    // against the group's width, but the group and the close button against the window's.
    EXPECT_LE(w->tableGroup->geometry().right(), w->width());
    EXPECT_GT(w->printButton->x(), w->tableGroup->x());
    EXPECT_LE(w->closeButton->geometry().right(), w->width());

    // Shown again, it keeps its place and width.
    const QRect again = w->frameGeometry();
    activateDialog();
    runClosingReport("月次推移");
    EXPECT_EQ(kept<MonthlyTrendWindow>()->frameGeometry(), again);
}

// The small book's accounts with their sections, so only what a test adds is wrong.
Book classified(Book book) {
    std::vector<Account> accounts = book.accounts.rows();
    // Sections are paired with accounts by position, so the book must have at most these six
    // accounts, in the order 現金, 普通預金, 買掛金, 売上高, 仕入高, 旅費交通費.
    const char* sections[] = {"流動資産", "流動資産", "流動負債", "売上高", "売上原価", "販売費および一般管理費"};
    for (std::size_t i = 0; i < accounts.size(); ++i) accounts[i].section = sections[i];
    book.accounts.assign(accounts);
    return book;
}

TEST_F(ClosingWindowsTest, CheckListsTheProblemsOrSaysThereAreNone) {
    Book book = classified(bookWithEntries());
    // One entry brings two problems: 不明 is not an account, and the description is empty. It
    // follows three entries, hence number 4. The third problem is in the openings, 10,000 against
    // 5,000.
    book.journal.insert(journalEntry("2004/05/03", "不明", "現金", "100", "", book.accounts));
    openDialog(book);
    runClosingReport("帳簿の点検");
    BookCheckWindow* w = kept<BookCheckWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tableGroup->title(), u8("問題が 3 件見つかりました。"));
    Rows codes;
    // The first two columns, the place and the code, are enough to identify a problem, so the test
    // does not depend on the wording of an explanation.
    for (const auto& r : listed(w)) codes.push_back({r[0], r[1]});
    EXPECT_EQ(codes, (Rows{{"期首残高", "opening-unbalanced"},
                           {"仕訳 4", "unknown-debit"},
                           {"仕訳 4", "empty-description"}}));
    EXPECT_TRUE(messages.shown().empty());

    // A book without entries is checked too.
    Book clean = classified(smallBook());
    clean.journal.clear();
    std::vector<Account> accounts = clean.accounts.rows();
    // Index 2 is 買掛金. This amount brings the openings into balance, and with the sections filled
    // in and no entries nothing is left to report.
    accounts[2].openingBalance = "10,000";
    clean.accounts.assign(accounts);
    session.replaceBook(clean);
    activateDialog();
    runClosingReport("帳簿の点検");
    EXPECT_EQ(w->tableGroup->title(), u8("問題は見つかりませんでした。"));
    EXPECT_TRUE(listed(w).empty());
}

// ---- 次年度の帳簿を作成 ----

Book yearBook() {
    Book book = bookWithEntries();
    std::vector<Account> accounts = book.accounts.rows();
    // The two capital accounts also settle the openings: 10,000 of cash equals 5,000 owed plus
    // 3,000 plus 2,000.
    Account capital = account("3010", "資本金", "資本", "3,000");
    capital.section = "資本金";
    Account earned = account("3020", "繰越利益", "資本", "2,000");
    earned.section = "利益剰余金";
    earned.subsection = "繰越利益";
    accounts.push_back(capital);
    accounts.push_back(earned);
    book.accounts.assign(accounts);
    // A path is set so that the tests can tell whether the book in the session is still this one
    // or the new one, whose path is empty.
    book.path = "/nowhere/2025年度.tmka";
    return book;
}

class CarryForwardDialogTest : public ::testing::Test {
protected:
    // The QPointer turns null when the dialog is destroyed elsewhere, so this never deletes it
    // twice. It runs while the session and the registry given to the dialog still exist.
    void TearDown() override { delete dialog.data(); }
    ScriptedMessenger messages;
    BookSession session;
    WindowRegistry windows{QString()};
    QPointer<CarryForwardDialog> dialog;
};

TEST_F(CarryForwardDialogTest, MakesTheNextYearsBookInPlaceUnsavedAndWithoutAPath) {
    session.replaceBook(yearBook());
    dialog = showCarryForwardDialog(windows, session, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Cash 10,000, owed 3,000, capital 5,000 at the end of the year.
    EXPECT_EQ(dialog->profitLabel->text(), QStringLiteral("2,000"));
    std::vector<QString> names;
    for (int i = 0; i < dialog->accountBox->count(); ++i) names.push_back(dialog->accountBox->itemText(i));
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("資本金"), QStringLiteral("繰越利益")}));
    EXPECT_EQ(dialog->accountBox->currentText(), QStringLiteral("繰越利益"));
    EXPECT_EQ(dialog->fiscalYearBox->text(), QStringLiteral("2026年度"));

    dialog->fiscalYearBox->setText(QStringLiteral("第2期"));
    dialog->createButton->click();
    // The reference is taken after the click, because the click puts the new book into the
    // session.
    const Book& next = session.book();
    EXPECT_EQ(next.info.fiscalYear, "第2期");
    EXPECT_TRUE(next.path.empty());
    EXPECT_TRUE(next.journal.empty());
    EXPECT_TRUE(session.hasUnsavedChanges());
    std::vector<std::string> openings;
    for (const Account& a : next.accounts) openings.push_back(a.name + " " + a.openingBalance);
    // Balance sheet accounts open with their closing amounts and the income and expense accounts
    // with 0. The profit goes to the chosen account: 2,000 + 2,000 = 4,000. The result balances
    // again, 10,000 = 3,000 + 3,000 + 4,000. The capital accounts come before 売上高, although
    // yearBook() appended them last.
    EXPECT_EQ(openings, (std::vector<std::string>{"現金 10,000", "普通預金 0", "買掛金 3,000", "資本金 3,000",
                                                  "繰越利益 4,000", "売上高 0", "仕入高 0", "旅費交通費 0"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CarryForwardDialogTest, UnsavedChangesAreAskedAboutAndCancelKeepsTheBook) {
    session.replaceBook(yearBook());
    session.markUnsaved();
    dialog = showCarryForwardDialog(windows, session, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The answer has to be in place before the click, since the question is asked and answered
    // within it.
    messages.answer(Answer::Cancel);
    dialog->createButton->click();
    EXPECT_EQ(session.book().journal.size(), 3u);
    EXPECT_EQ(session.book().path, "/nowhere/2025年度.tmka");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].cancellable);
}

// Before the year's end the next year's book is made only on Yes; the new
// book's year is the next one.
TEST_F(CarryForwardDialogTest, BeforeTheYearsEndItAsksFirst) {
    Book book = yearBook();
    const Date today = Date::today();
    // The year reaches from last January to the end of next year, so today lies well inside it on
    // whatever day the test runs.
    book.info.year = BusinessYear{{today.year - 1, 1, 1}, {today.year + 1, 12, 31}};
    session.replaceBook(book);
    messages.answer(false);
    EXPECT_EQ(showCarryForwardDialog(windows, session, nullptr), nullptr);
    const QString question = QString::fromStdString("会計期間はまだ終わっていません（" + book.info.year->end.slashed() +
                                                    " まで）。次年度の帳簿を作成しますか？");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, question);
    // Yes must not be the default, so that a hasty Enter does not close a year that is still
    // running.
    EXPECT_FALSE(messages.shown()[0].yesIsDefault);
    // Clears the record, so that the messages of the next step are counted from zero.
    messages.take();

    messages.answer(true);
    dialog = showCarryForwardDialog(windows, session, nullptr);
    ASSERT_NE(dialog, nullptr);
    messages.take();
    dialog->createButton->click();
    // Both ends move on by one year: from the year before today's to today's, and from one year
    // ahead to two.
    EXPECT_EQ(session.book().info.year, (BusinessYear{{today.year, 1, 1}, {today.year + 2, 12, 31}}));

    // A year that has ended asks nothing.
    book.info.year = BusinessYear{{2000, 4, 1}, {2001, 3, 31}};
    session.replaceBook(book);
    dialog = showCarryForwardDialog(windows, session, nullptr);
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(messages.take().empty());
}

TEST_F(CarryForwardDialogTest, ABookWithoutCapitalAccountsIsToldWhy) {
    session.replaceBook(bookWithEntries());
    // The accounts here are assets, liabilities, income and expenses, so none could take up the
    // profit. The dialog is refused before it opens, with one message.
    EXPECT_EQ(showCarryForwardDialog(windows, session, nullptr), nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.indexOf(QStringLiteral("資本の勘定科目")), -1);
}

}  // namespace
}  // namespace morivane::test
