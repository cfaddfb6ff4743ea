/*
 * Runs the income statement, balance sheet and ledger layout writers against a recording
 * spreadsheet engine and checks the cells, formats, borders, merges and page breaks it kept. A
 * test builds a ReportTable, hands it with the book info to a writer and reads the recorded sheet
 * back by row and column, both counted from 1. Header cells lie in rows 4 and 5; report row n,
 * counted from 0, is expected on sheet row n + 6. The ledger tests share a fixture whose table
 * they may alter before filling the sheet. The last test checks the conversion of single cells
 * without a sheet.
 */
#include <gtest/gtest.h>

#include "support/recording_spreadsheet.h"
#include "export/report_layouts.h"

namespace morivane {
namespace {

// The first string is expected at row 4, column 1 of all three layouts, the third at row 5, column
// 1 of the ledger.
BookInfo info() { return {"森商事株式会社", "3月", "2024年度"}; }

// A figure as the reports list it.
ReportCell fig(std::int64_t yen) { return ReportCell::ofAmount(Amount::fromYen(yen)); }

// The writer comes in as a function pointer, so one helper serves both statement layouts. sheet(1)
// counts from 1 and is the same sheet as sheets.front(). The result is returned by value because
// the engine holding the recording ends with this function.
RecordedSheet fill(void (*layout)(Sheet&, const ReportTable&, const BookInfo&), const ReportTable& table) {
    RecordingEngine engine;
    auto book = engine.openTemplate("t.xls");
    layout(book->sheet(1), table, info());
    return engine.workbooks().front()->sheets.front();
}

TEST(IncomeStatementLayout, HeaderCellsRowsAndBorders) {
    // These rows land on sheet rows 6 to 9. The blank third one must still take its place, as
    // ruled empty cells in row 8.
    ReportTable table{"自2024/04/01至2025/03/31（単位：円）", {}, {
        {"売上高", "", "", fig(1200000)},
        {"", "売上", fig(1200000), ""},
        {"", "", "", ""},
        {"当期利益", "", "", fig(-52994)},
    }};
    const auto s = fill(writeIncomeStatementLayout, table);
    EXPECT_EQ(s.shown(4, 1), "森商事株式会社");
    EXPECT_TRUE(s.hasFormat(4, 1, CellFormat::ShrinkToFit));
    EXPECT_EQ(s.shown(4, 3), table.frameCaption);
    for (std::size_t n = 0; n < table.rows.size(); ++n)
        for (int c = 1; c <= 4; ++c) {
            const int r = static_cast<int>(n) + 6;
            EXPECT_EQ(s.shown(r, c), table.rows[n][static_cast<std::size_t>(c - 1)].text) << r << "," << c;
            EXPECT_TRUE(s.hasHairline(r, c)) << r << "," << c;
        }
    EXPECT_EQ(s.at(6, 4)->kind, Cell::Kind::GroupedNumber);
    EXPECT_EQ(s.at(9, 4)->number, -52994);
    // Row 10 is the first below the table and column 5 the first to its right: the hairlines must
    // end exactly with the data.
    EXPECT_FALSE(s.hasHairline(10, 1));
    EXPECT_FALSE(s.hasHairline(6, 5));
    EXPECT_FALSE(s.mergedAt(6, 1));
}

TEST(BalanceSheetLayout, SectionHeadingsMergedOthersShiftedLeft) {
    // Report rows have six cells, the sheet five columns. A row with text in its first cell is a
    // section heading and is merged over columns 1 to 5. Other rows drop that empty first cell, so
    // the cell at index i lands in column i: 現金 at index 3 goes to column 3.
    ReportTable table{"2025/03/31現在", {}, {
        {"資産の部", "", "", "", "", ""},
        {"", "流動資産", "", "", "", ""},
        {"", "", "", "現金", fig(120000), fig(120000)},
        {"", "", "", "", "", ""},
        {"負債の部", "", "", "", "", ""},
    }};
    const auto s = fill(writeBalanceSheetLayout, table);
    EXPECT_EQ(s.shown(4, 1), "森商事株式会社");
    EXPECT_TRUE(s.hasFormat(4, 1, CellFormat::ShrinkToFit));
    EXPECT_EQ(s.shown(4, 4), "2025/03/31現在");
    // The headings are report rows 0 and 4, hence sheet rows 6 and 10. Asking for the merge at
    // column 3 shows that a cell in the middle belongs to the range too.
    for (const int r : {6, 10}) {
        EXPECT_EQ(s.mergedAt(r, 3), (CellRange{r, 1, r, 5}));
        EXPECT_TRUE(s.hasAlignment(r, 1, HorizontalAlignment::Center));
        for (int c = 2; c <= 5; ++c) EXPECT_EQ(s.shown(r, c), "");
    }
    EXPECT_EQ(s.shown(6, 1), "資産の部");
    EXPECT_EQ(s.shown(10, 1), "負債の部");
    EXPECT_EQ(s.shown(7, 1), "流動資産");
    EXPECT_EQ(s.shown(8, 3), "現金");
    EXPECT_EQ(s.shown(8, 4), "120,000");
    EXPECT_EQ(s.shown(8, 5), "120,000");
    for (int r = 7; r <= 9; ++r) EXPECT_FALSE(s.mergedAt(r, 1)) << r;
    for (int r = 6; r <= 10; ++r)
        for (int c = 1; c <= 5; ++c) EXPECT_TRUE(s.hasHairline(r, c)) << r << "," << c;
    EXPECT_FALSE(s.hasHairline(6, 6));
}

// n current assets: the three sections take 3 + n, 6 and 20 rows.
ReportTable balanceSheetOf(int assets) {
    ReportTable t{"2025/03/31現在", {}, {}};
    t.rows.push_back({"資産の部", "", "", "", "", ""});
    // With the heading above, these make 3 + n rows. The two later sections always add 6 and 20,
    // so the whole table has n + 29.
    for (int i = 0; i < assets + 2; ++i) t.rows.push_back({"", "", "", "資産", fig(1), ""});
    t.rows.push_back({"負債の部", "", "", "", "", ""});
    for (int i = 0; i < 5; ++i) t.rows.push_back({"", "", "負債合計", "", "", fig(0)});
    t.rows.push_back({"資本の部", "", "", "", "", ""});
    for (int i = 0; i < 19; ++i) t.rows.push_back({"", "", "資本合計", "", "", fig(0)});
    return t;
}

TEST(BalanceSheetLayout, OnePageLongFitsOnOneElseBreaksBetweenSections) {
    // A break is the sheet row that starts the new page. With 45 assets the first section has 48
    // rows, 6 to 53, so 負債の部 starts at 54. With 90 it has 93 rows, 6 to 98, 負債の部 takes 99 to 104,
    // and the break falls at 105, on 資本の部.
    const struct {
        int assets;
        bool onOnePage;
        std::vector<int> breaks;  // sheet rows
    } cases[] = {
        {10, false, {}},         // 39 rows: one page as it stands
        {30, true, {}},          // 59 rows: scaled onto one
        {45, false, {54}},       // 74 rows: 負債の部 and 資本の部 on the second page
        {20 + 50, false, {}},    // the assets fill a page; the rest follows where it ends
        {90, false, {105}},      // no room for 資本の部 after the assets' second page and 負債の部
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assets);
        const auto s = fill(writeBalanceSheetLayout, balanceSheetOf(c.assets));
        EXPECT_EQ(s.onOnePage, c.onOnePage);
        EXPECT_EQ(s.pageBreaks, c.breaks);
    }
}

// GoogleTest builds a new fixture for each test, so changes to the table do not reach the next
// one. A row holds six cells but fills seven columns, since the date is split into month and day.
// The last member of the table, "100", is the account code.
struct LedgerFixture : ::testing::Test {
    ReportTable table{"現金", {}, {
        {"", "", "前期繰越", fig(100000), "", fig(100000)},
        {"2024/04/05", "売上", "店頭売上", fig(50000), "", fig(150000)},
        {"2024/04/30", "", "4月計", fig(50000), fig(0), ""},
        {"", "", "", fig(150000), fig(0), fig(150000)},
        {"2024/05/01", "仕入", "1000", "", "12.5", fig(-52994)},
    }, "100"};
    RecordedSheet fillLedger() {
        RecordingEngine engine;
        auto book = engine.openTemplate("t.xls");
        writeLedgerLayout(book->sheet(2), table, info());
        return engine.workbooks().front()->sheets.at(1);
    }
};

TEST_F(LedgerFixture, HeaderCells) {
    const auto s = fillLedger();
    EXPECT_EQ(s.shown(4, 4), "100");  // the ledger's own code
    EXPECT_EQ(s.shown(4, 1), "森商事株式会社");
    EXPECT_EQ(s.shown(5, 1), "2024年度");
    EXPECT_EQ(s.shown(4, 5), "現金");
    EXPECT_TRUE(s.hasAlignment(4, 5, HorizontalAlignment::Distributed));
    EXPECT_TRUE(s.hasFormat(4, 5, CellFormat::VerticalCenter));
    EXPECT_TRUE(s.hasFormat(4, 5, CellFormat::Indent));
    for (const auto& [r, c] : {std::pair{4, 1}, {4, 4}, {5, 1}}) EXPECT_TRUE(s.hasFormat(r, c, CellFormat::ShrinkToFit));
}

// A spread name wraps once wider than its cell, over the borders and the
// heading above: a longer name is centred and shrinks to fit instead.
TEST_F(LedgerFixture, NamesTooLongToSpreadShrinkToFit) {
    // The two cells are judged apart, so a long account name leaves the counter column spread and
    // the other way round. 預金ｶｰﾄﾞ is as wide as four full-width characters and 繰越利益剰余金 as seven,
    // and both still spread; ten and eleven do not.
    const struct {
        const char* name;
        const char* counter;
        bool nameSpread, countersSpread;
    } cases[] = {
        {"現金", "売上", true, true},
        {"預金ｶｰﾄﾞ", "繰越利益剰余金", true, true},  // half-width kana count half
        {"ゆうちょ銀行普通預金", "売上", false, true},
        {"現金", "クレジットカード未払金", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.counter);
        table.frameCaption = c.name;
        // One long name is enough to change the format of the whole column, although the short 仕入
        // in the last row would fit.
        table.rows[1][1] = ReportCell(c.counter);
        const auto s = fillLedger();
        EXPECT_EQ(s.shown(4, 5), c.name);
        EXPECT_EQ(s.hasAlignment(4, 5, HorizontalAlignment::Distributed), c.nameSpread);
        EXPECT_EQ(s.hasAlignment(4, 5, HorizontalAlignment::Center), !c.nameSpread);
        EXPECT_EQ(s.hasFormat(4, 5, CellFormat::ShrinkToFit), !c.nameSpread);
        // The column reads alike: every counter account spread, or none.
        for (int r = 6; r <= 10; ++r) {
            EXPECT_EQ(s.hasAlignment(r, 3, HorizontalAlignment::Distributed), c.countersSpread) << r;
            EXPECT_EQ(s.hasFormat(r, 3, CellFormat::ShrinkToFit), !c.countersSpread) << r;
            EXPECT_TRUE(s.hasFormat(r, 3, CellFormat::VerticalCenter)) << r;
        }
    }
}

TEST_F(LedgerFixture, CodeCellUntouchedWhenNoAccountBearsTheName) {
    table.frameCaption = "預金";
    table.accountCode.clear();
    const auto s = fillLedger();
    // No cell may be recorded here at all; writing an empty text would also fail this check.
    EXPECT_FALSE(s.at(4, 4));
    EXPECT_EQ(s.shown(4, 5), "預金");
}

TEST_F(LedgerFixture, RowsDatesSplitAndCellKinds) {
    const auto s = fillLedger();
    // 前期繰越 has no date: A and B stay empty.
    EXPECT_EQ(s.shown(6, 1), "");
    EXPECT_EQ(s.shown(6, 2), "");
    EXPECT_EQ(s.shown(6, 4), "前期繰越");
    // "2024/04/05" becomes the integers 4 and 5, without leading zeros and without the year.
    EXPECT_EQ(*s.at(7, 1), Cell::ofInteger(4));
    EXPECT_EQ(*s.at(7, 2), Cell::ofInteger(5));
    EXPECT_EQ(s.shown(7, 3), "売上");
    EXPECT_EQ(*s.at(7, 5), Cell::ofGroupedNumber(50000));
    EXPECT_EQ(*s.at(7, 7), Cell::ofGroupedNumber(150000));
    EXPECT_EQ(*s.at(10, 1), Cell::ofInteger(5));
    // This "1000" was given as plain text, not as an amount, so it must stay text and not turn
    // into a number.
    EXPECT_EQ(*s.at(10, 4), Cell::ofText("1000"));
    EXPECT_EQ(*s.at(10, 6), Cell::ofText("12.5"));
    EXPECT_EQ(*s.at(10, 7), Cell::ofGroupedNumber(-52994));
    for (int r = 6; r <= 10; ++r) {
        EXPECT_TRUE(s.hasAlignment(r, 3, HorizontalAlignment::Distributed)) << r;
        EXPECT_TRUE(s.hasFormat(r, 3, CellFormat::VerticalCenter)) << r;
        EXPECT_TRUE(s.hasFormat(r, 3, CellFormat::Indent)) << r;
        for (int c = 1; c <= 7; ++c) EXPECT_TRUE(s.hasHairline(r, c)) << r << "," << c;
    }
    // All rows in one block, not cell by cell.
    EXPECT_LE(s.writeCalls, 5);
}

TEST_F(LedgerFixture, ClosingLinesOnlyUnderTotalsRows) {
    const auto s = fillLedger();
    // The totals row is the fourth one, with date, counter account and description all empty.
    // Neither 4月計, which has a date, nor 前期繰越, which has a description, counts as one.
    const int totals = 9;
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(s.hasThinTop(totals, c), c == 5 || c == 6) << c;
        EXPECT_EQ(s.hasDoubleBottom(totals, c), c <= 2 || c >= 5) << c;
    }
    for (const int r : {6, 7, 8, 10})
        for (int c = 1; c <= 7; ++c) {
            EXPECT_FALSE(s.hasThinTop(r, c)) << r << "," << c;
            EXPECT_FALSE(s.hasDoubleBottom(r, c)) << r << "," << c;
        }
}

