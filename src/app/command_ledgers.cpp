// ledgers: the ledger workbook of every account (--save) or the print of all
// ledgers (--print), with the checks and messages of the windows, and nothing
// on either stream when it worked.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "app/commands.h"
#include "model/book_file.h"
#include "reports/report_period.h"
#ifdef MORIVANE_WITH_ENGINE
#include "app/spreadsheet_engine_choice.h"
#include "export/ledger_batch.h"
#endif

namespace morivane::cli {
namespace {

struct LedgersOptions {
    std::string book;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> saveTo;
    bool print = false;
};

// nullopt when the command line is wrong: an unknown or repeated option, a
// missing value, not exactly one of --save and --print, a from-date without a
// to-date, or a period with --print (which always covers everything).
std::optional<LedgersOptions> parse(Args args) {
    LedgersOptions o;
    std::optional<std::string> book;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::optional<std::string>& into) {
            if (into || i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--from") {
            if (!value(o.from)) return std::nullopt;
        } else if (a == "--to") {
            if (!value(o.to)) return std::nullopt;
        } else if (a == "--save") {
            if (!value(o.saveTo)) return std::nullopt;
        } else if (a == "--print") {
            if (o.print) return std::nullopt;
            o.print = true;
        } else if (a.starts_with("--") || book) {
            return std::nullopt;
        } else {
            book = a;
        }
    }
    if (!book || o.saveTo.has_value() == o.print) return std::nullopt;
    if (o.from && !o.to) return std::nullopt;
    if (o.print && o.to) return std::nullopt;
    o.book = *book;
    return o;
}

int fail(Streams io, std::string_view message) {
    io.err << message << '\n';
    return kFailed;
}

#ifdef MORIVANE_WITH_ENGINE
ReportPeriod periodOf(const LedgersOptions& o) {
    if (o.from) return {ReportPeriod::Kind::AnyPeriod, *o.from, *o.to};
    if (o.to) return {ReportPeriod::Kind::FromStart, {}, *o.to};
    return {};
}

// "n/N" lines, only for a person watching: standard error must be a terminal.
BatchProgress progressOn(Streams io) {
    if (&io.err != &std::cerr || ::isatty(STDERR_FILENO) != 1) return {};
    return [&err = io.err](int done, int total) { err << done << '/' << total << '\n' << std::flush; };
}

int run(const Book& book, const LedgersOptions& o, Streams io) {
    if (o.saveTo && o.saveTo->empty()) return fail(io, kFileNameMissingMessage);
    try {
        const auto refused =
            o.print ? printAllLedgers(book, progressOn(io), spreadsheetEngine())
                    : saveLedgerWorkbook(book, periodOf(o), withXlsExtension(*o.saveTo), progressOn(io),
                                         spreadsheetEngine());
        if (refused) return fail(io, refused->message);
    } catch (const SpreadsheetError& e) {
        return fail(io, e.what());
    }
    return kOk;
}
#else
int run(const Book&, const LedgersOptions&, Streams io) {
    return fail(io, "この版は表計算エンジンなしで作られたため、ledgers は使えません。");
}
#endif

}  // namespace

int runLedgers(Args args, Streams io) {
    const auto o = parse(args);
    if (!o) {
        printUsage(io.err);
        return kUsage;
    }
    auto read = readBookFile(o->book);
    if (auto* e = std::get_if<BookFileError>(&read)) return fail(io, e->message);
    return run(std::get<Book>(read), *o, io);
}

}  // namespace morivane::cli
