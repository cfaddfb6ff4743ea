// Statement rows as journal entries: which rows are transactions, the sign
// rules, the counter account from the rules, and the rows the journal
// already holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "import/import_rules.h"
#include "import/statement.h"
#include "model/book.h"

namespace morivane {

// What a row of the statement is to the import. Only transactions become
// entries; the others are left out and shown for what they are.
enum class RowKind {
    Transaction,  // an entry to be (or a row refused, with its error)
    NoMovement,   // a transaction with an empty or zero amount
    Leading,      // before the first transaction: the account, the period, 照会日時 ...
    Header,       // the row of headings
    Trailing,     // after the last transaction: totals, balances ...
    Skipped,      // within the first lines the user chose to skip
};

struct ImportRow {
    std::size_t line = 0;  // the statement file's line
    RowKind kind = RowKind::Transaction;
    Date date;
    Amount amount;         // always positive
    bool deposit = false;  // the statement's account is debited
    std::string description;     // as the book keeps it: cut when the statement's is longer
    bool cut = false;            // the statement's description was longer than a book keeps
    std::string counterAccount;  // from the first matching rule; empty when none matches
    bool duplicate = false;      // the journal already holds this row
    std::optional<std::size_t> matchedEntry;  // the journal's row (position) a duplicate stands for
    std::string error;           // why a transaction cannot be read; empty when it can
};

struct ImportSource {
    std::vector<CsvRow> rows;
    std::size_t skipLines = 0;             // rows starting on these first lines are skipped
    std::optional<std::size_t> headerRow;  // into rows
    ColumnMap columns;
};

// The rows to import from a whole statement, its first skipLines lines left
// out; with no columns given, the header row decides them, and a statement
// with none is refused.
std::variant<ImportSource, std::string> statementSource(std::string_view utf8,
                                                        const std::optional<ColumnMap>& columns,
                                                        std::size_t skipLines = 0);

// Every row of the statement, each with its kind: one for each of
// source.rows, in their order (the rows that are no transaction show their
// cells from there). Rows before the first
// readable transaction and after the last are leading and trailing lines
// unless their date cell holds a date or begins with a digit (a row meant as
// a transaction is refused wherever it stands, not left out); an unreadable
// row between transactions is refused.
// With one amount column the account's category decides the sign: for a
// liability (a card) a positive amount is a purchase, for any other account
// a deposit. Descriptions are cut to what a book keeps, and duplicates are
// told by the whole description as kept.
std::vector<ImportRow> readStatementRows(const ImportSource& source, const Account& statementAccount,
                                         const std::vector<ImportRule>& rules, const JournalList& journal);

// The rows left out or changed, for the summary of an import.
struct ImportCounts {
    std::size_t leading = 0;  // leading lines other than the header and the skipped lines
    std::size_t trailing = 0;
    std::size_t noMovement = 0;
    std::size_t duplicates = 0;
    std::size_t cut = 0;  // transactions to import whose description was cut
};
ImportCounts countRows(const std::vector<ImportRow>& rows);

// The entry a readable row becomes.
JournalEntry importEntry(const ImportRow& row, const std::string& statementAccount, const AccountList& accounts);

// The first reason the rows cannot be imported as they stand: the statement
// account, a rule's or a row's account missing from the chart, a transaction
// unreadable or without a counter account (naming its line); rows marked
// duplicate are skipped and need none, and rows of other kinds do not count.
// Empty when there is none.
std::string importProblem(const std::vector<ImportRow>& rows, const std::string& statementAccount,
                          const std::vector<ImportRule>& rules, const AccountList& accounts);

}  // namespace morivane
