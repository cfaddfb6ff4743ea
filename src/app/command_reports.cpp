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
#include "reports/balance_sheet.h"
#include "reports/income_statement.h"
#include "reports/journal_report.h"
#include "reports/ledger.h"
#include "reports/report_period.h"

namespace morivane::cli {
namespace {

bool inChart(const Book& book, std::string_view name) { return book.accounts.findByName(name) != nullptr; }

}  // namespace

int runBalance(Args args, Streams io) {
    const auto o = parseCommandOptions(
        args, {.operands = 3, .from = false, .to = false, .csv = false, .save = false, .print = false});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const std::string& name = o->operands[1];
    if (!inChart(book, name)) return fail(io, name + "は勘定科目のリストにありません。");
    const auto day = Date::parse(o->operands[2]);
    if (!day) return fail(io, kInvalidDateMessage);
    const auto balance = balanceAt(book, name, *day);
    if (const auto* e = std::get_if<ReportError>(&balance)) return fail(io, e->message);
    return writeOutput(io, std::get<Amount>(balance).format() + "\n");
}

int runLedger(Args args, Streams io) {
    const auto o = parseCommandOptions(args, {.operands = 2});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const std::string& name = o->operands[1];
    if (!inChart(book, name)) return fail(io, name + "はリストにありません。");
    const auto range = resolvePeriod(book.journal, o->period());
    if (const auto* f = std::get_if<PeriodFailure>(&range)) return fail(io, f->message);
    return deliverReport(ReportKind::Ledger, ledger(book, name, std::get<PeriodRange>(range)), book, *o, io);
}

namespace {

// pl and bs: the book, its period, then the statement over it.
int runStatement(Args args, Streams io, bool acceptsFrom, ReportKind kind,
                 ReportResult<ReportTable> (*statement)(const Book&, const PeriodRange&)) {
    const auto o = parseCommandOptions(args, {.operands = 1, .from = acceptsFrom});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const auto range = resolvePeriod(book.journal, o->period());
    if (const auto* f = std::get_if<PeriodFailure>(&range)) return fail(io, f->message);
    return deliverReport(kind, statement(book, std::get<PeriodRange>(range)), book, *o, io);
}

}  // namespace

int runPl(Args args, Streams io) { return runStatement(args, io, true, ReportKind::IncomeStatement, incomeStatement); }

int runBs(Args args, Streams io) { return runStatement(args, io, false, ReportKind::BalanceSheet, balanceSheet); }

int runJournal(Args args, Streams io) {
    const auto o = parseCommandOptions(args, {.operands = 1});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const auto resolved = resolvePeriod(book.journal, o->period());
    if (const auto* f = std::get_if<PeriodFailure>(&resolved)) return fail(io, f->message);
    const PeriodRange& range = std::get<PeriodRange>(resolved);
    if (o->saveTo || o->print) return deliverReport(ReportKind::Journal, journalReport(book, range), book, *o, io);
    // The text goes out row by row as it is made, after every amount is known
    // to add up: a failure prints nothing but its message.
    const auto sums = journalSums(book, range);
    if (const auto* e = std::get_if<ReportError>(&sums)) return fail(io, e->message);
    ReportTextWriter writer(io, o->csv);
    writer.caption(journalReportCaption(book, range));
    forEachJournalReportRow(book, range, std::get<JournalSums>(sums),
                            [&](const JournalRowTexts& texts) { writer.row(texts, texts.size()); });
    return writer.finish();
}

}  // namespace morivane::cli
