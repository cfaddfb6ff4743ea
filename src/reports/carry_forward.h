// The next business year's book: this year's accounts opening at their
// closing balances, the year's profit carried into one capital account.
#pragma once

#include <string>
#include <string_view>

#include "model/amount.h"
#include "model/book.h"
#include "reports/report_error.h"

namespace morivane {

inline constexpr std::string_view kNoProfitAccountMessage =
    "当期利益を繰り越す勘定科目がありません。--profit-to で指定してください。";

// The default account receiving the profit: the first capital account whose
// subsection is 繰越利益; nullptr when there is none.
const Account* defaultProfitAccount(const Book& book);

// The first account of the name when it is a capital account, else nullptr.
const Account* capitalAccountNamed(const Book& book, std::string_view name);

// The fiscal year with its last run of digits counted up by one in the same
// kind of digits (2025年度 → 2026年度, 令和７年度 → 令和８年度); a text
// without digits stays as it is.
std::string nextFiscalYear(std::string_view fiscalYear);

struct CarriedBook {
    Book book;      // no entries and no path
    Amount profit;  // what the receiving account was given
};

// `receiving` is one of book.accounts. Balances are those after every entry
// (up to the last entry's date, as the balance sheet at the end counts them).
// The business year, where the book has one, moves on by a year.
ReportResult<CarriedBook> carryForward(const Book& book, const Account& receiving, std::string fiscalYear);

}  // namespace morivane
