// dump: a book as UTF-8 lines; import: the same lines back into a book file.
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_options.h"
#include "app/commands.h"
#include "model/book_file.h"
#include "model/cp932.h"
#include "model/date.h"
#include "model/long_description.h"
#include "model/visible_text.h"

namespace morivane::cli {
namespace {

constexpr std::string_view kBookTag = "BOOK";
constexpr std::string_view kYearTag = "YEAR";
constexpr std::string_view kAccountTag = "ACCOUNT";
constexpr std::string_view kEntryTag = "ENTRY";
constexpr std::size_t kBookCells = 3;

constexpr const char* kInfoHeadings[kBookCells] = {"会社名", "決算期", "年度"};
constexpr std::size_t kYearCells = 2;
constexpr const char* kYearHeadings[kYearCells] = {"会計期間の開始日", "会計期間の終了日"};

// A cell holds no separator: a tab or line break that a book file may carry
// inside a text is shown as a blank, so every line keeps its cells; any
// other control byte as \xNN, so none reaches the terminal.
void appendCell(std::string& out, std::string_view text) {
    // The tab goes before the cell, so a tag with three cells holds three tabs, which splitCells
    // turns back into four pieces, the tag included.
    out += '\t';
    std::string blanked(text);
    for (char& ch : blanked)
        if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    appendVisible(out, blanked);
}

}  // namespace

void appendEntryLine(std::string& out, const JournalEntry& e) {
    out += kEntryTag;
    for (int c = 0; c < JournalEntry::kColumns; ++c) appendCell(out, e.column(c));
    out += '\n';
}

namespace {

std::string dumpText(const Book& book) {
    std::string out;
    out.reserve(128 * (1 + book.accounts.size() + book.journal.size()));
    out += kBookTag;
    appendCell(out, book.info.companyName);
    appendCell(out, book.info.closingPeriod);
    appendCell(out, book.info.fiscalYear);
    out += '\n';
    // A book without a year gets no YEAR line, and parseImport accepts that: the year then stays
    // unset.
    if (const auto& year = book.info.year) {
        out += kYearTag;
        appendCell(out, year->start.slashed());
        appendCell(out, year->end.slashed());
        out += '\n';
    }
    for (const Account& a : book.accounts) {
        out += kAccountTag;
        for (int c = 0; c < Account::kColumns; ++c) appendCell(out, a.column(c));
        out += '\n';
    }
    for (const JournalEntry& e : book.journal) appendEntryLine(out, e);
    return out;
}

// The result is never empty, so cells.front() is valid even for an empty line, which gives one
// empty cell. Empty cells are kept: ENTRY, tab, a, tab gives three cells, the last one empty. The
// views point into the text passed in and must not outlive it.
std::vector<std::string_view> splitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string lineLabel(std::size_t number) { return std::to_string(number) + " 行目"; }

// The rows of an import, before they become a book; a message on failure.
struct ImportedRows {
    BookInfo info;
    std::vector<Account> accounts;
    std::vector<JournalEntry> entries;
};

// Lines may come in any order, and the first wrong one ends the import with its message, so a
// caller gets either every row or none.
std::variant<ImportedRows, std::string> parseImport(std::string_view text) {
    ImportedRows rows;
    // Lines count from 1, so 0 means that no BOOK line was met yet.
    std::size_t bookLine = 0;
    std::size_t yearLine = 0;
    std::size_t number = 0;
    std::size_t start = 0;
    // A final line break starts no further line. Without one, end becomes the text size and start
    // one past it, which also ends the loop.
    while (start < text.size()) {
        ++number;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // lines from Windows editors

        const std::string at = lineLabel(number);
        // Checked before the line is split, because the messages below quote its cells.
        if (!isUtf8(line)) return at + ": UTF-8 として読めない文字があります。";
        const auto cells = splitCells(line);
        const std::string_view tag = cells.front();
        const char* const* headings;
        std::size_t expected;
        if (tag == kBookTag) {
            if (bookLine != 0)
                return at + ": BOOK の行は 1 つだけにしてください（" + lineLabel(bookLine) + "にもあります）。";
            bookLine = number;
            headings = kInfoHeadings;
            expected = kBookCells;
        } else if (tag == kYearTag) {
            if (yearLine != 0)
                return at + ": YEAR の行は 1 つだけにしてください（" + lineLabel(yearLine) + "にもあります）。";
            yearLine = number;
            headings = kYearHeadings;
            expected = kYearCells;
        } else if (tag == kAccountTag) {
            headings = Account::kHeadings;
            expected = Account::kColumns;
        } else if (tag == kEntryTag) {
            headings = JournalEntry::kHeadings;
            expected = JournalEntry::kColumns;
        } else {
            return at + ": 行の種類「" + std::string(tag) + "」が分かりません。BOOK、ACCOUNT、ENTRY のどれかで始めてください。";
        }
        // The tag is not an item: BOOK with two cells after it has size 3, so 2 is compared with 3
        // and the line is refused. Past this point cells[1] to cells[expected] exist.
        if (cells.size() - 1 != expected)
            return at + ": " + std::string(tag) + " の行には項目が " + std::to_string(expected) +
                   " 個必要ですが、" + std::to_string(cells.size() - 1) + " 個あります。";
        // Tested here so that the message can name the line, the heading and the character;
        // headings has no entry for the tag, hence c - 1.
        for (std::size_t c = 1; c < cells.size(); ++c)
            if (!utf8ToCp932(cells[c]))
                return at + "の" + headings[c - 1] + "「" + std::string(cells[c]) + "」に、保存できない文字「" +
                       firstUnencodableCharacter(cells[c]) + "」が含まれています。";

        if (tag == kBookTag) {
            rows.info.companyName = cells[1];
            rows.info.closingPeriod = cells[2];
            rows.info.fiscalYear = cells[3];
        } else if (tag == kYearTag) {
            // Inside this block start and end are the two dates and hide the text offsets of the
            // same names, which the loop goes on with afterwards.
            const auto start = Date::parse(cells[1]), end = Date::parse(cells[2]);
            for (std::size_t c = 1; c <= kYearCells; ++c)
                if (!(c == 1 ? start : end))
                    return at + "の" + headings[c - 1] + "「" + std::string(cells[c]) + "」は日付ではありません。";
            // Both dates are set here, since the loop above returns for a cell that is no date.
            // Equal dates pass and make a year of one day.
            if (*end < *start) return at + ": 会計期間の開始日が終了日より後になっています。";
            rows.info.year = BusinessYear{*start, *end};
        } else if (tag == kAccountTag) {
            Account& a = rows.accounts.emplace_back();
            for (int c = 0; c < Account::kColumns; ++c) a.column(c) = cells[static_cast<std::size_t>(c) + 1];
        } else {
            // Filled before its length is checked, since the check reads the description from the
            // entry. A refusal returns the message instead of the rows, so the entry goes no
            // further.
            JournalEntry& e = rows.entries.emplace_back();
            for (int c = 0; c < JournalEntry::kColumns; ++c) e.column(c) = cells[static_cast<std::size_t>(c) + 1];
            // The book would keep only its start: refused rather than cut unseen.
            if (keptDescription(e.description) != e.description)
                return at + "の適用「" + e.description + "」は長すぎます。適用は " +
                       std::to_string(kMaxDescriptionBytes) + " バイト（全角で " +
                       std::to_string(kMaxDescriptionBytes / 2) + " 文字）までです。";
        }
    }
    // An empty input (a dump that failed before its first line) is no book:
    // the book stays as it is.
    if (bookLine == 0) return std::string("入力に BOOK の行がありません。帳簿には何も書いていません。");
    return rows;
}

// The fixed message first; what exactly failed, when known, on a line of its own.
void reportError(const BookFileError& e, std::ostream& err) { err << bookFileMessage(e) << '\n'; }

}  // namespace

// The one operand of dump and import, "--" allowed before it.
std::optional<std::string> onlyOperand(Args args) {
    // With these rules off, any word starting with "--" is refused, apart from "--" itself; after
    // that one such a name is an operand. Success means exactly one operand, so operands[0]
    // exists.
    const auto o = parseCommandOptions(
        args, {.operands = 1, .from = false, .to = false, .csv = false, .save = false, .print = false});
    if (!o) return std::nullopt;
    return o->operands[0];
}

int runDump(Args args, Streams io) {
    const auto path = onlyOperand(args);
    if (!path) {
        printUsage(io.err);
        return kUsage;
    }
    auto read = readBookFile(*path);
    // Comes before the result is looked at, so that the user hears of a waiting copy even when the
    // book cannot be read.
    noteInterruptedSave(*path, io);
    if (const auto* e = std::get_if<BookFileError>(&read)) {
        reportError(*e, io.err);
        return kFailed;
    }
    const std::string text = dumpText(std::get<Book>(read));
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    io.out.flush();
    if (!io.out) {
        io.err << "出力に書き込めませんでした。\n";
        return kFailed;
    }
    return kOk;
}

// The whole input is checked by parseImport before writeBookFile is called, so bad input leaves
// the file at the path untouched.
int runImport(Args args, Streams io) {
    const auto path = onlyOperand(args);
    if (!path) {
        printUsage(io.err);
        return kUsage;
    }
    std::string input;
    {
        // Empty input sets the fail bit of this stream, which does not matter: its string is
        // empty, and parseImport refuses that for the missing BOOK line.
        std::ostringstream all;
        all << io.in.rdbuf();
        input = std::move(all).str();
    }
    auto parsed = parseImport(input);
    // Swapping with a temporary gives the memory back before the book is built; clear() would keep
    // the capacity.
    std::string().swap(input);
    if (const auto* message = std::get_if<std::string>(&parsed)) return fail(io, *message);
    ImportedRows& rows = std::get<ImportedRows>(parsed);
    Book book;
    book.info = std::move(rows.info);
    book.accounts.assign(std::move(rows.accounts));
    book.journal.assign(std::move(rows.entries));
    if (const auto e = writeBookFile(book, *path)) {
        reportError(*e, io.err);
        return kFailed;
    }
    return kOk;
}

}  // namespace morivane::cli
