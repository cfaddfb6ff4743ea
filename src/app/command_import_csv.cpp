// import-csv: the rows of a bank or card statement as journal entries.
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "app/command_options.h"
#include "import/statement_file.h"
#include "import/statement_import.h"
#include "model/book_file.h"
#include "model/long_description.h"

namespace morivane::cli {
namespace {

// The first four members are filled by position in parseImportCsvOptions; since all are strings, a
// change of their order would still compile and mix them up.
struct ImportCsvOptions {
    std::string book;
    std::string statement;
    std::string account;
    std::string rules;
    std::optional<ColumnMap> columns;
    std::size_t skipLines = 0;
    bool dryRun = false;
    TextEncoding encoding = TextEncoding::Auto;
};

// A count of lines: digits only, and few enough to hold.
std::optional<std::size_t> lineCount(const std::string& text) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit std::size_t and the sum
    // below cannot overflow. The text "12" takes n from 0 to 1 to 12.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

std::optional<ImportCsvOptions> parseImportCsvOptions(Args args) {
    OptionRules rules;
    rules.operands = 2;
    // Turning print off refuses --printer as well, so the options taken are the ones named below.
    rules.from = rules.to = rules.csv = rules.save = rules.print = false;
    rules.valueOptions = {"--account", "--rules", "--columns", "--skip", "--encoding"};
    rules.flagOptions = {"--dry-run"};
    const auto parsed = parseCommandOptions(args, rules);
    // These two are options in form but required; a missing one ends in the usage text.
    if (!parsed || !parsed->value("--account") || !parsed->value("--rules")) return std::nullopt;
    ImportCsvOptions o{parsed->operands[0], parsed->operands[1], *parsed->value("--account"),
                       *parsed->value("--rules")};
    o.dryRun = parsed->flag("--dry-run");
    if (const std::string* encoding = parsed->value("--encoding")) {
        // The names are matched exactly, in lower case; without the option the encoding stays
        // Auto.
        if (*encoding == "utf-8") o.encoding = TextEncoding::Utf8;
        else if (*encoding == "shift_jis") o.encoding = TextEncoding::ShiftJis;
        else return std::nullopt;
    }
    if (const std::string* columns = parsed->value("--columns")) {
        o.columns = parseColumns(*columns);
        if (!o.columns) return std::nullopt;
    }
    if (const std::string* skip = parsed->value("--skip")) {
        const auto n = lineCount(*skip);
        if (!n) return std::nullopt;
        o.skipLines = *n;
    }
    return o;
}

}  // namespace

// The steps before writeBookFile change the book in memory only, so a failure in any of them
// leaves the file as it was and standard output empty.
int runImportCsv(Args args, Streams io) {
    const auto o = parseImportCsvOptions(args);
    if (!o) {
        printUsage(io.err);
        return kUsage;
    }
    auto read = readBook(o->book, io);
    if (const auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    // A reference into what read holds, so read must live as long as book is used.
    Book& book = *std::get<HeldBook>(read);

    const StatementBytes rulesFile = readStatementFile(o->rules, "ルール");
    if (!rulesFile.error.empty()) return fail(io, rulesFile.error);
    auto rules = parseRules(rulesFile.bytes);
    if (const auto* message = std::get_if<std::string>(&rules)) return fail(io, *message);

    const StatementBytes statement = readStatementFile(o->statement);
    if (!statement.error.empty()) return fail(io, statement.error);
    auto decoded = statementText(statement.bytes, o->encoding);
    if (const auto* message = std::get_if<std::string>(&decoded))
        return fail(io, *message + "文字コードは --encoding utf-8 か --encoding shift_jis で指定できます。");
    const StatementText& text = std::get<StatementText>(decoded);
    // Nothing of them reaches the book; the user hears where they were.
    if (!text.controlCharacterLines.empty())
        io.err << statementLinesLabel(text.controlCharacterLines) << "から制御文字を取り除きました。\n";
    auto source = statementSource(text.utf8, o->columns, o->skipLines);
    if (const auto* message = std::get_if<std::string>(&source)) return fail(io, *message + "--columns で列を指定してください。");

    // An unknown name gives null. The rows are then left empty, because readStatementRows needs
    // the account itself, and importProblem gets the name and the accounts to judge by.
    const Account* account = book.accounts.findByName(o->account);
    const auto& ruleList = std::get<std::vector<ImportRule>>(rules);
    const auto rows = account ? readStatementRows(std::get<ImportSource>(source), *account, ruleList, book.journal)
                              : std::vector<ImportRow>{};
    if (const std::string problem = importProblem(rows, o->account, ruleList, book.accounts); !problem.empty())
        return fail(io, problem);

    // A copy, so the book keeps its old journal until all new entries are ready.
    std::vector<JournalEntry> journal = book.journal.rows();
    std::string added;
    for (const ImportRow& r : rows) {
        // Duplicates are skipped here but stay in rows, so countRows can still count them for the
        // closing messages.
        if (r.kind != RowKind::Transaction || r.duplicate) continue;
        journal.push_back(importEntry(r, o->account, book.accounts));
        // The output is gathered here, in the statement's order, because after the sort the new
        // entries can no longer be told from the old.
        appendEntryLine(added, journal.back());
    }
    // One sort for all: the new entries go after the entries of equal key, in
    // the statement's order, as adding them one by one would put them.
    book.journal.assign(std::move(journal));
    // A dry run leaves out just this write; its lines and counts are the same. Writing comes
    // before printing, so entries that could not be saved are not listed.
    if (!o->dryRun) {
        if (const auto e = writeBookFile(book, o->book)) return fail(io, bookFileMessage(*e));
    }
    io.out << added;
    const ImportCounts counts = countRows(rows);
    if (counts.leading > 0) io.err << "明細の先頭にある取引でない " << counts.leading << " 行を取り込みませんでした。\n";
    if (counts.trailing > 0) io.err << "明細の末尾にある取引でない " << counts.trailing << " 行を取り込みませんでした。\n";
    if (counts.noMovement > 0) io.err << "金額が 0 か空の " << counts.noMovement << " 行を取り込みませんでした。\n";
    if (counts.cut > 0)
        io.err << "摘要の長い " << counts.cut << " 行は、帳簿に入る " << kMaxDescriptionBytes
               << " バイトまでに切って取り込みました。\n";
    if (counts.duplicates > 0) io.err << "仕訳帳にすでにある " << counts.duplicates << " 行を取り込みませんでした。\n";
    io.out.flush();
    return kOk;
}

}  // namespace morivane::cli
