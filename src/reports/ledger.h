// The account ledger: every posting of one account in a period with its
// running balance, the balance brought in, and each month closed with
// 次月繰越, a totals row and 前月繰越. The one ledger of the program: the single
// ledger, the print of all ledgers and the ledger workbook all build it here.
#pragma once

#include <string_view>
#include <vector>

#include "model/book.h"
#include "reports/posting_index.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane {

struct LedgerOptions {
    // Runs over every account list the opening balance whatever the period;
    // the single ledger only for すべて and 期首から任意の日まで.
    bool openingRowWheneverNotZero = false;
    // Built once from the book's journal for a run over every account; without
    // it each ledger walks the journal for its account's rows.
    const PostingIndex* postings = nullptr;
};

// 日付, 相手科目, 適用, 借方, 貸方, 残高.
const std::vector<ReportColumn>& ledgerColumns();

// A totals row is the one row whose date, counter account and description are
// all empty; the spreadsheet layouts draw its closing lines.
bool isLedgerTotalsRow(const ReportRow& row);

// The ledger of the first account of that name; an account not in the chart
// opens at 0 with no category, so its postings are listed but move nothing.
// The frame caption is the name.
ReportResult<ReportTable> ledger(const Book& book, std::string_view accountName, const PeriodRange& range);

// The ledger of an account row taken as it stands (name, category, opening
// balance), for runs over every account by position.
ReportResult<ReportTable> ledger(const Book& book, const Account& account, const PeriodRange& range,
                                 const LedgerOptions& options = {});

}  // namespace morivane
