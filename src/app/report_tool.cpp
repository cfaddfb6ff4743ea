/*
 * Picks the subcommand named on the command line and hands it the remaining arguments and the
 * streams; what it returns becomes the tool's exit status. Help and version requests are answered
 * here on the output stream with success. A missing or unknown name prints the same usage text on
 * the error stream and returns kUsage.
 */
#include <istream>
#include <ostream>
#include <string_view>

#include "app/commands.h"
#include "version.h"

namespace morivane::cli {
namespace {

struct Subcommand {
    std::string_view name;
    int (*run)(Args, Streams);
};

// Searched from the top for an exact name. A row here is what makes a command reachable; the usage
// text below is separate, so a changed name has to be changed in both.
constexpr Subcommand kSubcommands[] = {
    {"dump", runDump},     {"import", runImport}, {"balance", runBalance}, {"ledger", runLedger},
    {"pl", runPl},         {"bs", runBs},         {"journal", runJournal}, {"ledgers", runLedgers},
    {"import-csv", runImportCsv},
    {"tb", runTb},         {"trend", runTrend},   {"check", runCheck},     {"carry", runCarry},
};

constexpr std::string_view kUsageText =
    "使い方:\n"
    "  morivane-report dump BOOK.tmka\n"
    "  morivane-report import BOOK.tmka < DUMP.txt\n"
    "  morivane-report balance BOOK.tmka ACCOUNT DATE\n"
    "  morivane-report ledger BOOK.tmka ACCOUNT [PERIOD] [--csv] [--save OUT | --print [--printer NAME]]\n"
    "  morivane-report pl BOOK.tmka [PERIOD] [--csv] [--save OUT | --print [--printer NAME]]\n"
    "  morivane-report bs BOOK.tmka [--to DATE] [--csv] [--save OUT | --print [--printer NAME]]\n"
    "  morivane-report journal BOOK.tmka [PERIOD] [--csv] [--save OUT | --print [--printer NAME]]\n"
    "  morivane-report ledgers BOOK.tmka [PERIOD] --save OUT\n"
    "  morivane-report ledgers BOOK.tmka --print [--printer NAME]\n"
    "  morivane-report tb BOOK.tmka [--to DATE] [--csv]\n"
    "  morivane-report trend BOOK.tmka [--csv]\n"
    "  morivane-report check BOOK.tmka [--csv]\n"
    "  morivane-report carry BOOK.tmka NEXT.tmka [--profit-to ACCOUNT]\n"
    "  morivane-report import-csv BOOK.tmka STATEMENT.csv --account ACCOUNT --rules RULES.tsv\n"
    "      [--columns date=N,description=N,withdrawal=N,deposit=N | --columns date=N,description=N,amount=N]\n"
    "      [--skip N] [--encoding utf-8|shift_jis] [--dry-run]\n"
    "  morivane-report --version\n"
    "PERIOD: なし = すべて | --to DATE = 期首から任意の日まで | --from DATE --to DATE = 任意の期間\n"
    "OUT: .xls, .xlsx, .ods, .pdf の拡張子で形式を選びます（その他は .xls を付けます）\n"
    "-- の後はすべてファイル名として読みます（「-」で始まる名前のとき）\n";

}  // namespace

void printUsage(std::ostream& err) { err << kUsageText; }

int runReportTool(Args argv, Streams io) {
    // argv[0] is the program's own name, so fewer than two elements means that no subcommand was
    // given.
    if (argv.size() < 2) {
        printUsage(io.err);
        return kUsage;
    }
    const std::string& name = argv[1];
    if (name == "--version") {
        io.out << "morivane-report " << kVersionText << '\n';
        return kOk;
    }
    if (name == "--help" || name == "-h") {
        io.out << kUsageText;
        return kOk;
    }
    // For "morivane-report dump BOOK.tmka" the three elements shrink to one, so runDump finds the
    // book at index 0.
    for (const Subcommand& s : kSubcommands)
        if (s.name == name) return s.run(argv.subspan(2), io);
    printUsage(io.err);
    return kUsage;
}

}  // namespace morivane::cli
