// A finished report as rows of texts: what the result window lists, what the
// command line prints and what the spreadsheet layouts write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/amount.h"

namespace morivane {

// The single reports: what a result window shows, a command prints and a
// spreadsheet layout fills.
enum class ReportKind : std::uint8_t {
    IncomeStatement,
    BalanceSheet,
    Ledger,
    Journal,
    TrialBalance,
    MonthlyTrend,
    BookCheck,
};

enum class Alignment { Left, Center, Right };

struct ReportColumn {
    std::string header;
    int widthTwips = 0;
    Alignment alignment = Alignment::Left;
};

// One cell as listed; a figure of the report also carries its value, so that
// a spreadsheet gets the number without reading the text back.
struct ReportCell {
    std::string text;
    std::optional<Amount> amount;  // only where text is amount->format()

    ReportCell() = default;
    ReportCell(std::string t) : text(std::move(t)) {}
    ReportCell(const char* t) : text(t) {}
    ReportCell(std::string_view t) : text(t) {}
    static ReportCell ofAmount(Amount a) {
        ReportCell c(a.format());
        c.amount = a;
        return c;
    }
    // A stored amount text: it carries its value only when it is listed the
    // way the report formats amounts ("1000" stays a text, "1,000" does not).
    static ReportCell ofStoredAmount(const std::string& stored, Amount a) {
        return a.format() == stored ? ofAmount(a) : ReportCell(stored);
    }

    bool empty() const { return text.empty(); }
    friend bool operator==(const ReportCell&, const ReportCell&) = default;
};

using ReportRow = std::vector<ReportCell>;

struct ReportTable {
    std::string frameCaption;  // the result window's frame: account name, period line or date line
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;  // every row has columns.size() cells
    std::string accountCode;      // a ledger's account; empty when none has its name

    // The rows as listed, texts only.
    std::vector<std::vector<std::string>> texts() const {
        std::vector<std::vector<std::string>> out;
        out.reserve(rows.size());
        for (const ReportRow& row : rows) {
            auto& line = out.emplace_back();
            line.reserve(row.size());
            for (const ReportCell& cell : row) line.push_back(cell.text);
        }
        return out;
    }
};

}  // namespace morivane
