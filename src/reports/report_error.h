// Why a report could not be computed, in words for the user, and the checked
// reading of the book's texts that every report shares.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "model/amount.h"
#include "model/book_rows.h"
#include "model/date.h"

namespace morivane {

struct ReportError {
    std::string message;  // Japanese, shown as it stands
};

template <class T>
using ReportResult = std::variant<T, ReportError>;

// An entry's amount text (debitAmount or creditAmount) as a value.
ReportResult<Amount> readEntryAmount(const JournalEntry& entry, const std::string& text);
// An account's opening balance as a value.
ReportResult<Amount> readOpeningBalance(const Account& account);
// An entry's date text as a calendar day.
ReportResult<Date> readEntryDate(const JournalEntry& entry);
// The message for a sum that left the fixed-point range.
ReportError sumOutOfRange(std::string_view accountName);

}  // namespace morivane
