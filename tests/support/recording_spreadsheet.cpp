/*
 * Plays a spreadsheet in memory: what is written, formatted, saved or printed through Sheet and
 * Workbook ends up as plain data in a RecordedWorkbook. Engine and workbook share that record, so
 * it can still be read once the workbook is gone. A sheet handle holds no cells, only an index
 * into the record's sheets, and the workbook renews these indexes when sheets are added or
 * dropped. The queries at the end answer from the recorded cells and format calls.
 */
#include "support/recording_spreadsheet.h"

#include <algorithm>
#include <list>

#include "model/amount.h"

namespace morivane {
namespace {

bool covers(const CellRange& r, int row, int column) {
    return r.firstRow <= row && row <= r.lastRow && r.firstColumn <= column && column <= r.lastColumn;
}

class RecordingSheet : public Sheet {
public:
    RecordingSheet(std::shared_ptr<RecordedWorkbook> book, std::size_t index) : index_(index), book_(std::move(book)) {}

    std::string name() const override { return data().name; }
    void rename(const std::string& name) override {
        // The sheet itself is left out by address, so giving it the name it already has is no
        // clash.
        for (const auto& s : book_->sheets)
            if (&s != &data() && s.name == name) throw SpreadsheetError("シート名「" + name + "」を付けられませんでした。");
        // The test for an empty name comes first because front() needs a character.
        if (name.empty() || name.find_first_of("[]*?:/\\") != std::string::npos || name.front() == '\'')
            throw SpreadsheetError("シート名「" + name + "」を付けられませんでした。");
        data().name = name;
    }
    void write(int row, int column, const CellBlock& block) override {
        ++data().writeCalls;
        // The block's first cell lands on (row, column): written at (5, 2), block[1][2] goes to
        // (6, 4). Rows may differ in length, and cells outside the block keep their values.
        for (std::size_t r = 0; r < block.size(); ++r)
            for (std::size_t c = 0; c < block[r].size(); ++c)
                data().cells[{row + static_cast<int>(r), column + static_cast<int>(c)}] = block[r][c];
    }
    void align(const CellRange& range, HorizontalAlignment a) override {
        data().formatCalls.push_back({range, RecordedSheet::FormatCall::What::Align, static_cast<int>(a)});
    }
    void format(const CellRange& range, CellFormat f) override {
        data().formatCalls.push_back({range, RecordedSheet::FormatCall::What::Format, static_cast<int>(f)});
    }
    void merge(const CellRange& range) override {
        data().formatCalls.push_back({range, RecordedSheet::FormatCall::What::Merge, 0});
    }
    void drawBorders(const std::vector<CellRange>& ranges, BorderKind kind) override {
        for (const auto& r : ranges)
            data().formatCalls.push_back({r, RecordedSheet::FormatCall::What::Border, static_cast<int>(kind)});
    }
    void clearRowsFrom(int firstRow) override {
        auto& cells = data().cells;
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns. Format
        // calls for these rows stay recorded.
        for (auto it = cells.begin(); it != cells.end();)
            it = it->first.first >= firstRow ? cells.erase(it) : std::next(it);
        auto& links = data().links;
        for (auto it = links.begin(); it != links.end();)
            it = it->first.first >= firstRow ? links.erase(it) : std::next(it);
    }
    void addSheetLink(int row, int column, const std::string& targetSheet, const std::string& text) override {
        data().cells[{row, column}] = Cell::ofText(text);
        data().links[{row, column}] = targetSheet;
    }
    void breakPagesBefore(const std::vector<int>& rows) override {
        data().pageBreaks.insert(data().pageBreaks.end(), rows.begin(), rows.end());
    }
    void fitOnOnePage() override { data().onOnePage = true; }