TEST_F(LedgerFixture, EmptyLedgerWritesHeaderCellsOnly) {
    // Without rows nothing may be recorded below row 5, neither cells nor hairlines.
    table.rows.clear();
    const auto s = fillLedger();
    EXPECT_EQ(s.shown(4, 5), "現金");
    EXPECT_TRUE(s.borders(BorderKind::HairlineAll).empty());
    for (const auto& [pos, cell] : s.cells) EXPECT_LE(pos.first, 5);
}

TEST_F(LedgerFixture, ReusedSheetKeepsNoRowsOfTheAccountBefore) {
    RecordingEngine engine;
    auto book = engine.openTemplate("t.xls");
    Sheet& sheet = book->sheet(2);
    writeLedgerLayout(sheet, table, info());
    // The rows are cleared between the two fills because the second ledger has a single row and
    // would not overwrite rows 7 to 10 of the first.
    sheet.clearRowsFrom(6);
    table.rows.resize(1);
    table.frameCaption = "売上";
    table.accountCode = "500";
    writeLedgerLayout(sheet, table, info());
    const auto& s = engine.workbooks().front()->sheets.at(1);
    EXPECT_EQ(s.shown(4, 4), "500");
    EXPECT_EQ(s.shown(6, 4), "前期繰越");
    EXPECT_FALSE(s.at(7, 3));
}

