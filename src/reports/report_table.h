// A finished report as rows of texts: what the result window lists, what the
// command line prints and what the spreadsheet layouts write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morivane {

// The single reports: what a result window shows, a command prints and a
// spreadsheet layout fills.
enum class ReportKind : std::uint8_t { IncomeStatement, BalanceSheet, Ledger, Journal };

enum class Alignment { Left, Center, Right };

struct ReportColumn {
    std::string header;
    int widthTwips = 0;
    Alignment alignment = Alignment::Left;
};

struct ReportTable {
    std::string frameCaption;  // the result window's frame: account name, period line or date line
    std::vector<ReportColumn> columns;
    std::vector<std::vector<std::string>> rows;  // every row has columns.size() cells
};

}  // namespace morivane
