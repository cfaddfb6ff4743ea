// 税区分 from the accounts' defaults: for a new entry as its accounts are
// chosen, for every entry of a book that has none (税区分を勘定科目から設定),
// and the defaults of the standard chart's accounts.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "model/book.h"

namespace morivane {

// The category of an entry on these accounts from the default of the side
// that has one. When both have one: the debit account's for P and N, the
// credit account's for S and X, either when both are the same; otherwise
// nullopt (the user chooses). Defaults that break a rule count as none. The
// percent of P and Q follows the invoice status and the date.
std::optional<TaxCategory> categoryFromDefaults(const Account* debit, const Account* credit, const Date& date);

// Every entry without a block (an unreadable one included) that its accounts'
// defaults give a category, with that category, by identity: the changes of
// one step of undo, and their number for the question that asks first.
std::vector<std::pair<RowId, JournalEntry>> entriesFilledFromAccounts(const Book& book);

// The invoice status a stored percent stands for on its date: 100 a qualified
// invoice, the date's transition percent none, anything else set by hand
// (Unset), which a change of date leaves alone.
InvoiceStatus invoiceStatusOf(int percent, const Date& date);

// The percent of a purchase after its date changed from `was` to `now`:
// re-derived unless it was set by hand.
std::optional<int> percentAfterDateChange(std::optional<int> percent, const Date& was, const Date& now);

// The new-book wizard's default for an account of the standard chart, by its
// name and classification: 売上高 S 10; 仕入高 and the 販売費および一般管理費
// accounts P 10 with a qualified invoice; 給料賃金 (and the chart's 給料手当
// and 役員報酬), 法定福利費, 租税公課, 減価償却費 O; 支払利息, 保険料 N;
// 受取利息 X; 土地 N; other balance-sheet accounts O; none for the rest.
std::optional<TaxDefault> standardChartTaxDefault(const Account& account);

// The chart's accounts in its order, each with that default where it has
// none of its own: what the wizard starts a taxable book's chart with.
std::vector<Account> withStandardTaxDefaults(const AccountList& chart);

}  // namespace morivane
