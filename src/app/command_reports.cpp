// balance, ledger, pl and bs: the reports of a book file on standard output.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/commands.h"
#include "model/book_file.h"
#include "reports/balance_query.h"
#include "reports/balance_sheet.h"
#include "reports/income_statement.h"
#include "reports/journal_report.h"
#include "reports/ledger.h"
#include "reports/report_period.h"

#ifdef MORIVANE_WITH_ENGINE
#include "app/spreadsheet_engine_choice.h"
#include "export/report_export.h"
#endif

namespace morivane::cli {
namespace {

// What a report's command line asks for, besides the book and the account.
struct ReportOptions {
    std::vector<std::string> positional;
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool csv = false;
    std::optional<std::string> saveTo;
    bool print = false;
};

// nullopt when the command line is wrong: an unknown or repeated option, a
// missing value, a period the report does not offer, or the wrong number of
// operands.
std::optional<ReportOptions> parseOptions(Args args, std::size_t operands, bool offersFrom) {
    ReportOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::optional<std::string>& into) {
            if (into || i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--from") {
            if (!offersFrom || !value(o.from)) return std::nullopt;
        } else if (a == "--to") {
            if (!value(o.to)) return std::nullopt;
        } else if (a == "--save") {
            if (!value(o.saveTo)) return std::nullopt;
        } else if (a == "--csv") {
            if (o.csv) return std::nullopt;
            o.csv = true;
        } else if (a == "--print") {
            if (o.print) return std::nullopt;
            o.print = true;
        } else if (a.starts_with("--")) {
            return std::nullopt;
        } else {
            o.positional.push_back(a);
        }
    }
    if (o.positional.size() != operands) return std::nullopt;
    if (o.from && !o.to) return std::nullopt;  // a from-date alone is no period
    if (o.saveTo && o.print) return std::nullopt;
    return o;
}

ReportPeriod periodOf(const ReportOptions& o) {
    ReportPeriod p;
    if (o.from) {
        p.kind = ReportPeriod::Kind::AnyPeriod;
        p.fromText = *o.from;
        p.toText = *o.to;
    } else if (o.to) {
        p.kind = ReportPeriod::Kind::FromStart;
        p.toText = *o.to;
    }
    return p;
}

int fail(Streams io, std::string_view message) {
    io.err << message << '\n';
    return kFailed;
}

int usage(Streams io) {
    printUsage(io.err);
    return kUsage;
}

// A line keeps its cells: a separator inside a book's text becomes a blank.
void appendPlain(std::string& out, std::string_view text) {
    for (const char ch : text) out += (ch == '\t' || ch == '\n' || ch == '\r') ? ' ' : ch;
}

void appendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

// The caption, then one line per row with exactly `cells` cells.
std::string reportText(const ReportTable& table, std::size_t cells, bool csv) {
    std::string out;
    out.reserve(64 * (table.rows.size() + 1));
    const std::string_view lineEnd = csv ? "\r\n" : "\n";
    if (csv) {
        out += "\xEF\xBB\xBF";  // so that a spreadsheet reads the file as UTF-8
        appendCsvField(out, table.frameCaption);
    } else {
        appendPlain(out, table.frameCaption);
    }
    out += lineEnd;
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < cells; ++c) {
            if (c > 0) out += csv ? ',' : '\t';
            const std::string_view cell = c < row.size() ? std::string_view(row[c]) : std::string_view();
            if (csv)
                appendCsvField(out, cell);
            else
                appendPlain(out, cell);
        }
        out += lineEnd;
    }
    return out;
}

int write(Streams io, const std::string& text) {
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    io.out.flush();
    return io.out ? kOk : kFailed;
}

