#include "reports/journal_report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "reports/income_statement.h"

namespace morivane {

const std::vector<ReportColumn>& journalReportColumns() {
    static const std::vector<ReportColumn> columns{
        {"日付", 1400, Alignment::Left},      {"借方", 1300, Alignment::Center}, {"借方金額", 1200, Alignment::Right},
        {"貸方", 1300, Alignment::Center},    {"貸方金額", 1200, Alignment::Right}, {"適用", 3000, Alignment::Left},
    };
    return columns;
}

ReportResult<ReportTable> journalReport(const Book& book, const PeriodRange& range) {
    ReportTable table{book.journal.empty() ? std::string() : periodLine(book, range), journalReportColumns(), {}};
    const std::size_t end = std::min(range.endRow, book.journal.size());
    const std::size_t first = std::min(range.firstRow, end);
    table.rows.reserve(end - first + 1);
    // Summed exactly as stored and formatted once, so the totals do not carry
    // the rounding of each row's shown amount.
    Amount debits, credits;
    const auto add = [](Amount& sum, const JournalEntry& e, const std::string& text,
                        std::string_view side) -> ReportResult<ReportCell> {
        const auto amount = readEntryAmount(e, text);
        if (const auto* error = std::get_if<ReportError>(&amount)) return *error;
        const auto total = sum.plus(std::get<Amount>(amount));
        if (!total) return ReportError{"仕訳帳の" + std::string(side) + "の合計が計算できる範囲を超えました。"};
        sum = *total;
        return ReportCell::ofStoredAmount(text, std::get<Amount>(amount));
    };
    for (std::size_t i = first; i < end; ++i) {
        const JournalEntry& e = book.journal.at(i);
        auto debit = add(debits, e, e.debitAmount, "借方");
        if (auto* error = std::get_if<ReportError>(&debit)) return *error;
        auto credit = add(credits, e, e.creditAmount, "貸方");
        if (auto* error = std::get_if<ReportError>(&credit)) return *error;
        table.rows.push_back({e.date, e.debitAccount, std::move(std::get<ReportCell>(debit)), e.creditAccount,
                              std::move(std::get<ReportCell>(credit)), e.description});
    }
    table.rows.push_back({"", "合計", ReportCell::ofAmount(debits), "", ReportCell::ofAmount(credits), ""});
    return table;
}

}  // namespace morivane
