// balance, ledger, pl, bs and journal: the reports of a book file on standard output.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_options.h"
#include "app/command_report_text.h"
#include "reports/balance_query.h"
#include "reports/journal_report.h"
#include "reports/report_catalogue.h"
#include "reports/report_period.h"

namespace morivane::cli {
namespace {

bool inChart(const Book& book, std::string_view name) { return book.accounts.findByName(name) != nullptr; }

}  // namespace

int runBalance(Args args, Streams io) {
    const auto o = parseCommandOptions(
        args, {.operands = 3, .from = false, .to = false, .csv = false, .save = false, .print = false});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0], io);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const std::string& name = o->operands[1];
    if (!inChart(book, name)) return fail(io, notListedMessage(name));
    const auto day = Date::parse(o->operands[2]);
    if (!day) return fail(io, kInvalidDateMessage);
    const auto balance = balanceAt(book, name, *day);
    if (const auto* e = std::get_if<ReportError>(&balance)) return fail(io, e->message);
    return writeOutput(io, std::get<Amount>(balance).format() + "\n");
}

namespace {

// The journal's text goes out row by row as it is made, once every amount is
// known to add up: a failure prints nothing but its message.
int writeJournalText(const Book& book, const PeriodRange& range, bool csv, Streams io) {
    const auto sums = journalSums(book, range);
    if (const auto* e = std::get_if<ReportError>(&sums)) return fail(io, e->message);
    ReportTextWriter writer(io, csv);
    writer.caption(journalReportCaption(book, range));
    forEachJournalReportRow(book, range, std::get<JournalSums>(sums),
                            [&](const JournalRowTexts& texts) { writer.row(texts, texts.size()); });
    return writer.finish();
}

// A report of the catalogue: the book, the account for an account's report,
// the period as the report reads it (a report at a date takes no --from),
// then the report where the options say.
int runCatalogueReport(Args args, Streams io, ReportKind kind) {
    const ReportEntry& entry = reportEntry(kind);
    const auto o = parseCommandOptions(
        args, {.operands = entry.ofAccount ? 2u : 1u, .from = takesFromDate(entry), .to = takesToDate(entry)});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0], io);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const std::string account = entry.ofAccount ? o->operands[1] : std::string();
    if (entry.ofAccount && !inChart(book, account)) return fail(io, notListedMessage(account));
    const auto range = resolveFor(entry, book, o->period());
    if (const auto* f = std::get_if<PeriodFailure>(&range)) return fail(io, f->message);
    if (kind == ReportKind::Journal && !o->saveTo && !o->print)
        return writeJournalText(book, std::get<PeriodRange>(range), o->csv, io);
    return deliverReport(kind, entry.compute({book, &std::get<PeriodRange>(range), account}), book, *o, io);
}

}  // namespace

int runLedger(Args args, Streams io) { return runCatalogueReport(args, io, ReportKind::Ledger); }

int runPl(Args args, Streams io) { return runCatalogueReport(args, io, ReportKind::IncomeStatement); }

int runBs(Args args, Streams io) { return runCatalogueReport(args, io, ReportKind::BalanceSheet); }

int runJournal(Args args, Streams io) { return runCatalogueReport(args, io, ReportKind::Journal); }

}  // namespace morivane::cli