// The spreadsheet outputs of a finished report (--save OUT.xls, --print),
// with the rows as the windows hand them over: the same name rule and
// messages as Form11, and nothing on either stream when it worked.
#ifdef MORIVANE_WITH_ENGINE
int deliverToSpreadsheet(ReportKind kind, const ReportTable& table, const Book& book, const ReportOptions& o,
                         Streams io) {
    const ReportSource source{table, book.info, book.accounts};
    if (o.saveTo && o.saveTo->empty()) return fail(io, kFileNameMissingMessage);
    try {
        if (o.saveTo)
            saveReport(kind, source, withXlsExtension(*o.saveTo), spreadsheetEngine());
        else
            printReport(kind, source, spreadsheetEngine());
    } catch (const SpreadsheetError& e) {
        return fail(io, e.what());
    }
    return kOk;
}
#else
int deliverToSpreadsheet(ReportKind, const ReportTable&, const Book&, const ReportOptions&, Streams io) {
    return fail(io, "この版は表計算エンジンなしで作られたため、--save と --print は使えません。");
}
#endif

// Sends the finished report where the options say.
int deliver(ReportKind kind, const ReportResult<ReportTable>& result, const Book& book, const ReportOptions& o,
            Streams io) {
    if (const auto* e = std::get_if<ReportError>(&result)) return fail(io, e->message);
    const ReportTable& table = std::get<ReportTable>(result);
    if (o.saveTo || o.print) return deliverToSpreadsheet(kind, table, book, o, io);
    // The income statement's untitled last column is never filled: it is left out.
    const std::size_t cells = kind == ReportKind::IncomeStatement ? 4 : table.columns.size();
    return write(io, reportText(table, cells, o.csv));
}

std::variant<Book, std::string> readBook(const std::string& path) {
    auto read = readBookFile(path);
    if (auto* e = std::get_if<BookFileError>(&read)) return e->message;
    return std::move(std::get<Book>(read));
}

bool inChart(const Book& book, std::string_view name) { return book.accounts.findByName(name) != nullptr; }

}  // namespace

int runBalance(Args args, Streams io) {
    if (args.size() != 3) return usage(io);
    for (const std::string& a : args)
        if (a.starts_with("--")) return usage(io);
    auto read = readBook(args[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = std::get<Book>(read);
    const std::string& name = args[1];
    if (!inChart(book, name)) return fail(io, name + "は勘定科目のリストにありません。");
    const auto day = Date::parse(args[2]);
    if (!day) return fail(io, kInvalidDateMessage);
    const auto balance = balanceAt(book, name, *day);
    if (const auto* e = std::get_if<ReportError>(&balance)) return fail(io, e->message);
    return write(io, std::get<Amount>(balance).format() + "\n");
}

int runLedger(Args args, Streams io) {
    const auto o = parseOptions(args, 2, true);
    if (!o) return usage(io);
    auto read = readBook(o->positional[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = std::get<Book>(read);
    const std::string& name = o->positional[1];
    if (!inChart(book, name)) return fail(io, name + "はリストにありません。");
    const auto range = resolvePeriod(book.journal, periodOf(*o));
    if (const auto* f = std::get_if<PeriodFailure>(&range)) return fail(io, f->message);
    return deliver(ReportKind::Ledger, ledger(book, name, std::get<PeriodRange>(range)), book, *o, io);
}

namespace {

// pl and bs: the book, its period, then the statement over it.
int runStatement(Args args, Streams io, bool acceptsFrom, ReportKind kind,
                 ReportResult<ReportTable> (*statement)(const Book&, const PeriodRange&)) {
    const auto o = parseOptions(args, 1, acceptsFrom);
    if (!o) return usage(io);
    auto read = readBook(o->positional[0]);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = std::get<Book>(read);
    const auto range = resolvePeriod(book.journal, periodOf(*o));
    if (const auto* f = std::get_if<PeriodFailure>(&range)) return fail(io, f->message);
    return deliver(kind, statement(book, std::get<PeriodRange>(range)), book, *o, io);
}

}  // namespace

int runPl(Args args, Streams io) { return runStatement(args, io, true, ReportKind::IncomeStatement, incomeStatement); }

int runBs(Args args, Streams io) { return runStatement(args, io, false, ReportKind::BalanceSheet, balanceSheet); }

int runJournal(Args args, Streams io) { return runStatement(args, io, true, ReportKind::Journal, journalReport); }

}  // namespace morivane::cli
