#include "import/statement_import.h"

#include <algorithm>
#include <unordered_map>

#include "model/classification.h"
#include "model/cp932.h"
#include "model/long_description.h"

namespace morivane {
namespace {

// The description's bytes as an entry record keeps them: two descriptions are
// the same row when those bytes are, whole, continuation and all.
std::string keptBytes(std::string_view description) {
    auto bytes = utf8ToCp932(description);
    if (!bytes) return std::string(description);
    bytes->resize(keptDescriptionLength(*bytes));
    return std::move(*bytes);
}

std::string duplicateKey(const Date& date, Amount amount, bool deposit, std::string_view description) {
    return date.compact() + '|' + std::to_string(amount.units()) + (deposit ? "|D|" : "|W|") + keptBytes(description);
}

// The journal's rows that each row key stands for, in the journal's order;
// each answers for one statement row only.
struct Matches {
    std::vector<std::size_t> rows;
    std::size_t taken = 0;
};

std::unordered_map<std::string, Matches> journalKeys(const JournalList& journal, const std::string& account) {
    std::unordered_map<std::string, Matches> keys;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalEntry& e = journal.at(i);
        const bool deposit = e.debitAccount == account;
        if (!deposit && e.creditAccount != account) continue;
        const auto date = Date::parse(e.date);
        const auto amount = Amount::parse(deposit ? e.debitAmount : e.creditAmount);
        if (!date || !amount) continue;
        keys[duplicateKey(*date, *amount, deposit, e.description)].rows.push_back(i);
    }
    return keys;
}

std::string lineLabel(std::size_t line) { return "明細の " + std::to_string(line) + " 行目"; }

const std::string* cellAt(const CsvRow& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.cells.size()) return nullptr;
    return &row.cells[static_cast<std::size_t>(column)];
}

// An empty or zero cell holds no movement.
bool noMovement(std::string_view cell) {
    if (trimBlanks(cell).empty()) return true;
    const auto a = statementAmount(cell);
    return a && a->isZero();
}

// Reads the row's cells into r: a transaction, no movement, or r.error.
void readRow(const CsvRow& row, const ColumnMap& m, bool liability, ImportRow& r) {
    const std::string at = lineLabel(row.line);
    const int last = std::max({m.date, m.description, m.withdrawal, m.deposit, m.amount});
    if (!cellAt(row, last)) {
        r.error = at + ": 列が " + std::to_string(row.cells.size()) + " 個しかありません（" +
                  std::to_string(last + 1) + " 列目が必要です）。";
        return;
    }
    const std::string& dateCell = *cellAt(row, m.date);
    const auto date = statementDate(dateCell);
    if (!date) {
        r.error = at + ": 日付「" + dateCell + "」を読めません。";
        return;
    }
    r.date = *date;
    const std::string& out = *cellAt(row, m.signedAmount() ? m.amount : m.withdrawal);
    const std::string& in = m.signedAmount() ? out : *cellAt(row, m.deposit);
    const bool noOut = noMovement(out);
    const bool noIn = noMovement(in);
    if (noOut && noIn) {
        r.kind = RowKind::NoMovement;
        return;
    }
    // A quoted cell may run over lines; a description is one line.
    std::string oneLine = *cellAt(row, m.description);
    for (char& ch : oneLine)
        if (ch == '\r' || ch == '\n') ch = ' ';
    const std::string_view statementText = trimBlanks(oneLine);
    r.description = std::string(statementText);
    if (const std::string bad = firstUnencodableCharacter(r.description); !bad.empty()) {
        r.error = at + ": 摘要「" + r.description + "」に、保存できない文字「" + bad + "」が含まれています。";
        return;
    }
    // Cut here, before anything is stored, so that what is shown is what the book keeps.
    r.description = keptDescription(statementText);
    r.cut = r.description.size() != statementText.size();

    const auto unreadable = [&](const std::string& cell) { r.error = at + ": 金額「" + cell + "」を読めません。"; };
    std::optional<Amount> signedAmount;
    if (m.signedAmount()) {
        signedAmount = statementAmount(out);
        if (!signedAmount) return unreadable(out);
        if (liability) signedAmount = signedAmount->negated();
    } else {
        if (!noOut && !noIn) {
            r.error = at + ": 出金と入金の両方に金額があります。";
            return;
        }
        const std::string& cell = noOut ? in : out;
        const auto a = statementAmount(cell);
        if (!a || *a < Amount()) return unreadable(cell);
        signedAmount = noOut ? a : a->negated();
    }
    if (!signedAmount) return unreadable(out);
    r.deposit = *signedAmount > Amount();
    const auto magnitude = r.deposit ? signedAmount : signedAmount->negated();
    if (!magnitude) return unreadable(out);
    r.amount = *magnitude;
}

// A date, or what was meant for one ("2024/4/31"): the row is a transaction,
// to be refused when it cannot be read rather than left out.
bool meantAsDate(const std::string* cell) {
    if (!cell) return false;
    const std::string folded = foldWidth(trimBlanks(*cell));
    return (!folded.empty() && folded.front() >= '0' && folded.front() <= '9') || statementDate(folded);
}

bool readable(const ImportRow& r) {
    return r.kind == RowKind::NoMovement || (r.kind == RowKind::Transaction && r.error.empty());
}

}  // namespace

