// 消費税集計表, part D: the tax accounts' balances against the return's
// figures, and the settlement entries of the year end that would close them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_table.h"
#include "reports/tax_return.h"

namespace morivane {

inline constexpr std::string_view kMiscIncomeAccount = "雑収入";
inline constexpr std::string_view kMiscLossAccount = "雑損失";

struct TaxSettlementEntry {
    std::string debitAccount;
    std::string creditAccount;
    std::int64_t amount = 0;  // whole yen, above 0
};

struct TaxReconciliation {
    bool exclusive = false;  // 税抜経理: the balances and the difference mean something
    std::optional<Amount> received;  // 仮受消費税 at the period's last day; none without the account
    std::optional<Amount> paid;      // 仮払消費税
    std::int64_t dueBeforeInterim = 0;  // ㉖ before interim payments: ⑨ + ⑳
    std::optional<Wide> difference;     // 仮受 − 仮払 − (⑨ + ⑳ − ⑩ − ㉑), units; none without both balances
    std::vector<TaxSettlementEntry> proposals;
};

// The balances by the balance query's rule (from the journal's start, for the
// first account of each name the settings give), as of the period's last day,
// from the period's sums. A 税抜 book:
// 仮受 / 仮払 for the 仮払 balance, 仮受 / 未払 for what remains to pay, and
// the rest to 雑収入 or from 雑損失; a 税込 book: 租税公課 / 未払. An amount of
// 0 proposes nothing; one below 0 swaps the sides.
ReportResult<TaxReconciliation> reconcileTax(const Book& book, const TaxSettings& settings, const TaxTotals& totals,
                                             const ReturnFigures& figures);

// 項目, 金額: 仮受消費税残高, 仮払消費税残高, 差額 (税抜 books).
const std::vector<ReportColumn>& reconciliationColumns();
ReportTable reconciliationTable(const TaxReconciliation& r);

// The proposals as journal entries dated `last`, marked 対象外 (O), with sort
// keys from the chart.
std::vector<JournalEntry> settlementEntries(const TaxReconciliation& r, const Book& book, const Date& last);

// The message about the first account a proposal names that the chart does
// not hold; nullopt when every one is there.
std::optional<std::string> missingSettlementAccount(const TaxReconciliation& r, const Book& book);

}  // namespace morivane
