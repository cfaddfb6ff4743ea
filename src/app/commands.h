// The subcommands of morivane-report. Each takes its own arguments (after the
// subcommand's name) and the three streams, and returns the exit status.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace morivane {
struct JournalEntry;
}

namespace morivane::cli {

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using Args = std::span<const std::string>;

// Exit statuses shared by every subcommand.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // a message for the user went to standard error
inline constexpr int kUsage = 2;   // the command line itself was wrong

int runDump(Args args, Streams io);
int runImport(Args args, Streams io);
int runBalance(Args args, Streams io);
int runLedger(Args args, Streams io);
int runPl(Args args, Streams io);
int runBs(Args args, Streams io);
int runJournal(Args args, Streams io);
int runLedgers(Args args, Streams io);
int runTb(Args args, Streams io);
int runTrend(Args args, Streams io);
int runCheck(Args args, Streams io);
int runCarry(Args args, Streams io);
int runImportCsv(Args args, Streams io);
int runTax(Args args, Streams io);

// An entry as the dump shows it: "ENTRY" and its seven cells, and its tax
// block's cell in a book that keeps consumption tax data, with a line break.
void appendEntryLine(std::string& out, const JournalEntry& e, bool withTax = false);

void printUsage(std::ostream& err);

// Dispatches on argv[1]; the whole command line of morivane-report.
int runReportTool(Args argv, Streams io);

}  // namespace morivane::cli
