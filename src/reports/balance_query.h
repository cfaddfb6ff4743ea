// The balance of one account at the end of a day, as the main window asks it.
#pragma once

#include <string_view>

#include "model/book.h"
#include "reports/report_error.h"

namespace morivane {

// Opening balance moved by every entry dated on or before the day, signed by
// the account's category. An account not in the chart starts at 0 and moves
// by nothing.
ReportResult<Amount> balanceAt(const Book& book, std::string_view accountName, const Date& day);

}  // namespace morivane
