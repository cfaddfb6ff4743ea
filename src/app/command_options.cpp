/*
 * Turns a command's arguments into options, reads its book and delivers its result or message. A
 * command states what it takes in OptionRules; parseCommandOptions returns either options whose
 * combinations are already checked or nothing, and period() and deliverReport rely on those checks
 * without repeating them. Failures travel as message strings up to fail(), which prints them and
 * gives the exit code. A finished report goes one of two ways in deliverReport: to the spreadsheet
 * engine, or through reportText and writeOutput to standard output. Whether books are freed hangs
 * on one process-wide flag, set by leaveBooksToTheSystem.
 */
#include "app/command_options.h"
#include "app/command_report_text.h"

#include <sys/stat.h>

#include <cstdlib>
#include <atomic>
#include <ostream>
#include <sstream>
#include <utility>

#include "model/book_file.h"
#include "model/interrupted_save.h"
#include "model/visible_text.h"
#include "model/working_folder.h"

#ifdef MORIVANE_WITH_ENGINE
#include "app/spreadsheet_engine_choice.h"
#include "export/report_export.h"
#endif

namespace morivane::cli {

std::optional<CommandOptions> parseCommandOptions(Args args, const OptionRules& rules) {
    CommandOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" everything is an operand: a book may be named "--x".
        if (optionsEnded) {
            o.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Refuses a second use and a missing value. The next argument is taken whatever it looks
        // like, so "--to --csv" makes "--csv" the date text; advancing i keeps the loop from
        // reading it again.
        const auto value = [&](std::optional<std::string>& into) {
            if (into || i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        const auto flag = [](bool& into) { return !std::exchange(into, true); };
        bool ok = true;
        // An option whose rule is off falls through to the later branches and, unless the
        // command's own sets name it, is refused as an unknown "--" word.
        if (a == "--from" && rules.from) {
            ok = value(o.from);
        } else if (a == "--to" && rules.to) {
            ok = value(o.to);
        } else if (a == "--save" && rules.save) {
            ok = value(o.saveTo);
        } else if (a == "--csv" && rules.csv) {
            ok = flag(o.csv);
        } else if (a == "--print" && rules.print) {
            ok = flag(o.print);
        } else if (a == "--printer" && rules.print) {
            ok = value(o.printer);
        } else if (rules.valueOptions.contains(a)) {
            ok = !o.values.contains(a) && i + 1 < args.size();
            if (ok) o.values.emplace(a, args[++i]);
        } else if (rules.flagOptions.contains(a)) {
            ok = o.flags.insert(a).second;
        } else if (a.starts_with("--")) {
            ok = false;
        } else {
            // A word with a single dash, such as "-x", lands here too.
            o.operands.push_back(a);
        }
        if (!ok) return std::nullopt;
    }
    // Options may come in any order, so what depends on several of them is checked after the loop.
    if (o.operands.size() != rules.operands) return std::nullopt;
    if (o.from && !o.to) return std::nullopt;  // a from-date alone is no period
    if (o.saveTo && o.print) return std::nullopt;
    if (o.printer && (!o.print || o.printer->empty())) return std::nullopt;
    return o;
}

ReportPeriod CommandOptions::period() const {
    ReportPeriod p;
    // parseCommandOptions refuses a from without a to, so *to is valid in this branch.
    if (from) {
        p.kind = ReportPeriod::Kind::AnyPeriod;
        p.fromText = *from;
        p.toText = *to;
    } else if (to) {
        p.kind = ReportPeriod::Kind::FromStart;
        p.toText = *to;
    }
    return p;
}

// The pointer leads into values, so it must not outlive this object.
const std::string* CommandOptions::value(std::string_view option) const {
    const auto it = values.find(option);
    return it == values.end() ? nullptr : &it->second;
}

int fail(Streams io, std::string_view message) {
    // Messages quote books and statements: their control bytes are shown, not sent.
    std::string shown;
    appendVisible(shown, message, "\n");
    io.err << shown << '\n';
    return kFailed;
}

int usage(Streams io) {
    printUsage(io.err);
    return kUsage;
}

std::string bookFileMessage(const BookFileError& e) {
    // dump and import print this text without fail(), so the detail's control bytes are made
    // visible here.
    return e.detail.empty() ? e.message : e.message + "\n" + visibleText(e.detail);
}

namespace {

std::atomic<bool> booksLeftToTheSystem{false};

}  // namespace

void BookRelease::operator()(Book* book) const {
    // The flag is read at release, so it also spares books that were read before it was set.
    if (!booksLeftToTheSystem) delete book;
}

void leaveBooksToTheSystem() { booksLeftToTheSystem = true; }

std::variant<HeldBook, std::string> readBook(const std::string& path) {
    auto read = readBookFile(path);
    if (auto* e = std::get_if<BookFileError>(&read)) return bookFileMessage(*e);
    return HeldBook(new Book(std::move(std::get<Book>(read))));
}

std::variant<HeldBook, std::string> readBook(const std::string& path, Streams io) {
    auto read = readBook(path);
    noteInterruptedSave(path, io);
    return read;
}

void noteInterruptedSave(const std::string& path, Streams io) {
    // Saves are compared by full path, so a relative name or a link must be resolved first.
    // realpath allocates the buffer, which is freed once copied; it gives null when the file does
    // not exist, and then there is no note.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return;
    const std::string book = resolved;
    std::free(resolved);
    for (const InterruptedSave& save : interruptedSaves(programWorkingFolder()))
        if (save.bookPath == book)
            io.err << visibleText(path) << " の上書き保存は前回途中で止まりました。保存する前の帳簿が "
                   << visibleText(save.copyPath()) << " に残っています。\n";
}

int writeOutput(Streams io, const std::string& text) {
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered output can fail as late as the flush, so the stream is tested after it.
    io.out.flush();
    return io.out ? kOk : kFailed;
}

std::string reportText(const ReportTable& table, std::size_t cells, bool csv, ReportLead lead) {
    std::ostringstream out;
    // The writer takes three streams; it gets an empty input and the same buffer for both outputs.
    std::istringstream none;
    ReportTextWriter writer({none, out, out}, csv);
    if (lead != ReportLead::Nothing) writer.caption(table.frameCaption);
    // Reused for each row; the views point into table, so no cell text is copied here.
    std::vector<std::string_view> texts;
    const auto appendRow = [&](const auto& row, const auto& textOf) {
        texts.clear();
        for (const auto& cell : row) texts.push_back(textOf(cell));
        writer.row(texts, cells);
    };
    if (lead == ReportLead::CaptionAndHeaders)
        appendRow(table.columns, [](const ReportColumn& c) { return std::string_view(c.header); });
    for (const auto& row : table.rows) appendRow(row, [](const ReportCell& c) { return std::string_view(c.text); });
    writer.finish();
    return std::move(out).str();
}

std::optional<std::string> saveNameProblem(const std::string& name) {
    if (name.empty()) return std::string("ファイル名を入力してください。");
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name; "a/b"
    // gives "b" and "a/" gives an empty text.
    const std::string_view last = std::string_view(name).substr(name.rfind('/') + 1);
    struct stat st {};
    // "DIR/" would become "DIR/.xls", a hidden file no one asked for.
    if (last.empty() || last == "." || last == ".." || (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return "「" + visibleText(name) + "」はフォルダです。保存するファイルの名前を指定してください。";
    return std::nullopt;
}

namespace {

// The spreadsheet outputs of a finished report (--save OUT.xls, --print),
// with the rows as the windows hand them over: the same name rule and
// messages as WorkbookSaveDialog, and nothing on either stream when it worked.
#ifdef MORIVANE_WITH_ENGINE
int deliverToSpreadsheet(ReportKind kind, const ReportTable& table, const Book& book, const CommandOptions& o,
                         Streams io) {
    const ReportSource source{table, book.info};
    // Checked before the engine is asked for. With no saveTo the caller has print set, which is
    // what the else below relies on.
    if (o.saveTo)
        if (auto problem = saveNameProblem(*o.saveTo)) return fail(io, *problem);
    try {
        if (o.saveTo)
            saveReport(kind, source, withOwnExtension(*o.saveTo), spreadsheetEngine());
        else
            printReport(kind, source, spreadsheetEngine(), PrintSettings{.printer = o.printer.value_or("")});
    } catch (const SpreadsheetError& e) {
        return fail(io, e.what());
    }
    return kOk;
}
#else
int deliverToSpreadsheet(ReportKind, const ReportTable&, const Book&, const CommandOptions&, Streams io) {
    return fail(io, "この版は表計算エンジンなしで作られたため、--save と --print は使えません。");
}
#endif

}  // namespace

// Sends the finished report where the options say.
int deliverReport(ReportKind kind, const ReportResult<ReportTable>& result, const Book& book,
                  const CommandOptions& o, Streams io) {
    if (const auto* e = std::get_if<ReportError>(&result)) return fail(io, e->message);
    const ReportTable& table = std::get<ReportTable>(result);
    if (o.saveTo || o.print) return deliverToSpreadsheet(kind, table, book, o, io);
    // The income statement's untitled last column is never filled: it is left out.
    const std::size_t cells = kind == ReportKind::IncomeStatement ? 4 : table.columns.size();
    return writeOutput(io, reportText(table, cells, o.csv));
}

}  // namespace morivane::cli
