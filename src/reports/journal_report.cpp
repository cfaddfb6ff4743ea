/*
 * Lists a period's journal entries with the sums of both sides, either as a finished table or as
 * texts handed row by row to a callback. The table is summed while it is built; the callback route
 * takes two passes, journalSums first and then forEachJournalReportRow with its result. Both
 * routes share the same row bounds and the same adding helper, so their totals agree when given
 * the same book and range.
 */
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

namespace {

struct Rows {
    std::size_t first;
    std::size_t end;
};

// Clamps the end to the journal and then the start to the end, so first <= end <= size holds. With
// 5 entries, a range from 8 to 20 becomes 5 to 5: an empty walk, and end - first cannot wrap below
// zero.
Rows rowsOf(const Book& book, const PeriodRange& range) {
    const std::size_t end = std::min(range.endRow, book.journal.size());
    return {std::min(range.firstRow, end), end};
}

// Summed exactly as stored and formatted once, so the totals do not carry
// the rounding of each row's shown amount.
ReportResult<Amount> addTo(Amount& sum, const JournalEntry& e, const std::string& text, std::string_view side) {
    const auto amount = readEntryAmount(e, text);
    if (const auto* error = std::get_if<ReportError>(&amount)) return *error;
    const auto total = sum.plus(std::get<Amount>(amount));
    if (!total) return ReportError{"仕訳帳の" + std::string(side) + "の合計が計算できる範囲を超えました。"};
    // Reached only when the amount was read and the sum fits, so a failure leaves the sum as it
    // was. The caller gets back the row's own amount, not the running total.
    sum = *total;
    return std::get<Amount>(amount);
}

}  // namespace

std::string journalReportCaption(const Book& book, const PeriodRange& range) {
    // periodLine reads the first entry, so an empty journal has to be caught here.
    return book.journal.empty() ? std::string() : periodLine(book, range);
}

ReportResult<ReportTable> journalReport(const Book& book, const PeriodRange& range) {
    ReportTable table{journalReportCaption(book, range), journalReportColumns(), {}};
    const Rows rows = rowsOf(book, range);
    table.rows.reserve(rows.end - rows.first + 1);
    Amount debits, credits;
    for (std::size_t i = rows.first; i < rows.end; ++i) {
        const JournalEntry& e = book.journal.at(i);
        // Debit goes before credit, here and in journalSums, so both report the same error when an
        // entry is bad on both sides.
        const auto debit = addTo(debits, e, e.debitAmount, "借方");
        if (const auto* error = std::get_if<ReportError>(&debit)) return *error;
        const auto credit = addTo(credits, e, e.creditAmount, "貸方");
        if (const auto* error = std::get_if<ReportError>(&credit)) return *error;
        table.rows.push_back({e.date, e.debitAccount, ReportCell::ofStoredAmount(e.debitAmount, std::get<Amount>(debit)),
                              e.creditAccount, ReportCell::ofStoredAmount(e.creditAmount, std::get<Amount>(credit)),
                              e.description});
    }
    table.rows.push_back({"", "合計", ReportCell::ofAmount(debits), "", ReportCell::ofAmount(credits), ""});
    return table;
}

ReportResult<JournalSums> journalSums(const Book& book, const PeriodRange& range) {
    const Rows rows = rowsOf(book, range);
    JournalSums sums;
    for (std::size_t i = rows.first; i < rows.end; ++i) {
        const JournalEntry& e = book.journal.at(i);
        if (const auto d = addTo(sums.debits, e, e.debitAmount, "借方"); std::holds_alternative<ReportError>(d))
            return std::get<ReportError>(d);
        if (const auto c = addTo(sums.credits, e, e.creditAmount, "貸方"); std::holds_alternative<ReportError>(c))
            return std::get<ReportError>(c);
    }
    return sums;
}

// A period without entries still gives one call, for the totals row. Amounts are not read here, so
// errors have to be caught by journalSums beforehand.
void forEachJournalReportRow(const Book& book, const PeriodRange& range, const JournalSums& sums,
                             const std::function<void(const JournalRowTexts&)>& row) {
    const Rows rows = rowsOf(book, range);
    // A stored amount is listed as it stands, whether or not it is listed the way figures are.
    for (std::size_t i = rows.first; i < rows.end; ++i) {
        const JournalEntry& e = book.journal.at(i);
        row({e.date, e.debitAccount, e.debitAmount, e.creditAccount, e.creditAmount, e.description});
    }
    // Named strings keep the totals' text alive during the call below. They end with this
    // function, so a callback must copy any text it wants to keep.
    const std::string debits = sums.debits.format(), credits = sums.credits.format();
    row({"", "合計", debits, "", credits, ""});
}

}  // namespace morivane
