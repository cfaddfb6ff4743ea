// A spreadsheet engine that only records what it is asked to do: the layouts'
// unit tests read the cells and formats back from it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/spreadsheet.h"

namespace morivane {

struct RecordedSheet {
    struct FormatCall {
        CellRange range;
        enum class What { Align, Format, Merge, Border } what;
        int value;  // the HorizontalAlignment, CellFormat or BorderKind
    };

    std::string name;
    std::map<std::pair<int, int>, Cell> cells;  // (row, column)
    std::vector<FormatCall> formatCalls;        // in call order
    std::map<std::pair<int, int>, std::string> links;  // (row, column) -> target sheet
    int writeCalls = 0;
    std::vector<int> pageBreaks;  // rows that start a printed page
    bool onOnePage = false;

    // The cell's value; nullopt when nothing was written there.
    std::optional<Cell> at(int row, int column) const;
    // What the cell shows: "1,234" for a grouped number, "5" for an integer.
    std::string shown(int row, int column) const;
    bool hasAlignment(int row, int column, HorizontalAlignment a) const;
    bool hasFormat(int row, int column, CellFormat f) const;
    // The merged range that starts at or covers the cell, if any.
    std::optional<CellRange> mergedAt(int row, int column) const;
    // Ranges drawn with the border kind, in call order.
    std::vector<CellRange> borders(BorderKind kind) const;
    // The edges of a cell drawn by border calls: hairline on every edge, thin
    // top, double bottom.
    bool hasHairline(int row, int column) const;
    bool hasThinTop(int row, int column) const;
    bool hasDoubleBottom(int row, int column) const;
};

struct RecordedWorkbook {
    std::filesystem::path templatePath;
    std::vector<RecordedSheet> sheets;
    std::vector<std::filesystem::path> savedAs;
    std::vector<RecordedSheet> printed;  // each sheet as it was when printed
    std::vector<PrintSettings> printSettings;  // of each print job
    std::vector<int> printJobs;                // the number of sheets each job printed
};

class RecordingEngine : public SpreadsheetEngine {
public:
    // Every opened template holds these sheets.
    explicit RecordingEngine(std::vector<std::string> sheetNames = {"Sheet1", "Sheet2"});

    std::unique_ptr<Workbook> openTemplate(const std::filesystem::path& templatePath) override;

    // Workbooks opened so far, also after they were released.
    const std::vector<std::shared_ptr<RecordedWorkbook>>& workbooks() const { return workbooks_; }

    // Failures to play back: the next save or print throws this message.
    std::optional<std::string> failSaveWith;
    std::optional<std::string> failPrintWith;

private:
    std::vector<std::string> sheetNames_;
    std::vector<std::shared_ptr<RecordedWorkbook>> workbooks_;
};

}  // namespace morivane
