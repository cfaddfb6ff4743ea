// The result windows: their captions, columns and buttons, reuse while open,
// 閉じる, the period rules' effects on them, and the hand-over of their rows
// to the spreadsheet output.
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include "keyboard.h"
#include "report_dialog_fixture.h"
#include "reports/ledger.h"
#include "ui/reports/trial_balance_window.h"

namespace morivane::test {
namespace {

class ReportWindowsTest : public ReportDialogFixture {
protected:
    static std::vector<std::vector<std::string>> listed(const ReportWindow* w) {
        const QAbstractItemModel* m = w->tableView->model();
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < m->columnCount(); ++c) cells.push_back(m->index(r, c).data().toString().toStdString());
            rows.push_back(cells);
        }
        return rows;
    }
    void choosePeriod(QRadioButton* option, const char* from, const char* to) {
        option->click();
        dialog->fromDateEdit->setText(u8(from));
        dialog->toDateEdit->setText(u8(to));
    }
};

// Each item opens its own window, its frame naming what it lists: the
// account, the period or the date the statement stands at.
TEST_F(ReportWindowsTest, EachItemOpensItsWindowWithItsFrameLine) {
    openDialog(bookWithEntries());
    struct Case {
        const char* item;
        std::function<ReportWindow*()> window;
        const char* frame;
    };
    const Case cases[] = {
        {"現金", [this] { return static_cast<ReportWindow*>(kept<LedgerWindow>()); }, "現金"},
        {"損益計算書", [this] { return static_cast<ReportWindow*>(kept<IncomeStatementWindow>()); },
         "自2004/04/01至2004/05/02（単位：円）"},
        {"貸借対照表", [this] { return static_cast<ReportWindow*>(kept<BalanceSheetWindow>()); }, "2004/05/02現在"},
    };
    for (const Case& c : cases) {
        runReport(c.item);
        ASSERT_TRUE(messages.take().empty()) << c.item;
        ReportWindow* w = c.window();
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->tableGroup->title(), u8(c.frame));
        EXPECT_TRUE(w->closeButton->isDefault());
        EXPECT_GT(w->tableView->model()->rowCount(), 0) << c.item;
        activateDialog();
    }
}

// Every text of a result window shows whole in its column: the balance sheet
// once cut その他資本準備金 and 負債および資本合計.
TEST_F(ReportWindowsTest, ColumnsAreWideEnoughForTheirLongestText) {
    Book book = bookWithEntries();
    std::vector<Account> accounts(book.accounts.begin(), book.accounts.end());
    accounts.push_back(account("3200", "その他資本準備金", "資本", "1,000"));
    accounts.back().section = "資本剰余金";
    book.accounts.assign(std::move(accounts));
    openDialog(std::move(book));
    for (const char* item : {"現金", "損益計算書", "貸借対照表"}) {
        runReport(item);
        ASSERT_TRUE(messages.take().empty()) << item;
        const ReportWindow* w = item == std::string("現金") ? static_cast<ReportWindow*>(kept<LedgerWindow>())
                                : item == std::string("損益計算書")
                                    ? static_cast<ReportWindow*>(kept<IncomeStatementWindow>())
                                    : static_cast<ReportWindow*>(kept<BalanceSheetWindow>());
        ASSERT_NE(w, nullptr);
        const QAbstractItemModel* m = w->tableView->model();
        const QFontMetrics metrics = w->tableView->fontMetrics();
        bool sawLongTotal = false;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString text = m->index(r, c).data().toString();
                sawLongTotal = sawLongTotal || text == u8("負債および資本合計");
                EXPECT_LT(metrics.horizontalAdvance(text), w->tableView->horizontalHeader()->sectionSize(c))
                    << item << " " << text.toStdString();
            }
        if (item == std::string("貸借対照表")) {
            EXPECT_TRUE(sawLongTotal);
        }
        activateDialog();
    }
}