TEST(CellOfReportCell, OnlyWholeYenFiguresBecomeNumbers) {
    struct Case {
        const char* what;
        ReportCell cell;
        Cell expected;
    };
    // Amount units are ten-thousandths of a yen, so 125000 units are 12.5 yen and round to 13,
    // while -4999 round to 0. A stored amount becomes a number when its text already is the
    // grouped whole figure: "1,000" does, but "1000" and "12.5" keep their text. A plain text cell
    // stays text even if it reads "1,234".
    for (const Case& c : std::initializer_list<Case>{
             {"figure", fig(1234), Cell::ofGroupedNumber(1234)},
             {"negative", fig(-52994), Cell::ofGroupedNumber(-52994)},
             {"zero", fig(0), Cell::ofGroupedNumber(0)},
             {"large", fig(1234567890123), Cell::ofGroupedNumber(1234567890123)},
             // Listed rounded, as the text shows them.
             {"half up", ReportCell::ofAmount(Amount::fromUnits(125000)), Cell::ofGroupedNumber(13)},
             {"half away from zero", ReportCell::ofAmount(Amount::fromUnits(-125000)), Cell::ofGroupedNumber(-13)},
             {"below half", ReportCell::ofAmount(Amount::fromUnits(-4999)), Cell::ofGroupedNumber(0)},
             {"stored with a fraction", ReportCell::ofStoredAmount("12.5", Amount::fromUnits(125000)), Cell::ofText("12.5")},
             {"stored as typed", ReportCell::ofStoredAmount("1000", Amount::fromYen(1000)), Cell::ofText("1000")},
             {"stored grouped", ReportCell::ofStoredAmount("1,000", Amount::fromYen(1000)), Cell::ofGroupedNumber(1000)},
             {"text that looks like a figure", ReportCell("1,234"), Cell::ofText("1,234")},
             {"name", ReportCell("現金"), Cell::ofText("現金")},
             {"empty", ReportCell(), Cell::ofText("")},
         })
        EXPECT_EQ(Cell::ofReportCell(c.cell), c.expected) << c.what;
}

}  // namespace
}  // namespace morivane
