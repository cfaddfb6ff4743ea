// import-csv: the rows of a bank or card statement as journal entries.
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>

#include "app/command_options.h"
#include "import/statement_import.h"
#include "model/book_file.h"
#include "model/long_description.h"

namespace morivane::cli {
namespace {

struct ImportCsvOptions {
    std::string book;
    std::string statement;
    std::string account;
    std::string rules;
    std::optional<ColumnMap> columns;
    std::size_t skipLines = 0;
    bool dryRun = false;
};

// A count of lines: digits only, and few enough to hold.
std::optional<std::size_t> lineCount(const std::string& text) {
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
    rules.from = rules.to = rules.csv = rules.save = rules.print = false;
    rules.valueOptions = {"--account", "--rules", "--columns", "--skip"};
    rules.flagOptions = {"--dry-run"};
    const auto parsed = parseCommandOptions(args, rules);
    if (!parsed || !parsed->value("--account") || !parsed->value("--rules")) return std::nullopt;
    ImportCsvOptions o{parsed->operands[0], parsed->operands[1], *parsed->value("--account"),
                       *parsed->value("--rules")};
    o.dryRun = parsed->flag("--dry-run");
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

std::optional<std::string> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(all).str();
}

}  // namespace

int runImportCsv(Args args, Streams io) {
    const auto o = parseImportCsvOptions(args);
    if (!o) {
        printUsage(io.err);
        return kUsage;
    }
    auto read = readBookFile(o->book);
    if (const auto* e = std::get_if<BookFileError>(&read)) return fail(io, e->message);
    Book& book = std::get<Book>(read);

    const auto rulesBytes = fileBytes(o->rules);
    if (!rulesBytes) return fail(io, "ルールのファイル " + o->rules + " を読めません。");
    auto rules = parseRules(*rulesBytes);
    if (const auto* message = std::get_if<std::string>(&rules)) return fail(io, *message);

    const auto statementBytes = fileBytes(o->statement);
    if (!statementBytes) return fail(io, "明細のファイル " + o->statement + " を読めません。");
    auto source = statementSource(decodeText(*statementBytes).utf8, o->columns, o->skipLines);
    if (const auto* message = std::get_if<std::string>(&source)) return fail(io, *message + "--columns で列を指定してください。");

    const Account* account = book.accounts.findByName(o->account);
    const auto& ruleList = std::get<std::vector<ImportRule>>(rules);
    const auto rows = account ? readStatementRows(std::get<ImportSource>(source), *account, ruleList, book.journal)
                              : std::vector<ImportRow>{};
    if (const std::string problem = importProblem(rows, o->account, ruleList, book.accounts); !problem.empty())
        return fail(io, problem);

    std::vector<JournalEntry> journal = book.journal.rows();
    std::string added;
    for (const ImportRow& r : rows) {
        if (r.kind != RowKind::Transaction || r.duplicate) continue;
        journal.push_back(importEntry(r, o->account, book.accounts));
        appendEntryLine(added, journal.back());
    }
    // One sort for all: the new entries go after the entries of equal key, in
    // the statement's order, as adding them one by one would put them.
    book.journal.assign(std::move(journal));
    if (!o->dryRun) {
        if (const auto e = writeBookFile(book, o->book)) {
            io.err << e->message << '\n';
            if (!e->detail.empty()) io.err << e->detail << '\n';
            return kFailed;
        }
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
