// Account names as sheet names of the ledger workbook: what a workbook
// accepts, checked before any engine starts so that a refused name is told
// with the account it belongs to rather than half-way through the export.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/book.h"

namespace morivane {

inline constexpr std::size_t kMaxSheetNameLength = 31;  // UTF-16 units, as workbooks count

// Sheet names compare without regard to letter case: the folded form of a
// name, equal for two names the workbook takes as the same. Covers the
// letters code page 932 holds (Latin, full-width Latin, Greek, Cyrillic,
// Roman numerals).
std::string foldSheetNameCase(std::string_view utf8);

// The reason the name cannot be a sheet name; nullopt when it can.
std::optional<std::string> sheetNameProblem(std::string_view name);

struct SheetNameRefusal {
    std::size_t position = 0;  // the account's row in the chart, 0-based
    std::string message;       // names the account and what to change
};

// The first account, in chart order, whose name cannot name its sheet:
// empty, too long, a character sheet names may not hold, or the same name
// (letter case aside) as an earlier account.
std::optional<SheetNameRefusal> checkAccountSheetNames(const AccountList& accounts);

}  // namespace morivane
