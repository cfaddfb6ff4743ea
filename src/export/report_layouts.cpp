#include "export/report_layouts.h"

#include <optional>

#include "model/date.h"

namespace morivane {
namespace {

constexpr int kFirstDataRow = 6;

const ReportCell& cellAt(const ReportRow& row, std::size_t column) {
    static const ReportCell empty;
    return column < row.size() ? row[column] : empty;
}

const std::string& cellText(const ReportRow& row, std::size_t column) { return cellAt(row, column).text; }

// How wide a text prints, in half-width characters: a character of the
// full-width forms counts two, ASCII and the half-width kana one.
std::size_t printedWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = lead;
        if (length == 3 && i + 2 < utf8.size())
            c = ((lead & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
        width += (length == 1 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
        i += length;
    }
    return width;
}

// A name spread over its cell (均等割付) wraps once it is wider than the cell,
// and the row does not grow: a longer name is centred and shrinks to fit.
// The widths are those of the ledger form at its font: the account's name
// cell E4 holds 5 full-width characters spread, a counter account 7.
constexpr std::size_t kSpreadNameWidth = 10;
constexpr std::size_t kSpreadCounterWidth = 14;

void alignName(Sheet& sheet, const CellRange& range, bool spread) {
    sheet.align(range, spread ? HorizontalAlignment::Distributed : HorizontalAlignment::Center);
    sheet.format(range, CellFormat::VerticalCenter);
    if (spread)
        sheet.format(range, CellFormat::Indent);
    else
        sheet.format(range, CellFormat::ShrinkToFit);
}

void writeText(Sheet& sheet, int row, int column, const std::string& text) {
    sheet.write(row, column, {{Cell::ofText(text)}});
}

// Rows first..last of the data area, columns 1..lastColumn; nothing when no rows.
std::optional<CellRange> dataArea(std::size_t rowCount, int lastColumn) {
    if (rowCount == 0) return std::nullopt;
    return CellRange{kFirstDataRow, 1, kFirstDataRow + static_cast<int>(rowCount) - 1, lastColumn};
}

// Every data row, empty ones too, gets hairlines on all its edges; one range
// with its inner lines draws the same as one call per row.
void drawRowBorders(Sheet& sheet, std::size_t rowCount, int lastColumn) {
    if (const auto area = dataArea(rowCount, lastColumn)) sheet.drawBorders({*area}, BorderKind::HairlineAll);
}

// The columns of each row as cells, from firstColumn on, width columns wide.
CellBlock cellsOf(const ReportTable& table, std::size_t firstColumn, std::size_t width) {
    CellBlock block;
    block.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        std::vector<Cell> cells;
        cells.reserve(width);
        for (std::size_t c = 0; c < width; ++c) cells.push_back(Cell::ofReportCell(cellAt(row, firstColumn + c)));
        block.push_back(std::move(cells));
    }
    return block;
}

// The company name in A4, the caption in C4, the first columns of every row
// as they stand.
void writeListLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info, int columns) {
    writeText(sheet, 4, 1, info.companyName);
    sheet.format(CellRange::cell(4, 1), CellFormat::ShrinkToFit);
    writeText(sheet, 4, 3, table.frameCaption);
    if (table.rows.empty()) return;
    sheet.write(kFirstDataRow, 1, cellsOf(table, 0, static_cast<std::size_t>(columns)));
    drawRowBorders(sheet, table.rows.size(), columns);
}

}  // namespace

void writeIncomeStatementLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    writeListLayout(sheet, table, info, 4);
}

void writeJournalLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    writeListLayout(sheet, table, info, 6);
}

void writeTrialBalanceLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    writeListLayout(sheet, table, info, 5);
}

void writeMonthlyTrendLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    const int columns = static_cast<int>(table.columns.size());
    std::vector<Cell> headings;
    for (const ReportColumn& c : table.columns) headings.push_back(Cell::ofText(c.header));
    sheet.write(5, 1, {std::move(headings)});
    if (columns > 0) sheet.drawBorders({CellRange{5, 1, 5, columns}}, BorderKind::HairlineAll);
    writeListLayout(sheet, table, info, columns);
}

void writeBookCheckLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    writeListLayout(sheet, table, info, 3);
}

