#include "app/command_options.h"
#include "app/command_report_text.h"

#include <atomic>
#include <ostream>
#include <sstream>
#include <utility>

#include "model/book_file.h"

#ifdef MORIVANE_WITH_ENGINE
#include "app/spreadsheet_engine_choice.h"
#include "export/report_export.h"
#endif

namespace morivane::cli {

std::optional<CommandOptions> parseCommandOptions(Args args, const OptionRules& rules) {
    CommandOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::optional<std::string>& into) {
            if (into || i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        const auto flag = [](bool& into) { return !std::exchange(into, true); };
        bool ok = true;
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
            o.operands.push_back(a);
        }
        if (!ok) return std::nullopt;
    }
    if (o.operands.size() != rules.operands) return std::nullopt;
    if (o.from && !o.to) return std::nullopt;  // a from-date alone is no period
    if (o.saveTo && o.print) return std::nullopt;
    if (o.printer && (!o.print || o.printer->empty())) return std::nullopt;
    return o;
}

ReportPeriod CommandOptions::period() const {
    ReportPeriod p;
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

const std::string* CommandOptions::value(std::string_view option) const {
    const auto it = values.find(option);
    return it == values.end() ? nullptr : &it->second;
}

int fail(Streams io, std::string_view message) {
    io.err << message << '\n';
    return kFailed;
}

int usage(Streams io) {
    printUsage(io.err);
    return kUsage;
}

namespace {

std::atomic<bool> booksLeftToTheSystem{false};

}  // namespace

void BookRelease::operator()(Book* book) const {
    if (!booksLeftToTheSystem) delete book;
}

void leaveBooksToTheSystem() { booksLeftToTheSystem = true; }

std::variant<HeldBook, std::string> readBook(const std::string& path) {
    auto read = readBookFile(path);
    if (auto* e = std::get_if<BookFileError>(&read)) return e->message;
    return HeldBook(new Book(std::move(std::get<Book>(read))));
}

int writeOutput(Streams io, const std::string& text) {
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    io.out.flush();
    return io.out ? kOk : kFailed;
}

std::string reportText(const ReportTable& table, std::size_t cells, bool csv, ReportLead lead) {
    std::ostringstream out;
    std::istringstream none;
    ReportTextWriter writer({none, out, out}, csv);
    if (lead != ReportLead::Nothing) writer.caption(table.frameCaption);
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

namespace {

// The spreadsheet outputs of a finished report (--save OUT.xls, --print),
// with the rows as the windows hand them over: the same name rule and
// messages as WorkbookSaveDialog, and nothing on either stream when it worked.
#ifdef MORIVANE_WITH_ENGINE
int deliverToSpreadsheet(ReportKind kind, const ReportTable& table, const Book& book, const CommandOptions& o,
                         Streams io) {
    const ReportSource source{table, book.info};
    if (o.saveTo && o.saveTo->empty()) return fail(io, kFileNameMissingMessage);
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
