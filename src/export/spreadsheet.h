// The spreadsheet operations the outputs use, behind an interface of our own:
// one engine per output, a workbook opened from a template as an untitled copy,
// its sheets filled in blocks, then saved or printed. Rows and columns count
// from 1, as on the sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_table.h"

namespace morivane {

// Every failure of the engine, with a message for the user (Japanese, UTF-8).
class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rows r1..r2, columns c1..c2, all inclusive.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    static CellRange row(int row, int firstColumn, int lastColumn) { return {row, firstColumn, row, lastColumn}; }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// One cell's value: a text, an integer, or a whole number shown as "#,##0".
struct Cell {
    enum class Kind : std::uint8_t { Text, Integer, GroupedNumber };

    Kind kind = Kind::Text;
    std::string text;
    std::int64_t number = 0;

    static Cell ofText(std::string t) { return {Kind::Text, std::move(t), 0}; }
    static Cell ofInteger(std::int64_t n) { return {Kind::Integer, {}, n}; }
    static Cell ofGroupedNumber(std::int64_t n) { return {Kind::GroupedNumber, {}, n}; }
    // A report cell: a figure becomes the number of yen it lists, shown
    // "#,##0" as listed, so that a column can be summed; any other cell
    // (names, an amount stored as "1000" or "12.5", empty) stays its text.
    static Cell ofReportCell(const ReportCell& c);

    friend bool operator==(const Cell&, const Cell&) = default;
};

using CellBlock = std::vector<std::vector<Cell>>;  // rows of cells, all of one width

enum class HorizontalAlignment : std::uint8_t { Center, Distributed };

enum class BorderKind : std::uint8_t {
    HairlineAll,   // every edge and every inner line of the range, hairline
    ThinTop,       // the top edge, thin
    DoubleBottom,  // the bottom edge, double
};

// Cell formats switched on for a whole range.
enum class CellFormat : std::uint8_t {
    ShrinkToFit,
    Indent,          // one indent level
    VerticalCenter,
};

class Sheet {
public:
    virtual ~Sheet() = default;

    virtual std::string name() const = 0;
    // Renames the sheet; a name the engine refuses (or changes) is an error.
    virtual void rename(const std::string& name) = 0;

    // Writes the block with its top left cell at (row, column), in one call.
    virtual void write(int row, int column, const CellBlock& block) = 0;
    virtual void align(const CellRange& range, HorizontalAlignment alignment) = 0;
    virtual void format(const CellRange& range, CellFormat format) = 0;
    virtual void merge(const CellRange& range) = 0;
    // The same kind of border on each of the ranges.
    virtual void drawBorders(const std::vector<CellRange>& ranges, BorderKind kind) = 0;
    // Clears the values of every row from firstRow down; formats and borders stay.
    virtual void clearRowsFrom(int firstRow) = 0;
    // A link in (row, column) to cell A1 of another sheet of the same workbook.
    virtual void addSheetLink(int row, int column, const std::string& targetSheet,
                              const std::string& text) = 0;

    // The printed pages. The ledger forms leave them to the template, so the
    // sheets that only pass calls on to a form need not pass these.
    // A new page starts at each of the rows.
    virtual void breakPagesBefore(const std::vector<int>& rows) { (void)rows; }
    // The sheet prints on one page, scaled down as far as it needs.
    virtual void fitOnOnePage() {}
};

// Where and how a print goes: the printer by name (empty: the engine's
// default printer), the number of copies and the pages ("2-3", empty: all).
struct PrintSettings {
    std::string printer;
    int copies = 1;
    std::string pages;

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

class Workbook {
public:
    virtual ~Workbook() = default;

    virtual int sheetCount() const = 0;
    // Sheet n (1-based). A reference follows its sheet when sheets are added
    // before it, and dies with it.
    virtual Sheet& sheet(int n) = 0;
    // Copies sheet n right behind itself and names the copy (an empty name
    // gives it a free one); a name the engine refuses is an error.
    virtual Sheet& copySheetAfter(int n, const std::string& name) = 0;

    // Saves as the type the target's extension names (fileTypeOf): an Excel 97
    // workbook (".xls", also for any other name), an Office Open XML workbook
    // (".xlsx"), an OpenDocument spreadsheet (".ods") or the pages of every
    // sheet as they would print (".pdf"). On failure the target is left as it
    // was: no partial file.
    virtual void saveAs(const std::filesystem::path& target) = 0;
    // Removes every sheet but this one, as a print does; the template is untouched.
    virtual void keepOnly(Sheet& sheet) = 0;
    // Prints the sheet on the default printer with its page setup; it may be
    // printed again after new cells are written. Every other sheet of this
    // untitled copy is removed first (the template is untouched), so the
    // workbook is not to be saved afterwards.
    virtual void print(Sheet& sheet, const PrintSettings& settings) = 0;
    // Prints every sheet, in sheet order, as one job: each sheet's pages as
    // that sheet alone would print them, numbered from 1 of its own count.
    virtual void printAll(const PrintSettings& settings) = 0;
};

// One running engine; destroying it quits the engine, whatever happened before.
class SpreadsheetEngine {
public:
    virtual ~SpreadsheetEngine() = default;

    // Opens the template as an untitled copy: the template file is never written.
    // The workbook must be released before the engine.
    virtual std::unique_ptr<Workbook> openTemplate(const std::filesystem::path& templatePath) = 0;
};

}  // namespace morivane