std::variant<ImportSource, std::string> statementSource(std::string_view utf8,
                                                        const std::optional<ColumnMap>& columns,
                                                        std::size_t skipLines) {
    ImportSource s;
    s.rows = parseCsv(utf8);
    s.skipLines = skipLines;
    std::size_t first = 0;
    while (first < s.rows.size() && s.rows[first].line <= skipLines) ++first;
    const auto header = findHeader(s.rows, first);
    // A header row is no data, whoever names the columns.
    if (header) s.headerRow = header->index;
    if (columns) {
        s.columns = *columns;
        return s;
    }
    if (!header)
        return std::string("明細に見出しの行（日付、摘要、金額など）が見つかりません。");
    s.columns = header->columns;
    return s;
}

std::vector<ImportRow> readStatementRows(const ImportSource& source, const Account& statementAccount,
                                         const std::vector<ImportRule>& rules, const JournalList& journal) {
    const bool liability = statementAccount.category == kLiability;
    std::vector<ImportRow> rows(source.rows.size());
    std::optional<std::size_t> firstRead, lastRead;
    for (std::size_t i = 0; i < source.rows.size(); ++i) {
        ImportRow& r = rows[i];
        r.line = source.rows[i].line;
        if (r.line <= source.skipLines) r.kind = RowKind::Skipped;
        else if (source.headerRow && i < *source.headerRow) r.kind = RowKind::Leading;
        else if (source.headerRow && i == *source.headerRow) r.kind = RowKind::Header;
        else readRow(source.rows[i], source.columns, liability, r);
        if (readable(r)) {
            if (!firstRead) firstRead = i;
            lastRead = i;
        }
    }
    // Lines about the account above the transactions and totals below them
    // carry no date; a dated row that cannot be read is a transaction lost
    // unless it is refused. A statement without a single transaction has
    // only lines after its headings; with no headings either, the columns
    // given may be wrong, and every row is refused.
    if (!firstRead && source.headerRow) firstRead = lastRead = source.headerRow;
    if (firstRead) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ImportRow& r = rows[i];
            if (r.kind != RowKind::Transaction || r.error.empty() || (i > *firstRead && i < *lastRead)) continue;
            if (meantAsDate(cellAt(source.rows[i], source.columns.date))) continue;
            r.kind = i < *firstRead ? RowKind::Leading : RowKind::Trailing;
            r.error.clear();
        }
    }

    auto keys = journalKeys(journal, statementAccount.name);
    for (ImportRow& r : rows) {
        if (r.kind != RowKind::Transaction || !r.error.empty()) continue;
        if (const ImportRule* rule = matchRule(rules, r.description)) r.counterAccount = rule->account;
        // Two equal rows on one day against one entry leave the second to import.
        auto it = keys.find(duplicateKey(r.date, r.amount, r.deposit, r.description));
        if (it != keys.end() && it->second.taken < it->second.rows.size()) {
            r.duplicate = true;
            r.matchedEntry = it->second.rows[it->second.taken++];
        }
    }
    return rows;
}

ImportCounts countRows(const std::vector<ImportRow>& rows) {
    ImportCounts c;
    for (const ImportRow& r : rows) {
        c.leading += r.kind == RowKind::Leading;
        c.trailing += r.kind == RowKind::Trailing;
        c.noMovement += r.kind == RowKind::NoMovement;
        if (r.kind != RowKind::Transaction || !r.error.empty()) continue;
        c.duplicates += r.duplicate;
        c.cut += r.cut && !r.duplicate;
    }
    return c;
}

JournalEntry importEntry(const ImportRow& row, const std::string& statementAccount, const AccountList& accounts) {
    JournalEntry e;
    e.date = row.date.slashed();
    e.debitAccount = row.deposit ? statementAccount : row.counterAccount;
    e.creditAccount = row.deposit ? row.counterAccount : statementAccount;
    e.debitAmount = e.creditAmount = row.amount.format();
    e.description = row.description;
    e.sortKey = buildSortKey(row.date.compact(), e.debitAccount, accounts);
    return e;
}

std::string importProblem(const std::vector<ImportRow>& rows, const std::string& statementAccount,
                          const std::vector<ImportRule>& rules, const AccountList& accounts) {
    const auto missing = [](const std::string& name) { return "勘定科目「" + name + "」は勘定科目のリストにありません。"; };
    if (!accounts.findByName(statementAccount)) return missing(statementAccount);
    for (std::size_t k = 0; k < rules.size(); ++k)
        if (!accounts.findByName(rules[k].account))
            return "ルール「" + rules[k].text + "」の" + missing(rules[k].account);
    for (const ImportRow& r : rows) {
        if (r.kind != RowKind::Transaction) continue;
        if (!r.error.empty()) return r.error;
        if (r.duplicate) continue;
        if (r.counterAccount.empty())
            return lineLabel(r.line) + ": 摘要「" + r.description + "」に当てはまるルールがありません。";
        // An account given to the row by hand rather than by a rule.
        if (!accounts.findByName(r.counterAccount)) return lineLabel(r.line) + "の" + missing(r.counterAccount);
    }
    return {};
}

}  // namespace morivane
