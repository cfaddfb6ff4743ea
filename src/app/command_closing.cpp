// tb, trend, check and carry: the month's and the year end's work on a book file.
#include <filesystem>
#include <ostream>
#include <string>
#include <variant>

#include "app/command_options.h"
#include "model/book_file.h"
#include "model/visible_text.h"
#include "reports/book_check.h"
#include "reports/carry_forward.h"
#include "reports/monthly_trend.h"
#include "reports/trial_balance.h"

namespace morivane::cli {
namespace {

// The options and the book of a report that offers --csv, and --to where `to`.
struct OpenedReport {
    CommandOptions options;
    HeldBook book;
};

std::variant<OpenedReport, int> openReport(Args args, Streams io, bool to) {
    auto o = parseCommandOptions(args, {.operands = 1, .from = false, .to = to, .save = false, .print = false});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0], io);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    return OpenedReport{std::move(*o), std::move(std::get<HeldBook>(read))};
}

}  // namespace

int runTb(Args args, Streams io) {
    auto open = openReport(args, io, true);
    if (const int* status = std::get_if<int>(&open)) return *status;
    const auto& [o, held] = std::get<OpenedReport>(open);
    const Book& book = *held;
    // A book without entries shows its opening position, as the balance sheet does.
    const auto range = resolveAsAt(book, o.period());
    if (const auto* f = std::get_if<PeriodFailure>(&range)) return fail(io, f->message);
    const auto table = trialBalance(book, std::get<PeriodRange>(range));
    if (const auto* e = std::get_if<ReportError>(&table)) return fail(io, e->message);
    return writeOutput(io, reportText(std::get<ReportTable>(table), trialBalanceColumns().size(), o.csv));
}

int runTrend(Args args, Streams io) {
    auto open = openReport(args, io, false);
    if (const int* status = std::get_if<int>(&open)) return *status;
    const auto& [o, held] = std::get<OpenedReport>(open);
    const Book& book = *held;
    const auto trend = monthlyTrend(book);
    if (const auto* e = std::get_if<ReportError>(&trend)) return fail(io, e->message);
    const ReportTable& table = std::get<MonthlyTrend>(trend).table;
    return writeOutput(io, reportText(table, table.columns.size(), o.csv, ReportLead::CaptionAndHeaders));
}

int runCheck(Args args, Streams io) {
    auto open = openReport(args, io, false);
    if (const int* status = std::get_if<int>(&open)) return *status;
    const auto& [o, held] = std::get<OpenedReport>(open);
    const Book& book = *held;
    // A book just read: its lists still know the order of the file's records.
    const auto findings = checkBook(book, CheckOrder::Stored);
    ReportTable table = checkTable(findings);
    if (findings.empty()) table.rows.push_back({std::string(kNoProblemsMessage)});
    const std::size_t cells = findings.empty() ? 1 : checkColumns().size();
    const int status = writeOutput(io, reportText(table, cells, o.csv, ReportLead::Nothing));
    return status == kOk && !findings.empty() ? kFailed : status;
}

int runCarry(Args args, Streams io) {
    const auto o = parseCommandOptions(args, {.operands = 2,
                                              .from = false,
                                              .to = false,
                                              .csv = false,
                                              .save = false,
                                              .print = false,
                                              .valueOptions = {"--profit-to"}});
    if (!o) return usage(io);
    auto read = readBook(o->operands[0], io);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    const std::string& next = o->operands[1];
    std::error_code ec;
    // A dangling link counts too: the new book would be written through it.
    const auto nextType = std::filesystem::symlink_status(next, ec).type();
    // A folder that may not be entered hides whether NEXT is there (a name
    // that is not there comes with an error too).
    if (ec && nextType != std::filesystem::file_type::not_found) return fail(io, next + " を確かめられません：" + ec.message());
    if (nextType != std::filesystem::file_type::not_found) return fail(io, next + " はすでに存在します。");
    const std::string* profitTo = o->value("--profit-to");
    const Account* receiving = profitTo ? capitalAccountNamed(book, *profitTo) : defaultProfitAccount(book);
    if (!receiving)
        return fail(io, profitTo ? *profitTo + "は資本の勘定科目ではありません。" : std::string(kNoProfitAccountMessage));
    auto carried = carryForward(book, *receiving, nextFiscalYear(book.info.fiscalYear));
    if (const auto* e = std::get_if<ReportError>(&carried)) return fail(io, e->message);
    CarriedBook& result = std::get<CarriedBook>(carried);
    result.book.path = next;
    if (const auto e = writeBookFile(result.book, next)) return fail(io, bookFileMessage(*e));
    return writeOutput(io, result.profit.format() + "\t" + visibleText(receiving->name) + "\n");
}

}  // namespace morivane::cli
