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

#include "app/command_options.h"
#ifdef MORIVANE_WITH_ENGINE
#include "app/spreadsheet_engine_choice.h"
#include "export/ledger_batch.h"
#endif

namespace morivane::cli {
namespace {

// Exactly one of --save and --print, and no period with --print (which
// always covers everything); nullopt otherwise.
std::optional<CommandOptions> parse(Args args) {
    auto o = parseCommandOptions(args, {.operands = 1, .csv = false});
    if (!o || o->saveTo.has_value() == o->print) return std::nullopt;
    if (o->print && o->to) return std::nullopt;
    return o;
}

#ifdef MORIVANE_WITH_ENGINE
// "n/N" lines, only for a person watching: standard error must be a terminal.
BatchProgress progressOn(Streams io) {
    if (&io.err != &std::cerr || ::isatty(STDERR_FILENO) != 1) return {};
    return [&err = io.err](int done, int total) { err << done << '/' << total << '\n' << std::flush; };
}

int run(const Book& book, const CommandOptions& o, Streams io) {
    if (o.saveTo)
        if (auto problem = saveNameProblem(*o.saveTo)) return fail(io, *problem);
    try {
        const auto refused =
            o.print ? printAllLedgers(book, progressOn(io), spreadsheetEngine(),
                                      PrintSettings{.printer = o.printer.value_or("")})
                    : saveLedgerWorkbook(book, o.period(), withOwnExtension(*o.saveTo), progressOn(io),
                                         spreadsheetEngine());
        if (refused) return fail(io, refused->message);
    } catch (const SpreadsheetError& e) {
        return fail(io, e.what());
    }
    return kOk;
}
#else
int run(const Book&, const CommandOptions&, Streams io) {
    return fail(io, "この版は表計算エンジンなしで作られたため、ledgers は使えません。");
}
#endif

}  // namespace

int runLedgers(Args args, Streams io) {
    const auto o = parse(args);
    if (!o) return usage(io);
    auto read = readBook(o->operands[0], io);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    return run(*std::get<HeldBook>(read), *o, io);
}

}  // namespace morivane::cli