namespace {

// The balance sheet's template prints this many rows below its headings on a
// page. A sheet up to a quarter of a page longer is still one page long: it
// is scaled onto one, so that its last totals do not stand alone on a second.
constexpr std::size_t kBalanceSheetRowsPerPage = 50;
constexpr std::size_t kBalanceSheetOnePage = kBalanceSheetRowsPerPage + kBalanceSheetRowsPerPage / 4;

// A longer one breaks its pages between the sections (資産の部, 負債の部,
// 資本の部) where the next section would not fit on the page; a section
// longer than a page breaks where the page ends.
void setBalanceSheetPages(Sheet& sheet, const std::vector<int>& sectionRows, std::size_t rowCount) {
    if (rowCount <= kBalanceSheetRowsPerPage) return;
    if (rowCount <= kBalanceSheetOnePage) {
        sheet.fitOnOnePage();
        return;
    }
    std::vector<int> breaks;
    std::size_t used = 0;  // rows on the page so far
    for (std::size_t s = 0; s < sectionRows.size(); ++s) {
        const int end = s + 1 < sectionRows.size() ? sectionRows[s + 1] : kFirstDataRow + static_cast<int>(rowCount);
        const auto size = static_cast<std::size_t>(end - sectionRows[s]);
        if (used > 0 && used + size > kBalanceSheetRowsPerPage) {
            breaks.push_back(sectionRows[s]);
            used = 0;
        }
        used = (used + size) % kBalanceSheetRowsPerPage;
    }
    if (!breaks.empty()) sheet.breakPagesBefore(breaks);
}

}  // namespace

void writeBalanceSheetLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    constexpr int kColumns = 5;
    writeText(sheet, 4, 1, info.companyName);
    sheet.format(CellRange::cell(4, 1), CellFormat::ShrinkToFit);
    writeText(sheet, 4, 4, table.frameCaption);
    if (table.rows.empty()) return;

    // A section heading row holds its heading in A and nothing else; the
    // others hold columns 1 to 5.
    CellBlock block;
    block.reserve(table.rows.size());
    std::vector<int> headingRows;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        std::vector<Cell> cells;
        cells.reserve(kColumns);
        if (!cellText(row, 0).empty()) {
            cells.push_back(Cell::ofText(cellText(row, 0)));
            cells.resize(kColumns);
            headingRows.push_back(kFirstDataRow + static_cast<int>(i));
        } else {
            for (std::size_t c = 1; c <= kColumns; ++c) cells.push_back(Cell::ofReportCell(cellAt(row, c)));
        }
        block.push_back(std::move(cells));
    }
    sheet.write(kFirstDataRow, 1, block);
    for (const int r : headingRows) {
        const auto range = CellRange::row(r, 1, kColumns);
        sheet.merge(range);
        sheet.align(range, HorizontalAlignment::Center);
    }
    drawRowBorders(sheet, table.rows.size(), kColumns);
    setBalanceSheetPages(sheet, headingRows, table.rows.size());
}

void writeLedgerLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info) {
    constexpr int kColumns = 7;
    if (!table.accountCode.empty()) writeText(sheet, 4, 4, table.accountCode);
    writeText(sheet, 4, 1, info.companyName);
    writeText(sheet, 5, 1, info.fiscalYear);
    writeText(sheet, 4, 5, table.frameCaption);
    alignName(sheet, CellRange::cell(4, 5), printedWidth(table.frameCaption) <= kSpreadNameWidth);
    for (const auto& headerCell : {CellRange::cell(4, 1), CellRange::cell(4, 4), CellRange::cell(5, 1)})
        sheet.format(headerCell, CellFormat::ShrinkToFit);
    if (table.rows.empty()) return;

    CellBlock block;
    block.reserve(table.rows.size());
    std::vector<CellRange> thinTops, doubleBottoms;
    bool countersSpread = true;  // all of them or none, so the column reads alike
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        const int r = kFirstDataRow + static_cast<int>(i);
        std::vector<Cell> cells;
        cells.reserve(kColumns);
        const std::string& dateText = cellText(row, 0);
        const auto date = dateText.empty() ? std::nullopt : Date::parse(dateText);
        if (date) {
            cells.push_back(Cell::ofInteger(date->month));
            cells.push_back(Cell::ofInteger(date->day));
        } else {
            // A date cell that is not a date is shown as it stands rather than lost.
            cells.push_back(Cell::ofText(dateText));
            cells.push_back(Cell::ofText({}));
        }
        for (std::size_t c = 1; c <= 5; ++c) cells.push_back(Cell::ofReportCell(cellAt(row, c)));
        countersSpread = countersSpread && printedWidth(cellText(row, 1)) <= kSpreadCounterWidth;
        block.push_back(std::move(cells));
        if (dateText.empty() && cellText(row, 1).empty() && cellText(row, 2).empty()) {
            thinTops.push_back(CellRange::row(r, 5, 6));
            doubleBottoms.push_back(CellRange::row(r, 5, 7));
            doubleBottoms.push_back(CellRange::row(r, 1, 2));
        }
    }
    sheet.write(kFirstDataRow, 1, block);
    const CellRange counterAccounts{kFirstDataRow, 3, kFirstDataRow + static_cast<int>(table.rows.size()) - 1, 3};
    alignName(sheet, counterAccounts, countersSpread);
    drawRowBorders(sheet, table.rows.size(), kColumns);
    if (!thinTops.empty()) {
        sheet.drawBorders(thinTops, BorderKind::ThinTop);
        sheet.drawBorders(doubleBottoms, BorderKind::DoubleBottom);
    }
}

}  // namespace morivane
