#include "import/statement_import.h"

#include <algorithm>
#include <unordered_map>

#include "model/classification.h"
#include "model/cp932.h"
#include "model/long_description.h"

namespace morivane {
namespace {

// Every book file keeps at least the description field's bytes (a reader of
// the plain format sees no more), so two descriptions are the same row when
// those bytes are.
constexpr std::size_t kKeptDescriptionBytes = kDescriptionWidth;

std::string keptDescription(std::string_view description) {
    auto bytes = utf8ToCp932(description);
    if (!bytes) return std::string(description);
    std::size_t n = 0;
    while (n < bytes->size()) {
        const std::size_t len = isCp932LeadByte(static_cast<unsigned char>((*bytes)[n])) ? 2 : 1;
        if (n + len > kKeptDescriptionBytes) break;
        n += len;
    }
    return bytes->substr(0, n);
}

std::string duplicateKey(const Date& date, Amount amount, bool deposit, std::string_view description) {
    return date.compact() + '|' + std::to_string(amount.units()) + (deposit ? "|D|" : "|W|") +
           keptDescription(description);
}

// How many entries of the journal each row key stands for.
std::unordered_map<std::string, int> journalKeys(const JournalList& journal, const std::string& account) {
    std::unordered_map<std::string, int> keys;
    for (const JournalEntry& e : journal) {
        const bool deposit = e.debitAccount == account;
        if (!deposit && e.creditAccount != account) continue;
        const auto date = Date::parse(e.date);
        const auto amount = Amount::parse(deposit ? e.debitAmount : e.creditAmount);
        if (!date || !amount) continue;
        ++keys[duplicateKey(*date, *amount, deposit, e.description)];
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

// Reads the row's cells into r, or sets r.error.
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
    r.description = std::string(trimBlanks(*cellAt(row, m.description)));
    if (const std::string bad = firstUnencodableCharacter(r.description); !bad.empty()) {
        r.error = at + ": 摘要「" + r.description + "」に、保存できない文字「" + bad + "」が含まれています。";
        return;
    }
    std::optional<Amount> signedAmount;
    const auto unreadable = [&](const std::string& cell) { r.error = at + ": 金額「" + cell + "」を読めません。"; };
    if (m.signedAmount()) {
        const std::string& cell = *cellAt(row, m.amount);
        signedAmount = statementAmount(cell);
        if (!signedAmount || signedAmount->isZero()) return unreadable(cell);
        if (liability) signedAmount = signedAmount->negated();
    } else {
        const std::string& out = *cellAt(row, m.withdrawal);
        const std::string& in = *cellAt(row, m.deposit);
        const bool noOut = noMovement(out);
        const bool noIn = noMovement(in);
        if (noOut && noIn) {
            r.error = at + ": 出金も入金もありません。";
            return;
        }
        if (!noOut && !noIn) {
            r.error = at + ": 出金と入金の両方に金額があります。";
            return;
        }
        const std::string& cell = noOut ? in : out;
        const auto a = statementAmount(cell);
        if (!a || *a < Amount()) return unreadable(cell);
        signedAmount = noOut ? a : a->negated();
    }
    if (!signedAmount) return unreadable(*cellAt(row, m.signedAmount() ? m.amount : m.withdrawal));
    r.deposit = *signedAmount > Amount();
    const auto magnitude = r.deposit ? signedAmount : signedAmount->negated();
    if (!magnitude) return unreadable(*cellAt(row, m.signedAmount() ? m.amount : m.withdrawal));
    r.amount = *magnitude;
}

}  // namespace

std::variant<ImportSource, std::string> statementSource(std::string_view utf8,
                                                        const std::optional<ColumnMap>& columns) {
    ImportSource s;
    s.rows = parseCsv(utf8);
    const auto header = findHeader(s.rows);
    if (columns) {
        s.columns = *columns;
        // A header row is still no data, whoever names the columns.
        if (header) s.firstDataRow = header->index + 1;
        return s;
    }
    if (!header)
        return std::string("明細に見出しの行（日付、摘要、金額など）が見つかりません。");
    s.columns = header->columns;
    s.firstDataRow = header->index + 1;
    return s;
}

std::vector<ImportRow> readImportRows(const ImportSource& source, const Account& statementAccount,
                                      const std::vector<ImportRule>& rules, const JournalList& journal) {
    const bool liability = statementAccount.category == kLiability;
    auto keys = journalKeys(journal, statementAccount.name);
    std::vector<ImportRow> rows;
    for (std::size_t i = source.firstDataRow; i < source.rows.size(); ++i) {
        ImportRow& r = rows.emplace_back();
        r.line = source.rows[i].line;
        readRow(source.rows[i], source.columns, liability, r);
        if (!r.error.empty()) continue;
        if (const ImportRule* rule = matchRule(rules, r.description)) r.counterAccount = rule->account;
        // Each entry in the journal answers for one row only: two equal rows
        // on one day against one entry leave the second to import.
        auto it = keys.find(duplicateKey(r.date, r.amount, r.deposit, r.description));
        if (it != keys.end() && it->second > 0) {
            r.duplicate = true;
            --it->second;
        }
    }
    return rows;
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
