// What the report commands share: their options (PERIOD, --csv, --save,
// --print and a command's own), reading the book, and the ways a command
// ends (a message, the usage text, a report on standard output or in a
// spreadsheet).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/commands.h"
#include "model/book.h"
#include "model/book_file.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane::cli {

// Which options a command takes beside its operands. --from is only ever
// taken with --to; --save and --print never together.
struct OptionRules {
    std::size_t operands = 1;  // exactly this many
    bool from = true;
    bool to = true;
    bool csv = true;
    bool save = true;
    bool print = true;
    // A command's own options: those followed by a value, and plain flags.
    std::set<std::string, std::less<>> valueOptions;
    std::set<std::string, std::less<>> flagOptions;
};

struct CommandOptions {
    std::vector<std::string> operands;
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool csv = false;
    std::optional<std::string> saveTo;
    bool print = false;
    std::optional<std::string> printer;  // --printer NAME, with --print only
    std::map<std::string, std::string, std::less<>> values;  // of the command's own value options
    std::set<std::string, std::less<>> flags;                 // of the command's own flags

    // The period of PERIOD: everything, from the start to --to, or --from to --to.
    ReportPeriod period() const;
    const std::string* value(std::string_view option) const;
    bool flag(std::string_view option) const { return flags.contains(option); }
};

// "--" ends the options: everything after it is an operand.
// nullopt when the command line is wrong: an option the rules do not take,
// one given twice, a missing value, --from without --to, --save with
// --print, --printer without --print or with an empty name, or the wrong
// number of operands.
std::optional<CommandOptions> parseCommandOptions(Args args, const OptionRules& rules);

// The message on standard error; kFailed.
int fail(Streams io, std::string_view message);
// The usage text on standard error; kUsage.
int usage(Streams io);

// The text on standard output; kFailed when it could not be written.
int writeOutput(Streams io, const std::string& text);

// A book read by a command. In a process that ends with the command (the
// command-line tool) it is left to the system rather than freed string by
// string: see leaveBooksToTheSystem.
struct BookRelease {
    void operator()(Book* book) const;
};
using HeldBook = std::unique_ptr<Book, BookRelease>;

// From now on, books read are never freed: for a process that ends right
// after its command without running destructors.
void leaveBooksToTheSystem();

// The book at the path, or the message its reading failed with (its fixed
// text, then what exactly failed on a line of its own).
std::variant<HeldBook, std::string> readBook(const std::string& path);
// The same, with a word on standard error when an in-place save of that
// book was interrupted and its copy still waits in the working folder.
std::variant<HeldBook, std::string> readBook(const std::string& path, Streams io);
void noteInterruptedSave(const std::string& path, Streams io);

// A book file's failure as the command line tells it, like readBook's.
std::string bookFileMessage(const BookFileError& e);

// Why --save cannot take the name (empty, a folder, ending in "/"); nullopt when it can.
std::optional<std::string> saveNameProblem(const std::string& name);

// What comes before a report's rows as text.
enum class ReportLead { Caption, CaptionAndHeaders, Nothing };

// The report as text: the lead, then one line per row with exactly `cells`
// cells, tab-separated, or as CSV after a byte order mark.
std::string reportText(const ReportTable& table, std::size_t cells, bool csv,
                       ReportLead lead = ReportLead::Caption);

// A finished report where the options say: --save or --print through the
// spreadsheet engine, else as text (tab-separated, or --csv) on standard
// output; a report that failed is told by its message.
int deliverReport(ReportKind kind, const ReportResult<ReportTable>& result, const Book& book,
                  const CommandOptions& o, Streams io);

}  // namespace morivane::cli
