/*
 * Maps each kind of report to its caption, its reading of the period options and the function that
 * computes it. A caller looks up an entry, has resolveFor turn the chosen options into journal
 * rows, and passes these in a ReportInput to the entry's compute function. The adapters at the top
 * give the differing report functions that one signature. periodFor adjusts the options to the
 * entry before resolveFor picks the rule that finds the rows.
 */
#include "reports/report_catalogue.h"

#include <algorithm>
#include <variant>

#include "reports/balance_sheet.h"
#include "reports/book_check.h"
#include "reports/income_statement.h"
#include "reports/journal_report.h"
#include "reports/ledger.h"
#include "reports/monthly_trend.h"
#include "reports/trial_balance.h"

namespace morivane {
namespace {

// This adapter and the four below dereference the range, so the caller must have resolved a period
// successfully before computing.
ReportResult<ReportTable> ledgerOf(const ReportInput& in) { return ledger(in.book, in.account, *in.range); }
ReportResult<ReportTable> incomeStatementOf(const ReportInput& in) { return incomeStatement(in.book, *in.range); }
ReportResult<ReportTable> balanceSheetOf(const ReportInput& in) { return balanceSheet(in.book, *in.range); }
ReportResult<ReportTable> journalOf(const ReportInput& in) { return journalReport(in.book, *in.range); }
ReportResult<ReportTable> trialBalanceOf(const ReportInput& in) { return trialBalance(in.book, *in.range); }

// Takes neither range nor account from the input; of the trend just the table is passed on, and
// the chart's totals are dropped.
ReportResult<ReportTable> monthlyTrendOf(const ReportInput& in) {
    auto trend = monthlyTrend(in.book);
    if (auto* e = std::get_if<ReportError>(&trend)) return *e;
    return std::move(std::get<MonthlyTrend>(trend).table);
}

// The problems as the lists show them, their count on the frame.
ReportResult<ReportTable> bookCheckOf(const ReportInput& in) {
    // Works on the book alone, which is why its entry can be computed with a null range.
    const auto findings = checkBook(in.book, CheckOrder::Listed);
    ReportTable table = checkTable(findings);
    table.frameCaption = findings.empty() ? std::string(kNoProblemsMessage)
                                          : "問題が " + std::to_string(findings.size()) + " 件見つかりました。";
    return table;
}

// An entry that names no period takes PeriodUse::Period, the default in ReportEntry.
constexpr ReportEntry kCatalogue[] = {
    {.kind = ReportKind::Ledger, .caption = "", .ofAccount = true, .compute = ledgerOf},
    {.kind = ReportKind::IncomeStatement, .caption = "損益計算書", .compute = incomeStatementOf},
    {.kind = ReportKind::BalanceSheet, .caption = "貸借対照表", .period = PeriodUse::AsAtDate, .compute = balanceSheetOf},
    {.kind = ReportKind::Journal, .caption = kJournalReportName, .compute = journalOf},
    {.kind = ReportKind::TrialBalance, .caption = "合計残高試算表", .period = PeriodUse::AsAtDate,
     .compute = trialBalanceOf},
    {.kind = ReportKind::MonthlyTrend, .caption = "月次推移", .period = PeriodUse::WholeJournal,
     .compute = monthlyTrendOf},
    {.kind = ReportKind::BookCheck, .caption = "帳簿の点検", .period = PeriodUse::None, .compute = bookCheckOf},
};

}  // namespace

std::span<const ReportEntry> reportCatalogue() { return kCatalogue; }

const ReportEntry& reportEntry(ReportKind kind) {
    // Every kind has its entry; the catalogue's test holds it to that.
    return *std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                         [kind](const ReportEntry& e) { return e.kind == kind; });
}

// Works on its own copy of the options. For a report at a date, 2004/04/01 to 2004/12/31 becomes
// everything up to 2004/12/31; the from-text stays in the copy but is no longer read, so a bad one
// cannot fail the report.
ReportPeriod periodFor(const ReportEntry& entry, ReportPeriod chosen) {
    switch (entry.period) {
    case PeriodUse::Period: break;
    case PeriodUse::AsAtDate:
        // Should 任意の期間 still be chosen (its text typed and run without
        // leaving the list), the report stands at the to-date.
        if (chosen.kind == ReportPeriod::Kind::AnyPeriod) chosen.kind = ReportPeriod::Kind::FromStart;
        break;
    case PeriodUse::WholeJournal:
    // The default is すべて with empty texts, so whatever was typed as a date goes unchecked.
    case PeriodUse::None: chosen = ReportPeriod{}; break;
    }
    return chosen;
}

PeriodResult resolveFor(const ReportEntry& entry, const Book& book, const ReportPeriod& chosen) {
    const ReportPeriod period = periodFor(entry, chosen);
    switch (entry.period) {
    case PeriodUse::Period: return resolveReportPeriod(book, period);
    case PeriodUse::AsAtDate: return resolveAsAt(book, period);
    case PeriodUse::WholeJournal:
    case PeriodUse::None: break;
    }
    // The period is すべて by now, so the range ends at the last entry's day; an empty journal fails
    // with kNoJournalMessage.
    return resolvePeriod(book.journal, period);
}

bool takesFromDate(const ReportEntry& entry) { return entry.period == PeriodUse::Period; }

bool takesToDate(const ReportEntry& entry) {
    return entry.period == PeriodUse::Period || entry.period == PeriodUse::AsAtDate;
}

std::string notListedMessage(std::string_view name) { return std::string(name) + "はリストにありません。"; }

}  // namespace morivane