// Result windows open clear of the dialog, narrowed beside it when nothing
// else fits, and later ones cascade.
TEST_F(ReportWindowsTest, ResultWindowsOpenClearOfTheDialogAndCascade) {
    const QRect screen(0, 0, 1600, 900);
    const struct {
        const char* what;
        QRect anchor;
        QSize size;
        int narrowest;
        std::optional<QPoint> cascadeFrom;
        QRect expected;
    } cases[] = {
        {"room on the right", {100, 50, 400, 300}, {600, 500}, 600, std::nullopt, {508, 50, 600, 500}},
        {"room on the left only", {900, 50, 400, 300}, {600, 500}, 600, std::nullopt, {292, 50, 600, 500}},
        {"no room beside: below", {500, 50, 600, 300}, {700, 500}, 700, std::nullopt, {500, 358, 700, 500}},
        {"no room beside or below: above", {500, 500, 600, 300}, {700, 450}, 700, std::nullopt, {500, 42, 700, 450}},
        // The trend window beside the dialog in the middle of a 1600 px screen.
        {"nowhere whole: narrowed on the right", {591, 310, 418, 279}, {904, 704}, 396, std::nullopt,
         {1017, 196, 583, 704}},
        {"narrowed on the left, where the room is", {901, 310, 418, 279}, {904, 704}, 396, std::nullopt,
         {0, 196, 893, 704}},
        {"not to be narrowed: the far side, within the screen", {591, 310, 418, 279}, {904, 704}, 904, std::nullopt,
         {696, 196, 904, 704}},
        {"cascading from the one before", {100, 50, 400, 300}, {600, 500}, 600, QPoint(508, 50), {532, 74, 600, 500}},
        {"cascading stops at the screen's edge", {100, 50, 400, 300}, {600, 500}, 600, QPoint(990, 490),
         {1000, 400, 600, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resultWindowPlace(c.anchor, c.size, c.narrowest, screen, c.cascadeFrom), c.expected) << c.what;

    openDialog(bookWithEntries());
    const QRect available = dialog->screen()->availableGeometry();
    runReport("現金");
    LedgerWindow* ledgerWindow = kept<LedgerWindow>();
    ASSERT_NE(ledgerWindow, nullptr);
    const QSize ledgerSize = ledgerWindow->frameGeometry().size();
    EXPECT_EQ(ledgerWindow->frameGeometry(),
              resultWindowPlace(dialog->frameGeometry(), ledgerSize, ledgerSize.width(), available, std::nullopt))
        << "its columns whole: never narrowed";
    activateDialog();
    runReport("損益計算書");
    ASSERT_NE(kept<IncomeStatementWindow>(), nullptr);
    const QSize size = kept<IncomeStatementWindow>()->frameGeometry().size();
    EXPECT_EQ(kept<IncomeStatementWindow>()->frameGeometry(),
              resultWindowPlace({}, size, size.width(), available, ledgerWindow->pos()));
    // A window shown again keeps the place the user left it at.
    const QPoint moved = ledgerWindow->pos() + QPoint(5, 5);
    ledgerWindow->move(moved);
    activateDialog();
    runReport("買掛金");
    EXPECT_EQ(kept<LedgerWindow>(), ledgerWindow);
    EXPECT_EQ(ledgerWindow->pos(), moved);
}

TEST_F(ReportWindowsTest, ListsTheLedgerRowsAsComputedAndReusesTheWindow) {
    openDialog(bookWithEntries());
    runWith("現金");
    LedgerWindow* first = kept<LedgerWindow>();
    ASSERT_NE(first, nullptr);
    const PeriodRange all = std::get<PeriodRange>(resolvePeriod(session.book().journal, {}));
    const auto cash = std::get<ReportTable>(ledger(session.book(), "現金", all));
    EXPECT_EQ(listed(first), cash.texts());

    // A second run, even while the window is hidden, fills the same window.
    first->hide();
    activateDialog();
    runWith("買掛金");
    EXPECT_EQ(kept<LedgerWindow>(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->tableGroup->title(), u8("買掛金"));
    EXPECT_EQ(listed(first), std::get<ReportTable>(ledger(session.book(), "買掛金", all)).texts());

    // 閉じる unloads it; the next run makes a new one.
    first->closeButton->click();
    unloadClosedWindows();
    EXPECT_EQ(kept<LedgerWindow>(), nullptr);
    activateDialog();
    runWith("現金");
    ASSERT_NE(kept<LedgerWindow>(), nullptr);
    EXPECT_EQ(listed(kept<LedgerWindow>()), cash.texts());
    EXPECT_TRUE(messages.take().empty());
}

// The ledger window says which period it lists; nothing while it lists nothing.
TEST_F(ReportWindowsTest, TheLedgerWindowShowsItsPeriod) {
    openDialog(bookWithEntries());
    const struct {
        QRadioButton* option;
        const char* from;
        const char* to;
        const char* shown;
    } cases[] = {
        {dialog->allOption, "", "", "期間：期首～2004/05/02"},
        {dialog->fromStartOption, "", "2004/4/30", "期間：期首～2004/04/30"},
        {dialog->anyPeriodOption, "H16.4.5", "2004/04/30", "期間：2004/04/05～2004/04/30"},
    };
    for (const auto& c : cases) {
        choosePeriod(c.option, c.from, c.to);
        runReport("現金");
        messages.take();
        ASSERT_NE(kept<LedgerWindow>(), nullptr);
        EXPECT_EQ(kept<LedgerWindow>()->periodLabel->text(), u8(c.shown)) << c.shown;
        activateDialog();
    }
}

// Totals rows carry the printed ledger's rules: a line over the debit and
// credit, a double line under them, the balance and the date.
TEST_F(ReportWindowsTest, TheLedgerWindowsTotalsRowsCarryTheirRules) {
    openDialog(bookWithEntries());
    runReport("現金");
    LedgerWindow* w = kept<LedgerWindow>();
    ASSERT_NE(w, nullptr);
    QTableView* view = w->tableView;
    const QAbstractItemModel* m = view->model();
    int totals = -1;
    for (int r = 0; r < m->rowCount() && totals < 0; ++r)
        if (m->index(r, 0).data().toString().isEmpty() && m->index(r, 2).data().toString().isEmpty() &&
            !m->index(r, 3).data().toString().isEmpty())
            totals = r;
    ASSERT_GT(totals, 0);
    const QImage image = view->viewport()->grab().toImage();
    const auto dark = [&](int row, int col, bool top) {
        const QRect cell = view->visualRect(m->index(row, col));
        const int y = top ? cell.top() : cell.bottom();
        // Away from the text: a quarter into the cell from its left.
        return qGray(image.pixel(image.devicePixelRatio() * (cell.left() + cell.width() / 4),
                                 image.devicePixelRatio() * y)) < 128;
    };
    const struct {
        int col;
        bool top, bottom;
    } cells[] = {{0, false, true}, {1, false, false}, {2, false, false}, {3, true, true}, {4, true, true}, {5, false, true}};
    for (const auto& c : cells) {
        EXPECT_EQ(dark(totals, c.col, true), c.top) << "column " << c.col;
        EXPECT_EQ(dark(totals, c.col, false), c.bottom) << "column " << c.col;
        EXPECT_FALSE(dark(totals - 1, c.col, false)) << "an entry row, column " << c.col;
    }
}

TEST_F(ReportWindowsTest, PeriodRulesDecideWhatTheWindowShows) {
    openDialog(bookWithEntries());
    struct Case {
        const char* item;
        QRadioButton* period;
        const char* from;
        const char* to;
        const char* message;
        MessageIcon icon;
        QWidget* focus;    // nullptr: not looked at
    };
    // A refused period shows no result: the window of the earlier run goes.
    const Case cases[] = {
        // No row on or after the from-date comes first, even with the dates the wrong way round.
        {"現金", dialog->anyPeriodOption, "2004/06/01", "2004/01/01", "集計対象がありません。", MessageIcon::None,
         nullptr},
        {"現金", dialog->anyPeriodOption, "2004/05/01", "2004/04/30", "開始日が終了日より後になっています。",
         MessageIcon::None, dialog->fromDateEdit},
        {"損益計算書", dialog->anyPeriodOption, "2004/06/01", "2004/12/31", "集計対象がありません。", MessageIcon::None,
         nullptr},
        {"損益計算書", dialog->anyPeriodOption, "2004/05/01", "2004/04/30", "開始日が終了日より後になっています。",
         MessageIcon::None, dialog->fromDateEdit},
    };
    for (const Case& c : cases) {
        // An earlier good run leaves the window open.
        choosePeriod(dialog->allOption, "", "");
        runReport(c.item);
        ASSERT_TRUE(messages.take().empty());
        ReportWindow* w = c.item == std::string("現金") ? static_cast<ReportWindow*>(kept<LedgerWindow>())
                                                        : static_cast<ReportWindow*>(kept<IncomeStatementWindow>());
        ASSERT_NE(w, nullptr);
        activateDialog();

        choosePeriod(c.period, c.from, c.to);
        runReport(c.item);
        ASSERT_EQ(messages.shown().size(), 1u) << c.item << c.from;
        EXPECT_EQ(messages.shown()[0].text, u8(c.message));
        EXPECT_EQ(messages.shown()[0].icon, c.icon);
        messages.take();
        EXPECT_FALSE(w->isVisible()) << c.item << c.from;
        EXPECT_TRUE(dialog->isVisible());
        if (c.focus) {
            EXPECT_EQ(dialog->focusWidget(), c.focus);
        }
        activateDialog();
    }
}

// The period reports of a book without entries open no window; the balance
// sheet and the trial balance show the opening position.
TEST_F(ReportWindowsTest, AnEmptyJournalShowsOnlyTheOpeningPosition) {
    openDialog(smallBook());
    for (const char* item : {"現金", "損益計算書"}) {
        runReport(item);
        ASSERT_EQ(messages.shown().size(), 1u) << item;
        EXPECT_EQ(messages.shown()[0].text, u8("仕訳がないので集計できません"));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
        messages.take();
        activateDialog();
    }
    EXPECT_EQ(kept<LedgerWindow>(), nullptr);
    EXPECT_EQ(kept<IncomeStatementWindow>(), nullptr);
    for (const char* item : {"貸借対照表", "合計残高試算表"}) {
        listStatements();
        runWith(item);
        EXPECT_TRUE(messages.take().empty()) << item;
        activateDialog();
    }
    const ReportWindow* bs = kept<BalanceSheetWindow>();
    const ReportWindow* tb = kept<TrialBalanceWindow>();
    ASSERT_TRUE(bs && tb);
    EXPECT_EQ(bs->table().frameCaption, "期首現在");
    EXPECT_EQ(tb->table().frameCaption, "期首現在");
    // 現金 10,000 and 買掛金 5,000 at their opening balances.
    EXPECT_EQ(tb->table().rows.front()[2].text, "現金");
    EXPECT_EQ(tb->table().rows.front()[0].text, "10,000");
}

// すべて is the business year where the book keeps one: its entries and its days.
TEST_F(ReportWindowsTest, AllIsTheBusinessYear) {
    Book book = bookWithEntries();
    book.info.year = BusinessYear{{2004, 4, 5}, {2005, 3, 31}};
    openDialog(std::move(book));
    runReport("損益計算書");
    ASSERT_TRUE(messages.take().empty());
    const ReportWindow* pl = kept<IncomeStatementWindow>();
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->table().frameCaption, "自2004/04/05至2005/03/31（単位：円）");
    // The sale of 2004/04/01 lies before the year.
    EXPECT_EQ(pl->table().rows[0][0].text, "売上高");
    EXPECT_EQ(pl->table().rows[0][3].text, "0");
}

TEST_F(ReportWindowsTest, BalanceSheetRunWithAnyPeriodStandsAtTheToDate) {
    openDialog(bookWithEntries());
    dialog->anyPeriodOption->click();
    listStatements();
    focusOn(dialog->itemBox);
    dialog->itemBox->setEditText(u8("貸借対照表"));
    // Enter runs without the focus leaving the list, so 任意の期間 is still chosen.
    dialog->fromDateEdit->setText(u8("2004/06/01"));
    dialog->toDateEdit->setText(u8("2004/04/30"));
    press(Qt::Key_Return);
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(kept<BalanceSheetWindow>(), nullptr);
    EXPECT_EQ(kept<BalanceSheetWindow>()->tableGroup->title(), u8("2004/04/30現在"));
}

TEST_F(ReportWindowsTest, OutputChoiceAndButtonsHandTheRowsToTheExporter) {
    openDialog(bookWithEntries());
    // Until the spreadsheet output is installed, a short message says so.
    dialog->printOption->click();
    runWith("現金");
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("表計算ソフトへの出力はまだ使えません。")});
    ASSERT_NE(kept<LedgerWindow>(), nullptr);
    kept<LedgerWindow>()->saveButton->click();
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("表計算ソフトへの出力はまだ使えません。")});

    RecordingExporter exporter;
    setReportExporter(&exporter);
    struct Case { const char* item; QRadioButton* output; ReportKind kind; };
    const Case cases[] = {
        {"現金", dialog->printOption, ReportKind::Ledger},
        {"買掛金", dialog->saveOption, ReportKind::Ledger},
        {"損益計算書", dialog->printOption, ReportKind::IncomeStatement},
        {"貸借対照表", dialog->saveOption, ReportKind::BalanceSheet},
    };
    for (const Case& c : cases) {
        activateDialog();
        exporter.calls.clear();
        c.output->click();
        runReport(c.item);
        ASSERT_EQ(exporter.calls.size(), 1u) << c.item;
        const ExportCall call = exporter.calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.print, c.output == dialog->printOption);
        auto* w = qobject_cast<ReportWindow*>(call.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(call.table.texts(), listed(w)) << "the rows as the window lists them";
        EXPECT_EQ(call.table.frameCaption, w->tableGroup->title().toStdString());

        // The window's own buttons hand over the same rows.
        exporter.calls.clear();
        w->printButton->click();
        w->saveButton->click();
        ASSERT_EQ(exporter.calls.size(), 2u);
        EXPECT_TRUE(exporter.calls[0].print);
        EXPECT_FALSE(exporter.calls[1].print);
        EXPECT_EQ(exporter.calls[1].kind, c.kind);
        EXPECT_EQ(exporter.calls[1].table.rows, call.table.rows);
    }
    // 表示 hands nothing over.
    activateDialog();
    exporter.calls.clear();
    dialog->showOption->click();
    runReport("貸借対照表");
    EXPECT_TRUE(exporter.calls.empty());
    EXPECT_TRUE(messages.take().empty());
}

}  // namespace
}  // namespace morivane::test

namespace morivane::test {
namespace {

// Every column of a result window shows whole: the window grows (within the
// screen) rather than cutting 15,824,070 to "15,824" or hiding 残高.
TEST_F(ReportWindowsTest, AResultWindowShowsAllItsColumns) {
    Book book = bookWithEntries();
    std::vector<Account> accounts = book.accounts.rows();
    accounts.push_back(account("1030", "ゆうちょ銀行普通預金口座", "資産", "15,824,070,000"));
    book.accounts.assign(accounts);
    openDialog(std::move(book));
    listStatements();
    runWith("貸借対照表");
    ASSERT_TRUE(messages.take().empty());
    ReportWindow* w = kept<BalanceSheetWindow>();
    ASSERT_NE(w, nullptr);
    const QTableView* view = w->tableView;
    EXPECT_LE(view->horizontalHeader()->length(), view->viewport()->width());
    // The buttons stay inside the window, at its right edge.
    EXPECT_LE(w->closeButton->geometry().right(), w->width());
    EXPECT_GT(w->closeButton->x(), w->width() / 2);
}

}  // namespace
}  // namespace morivane::test
