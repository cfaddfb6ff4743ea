// Statement rows as journal entries: the sign rules, the counter account from
// the rules, and the rows the journal already holds.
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

struct ImportRow {
    std::size_t line = 0;  // the statement file's line
    Date date;
    Amount amount;         // always positive
    bool deposit = false;  // the statement's account is debited
    std::string description;
    std::string counterAccount;  // from the first matching rule; empty when none matches
    bool duplicate = false;      // the journal already holds this row
    std::string error;           // why the row cannot be read; empty when it can
};

struct ImportSource {
    std::vector<CsvRow> rows;
    std::size_t firstDataRow = 0;  // rows before it (the header and lines above it) are no data
    ColumnMap columns;
};

// The rows to import from a whole statement; with no columns given, the
// header row decides them, and a statement with none is refused.
std::variant<ImportSource, std::string> statementSource(std::string_view utf8,
                                                        const std::optional<ColumnMap>& columns);

// Every data row read. With one amount column the account's category decides
// the sign: for a liability (a card) a positive amount is a purchase, for any
// other account a deposit.
std::vector<ImportRow> readImportRows(const ImportSource& source, const Account& statementAccount,
                                      const std::vector<ImportRule>& rules, const JournalList& journal);

// The entry a readable row becomes.
JournalEntry importEntry(const ImportRow& row, const std::string& statementAccount, const AccountList& accounts);

// The first reason the rows cannot be imported as they stand: the statement
// account, a rule's or a row's account missing from the chart, a row
// unreadable or without a counter account (naming its line); rows marked
// duplicate are skipped and need none. Empty when there is none.
std::string importProblem(const std::vector<ImportRow>& rows, const std::string& statementAccount,
                          const std::vector<ImportRule>& rules, const AccountList& accounts);

}  // namespace morivane