    // Counts from 0, while sheet numbers start at 1. Public because the workbook sets it anew when
    // sheets move.
    std::size_t index_;

private:
    // Looked up on each call and not kept, because adding a sheet to the vector can move the
    // others in memory.
    RecordedSheet& data() const { return book_->sheets.at(index_); }
    std::shared_ptr<RecordedWorkbook> book_;
};

class RecordingWorkbook : public Workbook {
public:
    RecordingWorkbook(std::shared_ptr<RecordedWorkbook> book, RecordingEngine& engine)
        : book_(std::move(book)), engine_(engine) {
        for (std::size_t i = 0; i < book_->sheets.size(); ++i) handles_.emplace_back(book_, i);
    }
    int sheetCount() const override { return static_cast<int>(book_->sheets.size()); }
    Sheet& sheet(int n) override { return handleAt(n); }
    Sheet& copySheetAfter(int n, const std::string& name) override {
        // Called for its range check alone: it throws before n is used as an index.
        handleAt(n);
        const auto at = static_cast<std::size_t>(n);
        // A full copy, with the cells, format calls and write count recorded so far.
        RecordedSheet copy = book_->sheets[at - 1];
        copy.name = "\x01copy";  // a name no sheet bears until it is renamed below
        book_->sheets.insert(book_->sheets.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
        // A handle follows its sheet: the copy gets a handle of its own behind sheet n.
        auto pos = handles_.begin();
        std::advance(pos, n);
        // The index 0 is only a placeholder until renumber() runs on the next line.
        handles_.insert(pos, RecordingSheet(book_, 0));
        renumber();
        auto& added = handleAt(n + 1);
        // An empty name makes "Sheet1 (2)" from "Sheet1". Doing so twice throws, as rename refuses
        // a name in use.
        added.rename(name.empty() ? book_->sheets[at - 1].name + " (2)" : name);
        return added;
    }
    void saveAs(const std::filesystem::path& target) override {
        if (engine_.failSaveWith) throw SpreadsheetError(*engine_.failSaveWith);
        book_->savedAs.push_back(target);
    }
    void keepOnly(Sheet& sheet) override {
        // Handles are compared by address, so a sheet of another workbook is not found and throws.
        auto kept = handles_.begin();
        while (kept != handles_.end() && &*kept != &sheet) ++kept;
        if (kept == handles_.end()) throw SpreadsheetError("印刷するシートがありません。");
        // Needs the old index, so it comes before index_ is set to 0 below.
        book_->sheets = {book_->sheets[kept->index_]};
        // Erasing around the kept handle leaves the caller's reference to it valid; references to
        // the other sheets end here.
        handles_.erase(handles_.begin(), kept);
        handles_.erase(std::next(handles_.begin()), handles_.end());
        handles_.front().index_ = 0;
    }
    void print(Sheet& sheet, const PrintSettings& settings) override {
        if (engine_.failPrintWith) throw SpreadsheetError(*engine_.failPrintWith);
        // Printing one sheet drops the others from the workbook, so the printed sheet is the front
        // one.
        keepOnly(sheet);
        book_->printed.push_back(book_->sheets.front());
        book_->printSettings.push_back(settings);
        book_->printJobs.push_back(1);
    }
    void printAll(const PrintSettings& settings) override {
        if (engine_.failPrintWith) throw SpreadsheetError(*engine_.failPrintWith);
        book_->printed.insert(book_->printed.end(), book_->sheets.begin(), book_->sheets.end());
        book_->printSettings.push_back(settings);
        // One job whatever the number of sheets: three sheets add three entries to printed, but
        // one to printSettings and a single 3 here.
        book_->printJobs.push_back(static_cast<int>(book_->sheets.size()));
    }

private:
    RecordingSheet& handleAt(int n) {
        if (n < 1 || n > sheetCount()) throw SpreadsheetError("シート" + std::to_string(n) + "がありません。");
        auto it = handles_.begin();
        std::advance(it, n - 1);
        return *it;
    }
    void renumber() {
        std::size_t i = 0;
        for (auto& h : handles_) h.index_ = i++;
    }

    std::shared_ptr<RecordedWorkbook> book_;
    RecordingEngine& engine_;
    std::list<RecordingSheet> handles_;  // stable addresses for the Sheet& handed out
};

}  // namespace

std::optional<Cell> RecordedSheet::at(int row, int column) const {
    const auto it = cells.find({row, column});
    if (it == cells.end()) return std::nullopt;
    return it->second;
}

std::string RecordedSheet::shown(int row, int column) const {
    const auto cell = at(row, column);
    // A cell never written and one holding empty text both show as empty; at() tells them apart.
    if (!cell) return {};
    switch (cell->kind) {
    case Cell::Kind::Text: return cell->text;
    case Cell::Kind::Integer: return std::to_string(cell->number);
    case Cell::Kind::GroupedNumber: return Amount::fromYen(cell->number).format();
    }
    return {};
}

bool RecordedSheet::hasAlignment(int row, int column, HorizontalAlignment a) const {
    // The last alignment set on the cell counts.
    std::optional<int> last;
    for (const auto& f : formatCalls)
        if (f.what == FormatCall::What::Align && covers(f.range, row, column)) last = f.value;
    // An empty optional equals no value, so a cell that was never aligned answers false for every
    // alignment.
    return last == static_cast<int>(a);
}

bool RecordedSheet::hasFormat(int row, int column, CellFormat fmt) const {
    // Any matching call counts, unlike for alignment: a later format does not hide an earlier one.
    return std::any_of(formatCalls.begin(), formatCalls.end(), [&](const FormatCall& f) {
        return f.what == FormatCall::What::Format && f.value == static_cast<int>(fmt) && covers(f.range, row, column);
    });
}

std::optional<CellRange> RecordedSheet::mergedAt(int row, int column) const {
    // When merged ranges overlap, the one recorded first is returned.
    for (const auto& f : formatCalls)
        if (f.what == FormatCall::What::Merge && covers(f.range, row, column)) return f.range;
    return std::nullopt;
}

std::vector<CellRange> RecordedSheet::borders(BorderKind kind) const {
    std::vector<CellRange> out;
    for (const auto& f : formatCalls)
        if (f.what == FormatCall::What::Border && f.value == static_cast<int>(kind)) out.push_back(f.range);
    return out;
}

bool RecordedSheet::hasHairline(int row, int column) const {
    const auto rs = borders(BorderKind::HairlineAll);
    return std::any_of(rs.begin(), rs.end(), [&](const CellRange& r) { return covers(r, row, column); });
}

bool RecordedSheet::hasThinTop(int row, int column) const {
    const auto rs = borders(BorderKind::ThinTop);
    // The line belongs to the range's top row only: for rows 3 to 5, row 3 has it and row 4 does
    // not.
    return std::any_of(rs.begin(), rs.end(), [&](const CellRange& r) { return r.firstRow == row && covers(r, row, column); });
}

bool RecordedSheet::hasDoubleBottom(int row, int column) const {
    const auto rs = borders(BorderKind::DoubleBottom);
    return std::any_of(rs.begin(), rs.end(), [&](const CellRange& r) { return r.lastRow == row && covers(r, row, column); });
}

RecordingEngine::RecordingEngine(std::vector<std::string> sheetNames) : sheetNames_(std::move(sheetNames)) {}

std::unique_ptr<Workbook> RecordingEngine::openTemplate(const std::filesystem::path& templatePath) {
    auto book = std::make_shared<RecordedWorkbook>();
    // The path is only noted and the file is not read; the sheets come from sheetNames_.
    book->templatePath = templatePath;
    for (const auto& n : sheetNames_) book->sheets.push_back(RecordedSheet{n, {}, {}, {}, 0});
    workbooks_.push_back(book);
    // The workbook keeps a reference to this engine, which must outlive any save or print. A
    // failure set after opening therefore still takes effect.
    return std::make_unique<RecordingWorkbook>(book, *this);
}

}  // namespace morivane
